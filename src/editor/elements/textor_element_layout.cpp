// SPDX-License-Identifier: MIT
// The text element's frame, padding, size limits, fitting to its text, relayout and painting.
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <initializer_list>

#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/elements/textor_element.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/text_attributes.h"
#include "editor/textor/textor_element_portion.h"
#include "editor/textor/textor_interactive.h"

namespace corvina {

namespace {

// Left padding added with ttfWideLeftPadding, before scaling by the font size step.
constexpr int kWideLeftPadding = 42;
// The frame's horizontal zones without a theme element.
constexpr int kNoFrameZones = 10;

QSize OfferedSize(TTextorElement *Element) {
  QSize size(TSheet::kUnlimited, TSheet::kUnlimited);
  if (TVisualElement *parent = Element->VisualParent()) parent->GetAvailableSize(Element, size);
  return QSize(std::max(0, size.width()), std::max(0, size.height()));
}

// The bits that limit the text's width (none of them: the offered width).
constexpr uint32_t kTextWidthFlags =
    ttfNoTextWidthLimit | ttfTextWidth960 | ttfTextWidth720 | ttfTextWidth480 | ttfTextWidth240;

struct TFlagValue {
  uint32_t Flag;
  int Value;
};

// The value of the first of Choices whose flag Flags has; Otherwise when none.
int FirstSet(uint32_t Flags, std::initializer_list<TFlagValue> Choices, int Otherwise) {
  for (const TFlagValue &choice : Choices)
    if (Flags & choice.Flag) return choice.Value;
  return Otherwise;
}

// The flags a part looks up along its owners until one has them.
uint32_t ChainFlags(TTextorElement *Element, uint32_t Mask) {
  for (TTextorElement *e = Element; e; e = e->TextOwner()) {
    if (e->TextFlags() & Mask) return e->TextFlags() & Mask;
    if (!(e->TextFlags() & ttfPart)) break;
  }
  return 0;
}

}  // namespace

int TTextorElement::ThemeElement() {
  if (m_textFlags & ttfFieldFrame) return steField;
  if (m_textFlags & ttfContainerFrame) return steContainer;
  return -1;
}

int TTextorElement::FrameZones() {
  const int element = ThemeElement();
  if (element < 0 || !Sheet()) return kNoFrameZones;
  return Sheet()->Canvas().ThemeZoneWidth(TSheetThemeElement(element));
}

void TTextorElement::GetPadding(QMargins &Rect) {
  const int element = ThemeElement();
  Rect = (element >= 0 && Sheet()) ? Sheet()->Canvas().ThemePadding(TSheetThemeElement(element))
                                   : QMargins();
  if (m_textFlags & ttfWideLeftPadding)
    Rect.setLeft(Rect.left() +
                 (Sheet() ? Sheet()->Settings().ScaleValue(kWideLeftPadding) : kWideLeftPadding));
}

QMargins TTextorElement::Padding() {
  QMargins padding;
  GetPadding(padding);
  return padding;
}

void TTextorElement::GetMargins(QMargins &Rect) {
  const int element = ThemeElement();
  if (element >= 0 && Sheet())
    Rect = Sheet()->Canvas().ThemeMargins(TSheetThemeElement(element));
  else
    TCustomDropDownElement::GetMargins(Rect);
}

void TTextorElement::GetMouseTransparentInsets(QMargins &Rect) {
  const int element = ThemeElement();
  if (element >= 0 && Sheet())
    Rect = Sheet()->Canvas().ThemeMouseTransparent(TSheetThemeElement(element));
  else
    TCustomDropDownElement::GetMouseTransparentInsets(Rect);
}

void TTextorElement::GetAvailableSize(TVisualElement *, QSize &Size) {
  const QMargins padding = Padding();
  Size = QSize(std::max(0, Width() - padding.left() - padding.right() - 2),
               std::max(0, Height() - padding.top() - padding.bottom()));
}

void TTextorElement::GetSizeLimits(int &MinWidth, int &TextWidth, int &MinHeight) {
  const uint32_t f = m_textFlags;
  const bool needsOffered =
      (f & (ttfMinHeightOffered | ttfMinWidthOffered)) || !(f & kTextWidthFlags);
  const QSize offered = needsOffered ? OfferedSize(this) : QSize();
  const int zones = FrameZones();
  const int offeredWidth = std::max(offered.width(), zones);
  MinHeight = FirstSet(f,
                       {{ttfMinHeightOffered, offered.height()},
                        {ttfMinHeight240, 240},
                        {ttfMinHeight120, 120},
                        {ttfMinHeight60, 60}},
                       0);
  MinWidth = FirstSet(f,
                      {{ttfMinWidthOffered, offeredWidth},
                       {ttfMinWidth480, 480},
                       {ttfMinWidth240, 240},
                       {ttfMinWidth30, 30}},
                      zones);
  TextWidth = FirstSet(f,
                       {{ttfNoTextWidthLimit, TSheet::kUnlimited},
                        {ttfTextWidth960, 960},
                        {ttfTextWidth720, 720},
                        {ttfTextWidth480, 480},
                        {ttfTextWidth240, 240}},
                       offeredWidth);
}

void TTextorElement::FitToText() {
  if (!IsVisible() || m_textor->LayoutLock > 0) return;
  m_internalFlags |= tefFitting;
  const auto end = qScopeGuard([this] { m_internalFlags &= uint8_t(~tefFitting); });

  int minWidth = 0, textWidth = 0, minHeight = 0;
  GetSizeLimits(minWidth, textWidth, minHeight);
  const QMargins padding = Padding();
  TRow *firstRow = m_textor->FirstRow();
  TRow *lastRow = m_textor->LastRow();
  int contentHeight = m_textor->ContentHeight();
  int contentWidth = m_textor->ContentWidth();
  if (((m_textFlags & ttfEmptyIsWide) || IsValueRequired()) && IsTextEmpty())
    contentWidth = std::max(contentWidth, contentHeight * 2 / 3);
  if ((m_textFlags & ttfWorkspaceHeight) && Sheet() &&
      Sheet()->Settings().IncreaseWorkspaceHeight().Value() && lastRow) {
    const int extra = minHeight - lastRow->Height() - padding.top() - padding.bottom();
    if (extra >= 0) contentHeight += extra;
  }
  const int width = std::max(minWidth, contentWidth + padding.left() + padding.right());
  const int height = std::max(minHeight, contentHeight + padding.top() + padding.bottom());
  const int descent = padding.bottom() + (lastRow ? lastRow->Descent : 0);
  SetBounds(Left(), Top(), width, height, descent);

  const int firstRowHeight = (firstRow ? firstRow->Height() : 0) + padding.top() + padding.bottom();
  if (firstRowHeight != m_firstRowHeight) {
    m_firstRowHeight = firstRowHeight;
    NotifyOwner();
  }
}

void TTextorElement::TextLaidOut() {
  if (m_interactive) {
    m_internalFlags |= tefCaretQuiet;
    if (!m_interactive->ApplyPendingSelection()) m_interactive->UpdateCaretRow();
    m_internalFlags &= uint8_t(~tefCaretQuiet);
  }
  if (Sheet() && VisualParent()) FitToText();
  if (Sheet() && IsFocused()) {
    Sheet()->UpdateCaret();
    Sheet()->UpdateCursor();
  }
  // Only the band of the text that changed: a keystroke repaints its rows, not the view.
  int top = 0, bottom = 0;
  if (!m_textor->TakeChangedBand(top, bottom)) return;
  InvalidateContentBand(top, bottom);
  // A change above the painted selection may have moved it: its band is no longer known.
  if (m_selectionTop < m_selectionBottom && top < m_selectionBottom) {
    m_selectionTop = 0;
    m_selectionBottom = kWholeBand;
  }
}

void TTextorElement::InvalidateContentBand(int Top, int Bottom) {
  QRect client;
  GetClientRect(client);
  const int y = Padding().top();
  const int bottom = std::min(Bottom, client.bottom() + 1 - y);
  InvalidateRect(QRect(client.left(), y + Top, client.width(), bottom - Top));
}

void TTextorElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                              bool WidthChanged) {
  if (Attached || ThemeChanged) {
    // The whole text is laid out once at the end: inline children that change their size
    // while they lay themselves out only queue their paragraphs.
    m_textor->BeginLayoutLock();
    {
      const auto unlock = qScopeGuard([this] { m_textor->EndLayoutLock(); });
      TCustomDropDownElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
      m_textor->Invalidate();
    }
    if (m_interactive) ConfigureInteractive(*m_interactive);
    return;
  }
  TCustomDropDownElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
  int minWidth = 0, textWidth = 0, minHeight = 0;
  GetSizeLimits(minWidth, textWidth, minHeight);
  const bool widthFollows =
      ChainFlags(this, ttfMinWidthOffered) || !ChainFlags(this, kTextWidthFlags);
  if (WidthChanged && widthFollows && textWidth < TSheet::kUnlimited)
    m_textor->WidthChanged();
  else if (HeightChanged && ChainFlags(this, ttfMinHeightOffered))
    FitToText();
}

