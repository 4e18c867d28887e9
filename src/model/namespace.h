// SPDX-License-Identifier: MIT
// Namespaces: items that stand in them, the uniqueness check, connections, references.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/element.h"
#include "model/name_index.h"

namespace corvina {

class TNamespace;
class TNamespaceConnection;
class TNamespaceOwnItem;
class TReference;
class TReservedKeys;

// Events of a namespace: Notify(event, item, argument). The item is a TNamespaceItem *; the
// argument of neKeyChanged is a const QString * to the new key, of the others 0.
enum : int {
  neItemAdded = 1,
  neKeyChanged = 2,
  neVisibilityChanged = 3,
  neImageChanged = 4,
  neEmptyChanged = 5,
  neExpandChanged = 6,
  neNameChanged = 7,
  neStatusChanged = 8,
  neItemRemoved = 9,
  // The namespace is being freed (item 0): listeners let go of it at once.
  neNamespaceFreed = 10,
};

// Bits of TNamespaceItem::Status; bits 4 to 7 are carried over by the check unchanged.
enum : uint8_t {
  nsAccepted = 0x01,
  nsDuplicate = 0x02,    // another item has the same name
  nsReserved = 0x04,     // a reserved item has the same name
  nsReservedKey = 0x08,  // the name is a key the owner stores data of its own under
};

// Bit of TNamespaceItem::KindFlags.
constexpr uint8_t kItemReserved = 0x01;

// An element that owns a namespace of the names below it.
class IGeneralElementsOwner {
 public:
  virtual TNamespace *GeneralElementsNamespace() = 0;

 protected:
  ~IGeneralElementsOwner() = default;
};

// The namespace of the nearest ancestor of From (From itself not asked) that implements
// IGeneralElementsOwner; none when there is none.
TNamespace *FindOwnerNamespace(const TElement *From);

// Anything that stands in a namespace. It keeps a non-owning list of the references that
// point at it. A concrete item calls Unregister and ReleaseReferences in its own destructor,
// while its virtual operations still answer.
class TNamespaceItem {
 public:
  TNamespaceItem() = default;
  TNamespaceItem(const TNamespaceItem &) = delete;
  TNamespaceItem &operator=(const TNamespaceItem &) = delete;
  virtual ~TNamespaceItem();

  // Virtual operations, in slot order; the first twelve are abstract.
  virtual int ImageIndex() = 0;
  virtual QString Description() = 0;
  virtual bool HasName() = 0;
  virtual TNamespaceOwnItem *OwnItem() = 0;
  virtual TElement *Element() = 0;
  virtual QString Key() = 0;
  virtual QString Name() = 0;
  virtual TElement *NamingElement() = 0;
  virtual uint8_t KindFlags() = 0;
  virtual bool InUniquenessCheck() = 0;
  virtual void CollectReferences(std::vector<TReference *> &List) = 0;
  virtual uint8_t Visibility() = 0;
  virtual void StatusChanged();
  virtual void RemoveReference(TReference *Reference);
  virtual void AddReference(TReference *Reference);
  virtual bool IsCoveredBy(const TNamespaceConnection *Connection);
  virtual bool IsCoveredByClass(const TElementClass *Class);

  int ReferenceCount() const { return m_references ? int(m_references->size()) : 0; }
  const std::vector<TReference *> &References() const;
  uint8_t Status() const { return m_status; }
  bool IsReserved() { return KindFlags() & kItemReserved; }
  // The namespace the item stands in; none while unregistered.
  TNamespace *Space() const { return m_space; }

 protected:
  // Tells every reference that targets this item that its target is lost, and lets go of
  // references made through it to another item.
  void ReleaseReferences();

