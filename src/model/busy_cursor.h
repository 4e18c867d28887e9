// SPDX-License-Identifier: MIT
// The busy cursor: a nested bracket around work that keeps the user waiting.
#pragma once

namespace corvina {

// The outermost BeginBusy shows the hourglass over the application's windows; the matching
// EndBusy restores the cursor that was shown before. Without a GUI application the counter
// is kept and nothing is shown.
void BeginBusy();
void EndBusy();
int BusyDepth();

class TBusyCursor {
 public:
  TBusyCursor() { BeginBusy(); }
  ~TBusyCursor() { EndBusy(); }
  TBusyCursor(const TBusyCursor &) = delete;
  TBusyCursor &operator=(const TBusyCursor &) = delete;
};

}  // namespace corvina
