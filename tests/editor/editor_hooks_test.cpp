// SPDX-License-Identifier: MIT
// Tests of the editor's installer: every seam below the editor is filled at start-up.
#include "editor/editor_hooks.h"

#include <gtest/gtest.h>

#include "editor/canvas/sheet_settings.h"
#include "editor/log/log_root.h"
#include "foundation/hooks.h"
#include "model/palette.h"
#include "model/scheme_descriptor.h"
#include "model/scheme_operations.h"

namespace corvina::test {
namespace {

// Seams whose part is not built yet. Whoever builds the part installs its hooks in
// InstallEditorHooks or in the shell's installer (the settings page: the main window) and
// takes the seam's name off this list.
const QStringList kNotYetProvided = {QStringLiteral("SettingsPage")};

TEST(EditorHooks, InstallerFillsEverySeamBelowTheEditor) {
  // Touch each seam so its library unit is linked in whatever the other tests use.
  ElementOperationHooks();
  PaletteHooks();
  SheetSetUpHooks();
  ThemeTextAttributesHooks();
  SettingsPageHooks();
  FileLauncherHooks();
  InstallEditorHooks();
  QStringList missing = MissingHooks();
  missing.sort();
  QStringList expected = kNotYetProvided;
  expected.sort();
  EXPECT_EQ(missing, expected);
}

}  // namespace
}  // namespace corvina::test
