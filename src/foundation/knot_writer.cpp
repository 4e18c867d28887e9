// SPDX-License-Identifier: MIT
// Writing a knot tree as text through a code writer, without recursion.
#include <vector>

#include "foundation/code_writer.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/value_codec.h"

namespace corvina {

// Writes one knot and its subtree. Each knot is opened (its head and, with subs, a line
// break and one more level), then its subs are written in turn, then it is closed (the end
// tag and its trailing line break). An explicit stack of open knots replaces the recursion.
// A deferred knot is filled by the producer as it is opened and handed back once closed.
class TKnotWriter {
 public:
  TKnotWriter(TCodeWriter &Writer, TKnotProducer *Producer)
      : m_writer(Writer), m_producer(Producer) {}

  void Write(const TKnot &Root) {
    if (!Open(Root)) return;
    while (!m_stack.empty()) {
      Frame &top = m_stack.back();
      const TKnot *sub = top.NextSub;
      if (sub) top.NextSub = sub->NextKnot();
      // Skipping an empty sub still visits it through NextKnot, which marks it read.
      while (sub && top.SkipEmpty && IsEmptyCached(*sub)) {
        sub = top.NextSub;
        if (sub) top.NextSub = sub->NextKnot();
      }
      if (sub) {
        Open(*sub);
        continue;
      }
      Frame done = top;
      m_stack.pop_back();
      m_writer.Unindent();
      Piece(u"</", done.Knot->m_name.View(), u">");
      Close(*done.Knot, done);
      Finish(*done.Knot);
    }
  }

 private:
  struct Frame {
    const TKnot *Knot;
    const TKnot *NextSub;  // the next sub to write
    bool SavedIndent;
    bool SavedLineBreaks;
    bool SkipEmpty;
  };

  // Writes the head of Knot. Returns true when Knot has subs and stays open on the stack.
  bool Open(const TKnot &Knot) {
    if (Knot.IsDeferred()) Produce(const_cast<TKnot &>(Knot));
    uint16_t options = Knot.EffectiveOptions();
    Frame frame{&Knot, nullptr, m_writer.IndentOn(), m_writer.LineBreaksOn(),
                bool(options & koSkipEmpty)};
    m_writer.SetIndentOn(!(options & koNoIndent));
    m_writer.SetLineBreaksOn(!(options & koNoLineBreaks));
    const TKnot *first = Knot.FirstKnot();
    bool params = Knot.m_firstParam;
    if (!first) {
      if (params) {
        Piece(u"<", Knot.m_name.View(), {});
        WriteParams(Knot, options);
        m_writer.LineBuffer().append(QStringView(u"/>"));
      } else {
        Piece(u"<", Knot.m_name.View(), u"/>");
      }
      Close(Knot, frame);
      Finish(Knot);
      return false;
    }
    if (params) {
      Piece(u"<", Knot.m_name.View(), {});
      WriteParams(Knot, options);
      m_writer.LineBuffer().append(u'>');
    } else {
      Piece(u"<", Knot.m_name.View(), u">");
    }
    m_writer.NewLine();
    m_writer.Indent();
    frame.NextSub = first;
    m_stack.push_back(frame);
    return true;
  }

  // The producer fills the deferred knot now; its emptiness, if already worked out for the
  // tree (where it counted as holding something), is worked out again for what it holds.
  void Produce(TKnot &Knot) {
    if (!m_producer)
      throw EError(
          QStringLiteral("Cannot write: the knot \"%1\" has no producer").arg(Knot.Path()));
    m_producer->Produce(Knot);
    if (m_emptyKnown) MarkEmptiness(&Knot);
  }

  void Finish(const TKnot &Knot) {
    if (Knot.IsDeferred()) m_producer->Written(const_cast<TKnot &>(Knot));
  }

  // The line break after a knot, under its own switches, then the switches of its parent.
  void Close(const TKnot &Knot, const Frame &Saved) {
    if (Knot.Parent()) {
      auto *next = static_cast<const TKnot *>(Knot.Next());
      if (!next || !(next->EffectiveOptions() & koSameLine)) m_writer.NewLine();
    }
    m_writer.SetIndentOn(Saved.SavedIndent);
    m_writer.SetLineBreaksOn(Saved.SavedLineBreaks);
  }

  // The tag pieces and parameters go straight to the writer's buffer: the same text as
  // BeginTag, WriteParamQuoted and the like give, without a string per piece.
  void Piece(QStringView Before, QStringView Name, QStringView After) {
    QString &line = m_writer.LineBuffer();
    line.append(Before);
    line.append(Name);
    line.append(After);
  }

  void WriteParams(const TKnot &Knot, uint16_t Options) {
    bool raw = Options & koRaw;
    bool unquoted = Options & koUnquoted;
    QString &line = m_writer.LineBuffer();  // the head is on it: no indentation comes
    for (TKnotParam *p = Knot.m_firstParam; p; p = p->m_next) {
      p->m_read = true;
      line.append(u' ');
      line.append(p->m_name.View());
      if (p->m_kind == pkNone) continue;
      line.append(u'=');
      if (p->m_kind == pkString) {
        QStringView value = p->m_string.View();
        bool quotes = !unquoted || NeedsQuotes(value, raw);
        if (quotes) line.append(u'"');
        TXmlCodeWriter::EncodeValueTo(value, raw, line);
        if (quotes) line.append(u'"');
      } else {
        // Hexadecimal never needs quotes.
        if (!unquoted) line.append(u'"');
        AppendHex(p->m_kind == pkOwnStream ? p->m_stream : *p->m_borrowed, line);
        if (!unquoted) line.append(u'"');
      }
    }
  }

  // Emptiness of every knot of the tree, worked out once bottom-up on the first question,
  // so that nested knots with koSkipEmpty cost linear time in all.
  bool IsEmptyCached(const TKnot &Knot) {
    if (!m_emptyKnown) {
      MarkEmptiness(m_stack.front().Knot);
      m_emptyKnown = true;
    }
    return Knot.m_state & TKnot::m_stateEmpty;
  }

  static void MarkEmptiness(const TKnot *Top) {
    // Post-order: every knot after its subs.
    const TNode *n = Top;
    while (n->FirstSub()) n = n->FirstSub();
    while (n) {
      auto *knot = static_cast<const TKnot *>(n);
      bool empty = !knot->m_firstParam && !knot->IsDeferred();
      if (empty && knot->FirstSub()) {
        if (knot->EffectiveOptions() & koList) {
          empty = false;
        } else {
          for (const TNode *s = knot->FirstSub(); s && empty; s = s->Next())
            empty = static_cast<const TKnot *>(s)->m_state & TKnot::m_stateEmpty;
        }
      }
      if (empty)
        knot->m_state |= TKnot::m_stateEmpty;
      else
        knot->m_state &= ~TKnot::m_stateEmpty;
      if (n == Top) break;
      if (n->Next()) {
        n = n->Next();
        while (n->FirstSub()) n = n->FirstSub();
      } else {
        n = n->Parent();
      }
    }
  }

  TCodeWriter &m_writer;
  TKnotProducer *m_producer;
  std::vector<Frame> m_stack;
  bool m_emptyKnown = false;
};

void TKnot::WriteTo(TCodeWriter &Writer, TKnotProducer *Producer) const {
  TKnotWriter(Writer, Producer).Write(*this);
}

QString TKnot::SaveToText(TKnotProducer *Producer) const {
  TXmlCodeWriter writer;
  WriteTo(writer, Producer);
  return writer.TakeText();
}

}  // namespace corvina
