// SPDX-License-Identifier: MIT
// Masks, switches and values taken from the command line.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

// One mask case: the text, the mask, and whether the whole text should match.
struct MaskCase {
  const char *Text;
  const char *Mask;
  bool Matches;
};

// gtest prints this for a failing parameter instead of the raw bytes.
void PrintTo(const MaskCase &c, std::ostream *os) { *os << c.Text << " ~ " << c.Mask; }

class MaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, MatchesWholeTextIgnoringCase) {
  const MaskCase &c = GetParam();
  EXPECT_EQ(MatchesMask(QString::fromUtf8(c.Text), QString::fromUtf8(c.Mask)), c.Matches)
      << c.Text << " ~ " << c.Mask;
}

// The whole text must match, so "x.settings.bak" fails "*.settings" and "-exit" fails "*.*"
// because it has no dot. "*" matches empty text but "?" needs one character. For "abcbd" against
// "*b?", stopping the star at the first b leaves "cbd" for "?", so it must reach the second b,
// which leaves "d". Case is ignored per character: "ÄÖ" matches "äö", but "ß" is not read as "SS".
INSTANTIATE_TEST_SUITE_P(
    Table, MaskTest,
    testing::Values(MaskCase{"x.settings", "*.settings", true},
                    MaskCase{"/home/u/X.SETTINGS", "*.settings", true},
                    MaskCase{"x.settings.bak", "*.settings", false}, MaskCase{"a.cvn", "*.*", true},
                    MaskCase{"-exit", "*.*", false}, MaskCase{"abc", "a?c", true},
                    MaskCase{"ac", "a?c", false}, MaskCase{"", "*", true}, MaskCase{"", "?", false},
                    MaskCase{"aXbXc", "*b*c", true}, MaskCase{"abcbd", "*b?", true},
                    MaskCase{"Straße.cvn", "STRASSE.cvn", false},
                    MaskCase{"ÄÖ.cvn", "äö.*", true}));

// The index is zero-based and counts matching items only, so b.cvn is match 1 and is removed.
// Afterwards the matches are a.cvn and c.cvn, so index 2 finds none. FindByMask returns a list
// position: c.cvn is match 1 of "*.*" and sits at position 2.
TEST(CommandLineTest, ExtractByMaskTakesTheIndexthMatch) {
  TCommandLine line({"a.cvn", "-exit", "b.cvn", "c.cvn"});
  QString found;
  EXPECT_TRUE(line.ExtractByMask("*.cvn", found, 1));
  EXPECT_EQ(found, "b.cvn");
  EXPECT_EQ(line.Items(), QStringList({"a.cvn", "-exit", "c.cvn"}));
  EXPECT_FALSE(line.ExtractByMask("*.cvn", found, 2));
  EXPECT_EQ(found, "b.cvn");  // untouched when nothing is found
  EXPECT_EQ(line.FindByMask("*.*", 1), 2);
  EXPECT_EQ(line.Count(), 3);  // finding does not consume
}

// Names compare in any letter case, and each call removes only the first equal item.
TEST(CommandLineTest, ExtractSwitchIgnoresCaseAndRemovesFirstOnly) {
  TCommandLine line({"-SAVE", "x.cvn", "-save"});
  EXPECT_TRUE(line.ExtractSwitch("-save"));
  EXPECT_EQ(line.Items(), QStringList({"x.cvn", "-save"}));
  EXPECT_TRUE(line.ExtractSwitch("-Save"));
  EXPECT_FALSE(line.ExtractSwitch("-save"));
  EXPECT_FALSE(line.ExtractSwitch("x"));  // whole items only
}

struct ValueCase {
  const char *Item;
  const char *Name;
  bool Found;
  const char *Value;
};

void PrintTo(const ValueCase &c, std::ostream *os) { *os << c.Name << " in " << c.Item; }

class ExtractValueTest : public testing::TestWithParam<ValueCase> {};

// first.cvn comes before the item, so a match must be found past position zero; on success only
// the matched item is removed.
TEST_P(ExtractValueTest, SplitsAtFirstEqualsAndUnquotes) {
  const ValueCase &c = GetParam();
  TCommandLine line({"first.cvn", QString::fromUtf8(c.Item)});
  QString value = "unchanged";
  EXPECT_EQ(line.ExtractValue(QString::fromUtf8(c.Name), value), c.Found) << c.Item;
  EXPECT_EQ(value, QString::fromUtf8(c.Value)) << c.Item;
  EXPECT_EQ(line.Count(), c.Found ? 1 : 2);
}

// The name must equal everything before the first "=", and the rest is the value. One pair of
// surrounding quotes is removed only when both are present, so a lone quote or "\"a" stays as
// written. A bare name gives an empty value, and an empty name matches "=x".
INSTANTIATE_TEST_SUITE_P(Table, ExtractValueTest,
                         testing::Values(ValueCase{"lang=\"de\"", "lang", true, "de"},
                                         ValueCase{"LANG=de", "lang", true, "de"},
                                         ValueCase{"lang=a=b", "lang", true, "a=b"},
                                         ValueCase{"lang=\"", "lang", true, "\""},
                                         ValueCase{"lang=\"\"", "lang", true, ""},
                                         ValueCase{"lang=\"a", "lang", true, "\"a"},
                                         ValueCase{"lang=", "lang", true, ""},
                                         ValueCase{"lang", "lang", true, ""},
                                         ValueCase{"language=de", "lang", false, "unchanged"},
                                         ValueCase{"=x", "", true, "x"}));

// Names match in any letter case, and only the first match is taken and removed.
TEST(CommandLineTest, ExtractValueTakesTheFirstOfSeveral) {
  TCommandLine line({"n=1", "N=2"});
  QString value;
  ASSERT_TRUE(line.ExtractValue("n", value));
  EXPECT_EQ(value, "1");
  EXPECT_EQ(line.Items(), QStringList({"N=2"}));
}

}  // namespace
}  // namespace corvina
