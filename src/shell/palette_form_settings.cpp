// SPDX-License-Identifier: MIT
// The settings of the palette window.
#include "shell/palette_form_settings.h"

namespace corvina {

// Each sub is created with this group as its parent and starts true, so headings, captions and
// hints all show until the settings change them.
TPaletteFormSettings::TPaletteFormSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_showHeaders(new TBooleanProperty(this, QStringLiteral("ShowHeaders"), true)),
      m_showCaptions(new TBooleanProperty(this, QStringLiteral("ShowCaptions"), true)),
      m_showHints(new TBooleanProperty(this, QStringLiteral("ShowHints"), true)) {}

TPaletteFormSettings &PaletteFormSettings() {
  // A function-local static, built on the first call and without a parent.
  static TPaletteFormSettings settings(nullptr);
  return settings;
}

}  // namespace corvina
