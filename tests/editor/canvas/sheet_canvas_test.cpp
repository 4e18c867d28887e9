// SPDX-License-Identifier: MIT
// The sheet canvas: paint passes and coordinates, fills, focus frames, text, measuring and
// image-and-text boxes; font creation at the measuring resolution.
#include "editor/canvas/sheet_canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>
#include <cmath>

#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_settings.h"
#include "model/scheme_images.h"

namespace corvina {
namespace {

constexpr TPlatformColor kRed = RGBToPlatform(255, 0, 0);
constexpr TPlatformColor kBlue = RGBToPlatform(0, 0, 255);

// Each test gets fresh settings with no parent property and a canvas built on them; settings is
// declared first, so it is constructed before canvas receives it.
class Canvas : public ::testing::Test {
 protected:
  // The colour a pass starts with: right after BeginPaint an unpainted pixel equals it.
  QRgb Window() const { return PlatformToColor32(clWindow); }
  // Counts the pixels of the image that are exactly Color, or that Test accepts.
  static int Count(const QImage &Image, QRgb Color) {
    return Count(Image, [Color](QRgb p) { return p == Color; });
  }
  template <class Test>
  static int Count(const QImage &Image, Test Accepts) {
    // Each accepted pixel adds 1, as the bool converts to an int.
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x) n += Accepts(Image.pixel(x, y));
    return n;
  }
  TSheetSettings settings{nullptr};
  TSheetCanvas canvas{settings};
};

// A pass over sheet rectangle (100, 50, 40, 30) paints into a 40 × 30 image whose pixel (0, 0)
// stands for sheet point (100, 50). MoveOrigin adds to the current shift, so after (110, 55) local
// (0, 0) lands on image pixel (10, 5) and the clip reads (100 − 110, 50 − 55) = (−10, −5).
TEST_F(Canvas, PassMapsLocalCoordinatesThroughOriginMoves) {
  canvas.BeginPaint(QRect(100, 50, 40, 30));
  ASSERT_TRUE(canvas.IsPainting());
  EXPECT_EQ(canvas.Target()->size(), QSize(40, 30));
  EXPECT_EQ(canvas.Target()->pixel(0, 0), Window());
  canvas.MoveOrigin(110, 55);
  EXPECT_EQ(canvas.ClipRect(), QRect(-10, -5, 40, 30));
  // The 3 × 3 box reaches (−10, −5), the clip's top-left pixel, so it is visible; the 2 × 2 box
  // ends at (−11, −6), just outside, and x 30 lies past the clip's last column, 29.
  EXPECT_TRUE(canvas.IsVisible(QRect(-12, -7, 3, 3)));
  EXPECT_FALSE(canvas.IsVisible(QRect(-12, -7, 2, 2)));
  EXPECT_FALSE(canvas.IsVisible(QRect(30, 0, 5, 5)));
  // The first colour frames the rectangle and the second fills it; clNone leaves the frame out.
  canvas.FillRect(QRect(0, 0, 2, 1), clNone, kRed);
  canvas.MoveOrigin(-110, -55);
  EXPECT_EQ(canvas.ClipRect(), QRect(100, 50, 40, 30));
  canvas.FillRect(QRect(139, 79, 1, 1), clNone, kBlue);
  // Without a painter, EndPaint hands back the image and ends the pass; sheet point (139, 79)
  // became its last pixel, (39, 29).
  const QImage image = canvas.EndPaint();
  EXPECT_FALSE(canvas.IsPainting());
  EXPECT_EQ(image.pixel(10, 5), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(11, 5), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(12, 5), Window());
  EXPECT_EQ(image.pixel(39, 29), qRgb(0, 0, 255));
}

// With a painter, EndPaint draws the image at the paint rectangle's top-left, (20, 10); the 5 × 4
// image covers x 20 to 24 and y 10 to 13, so the pixels just right and left of it stay
// transparent.
TEST_F(Canvas, EndPaintCopiesTheImageToTheSurfaceAtThePaintOrigin) {
  QImage surface(60, 40, QImage::Format_ARGB32_Premultiplied);
  surface.fill(Qt::transparent);
  canvas.BeginPaint(QRect(20, 10, 5, 4));
  canvas.FillRect(QRect(20, 10, 5, 4), clNone, kRed);
  {
    QPainter p(&surface);
    canvas.EndPaint(p);
  }
  EXPECT_EQ(surface.pixel(20, 10), qRgb(255, 0, 0));
  EXPECT_EQ(surface.pixel(24, 13), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(surface.pixel(25, 13)), 0);
  EXPECT_EQ(qAlpha(surface.pixel(19, 10)), 0);
}

// Rectangle (1, 1, 5, 4) spans x 1 to 5 and y 1 to 4: its outer ring takes the red frame and the
// inside, x 2 to 4 and y 2 to 3, the blue fill. A one-pixel-wide rectangle is all frame, so column
// 7 is red even with clNone as fill.
TEST_F(Canvas, FillRectDrawsAFrameAndFillsInsideIt) {
  canvas.BeginPaint(QRect(0, 0, 8, 6));
  canvas.FillRect(QRect(1, 1, 5, 4), kRed, kBlue);
  canvas.FillRect(QRect(7, 0, 1, 6), kRed, clNone);
  const QImage image = canvas.EndPaint();
  for (QPoint p : {QPoint(1, 1), QPoint(5, 1), QPoint(1, 4), QPoint(5, 4), QPoint(3, 1)})
    EXPECT_EQ(image.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
  EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(4, 3), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(6, 3), Window());
  EXPECT_EQ(image.pixel(7, 3), qRgb(255, 0, 0));
}

// Selection, active and inactive, and disabled fills are laid over opaque white, so each pixel
// should equal its theme colour composed source-over onto white, channel × a + 255 × (1 − a), and
// stay opaque; the tolerance of 1 absorbs premultiplied rounding.
TEST_F(Canvas, SelectionAndDisabledFillsBlendOverWhatIsBelow) {
  canvas.BeginPaint(QRect(0, 0, 3, 1));
  canvas.FillRect(QRect(0, 0, 3, 1), clNone, clWhite);
  canvas.FillSelection(QRect(0, 0, 1, 1), true);
  canvas.FillSelection(QRect(1, 0, 1, 1), false);
  canvas.FillDisabled(QRect(2, 0, 1, 1));
  const QImage image = canvas.EndPaint();
  const auto over = [](TColor32 c, int channel) {
    const double a = qAlpha(c) / 255.0;
    return int(std::lround(channel * a + 255 * (1 - a)));
  };
  const TSheetTheme &theme = settings.CurrentTheme();
  const struct {
    int x;
    TColor32 color;
  } cases[] = {{0, theme.SelectColor}, {1, theme.SelectInactiveColor}, {2, theme.DisableColor}};
  for (const auto &c : cases) {
    const QRgb p = image.pixel(c.x, 0);
    EXPECT_NEAR(qRed(p), over(c.color, qRed(c.color)), 1) << c.x;
    EXPECT_NEAR(qGreen(p), over(c.color, qGreen(c.color)), 1) << c.x;
    EXPECT_NEAR(qBlue(p), over(c.color, qBlue(c.color)), 1) << c.x;
    EXPECT_EQ(qAlpha(p), 255);
  }
}

// The frame on (1, 1, 9, 7) runs along x 1 to 9 and y 1 to 7: 9 + 9 + 5 + 5 = 28 edge pixels,
// alternating black and untouched. Each check compares a pixel with its neighbour, so pixel (10,
// 1), outside and white, forces (9, 1) to be black.
TEST_F(Canvas, FocusFramesSetEveryOtherEdgePixelInBlack) {
  canvas.BeginPaint(QRect(0, 0, 12, 10));
  canvas.FillRect(QRect(0, 0, 12, 10), clNone, clWhite);
  canvas.DrawFocusFrame(QRect(1, 1, 9, 7));
  QImage image = canvas.EndPaint();
  const QRgb black = qRgb(0, 0, 0);
  for (int x = 1; x < 10; ++x) {
    EXPECT_NE(image.pixel(x, 1) == black, image.pixel(x + 1, 1) == black) << x;
    EXPECT_NE(image.pixel(x, 7) == black, image.pixel(x - 1, 7) == black) << x;
  }
  for (int y = 2; y < 7; ++y) EXPECT_NE(image.pixel(1, y) == black, image.pixel(1, y + 1) == black);
  EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));  // inside untouched
  EXPECT_EQ(Count(image, black), 14);                 // half of the 28 edge pixels

  canvas.BeginPaint(QRect(0, 0, 12, 10));
  canvas.FillRect(QRect(0, 0, 12, 10), clNone, clWhite);
  // The double frame adds a second one a pixel inside, on (2, 2, 7, 5), whose 7 + 7 + 3 + 3 = 20
  // edge pixels again alternate along its top row.
  canvas.DrawDoubleFocusFrame(QRect(1, 1, 9, 7));
  image = canvas.EndPaint();
  EXPECT_GT(Count(image, black), 14 + 8);  // the inner 7 × 5 frame adds about half its 20
  for (int x = 2; x < 8; ++x) EXPECT_NE(image.pixel(x, 2) == black, image.pixel(x + 1, 2) == black);
}

