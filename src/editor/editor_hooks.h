// SPDX-License-Identifier: MIT
// The editor's installer: fills the seams of the model and of the editor's own lower parts.
#pragma once

namespace corvina {

// Installs every hook the editor provides. Called once at start-up by the program (and by
// tests that need the visual side); calling it again changes nothing.
void InstallEditorHooks();

}  // namespace corvina
