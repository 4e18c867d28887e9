// SPDX-License-Identifier: MIT
// The settings of the palette window: the group "PaletteForm".
#pragma once

#include "foundation/property.h"

namespace corvina {

// Group headings, texts on the buttons and tooltips, each shown by default. The program has
// one group, created on first use without a parent; the settings tree attaches it after
// "Misc" and must detach it again before freeing the root, which would free its subs.
class TPaletteFormSettings : public TProperty {
 public:
  explicit TPaletteFormSettings(TProperty *Parent,
                                const QString &Name = QStringLiteral("PaletteForm"));

  TBooleanProperty &ShowHeaders() { return *m_showHeaders; }
  TBooleanProperty &ShowCaptions() { return *m_showCaptions; }
  TBooleanProperty &ShowHints() { return *m_showHints; }

 private:
  // Subs of the group, which owns them.
  TBooleanProperty *m_showHeaders;
  TBooleanProperty *m_showCaptions;
  TBooleanProperty *m_showHints;
};

// The program's one "PaletteForm" group.
TPaletteFormSettings &PaletteFormSettings();

}  // namespace corvina
