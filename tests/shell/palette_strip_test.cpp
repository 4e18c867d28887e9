// SPDX-License-Identifier: MIT
// The palette's strip without a window: panels and buttons per focused element, layout,
// narrow windows, drop-down menus, states, running and keyboard letters.
#include "shell/palette_strip.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QStringList>
#include <functional>

#include "editor/sheet/sheet.h"
#include "editor/textor/textor_interactive.h"
#include "palette_test_kinds.h"
#include "shell/palette_keys.h"

namespace corvina {
namespace {

// The strip as text: each panel "Caption[button, ...]", each button "Caption:Letter", with
// " off" when disabled and " on" when pressed; panels joined by " | ".
QString Describe(const TPaletteStrip &Strip) {
  QStringList panels;
  for (const TPalettePanel &panel : Strip.Panels()) {
    QStringList buttons;
    for (const TPaletteButton &b : panel.Buttons) {
      QString text = b.Tune.Caption + QLatin1Char(':') + b.Letter;
      // Second halves of split buttons get " (menu)" after the letter, before " off" or " on"; a
      // disabled button Bold with letter 1 reads "Bold:1 off". The text uses Tune.Caption, because
      // the layout empties Caption when captions are hidden or the window is narrow.
      if (b.Part == TPaletteButtonPart::Second) text += QStringLiteral(" (menu)");
      if (!b.Enabled) text += QStringLiteral(" off");
      if (b.Checked) text += QStringLiteral(" on");
      buttons << text;
    }
    // The panel's name comes from its group, because the layout empties panel.Caption when headers
    // are off.
    panels << panel.Group->Caption() + QLatin1Char('[') + buttons.join(QStringLiteral(", ")) +
                  QLatin1Char(']');
  }
  return panels.join(QStringLiteral(" | "));
}

// The fixed font keeps measured widths the same on each run. A width of 2000 leaves room for every
// button, so captions only shrink where a test narrows the width.
class PaletteStrip : public PaletteFixture {
 protected:
  PaletteStrip() {
    strip.SetSheet(&sheet);
    strip.SetFont(QFont(QStringLiteral("Liberation Sans"), 9));
    strip.SetWidth(2000);
  }
  TPaletteStrip strip;
};

// Name becomes the suffix of the test's name; Focus prepares the sheet and its focus; Expected is
// the Describe text, which is empty when the strip has no panel.
struct StripCase {
  const char *Name;
  std::function<void(PaletteFixture &, TSheet &)> Focus;
  const char *Expected;
};

class PaletteStripFor : public PaletteStrip, public ::testing::WithParamInterface<StripCase> {};

// Adds a titled element and lays it out before the case focuses it.
TElement_PaletteTitled *Titled(PaletteFixture &F) {
  auto *titled = F.Add<TElement_PaletteTitled>(QRect(10, 60, 200, 40));
  titled->LayOut();
  return titled;
}

// Letters are numbered across all panels. With a selection the Format panel comes first and takes
// 1 to 3, so Boolean moves from 1 to 4. A focused check box or an inactive sheet gives no panel at
// all.
const StripCase kStripCases[] = {
    {"RichText", [](PaletteFixture &F, TSheet &S) { S.SetFocus(F.Memo("Hello")); },
     "Insert[Boolean:1]"},
    {"RichTextWithSelection",
     [](PaletteFixture &F, TSheet &S) {
       auto *memo = F.Memo("Hello");
       S.SetFocus(memo);
       memo->SelectAll();
     },
     "Format[Bold:1, Italic:2, Underline:3] | Insert[Boolean:4]"},
    {"ReadOnlyRichText",
     [](PaletteFixture &F, TSheet &S) {
       S.SetFocus(F.Memo("Hello"));
       // Read-only is set after the focus and still turns the insert command off, because the
       // strip reads it during Rebuild.
       S.SetReadOnly(true);
     },
     "Insert[Boolean:1 off]"},
    {"Titled", [](PaletteFixture &F, TSheet &S) { S.SetFocus(Titled(F)); }, "State[Collapsed:E]"},
    {"CollapsedTitled",
     [](PaletteFixture &F, TSheet &S) {
       auto *titled = Titled(F);
       // A collapsed titled element shows its Collapsed toggle pressed (" on").
       titled->SetExpanded(false);
       S.SetFocus(titled);
     },
     "State[Collapsed:E on]"},
    {"ReadOnlyTitled",
     [](PaletteFixture &F, TSheet &S) {
       S.SetFocus(Titled(F));
       S.SetReadOnly(true);
     },
     // Collapsing does not change the document.
     "State[Collapsed:E]"},
    {"CheckBox",
     [](PaletteFixture &F, TSheet &S) {
       S.SetFocus(F.Add<TCheckBoxField>(QRect(10, 120, 100, 20)));
     },
     ""},
    {"InactiveSheet",
     [](PaletteFixture &F, TSheet &S) {
       S.SetFocus(F.Memo("Hello"));
       S.SetActive(false);
     },
     ""},
};

// Each panel must begin one pixel past the previous panel's right edge. QRect::right() is left +
// width - 1, so a panel at 0 with width 80 ends at 79 and the next starts at 80. The empty cases
// skip the loop.
TEST_P(PaletteStripFor, ShowsTheCommandsOfTheFocusedElement) {
  GetParam().Focus(*this, sheet);
  strip.Rebuild();
  EXPECT_EQ(Describe(strip), QString::fromUtf8(GetParam().Expected));
  // Panels stand edge to edge, each as high as the window less one pixel.
  int x = 0;
  for (const TPalettePanel &panel : strip.Panels()) {
    EXPECT_EQ(panel.Bounds.left(), x);
    EXPECT_EQ(panel.Bounds.height(), strip.WindowHeight() - 1);
    x = panel.Bounds.right() + 1;
  }
}

// Names each instance after its case, for example
// Kinds/PaletteStripFor.ShowsTheCommandsOfTheFocusedElement/RichText.
INSTANTIATE_TEST_SUITE_P(Kinds, PaletteStripFor, ::testing::ValuesIn(kStripCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// A test group with commands of every shape, offered by a probe.
class PaletteShapes : public PaletteStrip {
 protected:
  // The group and the probe start empty; items join only through Small or Offer.
  PaletteShapes() {
    group = Node<TPaletteGroup>(&Palette(), 5, 2321);
    probe = Probe();
  }
  // Creates a scheme item in the group with the given order and flags, and offers it.
  TSchemePaletteItem *Small(int Order, uint16_t Flags = 0) {
    auto *item = Node<TSchemePaletteItem>(group, Order, 2405, 2406, -1, Flags);
    Offer(item);
    return item;
  }
  // The group is offered once, just before the first node. Sub-items are pushed to probe->Offer
  // directly in the tests.
  void Offer(TPaletteNode *Node) {
    if (probe->Offer.empty()) probe->Offer.push_back(group);
    probe->Offer.push_back(Node);
  }
  // Shapes tests always expect exactly one panel, the probe's group.
  void Show() {
    sheet.SetFocus(probe);
    strip.Rebuild();
    ASSERT_EQ(strip.Panels().size(), 1u);
  }
  const TPalettePanel &Panel() { return strip.Panels()[0]; }

  TPaletteGroup *group = nullptr;
  TElement_PaletteProbe *probe = nullptr;
};

// Buttons follow descending order: 100 down to 30 are b[0] to b[7]. Three small buttons fill
// column 0 and 70 starts column 1. pfNewColumn gives 60 and 50 column 2, the large 40 stands alone
// in column 3, and 30 opens column 4.
TEST_F(PaletteShapes, SmallButtonsStackThreeToAColumnAndLargeOnesStandAlone) {
  Small(100);
  Small(90);
  Small(80);
  Small(70);               // a fourth starts a column
  Small(60, pfNewColumn);  // starts a column of its own
  Small(50);
  auto *large = Node<TSchemePaletteItem>(group, 40, 2405, 2406, -1, pfLargeImage);
  Offer(large);
  Small(30);  // after a large button
  Show();
  const auto &b = Panel().Buttons;
  ASSERT_EQ(b.size(), 8u);
  // Buttons start below the caption with 2 pixels above it and 3 below. Say CaptionHeight is 15
  // and SmallHeight 22: row 0 starts at 20 and row 2 at 64.
  const int top = 2 + strip.CaptionHeight() + 3;
  const int h = strip.SmallHeight();
  const std::vector<int> columns = {0, 0, 0, 1, 2, 2, 3, 4};
  const std::vector<int> rows = {0, 1, 2, 0, 0, 1, 0, 0};
  for (size_t i = 0; i < b.size(); ++i) {
    EXPECT_EQ(b[i].Column, columns[i]) << i;
    // b[6] is the large button; it is checked on its own below against LargeHeight.
    if (i != 6) {
      EXPECT_EQ(b[i].Bounds.top(), top + h * rows[i]) << i;
      EXPECT_EQ(b[i].Bounds.height(), h) << i;
    }
  }
  EXPECT_EQ(b[6].Bounds.top(), top);
  EXPECT_EQ(b[6].Bounds.height(), strip.LargeHeight());
  EXPECT_GE(b[6].Bounds.width(), strip.LargeHeight() * 4 / 5);
  // Columns start where the widest button of the one before ends.
  EXPECT_EQ(b[0].Bounds.left(), 3);
  const int widest = std::max({b[0].Bounds.width(), b[1].Bounds.width(), b[2].Bounds.width()});
  EXPECT_EQ(b[3].Bounds.left(), 3 + widest);
  // The panel ends 6 pixels past the right edge of its last button.
  EXPECT_EQ(Panel().Bounds.width(), b[7].Bounds.left() + b[7].Bounds.width() + 6);
  // Letters are numbered in creation order.
  for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b[i].Letter, QString::number(i + 1));
}

TEST_F(PaletteShapes, HeadersCaptionsAndHintsFollowTheOptions) {
  auto *item = Small(10);
  // A space letter shows in the hint as Ctrl+Space. The hint reads caption, shortcut, then a new
  // line and the description.
  probe->Letters[item] = QStringLiteral(" ");
  Show();
  EXPECT_EQ(Panel().Caption, QStringLiteral("Options"));
  EXPECT_EQ(Panel().Buttons[0].Caption, QStringLiteral("Bold"));
  EXPECT_EQ(Panel().Buttons[0].Hint, QStringLiteral("Bold (Ctrl+Space)\nBold."));
  EXPECT_EQ(Panel().Buttons[0].Bounds.top(), 2 + strip.CaptionHeight() + 3);
  const int height = strip.WindowHeight();
  // With all three options off, the panel caption, button caption and hint are all empty. Buttons
  // move up from 2 + CaptionHeight + 3 to 2, and the window loses CaptionHeight + 3.
  strip.SetOptions({false, false, false});
  strip.Rebuild();
  EXPECT_TRUE(Panel().Caption.isEmpty());
  EXPECT_TRUE(Panel().Buttons[0].Caption.isEmpty());
  EXPECT_TRUE(Panel().Buttons[0].Hint.isEmpty());
  EXPECT_EQ(Panel().Buttons[0].Bounds.top(), 2);
  EXPECT_EQ(strip.WindowHeight(), height - strip.CaptionHeight() - 3);
}

// Split buttons share one letter, but Letters() holds an entry for each half. The upper half has
// no caption and is LargeHeight * 3 / 5 + 2 high: 26 of 40, say, leaving 14 for the lower half
// directly below it.
TEST_F(PaletteShapes, SplitButtonsAreTwoPartsWithOneLetterAndTheChoicesBelow) {
  auto *chooser = Node<TPaletteTestChooser>(group, 10, 2781, 2782, -1,
                                            pfSplitButton | pfDropDown | pfLargeImage);
  Offer(chooser);
  Show();
  const auto &b = Panel().Buttons;
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].Part, TPaletteButtonPart::First);
  EXPECT_EQ(b[1].Part, TPaletteButtonPart::Second);
  EXPECT_EQ(b[0].Letter, b[1].Letter);
  EXPECT_EQ(strip.Letters().size(), 2u);
  EXPECT_TRUE(b[0].Caption.isEmpty());
  EXPECT_EQ(b[1].Caption, QStringLiteral("Edit"));
  EXPECT_EQ(b[0].Bounds.width(), b[1].Bounds.width());
  EXPECT_EQ(b[1].Bounds.top(), b[0].Bounds.bottom() + 1);
  EXPECT_EQ(b[0].Bounds.height(), strip.LargeHeight() * 3 / 5 + 2);
  EXPECT_EQ(b[0].Bounds.height() + b[1].Bounds.height(), strip.LargeHeight());
  EXPECT_FALSE(b[0].DropDownOnly);
  EXPECT_FALSE(b[0].HasMenu);
  EXPECT_TRUE(b[1].DropDownOnly);
  // The choices are asked for when the menu opens, not while the strip is built.
  EXPECT_TRUE(b[1].HasMenu);
  EXPECT_EQ(b[1].ChoicesOf, chooser);
  EXPECT_TRUE(b[1].Menu.empty());
  // Choices are fetched from the chooser only when asked, so Menu stays empty while the strip is
  // built.
  const std::vector<TPaletteMenuEntry> choices = strip.Choices(b[1].ChoicesOf);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[1].Caption, QStringLiteral("Second"));
  // The upper part runs the command; a choice runs the command with its value.
  EXPECT_EQ(strip.RequestFor(b[1], false).Item, nullptr);
  ASSERT_TRUE(strip.Execute(strip.RequestFor(b[0], false)));
  ASSERT_EQ(probe->Ran.size(), 1u);
  EXPECT_EQ(probe->Ran[0].Item, chooser);
  ASSERT_TRUE(strip.Execute(strip.RequestFor(choices[1])));
  EXPECT_EQ(chooser->Chosen, QStringList{QStringLiteral("2")});
  // A choice without caption is a separator, which runs nothing.
  chooser->ChoiceCaptions = {QStringLiteral("First"), QString(), QStringLiteral("Other...")};
  chooser->ChoiceValues = {QStringLiteral("1"), QString(), QStringLiteral("*")};
  Show();
  const auto menu = strip.Choices(Panel().Buttons[1].ChoicesOf);
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_TRUE(menu[1].Separator);
  EXPECT_EQ(menu[1].Chooser, nullptr);
  EXPECT_FALSE(menu[0].Separator);
  EXPECT_FALSE(menu[2].Separator);
  EXPECT_EQ(menu[2].Value, QStringLiteral("*"));
  EXPECT_FALSE(strip.Execute(strip.RequestFor(menu[1])));
  EXPECT_EQ(chooser->Chosen, QStringList{QStringLiteral("2")});
}

