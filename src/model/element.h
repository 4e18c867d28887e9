// SPDX-License-Identifier: MIT
// The element base every element kind derives from: state, kind flags, parts, requests, checks.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/node.h"
#include "model/element_requests.h"

namespace corvina {

class TElement;
class TElementClass;
class TElementMessages;
class TKnot;
class TScheme;
class TSchemeFiler;
class TSchemeLoader;
class TSchemeSaver;

// Bits of TElement::State.
enum : uint8_t {
  esDestroying = 0x01,   // destruction has begun: nothing is recomputed, checked or queued
  esMarked = 0x02,       // the sheet has marked the element
  esSharedData = 0x04,   // loaded in-process: its binary data belong to somebody else
  esHasValue = 0x08,     // last result of HasValue
  esNotEmpty = 0x10,     // last result of IsEmpty, negated (a new element counts as empty)
  esCheckQueued = 0x20,  // waits in the scheme's check queue
};

// Bits of TElement::KindFlags, set by each kind in its constructor (SetInitialKindFlags).
enum : uint8_t {
  ekPart = 0x01,           // created by its model parent (its owner), not by the user
  ekInOwnerKnot = 0x02,    // as a part, stores its keys in the owner's knot (not in snapshots)
  ekNotStored = 0x04,      // as a part, not stored (except in undo snapshots)
  ekComment = 0x10,        // a comment; a saver may leave comments out
  ekUnaccepted = 0x20,     // stands for a stored element of an unknown kind
  ekChecked = 0x40,        // the value takes part in checking
  ekValueRequired = 0x80,  // no value gives the message "The value must be [set]"
};

// The family mark (TNode::FamilyMark) of every element.
constexpr uint8_t kElementFamilyMark = 1;


using TElementClassList = std::vector<const TElementClass *>;

// What the element constructor needs: the scheme and the kind flags to start with (ekPart
// for a part). Every kind's constructor takes it as its first argument and passes it on.
struct TElementInit {
  TScheme *Scheme = nullptr;
  uint8_t KindFlags = 0;
};

// The class-level side of an element kind: its name, its base, the class-level operations
// (AcceptsParent, KindName) and a way to create an instance. Registries, accepted-kind
// lists and descriptors hold these. One static instance per kind (CORVINA_DEFINE_ELEMENT).
class TElementClass {
 public:
  using TFactory = TElement *(*)(const TElementInit &Init);
  using TAcceptsParent = bool (*)(const TElement *Parent);

  // A null factory makes an abstract class that cannot be created.
  TElementClass(const char *ClassName, const TElementClass *Base, TFactory Factory,
                TAcceptsParent AcceptsParent);
  TElementClass(const TElementClass &) = delete;
  TElementClass &operator=(const TElementClass &) = delete;

  const QString &ClassName() const { return m_className; }
  const TElementClass *Base() const { return m_base; }
  bool InheritsFrom(const TElementClass *Other) const;
  bool IsAbstract() const { return m_factory == nullptr; }

  // Class-level operations, in slot order.
  bool AcceptsParent(const TElement *Parent) const;
  // The class name without its first nine characters ("TElement_Comment" gives "Comment").
  const QString &KindName() const { return m_kindName; }

  // Creates the element in Scheme, runs its constructor and then attaches it under Parent
  // in front of Before. When attaching raises (the parent refuses), the element is freed
  // and the error passes on.
  TElement *Create(TScheme *Scheme, TNode *Parent = nullptr, TNode *Before = nullptr) const;
  // Creates a part of Owner (ekPart set before the constructor runs) in Owner's scheme.
  TElement *CreatePart(TElement *Owner, TNode *Before = nullptr) const;

  template <class T>
  static TElement *FactoryOf(const TElementInit &Init) {
    return new T(Init);
  }

