// SPDX-License-Identifier: MIT
// Namespace items, the namespace with its index and uniqueness check, references.
#include "model/namespace.h"

#include <QScopeGuard>
#include <algorithm>

#include "foundation/interface_cast.h"
#include "model/names.h"
#include "model/naming_settings.h"
#include "model/scheme.h"

namespace corvina {

// The search starts at the parent. The first ancestor implementing the interface ends it, even
// when that ancestor's GeneralElementsNamespace returns null; no farther ancestor is asked.
TNamespace *FindOwnerNamespace(const TElement *From) {
  for (TElement *e = From ? From->ParentElement() : nullptr; e; e = e->ParentElement())
    if (auto *owner = InterfaceCast<IGeneralElementsOwner>(e))
      return owner->GeneralElementsNamespace();
  return nullptr;
}

// --- TNamespaceItem ---

TNamespaceItem::~TNamespaceItem() {
  // A concrete item has released its references already; whatever is left only loses its
  // target (the virtual operations are gone by now).
  if (m_references)
    for (TReference *r : *m_references)
      if (r->m_target == this) r->TargetFreed();
}

// The shared empty list lets callers take a reference even when no reference list was ever made.
const std::vector<TReference *> &TNamespaceItem::References() const {
  static const std::vector<TReference *> none;
  return m_references ? *m_references : none;
}

void TNamespaceItem::StatusChanged() {}

void TNamespaceItem::RemoveReference(TReference *Reference) {
  if (!m_references) return;
  auto it = std::find(m_references->begin(), m_references->end(), Reference);
  // Only the first occurrence is removed, so a reference added twice stays listed once.
  if (it != m_references->end()) m_references->erase(it);
}

void TNamespaceItem::AddReference(TReference *Reference) {
  if (!m_references) m_references = std::make_unique<std::vector<TReference *>>();
  m_references->push_back(Reference);
}

bool TNamespaceItem::IsCoveredBy(const TNamespaceConnection *) { return false; }
bool TNamespaceItem::IsCoveredByClass(const TElementClass *) { return false; }

void TNamespaceItem::ReleaseReferences() {
  // RemoveReference is virtual, so an override might leave the list unchanged. The pop_back then
  // still shortens it, and the loop always ends. Only references whose target is this item are
  // told that the target is lost.
  while (m_references && !m_references->empty()) {
    TReference *r = m_references->back();
    const size_t before = m_references->size();
    RemoveReference(r);
    if (m_references->size() == before) m_references->pop_back();
    if (r->m_target == this) r->TargetFreed();
  }
}

// --- TNamespaceOwnItem ---

TNamespaceOwnItem::TNamespaceOwnItem(TNamespace *Space, TElement *NamingElement)
    : m_namespace(Space), m_namingElement(NamingElement) {}

void TNamespaceOwnItem::Register() {
  // Registration happens only when the item has a namespace and stands in none yet, so a second
  // call does nothing.
  if (m_namespace && !Space()) m_namespace->RegisterOwnItem(this);
}

void TNamespaceOwnItem::Unregister() {
  // The item leaves only the namespace it was made for; after NamespaceFreed, m_namespace is null
  // and nothing happens.
  if (m_namespace && Space() == m_namespace) m_namespace->UnregisterOwnItem(this);
}

void TNamespaceOwnItem::NamespaceFreed() { m_namespace = nullptr; }

// The key is the naming element's ID as decimal text: ID 42 gives "42".
QString TNamespaceOwnItem::Key() { return QString::number(m_namingElement->ID()); }

void TNamespaceOwnItem::StatusChanged() {
  if (m_namespace) m_namespace->SendEvent(neStatusChanged, this);
}

void TNamespaceOwnItem::RemoveReference(TReference *Reference) {
  if (!m_namespace) return TNamespaceItem::RemoveReference(Reference);
  // All own items of one namespace share its mutex. An item without a namespace changes its list
  // unlocked.
  std::lock_guard<std::mutex> lock(m_namespace->Lock());
  TNamespaceItem::RemoveReference(Reference);
}

void TNamespaceOwnItem::AddReference(TReference *Reference) {
  if (!m_namespace) return TNamespaceItem::AddReference(Reference);
  std::lock_guard<std::mutex> lock(m_namespace->Lock());
  TNamespaceItem::AddReference(Reference);
}

// --- TNamespace ---

namespace {

// These are the bits the check recomputes; RunCheck and CheckGroup carry every other bit over, and
// then set nsAccepted afresh.
constexpr uint8_t kCheckBits = nsDuplicate | nsReserved | nsReservedKey;

}  // namespace

CORVINA_DEFINE_ELEMENT(TNamespace, TElement)

TNamespace::TNamespace(const TElementInit &Init) : TElement(Init) {}

TNamespace::~TNamespace() {
  BeginDestroy();
  // The connections are copied first, because OwnerFreed may take a connection out of
  // m_connections while the loop runs.
  const std::vector<TNamespaceConnection *> connections(m_connections.begin(), m_connections.end());
  for (TNamespaceConnection *c : connections) c->OwnerFreed();
  m_connections.clear();
  std::vector<TNamespaceOwnItem *> items;
  for (TNamespaceOwnItem *item = m_firstOwn; item; item = item->m_nextOwn) items.push_back(item);
  for (TNamespaceOwnItem *item : items) item->m_prevOwn = item->m_nextOwn = nullptr;
  m_firstOwn = m_lastOwn = nullptr;
  m_ownCount = 0;
  m_index.Clear();
  // Links and index are cut before any NamespaceFreed runs. An item freed there then finds m_space
  // null, so its Unregister does nothing.
  for (TNamespaceOwnItem *item : items) {
    item->m_space = nullptr;
    item->m_indexed = false;
    item->NamespaceFreed();  // may free the item
  }
}

intptr_t TNamespace::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  // Connections elsewhere that cover these items let go of them before any item goes.
  if (Code == rqDestroying && !IsDestroying()) Notify(neNamespaceFreed, 0, 0);
  return TElement::HandleMessage(Code, P1, P2);
}