void TTextorElement::BoundsChanged(const QRect &OldBounds, int OldDescent) {
  TCustomDropDownElement::BoundsChanged(OldBounds, OldDescent);
  if (OldBounds.width() == Width() || (m_internalFlags & tefFitting)) return;
  int minWidth = 0, textWidth = 0, minHeight = 0;
  GetSizeLimits(minWidth, textWidth, minHeight);
  // A text of short lines that its row widens (a memo as a database opens) keeps its rows.
  if (textWidth < TSheet::kUnlimited) m_textor->WidthChanged();
}

void TTextorElement::ChildBoundsChanged(TVisualElement *Child, const QRect &OldBounds,
                                        int OldDescent) {
  TCustomDropDownElement::ChildBoundsChanged(Child, OldBounds, OldDescent);
  if (!Child->HostPortion() || !m_textor || m_textor->LayingOut) return;
  if (OldBounds.size() == Child->BoundsRect().size() && OldDescent == Child->Descent()) return;
  TPortion *portion = InlinePortion(Child);
  if (!portion) return;
  // In a bulk update (a command over many selected children) the text lays out once, when
  // the update ends: laid out after each child, it would move every child after it each time.
  TSheet *sheet = Sheet();
  if (!(m_internalFlags & tefLayoutHeld) && sheet && sheet->HoldsTexts()) {
    m_internalFlags |= tefLayoutHeld;
    m_textor->BeginLayoutLock();
    sheet->HoldUntilUpdateEnds(this);
  }
  portion->Paragraph->InvalidateRows();
}

