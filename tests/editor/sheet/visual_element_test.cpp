// SPDX-License-Identifier: MIT
// Visual elements on a sheet without a window: the visual tree, layout, painting, hit testing.
#include <gtest/gtest.h>

#include <QPainter>

#include "editor/sheet/drop_down_list.h"
#include "editor/sheet/messages_sign_element.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

using VisualTree = SheetFixture;

// Moving c before a gives the visual order c, a, b while the model order stays a, b, c;
// VisualChild and IndexInVisualParent count from 0.
TEST_F(VisualTree, ChildrenKeepTheirOrderApartFromTheModelTree) {
  auto *panel = Top<TElement_TestPanel>();
  auto *a = Child<TElement_TestBox>(panel, QRect(0, 0, 5, 5));
  auto *b = Child<TElement_TestBox>(panel, QRect(0, 0, 5, 5));
  auto *c = Child<TElement_TestBox>(panel, QRect(0, 0, 5, 5));
  // The second argument names the sibling that c is placed before.
  c->SetVisualParent(panel, a);
  EXPECT_EQ(panel->FirstChild(), c);
  EXPECT_EQ(c->NextSibling(), a);
  EXPECT_EQ(panel->LastChild(), b);
  EXPECT_EQ(b->PrevSibling(), a);
  EXPECT_EQ(panel->VisualChild(2), b);
  EXPECT_EQ(panel->VisualChild(3), nullptr);
  EXPECT_EQ(a->IndexInVisualParent(), 1);
  // The model order is untouched.
  EXPECT_EQ(panel->FirstElement(), a);

  // A second panel takes b visually while the first still owns it.
  auto *other = Top<TElement_TestPanel>();
  // Only the visual parent changes: ParentElement still answers the owning panel, while
  // IsAncestorOf follows the visual tree.
  b->SetVisualParent(other);
  EXPECT_EQ(panel->LastChild(), a);
  EXPECT_EQ(other->FirstChild(), b);
  EXPECT_EQ(b->ParentElement(), panel);
  EXPECT_TRUE(other->IsAncestorOf(b));
  EXPECT_FALSE(panel->IsAncestorOf(b));

  // Freeing a child unlinks it; freeing the visual parent lets its children go.
  delete a;
  // a is gone and b now lives under other, so only c remains.
  EXPECT_EQ(panel->FirstChild(), c);
  EXPECT_EQ(c->NextSibling(), nullptr);
  delete other;
  // other is deleted by hand here, so it is taken out of the fixture's owned list.
  owned.erase(std::find(owned.begin(), owned.end(), other));
  EXPECT_EQ(b->VisualParent(), nullptr);
}

// Sheet coordinates add every ancestor's offset: outer (10,20) plus inner (5,7) plus box (1,2)
// gives (16,29); ToParent adds only the box's own (1,2), so (1,1) becomes (2,3).
TEST_F(VisualTree, CoordinatesAddUpTheAncestors) {
  auto *outer = Top<TElement_TestPanel>();
  outer->SetBounds(10, 20, 0, 0, 3);
  Show(outer);
  auto *inner = Child<TElement_TestPanel>(outer, QRect(5, 7, 0, 0));
  auto *box = Child<TElement_TestBox>(inner, QRect(1, 2, 8, 8));
  EXPECT_EQ(box->ToSheet(QPoint(0, 0)), QPoint(16, 29));
  EXPECT_EQ(box->FromSheet(QPoint(16, 29)), QPoint(0, 0));
  EXPECT_EQ(box->ToParent(QPoint(1, 1)), QPoint(2, 3));
  EXPECT_EQ(inner->FromParent(QPoint(5, 7)), QPoint(0, 0));
}

// Hider answers IsChildShown from its flag; once inner stops being shown, the whole subtree below
// it hides and the focused box loses the focus.
TEST_F(VisualTree, HiddenParentHidesTheSubtreeAndTheFocusGoes) {
  struct Hider : TElement_TestPanel {
    using TElement_TestPanel::TElement_TestPanel;
    bool IsChildShown(TVisualElement *) override { return Shown; }
    bool Shown = true;
  };
  auto *doc = Top<TElement_TestPanel>();
  Show(doc);
  auto *hider = Child<Hider>(doc, QRect(0, 0, 0, 0));
  auto *inner = Child<TElement_TestPanel>(hider, QRect(0, 0, 0, 0));
  auto *box = Child<TElement_TestBox>(inner, QRect(0, 0, 10, 10));
  box->SetOptions(voFocusable);
  box->FocusSelf();
  ASSERT_EQ(sheet.Focused(), box);

  hider->Shown = false;
  // inner asks its parent again through UpdateVisible, which picks up the changed flag.
  inner->UpdateVisible();
  EXPECT_FALSE(inner->IsVisible());
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(sheet.Focused(), nullptr);
  // Hiding does not refit the panel: it keeps the 10 wide box's width.
  EXPECT_EQ(inner->Width(), 10) << "a hidden panel keeps its size";

  hider->Shown = true;
  inner->UpdateVisible();
  EXPECT_TRUE(box->IsVisible());
}

