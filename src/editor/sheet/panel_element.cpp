// SPDX-License-Identifier: MIT
// Panels following their children's extent, and the sheet's root element.
#include "editor/sheet/panel_element.h"

#include <algorithm>
#include <climits>

#include "editor/canvas/sheet_canvas.h"
#include "editor/sheet/sheet.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TPanelElement, TVisualElement)
CORVINA_DEFINE_ELEMENT(TSheetElement, TPanelElement)

void TPanelElement::FitToChildren() {
  if (!Sheet() || !IsVisible() || IsDestroying()) {
    m_extentKnown = false;
    return;
  }
  QSize extent(0, 0);
  for (TVisualElement *c = FirstVisibleChild(); c; c = c->NextVisibleSibling())
    extent = extent.expandedTo(QSize(c->Left() + c->Width(), c->Top() + c->Height()));
  m_extent = extent;
  m_extentKnown = true;
  ApplyExtent();
}

void TPanelElement::ApplyExtent() {
  QMargins padding;
  GetPadding(padding);
  const int width = m_extent.width() != 0 ? m_extent.width() + padding.right() : Width();
  const int height = m_extent.height() != 0 ? m_extent.height() + padding.bottom() : Height();
  SetBounds(Left(), Top(), width, height, Descent());
}

void TPanelElement::ChildExtentChanged(const QRect *Old, const QRect *New) {
  TSheet *sheet = Sheet();
  if (!sheet || !IsVisible() || IsDestroying()) {
    // Changes go unseen until the panel shows on a sheet: the next change walks.
    m_extentKnown = false;
    return;
  }
  if (!m_extentKnown) {
    FitToChildren();
    return;
  }
  const int newRight = New ? New->x() + New->width() : INT_MIN;
  const int newBottom = New ? New->y() + New->height() : INT_MIN;
  // Only a box that reached an edge of the extent and no longer reaches as far can leave
  // the extent smaller; anything else keeps or widens it.
  bool mayShrink = false;
  if (Old) {
    const int oldRight = Old->x() + Old->width();
    const int oldBottom = Old->y() + Old->height();
    mayShrink = (oldRight >= m_extent.width() && newRight < oldRight) ||
                (oldBottom >= m_extent.height() && newBottom < oldBottom);
  }
  if (New) m_extent = m_extent.expandedTo(QSize(newRight, newBottom));
  if (mayShrink) {
    if (sheet->UpdateLock() == 0) {
      FitToChildren();
      return;
    }
    // The extent stays an upper bound until the bracket ends: growing still widens the
    // panel at once, so no child paints outside it meanwhile.
    sheet->RefitAtEndOfUpdate(this);
  }
  ApplyExtent();
}

void TPanelElement::ChildBoundsChanged(TVisualElement *Child, const QRect &OldBounds,
                                       int OldDescent) {
  TVisualElement::ChildBoundsChanged(Child, OldBounds, OldDescent);
  // A move counts too: a child moved past the edge must not paint outside its panel.
  if (!Child->IsVisible() || OldBounds == Child->BoundsRect()) return;
  const QRect box = Child->BoundsRect();
  ChildExtentChanged(&OldBounds, &box);
}

void TPanelElement::ChildVisibilityChanged(TVisualElement *Child) {
  TVisualElement::ChildVisibilityChanged(Child);
  // Kinds also call this when nothing changed; either answer is safe to repeat.
  const QRect box = Child->BoundsRect();
  if (Child->IsVisible())
    ChildExtentChanged(nullptr, &box);
  else
    ChildExtentChanged(&box, nullptr);
}

void TPanelElement::InsertChild(TVisualElement *Child, TVisualElement *Before) {
  TVisualElement::InsertChild(Child, Before);
  if (!Child->IsVisible()) return;
  const QRect box = Child->BoundsRect();
  ChildExtentChanged(nullptr, &box);
}

void TPanelElement::VisibilityChanged() {
  TVisualElement::VisibilityChanged();
  FitToChildren();
}

void TPanelElement::RemoveChild(TVisualElement *Child) {
  TVisualElement::RemoveChild(Child);
  if (!Child->IsVisible()) return;
  const QRect box = Child->BoundsRect();
  ChildExtentChanged(&box, nullptr);
}

void TPanelElement::GetAvailableSize(TVisualElement *, QSize &Size) {
  TVisualElement::GetAvailableSize(this, Size);
  QMargins padding;
  GetPadding(padding);
  Size -= QSize(padding.left() + padding.right(), padding.top() + padding.bottom());
}

void TSheetElement::GetAvailableSize(TVisualElement *Child, QSize &Size) {
  TPanelElement::GetAvailableSize(Child, Size);
  if (!Child) return;
  const int across = 2 * std::max(0, Child->Left());
  const int down = 2 * std::max(0, Child->Top());
  if (Size.width() < TSheet::kUnlimited) Size.setWidth(std::max(0, Size.width() - across));
  if (Size.height() < TSheet::kUnlimited) Size.setHeight(std::max(0, Size.height() - down));
}

void TSheetElement::PaintContent(TCustomSheetCanvas &Canvas, int) {
  QRect r;
  GetClientRect(r);
  Canvas.DrawThemeElement(steSheet, r);
}

}  // namespace corvina
