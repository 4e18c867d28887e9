// SPDX-License-Identifier: MIT
// Connections between namespaces and the cover items through which names are seen.
#include "model/namespace.h"
#include "model/scheme.h"

namespace corvina {

// --- TNamespaceCoverItem ---

TNamespaceCoverItem::TNamespaceCoverItem(TNamespaceConnection *Connection, TNamespaceItem *Covered)
    : m_connection(Connection), m_covered(Covered) {}

TNamespaceCoverItem::~TNamespaceCoverItem() { ReleaseReferences(); }

QString TNamespaceCoverItem::Key() {
  // The connection's ID prefixes the covered item's key, so one item seen through two connections
  // gets two keys. For example, connection 7 covering an item with key "A" gives "7.A"; the
  // neKeyChanged case in OnConnectedEvent builds keys the same way.
  return QString::number(m_connection->ID()) + QLatin1Char('.') + m_covered->Key();
}

QString TNamespaceCoverItem::Name() {
  // With an empty connection name the covered name is shown unchanged; otherwise it is prefixed,
  // so "Lib" and "Pump" give "Lib.Pump".
  const QString &prefix = m_connection->ConnectionName();
  return prefix.isEmpty() ? m_covered->Name() : prefix + QLatin1Char('.') + m_covered->Name();
}

uint8_t TNamespaceCoverItem::Visibility() {
  // A connection whose own visibility is 1 gives 1 to every cover; otherwise the covered item's
  // visibility passes through.
  return m_connection->OwnVisibility() == 1 ? 1 : m_covered->Visibility();
}

void TNamespaceCoverItem::StatusChanged() {
  // Without an owner namespace the change is not reported anywhere.
  if (TNamespace *space = m_connection->OwnerNamespace()) space->SendEvent(neStatusChanged, this);
}

void TNamespaceCoverItem::RemoveReference(TReference *Reference) {
  {
    // Only the cover's own list is changed under the connection's mutex. The lock is released
    // before the connection and the covered item are told, so those calls run without holding it.
    std::lock_guard<std::mutex> lock(m_connection->Lock());
    TNamespaceItem::RemoveReference(Reference);
  }
  m_connection->ReferenceRemoved(Reference);
  // The reference is passed on to the covered item. If that item is itself a cover, the same steps
  // repeat one level down.
  m_covered->RemoveReference(Reference);
}

void TNamespaceCoverItem::AddReference(TReference *Reference) {
  {
    std::lock_guard<std::mutex> lock(m_connection->Lock());
    TNamespaceItem::AddReference(Reference);
  }
  m_connection->ReferenceAdded(Reference);
  m_covered->AddReference(Reference);
}

// Walks a chain of covers down to the first item that is not a cover. It is true if any link in
// the chain came through Connection, and Covers uses it so a connection never covers its own
// covers.
bool TNamespaceCoverItem::IsCoveredBy(const TNamespaceConnection *Connection) {
  for (TNamespaceItem *item = this; item;) {
    auto *cover = dynamic_cast<TNamespaceCoverItem *>(item);
    if (!cover) return false;
    if (cover->m_connection == Connection) return true;
    item = cover->m_covered;
  }
  return false;
}

bool TNamespaceCoverItem::IsCoveredByClass(const TElementClass *Class) {
  for (TNamespaceItem *item = this; item;) {
    auto *cover = dynamic_cast<TNamespaceCoverItem *>(item);
    if (!cover) return false;
    // Same walk as IsCoveredBy, but any connection whose class inherits from Class matches.
    if (cover->m_connection->ClassType().InheritsFrom(Class)) return true;
    item = cover->m_covered;
  }
  return false;
}

// --- TNamespaceConnection ---

CORVINA_DEFINE_ELEMENT(TNamespaceConnection, TElement)
CORVINA_DEFINE_ELEMENT(TNamedNamespaceConnection, TNamespaceConnection)

TNamespaceConnection::TNamespaceConnection(const TElementInit &Init) : TElement(Init) {}

TNamespaceConnection::~TNamespaceConnection() {
  // The namespace is disconnected first; that also clears the covers and stops event delivery.
  // Detaching from the owner comes last.
  BeginDestroy();
  SetConnectedNamespace(nullptr);
  ClearCovers();
  if (m_owner) m_owner->RemoveConnection(this);
  m_owner = nullptr;
}

namespace {

// Keeps the owner's scheme in an update bracket, so the uniqueness check runs once.
class TConnectionBracket {
 public:
  // A null namespace, or one without a scheme, makes the bracket do nothing. The destructor may
  // throw, so EndUpdate errors leave the scope.
  explicit TConnectionBracket(TNamespace *Space) : m_scheme(Space ? Space->Scheme() : nullptr) {
    if (m_scheme) m_scheme->BeginUpdate();
  }
  ~TConnectionBracket() noexcept(false) {
    if (m_scheme) m_scheme->EndUpdate();
  }

