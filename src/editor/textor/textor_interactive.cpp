// SPDX-License-Identifier: MIT
// The caret and selection of a focused text: keys, mouse, input method, painting.
#include "editor/textor/textor_interactive.h"

#include <QInputMethodEvent>
#include <QPainter>
#include <algorithm>

#include "editor/canvas/colors.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/sheet/visual_element.h"
#include "editor/textor/text_attributes.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_element_portion.h"

namespace corvina {

namespace {

// The pixels painted so far under Rect (local coordinates), at the canvas's density.
QImage Grab(TCustomSheetCanvas &Canvas, const QRect &Rect) {
  // Maps Rect through the painter's transform into the image's logical coordinates, then scales by
  // the device pixel ratio to physical pixels. For example, at ratio 2 a rect at (10,5) sized 20x8
  // copies 40x16 pixels from (20,10). The copy keeps the ratio, so drawing it back covers Rect
  // exactly.
  const QImage *target = Canvas.Target();
  const qreal ratio = target->devicePixelRatio();
  const QRectF inImage = Canvas.Handle()->transform().mapRect(QRectF(Rect));
  QImage copy = target->copy(QRectF(inImage.topLeft() * ratio, inImage.size() * ratio).toRect());
  copy.setDevicePixelRatio(ratio);
  return copy;
}

}  // namespace

// Caret, anchor and active end all start at the text's start, so the selection starts empty.
TTextorInteractive::TTextorInteractive(TTextor *Textor) : Textor(Textor) {
  Caret = Anchor = Active = Textor->Start();
  CaretRow = RowFor(Caret, true);
}

// Drops the counted reference that SetTypingAttributes took.
TTextorInteractive::~TTextorInteractive() {
  if (TypingAttributes) TypingAttributes->Release();
}

// --- Selection ---

TTextRange TTextorInteractive::GetSelection() const {
  // Orders the two ends, so the range is the same whichever way the user selected.
  if (Textor->ComparePositions(Anchor, Active) <= 0) return {Anchor, Active};
  return {Active, Anchor};
}

QString TTextorInteractive::SelectedText() {
  return HasSelection() ? Textor->GetRangeText(GetSelection()) : QString();
}

// Every change of caret or selection in this class passes through here. The change flags are
// computed from the old state before it is overwritten. Going from one empty selection to another
// is only a caret move, and swapping the anchor and active end is no selection change at all.
// Notifications come last, so listeners see the new state.
void TTextorInteractive::SetSelection(TRow *Row, TTextPosition NewCaret, TTextPosition NewActive,
                                      TTextPosition NewAnchor, bool ByUser) {
  const bool caretMoved = !(NewCaret == Caret) || Row != CaretRow;
  const bool wasEmpty = Anchor == Active;
  const bool isEmpty = NewAnchor == NewActive;
  const bool sameEnds =
      (NewAnchor == Anchor && NewActive == Active) || (NewAnchor == Active && NewActive == Anchor);
  const bool selectionChanged = !(wasEmpty && isEmpty) && !sameEnds;
  CaretRow = Row;
  // True when the caret is shown on a row other than the one its position prefers, i.e. at the end
  // of the earlier row at a wrap. UpdateCaretRow keeps it there.
  m_caretAtRowEnd = Row && NewCaret.IsValid() && Row != Textor->RowOfPosition(NewCaret, true);
  Caret = NewCaret;
  Active = NewActive;
  Anchor = NewAnchor;
  if (!m_keepColumn) m_column = -1;
  // Any selection change drops attributes chosen for the next typed characters.
  SetTypingAttributes(nullptr);
  if (caretMoved) Notify(tinCaret, ByUser ? 1 : 0);
  if (selectionChanged) Notify(tinSelection);
}

void TTextorInteractive::SetCaret(const TTextPosition &Position) {
  SetSelection(RowFor(Position, true), Position, Position, Position, false);
}

// At the start of a range, or for an empty one, the caret takes the next row. At the end of a
// non-empty range it takes the earlier row, so a selection ending at a wrap shows its caret at the
// end of the last row it covers.
void TTextorInteractive::Select(const TTextRange &Range, bool ActiveAtStart) {
  const TTextPosition &active = ActiveAtStart ? Range.Start : Range.End;
  const TTextPosition &anchor = ActiveAtStart ? Range.End : Range.Start;
  SetSelection(RowFor(active, ActiveAtStart || Range.IsEmpty()), active, active, anchor, false);
}

void TTextorInteractive::SelectAll() { Select({Textor->Start(), Textor->End()}, false); }

// Keeps the caret and its row, and moves the anchor onto the caret.
void TTextorInteractive::CollapseSelection() { SetSelection(CaretRow, Caret, Caret, Caret, false); }

// Recomputes the row, e.g. after layout, while keeping an end-of-row caret on the earlier row.
void TTextorInteractive::UpdateCaretRow() { CaretRow = RowFor(Caret, !m_caretAtRowEnd); }

TRow *TTextorInteractive::RowFor(const TTextPosition &Position, bool PreferNext) {
  return Position.IsValid() ? Textor->RowOfPosition(Position, PreferNext) : nullptr;
}

// The row is looked up lazily. An invalid caret yields an empty rect.
QRect TTextorInteractive::CaretRect() {
  if (!CaretRow) CaretRow = RowFor(Caret, true);
  if (!CaretRow) return {};
  return Textor->CaretRect(CaretRow, Caret, CaretWidth);
}

// The same pointer returns early, so its count stays unchanged. The new reference is taken before
// the old one is dropped.
void TTextorInteractive::SetTypingAttributes(TTextAttributes *Attributes) {
  if (Attributes == TypingAttributes) return;
  if (Attributes) Attributes->AddRef();
  if (TypingAttributes) TypingAttributes->Release();
  TypingAttributes = Attributes;
}

// Attributes set explicitly for typing win over those derived from the text around the caret.
TTextAttributes *TTextorInteractive::EditingAttributes() {
  if (TypingAttributes) return TypingAttributes;
  if (!Caret.IsValid()) return nullptr;
  // Typing goes on with the run it follows; at a paragraph's start, the run there. It never
  // continues a link or a run's Data.
  TPortion *portion = Caret.Portion;
  if (Caret.Offset == 0) {
    // A null portion means the caret is at the paragraph's end, so the paragraph's last portion is
    // the one before it.
    TPortion *before = Caret.Portion ? Caret.Portion->Prev : Caret.Paragraph->LastPortion;
    if (before) portion = before;
  }
  // An inline element has no text run to continue, so there are no attributes after one.
  return portion && portion->Kind() != pkElement ? ContinuedAttributes(portion->Attributes)
                                                 : nullptr;
}

int TTextorInteractive::OrdinaryCursorKind() const {
  return OrdinaryTextCursorKind(Options & tioDropDown, Options & tioMultiLine, Options & tioRich,
                                Options & tioTyping);
}

// --- Keys ---

bool TTextorInteractive::MoveTo(const TTextPosition &Position, TRow *Row, bool Shift) {
  // Shift extends from the existing anchor, or from the caret when nothing is selected. Returning
  // false when nothing would change lets the key go unhandled.
  if (!Row) Row = RowFor(Position, true);
  const TTextPosition anchor = Shift ? (HasSelection() ? Anchor : Caret) : Position;
  if (Position == Caret && Row == CaretRow && anchor == Anchor) return false;
  SetSelection(Row, Position, Position, anchor, true);
  return true;
}

// Modifiers are recorded for KeyPress's Ctrl test. Keys are ignored during a mouse drag.
// m_keepColumn is set only around handling, so SetSelection keeps the remembered column for
// vertical moves and every other key clears it. A handled key is zeroed so the caller goes no
// further with it.
void TTextorInteractive::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  m_keyModifiers = Shift;
  if (MouseMode != 0 || Key == 0) return;
  const bool vertical =
      Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_PageUp || Key == Qt::Key_PageDown;
  m_keepColumn = vertical;
  const bool handled = KeyDownHandled(Key, Shift & Qt::ShiftModifier, Shift & Qt::ControlModifier);
  m_keepColumn = false;
  if (!vertical) m_column = -1;
  if (handled) Key = 0;
}

