// SPDX-License-Identifier: MIT
// Sheet and print settings: properties, scaling, and the theme and attribute caches.
#include "editor/canvas/sheet_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/knot.h"

namespace corvina {
namespace {

// Counts what the settings ask of the rich-text unit. The attributes are stand-in
// addresses that are never dereferenced.
struct FakeAttributes {
  // made records the font size each Make call received, released counts Release calls, and Make
  // returns an address inside storage picked by the number made so far, so successive results
  // differ.
  static inline std::vector<int> made;  // the font size each was made with
  static inline int released = 0;
  static inline char storage[64];

  static TRichTextAttributes *Make(const TSheetThemeFontData &Font) {
    made.push_back(Font.Size);
    return reinterpret_cast<TRichTextAttributes *>(&storage[made.size() % 64]);
  }
  static void Release(TRichTextAttributes *) { ++released; }
};

class SheetSettings : public ::testing::Test {
 protected:
  // The counters are static and shared by all tests, so each test clears them before installing
  // the hooks and subscribing OnChange; TearDown removes the hooks again.
  void SetUp() override {
    FakeAttributes::made.clear();
    FakeAttributes::released = 0;
    ThemeTextAttributesHooks().Install({&FakeAttributes::Make, &FakeAttributes::Release});
    settings.AddNotifyHandler(&NotifyThunk<SheetSettings, &SheetSettings::OnChange>, this);
  }
  void TearDown() override { ThemeTextAttributesHooks().Uninstall(); }

  // Records what a listener sees: the settings' state when the change reaches it.
  void OnChange(TItfObject *, int Kind, intptr_t, intptr_t) {
    ASSERT_EQ(Kind, kPropertyChanged);
    seenSizes.push_back(settings.CurrentTheme().Fonts(stfValue).Size);
    seenReleased.push_back(FakeAttributes::released);
  }

