// SPDX-License-Identifier: MIT
// The text element's focus, interactive object, keys, mouse, clipboard and commands.
#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "editor/canvas/sheet_settings.h"
#include "editor/elements/textor_element.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/rich_attributes.h"
#include "editor/textor/textor_element_portion.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/knot.h"
#include "model/classes.h"
#include "model/scheme_images.h"
#include "model/scheme_saver.h"

namespace corvina {

namespace {

// Name of the sound that CloseEditing asks the sheet to play.
const QString kValueSound = QStringLiteral("diClassesValueSound");

// The interactive options every text element sets: paragraph ends highlighted, links
// followed by a double click and by Ctrl+Enter.
constexpr uint16_t kBaseInteractiveOptions =
    tioRowEndZone | tioLinkOnDoubleClick | tioLinkOnCtrlEnter;

// The position just before the portion: offset 0 inside it.
TTextPosition PortionPosition(TPortion *Portion) { return {Portion->Paragraph, Portion, 0}; }

// The Format node is not counted here. GetCommandState and ExecuteCommand therefore pass it on
// like any other command.
bool IsFormatItem(const TPaletteNode *Node) {
  const TRichTextPalette &format = RichTextPalette();
  return Node == format.Bold || Node == format.Italic || Node == format.Underline;
}

// An element kind whose palette item asks it to stand on a paragraph of its own.
bool BreaksParagraph(const TVisualElement *Element) {
  // A null element never breaks a paragraph. Neither does a class that has no palette item.
  if (!Element) return false;
  const TElementPaletteItem *item = Palette().FindElementItem(&Element->ClassType());
  return item && (item->Flags() & pfBreaksParagraph);
}

}  // namespace

// --- Focus and the interactive object ---

void TTextorElement::ConfigureInteractive(TSchemeTextorInteractive &Interactive) {
  // The caret width comes from the sheet settings and is at least 1. It is 1 when the element has
  // no sheet.
  Interactive.CaretWidth = Sheet() ? std::max(1, Sheet()->Settings().CaretSize().Value()) : 1;
  // The options are rebuilt from scratch, so a capability the element has lost also drops out of
  // the interactive.
  uint16_t options = kBaseInteractiveOptions;
  if (AcceptsTypedInput()) options |= tioTyping;
  if (IsRich()) options |= tioRich;
  if (Options() & voDropDown) options |= tioDropDown;
  if (m_inputFlags & tifLineFeeds) options |= tioMultiLine;
  Interactive.Options = options;
}

void TTextorElement::CreateInteractive() {
  if (m_interactive) return;
  m_interactive = std::make_unique<TSchemeTextorInteractive>(m_textor);
  // Read-only state is asked on every call, so a change to it takes effect without rebuilding the
  // interactive.
  m_interactive->CanEdit = [this] { return !IsReadOnly(); };
  m_interactive->EnterElement = &EnterInlineElement;
  ConfigureInteractive(*m_interactive);
  // DropInteractive removes the handler with the same thunk and this pair. Both must match, or the
  // handler stays attached.
  m_interactive->AddNotifyHandler(&NotifyThunk<TTextorElement, &TTextorElement::OnInteractive>,
                                  this);
}

void TTextorElement::DropInteractive() {
  if (!m_interactive) return;
  m_interactive->RemoveNotifyHandler(&NotifyThunk<TTextorElement, &TTextorElement::OnInteractive>,
                                     this);
  m_interactive.reset();
}

void TTextorElement::FocusChanged() {
  TCustomDropDownElement::FocusChanged();
  // A newly focused element gets its interactive. Losing focus collapses the selection while the
  // handler is still attached, so what that reports still reaches OnInteractive. Only then is the
  // interactive dropped, editing closed and the element repainted.
  if (IsFocused()) {
    CreateInteractive();
  } else if (m_interactive) {
    m_interactive->CollapseSelection();
    DropInteractive();
    if (State() & vsEditing) CloseEditing();
    Invalidate();
  }
}

void TTextorElement::OnInteractive(TItfObject *, int Kind, intptr_t P1, intptr_t P2) {
  TSheet *sheet = Sheet();
  switch (Kind) {
    case tinCaret:
      // The composed text moves with the caret: the row it pushed aside is painted anew.
      if (!m_interactive->PreeditText.isEmpty()) Invalidate();
      // With tefCaretQuiet set, caret moves neither update the sheet's caret nor scroll it into
      // view. The preedit repaint above still happens.
      if (m_internalFlags & tefCaretQuiet) return;
      if (sheet) sheet->UpdateCaret();
      // A nonzero P1 asks for the caret to be scrolled into view.
      if (P1) RevealCaret();
      break;
    case tinSelection: {
      // Only the inline elements of the new selection and those selected before change, so
      // a selection in a long text costs what it spans.
      const TTextRange selection = m_interactive->GetSelection();
      std::vector<TVisualElement *> inside;
      if (!selection.IsEmpty())
        for (TParagraph *p = selection.Start.Paragraph; p; p = p->Next) {
          TPortion *portion =
              p == selection.Start.Paragraph ? selection.Start.Portion : p->FirstPortion;
          for (; portion && !(p == selection.End.Paragraph && portion == selection.End.Portion);
               portion = portion->Next)
            if (portion->Kind() == pkElement)
              if (TVisualElement *e = static_cast<TElementPortion *>(portion)->Element())
                inside.push_back(e);
          if (p == selection.End.Paragraph) break;
        }
      // Children already in the wanted state are skipped, so only real changes are made.
      auto select = [](TVisualElement *Element, bool Value) {
        if (Element->IsSelected() == Value) return;
        Element->LockSelection();
        Element->SetSelected(Value);
        Element->UnlockSelection();
      };
      // Each child's change is told once for all: the commands of the selection are worked
      // out over every selected child, so telling them per child would cost the square.
      const bool locked = State() & vsSelectionLocked;
      if (!locked) LockSelection();
      if (m_selectedChildren) {
        // A sorted copy turns each lookup into a binary search. If {A, B} were selected and {B, C}
        // are now inside, A is deselected, B is left alone and C is selected.
        std::vector<TVisualElement *> stay = inside;
        std::sort(stay.begin(), stay.end());
        for (TVisualElement *e : *m_selectedChildren)
          if (!std::binary_search(stay.begin(), stay.end(), e)) select(e, false);
      }
      for (TVisualElement *e : inside) select(e, true);
      if (!locked) UnlockSelection();
      // A null m_selectedChildren stands for "no selected child", and the vector is freed.
      if (inside.empty())
        m_selectedChildren.reset();
      else if (m_selectedChildren)
        *m_selectedChildren = std::move(inside);
      else
        m_selectedChildren = std::make_unique<std::vector<TVisualElement *>>(std::move(inside));
      if (sheet) {
        sheet->SelectionChanged(this);
        // Commands change only when format commands are offered, because CollectCommands adds them
        // only while there is a selection.
        if (m_textFlags & ttfFormatCommands) sheet->CommandsChanged(this);
      }
      InvalidateSelectionBand();
      break;
    }
    case tinPreedit:
      InvalidateCaretRow();
      break;
    case tinMouseMode:
      CaptureMouse(m_interactive->MouseMode == 1);
      break;
    case tinCursorKind:
      if (sheet) sheet->UpdateCursor();
      break;
    case tinFollowLink:
      if (P1) FollowLink(*reinterpret_cast<const TTextPosition *>(P1));
      break;
    case tinReplace:
      InteractiveNotified(Kind, P1, P2);
      break;
    default:
      break;
  }
}

void TTextorElement::InvalidateSelectionBand() {
  const TTextRange selection = m_interactive->GetSelection();
  int top = 0, bottom = 0;
  if (!selection.IsEmpty()) {
    TTextPosition from = selection.Start, to = selection.End;
    // Ordered so that the first row is taken from the earlier position.
    if (m_textor->ComparePositions(from, to) > 0) std::swap(from, to);
    TRow *first = m_textor->RowOfPosition(from, true);
    TRow *last = m_textor->RowOfPosition(to, false);
    if (first && last) {
      top = first->Top();
      bottom = last->Bottom();
    } else {
      // Not laid out yet: wherever it comes to stand.
      top = 0;
      bottom = kWholeBand;
    }
  }
  // The old band is repainted, then the new one, then the new one is stored. With an empty
  // selection top and bottom are both 0, so only the old band is repainted and the stored band
  // becomes empty.
  if (m_selectionTop < m_selectionBottom) InvalidateContentBand(m_selectionTop, m_selectionBottom);
  if (top < bottom) InvalidateContentBand(top, bottom);
  m_selectionTop = top;
  m_selectionBottom = bottom;
}

void TTextorElement::InvalidateCaretRow() {
  const TRow *row = m_interactive->CaretRow;
  // Without a known caret row the whole element is repainted.
  if (!row) {
    Invalidate();
    return;
  }
  QRect client;
  GetClientRect(client);
  // Row tops are in text coordinates, and adding the top padding moves them into client
  // coordinates. The band spans the full client width.
  const int top = Padding().top() + row->Top();
  InvalidateRect(QRect(client.left(), top, client.width(), row->Height()));
}

void TTextorElement::TakeFocus(bool Horizontal, bool Forward, const QString &FocusData,
                               TVisualElement *FromChild, std::optional<QPoint> Point) {
  TCustomDropDownElement::TakeFocus(Horizontal, Forward, FocusData, FromChild, Point);
  if (!m_interactive) CreateInteractive();
  TSheet *sheet = Sheet();
  if (sheet) sheet->BeginUpdate();
  // EndUpdate runs on every return below and is paired with the BeginUpdate above.
  struct TEnd {
    TSheet *Sheet;
    ~TEnd() {
      if (Sheet) Sheet->EndUpdate();
    }
  } end{sheet};
  // The caret is placed by the first source that works: the clicked point, then the child focus
  // comes from, then FocusData, then the start or end of the text.
  if (Point) {
    const QMargins padding = Padding();
    const TPointPosition found =
        m_textor->PositionAtPoint(*Point - QPoint(padding.left(), padding.top()));
    if (found.Position.IsValid()) {
      m_interactive->SetCaret(found.Position);
      return;
    }
  }
  if (FromChild) {
    if (TPortion *portion = InlinePortion(FromChild)) {
      TTextPosition position = PortionPosition(portion);
      // When moving forward out of an inline child, the caret goes just after it; otherwise it
      // goes just before it.
      if (Forward) m_textor->NextPosition(position);
      m_interactive->SetCaret(position);
      return;
    }
  }
  if (!FocusData.isEmpty()) {
    // FocusData is "anchor paragraph, anchor offset, active paragraph, active offset", as
    // GetFocusData writes it. Missing or unreadable parts count as 0, so "2,5" reads as anchor
    // (2,5) and active (0,0).
    const QStringList parts = FocusData.split(QLatin1Char(','));
    int numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
      bool ok = false;
      const int value = parts[i].trimmed().toInt(&ok);
      numbers[i] = ok ? value : 0;
    }
    TTextPosition anchor, active;
    if (m_textor->PositionOf(numbers[0], numbers[1], anchor) &&
        m_textor->PositionOf(numbers[2], numbers[3], active)) {
      // The range is passed start first. The backward flag keeps the active end on the side where
      // it was.
      const bool backward = m_textor->ComparePositions(active, anchor) < 0;
      m_interactive->Select(backward ? TTextRange{active, anchor} : TTextRange{anchor, active},
                            backward);
      return;
    }
  }
  m_interactive->SetCaret(Forward ? m_textor->Start() : m_textor->End());
}

