// SPDX-License-Identifier: MIT
// Generator of the picture seeds: one small real file of every type the codec reads.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

#include "model/picture_codec.h"

using namespace corvina;

namespace {

// Set by main before any Save call; each output path is this folder plus a slash and the file
// name.
QString g_folder;

// Stops the whole run with exit status 1 on empty bytes, a failed open or a short write, so an
// encoder that returns nothing also counts as a failure.
void Save(const char *name, const QByteArray &bytes) {
  QFile file(g_folder + QLatin1Char('/') + QLatin1String(name));
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", name);
    std::exit(1);
  }
}

// Encodes into memory; the result of write is not checked, and a failed encode leaves the array
// empty, which Save then rejects.
QByteArray WithQt(const QImage &image, const char *format, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

// Four by three pixels: red, green, blue, white over black, grey, yellow, cyan, magenta over a
// half-transparent, a fully transparent and a dark pixel.
QImage Picture() {
  // ARGB32 keeps the alpha of the last row for the formats that store it.
  QImage image(4, 3, QImage::Format_ARGB32);
  const QRgb pixels[12] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff, 0xff000000, 0xff808080,
                           0xffffff00, 0xff00ffff, 0xffff00ff, 0x80204060, 0x00000000, 0xff102030};
  // Fills row by row: pixel 9 (0x80204060) lands at column 1, row 2.
  for (int i = 0; i < 12; ++i) image.setPixel(i % 4, i / 4, pixels[i]);
  return image;
}

// Little-endian, low byte first; for example 22 becomes 0x16 0x00.
void Le16(QByteArray &b, int v) {
  b.append(char(v & 0xff));
  b.append(char((v >> 8) & 0xff));
}
// Writes the low 16 bits first, then the high 16 bits, each half in little-endian order.
void Le32(QByteArray &b, quint32 v) {
  Le16(b, int(v & 0xffff));
  Le16(b, int(v >> 16));
}

// An icon file with one bitmap entry of Bits per pixel, 5 x 3, with a palette for Bits <= 8
// (index i is grey level i), its mask clearing the right column.
QByteArray BitmapIcon(int bits) {
  const int width = 5;
  const int height = 3;
  // 4 bits gives 16 palette entries; 24 and 32 bits have no palette.
  const int colours = bits <= 8 ? (1 << bits) : 0;
  // Rows are padded to 4 bytes: 5 pixels at 4 bits are 20 bits, so (20 + 31) / 32 * 4 = 4 bytes;
  // at 24 bits, 120 bits become 16 bytes.
  const int stride = (width * bits + 31) / 32 * 4;
  // The mask has 1 bit per pixel, so 5 bits fit in one 4-byte row.
  const int maskStride = 4;
  QByteArray image;
  // A 40-byte header whose height is doubled, because the icon bitmap holds the colour rows and
  // then the mask rows.
  Le32(image, 40);
  Le32(image, width);
  Le32(image, height * 2);
  Le16(image, 1);
  Le16(image, bits);
  // Compression, image size, both resolutions and both colour counts are left zero.
  for (int i = 0; i < 6; ++i) Le32(image, 0);
  // Grey ramp: with 4 bits, index 15 gives 15 * 255 / 15 = 255.
  for (int i = 0; i < colours; ++i) Le32(image, quint32(i * 255 / (colours - 1)) * 0x010101u);
  for (int y = 0; y < height; ++y) {
    QByteArray row(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const int value = (x + y) % (bits <= 8 ? colours : 256);
      if (bits == 32) {
        row[x * 4] = char(value * 40);
        row[x * 4 + 1] = char(value * 20);
        row[x * 4 + 2] = char(200);
        row[x * 4 + 3] = char(x == 0 ? 0x80 : 0xff);
      } else if (bits == 24) {
        row[x * 3] = char(value * 40);
        row[x * 3 + 1] = char(value * 20);
        row[x * 3 + 2] = char(200);
      } else {
        const int bit = x * bits;
        // Packs the most significant bits first: at 4 bits, x = 3 gives bit 12, byte 1 and shift 8
        // - 4 - 4 = 0, which is the low nibble.
        row[bit / 8] = char(uchar(row[bit / 8]) | value << (8 - bits - bit % 8));
      }
    }
    image.append(row);
  }
  for (int y = 0; y < height; ++y) {
    QByteArray row(maskStride, '\0');
    // 0x80 >> 4 = 0x08 is the fifth bit, so only the right column is masked.
    row[0] = char(0x80 >> (width - 1));
    image.append(row);
  }
  QByteArray file;
  // Icon directory: reserved 0, type 1, one entry.
  Le16(file, 0);
  Le16(file, 1);
  Le16(file, 1);
  file.append(char(width));
  file.append(char(height));
  // At 8 bits, 256 colours wrap to 0.
  file.append(char(bits <= 8 ? colours % 256 : 0));
  file.append(char(0));
  Le16(file, 1);
  Le16(file, bits);
  Le32(file, quint32(image.size()));
  // Data follows the 6-byte directory and the single 16-byte entry.
  Le32(file, 22);
  return file + image;
}

