// SPDX-License-Identifier: MIT
// The visual elements' answers to the model's seams: element operations and the palette.
#pragma once

#include "model/palette.h"
#include "model/scheme_operations.h"

namespace corvina {

// Focus and the sheet's update bracket of the element an operation changes (when it is a
// visual element attached to a sheet).
TElementOperationHooks VisualElementOperationHooks();
// The command operations of visual elements and the sounds of their sheet.
TPaletteHooks VisualElementPaletteHooks();

}  // namespace corvina