 private:
  friend class TNamespace;
  friend class TNamespaceConnection;
  // The references that target the item; most items have none, so the list is made on the
  // first (an item stands inside every name element, where each byte counts).
  std::unique_ptr<std::vector<TReference *>> m_references;
  TNamespace *m_space = nullptr;
  uint8_t m_status = nsAccepted;
  uint8_t m_pending = nsAccepted;
  bool m_cover = false;
  bool m_indexed = false;
  // An own item's place in the namespace's list of items to check; -1 when not listed.
  int m_dirtyIndex = -1;
  // Order in the namespace's list of names: own items by registration, then cover items by
  // connection and position in its list.
  uint64_t m_order = 0;
  uint64_t m_subOrder = 0;
  // The NameHash under which the namespace indexes the item, while indexed.
  size_t m_indexHash = 0;
  // The next item under the same hash: the index holds the first of each chain.
  TNamespaceItem *m_nextSameHash = nullptr;
};

// An item that belongs to its namespace. The naming element creates it, registers it and
// frees it; the namespace holds it without owning it.
class TNamespaceOwnItem : public TNamespaceItem {
 public:
  TNamespaceOwnItem(TNamespace *Space, TElement *NamingElement);

  // Appends the item to the namespace's own items (event neItemAdded); once.
  void Register();
  // Takes the item out of its namespace (event neItemRemoved); nothing when not registered.
  void Unregister();
  TNamespace *OwnerSpace() const { return m_namespace; }
  // The next own item of the namespace, in registration order.
  TNamespaceOwnItem *NextOwnItem() const { return m_nextOwn; }
  // The namespace is being freed: the item forgets it without events. The naming element
  // hears of it through NamespaceFreed.
  virtual void NamespaceFreed();

  TNamespaceOwnItem *OwnItem() override { return this; }
  TElement *Element() override { return m_namingElement; }
  QString Key() override;
  TElement *NamingElement() override { return m_namingElement; }
  void StatusChanged() override;
  void RemoveReference(TReference *Reference) override;
  void AddReference(TReference *Reference) override;

 protected:
  TElement *Naming() const { return m_namingElement; }

 private:
  friend class TNamespace;
  TNamespace *m_namespace;
  TElement *m_namingElement;
  // The namespace's list of own items runs through its items.
  TNamespaceOwnItem *m_prevOwn = nullptr;
  TNamespaceOwnItem *m_nextOwn = nullptr;
};

// An item of another namespace as seen through a connection; the connection owns it.
class TNamespaceCoverItem final : public TNamespaceItem {
 public:
  TNamespaceCoverItem(TNamespaceConnection *Connection, TNamespaceItem *Covered);
  ~TNamespaceCoverItem() override;

  TNamespaceConnection *Connection() const { return m_connection; }
  TNamespaceItem *Covered() const { return m_covered; }

  int ImageIndex() override { return m_covered->ImageIndex(); }
  QString Description() override { return m_covered->Description(); }
  bool HasName() override { return m_covered->HasName(); }
  TNamespaceOwnItem *OwnItem() override { return m_covered->OwnItem(); }
  TElement *Element() override { return m_covered->Element(); }
  QString Key() override;
  QString Name() override;
  TElement *NamingElement() override { return m_covered->NamingElement(); }
  uint8_t KindFlags() override { return m_covered->KindFlags(); }
  bool InUniquenessCheck() override { return m_covered->InUniquenessCheck(); }
  void CollectReferences(std::vector<TReference *> &List) override {
    m_covered->CollectReferences(List);
  }
  uint8_t Visibility() override;
  void StatusChanged() override;
  void RemoveReference(TReference *Reference) override;
  void AddReference(TReference *Reference) override;
  bool IsCoveredBy(const TNamespaceConnection *Connection) override;
  bool IsCoveredByClass(const TElementClass *Class) override;

 private:
  friend class TNamespaceConnection;
  TNamespaceConnection *m_connection;
  TNamespaceItem *m_covered;
};

// A namespace: an element, a part of the element that owns the names. It holds its own
// items and the cover items of its connections in order, indexes them by NameHash, and runs
// the uniqueness check over the names that changed since the last check (docs/names.md).
class TNamespace : public TElement {
  CORVINA_ELEMENT(TNamespace)
 public:
  explicit TNamespace(const TElementInit &Init);
  ~TNamespace() override;

  // Sends Event to the listeners as (Event, Item, Argument); keeps the index in step with
  // names that changed; after neItemAdded, neEmptyChanged, neNameChanged and neItemRemoved
  // runs the uniqueness check (Recheck).
  void SendEvent(int Event, TNamespaceItem *Item, const QString *Argument = nullptr);
  // Runs the uniqueness check now, or once when the scheme's outermost update bracket
  // closes. Nothing while the namespace is being freed or has no own items.
  void Recheck();
  // The item's part in the check changed (InUniquenessCheck, KindFlags): checks it again.
  void ItemChanged(TNamespaceItem *Item);

