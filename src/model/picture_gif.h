// SPDX-License-Identifier: MIT
// GIF writing with giflib: one frame, a palette of at most 256 colours, 1-bit transparency.
#pragma once

#include <QByteArray>
#include <QImage>

namespace corvina {

// Picture as a GIF file. A picture of at most 255 colours keeps them exactly; otherwise the
// colours are mapped to the nearest of a fixed 6 x 7 x 6 cube. Pixels with alpha below 128
// take the transparent index. An empty array when the encoder fails.
QByteArray WriteGifPicture(const QImage &Picture);

}  // namespace corvina
