// SPDX-License-Identifier: MIT
// Inline elements in a Textor text: their portions, baseline placement, wrapping around
// them, moving with the text, hit-testing while dragging, text extraction and ownership.
#include <gtest/gtest.h>

#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/canvas/text_measure.h"
#include "editor/textor/textor_element_portion.h"
#include "model/scheme.h"
#include "textor_test_util.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

using testing::MonoAttributes;
using testing::RowTexts;
using testing::TFontAttributes;
using testing::TRef;
using testing::TTestTextor;

class TextorElements : public ::testing::Test {
 protected:
  // Creates a test box with no parent and sets its width, height and descent, the part below the
  // baseline.
  TElement_TestBox *Box(int Width, int Height, int Descent) {
    auto *box = TElement::New<TElement_TestBox>(&scheme, nullptr, nullptr);
    box->SetBounds(0, 0, Width, Height, Descent);
    return box;
  }
  // The tests multiply this by character counts, so they take every character of this font to be
  // this wide.
  int Advance() {
    const QChar a('a');
    return regular->Measure().Width(&a, 1);
  }
  TScheme scheme;
  TRef<TFontAttributes> regular{MonoAttributes()};
};

TEST_F(TextorElements, PlainTextLeavesElementsOut) {
  TTestTextor textor(regular);
  textor.SetText(QStringLiteral("ab\r\nc"));
  TTextPosition at;
  ASSERT_TRUE(textor.PositionOf(0, 1, at));
  // The box goes in at offset 1. Plain text and range text skip it, and the paragraph length of 3
  // counts it as one position whose code is -1.
  const TTextRange range = textor.InsertElement(at, Box(10, 10, 2));
  EXPECT_EQ(textor.GetText(), QStringLiteral("ab\r\nc"));
  EXPECT_EQ(textor.GetRangeText(range), QString());
  ASSERT_EQ(textor.FirstParagraph->Length(), 3);
  EXPECT_EQ(textor.CodeAt(range.Start), -1);
  // An element portion never merges: a second element gets a portion of its own.
  textor.InsertElement(range.End, Box(10, 10, 2));
  int portions = 0;
  for (TPortion *p = textor.FirstParagraph->FirstPortion; p; p = p->Next) ++portions;
  // "a", the first box, the second box and "b".
  EXPECT_EQ(portions, 4);
}

TEST_F(TextorElements, ElementStandsOnTheBaselineWithItsDescentBelow) {
  TTestTextor textor(regular);
  textor.Margins = QMargins(1, 1, 1, 1);
  textor.SetText(QStringLiteral("ab"));
  TTextPosition at;
  ASSERT_TRUE(textor.PositionOf(0, 1, at));
  auto *box = Box(20, 40, 6);
  textor.InsertElement(at, box);
  TRow *row = textor.FirstRow();
  // The tall element sets the row's ascent, its descent the row's descent where larger.
  EXPECT_EQ(row->Height(), (40 - 6 + 1) + std::max(6 + 1, regular->Descent()));
  EXPECT_EQ(row->Width, 2 * Advance() + 22);
  EXPECT_EQ(box->Left(), Advance() + 1);
  EXPECT_EQ(box->Top(), row->Baseline() - (40 - 6));
  EXPECT_EQ(box->Top() + box->Height() - box->Descent(), row->Baseline());
  EXPECT_EQ(box->HostPortion(), textor.FirstParagraph->FirstPortion->Next);
}

TEST_F(TextorElements, ElementsMoveWithTheTextAboveThem) {
  TTestTextor textor(regular);
  QString text;
  for (int i = 0; i < 300; ++i) text += QStringLiteral("line\r\n");
  textor.SetText(text);
  auto *box = Box(12, 12, 2);
  textor.InsertElement(textor.ParagraphAt(250)->Start(), box);
  const int top = box->Top();
  const int line = textor.FirstRow()->Height();
  // Two new paragraphs near the top push everything below down by two rows.
  textor.InsertText(textor.ParagraphAt(3)->Start(), QStringLiteral("x\r\ny\r\n"));
  EXPECT_EQ(box->Top(), top + 2 * line);
  // Deleting up to the start of paragraph 5 removes five rows, leaving the box three rows higher
  // than at first.
  textor.DeleteRange({textor.ParagraphAt(0)->Start(), textor.ParagraphAt(5)->Start()});
  EXPECT_EQ(box->Top(), top - 3 * line);
  TRow *row = textor.RowOfPosition({box->HostPortion()->Paragraph, box->HostPortion(), 0}, true);
  EXPECT_EQ(box->Top() + box->Height() - box->Descent(), row->Baseline());
}

