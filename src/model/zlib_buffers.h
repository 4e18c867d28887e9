// SPDX-License-Identifier: MIT
// zlib streams of binary values: undo buffers and the program's own clipboard data.
#pragma once

#include <QByteArray>

namespace corvina {

// Bytes as one zlib stream (default level).
QByteArray ZlibCompress(const QByteArray &Bytes);

// The bytes of a zlib stream. False (Out emptied) when the stream is damaged, incomplete or
// would inflate past Cap bytes: data another program put on the clipboard is never trusted
// to be small.
bool ZlibDecompress(const QByteArray &Stream, qsizetype Cap, QByteArray &Out);

}  // namespace corvina