// Collapsible shows its children only when expanded, and RevealChild expands it; focusing inside
// expands it only while the sheet reveals the focus.
TEST_F(VisualTree, FocusingAnElementInsideACollapsedParentExpandsIt) {
  struct Collapsible : TElement_TestPanel {
    using TElement_TestPanel::TElement_TestPanel;
    bool IsChildShown(TVisualElement *) override { return Expanded; }
    void RevealChild(TVisualElement *) override {
      Expanded = true;
      // Refreshes the children so they ask IsChildShown again now that Expanded is true.
      UpdateChildrenVisible();
    }
    bool Expanded = false;
  };
  auto *doc = Top<TElement_TestPanel>();
  Show(doc);
  auto *zone = Child<Collapsible>(doc, QRect(0, 0, 0, 0));
  auto *inner = Child<TElement_TestPanel>(zone, QRect(0, 0, 0, 0));
  auto *box = Child<TElement_TestBox>(inner, QRect(0, 0, 10, 10));
  box->SetOptions(voFocusable);
  ASSERT_FALSE(box->IsVisible());
  // While the focus is not revealed (a search is running) the zone stays as it is.
  sheet.SetRevealFocus(false);
  box->FocusSelf();
  EXPECT_FALSE(zone->Expanded);
  // Clears the focus so the second FocusSelf starts from no focus and is a real change.
  sheet.SetFocus(nullptr);
  sheet.SetRevealFocus(true);
  box->FocusSelf();
  EXPECT_TRUE(zone->Expanded);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(sheet.Focused(), box);
}

// SetBounds returns true only when a value changes, and the last argument, the descent, counts as
// a change too.
TEST_F(VisualTree, SetBoundsReportsChangesOnly) {
  auto *box = Top<TElement_TestBox>();
  EXPECT_TRUE(box->SetBounds(1, 2, 3, 4, 1));
  EXPECT_FALSE(box->SetBounds(1, 2, 3, 4, 1));
  EXPECT_TRUE(box->SetBounds(1, 2, 3, 4, 2));
  EXPECT_EQ(box->BoundsRect(), QRect(1, 2, 3, 4));
  EXPECT_EQ(box->Descent(), 2);
}

// --- Panels ---

TEST_F(VisualTree, PanelFollowsItsVisibleChildren) {
  // Padding is left 4, top 4, right 6, bottom 2; a child placed at (4,4) already sits inside it,
  // so the panel adds only the right and bottom padding past its children.
  auto *doc = Top<TElement_TestPanel>();
  Show(doc);
  auto *panel = Child<TElement_TestPanel>(doc, QRect(0, 0, 33, 44));
  panel->Padding = QMargins(4, 4, 6, 2);
  panel->FitToChildren();
  // FitToChildren leaves a panel without children at its set size.
  EXPECT_EQ(panel->BoundsRect().size(), QSize(33, 44)) << "an empty panel keeps its size";

  auto *box = Child<TElement_TestBox>(panel, QRect(4, 4, 10, 10));
  // Box right edge 4+10 plus right padding 6 gives 20; bottom edge 4+10 plus bottom padding 2
  // gives 16.
  EXPECT_EQ(panel->BoundsRect().size(), QSize(20, 16));

  // Moves and changes of size both refit.
  box->SetBounds(4, 8, 10, 10, 3);
  // Bottom edge 8+10, plus 2, gives 20.
  EXPECT_EQ(panel->BoundsRect().size(), QSize(20, 20));
  box->SetBounds(4, 8, 20, 10, 3);
  // Right edge 4+20, plus 6, gives 30.
  EXPECT_EQ(panel->BoundsRect().size(), QSize(30, 20));

  // Nested: the outer panel follows the inner one.
  EXPECT_EQ(doc->BoundsRect().size(), QSize(30, 20));

  auto *wide = Child<TElement_TestBox>(panel, QRect(4, 30, 50, 5));
  // Right edge 4+50, plus 6, gives 60; bottom edge 30+5, plus 2, gives 37. Deleting wide refits to
  // the box alone.
  EXPECT_EQ(panel->BoundsRect().size(), QSize(60, 37));
  delete wide;
  EXPECT_EQ(panel->BoundsRect().size(), QSize(30, 20));
}

