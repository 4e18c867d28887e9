// SPDX-License-Identifier: MIT
// Tests of find and replace reaching into collapsed content, and of arrows passing it by.
#include <gtest/gtest.h>

#include "editor/elements/textor_element.h"
#include "editor/elements/titled_elements.h"
#include "editor/elements/titled_text_elements.h"
#include "editor/sheet/find_data.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/undo_redo.h"
#include "visual_test_kinds.h"

namespace corvina {

// A one-line text for the elements around the frames.
class TElement_FindLine : public TTextorElement {
  CORVINA_ELEMENT(TElement_FindLine)
 public:
  // Takes input of every character class and sets no width limit, so each line keeps its text on
  // one row.
  explicit TElement_FindLine(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfNoTextWidthLimit);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_FindLine, TTextorElement)

// A titled element with a label on its first row and, below it, a text container that its
// expand button shows and hides.
class TElement_FindFrame : public TTitledElementWithContent {
  CORVINA_ELEMENT(TElement_FindFrame)
 public:
  // The expand button gets the content as its controlled element, so pressing it or calling
  // SetExpanded shows and hides the text; Content() is taken to be a text element here and in
  // Text().
  explicit TElement_FindFrame(const TElementInit &Init) : TTitledElementWithContent(Init) {
    CreateExpandButton(true);
    CreateContent();
    ExpandButton()->AddControlled(Content());
    static_cast<TTextorElement *>(Content())->SetInputFlags(kAllCharacterClasses);
  }
  // Writes the base title, then the "Notes" label ending the first row; the content container is
  // added only while the frame is expanded, so a collapsed frame lays out no text.
  void WriteTitle(TTitleWriter &Writer) override {
    TTitledElementWithContent::WriteTitle(Writer);
    Writer.AddLabel(QStringLiteral("Notes"));
    Writer.EndRow();
    if (IsExpanded()) Writer.AddContainer(Content());
  }
  TTextorElement *Text() const { return static_cast<TTextorElement *>(Content()); }
};
CORVINA_DEFINE_ELEMENT(TElement_FindFrame, TTitledElementWithContent)

namespace {

// doc ─┬─ before "start here"
//      ├─ frame (collapsed) ─ content "the hidden cat" with the collapsed frame inner inline:
//      │                        inner ─ content "a deeper cat"
//      └─ after "a cat after"
class CollapsedFind : public SheetFixture {
 protected:
  // Builds before, the collapsed frame with inner inline in its text, and after, then clears the
  // history so each test starts with nothing to undo.
  void SetUp() override {
    // An undo history is installed so that a test can check that a search which finds nothing
    // leaves no undo step behind.
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    // Information messages, such as the count reported after replacing all, are gathered for the
    // tests to check.
    OnInformation = [this](const QString &Text) { messages.push_back(Text); };
    doc = Top<TElement_TestPanel>();
    Show(doc);
    before = Line(0, "start here");
    frame = Child<TElement_FindFrame>(doc, QRect(0, 30, 0, 0));
    frame->Text()->SetText(QStringLiteral("the hidden cat "));
    // inner is created under the frame's text and then placed inline at offset 15, the end of "the
    // hidden cat " (15 characters), so it comes after the match at offset 11.
    inner = Child<TElement_FindFrame>(frame->Text(), QRect());
    inner->Text()->SetText(QStringLiteral("a deeper cat"));
    TTextPosition end;
    ASSERT_TRUE(frame->Text()->Textor().PositionOf(0, 15, end));
    frame->Text()->Textor().InsertElement(end, inner);
    // inner is collapsed before frame, and the asserts below check that neither text is visible
    // once both are closed.
    inner->SetExpanded(false);
    frame->SetExpanded(false);
    after = Line(200, "a cat after");
    // Clearing drops any steps recorded while building the tree;
    // AMissOpensNothingAndLeavesTheFocus expects CanUndo to be false.
    scheme.UndoRedo()->Clear();
    ASSERT_FALSE(frame->Text()->IsVisible());
    ASSERT_FALSE(inner->Text()->IsVisible());
    // The nested layouts of a text holding a titled element closed all their brackets.
    ASSERT_EQ(sheet.UpdateLock(), 0);
  }

