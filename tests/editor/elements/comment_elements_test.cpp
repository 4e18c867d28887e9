// SPDX-License-Identifier: MIT
// Tests of comments, logic frames and signs: class groups, what each holds, the frame's
// parts, title and look, inserting through the frame, the image-data request, storing.
#include "editor/elements/comment_elements.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/editor_units.h"
#include "editor/elements/frame_elements.h"
#include "editor/elements/sign_elements.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/classes.h"
#include "model/scheme_filer.h"
#include "model/scheme_images.h"
#include "sheet_keys.h"
#include "test_files.h"
#include "visual_test_kinds.h"

namespace corvina {

// A rich text that holds what texts hold: comments and logic frames.
class TElement_TestDocumentText : public TTextorElement {
  // Wires the class into the element framework with TTextorElement as its base, paired with the
  // definition macro below the class; the element kind is what the storing test loads the golden
  // text into.
  CORVINA_ELEMENT(TElement_TestDocumentText)
 public:
  // Takes every character class and turns on the rich and unlimited-width text flags, so that this
  // text can hold elements as well as characters and its width is not capped.
  explicit TElement_TestDocumentText(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
  // Offers exactly the cgTextLevel group as child kinds. That group holds TElement_LogicFrame (see
  // the kinds test), which lets the golden file's frame load as this text's child.
  void CollectChildKinds(TElementClassList &List) override {
    ClassesGroups().AddGroupTo(List, cgTextLevel);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_TestDocumentText, TTextorElement)

namespace {

// Compares by address, so Kind must be the registered class object itself; a copy of a class would
// never be found.
bool Holds(const TElementClassList &List, const TElementClass &Kind) {
  return std::find(List.begin(), List.end(), &Kind) != List.end();
}

// Counts every visual child by walking the sibling chain, whether it counts for the checks or not.
// The storing test needs this: its disabled comment has 2 children but CountedElements() of 0.
int Children(TVisualElement *Element) {
  int n = 0;
  for (TVisualElement *c = Element->FirstChild(); c; c = c->NextSibling()) ++n;
  return n;
}

// Builds a fresh list on each call, so a caller sees the accepted kinds as they stand right now,
// including a group that was just changed.
TElementClassList Accepted(TElement *Element) {
  TElementClassList list;
  Element->CollectAcceptedKinds(list);
  return list;
}

class CommonElements : public SheetFixture {
 protected:
  // Registers the editor's units before any element is made, and gives the scheme an undo stack;
  // UndoSteps() and every Undo() call below rely on that stack.
  CommonElements() {
    RegisterEditorUnits();
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
  }

  // Writes the element under a knot named "E" in document form with no options and returns its
  // text. The markup passed to LoadText uses the same "E" root, and the storing test compares this
  // text byte for byte with the golden file.
  static QString Saved(TElement *Element) {
    TKnot knot(QStringLiteral("E"));
    Element->SaveTo(knot, fmDocument, 0);
    return knot.SaveToText();
  }
  // Parses the text into a new knot and loads it in document form with no options, the reverse of
  // Saved.
  static void LoadText(TElement *Element, const QString &Text) {
    TKnot knot;
    knot.LoadFromText(Text);
    Element->LoadFrom(knot, fmDocument, 0);
  }
  template <class T>
  T *ShownAt(QPoint At) {
    T *e = Top<T>();
    e->SetBounds(At.x(), At.y(), e->Width(), e->Height(), e->Descent());
    Show(e);
    return e;
  }
  // Counts the undo steps by starting at NextUndo() and following Previous() links; an empty stack
  // gives 0. Tests compare this count before and after a command to show that the command added
  // exactly one step.
  int UndoSteps() {
    int n = 0;
    for (TNode *o = scheme.UndoRedo()->NextUndo(); o; o = o->Previous()) ++n;
    return n;
  }
  // The common-elements palette, whose SignGroup and insert items (Star, Comment) the tests look
  // up.
  const TCommonElementsPalette &p = CommonElementsPalette();
};

// --- Kinds and class groups ---

struct KindCase {
  const TElementClass &Kind;
  const char *KindName;
  bool CanDisable;
  bool TextLevel;       // held by every rich text
  bool CommentContent;  // held by comments
  bool Sign;            // in the sign group
  int Picture;          // in "diCommonElementsSmallImages"; -1: no picture of its own
};

// Each row gives a kind's name, whether it can be disabled, and whether it is in each of three
// groups. For example, Star cannot be disabled, is not text-level, is in comment content and in
// the sign group, and uses picture 2. Only the rows with a picture are checked as signs.
TEST_F(CommonElements, EachKindHasItsOptionsAndGroups) {
  const KindCase cases[] = {
      {TElement_Comment::StaticClass(), "Comment", true, true, false, false, -1},
      {TElement_LogicFrame::StaticClass(), "LogicFrame", true, true, true, false, -1},
      {TElement_Star::StaticClass(), "Star", false, false, true, true, 2},
      {TElement_Information::StaticClass(), "Information", false, false, true, true, 3},
      {TElement_Question::StaticClass(), "Question", false, false, true, true, 4},
      {TElement_Important::StaticClass(), "Important", false, false, true, true, 5},
      {TElement_Ready::StaticClass(), "Ready", false, false, true, true, 6},
      {TElement_Stop::StaticClass(), "Stop", false, false, true, true, 7},
  };
  const TClassesGroups &groups = ClassesGroups();
  for (const KindCase &c : cases) {
    SCOPED_TRACE(c.KindName);
    EXPECT_EQ(c.Kind.KindName(), QString::fromLatin1(c.KindName));
    auto *e = static_cast<TVisualElement *>(c.Kind.Create(&scheme));
    owned.push_back(e);
    EXPECT_EQ(bool(e->Options() & voCanDisable), c.CanDisable);
    EXPECT_EQ(Holds(groups.GetGroups(cgTextLevel), c.Kind), c.TextLevel);
    EXPECT_EQ(Holds(groups.GetGroups(cgCommentContent), c.Kind), c.CommentContent);
    EXPECT_EQ(Holds(groups.GetGroups(p.SignGroup), c.Kind), c.Sign);
    if (c.Picture >= 0) {
      // Any kind with a picture must be a sign element. A failed ASSERT here returns from the
      // whole test, not only from this row.
      auto *sign = dynamic_cast<TCustomSignElement *>(e);
      ASSERT_NE(sign, nullptr);
      EXPECT_EQ(SmallImages().Image(sign->ImageIndex()),
                SmallImages().Image(CommonElementsImage(c.Picture)));
      // Each sign is a fixed 16 x 16 square, whatever its picture.
      EXPECT_EQ(QSize(sign->Width(), sign->Height()), QSize(16, 16));
    }
  }
  // The comment kind carries the ekComment flag in its kind flags.
  EXPECT_TRUE(Top<TElement_Comment>()->KindFlags() & ekComment);
  // The groups keep the order of joining: comment before frame, frame before the signs,
  // and the sign group in the signs' own order.
  const auto &level = groups.GetGroups(cgTextLevel);
  // Positions are compared as iterators into the same group, so the comment must come earlier than
  // the frame.
  EXPECT_LT(std::find(level.begin(), level.end(), &TElement_Comment::StaticClass()),
            std::find(level.begin(), level.end(), &TElement_LogicFrame::StaticClass()));
  const auto &content = groups.GetGroups(cgCommentContent);
  EXPECT_LT(std::find(content.begin(), content.end(), &TElement_LogicFrame::StaticClass()),
            std::find(content.begin(), content.end(), &TElement_Star::StaticClass()));
  // Six signs: Star, Information, Question, Important, Ready and Stop, matching the six sign rows
  // above.
  EXPECT_EQ(groups.GetGroups(p.SignGroup).size(), 6u);
}

TEST_F(CommonElements, CommentsHoldSignsFramesAndWhatJoinsTheirGroupSignsHoldNothing) {
  auto *comment = Top<TElement_Comment>();
  TElementClassList held = Accepted(comment);
  EXPECT_TRUE(Holds(held, TElement_LogicFrame::StaticClass()));
  for (const TElementClass *sign : ClassesGroups().GetGroups(p.SignGroup))
    EXPECT_TRUE(Holds(held, *sign)) << sign->ClassName().toStdString();
  // A comment cannot hold another comment.
  EXPECT_FALSE(Holds(held, TElement_Comment::StaticClass()));
  // The picture and table kinds join the comment-content group from their own units; any
  // kind that joins it is held.
  auto &content = ClassesGroups().Groups(cgCommentContent);
  // The shared group is changed in place and popped right after the check. Only an EXPECT stands
  // between the push and the pop, so the pop always runs and later tests see the group as it was.
  content.push_back(&TElement_TestBox::StaticClass());
  EXPECT_TRUE(Holds(Accepted(comment), TElement_TestBox::StaticClass()));
  content.pop_back();

  auto *star = Top<TElement_Star>();
  // A sign accepts no child kinds at all.
  EXPECT_TRUE(Accepted(star).empty());
  TCommandList commands;
  star->CollectCommands(commands);
  // A sign does not offer Disable, while a comment offers both Disable and the Star insert item.
  EXPECT_EQ(std::find(commands.begin(), commands.end(), FrameworkPalette().Disable),
            commands.end());
  commands.clear();
  comment->CollectCommands(commands);
  EXPECT_NE(std::find(commands.begin(), commands.end(), FrameworkPalette().Disable),
            commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), p.Star), commands.end());
  // A disabled comment stores it; a sign has nothing to store.
  EXPECT_TRUE(comment->ExecuteCommand(comment, FrameworkPalette().Disable, true));
  EXPECT_TRUE(Saved(comment).contains(QStringLiteral("Disabled")));
  // The sign refuses the command and stays enabled.
  EXPECT_FALSE(star->ExecuteCommand(star, FrameworkPalette().Disable, true));
  EXPECT_FALSE(star->IsDisabled());
}

// --- The image-data request ---

TEST_F(CommonElements, CommentsNameTheKindForImageDataOnceItIsSet) {
  // The image class is static state shared by every test, so it is saved here and restored at the
  // end. Only EXPECTs come before the restore, so the restore is always reached.
  const TElementClass *before = TCustomCommentElement::ImageElementClass();
  auto *comment = Top<TElement_Comment>();
  auto *frame = Top<TElement_LogicFrame>();
  // Sends rqImageDataClass with the address of answer as the first parameter. A zero result means
  // the message was not handled, and that case is reported as null whatever answer holds.
  auto ask = [](TElement *E) {
    const TElementClass *answer = nullptr;
    const intptr_t handled =
        E->HandleMessage(rqImageDataClass, reinterpret_cast<intptr_t>(&answer), 0);
    return handled ? answer : nullptr;
  };
  // With no class set, even a comment names none.
  TCustomCommentElement::ImageElementClass() = nullptr;
  EXPECT_EQ(ask(comment), nullptr);
  TCustomCommentElement::ImageElementClass() = &TElement_TestBox::StaticClass();
  EXPECT_EQ(ask(comment), &TElement_TestBox::StaticClass());
  // A logic frame's texts are no comments.
  EXPECT_EQ(ask(frame->Caption()), nullptr);
  EXPECT_EQ(ask(frame->Content()), nullptr);
  TCustomCommentElement::ImageElementClass() = before;
}

// --- The logic frame ---

TEST_F(CommonElements, AFrameIsButtonCaptionAndContentTheButtonHidesTheContent) {
  // The frame's parts are, in order, the expand button, the caption and the content container. The
  // button controls the content, and the title look is toFrameA.
  auto *frame = ShownAt<TElement_LogicFrame>(QPoint(10, 10));
  TExpandButton *button = frame->ExpandButton();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(frame->Caption(), nullptr);
  ASSERT_NE(frame->Content(), nullptr);
  EXPECT_EQ(frame->FirstSub(), button);
  EXPECT_EQ(button->Next(), frame->Caption());
  EXPECT_EQ(frame->Caption()->Next(), frame->Content());
  EXPECT_TRUE(dynamic_cast<TLogicFrameContentContainer *>(frame->Content()));
  EXPECT_EQ(frame->TitleOptions(), toFrameA);
  EXPECT_TRUE(button->Controls(frame->Content()));
  QString hint;
  frame->Caption()->GetHint(hint);
  EXPECT_EQ(hint, QStringLiteral("Description of the data included in the Logic Frame."));

  frame->Caption()->SetText(QStringLiteral("Tasks"));
  static_cast<TTextorElement *>(frame->Content())->SetText(QStringLiteral("First\r\nSecond"));
  auto padding = [&] {
    QMargins m;
    frame->GetPadding(m);
    return m;
  };
  QMargins titled;
  // Calls the titled base class's padding on purpose, so the expanded frame is shown to add
  // nothing to the base padding.
  frame->TTitledElement::GetPadding(titled);
  EXPECT_EQ(padding(), titled);
  EXPECT_TRUE(frame->Content()->IsVisible());
  // The content stands on a row of its own below the title line.
  EXPECT_GE(frame->Content()->Top(),
            std::max(button->Top() + button->Height(),
                     frame->Caption()->Top() + frame->Caption()->Height()));
  // Kept so the test can check that undoing the collapse restores the exact height.
  const int expandedHeight = frame->Height();

  // Collapsing is one undoable step. It hides the content, drops the padding to zero and shrinks
  // the frame; Undo brings the expanded height back.
  const int modifiedSteps = UndoSteps();
  ASSERT_TRUE(frame->ExecuteCommand(frame, TitledPalette().Collapsed, true));
  EXPECT_EQ(UndoSteps(), modifiedSteps + 1);
  EXPECT_FALSE(frame->IsExpanded());
  EXPECT_FALSE(frame->Content()->IsVisible());
  EXPECT_EQ(padding(), QMargins());
  EXPECT_LT(frame->Height(), expandedHeight);
  scheme.UndoRedo()->Undo();
  EXPECT_TRUE(frame->IsExpanded());
  EXPECT_EQ(frame->Height(), expandedHeight);
}

struct InsertCase {
  const char *Name;
  bool InComment;  // the frame stands in a comment; otherwise alone
  bool Star;       // the command inserts a star; otherwise a comment
  // Whether the frame lists the command at all; when it does not, the row stops there.
  bool Offered;
};

class FrameInsert : public CommonElements, public ::testing::WithParamInterface<InsertCase> {};

// The table shows that what a frame offers depends on where it stands. A frame standing alone
// offers Comment but not Star. A frame inside a comment offers Star but not Comment, just as a
// comment never holds a comment.
TEST_P(FrameInsert, CommandsGivenToTheFrameInsertIntoItsContent) {
  const InsertCase &c = GetParam();
  TElement_LogicFrame *frame;
  if (c.InComment) {
    auto *comment = Top<TElement_Comment>();
    // Creates the frame as a child of the comment.
    frame = TElement::New<TElement_LogicFrame>(&scheme, comment, nullptr);
  } else {
    frame = Top<TElement_LogicFrame>();
  }
  TElementPaletteItem *item = c.Star ? p.Star : p.Comment;
  TCommandList commands;
  frame->CollectCommands(commands);
  const bool offered = std::find(commands.begin(), commands.end(), item) != commands.end();
  EXPECT_EQ(offered, c.Offered);
  if (!offered) return;
  // The item's parent group must be in the list along with the item.
  EXPECT_NE(std::find(commands.begin(), commands.end(), item->Parent()), commands.end())
      << "the item's group comes with it";
  const int steps = UndoSteps();
  // Running the command on the frame inserts into its content, not next to the frame: one new undo
  // step, one counted element whose class is the item's element class, and undo empties the
  // content again.
  ASSERT_TRUE(frame->ExecuteCommand(frame, item, false));
  EXPECT_EQ(UndoSteps(), steps + 1);
  auto *content = static_cast<TTextorElement *>(frame->Content());
  ASSERT_EQ(content->CountedElements(), 1);
  EXPECT_EQ(&static_cast<TElement *>(content->FirstSub())->ClassType(), item->ElementClass());
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(content->CountedElements(), 0);
}

// Rows are named by their Name field, so a failure names the case, for example AloneStar.
INSTANTIATE_TEST_SUITE_P(Table, FrameInsert,
                         ::testing::Values(InsertCase{"AloneComment", false, false, true},
                                           InsertCase{"AloneStar", false, true, false},
                                           InsertCase{"InCommentStar", true, true, true},
                                           InsertCase{"InCommentComment", true, false, false}),
                         [](const ::testing::TestParamInfo<InsertCase> &Info) {
                           return Info.param.Name;
                         });

TEST_F(CommonElements, ACaptionHoldsSignsOnly) {
  auto *frame = Top<TElement_LogicFrame>();
  const TElementClassList held = Accepted(frame->Caption());
  // The caption accepts exactly the sign group, in the same order.
  EXPECT_EQ(held, ClassesGroups().GetGroups(p.SignGroup));
}

// --- Keys ---

class FrameKeys : public CommonElements {
 protected:
  // Sends a key to the sheet; keys that produce a character, such as Enter or Tab, also pass that
  // character.
  void Key(int Code, QChar Typed = QChar(), Qt::KeyboardModifiers Shift = Qt::NoModifier) {
    PressKey(sheet, Code, Typed, Shift);
  }
  void Type(const QString &Text) { TypeText(sheet, Text); }
  // Casts without checking, so it is only for elements that are textor elements.
  static QString TextOf(TVisualElement *E) { return static_cast<TTextorElement *>(E)->Text(); }
};

TEST_F(FrameKeys, TheUserTypesTheCaptionMovesDownIntoTheContentAndCollapsesWithTheButton) {
  auto *frame = ShownAt<TElement_LogicFrame>(QPoint(10, 10));
  TLogicFrameCaptionField *caption = frame->Caption();
  // Focus must be on the caption before typing, because key presses go to the sheet's focused
  // element.
  caption->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_EQ(sheet.Focused(), caption);
  Type(QStringLiteral("Plans"));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(caption->Text(), QStringLiteral("Plan"));
  // The caption is a multi-line comment text: Enter breaks it, and the title row grows
  // with it while the content stays below.
  const int oneLine = caption->Height();
  Key(Qt::Key_Return, QLatin1Char('\r'));
  Type(QStringLiteral("B"));
  EXPECT_EQ(caption->Text(), QStringLiteral("Plan\r\nB"));
  EXPECT_GT(caption->Height(), oneLine);
  EXPECT_GE(frame->Content()->Top(), caption->Top() + caption->Height());

  // Down goes from the caption into the content below it.
  Key(Qt::Key_Down);
  ASSERT_EQ(sheet.Focused(), frame->Content());
  Type(QStringLiteral("one"));
  Key(Qt::Key_Return, QLatin1Char('\r'));
  Type(QStringLiteral("two"));
  // Tab inserts a tab character. Delete at the end of the text removes nothing, so the text ends
  // with "\t" until the Backspace that follows.
  Key(Qt::Key_Tab, QLatin1Char('\t'));
  Key(Qt::Key_Delete);
  EXPECT_EQ(TextOf(frame->Content()), QStringLiteral("one\r\ntwo\t"));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(TextOf(frame->Content()), QStringLiteral("one\r\ntwo"));

  // Collapsing from the button hides the content, and the focus leaves it: typing then
  // never reaches the hidden text.
  frame->ExpandButton()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_EQ(sheet.Focused(), frame->ExpandButton());
  // Space on the focused button toggles the frame; here it collapses it.
  Key(Qt::Key_Space, QLatin1Char(' '));
  EXPECT_FALSE(frame->IsExpanded());
  EXPECT_FALSE(frame->Content()->IsVisible());
  // Typed after the collapse, these letters must not reach the hidden content.
  Type(QStringLiteral("zz"));
  EXPECT_EQ(TextOf(frame->Content()), QStringLiteral("one\r\ntwo"));
  // Undo takes back the collapse first, then the typing.
  scheme.UndoRedo()->Undo();
  EXPECT_TRUE(frame->IsExpanded());
  EXPECT_EQ(TextOf(frame->Content()), QStringLiteral("one\r\ntwo"));
  while (scheme.UndoRedo()->NextUndo()) scheme.UndoRedo()->Undo();
  EXPECT_EQ(TextOf(frame->Content()), QString());
  EXPECT_EQ(caption->Text(), QString());
}

// --- Storing ---

TEST_F(CommonElements, AFrameInATextRoundTripsByteForByte) {
  // The golden file holds a text with a frame in it. Loading it and saving it again must give the
  // same bytes.
  const QByteArray golden = ReadAll(QStringLiteral(CORVINA_FIXTURES "/logic_frame.txt"));
  auto *text = ShownAt<TElement_TestDocumentText>(QPoint(0, 0));
  LoadText(text, QString::fromUtf8(golden));
  // The text counts two elements, and the frame is its first child.
  ASSERT_EQ(text->CountedElements(), 2);
  auto *frame = dynamic_cast<TElement_LogicFrame *>(text->FirstChild());
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->IsExpanded());
  // The caption keeps its trailing space and counts one element besides its characters.
  EXPECT_EQ(frame->Caption()->Text(), QStringLiteral("Tasks "));
  EXPECT_EQ(frame->Caption()->CountedElements(), 1);
  auto *content = static_cast<TTextorElement *>(frame->Content());
  EXPECT_EQ(Children(content), 1);
  auto *comment = dynamic_cast<TElement_Comment *>(content->FirstChild());
  ASSERT_NE(comment, nullptr);
  // Disabled, so its signs no longer count for the checks.
  EXPECT_TRUE(comment->IsDisabled());
  EXPECT_EQ(Children(comment), 2);
  EXPECT_EQ(comment->CountedElements(), 0);
  // Any change in key order, spacing or encoding fails this byte-for-byte comparison.
  EXPECT_EQ(Saved(text).toUtf8(), golden);
}

// --- The look ---

class CommonLook : public CommonElements, public ::testing::WithParamInterface<int> {
 protected:
  // Maps a point in the element's own coordinates onto the sheet and reads the painted pixel
  // there.
  static QRgb At(const QImage &Image, TVisualElement *E, QPoint Point) {
    return Image.pixel(E->ToSheet(Point));
  }
};

TEST_P(CommonLook, ACommentWithSignsAndTwoFramesAtEachTextSize) {
  // The parameter is the font size step; the instantiation below runs steps 0, 1 and 2.
  settings.FontSize().SetValue(GetParam());
  auto *comment = ShownAt<TElement_Comment>(QPoint(10, 10));
  LoadText(comment, QStringLiteral("<E><Star/><Chars Value=\" Check the figures \"/><Question/>"
                                   "<Br/><Important/><Chars Value=\" before \"/><Stop/><Ready/>"
                                   "<Information/></E>"));
  // The markup has six signs, two character runs and a break, and only the six signs are counted.
  ASSERT_EQ(comment->CountedElements(), 6);
  // Each element is placed 12 pixels below the one before it, so none of them overlap.
  const int below = comment->Top() + comment->Height() + 12;

  auto *expanded = ShownAt<TElement_LogicFrame>(QPoint(10, below));
  LoadText(expanded, QStringLiteral("<E><Caption><Star/><Chars Value=\" Open frame\"/></Caption>"
                                    "<Content><Chars Value=\"First line of the content\"/><Br/>"
                                    "<Chars Value=\"Second line\"/></Content></E>"));
  auto *collapsed =
      ShownAt<TElement_LogicFrame>(QPoint(10, expanded->Top() + expanded->Height() + 12));
  LoadText(collapsed, QStringLiteral("<E Expanded=\"0\"><Caption><Chars Value=\"Closed frame\"/>"
                                     "</Caption><Content><Chars Value=\"Hidden\"/></Content></E>"));
  const QImage image = PaintAll();
  // The picture is saved for inspection by eye; the checks below do not read it.
  SavePng(image, QStringLiteral("common_elements_size%1.png").arg(GetParam()));

  // The comment paints its note look behind its text; the signs their pictures.
  const QRgb paper = image.pixel(2, 2);
  EXPECT_NE(At(image, comment, QPoint(comment->Width() / 2, 3)), paper);
  auto *star = comment->FirstChild();
  ASSERT_NE(star, nullptr);
  // The centre of the 16 x 16 star must differ from the comment's background near its right edge.
  EXPECT_NE(At(image, star, QPoint(8, 8)), At(image, comment, QPoint(comment->Width() - 6, 3)));

  // Expanded, the frame line runs down the right side; collapsed, the element ends with the
  // comment look behind its title line and there is no frame line.
  auto rightColumnIsPaper = [&](TElement_LogicFrame *F) {
    for (int y = 0; y < F->Height(); ++y)
      if (At(image, F, QPoint(F->Width() - 1, y)) != paper) return false;
    return true;
  };
  EXPECT_TRUE(expanded->Content()->IsVisible());
  EXPECT_FALSE(rightColumnIsPaper(expanded));
  EXPECT_FALSE(collapsed->Content()->IsVisible());
  EXPECT_TRUE(rightColumnIsPaper(collapsed));
  TVisualElement *caption = collapsed->Caption();
  // The bottom-left of the collapsed caption is not paper, so the comment look is painted behind
  // the title line.
  EXPECT_NE(At(image, caption, QPoint(1, caption->Height() - 2)), paper);
  EXPECT_LT(collapsed->Height(), expanded->Height());
}

// Runs the look test at font size steps 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(FontSizes, CommonLook, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace corvina
