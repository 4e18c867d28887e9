// SPDX-License-Identifier: MIT
// Tests of the sounds switch: its place in the settings and what it stores.
#include <gtest/gtest.h>

#include "editor/canvas/sheet_settings.h"
#include "editor/canvas/sounds_settings.h"
#include "foundation/knot.h"

namespace corvina {
namespace {

// Saves the sheet settings at the default and again with the switch off, then loads the off copy
// into a fresh TSoundsSettings, checking the stored path Sheet, Sounds, Enabled.
TEST(SheetSounds, TheSwitchIsStoredUnderSheetOnlyWhenOff) {
  EXPECT_EQ(SoundsSettings().Name(), QStringLiteral("Sounds"));
  EXPECT_TRUE(SoundsSettings().Enabled().Value()) << "on by default";

  TSheetSettings sheet(nullptr);
  TSoundsSettings sounds(&sheet);
  TKnot stored;
  sheet.SaveTo(stored);
  TKnot *sheetKnot = stored.FindKnot(u"Sheet");
  ASSERT_NE(sheetKnot, nullptr);
  // The ternary keeps the lookup from dereferencing a missing "Sounds" knot, so either no Sounds
  // knot or one without Enabled counts as the default not being written.
  EXPECT_EQ(sheetKnot->FindKnot(u"Sounds") ? sheetKnot->FindKnot(u"Sounds")->FindKnot(u"Enabled")
                                           : nullptr,
            nullptr)
      << "the default is not written";

  sounds.Enabled().SetValue(false);
  TKnot off;
  sheet.SaveTo(off);
  TKnot *enabled = off.FindKnot(u"Sheet")->FindKnot(u"Sounds")->FindKnot(u"Enabled");
  ASSERT_NE(enabled, nullptr);
  // The fallback of true means a missing "Value" would fail the check instead of passing by
  // accident.
  EXPECT_FALSE(enabled->ReadBoolean(u"Value", true));

  TSoundsSettings loaded(nullptr);
  // The loaded settings are given the "Sheet" knot, the level they were saved under.
  loaded.LoadFrom(*off.FindKnot(u"Sheet"));
  EXPECT_FALSE(loaded.Enabled().Value());
}

}  // namespace
}  // namespace corvina
