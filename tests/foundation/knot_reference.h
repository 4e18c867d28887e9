// SPDX-License-Identifier: MIT
// Plain recursive reading and writing of knot text, step by step as the format is defined:
// the fast, non-recursive reader and writer must give exactly the same results.
#pragma once

#include "foundation/code_writer.h"
#include "foundation/knot.h"

namespace corvina::testing {

// Reads one knot tree from text by recursion, keeping one cursor m_p into m_t; Load gives both the
// tree and a malformed flag, and the tests compare these with the library's own reader.
class TReferenceReader {
 public:
  explicit TReferenceReader(QStringView Text) : m_t(Text) {}

  // Loads into Knot; returns whether the text was malformed.
  bool Load(TKnot &Knot) {
    Knot.Clear();
    // An empty text counts as malformed and leaves Knot cleared.
    if (m_t.isEmpty()) return true;
    SkipSpace();
    if (End() || C() != u'<') return true;
    qsizetype q = m_p + 1;
    while (q < m_t.size() && IsSpace(m_t[q])) ++q;
    // A '<' followed, after optional whitespace, by '?' starts a declaration: the cursor passes
    // the '?', then the next '>', and stops on the next '<'; running out of text at any of these
    // is malformed.
    if (q < m_t.size() && m_t[q] == u'?') {
      m_p = q;
      for (char16_t c : {u'?', u'>', u'<'}) {
        while (!End() && C() != c) ++m_p;
        if (End()) return true;
      }
    }
    bool ok = ReadKnot(Knot);
    SkipSpace();
    // Malformed when the root failed or when anything but whitespace follows it.
    return !ok || !End();
  }

 private:
  static bool IsSpace(QChar c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
  static bool EndsToken(QChar c) {
    return IsSpace(c) || c == u'"' || c == u'/' || c == u'<' || c == u'=' || c == u'>';
  }
  bool End() const { return m_p >= m_t.size(); }
  QChar C() const { return m_t[m_p]; }
  void SkipSpace() {
    while (!End() && IsSpace(C())) ++m_p;
  }

  // Entered with m_p on the knot's '<'. The first loop reads the head: the first token becomes the
  // name and later tokens become parameters. "/>" returns at once; '>' goes on to the body loop,
  // which reads subs until the matching close tag.
  bool ReadKnot(TKnot &Knot) {
    bool ok = true;
    while (true) {
      // Steps over the '<' on the first pass, and later over the single character that ended the
      // previous token.
      if (!End()) ++m_p;
      SkipSpace();
      // A '<' inside a head, or the end of text, makes it malformed; the knot keeps what it has so
      // far and gets no body.
      if (End() || C() == u'<') {
        ok = false;
        break;
      }
      qsizetype start = m_p;
      while (!End() && !EndsToken(C())) ++m_p;
      QString token = m_t.mid(start, m_p - start).toString();
      if (Knot.Name().isEmpty()) {
        if (!token.isEmpty())
          Knot.SetName(token);
        else
          ok = false;
      } else if (!token.isEmpty()) {
        TKnotParam *param = Knot.AddParam(token);
        if (!End() && C() == u'=') {
          ++m_p;
          qsizetype value = m_p;
          bool inside = false;
          int quotes = 0, ampersands = 0;
          // Quotes toggle 'inside', and only outside them do whitespace, '/' or '>' end the value.
          // For a="b c"/ the value is "b c" with quotes = 2, which becomes b c with quotes = 0
          // below.
          for (; !End(); ++m_p) {
            QChar c = C();
            if (c == u'"') {
              inside = !inside;
              ++quotes;
            } else if (c == u'&') {
              ++ampersands;
            } else if (!inside && (IsSpace(c) || c == u'/' || c == u'>')) {
              break;
            }
          }
          // An unclosed quote runs the value to the end of the text.
          if (inside) ok = false;
          QStringView text = m_t.mid(value, m_p - value);
          if (!text.isEmpty()) {
            if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') {
              text = text.mid(1, text.size() - 2);
              quotes -= 2;
            }
            // An empty value, as in Key=, leaves the parameter without one.
            param->SetString(TXmlCodeWriter::DecodeValue(text, quotes, ampersands));
          }
        }
      }
      if (End()) continue;
      if (C() == u'/') {
        ++m_p;
        SkipSpace();
        if (End()) return false;
        if (C() == u'>') {
          ++m_p;
          return ok;
        }
        // A '/' not followed by '>' is malformed; when a '<' follows, the knot ends with no body,
        // otherwise the head goes on.
        ok = false;
        if (C() == u'<') return ok;
        continue;
      }
      if (C() == u'>') {
        ++m_p;
        break;
      }
    }
    while (true) {
      SkipSpace();
      if (End()) return false;
      // Text between tags is malformed and is passed over.
      if (C() != u'<') {
        ok = false;
        while (!End() && C() != u'<') ++m_p;
        if (End()) return ok;
      }
      qsizetype q = m_p + 1;
      while (q < m_t.size() && IsSpace(m_t[q])) ++q;
      // A close tag may have whitespace after "</" but must be the exact name followed directly by
      // '>'. For name a, "</ a>" closes and "</a >" does not.
      if (q < m_t.size() && m_t[q] == u'/') {
        ++q;
        while (q < m_t.size() && IsSpace(m_t[q])) ++q;
        qsizetype n = Knot.Name().size();
        if (m_t.mid(q).startsWith(Knot.Name()) && q + n < m_t.size() && m_t[q + n] == u'>') {
          // Anything up to the next '<' after a matching close tag is passed over without being
          // called malformed.
          m_p = q + n + 1;
          while (!End() && C() != u'<') ++m_p;
          return ok;
        }
        // A close tag that does not match is malformed and is then read as if it opened a sub.
        ok = false;
      }
      if (!ReadKnot(*Knot.AddKnot(QString()))) ok = false;
    }
  }

