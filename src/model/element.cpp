// SPDX-License-Identifier: MIT
// The element base: class objects, creation and destruction, requests, value state, checking.
#include "model/element.h"

#include <algorithm>

#include "foundation/localization.h"
#include "model/element_messages.h"
#include "model/scheme.h"

namespace corvina {

namespace {

// Identifier of the localized text for the missing-value message; Check uses the built-in English
// text when Localization has nothing under it.
constexpr int kStrValueMustBeSet = 2331;

}  // namespace

// --- TElementClass ---

TElementClass::TElementClass(const char *ClassName, const TElementClass *Base, TFactory Factory,
                             TAcceptsParent AcceptsParent)
    : m_className(QString::fromLatin1(ClassName)),
      m_kindName(m_className.mid(9)),
      m_base(Base),
      m_factory(Factory),
      m_acceptsParent(AcceptsParent) {}

// The walk starts at the class itself, so a class inherits from itself; it then follows base links
// until the chain ends, for example a kind defined over TElement reaches TElement's class object
// in its last step.
bool TElementClass::InheritsFrom(const TElementClass *Other) const {
  for (const TElementClass *c = this; c; c = c->m_base)
    if (c == Other) return true;
  return false;
}

bool TElementClass::AcceptsParent(const TElement *Parent) const {
  // A class without a parent test accepts every parent.
  return !m_acceptsParent || m_acceptsParent(Parent);
}

TElement *TElementClass::Create(TScheme *Scheme, TNode *Parent, TNode *Before) const {
  // An abstract class, with no factory, creates nothing and gives null.
  if (!m_factory) return nullptr;
  return TElement::AttachNew(m_factory(TElementInit{Scheme, 0}), Parent, Before);
}

TElement *TElementClass::CreatePart(TElement *Owner, TNode *Before) const {
  if (!m_factory) return nullptr;
  // ekPart goes in through TElementInit so the kind's constructor already sees the element as a
  // part; Owner must not be null.
  return TElement::AttachNew(m_factory(TElementInit{Owner->Scheme(), ekPart}), Owner, Before);
}

// --- TElement: creation and destruction ---

const TElementClass &TElement::StaticClass() {
  // The root class object: no base and no factory, so TElement itself is abstract.
  static const TElementClass c("TElement", nullptr, nullptr, &TElement::AcceptsParent);
  return c;
}

TElement::TElement(const TElementInit &Init) : m_kindFlags(Init.KindFlags), m_scheme(Init.Scheme) {
  // The mark is set first, so AsElement recognizes the element; without a scheme the ID stays 0.
  SetFamilyMark(kElementFamilyMark);
  if (m_scheme) m_id = m_scheme->RegisterElement(this);
}

TElement *TElement::AttachNew(TElement *Element, TNode *Parent, TNode *Before) {
  try {
    // The constructor set the initial flags without the change protocol; the complete
    // element now computes the state its flags ask for, before it joins its parent.
    if (Element->KindFlags() & ekChecked) Element->UpdateState();
    if (!Parent) return Element;
    // Attaching runs only after construction has finished, so the parent's hooks see a complete
    // element.
    Element->SetParent(Parent, Before);
  } catch (...) {
    // The element is not yet owned by any parent, so it is freed here before the error passes on,
    // and no caller is left holding it.
    delete Element;
    throw;
  }
  return Element;
}

TElement::~TElement() {
  // Broadcast before unregistering, so that no descendant recomputes state or queues a check while
  // the tree is torn down.
  BeginDestroy();
  if (m_scheme) m_scheme->UnregisterElement(this);
  m_messages.reset();
  SetFamilyMark(0);
  // Detaching and freeing the subs is TNode's work; its hooks are TNode's by now, so the
  // element sends no request 2 through a tree that is being torn down.
}

void TElement::BeginDestroy() {
  // A kind's destructor that already called BeginDestroy makes TElement's destructor skip a second
  // broadcast.
  if (m_state & esDestroying) return;
  Broadcast(rqDestroying, 0, 0, true, true);
  // A parent's ChildMessage may have taken request 3 for itself; the element destroys anyway.
  m_state |= esDestroying;
}

// --- Identity and flags ---

void TElement::SetID(int NewID) {
  if (NewID == m_id) return;
  // With a scheme, ChangeID is left to move the element in the scheme's index; m_id is not written
  // here in that case.
  if (m_scheme)
    m_scheme->ChangeID(this, NewID);
  else
    m_id = NewID;
}

void TElement::SubInserting(TNode *Sub, TNode *Before) {
  TNode::SubInserting(Sub, Before);
  // The family mark is checked before the static_cast, so non-element subs never set the flag.
  if (Sub->FamilyMark() == kElementFamilyMark && static_cast<TElement *>(Sub)->IsPart())
    m_partsJoined = true;
}

void TElement::SetKindFlags(uint8_t Flags) {
  if (Flags == m_kindFlags) return;
  uint8_t old = m_kindFlags;
  m_kindFlags = Flags;
  // An element that turns into a part after it joined its parent marks that parent here, since
  // SubInserting saw it when it was not yet a part.
  if ((Flags & ekPart) && ParentElement()) ParentElement()->m_partsJoined = true;
  KindFlagsChanged(old);
}

TElementMessages &TElement::EnsureMessages() {
  if (!m_messages) m_messages = std::make_unique<TElementMessages>();
  return *m_messages;
}

namespace {

// The node as an element, or none: what a dynamic_cast would answer, read from the family
// mark, since these walks run for every element of every load, request and check.
TElement *AsElement(TNode *Node) {
  return Node && Node->FamilyMark() == kElementFamilyMark ? static_cast<TElement *>(Node) : nullptr;
}

}  // namespace

TElement *TElement::ParentElement() const { return AsElement(Parent()); }
TElement *TElement::FirstElement() const { return AsElement(FirstSub()); }
TElement *TElement::NextElement() const { return AsElement(Next()); }

bool TElement::IsValid() const { return !m_messages || !m_messages->HasKinds(kNotValidKinds); }

TElement *TElement::Owner() const {
  if (!IsPart()) return nullptr;
  TElement *e = ParentElement();
  while (e && e->IsPart()) e = e->ParentElement();
  return e;
}

// --- Requests ---

intptr_t TElement::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  if (TElement *parent = ParentElement())
    if (parent->ChildMessage(this, Code, P1, P2)) return 1;
  return DefaultRequest(Code, P1, P2);
}

