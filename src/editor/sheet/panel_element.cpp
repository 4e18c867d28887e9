// SPDX-License-Identifier: MIT
// Panels following their children's extent, and the sheet's root element.
#include "editor/sheet/panel_element.h"

#include <algorithm>

#include "editor/canvas/sheet_canvas.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TPanelElement, TVisualElement)
CORVINA_DEFINE_ELEMENT(TSheetElement, TPanelElement)

void TPanelElement::FitToChildren() {
  if (!Sheet() || !IsVisible() || IsDestroying()) return;
  int extentWidth = 0;
  int extentHeight = 0;
  for (TVisualElement *c = FirstVisibleChild(); c; c = c->NextVisibleSibling()) {
    extentWidth = std::max(extentWidth, c->Left() + c->Width());
    extentHeight = std::max(extentHeight, c->Top() + c->Height());
  }
  QMargins padding;
  GetPadding(padding);
  const int width = extentWidth != 0 ? extentWidth + padding.right() : Width();
  const int height = extentHeight != 0 ? extentHeight + padding.bottom() : Height();
  SetBounds(Left(), Top(), width, height, Descent());
}

void TPanelElement::ChildBoundsChanged(TVisualElement *Child, const QRect &OldBounds,
                                       int OldDescent) {
  TVisualElement::ChildBoundsChanged(Child, OldBounds, OldDescent);
  // A move counts too: a child moved past the edge must not paint outside its panel.
  if (Child->IsVisible() && OldBounds != Child->BoundsRect()) FitToChildren();
}

void TPanelElement::ChildVisibilityChanged(TVisualElement *Child) {
  TVisualElement::ChildVisibilityChanged(Child);
  FitToChildren();
}

void TPanelElement::InsertChild(TVisualElement *Child, TVisualElement *Before) {
  TVisualElement::InsertChild(Child, Before);
  if (Child->IsVisible()) FitToChildren();
}

void TPanelElement::VisibilityChanged() {
  TVisualElement::VisibilityChanged();
  FitToChildren();
}

void TPanelElement::RemoveChild(TVisualElement *Child) {
  TVisualElement::RemoveChild(Child);
  if (Child->IsVisible()) FitToChildren();
}

void TPanelElement::GetAvailableSize(TVisualElement *, QSize &Size) {
  TVisualElement::GetAvailableSize(this, Size);
  QMargins padding;
  GetPadding(padding);
  Size -= QSize(padding.left() + padding.right(), padding.top() + padding.bottom());
}

void TSheetElement::PaintContent(TCustomSheetCanvas &Canvas, int) {
  QRect r;
  GetClientRect(r);
  Canvas.DrawThemeElement(steSheet, r);
}

}  // namespace corvina