bool TTextorInteractive::KeyDownHandled(int Key, bool Shift, bool Ctrl) {
  switch (Key) {
    case Qt::Key_Backspace:
      return DeleteKey(true);
    case Qt::Key_Delete:
      return DeleteKey(false);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Looks at the caret's own portion first, then at the position before it in the same
      // paragraph, so a caret just past a link's end still follows it. The pointer to at is valid
      // only during Notify.
      if (Ctrl && (Options & tioLinkOnCtrlEnter)) {
        TTextPosition at = Caret;
        if (LinkAt(at) ||
            (Textor->PrevPosition(at) && at.Paragraph == Caret.Paragraph && LinkAt(at))) {
          Notify(tinFollowLink, reinterpret_cast<intptr_t>(&at));
          return true;
        }
      }
      return false;
    case Qt::Key_Home:
      if (Ctrl) return MoveTo(Textor->Start(), nullptr, Shift);
      if (!CaretRow) return false;
      return MoveTo(CaretRow->GetStart(), CaretRow, Shift);
    case Qt::Key_End:
      if (Ctrl) return MoveTo(Textor->End(), RowFor(Textor->End(), false), Shift);
      if (!CaretRow) return false;
      return MoveTo(CaretRow->GetEnd(), CaretRow, Shift);
    case Qt::Key_Left: {
      TTextPosition p = Caret;
      // A code of -1 marks an inline element. A plain Left next to one hands focus into it through
      // EnterElement, entering from its end; if that fails the caret moves over it.
      if (!Ctrl && !Shift && TTextor::CodeBefore(p) == -1 && EnterElement) {
        TTextPosition before = p;
        if (Textor->PrevPosition(before) && before.Portion && EnterElement(before.Portion, false))
          return true;
      }
      if (!Textor->PrevPosition(p)) return false;
      if (Ctrl) p = Textor->WordStart(p);
      return MoveTo(p, nullptr, Shift);
    }
    case Qt::Key_Right: {
      TTextPosition p = Caret;
      if (!Ctrl && !Shift && TTextor::CodeAt(p) == -1 && EnterElement && p.Portion &&
          EnterElement(p.Portion, true))
        return true;
      if (Ctrl) {
        p = Textor->WordEnd(p);
        // At a word's end WordEnd does not move, so the caret steps one position instead. It fails
        // only at the text's end.
        if (p == Caret && !Textor->NextPosition(p)) return false;
      } else if (!Textor->NextPosition(p)) {
        return false;
      }
      return MoveTo(p, nullptr, Shift);
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Ctrl with Up or Down is left to the caller.
      if (Ctrl) return false;
      return VerticalMove(Key, Shift);
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return VerticalMove(Key, Shift);
    case Qt::Key_A:
      if (Ctrl && !Shift) {
        SelectAll();
        return true;
      }
      return false;
    default:
      return false;
  }
}

// With no selection, the one position before or after the caret is selected, anchored at the old
// caret. Deletion is then requested as replacing the selection with nothing. At the text's start
// or end there is nothing to select, so the key is unhandled.
bool TTextorInteractive::DeleteKey(bool Backward) {
  if (!CanEditNow()) return false;
  if (!HasSelection()) {
    TTextPosition other = Caret;
    if (Backward ? !Textor->PrevPosition(other) : !Textor->NextPosition(other)) return false;
    SetSelection(RowFor(other, true), other, other, Caret, true);
  }
  RequestReplace(nullptr);
  return true;
}

// m_column holds the caret's centre x from the first vertical move, and successive moves keep it,
// so the caret returns to that column after short rows.
bool TTextorInteractive::VerticalMove(int Key, bool Shift) {
  if (!CaretRow) return false;
  const QRect caret = CaretRect();
  if (m_column < 0) m_column = caret.left() + caret.width() / 2;
  const int column = m_column;
  int y;
  TRow *row;
  switch (Key) {
    case Qt::Key_Up:
      y = CaretRow->Top() - 1;
      row = Textor->RowAtY(y, false);
      break;
    case Qt::Key_Down:
      // Bottom is the first y below the row, so it lies in the next row.
      y = CaretRow->Bottom();
      row = Textor->RowAtY(y, false);
      break;
    default: {
      const int step = PageHeight > 0 ? PageHeight : Textor->ContentHeight();
      // Moves from the row's middle by PageHeight, or by the whole content height when none is
      // set. For example, top 100, bottom 120 and step 300 give y 410 on PageDown. The found row's
      // top then becomes y.
      y = (CaretRow->Top() + CaretRow->Bottom()) / 2 + (Key == Qt::Key_PageUp ? -step : step);
      row = Textor->RowAtY(y, true);
      if (row) y = row->Top();
      break;
    }
  }
  // On the first or last row no other row is found, so the key goes unhandled.
  if (!row || row == CaretRow) return false;
  const TPointPosition found = Textor->PositionAtPoint(QPoint(column, y));
  if (!found.Position.IsValid()) return false;
  return MoveTo(found.Position, found.Row ? found.Row : row, Shift);
}

void TTextorInteractive::RequestReplace(const QString *Text) {
  // A null Text asks to delete the selection. The pointer is only valid during the notification.
  Notify(tinReplace, reinterpret_cast<intptr_t>(Text));
}

void TTextorInteractive::KeyPress(QChar &Char) {
  // Ignored while dragging or when not editable. The Ctrl state comes from the last KeyDown or
  // KeyUp.
  if (MouseMode != 0 || Char.isNull() || !CanEditNow()) return;
  const bool ctrl = m_keyModifiers & Qt::ControlModifier;
  const char16_t c = Char.unicode();
  bool accepted;
  // CR and tab pass only when the text accepts them. Other characters pass only when printable,
  // which excludes C0 controls and DEL. Any Ctrl combination is refused.
  if (c == '\r')
    accepted = !ctrl && Textor->AcceptsLineBreaks();
  else if (c == '\t')
    accepted = !ctrl && Textor->AcceptsTabs();
  else
    accepted = c >= 0x20 && !ctrl && c != 0x7F;
  if (!accepted) return;
  const QString text(Char);
  RequestReplace(&text);
  // Clearing Char marks it as consumed.
  Char = QChar();
}

void TTextorInteractive::KeyUp(int &, Qt::KeyboardModifiers Shift) { m_keyModifiers = Shift; }

// --- Input method ---

void TTextorInteractive::InputMethodEvent(QInputMethodEvent &Event) {
  // Composed text is shown only while the text is editable; otherwise any shown composition is
  // cleared.
  const QString preedit = CanEditNow() ? Event.preeditString() : QString();
  if (preedit != PreeditText) {
    PreeditText = preedit;
    Notify(tinPreedit);
  }
  QString text;
  for (const QChar c : Event.commitString())
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F) text += c;
  const int start = Event.replacementStart();
  const int length = Event.replacementLength();
  if ((text.isEmpty() && length == 0) || MouseMode != 0 || !CanEditNow()) return;
  // The replacement offsets are relative to the caret, within its paragraph. For example, caret
  // offset 5, start -2 and length 2 in a paragraph of 10 select 3..5 with the caret at 5. Clamping
  // keeps both ends inside the paragraph.
  if (length > 0 && !HasSelection()) {
    // The input method replaces text around the caret, within the caret's paragraph.
    const int offset = OffsetInParagraph(Caret);
    const int paragraphLength = Caret.Paragraph->Length();
    const int from = std::clamp(offset + start, 0, paragraphLength);
    const int to = std::clamp(offset + start + length, from, paragraphLength);
    const int index = Caret.Paragraph->Index();
    TTextPosition a, b;
    if (Textor->PositionOf(index, from, a) && Textor->PositionOf(index, to, b))
      SetSelection(RowFor(b, true), b, b, a, true);
  }
  // Neither text to insert nor a selection to remove remains.
  if (text.isEmpty() && !HasSelection()) return;
  RequestReplace(text.isEmpty() ? nullptr : &text);
  Event.accept();
}

