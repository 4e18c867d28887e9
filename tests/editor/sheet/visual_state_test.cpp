// SPDX-License-Identifier: MIT
// Visual elements: disabling and its undo, the Disabled command, and the messages sign.
#include <gtest/gtest.h>

#include "editor/sheet/messages_sign_element.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/scheme_filer.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

class Disabling : public SheetFixture {
 protected:
  void SetUp() override {
    // The undo stack is installed before anything is changed, so the undoable setters and the
    // palette command in the tests below have a stack to record into, and the tests can call
    // scheme.UndoRedo() directly.
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    doc = Top<TElement_TestPanel>();
    doc->SetBounds(0, 0, 120, 60, 3);
    Show(doc);
    parent = Child<TElement_TestPanel>(doc, QRect(10, 10, 0, 0));
    // Only the parent panel gets voCanDisable here; its boxes keep their default options unless a
    // test changes them.
    parent->SetOptions(voCanDisable);
    child = Child<TElement_TestBox>(parent, QRect(0, 0, 20, 20));
    lone = Child<TElement_TestBox>(doc, QRect(60, 10, 20, 20));
  }
  // Samples the colour at local point (5,5) of an element, mapped through ToSheet, so the point
  // lies inside any of the 20x20 boxes however deeply they are nested: the child at (0,0) in the
  // parent at (10,10) is sampled at sheet point (15,15) plus the document's own offset.
  QColor At(const QImage &Image, TVisualElement *E) {
    return Image.pixelColor(E->ToSheet(QPoint(5, 5)));
  }

  TElement_TestPanel *doc, *parent;
  TElement_TestBox *child, *lone;
};

// The tinted reference colour is taken from lone and then compared with pixels of child, which
// works only because the two boxes paint the same colour when enabled.
TEST_F(Disabling, SubtreeIsTintedOnceAtItsTop) {
  const QColor plain = At(PaintAll(), child);
  lone->SetDisabled(true);
  const QColor tinted = At(PaintAll(), lone);
  ASSERT_NE(tinted, plain);

  // The parent's flag makes the child effectively disabled while its own flag stays clear, and the
  // child's pixel equals a single tint, not the tint applied a second time.
  parent->SetDisabled(true);
  EXPECT_TRUE(child->IsDisabledEffective());
  EXPECT_FALSE(child->IsDisabled());
  EXPECT_EQ(At(PaintAll(), child), tinted);

  // Setting the child's own flag inside a disabled parent still yields a single tint.
  child->SetDisabled(true);
  EXPECT_EQ(At(PaintAll(), child), tinted) << "a disabled child of a disabled parent";

  // The cases in this test show that effective disabling holds while the element's own flag or an
  // ancestor's flag is set, and clears only when both are clear.
  parent->SetDisabled(false);
  EXPECT_TRUE(child->IsDisabledEffective());
  EXPECT_EQ(At(PaintAll(), child), tinted) << "still disabled itself";
  child->SetDisabled(false);
  EXPECT_FALSE(child->IsDisabledEffective());
  EXPECT_EQ(At(PaintAll(), child), plain);
  // The image is written for inspection only and is not compared.
  SavePng(PaintAll(), QStringLiteral("visual_disabled.png"));
}

TEST_F(Disabling, UndoAndRedoRestoreTheStateAndTheFocus) {
  child->SetOptions(voCanDisable | voFocusable);
  child->FocusSelf();
  child->SetDisabledUndoable(true);
  EXPECT_TRUE(child->IsDisabled());
  ASSERT_TRUE(scheme.UndoRedo()->CanUndo());
  // Focus is cleared before the undo, so the next check shows that the undo itself gives the focus
  // back to the child.
  sheet.SetFocus(nullptr);
  scheme.UndoRedo()->Undo();
  EXPECT_FALSE(child->IsDisabled());
  EXPECT_EQ(sheet.Focused(), child) << "undo gives the focus back";
  scheme.UndoRedo()->Redo();
  EXPECT_TRUE(child->IsDisabled());
}

