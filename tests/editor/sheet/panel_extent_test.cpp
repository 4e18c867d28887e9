// SPDX-License-Identifier: MIT
// Tests of the panel's kept extent: changes of its children against a walk over all of them,
// inside and outside the sheet's update bracket, and the signs that float on the root.
#include <gtest/gtest.h>

#include <random>

#include "editor/sheet/messages_sign_element.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

class PanelExtent : public SheetFixture {
 protected:
  void SetUp() override {
    doc = Top<TElement_TestPanel>();
    Show(doc);
    panel = Child<TElement_TestPanel>(doc, QRect(5, 5, 0, 0));
    panel->Padding = QMargins(0, 0, 6, 2);
  }
  // The size a walk over every child gives, which must be the size the panel has.
  static QSize Walked(TPanelElement *Panel) {
    const QSize kept = Panel->BoundsRect().size();
    Panel->FitToChildren();
    const QSize walked = Panel->BoundsRect().size();
    EXPECT_EQ(kept, walked);
    return walked;
  }
  // Every visible child lies inside its panel, so none paints outside it.
  static void ExpectCovered(TPanelElement *Panel) {
    for (TVisualElement *c = Panel->FirstVisibleChild(); c; c = c->NextVisibleSibling()) {
      EXPECT_LE(c->Left() + c->Width(), Panel->Width());
      EXPECT_LE(c->Top() + c->Height(), Panel->Height());
    }
  }

  TElement_TestPanel *doc = nullptr;
  TElement_TestPanel *panel = nullptr;
};

TEST_F(PanelExtent, ShrinksWhenTheChildAtTheEdgeMovesInAndOnlyAtTheEndOfTheBracket) {
  auto *a = Child<TElement_TestBox>(panel, QRect(0, 0, 10, 10));
  auto *b = Child<TElement_TestBox>(panel, QRect(0, 50, 10, 10));
  auto *c = Child<TElement_TestBox>(panel, QRect(100, 0, 10, 10));
  EXPECT_EQ(panel->BoundsRect().size(), QSize(116, 62));

  // Outside the bracket at once.
  b->SetBounds(0, 20, 10, 10, 3);
  EXPECT_EQ(panel->BoundsRect().size(), QSize(116, 32));
  // A child that does not hold an edge leaves the size alone.
  a->SetBounds(0, 5, 10, 10, 3);
  EXPECT_EQ(panel->BoundsRect().size(), QSize(116, 32));

  // Inside: growing shows at once, shrinking when the bracket ends.
  sheet.BeginUpdate();
  c->SetBounds(20, 0, 10, 10, 3);
  b->SetBounds(0, 5, 10, 10, 3);
  EXPECT_EQ(panel->BoundsRect().size(), QSize(116, 32));
  a->SetBounds(0, 40, 10, 10, 3);
  EXPECT_EQ(panel->BoundsRect().size(), QSize(116, 52)) << "grown at once";
  a->SetBounds(0, 0, 10, 10, 3);
  sheet.EndUpdate();
  EXPECT_EQ(panel->BoundsRect().size(), QSize(36, 17));
  EXPECT_EQ(Walked(panel), QSize(36, 17));
  EXPECT_EQ(doc->BoundsRect().size(), QSize(41, 22)) << "the outer panel follows";

  // Hiding, removing and freeing the child at the edge.
  c->SetOptions(c->Options() | voHideWhenEmpty);
  c->SetFilled(false);
  ASSERT_FALSE(c->IsVisible());
  EXPECT_EQ(panel->BoundsRect().size(), QSize(16, 17));
  c->SetFilled(true);
  EXPECT_EQ(panel->BoundsRect().size(), QSize(36, 17));
  b->SetVisualParent(nullptr);
  EXPECT_EQ(panel->BoundsRect().size(), QSize(36, 12));
  b->SetVisualParent(panel);
  EXPECT_EQ(panel->BoundsRect().size(), QSize(36, 17));
  delete c;
  EXPECT_EQ(panel->BoundsRect().size(), QSize(16, 17));
}

TEST_F(PanelExtent, ChangesWhileHiddenOrDetachedAreTakenInLater) {
  auto *a = Child<TElement_TestBox>(panel, QRect(0, 0, 10, 10));
  doc->SetVisualParent(nullptr);
  a->SetBounds(0, 0, 40, 30, 3);
  auto *b = Child<TElement_TestBox>(panel, QRect(0, 0, 5, 5));
  EXPECT_EQ(panel->BoundsRect().size(), QSize(16, 12)) << "not followed off the sheet";
  Show(doc);
  b->SetBounds(0, 0, 5, 6, 3);
  EXPECT_EQ(panel->BoundsRect().size(), QSize(46, 32));
  EXPECT_EQ(Walked(panel), QSize(46, 32));
}