QVariant TTextorInteractive::InputMethodQuery(Qt::InputMethodQuery Query) {
  // All positions are offsets in the caret's paragraph, matching ImSurroundingText. An anchor in
  // another paragraph is reported at the caret, so the input method sees no selection there.
  switch (Query) {
    case Qt::ImEnabled:
      return CanEditNow() && (Options & tioTyping);
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
      return CaretRect();
    case Qt::ImSurroundingText:
      return Textor->GetRangeText({Caret.Paragraph->Start(), Caret.Paragraph->End()});
    case Qt::ImCursorPosition:
      return OffsetInParagraph(Caret);
    case Qt::ImAnchorPosition:
      return Anchor.Paragraph == Caret.Paragraph ? OffsetInParagraph(Anchor)
                                                 : OffsetInParagraph(Caret);
    case Qt::ImCurrentSelection:
      return SelectedText();
    case Qt::ImHints:
      return int(Textor->AcceptsLineBreaks() ? Qt::ImhMultiLine : Qt::ImhNone);
    default:
      return {};
  }
}

// --- Mouse ---

void TTextorInteractive::SetMouseMode(int Mode) {
  // Listeners hear only of real changes; the same holds for SetCursorKind.
  if (MouseMode == Mode) return;
  MouseMode = Mode;
  Notify(tinMouseMode);
}