// This test covers two rules: checks are skipped while an element is effectively disabled, and
// saving writes the Disabled parameter only while the flag is set.
TEST_F(Disabling, DisabledElementsAreNotCheckedAndStoreTheFlagOnlyWhenSet) {
  child->SetKindFlags(child->KindFlags() | ekValueRequired);
  // A value-required element that is not filled is what produces a check message.
  child->SetFilled(false);
  ASSERT_NE(child->Messages(), nullptr);
  parent->SetDisabled(true);
  EXPECT_EQ(child->Messages(), nullptr) << "an effectively disabled element is not checked";
  parent->SetDisabled(false);
  EXPECT_NE(child->Messages(), nullptr);

  TKnot knot;
  lone->SaveTo(knot, fmDocument, 0);
  EXPECT_EQ(knot.FindParam(u"Disabled"), nullptr);
  lone->SetDisabled(true);
  // The same knot is saved into again, so the parameter that was missing before now reads "1".
  lone->SaveTo(knot, fmDocument, 0);
  EXPECT_EQ(knot.ReadString(u"Disabled"), "1");

  auto *loaded = Top<TElement_TestBox>();
  loaded->LoadFrom(knot, fmDocument, 0);
  EXPECT_TRUE(loaded->IsDisabled());
}

// The Disabled command is offered only for a selection of several children, skips read-only ones
// and records all of its changes as one undo step.
TEST_F(Disabling, CommandIsOfferedForSelectedChildrenAndRunsAsOneUndoStep) {
  parent->SetOptions(voFocusable | voSelectableChildren);
  auto *second = Child<TElement_TestBox>(parent, QRect(30, 0, 20, 20));
  auto *third = Child<TElement_TestBox>(parent, QRect(60, 0, 20, 20));
  // The third box can be disabled but is read-only, so the command has to leave it alone.
  third->SetOptions(voCanDisable | voReadOnly);
  parent->FocusSelf();
  TDisablePaletteItem *disable = FrameworkPalette().Disable;

  TCommandList list;
  // Multiple starts out true, so the check after the call shows that CommandsForFocus writes false
  // when nothing is selected.
  bool multiple = true;
  parent->CommandsForFocus(list, multiple);
  EXPECT_FALSE(multiple);
  EXPECT_EQ(std::count(list.begin(), list.end(), disable), 0)
      << "Disabled is offered for a selection only";

  // Notes are cleared so that only the notifications caused by selecting are counted; selecting
  // posts snCommands, which lets the command list be rebuilt.
  notes.clear();
  for (TElement_TestBox *e : {child, second, third}) e->SetSelected(true);
  EXPECT_NE(std::count(notes.begin(), notes.end(), int(TSheet::snCommands)), 0);
  list.clear();
  parent->CommandsForFocus(list, multiple);
  EXPECT_TRUE(multiple);
  EXPECT_EQ(std::count(list.begin(), list.end(), disable), 1);
  EXPECT_EQ(std::count(list.begin(), list.end(), FrameworkPalette().State), 1);

  RunPaletteItemOnSelection(disable, parent, {child, second, third}, true);
  EXPECT_TRUE(child->IsDisabled());
  EXPECT_TRUE(second->IsDisabled());
  EXPECT_FALSE(third->IsDisabled()) << "the read-only one is left alone";
  // For a disabled element the command state reports Checked.
  TPaletteItemState state;
  child->GetCommandState(disable, state);
  EXPECT_TRUE(state.Checked);

  scheme.UndoRedo()->Undo();
  EXPECT_FALSE(child->IsDisabled());
  EXPECT_FALSE(second->IsDisabled());
  // A single undo reverts both boxes and leaves nothing more to undo, so the command stored its
  // changes as one step.
  EXPECT_FALSE(scheme.UndoRedo()->CanUndo()) << "one undo step for the selection";
}

// --- The messages sign ---

class MessagesSign : public SheetFixture {
 protected:
  // The box is 60x20 at (10,10) inside the panel at (40,50), so its sheet top-left is (50,60);
  // being value-required, emptying it raises a message.
  void SetUp() override {
    doc = Top<TElement_TestPanel>();
    doc->SetBounds(0, 0, 200, 100, 3);
    Show(doc);
    inner = Child<TElement_TestPanel>(doc, QRect(40, 50, 0, 0));
    box = Child<TElement_TestBox>(inner, QRect(10, 10, 60, 20));
    box->SetKindFlags(box->KindFlags() | ekValueRequired);
  }
  // Returns null while the box has no messages.
  TMessagesSignElement *Sign() { return box->MessagesSign(); }

  TElement_TestPanel *doc, *inner;
  TElement_TestBox *box;
};

