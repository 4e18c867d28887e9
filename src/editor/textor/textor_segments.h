// SPDX-License-Identifier: MIT
// Walking the portions of one row: each piece of a portion that lies in the row.
#pragma once

#include "editor/textor/textor_paragraph.h"

namespace corvina {

// Calls Visit(portion, index, count) for the positions of the row in order; Visit returns
// false to stop.
template <class Visit>
void ForEachSegment(const TRow *Row, Visit &&Visitor) {
  const TTextPosition start = Row->GetStart();
  const TTextPosition end = Row->GetEnd();
  TPortion *p = start.Portion;
  int index = start.Offset;
  while (p && !(p == end.Portion && index == end.Offset)) {
    const int count = (p == end.Portion ? end.Offset : p->Length) - index;
    if (count > 0 && !Visitor(p, index, count)) return;
    if (p == end.Portion) return;
    p = p->Next;
    index = 0;
  }
}

}  // namespace corvina
