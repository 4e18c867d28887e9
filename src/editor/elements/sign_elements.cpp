// SPDX-License-Identifier: MIT
// The six signs: small pictures that mark a place in a text.
#include "editor/elements/sign_elements.h"

#include "model/palette.h"
#include "model/scheme_images.h"

namespace corvina {

// Registers the sign element classes and gives them one shared behaviour: each concrete sign only
// names its offset in the common elements' strip, and TCustomSignElement turns that offset into a
// small image index through CommonElementsImage.
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomSignElement, TCustomSmallImageElement)
CORVINA_DEFINE_ELEMENT(TElement_Information, TCustomSignElement)
CORVINA_DEFINE_ELEMENT(TElement_Question, TCustomSignElement)
CORVINA_DEFINE_ELEMENT(TElement_Star, TCustomSignElement)
CORVINA_DEFINE_ELEMENT(TElement_Important, TCustomSignElement)
CORVINA_DEFINE_ELEMENT(TElement_Stop, TCustomSignElement)
CORVINA_DEFINE_ELEMENT(TElement_Ready, TCustomSignElement)

int CommonElementsImage(int Offset) {
  return StripImage(SmallImages(), QStringLiteral("diCommonElementsSmallImages"), Offset);
}

TCustomSignElement::TCustomSignElement(const TElementInit &Init) : TCustomSmallImageElement(Init) {
  // Clears voCanDisable from the options the base constructor set, so a sign does not take the
  // disabled state.
  SetOptions(Options() & ~voCanDisable);
}

void TCustomSignElement::CollectChildKinds(TElementClassList &) {}

int TCustomSignElement::ImageIndex() { return CommonElementsImage(StripOffset()); }

}  // namespace corvina
