// SPDX-License-Identifier: MIT
// Tests of image lists: splitting strips row by row, the transparent colour, the disabled copy.
#include "model/scheme_images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "foundation/error.h"

namespace corvina {
namespace {

// A strip of Columns x Rows cells of Size pixels plus a partial column and row; every cell
// is filled with a colour that names its position, the partial edges with black.
QImage MakeStrip(int Size, int Columns, int Rows, QImage::Format Format) {
  QImage strip(Columns * Size + Size / 2, Rows * Size + Size / 2, Format);
  strip.fill(Qt::black);
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column)
      for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
          strip.setPixel(column * Size + x, row * Size + y,
                         qRgba(10 * column + 1, 10 * row + 1, 200, 255));
  return strip;
}

class StripFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    saved = TSchemeImages::StripFolder();
    TSchemeImages::SetStripFolder(dir.path());
  }
  void TearDown() override { TSchemeImages::SetStripFolder(saved); }
  QTemporaryDir dir;
  QString saved;
};

TEST_F(StripFolder, AddImagesSplitsRowByRowAndReturnsTheFirstIndex) {
  ASSERT_TRUE(MakeStrip(4, 3, 2, QImage::Format_ARGB32).save(dir.filePath("strip.png")));
  TSchemeImages list(4, 4);
  EXPECT_EQ(list.AddImages("strip"), 0);
  ASSERT_EQ(list.Count(), 6);  // the partial column and row are dropped
  for (int i = 0; i < 6; ++i) {
    const QImage &image = list.Image(i);
    EXPECT_EQ(image.size(), QSize(4, 4));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixel(3, 3), qRgba(10 * (i % 3) + 1, 10 * (i / 3) + 1, 200, 255)) << i;
  }
  EXPECT_EQ(list.AddImages("strip"), 6);
  EXPECT_EQ(list.Count(), 12);
}

TEST_F(StripFolder, MissingStripRaises) {
  TSchemeImages list(4, 4);
  EXPECT_THROW(list.AddImages("absent"), EError);
  EXPECT_EQ(list.Count(), 0);
}

TEST(SchemeImagesTest, StripWithAlphaKeepsItAndStripWithoutUsesTheBottomLeftColour) {
  QImage alpha(2, 2, QImage::Format_ARGB32);
  alpha.fill(qRgba(0, 0, 0, 0));
  alpha.setPixel(0, 0, qRgba(255, 0, 0, 128));
  TSchemeImages list(2, 2);
  list.AddStrip(alpha);
  EXPECT_EQ(qAlpha(list.Image(0).pixel(0, 0)), 128);
  EXPECT_EQ(qAlpha(list.Image(0).pixel(1, 1)), 0);

  QImage opaque(2, 2, QImage::Format_RGB32);
  opaque.fill(qRgb(0, 255, 0));  // the key colour, taken from the bottom-left
  opaque.setPixel(1, 0, qRgb(0, 0, 255));
  list.AddStrip(opaque);
  EXPECT_EQ(list.Image(1).pixel(0, 0), 0u);
  EXPECT_EQ(list.Image(1).pixel(1, 0), qRgba(0, 0, 255, 255));
}

TEST(SchemeImagesTest, DisabledPixelFollowsTheFormula) {
  struct Case {
    QRgb premultiplied;
    QRgb expected;
  };
  const Case cases[] = {
      {qRgba(255, 255, 255, 255), qRgba(56, 56, 56, 56)},  // white: grey 255, alpha 56
      {qRgba(255, 0, 0, 255), qRgba(13, 13, 13, 56)},      // red: grey 60, 60*56/255
      {qRgba(0, 255, 0, 255), qRgba(38, 38, 38, 56)},      // green: grey 173
      {qRgba(64, 32, 0, 128), qRgba(8, 8, 8, 28)},         // 128,64,0 at alpha 128: grey 74
      {qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},              // transparent stays so
      {qRgba(3, 3, 3, 2), qRgba(0, 0, 0, 0)},              // alpha 2 * 0.22 rounds to 0
  };
  for (const Case &c : cases)
    EXPECT_EQ(TSchemeImages::DisabledPixel(c.premultiplied), c.expected)
        << std::hex << c.premultiplied;
}

TEST(SchemeImagesTest, CreateDisabledConvertsEveryImage) {
  QImage strip(4, 2, QImage::Format_ARGB32_Premultiplied);
  strip.fill(qRgba(255, 255, 255, 255));
  strip.setPixel(2, 0, qRgba(255, 0, 0, 255));
  TSchemeImages list(2, 2);
  list.AddStrip(strip);
  auto disabled = TSchemeImages::CreateDisabled(list);
  ASSERT_EQ(disabled->Count(), 2);
  EXPECT_EQ(disabled->Width(), 2);
  EXPECT_EQ(disabled->Image(0).pixel(1, 1), qRgba(56, 56, 56, 56));
  EXPECT_EQ(disabled->Image(1).pixel(0, 0), qRgba(13, 13, 13, 56));
  EXPECT_EQ(list.Image(1).pixel(0, 0), qRgba(255, 0, 0, 255));  // the source is untouched
}

}  // namespace
}  // namespace corvina

namespace corvina {
namespace {

// The program's own strips fill the three global lists at their sizes, and the framework's
// strip is the first in each.
TEST(SchemeImagesTest, ProgramStripsFillTheGlobalLists) {
  struct Case {
    TSchemeImages &list;
    int size;
    const char *strip;
  };
  const Case cases[] = {
      {CharImages(), 12, "unMetaElementsCharImages"},
      {SmallImages(), 16, "diCommonElementsSmallImages"},
      {LargeImages(), 32, "unAppLargeImages"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.list.Width(), c.size);
    ASSERT_GE(c.list.Count(), 2) << c.strip;  // the framework's strip came first
    const int before = c.list.Count();
    const int first = c.list.AddImages(QString::fromLatin1(c.strip));
    EXPECT_EQ(first, before) << c.strip;
    EXPECT_GT(c.list.Count(), first) << c.strip;
    const QImage &image = c.list.Image(first);
    EXPECT_EQ(image.size(), QSize(c.size, c.size));
    EXPECT_GT(qAlpha(image.pixel(c.size / 2, c.size / 2)), 0) << c.strip << ": empty image";
  }
}

}  // namespace
}  // namespace corvina
