// SPDX-License-Identifier: MIT
// The sign at a name field that tells that references point at the name.
#pragma once

#include "editor/sheet/visual_element.h"

namespace corvina {

class TNameField;

// A model part of its name field (not stored) and a visual child of the sheet's root, placed
// at the field's left edge and bottom-aligned with it. Clicks pass through it; its hint is
// the named element's hint and the reference count. The name field creates, places and frees
// it while references point at its name.
class TReferenceSignElement : public TVisualElement {
  CORVINA_ELEMENT(TReferenceSignElement)
 public:
  explicit TReferenceSignElement(const TElementInit &Init, TNameField *Field = nullptr);

  TNameField *Field() const { return m_field; }

  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void GetHint(QString &Text) override;

 private:
  TNameField *m_field;
};

}  // namespace corvina