// Sub-items of a drop-down become menu entries, not buttons. pfNewColumn on b puts a separator
// before it, so the four entries are a, separator, b, c. The states come from the probe: a is off
// and c is a checked toggle.
TEST_F(PaletteShapes, DropDownMenusHoldTheSubItemsWithSeparatorsAndTheirStates) {
  auto *other =
      Node<TPaletteItem>(group, 10, 2325, 2326, -1, pfDropDown | pfLargeImage | pfImageOnly);
  Offer(other);
  auto *a = Node<TSchemePaletteItem>(other, 30, 2405, 2406, -1, 0);
  auto *b = Node<TSchemePaletteItem>(other, 20, 2407, 2408, -1, pfNewColumn);
  auto *c = Node<TSchemePaletteItem>(other, 10, 2409, 2410, -1, pfToggle);
  for (TPaletteNode *n : {a, b, c}) probe->Offer.push_back(n);
  probe->States[c] = {true, true};
  probe->States[a] = {false, false};
  Show();
  ASSERT_EQ(Panel().Buttons.size(), 1u);  // the sub-items are not buttons
  const TPaletteButton &button = Panel().Buttons[0];
  EXPECT_TRUE(button.DropDownOnly);
  ASSERT_EQ(button.Menu.size(), 4u);
  EXPECT_EQ(button.Menu[0].Item, a);
  EXPECT_TRUE(button.Menu[1].Separator);
  EXPECT_EQ(button.Menu[2].Item, b);
  EXPECT_FALSE(button.Menu[0].Enabled);
  EXPECT_TRUE(button.Menu[2].Enabled);
  EXPECT_TRUE(button.Menu[3].Checkable);
  EXPECT_TRUE(button.Menu[3].Checked);
  // The button stays enabled while at least one entry is enabled. After b and c are refused as
  // well, UpdateStates turns it off without a rebuild.
  EXPECT_TRUE(button.Enabled);
  // A menu entry runs its own command, toggled.
  ASSERT_TRUE(strip.Execute(strip.RequestFor(button.Menu[3])));
  ASSERT_EQ(probe->Ran.size(), 1u);
  EXPECT_EQ(probe->Ran[0].Item, c);
  // c was checked, so running it asks for the unchecked state.
  EXPECT_FALSE(probe->Ran[0].Checked);
  // With no enabled entry the button is disabled.
  probe->States[b] = {false, false};
  probe->States[c] = {false, false};
  strip.UpdateStates();
  EXPECT_FALSE(Panel().Buttons[0].Enabled);
}