void TNamespace::SetReservedKeys(const TReservedKeys *Keys) {
  if (Keys == m_reservedKeys) return;
  m_reservedKeys = Keys;
  // Whether a name is a reserved key depends on the list, so every own item is checked again.
  for (TNamespaceOwnItem *item = m_firstOwn; item; item = item->m_nextOwn) MarkDirty(item);
  Recheck();
}

void TNamespace::SendEvent(int Event, TNamespaceItem *Item, const QString *Argument) {
  // The index is brought up to date before Notify, so listeners that look names up already find
  // the new name.
  if (Item && Item->m_space == this && (Event == neNameChanged || Event == neEmptyChanged))
    Reindex(Item);
  Notify(Event, reinterpret_cast<intptr_t>(Item), reinterpret_cast<intptr_t>(Argument));
  switch (Event) {
    case neItemAdded:
    case neEmptyChanged:
    case neNameChanged:
    case neItemRemoved:
      Recheck();
      break;
    default:
      break;
  }
}

void TNamespace::ItemChanged(TNamespaceItem *Item) {
  if (!Item || Item->m_space != this) return;
  Reindex(Item);
  MarkDirty(Item);
  Recheck();
}

// --- Registration and the index ---

void TNamespace::RegisterOwnItem(TNamespaceOwnItem *Item) {
  // m_order comes from the counter that also numbers connections. ComesBefore still puts every own
  // item before every cover item.
  Item->m_space = this;
  Item->m_cover = false;
  Item->m_order = m_nextOrder++;
  Item->m_subOrder = 0;
  Item->m_prevOwn = m_lastOwn;
  Item->m_nextOwn = nullptr;
  (m_lastOwn ? m_lastOwn->m_nextOwn : m_firstOwn) = Item;
  m_lastOwn = Item;
  ++m_ownCount;
  Index(Item);
  MarkDirty(Item);
  SendEvent(neItemAdded, Item);
}

