// SPDX-License-Identifier: MIT
// Tests of the scheme: the identifier index, notifications, brackets, registries.
#include "model/scheme.h"

#include <gtest/gtest.h>

#include <QKeySequence>

#include "model/classes.h"
#include "model/element_messages.h"
#include "model/scheme_descriptor.h"
#include "model/test_elements.h"

namespace corvina::test {
namespace {

class SchemeTest : public ::testing::Test {
 protected:
  TScheme scheme{&TElement_TestContainer::StaticClass(), QStringLiteral("Test")};
  // Declared after scheme, so scheme is already built when Root() is read here.
  TElement *root = scheme.Root();
};

TEST_F(SchemeTest, RootComesFromTheRootClass) {
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(&root->ClassType(), &TElement_TestContainer::StaticClass());
  EXPECT_EQ(root->Scheme(), &scheme);
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_EQ(scheme.RootKnotName(), "Test");
  // A scheme made with no root class has no root.
  EXPECT_EQ(TScheme().Root(), nullptr);
}

TEST_F(SchemeTest, FindElementByIDFollowsMovesRemovalsAndNewIDs) {
  TElement_TestContainer *top = BuildSmallTree(&scheme, root);
  std::vector<TElement *> all;
  top->CollectSubs(all, true);
  // Every element of the tree is indexed under its identifier.
  for (TElement *e : all) EXPECT_EQ(scheme.FindElementByID(e->ID()), e);
  // Identifier 0 never maps to an element.
  EXPECT_EQ(scheme.FindElementByID(0), nullptr);

  // Moved to another parent, or taken out of the tree, an element is still found.
  auto *inner = static_cast<TElement *>(top->LastSub()->Previous());
  inner->SetParent(root, root->FirstSub());
  EXPECT_EQ(scheme.FindElementByID(inner->ID()), inner);
  // Detaching from every parent keeps the element in the index.
  inner->SetParent(nullptr);
  EXPECT_EQ(scheme.FindElementByID(inner->ID()), inner);
  inner->SetParent(top);
  EXPECT_EQ(scheme.FindElementByID(inner->ID()), inner);

  // A new identifier moves the entry.
  const int old = inner->ID();
  // After raising, LastID equals the raised value, so fresh lies 10 above any identifier handed
  // out so far and belongs to no element.
  TScheme::RaiseIDCounter(TScheme::LastID() + 10);
  const int fresh = TScheme::LastID();
  inner->SetID(fresh);
  EXPECT_EQ(scheme.FindElementByID(old), nullptr);
  EXPECT_EQ(scheme.FindElementByID(fresh), inner);

  // Freed elements are gone, their subtree with them.
  std::vector<TElement *> doomed;
  // The identifiers are collected before the delete, as the elements cannot be read afterwards.
  inner->CollectSubs(doomed, true);
  std::vector<int> ids;
  for (TElement *e : doomed) ids.push_back(e->ID());
  const int before = scheme.ElementCount();
  delete inner;
  for (int id : ids) EXPECT_EQ(scheme.FindElementByID(id), nullptr);
  // The count falls by exactly the number of freed elements: inner plus its item "b" and whatever
  // else CollectSubs gathered.
  EXPECT_EQ(scheme.ElementCount(), before - int(ids.size()));
}

TEST_F(SchemeTest, SharedIdentifierFindsTheFirstRegistered) {
  auto *first = TElement::New<TElement_TestItem>(&scheme, root, nullptr);
  auto *second = TElement::New<TElement_TestItem>(&scheme, root, nullptr);
  // Two elements now share one identifier.
  second->SetID(first->ID());
  EXPECT_EQ(scheme.FindElementByID(first->ID()), first);
  const int id = first->ID();
  delete first;
  // Once the first is freed, the lookup falls back to the remaining element with that identifier.
  EXPECT_EQ(scheme.FindElementByID(id), second);
}

TEST_F(SchemeTest, ElementsOfOtherSchemesAreNotFound) {
  TScheme other(&TElement_TestContainer::StaticClass());
  // Each scheme has its own index, so another scheme's root is not found here.
  EXPECT_EQ(scheme.FindElementByID(other.Root()->ID()), nullptr);
}

TEST_F(SchemeTest, RaisedCounterKeepsLaterIdentifiersAbove) {
  const int high = TScheme::LastID() + 5000;
  TScheme::RaiseIDCounter(high);
  // A lower value is ignored, so LastID stays at high.
  TScheme::RaiseIDCounter(high - 1);  // never lowers
  EXPECT_EQ(TScheme::LastID(), high);
  EXPECT_GT(TElement::New<TElement_TestItem>(&scheme, root, nullptr)->ID(), high);
}

// A parentless element made in a scheme may be freed after that scheme.
TEST_F(SchemeTest, OrphanOutlivesItsScheme) {
  auto scheme2 = std::make_unique<TScheme>(&TElement_TestContainer::StaticClass());
  auto *orphan = TElement::New<TElement_TestItem>(scheme2.get(), nullptr, nullptr);
  scheme2.reset();
  // Destroying the scheme clears the orphan's link to it, and SetValue still works afterwards.
  EXPECT_EQ(orphan->Scheme(), nullptr);
  orphan->SetValue("safe");
  delete orphan;
}

struct NotifyRecorder {
  std::vector<int> kinds;
  // Only the kind is recorded; the sender and both parameters are ignored.
  void OnNotify(TItfObject *, int Kind, intptr_t, intptr_t) { kinds.push_back(Kind); }
};

TEST_F(SchemeTest, FileNameAndReadOnlyNotifyOnChangeOnly) {
  NotifyRecorder recorder;
  scheme.AddNotifyHandler(&NotifyThunk<NotifyRecorder, &NotifyRecorder::OnNotify>, &recorder);
  scheme.SetFileName("/tmp/a.cvn");
  scheme.SetFileName("/tmp/a.cvn");
  scheme.SetReadOnly(TScheme::roReadOnly);
  scheme.SetReadOnly(TScheme::roReadOnly);
  scheme.SetReadOnly(TScheme::roNotSaved);
  scheme.SetFileName("");
  // Worked order: the first file name gives 1, the repeat gives nothing, read-only gives 3, its
  // repeat gives nothing, roNotSaved gives 3, the empty name gives 1.
  EXPECT_EQ(recorder.kinds, (std::vector<int>{1, 3, 3, 1}));
  EXPECT_EQ(scheme.ReadOnly(), 2);
  // The recorder is a local, so its handler is removed before the recorder goes away.
  scheme.RemoveNotifyHandler(&NotifyThunk<NotifyRecorder, &NotifyRecorder::OnNotify>, &recorder);
}

TEST_F(SchemeTest, MessageBracketClearsOnlyAtTheOutermostBegin) {
  TElementMessages log;
  scheme.BeginMessages();  // without a shared list nothing happens
  scheme.EndMessages();
  scheme.SetMessages(&log);
  log.AddText(mkWarning, "old");
  // The outermost begin clears the log, so "old" is gone.
  scheme.BeginMessages();
  EXPECT_EQ(log.Count(), 0);
  log.AddText(mkWarning, "first");
  // A nested begin does not clear, so "first" stays.
  scheme.BeginMessages();
  log.AddText(mkWarning, "second");
  scheme.EndMessages();
  EXPECT_EQ(log.Count(), 2);
  scheme.EndMessages();
  EXPECT_EQ(log.Count(), 2);  // the log keeps them until the next bracket
}

TEST_F(SchemeTest, DependentsAndResolver) {
  TScheme a, b;
  scheme.AddDependent(&a);
  scheme.AddDependent(&b);
  scheme.RemoveDependent(&a);
  // Removing a dependent keeps the others in the order they were added.
  EXPECT_EQ(scheme.Dependents(), std::vector<TScheme *>{&b});
  // Without a resolver no name resolves.
  EXPECT_EQ(scheme.ResolveDocument("x.cvn"), nullptr);
  scheme.SetDocumentResolver([&](const QString &Name) { return Name == "b.cvn" ? &b : nullptr; });
  EXPECT_EQ(scheme.ResolveDocument("b.cvn"), &b);
}

TEST(ClassesGroupsTest, GroupsFindKindsAndMergeWithoutDuplicates) {
  TClassesGroups registry;
  const int g1 = registry.AddGroup();
  const int g2 = registry.AddGroup();
  // Groups are numbered one after another.
  EXPECT_EQ(g2, g1 + 1);
  registry.Register(g1, &TElement_TestItem::StaticClass());
  registry.Register(g2, &TElement_TestContainer::StaticClass());
  registry.Register(g2, &TElement_TestItem::StaticClass());

  TClassesGroups::TClassList list;
  registry.AddGroupTo(list, g1);
  // Merging g2 adds only the container, because the item is already in the list.
  registry.AddGroupTo(list, g2);
  EXPECT_EQ(list, (TClassesGroups::TClassList{&TElement_TestItem::StaticClass(),
                                              &TElement_TestContainer::StaticClass()}));
  EXPECT_EQ(TClassesGroups::FindKindByName(list, "TestContainer"),
            &TElement_TestContainer::StaticClass());
  // Names must match exactly, including case.
  EXPECT_EQ(TClassesGroups::FindKindByName(list, "testcontainer"), nullptr);  // exact only
  EXPECT_EQ(TClassesGroups::FindKindByName(list, "Unknown"), nullptr);
}

TEST(ClassesGroupsTest, FrameworkGroupsExist) {
  // The framework registers at least three groups before any test runs.
  EXPECT_GE(ClassesGroups().GroupCount(), 3);
  EXPECT_NO_THROW(ClassesGroups().GetGroups(cgPathElements));
}

class TestDescriptor : public TSchemeDescriptor {
 public:
  TestDescriptor(QString Caption, int Order) : m_caption(std::move(Caption)), m_order(Order) {}
  QString Caption() const override { return m_caption; }
  QString Description() const override { return {}; }
  QString Extension() const override { return "tst"; }
  QString RootKnotName() const override { return "Test"; }
  int IconResource() const override { return 10; }
  // This is the key the registry sorts descriptors by.
  int Order() const override { return m_order; }
  const TElementClass *RootClass() const override { return &TElement_TestContainer::StaticClass(); }

