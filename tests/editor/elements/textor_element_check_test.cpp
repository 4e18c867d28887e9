// SPDX-License-Identifier: MIT
// The character checks of text elements: classes, first and last characters, numbers,
// inline element counts, and the message texts with their parameters.
#include "editor/elements/textor_element_check.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "textor_test_util.h"

namespace corvina {
namespace {

using testing::TTestTextor;

// One table row: the flags, text and line-break mode go to CheckTextorText with an inline element
// count, and Ids lists each expected finding's StringId in the order it must come back, so an
// empty Ids means the text must pass.
struct CheckCase {
  const char *Name;
  uint32_t InputFlags;
  QString Text;
  bool LineBreaks;
  int Elements;
  std::vector<int> Ids;  // the findings' string ids, in order
};

// The cases add one extra check to these base sets, so each case isolates a single rule; kLine
// also allows the classes that kWord forbids (spaces and tifOthers).
constexpr uint32_t kWord = tifLetters | tifDigits | tifUnderscore;
constexpr uint32_t kLine = tifLetters | tifDigits | tifUnderscore | tifSpaces | tifOthers;

class TextorElementCheck : public ::testing::TestWithParam<CheckCase> {};

// The whole id vector is compared, so a missing finding, an extra one or one out of order all fail
// the case.
TEST_P(TextorElementCheck, FindsWhatTheFlagsForbidInOrder) {
  const CheckCase &c = GetParam();
  TTestTextor textor;
  // These settings come before SetText because, as the single-line and multi-line cases show, the
  // same "a\r\nb" yields a finding or none depending on how the text was read.
  textor.LineBreaks = c.LineBreaks;
  textor.Tabs = false;
  textor.SetText(c.Text);
  std::vector<int> ids;
  // Only the last three cases pass a nonzero element count, and they use an empty text, so only
  // the element rules can report there.
  for (const TTextCheckFinding &finding : CheckTextorText(textor, c.InputFlags, c.Elements))
    ids.push_back(finding.StringId);
  EXPECT_EQ(ids, c.Ids);
}

// Each Name becomes the test name through the final lambda, so names must stay unique and made of
// identifier characters; in EveryClass the text holds "1" and "_" twice, yet six ids come back,
// one per forbidden class, and FloatBeforeInteger shows "1.5" passing when both number flags are
// set.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextorElementCheck,
    ::testing::Values(
        CheckCase{"AllClassesSkipCharacterChecks", 0x7F, QStringLiteral("a\tb c"), false, 0, {}},
        CheckCase{"NoTypedInputAnyText", 0, QStringLiteral("x"), false, 0, {2384}},
        CheckCase{"NoTypedInputEmpty", 0, QString(), false, 0, {}},
        // Every class at once, reported in the fixed order, each once.
        CheckCase{"EveryClass",
                  tifLetters,
                  QStringLiteral("a1_ 1_ \t\r\n$"),
                  false,
                  0,
                  {2387, 2388, 2389, 2390, 2391, 2392}},
        CheckCase{"LettersBeforeLatin",
                  tifDigits | tifLatinLetters,
                  QStringLiteral("ж"),
                  false,
                  0,
                  {2385}},
        CheckCase{
            "NonLatin", tifLetters | tifLatinLetters, QStringLiteral("abж"), false, 0, {2386}},
        CheckCase{"LatinPasses", tifLetters | tifLatinLetters, QStringLiteral("Az"), false, 0, {}},
        // A line break read into a single-line text stays characters and is reported.
        CheckCase{"LineBreakInSingleLine", kLine, QStringLiteral("a\r\nb"), false, 0, {2391}},
        CheckCase{
            "LineBreakInMultiLine", kLine | tifLineFeeds, QStringLiteral("a\r\nb"), true, 0, {}},
        CheckCase{"FileNameCharacter",
                  kLine | tifFileNameChars,
                  QStringLiteral("a:b*c"),
                  false,
                  0,
                  {2393}},
        CheckCase{"PathAllowsColonAndSlash",
                  kLine | tifPathChars,
                  QStringLiteral("c:/a\\b"),
                  false,
                  0,
                  {}},
        CheckCase{"PathCharacter", kLine | tifPathChars, QStringLiteral("a|b"), false, 0, {2394}},
        CheckCase{
            "BeginsWithDigit", kWord | tifBeginsWithLetter, QStringLiteral("1a"), false, 0, {2395}},
        CheckCase{"BeginsWithUnderscore",
                  kWord | tifBeginsWithLetter,
                  QStringLiteral("_a"),
                  false,
                  0,
                  {}},
        CheckCase{"LeadingSpace",
                  kLine | tifNoLeadingSpace | tifNoTrailingSpace,
                  QStringLiteral(" a "),
                  false,
                  0,
                  {2396}},
        CheckCase{"TrailingSpace",
                  kLine | tifNoLeadingSpace | tifNoTrailingSpace,
                  QStringLiteral("a "),
                  false,
                  0,
                  {2399}},
        CheckCase{"IntegerWithPercent",
                  kLine | tifInteger | tifIgnorePercent,
                  QStringLiteral("12%"),
                  false,
                  0,
                  {}},
        CheckCase{"IntegerPercentNotIgnored",
                  kLine | tifInteger,
                  QStringLiteral("12%"),
                  false,
                  0,
                  {2398}},
        CheckCase{"FloatWithPoint", kLine | tifFloat, QStringLiteral("1.5"), false, 0, {}},
        CheckCase{"FloatWithComma", kLine | tifFloat, QStringLiteral("1,5"), false, 0, {2397}},
        CheckCase{"FloatBeforeInteger",
                  kLine | tifFloat | tifInteger,
                  QStringLiteral("1.5"),
                  false,
                  0,
                  {}},
        CheckCase{"ElementRequired", 0x7F | tifElementRequired, QString(), false, 0, {2402}},
        CheckCase{"ElementGiven", 0x7F | tifElementRequired, QString(), false, 1, {}},
        CheckCase{"MoreThanOneElement", 0x7F | tifSingleElement, QString(), false, 2, {2403}}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// Both messages are built from the finding alone: the first quotes the offending "<" and the
// second quotes the whole value, whose brackets appear as U+FFFD while "[integer]" keeps its own.
TEST(TextorElementCheckMessages, NameTheDetectedCharacterAndTheValue) {
  TTestTextor textor;
  textor.LineBreaks = false;
  textor.SetText(QStringLiteral("a<b"));
  const auto findings = CheckTextorText(textor, kLine | tifFileNameChars, 0);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(TextCheckMessage(findings[0]),
            QStringLiteral("You can use only characters that are allowed in [file names], the "
                           "program has detected the invalid character: \"<\""));

  // SetText on the same textor replaces "a<b", so the second check sees only "x[1]".
  textor.SetText(QStringLiteral("x[1]"));
  const auto number = CheckTextorText(textor, kLine | tifInteger, 0);
  ASSERT_EQ(number.size(), 1u);
  // Brackets of the value never move the link of the message.
  EXPECT_EQ(TextCheckMessage(number[0]),
            QStringLiteral("Unable to convert value \"x\uFFFD1\uFFFD\" to an [integer]"));
}

// "1,000" fails because group separators are rejected, "99999999999" fails as out of range for an
// integer, and "%" is accepted only when tifIgnorePercent is passed, leaving 2.5 in value.
TEST(TextorElementCheckNumbers, ReadOnlyPlainDecimalNumbers) {
  EXPECT_TRUE(ReadsAsInteger(QStringLiteral("-42"), 0));
  EXPECT_FALSE(ReadsAsInteger(QStringLiteral("1,000"), 0));
  EXPECT_FALSE(ReadsAsInteger(QStringLiteral("99999999999"), 0));
  double value = 0;
  EXPECT_TRUE(ReadsAsFloat(QStringLiteral("2.5%"), tifIgnorePercent, &value));
  EXPECT_DOUBLE_EQ(value, 2.5);
  EXPECT_FALSE(ReadsAsFloat(QStringLiteral("2.5%"), 0));
}

// Whole numbers take a shortcut past the locale: it must answer exactly as the C locale does,
// sign of zero included, for them and for what merely looks like them.
TEST(TextorElementCheckNumbers, WholeNumbersReadAsTheLocaleReadsThem) {
  // The C locale with group separators rejected is the reference, so "1,000" must fail in both
  // readers.
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
  // The list mixes plain whole numbers with lookalikes: 16 and 20 digit values beyond exact double
  // range, signs alone or doubled, an Arabic-Indic digit, hex and exponent forms.
  const char *cases[] = {"0", "-0", "7", "007", "-42", "103", "123456789012345",
                         "1234567890123456", "99999999999999999999", "-", "", " 12", "12 ",
                         "+5", "1,000", "1.5", "1e3", "12%", "٣", "0x10", "--1"};
  for (const char *text : cases) {
    SCOPED_TRACE(text);
    const QString s = QString::fromUtf8(text);
    bool expectedOk = false;
    // The reference reads the trimmed text while ReadsAsFloat gets the raw one, so " 12" and "12 "
    // must be accepted exactly when "12" is.
    const double expected = c.toDouble(s.trimmed(), &expectedOk);
    // The value is read only on success; starting at 12345 exposes a reader that reports success
    // without storing a result.
    double value = 12345;
    EXPECT_EQ(ReadsAsFloat(s, 0, &value), expectedOk);
    if (!expectedOk) continue;
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the signbit check is what catches "-0" coming
    // back as +0.
    EXPECT_EQ(value, expected);
    EXPECT_EQ(std::signbit(value), std::signbit(expected));
  }
}

}  // namespace
}  // namespace corvina
