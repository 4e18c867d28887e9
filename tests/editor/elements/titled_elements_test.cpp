// SPDX-License-Identifier: MIT
// Tests of titled and described elements: title rows, collapsing, minimum sizes, descriptions.
#include "editor/elements/titled_elements.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/editor_units.h"
#include "editor/elements/textor_element.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/palette_table.h"
#include "model/scheme_filer.h"
#include "visual_test_kinds.h"

namespace corvina {

// A text part with a natural size of its own, placed as a title container.
class TElement_TestBody : public TElement_TestBox, public ITitledContainer {
  CORVINA_ELEMENT(TElement_TestBody)
 public:
  explicit TElement_TestBody(const TElementInit &Init) : TElement_TestBox(Init) {
    Color = RGBToPlatform(0xE8, 0xF0, 0xFF);
  }
  // Returns Natural, which the tests change and then announce with rqLayoutChanged to get a new
  // layout.
  QSize NaturalSize() override { return Natural; }
  // The baseline sits 3 pixels above the natural bottom.
  int NaturalBaseline() override { return Natural.height() - 3; }
  QSize Natural{80, 30};
};
CORVINA_DEFINE_ELEMENT(TElement_TestBody, TElement_TestBox)

// A note shown only while it holds something or has the focus, beside its owner.
class TElement_TestNote : public TElement_TestBox {
  CORVINA_ELEMENT(TElement_TestNote)
 public:
  // Filled starts false, so the note starts hidden. UpdateState follows each change of Filled, as
  // it does in the tests.
  explicit TElement_TestNote(const TElementInit &Init) : TElement_TestBox(Init) {
    SetOptions(Options() | voFocusable | voHideWhenEmpty);
    Filled = false;
    Color = RGBToPlatform(0xFF, 0xF4, 0xB0);
    SetBounds(0, 0, 50, 18, 3);
    UpdateState();
  }
  // Visible only while the base rule allows it and the owner is a visual element that is itself
  // visible.
  bool ComputeVisible() override {
    auto *owner = dynamic_cast<TVisualElement *>(Owner());
    return TElement_TestBox::ComputeVisible() && owner && owner->IsVisible();
  }
  // The tests expect the note 6 pixels right of its owner's right edge and 2 below its top.
  void GetMargins(QMargins &Rect) override { Rect = QMargins(6, 2, 0, 0); }
};
CORVINA_DEFINE_ELEMENT(TElement_TestNote, TElement_TestBox)

// A note that stands higher than its owner's top.
class TElement_TestRaisedNote : public TElement_TestNote {
  CORVINA_ELEMENT(TElement_TestRaisedNote)
 public:
  using TElement_TestNote::TElement_TestNote;
  // A top margin of -8 would lift the note above its owner. DescriptionAtTheTop expects it to be
  // kept at 0 when the owner stands at the sheet's top.
  void GetMargins(QMargins &Rect) override { Rect = QMargins(4, -8, 0, 0); }
};
CORVINA_DEFINE_ELEMENT(TElement_TestRaisedNote, TElement_TestNote)

// A titled element: its expand button, a label and a check box on the first row, and below
// them the body, which the button shows and hides.
class TElement_TestTitled : public TTitledElement {
  CORVINA_ELEMENT(TElement_TestTitled)
 public:
  explicit TElement_TestTitled(const TElementInit &Init) : TTitledElement(Init) {
    // Created first, so it is the first visual child, as the rows test expects.
    CreateExpandButton(true);
    Box = TElement::NewPart<TCheckBoxField>(this, nullptr);
    Box->SetCaption(QStringLiteral("Done"));
    Box->SetVisualParent(this);
    Body = TElement::NewPart<TElement_TestBody>(this, nullptr);
    Body->SetVisualParent(this);
    // The button controls the body, so collapsing hides it and the body's state shows in the
    // button.
    ExpandButton()->AddControlled(Body);
  }
  // The base title comes first, then the first row. The body follows as a container only while
  // expanded and while it still exists, since one test frees it and clears Body.
  void WriteTitle(TTitleWriter &Writer) override {
    TTitledElement::WriteTitle(Writer);
    Writer.AddLabel(QStringLiteral("Title"));
    Writer.AddSmallImage(0);
    Writer.AddElement(Box);
    Writer.EndRow();
    if (IsExpanded() && Body) Writer.AddContainer(Body);
    if (WithLine) Writer.AddLine();
  }
  // The part that receives the extra height from a minimum size.
  TVisualElement *ContentContainer() override { return Body; }