// A child is offered the view less its panel's padding: 300-4-6 is 290 and 200-4-2 is 194; an
// element not on a sheet gets no limit.
TEST_F(VisualTree, PanelAvailableSizeLeavesOutItsPadding) {
  auto *doc = Top<TElement_TestPanel>();
  Show(doc);
  auto *panel = Child<TElement_TestPanel>(doc, QRect(0, 0, 0, 0));
  panel->Padding = QMargins(4, 4, 6, 2);
  auto *box = Child<TElement_TestBox>(panel, QRect(4, 4, 10, 10));
  sheet.SetViewSize(QSize(300, 200));
  QSize size;
  box->GetAvailableSize(nullptr, size);
  EXPECT_EQ(size, QSize(290, 194));

  auto *loose = Top<TElement_TestBox>();
  loose->GetAvailableSize(nullptr, size);
  EXPECT_EQ(size, QSize(INT_MAX, INT_MAX));
}

// The document at (3,2) is offered 300-2×3 = 294 by 200-2×2 = 196; filling it gives extents 3+294
// = 297 and 2+196 = 198, both inside the 300×200 view.
TEST_F(VisualTree, TheSheetOffersADocumentTheViewLessItsDistanceFromTheCorner) {
  auto *doc = Top<TElement_TestPanel>();
  doc->SetBounds(3, 2, 0, 0, 0);
  Show(doc);
  sheet.SetViewSize(QSize(300, 200));
  QSize size;
  sheet.Root()->GetAvailableSize(doc, size);
  EXPECT_EQ(size, QSize(294, 196));
  // A document that takes all it is offered fits the view: no scroll bars.
  Child<TElement_TestBox>(doc, QRect(0, 0, size.width(), size.height()));
  EXPECT_EQ(sheet.DocumentWidth(), 297);
  EXPECT_EQ(sheet.DocumentHeight(), 198);
}

// Panels whose padding comes from the theme and children placed inside it with the theme's
// field margins, at the three font size steps.
class PanelSteps : public SheetFixture, public ::testing::WithParamInterface<int> {};

