// SPDX-License-Identifier: MIT
// The small sign at the top left corner of an element that has check messages.
#pragma once

#include "editor/sheet/visual_element.h"

namespace corvina {

// A model part of the element whose messages it shows (flagged as not stored) and a visual
// child of the sheet's root, appended last so that it paints over the document. Clicks pass
// through it; its hint lists the messages. The element creates, places and frees it.
//
// TElement::Owner already names the nearest non-part ancestor, which differs when the
// element is itself a part, so the element shown is SignedElement.
class TMessagesSignElement : public TVisualElement {
  CORVINA_ELEMENT(TMessagesSignElement)
 public:
  explicit TMessagesSignElement(const TElementInit &Init, TVisualElement *SignedElement = nullptr);
  // The sign of a part belongs to the part's nearest non-part ancestor, which frees its subs
  // (the sign among them) before the part when the tree goes: the part forgets the sign here
  // rather than freeing it a second time.
  ~TMessagesSignElement() override;

  TVisualElement *SignedElement() const { return m_signedElement; }

  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void GetHint(QString &Text) override;

 private:
  TVisualElement *m_signedElement;
};

}  // namespace corvina