// Measuring a label leaves the stone font selected for measuring. Remeasure picks up a new
// font-size step: at the great step heights and label widths grow, and going back to normal gives
// exactly the first values again.
TEST_F(Canvas, LineHeightsAndFontsFollowTheFontSizeStep) {
  const int value = canvas.ValueHeight(), stone = canvas.StoneHeight();
  EXPECT_GT(value, 10);
  EXPECT_GT(canvas.FixedHeight(), 10);
  const int label = canvas.LabelWidth("Record");
  EXPECT_GT(label, 20);
  EXPECT_EQ(canvas.MeasureFontKind(), cfkStone);
  settings.FontSize().SetValue(fssGreat);
  canvas.Remeasure();
  EXPECT_GT(canvas.ValueHeight(), value);
  EXPECT_GT(canvas.StoneHeight(), stone);
  EXPECT_GT(canvas.LabelWidth("Record"), label);  // the cache was emptied
  settings.FontSize().SetValue(fssNormal);
  canvas.Remeasure();
  EXPECT_EQ(canvas.ValueHeight(), value);
  EXPECT_EQ(canvas.LabelWidth("Record"), label);
}

// CreateFont sets a pixel size of round(points × PixelsPerInch / 72); at 96 pixels per inch, 10
// points give round(13.33) = 13. QFontInfo reports the face actually matched, so the family check
// needs a system where Arial resolves to Liberation Sans.
TEST(DeviceContextManager, FontsTakePixelSizesAtTheMeasuringResolution) {
  const TDeviceContextManager &dcm = TDeviceContextManager::Instance();
  ASSERT_GT(dcm.PixelsPerInch(), 0);
  const QFont font =
      dcm.CreateFont("Arial", 10, 0, 0, fpDefault, 1, fsBold | fsItalic | fsStrikeOut);
  EXPECT_EQ(font.pixelSize(), int(std::lround(10 * dcm.PixelsPerInch() / 72.0)));
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic());
  EXPECT_TRUE(font.strikeOut());
  EXPECT_FALSE(font.underline());
  EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
  EXPECT_TRUE(dcm.CreateFont("Courier New", 9, 0, 0, fpFixed).fixedPitch());
}