void TTextorInteractive::SetCursorKind(int Kind) {
  if (CursorKind == Kind) return;
  CursorKind = Kind;
  Notify(tinCursorKind);
}

// Fails outside the text or outside any row. A point left of the found position's caret x moves
// one position back, but never into the previous paragraph.
bool TTextorInteractive::PositionUnder(QPoint Point, TTextPosition &Position) {
  const TPointPosition found = Textor->PositionAtPoint(Point);
  if (!found.InText || !found.Row) return false;
  Position = found.Position;
  // The nearest boundary lies right of the character under the point when the point is
  // left of it.
  const int x = Textor->CaretRect(found.Row, Position, 0).left();
  if (Point.x() < x) {
    TTextPosition before = Position;
    if (Textor->PrevPosition(before) && before.Paragraph == Position.Paragraph) Position = before;
  }
  return TTextor::CodeAt(Position) != -2;
}

bool TTextorInteractive::LinkAt(const TTextPosition &Position) {
  // At a paragraph's end there is no portion, so there is no link.
  if (!Position.Portion) return false;
  TTextAttributes *attributes = Position.Portion->EffectiveAttributes();
  return attributes && attributes->IsLink;
}

// MousePoint follows any button, but PressPoint, the drag's start, follows only the left one. The
// click count decides what happens. A double click follows a link when that option is set,
// otherwise it selects a word. A triple click selects the paragraph. A single click places or
// extends the caret and starts a drag.
void TTextorInteractive::MouseDown(QPoint Point, bool Left, bool Shift, bool Triple, bool Double) {
  MousePoint = Point;
  if (!Left) return;
  PressPoint = Point;
  const TPointPosition found = Textor->PositionAtPoint(Point);
  if (!found.Position.IsValid()) return;
  if (Double) {
    TTextPosition under;
    const bool onText = PositionUnder(Point, under);
    if (onText && (Options & tioLinkOnDoubleClick) && LinkAt(under)) {
      Notify(tinFollowLink, reinterpret_cast<intptr_t>(&under));
      return;
    }
    // An inline element under the point is selected by itself wherever it is hit.
    const bool onElement = onText && TTextor::CodeAt(under) == -1;
    TTextRange word{Textor->WordStart(found.Position), Textor->WordEnd(found.Position)};
    // An empty word, or an element hit, selects the single position under the point instead. At a
    // paragraph's end the next position lies in another paragraph, so the range stays empty.
    if (word.IsEmpty() || onElement) {
      word.Start = word.End = onText ? under : found.Position;
      Textor->NextPosition(word.End);
      if (word.End.Paragraph != word.Start.Paragraph) word.End = word.Start;
    }
    Select(word, false);
    return;
  }
  if (Triple) {
    TParagraph *paragraph = found.Position.Paragraph;
    // The range runs to the next paragraph's start so that the break is included. The last
    // paragraph stops at its end.
    Select({paragraph->Start(), paragraph->Next ? paragraph->Next->Start() : paragraph->End()},
           false);
    return;
  }
  const TTextPosition anchor = Shift ? (HasSelection() ? Anchor : Caret) : found.Position;
  SetSelection(found.Row ? found.Row : RowFor(found.Position, true), found.Position, found.Position,
               anchor, true);
  SetMouseMode(1);
}

