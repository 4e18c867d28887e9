// SPDX-License-Identifier: MIT
// Tests of the element base's storing: identifiers in snapshots, parts in and out of the knot.
#include <gtest/gtest.h>

#include "foundation/knot.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"
#include "model/test_elements.h"

namespace corvina::test {
namespace {

// A part that always has a value but writes no key of its own.
class TSilentPart : public TElement {
  CORVINA_ELEMENT(TSilentPart)
 public:
  explicit TSilentPart(const TElementInit &Init) : TElement(Init) {}
  bool HasValue() override { return true; }
  // The key goes into whatever knot the saver passes. The test below finds it on the owner's knot,
  // and a true result leaves no "Silent" knot behind.
  bool SaveSpecially(TSchemeSaver &, TKnot &Knot) override {
    Knot.WriteString("Special", "yes");
    return WritesSpecially;
  }
  // What SaveSpecially returns; false by default, so the saver goes on as usual.
  bool WritesSpecially = false;
};
CORVINA_DEFINE_ELEMENT(TSilentPart, TElement)

// An owner of a silent part ("Silent") and a comment part ("Note").
class TElement_TestOwner : public TElement {
  CORVINA_ELEMENT(TElement_TestOwner)
 public:
  // The note is a comment-kind part given a value, so it writes a knot, while the silent part
  // writes nothing of its own.
  explicit TElement_TestOwner(const TElementInit &Init) : TElement(Init) {
    silent = NewPart<TSilentPart>(this, nullptr);
    note = NewPart<TTestValuePart>(this, nullptr, ekComment);
    note->SetValue("remark");
  }
  // Names the two parts' knots; any other part gets the base class's name.
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override {
    if (Part == silent)
      Name = "Silent";
    else if (Part == note)
      Name = "Note";
    else
      TElement::GetPartName(Part, Filer, Name);
  }
  TSilentPart *silent;
  TTestValuePart *note;
};
CORVINA_DEFINE_ELEMENT(TElement_TestOwner, TElement)

class ElementStorageTest : public ::testing::Test {
 protected:
  // Messages the scheme reports during loading go to log, which the restore test expects to stay
  // empty.
  ElementStorageTest() { scheme.SetMessages(&log); }
  TElementMessages log;
  // Declaration order matters: root is initialised from scheme, so scheme must come first.
  TScheme scheme{&TElement_TestContainer::StaticClass(), QStringLiteral("Test")};
  TElement_TestContainer *root = static_cast<TElement_TestContainer *>(scheme.Root());
};

TEST_F(ElementStorageTest, DocumentModeKeepsInOwnerKnotPartsInTheOwnersKnot) {
  TElement_TestContainer *top = BuildSmallTree(&scheme, root);
  top->Title()->SetValue("Head");
  top->Flag()->SetValue("on");
  top->Scratch()->SetValue("never stored");
  TKnot knot("TestContainer");
  // In document mode Flag becomes an attribute of the owner's knot, the set Title gets its own
  // child knot, and Scratch is not stored. Subs keep their order, with no identifiers, tab indents
  // and CRLF line ends.
  top->SaveTo(knot, fmDocument, kDocumentSaveOptions);
  EXPECT_EQ(knot.SaveToText(),
            "<TestContainer Flag=\"on\">\r\n"
            "\t<Title Value=\"Head\"/>\r\n"
            "\t<TestItem Value=\"a\"/>\r\n"
            "\t<TestContainer>\r\n"
            "\t\t<TestItem Value=\"b\"/>\r\n"
            "\t</TestContainer>\r\n"
            "\t<TestItem Value=\"c\"/>\r\n"
            "</TestContainer>\r\n");
}

TEST_F(ElementStorageTest, SnapshotStoresIdentifiersAndEveryPartInItsOwnKnot) {
  root->Flag()->SetValue("on");
  root->Scratch()->SetValue("kept");
  TKnot knot("Snapshot");
  // Undo mode writes the element's ID and puts each part in its own knot with Value and ID, even
  // Flag, which document mode writes as an attribute, and the Scratch that document mode skips.
  root->SaveTo(knot, fmUndo, 0);
  EXPECT_EQ(knot.ReadInteger(u"ID", 0), root->ID());
  EXPECT_FALSE(knot.HasParam(u"Flag"));
  ASSERT_NE(knot.FindKnot(u"Flag"), nullptr);
  EXPECT_EQ(knot.FindKnot(u"Flag")->ReadString(u"Value"), "on");
  EXPECT_EQ(knot.FindKnot(u"Flag")->ReadInteger(u"ID", 0), root->Flag()->ID());
  ASSERT_NE(knot.FindKnot(u"Scratch"), nullptr);
  EXPECT_EQ(knot.FindKnot(u"Scratch")->ReadString(u"Value"), "kept");
  // The empty title still carries its identifier, so its knot stays.
  EXPECT_NE(knot.FindKnot(u"Title"), nullptr);
}

TEST_F(ElementStorageTest, SnapshotRestoresIdentifiersOfARemovedSubtree) {
  TElement_TestContainer *top = BuildSmallTree(&scheme, root);
  top->Scratch()->SetValue("scratch");
  std::vector<TElement *> before;
  // CollectSubs fills before in a fixed order, which the restored tree must repeat element by
  // element.
  top->CollectSubs(before, true);
  std::vector<int> ids;
  for (TElement *e : before) ids.push_back(e->ID());

  TKnot snapshot("TestContainer");
  top->SaveTo(snapshot, fmUndo, 0);
  // Deleting the subtree takes every one of its identifiers out of the scheme's index.
  delete top;
  for (int id : ids) EXPECT_EQ(scheme.FindElementByID(id), nullptr);

  // The new container gets a fresh ID from New; loading the snapshot replaces it and every sub's
  // ID with the saved ones and registers them again.
  auto *restored = TElement::New<TElement_TestContainer>(&scheme, root, nullptr);
  restored->LoadFrom(snapshot, fmUndo, 0);
  std::vector<TElement *> after;
  restored->CollectSubs(after, true);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i]->ID(), ids[i]) << i;
    EXPECT_EQ(scheme.FindElementByID(ids[i]), after[i]) << i;
  }
  EXPECT_EQ(restored->Scratch()->Value(), "scratch");
  EXPECT_EQ(log.Count(), 0);  // snapshots report nothing unread
}

