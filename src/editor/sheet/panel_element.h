// SPDX-License-Identifier: MIT
// Panels, whose size follows their visible children, and the sheet element at every sheet's root.
#pragma once

#include "editor/sheet/visual_element.h"

namespace corvina {

// Lays out nothing itself: whoever creates the children places them (or their stored
// "Left" and "Top" do); the panel only follows their extent. The left and top paddings are
// expected inside the children's positions, so only the right and bottom ones are added.
class TPanelElement : public TVisualElement {
  CORVINA_ELEMENT(TPanelElement)
 public:
  using TVisualElement::TVisualElement;

  void ChildBoundsChanged(TVisualElement *Child, const QRect &OldBounds, int OldDescent) override;
  void ChildVisibilityChanged(TVisualElement *Child) override;
  void InsertChild(TVisualElement *Child, TVisualElement *Before) override;
  void VisibilityChanged() override;
  void RemoveChild(TVisualElement *Child) override;
  void GetAvailableSize(TVisualElement *Child, QSize &Size) override;

  void FitToChildren();
};

// The root of a sheet's visual tree, outside any scheme and never stored; the document's
// root element is its child. Paints the sheet's background.
class TSheetElement : public TPanelElement {
  CORVINA_ELEMENT(TSheetElement)
 public:
  using TPanelElement::TPanelElement;

  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
};

}  // namespace corvina