// Rebuild makes requests taken before it fail; a new request runs. The toggle was up, so it runs
// with Checked true.
TEST_F(PaletteShapes, ARequestMadeBeforeARebuildIsDropped) {
  auto *toggle = Small(10, pfToggle);
  Show();
  const TPaletteRequest request = strip.RequestFor(Panel().Buttons[0], true);
  strip.Rebuild();
  EXPECT_FALSE(strip.Execute(request));
  EXPECT_TRUE(probe->Ran.empty());
  ASSERT_TRUE(strip.Execute(strip.RequestFor(Panel().Buttons[0], true)));
  ASSERT_EQ(probe->Ran.size(), 1u);
  EXPECT_EQ(probe->Ran[0].Item, toggle);
  EXPECT_TRUE(probe->Ran[0].Checked);
}

// pfAlwaysDisabled turns its button off without a probe state; the second button is off because
// the probe refuses it.
TEST_F(PaletteShapes, AlwaysDisabledAndRefusedCommandsAreOff) {
  Small(30, pfAlwaysDisabled);
  auto *refused = Small(20);
  Small(10);
  probe->States[refused] = {false, false};
  Show();
  const auto &b = Panel().Buttons;
  EXPECT_FALSE(b[0].Enabled);
  EXPECT_FALSE(b[1].Enabled);
  EXPECT_TRUE(b[2].Enabled);
}