 private:
  QString m_caption;
  int m_order;
};

TEST(DescriptorTest, RegistryIsOrderedByOrderHighestFirst) {
  TestDescriptor low("low", 1), high("high", 5), alsoLow("alsoLow", 1), middle("middle", 3);
  for (auto *d : {&low, &high, &alsoLow, &middle}) RegisterDescriptor(d);
  std::vector<QString> captions;
  for (auto *d : Descriptors()) captions.push_back(d->Caption());
  // Higher orders come first. Equal orders keep their registration order, so "low" comes before
  // "alsoLow".
  EXPECT_EQ(captions, (std::vector<QString>{"high", "middle", "low", "alsoLow"}));
  EXPECT_EQ(FirstDescriptor(), &high);
  // The registry is global and these descriptors are locals, so each must be unregistered before
  // the scope ends.
  for (auto *d : {&low, &high, &alsoLow, &middle}) UnregisterDescriptor(d);
  EXPECT_EQ(FirstDescriptor(), nullptr);
}

TEST(DescriptorTest, DefaultsAndNewDocument) {
  TestDescriptor kind("kind", 1);
  TScheme scheme(kind.RootClass(), kind.RootKnotName());
  auto *item = TElement::New<TElement_TestItem>(&scheme, scheme.Root(), nullptr);
  // The default title is the descriptor's caption.
  EXPECT_EQ(kind.DocumentTitle(&scheme), "kind");
  EXPECT_EQ(kind.MainElement(&scheme), scheme.Root());
  EXPECT_TRUE(kind.IsOpenable());
  EXPECT_TRUE(kind.ConfirmNew(nullptr, false));
  EXPECT_EQ(kind.VerbCount(), 0);
  EXPECT_FALSE(kind.ExcludeFromAutoCreate());
  kind.InitNewDocument(&scheme);
  // InitNewDocument reached the item's InitNew exactly once.
  EXPECT_EQ(item->InitNews, 1);
}

}  // namespace
}  // namespace corvina::test
