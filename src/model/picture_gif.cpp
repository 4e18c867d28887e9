// SPDX-License-Identifier: MIT
// GIF writing with giflib (Qt reads GIF but writes none).
#include "model/picture_gif.h"

#include <gif_lib.h>

#include <QHash>
#include <vector>

namespace corvina {

namespace {

// giflib's output callback: it appends each chunk to the QByteArray handed to EGifOpen as UserData
// and reports the whole length as written, so a write never fails here.
int WriteToArray(GifFileType *gif, const GifByteType *data, int length) {
  static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
  return length;
}

// Rounds each channel to the cube's levels (red and blue 0..5, green 0..6) and orders them as the
// palette loop does; white gives r=5, g=6, b=5, so (5*7+6)*6+5 = 251, the last of the 252 cube
// entries.
int CubeIndex(QRgb pixel) {
  const int r = (qRed(pixel) * 5 + 127) / 255;
  const int g = (qGreen(pixel) * 6 + 127) / 255;
  const int b = (qBlue(pixel) * 5 + 127) / 255;
  return (r * 7 + g) * 6 + b;
}

}  // namespace

QByteArray WriteGifPicture(const QImage &Picture) {
  if (Picture.isNull()) return {};
  const QImage image = Picture.convertToFormat(QImage::Format_ARGB32);
  const int width = image.width();
  const int height = image.height();
  // GIF descriptors store width and height in 16 bits.
  if (width > 0xffff || height > 0xffff) return {};
  // The palette: exact when the picture has few colours, else the cube.
  std::vector<QRgb> palette;
  // Maps each opaque colour, with alpha forced to 255, to its palette index; it stops at 255
  // entries so that one index is left for transparency.
  QHash<QRgb, int> exact;
  bool transparent = false;
  bool fits = true;
  for (int y = 0; y < height; ++y) {
    const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (qAlpha(line[x]) < 128) {
        transparent = true;
        continue;
      }
      const QRgb colour = line[x] | 0xff000000u;
      if (fits && !exact.contains(colour)) {
        // On a 256th distinct colour the exact palette is dropped, but the scan goes on so that
        // transparent pixels are still detected.
        if (exact.size() == 255) {
          fits = false;
          continue;
        }
        exact.insert(colour, int(palette.size()));
        palette.push_back(colour);
      }
    }
  }
  if (!fits) {
    palette.clear();
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 7; ++g)
        for (int b = 0; b < 6; ++b) palette.push_back(qRgb(r * 255 / 5, g * 255 / 6, b * 255 / 5));
  }
  // One past the last colour: at most 255 for an exact palette, 252 for the cube. It is reserved
  // even when no pixel is transparent.
  const int transparentIndex = int(palette.size());
  // The colour map needs a power of two of at least 2; 3 colours plus the transparent slot give 4,
  // and the cube's 253 give 256. Unused entries stay black.
  int mapSize = 2;
  while (mapSize < transparentIndex + 1) mapSize *= 2;
  std::vector<GifColorType> colours(size_t(mapSize), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.size(); ++i)
    colours[i] = GifColorType{GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                              GifByteType(qBlue(palette[i]))};

  QByteArray bytes;
  int error = 0;
  GifFileType *gif = EGifOpen(&bytes, WriteToArray, &error);
  if (!gif) return {};
  EGifSetGifVersion(gif, true);  // the transparency extension needs the 89a format
  ColorMapObject *map = GifMakeMapObject(mapSize, colours.data());
  bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  // The graphics control extension is written only when some pixel has alpha below 128.
  if (ok && transparent) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.DelayTime = 0;
    control.TransparentColor = transparentIndex;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
  }
  // One non-interlaced frame covers the whole screen and uses the global map.
  ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<size_t>(width));
  for (int y = 0; ok && y < height; ++y) {
    const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (qAlpha(line[x]) < 128)
        row[size_t(x)] = GifPixelType(transparentIndex);
      else
        row[size_t(x)] =
            GifPixelType(fits ? exact.value(line[x] | 0xff000000u) : CubeIndex(line[x]));
    }
    ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
  }
  // The file is closed even after a failed write, and any failure yields an empty array.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? bytes : QByteArray();
}

}  // namespace corvina
