// SPDX-License-Identifier: MIT
// Inline elements in a Textor text: measuring, placing, hit-testing and painting them.
#include "editor/textor/textor_element_portion.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>
#include <cstdlib>

#include "editor/canvas/sheet_canvas.h"
#include "editor/textor/text_attributes.h"
#include "editor/textor/textor.h"
#include "editor/sheet/visual_element.h"

namespace corvina {

namespace {

// A wide element joins a dragged selection this far into it.
constexpr int kDragReach = 40;

// Uses the platform's start-drag distance when a QGuiApplication is running, because styleHints
// needs one; under any other application object it uses 10 pixels.
int DragThreshold() {
  return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
             ? QGuiApplication::styleHints()->startDragDistance()
             : 10;
}

}  // namespace

// The text's element count is raised before the element is taken. A null Element leaves the
// portion without one until InsertContent gives it one, which is how NewSibling's portions start.
TElementPortion::TElementPortion(TParagraph *Paragraph, TPortion *Before,
                                 TTextAttributes *Attributes, TVisualElement *Element)
    : TPortion(Paragraph, Before, Attributes) {
  Paragraph->Textor()->ElementCountChanged(Paragraph, 1);
  if (Element) InsertContent(0, Element, 1);
}

// The count is lowered to match the constructor. Only an element still held is detached and freed,
// so one let go through ReleaseElement earlier survives the portion.
TElementPortion::~TElementPortion() {
  Paragraph->Textor()->ElementCountChanged(Paragraph, -1);
  if (TVisualElement *element = m_element) {
    ReleaseElement();
    delete element;
  }
}

// The element's back pointer is cleared only while it still names this portion, so an element
// already hosted elsewhere keeps its new host.
void TElementPortion::ReleaseElement() {
  if (m_element && m_element->HostPortion() == this) m_element->SetHostPortion(nullptr);
  m_element = nullptr;
}

// For example, an element 30 wide with inline margins of 2 on the left and 3 on the right gives
// 35. A portion without an element gives 0.
int TElementPortion::SlotWidth() const {
  if (!m_element) return 0;
  const QMargins margins = Paragraph->Textor()->GetInlineMargins();
  return m_element->Width() + margins.left() + margins.right();
}

// A Count of 0 means none of this slot lies in the measured span, so X stays put.
int TElementPortion::MeasureWidth(int &X, int, int Count) {
  const int width = Count > 0 ? SlotWidth() : 0;
  X += width;
  return width;
}

// When TargetX is at or past the slot's right edge, X moves past the slot and -1 tells the caller
// to go on to the next portion. Otherwise the point is inside the slot. Without Nearest that means
// the element's own index; with Nearest it means Index + 1 once the point is past passedAt.
int TElementPortion::IndexFromX(int &X, int TargetX, const TDragPoints *Drag, bool Nearest,
                                int Count, int Index) {
  const int width = Count > 0 ? SlotWidth() : 0;
  if (TargetX >= X + width) {
    X += width;
    return -1;
  }
  if (!Nearest) return Index;
  const int into = TargetX - X;
  // With no drag the boundary is the middle. For example, with width 100 and the point 60 into it,
  // the caret goes after the element.
  int passedAt = width / 2;
  if (Drag) {
    const QPoint moved = Drag->Current - Drag->Start;
    const int threshold = DragThreshold();
    // With width 100, a drag to the right passes the element at 40 and a drag to the left at 60.
    // With width 60, both directions give 30, the middle.
    if (std::abs(moved.x()) > threshold || std::abs(moved.y()) > threshold) {
      // Rightwards a wide element is passed 40 pixels into it, leftwards 40 pixels before
      // its end; a narrow one at its middle.
      if (moved.x() > 0)
        passedAt = std::min(kDragReach, width / 2);
      else if (moved.x() < 0)
        passedAt = std::max(width - kDragReach, width / 2);
    }
  }
  return Index + (into > passedAt ? 1 : 0);
}

// A portion carries at most one element, so a second insert takes nothing and returns 0. Data must
// point to a TVisualElement, which the portion then owns; Length becomes the single position it
// fills.
int TElementPortion::InsertContent(int, const void *Data, int) {
  if (m_element) return 0;
  m_element = static_cast<TVisualElement *>(const_cast<void *>(Data));
  m_element->SetHostPortion(this);
  Length = 1;
  return 1;
}

void TElementPortion::Offset(int Dx, int Dy) {
  // Only the text's tops move elements so, and the text repaints the band where its rows
  // moved (TTextor::UpdateTops): each element repainting its own two places as well cost
  // most of an edit above a hundred thousand records.
  if (m_element) m_element->MoveWithoutRepaint(Dx, Dy);
}

// Paints in layers: the slot's background, then the element, then any selection overlay. X
// advances by the same width MeasureWidth reports, so the portions after it line up. A Count of 0
// or less paints nothing and leaves X unchanged.
void TElementPortion::Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, int Count, int,
                            int &X, const TRow *Row) {
  if (Count <= 0) return;
  const int width = SlotWidth();
  TTextAttributes *attributes = EffectiveAttributes();
  attributes->PaintBackground(Canvas, Active, Flags, QRect(X, Row->Top(), width, Row->Height()),
                              Row);
  if (m_element && m_element->IsVisible()) {
    // Element boxes are in the host element's coordinates, text in content coordinates.
    const QPoint origin = Paragraph->Textor()->ContentOrigin();
    // The shift is undone right after painting, so the rest of the row still paints in content
    // coordinates.
    Canvas.MoveOrigin(-origin.x(), -origin.y());
    if (Canvas.IsVisible(m_element->BoundsRect()))
      m_element->Paint(Canvas, Active ? 0 : vpInactive);
    Canvas.MoveOrigin(origin.x(), origin.y());
  }
  if (Flags & tpfSelected) attributes->PaintSelection(Canvas, Active, Flags, width, X, Row);
  X += width;
}