void TTextorElement::GetFocusData(QString &Text) {
  // Without an interactive the data is empty, and TakeFocus then falls back to the start or end of
  // the text.
  if (!m_interactive) {
    Text.clear();
    return;
  }
  int anchorParagraph = 0, anchorOffset = 0, activeParagraph = 0, activeOffset = 0;
  m_textor->PairOf(m_interactive->Anchor, anchorParagraph, anchorOffset);
  m_textor->PairOf(m_interactive->Active, activeParagraph, activeOffset);
  Text = QStringLiteral("%1,%2,%3,%4")
             .arg(anchorParagraph)
             .arg(anchorOffset)
             .arg(activeParagraph)
             .arg(activeOffset);
}

void TTextorElement::GetCaret(int &Kind, QRect &Rect) {
  if (!m_interactive) {
    TCustomDropDownElement::GetCaret(Kind, Rect);
    return;
  }
  const QMargins padding = Padding();
  Kind = ckText;
  Rect = m_interactive->CaretRect().translated(padding.left(), padding.top());
}

int TTextorElement::GetCursor(QPoint) {
  // While focused, the interactive's cursor is used. Otherwise the cursor is worked out from the
  // element's drop-down, line-feed, rich and typing settings.
  if (m_interactive) return TextorCursorNumber(m_interactive->CursorKind);
  return TextorCursorNumber(OrdinaryTextCursorKind(
      Options() & voDropDown, m_inputFlags & tifLineFeeds, IsRich(), AcceptsTypedInput()));
}