void TTextorElement::SheetUpdateEnded() {
  if (!(m_internalFlags & tefLayoutHeld)) return;
  m_internalFlags &= uint8_t(~tefLayoutHeld);
  m_textor->EndLayoutLock();
}

void TTextorElement::PaintFrame(TCustomSheetCanvas &Canvas) {
  const int element = ThemeElement();
  if (element < 0) return;
  QRect client;
  GetClientRect(client);
  Canvas.DrawThemeElement(TSheetThemeElement(element), client);
}

void TTextorElement::PaintContent(TCustomSheetCanvas &Canvas, int Flags) {
  if (m_textor->LayoutLock > 0) return;
  PaintFrame(Canvas);
  // The mark of a selected paragraph end and the pilcrow reach past the widest row: kept
  // inside the element, as a repaint of the text's rows only covers the element.
  QRect client;
  GetClientRect(client);
  if (QPainter *painter = Canvas.Handle()) {
    painter->save();
    painter->setClipRect(client, Qt::IntersectClip);
  }
  const auto restore = qScopeGuard([&Canvas] {
    // Taken again, so the canvas selects its font anew.
    if (QPainter *painter = Canvas.Handle()) painter->restore();
  });
  const QMargins padding = Padding();
  Canvas.MoveOrigin(padding.left(), padding.top());
  int textFlags = 0;
  if (Sheet() && Sheet()->Settings().NonPrintingCharacters().Value() &&
      !(m_textFlags & ttfNoNonPrinting))
    textFlags |= tpfNonPrinting;
  if (m_interactive && !(Flags & vpNoTextSelection)) {
    m_interactive->Paint(
        Canvas, !(Flags & vpInactive), textFlags,
        client.marginsRemoved(padding).translated(-padding.left(), -padding.top()));
  } else {
    m_textor->PaintBackgrounds(Canvas, true);
    m_textor->Paint(Canvas, true, textFlags, nullptr);
  }
  Canvas.MoveOrigin(-padding.left(), -padding.top());
}

void TTextorElement::PaintChildren(TCustomSheetCanvas &, int) {}

}  // namespace corvina
