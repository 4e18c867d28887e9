// SPDX-License-Identifier: MIT
// Building the command lists that elements offer the palette.
#pragma once

#include "editor/sheet/visual_element.h"

namespace corvina {

// Adds Node to List after the groups and items that hold it, each at most once.
void AddCommand(TCommandList &List, TPaletteNode *Node);

}  // namespace corvina
