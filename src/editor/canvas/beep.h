// SPDX-License-Identifier: MIT
// The editor's warning beep, with a seam for tests that count beeps.
#pragma once

#include <functional>

namespace corvina {

// Sounds the platform's warning beep (nothing without a widget application).
void Beep();
// Replaces what Beep does (none: the platform's beep again); tests count beeps with it.
void SetBeepHandler(std::function<void()> Handler);

}  // namespace corvina
