// SPDX-License-Identifier: MIT
// The editor's start-up registration: one line per unit that registers palette items.
#include "editor/editor_units.h"

#include "editor/elements/path_elements.h"
#include "editor/elements/simple_elements.h"
#include "editor/elements/titled_elements.h"
#include "editor/textor/rich_attributes.h"

namespace corvina {

void RegisterEditorUnits() {
  RichTextPalette();
  TitledPalette();
  SimpleElementsPalette();
  PathElementsPalette();
}

}  // namespace corvina