// The stone font's colour draws the label and its second colour a shadow. The second draw runs
// without a Remeasure, after only the second colour was cleared, and no bluish pixel remains.
TEST_F(Canvas, LabelsHaveTheirShadowOnlyWithASecondColour) {
  TSheetThemeFontData &stone = settings.CurrentTheme().Fonts(stfStone);
  stone.Color = kRed;
  stone.SecondColor = kBlue;
  canvas.Remeasure();
  const auto draw = [&] {
    canvas.BeginPaint(QRect(0, 0, 60, 30));
    canvas.FillRect(QRect(0, 0, 60, 30), clNone, clWhite);
    canvas.DrawLabel(5, 5, "IHI");
    EXPECT_EQ(canvas.PaintFontKind(), cfkStone);
    return canvas.EndPaint();
  };
  QImage image = draw();
  EXPECT_EQ(canvas.PaintFontKind(), cfkNone);
  const auto reddish = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90; };
  const auto bluish = [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 90 && qGreen(p) < 90; };
  EXPECT_GT(Count(image, reddish), 5);
  EXPECT_GT(Count(image, bluish), 2);
  // The text's top-left corner is at the point: nothing above or left of it.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
  stone.SecondColor = clNone;
  image = draw();
  EXPECT_EQ(Count(image, bluish), 0);
}

