// SPDX-License-Identifier: MIT
// Links, moves, walks and iterative destruction of TNode.
#include "foundation/node.h"

namespace corvina {

TNode::~TNode() {
  if (m_parent) {
    TNode *parent = m_parent;
    Unlink();
    ParentChanged();
    parent->SubsChanged();
  }
  // Frees the subs, the last first, without recursion. Each sub is taken out of its
  // parent's list before anything below it is freed, so no node still in the tree ever
  // hears of the teardown; it keeps its parent only as the way back up. A node is freed once
  // its own subs are gone, so a parent outlives the destructors of its subs. No hooks run:
  // a parent being thrown away has nothing to learn from losing its subs.
  TNode *n = m_lastSub;
  while (n) {
    TNode *parent = n->m_parent;
    parent->m_lastSub = n->m_previous;
    if (parent->m_lastSub)
      parent->m_lastSub->m_next = nullptr;
    else
      parent->m_firstSub = nullptr;
    n->m_previous = nullptr;
    if (n->m_lastSub) {
      n = n->m_lastSub;
      continue;
    }
    // A detached leaf: free it, and every parent its freeing leaves without subs.
    for (;;) {
      n->m_parent = nullptr;
      delete n;
      if (parent == this || parent->m_lastSub) {
        n = parent->m_lastSub;
        break;
      }
      n = parent;
      parent = n->m_parent;
    }
  }
}

intptr_t TNode::HandleMessage(int, intptr_t, intptr_t) { return 0; }
void TNode::ParentChanged() {}
void TNode::SubsChanged() {}
void TNode::SubInserting(TNode *, TNode *) {}

void TNode::ParentChanging(TNode *NewParent, TNode *Before) {
  if (NewParent) NewParent->SubInserting(this, Before);
}

void TNode::Unlink() {
  if (m_previous)
    m_previous->m_next = m_next;
  else
    m_parent->m_firstSub = m_next;
  if (m_next)
    m_next->m_previous = m_previous;
  else
    m_parent->m_lastSub = m_previous;
  m_parent = m_next = m_previous = nullptr;
}

void TNode::LinkBefore(TNode *NewParent, TNode *Before) {
  m_parent = NewParent;
  m_next = Before;
  m_previous = Before ? Before->m_previous : NewParent->m_lastSub;
  if (m_previous)
    m_previous->m_next = this;
  else
    NewParent->m_firstSub = this;
  if (Before)
    Before->m_previous = this;
  else
    NewParent->m_lastSub = this;
}

void TNode::SetParent(TNode *NewParent, TNode *Before) {
  if (Before == this) Before = m_next;  // "in front of itself" keeps the place
  if (NewParent && NewParent == m_parent) {
    if (Before == m_next) return;
    ParentChanging(NewParent, Before);
    Unlink();
    LinkBefore(NewParent, Before);
    ParentChanged();
    NewParent->SubsChanged();
    return;
  }
  ParentChanging(NewParent, Before);
  if (m_parent) {
    TNode *old = m_parent;
    Unlink();
    ParentChanged();
    old->SubsChanged();
  }
  if (NewParent) {
    LinkBefore(NewParent, Before);
    ParentChanged();
    NewParent->SubsChanged();
  }
}

int TNode::IndexInParent() const {
  if (!m_parent) return -1;
  int index = 0;
  for (TNode *n = m_previous; n; n = n->m_previous) ++index;
  return index;
}

int TNode::Level() const {
  int level = 0;
  for (TNode *n = m_parent; n; n = n->m_parent) ++level;
  return level;
}

TNode *TNode::Root() {
  TNode *n = this;
  while (n->m_parent) n = n->m_parent;
  return n;
}

TNode *TNode::NextInTree() const {
  if (m_firstSub) return m_firstSub;
  for (const TNode *n = this; n; n = n->m_parent)
    if (n->m_next) return n->m_next;
  return nullptr;
}

TNode *TNode::PreviousInTree() const {
  if (m_previous) {
    TNode *deepest = m_previous->DeepestLast();
    return deepest ? deepest : m_previous;
  }
  return m_parent;
}

int TNode::TreeIndex() const {
  int index = 0;
  for (const TNode *n = PreviousInTree(); n; n = n->PreviousInTree()) ++index;
  return index;
}

TNode *TNode::DeepestLast() const {
  TNode *n = m_lastSub;
  if (!n) return nullptr;
  while (n->m_lastSub) n = n->m_lastSub;
  return n;
}

int TNode::SubCount() const {
  int count = 0;
  for (TNode *n = m_firstSub; n; n = n->m_next) ++count;
  return count;
}

void TNode::ForEach(const std::function<void(TNode *)> &Callback, bool Forward, bool Recursive) {
  if (!Recursive) {
    if (Forward) {
      Callback(this);
      for (TNode *n = m_firstSub; n;) {
        TNode *next = n->m_next;
        Callback(n);
        n = next;
      }
    } else {
      for (TNode *n = m_lastSub; n;) {
        TNode *previous = n->m_previous;
        Callback(n);
        n = previous;
      }
      Callback(this);
    }
    return;
  }
  if (Forward) {
    // Pre-order, bounded to this subtree.
    for (TNode *n = this; n;) {
      Callback(n);
      if (n->m_firstSub) {
        n = n->m_firstSub;
        continue;
      }
      while (n != this && !n->m_next) n = n->m_parent;
      n = n == this ? nullptr : n->m_next;
    }
  } else {
    // The reverse of the pre-order walk.
    TNode *n = DeepestLast();
    if (!n) n = this;
    while (true) {
      TNode *previous = n == this ? nullptr : n->PreviousInTree();
      Callback(n);
      if (!previous) break;
      n = previous;
    }
  }
}

void TNode::CollectSubs(std::vector<TNode *> &List, bool Recursive) {
  ForEach([&](TNode *n) { List.push_back(n); }, true, Recursive);
}

void TNode::SendToAncestors(int Msg, intptr_t P1, intptr_t P2) {
  for (TNode *n = m_parent; n; n = n->m_parent) n->HandleMessage(Msg, P1, P2);
}

void TNode::SendToSelfAndAncestors(int Msg, intptr_t P1, intptr_t P2) {
  HandleMessage(Msg, P1, P2);
  SendToAncestors(Msg, P1, P2);
}

void TNode::Broadcast(int Msg, intptr_t P1, intptr_t P2, bool Forward, bool Recursive) {
  // One reference captured: the callback fits inside the std::function, which then needs no
  // allocation (a node joining a tree broadcasts, and a large document has millions).
  const struct {
    int Msg;
    intptr_t P1, P2;
  } message{Msg, P1, P2};
  ForEach([&message](TNode *n) { n->HandleMessage(message.Msg, message.P1, message.P2); },
          Forward, Recursive);
}

}  // namespace corvina