 private:
  TScheme *m_scheme;
};

}  // namespace

void TNamespaceConnection::SetOwnerNamespace(TNamespace *Space) {
  if (Space == m_owner) return;
  {
    // The old owner's bracket closes before the new owner's opens, so each scheme finishes its own
    // update.
    TConnectionBracket bracket(m_owner);
    if (m_owner) {
      for (const auto &cover : m_covers)
        if (cover->Space() == m_owner) m_owner->UnregisterCoverItem(cover.get(), true);
      m_owner->RemoveConnection(this);
    }
  }
  m_owner = Space;
  if (!Space) return;
  TConnectionBracket bracket(Space);
  Space->AddConnection(this);
  // Items that now belong to the owner itself are no longer covered.
  std::vector<TNamespaceItem *> dropped;
  // Covers are collected first because FreeCover erases from m_covers. An item that now belongs to
  // the new owner is not covered.
  for (const auto &cover : m_covers)
    if (cover->OwnItem()->OwnerSpace() == Space) dropped.push_back(cover->Covered());
  for (TNamespaceItem *item : dropped) FreeCover(item);
  for (const auto &cover : m_covers) Space->RegisterCoverItem(cover.get());
}

void TNamespaceConnection::SetConnectedNamespace(TNamespace *Space) {
  if (Space == m_connected) return;
  // The old namespace stops sending events before its covers go, so no event reaches a
  // half-cleared connection.
  TConnectionBracket bracket(m_owner);
  if (m_connected) {
    m_connected->RemoveNotifyHandler(
        &NotifyThunk<TNamespaceConnection, &TNamespaceConnection::OnConnectedEvent>, this);
    ClearCovers();
    TScheme *other = m_connected->Scheme();
    // A dependency is kept only between two distinct schemes; a namespace in the connection's own
    // scheme adds none.
    if (other && Scheme() && other != Scheme()) other->RemoveDependent(Scheme());
  }
  m_connected = Space;
  if (!Space) return;
  TScheme *other = Space->Scheme();
  if (other && Scheme() && other != Scheme()) other->AddDependent(Scheme());
  Space->AddNotifyHandler(
      &NotifyThunk<TNamespaceConnection, &TNamespaceConnection::OnConnectedEvent>, this);
  // Covers are rebuilt only while the connection is active.
  if (m_active) RebuildCovers();
}

void TNamespaceConnection::SetConnectionName(const QString &Name) {
  if (Name == m_name) return;
  m_name = Name;
  // The name is stored even without an owner. Name events go only to covers registered in the
  // owner's space.
  if (!m_owner) return;
  TConnectionBracket bracket(m_owner);
  for (const auto &cover : m_covers)
    if (cover->Space() == m_owner) m_owner->SendEvent(neNameChanged, cover.get());
}

void TNamespaceConnection::SetPublicOnly(bool Value) {
  if (Value == PublicOnly()) return;
  TConnectionBracket bracket(m_owner);
  // Covers are cleared before bit 0x01 flips and rebuilt after it, so the cover set matches the
  // new filter.
  ClearCovers();
  m_flags = Value ? uint8_t(m_flags | 0x01) : uint8_t(m_flags & ~0x01);
  RebuildCovers();
}

TNamespaceCoverItem *TNamespaceConnection::CoverOf(TNamespaceItem *Item) const {
  auto it = m_coverOf.find(Item);
  // Null when the item has no cover through this connection.
  return it == m_coverOf.end() ? nullptr : it->second->get();
}

bool TNamespaceConnection::Accepts(TNamespaceItem *Item) {
  // With PublicOnly set, items of visibility 1 are refused and all others are accepted.
  return !(PublicOnly() && Item->Visibility() == 1);
}

void TNamespaceConnection::ReferenceRemoved(TReference *) { --m_referenceCounter; }
void TNamespaceConnection::ReferenceAdded(TReference *) { ++m_referenceCounter; }

bool TNamespaceConnection::Covers(TNamespaceItem *Item) {
  // This refuses items that already came through this connection, then items owned by the owner
  // namespace itself, then applies the filter.
  if (Item->IsCoveredBy(this)) return false;
  TNamespaceOwnItem *own = Item->OwnItem();
  if (m_owner && own && own->OwnerSpace() == m_owner) return false;
  return Accepts(Item);
}

void TNamespaceConnection::RebuildCovers() {
  if (!m_connected) return;
  TConnectionBracket bracket(m_owner);
  // A snapshot: covering may add items to the lists walked here.
  std::vector<TNamespaceItem *> items;
  m_connected->CollectNames(items);
  // Items that already have a cover are skipped, so a rebuild adds only the missing covers and can
  // run again safely.
  for (TNamespaceItem *item : items)
    if (!CoverOf(item) && Covers(item)) AddCover(item);
}

void TNamespaceConnection::ClearCovers() {
  if (m_covers.empty()) return;
  // FreeCover erases the front entry each time, so the loop ends. The bracket groups all the
  // unregistrations.
  TConnectionBracket bracket(m_owner);
  while (!m_covers.empty()) FreeCover(m_covers.front()->Covered());
}

void TNamespaceConnection::AddCover(TNamespaceItem *Item) {
  m_covers.push_back(std::make_unique<TNamespaceCoverItem>(this, Item));
  TNamespaceCoverItem *cover = m_covers.back().get();
  // Covers are numbered from a counter that this file only increments, so numbers grow in creation
  // order.
  cover->m_subOrder = m_nextCover++;
  // The map keeps the new entry's position in m_covers, which FreeCover later uses to erase it.
  m_coverOf.emplace(Item, std::prev(m_covers.end()));
  if (m_owner) m_owner->RegisterCoverItem(cover);
}

void TNamespaceConnection::FreeCover(TNamespaceItem *Item) {
  auto it = m_coverOf.find(Item);
  // An item without a cover is ignored.
  if (it == m_coverOf.end()) return;
  auto place = it->second;
  m_coverOf.erase(it);
  TNamespaceCoverItem *cover = place->get();
  if (m_owner && cover->Space() == m_owner) m_owner->UnregisterCoverItem(cover, true);
  // Unlinked before it is freed, so that nothing reached from its destructor finds it.
  std::unique_ptr<TNamespaceCoverItem> owned = std::move(*place);
  // The cover itself is destroyed only when owned leaves scope, after both the map entry and the
  // list entry are gone.
  m_covers.erase(place);
}

void TNamespaceConnection::OwnerFreed() {
  for (const auto &cover : m_covers) {
    // The covers are detached from the owner without any event being sent to it.
    cover->m_space = nullptr;
    cover->m_indexed = false;
  }
  m_owner = nullptr;
}

void TNamespaceConnection::OnConnectedEvent(TItfObject *, int Event, intptr_t P1, intptr_t P2) {
  if (Event == neNamespaceFreed) {
    SetConnectedNamespace(nullptr);
    return;
  }
  auto *item = reinterpret_cast<TNamespaceItem *>(P1);
  // P1 carries the item. Events about items of any other namespace are ignored.
  if (!item || item->Space() != m_connected) return;
  TNamespaceCoverItem *cover = CoverOf(item);
  switch (Event) {
    case neItemAdded:
      // New items are covered only while the connection is active and the item passes Covers.
      if (!cover && m_active && Covers(item)) {
        TConnectionBracket bracket(m_owner);
        AddCover(item);
      }
      break;
    case neKeyChanged:
      if (cover && m_owner && P2) {
        // For this event P2 points to the new key. For example, ID 7 and new key "B" give "7.B".
        const QString key =
            QString::number(ID()) + QLatin1Char('.') + *reinterpret_cast<const QString *>(P2);
        m_owner->SendEvent(neKeyChanged, cover, &key);
      }
      break;
    case neVisibilityChanged: {
      // A visibility change can move an item across the filter. With PublicOnly set, an item that
      // becomes 1 loses its cover and gains it again when it changes back; otherwise the change is
      // forwarded.
      const bool wanted = m_active && Covers(item);
      TConnectionBracket bracket(m_owner);
      if (cover && !wanted)
        FreeCover(item);
      else if (!cover && wanted)
        AddCover(item);
      else if (cover && m_owner)
        m_owner->SendEvent(neVisibilityChanged, cover);
      break;
    }
    case neImageChanged:
    case neEmptyChanged:
    case neExpandChanged:
    case neNameChanged:
      // These events are forwarded with the cover in place of the covered item.
      if (cover && m_owner) m_owner->SendEvent(Event, cover);
      break;
    case neItemRemoved:
      if (cover) {
        TConnectionBracket bracket(m_owner);
        FreeCover(item);
      }
      break;
    default:
      break;
  }
}

// --- TNamedNamespaceConnection ---

void TNamedNamespaceConnection::ReferenceRemoved(TReference *Reference) {
  TNamespaceConnection::ReferenceRemoved(Reference);
  // A named connection also hands every reference to its name item when it has one.
  if (TNamespaceItem *item = NameItem()) item->RemoveReference(Reference);
}

void TNamedNamespaceConnection::ReferenceAdded(TReference *Reference) {
  TNamespaceConnection::ReferenceAdded(Reference);
  if (TNamespaceItem *item = NameItem()) item->AddReference(Reference);
}

}  // namespace corvina