TEST_F(MessagesSign, AppearsWithMessagesAndGoesWithThem) {
  EXPECT_EQ(Sign(), nullptr);
  box->SetFilled(false);
  ASSERT_NE(Sign(), nullptr);
  EXPECT_EQ(Sign()->SignedElement(), box);
  // The sign is placed under the sheet root rather than under the box, and as the root's last
  // child it is drawn over the document; ParentElement still ties it to the box.
  EXPECT_EQ(Sign()->VisualParent(), sheet.Root()) << "a child of the root, painted last";
  EXPECT_EQ(sheet.Root()->LastChild(), Sign());
  EXPECT_EQ(Sign()->ParentElement(), box) << "a part of its element";
  EXPECT_EQ(Sign()->BoundsRect().size(), sheet.Canvas().ThemeImageSize(steErrorSign));
  const int h = Sign()->Height();
  // The sign's left edge equals the box's left edge, 50, and its top is 60 - (h/2 + 1), so its
  // centre sits just above the box's top edge: with h = 16 the top is 51.
  EXPECT_EQ(Sign()->BoundsRect().topLeft(), QPoint(50, 60 - (h / 2 + 1)));

  // The sign follows the element.
  inner->SetBounds(44, 50, inner->Width(), inner->Height(), 3);
  // Moving the panel right by 4 moves the sign from 50 to 54 without the box itself being touched.
  EXPECT_EQ(Sign()->Left(), 54);

  // Clicks pass through; the hint lists the messages.
  EXPECT_EQ(sheet.HitTest(Sign()->ToSheet(QPoint(1, h - 2)), true, true), box);
  EXPECT_EQ(sheet.HitTest(Sign()->ToSheet(QPoint(1, h - 2)), true, false), Sign());
  QString hint;
  Sign()->GetHint(hint);
  EXPECT_EQ(hint, QStringLiteral("\u2022 The value must\u00A0be set"));
  // Making the value invalid while filling it swaps one message for the other: the sign stays, and
  // its hint now lists only the invalid-value message.
  box->Invalid = true;
  box->SetFilled(true);
  ASSERT_NE(Sign(), nullptr);
  Sign()->GetHint(hint);
  EXPECT_EQ(hint, QStringLiteral("\u2022 Wrong value"));

  SavePng(PaintAll(), QStringLiteral("visual_messages_sign.png"));

  box->Invalid = false;
  // UpdateState checks the element again; with no messages left the sign is removed and the
  // document is once more the root's last child.
  box->UpdateState();
  EXPECT_EQ(Sign(), nullptr);
  EXPECT_EQ(sheet.Root()->LastChild(), doc);
}

// At the top of the sheet the sign's top is held at -h/4 instead of 0 - (h/2 + 1), so three
// quarters of it stay visible: with h = 16 that is -4 rather than -9.
TEST_F(MessagesSign, StaysMostlyVisibleAtTheTopOfTheSheet) {
  inner->SetBounds(40, 0, 0, 0, 3);
  box->SetBounds(10, 0, 60, 20, 3);
  box->SetFilled(false);
  ASSERT_NE(Sign(), nullptr);
  EXPECT_EQ(Sign()->Top(), -(Sign()->Height() / 4));
}

// Detaching the panel removes the sign, attaching it again runs the check anew, and deleting the
// box frees its sign together with it.
TEST_F(MessagesSign, GoesWhenTheElementIsHiddenOrLeavesTheSheet) {
  box->SetFilled(false);
  ASSERT_NE(Sign(), nullptr);
  inner->SetVisualParent(nullptr);
  EXPECT_EQ(Sign(), nullptr);
  EXPECT_EQ(sheet.Root()->LastChild(), doc);
  inner->SetVisualParent(doc);
  EXPECT_NE(Sign(), nullptr) << "attaching checks again";
  delete box;
  EXPECT_EQ(sheet.Root()->LastChild(), doc) << "freed with its element";
}

// When the sheet is destroyed before the document, it detaches the document, clears every
// element's sheet pointer, removes the sign and drops the focus, so deleting the document
// afterwards does not reach the freed sheet.
TEST(SheetLifetime, SheetFreedBeforeItsDocumentLetsGoOfEveryElement) {
  TSheetSettings settings(nullptr);
  TScheme scheme;
  auto sheet = std::make_unique<TSheet>(settings);
  auto *doc = TElement::New<TElement_TestPanel>(&scheme, nullptr, nullptr);
  doc->SetVisualParent(sheet->Root());
  auto *box = TElement::New<TElement_TestBox>(&scheme, doc, nullptr);
  box->SetVisualParent(doc);
  box->SetKindFlags(box->KindFlags() | ekValueRequired);
  box->SetOptions(voFocusable);
  box->SetFilled(false);
  ASSERT_NE(box->MessagesSign(), nullptr);
  box->FocusSelf();
  sheet.reset();
  EXPECT_EQ(doc->VisualParent(), nullptr);
  EXPECT_EQ(box->Sheet(), nullptr);
  EXPECT_EQ(box->MessagesSign(), nullptr);
  EXPECT_FALSE(box->IsFocused());
  delete doc;
}

}  // namespace
}  // namespace corvina
