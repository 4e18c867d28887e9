// SPDX-License-Identifier: MIT
// The picture codec: signatures, caps, the icon directory reader and writer, size probes.
#include "model/picture_codec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cstring>

#include "model/picture_gif.h"

namespace corvina {

namespace {

// The 8-byte PNG signature. The literal also carries a terminating zero, so every use passes the
// length 8 explicitly.
const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// Little-endian reads for the icon, BMP and GIF headers. Callers check the range with Inside
// first.
quint16 Le16(const QByteArray &b, qsizetype at) {
  return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8);
}
quint32 Le32(const QByteArray &b, qsizetype at) {
  return quint32(Le16(b, at)) | quint32(Le16(b, at + 2)) << 16;
}
// Big-endian reads, used for JPEG and PNG headers.
quint16 Be16(const QByteArray &b, qsizetype at) {
  return quint16(uchar(b[at]) << 8 | uchar(b[at + 1]));
}
quint32 Be32(const QByteArray &b, qsizetype at) {
  return quint32(Be16(b, at)) << 16 | Be16(b, at + 2);
}
// Whether Count bytes from At lie inside B (no overflow for any At and Count).
bool Inside(const QByteArray &b, qint64 at, qint64 count) {
  // Comparing count with size - at, only after at <= size holds, avoids computing at + count.
  // Example: at 10, count 5, size 12 gives 5 <= 2, so false.
  return at >= 0 && count >= 0 && at <= b.size() && count <= b.size() - at;
}

// The sides are capped one by one before their product is taken, so the product is formed only
// from capped values.
bool WithinCaps(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// Icon directory header: a reserved word of 0, then type 1 for an icon or 2 for a cursor.
bool IsIconDirectory(const QByteArray &b) {
  return b.size() >= 4 && Le16(b, 0) == 0 && (Le16(b, 2) == 1 || Le16(b, 2) == 2);
}

// The Qt reader's name of the format whose signature starts Bytes, or empty.
QByteArray SniffFormat(const QByteArray &b) {
  // Returns Qt's format names. TIFF is recognised in either byte order.
  if (b.startsWith("BM")) return "bmp";
  if (b.startsWith("\xff\xd8\xff")) return "jpeg";
  if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return "gif";
  if (b.startsWith(QByteArray(kPngSignature, 8))) return "png";
  if (b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4))) return "tiff";
  return {};
}

// Returns a null image; Error may be null.
QImage Fail(QString *error, const QString &why) {
  if (error) *error = why;
  return {};
}

// Whether the first frame of a GIF file fits the caps together with its logical screen: the
// reader paints the frame into an image as large as both, whatever the screen says.
bool GifFirstFrameWithinCaps(const QByteArray &b) {
  // A 13-byte header holds the screen width at 6, the height at 8 and the flags at 10.
  if (!Inside(b, 0, 13)) return true;  // the reader fails on it
  const qint64 screenWidth = Le16(b, 6);
  const qint64 screenHeight = Le16(b, 8);
  const uchar flags = uchar(b[10]);
  qint64 at = 13;
  // Bit 7 announces a global colour table of 3 * 2^(n+1) bytes. For example, n = 7 skips 768
  // bytes.
  if (flags & 0x80) at += 3LL << ((flags & 7) + 1);
  while (Inside(b, at, 1)) {
    const uchar block = uchar(b[at]);
    // Skips the introducer and the label, then each sub-block's length byte and its data.
    if (block == 0x21) {  // an extension: its label, then sub-blocks up to an empty one
      at += 2;
      while (Inside(b, at, 1)) {
        const int length = uchar(b[at]);
        at += 1 + length;
        if (length == 0) break;
      }
      continue;
    }
    // Anything other than an image descriptor, or a truncated descriptor, is left for the reader.
    // The descriptor holds left at +1, top at +3, width at +5 and height at +7.
    if (block != 0x2c || !Inside(b, at + 1, 8)) return true;
    const qint64 right = qint64(Le16(b, at + 1)) + Le16(b, at + 5);
    const qint64 bottom = qint64(Le16(b, at + 3)) + Le16(b, at + 7);
    // Example: a 100x100 screen and a frame at left 50 with width 80 give right 130, so 130x100 is
    // checked.
    return WithinCaps(qMax<qint64>(qMax(screenWidth, right), 1),
                      qMax<qint64>(qMax(screenHeight, bottom), 1));
  }
  return true;
}

