// SPDX-License-Identifier: MIT
// Inline visual elements in a Textor text: the portion that carries one element.
#pragma once

#include "editor/textor/textor_paragraph.h"

namespace corvina {

class TVisualElement;

// One position holding an inline element, which it owns: freeing the portion frees the
// element (which leaves its parents). An element that goes by itself first (its model
// parent freed it) must be let go with ReleaseElement, which the host text does when the
// element leaves it. The element stands on the row's baseline with its own descent below.
class TElementPortion : public TPortion {
 public:
  TElementPortion(TParagraph *Paragraph, TPortion *Before, TTextAttributes *Attributes,
                  TVisualElement *Element);
  ~TElementPortion() override;

  int MeasureWidth(int &X, int Index, int Count) override;
  bool HasAttributes(const TTextAttributes *) const override { return false; }
  void DeletePositions(int, int) override {}
  void SplitOff(TPortion *, int) override {}
  void AppendFrom(TPortion *) override {}
  int CharAt(int) const override { return -1; }
  int IndexFromX(int &X, int TargetX, const TDragPoints *Drag, bool Nearest, int Count,
                 int Index) override;
  int InsertContent(int Index, const void *Data, int Count) override;
  void Offset(int Dx, int Dy) override;
  void Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, int Count, int Index, int &X,
             const TRow *Row) override;
  int CopyChars(int, int, QChar *) const override { return 0; }
  void PlaceAt(QPoint Origin, const QMargins &Margins, int X, int BaselineY) override;
  void GetAscentDescent(int &Ascent, int &Descent) override;
  TPortionKind Kind() const override { return pkElement; }
  TPortion *NewSibling(TPortion *Before) override;

  TVisualElement *Element() const { return m_element; }
  // Forgets the element without freeing it.
  void ReleaseElement();
  // The element's width with the inline margins.
  int SlotWidth() const;

 private:
  TVisualElement *m_element = nullptr;
};

}  // namespace corvina