TEST_F(TextorElements, RowsBreakAroundElements) {
  TTestTextor textor(regular);
  // Six and a half characters wide: "abc" plus the two-character box make five, and "defgh" is
  // expected whole on the next row.
  textor.Width = 6 * Advance() + Advance() / 2;
  textor.SetText(QStringLiteral("abcdefgh"));
  TTextPosition at;
  ASSERT_TRUE(textor.PositionOf(0, 3, at));
  textor.InsertElement(at, Box(2 * Advance(), 5, 1));
  // "abc" then the element (5 characters wide together) fit; after the element is a break.
  EXPECT_EQ(RowTexts(textor), QStringList({"abc", "defgh"}));
  EXPECT_EQ(textor.FirstRow()->Width, 5 * Advance());
}

struct DragCase {
  int Width;
  int Into;
  // 0 means no drag points are passed.
  int DragDx;
  // 0 is before the element, 1 after it.
  int Expected;
};

TEST_F(TextorElements, DraggingSelectsWideElementsFortyPixelsIn) {
  // Without a drag the middle decides (99 vs 101). Dragging right selects once more than 40 pixels
  // in (39 vs 41), and dragging left once more than 40 in from the right edge (159 vs 161). A
  // 60-wide box switches at its middle, 30, in both directions.
  const DragCase cases[] = {
      {200, 39, 100, 0}, {200, 41, 100, 1}, {200, 101, 0, 1},    {200, 99, 0, 0},
      {60, 29, 100, 0},  {60, 31, 100, 1},  {200, 161, -100, 1}, {200, 159, -100, 0},
      {60, 31, -100, 1}, {60, 29, -100, 0},
  };
  for (const DragCase &c : cases) {
    TTestTextor textor(regular);
    textor.InsertElement(textor.End(), Box(c.Width, 10, 2));
    TPortion *portion = textor.FirstParagraph->FirstPortion;
    const TDragPoints drag{QPoint(500, 5), QPoint(500 + c.DragDx, 5)};
    int x = 0;
    EXPECT_EQ(portion->IndexFromX(x, c.Into, c.DragDx ? &drag : nullptr, true, 1, 0), c.Expected)
        << c.Width << " " << c.Into << " " << c.DragDx;
    // With the fourth argument false, every case gives 0.
    EXPECT_EQ(portion->IndexFromX(x, c.Into, nullptr, false, 1, 0), 0);
  }
}

TEST_F(TextorElements, DeletingThePortionFreesTheElementAndReleasedOnesSurvive) {
  TTestTextor textor(regular);
  textor.InsertText(textor.End(), QStringLiteral("x"));
  auto *kept = Box(5, 5, 1);
  textor.InsertElement(textor.End(), Box(5, 5, 1));
  textor.InsertElement(textor.End(), kept);
  // After ReleaseElement the test owns the box, hence the delete at the end; the other box goes
  // with the deleted range.
  auto *portion = static_cast<TElementPortion *>(kept->HostPortion());
  portion->ReleaseElement();
  EXPECT_EQ(kept->HostPortion(), nullptr);
  textor.DeleteRange({textor.Start(), textor.End()});
  EXPECT_EQ(textor.GetText(), QString());
  EXPECT_EQ(textor.FirstParagraph->m_elementCount, 0);
  delete kept;
}

TEST_F(TextorElements, ElementsArePaintedInTheirSlotsAndSelectedWithTheText) {
  TTestTextor textor(regular);
  textor.Width = 12 * Advance();
  textor.Margins = QMargins(1, 1, 1, 1);
  textor.SetText(QStringLiteral("one two three four"));
  TTextPosition at;
  ASSERT_TRUE(textor.PositionOf(0, 8, at));
  auto *box = Box(30, 20, 4);
  box->Color = RGBToPlatform(200, 40, 40);
  textor.InsertElement(at, box);
  TSheetSettings settings(nullptr);
  TSheetCanvas canvas(settings);
  const QRect area(0, 0, 200, textor.ContentHeight());
  canvas.BeginPaint(area);
  textor.Paint(canvas, true, 0, nullptr);
  const QImage plain = canvas.EndPaint();
  const TTextRange all{textor.Start(), textor.End()};
  canvas.BeginPaint(area);
  textor.Paint(canvas, true, 0, &all);
  const QImage selected = canvas.EndPaint();
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  EXPECT_TRUE(selected.save(QDir(CORVINA_TEST_OUTPUT).filePath("textor_elements.png")));
  const QPoint centre = box->BoundsRect().center();
  // Unselected, the box's centre shows its own colour; selected, the same pixel differs, so
  // selection is drawn over elements too.
  EXPECT_EQ(plain.pixel(centre), PlatformToColor32(box->Color));
  EXPECT_NE(selected.pixel(centre), plain.pixel(centre));
  // The element ends the first row; the next word starts the second.
  EXPECT_EQ(box->Left(), 8 * Advance() + 1);
  EXPECT_EQ(RowTexts(textor), QStringList({"one two ", "three four"}));
}

}  // namespace
}  // namespace corvina
