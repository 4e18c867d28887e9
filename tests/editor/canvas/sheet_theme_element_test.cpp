// SPDX-License-Identifier: MIT
// Theme pieces: border fitting, the nine-part cut, tiling, tinting and drawing at size.
#include "editor/canvas/sheet_theme_element.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

namespace corvina {
namespace {

// Every Picture pixel has blue 200, so this colour, with blue 3, shows only where nothing was
// drawn.
constexpr QRgb kBackground = 0xFF010203;

// An opaque picture whose every pixel tells its position.
QImage Picture(int W, int H) {
  // Pixel (x, y) gets red x × 9 + 5 and green y × 9 + 5; At gives the same colour, so a drawn
  // pixel names the picture position it came from.
  QImage image(W, H, QImage::Format_ARGB32);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) image.setPixel(x, y, qRgb(x * 9 + 5, y * 9 + 5, 200));
  return image;
}
QRgb At(int X, int Y) { return qRgb(X * 9 + 5, Y * 9 + 5, 200); }

QImage Target(int W, int H) {
  QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
  image.fill(kBackground);
  return image;
}

// Each case gives the size to share, the two border zones and the split FitBorders must return.
struct FitCase {
  int size, a, b;
  TBorderFit expected;
};

class BorderFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(BorderFit, SplitsTheSize) {
  const FitCase &c = GetParam();
  EXPECT_EQ(FitBorders(c.size, c.a, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderFit,
                         ::testing::Values(FitCase{30, 11, 11, {11, 11}},  // fits
                                           FitCase{22, 11, 11, {11, 11}},
                                           FitCase{10, 14, 0, {10, 0}}, FitCase{8, 6, 6, {6, 2}},
                                           FitCase{10, 11, 11, {11, -1}},
                                           FitCase{4, 0, 6, {0, 4}},  // no division by 0
                                           FitCase{0, 3, 3, {0, 0}},
                                           // round(3 × 15 / 10) = round(4.5) = 4: halves to even
                                           FitCase{3, 10, 5, {4, -1}}, FitCase{5, 4, 4, {4, 1}}),
                         [](const ::testing::TestParamInfo<FitCase> &Info) {
                           // Names read like Size30Zones11And11; the nine triples differ, so the
                           // names are unique.
                           const FitCase &c = Info.param;
                           return "Size" + std::to_string(c.size) + "Zones" + std::to_string(c.a) +
                                  "And" + std::to_string(c.b);
                         });

class ElementDrawing : public ::testing::Test {
 protected:
  QImage picture = Picture(16, 16);
  TSheetThemeElementData data;
};

// The 3 × 3 piece at (2, 3) with 1-pixel zones is cut into nine parts: in the 6 × 5 box at (1, 1)
// the corners stay 1 × 1, top and bottom edges stretch over x 2 to 5, side edges over y 2 to 4,
// and the centre takes piece pixel (3, 4).
TEST_F(ElementDrawing, CornersKeepTheirSizeAndEdgesStretch) {
  data.SetSource(&picture, QRect(2, 3, 3, 3));
  data.Zone = QMargins(1, 1, 1, 1);
  QImage target = Target(8, 7);
  {
    QPainter p(&target);
    data.DrawOver(p, QRect(1, 1, 6, 5));
  }
  // Corners from the piece's corners, edges and centre from its middle pixels.
  EXPECT_EQ(target.pixel(1, 1), At(2, 3));
  EXPECT_EQ(target.pixel(6, 1), At(4, 3));
  EXPECT_EQ(target.pixel(1, 5), At(2, 5));
  EXPECT_EQ(target.pixel(6, 5), At(4, 5));
  for (int x = 2; x <= 5; ++x) {
    EXPECT_EQ(target.pixel(x, 1), At(3, 3)) << x;
    EXPECT_EQ(target.pixel(x, 5), At(3, 5)) << x;
    EXPECT_EQ(target.pixel(x, 3), At(3, 4)) << x;
  }
  for (int y = 2; y <= 4; ++y) {
    EXPECT_EQ(target.pixel(1, y), At(2, 4)) << y;
    EXPECT_EQ(target.pixel(6, y), At(4, 4)) << y;
  }
  // Nothing outside the rectangle.
  EXPECT_EQ(target.pixel(0, 0), kBackground);
  EXPECT_EQ(target.pixel(7, 6), kBackground);
}

// With the centre and top edge left out, only corners and the other edges are drawn; the bottom
// edge at (3, 5) takes the piece's bottom middle pixel, (1, 2).
TEST_F(ElementDrawing, LeftOutPartsStayUntouched) {
  data.SetSource(&picture, QRect(0, 0, 3, 3));
  data.Zone = QMargins(1, 1, 1, 1);
  data.FillModeClient = tfmLeaveOut;
  data.FillModeTop = tfmLeaveOut;
  QImage target = Target(6, 6);
  {
    QPainter p(&target);
    data.DrawOver(p, QRect(0, 0, 6, 6));
  }
  EXPECT_EQ(target.pixel(3, 3), kBackground);
  EXPECT_EQ(target.pixel(3, 0), kBackground);
  EXPECT_EQ(target.pixel(0, 0), At(0, 0));  // corners always drawn
  EXPECT_EQ(target.pixel(3, 5), At(1, 2));
}

// With no zones the whole 12 × 2 piece is the centre, tiled from the box's left at x 1; the third
// tile shows only 30 − 24 = 6 columns, and column 31 lies outside the box.
TEST_F(ElementDrawing, TilesFromTheTopLeftCornerAndCutsTheLast) {
  data.SetSource(&picture, QRect(0, 0, 12, 2));
  data.FillModeClient = tfmTile;
  QImage target = Target(32, 2);
  {
    QPainter p(&target);
    data.DrawOver(p, QRect(1, 0, 30, 2));
  }
  // Tiles at 0, 12 and 24 of the box; the last is 6 pixels showing the tile's left half.
  for (int x = 0; x < 30; ++x) EXPECT_EQ(target.pixel(1 + x, 1), At(x % 12, 1)) << x;
  EXPECT_EQ(target.pixel(31, 0), kBackground);
}

// With the translation, target pixel (x, y) is box point (x + 7 + 93, y + 4 + 50), so the expected
// colour is that point taken modulo the 5 × 3 tile.
TEST_F(ElementDrawing, TilesOutsideTheImageAreSkippedWithoutShiftingTheOthers) {
  data.SetSource(&picture, QRect(0, 0, 5, 3));
  data.FillModeClient = tfmTile;
  QImage target = Target(20, 9);
  {
    QPainter p(&target);
    p.translate(-7, -4);  // the box starts far above and left of the image
    data.DrawOver(p, QRect(-93, -50, 200, 100));
  }
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(target.pixel(x, y), At((x + 7 + 93) % 5, (y + 4 + 50) % 3)) << x << "," << y;
}

// In the first case the left zone alone, 11, is wider than the 10-pixel box, so its columns are
// drawn at full size, reaching x 10, and nothing else. In the second, 8 splits into 6 and 2, so
// the right part takes the piece's last columns, 12 and 13, with no centre.
TEST_F(ElementDrawing, TooNarrowBoxCutsTheOuterColumns) {
  // Zones 11 and 11 across 10 pixels: only the left column, 11 pixels wide.
  data.SetSource(&picture, QRect(0, 0, 16, 1));
  data.Zone = QMargins(11, 0, 5, 0);
  QImage target = Target(14, 1);
  {
    QPainter p(&target);
    data.DrawOver(p, QRect(0, 0, 10, 1));
  }
  for (int x = 0; x < 11; ++x) EXPECT_EQ(target.pixel(x, 0), At(x, 0)) << x;
  EXPECT_EQ(target.pixel(11, 0), kBackground);

  // Zones 6 and 6 across 8: the left six and the right two, taken from the piece's edges.
  data.SetSource(&picture, QRect(0, 0, 14, 1));
  data.Zone = QMargins(6, 0, 6, 0);
  target = Target(8, 1);
  {
    QPainter p(&target);
    data.DrawOver(p, QRect(0, 0, 8, 1));
  }
  for (int x = 0; x < 6; ++x) EXPECT_EQ(target.pixel(x, 0), At(x, 0)) << x;
  EXPECT_EQ(target.pixel(6, 0), At(12, 0));
  EXPECT_EQ(target.pixel(7, 0), At(13, 0));
}

// A zero-width box, an empty source rectangle and a null picture each draw nothing, through
// DrawOver and DrawAt alike; the painter ends before the pixels are read.
TEST_F(ElementDrawing, EmptyBoxesAndPiecesDrawNothing) {
  QImage target = Target(4, 4);
  QPainter p(&target);
  data.SetSource(&picture, QRect(0, 0, 2, 2));
  data.DrawOver(p, QRect(1, 1, 0, 3));
  data.SetSource(&picture, QRect(5, 5, 0, 0));
  data.DrawOver(p, QRect(0, 0, 4, 4));
  data.DrawAt(p, QPoint(0, 0));
  data.SetSource(nullptr, QRect(0, 0, 2, 2));
  data.DrawOver(p, QRect(0, 0, 4, 4));
  p.end();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.pixel(x, y), kBackground);
}

// Tinting mixes each visible colour towards the tint by the tint's alpha, a = 133 / 255 ≈ 0.52,
// and keeps the pixel's own alpha: white's red becomes 255 + (67 − 255) × 0.52 ≈ 157, its blue 255
// + (254 − 255) × 0.52 ≈ 254.
TEST_F(ElementDrawing, TintMovesVisiblePixelsTowardsTheColourAndKeepsAlpha) {
  QImage source(3, 1, QImage::Format_ARGB32);
  source.setPixel(0, 0, qRgba(255, 255, 255, 255));
  source.setPixel(1, 0, qRgba(10, 20, 30, 0));  // invisible: unchanged
  source.setPixel(2, 0, qRgba(0, 0, 0, 128));
  data.SetSource(&source, source.rect());
  const TColor32 tint = qRgba(67, 101, 254, 133);
  const QImage tinted = data.Tinted(tint).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(tinted.pixel(0, 0), qRgba(157, 175, 254, 255));
  EXPECT_EQ(qAlpha(tinted.pixel(1, 0)), 0);
  const QRgb half = tinted.pixel(2, 0);
  EXPECT_EQ(qAlpha(half), 128);
  EXPECT_NEAR(qRed(half), 35, 1);  // round(0.52 × 67), through premultiplied storage
  EXPECT_NEAR(qBlue(half), 132, 1);
  // Made once per colour.
  EXPECT_EQ(data.Tinted(tint).cacheKey(), data.Tinted(tint).cacheKey());
  // Equal cache keys show that a repeated colour returns the stored image.
  EXPECT_NE(data.Tinted(tint).cacheKey(), data.Tinted(0xFF000000).cacheKey());
}

// A colour of 0 makes DrawAt use the element's own ColorOver, so white turns black; an explicit
// colour overrides it, so the second pixel turns red.
TEST_F(ElementDrawing, DrawAtUsesTheOwnTintForColourZero) {
  QImage source(1, 1, QImage::Format_ARGB32);
  source.fill(qRgb(255, 255, 255));
  data.SetSource(&source, source.rect());
  data.ColorOver = qRgba(0, 0, 0, 255);
  QImage target = Target(3, 1);
  {
    QPainter p(&target);
    data.DrawAt(p, QPoint(0, 0));
    data.DrawAt(p, QPoint(1, 0), qRgba(255, 0, 0, 255));
  }
  EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(target.pixel(1, 0), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(2, 0), kBackground);
}

// White at half alpha over opaque black gives about 128 per channel, and the result stays opaque.
TEST_F(ElementDrawing, TranslucentPiecesBlend) {
  QImage source(1, 1, QImage::Format_ARGB32);
  source.fill(qRgba(255, 255, 255, 128));
  data.SetSource(&source, source.rect());
  QImage target(1, 1, QImage::Format_ARGB32_Premultiplied);
  target.fill(qRgb(0, 0, 0));
  {
    QPainter p(&target);
    data.DrawOver(p, QRect(0, 0, 1, 1));
  }
  EXPECT_NEAR(qRed(target.pixel(0, 0)), 128, 1);
  EXPECT_EQ(qAlpha(target.pixel(0, 0)), 255);
}

// The source rectangle runs to x 17 in a 16-pixel picture: columns 14 and 15 land at 0 and 1, and
// the two beyond leave the target untouched.
TEST_F(ElementDrawing, PartsOutsideThePictureAreTransparent) {
  data.SetSource(&picture, QRect(14, 0, 4, 1));  // two columns beyond the right edge
  QImage target = Target(4, 1);
  {
    QPainter p(&target);
    data.DrawAt(p, QPoint(0, 0));
  }
  EXPECT_EQ(target.pixel(1, 0), At(15, 0));
  EXPECT_EQ(target.pixel(2, 0), kBackground);
}

}  // namespace
}  // namespace corvina
