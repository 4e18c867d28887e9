// SPDX-License-Identifier: MIT
// Encoding and decoding of parameter values in knot text, shared by the writers and the reader.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace corvina {

// Each function appends to Out. The encoders return whether the value needs quotes.
bool EncodeEntitiesTo(QStringView Text, QString &Out);
bool EncodeRawTo(QStringView Text, QString &Out);
bool NeedsQuotes(QStringView Text, bool Raw);
void EncodeHtmlTo(QStringView Text, QString &Out);
void DecodeValueTo(QStringView Text, int QuoteCount, int AmpersandCount, QString &Out);
// The value of one hexadecimal digit of either case, or -1.
int HexDigit(char16_t c);
// Two upper-case hexadecimal digits per byte, high digit first.
void AppendHex(const QByteArray &Bytes, QString &Out);

// The character that an entity name (the text between "&" and ";") stands for, or -1:
// "#" with a decimal number, or "#x"/"#X"/"#$" with a hexadecimal one, up to 65535; "quot",
// "lt", "gt" and "amp".
int EntityChar(QStringView Name);

}  // namespace corvina
