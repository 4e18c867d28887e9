// SPDX-License-Identifier: MIT
// The editor's start-up registration: one line per unit that registers palette items.
#include "editor/editor_units.h"

#include "editor/rich_attributes.h"
#include "editor/simple_elements.h"
#include "editor/titled_elements.h"

namespace corvina {

void RegisterEditorUnits() {
  RichTextPalette();
  TitledPalette();
  SimpleElementsPalette();
}

}  // namespace corvina
