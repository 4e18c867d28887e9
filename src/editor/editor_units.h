// SPDX-License-Identifier: MIT
// The editor's start-up registration: the palette items of its element kinds.
#pragma once

namespace corvina {

// Registers the palette groups and items of the editor's element kinds, once; later calls
// change nothing. The program calls it at start-up, before any window shows the palette.
void RegisterEditorUnits();

}  // namespace corvina