void TTextorInteractive::MouseMove(QPoint Point) {
  MousePoint = Point;
  // Outside a drag a move only updates the cursor shape, showing a link cursor over links.
  if (MouseMode == 0) {
    TTextPosition under;
    SetCursorKind(PositionUnder(Point, under) && LinkAt(under) ? tckLink : OrdinaryCursorKind());
    return;
  }
  // Both the press and the current point go along, so element portions can decide by drag
  // direction (see IndexFromX). The anchor stays where the drag began.
  const TDragPoints drag{PressPoint, Point};
  const TPointPosition found = Textor->PositionAtPoint(Point, &drag);
  if (!found.Position.IsValid()) return;
  SetSelection(found.Row ? found.Row : RowFor(found.Position, true), found.Position, found.Position,
               Anchor, true);
}

void TTextorInteractive::MouseUp(QPoint Point, bool Left) {
  MousePoint = Point;
  // Only a left release ends the left-button drag started in MouseDown.
  if (Left && MouseMode == 1) SetMouseMode(0);
}

// --- Painting ---

void TTextorInteractive::Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags,
                               const QRect &Bounds) {
  // Backgrounds are painted before the caret row is grabbed, so the grab holds them but none of
  // the text.
  Textor->PaintBackgrounds(Canvas, Active);
  const TTextRange selection = GetSelection();
  const TTextRange *selected = selection.IsEmpty() ? nullptr : &selection;
  // The composed text pushes the caret row's own painting aside, not what lies under it (the
  // frame, the paragraph's background): that part is kept before the text is painted.
  int x = 0;
  QRect rest;
  QImage under;
  if (!PreeditText.isEmpty() && CaretRow && Canvas.Handle()) {
    const QRect area = Bounds.isEmpty() ? Canvas.ClipRect() : Bounds.intersected(Canvas.ClipRect());
    x = Textor->CaretRect(CaretRow, Caret, 0).left();
    // Bottom is the first y below the row, so one less is its last line in QRect's inclusive
    // corners. The area runs from the caret to the clipped area's right edge.
    rest = QRect(QPoint(x, CaretRow->Top()), QPoint(area.right(), CaretRow->Bottom() - 1))
               .intersected(area);
    if (!rest.isEmpty()) under = Grab(Canvas, rest);
  }
  Textor->Paint(Canvas, Active, Flags, selected);
  // The composed text is painted only when the grab succeeded.
  if (!under.isNull()) PaintPreedit(Canvas, Active, Flags, selected, x, rest, under);
}