  // settings hangs under root, so saving root writes knots under Sheet.
  TProperty root{nullptr, "Settings"};
  TSheetSettings settings{&root};
  std::vector<int> seenSizes;
  std::vector<int> seenReleased;
};

// Children come in this order. CaretSize holds at most 20, so 50 becomes 20. Saving writes changed
// values as text, 1 for true and the step name for the font size, while Theme, still at its
// default, gets no knot.
TEST_F(SheetSettings, PropertiesAndTheirStoredForm) {
  std::vector<QString> names;
  for (TNode *n = settings.FirstSub(); n; n = n->Next())
    names.push_back(static_cast<TProperty *>(n)->Name());
  EXPECT_EQ(names, (std::vector<QString>{"Theme", "FontSize", "NonPrintingCharacters", "CaretSize",
                                         "FocusNew", "DropDownOnFocusNew",
                                         "IncreaseWorkspaceHeight", "FieldsGeneralWidth"}));
  EXPECT_EQ(settings.Theme().Value(), "Default");
  EXPECT_EQ(settings.FontSize().Value(), fssNormal);
  EXPECT_TRUE(settings.DropDownOnFocusNew().Value());
  EXPECT_FALSE(settings.FocusNew().Value());
  settings.CaretSize().SetValue(50);
  EXPECT_EQ(settings.CaretSize().Value(), 20);

  settings.NonPrintingCharacters().SetValue(true);
  settings.FontSize().SetValue(fssGreat);
  TKnot file("Settings");
  root.SaveChildren(file);
  EXPECT_EQ(file.KnotByPath(u"Sheet.NonPrintingCharacters", false)->ReadString(u"Value"), "1");
  EXPECT_EQ(file.KnotByPath(u"Sheet.FontSize", false)->ReadString(u"Value"), "Great");
  EXPECT_EQ(file.KnotByPath(u"Sheet.Theme", false), nullptr);
}

// The step values double as indexes into expected: ScaleValue(42) gives 42, 58 and 75 at the
// normal, large and great steps.
TEST_F(SheetSettings, ScaleValueFollowsTheFontSizeStep) {
  const int expected[] = {42, 58, 75};
  for (int step : {fssNormal, fssLarge, fssGreat}) {
    settings.FontSize().SetValue(step);
    EXPECT_EQ(settings.ScaleValue(42), expected[step]);
  }
}

// The font-size change rescales the theme object in place, so the DisableColor marker survives,
// and the listener already sees the rescaled value-font size, 12 at large and 10 back at normal.
TEST_F(SheetSettings, FontSizeRescalesTheSameThemeBeforeListenersHear) {
  TSheetTheme &theme = settings.CurrentTheme();
  EXPECT_EQ(&settings.CurrentTheme(), &theme);
  EXPECT_EQ(theme.Fonts(stfValue).Size, 10);
  theme.DisableColor = 1;  // marks this theme object
  settings.FontSize().SetValue(fssLarge);
  EXPECT_EQ(settings.CurrentTheme().DisableColor, 1u);
  EXPECT_EQ(settings.CurrentTheme().Elements(steField).ScaledPadding.left(), 9);
  settings.FontSize().SetValue(fssNormal);
  EXPECT_EQ(settings.CurrentTheme().Elements(steField).ScaledPadding.left(), 7);
  EXPECT_EQ(seenSizes, (std::vector<int>{12, 10}));
}

// Setting a theme name drops the current theme; the next CurrentTheme loads the named one, or the
// built-in theme when none is found, so the marker is gone and the value font is 14 at the great
// step.
TEST_F(SheetSettings, ThemeChangeLoadsTheNamedThemeOnNextUse) {
  settings.CurrentTheme().DisableColor = 1;
  settings.FontSize().SetValue(fssGreat);
  settings.Theme().SetValue("CorvinaNoSuchTheme");  // missing: the built-in theme again
  TSheetTheme &theme = settings.CurrentTheme();
  EXPECT_EQ(theme.DisableColor, qRgba(220, 220, 220, 190));
  EXPECT_EQ(theme.Fonts(stfValue).Size, 14);  // scaled to the current step when loaded
}

// Each attribute set is made on first use and then returned as is; value, fixed, art and comment
// come from fonts of sizes 10, 10, 13 and 9. A font-size change releases all four before listeners
// hear; a theme change releases the one remade since.
TEST_F(SheetSettings, AttributesAreMadeOnceAndReleasedOnThemeAndFontSizeChanges) {
  TRichTextAttributes *value = settings.ValueAttributes();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(settings.ValueAttributes(), value);
  settings.FixedAttributes();
  settings.ArtAttributes();
  settings.CommentAttributes();
  EXPECT_EQ(FakeAttributes::made, (std::vector<int>{10, 10, 13, 9}));

  settings.NonPrintingCharacters().SetValue(true);  // other properties keep them
  EXPECT_EQ(FakeAttributes::released, 0);

  settings.FontSize().SetValue(fssLarge);
  EXPECT_EQ(FakeAttributes::released, 4);
  EXPECT_EQ(seenReleased.back(), 4);  // released before the listeners heard
  settings.ValueAttributes();
  EXPECT_EQ(FakeAttributes::made.back(), 12);

  settings.Theme().SetValue("Other");
  EXPECT_EQ(FakeAttributes::released, 5);
}

// The lambdas reach the counter through a static pointer, so they need no captures; the settings'
// destructor releases both sets made.
TEST(SheetSettingsLifetime, DestroyingReleasesTheAttributes) {
  int released = 0;
  static int *counter;
  counter = &released;
  ThemeTextAttributesHooks().Install({[](const TSheetThemeFontData &) {
                                        static char c;
                                        return reinterpret_cast<TRichTextAttributes *>(&c);
                                      },
                                      [](TRichTextAttributes *) { ++*counter; }});
  {
    TSheetSettings settings(nullptr);
    settings.ValueAttributes();
    settings.CommentAttributes();
  }
  ThemeTextAttributesHooks().Uninstall();
  EXPECT_EQ(released, 2);
}

// Deleting root deletes its sheet and print groups with their properties; nothing else here frees
// them.
TEST(SheetSettingsLifetime, ASettingsTreeFreesItsGroups) {
  auto *root = new TProperty(nullptr, "Settings");
  auto *sheet = new TSheetSettings(root);
  new TPrintSettings(root);
  sheet->CurrentTheme();
  sheet->FontSize().SetValue(fssLarge);
  delete root;  // frees the groups and their properties
}

// Loading two changed properties gives a single notification, and by then the value font is
// already 12 and the one attribute set made is released. The lower-case step name is read as
// fssLarge.
TEST_F(SheetSettings, LoadingRenewsTheCachesBeforeTheOneNotification) {
  settings.CurrentTheme();
  settings.ValueAttributes();
  TKnot file("Settings");
  file.KnotByPath(u"Sheet.FontSize", true)->WriteString("Value", "large");
  file.KnotByPath(u"Sheet.FocusNew", true)->WriteString("Value", "1");
  root.LoadChildren(file);
  EXPECT_EQ(settings.FontSize().Value(), fssLarge);
  EXPECT_EQ(seenSizes, std::vector<int>{12});
  EXPECT_EQ(seenReleased, std::vector<int>{1});
}

// Scale defaults to 50 and is kept between 1 and 500; AssignTo copies the print theme and font
// size into the sheet settings.
TEST(PrintSettings, PropertiesAndHandOver) {
  TPrintSettings print(nullptr);
  EXPECT_EQ(print.Name(), "Print");
  EXPECT_EQ(print.Theme().Value(), "Default");
  EXPECT_EQ(print.Scale().Value(), 50);
  print.Scale().SetValue(900);
  EXPECT_EQ(print.Scale().Value(), 500);
  print.Scale().SetValue(0);
  EXPECT_EQ(print.Scale().Value(), 1);

  print.FontSize().SetValue(fssGreat);
  print.Theme().SetValue("Paper");
  TSheetSettings sheet(nullptr);
  print.AssignTo(sheet);
  EXPECT_EQ(sheet.Theme().Value(), "Paper");
  EXPECT_EQ(sheet.FontSize().Value(), fssGreat);
}

}  // namespace
}  // namespace corvina
