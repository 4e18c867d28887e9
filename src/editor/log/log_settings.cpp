// SPDX-License-Identifier: MIT
// Which kinds of message reach the log.
#include "editor/log/log_settings.h"

#include "model/element_messages.h"

namespace corvina {

// Each boolean is created with this group as its parent and defaults to true.
TLogSettings::TLogSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_writeInformation(new TBooleanProperty(this, QStringLiteral("WriteInformation"), true)),
      m_writeHints(new TBooleanProperty(this, QStringLiteral("WriteHints"), true)),
      m_writeWarnings(new TBooleanProperty(this, QStringLiteral("WriteWarnings"), true)) {}

bool TLogSettings::Admits(uint8_t Kind) const {
  // Kinds with no setting of their own are always admitted, so kind 3 passes whatever the booleans
  // say.
  switch (Kind) {
    case mkInformation:
      return m_writeInformation->Value();
    case mkHint:
      return m_writeHints->Value();
    case mkWarning:
      return m_writeWarnings->Value();
    default:
      return true;
  }
}

TLogSettings &LogSettings() {
  // Created on first call without a parent and kept until program exit.
  static TLogSettings settings(nullptr);
  return settings;
}

}  // namespace corvina
