// SPDX-License-Identifier: MIT
// The Textor's model: inserting text and line breaks, splitting and deleting across
// paragraphs, attributes of ranges, positions and their stored form, word classes, locks.
#include <gtest/gtest.h>

#include "editor/textor/textor.h"
#include "textor_test_util.h"

namespace corvina {
namespace {

using testing::MonoAttributes;
using testing::ParagraphTexts;
using testing::TFontAttributes;
using testing::TRef;
using testing::TTestTextor;

// Walks the run list from FirstPortion along Next, so an empty paragraph, whose FirstPortion is
// null, counts 0.
int PortionCount(TParagraph *Paragraph) {
  int n = 0;
  for (TPortion *p = Paragraph->FirstPortion; p; p = p->Next) ++n;
  return n;
}

// LineBreaks and Tabs are copied onto the textor before the insert; Paragraphs lists the expected
// text of each paragraph in order, and FirstPortions the expected number of runs in the first
// paragraph only.
struct InsertCase {
  const char *Name;
  bool LineBreaks;
  bool Tabs;
  QString Text;
  QStringList Paragraphs;
  int FirstPortions;
};

class TextorInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(TextorInsert, CutsTextIntoParagraphsAndRuns) {
  const InsertCase &c = GetParam();
  TTestTextor textor;
  textor.LineBreaks = c.LineBreaks;
  textor.Tabs = c.Tabs;
  // The text goes in at End() of an empty textor, so the returned range must span from Start() to
  // End() of the whole text.
  const TTextRange range = textor.InsertText(textor.End(), c.Text);
  EXPECT_EQ(ParagraphTexts(textor), c.Paragraphs);
  EXPECT_EQ(PortionCount(textor.FirstParagraph), c.FirstPortions);
  EXPECT_EQ(range.Start, textor.Start());
  EXPECT_EQ(range.End, textor.End());
}

// Without LineBreaks a CR LF stays inside one paragraph. With them, CR LF and LF CR each make one
// break, while CR CR and LF LF make two, leaving an empty paragraph between "a" and "b". With
// Tabs, "a\t\tb" is cut into three runs. A trailing break leaves an empty last paragraph.
const InsertCase kInsertCases[] = {
    {"SingleLineKeepsCrLf", false, false, QStringLiteral("a\r\nb"), {QStringLiteral("a\r\nb")}, 1},
    {"MultiLineCrLfIsOneBreak", true, false, QStringLiteral("a\r\nb"), {"a", "b"}, 1},
    {"LfCrIsOneBreak", true, false, QStringLiteral("a\n\rb"), {"a", "b"}, 1},
    {"CrCrIsTwoBreaks", true, false, QStringLiteral("a\r\rb"), {"a", "", "b"}, 1},
    {"LfLfIsTwoBreaks", true, false, QStringLiteral("a\n\nb"), {"a", "", "b"}, 1},
    {"TabsBecomeTabRuns", false, true, QStringLiteral("a\t\tb"), {QStringLiteral("a\t\tb")}, 3},
    {"TabsStayCharsWithoutTabs", true, false, QStringLiteral("a\tb"), {QStringLiteral("a\tb")}, 1},
    {"TrailingBreak", true, true, QStringLiteral("ab\r\n"), {"ab", ""}, 1},
};

// Each instance is named by its case's Name, so a failure reports, for example, LfCrIsOneBreak.
INSTANTIATE_TEST_SUITE_P(Cases, TextorInsert, ::testing::ValuesIn(kInsertCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// An empty textor still keeps exactly one paragraph, which is both first and last and has no runs,
// so Start() and End() coincide.
TEST(Textor, NewTextHasOneEmptyParagraph) {
  TTestTextor textor;
  ASSERT_EQ(textor.FirstParagraph, textor.LastParagraph);
  EXPECT_EQ(textor.FirstParagraph->FirstPortion, nullptr);
  EXPECT_EQ(textor.Start(), textor.End());
  EXPECT_EQ(textor.GetText(), QString());
}

TEST(Textor, InsertingIntoARunOfTheSameAttributesGrowsIt) {
  TTestTextor textor;
  TRef bold(MonoAttributes(fsBold));
  textor.SetText(QStringLiteral("ace"));
  TTextPosition at;
  ASSERT_TRUE(textor.PositionOf(0, 1, at));
  // "ace" is a single run with default attributes, and "b" goes in at offset 1 with default
  // attributes, so the run grows to "abce" and no new portion appears.
  TTextRange range = textor.InsertText(at, QStringLiteral("b"));
  EXPECT_EQ(PortionCount(textor.FirstParagraph), 1);
  EXPECT_EQ(textor.GetRangeText(range), QStringLiteral("b"));
  // Other attributes split the run; inserting at the start of the following run with the
  // attributes of the one before appends to that one.
  ASSERT_TRUE(textor.PositionOf(0, 3, at));
  // At offset 3 of "abce", bold "X" cuts the default run into "abc", "X" and "e", which is three
  // portions.
  range = textor.InsertText(at, QStringLiteral("X"), bold);
  EXPECT_EQ(PortionCount(textor.FirstParagraph), 3);
  // range.End lies where the "e" run starts; the count stays at 3 because "Y" joins the bold "X"
  // run, not the "e" run.
  range = textor.InsertText(range.End, QStringLiteral("Y"), bold);
  EXPECT_EQ(PortionCount(textor.FirstParagraph), 3);
  EXPECT_EQ(textor.GetText(), QStringLiteral("abcXYe"));
  int paragraph = -1, offset = -1;
  // "abcXY" is five characters, so the end of the inserted "Y" resolves to offset 5.
  textor.PairOf(range.End, paragraph, offset);
  EXPECT_EQ(offset, 5);
}

TEST(Textor, SplitParagraphCarriesAttributes) {
  TTestTextor textor;
  TRef bold(MonoAttributes(fsBold));
  TRef italic(MonoAttributes(fsItalic));
  textor.SetText(QStringLiteral("abcd"));
  textor.FirstParagraph->SetTextAttributes(bold);
  TTextPosition at;
  ASSERT_TRUE(textor.PositionOf(0, 2, at));
  // Splitting "abcd" at offset 2 gives "ab" and "cd". The returned range ends at the new
  // paragraph's Start(), which is where a caret would go after a typed break.
  TTextRange split = textor.SplitParagraph(at, italic);
  EXPECT_EQ(ParagraphTexts(textor), QStringList({"ab", "cd"}));
  EXPECT_EQ(split.End, textor.LastParagraph->Start());
  // Inside the paragraph the new one takes the old one's text attributes, at its end the
  // given ones.
  EXPECT_EQ(textor.LastParagraph->TextAttributes(), bold.get());
  // A split at End() lies at a paragraph end, so the new third paragraph takes italic rather than
  // the bold of the one before it.
  split = textor.SplitParagraph(textor.End(), italic);
  EXPECT_EQ(textor.LastParagraph->TextAttributes(), italic.get());
  EXPECT_EQ(textor.ParagraphCount(), 3);
}

// A link or a run's Data belongs to its run: a paragraph end given such attributes (a break
// typed or read with them, a range over the end) keeps the default ones.
TEST(Textor, ParagraphEndsTakeNoLinkOrData) {
  TTestTextor textor;
  // Two attribute sets that differ from the default only by Data and only by a link, plus bold,
  // which has neither.
  TFontAttributes data = MonoAttributes();
  data.Data = QStringLiteral("d");
  TFontAttributes link = MonoAttributes();
  link.IsLink = 1;
  link.LinkTarget = QStringLiteral("http://example.org");
  TRef withData(data);
  TRef withLink(link);
  TRef bold(MonoAttributes(fsBold));
  // The break is read with withData; the empty paragraph after it keeps null attributes, which
  // here stands for the defaults, while the "ab" run takes withData.
  textor.InsertText(textor.End(), QStringLiteral("ab\r\n"), withData);
  EXPECT_EQ(textor.LastParagraph->TextAttributes(), nullptr);
  EXPECT_EQ(textor.FirstParagraph->FirstPortion->Attributes, withData.get());
  textor.SplitParagraph(textor.End(), withLink);
  EXPECT_EQ(textor.LastParagraph->TextAttributes(), nullptr);
  // The range covers the first paragraph's end, yet only the run takes the link.
  textor.SetRangeAttributes({textor.Start(), textor.End()}, withLink);
  EXPECT_EQ(textor.FirstParagraph->TextAttributes(), nullptr);
  EXPECT_EQ(textor.FirstParagraph->FirstPortion->Attributes, withLink.get());
  // Other attributes still go to the paragraph end.
  textor.SplitParagraph(textor.End(), bold);
  EXPECT_EQ(textor.LastParagraph->TextAttributes(), bold.get());
}

// The text holds four paragraphs. from is (0,2), after "on", and to is (2,3), after "thr"; the
// range is passed as {to, from}, so DeleteRange takes its ends in either order.
TEST(Textor, DeleteRangeAcrossParagraphsJoinsTheEnds) {
  TTestTextor textor;
  textor.SetText(QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
  TTextPosition from, to;
  ASSERT_TRUE(textor.PositionOf(0, 2, from));
  ASSERT_TRUE(textor.PositionOf(2, 3, to));
  // "e\r\ntwo\r\nthr" is removed, leaving "on" followed by "ee", and the returned position is the
  // join point (0,2). Both halves have the same attributes, so they merge into one run.
  const TTextPosition at = textor.DeleteRange({to, from});
  EXPECT_EQ(ParagraphTexts(textor), QStringList({"onee", "four"}));
  int paragraph = -1, offset = -1;
  textor.PairOf(at, paragraph, offset);
  EXPECT_EQ(paragraph, 0);
  EXPECT_EQ(offset, 2);
  EXPECT_EQ(PortionCount(textor.FirstParagraph), 1);
  // Deleting a paragraph end joins two paragraphs.
  textor.DeleteRange({textor.FirstParagraph->End(), textor.LastParagraph->Start()});
  EXPECT_EQ(ParagraphTexts(textor), QStringList({"oneefour"}));
  // Deleting everything still leaves the single empty paragraph of a new textor.
  textor.DeleteRange({textor.Start(), textor.End()});
  EXPECT_EQ(textor.GetText(), QString());
  EXPECT_EQ(textor.FirstParagraph, textor.LastParagraph);
}

// The range runs from (0,1) to (1,2) over "abc" and "def". The first paragraph's end lies inside
// it and turns bold, and the second paragraph's end lies outside it and stays null. The runs come
// out as "a", then bold "bc", then bold "de", then "f".
TEST(Textor, SetRangeAttributesCoversRunsAndParagraphEnds) {
  TTestTextor textor;
  TRef bold(MonoAttributes(fsBold));
  textor.SetText(QStringLiteral("abc\r\ndef"));
  TTextPosition from, to;
  ASSERT_TRUE(textor.PositionOf(0, 1, from));
  ASSERT_TRUE(textor.PositionOf(1, 2, to));
  textor.SetRangeAttributes({from, to}, bold);
  TParagraph *first = textor.FirstParagraph, *second = textor.LastParagraph;
  EXPECT_EQ(first->TextAttributes(), bold.get());
  EXPECT_EQ(second->TextAttributes(), nullptr);
  ASSERT_EQ(PortionCount(first), 2);
  EXPECT_EQ(first->FirstPortion->Attributes, nullptr);
  EXPECT_EQ(first->LastPortion->Attributes, bold.get());
  ASSERT_EQ(PortionCount(second), 2);
  EXPECT_EQ(second->FirstPortion->Attributes, bold.get());
  EXPECT_EQ(second->LastPortion->Attributes, nullptr);
  // Giving the rest the same attributes joins the runs again.
  textor.SetRangeAttributes({textor.Start(), textor.End()}, bold);
  EXPECT_EQ(PortionCount(first), 1);
  EXPECT_EQ(PortionCount(second), 1);
  EXPECT_EQ(textor.GetText(), QStringLiteral("abc\r\ndef"));
}

// Two equal attribute values intern to one shared instance. InternRef holds a reference, so
// releasing italic drops the only one it took.
TEST(Textor, AttributesAreSharedAndCounted) {
  TFontAttributes a = MonoAttributes(fsBold);
  TFontAttributes b = MonoAttributes(fsBold);
  TFontAttributes *shared = InternRef(a);
  // Intern returns the listed instance without adding a reference: the count of 2 below is
  // InternRef's reference plus the run's.
  EXPECT_EQ(b.Intern(), shared);
  TFontAttributes *italic = InternRef(MonoAttributes(fsItalic));
  EXPECT_NE(italic, shared);
  italic->Release();
  {
    TTestTextor textor;
    textor.InsertText(textor.End(), QStringLiteral("x"), shared);
    EXPECT_EQ(shared->RefCount(), 2);
    textor.Clear();
    EXPECT_EQ(shared->RefCount(), 1);
  }
  // The last release unlists it: a new intern makes a new instance.
  shared->Release();
  // After the last Release unlisted the old instance, Intern makes a new one with no references;
  // AddRef followed by Release then takes one reference and drops it.
  TAttributes *again = b.Intern();
  EXPECT_EQ(again->RefCount(), 0);
  again->AddRef();
  again->Release();
}

// The text holds "ab" and "cde". (1,3) is the end of the last paragraph, so it equals End(). An
// offset past a paragraph's length, a paragraph index past the last one, and negative values all
// make PositionOf return false.
TEST(Textor, PositionsFromStorageResolveOnlyInRange) {
  TTestTextor textor;
  textor.SetText(QStringLiteral("ab\r\ncde"));
  TTextPosition position;
  EXPECT_TRUE(textor.PositionOf(1, 3, position));
  EXPECT_EQ(position, textor.End());
  EXPECT_FALSE(textor.PositionOf(1, 4, position));
  EXPECT_FALSE(textor.PositionOf(2, 0, position));
  EXPECT_FALSE(textor.PositionOf(-1, 0, position));
  EXPECT_FALSE(textor.PositionOf(0, -1, position));
}

// Paragraph 0, "a\tb", gives offsets 0 to 3; the tab takes one offset. Its end (0,3) and the next
// paragraph's start (1,0) are two distinct positions, so there are six positions in all.
// NextPosition returns false once p reaches End().
TEST(Textor, PositionsStepAndCompareAcrossParagraphs) {
  TTestTextor textor;
  textor.SetText(QStringLiteral("a\tb\r\nc"));
  std::vector<std::pair<int, int>> pairs;
  TTextPosition p = textor.Start();
  do {
    int index, offset;
    textor.PairOf(p, index, offset);
    pairs.emplace_back(index, offset);
  } while (textor.NextPosition(p));
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2},
                                                     {0, 3}, {1, 0}, {1, 1}};
  EXPECT_EQ(pairs, expected);
  TTextPosition back = textor.End();
  int steps = 0;
  while (textor.PrevPosition(back)) ++steps;
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(back, textor.Start());
  EXPECT_LT(textor.ComparePositions(textor.Start(), textor.End()), 0);
  // A paragraph end inside a range counts as in range.
  EXPECT_TRUE(textor.IsInRange(textor.FirstParagraph->End(), {textor.Start(), textor.End()}));
}

// Word-wise movement; "|" marks the start and the expected position.
struct WordCase {
  // Before and After each hold one "|". The text is a single paragraph, so the offset from PairOf
  // indexes straight into GetText.
  const char *Name;
  bool Forward;
  const char *Before;
  const char *After;
};

class TextorWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(TextorWords, StopsWhereTheClassesChange) {
  const WordCase &c = GetParam();
  const QString marked = QString::fromUtf8(c.Before);
  TTestTextor textor;
  // The marker is stripped from the text, and its index in the marked string becomes the start
  // offset in paragraph 0.
  textor.SetText(QString(marked).remove(QLatin1Char('|')));
  TTextPosition at;
  ASSERT_TRUE(textor.PositionOf(0, int(marked.indexOf(QLatin1Char('|'))), at));
  const TTextPosition moved = c.Forward ? textor.WordEnd(at) : textor.WordStart(at);
  int index, offset;
  textor.PairOf(moved, index, offset);
  QString result = textor.GetText();
  result.insert(offset, QLatin1Char('|'));
  EXPECT_EQ(result, QString::fromUtf8(c.After));
}

// WordEnd skips a word together with the white space after it. Underscore and digits stay in the
// class of letters, and "." starts a new class. A run of punctuation is crossed as one class, and
// a no-break space counts as white. WordStart goes back to the start of the current or previous
// word, stays put when it already stands at a word start, and steps back over the last word from
// the text's end.
const WordCase kWordCases[] = {
    {"EndSkipsTrailingSpace", true, "|hello  world", "hello  |world"},
    {"EndStopsAtPunctuation", true, "|foo_1.bar", "foo_1|.bar"},
    {"EndOverPunctuationRun", true, "foo|..bar", "foo..|bar"},
    {"EndNoBreakSpaceIsWhite", true, "|ab\u00A0cd", "ab\u00A0|cd"},
    {"StartFromMiddle", false, "hello wor|ld", "hello |world"},
    {"StartFromAfterWord", false, "hello| world", "|hello world"},
    {"StartAtWordStartStays", false, "hello |world", "hello |world"},
    {"StartAtTextEndStepsBack", false, "one two|", "one |two"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextorWords, ::testing::ValuesIn(kWordCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST(Textor, VariantWordClassesCountWhiteSpaceAsOther) {
  // The variant classes put white space and punctuation together but keep letters apart from both;
  // -1 matches nothing, not even itself.
  EXPECT_TRUE(SameWordClassVariant('a', 'b'));
  EXPECT_TRUE(SameWordClassVariant(' ', '.'));
  EXPECT_FALSE(SameWordClassVariant('a', ' '));
  EXPECT_FALSE(SameWordClassVariant(-1, -1));
  TTestTextor textor;
  // The textor's own classes also refuse -1, and they put 'a' and 0x85 in one class.
  EXPECT_FALSE(textor.SameWordClass(-1, 'a'));
  EXPECT_TRUE(textor.SameWordClass('a', 0x85));
}

// Between BeginChange and EndChange, no change is reported and no rows are built. The outermost
// EndChange then lays out once, reports once for both inserts, and returns both locks to zero.
TEST(Textor, ChangesNotifyOnceAfterTheOutermostBracket) {
  TTestTextor textor;
  textor.ChangedCount = 0;
  textor.BeginChange();
  textor.InsertText(textor.End(), QStringLiteral("a\r\nb"));
  textor.InsertText(textor.End(), QStringLiteral("c"));
  EXPECT_EQ(textor.ChangedCount, 0);
  EXPECT_EQ(textor.LastParagraph->FirstRow, nullptr);
  textor.EndChange();
  EXPECT_EQ(textor.ChangedCount, 1);
  EXPECT_NE(textor.LastParagraph->FirstRow, nullptr);
  EXPECT_EQ(textor.ChangeLock, 0);
  EXPECT_EQ(textor.LayoutLock, 0);
}

// TChangeBracket opens the bracket and closes it from its destructor, so unwinding from the throw
// still releases both locks and lays the text out.
TEST(Textor, BracketIsReleasedWhenAnOperationThrows) {
  TTestTextor textor;
  try {
    TChangeBracket bracket(textor);
    textor.InsertText(textor.End(), QStringLiteral("x"));
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(textor.ChangeLock, 0);
  EXPECT_EQ(textor.LayoutLock, 0);
  EXPECT_NE(textor.FirstParagraph->FirstRow, nullptr);
}

// 500 lines, each ending in CR LF, give 501 paragraphs, the last one empty; paragraph i holds the
// number i.
TEST(Textor, ParagraphIndexesFollowInsertionAndDeletion) {
  TTestTextor textor;
  QString text;
  for (int i = 0; i < 500; ++i) text += QString::number(i) + QStringLiteral("\r\n");
  textor.SetText(text);
  EXPECT_EQ(textor.ParagraphCount(), 501);
  TParagraph *p = textor.ParagraphAt(321);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(textor.GetRangeText({p->Start(), p->End()}), QStringLiteral("321"));
  // Cut paragraphs 10 to 400 out; the indexes after them close up.
  textor.DeleteRange({textor.ParagraphAt(10)->Start(), textor.ParagraphAt(400)->Start()});
  EXPECT_EQ(textor.ParagraphCount(), 111);
  p = textor.ParagraphAt(10);
  EXPECT_EQ(textor.GetRangeText({p->Start(), p->End()}), QStringLiteral("400"));
  EXPECT_EQ(p->Index(), 10);
  EXPECT_EQ(textor.LastParagraph->Index(), 110);
}

}  // namespace
}  // namespace corvina
