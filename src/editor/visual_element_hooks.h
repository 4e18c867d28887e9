// SPDX-License-Identifier: MIT
// What the visual layer installs into the model: focus and sheet brackets for element operations.
#pragma once

namespace corvina {

// Lets element operations of the model find the focus and the sheet bracket of the element
// they change (when it is a visual element attached to a sheet). Idempotent.
void InstallVisualElementHooks();

}  // namespace corvina
