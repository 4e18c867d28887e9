// SPDX-License-Identifier: MIT
// Entity and raw forms of values, and the decoding that the reader applies to both.
#include "foundation/value_codec.h"

#include "foundation/char_scan.h"

namespace corvina {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

void AppendDecimalEntity(char16_t Code, QString &Out) {
  char16_t buffer[8];
  int n = 0;
  buffer[n++] = u'&';
  buffer[n++] = u'#';
  if (Code >= 10) buffer[n++] = char16_t(u'0' + Code / 10);
  buffer[n++] = char16_t(u'0' + Code % 10);
  buffer[n++] = u';';
  Out.append(QStringView(buffer, n));
}

// Finds the ";" that ends an entity starting at the "&" at Pos, or -1. NextSemi caches the
// last search (-2: none yet, -1: no ";" after it at all), so that the calls for one text,
// made with growing Pos, cost linear time in all.
qsizetype EntityEnd(QStringView Text, qsizetype Pos, qsizetype &NextSemi) {
  if (NextSemi >= 0 && NextSemi <= Pos) NextSemi = -2;  // behind us: search again
  if (NextSemi == -2) {
    NextSemi = Text.indexOf(u';', Pos + 1);
    if (NextSemi < 0) NextSemi = -1;
  }
  return NextSemi > Pos + 1 ? NextSemi : -1;
}

// The first character at or after P that the entity form may change or that needs quotes:
// the set searched for is wider (every code up to "/", and "<" and ">"), callers look closer.
inline const QChar *FindEntityMark(const QChar *P, const QChar *End) {
  return FindAtMostOr<u'/', u'<', u'>'>(P, End);
}

}  // namespace

void AppendHex(const QByteArray &Bytes, QString &Out) {
  qsizetype start = Out.size();
  Out.resize(start + Bytes.size() * 2);
  QChar *out = Out.data() + start;
  for (char b : Bytes) {
    auto u = static_cast<unsigned char>(b);
    *out++ = QChar(kHexDigits[u >> 4]);
    *out++ = QChar(kHexDigits[u & 15]);
  }
}

int EntityChar(QStringView Name) {
  if (Name.isEmpty()) return -1;
  if (Name[0] == u'#') {
    QStringView digits = Name.sliced(1);
    int base = 10;
    if (!digits.isEmpty() && (digits[0] == u'x' || digits[0] == u'X' || digits[0] == u'$')) {
      base = 16;
      digits = digits.sliced(1);
    }
    if (digits.isEmpty()) return -1;
    int value = 0;
    for (QChar c : digits) {
      int d =
          base == 16 ? HexDigit(c.unicode()) : (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1);
      if (d < 0) return -1;
      value = value * base + d;
      if (value > 0xFFFF) return -1;
    }
    return value;
  }
  if (Name == u"quot") return u'"';
  if (Name == u"lt") return u'<';
  if (Name == u"gt") return u'>';
  if (Name == u"amp") return u'&';
  return -1;
}

bool NeedsQuotes(QStringView Text, bool Raw) {
  const QChar *end = Text.data() + Text.size();
  for (const QChar *p = Text.data(); (p = FindEntityMark(p, end)) < end; ++p) {
    char16_t c = p->unicode();
    if (c == u' ' || c == u'/') return true;
    if (Raw && (c == u'\t' || c == u'\r' || c == u'\n' || c == u'>' || c == u'"')) return true;
  }
  return false;
}

bool EncodeEntitiesTo(QStringView Text, QString &Out) {
  bool quotes = false;
  const QChar *p = Text.data();
  const QChar *end = p + Text.size();
  const QChar *run = p;  // start of the characters not yet appended
  for (; (p = FindEntityMark(p, end)) < end; ++p) {
    char16_t c = p->unicode();
    if (c > u'>') continue;
    const char16_t *entity = nullptr;
    switch (c) {
      case u'"':
        entity = u"&quot;";
        break;
      case u'&':
        entity = u"&amp;";
        break;
      case u'<':
        entity = u"&lt;";
        break;
      case u'>':
        entity = u"&gt;";
        break;
      case u' ':
      case u'/':
        quotes = true;
        continue;
      default:
        if (c == 0 || c > 31) continue;
    }
    Out.append(QStringView(run, p));
    if (entity)
      Out.append(QStringView(entity));
    else
      AppendDecimalEntity(c, Out);
    run = p + 1;
  }
  Out.append(QStringView(run, end));
  return quotes;
}

