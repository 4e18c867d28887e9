// SPDX-License-Identifier: MIT
// Textor painting: glyphs stand where measuring puts them, selections and non-printing
// marks, and a specimen painted into textor_paint.png in the test output folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/textor/textor.h"
#include "textor_test_util.h"

namespace corvina {
namespace {

using testing::MonoAttributes;
using testing::TFontAttributes;
using testing::TRef;
using testing::TTestTextor;

bool IsInk(QRgb Pixel) { return qGray(Pixel) < 160; }

class TextorPaint : public ::testing::Test {
 protected:
  QImage PaintText(TTextor &Textor, const QRect &Rect, int Flags = 0,
                   const TTextRange *Selection = nullptr) {
    canvas.BeginPaint(Rect);
    Textor.PaintBackgrounds(canvas, true);
    Textor.Paint(canvas, true, Flags, Selection);
    return canvas.EndPaint();
  }
  // The rightmost column with ink between the rows Top and Bottom, or -1.
  static int LastInkColumn(const QImage &Image, int Top, int Bottom) {
    for (int x = Image.width() - 1; x >= 0; --x)
      for (int y = std::max(Top, 0); y < std::min(Bottom, Image.height()); ++y)
        if (IsInk(Image.pixel(x, y))) return x;
    return -1;
  }
  TSheetSettings settings{nullptr};
  TSheetCanvas canvas{settings};
};

// Kerning pairs and ligature candidates all along a long line: measuring sums cached
// advances, so the glyphs must be drawn at exactly those sums for the caret to stand right
// after the last one.
TEST_F(TextorPaint, CaretStandsRightAfterTheLastGlyphOfALongLine) {
  for (const char *face : {"Liberation Sans", "Liberation Serif", "DejaVu Sans"}) {
    TRef<TFontAttributes> attributes(TFontAttributes(QString::fromLatin1(face), 11));
    TTestTextor textor(attributes);
    QString text;
    for (int i = 0; i < 12; ++i) text += QStringLiteral("AVATAR To fi ffl Wa. yTy LT ");
    text += QStringLiteral("H");
    textor.SetText(text);
    TRow *row = textor.FirstRow();
    ASSERT_GT(row->Width, 1500);
    const QRect caret = textor.CaretRect(row, textor.End(), 2);
    const int caretX = caret.left() + 1;
    const QImage image = PaintText(textor, QRect(0, 0, row->Width + 40, row->Height()));
    const int lastInk = LastInkColumn(image, row->Top(), row->Bottom());
    // "H" has about a pixel of side bearing on either side.
    EXPECT_GE(caretX, lastInk + 1) << face;
    EXPECT_LE(caretX, lastInk + 3) << face;
  }
}

TEST_F(TextorPaint, PaintsOnlyRowsThatMeetTheClip) {
  TRef<TFontAttributes> mono(MonoAttributes());
  TTestTextor textor(mono);
  textor.SetText(QStringLiteral("first\r\nsecond\r\nthird"));
  TRow *second = textor.FirstParagraph->Next->FirstRow;
  const QRect clip(0, second->Top(), 200, second->Height());
  const QImage image = PaintText(textor, clip);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += IsInk(image.pixel(x, y));
  EXPECT_GT(ink, 20);
  // Nothing of the other rows bleeds in: the pass starts at the second row's top.
  const QImage none = PaintText(textor, QRect(0, textor.ContentHeight() + 5, 200, 30));
  for (int y = 0; y < none.height(); ++y)
    for (int x = 0; x < none.width(); ++x) ASSERT_FALSE(IsInk(none.pixel(x, y)));
}

TEST_F(TextorPaint, SelectionHighlightsTheRangeAndSelectedParagraphEnds) {
  TRef<TFontAttributes> mono(MonoAttributes());
  TTestTextor textor(mono);
  textor.SetText(QStringLiteral("abcdef\r\nghi"));
  TTextPosition from, to;
  ASSERT_TRUE(textor.PositionOf(0, 2, from));
  ASSERT_TRUE(textor.PositionOf(1, 1, to));
  const TTextRange selection{to, from};
  TRow *first = textor.FirstRow();
  const QImage plain = PaintText(textor, QRect(0, 0, 200, textor.ContentHeight()));
  const QImage selected =
      PaintText(textor, QRect(0, 0, 200, textor.ContentHeight()), 0, &selection);
  const int y = first->Top() + 1;
  const int x2 = textor.XInRow(first, from);
  EXPECT_EQ(plain.pixel(x2 - 2, y), selected.pixel(x2 - 2, y));
  EXPECT_NE(plain.pixel(x2 + 2, y), selected.pixel(x2 + 2, y));
  // The paragraph end inside the selection gets a 5-pixel mark after the row's text.
  EXPECT_NE(plain.pixel(first->Width + 2, y), selected.pixel(first->Width + 2, y));
  EXPECT_EQ(plain.pixel(first->Width + 8, y), selected.pixel(first->Width + 8, y));
}

TEST_F(TextorPaint, SpecimenWithMarksTabsAndAttributes) {
  TRef<TFontAttributes> sans(TFontAttributes(QStringLiteral("Liberation Sans"), 10));
  TFontAttributes backed(QStringLiteral("Liberation Serif"), 14, fsBold | fsUnderline);
  backed.Back = RGBToPlatform(255, 240, 160);
  TRef<TFontAttributes> highlight(backed);
  TRef<TFontAttributes> italic(TFontAttributes(QStringLiteral("Liberation Sans"), 10, fsItalic));
  TTestTextor textor(sans);
  textor.Width = 380;
  textor.InsertText(textor.End(),
                    QStringLiteral("Name:\tCorvina\r\nA paragraph that wraps over several rows, "
                                   "with "));
  textor.InsertText(textor.End(), QStringLiteral("a highlighted bold run"), highlight);
  textor.InsertText(textor.End(), QStringLiteral(", an "));
  textor.InsertText(textor.End(), QStringLiteral("italic part"), italic);
  textor.InsertText(textor.End(),
                    QStringLiteral(" and no\u00A0break spaces.\r\n\r\nControl \x01 char, "
                                   "\u4E2D\u6587 and \U0001F600 from fallback fonts."));
  TTextPosition from, to;
  ASSERT_TRUE(textor.PositionOf(1, 10, from));
  ASSERT_TRUE(textor.PositionOf(1, 60, to));
  const TTextRange selection{from, to};
  const int height = textor.ContentHeight();
  const QImage top = PaintText(textor, QRect(0, 0, 400, height), tpfNonPrinting, &selection);
  const QImage bottom = PaintText(textor, QRect(0, 0, 400, height), 0);
  QImage both(400, 2 * height + 10, QImage::Format_ARGB32_Premultiplied);
  both.fill(Qt::white);
  QPainter painter(&both);
  painter.drawImage(0, 0, top);
  painter.drawImage(0, height + 10, bottom);
  painter.end();
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  EXPECT_TRUE(both.save(QDir(CORVINA_TEST_OUTPUT).filePath("textor_paint.png")));
  // The marks only add ink.
  int extra = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 400; ++x) extra += IsInk(top.pixel(x, y)) && !IsInk(bottom.pixel(x, y));
  EXPECT_GT(extra, 30);
}

}  // namespace
}  // namespace corvina
