// SPDX-License-Identifier: MIT
// The scheme saver: writes elements into a knot tree, with the document header.
#pragma once

#include "model/scheme_filer.h"

namespace corvina {

class TSchemeSaver : public TSchemeFiler {
 public:
  using TSchemeFiler::TSchemeFiler;

  // Writes the header into the saver's knot: "FormatVersion" = "1.1". Documents get it,
  // and so do fragments that a loader should check the same way (clipboard text).
  void WriteHeader();
};

}  // namespace corvina
