// SPDX-License-Identifier: MIT
// Loading, saving, assigning and change reporting of property trees.
#include "foundation/property.h"

#include <algorithm>

#include "foundation/knot.h"

namespace corvina {

namespace {

// The parameter name under which each one-value property keeps its value in its own knot; reading
// and writing both use it, so they always agree.
const QString kValueKey = QStringLiteral("Value");

template <class T>
const T *SameKind(const TProperty &Source) {
  // Gives the source as T when it is T or derived from it, and null otherwise. The Assign
  // overrides copy a value only from a source of their own kind.
  return dynamic_cast<const T *>(&Source);
}

}  // namespace

// --- TProperty ---

TProperty::TProperty(TProperty *Parent, const QString &Name) : m_name(Name) {
  // SetParent with no Before appends the property after Parent's last child and then calls
  // Parent's SubsChanged.
  if (Parent) SetParent(Parent);
}

void TProperty::Notify(int Kind, intptr_t Param1, intptr_t Param2) {
  // Notifications are dropped while locked, not queued. After Lock twice, the first Unlock leaves
  // the count at 1 and its notice is dropped; the second brings it to 0 and is heard.
  if (m_lockCount > 0) return;
  TNode::Notify(Kind, Param1, Param2);
}

intptr_t TProperty::HandleMessage(int Msg, intptr_t Param1, intptr_t Param2) {
  // Each property on the way up turns the request into kind 1 for its own listeners. The changed
  // property passed in Param1 is dropped here.
  if (Msg == kPropertyChanged) {
    Notify(kPropertyChanged);
    return 0;
  }
  return TNode::HandleMessage(Msg, Param1, Param2);
}

void TProperty::LoadFrom(TKnot &ParentKnot) {
  if (TKnot *knot = ParentKnot.FindKnot(m_name)) LoadChildren(*knot);
}

void TProperty::SaveTo(TKnot &ParentKnot) { SaveChildren(*ParentKnot.Knot(m_name)); }

void TProperty::Assign(const TProperty &Source) {
  // The lock only mutes this group's own listeners while each child's Changed passes through.
  // Ancestors above the group still hear every change, and Unlock then tells the group's listeners
  // once.
  Lock();
  // The walk stops at the shorter list, and also at the first sub on either side that is not a
  // property.
  auto *source = dynamic_cast<const TProperty *>(Source.FirstSub());
  for (auto *child = dynamic_cast<TProperty *>(FirstSub()); child && source;
       child = dynamic_cast<TProperty *>(child->Next()),
            source = dynamic_cast<const TProperty *>(source->Next()))
    child->Assign(*source);
  Unlock();
}

void TProperty::LoadChildren(TKnot &Knot) {
  // ReadValue stores values without reporting them, so this Unlock is the only notice that a load
  // sends.
  Lock();
  for (TNode *n = FirstSub(); n; n = n->Next())
    if (auto *child = dynamic_cast<TProperty *>(n)) child->LoadFrom(Knot);
  Unlock();
}

void TProperty::SaveChildren(TKnot &Knot) {
  // Unlike Assign, a sub that is not a property is skipped here rather than ending the walk.
  for (TNode *n = FirstSub(); n; n = n->Next())
    if (auto *child = dynamic_cast<TProperty *>(n)) child->SaveTo(Knot);
}

void TProperty::Changed() { SendToSelfAndAncestors(kPropertyChanged, intptr_t(this), 0); }

void TProperty::Unlock() {
  // An Unlock without a matching Lock keeps the count at 0 and still notifies.
  if (m_lockCount > 0) --m_lockCount;
  Notify(kPropertyChanged);
}

// --- TOneValueProperty ---

void TOneValueProperty::SaveTo(TKnot &ParentKnot) {
  // A value at its default is left out together with all its children, even if those children
  // differ from their own defaults.
  if (!IsDefault()) TProperty::SaveTo(ParentKnot);
}

void TOneValueProperty::LoadChildren(TKnot &Knot) {
  ReadValue(Knot, kValueKey);
  TProperty::LoadChildren(Knot);
}

void TOneValueProperty::SaveChildren(TKnot &Knot) {
  WriteValue(Knot, kValueKey);
  TProperty::SaveChildren(Knot);
}

bool TOneValueProperty::IsDefault() const { return false; }
void TOneValueProperty::ReadValue(TKnot &, const QString &) {}
void TOneValueProperty::WriteValue(TKnot &, const QString &) const {}

void TOneValueProperty::AssignChildren(const TProperty &Source) {
  if (FirstSub()) TProperty::Assign(Source);
}

// --- TBooleanProperty ---

TBooleanProperty::TBooleanProperty(TProperty *Parent, const QString &Name, bool Default)
    : TOneValueProperty(Parent, Name), m_value(Default), m_default(Default) {}

void TBooleanProperty::Assign(const TProperty &Source) {
  // A source of another kind leaves the value as it is, but the children are still paired.
  if (auto *source = SameKind<TBooleanProperty>(Source)) SetValue(source->Value());
  AssignChildren(Source);
}

void TBooleanProperty::ReadValue(TKnot &Knot, const QString &Key) {
  m_value = Knot.ReadBoolean(Key, m_default);
}

void TBooleanProperty::WriteValue(TKnot &Knot, const QString &Key) const {
  Knot.WriteBoolean(Key, m_value);
}

void TBooleanProperty::SetValue(bool Value) {
  if (Value == m_value) return;
  m_value = Value;
  Changed();
}

// --- TIntegerProperty ---

TIntegerProperty::TIntegerProperty(TProperty *Parent, const QString &Name, int32_t Default,
                                   int32_t Minimum, int32_t Maximum)
    : TOneValueProperty(Parent, Name),
      m_value(Default),
      m_default(Default),
      m_minimum(Minimum),
      m_maximum(Maximum) {}

void TIntegerProperty::Assign(const TProperty &Source) {
  if (auto *source = SameKind<TIntegerProperty>(Source)) SetValue(source->Value());
  AssignChildren(Source);
}

void TIntegerProperty::ReadValue(TKnot &Knot, const QString &Key) {
  m_value = Knot.ReadInteger(Key, m_default, m_minimum, m_maximum);
}

void TIntegerProperty::WriteValue(TKnot &Knot, const QString &Key) const {
  Knot.WriteInteger(Key, m_value);
}

void TIntegerProperty::SetValue(int32_t Value) {
  // A range given the wrong way round still clamps between its two ends.
  if (m_minimum != m_maximum)
    Value = std::clamp(Value, std::min(m_minimum, m_maximum), std::max(m_minimum, m_maximum));
  // Only a real change reaches Changed.
  if (Value == m_value) return;
  m_value = Value;
  Changed();
}

// --- TStringProperty ---

TStringProperty::TStringProperty(TProperty *Parent, const QString &Name, const QString &Default)
    : TOneValueProperty(Parent, Name), m_value(Default), m_default(Default) {}

void TStringProperty::Assign(const TProperty &Source) {
  if (auto *source = SameKind<TStringProperty>(Source)) SetValue(source->Value());
  AssignChildren(Source);
}

void TStringProperty::ReadValue(TKnot &Knot, const QString &Key) {
  m_value = Knot.ReadString(Key, m_default);
}

void TStringProperty::WriteValue(TKnot &Knot, const QString &Key) const {
  Knot.WriteString(Key, m_value);
}

void TStringProperty::SetValue(const QString &Value) {
  if (Value == m_value) return;
  m_value = Value;
  Changed();
}

// --- TEnumProperty ---

TEnumProperty::TEnumProperty(TProperty *Parent, const QString &Name, const QStringList &Names)
    : TOneValueProperty(Parent, Name), m_names(Names) {
  // A null QString compares equal to an empty one, so any empty name matches. For the names
  // {"Left", "", "Right"} the default is 1. With no empty name, indexOf gives -1 and max turns it
  // into 0.
  m_default = std::max<int32_t>(0, int32_t(m_names.indexOf(QString())));
  m_index = m_default;
}

void TEnumProperty::Assign(const TProperty &Source) {
  if (auto *source = SameKind<TEnumProperty>(Source)) SetValue(source->Value());
  AssignChildren(Source);
}

void TEnumProperty::ReadValue(TKnot &Knot, const QString &Key) {
  const QString stored = Knot.ReadString(Key);
  // Reset first, so a missing or unknown name gives the default. A stored "left" matches "Left".
  m_index = m_default;
  for (int32_t i = 0; i < int32_t(m_names.size()); ++i)
    if (m_names[i].compare(stored, Qt::CaseInsensitive) == 0) {
      m_index = i;
      break;
    }
}

void TEnumProperty::WriteValue(TKnot &Knot, const QString &Key) const {
  Knot.WriteString(Key, ValueName());
}

void TEnumProperty::SetValue(int32_t Index) {
  // With three names, 7 becomes 2 and -1 becomes 0. An empty list clamps every index to 0.
  Index = std::clamp<int32_t>(Index, 0, std::max<int32_t>(0, int32_t(m_names.size()) - 1));
  if (Index == m_index) return;
  m_index = Index;
  Changed();
}

}  // namespace corvina
