// SPDX-License-Identifier: MIT
// What must hold for any bytes given to the picture codec; shared by the fuzzer and ./test.
#pragma once

#include <QByteArray>
#include <string>

#include "model/picture_codec.h"

namespace corvina::testing {

// Decodes, probes with every probe and, for a decoded picture, writes it as an icon and
// decodes that again. Returns what failed, or an empty text.
inline std::string CheckPictureInput(const QByteArray &bytes) {
  for (TPictureProbe probe :
       {TPictureProbe::None, TPictureProbe::Bitmap, TPictureProbe::IconDirectory,
        TPictureProbe::CursorDirectory, TPictureProbe::Metafile, TPictureProbe::Jpeg,
        TPictureProbe::Gif, TPictureProbe::Png}) {
    const QSize size = ProbePictureSize(probe, bytes);
    if (!size.isEmpty() && (size.width() <= 0 || size.height() <= 0))
      return "a probe gave a negative size";
  }
  QString error;
  const QImage picture = DecodePicture(bytes, &error);
  if (picture.isNull()) return error.isEmpty() ? "a failed decoding said nothing" : "";
  if (picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide ||
      qint64(picture.width()) * picture.height() > kMaxPicturePixels)
    return "a decoded picture is past the caps";
  if (picture.format() != QImage::Format_ARGB32_Premultiplied)
    return "a decoded picture is not premultiplied ARGB";
  if (qint64(picture.width()) * picture.height() > 256 * 256) return "";
  for (bool cursor : {false, true}) {
    const QImage icon = DecodePicture(MakeIconFile(picture, cursor));
    if (icon.size() != IconSizeOf(picture.size()))
      return "an icon made of a picture does not decode";
  }
  return "";
}

}  // namespace corvina::testing
