// SPDX-License-Identifier: MIT
// Reading knot text into a knot tree: lenient, never raising, without recursion.
#include <cstring>
#include <vector>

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

}  // namespace

// One pass over the text. Whether any knot failed is kept in one flag: a failure only ever
// passes up to the knot that the text is loaded into, and never changes where reading goes.
class TKnotReader {
 public:
  explicit TKnotReader(QStringView Text)
      : m_p(Text.data()), m_end(Text.data() + Text.size()) {}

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
    while (m_p < m_end && Is(*m_p, kSpace)) ++m_p;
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
    TKnot *knot = &Root;
    while (true) {
      if (knot) {
        if (ReadHead(*knot)) open.push_back(knot);
        knot = nullptr;
        if (open.empty()) return;
      }
      knot = ReadContent(*open.back());
      if (!knot) {
        open.pop_back();
        if (open.empty()) return;
      }
    }
  }

  // Reads the tag head from its "<". Returns true when content follows, false when the knot
  // is finished.
  bool ReadHead(TKnot &Knot) {
    while (true) {
      if (m_p < m_end) ++m_p;  // the "<", or the character that ended the previous token
      SkipSpace();
      if (m_p == m_end || *m_p == u'<') {
        m_failed = true;
        return true;
      }
      const QChar *token = m_p;
      while (m_p < m_end && !Is(*m_p, kTokenEnd)) ++m_p;
      if (Knot.m_name.isEmpty()) {
        if (m_p != token) Knot.m_name = Intern(token, m_p);
        else m_failed = true;
      } else if (m_p != token) {
        TKnotParam *param = Knot.AppendParam(Intern(token, m_p));
        if (m_p < m_end && *m_p == u'=') ReadValue(*param);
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
  void ReadValue(TKnotParam &Param) {
    ++m_p;
    const QChar *value = m_p;
    bool inside = false;
    int quotes = 0;
    int ampersands = 0;
    for (; m_p < m_end; ++m_p) {
      char16_t c = m_p->unicode();
      if (c >= 128) continue;
      if (c == u'"') {
        inside = !inside;
        ++quotes;
      } else if (c == u'&') {
        ++ampersands;
      } else if (!inside && (kClasses.Class[c] & kValueEnd)) {
        break;
      }
    }
    if (inside) m_failed = true;
    QStringView text(value, m_p);
    if (text.isEmpty()) return;
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
      text = text.sliced(1, text.size() - 2);
      quotes -= 2;
    }
    Param.m_kind = pkString;
    if (quotes <= 0 && ampersands == 0) Param.m_string = text.toString();
    else DecodeValueTo(text, quotes, ampersands, Param.m_string);
  }

  // Reads content of Knot up to the next tag. Returns the new sub that the tag opens (its
  // head still to read), or null when Knot is finished.
  TKnot *ReadContent(TKnot &Knot) {
    while (true) {
      SkipSpace();
      if (m_p == m_end) {
        m_failed = true;
        return nullptr;
      }
      if (*m_p != u'<') {
        m_failed = true;  // text between tags is dropped
        if (!SkipTo(u'<')) return nullptr;
      }
      if (IsEndTag(Knot.m_name)) {
        SkipTo(u'<');
        return nullptr;
      }
      auto *sub = new TKnot;
      sub->SetParent(&Knot);
      return sub;
    }
  }

  // At a "<": whether "</Name>" follows (with optional whitespace after "<" and "/"); if so
  // steps over it. Any other end tag marks the text malformed.
  bool IsEndTag(const QString &Name) {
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

  // Names repeat throughout a document: a small cache lets the knots and parameters of the
  // same name share one string.
  QString Intern(const QChar *Begin, const QChar *End) {
    qsizetype n = End - Begin;
    size_t hash = size_t(n) * 31 + Begin[0].unicode() * 7 + Begin[n - 1].unicode() +
                  Begin[n / 2].unicode() * 131;
    QString &slot = m_names[hash % kNameSlots];
    if (slot.size() != n || std::memcmp(slot.constData(), Begin, n * sizeof(QChar)) != 0)
      slot = QString(Begin, n);
    return slot;
  }

  static constexpr size_t kNameSlots = 256;
  const QChar *m_p;
  const QChar *m_end;
  bool m_failed = false;
  QString m_names[kNameSlots];
};

void TKnot::LoadFromText(QStringView Text) {
  Clear();
  if (Text.isEmpty() || !TKnotReader(Text).Read(*this)) m_state |= m_stateCorrupt;
}

}  // namespace corvina