// Builds three boxes, 40, 50 and 60 wide, inside an inner panel and checks that both panels fit
// them using the theme's padding and field margins at the given font size step.
TEST_P(PanelSteps, NestedPanelsAtEveryFontSize) {
  settings.FontSize().SetValue(GetParam());
  auto *doc = Top<TElement_TestPanel>();
  doc->UseTheme = true;
  Show(doc);
  const QMargins pad = sheet.Canvas().ThemePadding(steContainer);
  const QMargins margins = sheet.Canvas().ThemeMargins(steField);
  auto *inner = Child<TElement_TestPanel>(doc, QRect(pad.left(), pad.top(), 0, 0));
  inner->UseTheme = true;
  const int lineHeight = sheet.Canvas().ValueHeight();
  int y = pad.top();
  for (int i = 0; i < 3; ++i) {
    auto *box = TElement::New<TElement_TestBox>(&scheme, inner, nullptr);
    QMargins m;
    // Before it has a visual parent on the sheet the box has no theme margins.
    box->GetMargins(m);
    EXPECT_EQ(m, QMargins()) << "margins come from the theme only on a sheet";
    box->SetVisualParent(inner);
    box->GetMargins(m);
    EXPECT_EQ(m, margins);
    box->SetBounds(pad.left() + m.left(), y + m.top(), 40 + 10 * i, lineHeight, 3);
    // Each row adds its top margin, the line and its bottom margin, so after the loop y sits one
    // bottom margin below the last box.
    y += m.top() + lineHeight + m.bottom();
  }
  // Width runs from the left padding and left margin across the widest box (60) to the right
  // padding; height ends at the last box's bottom edge, y less one bottom margin, plus the bottom
  // padding.
  const QSize innerSize(pad.left() + margins.left() + 60 + pad.right(),
                        y - margins.bottom() + pad.bottom());
  EXPECT_EQ(inner->BoundsRect().size(), innerSize);
  EXPECT_EQ(doc->BoundsRect().size(), QSize(pad.left() + innerSize.width() + pad.right(),
                                            pad.top() + innerSize.height() + pad.bottom()));
  EXPECT_EQ(sheet.DocumentWidth(), doc->Width());

  // Writes the painted sheet to a picture named after the step.
  SavePng(PaintAll(), QStringLiteral("visual_panels_%1.png").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Steps, PanelSteps, ::testing::Values(0, 1, 2));

// --- Painting and invalidation ---

TEST_F(VisualTree, PaintsOnlyWhatMeetsTheClipRectangle) {
  // The clip runs from x 90 to 130, so the left box (x 0 to 50) is never painted and the right box
  // (from x 100) is.
  auto *doc = Top<TElement_TestPanel>();
  Show(doc);
  auto *left = Child<TElement_TestBox>(doc, QRect(0, 0, 50, 50));
  auto *right = Child<TElement_TestBox>(doc, QRect(100, 0, 50, 50));
  right->Color = RGBToPlatform(0xC0, 0x40, 0x40);
  const QImage image = sheet.PaintToImage(QRect(90, 10, 40, 20), 0);
  EXPECT_EQ(left->Painted, 0);
  EXPECT_EQ(right->Painted, 1);
  ASSERT_EQ(image.size(), QSize(40, 20));
  // Image x 5 is sheet x 95, still left of the right box; x 15 is sheet x 105, inside it.
  EXPECT_EQ(image.pixelColor(5, 5), QColor(0xFF, 0xFF, 0xFF)) << "left of the right box";
  EXPECT_EQ(image.pixelColor(15, 5), QColor(0xC0, 0x40, 0x40));
}

// Checks that a change repaints only the old and new rectangles of what moved, and that the
// sheet's update bracket merges them into one.
TEST_F(VisualTree, LayoutChangeRepaintsOnlyTheChangedRectangles) {
  auto *doc = Top<TElement_TestPanel>();
  doc->SetBounds(0, 0, 400, 300, 3);
  Show(doc);
  auto *inner = Child<TElement_TestPanel>(doc, QRect(50, 60, 0, 0));
  auto *box = Child<TElement_TestBox>(inner, QRect(10, 10, 20, 20));
  auto *far = Child<TElement_TestBox>(doc, QRect(300, 200, 20, 20));
  // The inner panel ends at the box (30 × 30), well inside the document.
  repaints.clear();
  box->SetBounds(10, 10, 25, 20, 3);
  // A null rectangle in repaints stands for a repaint of everything.
  ASSERT_FALSE(repaints.empty());
  QRect all;
  for (const QRect &r : repaints) {
    ASSERT_FALSE(r.isNull()) << "no full repaint for a small change";
    all |= r;
  }
  // The old and new box and the panel before and after it grew, in sheet coordinates.
  EXPECT_EQ(all, QRect(50, 60, 35, 30));
  EXPECT_FALSE(all.intersects(far->ToSheet(QRect(0, 0, 20, 20))));

  // A move within the panel: the panel shrinks with it; the rest is left alone.
  repaints.clear();
  box->SetBounds(8, 10, 25, 20, 3);
  // Box left 8 plus width 25 gives 33.
  EXPECT_EQ(inner->Width(), 33);
  all = QRect();
  for (const QRect &r : repaints) all |= r;
  // The old panel width of 35 is still part of what was repainted.
  EXPECT_EQ(all, QRect(50, 60, 35, 30));

  // Inside the sheet's update bracket the sheet repaints once at the end: one rectangle
  // around everything that changed (the box before and after, the panel that shrank).
  repaints.clear();
  sheet.BeginUpdate();
  box->SetBounds(10, 10, 20, 20, 3);
  EXPECT_TRUE(repaints.empty());
  sheet.EndUpdate();
  ASSERT_EQ(repaints.size(), 1u);
  // The panel shrinks from 33 to 30 wide, so the one rectangle covers the larger, 33.
  EXPECT_EQ(repaints[0], QRect(50, 60, 33, 30));

  // A repaint of everything asked for inside the bracket wins.
  repaints.clear();
  sheet.BeginUpdate();
  box->SetBounds(10, 12, 20, 20, 3);
  sheet.SetActive(false);
  sheet.EndUpdate();
  ASSERT_FALSE(repaints.empty());
  // Making the sheet inactive asks for a full repaint, which is what EndUpdate sends last.
  EXPECT_TRUE(repaints.back().isNull());
  sheet.SetActive(true);
}

// Attaching a document ends with one full repaint of the view, after which changes report
// rectangles again.
TEST_F(VisualTree, ADocumentJoiningTheSheetRepaintsTheWholeViewAndLaterChangesTheirRectangles) {
  auto *doc = Top<TElement_TestPanel>();
  doc->SetBounds(0, 0, 400, 300, 3);
  auto *box = Child<TElement_TestBox>(doc, QRect(10, 10, 20, 20));
  repaints.clear();
  Show(doc);
  // The view is repainted as a whole when the attaching ends; the elements laid out meanwhile
  // add no rectangles of their own.
  ASSERT_FALSE(repaints.empty());
  // The first repaint is the null rectangle for the whole view.
  EXPECT_TRUE(repaints[0].isNull());
  EXPECT_FALSE(sheet.RepaintsAll());
  // Once the whole view is repainted, a change repaints its own rectangle again.
  repaints.clear();
  box->SetBounds(10, 10, 25, 20, 3);
  ASSERT_FALSE(repaints.empty());
  for (const QRect &r : repaints) EXPECT_FALSE(r.isNull());
  // Something that joins the root beside the document (a sign) repaints its own place only.
  repaints.clear();
  auto *beside = Top<TElement_TestBox>();
  beside->SetBounds(300, 200, 10, 10, 3);
  Show(beside);
  ASSERT_FALSE(repaints.empty());
  for (const QRect &r : repaints) EXPECT_FALSE(r.isNull());
}

// --- Hit testing ---

struct HitCase {
  // Point in sheet coordinates.
  QPoint Point;
  const char *Expected;  // "a", "b", "panel", "transparent" or "" for none
  // Flags passed to HitTest.
  int Flags;
};

class HitTesting : public SheetFixture, public ::testing::WithParamInterface<HitCase> {};

// Boxes a (10 to 49) and b (30 to 69) overlap, and the transparent box covers 80 to 89; HitTest on
// the root returns the deepest element under the point.
TEST_P(HitTesting, AnswersTheTopmostElementUnderThePoint) {
  auto *panel = Top<TElement_TestPanel>();
  panel->SetBounds(0, 0, 100, 100, 3);
  Show(panel);
  auto *a = Child<TElement_TestBox>(panel, QRect(10, 10, 40, 40));
  auto *b = Child<TElement_TestBox>(panel, QRect(30, 30, 40, 40));
  auto *transparent = Child<TElement_TestBox>(panel, QRect(80, 80, 10, 10));
  transparent->SetOptions(voMouseTransparent);
  const HitCase &c = GetParam();
  TVisualElement *hit = sheet.Root()->HitTest(c.Point, c.Flags);
  const std::map<std::string, TVisualElement *> names{
      {"a", a}, {"b", b}, {"panel", panel}, {"transparent", transparent}, {"", nullptr}};
  // The point is printed with a failure to show which case it was.
  EXPECT_EQ(hit, names.at(c.Expected)) << c.Point.x() << "," << c.Point.y();
}

// Right and bottom edges are exclusive; the later child wins an overlap; a mouse transparent box
// is skipped for htMouse but found for htHint; with only htSelf and htChildren the root answers
// its own child, the panel, and goes no deeper.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTesting,
    ::testing::Values(HitCase{{10, 10}, "a", htMouse},           // top left corner is inside
                      HitCase{{49, 20}, "a", htMouse},           // last column
                      HitCase{{50, 20}, "panel", htMouse},       // one past the right edge
                      HitCase{{40, 40}, "b", htMouse},           // overlap: the later child
                      HitCase{{69, 69}, "b", htMouse},           // bottom right corner
                      HitCase{{70, 69}, "panel", htMouse},       // just outside
                      HitCase{{85, 85}, "panel", htMouse},       // transparent passed over
                      HitCase{{85, 85}, "transparent", htHint},  // but shows its hint
                      HitCase{{100, 5}, "", htMouse},            // outside the document
                      HitCase{{20, 20}, "panel", htSelf | htChildren}));  // one level only

