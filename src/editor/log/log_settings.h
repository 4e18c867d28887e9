// SPDX-License-Identifier: MIT
// Which kinds of message reach the log: the settings group "Log".
#pragma once

#include <cstdint>

#include "foundation/property.h"

namespace corvina {

// The group "Log" with three booleans, each on by default: "WriteInformation" lets messages
// of kind 0 through, "WriteHints" kind 1, "WriteWarnings" kind 2. Kinds 3 and above always
// pass. The program has one, created on first use without a parent; the settings tree
// attaches it under "Sheet" and must detach it again before freeing that group, since the
// group would free its subs.
class TLogSettings : public TProperty {
 public:
  explicit TLogSettings(TProperty *Parent, const QString &Name = QStringLiteral("Log"));

  TBooleanProperty &WriteInformation() { return *m_writeInformation; }
  TBooleanProperty &WriteHints() { return *m_writeHints; }
  TBooleanProperty &WriteWarnings() { return *m_writeWarnings; }

  // Whether a message of Kind reaches the log.
  bool Admits(uint8_t Kind) const;

 private:
  // Subs of the group, which owns them.
  TBooleanProperty *m_writeInformation;
  TBooleanProperty *m_writeHints;
  TBooleanProperty *m_writeWarnings;
};

// The program's one "Log" group.
TLogSettings &LogSettings();

}  // namespace corvina