  TCheckBoxField *Box;
  TElement_TestBody *Body;
  bool WithLine = false;
};
CORVINA_DEFINE_ELEMENT(TElement_TestTitled, TTitledElement)

// A titled element whose parts all size themselves when attached (the expand button, a
// check box and a text content); it counts the titles it writes.
class TElement_TestTitledText : public TTitledElementWithContent {
  CORVINA_ELEMENT(TElement_TestTitledText)
 public:
  explicit TElement_TestTitledText(const TElementInit &Init) : TTitledElementWithContent(Init) {
    CreateExpandButton(true);
    Box = TElement::NewPart<TCheckBoxField>(this, nullptr);
    Box->SetCaption(QStringLiteral("Done"));
    Box->SetVisualParent(this);
    // CreateContent can return null, in which case the button controls nothing.
    if (TVisualElement *content = CreateContent()) ExpandButton()->AddControlled(content);
  }
  void WriteTitle(TTitleWriter &Writer) override {
    // Counts every call, so a test can see how often the title is laid out.
    ++Written;
    TTitledElementWithContent::WriteTitle(Writer);
    Writer.AddLabel(QStringLiteral("Title"));
    Writer.AddElement(Box);
    Writer.EndRow();
    if (IsExpanded() && Content()) Writer.AddContainer(Content());
  }
  // Null when the content is not a text element.
  TTextorElement *Text() const { return dynamic_cast<TTextorElement *>(Content()); }

  TCheckBoxField *Box;
  int Written = 0;
};
CORVINA_DEFINE_ELEMENT(TElement_TestTitledText, TTitledElementWithContent)

namespace {

class Titled : public SheetFixture {
 protected:
  Titled() {
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    // DescriptionFieldClass is a shared setting, pointed at the test note for each test and
    // restored in the destructor.
    TCustomDescribedElement::DescriptionFieldClass() = &TElement_TestNote::StaticClass();
  }
  ~Titled() override { TCustomDescribedElement::DescriptionFieldClass() = m_descriptionClass; }

  // Member initialisers run before the constructor body, so this captures the class in force
  // before the body changes it.
  const TElementClass *m_descriptionClass = TCustomDescribedElement::DescriptionFieldClass();

