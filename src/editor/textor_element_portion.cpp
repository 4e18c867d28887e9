// SPDX-License-Identifier: MIT
// Inline elements in a Textor text (placeholder until visual elements exist).
#include "editor/textor.h"

namespace corvina {

TPortion *NewElementPortion(TParagraph *, TPortion *, TTextAttributes *, TVisualElement *) {
  return nullptr;
}

}  // namespace corvina
