// SPDX-License-Identifier: MIT
// Tests of the element base: identifiers, parts, requests, value state, checks, destruction.
#include "model/element.h"

#include <gtest/gtest.h>

#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/test_elements.h"

namespace corvina::test {
namespace {

class ElementTest : public ::testing::Test {
 protected:
  TScheme scheme{&TElement_TestContainer::StaticClass(), QStringLiteral("Test")};
  TElement_TestContainer *root = static_cast<TElement_TestContainer *>(scheme.Root());

  // New items go under root unless a parent is given.
  TElement_TestItem *NewItem(TElement *Parent = nullptr) {
    return TElement::New<TElement_TestItem>(&scheme, Parent ? Parent : root, nullptr);
  }
};

// A kind that refuses test containers as parents.
class TElement_TestPicky : public TElement {
  CORVINA_ELEMENT(TElement_TestPicky)
 public:
  explicit TElement_TestPicky(const TElementInit &Init) : TElement(Init) {}
  // Static and asked per kind: CollectAcceptedKinds removes a kind whose AcceptsParent refuses the
  // element.
  static bool AcceptsParent(const TElement *Parent) {
    return !dynamic_cast<const TElement_TestContainer *>(Parent);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_TestPicky, TElement)

// A checked kind that records the calls of the change protocol made before its constructor
// had finished.
class TElement_TestEarlyFlags : public TElement {
  CORVINA_ELEMENT(TElement_TestEarlyFlags)
 public:
  explicit TElement_TestEarlyFlags(const TElementInit &Init) : TElement(Init) {
    // Set through SetInitialKindFlags rather than SetKindFlags. The test below expects no
    // HasValue, IsChecked or KindFlagsChanged call while the constructor runs.
    SetInitialKindFlags(KindFlags() | ekChecked | ekValueRequired);
    m_constructed = true;
  }
  int EarlyCalls = 0;
  int FlagChanges = 0;

  bool HasValue() override {
    // Adds one only while m_constructed is still false, that is, during construction.
    EarlyCalls += !m_constructed;
    return false;
  }
  bool IsChecked() override {
    EarlyCalls += !m_constructed;
    return true;
  }
  void KindFlagsChanged(uint8_t OldFlags) override {
    EarlyCalls += !m_constructed;
    ++FlagChanges;
    TElement::KindFlagsChanged(OldFlags);
  }

 private:
  bool m_constructed = false;
};
CORVINA_DEFINE_ELEMENT(TElement_TestEarlyFlags, TElement)

// A container whose subs changing recomputes its state, as text elements do. It counts the
// values computed while a test tears a tree down.
class TElement_TestRecounting : public TElement_TestItem {
  CORVINA_ELEMENT(TElement_TestRecounting)
 public:
  explicit TElement_TestRecounting(const TElementInit &Init) : TElement_TestItem(Init) {}
  // BeginDestroy runs first and marks the whole subtree, so the SubsChanged calls that come as
  // subs are freed meet elements already being destroyed.
  ~TElement_TestRecounting() override { BeginDestroy(); }
  // Recomputing on every change of subs is what the teardown test watches for during deletion.
  void SubsChanged() override { UpdateState(); }
  bool HasValue() override {
    if (s_tearingDown) ++s_computedInTeardown;
    return FirstSub() != nullptr;
  }
  // Static, so shared by every instance; the teardown test sets the flag around the delete and
  // reads the count afterwards.
  static inline bool s_tearingDown = false;
  static inline int s_computedInTeardown = 0;
};
CORVINA_DEFINE_ELEMENT(TElement_TestRecounting, TElement_TestItem)

TEST_F(ElementTest, IdentifiersIncreaseAcrossSchemesAndElementsWithoutSchemeHaveNone) {
  // Two schemes, each with its root tree and one new item. Identifiers rising across both show a
  // single counter shared by all schemes, and the last equals LastID().
  std::vector<int> ids;
  for (int s = 0; s < 2; ++s) {
    TScheme other(&TElement_TestContainer::StaticClass());
    for (TNode *n = other.Root(); n; n = n->NextInTree())
      ids.push_back(static_cast<TElement *>(n)->ID());
    ids.push_back(TElement::New<TElement_TestItem>(&other, other.Root(), nullptr)->ID());
  }
  for (size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]);
  EXPECT_GT(ids.front(), 0);
  EXPECT_EQ(ids.back(), TScheme::LastID());

