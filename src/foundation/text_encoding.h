// SPDX-License-Identifier: MIT
// Byte encodings of stored text: byte-order marks, UTF-8, UTF-16 and the fixed 8-bit page.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace corvina {

// Ansi is the encoding used when no byte-order mark is present or no encoding is given. This
// build fixes it to UTF-8 without a mark, so files written that way read back the same.
enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// Decodes bytes: EF BB BF is UTF-8, FF FE UTF-16 little-endian, FE FF UTF-16 big-endian (the
// mark is dropped); without a mark the bytes are taken as Ansi. Malformed sequences become
// U+FFFD as Qt's decoders do; nothing raises.
QString DecodeText(const QByteArray &Bytes);

// Encodes Text in Encoding, preceded by that encoding's byte-order mark (Ansi has none).
QByteArray EncodeText(QStringView Text, TTextEncoding Encoding);

}  // namespace corvina
