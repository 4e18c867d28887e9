// SPDX-License-Identifier: MIT
// Links, moves with their hooks, walks and deep trees of TNode; handler rules of TItfObject.
#include "foundation/node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace corvina {
namespace {

// A node that records its hooks into a shared log.
class Logged : public TNode {
 public:
  Logged(std::string name, std::string *log) : m_name(std::move(name)), m_log(log) {}
  ~Logged() override { SetParent(nullptr); }
  void ParentChanged() override { *m_log += m_name + ".ParentChanged "; }
  void SubsChanged() override { *m_log += m_name + ".SubsChanged "; }
  // SubInserting runs before any link changes, so throwing from it refuses the insert and leaves
  // the tree as it was.
  void SubInserting(TNode *Sub, TNode *) override {
    *m_log += m_name + ".SubInserting(" + static_cast<Logged *>(Sub)->m_name + ") ";
    if (refuse) throw std::runtime_error("refused");
  }
  // Logs the message number. SendToAncestors and Broadcast reach nodes through this method.
  intptr_t HandleMessage(int Msg, intptr_t, intptr_t) override {
    *m_log += m_name + ":" + std::to_string(Msg) + " ";
    return 0;
  }
  std::string m_name;
  std::string *m_log;
  bool refuse = false;
};

std::string Names(TNode *parent) {
  std::string s;
  for (TNode *n = parent->FirstSub(); n; n = n->Next()) s += static_cast<Logged *>(n)->m_name;
  return s;
}

class NodeTest : public ::testing::Test {
 protected:
  std::string log;
  // A node given a parent is freed with that parent's tree. Only roots are held by a unique_ptr.
  Logged *Make(const char *name, TNode *parent = nullptr) {
    auto *n = new Logged(name, &log);
    if (parent) n->SetParent(parent);
    return n;
  }
};

// A move calls the new parent's SubInserting first, then the node's ParentChanged, then
// SubsChanged. A move between parents calls ParentChanged twice, once for leaving and once for
// joining, and calls the old parent's SubsChanged before the new one's.
TEST_F(NodeTest, MovesCallHooksInOrderAndKeepLinks) {
  std::unique_ptr<Logged> root(Make("r"));
  Logged *a = Make("a", root.get());
  Logged *b = Make("b", root.get());
  Logged *c = Make("c", root.get());
  EXPECT_EQ(Names(root.get()), "abc");
  log.clear();
  // The second argument is the sub to insert before.
  c->SetParent(root.get(), a);  // move within the parent
  EXPECT_EQ(Names(root.get()), "cab");
  EXPECT_EQ(log, "r.SubInserting(c) c.ParentChanged r.SubsChanged ");
  log.clear();
  c->SetParent(root.get(), a);  // already in front of a: nothing happens
  EXPECT_EQ(log, "");
  b->SetParent(a);  // to another parent
  EXPECT_EQ(log, "a.SubInserting(b) b.ParentChanged r.SubsChanged b.ParentChanged a.SubsChanged ");
  EXPECT_EQ(Names(root.get()), "ca");
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(root->LastSub(), a);
  EXPECT_EQ(a->FirstSub(), b);
  // The root is level 0, so b under a under r is level 2. The root's IndexInParent is -1.
  EXPECT_EQ(b->Level(), 2);
  EXPECT_EQ(b->Root(), root.get());
  EXPECT_EQ(a->IndexInParent(), 1);
  EXPECT_EQ(root->IndexInParent(), -1);
}

TEST_F(NodeTest, RefusedInsertLeavesTreeUnchanged) {
  std::unique_ptr<Logged> root(Make("r"));
  Logged *a = Make("a", root.get());
  Logged *b = Make("b", root.get());
  a->refuse = true;
  EXPECT_THROW(b->SetParent(a), std::runtime_error);
  EXPECT_EQ(Names(root.get()), "ab");
  EXPECT_EQ(b->Parent(), root.get());
}

TEST_F(NodeTest, TreeWalksAndIndexes) {
  // r(a(a1 a2) b(b1))
  std::unique_ptr<Logged> r(Make("r"));
  Logged *a = Make("a", r.get());
  Logged *a1 = Make("a1", a);
  Logged *a2 = Make("a2", a);
  Logged *b = Make("b", r.get());
  Logged *b1 = Make("b1", b);
  auto walk = [&](bool forward, bool recursive) {
    std::string s;
    r->ForEach([&](TNode *n) { s += static_cast<Logged *>(n)->m_name + " "; }, forward, recursive);
    return s;
  };
  // The forward recursive walk visits a node before its subs, and the backward walk is its exact
  // reverse. A walk without recursion covers r and its direct subs only.
  EXPECT_EQ(walk(true, true), "r a a1 a2 b b1 ");
  EXPECT_EQ(walk(false, true), "b1 b a2 a1 a r ");
  EXPECT_EQ(walk(true, false), "r a b ");
  EXPECT_EQ(walk(false, false), "b a r ");
  EXPECT_EQ(a2->NextInTree(), b);
  EXPECT_EQ(b1->NextInTree(), nullptr);
  EXPECT_EQ(b->PreviousInTree(), a2);
  EXPECT_EQ(a->PreviousInTree(), r.get());
  // TreeIndex counts from the root in forward walk order: r 0, a 1, a1 2, a2 3, b 4, b1 5.
  EXPECT_EQ(b1->TreeIndex(), 5);
  EXPECT_EQ(r->DeepestLast(), b1);
  // FindAncestor skips the node itself and gives nullptr at the root. CollectSubs with true starts
  // with the node itself.
  EXPECT_EQ(b1->FindAncestor<Logged>(), b);
  EXPECT_EQ(r->FindAncestor<Logged>(), nullptr);
  std::vector<TNode *> all;
  a->CollectSubs(all, true);
  EXPECT_EQ(all, (std::vector<TNode *>{a, a1, a2}));
  log.clear();
  // The sender is left out, and then its ancestors are reached nearest first. The Broadcast below
  // runs in the backward walk's order, root included.
  b1->SendToAncestors(7, 0, 0);
  EXPECT_EQ(log, "b:7 r:7 ");
  log.clear();
  r->Broadcast(3, 0, 0, false, true);
  EXPECT_EQ(log, "b1:3 b:3 a2:3 a1:3 a:3 r:3 ");
}

// Destroying a tree: no node left in the tree hears of it, every node is detached before
// anything below it is freed, and a node's destructor still finds its own subs' parent alive.
class Teardown : public TNode {
 public:
  Teardown(std::string name, std::string *log) : m_name(std::move(name)), m_log(log) {}
  ~Teardown() override {
    *m_log += m_name + (Parent() ? "(attached) " : " ");
    if (FirstSub()) *m_log += "subs-left ";
  }
  void ParentChanged() override { *m_log += m_name + ".ParentChanged "; }
  void SubsChanged() override { *m_log += m_name + ".SubsChanged "; }
  std::string m_name;
  std::string *m_log;
};

TEST(NodeTeardown, SubsAreDetachedBeforeTheirSubsAreFreedAndHearNoHooks) {
  std::string log;
  auto *outside = new Teardown("P", &log);
  auto *a = new Teardown("A", &log);
  a->SetParent(outside);
  auto *b = new Teardown("B", &log);
  b->SetParent(a);
  (new Teardown("C", &log))->SetParent(b);
  (new Teardown("D", &log))->SetParent(b);
  (new Teardown("E", &log))->SetParent(a);
  log.clear();
  delete a;
  // The top goes first, still holding its subs; only the parent outside the destroyed tree
  // hears of it; the subs go last first, each after its own subs, none attached when it goes.
  EXPECT_EQ(log, "A(attached) subs-left P.SubsChanged E D C B ");
  // The outside parent lost its only sub.
  EXPECT_EQ(outside->FirstSub(), nullptr);
  delete outside;
}

TEST(NodeDepth, DeepChainIsBuiltWalkedAndFreedWithoutRecursion) {
  auto root = std::make_unique<TNode>();
  TNode *tip = root.get();
  // A chain 200000 deep, which the walks and the destruction below must handle without overflowing
  // the stack.
  for (int i = 0; i < 200000; ++i) {
    auto *n = new TNode;
    n->SetParent(tip);
    tip = n;
  }
  int count = 0;
  root->ForEach([&](TNode *) { ++count; }, true, true);
  EXPECT_EQ(count, 200001);
  count = 0;
  root->ForEach([&](TNode *) { ++count; }, false, true);
  EXPECT_EQ(count, 200001);
  EXPECT_EQ(root->DeepestLast(), tip);
  root.reset();  // must not overflow the stack
}

// Handlers record their calls; some of them change the handler list while they run.
struct Recorder {
  std::string *log;
  std::string name;
  TItfObject *sender;
  std::function<void()> action;
  void On(TItfObject *, int kind, intptr_t, intptr_t) {
    *log += name + std::to_string(kind) + " ";
    if (action) action();
  }
};
// One callback serves every Recorder; the handlers are told apart by their data pointer.
constexpr TNotifyCallback kOn = &NotifyThunk<Recorder, &Recorder::On>;

// Notify calls the handler registered last first. Removing a handler not yet called prevents its
// call, while removing itself or one already called leaves the rest as they were. A handler added
// during Notify is not called until the next Notify. r[4] starts unregistered.
TEST(Notify, LastRegisteredFirstAndChangesDuringNotify) {
  struct Case {
    const char *what;
    std::function<void(TItfObject &, Recorder *)> setup;  // given handlers a, b, c, d
    const char *expected;
  };
  const Case cases[] = {
      {"plain order", [](TItfObject &, Recorder *) {}, "d1 c1 b1 a1 "},
      {"handler removes itself",
       [](TItfObject &o, Recorder *r) {
         r[2].action = [&o, r] { o.RemoveNotifyHandler(kOn, &r[2]); };
       },
       "d1 c1 b1 a1 "},
      {"handler removes one not yet called",
       [](TItfObject &o, Recorder *r) {
         r[3].action = [&o, r] { o.RemoveNotifyHandler(kOn, &r[1]); };
       },
       "d1 c1 a1 "},
      {"handler removes one already called",
       [](TItfObject &o, Recorder *r) {
         r[1].action = [&o, r] { o.RemoveNotifyHandler(kOn, &r[3]); };
       },
       "d1 c1 b1 a1 "},
      {"handler adds one: not called now",
       [](TItfObject &o, Recorder *r) {
         r[2].action = [&o, r] { o.AddNotifyHandler(kOn, &r[4]); };
       },
       "d1 c1 b1 a1 "},
  };
  for (const Case &c : cases) {
    std::string log;
    TItfObject o;
    Recorder r[5];
    const char *names[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) r[i] = {&log, names[i], &o, nullptr};
    for (int i = 0; i < 4; ++i) o.AddNotifyHandler(kOn, &r[i]);
    c.setup(o, r);
    o.Notify(1);
    EXPECT_EQ(log, c.expected) << c.what;
  }
}

// Removing a pair registered twice takes out one occurrence, so a single call remains. Removing a
// pair never registered changes nothing.
TEST(Notify, RemoveTakesTheLastOccurrence) {
  std::string log;
  TItfObject o;
  Recorder a{&log, "a", &o, nullptr};
  o.AddNotifyHandler(kOn, &a);
  o.AddNotifyHandler(kOn, &a);
  o.RemoveNotifyHandler(kOn, &a);
  o.RemoveNotifyHandler(kOn, &log);  // absent: nothing happens
  EXPECT_EQ(o.NotifyHandlerCount(), 1);
  o.Notify(2, 5, 6);
  EXPECT_EQ(log, "a2 ");
}

}  // namespace
}  // namespace corvina
