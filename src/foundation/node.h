// SPDX-License-Identifier: MIT
// The ordered tree node that every tree of the program is built on.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/itf_object.h"

namespace corvina {

// A node owns its subs, kept in a doubly linked list in their order. Destroying a node
// detaches it from its parent and then frees its subs, the last first: each sub is detached
// (without hooks) before its own subs are freed, and freed after them, so a parent outlives
// its subs' destructors. Both the freeing and every walk below are iterative, so trees of
// any depth are safe.
//
// C++ runs a destructor after the derived parts are gone: the hooks called while a node is
// being destroyed are those of TNode. A derived class that must see its own hooks on
// destruction detaches itself (SetParent(nullptr)) in its own destructor.
class TNode : public TItfObject {
 public:
  TNode() = default;
  ~TNode() override;

  // Virtual operations, in slot order (Notify comes from TItfObject).
  virtual intptr_t HandleMessage(int Msg, intptr_t Param1, intptr_t Param2);
  // Called on the node after its parent or position changed.
  virtual void ParentChanged();
  // Called on a parent after a sub was added, removed or moved.
  virtual void SubsChanged();
  // Called on the future parent before a node is inserted into it or moved within it; an
  // override refuses by throwing, which leaves the tree unchanged.
  virtual void SubInserting(TNode *Sub, TNode *Before);
  // Called on the node before it is moved; calls NewParent->SubInserting by default.
  virtual void ParentChanging(TNode *NewParent, TNode *Before);

  TNode *Parent() const { return m_parent; }
  TNode *FirstSub() const { return m_firstSub; }
  TNode *LastSub() const { return m_lastSub; }
  TNode *Next() const { return m_next; }
  TNode *Previous() const { return m_previous; }

  // Attaches, moves or detaches (NewParent null) the node, in front of Before (null: at the
  // end of NewParent's subs).
  void SetParent(TNode *NewParent, TNode *Before = nullptr);

  int IndexInParent() const;
  int Level() const;
  TNode *Root();
  TNode *NextInTree() const;
  TNode *PreviousInTree() const;
  // The number of nodes that precede this one in the pre-order walk from its root.
  int TreeIndex() const;
  TNode *DeepestLast() const;
  int SubCount() const;

  // The nearest ancestor (not the node itself) of class T or derived from it.
  template <class T>
  T *FindAncestor() const {
    for (TNode *n = m_parent; n; n = n->m_parent)
      if (auto *t = dynamic_cast<T *>(n)) return t;
    return nullptr;
  }

  // Forward: the node, then each sub from first to last in pre-order. Backward: the subs
  // from last to first, each after its own subs, and the node itself last.
  void ForEach(const std::function<void(TNode *)> &Callback, bool Forward, bool Recursive);
  // Appends the node itself and its subs (descendants when Recursive) in pre-order.
  void CollectSubs(std::vector<TNode *> &List, bool Recursive);
  template <class T>
  void CollectSubs(std::vector<T *> &List, bool Recursive) {
    ForEach(
        [&](TNode *n) {
          if (auto *t = dynamic_cast<T *>(n)) List.push_back(t);
        },
        true, Recursive);
  }

  void SendToAncestors(int Msg, intptr_t P1, intptr_t P2);
  void SendToSelfAndAncestors(int Msg, intptr_t P1, intptr_t P2);
  void Broadcast(int Msg, intptr_t P1, intptr_t P2, bool Forward, bool Recursive);

  // A mark a family of nodes sets on its members (0: none), so that a walk over a mixed tree
  // tells them apart without a dynamic_cast. Each family sets it in its constructor and
  // clears it in its destructor, so it holds exactly while the family's part exists.
  uint8_t FamilyMark() const { return m_familyMark; }

 protected:
  void SetFamilyMark(uint8_t Mark) { m_familyMark = Mark; }

 private:
  void Unlink();
  void LinkBefore(TNode *NewParent, TNode *Before);

  TNode *m_parent = nullptr;
  TNode *m_firstSub = nullptr;
  TNode *m_lastSub = nullptr;
  TNode *m_next = nullptr;
  TNode *m_previous = nullptr;
  uint8_t m_familyMark = 0;
};

}  // namespace corvina
