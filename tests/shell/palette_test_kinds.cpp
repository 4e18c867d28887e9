// SPDX-License-Identifier: MIT
// Element kinds for the palette window's tests.
#include "palette_test_kinds.h"

#include "editor/elements/title_writer.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TElement_PaletteMemo, TTextorElement)
CORVINA_DEFINE_ELEMENT(TElement_PaletteTitled, TTitledElement)
CORVINA_DEFINE_ELEMENT(TElement_PaletteProbe, TVisualElement)

void TElement_PaletteTitled::WriteTitle(TTitleWriter &Writer) {
  TTitledElement::WriteTitle(Writer);
  Writer.AddLabel(QStringLiteral("Title"));
  Writer.AddElement(Box);
  Writer.EndRow();
}

}  // namespace corvina
