// SPDX-License-Identifier: MIT
// libFuzzer target of the picture codec; built by tools/fuzz, not by the main build.
#include <cstdio>
#include <cstdlib>

#include "picture_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  std::string failure = corvina::testing::CheckPictureInput(
      QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
  if (!failure.empty()) {
    std::fprintf(stderr, "picture check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