void TTextorElement::Activate() {
  TCustomDropDownElement::Activate();
  if (IsFocused()) SelectAll();
}

void TTextorElement::SelectAll() {
  if (m_interactive) m_interactive->SelectAll();
}

// --- Keys and mouse ---

void TTextorElement::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  // The interactive may consume the key by setting Key to 0. Only a key it leaves nonzero reaches
  // the base class.
  if (m_interactive) m_interactive->KeyDown(Key, Shift);
  if (Key) TCustomDropDownElement::KeyDown(Key, Shift);
}

void TTextorElement::KeyPress(QChar &Char) {
  // In a single-line element that is editing, Enter ends editing and is consumed by clearing Char.
  if (Char == QChar(u'\r') && !(m_inputFlags & tifLineFeeds) && (State() & vsEditing)) {
    CloseEditing();
    Char = QChar();
    return;
  }
  // Enter goes to the base class when the element has a drop-down.
  if (Char == QChar(u'\r') && HasDropDown()) {
    TCustomDropDownElement::KeyPress(Char);
    return;
  }
  if (!m_interactive) return;
  // Without typed input, only Enter and Tab reach the interactive. Every other character is
  // dropped.
  if (AcceptsTypedInput() || Char == QChar(u'\r') || Char == QChar(u'\t'))
    m_interactive->KeyPress(Char);
}