// An icon of two entries: a 2 x 2 PNG first, then a 16 x 16 bitmap (the probe's larger one).
QByteArray PngIcon() {
  QImage small(2, 2, QImage::Format_ARGB32);
  small.fill(0xff3366cc);
  small.setPixel(1, 1, 0x00000000);
  const QByteArray png = WithQt(small, "png");
  QImage large(16, 16, QImage::Format_ARGB32);
  large.fill(0xff00aa00);
  // Keeps what follows the first 22 bytes, which is the size of a one-entry header.
  const QByteArray bitmap = MakeIconFile(large, false).mid(22);
  QByteArray file;
  Le16(file, 0);
  Le16(file, 1);
  Le16(file, 2);
  const QByteArray entries[2] = {png, bitmap};
  const int sizes[2] = {2, 16};
  // Data starts after the directory and two 16-byte entries.
  int offset = 6 + 32;
  for (int i = 0; i < 2; ++i) {
    file.append(char(sizes[i]));
    file.append(char(sizes[i]));
    file.append(char(0));
    file.append(char(0));
    Le16(file, 1);
    Le16(file, 32);
    Le32(file, quint32(entries[i].size()));
    Le32(file, quint32(offset));
    offset += int(entries[i].size());
  }
  return file + png + bitmap;
}

}  // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: picture-seeds FOLDER\n");
    return 2;
  }
  g_folder = QString::fromLocal8Bit(argv[1]);
  const QImage picture = Picture();
  // BMP and JPEG get RGB32, so the alpha is dropped; PNG and TIFF keep it.
  Save("picture.bmp", WithQt(picture.convertToFormat(QImage::Format_RGB32), "bmp"));
  Save("picture.png", WithQt(picture, "png"));
  Save("picture.jpeg", WithQt(picture.convertToFormat(QImage::Format_RGB32), "jpeg"));
  Save("picture_progressive.jpeg",
       WithQt(picture.convertToFormat(QImage::Format_RGB32), "jpeg", true));
  Save("picture.tiff", WithQt(picture, "tiff"));
  // GIF and the icon and cursor files come from the codec's own encoders, not from Qt's writers.
  Save("picture.gif", EncodePicture(picture, TPictureFormat::Gif));
  Save("picture.ico", MakeIconFile(picture, false));
  Save("picture.cur", MakeIconFile(picture, true));
  Save("icon_1bit.ico", BitmapIcon(1));
  Save("icon_4bit.ico", BitmapIcon(4));
  Save("icon_8bit.ico", BitmapIcon(8));
  Save("icon_24bit.ico", BitmapIcon(24));
  Save("icon_32bit.ico", BitmapIcon(32));
  Save("icon_png.ico", PngIcon());
  return 0;
}
