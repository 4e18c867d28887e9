// SPDX-License-Identifier: MIT
// Helpers of the knot tests: a compact dump of a tree, and tree comparison.
#pragma once

#include <QString>
#include <ostream>

#include "foundation/knot.h"

// Readable QString values in test failures.
inline void PrintTo(const QString &Text, std::ostream *Out) {
  *Out << '"' << Text.toStdString() << '"';
}

namespace corvina::testing {

// "name p q=<value>(sub sub)": parameters after the name, a value in angle brackets (stream
// values as hexadecimal), the subs in parentheses. Does not mark anything read.
inline QString Dump(const TKnot &Knot) {
  QString out;
  std::vector<std::pair<const TNode *, bool>> stack{{&Knot, false}};
  while (!stack.empty()) {
    auto [node, closing] = stack.back();
    stack.pop_back();
    if (closing) {
      out += u')';
      continue;
    }
    auto *knot = static_cast<const TKnot *>(node);
    if (!out.isEmpty() && !out.endsWith(u'(')) out += u' ';
    out += knot->Name();
    for (TKnotParam *p = knot->FirstParam(); p; p = p->NextParam()) {
      bool read = p->IsRead();
      out += u' ';
      out += p->Name();
      if (p->Kind() != pkNone) {
        out += QStringView(u"=<");
        out += p->AsString();
        out += u'>';
      }
      p->SetRead(read);
    }
    if (node->FirstSub()) {
      out += u'(';
      stack.push_back({node, true});
      for (TNode *s = node->LastSub(); s; s = s->Previous()) stack.push_back({s, false});
    }
  }
  return out;
}

}  // namespace corvina::testing
