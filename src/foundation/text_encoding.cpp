// SPDX-License-Identifier: MIT
// Byte-order marks and the conversions between stored bytes and text.
#include "foundation/text_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace corvina {

namespace {

bool StartsWith(const QByteArray &Bytes, std::initializer_list<unsigned char> Mark) {
  if (Bytes.size() < qsizetype(Mark.size())) return false;
  qsizetype i = 0;
  for (unsigned char c : Mark)
    if (static_cast<unsigned char>(Bytes[i++]) != c) return false;
  return true;
}

// The text after the mark, as it stands: a second mark is text too (U+FEFF), not skipped.
QString Decode(QStringConverter::Encoding Encoding, QByteArrayView Bytes) {
  QStringDecoder decoder(
      Encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(Bytes);
}

}  // namespace

QString DecodeText(const QByteArray &Bytes) {
  if (StartsWith(Bytes, {0xEF, 0xBB, 0xBF}))
    return Decode(QStringConverter::Utf8, QByteArrayView(Bytes).sliced(3));
  // A lone trailing byte of UTF-16 text becomes U+FFFD.
  if (StartsWith(Bytes, {0xFF, 0xFE}))
    return Decode(QStringConverter::Utf16LE, QByteArrayView(Bytes).sliced(2));
  if (StartsWith(Bytes, {0xFE, 0xFF}))
    return Decode(QStringConverter::Utf16BE, QByteArrayView(Bytes).sliced(2));
  return QString::fromUtf8(Bytes);
}

QByteArray EncodeText(QStringView Text, TTextEncoding Encoding) {
  switch (Encoding) {
    case TTextEncoding::Ansi:
      return Text.toUtf8();
    case TTextEncoding::Utf8:
      return QByteArray("\xEF\xBB\xBF") + Text.toUtf8();
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
      bool little = Encoding == TTextEncoding::Utf16LE;
      QByteArray bytes;
      bytes.resize(2 + Text.size() * 2);
      char *out = bytes.data();
      *out++ = little ? char(0xFF) : char(0xFE);
      *out++ = little ? char(0xFE) : char(0xFF);
      // Code units go out as they are, so unpaired surrogates survive UTF-16 files.
      for (QChar c : Text) {
        char16_t u = c.unicode();
        *out++ = char(little ? u & 0xFF : u >> 8);
        *out++ = char(little ? u >> 8 : u & 0xFF);
      }
      return bytes;
    }
  }
  return {};
}

}  // namespace corvina
