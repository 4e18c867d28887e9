// SPDX-License-Identifier: MIT
// Reading knot text into a knot tree: lenient, never raising, without recursion.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <new>
#include <vector>

#include "foundation/char_scan.h"
#include "foundation/knot.h"
#include "foundation/value_codec.h"

namespace corvina {

namespace {

// Character classes of the ASCII range; every other character is ordinary.
enum : uint8_t {
  kSpace = 1,     // TAB, LF, CR, space
  kTokenEnd = 2,  // whitespace, double quote, "/", "<", "=", ">"
  kValueEnd = 4,  // whitespace, "/", ">" (outside double quotes)
};

constexpr auto kClasses = [] {
  struct Table {
    uint8_t Class[128] = {};
  } t;
  for (char c : {'\t', '\n', '\r', ' '}) t.Class[int(c)] = kSpace | kTokenEnd | kValueEnd;
  for (char c : {'"', '<', '='}) t.Class[int(c)] = kTokenEnd;
  for (char c : {'/', '>'}) t.Class[int(c)] = kTokenEnd | kValueEnd;
  return t;
}();

inline bool Is(QChar c, uint8_t Class) {
  char16_t u = c.unicode();
  return u < 128 && (kClasses.Class[u] & Class);
}

// The first character at or after P that may matter inside a value: one of TAB, LF, CR,
// space, double quote, "&", "/", ">" (the set searched for is wider, every code up to "&";
// callers look at what they find).
inline const QChar *FindValueMark(const QChar *P, const QChar *End) {
  return FindAtMostOr<u'&', u'/', u'>'>(P, End);
}

// The first double quote or "&" at or after P: inside double quotes nothing else matters.
inline const QChar *FindQuoteMark(const QChar *P, const QChar *End) {
#ifdef __SSE2__
  const __m128i quote = _mm_set1_epi16(u'"');
  const __m128i ampersand = _mm_set1_epi16(u'&');
  for (; End - P >= 8; P += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(P));
    __m128i marks = _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, ampersand));
    if (int mask = _mm_movemask_epi8(marks)) return P + __builtin_ctz(unsigned(mask)) / 2;
  }
#endif
  for (; P < End; ++P)
    if (*P == u'"' || *P == u'&') return P;
  return End;
}

}  // namespace

// One pass over the text. Whether any knot failed is kept in one flag: a failure only ever
// passes up to the knot that the text is loaded into, and never changes where reading goes.
class TKnotReader {
 public:
  explicit TKnotReader(TKnot::TSource *Source)
      : m_source(Source),
        m_p(Source->Text.constData()),
        m_end(Source->Text.constData() + Source->Text.size()) {}

  // Returns false when the text is malformed.
  bool Read(TKnot &Root) {
    SkipSpace();
    if (m_p == m_end || *m_p != u'<') return false;
    if (!SkipDeclaration()) return false;
    ReadKnot(Root);
    SkipSpace();
    return !m_failed && m_p == m_end;
  }

 private:
  void SkipSpace() {
    const QChar *p = m_p;
    while (p < m_end && Is(*p, kSpace)) ++p;
    m_p = p;
  }

  // Moves to the next occurrence of C at or after the current position, or to the end.
  bool SkipTo(char16_t C) {
    while (m_p < m_end && m_p->unicode() != C) ++m_p;
    return m_p < m_end;
  }

  // At a "<": a declaration "<?...?...>" is stepped over up to the next "<".
  bool SkipDeclaration() {
    const QChar *q = m_p + 1;
    while (q < m_end && Is(*q, kSpace)) ++q;
    if (q == m_end || *q != u'?') return true;
    m_p = q;
    return SkipTo(u'?') && SkipTo(u'>') && SkipTo(u'<');
  }