// Decodes Bytes with Qt's reader of Format, after checking the header's size against the caps.
QImage ReadWithQt(const QByteArray &bytes, const QByteArray &format, QString *error) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  // The second guard: Qt's own refusal of large buffers, for readers that know no size first.
  QImageReader::setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
  if (format == "gif" && !GifFirstFrameWithinCaps(bytes))
    return Fail(error, QStringLiteral("The picture is too large"));
  // Not valid when the reader cannot tell the size before decoding; then only the allocation limit
  // and the check after decoding apply.
  const QSize size = reader.size();
  if (size.isValid() && !WithinCaps(size.width(), size.height()))
    return Fail(
        error,
        QStringLiteral("The picture is too large (%1 x %2)").arg(size.width()).arg(size.height()));
  QImage image;
  if (!reader.read(&image) || image.isNull())
    return Fail(error,
                QStringLiteral("The picture cannot be decoded (%1)").arg(reader.errorString()));
  if (!WithinCaps(image.width(), image.height()))
    return Fail(error, QStringLiteral("The picture is too large"));
  // Every decoded result leaves in premultiplied ARGB32.
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// One icon directory entry's device-independent bitmap: header, palette, colour bits, mask.
QImage ReadIconBitmap(const QByteArray &b, qint64 at, qint64 size, QString *error) {
  const QString invalid = QStringLiteral("Invalid icon format");
  // The info header needs at least 40 bytes. Width is at 4, height at 8, bit count at 14,
  // compression at 16 and colours used at 32.
  if (size < 40) return Fail(error, invalid);
  const quint32 headerSize = Le32(b, at);
  const qint32 width = qint32(Le32(b, at + 4));
  const qint32 doubledHeight = qint32(Le32(b, at + 8));
  const quint16 bits = Le16(b, at + 14);
  const quint32 compression = Le32(b, at + 16);
  const quint32 used = Le32(b, at + 32);
  // Only uncompressed bitmaps whose header fits inside the entry are read.
  if (headerSize < 40 || headerSize > size || compression != 0) return Fail(error, invalid);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return Fail(error, invalid);
  // The height counts the colour bitmap and the mask; bottom-up rows unless negative.
  const qint64 fullHeight = doubledHeight < 0 ? -qint64(doubledHeight) : qint64(doubledHeight);
  // Example: a stored height of 64 gives 32 colour rows followed by 32 mask rows.
  const qint64 height = fullHeight / 2;
  const bool bottomUp = doubledHeight > 0;
  if (!WithinCaps(width, height)) return Fail(error, invalid);
  qint64 colours = 0;
  // Bit depths up to 8 have a palette. A count of 0 or above 2^bits means all of them: 4 bits with
  // 0 used gives 16 entries, 64 bytes.
  if (bits <= 8) colours = used == 0 || used > (1u << bits) ? (1 << bits) : used;
  // Rows are padded to 4 bytes. Width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32; its mask rows
  // take 4.
  const qint64 colourStride = (qint64(width) * bits + 31) / 32 * 4;
  const qint64 maskStride = (qint64(width) + 31) / 32 * 4;
  const qint64 paletteAt = headerSize;
  const qint64 colourAt = paletteAt + colours * 4;
  const qint64 maskAt = colourAt + colourStride * height;
  const qint64 needed = maskAt + maskStride * height;
  // Covers every read below. The caller has already checked that the entry lies inside b.
  if (needed > size) return Fail(error, invalid);
  const char *data = b.constData() + at;
  QImage image(int(width), int(height), QImage::Format_ARGB32);
  // A null image means the allocation failed.
  if (image.isNull()) return Fail(error, invalid);
  bool anyAlpha = false;
  // The alpha bytes count only if some pixel has nonzero alpha; otherwise they are treated as
  // opaque so the picture does not vanish.
  for (qint64 y = 0; y < height && bits == 32 && !anyAlpha; ++y)
    for (qint64 x = 0; x < width && !anyAlpha; ++x)
      anyAlpha = uchar(data[colourAt + y * colourStride + x * 4 + 3]) != 0;
  for (qint64 row = 0; row < height; ++row) {
    // Bottom-up data puts the first stored row at the bottom of the image.
    const qint64 y = bottomUp ? height - 1 - row : row;
    const uchar *colour = reinterpret_cast<const uchar *>(data + colourAt + row * colourStride);
    const uchar *mask = reinterpret_cast<const uchar *>(data + maskAt + row * maskStride);
    QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
    for (qint64 x = 0; x < width; ++x) {
      QRgb pixel = 0;
      if (bits == 32 || bits == 24) {
        const uchar *p = colour + x * (bits / 8);
        const int alpha = bits == 32 && anyAlpha ? p[3] : 255;
        pixel = qRgba(p[2], p[1], p[0], alpha);
      } else {
        // Indexes are packed from the high bit down. With 4 bits and x 3: bit 12, byte 1, shift 0,
        // so the low nibble. An index outside the palette leaves the pixel transparent black.
        const qint64 bit = x * bits;
        const int shift = int(8 - bits - bit % 8);
        const int index = (colour[bit / 8] >> shift) & ((1 << bits) - 1);
        if (index < colours) {
          const uchar *p = reinterpret_cast<const uchar *>(data + paletteAt + index * 4);
          pixel = qRgb(p[2], p[1], p[0]);
        }
      }
      // A set mask bit makes the pixel fully transparent, whatever its colour.
      if (mask[x / 8] & (0x80 >> (x % 8))) pixel = 0;
      line[x] = pixel;
    }
  }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The first image of an icon or cursor file.
QImage ReadIconFile(const QByteArray &b, QString *error) {
  const QString invalid = QStringLiteral("Invalid icon format");
  // Only the first 16-byte entry, at 6, is read: its data size at 14 and its offset at 18.
  if (!Inside(b, 0, 6)) return Fail(error, invalid);
  const int count = Le16(b, 4);
  if (count == 0 || !Inside(b, 6, 16)) return Fail(error, invalid);
  const qint64 size = Le32(b, 6 + 8);
  const qint64 offset = Le32(b, 6 + 12);
  if (!Inside(b, offset, size)) return Fail(error, invalid);
  // Entries stored as PNG go through Qt's PNG reader, given the entry's bytes only.
  if (size >= 8 && std::memcmp(b.constData() + offset, kPngSignature, 8) == 0)
    return ReadWithQt(b.mid(offset, size), "png", error);
  return ReadIconBitmap(b, offset, size, error);
}

void PutLe16(QByteArray &b, int value) {
  b.append(char(value & 0xff));
  b.append(char((value >> 8) & 0xff));
}
void PutLe32(QByteArray &b, quint32 value) {
  PutLe16(b, int(value & 0xffff));
  PutLe16(b, int(value >> 16));
}

// Composites onto opaque white for outputs without alpha.
QImage OverWhite(const QImage &picture) {
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, picture);
  return flat;
}

}  // namespace