// X: the caret's; Rest: the painted part of the caret row from the caret on, within the
// content; Under: what it showed before the text was painted. The row is painted once more there,
// moved right by the composed text's width, and the composed text stands in the gap, underlined, in
// the caret's font.
void TTextorInteractive::PaintPreedit(TCustomSheetCanvas &Canvas, bool Active, int Flags,
                                      const TTextRange *Selection, int X, const QRect &Rest,
                                      const QImage &Under) {
  // A caret on an element or at a paragraph's end uses the paragraph's text attributes.
  TTextAttributes *attributes = Caret.Portion && Caret.Portion->Kind() != pkElement
                                    ? Caret.Portion->EffectiveAttributes()
                                    : Caret.Paragraph->EffectiveTextAttributes();
  if (!attributes) return;
  const int count = int(PreeditText.size());
  const int width = attributes->MeasureText(PreeditText.constData(), count);
  QPainter *painter = Canvas.Handle();
  painter->save();
  painter->setClipRect(Rest);
  // Drawing the grab wipes the row's text from the caret on. The row is then repainted shifted
  // right, clipped to the part past the gap. For example, X 100, width 40 and Rest right 300 give
  // a clip from 140 that is 161 wide; the max keeps it from going negative when the composition is
  // wider.
  painter->drawImage(Rest.topLeft(), Under);
  painter->setClipRect(
      QRect(X + width, Rest.top(), std::max(Rest.right() - X - width + 1, 0), Rest.height()),
      Qt::IntersectClip);
  Canvas.MoveOrigin(width, 0);
  Textor->Paint(Canvas, Active, Flags, Selection, CaretRow);
  Canvas.MoveOrigin(-width, 0);
  // Back to the whole of Rest, so the composed text can fill the gap.
  painter->setClipRect(Rest);
  attributes->DrawText(Canvas, Active, width, 0, count, PreeditText.constData(),
                       CaretRow->Baseline(), X, CaretRow);
  // A one-pixel underline just below the baseline, as wide as the composed text.
  Canvas.FillRect(QRect(X, CaretRow->Baseline() + 1, width, 1), clNone, clWindowText);
  painter->restore();
  // The row's painting may have selected other fonts, which the restore took back.
  Canvas.Handle();
}