// Insets of 5 put (12,12) inside the box's bounds but outside its hit area, and a selected box is
// found only when the first flag is true.
TEST_F(VisualTree, HitTestSkipsSelectedElementsAndInsets) {
  auto *panel = Top<TElement_TestPanel>();
  panel->SetBounds(0, 0, 100, 100, 3);
  Show(panel);
  auto *box = Child<TElement_TestBox>(panel, QRect(10, 10, 40, 40));
  box->Insets = QMargins(5, 5, 5, 5);
  EXPECT_EQ(sheet.HitTest(QPoint(12, 12), true, true), panel);
  EXPECT_EQ(sheet.HitTest(QPoint(15, 15), true, true), box);
  box->SetSelected(true);
  EXPECT_TRUE(box->IsSelectedEffective());
  EXPECT_EQ(sheet.HitTest(QPoint(20, 20), false, true), panel);
  EXPECT_EQ(sheet.HitTest(QPoint(20, 20), true, true), box);
}

// --- Focus, navigation and the mouse ---

class Navigation : public SheetFixture {
 protected:
  // doc ─┬─ a
  //      ├─ container (focusable) ─ c1, c2
  //      ├─ group (not focusable) ─ g1
  //      └─ last
  void SetUp() override {
    // Builds the tree drawn above: a and last are focusable leaves of doc, container is focusable
    // with c1 and c2, and group is not focusable and holds g1.
    doc = Top<TElement_TestPanel>();
    Show(doc);
    a = Focusable(doc, 0, 0);
    container = Child<TElement_TestPanel>(doc, QRect(0, 20, 0, 0));
    container->SetOptions(voFocusable);
    c1 = Focusable(container, 0, 0);
    c2 = Focusable(container, 10, 0);
    group = Child<TElement_TestPanel>(doc, QRect(0, 40, 0, 0));
    g1 = Focusable(group, 0, 0);
    last = Focusable(doc, 0, 60);
  }
  // Adds a 10×10 focusable box that also handles the mouse.
  TElement_TestBox *Focusable(TVisualElement *Parent, int X, int Y) {
    auto *e = Child<TElement_TestBox>(Parent, QRect(X, Y, 10, 10));
    e->SetOptions(voFocusable | voHandlesMouse);
    return e;
  }
  // Wraps FindNextFocusable, returning the next element and, through FromChild, the child it came
  // out of.
  TVisualElement *Next(TVisualElement *From, bool Forward, TVisualElement **FromChild) {
    TVisualElement *child = nullptr;
    TVisualElement *next = From->FindNextFocusable(true, Forward, child, false, true);
    *FromChild = child;
    return next;
  }