// Six small buttons fill two columns of three, and full is the panel's width when nothing is
// shrunk.
TEST_F(PaletteShapes, ANarrowWindowGivesUpSpareWidthThenSmallCaptionsFromTheLastColumn) {
  for (int i = 0; i < 6; ++i) Small(100 - i);
  Show();
  const int full = Panel().Bounds.width();
  const auto before = Panel().Buttons;
  // Just too narrow: the last column loses its captions, the first keeps them.
  strip.SetWidth(full - 5);
  strip.Rebuild();
  const auto &b = Panel().Buttons;
  EXPECT_LE(Panel().Bounds.right() + 1, full - 5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b[size_t(i)].Caption, QStringLiteral("Bold"));
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(b[size_t(i)].Caption.isEmpty()) << i;
  EXPECT_LT(b[3].Bounds.width(), before[3].Bounds.width());
  // Far too narrow: every caption goes, and what is left stands as it must.
  strip.SetWidth(10);
  strip.Rebuild();
  for (const TPaletteButton &button : Panel().Buttons) EXPECT_TRUE(button.Caption.isEmpty());
  // With every caption gone the buttons are equally wide, so column 1 starts at 3 plus the width
  // of one button.
  EXPECT_EQ(Panel().Buttons[3].Bounds.left(), 3 + Panel().Buttons[0].Bounds.width());
  // A wide window shows everything again.
  strip.SetWidth(2000);
  strip.Rebuild();
  // Rebuilding at full width restores the original width, so shrinking is not carried from one
  // build to the next.
  EXPECT_EQ(Panel().Bounds.width(), full);
}

