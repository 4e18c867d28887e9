// SPDX-License-Identifier: MIT
// Tests of the picture codec: decoding and probing each type, hostile headers, encoding, icons.
#include "model/picture_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include "fuzz/picture_oracle.h"
#include "test_files.h"

namespace corvina {
namespace {

QByteArray Seed(const char *Name) {
  return ReadAll(QStringLiteral(CORVINA_SOURCE_DIR "/tests/fuzz/picture_corpus/") +
                 QLatin1String(Name));
}

struct TypeCase {
  const char *file;
  QSize decoded;
  TPictureProbe probe;
  QSize probed;  // empty: the probe knows no size for this type
  bool lossless;
};

// The seeds are 4 x 3 pictures (red, green, blue, white / black, grey, yellow, cyan / magenta,
// half-transparent, transparent, dark) and hand-built icons of 5 x 3 pixels.
const TypeCase kTypes[] = {
    {"picture.bmp", {4, 3}, TPictureProbe::Bitmap, {4, 3}, true},
    {"picture.png", {4, 3}, TPictureProbe::Png, {4, 3}, true},
    {"picture.jpeg", {4, 3}, TPictureProbe::Jpeg, {4, 3}, false},
    {"picture_progressive.jpeg", {4, 3}, TPictureProbe::Jpeg, {4, 3}, false},
    {"picture.gif", {4, 3}, TPictureProbe::Gif, {4, 3}, true},
    {"picture.tiff", {4, 3}, TPictureProbe::None, {}, true},
    {"picture.ico", {4, 3}, TPictureProbe::IconDirectory, {4, 3}, true},
    {"picture.cur", {4, 3}, TPictureProbe::CursorDirectory, {4, 4}, true},
    {"icon_1bit.ico", {5, 3}, TPictureProbe::IconDirectory, {5, 3}, true},
    {"icon_4bit.ico", {5, 3}, TPictureProbe::IconDirectory, {5, 3}, true},
    {"icon_8bit.ico", {5, 3}, TPictureProbe::IconDirectory, {5, 3}, true},
    {"icon_24bit.ico", {5, 3}, TPictureProbe::IconDirectory, {5, 3}, true},
    {"icon_32bit.ico", {5, 3}, TPictureProbe::IconDirectory, {5, 3}, true},
    // The first entry is decoded (a 2 x 2 PNG); the probe takes the widest (16 x 16).
    {"icon_png.ico", {2, 2}, TPictureProbe::IconDirectory, {16, 16}, true},
};

TEST(PictureCodec, DecodesAndProbesEveryType) {
  for (const TypeCase &c : kTypes) {
    SCOPED_TRACE(c.file);
    const QByteArray bytes = Seed(c.file);
    QString error;
    const QImage picture = DecodePicture(bytes, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    EXPECT_EQ(picture.size(), c.decoded);
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(ProbePictureSize(c.probe, bytes), c.probed);
    // Top-left red, bottom-right dark (a JPEG of 4 x 3 pixels mixes its colours).
    if (QByteArray(c.file).startsWith("picture") && c.lossless) {
      EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
      EXPECT_EQ(picture.pixel(3, 2), qRgb(0x10, 0x20, 0x30));
    }
  }
}

TEST(PictureCodec, IconMasksMakeTransparentPixelsAndPalettesGiveColours) {
  for (const char *file :
       {"icon_1bit.ico", "icon_4bit.ico", "icon_8bit.ico", "icon_24bit.ico", "icon_32bit.ico"}) {
    SCOPED_TRACE(file);
    const QImage picture = DecodePicture(Seed(file));
    ASSERT_EQ(picture.size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(qAlpha(picture.pixel(4, y)), 0);  // the mask clears the right column
      EXPECT_NE(qAlpha(picture.pixel(1, y)), 0);
    }
  }
  // The 32-bit entry keeps its own alpha: the left column is half transparent.
  EXPECT_NEAR(qAlpha(DecodePicture(Seed("icon_32bit.ico")).pixel(0, 0)), 0x80, 1);
  // Palette index (x + y) % 2 of a black-white palette: row 0 (bottom-up: the top row is y 2).
  const QImage bits = DecodePicture(Seed("icon_1bit.ico"));
  EXPECT_EQ(bits.pixel(0, 2), qRgb(0, 0, 0));
  EXPECT_EQ(bits.pixel(1, 2), qRgb(255, 255, 255));
}

// A PNG file of the given header size whose data is missing.
QByteArray PngHeader(quint32 Width, quint32 Height) {
  QByteArray chunk("IHDR");
  for (quint32 v : {Width, Height})
    for (int shift = 24; shift >= 0; shift -= 8) chunk.append(char((v >> shift) & 0xff));
  chunk.append("\x08\x06\x00\x00\x00", 5);
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef *>(chunk.constData()), uInt(chunk.size()));
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  png.append("\x00\x00\x00\x0d", 4);
  png.append(chunk);
  for (int shift = 24; shift >= 0; shift -= 8) png.append(char((crc >> shift) & 0xff));
  return png;
}

QByteArray Le(quint32 Value, int Bytes) {
  QByteArray b;
  for (int i = 0; i < Bytes; ++i) b.append(char((Value >> (8 * i)) & 0xff));
  return b;
}

// An icon directory of one entry with the given size and offset, then Tail.
QByteArray IconDirectory(quint32 Size, quint32 Offset, const QByteArray &Tail) {
  return Le(0, 2) + Le(1, 2) + Le(1, 2) + QByteArray("\0\0\0\0", 4) + Le(1, 2) + Le(32, 2) +
         Le(Size, 4) + Le(Offset, 4) + Tail;
}

// A bitmap header as an icon entry holds it: 40 bytes, doubled height.
QByteArray IconBitmapHeader(quint32 Width, quint32 Height, int Bits, quint32 Used) {
  return Le(40, 4) + Le(Width, 4) + Le(Height * 2, 4) + Le(1, 2) + Le(quint32(Bits), 2) + Le(0, 4) +
         Le(0, 4) + Le(0, 4) + Le(0, 4) + Le(Used, 4) + Le(0, 4);
}

TEST(PictureCodec, HostileInputsFailWithinTheBufferAndTheCaps) {
  const QByteArray png = Seed("picture.png");
  const QByteArray gif = Seed("picture.gif");
  QByteArray gifBomb = gif;
  gifBomb.replace(6, 4, QByteArray("\xff\xff\xff\xff", 4));  // a 65535 x 65535 screen
  QByteArray bitmapBomb = Seed("picture.bmp");
  bitmapBomb.replace(18, 8, Le(100000, 4) + Le(100000, 4));
  const struct {
    const char *name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"unknown signature", QByteArray("hello, world")},
      {"truncated PNG", png.left(png.size() / 2)},
      {"PNG of 100000 x 100000", PngHeader(100000, 100000)},
      {"bitmap of 100000 x 100000", bitmapBomb},
      {"GIF of a 65535 x 65535 screen", gifBomb},
      {"icon directory alone", IconDirectory(0, 0, {}).left(6)},
      {"icon of no entries", Le(0, 2) + Le(1, 2) + Le(0, 2)},
      {"icon entry past the end", IconDirectory(4000, 22, IconBitmapHeader(4, 4, 32, 0))},
      {"icon offset past the end", IconDirectory(40, 0xfffffff0u, IconBitmapHeader(4, 4, 32, 0))},
      {"icon of 256 x 256 and 4 billion colours",
       IconDirectory(40 + 16, 22,
                     IconBitmapHeader(256, 256, 8, 0xffffffffu) + QByteArray(16, 'x'))},
      {"icon bitmap of 100000 x 100000",
       IconDirectory(44, 22, IconBitmapHeader(100000, 100000, 1, 0) + QByteArray(4, 'x'))},
      {"icon bitmap with a header size past its entry",
       IconDirectory(40, 22, Le(0x7fffffff, 4) + IconBitmapHeader(1, 1, 32, 0).mid(4))},
      {"icon bitmap compressed",
       IconDirectory(60, 22,
                     IconBitmapHeader(1, 1, 32, 0).replace(16, 4, Le(1, 4)) + QByteArray(20, 'x'))},
      {"icon PNG entry cut short",
       IconDirectory(quint32(png.size() / 2), 22, png.left(png.size() / 2))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_TRUE(DecodePicture(c.bytes, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testing::CheckPictureInput(c.bytes), "");
  }
  // The colour count byte is not trusted: a palette of 2^8 is read from a complete entry.
  const QByteArray fullIcon = IconDirectory(
      40 + 1024 + 4 + 4, 22,
      IconBitmapHeader(1, 1, 8, 0xffffffffu) + QByteArray(1024, '\x7f') + QByteArray(8, '\0'));
  EXPECT_EQ(DecodePicture(fullIcon).size(), QSize(1, 1));
}

TEST(PictureCodec, ProbesStayInsideTheBufferAndStopOnBadLengths) {
  const QByteArray jpeg = Seed("picture.jpeg");
  const struct {
    const char *name;
    TPictureProbe probe;
    QByteArray bytes;
    QSize size;
  } cases[] = {
      {"JPEG segment of length 0",
       TPictureProbe::Jpeg,
       QByteArray("\xff\xd8\xff\xe0\x00\x00", 6),
       {}},
      {"JPEG segment of length 1",
       TPictureProbe::Jpeg,
       QByteArray("\xff\xd8\xff\xe0\x00\x01", 6),
       {}},
      {"JPEG frame header cut",
       TPictureProbe::Jpeg,
       QByteArray("\xff\xd8\xff\xc0\x00\x11\x08\x00", 8),
       {}},
      {"JPEG end before the frame",
       TPictureProbe::Jpeg,
       QByteArray("\xff\xd8\xff\xd9\xff\xc0", 6),
       {}},
      {"JPEG without its start", TPictureProbe::Jpeg, jpeg.mid(2), {}},
      {"JPEG with fill bytes",
       TPictureProbe::Jpeg,
       QByteArray("\xff\xd8\xff\xff\xff\xc0\x00\x11\x08\x00\x02\x00\x07", 13),
       {7, 2}},
      {"GIF cut", TPictureProbe::Gif, QByteArray("GIF89a\x04\x00", 8), {}},
      {"PNG cut", TPictureProbe::Png, Seed("picture.png").left(20), {}},
      {"PNG of 0 width", TPictureProbe::Png, PngHeader(0, 5), {}},
      {"bitmap without its info header", TPictureProbe::Bitmap, Seed("picture.bmp").left(20), {}},
      {"icon with more entries than bytes",
       TPictureProbe::IconDirectory,
       Le(0, 2) + Le(1, 2) + Le(500, 2) + QByteArray("\x20\x10", 2) + QByteArray(14, '\0'),
       {32, 16}},
      {"icon entry cut",
       TPictureProbe::IconDirectory,
       Le(0, 2) + Le(1, 2) + Le(1, 2) + QByteArray("\x20\x10", 2),
       {}},
      {"metafile", TPictureProbe::Metafile, QByteArray(100, '\x01'), {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A copy without spare capacity, so reading past the end is seen by the sanitizer.
    const QByteArray exact(c.bytes.constData(), c.bytes.size());
    EXPECT_EQ(ProbePictureSize(c.probe, exact), c.size);
  }
}

TEST(PictureCodec, EncodesEveryFormatSoThatItDecodesAgain) {
  // The seed in blocks of 8 x 8 pixels, so that a JPEG keeps each block's colour.
  const QImage picture = DecodePicture(Seed("picture.png")).scaled(32, 24);
  ASSERT_EQ(picture.size(), QSize(32, 24));
  const struct {
    TPictureFormat format;
    const char *signature;
    bool keepsTransparency;
    int slack;
  } cases[] = {
      {TPictureFormat::Png, "\x89PNG", true, 0},         {TPictureFormat::Bmp, "BM", false, 0},
      {TPictureFormat::Gif, "GIF89a", true, 0},          {TPictureFormat::Tiff, "II*", true, 0},
      {TPictureFormat::Jpeg, "\xff\xd8\xff", false, 40},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(PictureMimeType(c.format).toStdString());
    const QByteArray bytes = EncodePicture(picture, c.format);
    ASSERT_TRUE(bytes.startsWith(c.signature));
    const QImage back = DecodePicture(bytes);
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_NEAR(qRed(back.pixel(4, 4)), 255, c.slack);
    EXPECT_NEAR(qBlue(back.pixel(20, 4)), 255, c.slack);
    // The transparent block: kept, or white where the format has no transparency.
    const QRgb hole = back.pixel(20, 20);
    if (c.keepsTransparency) {
      EXPECT_EQ(qAlpha(hole), 0);
    } else {
      EXPECT_NEAR(qRed(hole), 255, c.slack);
      EXPECT_NEAR(qGreen(hole), 255, c.slack);
    }
  }
}

TEST(PictureCodec, GifOfManyColoursMapsToTheCubeAndKeepsItsSize) {
  QImage picture(40, 30, QImage::Format_ARGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) picture.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
  const QImage back = DecodePicture(EncodePicture(picture, TPictureFormat::Gif));
  ASSERT_EQ(back.size(), picture.size());
  for (int y = 0; y < 30; y += 7)
    for (int x = 0; x < 40; x += 9) {
      EXPECT_NEAR(qRed(back.pixel(x, y)), x * 6, 26);
      EXPECT_NEAR(qGreen(back.pixel(x, y)), y * 8, 22);
    }
}

// The icon files the codec writes are read the same by Qt's own icon reader.
TEST(PictureCodec, IconsAndCursorsWrittenAreReadByAnIndependentReader) {
  const QImage picture = DecodePicture(Seed("picture.png"));
  for (bool cursor : {false, true}) {
    SCOPED_TRACE(cursor ? "cursor" : "icon");
    const QByteArray bytes = MakeIconFile(picture, cursor);
    EXPECT_EQ(bytes.mid(2, 2), Le(cursor ? 2 : 1, 2));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, cursor ? "cur" : "ico");
    QImage other = reader.read();
    if (other.isNull()) {
      if (cursor) continue;  // a Qt without the cursor variant of its icon reader
      FAIL() << reader.errorString().toStdString();
    }
    other = other.convertToFormat(QImage::Format_ARGB32);
    const QImage ours = DecodePicture(bytes).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(other.size(), QSize(4, 3));
    // Qt's reader leaves the mask of 24-bit entries aside: the colours are compared there,
    // the mask against the hand-built icons of the seeds (read by the first test).
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        if (qAlpha(ours.pixel(x, y)) != 0) {
          EXPECT_EQ(other.pixel(x, y), ours.pixel(x, y)) << x << "," << y;
        }
    // The half-transparent pixel is opaque in the mask and drawn over white.
    EXPECT_EQ(qAlpha(ours.pixel(1, 2)), 255);
    EXPECT_EQ(qAlpha(ours.pixel(2, 2)), 0);
  }
  // A large picture fits 256 x 256.
  QImage wide(1000, 10, QImage::Format_ARGB32);
  wide.fill(Qt::blue);
  EXPECT_EQ(DecodePicture(MakeIconFile(wide, false)).size(), QSize(256, 2));
  EXPECT_EQ(IconSizeOf(QSize(3000, 2)), QSize(256, 1));
}

TEST(PictureCorpus, EveryCommittedInputDecodesSafely) {
  int files = 0;
  for (const char *folder : {"picture_corpus", "picture_crashes"}) {
    QDir dir(QStringLiteral(CORVINA_SOURCE_DIR "/tests/fuzz/") + QLatin1String(folder));
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
      EXPECT_EQ(testing::CheckPictureInput(ReadAll(info.filePath())), "")
          << info.filePath().toStdString();
      ++files;
    }
  }
  EXPECT_GT(files, 0) << "the seed corpus is missing";
}

}  // namespace
}  // namespace corvina