void TNamespace::UnregisterOwnItem(TNamespaceOwnItem *Item) {
  if (Item->m_dirtyIndex >= 0) {
    // The slot is set to null rather than erased, so other items' m_dirtyIndex stay valid;
    // RunCheck skips null slots.
    m_dirtyItems[size_t(Item->m_dirtyIndex)] = nullptr;
    Item->m_dirtyIndex = -1;
  }
  // While the namespace is being freed, its listeners have been told already
  // (neNamespaceFreed) and the index goes as a whole.
  if (IsDestroying()) {
    // The whole index goes at the first removal; later removals find it empty.
    if (!m_index.IsEmpty()) m_index.Clear();
    Item->m_indexed = false;
  } else {
    Unindex(Item);
  }
  (Item->m_prevOwn ? Item->m_prevOwn->m_nextOwn : m_firstOwn) = Item->m_nextOwn;
  (Item->m_nextOwn ? Item->m_nextOwn->m_prevOwn : m_lastOwn) = Item->m_prevOwn;
  Item->m_prevOwn = Item->m_nextOwn = nullptr;
  --m_ownCount;
  // RunCheck compares this counter to detect items removed by status handlers.
  ++m_unregistrations;
  if (!IsDestroying()) SendEvent(neItemRemoved, Item);
  // m_space is cleared only after neItemRemoved, so listeners still see the item in this
  // namespace.
  Item->m_space = nullptr;
}

void TNamespace::RegisterCoverItem(TNamespaceCoverItem *Item) {
  Item->m_space = this;
  Item->m_cover = true;
  // A cover item sorts by its connection's place. The connection's cover position is held in
  // m_subOrder, which this code does not touch.
  Item->m_order = Item->Connection()->m_order;
  Index(Item);
  SendEvent(neItemAdded, Item);
}

void TNamespace::UnregisterCoverItem(TNamespaceCoverItem *Item, bool Events) {
  Unindex(Item);
  if (Events) SendEvent(neItemRemoved, Item);
  Item->m_space = nullptr;
}

void TNamespace::AddConnection(TNamespaceConnection *Connection) {
  // A connection draws its place from the same counter as own items, and the places of its cover
  // items follow from it.
  Connection->m_order = m_nextOrder++;
  m_connections.push_back(Connection);
}

void TNamespace::RemoveConnection(TNamespaceConnection *Connection) {
  auto it = std::find(m_connections.begin(), m_connections.end(), Connection);
  if (it != m_connections.end()) m_connections.erase(it);
}

void TNamespace::Index(TNamespaceItem *Item) {
  const QString name = Item->Name();
  // Empty names are not indexed. A new item becomes the head of its hash chain, and its hash is
  // marked for the check.
  Item->m_indexed = !name.isEmpty();
  if (!Item->m_indexed) return;
  Item->m_indexHash = NameHash(name);
  TNamespaceItem *&first = m_index.Head(Item->m_indexHash);
  Item->m_nextSameHash = first;
  first = Item;
  m_dirtyKeys.push_back(Item->m_indexHash);
}

void TNamespace::Unindex(TNamespaceItem *Item) {
  if (!Item->m_indexed) return;
  // First is asked first because Head would create an empty entry. The entry is erased once its
  // chain becomes empty.
  if (m_index.First(Item->m_indexHash)) {
    TNamespaceItem *&head = m_index.Head(Item->m_indexHash);
    for (TNamespaceItem **p = &head; *p; p = &(*p)->m_nextSameHash)
      if (*p == Item) {
        *p = Item->m_nextSameHash;
        break;
      }
    if (!head) m_index.Erase(Item->m_indexHash);
  }
  Item->m_nextSameHash = nullptr;
  // The hash stays dirty, so the items left under the name are checked again; a former duplicate
  // can become accepted.
  m_dirtyKeys.push_back(Item->m_indexHash);
  Item->m_indexed = false;
}

void TNamespace::Reindex(TNamespaceItem *Item) {
  const QString name = Item->Name();
  const bool indexed = !name.isEmpty();
  // The item moves only when it gains or loses a name, or its hash changes. A case-only rename
  // such as "Abc" to "ABC" keeps its hash and stays in its chain.
  if (indexed != Item->m_indexed || (indexed && NameHash(name) != Item->m_indexHash)) {
    Unindex(Item);
    Index(Item);
  }
  MarkDirty(Item);
}

void TNamespace::MarkDirty(TNamespaceItem *Item) {
  // The key is pushed even when the item is already listed, so m_dirtyKeys may repeat.
  if (Item->m_indexed) m_dirtyKeys.push_back(Item->m_indexHash);
  if (Item->m_cover) return;
  auto *own = static_cast<TNamespaceOwnItem *>(Item);
  // Each own item is listed at most once, and m_dirtyIndex records its slot.
  if (own->m_dirtyIndex >= 0) return;
  own->m_dirtyIndex = int(m_dirtyItems.size());
  m_dirtyItems.push_back(own);
}