intptr_t TElement::DefaultRequest(int Code, intptr_t, intptr_t) {
  switch (Code) {
    case rqAncestryChanged:
      AncestryChanged();
      return 1;
    case rqDestroying:
      m_state |= esDestroying;
      return 1;
    case rqInitNew:
      InitNew();
      return 1;
    default:
      return 0;
  }
}

void TElement::ParentChanged() { Broadcast(rqAncestryChanged, 0, 0, true, true); }

void TElement::InitNewSubtree() { Broadcast(rqInitNew, 0, 0, true, true); }

// --- Default virtual operations ---

bool TElement::IsChecked() { return true; }
void TElement::CheckValue() {}

void TElement::CollectChildKinds(TElementClassList &List) {
  // Only a part asks anything; the owner answers for it, and an element that is not a part leaves
  // List as it was.
  if (TElement *owner = Owner()) owner->CollectPartChildKinds(this, List);
}

bool TElement::HasValue() { return false; }
bool TElement::IsEmpty() { return !(m_state & esHasValue); }
void TElement::InitNew() {}

void TElement::KindFlagsChanged(uint8_t OldFlags) {
  const uint8_t changed = uint8_t(OldFlags ^ m_kindFlags);
  if ((changed & (ekChecked | ekValueRequired)) && (m_kindFlags & ekChecked)) UpdateState();
}

void TElement::CollectPartChildKinds(TElement *Part, TElementClassList &List) {
  // The base forwards to its own owner, which exists only when this element is itself a part.
  if (TElement *owner = Owner()) owner->CollectPartChildKinds(Part, List);
}