QImage DecodePicture(const QByteArray &Bytes, QString *Error) {
  // The icon directory has no signature that SniffFormat knows, so its header is tested first.
  if (IsIconDirectory(Bytes)) return ReadIconFile(Bytes, Error);
  const QByteArray format = SniffFormat(Bytes);
  if (format.isEmpty()) return Fail(Error, QStringLiteral("Unknown picture format"));
  return ReadWithQt(Bytes, format, Error);
}

// Reads dimensions from headers only, without decoding. An unknown or implausible size gives an
// invalid QSize.
QSize ProbePictureSize(TPictureProbe Probe, const QByteArray &b) {
  qint64 width = 0;
  qint64 height = 0;
  switch (Probe) {
    case TPictureProbe::None:
    case TPictureProbe::Metafile:  // no metafile reader on this platform
      break;
    case TPictureProbe::Bitmap:
      // The file header (14) plus the info header (40). Width is at 18 and height at 22; a
      // negative height, meaning top-down, is made positive.
      if (Inside(b, 0, 14 + 40) && b.startsWith("BM")) {
        width = qint32(Le32(b, 18));
        const qint32 h = qint32(Le32(b, 22));
        height = h < 0 ? -qint64(h) : h;
      }
      break;
    case TPictureProbe::IconDirectory:
    case TPictureProbe::CursorDirectory: {
      // Takes the entry with the largest width, the earlier one on ties; a cursor directory
      // reports a square of that width.
      if (!Inside(b, 0, 6) || (Le16(b, 2) != 1 && Le16(b, 2) != 2)) break;
      const int count = Le16(b, 4);
      for (int i = 0; i < count && Inside(b, 6 + 16LL * i, 16); ++i) {
        const qint64 at = 6 + 16LL * i;
        // A width or height byte of 0 stands for 256.
        const int w = uchar(b[at]) == 0 ? 256 : uchar(b[at]);
        const int h = uchar(b[at + 1]) == 0 ? 256 : uchar(b[at + 1]);
        if (w > width) {
          width = w;
          height = Probe == TPictureProbe::IconDirectory ? h : w;
        }
      }
      break;
    }
    // Walks the segments after the start marker. 0xff is fill, 0xd9 ends, and the markers 0x01 and
    // 0xd0 to 0xd8 have no length. Only 0xc0 and 0xc2 give a size, with height at +5 and width at
    // +7.
    case TPictureProbe::Jpeg: {
      if (!Inside(b, 0, 2) || uchar(b[0]) != 0xff || uchar(b[1]) != 0xd8) break;
      qint64 at = 2;
      while (Inside(b, at, 2)) {
        if (uchar(b[at]) != 0xff) break;
        const uchar marker = uchar(b[at + 1]);
        if (marker == 0xff) {  // fill byte
          ++at;
          continue;
        }
        if (marker == 0xd9) break;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length
          at += 2;
          continue;
        }
        if (!Inside(b, at + 2, 2)) break;
        const int length = Be16(b, at + 2);
        if (length < 2) break;  // a length below its own two bytes would never advance
        if (marker == 0xc0 || marker == 0xc2) {
          if (Inside(b, at + 4, 5)) {
            height = Be16(b, at + 5);
            width = Be16(b, at + 7);
          }
          break;
        }
        // The length counts its own two bytes but not the marker's.
        at += 2 + length;
      }
      break;
    }
    case TPictureProbe::Gif:
      // The GIF logical screen size.
      if (Inside(b, 0, 10)) {
        width = Le16(b, 6);
        height = Le16(b, 8);
      }
      break;
    case TPictureProbe::Png:
      // PNG's IHDR chunk follows the signature, the length and the type: width at 16, height at
      // 20.
      if (Inside(b, 0, 24)) {
        width = Be32(b, 16);
        height = Be32(b, 20);
      }
      break;
  }
  // Be32 values can exceed int.
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return {};
  return QSize(int(width), int(height));
}