  TElement_TestPanel *doc, *container, *group;
  TElement_TestBox *a, *c1, *c2, *g1, *last;
};

TEST_F(Navigation, ArrowsMoveThroughSiblingsAndBackToFocusableContainers) {
  TVisualElement *from = nullptr;
  // From a, the next focusable is the container itself, not its first child.
  EXPECT_EQ(Next(a, true, &from), container) << "a focusable container takes the focus";
  EXPECT_EQ(from, nullptr);
  // Leaving c2 goes back to its focusable container and reports c2 as the child left.
  EXPECT_EQ(Next(c2, true, &from), container) << "out of an inline child: back to its text";
  EXPECT_EQ(from, c2);
  // group is not focusable, so leaving g1 goes on to last.
  EXPECT_EQ(Next(g1, true, &from), last) << "out of a plain group: its next sibling subtree";
  EXPECT_EQ(from, nullptr);
  EXPECT_EQ(Next(last, true, &from), nullptr);
  EXPECT_EQ(Next(a, false, &from), nullptr);

  g1->SetOptions(0);
  // With g1 no longer focusable, group holds nothing to focus and is skipped.
  EXPECT_EQ(Next(container, true, &from), last) << "an empty subtree is passed over";
}

// Each arrow key moves the focus and is cleared to 0 when used; Right from last stays on last.
TEST_F(Navigation, ArrowKeysOnTheSheetMoveTheFocus) {
  sheet.ActivateFirst();
  ASSERT_EQ(sheet.Focused(), a);
  struct Step {
    int Key;
    TVisualElement *Expected;
  };
  const std::vector<Step> steps = {{Qt::Key_Right, container}, {Qt::Key_Down, g1},
                                   {Qt::Key_Right, last},      {Qt::Key_Right, last},
                                   {Qt::Key_Left, g1},         {Qt::Key_Up, container}};
  for (const Step &step : steps) {
    int key = step.Key;
    sheet.KeyDown(key, Qt::NoModifier);
    // KeyDown clears the key to 0 once it is used.
    EXPECT_EQ(key, 0) << "arrow keys are consumed";
    EXPECT_EQ(sheet.Focused(), step.Expected) << step.Key;
  }
  c2->FocusSelf();
  int key = Qt::Key_Left;
  sheet.KeyDown(key, Qt::ShiftModifier);
  EXPECT_EQ(sheet.Focused(), c2) << "Shift with an arrow does not move the focus";
  // The key comes back unchanged when Shift is held.
  EXPECT_EQ(key, int(Qt::Key_Left));
  sheet.KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(sheet.Focused(), container) << "out of an inline element back to its text";
}

