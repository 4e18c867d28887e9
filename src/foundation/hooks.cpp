// SPDX-License-Identifier: MIT
// The registry of upward hooks: the list of seams linked into the program.
#include "foundation/hooks.h"

#include <vector>

namespace corvina {

namespace {

// Function-local, so seams defined at namespace scope in any library may join it while the
// program's statics are being constructed.
std::vector<const THookSeamBase *> &Seams() {
  static std::vector<const THookSeamBase *> seams;
  return seams;
}

}  // namespace

THookSeamBase::THookSeamBase(const char *Name) : m_name(Name) { Seams().push_back(this); }

QStringList MissingHooks() {
  QStringList names;
  for (const THookSeamBase *seam : Seams())
    if (!seam->Installed()) names.append(QString::fromLatin1(seam->Name()));
  return names;
}

}  // namespace corvina
