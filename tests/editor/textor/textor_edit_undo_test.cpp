// SPDX-License-Identifier: MIT
// Edits as undo steps: every kind undone and redone, typing merged, a random walk of edits.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <vector>

#include "foundation/knot.h"
#include "model/palette.h"
#include "textor_edit_fixture.h"

namespace corvina::test {
namespace {

// Checks that each kind of edit becomes a single undo step that undo and redo reverse, text and
// caret alike, and how consecutive typing and deleting merge into steps or start new ones. It also
// covers steps whose stored place no longer exists, where a new element is placed, and how
// fragments join their items. Each case sets text with the fixture's Set, where "|" marks the
// caret and "^" the other end of a selection. It then performs an edit and compares State() (the
// text with those marks) and UndoSteps() before and after History().Undo() and Redo(). A random
// walk of 400 steps checks the same against a plain string model.
struct UndoCase {
  const char *Name;
  const char *Before;
  std::function<void(TextorEditTest &)> Edit;
  const char *After;
  // Where undo leaves the caret: at the end of what was put back, or where the insertion was.
  const char *Undone;
};

// Runs every UndoCase through the same test body; the suite is named by each case's Name field.
class TextorUndo : public TextorEditTest, public ::testing::WithParamInterface<UndoCase> {};

// Undone differs from Before where the edit removed a selection: undo of "a^bc|d" leaves "abc|d",
// with the caret at the end of the restored text and no anchor.
const UndoCase kUndoCases[] = {
    {"TypedCharacter", "ab|c", [](auto &t) { t.TypeText("x"); }, "abx|c", "ab|c"},
    {"TypedWord", "ab|c", [](auto &t) { t.TypeText("xyz"); }, "abxyz|c", "ab|c"},
    {"ParagraphBreak", "ab|c", [](auto &t) { t.Type('\r'); }, "ab\n|c", "ab|c"},
    {"Backspace", "ab|c", [](auto &t) { t.Key(Qt::Key_Backspace); }, "a|c", "ab|c"},
    {"BackspaceOverParagraphEnd", "ab\n|c", [](auto &t) { t.Key(Qt::Key_Backspace); }, "ab|c",
     "ab\n|c"},
    {"Delete", "a|bc", [](auto &t) { t.Key(Qt::Key_Delete); }, "a|c", "ab|c"},
    {"SelectionReplaced", "a^bc|d", [](auto &t) { t.TypeText("x"); }, "ax|d", "abc|d"},
    {"SelectionOverParagraphsReplaced", "a^b\nc|d", [](auto &t) { t.TypeText("x"); }, "ax|d",
     "ab\nc|d"},
    {"SelectionDeleted", "a|bc^d", [](auto &t) { t.Key(Qt::Key_Delete); }, "a|d", "abc|d"},
    {"PlainTextReplacesSelection", "^ab|c", [](auto &t) { t.element->ReplaceSelection("x\r\ny"); },
     "x\ny|c", "ab|c"},
    {"RangeReplaced", "ab|cd",
     [](auto &t) {
       TTextor &x = t.element->Textor;
       TTextPosition a, b;
       // Paragraph 0, offsets 1 and 3, bound "bc" in "abcd", so replacing it with "XY" gives
       // "aXYd".
       x.PositionOf(0, 1, a);
       x.PositionOf(0, 3, b);
       TKnot content(kFragmentName);
       AppendCharsItem(content, "XY", {});
       const TTextRange range{a, b};
       t.element->Edit(ekRange, &range, false, 0, fmUndo, &content);
     },
     "aXY|d", "abc|d"},
    {"RangeReplacedSelectingInserted", "ab|cd",
     [](auto &t) {
       TTextor &x = t.element->Textor;
       TTextPosition a, b;
       x.PositionOf(0, 1, a);
       x.PositionOf(0, 3, b);
       TKnot content(kFragmentName);
       AppendCharsItem(content, "XY", {});
       const TTextRange range{a, b};
       // Differs from the case above only in this true, which leaves the inserted "XY" selected,
       // as "a^XY|d" shows.
       t.element->Edit(ekRange, &range, true, 0, fmUndo, &content);
     },
     "a^XY|d", "abc|d"},
    {"WholeTextReplaced", "a|b\ncd",
     [](auto &t) {
       TKnot content(kFragmentName);
       AppendCharsItem(content, "new", {});
       // No range is passed: all of "ab\ncd" is replaced, and undo leaves the caret after the
       // restored text.
       t.element->Edit(ekWholeText, nullptr, false, 0, fmUndo, &content);
     },
     "new|", "ab\ncd|"},
    {"Appended", "a|b",
     [](auto &t) {
       TKnot content(kFragmentName);
       // A break item first in the fragment starts a new paragraph, so "end" lands after "ab\n".
       content.AddKnot(kBrItem);
       AppendCharsItem(content, "end", {});
       t.element->Edit(ekAppend, nullptr, false, 0, fmUndo, &content);
     },
     "ab\nend|", "ab|"},
    {"CopyFormFragmentInserted", "a|b",
     [](auto &t) {
       TKnot content(kFragmentName);
       AppendCharsItem(content, "1", {});
       content.AddKnot(kBrItem);
       AppendCharsItem(content, "2", {});
       // Inserted at the current selection with no range passed; undo returns the caret to where
       // the insertion began.
       t.element->Edit(ekSelection, nullptr, false, 0, fmCopy, &content);
     },
     "a1\n2|b", "a|b"},
};

// Undo runs twice around a redo, so a redone step must be reversible again with the same caret.
TEST_P(TextorUndo, UndoAndRedoRestoreTextAndCaret) {
  const UndoCase &c = GetParam();
  Set(QString::fromUtf8(c.Before));
  const QString before = Text();
  c.Edit(*this);
  EXPECT_EQ(State(), QString::fromUtf8(c.After));
  // Even multi-character TypeText must end up as exactly one step.
  EXPECT_EQ(UndoSteps(), 1);
  History().Undo();
  // Text() has no marks, so this checks only the characters, and the next line checks the caret.
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(State(), QString::fromUtf8(c.Undone));
  History().Redo();
  EXPECT_EQ(State(), QString::fromUtf8(c.After));
  History().Undo();
  EXPECT_EQ(State(), QString::fromUtf8(c.Undone));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextorUndo, ::testing::ValuesIn(kUndoCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// The element is no longer focused when its edit is undone: the text still changes.
TEST_F(TextorEditTest, UndoAfterTheFocusLeft) {
  Set("ab|");
  TypeText("cd");
  element->Unfocus();
  History().Undo();
  EXPECT_EQ(Text(), "ab");
  History().Redo();
  EXPECT_EQ(Text(), "abcd");
}

// An edit whose stored place no longer exists (the text changed behind the history's back)
// fails before it changes anything, so nothing is lost: a redo resolves where to insert
// before removing, an undo where to put back before taking the insertion out.
struct StalePlaceCase {
  const char *Name;
  // Paragraph and offset pairs of the text the operation removes.
  TTextPairRange DeleteRange;
  // Paragraph and offset where the two-paragraph content "x", break, "y" goes in.
  TTextPair InsertAt;
  const char *Done;     // the text after the edit
  bool FailOnRedo;      // else on undo
  const char *Changed;  // the text as changed behind the history's back
};

class TextorStalePlace : public TextorEditTest,
                         public ::testing::WithParamInterface<StalePlaceCase> {};

TEST_P(TextorStalePlace, FailsBeforeChangingTheText) {
  const StalePlaceCase &c = GetParam();
  Set("a\nb\nc|");
  // The operation is built by hand so the delete range and insertion place can point anywhere.
  auto *operation = element->CreateEditOperation(true);
  operation->DeleteRange = c.DeleteRange;
  operation->InsertAt = c.InsertAt;
  operation->Content = std::make_unique<TKnot>(kFragmentName);
  AppendCharsItem(*operation->Content, "x", {});
  operation->Content->AddKnot(kBrItem);
  AppendCharsItem(*operation->Content, "y", {});
  operation->Perform();
  EXPECT_EQ(Text(), QString::fromUtf8(c.Done));
  // For the redo case the step is undone first, so it waits on the redo side when the text
  // changes.
  if (c.FailOnRedo) History().Undo();
  I().SetPendingSelection({}, {});
  // Replaces the text directly through Textor, outside the history, after emptying the pending
  // selection.
  element->Textor.SetText(QString::fromUtf8(c.Changed));
  if (c.FailOnRedo)
    EXPECT_ANY_THROW(History().Redo());
  else
    EXPECT_ANY_THROW(History().Undo());
  // The failing call must leave the changed text exactly as it was set.
  EXPECT_EQ(Text(), QString::fromUtf8(c.Changed));
}

// In "a\nb\nc", {2, 1} is after "c", while "a\nb" has only paragraphs 0 and 1, so the redo has
// nowhere to insert.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextorStalePlace,
    ::testing::Values(
        // Removes "a", inserts in the last paragraph; the text loses that paragraph.
        StalePlaceCase{
            "RedoInsertionPlaceGone", {{0, 0}, {0, 1}}, {2, 1}, "\nb\ncx\ny", true, "a\nb"},
        // Removes "c", inserts two paragraphs at the start; the text loses the paragraph
        // where "c" goes back.
        StalePlaceCase{
            "UndoPutBackPlaceGone", {{2, 0}, {2, 1}}, {0, 0}, "x\nya\nb\n", false, "x\nya"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(TextorEditTest, TypingWithinTheIntervalIsOneStep) {
  Set("|");
  Type('a');
  Wait(700);
  Type('b');
  // After gaps of 700 and then 799, typing still merges although 1499 has passed since the first
  // keystroke, so each gap is judged on its own.
  Wait(799);
  Type('c');
  EXPECT_EQ(UndoSteps(), 1);
  History().Undo();
  EXPECT_EQ(State(), "|");
  History().Redo();
  EXPECT_EQ(State(), "abc|");
}

TEST_F(TextorEditTest, APauseStartsANewStep) {
  Set("|");
  Type('a');
  Wait(100);
  Type('b');
  // A gap of 1000 splits the step, so undo first removes only "c".
  Wait(1000);
  Type('c');
  EXPECT_EQ(UndoSteps(), 2);
  History().Undo();
  EXPECT_EQ(State(), "ab|");
  History().Undo();
  EXPECT_EQ(State(), "|");
}

TEST_F(TextorEditTest, TypingElsewhereOrAfterAMoveStartsANewStep) {
  Set("ab|");
  Type('x');
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  // "ab|", then x, gives "abx|"; two Left moves give "a|bx"; y then lands as "ay|bx". The move
  // ends the step even though typing goes on.
  Type('y');
  EXPECT_EQ(UndoSteps(), 2);
  EXPECT_EQ(State(), "ay|bx");
}

TEST_F(TextorEditTest, TypingOverASelectionIsTwoSteps) {
  Set("^abc|");
  TypeText("xyz");
  // The keystroke that replaces "abc" with "x" is a step of its own; "yz" then merges into a
  // second one.
  EXPECT_EQ(UndoSteps(), 2);
  History().Undo();
  EXPECT_EQ(State(), "x|");
  History().Undo();
  EXPECT_EQ(Text(), "abc");
}

TEST_F(TextorEditTest, ParagraphBreaksMergeWithTyping) {
  Set("|");
  TypeText("ab");
  // The break typed between "ab" and "cd" stays in the same step as the typing around it.
  Type('\r');
  TypeText("cd");
  EXPECT_EQ(UndoSteps(), 1);
  History().Undo();
  EXPECT_EQ(State(), "|");
  History().Redo();
  EXPECT_EQ(State(), "ab\ncd|");
}

TEST_F(TextorEditTest, BackspaceHeldDownIsOneStepDeletePressedIsFive) {
  Set("abcdefg|");
  // Backspaces merge into one step.
  for (int i = 0; i < 5; ++i) Key(Qt::Key_Backspace);
  EXPECT_EQ(State(), "ab|");
  EXPECT_EQ(UndoSteps(), 1);
  History().Undo();
  EXPECT_EQ(State(), "abcdefg|");

  Set("|abcdefg");
  // Each Delete makes its own step, so one undo brings back only "e".
  for (int i = 0; i < 5; ++i) Key(Qt::Key_Delete);
  EXPECT_EQ(State(), "|fg");
  EXPECT_EQ(UndoSteps(), 5);
  History().Undo();
  EXPECT_EQ(Text(), "efg");
}

TEST_F(TextorEditTest, BackspaceMergesOverParagraphEnds) {
  Set("ab\ncd|");
  // The four Backspaces remove "d", "c", the paragraph break and "b", still as one step.
  for (int i = 0; i < 4; ++i) Key(Qt::Key_Backspace);
  EXPECT_EQ(State(), "a|");
  EXPECT_EQ(UndoSteps(), 1);
  History().Undo();
  EXPECT_EQ(State(), "ab\ncd|");
  History().Redo();
  EXPECT_EQ(State(), "a|");
}

TEST_F(TextorEditTest, TypingAndDeletingDoNotMerge) {
  Set("ab|");
  Type('c');
  Key(Qt::Key_Backspace);
  Type('d');
  // Each switch between typing and deleting ends the step: c, the Backspace and d make three.
  EXPECT_EQ(UndoSteps(), 3);
}

TEST_F(TextorEditTest, TwoElementsDoNotMerge) {
  auto other = std::unique_ptr<TElement_EditTest>(
      TElement::New<TElement_EditTest>(&scheme, nullptr, nullptr));
  Set("|");
  Type('a');
  // Both elements record into the same history, and edits of different elements never share a
  // step.
  other->ReplaceSelection("b");
  EXPECT_EQ(UndoSteps(), 2);
  EXPECT_EQ(other->Textor.GetText(), "b");
  // Undo reverses only the latest step, the other element's "b", and leaves "a" in place.
  History().Undo();
  EXPECT_EQ(other->Textor.GetText(), "");
  EXPECT_EQ(Text(), "a");
  // Empties the history while other still exists, before it is destroyed at the end of the scope.
  History().Clear();
}

// A merged step keeps one fragment: "Chars" items of the same data joined.
TEST_F(TextorEditTest, MergedTypingKeepsOneCharsItem) {
  Set("|");
  TypeText("abc");
  // NextUndo is the step the next undo would reverse, cast to read its stored fragment.
  auto *operation = dynamic_cast<TTextorEditOperation *>(History().NextUndo());
  ASSERT_NE(operation, nullptr);
  ASSERT_TRUE(operation->Content);
  EXPECT_EQ(operation->Content->SubCount(), 1);
  EXPECT_EQ(operation->Content->FirstKnot()->ReadString(kValueKey), "abc");
  // Paragraph 0, offsets 0 to 3: the three merged characters.
  EXPECT_EQ(operation->InsertedRange, (TTextPairRange{{0, 0}, {0, 3}}));
}

TEST_F(TextorEditTest, EditsMarkTheDocumentModified) {
  Set("|");
  EXPECT_FALSE(History().IsModified());
  Type('a');
  EXPECT_TRUE(History().IsModified());
}

TEST_F(TextorEditTest, EmptyEditsAreNotRecorded) {
  Set("ab|");
  // With only a caret there is nothing to delete, and replacing it with empty text inserts
  // nothing, so neither call records a step.
  element->DeleteSelection();
  element->ReplaceSelection({});
  EXPECT_EQ(UndoSteps(), 0);
}

struct NewElementCase {
  const char *Name;
  const char *Before;
  // Sets pfBreaksParagraph on the palette item.
  bool BreaksParagraph;
  // True passes the current selection as the place, false passes nullptr.
  bool AtSelection;
  // "<EditTest>" is how State() shows the inserted element.
  const char *After;
};

// A paragraph-breaking element gets its own paragraph, with a break added only on a side that is
// not already a paragraph edge: "ab\n|cd" gives the same result as "ab|cd". Without a place it
// goes at the end in a new paragraph.
const NewElementCase kNewElementCases[] = {
    {"Inline", "ab|cd", false, true, "ab<EditTest>|cd"},
    {"OwnParagraphInsideText", "ab|cd", true, true, "ab\n<EditTest>|\ncd"},
    {"OwnParagraphAtParagraphStart", "ab\n|cd", true, true, "ab\n<EditTest>|\ncd"},
    {"OwnParagraphAtParagraphEnd", "ab|\ncd", true, true, "ab\n<EditTest>|\ncd"},
    {"OwnParagraphReplacingSelection", "a^bc|d", true, true, "a\n<EditTest>|\nd"},
    {"AtTheEndWithoutSelection", "a|b", true, false, "ab\n<EditTest>|"},
};

class TextorNewElement : public TextorEditTest,
                         public ::testing::WithParamInterface<NewElementCase> {};

TEST_P(TextorNewElement, StandsWhereTheCommandAsks) {
  const NewElementCase &c = GetParam();
  Set(QString::fromUtf8(c.Before));
  TNode group;
  TElementPaletteItem item(&group, 0, &TElement_EditTest::StaticClass(), 0, 0, 0,
                           c.BreaksParagraph ? pfBreaksParagraph : 0);
  const TTextRange selection = I().GetSelection();
  element->InsertNewElement(&item, c.AtSelection ? &selection : nullptr);
  EXPECT_EQ(State(), QString::fromUtf8(c.After));
  EXPECT_EQ(UndoSteps(), 1);
  History().Undo();
  // Undo restores the original characters: Before with its caret and anchor marks stripped.
  EXPECT_EQ(Text(), QString::fromUtf8(c.Before).remove('|').remove('^'));
}

INSTANTIATE_TEST_SUITE_P(Table, TextorNewElement, ::testing::ValuesIn(kNewElementCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// Fragments: items joined at the seams, plain text of a fragment.
TEST(TextorFragment, ItemsJoinAtTheSeams) {
  TKnot a(kFragmentName), b(kFragmentName);
  AppendCharsItem(a, "ab", {});
  AppendCharsItem(a, "cd", {});
  AppendCharsItem(a, "ef", "data");
  // "ab" and "cd" carry no data and join; "ef" carries "data" and stays separate: two items.
  EXPECT_EQ(a.SubCount(), 2);
  AppendCharsItem(b, "gh", "data");
  b.AddKnot(kBrItem);
  AppendCharsItem(b, "ij", {});
  // Moves b's items into a, leaving b empty; "gh" joins "ef" because both carry "data", so a ends
  // with four items.
  AppendItems(a, b);
  EXPECT_EQ(b.SubCount(), 0);
  EXPECT_EQ(a.SubCount(), 4);
  // Breaks show as "\r\n" in a fragment's plain text.
  EXPECT_EQ(FragmentPlainText(a), "abcdefgh\r\nij");
  TKnot c(kFragmentName);
  AppendCharsItem(c, "0", {});
  AppendCharsItem(c, "1", {});
  PrependItems(a, c);
  // "0" and "1" join each other and then "ab", so the count stays at four.
  EXPECT_EQ(a.SubCount(), 4);
  EXPECT_EQ(FragmentPlainText(a), "01abcdefgh\r\nij");
  EXPECT_TRUE(IsPlainFragment(a));
  a.AddKnot("Comment");
  // Any item other than text and breaks, here a "Comment" knot, makes the fragment no longer
  // plain.
  EXPECT_FALSE(IsPlainFragment(a));
}

// A random walk of typing, deleting, replacing, pasting, undoing and redoing against a plain
// model of the text: after every step the text and caret agree, and undo goes back exactly
// to the state before each recorded step.
TEST_F(TextorEditTest, RandomEditsAgainstAPlainModel) {
  // A fixed seed makes the walk repeat exactly on every run.
  QRandomGenerator random(20261213);
  Set("|");
  // Popped by undo and pushed by redo, so its size must always equal UndoSteps().
  std::vector<QString> undo;  // the text before each recorded step
  // The text each pending redo should bring back.
  std::vector<QString> redo;
  // Turns the caret's paragraph and offset into an index of Text(), counting each '\n'. In
  // "ab\ncd", paragraph 1 offset 1 gives 3 + 1 = 4.
  auto flatCaret = [&] {
    int paragraph, offset;
    element->Textor.PairOf(I().Caret, paragraph, offset);
    const QString text = Text();
    int flat = 0;
    for (int p = 0; p < paragraph; ++p) flat = int(text.indexOf('\n', flat)) + 1;
    return flat + offset;
  };
  // The inverse of flatCaret, for the caret and for the anchor. In "ab\ncd", index 4 has one '\n'
  // before it, so paragraph 1, and the last '\n' before it is at 2, so offset 4 - 3 = 1.
  auto placeCaret = [&](int flat, int anchorFlat) {
    const QString text = Text();
    auto toPosition = [&](int at) {
      const int paragraph = int(text.left(at).count('\n'));
      const int offset = at == 0 ? 0 : at - (int(text.lastIndexOf('\n', at - 1)) + 1);
      TTextPosition position;
      EXPECT_TRUE(element->Textor.PositionOf(paragraph, offset, position));
      return position;
    };
    I().Select({toPosition(anchorFlat), toPosition(flat)}, false);
  };
  // A space for word breaks, plus two non-ASCII characters.
  const QString alphabet = QStringLiteral("ab cd\u00E9\u4E2D");
  for (int step = 0; step < 400; ++step) {
    const QString before = Text();
    const int stepsBefore = UndoSteps();
    const int n = int(before.size());
    // 0–19 types at the caret, so consecutive typing can merge; 20–34 types at a random place;
    // 35–49 Backspace; 50–59 Delete; 60–71 replaces a random selection; 72–87 undo; 88–99 redo.
    const int choice = random.bounded(100);
    QString expected = before;
    int expectedCaret = -1;
    bool edits = true;
    // Gaps of 100 or 1000 make typing sometimes merge with the previous step and sometimes start a
    // new one.
    Wait(random.bounded(2) ? 100 : 1000);
    if (choice < 35) {
      const int at = choice < 20 ? flatCaret() : int(random.bounded(n + 1));
      placeCaret(at, at);
      const QChar c =
          random.bounded(8) == 0 ? QChar('\r') : alphabet[random.bounded(int(alphabet.size()))];
      Type(c);
      expected.insert(at, c == '\r' ? QChar('\n') : c);
      expectedCaret = at + 1;
    } else if (choice < 50) {
      const int at = int(random.bounded(n + 1));
      placeCaret(at, at);
      Key(Qt::Key_Backspace);
      if (at > 0) {
        expected.remove(at - 1, 1);
        expectedCaret = at - 1;
      } else {
        expectedCaret = 0;
        // Backspace at the very start changes nothing and must record no step.
        edits = false;
      }
    } else if (choice < 60) {
      const int at = int(random.bounded(n + 1));
      placeCaret(at, at);
      Key(Qt::Key_Delete);
      expectedCaret = at;
      if (at < n)
        expected.remove(at, 1);
      else
        edits = false;
    } else if (choice < 72) {
      const int a = int(random.bounded(n + 1)), b = int(random.bounded(n + 1));
      placeCaret(b, a);
      const QString inserted = random.bounded(2) ? QStringLiteral("x\r\ny") : QStringLiteral("z");
      element->ReplaceSelection(inserted);
      const int from = std::min(a, b);
      // For a = 1 and b = 3 in "abcd" with "z", the model gives "azd" with the caret at 2;
      // "x\r\ny" counts as three characters once normalized.
      expected.replace(from, std::abs(a - b), QString(inserted).replace("\r\n", "\n"));
      expectedCaret = from + int(QString(inserted).replace("\r\n", "\n").size());
    } else if (choice < 88) {
      // Undo and redo move steps between the stacks, so the step count check below is skipped.
      edits = false;
      if (History().CanUndo()) {
        History().Undo();
        expected = undo.back();
        undo.pop_back();
        redo.push_back(before);
      }
    } else {
      edits = false;
      if (History().CanRedo()) {
        History().Redo();
        expected = redo.back();
        redo.pop_back();
        undo.push_back(before);
      }
    }
    ASSERT_EQ(Text(), expected) << "step " << step;
    if (expectedCaret >= 0) {
      ASSERT_EQ(flatCaret(), expectedCaret) << "step " << step;
    }
    if (edits) {
      // Any real edit drops the redo steps, and the model drops its own to match.
      redo.clear();
      // A step is pushed only when the count grew. Typing merged into the previous step keeps that
      // step's earlier before-text, which is where its undo must return.
      if (UndoSteps() > stepsBefore) undo.push_back(before);
      ASSERT_EQ(UndoSteps(), int(undo.size())) << "step " << step;
    }
  }
  while (History().CanUndo()) History().Undo();
  // After undoing everything, the text must equal the oldest before-text still on the model's
  // stack.
  EXPECT_EQ(Text(), undo.empty() ? Text() : undo.front());
}

}  // namespace
}  // namespace corvina::test
