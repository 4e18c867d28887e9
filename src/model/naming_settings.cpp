// SPDX-License-Identifier: MIT
// The naming settings and the computation of automatic names.
#include "model/naming_settings.h"

#include <limits>

namespace corvina {

// The FillMode entries line up with fmDefault..fmExtra, the empty first entry being the default.
// FillEnabled and FillNumberFirst start true and FillUnderscore starts false.
TNamingSettings::TNamingSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_fillEnabled(new TBooleanProperty(this, QStringLiteral("FillEnabled"), true)),
      m_fillMode(new TEnumProperty(
          this, QStringLiteral("FillMode"),
          {QString(), QStringLiteral("Upper"), QStringLiteral("Lower"), QStringLiteral("Extra")})),
      m_fillNumberFirst(new TBooleanProperty(this, QStringLiteral("FillNumberFirst"), true)),
      m_fillUnderscore(new TBooleanProperty(this, QStringLiteral("FillUnderscore"), false)),
      m_fillDigits(new TIntegerProperty(this, QStringLiteral("FillDigits"), 1, 1, 12)) {}

TNamingSettings &NamingSettings() {
  // A function-local static, built on the first call and the same object for every call after it.
  static TNamingSettings settings(nullptr);
  return settings;
}

QString ShapeAutomaticBase(const QString &Base, TNamingSettings &Settings) {
  QString b = Base;
  if (Settings.FillUnderscore().Value()) {
    // The walk runs from the end so that inserts never shift characters still to be visited, and
    // index 0 never gets an underscore. "MotorSpeed" becomes "Motor_Speed" and "ABCDef" becomes
    // "ABC_Def"; the '_' check stops "C" from splitting again.
    for (qsizetype i = b.size() - 1; i >= 1; --i) {
      if (!b[i].isUpper()) continue;
      const bool prevUpper = b[i - 1].isUpper();
      const bool nextLower = i + 1 < b.size() && !b[i + 1].isUpper() && b[i + 1] != u'_';
      if (!prevUpper || nextLower) b.insert(i, QLatin1Char('_'));
    }
  }
  // QString's casing is the locale-free Unicode mapping: a Turkish locale must not turn
  // "i" into a dotted capital I, which a name's letter check would refuse.
  switch (Settings.FillMode().Value()) {
    case fmUpper:
      b = b.toUpper();
      break;
    case fmLower:
      b = b.toLower();
      break;
    case fmExtra:
      // Only the first character is lowered, unless the second is upper: "MotorSpeed" becomes
      // "motorSpeed" while "ABC" stays unchanged.
      if (!b.isEmpty() && !(b.size() > 1 && b[1].isUpper())) b.replace(0, 1, b.left(1).toLower());
      break;
    default:
      break;
  }
  return b;
}

QString ComputeAutomaticName(const QString &Base, bool NumberFirst, TNamingSettings &Settings,
                             const std::function<bool(const QString &)> &Taken) {
  const QString b = ShapeAutomaticBase(Base, Settings);
  const bool numberFirst = NumberFirst && Settings.FillNumberFirst().Value();
  // No separator is added to an empty base, so an empty base gives "1", "2" and so on.
  const bool underscore = Settings.FillUnderscore().Value() && !b.isEmpty();
  const int digits = Settings.FillDigits().Value();
  // The 64-bit counter lets the loop pass the 32-bit maximum without overflowing. For example,
  // with base "Motor", 2 digits and underscores, a taken "Motor" is followed by "Motor_02".
  for (int64_t n = 1; n <= std::numeric_limits<int32_t>::max(); ++n) {
    QString candidate = b;
    if (n > 1 || numberFirst) {
      if (underscore) candidate += QLatin1Char('_');
      candidate += QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
    }
    if (!Taken(candidate)) return candidate;
  }
  return {};
}

}  // namespace corvina