  // Knots whose content is being read form the stack; the text below the top one is read
  // by the content loop, and each tag it meets either closes the top or opens a sub.
  void ReadKnot(TKnot &Root) {
    std::vector<TKnot *> open;
    bool content = ReadHead();
    Root.m_name.SetSlice(m_name);
    if (!m_pending.empty()) {
      Root.m_paramBlock = static_cast<TKnotParam *>(::operator new(ParamsSize()));
      MakeParams(Root, Root.m_paramBlock);
    }
    if (content) open.push_back(&Root);
    while (!open.empty()) {
      TKnot &knot = *open.back();
      if (!ReadContent(knot)) {
        open.pop_back();
        continue;
      }
      content = ReadHead();
      TKnot *sub = MakeKnot(knot);
      if (content) open.push_back(sub);
    }
  }

  // The name and parameters of the head being read; the knot is made when the head is
  // complete, in one allocation with its parameters.
  struct PendingParam {
    const QChar *Name;
    const QChar *Value;  // the value as it stands in the text (null: no value)
    qsizetype NameSize;
    qsizetype ValueSize;
    qsizetype Decoded;  // index in m_decoded of the value decoded, or -1 for the value as is
  };

  size_t ParamsSize() const { return m_pending.size() * sizeof(TKnotParam); }

  TKnot *MakeKnot(TKnot &Parent) {
    // TKnot's operator delete frees the whole allocation, parameters included.
    void *memory = ::operator new(sizeof(TKnot) + ParamsSize());
    auto *knot = ::new (memory) TKnot;
    knot->m_name.SetSlice(m_name);
    if (!m_pending.empty()) {
      knot->m_state |= TKnot::m_stateInlineParams;
      MakeParams(*knot,
                 reinterpret_cast<TKnotParam *>(static_cast<char *>(memory) + sizeof(TKnot)));
    }
    knot->SetSource(m_source);
    knot->SetParent(&Parent);
    return knot;
  }

  void MakeParams(TKnot &Knot, TKnotParam *Block) {
    Knot.m_paramBlock = Block;
    if (m_decoded.empty()) Knot.m_state |= TKnot::m_stateParamsPlain;
    for (const PendingParam &pending : m_pending) {
      QStringView name(pending.Name, pending.NameSize);
      // Made by constructors only: the fresh memory is written, never read first.
      TKnotParam *param;
      if (pending.Decoded >= 0)
        param = new (Block++) TKnotParam(&Knot, name, std::move(m_decoded[pending.Decoded]));
      else if (pending.Value)
        param =
            new (Block++) TKnotParam(&Knot, name, QStringView(pending.Value, pending.ValueSize));
      else
        param = new (Block++) TKnotParam(&Knot, name);
      Knot.LinkParam(param);
    }
    m_pending.clear();
    m_decoded.clear();
  }

  // Reads the tag head from its "<" into m_name and m_pending. Returns true when content
  // follows, false when the knot is finished.
  bool ReadHead() {
    m_name = QStringView();
    while (true) {
      if (m_p < m_end) ++m_p;  // the "<", or the character that ended the previous token
      SkipSpace();
      if (m_p == m_end || *m_p == u'<') {
        m_failed = true;
        return true;
      }
      const QChar *token = m_p;
      const QChar *p = token;
      while (p < m_end && !Is(*p, kTokenEnd)) ++p;
      m_p = p;
      if (m_name.isEmpty()) {
        if (m_p != token)
          m_name = QStringView(token, m_p);
        else
          m_failed = true;
      } else if (m_p != token) {
        m_pending.push_back({token, nullptr, m_p - token, 0, -1});
        if (m_p < m_end && *m_p == u'=') ReadValue(m_pending.back());
      }
      if (m_p == m_end) continue;
      if (*m_p == u'/') {
        ++m_p;
        SkipSpace();
        if (m_p == m_end) {
          m_failed = true;
          return false;
        }
        if (*m_p == u'>') {
          ++m_p;
          return false;
        }
        m_failed = true;
        if (*m_p == u'<') return false;
        continue;
      }
      if (*m_p == u'>') {
        ++m_p;
        return true;
      }
    }
  }