TEST_F(ElementStorageTest, SnapshotIdentifierAboveTheCounterRaisesIt) {
  const int high = TScheme::LastID() + 1000;
  TKnot knot("TestItem");
  knot.WriteInteger("ID", high);
  auto *item = TElement::New<TElement_TestItem>(&scheme, root, nullptr);
  // Loading an ID above the counter raises the counter, so the next new element gets a larger one
  // and that ID is not given out twice.
  item->LoadFrom(knot, fmUndo, 0);
  EXPECT_EQ(item->ID(), high);
  EXPECT_EQ(scheme.FindElementByID(high), item);
  EXPECT_GT(TElement::New<TElement_TestItem>(&scheme, root, nullptr)->ID(), high);
}

TEST_F(ElementStorageTest, IdentifierChangeRelinksMessages) {
  auto *item = TElement::New<TElement_TestItem>(&scheme, root, nullptr);
  item->SetKindFlags(ekChecked | ekValueRequired);  // a message linked to the old ID
  // An ID that has not been handed out yet, so setting it collides with no element.
  const int fresh = TScheme::LastID() + 7;
  TKnot knot("TestItem");
  knot.WriteInteger("ID", fresh);
  // The loader's check bracket keeps the check from replacing the message meanwhile.
  TSchemeLoader loader(&scheme, fmUndo, 0, &knot, nullptr);
  // Load is called with the loader directly rather than through LoadFrom, so the ID change happens
  // inside the loader's bracket.
  item->Load(loader, knot);
  ASSERT_NE(item->Messages(), nullptr);
  for (const auto &part : item->Messages()->Items(0)->Parts()) {
    if (part.IsLink()) {
      EXPECT_EQ(part.LinkTarget(), QString::number(fresh));
    }
  }
}

TEST_F(ElementStorageTest, MissingPartKnotLeavesThePartAsConstructed) {
  auto *box = TElement::New<TElement_TestContainer>(&scheme, root, nullptr);
  box->Title()->SetValue("constructed");
  TKnot knot("TestContainer");
  knot.WriteString("Flag", "set");
  // The knot has no Title knot, so Title keeps what it was given before; Flag is read from the
  // attribute.
  box->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  EXPECT_EQ(box->Title()->Value(), "constructed");
  EXPECT_EQ(box->Flag()->Value(), "set");
  EXPECT_FALSE(box->State() & esSharedData);

  // The shared-data state comes only from loading with foSharedData, here in copy mode.
  box->LoadFrom(knot, fmCopy, foSharedData);
  EXPECT_TRUE(box->State() & esSharedData);
}

TEST_F(ElementStorageTest, SaverOptionsDecideAboutCommentsAndSpecialParts) {
  auto *owner = TElement::New<TElement_TestOwner>(&scheme, root, nullptr);
  // A part that wrote nothing is dropped, unless it is checked and not empty by its own
  // measure.
  TKnot plain("Owner");
  owner->SaveTo(plain, fmDocument, 0);
  EXPECT_EQ(plain.FindKnot(u"Silent"), nullptr);
  EXPECT_NE(plain.FindKnot(u"Note"), nullptr);
  // Once checked, the silent part is kept: HasValue always answers true, so it does not count as
  // empty.
  owner->silent->SetKindFlags(ekPart | ekChecked);
  TKnot checked("Owner");
  owner->SaveTo(checked, fmDocument, 0);
  EXPECT_NE(checked.FindKnot(u"Silent"), nullptr);

  TKnot noComments("Owner");
  // foSkipComments drops the comment-kind part's knot.
  owner->SaveTo(noComments, fmDocument, foSkipComments);
  EXPECT_EQ(noComments.FindKnot(u"Note"), nullptr);

  owner->silent->WritesSpecially = true;
  TKnot special("Owner");
  // With foSaveSpecially and a true result, the part's key lands on the owner's knot and no part
  // knot is made.
  owner->SaveTo(special, fmDocument, foSaveSpecially);
  EXPECT_EQ(special.ReadString(u"Special"), "yes");
  EXPECT_EQ(special.FindKnot(u"Silent"), nullptr);
}

}  // namespace
}  // namespace corvina::test