// A large button and a small drop-down whose arrow stands beside its caption, to see what goes as
// the width falls to 5.
TEST_F(PaletteShapes, LargeCaptionsAndArrowsGoLastWhenTheWindowIsNarrow) {
  auto *large = Node<TSchemePaletteItem>(group, 20, 4416, 4417, -1, pfLargeImage);
  Offer(large);
  auto *menu = Node<TPaletteItem>(group, 10, 2325, 2326, -1, pfDropDown);
  Offer(menu);
  probe->Offer.push_back(Node<TSchemePaletteItem>(menu, 5, 2405, 2406, -1, 0));
  Show();
  ASSERT_EQ(Panel().Buttons.size(), 2u);
  EXPECT_TRUE(Panel().Buttons[1].ArrowBesideCaption);
  strip.SetWidth(5);
  strip.Rebuild();
  const auto &b = Panel().Buttons;
  EXPECT_TRUE(b[1].Caption.isEmpty());  // pass 2: small captions
  EXPECT_FALSE(b[1].ArrowBesideCaption);
  EXPECT_TRUE(b[0].Caption.isEmpty());  // pass 3: a large caption wider than its image
  EXPECT_GE(b[0].Bounds.width(), strip.LargeHeight() * 4 / 5);
}

// --- Keyboard ---