  TElement_TestTitled *Shown(QPoint At = QPoint(10, 12)) {
    auto *e = Top<TElement_TestTitled>();
    // Zero width and height: showing the element lays it out to its natural size, which the tests
    // read back.
    e->SetBounds(At.x(), At.y(), 0, 0, 3);
    Show(e);
    return e;
  }
  QMargins Padding(TVisualElement *E) {
    QMargins m;
    E->GetPadding(m);
    return m;
  }
  static QRect Box(const TVisualElement *E) { return E->BoundsRect(); }
};

struct CollapseCase {
  int A, B, Expected;
};

class MarginCollapse : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(MarginCollapse, JoinsTwoMargins) {
  const CollapseCase &c = GetParam();
  EXPECT_EQ(TTitleWriter::CollapseMargins(c.A, c.B), c.Expected);
  EXPECT_EQ(TTitleWriter::CollapseMargins(c.B, c.A), c.Expected);
}

// Two positive margins give the larger one, a negative margin is taken off a positive one, and the
// result never drops below 0. So -2 and 6 give 4, and -8 and 6 give 0.
INSTANTIATE_TEST_SUITE_P(Table, MarginCollapse,
                         ::testing::Values(CollapseCase{4, 6, 6}, CollapseCase{-2, 6, 4},
                                           CollapseCase{-8, 6, 0}, CollapseCase{0, 0, 0},
                                           CollapseCase{-3, -4, 0}));

TEST(TitleWriter, RowsEndWhereItemsSaySoAndTheArrayGrowsByTen) {
  TTitleWriter writer;
  // The item array starts with room for ten.
  EXPECT_EQ(writer.Capacity(), 10u);
  writer.EndRow();
  // Ending a row that has no items adds nothing.
  writer.EnsureRowEnded();
  EXPECT_TRUE(writer.Items().empty());
  for (int i = 0; i < 11; ++i) writer.AddGap(i);
  // The eleventh item grows the room by ten.
  EXPECT_EQ(writer.Capacity(), 20u);
  writer.EnsureRowEnded();
  EXPECT_TRUE(writer.Items().back().EndsRow);
  writer.AddLine();
  // A line always ends its row.
  EXPECT_TRUE(writer.Items().back().EndsRow);
  EXPECT_FALSE(writer.IsPlaced(nullptr));
}

TEST(TitleWriter, ItemsLowerThanTheReferenceLineMoveDownByKind) {
  TTitleWriter writer;
  writer.AddGap(5);
  writer.AddLabel(QStringLiteral("x"));
  writer.AddGap(5);
  writer.AddGap(5);
  writer.AddGap(5);
  std::vector<TTitleItem> &items = writer.Items();
  const int heights[] = {20, 10, 10, 10, 10};
  for (size_t i = 0; i < items.size(); ++i) {
    // Marking items as measured with fixed heights lets Layout use these numbers instead of
    // measuring.
    items[i].Measured = true;
    items[i].Height = heights[i];
  }
  // The first gap, 20 high with baseline 16, sets the reference line.
  items[0].Baseline = 16;
  items[2].Kind = tikElement;
  items[2].Alignment = taTop;
  items[3].Kind = tikElement;
  items[3].Alignment = taBottom;
  items[4].Kind = tikContainer;
  // 100 is the width available to the row.
  const TTitleLayout layout = writer.Layout(QMargins(), 100, 0, nullptr, true);
  // The reference line is 16: a label moves down by 3 + 1, a top element stays, a bottom
  // element moves by 6, a container stays.
  EXPECT_EQ(items[1].Position.y(), 4);
  EXPECT_EQ(items[2].Position.y(), 0);
  // A bottom-aligned element 10 high moves down 16 - 10 = 6, so its bottom meets the reference
  // line.
  EXPECT_EQ(items[3].Position.y(), 6);
  EXPECT_EQ(items[4].Position.y(), 0);
  // The row is as tall as its tallest item.
  EXPECT_EQ(layout.Height, 20);
  // The container reaches the right edge.
  EXPECT_EQ(items[4].Position.x() + items[4].Size.width(), 100);
}

TEST_F(Titled, RowsPlaceTheTitleAboveTheBodyInsideThePadding) {
  auto *e = Shown();
  const QMargins pad = Padding(e);
  QMargins m;
  e->Body->GetMargins(m);
  // The body's side distances are its margins joined with the element's padding.
  const int left = TTitleWriter::CollapseMargins(pad.left(), m.left());
  const int right = TTitleWriter::CollapseMargins(m.right(), pad.right());
  const QRect body = Box(e->Body);
  EXPECT_TRUE(e->ExpandButton()->IsVisible());
  EXPECT_TRUE(e->Body->IsVisible());
  // The expand button is the first visual child and stands first on the first row.
  EXPECT_EQ(e->FirstChild(), e->ExpandButton());
  EXPECT_LT(Box(e->ExpandButton()).right(), Box(e->Box).left());
  EXPECT_GE(body.top(), std::max(Box(e->Box).bottom(), Box(e->ExpandButton()).bottom()));
  // The body is a container: from the left padding to the right padding.
  EXPECT_EQ(body.left(), left);
  EXPECT_EQ(e->Width() - body.left() - body.width(), right);
  EXPECT_EQ(e->Height() - body.top() - body.height(),
            TTitleWriter::CollapseMargins(m.bottom(), pad.bottom()));
  EXPECT_EQ(body.height(), e->Body->Natural.height());
  // A wider natural body widens the element, and it shrinks back.
  const int width = e->Width();
  e->Body->Natural = QSize(400, 30);
  e->Body->HandleMessage(rqLayoutChanged, 0, 0);
  // The element widens to the new body width plus the joined side margins.
  EXPECT_EQ(e->Width(), left + 400 + right);
  e->Body->Natural = QSize(80, 30);
  e->Body->HandleMessage(rqLayoutChanged, 0, 0);
  EXPECT_EQ(e->Width(), width);
}

// A layout held from outside waits for the outermost release, and happens then only when
// one was asked for meanwhile; a nested hold and its release change nothing.
TEST_F(Titled, AHeldLayoutWaitsForTheOutermostRelease) {
  auto *e = Shown();
  const int width = e->Width();
  // The outermost hold returns false and a nested one true; each value is handed back to its own
  // ReleaseLayout.
  const bool outer = e->HoldLayout();
  EXPECT_FALSE(outer);
  e->Body->Natural = QSize(400, 30);
  e->Body->HandleMessage(rqLayoutChanged, 0, 0);
  EXPECT_EQ(e->Width(), width) << "laid out while held";
  const bool inner = e->HoldLayout();
  EXPECT_TRUE(inner);
  e->ReleaseLayout(inner);
  EXPECT_EQ(e->Width(), width) << "the inner release laid out";
  e->ReleaseLayout(outer);
  EXPECT_GT(e->Width(), width);
  // Nothing asked for: the release leaves the element as it stands.
  const int wide = e->Width();
  e->ReleaseLayout(e->HoldLayout());
  EXPECT_EQ(e->Width(), wide);
}

TEST_F(Titled, CollapsingHidesTheBodyAndUndoBringsItBackWithoutModifying) {
  auto *e = Shown();
  TUndoRedo &history = *scheme.UndoRedo();
  const int expandedHeight = e->Height();
  int key = Qt::Key_Space;
  sheet.SetFocus(e->ExpandButton());
  e->ExpandButton()->KeyDown(key, Qt::NoModifier);
  EXPECT_FALSE(e->IsExpanded());
  EXPECT_FALSE(e->Body->IsVisible());
  EXPECT_LT(e->Height(), expandedHeight);
  // Collapsing is recorded for undo but does not mark the document as modified.
  EXPECT_FALSE(history.IsModified());

  history.Undo();
  EXPECT_TRUE(e->IsExpanded());
  EXPECT_TRUE(e->Body->IsVisible());
  EXPECT_EQ(e->Height(), expandedHeight);
  history.Redo();
  EXPECT_FALSE(e->Body->IsVisible());
  EXPECT_FALSE(history.IsModified());
}

TEST_F(Titled, CollapsedCommandIsCheckedWhileCollapsedAndSetsTheState) {
  auto *e = Shown();
  TCollapsedPaletteItem *item = TitledPalette().Collapsed;
  TCommandList list;
  e->CollectCommands(list);
  EXPECT_NE(std::find(list.begin(), list.end(), item), list.end());
  EXPECT_NE(std::find(list.begin(), list.end(), FrameworkPalette().State), list.end());

  TPaletteItemState state;
  e->GetCommandState(item, state);
  EXPECT_FALSE(state.Checked);
  // true asks for the collapsed state.
  EXPECT_TRUE(e->ExecuteCommand(e, item, true));
  EXPECT_FALSE(e->IsExpanded());
  state = {};
  e->GetCommandState(item, state);
  EXPECT_TRUE(state.Checked);
  EXPECT_TRUE(e->ExecuteCommand(e, item, true));  // already so: no second step
  scheme.UndoRedo()->Undo();
  EXPECT_TRUE(e->IsExpanded());
  // The second execute added no step, so one undo empties the history.
  EXPECT_FALSE(scheme.UndoRedo()->CanUndo());

  QString sound;
  item->GetSound(true, sound);
  EXPECT_EQ(sound, QStringLiteral("diExpandButtonCollapseSound"));
  item->GetSound(false, sound);
  EXPECT_EQ(sound, QStringLiteral("diExpandButtonExpandSound"));
}

TEST_F(Titled, MinimumHeightGivesTheExtraToTheContent) {
  auto *e = Shown();
  const int natural = e->Height();
  const int body = e->Body->Height();
  const int bodyWidth = e->Body->Width();
  const int width = e->Width();
  e->SetMinSize(0, natural + 60);
  EXPECT_EQ(e->Height(), natural + 60);
  // All 60 extra pixels go to the body.
  EXPECT_EQ(e->Body->Height(), body + 60);
  // A minimum width widens the container, which still ends at the right padding.
  e->SetMinSize(width + 50, 0);
  // The new minimum has height 0, so the height falls back to natural.
  EXPECT_EQ(e->Height(), natural);
  EXPECT_EQ(e->Width(), width + 50);
  // The body still reaches the right padding, widening by the same 50.
  EXPECT_EQ(e->Body->Width(), bodyWidth + 50);
  // Collapsed, the minimum size no longer holds.
  e->SetExpanded(false);
  EXPECT_LT(e->Width(), width + 50);
}

TEST_F(Titled, FocusingAHiddenBodyExpandsFirst) {
  auto *e = Shown();
  e->Body->SetOptions(e->Body->Options() | voFocusable);
  e->SetExpanded(false);
  ASSERT_FALSE(e->Body->IsVisible());
  sheet.SetFocus(e->Body);
  EXPECT_TRUE(e->IsExpanded());
  EXPECT_EQ(sheet.Focused(), e->Body);
}

TEST_F(Titled, ArrowsMoveAlongTheRowsAndBetweenThem) {
  auto *e = Shown();
  e->Body->SetOptions(e->Body->Options() | voFocusable);
  TVisualElement *from = nullptr;
  // The (false, true) form, used for down, finds nothing below the element itself.
  EXPECT_EQ(e->FindNextFocusable(false, true, from, false, true), nullptr);
  // Right from the button reaches the box; down from either reaches the body.
  EXPECT_EQ(e->ExpandButton()->FindNextFocusable(true, true, from, false, true), e->Box);
  EXPECT_EQ(e->Box->FindNextFocusable(false, true, from, false, true), e->Body);
  EXPECT_EQ(e->ExpandButton()->FindNextFocusable(false, true, from, false, true), e->Body);
  // Up from the body: the row-1 element nearest its centre.
  TVisualElement *up = e->Body->FindNextFocusable(false, false, from, false, true);
  const int centre = e->Body->Left() + e->Body->Width() / 2;
  const auto distance = [&](TVisualElement *x) {
    return std::abs(x->Left() + x->Width() / 2 - centre);
  };
  // Ties go to the box.
  EXPECT_EQ(up, distance(e->Box) <= distance(e->ExpandButton())
                    ? static_cast<TVisualElement *>(e->Box)
                    : e->ExpandButton());
  // Collapsed, nothing lies below the first row.
  e->SetExpanded(false);
  EXPECT_EQ(e->Box->FindNextFocusable(false, true, from, false, true), nullptr);
}

TEST_F(Titled, ActivateSkipsTheExpandButton) {
  auto *e = Shown();
  // The check box gets the focus, not the button that stands before it.
  e->Activate();
  EXPECT_EQ(sheet.Focused(), e->Box);
}

TEST_F(Titled, ExpandButtonShowsWhetherTheBodyHoldsSomething) {
  auto *e = Shown();
  e->Body->SetKindFlags(e->Body->KindFlags() | ekChecked);
  e->Body->Filled = false;
  e->Body->UpdateState();
  // The button's cached emptiness follows the body's Filled value after UpdateState.
  EXPECT_TRUE(e->ExpandButton()->IsEmptyCached());
  e->Body->Filled = true;
  e->Body->UpdateState();
  EXPECT_FALSE(e->ExpandButton()->IsEmptyCached());
}

TEST_F(Titled, AControlledChildThatIsFreedLeavesTheButton) {
  auto *e = Shown();
  delete e->Body;
  // Clearing Body keeps WriteTitle from using the freed part.
  e->Body = nullptr;
  EXPECT_TRUE(e->ExpandButton()->Controlled().empty());
  EXPECT_TRUE(e->ExpandButton()->IsEmpty());
  // Collapsing and expanding again must still work with no controlled child left.
  e->SetExpanded(false);
  e->SetExpanded(true);
}

TEST_F(Titled, DescriptionFloatsBesideItsOwnerAndShowsWhenTyped) {
  auto *e = Shown(QPoint(10, 12));
  TVisualElement *note = e->CreateDescription();
  ASSERT_NE(note, nullptr);
  // The note lives on the sheet's root, not inside its owner; 6 and 2 are its left and top
  // margins.
  EXPECT_EQ(note->VisualParent(), sheet.Root());
  EXPECT_EQ(note->Left(), 10 + e->Width() + 6);
  EXPECT_EQ(note->Top(), 12 + 2);
  EXPECT_FALSE(note->IsVisible());

  TCommandList list;
  e->CollectCommands(list);
  EXPECT_NE(std::find(list.begin(), list.end(), TitledPalette().Description), list.end());
  // Focusing the empty note through the command shows it.
  EXPECT_TRUE(e->ExecuteCommand(e, TitledPalette().Description, false));
  EXPECT_EQ(sheet.Focused(), note);
  EXPECT_TRUE(note->IsVisible());

  e->SetBounds(30, 40, e->Width(), e->Height(), e->Descent());
  EXPECT_EQ(note->Left(), 30 + e->Width() + 6);
  EXPECT_EQ(note->Top(), 40 + 2);
  e->Body->Natural = QSize(300, 30);
  e->Body->HandleMessage(rqLayoutChanged, 0, 0);
  // A width change that comes from the body also moves the note.
  EXPECT_EQ(note->Left(), 30 + e->Width() + 6);

  // Stored under "Description" and created again when loading.
  TKnot knot(QStringLiteral("TestTitled"));
  // Saving in the undo format writes a "Description" sub-knot; loading it into a fresh element
  // creates the description there.
  e->SaveTo(knot, fmUndo, 0);
  EXPECT_NE(knot.FindKnot(u"Description"), nullptr);
  auto *copy = Top<TElement_TestTitled>();
  EXPECT_EQ(copy->DescriptionField(), nullptr);
  copy->LoadFrom(knot, fmUndo, 0);
  EXPECT_NE(copy->DescriptionField(), nullptr);
}

TEST_F(Titled, DescriptionAtTheTopIsKeptOnTheSheet) {
  auto *e = Shown(QPoint(0, 0));
  // Set after Shown, and the fixture's destructor restores the old class.
  TCustomDescribedElement::DescriptionFieldClass() = &TElement_TestRaisedNote::StaticClass();
  TVisualElement *note = e->CreateDescription();
  ASSERT_NE(note, nullptr);
  QMargins margins;
  note->GetMargins(margins);
  EXPECT_EQ(margins.top(), -8);
  // The raised margin would give -8; the note is kept at 0.
  EXPECT_EQ(note->Top(), 0);
  EXPECT_EQ(note->Left(), e->Width() + 4);
}

TEST_F(Titled, LooksExpandedCollapsedAndDescribed) {
  auto *e = Shown(QPoint(8, 8));
  e->WithLine = true;
  e->Box->SetChecked(true);
  e->SetTitleOptions(toFrameA);
  auto *note = static_cast<TElement_TestNote *>(e->CreateDescription());
  note->Filled = true;
  note->UpdateState();
  note->UpdateVisible();
  const QImage expanded = PaintAll();
  SavePng(expanded, QStringLiteral("titled_expanded_described.png"));
  e->SetExpanded(false);
  const QImage collapsed = PaintAll();
  SavePng(collapsed, QStringLiteral("titled_collapsed_described.png"));
  note->Filled = false;
  note->UpdateState();
  note->UpdateVisible();
  e->SetExpanded(true);
  SavePng(PaintAll(), QStringLiteral("titled_expanded.png"));
  EXPECT_FALSE(note->IsVisible());
  // Collapsing changes the painted size.
  EXPECT_NE(expanded.size(), collapsed.size());
}

// The boxes and descents of an element and its visual children, in order.
std::vector<std::pair<QRect, int>> Boxes(TVisualElement *E) {
  std::vector<std::pair<QRect, int>> boxes{{E->BoundsRect(), E->Descent()}};
  for (TVisualElement *c = E->FirstChild(); c; c = c->NextSibling())
    boxes.emplace_back(c->BoundsRect(), c->Descent());
  return boxes;
}

TEST_F(Titled, AttachingLaysTheTitleOutOnceAfterItsChildren) {
  auto *doc = Top<TElement_TestPanel>();
  auto *e = TElement::New<TElement_TestTitledText>(&scheme, doc, nullptr);
  ASSERT_NE(e->Text(), nullptr);
  e->Text()->SetText(QStringLiteral("The first line of the body\nand a second one"));
  e->SetBounds(10, 12, 0, 0, 3);
  e->SetVisualParent(doc);
  EXPECT_EQ(e->Written, 0) << "nothing is laid out off the sheet";
  Show(doc);
  EXPECT_EQ(e->Written, 1);
  const auto attached = Boxes(e);
  // Every part has its size; the text stands below the first row of the title.
  ASSERT_EQ(attached.size(), 4u);
  for (const auto &[box, descent] : attached) EXPECT_FALSE(box.isEmpty());
  EXPECT_GE(e->Content()->Top(), e->Box->Top() + e->Box->Height());

  // The same boxes as a layout with every part settled, and as attaching again.
  e->LayOut();
  // A layout asked for directly gives the same boxes as the one done on attaching.
  EXPECT_EQ(Boxes(e), attached);
  doc->SetVisualParent(nullptr);
  const int written = e->Written;
  Show(doc);
  // Detaching the panel and showing it again lays the title out exactly once more.
  EXPECT_EQ(e->Written, written + 1);
  EXPECT_EQ(Boxes(e), attached);

  // A layout a part asks for outside attaching still runs at once.
  e->Text()->SetText(QStringLiteral("One line"));
  // A one-line text shrinks the content and the element at once.
  EXPECT_LT(e->Content()->Height(), attached[3].first.height());
  EXPECT_LT(e->Height(), attached[0].first.height());
  SavePng(PaintAll(), QStringLiteral("titled_text_attached.png"));
}

// Descriptions float on the sheet's root: moving the elements that own them (all of them in
// one bracket) moves every description, and the root ends where the lowest one ends.
TEST_F(Titled, DescriptionsFollowTheirElementsThroughMoves) {
  auto *doc = Top<TElement_TestPanel>();
  Show(doc);
  std::vector<TElement_TestTitled *> elements;
  for (int i = 0; i < 12; ++i) {
    auto *e = Child<TElement_TestTitled>(doc, QRect(10, 40 + 90 * i, 0, 0));
    auto *note = static_cast<TElement_TestNote *>(e->CreateDescription());
    note->Filled = true;
    note->UpdateState();
    note->UpdateVisible();
    ASSERT_TRUE(note->IsVisible());
    elements.push_back(e);
  }
  const auto expectPlaced = [&] {
    int bottom = 0;
    for (TElement_TestTitled *e : elements) {
      TVisualElement *note = e->DescriptionField();
      // The expected corner is 6 right of the owner's right edge and 2 below its top, kept at or
      // below the top of the sheet.
      QPoint corner = e->ToSheet(QPoint(e->Width() + 6, 2));
      corner.setY(std::max(corner.y(), 0));
      EXPECT_EQ(note->BoundsRect().topLeft(), corner);
      bottom = std::max(bottom, note->Top() + note->Height());
    }
    EXPECT_GE(sheet.DocumentHeight(), bottom);
    const QSize kept = sheet.Root()->BoundsRect().size();
    sheet.Root()->FitToChildren();
    // FitToChildren changes nothing, so the root already fits its children.
    EXPECT_EQ(sheet.Root()->BoundsRect().size(), kept);
  };
  expectPlaced();
  const int height = sheet.DocumentHeight();

  sheet.BeginUpdate();
  for (TElement_TestTitled *e : elements)
    e->SetBounds(e->Left() + 40, e->Top() + 30, e->Width(), e->Height(), e->Descent());
  sheet.EndUpdate();
  expectPlaced();
  // Every element moves down 30, and the document's end moves with the lowest note.
  EXPECT_EQ(sheet.DocumentHeight(), height + 30);

  sheet.BeginUpdate();
  // Moved in reverse order by -60, ending 30 above where they started.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    (*it)->SetBounds((*it)->Left() - 40, (*it)->Top() - 60, (*it)->Width(), (*it)->Height(),
                     (*it)->Descent());
  sheet.EndUpdate();
  expectPlaced();
  EXPECT_EQ(sheet.DocumentHeight(), height - 30);

  // A body that widens its element carries the description along.
  elements.back()->Body->Natural = QSize(300, 30);
  elements.back()->Body->HandleMessage(rqLayoutChanged, 0, 0);
  expectPlaced();
}

TEST(TitledPaletteTable, TheItemsOfTitledAndSimpleElementsAreRegistered) {
  // The editor units are registered before the palette checks read them.
  RegisterEditorUnits();
  const test::TPaletteUnits units = {
      test::kUnitFramework,      test::kUnitRichText,     test::kUnitTitled,
      test::kUnitSimpleElements, test::kUnitNaming,       test::kUnitCommonElements,
      test::kUnitTables,         test::kUnitDataElements, test::kUnitPathElements,
      test::kUnitFileConnection};
  test::ExpectPaletteGroups(units);
  test::ExpectPaletteItemsPresent(units);
  test::ExpectPaletteItemDetails(units);
}

}  // namespace
}  // namespace corvina