// Fails on a portion that is not an element, or when the element has nothing focusable, so the
// caller can move the caret over it instead. Forward enters at the element's start.
bool EnterInlineElement(TPortion *Portion, bool Forward) {
  if (!Portion || Portion->Kind() != pkElement) return false;
  TVisualElement *element = static_cast<TElementPortion *>(Portion)->Element();
  TVisualElement *found = nullptr;
  if (!element || !element->FindFocusable(true, Forward, found, true, true) || !found) return false;
  found->TakeFocus(true, Forward, QString(), nullptr, std::nullopt);
  return true;
}

// --- TSchemeTextorInteractive ---

void TSchemeTextorInteractive::SetPendingSelection(TTextPair NewAnchor, TTextPair NewActive) {
  // Ends are stored as paragraph index and offset, which stay meaningful after positions go stale.
  m_pending = true;
  m_pendingAnchor = NewAnchor;
  m_pendingActive = NewActive;
}

void TSchemeTextorInteractive::HoldSelection() {
  // A selection already held (an edit's, not yet applied) is the one that counts: the live
  // positions may point into text that has changed since.
  if (m_pending) return;
  SetPendingSelection(Textor->PairOf(Anchor), Textor->PairOf(Active));
}

// The flag is cleared first, so a pending selection applies only once.
bool TSchemeTextorInteractive::ApplyPendingSelection() {
  if (!m_pending) return false;
  m_pending = false;
  auto resolve = [this](TTextPair Pair) {
    TTextPosition position;
    if (Textor->PositionOf(Pair.Paragraph, Pair.Offset, position)) return position;
    // A pair that no longer resolves is clamped to an existing paragraph. Past the last paragraph,
    // or past that paragraph's length, it lands at the paragraph's end; otherwise at its start.
    // With 3 paragraphs, (5,0) gives paragraph 2's end and (-1,0) gives paragraph 0's start.
    const int last = Textor->ParagraphCount() - 1;
    const int index = std::clamp(Pair.Paragraph, 0, last);
    TParagraph *paragraph = Textor->ParagraphAt(index);
    if (Pair.Paragraph > last || Pair.Offset > paragraph->Length()) return paragraph->End();
    return paragraph->Start();
  };
  const TTextPosition anchor = resolve(m_pendingAnchor);
  const TTextPosition active = resolve(m_pendingActive);
  // ByUser is false, so the caret notification carries 0.
  SetSelection(RowFor(active, true), active, active, anchor, false);
  return true;
}

}  // namespace corvina