 private:
  QString m_className;
  QString m_kindName;
  const TElementClass *m_base;
  TFactory m_factory;
  TAcceptsParent m_acceptsParent;
};

// In the class declaration of every element kind (after the opening brace):
#define CORVINA_ELEMENT(Class)                                                         \
 public:                                                                               \
  static const ::corvina::TElementClass &StaticClass();                                \
  const ::corvina::TElementClass &ClassType() const override { return StaticClass(); } \
                                                                                       \
 private:

// In one source file per kind: the class object. The class-level AcceptsParent is the
// kind's static `AcceptsParent` (TElement's, returning true, unless the kind hides it).
#define CORVINA_DEFINE_ELEMENT(Class, BaseClass)                                         \
  const ::corvina::TElementClass &Class::StaticClass() {                                 \
    static const ::corvina::TElementClass c(#Class, &BaseClass::StaticClass(),           \
                                            &::corvina::TElementClass::FactoryOf<Class>, \
                                            &Class::AcceptsParent);                      \
    return c;                                                                            \
  }
#define CORVINA_DEFINE_ABSTRACT_ELEMENT(Class, BaseClass)                               \
  const ::corvina::TElementClass &Class::StaticClass() {                                \
    static const ::corvina::TElementClass c(#Class, &BaseClass::StaticClass(), nullptr, \
                                            &Class::AcceptsParent);                     \
    return c;                                                                           \
  }

// An element of a scheme. Its subs are its model children; it owns them.
//
// Creation: through TElementClass::Create / CreatePart, or TElement::New<T> / NewPart<T>,
// which construct the element (registering it with its scheme, which gives its ID) and
// only then attach it to its parent. The kind's constructor is its constructor body: it
// sets kind flags and options and creates the kind's parts.
//
// Storing: the base Load, SaveTo, Save, SaveSpecially, ShouldSavePart, IsStoredInOwnerKnot
// and LoadFrom (identifier in snapshots, the parts in or out of the owner's
// knot) live in element_storage.cpp, beside the filers they use.
//
// Destruction: before anything is torn down, request 3 goes through the element and its
// descendants (unless the element is already destroying), so nothing below recomputes
// state, checks or queues itself. C++ runs a kind's own destructor before TElement's; a
// kind whose destructor does work that could recompute state calls BeginDestroy() first.
class TElement : public TNode {
 public:
  static const TElementClass &StaticClass();
  virtual const TElementClass &ClassType() const { return StaticClass(); }

  explicit TElement(const TElementInit &Init);
  ~TElement() override;

  template <class T, class... Args>
  static T *New(TScheme *Scheme, TNode *Parent, TNode *Before, Args &&...A) {
    return static_cast<T *>(
        AttachNew(new T(TElementInit{Scheme, 0}, std::forward<Args>(A)...), Parent, Before));
  }
  template <class T, class... Args>
  static T *NewPart(TElement *Owner, TNode *Before, Args &&...A) {
    return static_cast<T *>(AttachNew(
        new T(TElementInit{Owner->Scheme(), ekPart}, std::forward<Args>(A)...), Owner, Before));
  }

  TScheme *Scheme() const { return m_scheme; }
  int ID() const { return m_id; }
  // Gives the element another identifier (undo snapshots restore stored ones) and keeps the
  // scheme's index in step. Does not call IDChanged: the caller does, as loading says.
  void SetID(int NewID);
  uint8_t State() const { return m_state; }
  uint8_t KindFlags() const { return m_kindFlags; }
  // Changes the kind flags and runs KindFlagsChanged (which may check the element).
  void SetKindFlags(uint8_t Flags);
  // The element's own check messages; none while it has no messages.
  TElementMessages *Messages() const { return m_messages.get(); }
  TElementMessages &EnsureMessages();

  TElement *ParentElement() const;
  TElement *FirstElement() const;
  TElement *NextElement() const;

  // Virtual operations, in slot order (Notify, HandleMessage, ParentChanged, SubsChanged,
  // SubInserting and ParentChanging come from TNode).

  // The request protocol: offered to the model parent's ChildMessage first, then the
  // element's own default (DefaultRequest). Returns non-zero when handled.
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  // Sends request 2 through the element and all its descendants.
  void ParentChanged() override;
  // Notes a part joining (see m_partsJoined).
  void SubInserting(TNode *Sub, TNode *Before) override;