struct LetterCase {
  int Key;
  uint32_t ScanCode;
  const char *Letter;
};

// Latin letters, digits and space come from the key code itself. Otherwise the scan code picks the
// letter of that key's place, and keys with no letter there, like arrows, Ctrl or comma, give
// nothing.
TEST(PaletteKeyLetter, ComesFromTheKeyOrItsPlaceInTheStandardLayout) {
  const LetterCase cases[] = {
      {Qt::Key_D, 0, "D"},       {Qt::Key_7, 0, "7"},
      {Qt::Key_Space, 0, " "},   {Qt::Key_Ampersand, 10, "1"},  // the digit key of a French layout
      {Qt::Key_Eacute, 19, "0"},                                // not the digit, the key's place
      {0x0412, 40, "D"},                                        // Cyrillic Ve on the D key
      {0x03B1, 38, "A"},                                        // Greek alpha
      {Qt::Key_Left, 113, ""},   {Qt::Key_Control, 37, ""},
      {Qt::Key_Comma, 59, ""},
  };
  for (const LetterCase &c : cases)
    EXPECT_EQ(PaletteKeyLetter(c.Key, c.ScanCode), QString::fromLatin1(c.Letter)) << c.Key;
}

// The callbacks record clicks as (panel, button) pairs, count beeps and keep whether the timers
// run. KeyDown returns true when it takes the key.
class PaletteKeys : public PaletteShapes {
 protected:
  PaletteKeys() {
    keys.Click = [this](int Panel, int Button) { clicks.push_back({Panel, Button}); };
    keys.Beep = [this] { ++beeps; };
    keys.Timers = [this](bool Start) { timers = Start; };
  }
  bool Press(int Key) { return keys.KeyDown(Key, Qt::ControlModifier); }
  // Ctrl alone starts the mode but is never taken, so it still reaches the sheet.
  void CtrlDown() { EXPECT_FALSE(keys.KeyDown(Qt::Key_Control, Qt::ControlModifier)); }

  // Declared after the base's strip, which therefore exists when the keyboard is built on it.
  TPaletteKeyboard keys{strip};
  std::vector<std::pair<int, int>> clicks;
  int beeps = 0;
  bool timers = false;
};

