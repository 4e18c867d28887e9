// SPDX-License-Identifier: MIT
// Visual elements: hiding when empty, selection, requests through the visual parent, storing.
#include <gtest/gtest.h>

#include "foundation/knot.h"
#include "model/scheme_filer.h"
#include "model/scheme_saver.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

using VisualBehaviour = SheetFixture;

// With both 10-high boxes shown at y 0 and y 20 the panel is 30 high; hiding the lower one leaves
// only the box at y 0, so 10.
TEST_F(VisualBehaviour, HiddenWhenEmptyUnlessFocused) {
  auto *doc = Top<TElement_TestPanel>();
  Show(doc);
  auto *other = Child<TElement_TestBox>(doc, QRect(0, 0, 10, 10));
  other->SetOptions(voFocusable);
  auto *box = Child<TElement_TestBox>(doc, QRect(0, 20, 10, 10));
  // voHideWhenEmpty hides the box only once it reports itself unfilled; while filled it stays
  // visible.
  box->SetOptions(voFocusable | voHideWhenEmpty);
  EXPECT_TRUE(box->IsVisible());
  box->SetFilled(false);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(doc->Height(), 10) << "the panel shrinks to its visible children";

  // Focus outweighs voHideWhenEmpty: the empty box comes back while focused and hides again as
  // soon as the focus moves to the other box.
  box->FocusSelf();
  EXPECT_EQ(sheet.Focused(), box) << "an empty element shows while it is being focused";
  EXPECT_TRUE(box->IsVisible());
  other->FocusSelf();
  EXPECT_FALSE(box->IsVisible());
  box->SetFilled(true);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(doc->Height(), 30);
}

// Selecting the inner panel reaches its child only through the effective state, and a locked
// selection holds back snCommands until it is unlocked.
TEST_F(VisualBehaviour, SelectionRunsDownTheSubtreeAndNotifiesOnceUnlocked) {
  auto *doc = Top<TElement_TestPanel>();
  doc->SetOptions(voFocusable | voSelectableChildren);
  Show(doc);
  auto *panel = Child<TElement_TestPanel>(doc, QRect(0, 0, 0, 0));
  auto *inner = Child<TElement_TestBox>(panel, QRect(0, 0, 10, 10));
  auto *second = Child<TElement_TestBox>(doc, QRect(0, 20, 10, 10));
  doc->FocusSelf();

  notes.clear();
  panel->SetSelected(true);
  EXPECT_TRUE(inner->IsSelectedEffective());
  EXPECT_FALSE(inner->IsSelected());
  // One selection change sends exactly one snCommands note.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), int(TSheet::snCommands)), 1);

  notes.clear();
  doc->LockSelection();
  panel->SetSelected(false);
  second->SetSelected(true);
  // Two changes while locked send nothing; the unlock below sends a single note for both.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), int(TSheet::snCommands)), 0);
  doc->UnlockSelection();
  EXPECT_EQ(std::count(notes.begin(), notes.end(), int(TSheet::snCommands)), 1);
  EXPECT_FALSE(inner->IsSelectedEffective());
}

// The box belongs to one panel in the model but is shown by another, and the test checks that
// HandleMessage asks the one that shows it.
TEST_F(VisualBehaviour, RequestsOfAChildGoToItsVisualParentFirst) {
  struct Listener : TElement_TestPanel {
    using TElement_TestPanel::TElement_TestPanel;
    bool ChildRequest(TVisualElement *Child, int Request, intptr_t, intptr_t) override {
      Seen.push_back({Child, Request});
      return Request == 77;
    }
    std::vector<std::pair<TVisualElement *, int>> Seen;
  };
  auto *owner = Top<TElement_TestPanel>();
  auto *shower = Top<Listener>();
  auto *box = TElement::New<TElement_TestBox>(&scheme, owner, nullptr);
  box->SetVisualParent(shower);
  // HandleMessage returns 1 when ChildRequest answers true (request 77) and 0 otherwise (78); both
  // reach the listener, which records each call.
  EXPECT_EQ(box->HandleMessage(77, 0, 0), 1);
  EXPECT_EQ(box->HandleMessage(78, 0, 0), 0);
  ASSERT_EQ(shower->Seen.size(), 2u);
  EXPECT_EQ(shower->Seen[0], std::make_pair<TVisualElement *>(box, 77));
}

