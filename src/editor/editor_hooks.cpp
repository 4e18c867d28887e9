// SPDX-License-Identifier: MIT
// The editor's installer: one line per seam it fills, so a missing one shows here.
#include "editor/editor_hooks.h"

#include "editor/canvas/sheet_settings.h"
#include "editor/elements/file_launcher.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element_hooks.h"
#include "editor/textor/rich_attributes.h"
#include "model/scheme_descriptor.h"

namespace corvina {

namespace {

// The standard set-up of a document's main sheet, made when the sheet is created: the first
// focusable element takes the focus, so that typing and the palette work on the document at
// once. A stored view state restored afterwards moves the focus where it was.
void StandardSheetSetUp(TSheet *Sheet) {
  if (Sheet && !Sheet->Focused()) Sheet->ActivateFirst();
}

}  // namespace

// Each part of the editor that answers a seam adds one Install call here, for example
//   ElementOperationHooks().Install({&IsFocused, &FocusSelf, &BeginSheetUpdate,
//                                    &EndSheetUpdate});
// Seams still waiting for their part are listed in tests/editor/editor_hooks_test.cpp.
void InstallEditorHooks() {
  ElementOperationHooks().Install(VisualElementOperationHooks());
  PaletteHooks().Install(VisualElementPaletteHooks());
  ThemeTextAttributesHooks().Install({&MakeThemeTextAttributes, &ReleaseThemeTextAttributes});
  FileLauncherHooks().Install(DesktopLauncherHooks());
  SheetSetUpHooks().Install({&StandardSheetSetUp});
}

}  // namespace corvina