// Sheet KeyPress is true when the focused element clears the character; Taker clears only 'a' and
// carriage return.
TEST_F(Navigation, KeyPressAnswersWhetherTheCharacterWasTaken) {
  struct Taker : TElement_TestBox {
    using TElement_TestBox::TElement_TestBox;
    void KeyPress(QChar &Char) override {
      if (Char == u'a' || Char == u'\r') Char = QChar();
    }
  };
  auto *taker = Child<Taker>(doc, QRect(40, 0, 10, 10));
  taker->FocusSelf();
  ASSERT_EQ(sheet.Focused(), taker);
  struct Case {
    char16_t typed;
    bool taken;
  };
  const Case cases[] = {
      {u'a', true}, {u'\r', true}, {u'b', false}, {u' ', false}, {u'\x01', false}};
  for (const Case &c : cases) EXPECT_EQ(sheet.KeyPress(QChar(c.typed)), c.taken) << int(c.typed);
  // Space in an open list folds the selected item that has sub-items.
  auto list = std::make_unique<TDropDownList>(&sheet, taker);
  TDropDownItem *folder = list->RootItem().AddItem(QStringLiteral("Folder"));
  folder->AddItem(QStringLiteral("Inside"));
  list->SetSelectedItem(folder);
  sheet.ShowDropDown(std::move(list));
  const bool expanded = folder->Expanded();
  EXPECT_TRUE(sheet.KeyPress(QChar(u' ')));
  EXPECT_NE(folder->Expanded(), expanded);
  sheet.SetFocus(nullptr);
  EXPECT_FALSE(sheet.KeyPress(QChar(u'a'))) << "nobody has the focus";
}

// Return applies and closes an open list; Escape closes it without applying and calls CancelMode
// on the element holding the mouse.
TEST_F(Navigation, EnterAppliesAnOpenListEscapeClosesItAndCancelsTheMouseMode) {
  struct Canceller : TElement_TestBox {
    using TElement_TestBox::TElement_TestBox;
    void CancelMode() override { ++Cancels; }
    int Cancels = 0;
  };
  auto *holder = Child<Canceller>(doc, QRect(40, 0, 10, 10));
  holder->FocusSelf();
  int applied = 0;
  auto open = [&] {
    auto list = std::make_unique<TDropDownList>(&sheet, holder);
    list->OnApply = [&](TVisualElement *, TDropDownList &) { ++applied; };
    sheet.ShowDropDown(std::move(list));
  };
  open();
  int key = Qt::Key_Return;
  sheet.KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(sheet.DropDown(), nullptr);
  EXPECT_EQ(applied, 1);

  open();
  // Captures the mouse so Escape also has a mouse mode to cancel.
  holder->CaptureMouse(true);
  key = Qt::Key_Escape;
  sheet.KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(sheet.DropDown(), nullptr);
  EXPECT_EQ(applied, 1) << "Escape closes without applying";
  EXPECT_EQ(holder->Cancels, 1);
}

// Activate focuses the first focusable element inside: g1 in group, and a in doc, since a comes
// first.
TEST_F(Navigation, ActivateFocusesTheFirstFocusableElementInside) {
  group->Activate();
  EXPECT_EQ(sheet.Focused(), g1);
  doc->Activate();
  EXPECT_EQ(sheet.Focused(), a);
  // Copies the notes so a second focus of a can be shown to add none.
  std::vector<int> before = notes;
  a->FocusSelf();
  EXPECT_EQ(notes, before) << "focusing the focused element changes nothing";
}

// c2 covers sheet (10..20, 20..30); with its options cleared it ignores the press at (15,25),
// which passes up to container.
TEST_F(Navigation, PressFocusesAndCapturesReleaseClicks) {
  c2->SetOptions(0);
  container->SetOptions(voFocusable | voHandlesMouse);
  sheet.MouseDown(QPoint(15, 25), true, false, false, false, false, false, false);
  EXPECT_EQ(sheet.Focused(), container) << "a child that ignores the press passes it up";
  EXPECT_EQ(sheet.Capture(), container);
  sheet.MouseUp(QPoint(15, 25), true, false, false, false);
  sheet.MouseDown(QPoint(5, 5), true, false, false, false, false, false, false);
  EXPECT_EQ(sheet.Focused(), a);
  EXPECT_EQ(sheet.Capture(), a);
  sheet.MouseUp(QPoint(5, 5), true, false, false, false);
  EXPECT_EQ(sheet.Capture(), nullptr);
  // A release at the point of the press counts one click and ends the capture.
  EXPECT_EQ(a->Clicks, 1);
  // Released outside: no click.
  sheet.MouseDown(QPoint(5, 5), true, false, false, false, false, false, false);
  sheet.MouseMove(QPoint(50, 50), false, false, false);
  sheet.MouseUp(QPoint(50, 50), true, false, false, false);
  // Moving away before release counts no click, but the capture still ends.
  EXPECT_EQ(a->Clicks, 1);
  EXPECT_EQ(sheet.Capture(), nullptr);
}