// GIF has its own writer. BMP and JPEG are flattened onto white, while PNG and TIFF keep alpha. A
// null picture or a failed write gives an empty array.
QByteArray EncodePicture(const QImage &Picture, TPictureFormat Format) {
  if (Picture.isNull()) return {};
  if (Format == TPictureFormat::Gif) return WriteGifPicture(Picture);
  QImage source = Picture;
  const char *name = "png";
  switch (Format) {
    case TPictureFormat::Bmp:
      name = "bmp";
      source = OverWhite(Picture);
      break;
    case TPictureFormat::Jpeg:
      name = "jpeg";
      source = OverWhite(Picture);
      break;
    case TPictureFormat::Tiff:
      name = "tiff";
      break;
    case TPictureFormat::Png:
    case TPictureFormat::Gif:
      break;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, name);
  if (!writer.write(source)) return {};
  return bytes;
}

// Writes a single-entry directory holding a 24-bit bitmap plus a 1-bit mask. Pictures are first
// scaled to fit 256 via IconSizeOf.
QByteArray MakeIconFile(const QImage &Picture, bool Cursor) {
  if (Picture.isNull()) return {};
  QImage picture = Picture.convertToFormat(QImage::Format_ARGB32);
  const QSize fitted = IconSizeOf(picture.size());
  if (fitted != picture.size())
    picture = picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const int width = picture.width();
  const int height = picture.height();
  const QImage colour = OverWhite(picture);
  const int colourStride = (width * 24 + 31) / 32 * 4;
  const int maskStride = (width + 31) / 32 * 4;
  // Example for 32x32: strides of 96 and 4 give 40 + 100 * 32 = 3240.
  const quint32 imageSize = quint32(40 + (colourStride + maskStride) * height);
  QByteArray b;
  PutLe16(b, 0);
  PutLe16(b, Cursor ? 2 : 1);
  PutLe16(b, 1);
  // The format stores 256 as 0.
  b.append(char(width == 256 ? 0 : width));
  b.append(char(height == 256 ? 0 : height));
  b.append(char(0));  // colour count: more than a palette holds
  b.append(char(0));
  // For a cursor these two words are the hot spot, written as 0, 0.
  PutLe16(b, Cursor ? 0 : 1);   // planes, or the hot spot's x
  PutLe16(b, Cursor ? 0 : 24);  // bits per pixel, or the hot spot's y
  PutLe32(b, imageSize);
  // The data starts after the 6-byte header and the single 16-byte entry.
  PutLe32(b, 6 + 16);
  // The bitmap header: the height counts the colour rows and the mask rows.
  PutLe32(b, 40);
  PutLe32(b, quint32(width));
  PutLe32(b, quint32(height * 2));
  // Planes 1, 24 bits, no compression, the data size, then four zero fields.
  PutLe16(b, 1);
  PutLe16(b, 24);
  PutLe32(b, 0);
  PutLe32(b, quint32((colourStride + maskStride) * height));
  PutLe32(b, 0);
  PutLe32(b, 0);
  PutLe32(b, 0);
  PutLe32(b, 0);
  // Colour rows are written bottom-up in BGR order; transparent areas carry white from OverWhite.
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(colourStride, '\0');
    const QRgb *line = reinterpret_cast<const QRgb *>(colour.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      row[x * 3] = char(qBlue(line[x]));
      row[x * 3 + 1] = char(qGreen(line[x]));
      row[x * 3 + 2] = char(qRed(line[x]));
    }
    b.append(row);
  }
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(maskStride, '\0');
    const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (qAlpha(line[x]) < 128) row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
    b.append(row);
  }
  return b;
}

QSize IconSizeOf(const QSize &Size) {
  const int longer = qMax(Size.width(), Size.height());
  // Example: 1000x500 gives 256x128. The minimum of 1 keeps 3000x1 at 256x1.
  if (longer <= 256) return Size;
  return QSize(qMax(1, int(qint64(Size.width()) * 256 / longer)),
               qMax(1, int(qint64(Size.height()) * 256 / longer)));
}

QString PictureMimeType(TPictureFormat Format) {
  switch (Format) {
    case TPictureFormat::Bmp:
      return QStringLiteral("image/bmp");
    case TPictureFormat::Gif:
      return QStringLiteral("image/gif");
    case TPictureFormat::Jpeg:
      return QStringLiteral("image/jpeg");
    case TPictureFormat::Png:
      return QStringLiteral("image/png");
    case TPictureFormat::Tiff:
      return QStringLiteral("image/tiff");
  }
  // Reached only for values outside the enumeration.
  return {};
}

}  // namespace corvina