// --- Lookup ---

void TNamespace::CollectNames(std::vector<TNamespaceItem *> &List, bool RequireHasName,
                              bool RequireInCheck,
                              const std::function<bool(TNamespaceItem *)> &Accept) const {
  auto take = [&](TNamespaceItem *item) {
    if (RequireHasName && !item->HasName()) return;
    if (RequireInCheck && !item->InUniquenessCheck()) return;
    if (Accept && !Accept(item)) return;
    List.push_back(item);
  };
  for (TNamespaceOwnItem *item = m_firstOwn; item; item = item->m_nextOwn) take(item);
  for (TNamespaceConnection *c : m_connections)
    for (const auto &cover : c->Covers())
      if (cover->m_space == this) take(cover.get());
}

namespace {

// The order of the namespace's list of names.
bool ComesBefore(bool ACover, uint64_t AOrder, uint64_t ASub, bool BCover, uint64_t BOrder,
                 uint64_t BSub) {
  // Own items come before cover items, then lower order, then lower subOrder: an own item of order
  // 9 precedes a cover item of order 2.
  if (ACover != BCover) return !ACover;
  if (AOrder != BOrder) return AOrder < BOrder;
  return ASub < BSub;
}

}  // namespace

TNamespaceItem *TNamespace::FindItem(const QString &Name) const {
  if (Name.isEmpty()) return nullptr;
  TNamespaceItem *best = nullptr;
  // Chain order is newest first, so the best item is chosen with ComesBefore. The comparison is
  // case-sensitive, and other names sharing the hash are skipped.
  for (TNamespaceItem *item = m_index.First(NameHash(Name)); item; item = item->m_nextSameHash) {
    if (item->Name() != Name) continue;
    if (!best || ComesBefore(item->m_cover, item->m_order, item->m_subOrder, best->m_cover,
                             best->m_order, best->m_subOrder))
      best = item;
  }
  return best;
}

bool TNamespace::IsNameTaken(const QString &Name) const {
  if (Name.isEmpty()) return false;
  for (TNamespaceItem *item = m_index.First(NameHash(Name)); item; item = item->m_nextSameHash)
    if (SameName(item->Name(), Name)) return true;
  return false;
}

QString TNamespace::MakeAutomaticName(const QString &Base, bool NumberFirst) const {
  return ComputeAutomaticName(Base, NumberFirst, NamingSettings(),
                              [this](const QString &Name) { return IsNameTaken(Name); });
}

// --- The uniqueness check ---

void TNamespace::Recheck() {
  if (IsDestroying()) return;
  // Cover items never get a status, so without own items the dirty lists are simply dropped, and
  // each listed item's m_dirtyIndex is reset.
  if (!m_firstOwn) {
    for (TNamespaceOwnItem *item : m_dirtyItems)
      if (item) item->m_dirtyIndex = -1;
    m_dirtyItems.clear();
    m_dirtyKeys.clear();
    return;
  }
  // While the scheme updates, the check is queued, and QueuedCheck calls Recheck later.
  if (TScheme *scheme = Scheme(); scheme && scheme->IsUpdating()) {
    scheme->QueueCheck(this);
    return;
  }
  RunCheck();
}

void TNamespace::QueuedCheck() { Recheck(); }