// Pointer sits at (10,10), so sheet x 12 is local x 2, below 5, giving cursor 7, and sheet x 16 is
// local x 6, giving 8.
TEST_F(VisualBehaviour, CursorFollowsTheElementUnderTheMouseAndPartsTakeTheirOwnersHint) {
  struct Pointer : TElement_TestBox {
    using TElement_TestBox::TElement_TestBox;
    int GetCursor(QPoint Point) override { return Point.x() < 5 ? 7 : 8; }
  };
  struct Owner : TElement_TestPanel {
    using TElement_TestPanel::TElement_TestPanel;
    void GetPartHint(TElement *, QString &Text) override { Text = QStringLiteral("part hint"); }
  };
  auto *doc = Top<Owner>();
  Show(doc);
  // Made as a part of doc, so its hint comes from doc's GetPartHint rather than its own.
  auto *pointer = TElement::NewPart<Pointer>(doc, nullptr);
  pointer->SetBounds(10, 10, 10, 10, 3);
  pointer->SetVisualParent(doc);

  notes.clear();
  sheet.MouseMove(QPoint(12, 12), false, false, false);
  EXPECT_EQ(sheet.Hover(), pointer);
  EXPECT_EQ(sheet.Cursor(), 7);
  sheet.MouseMove(QPoint(16, 12), false, false, false);
  EXPECT_EQ(sheet.Cursor(), 8) << "asked at the point, in the element's coordinates";
  sheet.MouseMove(QPoint(-1, -1), false, false, false);
  EXPECT_EQ(sheet.Hover(), nullptr);
  EXPECT_EQ(sheet.Cursor(), 0);
  // One snCursor note for each change of cursor: 7, then 8, then 0 once the mouse leaves.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), int(TSheet::snCursor)), 3);

  QString hint;
  pointer->GetHint(hint);
  EXPECT_EQ(hint, "part hint");
  // The same string is reused: doc's GetHint overwrites it with an empty text, because doc is not
  // a part of anything.
  doc->GetHint(hint);
  EXPECT_TRUE(hint.isEmpty());
}

// Which children a container writes, by saver option.
struct SaveCase {
  // Saver flags passed to SaveTo for this case.
  uint8_t Options;
  // Names of the child knots written, in order, with "!" appended when the knot has a Disabled
  // parameter.
  std::vector<QString> Written;
};

class ChildSaving : public SheetFixture, public ::testing::WithParamInterface<SaveCase> {};

// Loads a panel with three children from text and saves it back with the case's options, listing
// what was written.
TEST_P(ChildSaving, LeavesOutWhatTheSaverSkips) {
  TScheme document(&TElement_TestPanel::StaticClass(), QStringLiteral("Corvina"));
  TKnot stored;
  stored.LoadFromText(QStringLiteral(
      "<Corvina FormatVersion=\"1.1\">\r\n\t<TestBox/>\r\n\t<TestBox Disabled=\"1\"/>\r\n"
      "\t<Widget/>\r\n</Corvina>\r\n"));
  document.Root()->LoadFrom(stored, fmDocument, 0);
  TKnot saved;
  document.Root()->SaveTo(saved, fmDocument, GetParam().Options);
  std::vector<QString> written;
  // Each sub node of the saved knot is a child element's knot, so the cast to TKnot holds.
  for (TNode *n = saved.FirstSub(); n; n = n->Next())
    written.push_back(static_cast<TKnot *>(n)->Name() +
                      (static_cast<TKnot *>(n)->FindParam(u"Disabled") ? "!" : ""));
  EXPECT_EQ(written, GetParam().Written);
}

// foSkipDisabled drops the TestBox marked Disabled and foSkipUnaccepted drops the Widget; both
// flags together leave only the plain TestBox.
INSTANTIATE_TEST_SUITE_P(Options, ChildSaving,
                         ::testing::Values(SaveCase{0, {"TestBox", "TestBox!", "Widget"}},
                                           SaveCase{foSkipDisabled, {"TestBox", "Widget"}},
                                           SaveCase{foSkipUnaccepted, {"TestBox", "TestBox!"}},
                                           SaveCase{foSkipDisabled | foSkipUnaccepted,
                                                    {"TestBox"}}));

// Left and Top are written only without foNoPositions, and loading with foNoPositions leaves the
// position as it was.
TEST_F(VisualBehaviour, PositionsAreStoredUnlessTheFilerLeavesThemOut) {
  auto *box = Top<TElement_TestBox>();
  box->SetOptions(voStoresPosition);
  box->SetBounds(12, 34, 5, 6, 3);
  TKnot knot;
  box->SaveTo(knot, fmDocument, 0);
  EXPECT_EQ(knot.ReadInteger(u"Left", 0), 12);
  EXPECT_EQ(knot.ReadInteger(u"Top", 0), 34);
  TKnot bare;
  box->SaveTo(bare, fmDocument, foNoPositions);
  EXPECT_EQ(bare.FindParam(u"Left"), nullptr);

  auto *loaded = Top<TElement_TestBox>();
  loaded->SetOptions(voStoresPosition);
  // Starting at the origin lets the test tell a kept position from one read out of the knot.
  loaded->SetBounds(0, 0, 5, 6, 3);
  loaded->LoadFrom(knot, fmDocument, foNoPositions);
  EXPECT_EQ(loaded->BoundsRect(), QRect(0, 0, 5, 6));
  loaded->LoadFrom(knot, fmDocument, 0);
  EXPECT_EQ(loaded->BoundsRect(), QRect(12, 34, 5, 6)) << "the size stays";
}

}  // namespace
}  // namespace corvina
