// SPDX-License-Identifier: MIT
// The element kinds of the model tests.
#include "model/test_elements.h"

#include <algorithm>

#include "foundation/knot.h"
#include "model/classes.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina::test {

CORVINA_DEFINE_ELEMENT(TTestValuePart, TElement)
CORVINA_DEFINE_ELEMENT(TElement_TestItem, TElement)
CORVINA_DEFINE_ELEMENT(TElement_TestContainer, TElement)

const TElementClassList &TestKinds() {
  // Built once on the first call; every container shares the same list.
  static const TElementClassList kinds = {&TElement_TestItem::StaticClass(),
                                          &TElement_TestContainer::StaticClass()};
  return kinds;
}

// --- TTestValuePart ---

TTestValuePart::TTestValuePart(const TElementInit &Init, uint8_t ExtraKindFlags) : TElement(Init) {
  // The extra flags are added to the defaults, ekInOwnerKnot for Flag and ekNotStored for Scratch.
  SetInitialKindFlags(KindFlags() | ExtraKindFlags);
}

void TTestValuePart::SetValue(const QString &Value) {
  m_value = Value;
  // UpdateState follows each change of the value, here and in Load.
  UpdateState();
}

bool TTestValuePart::HasValue() { return !m_value.isEmpty(); }

// A part with its own knot uses the key "Value". A part kept in its owner's knot uses its part
// name from GetKnotName instead, such as "Flag", which the container's GetPartName supplies.
QString TTestValuePart::KeyName(const TSchemeFiler *Filer) {
  if (!IsStoredInOwnerKnot(Filer)) return QStringLiteral("Value");
  QString name;
  GetKnotName(Filer, name);
  return name;
}

// The base load runs before the value is read, and UpdateState runs after it.
void TTestValuePart::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TElement::Load(Loader, Knot);
  m_value = Knot.ReadString(KeyName(&Loader));
  UpdateState();
}

void TTestValuePart::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TElement::Save(Saver, Knot);
  // An empty value writes no key.
  if (!m_value.isEmpty()) Knot.WriteString(KeyName(&Saver), m_value);
}

// The part's own text comes before whatever the base adds.
void TTestValuePart::CollectText(QString &Text) {
  Text += m_value;
  TElement::CollectText(Text);
}

// --- TElement_TestItem ---

TElement_TestItem::TElement_TestItem(const TElementInit &Init) : TElement(Init) {}

void TElement_TestItem::SetValue(const QString &Value) {
  m_value = Value;
  UpdateState();
}

bool TElement_TestItem::IsChecked() { return Checked; }

void TElement_TestItem::CheckValue() {
  ++CheckValues;
  // The message is linked to this element's identifier.
  if (!InvalidText.isEmpty()) EnsureMessages().AddLinked(mkValueInvalid, InvalidText, ID());
}

bool TElement_TestItem::HasValue() {
  // Counts calls made while the element is being destroyed.
  if (IsDestroying()) ++HasValueWhileDestroying;
  return !m_value.isEmpty();
}

void TElement_TestItem::InitNew() { ++InitNews; }

void TElement_TestItem::HasValueChanged() {
  ++HasValueChanges;
  TElement::HasValueChanged();
}

void TElement_TestItem::IsEmptyChanged() {
  ++IsEmptyChanges;
  TElement::IsEmptyChanged();
}

// Only counts; the base is not called for these two.
void TElement_TestItem::MessagesChanged() { ++MessagesChanges; }
void TElement_TestItem::AncestryChanged() { ++AncestryChanges; }

void TElement_TestItem::QueuedCheck() {
  ++QueuedChecks;
  TElement::QueuedCheck();
}

void TElement_TestItem::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TElement::Load(Loader, Knot);
  m_value = Knot.ReadString(u"Value");
  UpdateState();
}

void TElement_TestItem::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TElement::Save(Saver, Knot);
  if (!m_value.isEmpty()) Knot.WriteString(QStringLiteral("Value"), m_value);
}

void TElement_TestItem::CollectText(QString &Text) {
  Text += m_value;
  TElement::CollectText(Text);
}

// --- TElement_TestContainer ---

