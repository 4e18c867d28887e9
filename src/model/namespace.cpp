// SPDX-License-Identifier: MIT
// Namespace items, the namespace with its index and uniqueness check, references.
#include "model/namespace.h"

#include <QScopeGuard>
#include <algorithm>

#include "model/names.h"
#include "model/naming_settings.h"
#include "model/scheme.h"

namespace corvina {

TNamespace *FindOwnerNamespace(const TElement *From) {
  for (TElement *e = From ? From->ParentElement() : nullptr; e; e = e->ParentElement())
    if (auto *owner = dynamic_cast<IGeneralElementsOwner *>(e))
      return owner->GeneralElementsNamespace();
  return nullptr;
}

// --- TNamespaceItem ---

TNamespaceItem::~TNamespaceItem() {
  // A concrete item has released its references already; whatever is left only loses its
  // target (the virtual operations are gone by now).
  for (TReference *r : m_references)
    if (r->m_target == this) r->TargetFreed();
}

void TNamespaceItem::StatusChanged() {}

void TNamespaceItem::RemoveReference(TReference *Reference) {
  auto it = std::find(m_references.begin(), m_references.end(), Reference);
  if (it != m_references.end()) m_references.erase(it);
}

void TNamespaceItem::AddReference(TReference *Reference) { m_references.push_back(Reference); }

bool TNamespaceItem::IsCoveredBy(const TNamespaceConnection *) { return false; }
bool TNamespaceItem::IsCoveredByClass(const TElementClass *) { return false; }

void TNamespaceItem::ReleaseReferences() {
  while (!m_references.empty()) {
    TReference *r = m_references.back();
    const size_t before = m_references.size();
    RemoveReference(r);
    if (m_references.size() == before) m_references.pop_back();
    if (r->m_target == this) r->TargetFreed();
  }
}

// --- TNamespaceOwnItem ---

TNamespaceOwnItem::TNamespaceOwnItem(TNamespace *Space, TElement *NamingElement)
    : m_namespace(Space), m_namingElement(NamingElement) {}

void TNamespaceOwnItem::Register() {
  if (m_namespace && !Space()) m_namespace->RegisterOwnItem(this);
}

void TNamespaceOwnItem::Unregister() {
  if (m_namespace && Space() == m_namespace) m_namespace->UnregisterOwnItem(this);
}

void TNamespaceOwnItem::NamespaceFreed() { m_namespace = nullptr; }

QString TNamespaceOwnItem::Key() { return QString::number(m_namingElement->ID()); }

void TNamespaceOwnItem::StatusChanged() {
  if (m_namespace) m_namespace->SendEvent(neStatusChanged, this);
}

void TNamespaceOwnItem::RemoveReference(TReference *Reference) {
  if (!m_namespace) return TNamespaceItem::RemoveReference(Reference);
  std::lock_guard<std::mutex> lock(m_namespace->Lock());
  TNamespaceItem::RemoveReference(Reference);
}

void TNamespaceOwnItem::AddReference(TReference *Reference) {
  if (!m_namespace) return TNamespaceItem::AddReference(Reference);
  std::lock_guard<std::mutex> lock(m_namespace->Lock());
  TNamespaceItem::AddReference(Reference);
}

// --- TNamespace ---

CORVINA_DEFINE_ELEMENT(TNamespace, TElement)

TNamespace::TNamespace(const TElementInit &Init) : TElement(Init) {}

TNamespace::~TNamespace() {
  BeginDestroy();
  // Connections elsewhere that cover these items let go of them first.
  Notify(neNamespaceFreed, 0, 0);
  const std::vector<TNamespaceConnection *> connections(m_connections.begin(), m_connections.end());
  for (TNamespaceConnection *c : connections) c->OwnerFreed();
  m_connections.clear();
  const std::vector<TNamespaceOwnItem *> items(m_ownItems.begin(), m_ownItems.end());
  m_ownItems.clear();
  m_ownPlace.clear();
  m_index.clear();
  for (TNamespaceOwnItem *item : items) {
    item->m_space = nullptr;
    item->m_indexKey.clear();
    item->NamespaceFreed();  // may free the item
  }
}

void TNamespace::SetReservedKeys(const TReservedKeys *Keys) {
  if (Keys == m_reservedKeys) return;
  m_reservedKeys = Keys;
  for (TNamespaceOwnItem *item : m_ownItems) MarkDirty(item);
  Recheck();
}

void TNamespace::SendEvent(int Event, TNamespaceItem *Item, const QString *Argument) {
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
  Item->m_space = this;
  Item->m_cover = false;
  Item->m_order = m_nextOrder++;
  Item->m_subOrder = 0;
  m_ownItems.push_back(Item);
  m_ownPlace.emplace(Item, std::prev(m_ownItems.end()));
  Index(Item);
  MarkDirty(Item);
  SendEvent(neItemAdded, Item);
}

void TNamespace::UnregisterOwnItem(TNamespaceOwnItem *Item) {
  Unindex(Item);
  auto place = m_ownPlace.find(Item);
  if (place != m_ownPlace.end()) {
    m_ownItems.erase(place->second);
    m_ownPlace.erase(place);
  }
  m_dirtyItems.erase(Item);
  SendEvent(neItemRemoved, Item);
  Item->m_space = nullptr;
}

void TNamespace::RegisterCoverItem(TNamespaceCoverItem *Item) {
  Item->m_space = this;
  Item->m_cover = true;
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
  Connection->m_order = m_nextOrder++;
  m_connections.push_back(Connection);
}

void TNamespace::RemoveConnection(TNamespaceConnection *Connection) {
  auto it = std::find(m_connections.begin(), m_connections.end(), Connection);
  if (it != m_connections.end()) m_connections.erase(it);
}

void TNamespace::Index(TNamespaceItem *Item) {
  const QString name = Item->Name();
  Item->m_indexKey = name.isEmpty() ? QString() : NameKey(name);
  if (Item->m_indexKey.isEmpty()) return;
  m_index[Item->m_indexKey].push_back(Item);
  m_dirtyKeys.insert(Item->m_indexKey);
}

void TNamespace::Unindex(TNamespaceItem *Item) {
  if (Item->m_indexKey.isEmpty()) return;
  auto it = m_index.find(Item->m_indexKey);
  if (it != m_index.end()) {
    auto &items = it->second;
    items.erase(std::remove(items.begin(), items.end(), Item), items.end());
    if (items.empty()) m_index.erase(it);
  }
  m_dirtyKeys.insert(Item->m_indexKey);
  Item->m_indexKey.clear();
}

void TNamespace::Reindex(TNamespaceItem *Item) {
  const QString name = Item->Name();
  const QString key = name.isEmpty() ? QString() : NameKey(name);
  if (key != Item->m_indexKey) {
    Unindex(Item);
    Index(Item);
  }
  MarkDirty(Item);
}

void TNamespace::MarkDirty(TNamespaceItem *Item) {
  if (!Item->m_indexKey.isEmpty()) m_dirtyKeys.insert(Item->m_indexKey);
  if (!Item->m_cover) m_dirtyItems.insert(static_cast<TNamespaceOwnItem *>(Item));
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
  for (TNamespaceOwnItem *item : m_ownItems) take(item);
  for (TNamespaceConnection *c : m_connections)
    for (const auto &cover : c->Covers())
      if (cover->m_space == this) take(cover.get());
}

namespace {

// The order of the namespace's list of names.
bool ComesBefore(bool ACover, uint64_t AOrder, uint64_t ASub, bool BCover, uint64_t BOrder,
                 uint64_t BSub) {
  if (ACover != BCover) return !ACover;
  if (AOrder != BOrder) return AOrder < BOrder;
  return ASub < BSub;
}

}  // namespace

TNamespaceItem *TNamespace::FindItem(const QString &Name) const {
  if (Name.isEmpty()) return nullptr;
  auto it = m_index.find(NameKey(Name));
  if (it == m_index.end()) return nullptr;
  TNamespaceItem *best = nullptr;
  for (TNamespaceItem *item : it->second) {
    if (item->Name() != Name) continue;
    if (!best || ComesBefore(item->m_cover, item->m_order, item->m_subOrder, best->m_cover,
                             best->m_order, best->m_subOrder))
      best = item;
  }
  return best;
}

bool TNamespace::IsNameTaken(const QString &Name) const {
  return !Name.isEmpty() && m_index.count(NameKey(Name)) > 0;
}

QString TNamespace::MakeAutomaticName(const QString &Base, bool NumberFirst) const {
  return ComputeAutomaticName(Base, NumberFirst, NamingSettings(),
                              [this](const QString &Name) { return IsNameTaken(Name); });
}

// --- The uniqueness check ---

void TNamespace::Recheck() {
  if (IsDestroying()) return;
  if (m_ownItems.empty()) {
    m_dirtyItems.clear();
    m_dirtyKeys.clear();
    return;
  }
  if (TScheme *scheme = Scheme(); scheme && scheme->IsUpdating()) {
    scheme->QueueCheck(this);
    return;
  }
  RunCheck();
}

void TNamespace::QueuedCheck() { Recheck(); }

void TNamespace::CheckGroup(const QString &Key, std::vector<TNamespaceOwnItem *> &Touched) {
  auto it = m_index.find(Key);
  if (it == m_index.end()) return;
  std::vector<TNamespaceItem *> group;
  for (TNamespaceItem *item : it->second) {
    if (!item->m_cover) {
      auto *own = static_cast<TNamespaceOwnItem *>(item);
      own->m_pending =
          uint8_t((own->m_status & ~(nsDuplicate | nsReserved | nsReservedKey)) | nsAccepted);
      Touched.push_back(own);
    }
    if (item->HasName() && item->InUniquenessCheck()) group.push_back(item);
  }
  if (group.size() < 2) return;
  std::sort(group.begin(), group.end(), [](TNamespaceItem *a, TNamespaceItem *b) {
    return ComesBefore(a->m_cover, a->m_order, a->m_subOrder, b->m_cover, b->m_order,
                       b->m_subOrder);
  });
  for (TNamespaceItem *p : group) {
    if (p->m_cover) break;  // own items come first
    if (p->IsReserved() || (p->m_pending & (nsDuplicate | nsReserved))) continue;
    TNamespaceItem *r = group[0] != p ? group[0] : group[1];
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
  while (!m_dirtyItems.empty() || !m_dirtyKeys.empty()) {
    std::vector<TNamespaceOwnItem *> touched;
    const auto items = std::move(m_dirtyItems);
    const auto keys = std::move(m_dirtyKeys);
    m_dirtyItems.clear();
    m_dirtyKeys.clear();
    for (TNamespaceOwnItem *item : items) {
      item->m_pending =
          uint8_t((item->m_status & ~(nsDuplicate | nsReserved | nsReservedKey)) | nsAccepted);
      touched.push_back(item);
    }
    for (const QString &key : keys) CheckGroup(key, touched);
    std::sort(touched.begin(), touched.end(),
              [](TNamespaceOwnItem *a, TNamespaceOwnItem *b) { return a->m_order < b->m_order; });
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (TNamespaceOwnItem *item : touched) {
      if (!m_reservedKeys || item->IsReserved() || !item->HasName() || !item->InUniquenessCheck())
        continue;
      if (m_reservedKeys->Contains(item->Name()))
        item->m_pending = uint8_t((item->m_pending | nsReservedKey) & ~nsAccepted);
    }
    for (TNamespaceOwnItem *item : touched) {
      // A handler may have taken an item out meanwhile.
      if (!m_ownPlace.count(item) || item->m_pending == item->m_status) continue;
      item->m_status = item->m_pending;
      item->StatusChanged();
    }
  }
}

}  // namespace corvina