// The element's top is the baseline minus its part above the baseline, so its descent hangs below.
// For example: Origin (10,20), X 5, left margin 2, baseline 40, height 30 and descent 6 give left
// 17 and top 20+40-24 = 36.
void TElementPortion::PlaceAt(QPoint Origin, const QMargins &Margins, int X, int BaselineY) {
  if (!m_element) return;
  m_element->SetBounds(Origin.x() + X + Margins.left(),
                       Origin.y() + BaselineY - (m_element->Height() - m_element->Descent()),
                       m_element->Width(), m_element->Height(), m_element->Descent());
}

// For example, height 30, descent 6 and margins of 1 on top and 2 below give an ascent of 25 and a
// descent of 8. Without an element only the margins count.
void TElementPortion::GetAscentDescent(int &Ascent, int &Descent) {
  const QMargins margins = Paragraph->Textor()->GetInlineMargins();
  const int height = m_element ? m_element->Height() : 0;
  const int descent = m_element ? m_element->Descent() : 0;
  Ascent = height - descent + margins.top();
  Descent = descent + margins.bottom();
}

// The sibling shares the attributes but not the element; it starts empty.
TPortion *TElementPortion::NewSibling(TPortion *Before) {
  return new TElementPortion(Paragraph, Before, Attributes, nullptr);
}

TPortion *NewElementPortion(TParagraph *Paragraph, TPortion *Before, TTextAttributes *Attributes,
                            TVisualElement *Element) {
  return new TElementPortion(Paragraph, Before, Attributes, Element);
}

// The paragraph is read before the insert changes the text. The returned range starts at the new
// portion's first position and ends at the position normalized before the insert. All of it runs
// inside one change bracket.
TTextRange TTextor::InsertElement(TTextPosition Position, TVisualElement *Element,
                                  TTextAttributes *Attributes) {
  TChangeBracket bracket(*this);
  TTextPosition position = Normalize(Position);
  TParagraph *paragraph = position.Paragraph;
  TPortion *portion = InsertPortionContent(position, pkElement, Element, 1, Attributes);
  return {Normalize({paragraph, portion, 0}), position};
}

}  // namespace corvina