  // A view, not a copy, so the text must outlive the reader.
  QStringView m_t;
  qsizetype m_p = 0;
};

// Writes Knot and its subs recursively, switching W's indentation and line breaks by each knot's
// effective options and putting W's own switches back at the end.
inline void ReferenceWrite(const TKnot &Knot, TCodeWriter &W) {
  uint16_t options = Knot.EffectiveOptions();
  bool indent = W.IndentOn(), lineBreaks = W.LineBreaksOn();
  W.SetIndentOn(!(options & koNoIndent));
  W.SetLineBreaksOn(!(options & koNoLineBreaks));
  auto params = [&] {
    for (TKnotParam *p = Knot.FirstParam(); p; p = p->NextParam()) {
      if (p->Kind() == pkNone) {
        W.WriteParamName(p->Name());
        continue;
      }
      QString value = p->AsString();
      bool quotes = false;
      if (p->Kind() == pkString) {
        auto encoded = TXmlCodeWriter::EncodeValue(value, options & koRaw);
        value = encoded.Text;
        quotes = encoded.NeedsQuotes;
      }
      // Unquoted only under koUnquoted and when the encoding needs no quotes; a stream value never
      // asks for quotes.
      if (!quotes && (options & koUnquoted))
        W.WriteParamUnquoted(p->Name(), value);
      else
        W.WriteParamQuoted(p->Name(), value);
    }
  };
  auto subs = [&] {
    W.NewLine();
    W.Indent();
    for (TKnot *s = Knot.FirstKnot(); s; s = s->NextKnot())
      if (!((options & koSkipEmpty) && s->IsEmpty())) ReferenceWrite(*s, W);
    W.Unindent();
  };
  // Picks one of four tag shapes from whether the knot has parameters and whether it has subs.
  if (!Knot.FirstParam() && !Knot.FirstSub()) {
    W.EmptyTag(Knot.Name());
  } else if (!Knot.FirstSub()) {
    W.BeginTag(Knot.Name());
    params();
    W.EndEmptyTag();
  } else if (!Knot.FirstParam()) {
    W.OpenTag(Knot.Name());
    subs();
    W.CloseTag(Knot.Name());
  } else {
    W.BeginTag(Knot.Name());
    params();
    W.EndTagHead();
    subs();
    W.CloseTag(Knot.Name());
  }
  if (Knot.Parent()) {
    auto *next = static_cast<const TKnot *>(Knot.Next());
    // The next sibling's koSameLine is checked even when koSkipEmpty will leave that sibling out.
    if (!next || !(next->EffectiveOptions() & koSameLine)) W.NewLine();
  }
  // Restored here, so the parent's switches apply again to its own close tag.
  W.SetIndentOn(indent);
  W.SetLineBreaksOn(lineBreaks);
}

}  // namespace corvina::testing