void TElement::GetPartHint(TElement *Part, QString &Text) {
  if (TElement *owner = Owner()) owner->GetPartHint(Part, Text);
}

void TElement::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (TElement *owner = Owner())
    owner->GetPartName(Part, Filer, Name);
  else
    Name.clear();
}

void TElement::HasValueChanged() { HandleMessage(rqHasValueChanged, 0, 0); }

void TElement::IDChanged(int OldID) {
  if (m_messages) m_messages->ChangeLinkTargets(OldID, m_id);
}

void TElement::IsEmptyChanged() { HandleMessage(rqIsEmptyChanged, 0, 0); }
void TElement::MessagesChanged() {}
void TElement::AncestryChanged() {}

bool TElement::ChildMessage(TElement *, int, intptr_t, intptr_t) { return false; }

void TElement::QueuedCheck() { Check(); }

void TElement::Refresh() {
  UpdateState();
  // UpdateState may have led to destruction starting; a destroying element sends no refresh
  // request.
  if (!(m_state & esDestroying)) HandleMessage(rqRefreshed, 0, 0);
}

void TElement::CollectText(QString &Text) {
  for (TNode *n = FirstSub(); n; n = n->Next())
    if (auto *e = dynamic_cast<TElement *>(n); e && e->IsPart()) e->CollectText(Text);
}

void TElement::GetKnotName(const TSchemeFiler *Filer, QString &Name) {
  if (TElement *owner = Owner())
    owner->GetPartName(this, Filer, Name);
  else
    Name.clear();
}

bool TElement::AcceptsParent(const TElement *) { return true; }

void TElement::CollectAcceptedKinds(TElementClassList &List) {
  CollectChildKinds(List);
  // The walk runs backwards, so erasing an entry does not shift the ones still to be visited. For
  // example, with three kinds, indices 2, 1 and 0 are visited.
  for (size_t i = List.size(); i-- > 0;)
    if (!List[i]->AcceptsParent(this)) List.erase(List.begin() + ptrdiff_t(i));
}

// --- Value state and checking ---

void TElement::UpdateState() {
  // HasValue goes first: the base IsEmpty and Check both read the esHasValue it caches.
  UpdateHasValue();
  UpdateIsEmpty();
  Check();
}

void TElement::UpdateHasValue() {
  if (m_state & esDestroying) return;
  const bool has = HasValue();
  // The change hook runs only when the answer differs from the cached bit.
  if (has == bool(m_state & esHasValue)) return;
  if (has)
    m_state |= esHasValue;
  else
    ExcludeState(esHasValue);
  HasValueChanged();
}

void TElement::UpdateIsEmpty() {
  if (m_state & esDestroying) return;
  const bool empty = IsEmpty();
  if (empty == IsEmptyCached()) return;
  if (empty)
    ExcludeState(esNotEmpty);
  else
    m_state |= esNotEmpty;
  IsEmptyChanged();
}

void TElement::Check() {
  if (m_state & esDestroying) return;
  // While the scheme updates, the check waits in its queue and later comes back through
  // QueuedCheck.
  if (m_scheme && m_scheme->IsUpdating()) {
    m_scheme->QueueCheck(this);
    return;
  }
  // Validity is taken before the old messages are cleared, so MessagesChanged fires only when the
  // element becomes valid or stops being valid.
  const bool wasValid = IsValid();
  if (m_messages) m_messages->Clear();
  if (IsChecked()) {
    if (m_state & esHasValue)
      CheckValue();
    else if (m_kindFlags & ekValueRequired)
      EnsureMessages().AddLinked(
          mkValueMissing,
          Localization().LoadStringOr(kStrValueMustBeSet,
                                      QStringLiteral("The value must\u00A0be [set]")),
          m_id);
  }
  // A list exists only while it holds messages.
  if (m_messages && m_messages->IsEmpty()) m_messages.reset();
  // The test compares validity, not message counts: an element that swaps one invalid message for
  // another does not notify.
  if (wasValid != IsValid()) MessagesChanged();
}

}  // namespace corvina