  // At the "=" after a parameter name.
  void ReadValue(PendingParam &Param) {
    const QChar *value = ++m_p;
    if (ReadPlainValue(Param, value)) return;
    const QChar *p = value;  // a local cursor: the loop is the hottest of the reader
    bool inside = false;
    int quotes = 0;
    int ampersands = 0;
    for (; (p = inside ? FindQuoteMark(p, m_end) : FindValueMark(p, m_end)) < m_end; ++p) {
      char16_t c = p->unicode();
      if (c == u'"') {
        inside = !inside;
        ++quotes;
      } else if (c == u'&') {
        ++ampersands;
      } else if (!inside && IsValueEnd(c)) {
        break;
      }
    }
    m_p = p;
    if (inside) m_failed = true;
    QStringView text(value, p);
    if (text.isEmpty()) return;
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
      text = text.sliced(1, text.size() - 2);
      quotes -= 2;
    }
    if (quotes < 2 && ampersands == 0) {
      Param.Value = text.data();
      Param.ValueSize = text.size();
    } else {
      Param.Decoded = qsizetype(m_decoded.size());
      DecodeValueTo(text, quotes, ampersands, m_decoded.emplace_back());
    }
  }

  static bool IsValueEnd(char16_t C) { return C < 128 && (kClasses.Class[C] & kValueEnd); }

  // The common values, found without the general loop: plain text up to its end, or plain
  // text in double quotes followed by the end. Anything else (quotes or "&" within, a value
  // at the end of the text) is left to the general loop.
  bool ReadPlainValue(PendingParam &Param, const QChar *Value) {
    const QChar *p = Value;
    bool quoted = p < m_end && *p == u'"';
    if (quoted) {
      p = FindQuoteMark(p + 1, m_end);
      if (p == m_end || *p != u'"') return false;
      ++p;
      if (p == m_end || !IsValueEnd(p->unicode())) return false;
    } else {
      p = FindValueMark(p, m_end);
      if (p == m_end || !IsValueEnd(p->unicode())) return false;
    }
    m_p = p;
    if (quoted) {
      Param.Value = Value + 1;
      Param.ValueSize = p - Value - 2;
    } else if (p != Value) {
      Param.Value = Value;
      Param.ValueSize = p - Value;
    }
    return true;
  }

  // Reads content of Knot up to the next tag. Returns true at a "<" that opens a sub, false
  // when Knot is finished.
  bool ReadContent(TKnot &Knot) {
    SkipSpace();
    if (m_p == m_end) {
      m_failed = true;
      return false;
    }
    if (*m_p != u'<') {
      m_failed = true;  // text between tags is dropped
      if (!SkipTo(u'<')) return false;
    }
    if (IsEndTag(Knot.m_name.View())) {
      SkipTo(u'<');
      return false;
    }
    return true;
  }

  // At a "<": whether "</Name>" follows (with optional whitespace after "<" and "/"); if so
  // steps over it. Any other end tag marks the text malformed.
  bool IsEndTag(QStringView Name) {
    const QChar *q = m_p + 1;
    while (q < m_end && Is(*q, kSpace)) ++q;
    if (q == m_end || *q != u'/') return false;
    ++q;
    while (q < m_end && Is(*q, kSpace)) ++q;
    qsizetype n = Name.size();
    if (m_end - q > n && QStringView(q, n) == Name && q[n] == u'>') {
      m_p = q + n + 1;
      return true;
    }
    m_failed = true;
    return false;
  }

  TKnot::TSource *m_source;  // every knot read holds it: its name is a slice
  const QChar *m_p;
  const QChar *m_end;
  bool m_failed = false;
  QStringView m_name;
  std::vector<PendingParam> m_pending;
  std::vector<QString> m_decoded;
};

void TKnot::LoadFromText(const QString &Text) {
  // Held first: Text might live in what Clear frees. Text over someone else's raw data is
  // copied, since the knots keep slices of it.
  auto *source = new TSource{Text};
  if (source->Text.capacity() == 0 && !source->Text.isEmpty())
    source->Text = QString(Text.constData(), Text.size());
  Clear();
  SetSource(source);
  if (source->Text.isEmpty() || !TKnotReader(source).Read(*this)) m_state |= m_stateCorrupt;
}

}  // namespace corvina
