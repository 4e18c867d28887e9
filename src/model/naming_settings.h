// SPDX-License-Identifier: MIT
// The naming settings ("Naming") and the automatic names computed from them.
#pragma once

#include <functional>

#include "foundation/property.h"

namespace corvina {

// Values of "FillMode".
enum : int32_t { fmDefault = 0, fmUpper = 1, fmLower = 2, fmExtra = 3 };

// The settings group "Naming": how new named elements are named. The program has one,
// created on first use without a parent; the settings tree attaches it and must detach it
// again before freeing its own group.
class TNamingSettings : public TProperty {
 public:
  explicit TNamingSettings(TProperty *Parent, const QString &Name = QStringLiteral("Naming"));

  TBooleanProperty &FillEnabled() { return *m_fillEnabled; }
  TEnumProperty &FillMode() { return *m_fillMode; }
  TBooleanProperty &FillNumberFirst() { return *m_fillNumberFirst; }
  TBooleanProperty &FillUnderscore() { return *m_fillUnderscore; }
  TIntegerProperty &FillDigits() { return *m_fillDigits; }

 private:
  // Subs of the group, which owns them.
  TBooleanProperty *m_fillEnabled;
  TEnumProperty *m_fillMode;
  TBooleanProperty *m_fillNumberFirst;
  TBooleanProperty *m_fillUnderscore;
  TIntegerProperty *m_fillDigits;
};

// The program's one "Naming" group.
TNamingSettings &NamingSettings();

// The base name shaped by the settings: underscores between words, then the letter case
// (upper- and lower-casing without the locale, so "i" always gives "I").
QString ShapeAutomaticBase(const QString &Base, TNamingSettings &Settings);
// The first free automatic name for Base: Base itself (only when NumberFirst is false and
// the settings do not number the first name), then Base with 1, 2, 3 ... Taken answers
// whether a candidate is taken; it must answer yes for every name the uniqueness check
// calls equal. Empty when every number up to 2147483647 is taken.
QString ComputeAutomaticName(const QString &Base, bool NumberFirst, TNamingSettings &Settings,
                             const std::function<bool(const QString &)> &Taken);

}  // namespace corvina