TEST_F(PaletteKeys, ALetterThatOnlyOneButtonHasClicksIt) {
  auto *a = Small(30);
  Small(20);
  probe->Letters[a] = QStringLiteral("K");
  Show();
  CtrlDown();
  EXPECT_TRUE(keys.Active());
  EXPECT_TRUE(timers);
  EXPECT_TRUE(Press(Qt::Key_K));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_pair(0, 0));
  EXPECT_FALSE(keys.Active());
  EXPECT_FALSE(timers);
  // While the mode is on its letters are not typed; control characters go on.
  CtrlDown();
  // While the mode is on, a printable character is swallowed and the control character 19 passes
  // on.
  EXPECT_TRUE(keys.KeyPress(QChar(u'k')));
  EXPECT_FALSE(keys.KeyPress(QChar(19)));
  // A letter no button has goes on to the sheet.
  EXPECT_FALSE(Press(Qt::Key_Q));
  EXPECT_TRUE(keys.Active());
  keys.KeyUp(Qt::Key_Control);
  EXPECT_FALSE(keys.Active());
  EXPECT_FALSE(keys.KeyPress(QChar(u'k')));
  EXPECT_EQ(beeps, 0);
}

TEST_F(PaletteKeys, NumbersThatBeginOthersWaitForCtrlToComeUp) {
  for (int i = 0; i < 11; ++i) Small(100 - i);
  Show();
  CtrlDown();
  // Eleven buttons get letters 1 to 11. "1" begins "10" and "11", so nothing is clicked yet.
  EXPECT_TRUE(Press(Qt::Key_1));  // "1", "10" and "11"
  EXPECT_TRUE(clicks.empty());
  keys.TipsFired();
  EXPECT_TRUE(keys.TipsShown());
  // The tips list the buttons whose letters start with what was typed, indices 0, 9 and 10.
  EXPECT_EQ(keys.TipEntries(), (std::vector<int>{0, 9, 10}));
  // A poll that still sees Ctrl held keeps waiting; one that sees it up clicks the button that was
  // typed.
  keys.PollFired(true);
  EXPECT_TRUE(clicks.empty());
  keys.PollFired(false);  // Ctrl is up: "1" runs
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_pair(0, 0));
  EXPECT_FALSE(keys.TipsShown());
  // "1" then "1" is "11".
  CtrlDown();
  EXPECT_TRUE(Press(Qt::Key_1));
  EXPECT_TRUE(Press(Qt::Key_1));
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[1], std::make_pair(0, 10));
  // Left or Right ends the mode and discards what was typed.
  CtrlDown();
  EXPECT_TRUE(Press(Qt::Key_1));
  // Right is not taken, ends the mode and empties Typed.
  EXPECT_FALSE(Press(Qt::Key_Right));
  EXPECT_FALSE(keys.Active());
  EXPECT_TRUE(keys.Typed().isEmpty());
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PaletteKeys, TheProgramsOwnShortcutsAndDisabledButtonsAreNotTaken) {
  auto *save = Small(30);
  auto *off = Small(20);
  probe->Letters[save] = QStringLiteral("S");
  probe->Letters[off] = QStringLiteral("G");
  probe->States[off] = {false, false};
  Show();
  // These Ctrl shortcuts are never taken, even when a button's letter is S.
  for (int key : {Qt::Key_S, Qt::Key_O, Qt::Key_P, Qt::Key_F, Qt::Key_H, Qt::Key_R}) {
    CtrlDown();
    EXPECT_FALSE(Press(key)) << key;
  }
  EXPECT_TRUE(clicks.empty());
  // A disabled button beeps.
  CtrlDown();
  // A disabled button's letter is taken but only beeps.
  EXPECT_TRUE(Press(Qt::Key_G));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(beeps, 1);
}

TEST_F(PaletteKeys, AKeyWithCtrlHeldStartsTheModeEvenWhenThePollEndedIt) {
  auto *a = Small(30);
  probe->Letters[a] = QStringLiteral("K");
  Show();
  CtrlDown();
  keys.PollFired(false);  // the poll saw Ctrl up before the key arrived
  EXPECT_FALSE(keys.Active());
  // A key with Ctrl held starts the mode again, so the letter still clicks.
  EXPECT_TRUE(keys.KeyDown(Qt::Key_K, Qt::ControlModifier));
  EXPECT_EQ(clicks.size(), 1u);
  // Without Ctrl a letter is the sheet's.
  EXPECT_FALSE(keys.KeyDown(Qt::Key_K, Qt::NoModifier));
}

}  // namespace
}  // namespace corvina