void TTextorElement::KeyUp(int &Key, Qt::KeyboardModifiers Shift) {
  if (m_interactive) m_interactive->KeyUp(Key, Shift);
}

void TTextorElement::MouseDown(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift,
                               bool Fourfold, bool Triple, bool Double) {
  TCustomDropDownElement::MouseDown(Point, Left, Alt, Ctrl, Shift, Fourfold, Triple, Double);
  if (!m_interactive) return;
  const QMargins padding = Padding();
  // Mouse points are moved from client coordinates into text coordinates by subtracting the
  // padding.
  m_interactive->MouseDown(Point - QPoint(padding.left(), padding.top()), Left, Shift, Triple,
                           Double);
}

void TTextorElement::MouseMove(QPoint Point, bool Shift, bool Alt, bool Ctrl) {
  TCustomDropDownElement::MouseMove(Point, Shift, Alt, Ctrl);
  if (!m_interactive) return;
  const QMargins padding = Padding();
  m_interactive->MouseMove(Point - QPoint(padding.left(), padding.top()));
}

void TTextorElement::MouseUp(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift) {
  TCustomDropDownElement::MouseUp(Point, Left, Alt, Ctrl, Shift);
  if (!m_interactive) return;
  const QMargins padding = Padding();
  m_interactive->MouseUp(Point - QPoint(padding.left(), padding.top()), Left);
}

void TTextorElement::CancelMode() {
  TCustomDropDownElement::CancelMode();
  // A mouse mode that is still running is ended with a left-button release at the last known mouse
  // point.
  if (m_interactive && m_interactive->MouseMode != 0)
    m_interactive->MouseUp(m_interactive->MousePoint, true);
}

void TTextorElement::CloseEditing() {
  // When the element is not editing, nothing happens, not even the sound.
  if (!(State() & vsEditing)) return;
  if (Sheet()) Sheet()->PlaySound(kValueSound);
  SetEditing(false);
  UpdateState();
}

void TTextorElement::FollowLink(const TTextPosition &Position) {
  // A text element that has a TextOwner hands links to that owner, and so do the command and
  // loading methods below.
  if (TTextorElement *owner = TextOwner()) {
    owner->FollowLink(Position);
    return;
  }
  // Links are followed only when ttfLinks is set and the position lies in a portion.
  if (!(m_textFlags & ttfLinks) || !Position.Portion) return;
  TTextAttributes *attributes = Position.Portion->EffectiveAttributes();
  if (!attributes || !attributes->IsLink || attributes->LinkTarget.isEmpty()) return;
  // QUrl::fromUserInput also turns a target written without a scheme, such as a bare host name,
  // into a URL.
  QDesktopServices::openUrl(QUrl::fromUserInput(attributes->LinkTarget));
}

// --- Clipboard ---

bool TTextorElement::CanDelete() {
  // Deleting needs a selection and a writable element. Copying needs only a selection.
  return m_interactive && m_interactive->HasSelection() && !IsReadOnly();
}

bool TTextorElement::CanCopyText() { return m_interactive && m_interactive->HasSelection(); }

bool TTextorElement::CanCopy() { return CanCopyText(); }

void TTextorElement::DeleteSelection() { TTextorEditHost::DeleteSelection(); }

void TTextorElement::CopyText() { TTextorEditHost::CopyText(); }

void TTextorElement::Copy() { TTextorEditHost::Copy(); }

bool TTextorElement::Paste() { return TTextorEditHost::Paste(); }

// --- Children ---

void TTextorElement::InsertChild(TVisualElement *Child, TVisualElement *Before) {
  TCustomDropDownElement::InsertChild(Child, Before);
  // With element count rules in force, adding a child can change the findings of CheckTextorText,
  // so the state is worked out again.
  if (m_inputFlags & kElementCountFlags) UpdateState();
}

