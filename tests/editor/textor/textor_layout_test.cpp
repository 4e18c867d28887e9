// SPDX-License-Identifier: MIT
// Textor layout: wrapping rules with mixed attributes, tabs, row geometry, incremental
// layout against a fresh one, positions from points and caret rectangles.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "editor/canvas/text_measure.h"
#include "editor/textor/rich_attributes.h"
#include "editor/textor/textor.h"
#include "textor_test_util.h"

namespace corvina {
namespace {

using testing::MonoAttributes;
using testing::RowTexts;
using testing::TFontAttributes;
using testing::TRef;
using testing::TTestTextor;

// Tests how Textor lays out text into rows: wrapping with bold and regular runs, how FindBreak
// ranks break candidates, how rows chain and stack, tab stops, caret rectangles, alignment, rows
// found by y and positions found from points. Two randomized tests lay out text incrementally,
// after edits or at a changed width that keeps its rows. They then compare each row's paragraph,
// text and geometry with a fresh Textor that CopyText fills with the same content. The fixture
// holds regular and bold monospaced attributes, so widths can be given as counts of Advance().
class TextorLayout : public ::testing::Test {
 protected:
  // The advance of every character of the monospaced test font.
  int Advance() {
    const QChar a('a');
    return regular->Measure().Width(&a, 1);
  }
  TRef<TFontAttributes> regular{MonoAttributes()};
  // Runs given null attributes take the textor's default, regular here, as the wrap cases' "/"
  // runs do.
  TRef<TFontAttributes> bold{MonoAttributes(fsBold)};
};

// Even empty text has one whole-paragraph row, as tall as the default font's ascent plus descent
// and zero wide.
TEST_F(TextorLayout, EmptyTextHasOneWholeRowOfTheDefaultHeight) {
  TTestTextor textor(regular);
  TRow *row = textor.FirstRow();
  ASSERT_NE(row, nullptr);
  EXPECT_NE(dynamic_cast<TWholeParagraphRow *>(row), nullptr);
  EXPECT_EQ(row, textor.LastRow());
  EXPECT_EQ(row->Top(), 0);
  EXPECT_EQ(row->Height(), regular->Ascent() + regular->Descent());
  EXPECT_EQ(row->Width, 0);
  EXPECT_EQ(row->Descent, regular->Descent());
  EXPECT_EQ(textor.ContentHeight(), row->Height());
}

// Runs of text, "*" starting a bold run and "/" a regular one; the limit is in characters
// of the monospaced font plus half a character, so it ends inside a character.
struct WrapCase {
  const char *Name;
  const char *Runs;
  // 5.5 leaves room for five characters and half of a sixth, so no row can end on a pixel boundary
  // of a character.
  double Limit;
  // The text of each row in order; a space that ends a row stays on that row.
  QStringList Rows;
};

class TextorWrap : public TextorLayout, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextorWrap, RowsEndAtTheBestBreakThatFits) {
  const WrapCase &c = GetParam();
  TTestTextor textor(regular);
  textor.Width = int(c.Limit * Advance());
  TTextAttributes *current = nullptr;
  QString run;
  const auto flush = [&] {
    // Each run is appended at the end with the attributes chosen by the mark before it.
    if (!run.isEmpty()) textor.InsertText(textor.End(), run, current);
    run.clear();
  };
  for (const QChar ch : QString::fromUtf8(c.Runs)) {
    if (ch == QLatin1Char('*') || ch == QLatin1Char('/')) {
      flush();
      current = ch == QLatin1Char('*') ? bold.get() : nullptr;
    } else {
      run += ch;
    }
  }
  flush();
  EXPECT_EQ(RowTexts(textor), c.Rows);
  // Every row fits the width, unless the width is 0 (no wrapping) or the row holds a single
  // character wider than the limit.
  for (TRow *row = textor.FirstRow(); row; row = row->NextRow())
    EXPECT_TRUE(textor.Width == 0 || row->Width <= textor.Width ||
                textor.GetRangeText({row->GetStart(), row->GetEnd()}).size() == 1);
}

// "abc def" at 5.5 could hold "abc d", but a break after the space beats one inside a word.
// "abcdefgh" at 6.5 breaks at the run boundary after "abc" rather than after "abcdef". "x
// abcdefgh" prefers the space after "x" to that boundary.
const WrapCase kWrapCases[] = {
    {"SecondWordStartsTheNextRow", "abc def", 5.5, {"abc ", "def"}},
    {"LongWordBreaksAfterLastFittingChar", "abcdefghij", 4.5, {"abcd", "efgh", "ij"}},
    {"CharWiderThanLimitHasARowOfItsOwn", "abc", 0.5, {"a", "b", "c"}},
    {"WordOfTwoRunsBreaksAtTheBoundary", "abc*defgh", 6.5, {"abc", "defgh"}},
    {"SpaceBeforeBeatsTheBoundary", "x abc*defgh", 9.5, {"x ", "abcdefgh"}},
    {"SpaceInAnEarlierRunIsUsed", "Hello */world", 8.5, {"Hello ", "world"}},
    {"SpaceInsideAWholeRunIsUsed", "ab cd ef*ghijkl", 10.5, {"ab cd ", "efghijkl"}},
    {"LastSpaceThatFitsWins", "aa bb cc dd", 8.5, {"aa bb ", "cc dd"}},
    {"NoBreakSpaceJoins", "ab\u00A0cd ef", 6.5, {"ab\u00A0cd ", "ef"}},
    {"FitsWhole", "abc def", 20, {"abc def"}},
    {"NoWrapWithoutWidth", "abc def ghi", 0, {"abc def ghi"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextorWrap, ::testing::ValuesIn(kWrapCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// FindBreak over the first portion of "abc def" followed by a portion "gh".
TEST_F(TextorLayout, FindBreakRanksBreaksInAPortion) {
  // Index is the last character kept before the break, or -1 for none. Quality ranks breaks: 3
  // after a space, 2 at the portion's end, 1 inside a word, 0 for none.
  const struct {
    const char *Text;
    double Limit;
    int From;
    bool RowEmpty;
    int Index;
    int Quality;
    bool Overflow;
  } cases[] = {
      {"abc def", 5.5, 0, true, 3, 3, true},  // after the space
      {"abcdef", 3.5, 0, true, 2, 1, true},   // inside the word
      {"abc", 10, 0, true, 2, 2, false},      // everything fits: the portion's end
      {"ab ", 10, 0, true, 2, 3, false},      // a space at the end is a real break
      {"abc", 0.5, 0, false, -1, 0, true},    // nothing fits on a row that has text
      {"abc", 0.5, 0, true, 0, 1, true},      // an empty row keeps the first position
      {"abc def", 2.5, 4, true, 5, 1, true},  // from the middle
  };
  // The bold "gh" makes the tested text a portion of its own, so the end of that portion is not
  // the end of the paragraph.
  for (const auto &c : cases) {
    TTestTextor textor(regular);
    textor.InsertText(textor.End(), QString::fromLatin1(c.Text));
    textor.InsertText(textor.End(), QStringLiteral("gh"), bold);
    TPortion *portion = textor.FirstParagraph->FirstPortion;
    const TBreakFound found =
        textor.FindBreak(portion, 0, int(c.Limit * Advance()), c.From, c.RowEmpty);
    EXPECT_EQ(found.Index, c.Index) << c.Text << " " << c.Limit;
    EXPECT_EQ(found.Quality, c.Quality) << c.Text << " " << c.Limit;
    EXPECT_EQ(found.Overflow, c.Overflow) << c.Text << " " << c.Limit;
  }
}

TEST_F(TextorLayout, WrappedRowsChainAndCoverTheParagraph) {
  TTestTextor textor(regular);
  // At 6.5 characters, "aaa bbb ccc ddd" wraps after each space: "aaa ", "bbb ", "ccc ", "ddd",
  // four rows.
  textor.Width = int(6.5 * Advance());
  textor.SetText(QStringLiteral("aaa bbb ccc ddd"));
  TParagraph *p = textor.FirstParagraph;
  ASSERT_NE(dynamic_cast<TWrappedParagraphFirstRow *>(p->FirstRow), nullptr);
  ASSERT_NE(dynamic_cast<TWrappedParagraphLastRow *>(p->LastRow), nullptr);
  int rows = 0, top = 0;
  TTextPosition expectedStart = p->Start();
  // Each row must start where the previous one ended and begin at its bottom, with no gaps between
  // rows.
  for (TRow *row = p->FirstRow; row; row = row->NextRow(), ++rows) {
    EXPECT_EQ(row->GetStart(), expectedStart);
    EXPECT_EQ(row->Top(), top);
    EXPECT_EQ(row->Baseline(), row->Bottom() - row->Descent);
    if (row != p->FirstRow && row != p->LastRow) {
      EXPECT_NE(dynamic_cast<TWrappedParagraphInnerRow *>(row), nullptr);
    }
    if (row->NextRow()) {
      EXPECT_EQ(row->NextRow()->PrevRow(), row);
    }
    expectedStart = row->GetEnd();
    top = row->Bottom();
  }
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(expectedStart, p->End());
  EXPECT_EQ(textor.ContentHeight(), top);
}

TEST_F(TextorLayout, RowHeightTakesTheTallestRunOfTheRow) {
  TRef<TFontAttributes> big(TFontAttributes(QStringLiteral("Liberation Mono"), 20));
  TTestTextor textor(regular);
  // 8.5 characters hold "aaa B " but not the "c" run after it, so the tall "B" sets only the first
  // row's height.
  textor.Width = 8 * Advance() + Advance() / 2;
  textor.InsertText(textor.End(), QStringLiteral("aaa "));
  textor.InsertText(textor.End(), QStringLiteral("B"), big);
  textor.InsertText(textor.End(), QStringLiteral(" ccccccc"));
  TRow *first = textor.FirstRow();
  ASSERT_NE(first->NextRow(), nullptr);
  EXPECT_EQ(first->Height(), big->Ascent() + big->Descent());
  EXPECT_EQ(first->NextRow()->Height(), regular->Ascent() + regular->Descent());
}

TEST_F(TextorLayout, TabsMoveToTheNextMultipleOfTheTabWidth) {
  TFontAttributes tabbed = MonoAttributes();
  tabbed.Tab = 64;
  TRef<TFontAttributes> tabs(tabbed);
  TTestTextor textor(tabs);
  textor.InsertTabs(textor.End(), 2);
  TPortion *portion = textor.FirstParagraph->FirstPortion;
  int x = 10;
  // From x = 10 the first tab reaches the next multiple of 64: 54 wide, and x is moved to 64 in
  // place.
  EXPECT_EQ(portion->MeasureWidth(x, 0, 1), 54);
  EXPECT_EQ(x, 64);
  x = 0;
  EXPECT_EQ(portion->MeasureWidth(x, 0, 2), 128);
  EXPECT_EQ(textor.FirstRow()->Width, 128);
}

TEST_F(TextorLayout, CaretOfWidthTwoAtTheStartOfARowSpansMinusOneToOne) {
  TTestTextor textor(regular);
  textor.SetText(QStringLiteral("abc"));
  // A caret 2 wide is centred on the position's x, so at the row start, x 0, it spans -1 to 1 and
  // the full row height.
  const QRect caret = textor.CaretRect(textor.FirstRow(), textor.Start(), 2);
  EXPECT_EQ(caret.left(), -1);
  EXPECT_EQ(caret.left() + caret.width(), 1);
  EXPECT_EQ(caret.top(), 0);
  EXPECT_EQ(caret.height(), textor.FirstRow()->Height());
}

TEST_F(TextorLayout, AlignmentPlacesTheRowInTheTextWidth) {
  const struct {
    uint8_t Alignment;
    int Left;
  } cases[] = {{paLeft, 0}, {paRight, 200 - 3 * Advance()}, {paCenter, (200 - 3 * Advance()) / 2}};
  for (const auto &c : cases) {
    TParagraphAttributes attributes;
    attributes.Alignment = c.Alignment;
    TRef<TParagraphAttributes> shared(attributes);
    TTestTextor textor(regular);
    textor.Width = 200;
    textor.SetText(QStringLiteral("abc"));
    textor.SetParagraphAttributes(textor.FirstParagraph, shared);
    EXPECT_EQ(textor.FirstRow()->Left(), c.Left) << int(c.Alignment);
    // The content width reaches the right edge of the placed row.
    EXPECT_EQ(textor.ContentWidth(), c.Left + 3 * Advance());
  }
}

TEST_F(TextorLayout, RowAtYClampsOrAnswersNone) {
  TTestTextor textor(regular);
  textor.SetText(QStringLiteral("a\r\nb\r\nc"));
  const int height = textor.ContentHeight();
  // Above or below the text, false gives no row and true clamps to the first or last row.
  EXPECT_EQ(textor.RowAtY(-5, false), nullptr);
  EXPECT_EQ(textor.RowAtY(-5, true), textor.FirstRow());
  // ContentHeight itself is already below the last row: a row covers Top up to Bottom - 1.
  EXPECT_EQ(textor.RowAtY(height, false), nullptr);
  EXPECT_EQ(textor.RowAtY(height + 100, true), textor.LastRow());
  TRow *middle = textor.FirstParagraph->Next->FirstRow;
  EXPECT_EQ(textor.RowAtY(middle->Top(), false), middle);
  EXPECT_EQ(textor.RowAtY(middle->Bottom() - 1, false), middle);
}

// Every position of a wrapped, mixed text: the caret rectangle's left edge plus half the
// caret width leads back to the position.
TEST_F(TextorLayout, PositionsRoundTripThroughCaretRectangles) {
  TRef<TFontAttributes> sans(TFontAttributes(QStringLiteral("Liberation Sans"), 11));
  TTestTextor textor(sans);
  textor.Width = 150;
  textor.InsertText(textor.End(),
                    QStringLiteral("Wrapped text with\tsome tabs and words of mixed width, "));
  textor.InsertText(textor.End(), QStringLiteral("bold AVAVAV part"), bold);
  textor.InsertText(textor.End(), QStringLiteral(" and more.\r\n\r\nLast paragraph."));
  ASSERT_GT(textor.ParagraphCount(), 2);
  TTextPosition position = textor.Start();
  int checked = 0;
  do {
    TRow *row = textor.RowOfPosition(position, true);
    ASSERT_NE(row, nullptr);
    const QRect caret = textor.CaretRect(row, position, 2);
    const TPointPosition found =
        textor.PositionAtPoint(QPoint(caret.left() + 1, caret.center().y()));
    int wantIndex, wantOffset, gotIndex, gotOffset;
    textor.PairOf(position, wantIndex, wantOffset);
    textor.PairOf(found.Position, gotIndex, gotOffset);
    EXPECT_EQ(std::make_pair(gotIndex, gotOffset), std::make_pair(wantIndex, wantOffset));
    EXPECT_EQ(found.Row, row);
    ++checked;
  } while (textor.NextPosition(position));
  // More than 80 positions checked shows the walk covered the wrapped, mixed text.
  EXPECT_GT(checked, 80);
  // Left of a row gives its start, right of it its end, below the text the last row.
  TRow *first = textor.FirstRow();
  EXPECT_EQ(textor.PositionAtPoint(QPoint(-20, 1)).Position, first->GetStart());
  // A point left of the row maps to its start but is flagged as outside the text.
  EXPECT_FALSE(textor.PositionAtPoint(QPoint(-20, 1)).InText);
  EXPECT_EQ(textor.PositionAtPoint(QPoint(first->Width + 30, 1)).Position, first->GetEnd());
  EXPECT_EQ(textor.PositionAtPoint(QPoint(0, textor.ContentHeight() + 50)).Row, textor.LastRow());
}

// A fresh Textor holding the same paragraphs, runs and attributes.
void CopyText(TTextor &From, TTestTextor &To) {
  // Paragraph attributes are not copied; the width test copies them separately.
  To.Clear();
  for (TParagraph *p = From.FirstParagraph; p; p = p->Next) {
    // Every paragraph after the first begins with a split at the end.
    if (p != From.FirstParagraph) To.SplitParagraph(To.End());
    To.LastParagraph->SetTextAttributes(p->TextAttributes());
    for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next) {
      // Tab portions are rebuilt as tab runs of the same length, and every other portion as text
      // with its attributes.
      if (portion->Kind() == pkTabs)
        To.InsertTabs(To.End(), portion->Length, portion->Attributes);
      else
        To.InsertText(To.End(), static_cast<TTextPortion *>(portion)->Chars().toString(),
                      portion->Attributes);
    }
  }
}

using RowShape = std::tuple<int, QString, int, int, int, int, int>;

// One tuple per row: paragraph index, row text, top, bottom, left, width and descent, so any
// layout difference fails the comparison.
std::vector<RowShape> Shapes(TTextor &Textor) {
  std::vector<RowShape> shapes;
  int index = 0;
  for (TParagraph *p = Textor.FirstParagraph; p; p = p->Next, ++index)
    for (TRow *row = p->FirstRow; row; row = row->NextRow())
      shapes.emplace_back(index, Textor.GetRangeText({row->GetStart(), row->GetEnd()}), row->Top(),
                          row->Bottom(), row->Left(), row->Width, row->Descent);
  return shapes;
}

TEST_F(TextorLayout, IncrementalLayoutEqualsAFreshLayoutAfterRandomEdits) {
  TRef<TFontAttributes> big(TFontAttributes(QStringLiteral("Liberation Serif"), 16));
  TTextAttributes *const looks[] = {nullptr, bold.get(), big.get()};
  std::mt19937 random(20261213);
  // A value from 0 to n - 1.
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const auto words = [&](int n) {
    // "\r\n" lets inserted words split paragraphs, and "sit\t" adds tab runs.
    static const char *const vocabulary[] = {"lorem", "ipsum",       "a", "dolor", "sit\t",
                                             "amet,", "consectetur", "x", "elit",  "\r\n"};
    QString text;
    for (int i = 0; i < n; ++i) {
      if (i) text += QLatin1Char(' ');
      text += QString::fromLatin1(vocabulary[pick(10)]);
    }
    return text;
  };
  const auto randomPosition = [&](TTextor &Textor) {
    TParagraph *p = Textor.ParagraphAt(pick(Textor.ParagraphCount()));
    TTextPosition position;
    // The offset may equal the paragraph's length, so ends of paragraphs are picked too.
    Textor.PositionOf(p->Index(), pick(p->Length() + 1), position);
    return position;
  };

  TTestTextor textor(regular);
  textor.Width = 260;
  for (int i = 0; i < 300; ++i)
    textor.InsertText(textor.End(), words(3 + pick(12)) + QStringLiteral("\r\n"), looks[pick(3)]);
  TTestTextor fresh(regular);
  fresh.Width = 260;
  for (int step = 0; step < 400; ++step) {
    switch (pick(5)) {
      case 0:
      case 1:
        textor.InsertText(randomPosition(textor), words(1 + pick(4)), looks[pick(3)]);
        break;
      case 2: {
        TTextPosition a = randomPosition(textor), b = a;
        // About one delete in four spans up to 400 positions across paragraphs; NextPosition stops
        // the loop at the end of the text.
        for (int n = pick(pick(4) == 0 ? 400 : 15); n > 0 && textor.NextPosition(b); --n) {
        }
        textor.DeleteRange({a, b});
        break;
      }
      case 3: {
        TTextPosition a = randomPosition(textor), b = a;
        for (int n = pick(60); n > 0 && textor.NextPosition(b); --n) {
        }
        textor.SetRangeAttributes({a, b}, looks[pick(3)]);
        break;
      }
      case 4:
        textor.SplitParagraph(randomPosition(textor), looks[pick(3)]);
        break;
    }
    // Only after steps 19, 39, … 399 is the layout compared, so 20 edits build up between checks.
    if (step % 20 != 19) continue;
    CopyText(textor, fresh);
    ASSERT_EQ(textor.GetText(), fresh.GetText());
    ASSERT_EQ(Shapes(textor), Shapes(fresh)) << "after step " << step;
    ASSERT_EQ(textor.ContentHeight(), fresh.ContentHeight());
    ASSERT_EQ(textor.ContentWidth(), fresh.ContentWidth());
  }
  // Of the 300 paragraphs first inserted, at least 150 must remain, so the deletes did not empty
  // the text.
  EXPECT_GT(textor.ParagraphCount(), 150);
}

// A text that takes a new width keeping its rows has the rows a fresh layout at that width
// gives; texts of short and long lines, left, right and centred, with indents, at widths from
// none to wide, widened and narrowed.
TEST_F(TextorLayout, RowsKeptAtANewWidthAreTheRowsOfAFreshLayout) {
  TRef<TFontAttributes> big(TFontAttributes(QStringLiteral("Liberation Serif"), 16));
  TTextAttributes *const looks[] = {nullptr, bold.get(), big.get()};
  std::vector<std::unique_ptr<TRef<TParagraphAttributes>>> paragraphLooks;
  for (uint8_t alignment : {paLeft, paLeft, paRight, paCenter})
    for (int indent : {0, 12}) {
      TRichParagraphAttributes attributes;
      attributes.Alignment = alignment;
      attributes.FirstLineIndentWidth = indent;
      attributes.LeftIndentWidth = indent / 2;
      attributes.RightIndentWidth = indent / 3;
      paragraphLooks.push_back(std::make_unique<TRef<TParagraphAttributes>>(attributes));
    }
  // 0 means no wrapping, and 1 puts every character on its own row.
  const int widths[] = {0, 1, 40, 90, 160, 260, 600};
  std::mt19937 random(20261214);
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  int kept = 0, laidOut = 0;
  for (int round = 0; round < 2000; ++round) {
    TTestTextor textor(regular);
    textor.Width = widths[pick(7)];
    const int paragraphs = 1 + pick(3);
    for (int i = 0; i < paragraphs; ++i) {
      if (i) textor.SplitParagraph(textor.End());
      for (int words = pick(pick(2) ? 3 : 12); words > 0; --words)
        textor.InsertText(textor.End(), pick(4) ? QStringLiteral("word ") : QStringLiteral("x\t"),
                          looks[pick(3)]);
      textor.SetParagraphAttributes(textor.LastParagraph, *paragraphLooks[pick(8)]);
    }
    // The text must be laid out at its first width, so that there are rows to keep.
    ASSERT_TRUE(textor.LastParagraph->LaidOut);
    // The width is assigned without laying out, so RowsStandAtNewWidth judges the old rows against
    // it.
    textor.Width = widths[pick(7)];
    if (!textor.RowsStandAtNewWidth()) {
      ++laidOut;
      continue;
    }
    ++kept;
    // Applies the new width while keeping the rows, which must then equal a fresh layout.
    textor.WidthChanged();
    TTestTextor fresh(regular);
    fresh.Width = textor.Width;
    CopyText(textor, fresh);
    TParagraph *q = fresh.FirstParagraph;
    for (TParagraph *p = textor.FirstParagraph; p; p = p->Next, q = q->Next)
      fresh.SetParagraphAttributes(q, p->ParagraphAttributes());
    ASSERT_EQ(Shapes(textor), Shapes(fresh)) << "round " << round;
    ASSERT_EQ(textor.ContentWidth(), fresh.ContentWidth()) << "round " << round;
  }
  // Both ways are taken often enough to say something.
  EXPECT_GT(kept, 150);
  EXPECT_GT(laidOut, 150);
}

// Rows that no longer fit, or that a wider text would join, are laid out again; so are rows
// placed by the width (right or centred) and paragraphs holding elements.
TEST_F(TextorLayout, RowsThatTheWidthWouldChangeAreNotKept) {
  TTestTextor textor(regular);
  textor.Width = 10 * Advance();
  textor.SetText(QStringLiteral("abcd efgh"));
  // "abcd efgh" is nine characters, so one pixel less than nine advances cannot hold the row.
  textor.Width = 9 * Advance() - 1;  // the row no longer fits
  EXPECT_FALSE(textor.RowsStandAtNewWidth());
  // At five characters the row splits into "abcd " and "efgh".
  textor.SetWidth(5 * Advance());  // two rows: a wider text joins them
  ASSERT_NE(textor.FirstRow(), textor.LastRow());
  textor.Width = 40 * Advance();
  EXPECT_FALSE(textor.RowsStandAtNewWidth());
  textor.SetWidth(20 * Advance());
  textor.Width = 30 * Advance();
  // One row at 20 characters still fits at 30 without joining anything, so its rows stand.
  EXPECT_TRUE(textor.RowsStandAtNewWidth());
  TParagraphAttributes centred;
  centred.Alignment = paCenter;
  TRef<TParagraphAttributes> shared(centred);
  textor.SetParagraphAttributes(textor.FirstParagraph, shared);
  textor.Width = 35 * Advance();
  // A centred row's left edge depends on the width, so any change of width lays it out again.
  EXPECT_FALSE(textor.RowsStandAtNewWidth());
}

}  // namespace
}  // namespace corvina
