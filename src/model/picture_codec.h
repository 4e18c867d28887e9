// SPDX-License-Identifier: MIT
// The picture codec: decoding for display, size probes, encoding, icon and cursor files.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace corvina {

// Decoded pictures are capped before any pixel buffer is allocated (docs/pictures.md): a
// side of at most kMaxPictureSide pixels and at most kMaxPicturePixels pixels in all.
constexpr int kMaxPictureSide = 32767;
constexpr qint64 kMaxPicturePixels = 32LL * 1024 * 1024;

// The formats the encoder writes.
enum class TPictureFormat { Bmp, Gif, Jpeg, Png, Tiff };

// How a value's size is read without decoding it.
enum class TPictureProbe { None, Bitmap, IconDirectory, CursorDirectory, Metafile, Jpeg, Gif, Png };

// The first frame of Bytes as Format_ARGB32_Premultiplied. Icon and cursor files (the first
// word 0, the second 1 or 2) are read here; BMP, GIF, JPEG, PNG and TIFF by Qt's readers,
// chosen by their signatures; anything else fails. On failure returns a null image and, when
// Error is given, says why. Never reads outside Bytes and never allocates past the caps.
QImage DecodePicture(const QByteArray &Bytes, QString *Error = nullptr);

// The picture's width and height as the probe reads them from the header, or an empty size
// when the header is missing, damaged or gives 0. Reads only within Bytes.
QSize ProbePictureSize(TPictureProbe Probe, const QByteArray &Bytes);

// Picture in Format with the encoder's default parameters; an empty array when the encoder
// fails. JPEG and BMP have no transparency: transparent pixels are drawn over white first.
QByteArray EncodePicture(const QImage &Picture, TPictureFormat Format);

// A single-image icon (or cursor with hot spot 0, 0) of Picture: a 24-bit colour bitmap of
// the picture drawn over white and a 1-bit mask that is clear where the picture is opaque
// (alpha of at least 128). A picture larger than 256 pixels is first scaled to fit 256 x 256.
QByteArray MakeIconFile(const QImage &Picture, bool Cursor);

// The size MakeIconFile gives a picture of Size: the longer side scaled to 256 when it is
// longer, the shorter in proportion but at least 1.
QSize IconSizeOf(const QSize &Size);

// The MIME type of a format ("image/png", ...).
QString PictureMimeType(TPictureFormat Format);

}  // namespace corvina