  // An element built from an empty TElementInit belongs to no scheme and gets ID 0.
  TElement_TestItem loose{TElementInit{}};
  EXPECT_EQ(loose.ID(), 0);
  EXPECT_EQ(loose.Scheme(), nullptr);
}

TEST_F(ElementTest, KindNameDropsThePrefix) {
  // KindName drops the "TElement_" prefix, so TElement_TestItem gives "TestItem". A class built
  // with null last arguments creates nothing.
  const TElementClass comment("TElement_Comment", &TElement::StaticClass(), nullptr, nullptr);
  const TElementClass frame("TElement_LogicFrame", &TElement::StaticClass(), nullptr, nullptr);
  EXPECT_EQ(comment.KindName(), "Comment");
  EXPECT_EQ(frame.KindName(), "LogicFrame");
  EXPECT_EQ(TElement_TestItem::StaticClass().KindName(), "TestItem");
  EXPECT_TRUE(
      TElement_TestRecounting::StaticClass().InheritsFrom(&TElement_TestItem::StaticClass()));
  EXPECT_FALSE(
      TElement_TestItem::StaticClass().InheritsFrom(&TElement_TestRecounting::StaticClass()));
  EXPECT_EQ(comment.Create(&scheme), nullptr);  // abstract
}

TEST_F(ElementTest, ClassCreatesInSchemeThenAttaches) {
  // The third argument is the sub to insert before, so the item becomes root's first sub. It is
  // also registered in the index and has seen one ancestry change.
  TElement *item = TElement_TestItem::StaticClass().Create(&scheme, root, root->FirstSub());
  EXPECT_EQ(item->Parent(), root);
  EXPECT_EQ(root->FirstSub(), item);
  EXPECT_EQ(scheme.FindElementByID(item->ID()), item);
  EXPECT_EQ(dynamic_cast<TElement_TestItem *>(item)->AncestryChanges, 1);

  // CreatePart makes a part of the element passed in, which becomes its owner.
  TElement *part = TTestValuePart::StaticClass().CreatePart(item);
  EXPECT_TRUE(part->IsPart());
  EXPECT_EQ(part->Owner(), item);
}

TEST_F(ElementTest, PartsAnswerThroughTheirOwner) {
  TTestValuePart *title = root->Title();
  EXPECT_TRUE(title->IsPart());
  EXPECT_EQ(title->Owner(), root);
  EXPECT_EQ(root->Owner(), nullptr);

  // A part of a part belongs to the nearest ancestor that is not a part.
  auto *inner = TElement::NewPart<TTestValuePart>(title, nullptr);
  EXPECT_EQ(inner->Owner(), root);

  // A part's knot name comes from its owner's GetPartName.
  QString name;
  title->GetKnotName(nullptr, name);
  EXPECT_EQ(name, "Title");
  root->Flag()->GetKnotName(nullptr, name);
  EXPECT_EQ(name, "Flag");
  name = "x";
  // For an element that is not a part the name is overwritten with empty text.
  NewItem()->GetKnotName(nullptr, name);
  EXPECT_EQ(name, "");  // not a part: nobody names it

  QString hint = "unchanged";
  // GetPartHint changes the text only when the owner has a hint for that part; for Flag it stays
  // "unchanged".
  root->GetPartHint(title, hint);
  EXPECT_EQ(hint, "The title of the container.");
  hint = "unchanged";
  root->GetPartHint(root->Flag(), hint);
  EXPECT_EQ(hint, "unchanged");

  TElementClassList kinds;
  title->CollectChildKinds(kinds);
  EXPECT_EQ(kinds, TElementClassList{&TElement_TestItem::StaticClass()});
  kinds.clear();
  root->Flag()->CollectChildKinds(kinds);
  EXPECT_TRUE(kinds.empty());
}

TEST_F(ElementTest, AcceptedKindsDropKindsThatRefuseTheParent) {
  auto *container = TElement::New<TElement_TestContainer>(&scheme, root, nullptr);
  TElementClassList kinds = {&TElement_TestPicky::StaticClass()};
  // A test container is refused by the picky kind, so that kind is dropped and the list ends as
  // TestKinds(); under an item it stays.
  container->CollectAcceptedKinds(kinds);
  EXPECT_EQ(kinds, TestKinds());

  TElementClassList underItem = {&TElement_TestPicky::StaticClass()};
  NewItem()->CollectAcceptedKinds(underItem);
  EXPECT_EQ(underItem, TElementClassList{&TElement_TestPicky::StaticClass()});
}

TEST_F(ElementTest, ValueRequestsReachTheParent) {
  auto *item = NewItem();
  root->Seen.clear();
  // Going from empty to "x" changes both the value state and the emptiness, hence the two requests
  // before rqRefreshed, in that order.
  item->SetValue("x");  // has a value now, and is no longer empty
  item->Refresh();
  std::vector<int> codes;
  for (auto &seen : root->Seen) {
    EXPECT_EQ(seen.Child, item);
    codes.push_back(seen.Code);
  }
  EXPECT_EQ(codes, (std::vector<int>{rqHasValueChanged, rqIsEmptyChanged, rqRefreshed}));
  // Code 99 is not a request any element handles, so the answer is 0.
  EXPECT_EQ(item->HandleMessage(99, 0, 0), 0);  // unknown codes stay unhandled
}

TEST_F(ElementTest, AncestryAndInitNewGoThroughTheSubtree) {
  auto *box = TElement::New<TElement_TestContainer>(&scheme, root, nullptr);
  auto *a = NewItem(box);
  auto *b = NewItem(a);
  auto *target = TElement::New<TElement_TestContainer>(&scheme, root, nullptr);
  a->AncestryChanges = b->AncestryChanges = 0;
  box->SetParent(target);  // one request 2 when detached, one when attached again
  EXPECT_EQ(a->AncestryChanges, 2);
  EXPECT_EQ(b->AncestryChanges, 2);

  // InitNewSubtree sends rqInitNew for each element of the subtree through its parent.
  box->InitNewSubtree();
  EXPECT_EQ(a->InitNews, 1);
  EXPECT_EQ(b->InitNews, 1);

  // The parent may take a request for itself: the child's default then does not run.
  box->HandledCodes = {rqInitNew};
  box->InitNewSubtree();
  EXPECT_EQ(a->InitNews, 1);
  EXPECT_EQ(b->InitNews, 2);  // b's parent is a, which handles nothing
}

// A change is counted only when the cached state flips: "v" to "w" keeps both states, so the
// counts stay at 1 until "" empties the item again.
TEST_F(ElementTest, ValueStateChangesOnlyOnChange) {
  auto *item = NewItem();
  EXPECT_TRUE(item->IsEmptyCached());  // a new element counts as empty
  EXPECT_FALSE(item->HasValueCached());
  item->SetValue("v");
  EXPECT_TRUE(item->HasValueCached());
  EXPECT_FALSE(item->IsEmptyCached());
  item->SetValue("w");
  EXPECT_EQ(item->HasValueChanges, 1);
  EXPECT_EQ(item->IsEmptyChanges, 1);
  item->SetValue("");
  EXPECT_EQ(item->HasValueChanges, 2);
  EXPECT_EQ(item->IsEmptyChanges, 2);
  EXPECT_TRUE(item->IsEmptyCached());
}

TEST_F(ElementTest, RequiredValueGivesOneLinkedMessageUntilSet) {
  auto *item = NewItem();
  // The message text keeps a non-breaking space where the link was, and its single link targets
  // the item's own ID.
  item->SetKindFlags(ekChecked | ekValueRequired);  // runs UpdateState
  ASSERT_NE(item->Messages(), nullptr);
  ASSERT_EQ(item->Messages()->Count(), 1);
  const TElementMessage *message = item->Messages()->Items(0);
  EXPECT_EQ(message->Kind(), mkValueMissing);
  EXPECT_EQ(message->Text(), QString("The value must\u00A0be set"));
  int links = 0;
  for (const auto &part : message->Parts())
    if (part.IsLink()) {
      ++links;
      EXPECT_EQ(part.LinkTarget(), QString::number(item->ID()));
    }
  EXPECT_EQ(links, 1);
  EXPECT_FALSE(item->IsValid());
  EXPECT_EQ(item->MessagesChanges, 1);

  // Check produces the same message again, so neither the count nor MessagesChanges grows.
  item->Check();  // checking again does not pile messages up
  EXPECT_EQ(item->Messages()->Count(), 1);
  EXPECT_EQ(item->MessagesChanges, 1);

  item->SetValue("now");
  EXPECT_EQ(item->Messages(), nullptr);  // an emptied list is freed
  EXPECT_TRUE(item->IsValid());
  EXPECT_EQ(item->MessagesChanges, 2);
  EXPECT_EQ(item->CheckValues, 1);
}

TEST_F(ElementTest, CheckRespectsIsCheckedAndValueChecks) {
  auto *item = NewItem();
  item->SetKindFlags(ekValueRequired);
  // With Checked false nothing is checked, even though a value is required and missing.
  item->Checked = false;
  item->Check();
  EXPECT_EQ(item->Messages(), nullptr);

  item->Checked = true;
  // With the item checked, InvalidText makes a set value report mkValueInvalid.
  item->InvalidText = "[Bad] value";
  item->SetValue("x");
  ASSERT_NE(item->Messages(), nullptr);
  EXPECT_EQ(item->Messages()->Items(0)->Kind(), mkValueInvalid);
}

TEST_F(ElementTest, IDChangeRelinksOwnMessages) {
  auto *item = NewItem();
  item->SetKindFlags(ekChecked | ekValueRequired);
  const int old = item->ID();
  // SetID does not relink by itself here; the test calls IDChanged with the old ID, and that moves
  // the link to the new one.
  item->SetID(old + 100000);
  item->IDChanged(old);
  bool relinked = false;
  for (const auto &part : item->Messages()->Items(0)->Parts())
    if (part.IsLink()) relinked = part.LinkTarget() == QString::number(old + 100000);
  EXPECT_TRUE(relinked);
}

TEST_F(ElementTest, UpdateBracketChecksEachQueuedElementOnce) {
  std::vector<TElement_TestItem *> items;
  for (int i = 0; i < 10; ++i) items.push_back(NewItem());
  // Two nested brackets. Changes inside them only mark elements with esCheckQueued, and only the
  // outer EndUpdate checks them, once each, even after three rounds of changes.
  scheme.BeginUpdate();
  scheme.BeginUpdate();
  for (int round = 0; round < 3; ++round)
    for (auto *item : items) item->SetValue(QString::number(round));
  for (auto *item : items) {
    EXPECT_TRUE(item->State() & esCheckQueued);
    EXPECT_EQ(item->QueuedChecks, 0);
  }
  scheme.EndUpdate();  // still inside the outer bracket
  for (auto *item : items) EXPECT_EQ(item->QueuedChecks, 0);
  scheme.EndUpdate();
  for (auto *item : items) {
    EXPECT_EQ(item->QueuedChecks, 1);
    EXPECT_EQ(item->CheckValues, 1);
    EXPECT_FALSE(item->State() & esCheckQueued);
  }
  // An EndUpdate with no open bracket is ignored, and the scheme stays out of update mode.
  scheme.EndUpdate();  // unbalanced: ignored
  EXPECT_FALSE(scheme.IsUpdating());
}

TEST_F(ElementTest, ElementFreedWhileQueuedLeavesTheQueue) {
  auto *gone = NewItem();
  auto *kept = NewItem();
  scheme.BeginUpdate();
  gone->SetValue("x");
  kept->SetValue("y");
  // Deleting a queued element takes it off the queue, so the outer EndUpdate checks only kept.
  delete gone;
  scheme.EndUpdate();
  EXPECT_EQ(kept->QueuedChecks, 1);
}

TEST_F(ElementTest, DestroyingASubtreeRecomputesNothingBelow) {
  auto *top = TElement::New<TElement_TestRecounting>(&scheme, root, nullptr);
  auto *middle = TElement::New<TElement_TestRecounting>(&scheme, top, nullptr);
  TElement::New<TElement_TestRecounting>(&scheme, middle, nullptr);
  auto *leaf = NewItem(middle);
  leaf->SetKindFlags(ekChecked | ekValueRequired);
  const int leafID = leaf->ID();
  const int middleID = middle->ID();

  // Freeing the subs one by one tells each parent that its subs changed; none of them may
  // recompute anything by then.
  TElement_TestRecounting::s_computedInTeardown = 0;
  TElement_TestRecounting::s_tearingDown = true;
  // The bracket keeps checks queued while the tree is freed, and none of them may run for freed or
  // dying elements.
  scheme.BeginUpdate();
  delete top;
  scheme.EndUpdate();
  TElement_TestRecounting::s_tearingDown = false;
  EXPECT_EQ(TElement_TestRecounting::s_computedInTeardown, 0);
  EXPECT_EQ(scheme.FindElementByID(leafID), nullptr);
  EXPECT_EQ(scheme.FindElementByID(middleID), nullptr);
}

TEST_F(ElementTest, DestructionMarksTheWholeSubtreeFirst) {
  auto *box = TElement::New<TElement_TestContainer>(&scheme, root, nullptr);
  auto *a = NewItem(box);
  auto *b = NewItem(a);
  // BeginDestroy marks the box, its subs and their subs, and the parts such as Title, before
  // anything is freed.
  box->BeginDestroy();
  for (TElement *e : {static_cast<TElement *>(box), static_cast<TElement *>(a),
                      static_cast<TElement *>(b), static_cast<TElement *>(box->Title())})
    EXPECT_TRUE(e->IsDestroying());
  // A dying element skips the value computation, so its cached value state stays false.
  b->SetValue("late");
  EXPECT_EQ(b->HasValueWhileDestroying, 0);
  EXPECT_FALSE(b->HasValueCached());
  delete box;
}

TEST_F(ElementTest, CollectTextJoinsThePartsInOrder) {
  root->Title()->SetValue("Head");
  root->Flag()->SetValue("-flag");
  NewItem()->SetValue("child");  // not a part: containers add children their own way
  QString text;
  // Part values are joined in part order, Title before Flag, with nothing placed between them.
  root->CollectText(text);
  EXPECT_EQ(text, "Head-flag");
}

TEST_F(ElementTest, InitialKindFlagsRunNoProtocolOnAHalfBuiltElement) {
  auto *early = TElement::New<TElement_TestEarlyFlags>(&scheme, root, nullptr);
  EXPECT_EQ(early->KindFlags(), ekChecked | ekValueRequired);
  EXPECT_EQ(early->EarlyCalls, 0);
  EXPECT_EQ(early->FlagChanges, 0);
  // Once built it is checked as its flags say: a required value is missing.
  EXPECT_FALSE(early->IsValid());
  // Later changes go through the protocol: the required value is missing.
  early->SetKindFlags(ekChecked);
  early->SetKindFlags(ekChecked | ekValueRequired);
  EXPECT_EQ(early->FlagChanges, 2);
  EXPECT_FALSE(early->IsValid());
}

}  // namespace
}  // namespace corvina::test