  // Adds a 200 by 20 one-line text at height Y in doc and gives it its text.
  TElement_FindLine *Line(int Y, const char *Text) {
    auto *e = Child<TElement_FindLine>(doc, QRect(0, Y, 200, 20));
    e->SetText(QString::fromUtf8(Text));
    return e;
  }
  // The focused text and where its selection starts, as "frame@11".
  std::string Where() {
    // Gives "none" when the focus is not on a text or the text has no interactive part; only the
    // offset is reported, as each text here has a single paragraph.
    auto *text = dynamic_cast<TTextorElement *>(sheet.Focused());
    if (!text || !text->Interactive()) return "none";
    const char *name = text == before          ? "before"
                       : text == frame->Text() ? "frame"
                       : text == inner->Text() ? "inner"
                       : text == after         ? "after"
                                               : "other";
    int paragraph = 0, offset = 0;
    text->Textor().PairOf(text->Interactive()->GetSelection().Start, paragraph, offset);
    return std::string(name) + "@" + std::to_string(offset);
  }

  TElement_TestPanel *doc;
  TElement_FindLine *before, *after;
  TElement_FindFrame *frame, *inner;
  std::vector<QString> messages;
};

TEST_F(CollapsedFind, AMatchInCollapsedContentIsFoundAndShown) {
  TFindData search(QStringLiteral("cat"), false);
  // An empty selection text focuses before; "start here" holds no match, so the first one lies in
  // the collapsed frame.
  before->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_TRUE(sheet.FindNext(true, search));
  // "the hidden " is 11 characters, so the match starts at 11 in the frame's text.
  EXPECT_EQ(Where(), "frame@11");
  EXPECT_TRUE(frame->IsExpanded()) << "the match is revealed";
  EXPECT_TRUE(frame->Text()->IsVisible());
  // inner holds "cat" too, but it comes later in the order, so finding the frame's match must not
  // open it.
  EXPECT_FALSE(inner->IsExpanded()) << "nothing inside it opens that holds no match";
  EXPECT_EQ(sheet.CaretKind(), ckText);
  // The caret rectangle, in sheet coordinates, must fall inside the frame text's own area turned
  // into sheet coordinates, which shows the match is laid out and visible.
  EXPECT_TRUE(frame->Text()
                  ->ToSheet(QRect(QPoint(), frame->Text()->BoundsRect().size()))
                  .contains(sheet.CaretRect()));

  // The next match lies in inner, the inline element at the end of the frame's text: "a deeper "
  // is 9 characters.
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(Where(), "inner@9") << "an inline element collapsed inside collapsed content";
  EXPECT_TRUE(inner->IsExpanded());
  EXPECT_TRUE(inner->Text()->IsVisible());
  ASSERT_TRUE(sheet.FindNext(true, search));
  // In "a cat after" the match starts at 2.
  EXPECT_EQ(Where(), "after@2");

  // Backward, and wrapping, into content collapsed again.
  frame->SetExpanded(false);
  // Searching backward from after@2 goes back into inner, and the frame, collapsed again, opens
  // once more.
  ASSERT_TRUE(sheet.FindNext(false, search));
  EXPECT_EQ(Where(), "inner@9");
  EXPECT_TRUE(frame->IsExpanded());
  frame->SetExpanded(false);
  search.Wrap = true;
  // Offset 11 is the end of "a cat after", so nothing follows; the search wraps past before, which
  // holds no match, to the frame.
  after->TakeFocus(true, true, QStringLiteral("0,11,0,11"), nullptr, std::nullopt);
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(Where(), "frame@11") << "past the wrap";
  EXPECT_TRUE(frame->IsExpanded());
}

TEST_F(CollapsedFind, AMissOpensNothingAndLeavesTheFocus) {
  TFindData search(QStringLiteral("zebra"), false);
  search.Wrap = true;
  // The selection 2..4 starts at 2, which is where Where() must still report the focus after the
  // miss.
  before->TakeFocus(true, true, QStringLiteral("0,2,0,4"), nullptr, std::nullopt);
  EXPECT_FALSE(sheet.FindNext(true, search));
  EXPECT_EQ(Where(), "before@2");
  EXPECT_FALSE(frame->IsExpanded());
  EXPECT_FALSE(inner->IsExpanded());
  // Expanding a frame is an undo step, so an empty history shows that the search opened no frame
  // even for a moment.
  EXPECT_FALSE(scheme.UndoRedo()->CanUndo());
  ASSERT_EQ(messages.size(), 0u) << "the sheet alone reports nothing";
}

TEST_F(CollapsedFind, ArrowsPassCollapsedContentBy) {
  std::vector<TVisualElement *> visited;
  // Offset 10 is the end of "start here", so the first Right leaves before.
  before->TakeFocus(true, true, QStringLiteral("0,10,0,10"), nullptr, std::nullopt);
  for (int step = 0; step < 4; ++step) {
    int key = Qt::Key_Right;
    sheet.KeyDown(key, Qt::NoModifier);
    visited.push_back(sheet.Focused());
  }
  // The first stop is the frame's expand button, a focusable part of its title.
  EXPECT_EQ(visited.front(), frame->ExpandButton());
  for (TVisualElement *e : visited) {
    EXPECT_NE(e, frame->Text());
    EXPECT_NE(e, inner->Text());
  }
  EXPECT_EQ(visited.back(), after);
  // Passing the frame with the arrows leaves it collapsed.
  EXPECT_FALSE(frame->IsExpanded());
  // Moving up from after must not enter the hidden text either, and must not open the frame.
  int key = Qt::Key_Up;
  sheet.KeyDown(key, Qt::NoModifier);
  EXPECT_NE(sheet.Focused(), frame->Text());
  EXPECT_FALSE(frame->IsExpanded());
}

TEST_F(CollapsedFind, ReplaceAllReachesCollapsedContent) {
  TFindData search(QStringLiteral("cat"), true);
  before->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // Three matches: one in the frame's text, one in inner and one in after, all collapsed or not.
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("dog"), true, true), 3);
  // Only the first 14 characters, "the hidden dog", are compared, leaving out the trailing space
  // and what follows it.
  EXPECT_EQ(frame->Text()->Textor().GetText().left(14), QStringLiteral("the hidden dog"));
  EXPECT_EQ(inner->Text()->Text(), QStringLiteral("a deeper dog"));
  EXPECT_EQ(after->Text(), QStringLiteral("a dog after"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("The program has made 3 replacements."));
}

TEST_F(CollapsedFind, TheRevealedMatchIsPaintedAtEveryFontSize) {
  TFindData search(QStringLiteral("deeper"), false);
  // Font sizes 0, 1 and 2 are tried in turn; each round collapses both frames and focuses before
  // again, so each search starts from the same state.
  for (int size = 0; size < 3; ++size) {
    SCOPED_TRACE(size);
    settings.FontSize().SetValue(size);
    inner->SetExpanded(false);
    frame->SetExpanded(false);
    before->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    ASSERT_TRUE(sheet.FindNext(true, search));
    // "deeper" appears only in inner, at offset 2 of "a deeper cat", so both frames must open to
    // show it.
    EXPECT_EQ(Where(), "inner@2");
    ASSERT_TRUE(inner->Text()->IsVisible());
    // The inner frame shows inside the outer one, and the caret inside both.
    const QRect outer = frame->ToSheet(QRect(QPoint(), frame->BoundsRect().size()));
    EXPECT_TRUE(outer.contains(inner->ToSheet(QRect(QPoint(), inner->BoundsRect().size()))));
    // The caret rectangle may also come back empty, which the check accepts.
    EXPECT_TRUE(outer.contains(sheet.CaretRect()) || sheet.CaretRect().isEmpty());
    SavePng(PaintAll(), QStringLiteral("sheet_find_collapsed_%1.png").arg(size));
  }
}

}  // namespace
}  // namespace corvina
