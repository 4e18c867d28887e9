// SPDX-License-Identifier: MIT
// Panels, whose size follows their visible children, and the sheet element at every sheet's root.
#pragma once

#include <QRect>
#include <QSize>

#include "editor/sheet/visual_element.h"

namespace corvina {

// Lays out nothing itself: whoever creates the children places them (or their stored
// "Left" and "Top" do); the panel only follows their extent. The left and top paddings are
// expected inside the children's positions, so only the right and bottom ones are added.
//
// The panel keeps the extent of its visible children between changes, so a child that
// changes costs no walk over its siblings (the sheet's root holds every sign and
// description of the document): a child that grows past the extent widens it at once; one
// that gave up the edge it held may leave it smaller, which takes a walk, done at once
// outside the sheet's update bracket and once at its end inside it.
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

  // Walks the visible children and takes their extent (nothing while not attached or
  // hidden).
  void FitToChildren();

 private:
  // A visible child stopped covering Old (when given) and now covers New (when given).
  void ChildExtentChanged(const QRect *Old, const QRect *New);
  // Sets the size that the known extent gives.
  void ApplyExtent();

  // The largest right and bottom edges of the visible children; only while m_extentKnown.
  QSize m_extent;
  bool m_extentKnown = false;
};

// The root of a sheet's visual tree, outside any scheme and never stored; the document's
// root element is its child. Paints the sheet's background.
class TSheetElement : public TPanelElement {
  CORVINA_ELEMENT(TSheetElement)
 public:
  using TPanelElement::TPanelElement;

  // A document standing at some distance from the view's top left corner is offered the view
  // less that distance on either side, so that a document as large as it is offered fits the
  // view, with no scroll bars.
  void GetAvailableSize(TVisualElement *Child, QSize &Size) override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
};

}  // namespace corvina