void TTextorElement::RemoveChild(TVisualElement *Child) {
  // The child is taken out of the selection list so that no pointer to it is kept.
  if (m_selectedChildren) std::erase(*m_selectedChildren, Child);
  // An inline element freed by its model parent (not by its portion, which lets it go first)
  // takes its position out of the text.
  if (auto *portion = Child->HostPortion(); portion && m_textor) {
    // The element is released from its portion before the portion is deleted from the text.
    portion->ReleaseElement();
    const TTextPosition at{portion->Paragraph, portion, 0};
    TTextPosition after = at;
    m_textor->NextPosition(after);
    // The caret may stand at the portion that goes: it is held as pairs meanwhile.
    if (m_interactive) m_interactive->HoldSelection();
    m_textor->DeleteRange({at, after});
    if (m_interactive) m_interactive->ApplyPendingSelection();
  }
  TCustomDropDownElement::RemoveChild(Child);
  // The state is not updated while the element is being destroyed or once its textor is gone.
  if (m_textor && (m_inputFlags & kElementCountFlags) && !IsDestroying()) UpdateState();
}

const TElementClass *TTextorElement::UnknownChildClass(TSchemeLoader &Loader) {
  if (TTextorElement *owner = TextOwner()) return owner->UnknownChildClass(Loader);
  return TCustomDropDownElement::UnknownChildClass(Loader);
}

void TTextorElement::TranslateKindName(TSchemeLoader &Loader, const QString &StoredName,
                                       QString &Name) {
  if (TTextorElement *owner = TextOwner()) {
    owner->TranslateKindName(Loader, StoredName, Name);
    return;
  }
  TCustomDropDownElement::TranslateKindName(Loader, StoredName, Name);
}

// --- Commands ---

void TTextorElement::CollectCommands(TCommandList &List) {
  if (TTextorElement *owner = TextOwner()) {
    TCommandList owned;
    owner->CollectCommands(owned);
    // Of the owner's commands, the ones that insert elements are left out. The format commands may
    // be added below.
    for (TPaletteNode *node : owned)
      if (!dynamic_cast<TElementPaletteItem *>(node)) List.push_back(node);
  } else {
    TCustomDropDownElement::CollectCommands(List);
  }
  if ((m_textFlags & ttfFormatCommands) && m_interactive && m_interactive->HasSelection()) {
    const TRichTextPalette &format = RichTextPalette();
    for (TPaletteNode *node :
         {static_cast<TPaletteNode *>(format.Format), static_cast<TPaletteNode *>(format.Bold),
          static_cast<TPaletteNode *>(format.Italic),
          static_cast<TPaletteNode *>(format.Underline)})
      if (std::find(List.begin(), List.end(), node) == List.end()) List.push_back(node);
  }
}

void TTextorElement::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  // For format items, State is left as the caller passed it.
  if (IsFormatItem(Item)) return;
  if (TTextorElement *owner = TextOwner()) {
    owner->GetCommandState(Item, State);
    return;
  }
  TCustomDropDownElement::GetCommandState(Item, State);
}

bool TTextorElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  // The format commands are offered for a selection but the stored content has no place
  // for character formatting, so they leave the text as it is.
  if (IsFormatItem(Item)) return true;
  if (auto *elementItem = dynamic_cast<TElementPaletteItem *>(Item))
    if (Target == this) return InsertNewElement(elementItem);
  if (TTextorElement *owner = TextOwner()) return owner->ExecuteCommand(Target, Item, Checked);
  return TCustomDropDownElement::ExecuteCommand(Target, Item, Checked);
}

bool TTextorElement::InsertNewElement(TElementPaletteItem *Item) {
  // Insertion fails without an item, without an element class, or when the element is read-only.
  if (!Item || !Item->ElementClass() || IsReadOnly()) return false;
  // Without an interactive there is no selection to insert at, so a null range is passed.
  if (!m_interactive) return TTextorEditHost::InsertNewElement(Item, nullptr) != nullptr;
  const TTextRange selection = m_interactive->GetSelection();
  return TTextorEditHost::InsertNewElement(Item, &selection) != nullptr;
}

bool TTextorElement::StandsOnOwnParagraph(TPortion &Portion) {
  return BreaksParagraph(static_cast<TElementPortion &>(Portion).Element());
}

void TTextorElement::NewElementInserted(TElement *Element) {
  TSheet *sheet = Sheet();
  // A new visual element is scheduled for activation only when this element has focus and the
  // sheet's focus-new setting is on.
  if (sheet && IsFocused() && sheet->Settings().FocusNew().Value())
    if (auto *visual = dynamic_cast<TVisualElement *>(Element)) sheet->ScheduleActivation(visual);
}

}  // namespace corvina