bool EncodeRawTo(QStringView Text, QString &Out) {
  bool quotes = false;
  const QChar *p = Text.data();
  const QChar *end = p + Text.size();
  const QChar *run = p;
  qsizetype nextSemi = -2;
  for (; p < end; ++p) {
    char16_t c = p->unicode();
    switch (c) {
      case u' ':
      case u'\t':
      case u'\r':
      case u'\n':
      case u'/':
      case u'>':
        quotes = true;
        break;
      case u'"':
        quotes = true;
        Out.append(QStringView(run, p + 1));
        run = p;  // the quote goes out a second time with the next run
        break;
      case u'&': {
        // The reader decodes entities in every value, so an "&" that would read back as
        // one is escaped; any other "&" stays as written.
        qsizetype pos = p - Text.data();
        qsizetype semi = EntityEnd(Text, pos, nextSemi);
        if (semi >= 0 && EntityChar(Text.sliced(pos + 1, semi - pos - 1)) >= 0) {
          Out.append(QStringView(run, p));
          Out.append(QStringView(u"&amp;"));
          run = p + 1;
        }
        break;
      }
      default:
        break;
    }
  }
  Out.append(QStringView(run, end));
  return quotes;
}

void EncodeHtmlTo(QStringView Text, QString &Out) {
  Out.reserve(Out.size() + Text.size());
  for (QChar ch : Text) {
    char16_t c = ch.unicode();
    switch (c) {
      case u'"':
        Out.append(QStringView(u"&quot;"));
        break;
      case u'&':
        Out.append(QStringView(u"&amp;"));
        break;
      case u'<':
        Out.append(QStringView(u"&lt;"));
        break;
      case u'>':
        Out.append(QStringView(u"&gt;"));
        break;
      case u'\'':
        AppendDecimalEntity(c, Out);
        break;
      default:
        if (c >= 1 && c <= 31)
          AppendDecimalEntity(c, Out);
        else
          Out.append(ch);
    }
  }
}

void DecodeValueTo(QStringView Text, int QuoteCount, int AmpersandCount, QString &Out) {
  QString reduced;
  int pairs = QuoteCount / 2;
  if (pairs > 0) {
    // Adjacent quote pairs become one quote, walking from the end, until QuoteCount / 2
    // pairs are reduced. The result is built backwards into the tail of a buffer.
    qsizetype n = Text.size();
    reduced.resize(n);
    QChar *buffer = reduced.data();
    qsizetype w = n;
    qsizetype i = n - 1;
    while (i >= 0) {
      if (pairs > 0 && i > 0 && Text[i] == u'"' && Text[i - 1] == u'"') {
        buffer[--w] = u'"';
        i -= 2;
        --pairs;
      } else {
        buffer[--w] = Text[i--];
      }
    }
    reduced.remove(0, w);
    Text = reduced;
  }
  Out.reserve(Out.size() + Text.size());  // decoding never lengthens the text
  if (AmpersandCount <= 0) {
    Out.append(Text);
    return;
  }
  qsizetype nextSemi = -2;
  qsizetype run = 0;
  for (qsizetype i = Text.indexOf(u'&'); i >= 0; i = Text.indexOf(u'&', i + 1)) {
    qsizetype semi = EntityEnd(Text, i, nextSemi);
    if (semi < 0) continue;
    int c = EntityChar(Text.sliced(i + 1, semi - i - 1));
    if (c < 0) continue;
    Out.append(Text.sliced(run, i - run));
    Out.append(QChar(char16_t(c)));
    run = semi + 1;
    i = semi;
  }
  Out.append(Text.sliced(run));
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace corvina
