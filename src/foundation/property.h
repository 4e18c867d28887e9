// SPDX-License-Identifier: MIT
// Settings trees: groups of typed values with defaults, stored in knots, reporting changes.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/node.h"

namespace corvina {

class TKnot;

// Requests that travel through a property tree (HandleMessage codes).
inline constexpr int kPropertyChanged = 1;     // P1: the property whose value changed
inline constexpr int kPropertyFirstStart = 2;  // broadcast when there is no settings file yet

// A property is a node whose subs are its child properties; a group is a plain TProperty.
// Its listeners hear kind 1 (no further values) when a value at or below it changed, except
// while it is locked; unlocking tells them once.
class TProperty : public TNode {
 public:
  // Sets the name and attaches the property at the end of Parent's children (none: a root,
  // or a group that its user attaches later).
  TProperty(TProperty *Parent, const QString &Name);

  // Replaced TNode operations.
  void Notify(int Kind, intptr_t Param1 = 0, intptr_t Param2 = 0) override;
  intptr_t HandleMessage(int Msg, intptr_t Param1, intptr_t Param2) override;

  // Virtual operations, in slot order.
  // Loads from the sub-knot of ParentKnot named after the property; a missing knot keeps
  // the current values.
  virtual void LoadFrom(TKnot &ParentKnot);
  virtual void SaveTo(TKnot &ParentKnot);
  // Children are paired with the source's by position; extra ones on either side are left
  // alone, and a child whose partner is of another kind keeps its values.
  virtual void Assign(const TProperty &Source);
  virtual void LoadChildren(TKnot &Knot);
  virtual void SaveChildren(TKnot &Knot);

  const QString &Name() const { return m_name; }
  TProperty *ParentProperty() const { return dynamic_cast<TProperty *>(Parent()); }

  // Reports a change of this property to itself and every ancestor.
  void Changed();
  void Lock() { ++m_lockCount; }
  // Never goes below 0; notifies kind 1, which reaches the listeners once unlocked.
  void Unlock();
  int LockCount() const { return m_lockCount; }
  // Sends request kPropertyFirstStart to the property and all its descendants, so that
  // groups whose defaults are computed compute them.
  void BroadcastFirstStart() { Broadcast(kPropertyFirstStart, 0, 0, true, true); }

 private:
  QString m_name;
  int m_lockCount = 0;
};

// A property with one value, stored as the parameter "Value" of its own knot and left out of
// the file (with its children) while the value is the default.
class TOneValueProperty : public TProperty {
 public:
  using TProperty::TProperty;

  void SaveTo(TKnot &ParentKnot) override;
  void LoadChildren(TKnot &Knot) override;
  void SaveChildren(TKnot &Knot) override;
  virtual bool IsDefault() const;
  // Reading stores the value directly: no change is reported per value.
  virtual void ReadValue(TKnot &Knot, const QString &Key);
  virtual void WriteValue(TKnot &Knot, const QString &Key) const;

 protected:
  // Pairs the children with the source's, but only when there are any: a lone value
  // reports its own change and nothing more.
  void AssignChildren(const TProperty &Source);
};

class TBooleanProperty : public TOneValueProperty {
 public:
  TBooleanProperty(TProperty *Parent, const QString &Name, bool Default);

  void Assign(const TProperty &Source) override;
  bool IsDefault() const override { return m_value == m_default; }
  void ReadValue(TKnot &Knot, const QString &Key) override;
  void WriteValue(TKnot &Knot, const QString &Key) const override;

  bool Value() const { return m_value; }
  bool Default() const { return m_default; }
  void SetValue(bool Value);

 private:
  bool m_value;
  bool m_default;
};

// Minimum = Maximum means no range.
class TIntegerProperty : public TOneValueProperty {
 public:
  TIntegerProperty(TProperty *Parent, const QString &Name, int32_t Default, int32_t Minimum = 0,
                   int32_t Maximum = 0);

  void Assign(const TProperty &Source) override;
  bool IsDefault() const override { return m_value == m_default; }
  // A stored number outside the range, or one that does not parse, gives the default.
  void ReadValue(TKnot &Knot, const QString &Key) override;
  void WriteValue(TKnot &Knot, const QString &Key) const override;

  int32_t Value() const { return m_value; }
  int32_t Default() const { return m_default; }
  int32_t Minimum() const { return m_minimum; }
  int32_t Maximum() const { return m_maximum; }
  // Clamped into the range when there is one.
  void SetValue(int32_t Value);

 private:
  int32_t m_value;
  int32_t m_default;
  int32_t m_minimum;
  int32_t m_maximum;
};

class TStringProperty : public TOneValueProperty {
 public:
  TStringProperty(TProperty *Parent, const QString &Name, const QString &Default = {});

  void Assign(const TProperty &Source) override;
  bool IsDefault() const override { return m_value == m_default; }
  void ReadValue(TKnot &Knot, const QString &Key) override;
  void WriteValue(TKnot &Knot, const QString &Key) const override;

  const QString &Value() const { return m_value; }
  const QString &Default() const { return m_default; }
  void SetValue(const QString &Value);

 private:
  QString m_value;
  QString m_default;
};

// An index into a list of names, stored as the name. The default index is that of the first
// empty name (0 when there is none); the default is never written.
class TEnumProperty : public TOneValueProperty {
 public:
  TEnumProperty(TProperty *Parent, const QString &Name, const QStringList &Names);

  void Assign(const TProperty &Source) override;
  // The name at the index is empty.
  bool IsDefault() const override { return ValueName().isEmpty(); }
  // The first name equal to the stored one, letter case ignored; none: the default index.
  void ReadValue(TKnot &Knot, const QString &Key) override;
  void WriteValue(TKnot &Knot, const QString &Key) const override;

  int32_t Value() const { return m_index; }
  int32_t Default() const { return m_default; }
  const QStringList &Names() const { return m_names; }
  QString ValueName() const { return m_names.value(m_index); }
  // Clamped into 0 .. the last index.
  void SetValue(int32_t Index);

 private:
  int32_t m_index;
  int32_t m_default;
  QStringList m_names;
};

}  // namespace corvina
