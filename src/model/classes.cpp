// SPDX-License-Identifier: MIT
// The process-wide registry of element classes and its framework groups.
#include "model/classes.h"

namespace corvina {

TClassesGroups &ClassesGroups() {
  static TClassesGroups registry = [] {
    TClassesGroups r;
    r.AddGroup();  // cgTextLevel
    r.AddGroup();  // cgCommentContent
    r.AddGroup();  // cgPathElements
    return r;
  }();
  return registry;
}

}  // namespace corvina