TElement_TestContainer::TElement_TestContainer(const TElementInit &Init) : TElement(Init) {
  // The parts exist from construction, before any load or child, so they are the first subs.
  m_title = NewPart<TTestValuePart>(this, nullptr);
  m_flag = NewPart<TTestValuePart>(this, nullptr, ekInOwnerKnot);
  m_scratch = NewPart<TTestValuePart>(this, nullptr, ekNotStored);
}

void TElement_TestContainer::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  // Parts are matched by pointer, and any other part falls through to the base naming.
  if (Part == m_title)
    Name = QStringLiteral("Title");
  else if (Part == m_flag)
    Name = QStringLiteral("Flag");
  else if (Part == m_scratch)
    Name = QStringLiteral("Scratch");
  else
    TElement::GetPartName(Part, Filer, Name);
}

void TElement_TestContainer::GetPartHint(TElement *Part, QString &Text) {
  if (Part == m_title)
    Text = QStringLiteral("The title of the container.");
  else
    TElement::GetPartHint(Part, Text);
}

void TElement_TestContainer::CollectPartChildKinds(TElement *Part, TElementClassList &List) {
  // Only the Title part offers TestItem as a child kind.
  if (Part == m_title)
    List.push_back(&TElement_TestItem::StaticClass());
  else
    TElement::CollectPartChildKinds(Part, List);
}

bool TElement_TestContainer::ChildMessage(TElement *Child, int Code, intptr_t, intptr_t) {
  // Every message is recorded, handled or not.
  Seen.push_back({Child, Code});
  // Returns true only for codes listed in HandledCodes.
  return std::find(HandledCodes.begin(), HandledCodes.end(), Code) != HandledCodes.end();
}

void TElement_TestContainer::CollectChildKinds(TElementClassList &List) {
  List.insert(List.end(), TestKinds().begin(), TestKinds().end());
}

void TElement_TestContainer::Load(TSchemeLoader &Loader, TKnot &Knot) {
  // The base load runs first, so the parts have already marked their knots as read.
  TElement::Load(Loader, Knot);
  TElementClassList kinds;
  CollectAcceptedKinds(kinds);
  // The parts have read their knots; every other sub-knot is a child.
  for (TNode *n = Knot.FirstSub(); n; n = n->Next()) {
    auto *sub = static_cast<TKnot *>(n);
    if (sub->IsRead()) continue;
    // Exact name match; an unknown name makes an unaccepted element instead of failing the load.
    const TElementClass *kind = TClassesGroups::FindKindByName(kinds, sub->Name());
    if (!kind) kind = &TElement_Unaccepted::StaticClass();
    // Marked read before the child loads.
    sub->SetRead(true);
    TElement *child = kind->Create(Scheme(), this);
    try {
      child->Load(Loader, *sub);
    } catch (...) {
      // A child that fails to load is freed and the error passed on, while children loaded before
      // it stay.
      delete child;
      throw;
    }
  }
}

void TElement_TestContainer::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TElement::Save(Saver, Knot);
  for (TElement *child = FirstElement(); child; child = child->NextElement()) {
    // Parts are skipped here and are not written as children.
    if (child->IsPart()) continue;
    // With option bit 0x20 set unaccepted children are left out, and with 0x40 set comment
    // children are left out.
    if ((Saver.Options() & 0x20) && (child->KindFlags() & ekUnaccepted)) continue;
    if ((Saver.Options() & 0x40) && (child->KindFlags() & ekComment)) continue;
    // The sub-knot is named by the kind name, the name Load looks up.
    child->Save(Saver, *Knot.AddKnot(child->ClassType().KindName()));
  }
}

// The creation order matters: tests rely on item "c" being last and the inner container just
// before it.
TElement_TestContainer *BuildSmallTree(TScheme *Scheme, TNode *Parent) {
  auto *top = TElement::New<TElement_TestContainer>(Scheme, Parent, nullptr);
  TElement::New<TElement_TestItem>(Scheme, top, nullptr)->SetValue(QStringLiteral("a"));
  auto *inner = TElement::New<TElement_TestContainer>(Scheme, top, nullptr);
  TElement::New<TElement_TestItem>(Scheme, inner, nullptr)->SetValue(QStringLiteral("b"));
  TElement::New<TElement_TestItem>(Scheme, top, nullptr)->SetValue(QStringLiteral("c"));
  return top;
}

}  // namespace corvina::test
