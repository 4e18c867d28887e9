// SPDX-License-Identifier: MIT
// The switch of the editor's sounds: the settings group "Sounds".
#pragma once

#include "foundation/property.h"

namespace corvina {

// The group "Sounds" with one boolean "Enabled" (on by default). The program has one,
// created on first use without a parent; the settings tree attaches it under "Sheet" and
// must detach it again before freeing that group, since the group would free its subs.
class TSoundsSettings : public TProperty {
 public:
  explicit TSoundsSettings(TProperty *Parent, const QString &Name = QStringLiteral("Sounds"));

  TBooleanProperty &Enabled() { return *m_enabled; }

 private:
  // A sub of the group, which owns it.
  TBooleanProperty *m_enabled;
};

// The program's one "Sounds" group.
TSoundsSettings &SoundsSettings();

}  // namespace corvina