void TNamespace::CheckGroup(size_t Hash, std::vector<TNamespaceOwnItem *> &Touched) {
  TNamespaceItem *first = m_index.First(Hash);
  if (!first) return;
  std::vector<TNamespaceItem *> &group = m_group;
  group.clear();
  for (TNamespaceItem *item = first; item; item = item->m_nextSameHash) {
    if (!item->m_cover) {
      auto *own = static_cast<TNamespaceOwnItem *>(item);
      // Every own item in the chain gets a fresh pending status, even one outside the group, so a
      // name that stopped clashing becomes accepted. Touched may receive an item twice.
      own->m_pending = uint8_t((own->m_status & ~kCheckBits) | nsAccepted);
      Touched.push_back(own);
    }
    if (item->HasName() && item->InUniquenessCheck()) group.push_back(item);
  }
  // With fewer than two candidates there can be no clash; the pending statuses are already reset.
  if (group.size() < 2) return;
  std::sort(group.begin(), group.end(), [](TNamespaceItem *a, TNamespaceItem *b) {
    return ComesBefore(a->m_cover, a->m_order, a->m_subOrder, b->m_cover, b->m_order,
                       b->m_subOrder);
  });
  std::vector<QString> &names = m_groupNames;
  names.clear();
  for (TNamespaceItem *item : group) names.push_back(item->Name());
  for (size_t i = 0; i < group.size(); ++i) {
    TNamespaceItem *p = group[i];
    if (p->m_cover) break;  // own items come first
    // Reserved items are never marked. An item already marked is skipped, such as the second of a
    // pair that the first one marked.
    if (p->IsReserved() || (p->m_pending & (nsDuplicate | nsReserved))) continue;
    // The first other item of the same name (a hash may be shared by other names).
    TNamespaceItem *r = nullptr;
    // r is the first other item of the same name in check order; it may come before or after p.
    for (size_t k = 0; k < group.size() && !r; ++k)
      if (k != i && SameName(names[k], names[i])) r = group[k];
    if (!r) continue;
    // An own "Value" beside a reserved "value" gets only nsReserved. Two own items "a" and "A"
    // both get nsDuplicate, while a cover item r stays unmarked.
    if (r->IsReserved()) {
      p->m_pending = uint8_t((p->m_pending | nsReserved) & ~nsAccepted);
    } else {
      p->m_pending = uint8_t((p->m_pending | nsDuplicate) & ~nsAccepted);
      if (!r->m_cover) r->m_pending = uint8_t((r->m_pending | nsDuplicate) & ~nsAccepted);
    }
  }
}

void TNamespace::RunCheck() {
  // A status handler that changes names only marks them; this loop comes back for them.
  if (m_checking) return;
  m_checking = true;
  auto done = qScopeGuard([this] { m_checking = false; });
  // The lists keep their capacity from check to check: one check per registration must not
  // cost an allocation each.
  std::vector<TNamespaceOwnItem *> &touched = m_scratchTouched;
  std::vector<TNamespaceOwnItem *> &items = m_scratchItems;
  std::vector<size_t> &keys = m_scratchKeys;
  while (!m_dirtyItems.empty() || !m_dirtyKeys.empty()) {
    touched.clear();
    items.clear();
    keys.clear();
    // Swapping empties the dirty lists, so marks made by status handlers in this round wait for
    // the next round.
    items.swap(m_dirtyItems);
    keys.swap(m_dirtyKeys);
    for (TNamespaceOwnItem *item : items) {
      if (!item) continue;  // unregistered meanwhile
      item->m_dirtyIndex = -1;
      item->m_pending = uint8_t((item->m_status & ~kCheckBits) | nsAccepted);
      touched.push_back(item);
    }
    for (size_t key : keys) CheckGroup(key, touched);
    std::sort(touched.begin(), touched.end(),
              [](TNamespaceOwnItem *a, TNamespaceOwnItem *b) { return a->m_order < b->m_order; });
    // Touched is sorted by order, which is unique per own item, so repeats sit side by side and
    // unique removes them.
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (TNamespaceOwnItem *item : touched) {
      // A name that a reserved item has already is reported as that, once.
      if (!m_reservedKeys || item->IsReserved() || (item->m_pending & nsReserved) ||
          !item->HasName() || !item->InUniquenessCheck())
        continue;
      // Find compares by the name rule, so "id" collides with the key "ID".
      if (m_reservedKeys->Contains(item->Name()))
        item->m_pending = uint8_t((item->m_pending | nsReservedKey) & ~nsAccepted);
    }
    // A status handler may take items out (and free them) meanwhile: then the rest of the
    // list is held against the items that are still registered.
    uint64_t seen = m_unregistrations;
    std::unordered_set<TNamespaceOwnItem *> registered;
    bool checkRegistered = false;
    for (TNamespaceOwnItem *item : touched) {
      if (m_unregistrations != seen) {
        seen = m_unregistrations;
        checkRegistered = true;
        registered.clear();
        for (TNamespaceOwnItem *i = m_firstOwn; i; i = i->m_nextOwn) registered.insert(i);
      }
      if (checkRegistered && !registered.count(item)) continue;
      // StatusChanged runs only for items whose status actually changed, in registration order.
      if (item->m_pending == item->m_status) continue;
      item->m_status = item->m_pending;
      item->StatusChanged();
    }
  }
}

}  // namespace corvina
