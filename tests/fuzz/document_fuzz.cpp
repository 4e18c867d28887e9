// SPDX-License-Identifier: MIT
// libFuzzer target of loading a whole document (also as a database document) and of pasting
// the same text as a fragment;
// built by tools/fuzz, not by the main build.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "database_kinds.h"
#include "document_oracle.h"
#include "editor_kinds.h"
#include "fragment_oracle.h"

// The model's kinds and the editor's are loadable; the editor's text kinds measure with
// fonts, so a GUI application on the offscreen platform runs throughout.
extern "C" int LLVMFuzzerInitialize(int *Argc, char ***Argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication *application = new QGuiApplication(*Argc, *Argv);
  (void)application;
  static auto *kinds = new corvina::testing::TEditorKindsForFuzzing;
  (void)kinds;
  corvina::testing::RegisterDatabaseKindsForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
  std::string failure = corvina::testing::CheckDocumentInput(bytes);
  if (failure.empty()) failure = corvina::testing::CheckFragmentPaste(bytes);
  if (failure.empty()) failure = corvina::testing::CheckDatabaseInput(bytes);
  if (!failure.empty()) {
    std::fprintf(stderr, "document check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