  virtual bool IsChecked();
  // Adds messages about the value (only called when the element has a value).
  virtual void CheckValue();
  // A part asks its owner's CollectPartChildKinds; other elements add nothing.
  virtual void CollectChildKinds(TElementClassList &List);
  virtual bool HasValue();
  // The negation of the cached esHasValue.
  virtual bool IsEmpty();
  // Sets the defaults of an element the user has just created (request 4).
  virtual void InitNew();
  virtual void KindFlagsChanged(uint8_t OldFlags);
  virtual void CollectPartChildKinds(TElement *Part, TElementClassList &List);
  virtual void GetPartHint(TElement *Part, QString &Text);
  // Filer may be null (a question outside loading and saving: document mode).
  virtual void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name);
  virtual void HasValueChanged();
  // Points the link parts of the element's own messages at the new ID.
  virtual void IDChanged(int OldID);
  virtual void IsEmptyChanged();
  // Called when the element starts or stops having messages of kinds 2 to 5.
  virtual void MessagesChanged();
  virtual void AncestryChanged();
  virtual bool ShouldSavePart(const TSchemeSaver &Saver, TElement *Part);
  // The owner's first chance to handle a request of its child; true when handled.
  virtual bool ChildMessage(TElement *Child, int Code, intptr_t P1, intptr_t P2);
  virtual void QueuedCheck();
  virtual void Refresh();
  // (Create, the constructor body, is each kind's C++ constructor; AcceptsParent and
  // KindName are class-level, see TElementClass.)
  // Reads the element's stored keys; every kind calls the inherited Load first. The base
  // restores the identifier (snapshots) and loads the parts.
  virtual void Load(TSchemeLoader &Loader, TKnot &Knot);
  // Creates a saver for Knot and calls Save.
  virtual void SaveTo(TKnot &Knot, uint8_t Mode, uint8_t Options);
  // Writes the element's keys; every kind calls the inherited Save first. The base writes
  // the identifier (snapshots) and the parts.
  virtual void Save(TSchemeSaver &Saver, TKnot &Knot);
  // Writes the rest of Knot from From on, for an element whose Save left it to a later
  // slice (TSchemeSaver::DeferMore). False when From is no place of the element's content
  // (the element is no longer what it was): the base has nothing to continue.
  virtual bool SaveMore(TSchemeSaver &Saver, TKnot &Knot, int From);
  // Each part in order appends its text (text export and search).
  virtual void CollectText(QString &Text);
  // A part may write itself in a way of its own; true when it did.
  virtual bool SaveSpecially(TSchemeSaver &Saver, TKnot &Knot);
  virtual bool IsStoredInOwnerKnot(const TSchemeFiler *Filer);
  // The owner's GetPartName for this element.
  virtual void GetKnotName(const TSchemeFiler *Filer, QString &Name);

  // Class-level: whether the kind may be inserted under Parent. Kinds hide it with their own.
  static bool AcceptsParent(const TElement *Parent);

  // Non-virtual operations.
  void UpdateState();
  void UpdateHasValue();
  void UpdateIsEmpty();
  void Check();
  bool IsPart() const { return m_kindFlags & ekPart; }
  bool IsValueRequired() const { return m_kindFlags & ekValueRequired; }
  bool HasValueCached() const { return m_state & esHasValue; }
  bool IsEmptyCached() const { return !(m_state & esNotEmpty); }
  bool IsDestroying() const { return m_state & esDestroying; }
  // No own messages of kinds 2 to 5.
  bool IsValid() const;
  // For a part, the nearest ancestor that is not itself a part; null for other elements.
  TElement *Owner() const;
  // CollectChildKinds, then the kinds that refuse this element as parent are dropped.
  void CollectAcceptedKinds(TElementClassList &List);
  // Sends request 4 through the element and all its descendants, forward.
  void InitNewSubtree();
  // Creates a loader for Knot in the element's scheme (with the scheme's shared message
  // list), calls Load and ends the loader (its checks and unread report run then).
  void LoadFrom(TKnot &Knot, uint8_t Mode, uint8_t Options);
  // Sends request 3 through the element and its descendants unless already destroying.
  void BeginDestroy();

 protected:
  // The kind flags a constructor starts with: stored without KindFlagsChanged, since an
  // element under construction must not be checked or asked for its value (the virtual
  // calls would reach a half-built object).
  void SetInitialKindFlags(uint8_t Flags) { m_kindFlags = Flags; }
  // The base handling of requests 2, 3 and 4; other codes are not handled (0).
  intptr_t DefaultRequest(int Code, intptr_t P1, intptr_t P2);
  void IncludeState(uint8_t Bits) { m_state |= Bits; }
  void ExcludeState(uint8_t Bits) { m_state &= uint8_t(~Bits); }

 private:
  friend class TScheme;
  friend class TElementClass;
  friend class TElementIndex;
  static TElement *AttachNew(TElement *Element, TNode *Parent, TNode *Before);

  // The small members come first: they fill the node's tail (an element is made for every
  // field of every record, so its size counts).
  uint8_t m_state = 0;
  uint8_t m_kindFlags;
  // Set once a part joined the element, never cleared: an element without it has no parts,
  // so saving and loading need not walk its children for them (a database's content text
  // has a hundred thousand records as children, and none is a part).
  bool m_partsJoined = false;
  int m_id = 0;
  // Bookkeeping of the scheme: the place in the check queue, and the order of registration
  // (which decides between elements that share an ID).
  int m_queueIndex = -1;
  TScheme *m_scheme;
  std::unique_ptr<TElementMessages> m_messages;
  uint64_t m_registration = 0;
  // The next element of the scheme with the same identifier (see TElementIndex).
  TElement *m_sameID = nullptr;
};

}  // namespace corvina