// Random changes of twelve children, alone or several in one bracket: after each one, and
// after each bracket, the kept size is the walked size; inside a bracket the panel still
// covers every child.
TEST_F(PanelExtent, KeptExtentAgreesWithAWalkAfterEveryChange) {
  std::vector<TElement_TestBox *> boxes;
  for (int i = 0; i < 12; ++i) {
    auto *box = Child<TElement_TestBox>(panel, QRect(i * 7, i * 5, 10 + i, 8));
    box->SetOptions(box->Options() | voHideWhenEmpty);
    boxes.push_back(box);
  }
  std::mt19937 random(25);
  const auto pick = [&](int Count) { return int(random() % unsigned(Count)); };
  const auto change = [&] {
    TElement_TestBox *box = boxes[size_t(pick(int(boxes.size())))];
    switch (pick(5)) {
      case 0:  // move
        box->SetBounds(pick(120) - 10, pick(90) - 10, box->Width(), box->Height(), 3);
        break;
      case 1:  // resize
        box->SetBounds(box->Left(), box->Top(), pick(40), pick(30), 3);
        break;
      case 2:  // hide or show
        box->SetFilled(!box->Filled);
        break;
      case 3:  // leave or come back
        box->SetVisualParent(box->VisualParent() ? nullptr : panel);
        break;
      default:  // come back in front
        box->SetVisualParent(panel, panel->FirstChild());
        break;
    }
  };
  for (int round = 0; round < 300; ++round) {
    if (round % 3 == 0) {
      sheet.BeginUpdate();
      for (int i = 0, n = 1 + pick(6); i < n; ++i) {
        change();
        ExpectCovered(panel);
      }
      sheet.EndUpdate();
    } else {
      change();
    }
    Walked(panel);
    ExpectCovered(panel);
    if (HasFailure()) FAIL() << "round " << round;
  }
}

// The messages signs of many elements are children of the root; moving the elements (all
// of them in one bracket) moves every sign, and the root ends where the last sign ends.
TEST_F(PanelExtent, SignsFollowTheirElementsAndTheRootFollowsTheSigns) {
  std::vector<TElement_TestBox *> boxes;
  for (int i = 0; i < 20; ++i) {
    auto *box = Child<TElement_TestBox>(panel, QRect(20, 10 + 30 * i, 60, 20));
    box->SetKindFlags(box->KindFlags() | ekValueRequired);
    box->SetFilled(false);
    boxes.push_back(box);
  }
  const auto expectPlaced = [&] {
    for (TElement_TestBox *box : boxes) {
      TMessagesSignElement *sign = box->MessagesSign();
      ASSERT_NE(sign, nullptr);
      ASSERT_EQ(sign->VisualParent(), sheet.Root());
      const int h = sign->Height();
      QPoint expected = box->ToSheet(QPoint(0, -(h / 2 + 1)));
      expected.setY(std::max(expected.y(), -(h / 4)));
      EXPECT_EQ(sign->BoundsRect().topLeft(), expected);
    }
    Walked(sheet.Root());
    ExpectCovered(sheet.Root());
  };
  expectPlaced();
  const int height = sheet.DocumentHeight();

  // Everything moves down, then up again past where it started.
  sheet.BeginUpdate();
  for (TElement_TestBox *box : boxes)
    box->SetBounds(box->Left(), box->Top() + 100, box->Width(), box->Height(), 3);
  sheet.EndUpdate();
  expectPlaced();
  EXPECT_EQ(sheet.DocumentHeight(), height + 100);

  notes.clear();
  sheet.BeginUpdate();
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
    (*it)->SetBounds((*it)->Left() - 10, (*it)->Top() - 200, (*it)->Width(), (*it)->Height(), 3);
  EXPECT_EQ(sheet.DocumentHeight(), height + 100) << "shrinks when the bracket ends";
  sheet.EndUpdate();
  expectPlaced();
  EXPECT_LT(sheet.DocumentHeight(), height);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), int(TSheet::snExtent)), 1);
  SavePng(PaintAll(), QStringLiteral("panel_extent_signs.png"));
}

}  // namespace
}  // namespace corvina
