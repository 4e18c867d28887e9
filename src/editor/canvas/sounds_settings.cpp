// SPDX-License-Identifier: MIT
// The switch of the editor's sounds.
#include "editor/canvas/sounds_settings.h"

namespace corvina {

TSoundsSettings::TSoundsSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_enabled(new TBooleanProperty(this, QStringLiteral("Enabled"), true)) {}

TSoundsSettings &SoundsSettings() {
  static TSoundsSettings settings(nullptr);
  return settings;
}

}  // namespace corvina