  // Own items, then for each connection in order its cover items; with the filters.
  void CollectNames(std::vector<TNamespaceItem *> &List, bool RequireHasName = false,
                    bool RequireInCheck = false,
                    const std::function<bool(TNamespaceItem *)> &Accept = {}) const;
  // The first item (in the order of CollectNames) whose name is exactly Name; references
  // spell names with their letter case.
  TNamespaceItem *FindItem(const QString &Name) const;
  // Whether any item's name is the same name as Name (the rule of SameName).
  bool IsNameTaken(const QString &Name) const;
  // The first free automatic name for Base under the naming settings (docs/names.md);
  // empty when none is free.
  QString MakeAutomaticName(const QString &Base, bool NumberFirst) const;

  int OwnItemCount() const { return m_ownCount; }
  // The own items in registration order: FirstOwnItem, then each NextOwnItem.
  TNamespaceOwnItem *FirstOwnItem() const { return m_firstOwn; }
  const std::list<TNamespaceConnection *> &Connections() const { return m_connections; }
  // Serialises adding and removing references on own items.
  std::mutex &Lock() { return m_lock; }

  // Keys under which the owner stores data of its own; names equal to one of them are
  // marked nsReservedKey. None by default; not owned.
  void SetReservedKeys(const TReservedKeys *Keys);
  const TReservedKeys *ReservedKeys() const { return m_reservedKeys; }

  // Request 3 first tells the listeners that the namespace goes (neNamespaceFreed); while
  // it is being freed, items leave it without events.
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  void QueuedCheck() override;

 private:
  friend class TNamespaceOwnItem;
  friend class TNamespaceConnection;
  void RegisterOwnItem(TNamespaceOwnItem *Item);
  void UnregisterOwnItem(TNamespaceOwnItem *Item);
  void RegisterCoverItem(TNamespaceCoverItem *Item);
  void UnregisterCoverItem(TNamespaceCoverItem *Item, bool Events);
  void AddConnection(TNamespaceConnection *Connection);
  void RemoveConnection(TNamespaceConnection *Connection);
  void Index(TNamespaceItem *Item);
  void Unindex(TNamespaceItem *Item);
  void Reindex(TNamespaceItem *Item);
  void MarkDirty(TNamespaceItem *Item);
  void RunCheck();
  void CheckGroup(size_t Hash, std::vector<TNamespaceOwnItem *> &Touched);

  TNamespaceOwnItem *m_firstOwn = nullptr;
  TNamespaceOwnItem *m_lastOwn = nullptr;
  int m_ownCount = 0;
  uint64_t m_unregistrations = 0;
  std::list<TNamespaceConnection *> m_connections;
  // Items by NameHash of their names (empty names are not indexed). Names with one hash
  // are told apart by SameName wherever it matters.
  TNameIndex m_index;
  // What changed since the last check: own items and name keys.
  std::vector<TNamespaceOwnItem *> m_dirtyItems;  // entries of items gone meanwhile are null
  std::vector<size_t> m_dirtyKeys;                // name hashes; may repeat
  // Scratch lists of the check.
  std::vector<TNamespaceItem *> m_group;
  std::vector<QString> m_groupNames;
  std::vector<TNamespaceOwnItem *> m_scratchTouched;
  std::vector<TNamespaceOwnItem *> m_scratchItems;
  std::vector<size_t> m_scratchKeys;
  uint64_t m_nextOrder = 1;
  bool m_checking = false;
  const TReservedKeys *m_reservedKeys = nullptr;
  std::mutex m_lock;
};

// Makes the names of another namespace (the connected one) visible in its owner namespace
// through cover items. An element, a part of its owner.
class TNamespaceConnection : public TElement {
  CORVINA_ELEMENT(TNamespaceConnection)
 public:
  explicit TNamespaceConnection(const TElementInit &Init);
  ~TNamespaceConnection() override;