// Handle exposes the pass's painter; once outside code sets a font on it the canvas records no
// font kind, so the next DrawValueText has to select the value font again, or the 40-pixel font
// would reach the checked row.
TEST_F(Canvas, TextSelectsItsFontAgainAfterThePainterWasHandedOut) {
  canvas.BeginPaint(QRect(0, 0, 80, 60));
  canvas.FillRect(QRect(0, 0, 80, 60), clNone, clWhite);
  canvas.DrawValueText(0, 0, clBlack, "H");
  canvas.Handle()->setFont(TDeviceContextManager::Instance().CreateFont("", 40));
  EXPECT_EQ(canvas.PaintFontKind(), cfkNone);
  canvas.DrawValueText(0, 30, clBlack, "H");
  const QImage image = canvas.EndPaint();
  // The second "H" is as small as the first: nothing below the value line height.
  for (int x = 0; x < 80; ++x)
    EXPECT_EQ(image.pixel(x, 30 + canvas.ValueHeight() + 2), qRgb(255, 255, 255));
}

// For the check box, width is padding 2, the image, the value-text width and padding 2; height is
// the line height, the larger of the stone and value heights, unless the image is taller, as the
// 40 shows.
TEST_F(Canvas, ImageAndTextBoxes) {
  const int line = std::max(canvas.StoneHeight(), canvas.ValueHeight());
  // The check box role: padding 2, 0, 2, 0.
  EXPECT_EQ(canvas.MeasureImageText(steCheckBox, QSize(0, 0), ""), QSize(line, line));
  EXPECT_EQ(canvas.MeasureImageText(steCheckBox, QSize(14, 40), ""), QSize(2 + 14 + 2, 40));
  EXPECT_EQ(canvas.MeasureImageText(steCheckBox, QSize(14, 14), "Done"),
            QSize(2 + 14 + canvas.ValueTextWidth("Done") + 2, line));
  // The field role: padding 7, 1, 7, 1.
  EXPECT_EQ(canvas.MeasureCharImageText(steField, false, ""), QSize(line + 2, line + 2));
  EXPECT_EQ(canvas.MeasureCharImageText(steField, true, "x"),
            QSize(7 + 12 + canvas.ValueTextWidth("x") + 7, line + 2));

  // DrawImageText returns where the image went: the field gives x 10 + 7 − 2 = 15 and y 5 + (20 −
  // 12) / 2 = 9; the check box gives x 10 + 2 − 2 = 10, the box edge, and y 5 + (21 − 14) / 2 = 8,
  // the half pixel dropped. A 0 × 0 image gives an empty rectangle.
  canvas.BeginPaint(QRect(0, 0, 100, 40));
  // The image is pulled left into the padding by the gap (2), never out of the box.
  EXPECT_EQ(canvas.DrawImageText(steField, QRect(10, 5, 80, 20), "", QSize(12, 12)),
            QRect(15, 9, 12, 12));
  EXPECT_EQ(canvas.DrawImageText(steCheckBox, QRect(10, 5, 80, 21), "", QSize(14, 14)),
            QRect(10, 8, 14, 14));
  EXPECT_EQ(canvas.DrawImageText(steField, QRect(10, 5, 80, 20), "", QSize(0, 0)), QRect());
  canvas.EndPaint();
}