// Taking container out of the visual tree drops c1 from focus, capture, hover, marks and pending
// activation; putting it back does not restore the mark.
TEST_F(Navigation, RemovedElementsLeaveTheSheet) {
  c1->FocusSelf();
  c1->CaptureMouse(true);
  sheet.SetHover(c1);
  c1->SetMarked(true);
  ASSERT_EQ(sheet.Marked().size(), 1u);
  sheet.ScheduleActivation(c1);
  container->SetVisualParent(nullptr);
  EXPECT_EQ(c1->Sheet(), nullptr);
  EXPECT_EQ(sheet.Focused(), nullptr);
  EXPECT_EQ(sheet.Capture(), nullptr);
  EXPECT_EQ(sheet.Hover(), nullptr);
  EXPECT_TRUE(sheet.Marked().empty());
  EXPECT_EQ(sheet.PendingActivation(), nullptr);
  container->SetVisualParent(doc);
  EXPECT_EQ(c1->Sheet(), &sheet);
  EXPECT_FALSE(c1->IsMarked()) << "marks belong to the sheet that was left";
}

// Marked keeps marking order, removes from the middle without duplicates, drops elements that
// leave the sheet, and is cleared when focus moves to an unmarked element.
TEST_F(Navigation, TheMarkedListFollowsEveryMarkInTheOrderOfMarking) {
  using TList = std::vector<TVisualElement *>;
  for (TVisualElement *e : TList{g1, a, c1, last, c2}) e->SetMarked(true);
  ASSERT_EQ(sheet.Marked(), (TList{g1, a, c1, last, c2}));
  c1->SetMarked(false);
  // a is already marked, so marking it again adds no second entry.
  a->SetMarked(true);
  EXPECT_EQ(sheet.Marked(), (TList{g1, a, last, c2})) << "taken out of the middle, no doubles";
  container->SetVisualParent(nullptr);
  EXPECT_EQ(sheet.Marked(), (TList{g1, a, last})) << "c2 left with its container";
  container->SetVisualParent(doc);
  a->FocusSelf();
  EXPECT_EQ(sheet.Marked(), (TList{g1, a, last})) << "focusing a marked element keeps the marks";
  c1->FocusSelf();
  // Focusing c1, which is not marked, clears the list and each element's mark.
  EXPECT_TRUE(sheet.Marked().empty());
  for (TVisualElement *e : TList{g1, a, last}) EXPECT_FALSE(e->IsMarked());
}

// A focus frame caret takes the focused element's rectangle in sheet coordinates and follows it
// when it moves.
TEST_F(Navigation, FocusFrameCaretIsPaintedAroundTheElement) {
  struct Framed : TElement_TestBox {
    using TElement_TestBox::TElement_TestBox;
    void GetCaret(int &Kind, QRect &Rect) override {
      Kind = ckFocusFrame;
      Rect = QRect(0, 0, Width(), Height());
    }
  };
  auto *f = Child<Framed>(doc, QRect(30, 0, 12, 12));
  f->SetOptions(voFocusable);
  f->FocusSelf();
  EXPECT_EQ(sheet.CaretKind(), ckFocusFrame);
  EXPECT_EQ(sheet.CaretRect(), QRect(30, 0, 12, 12));
  f->SetBounds(32, 0, 12, 12, 3);
  EXPECT_EQ(sheet.CaretRect(), QRect(32, 0, 12, 12)) << "the caret follows a move";
  const QImage image = sheet.PaintToImage(QRect(30, 0, 20, 20), 0);
  // Image (2,0) is sheet (32,0), the top edge of the frame at the box's new place.
  EXPECT_EQ(image.pixelColor(2, 0), QColor(Qt::black));
  // With vpNoCaret the same pixel shows the colour beneath the frame instead of black.
  EXPECT_EQ(sheet.PaintToImage(QRect(30, 0, 20, 20), vpNoCaret).pixelColor(2, 0),
            QColor(0x40, 0x80, 0xC0));
}

}  // namespace
}  // namespace corvina