  TNamespace *OwnerNamespace() const { return m_owner; }
  void SetOwnerNamespace(TNamespace *Space);
  TNamespace *ConnectedNamespace() const { return m_connected; }
  void SetConnectedNamespace(TNamespace *Space);
  const QString &ConnectionName() const { return m_name; }
  void SetConnectionName(const QString &Name);
  bool PublicOnly() const { return m_flags & 0x01; }
  void SetPublicOnly(bool Value);
  bool IsActive() const { return m_active; }
  int ReferenceCounter() const { return m_referenceCounter; }
  const std::list<std::unique_ptr<TNamespaceCoverItem>> &Covers() const { return m_covers; }
  TNamespaceCoverItem *CoverOf(TNamespaceItem *Item) const;
  std::mutex &Lock() { return m_lock; }

  // Creates the missing cover items: the connected namespace's own items, then its
  // connections' cover items.
  void RebuildCovers();
  void ClearCovers();

  // Virtual operations added, in slot order.
  // False when public-only is set and the item is private.
  virtual bool Accepts(TNamespaceItem *Item);
  virtual void ReferenceRemoved(TReference *Reference);
  virtual void ReferenceAdded(TReference *Reference);
  // The connection's own visibility: 1 makes every cover item private. 0 by default.
  virtual uint8_t OwnVisibility() { return 0; }

 private:
  // Accepts, and never an item that already came through this connection or that belongs
  // to the owner namespace: connections in a circle end there.
  bool Covers(TNamespaceItem *Item);
  void AddCover(TNamespaceItem *Item);
  void FreeCover(TNamespaceItem *Item);
  void OnConnectedEvent(TItfObject *Sender, int Event, intptr_t P1, intptr_t P2);

  friend class TNamespace;
  friend class TNamespaceCoverItem;
  void OwnerFreed();

  TNamespace *m_owner = nullptr;
  TNamespace *m_connected = nullptr;
  std::list<std::unique_ptr<TNamespaceCoverItem>> m_covers;
  std::unordered_map<TNamespaceItem *, std::list<std::unique_ptr<TNamespaceCoverItem>>::iterator>
      m_coverOf;
  uint8_t m_flags = 0;
  QString m_name;
  int m_referenceCounter = 0;
  bool m_active = true;
  uint64_t m_nextCover = 1;
  uint64_t m_order = 0;  // place among the owner namespace's connections
  std::mutex m_lock;
};

// A connection with a name item of its own: references made through it count on that item.
class TNamedNamespaceConnection : public TNamespaceConnection {
  CORVINA_ELEMENT(TNamedNamespaceConnection)
 public:
  using TNamespaceConnection::TNamespaceConnection;

  void ReferenceRemoved(TReference *Reference) override;
  void ReferenceAdded(TReference *Reference) override;
  // Virtual operation added: the item that names the connection, or none.
  virtual TNamespaceItem *NameItem() { return nullptr; }
};

// Bits of TReference::Flags.
enum : uint8_t {
  rfCyclic = 0x01,  // the reference lies on a cycle of references
  rfLost = 0x02,    // its target was freed
};

// A reference to a namespace item. It follows renames (it holds the item, not the name)
// and, when the item is freed, holds no target and reports it lost.
class TReference {
 public:
  TReference() = default;
  TReference(const TReference &) = delete;
  TReference &operator=(const TReference &) = delete;
  // Leaves its target's list.
  virtual ~TReference();

  TNamespaceItem *Target() const { return m_target; }
  // Re-links the target lists, then reruns the cycle check from the old and the new target.
  void SetTarget(TNamespaceItem *Target);
  uint8_t Flags() const { return m_flags; }
  bool IsCyclic() const { return m_flags & rfCyclic; }
  bool IsLost() const { return m_flags & rfLost; }
  // The target's name as it is now; empty without a target.
  QString TargetName() const;

  // Virtual operations, in slot order.
  virtual void TargetChanged() {}
  virtual void CyclicChanged() {}

 private:
  friend class TNamespaceItem;
  friend int CheckReferenceCycles(TNamespaceItem *, std::vector<TNamespaceItem *> &);
  void SetCyclic(bool Value);
  void TargetFreed();

  TNamespaceItem *m_target = nullptr;
  uint8_t m_flags = 0;
};

// Marks the references that lie on a cycle, walking from X with Stack the items visited:
// the result is the lowest stack position that the walk from X leads back to, or -1.
int CheckReferenceCycles(TNamespaceItem *X, std::vector<TNamespaceItem *> &Stack);

}  // namespace corvina