// The box is one value line plus the field's padding 1 above and below; the range up to 21 allows
// for blank space a glyph carries left of its ink.
TEST_F(Canvas, ValueTextStartsAfterTheImageAndItsGap) {
  const QRect box(0, 0, 120, canvas.ValueHeight() + 2);
  canvas.BeginPaint(box);
  canvas.FillRect(box, clNone, clWhite);
  canvas.DrawImageText(steField, box, "H", QSize(12, 12));
  const QImage image = canvas.EndPaint();
  // Image at 5 .. 16, the gap, then the text from 19 on.
  int first = -1;
  // Break ends the inner loop and first ≥ 0 stops the outer one, leaving the leftmost non-white
  // column.
  for (int x = 0; x < box.width() && first < 0; ++x)
    for (int y = 0; y < box.height(); ++y)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        first = x;
        break;
      }
  EXPECT_GE(first, 19);
  EXPECT_LE(first, 21);
}

// Index 0 must match drawing CharImages image 0 directly at the same point; index −1 in the right
// half must add nothing.
TEST_F(Canvas, CharImageTextDrawsTheElementImageWhereTheBoxPlacesIt) {
  const QRect box(0, 0, 60, 20);
  canvas.BeginPaint(box);
  canvas.FillRect(box, clNone, clWhite);
  canvas.DrawCharImageText(steField, box, "", 0);
  canvas.DrawCharImageText(steField, QRect(30, 0, 30, 20), "", -1);  // no image
  const QImage image = canvas.EndPaint();
  QImage expected(box.size(), QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::white);
  {
    QPainter p(&expected);
    CharImages().Draw(p, QPoint(5, 4), 0);  // left padding 7 less the gap 2; centred
  }
  QImage blank(box.size(), QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::white);
  // Without this, an image 0 with no visible pixels would let the equality pass while nothing was
  // drawn.
  ASSERT_NE(expected, blank);
  EXPECT_EQ(image, expected);
}

// Theme queries read the theme's scaled values; after the switch to the large step no Remeasure is
// called, yet the field padding already reads 9 at the sides while the −2 margins stay.
TEST_F(Canvas, ThemeQueriesAnswerTheScaledValues) {
  EXPECT_EQ(canvas.ThemeImageSize(steErrorSign), QSize(14, 14));
  EXPECT_EQ(canvas.ThemeImageHeight(steCollapsed), 21);
  EXPECT_EQ(canvas.ThemeZoneWidth(steComment), 11);
  EXPECT_EQ(canvas.ThemeZoneHeight(steLogicFrame), 15);
  EXPECT_EQ(canvas.ThemeMouseTransparent(steDescription), QMargins(8, 0, 2, 2));
  settings.FontSize().SetValue(fssLarge);
  EXPECT_EQ(canvas.ThemePadding(steField), QMargins(9, 1, 9, 1));
  EXPECT_EQ(canvas.ThemeMargins(steCollapsed), QMargins(-2, -2, -2, -2));
}

// The pass starts at (200, 100) and the origin moves to (205, 104), so local (x, y) becomes image
// pixel (x + 5, y + 4): the chess element at local (10, 0) starts at image (15, 4), and its tiles
// repeat every 12 pixels, so column 27 repeats column 15.
TEST_F(Canvas, ThemePiecesLandInLocalCoordinates) {
  canvas.BeginPaint(QRect(200, 100, 40, 30));
  canvas.MoveOrigin(205, 104);
  canvas.DrawThemeImage(steMark, QPoint(0, 0));
  canvas.DrawThemeElement(steImageChess, QRect(10, 0, 24, 12));
  const QImage image = canvas.EndPaint();
  const QImage &picture = settings.CurrentTheme().Image();
  EXPECT_EQ(image.pixel(5, 7), picture.pixel(41, 3));    // the mark's left edge
  EXPECT_EQ(image.pixel(15, 4), picture.pixel(30, 16));  // the first chess tile
  EXPECT_EQ(image.pixel(27, 4), picture.pixel(30, 16));  // the second, 12 pixels on
}

}  // namespace
}  // namespace corvina
