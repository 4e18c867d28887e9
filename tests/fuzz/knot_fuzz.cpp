// SPDX-License-Identifier: MIT
// libFuzzer target of the knot reader and writer; built by tools/fuzz, not by the main build.
#include <cstdio>
#include <cstdlib>

#include "knot_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  std::string failure = corvina::testing::CheckKnotInput(
      QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
  if (!failure.empty()) {
    std::fprintf(stderr, "knot check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
