// SPDX-License-Identifier: MIT
// Keys of text editing: movement, selection, deleting and typing, as a table of cases.
#include <gtest/gtest.h>

#include "textor_edit_fixture.h"

namespace corvina::test {
namespace {

// Short names for the modifier sets used in the tables below.
constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

struct KeyCase {
  const char *Name;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  // "|" is the caret and "^" the anchor. With no "^" there is no selection, and a caret on the
  // anchor shows no "^" at all.
  const char *Before;  // "|" caret, "^" anchor, "\n" paragraph end
  const char *After;
  // Whether the key handler reports the key as handled. In every row with false, After equals
  // Before.
  bool Consumed;
};

// For example, "LeftFromSelectionMovesTheCaret" moves the caret from 3 to 2 and drops the
// selection rather than jumping to its start. "ShiftLeftKeepsTheAnchor" lands the caret on the
// anchor, leaving no selection. Return is never consumed as a key; Enter is typed as '\r' instead.
const KeyCase kKeyCases[] = {
    {"Left", Qt::Key_Left, kNone, "ab|c", "a|bc", true},
    {"LeftAtStartGoesOn", Qt::Key_Left, kNone, "|abc", "|abc", false},
    {"LeftCrossesParagraphEnd", Qt::Key_Left, kNone, "ab\n|cd", "ab|\ncd", true},
    {"LeftFromSelectionMovesTheCaret", Qt::Key_Left, kNone, "a^bc|d", "ab|cd", true},
    {"ShiftLeftExtends", Qt::Key_Left, kShift, "ab|c", "a|b^c", true},
    {"ShiftLeftKeepsTheAnchor", Qt::Key_Left, kShift, "a^b|c", "a|bc", true},
    {"ShiftLeftAtStartGoesOn", Qt::Key_Left, kShift, "|abc", "|abc", false},
    {"Right", Qt::Key_Right, kNone, "a|bc", "ab|c", true},
    {"RightAtEndGoesOn", Qt::Key_Right, kNone, "abc|", "abc|", false},
    {"RightCrossesParagraphEnd", Qt::Key_Right, kNone, "ab|\ncd", "ab\n|cd", true},
    {"ShiftRightExtendsOverParagraphEnd", Qt::Key_Right, kShift, "ab|\ncd", "ab^\n|cd", true},
    {"CtrlRightToNextWord", Qt::Key_Right, kCtrl, "|ab  cd", "ab  |cd", true},
    {"CtrlRightToTheEnd", Qt::Key_Right, kCtrl, "ab |cd", "ab cd|", true},
    {"CtrlRightAtParagraphEndSteps", Qt::Key_Right, kCtrl, "ab|\ncd", "ab\n|cd", true},
    {"CtrlRightAtEndGoesOn", Qt::Key_Right, kCtrl, "ab|", "ab|", false},
    {"CtrlLeftToWordStart", Qt::Key_Left, kCtrl, "ab cd|", "ab |cd", true},
    {"CtrlLeftOverSpaces", Qt::Key_Left, kCtrl, "ab  |cd", "|ab  cd", true},
    {"CtrlLeftCrossesParagraphEnd", Qt::Key_Left, kCtrl, "ab\n|cd", "|ab\ncd", true},
    {"CtrlShiftLeftSelectsWord", Qt::Key_Left, kCtrlShift, "ab cd|", "ab |cd^", true},
    {"CtrlShiftRightSelectsWord", Qt::Key_Right, kCtrlShift, "|ab cd", "^ab |cd", true},
    {"HomeToRowStart", Qt::Key_Home, kNone, "ab\ncd|e", "ab\n|cde", true},
    {"HomeAtRowStartGoesOn", Qt::Key_Home, kNone, "ab\n|cd", "ab\n|cd", false},
    {"EndToRowEnd", Qt::Key_End, kNone, "a|b\ncd", "ab|\ncd", true},
    {"ShiftEndSelects", Qt::Key_End, kShift, "a|bc", "a^bc|", true},
    {"ShiftHomeSelects", Qt::Key_Home, kShift, "ab|c", "|ab^c", true},
    {"CtrlHomeToTextStart", Qt::Key_Home, kCtrl, "ab\ncd|e", "|ab\ncde", true},
    {"CtrlEndToTextEnd", Qt::Key_End, kCtrl, "a|b\ncde", "ab\ncde|", true},
    {"CtrlShiftEndSelectsToTextEnd", Qt::Key_End, kCtrlShift, "a|b\ncd", "a^b\ncd|", true},
    {"Up", Qt::Key_Up, kNone, "ab\na|b", "a|b\nab", true},
    {"UpOnFirstRowGoesOn", Qt::Key_Up, kNone, "a|b\nab", "a|b\nab", false},
    {"Down", Qt::Key_Down, kNone, "a|b\nab", "ab\na|b", true},
    {"DownToShorterRowEnd", Qt::Key_Down, kNone, "abc|\na", "abc\na|", true},
    {"DownOnLastRowGoesOn", Qt::Key_Down, kNone, "ab\na|b", "ab\na|b", false},
    {"ShiftDownSelects", Qt::Key_Down, kShift, "a|b\nab", "a^b\na|b", true},
    {"CtrlUpGoesOn", Qt::Key_Up, kCtrl, "ab\na|b", "ab\na|b", false},
    {"PageDownToLastRow", Qt::Key_PageDown, kNone, "a|b\nab\nab", "ab\nab\na|b", true},
    {"PageUpToFirstRow", Qt::Key_PageUp, kNone, "ab\nab\na|b", "a|b\nab\nab", true},
    {"PageUpOnFirstRowGoesOn", Qt::Key_PageUp, kNone, "a|b\nab", "a|b\nab", false},
    {"ShiftPageDownSelects", Qt::Key_PageDown, kShift, "a|b\nab", "a^b\na|b", true},
    {"CtrlASelectsAll", Qt::Key_A, kCtrl, "a|b\ncd", "^ab\ncd|", true},
    {"PlainAIsNoKey", Qt::Key_A, kNone, "a|b", "a|b", false},
    {"Backspace", Qt::Key_Backspace, kNone, "ab|c", "a|c", true},
    {"BackspaceJoinsParagraphs", Qt::Key_Backspace, kNone, "ab\n|cd", "ab|cd", true},
    {"BackspaceDeletesSelection", Qt::Key_Backspace, kNone, "a^bc|d", "a|d", true},
    {"BackspaceAtStartGoesOn", Qt::Key_Backspace, kNone, "|ab", "|ab", false},
    {"CtrlBackspaceAsBackspace", Qt::Key_Backspace, kCtrl, "ab|c", "a|c", true},
    {"Delete", Qt::Key_Delete, kNone, "a|bc", "a|c", true},
    {"DeleteJoinsParagraphs", Qt::Key_Delete, kNone, "ab|\ncd", "ab|cd", true},
    {"DeleteSelectionAcrossParagraphs", Qt::Key_Delete, kNone, "a^b\nc|d", "a|d", true},
    {"DeleteAtEndGoesOn", Qt::Key_Delete, kNone, "ab|", "ab|", false},
    {"EnterIsTypedNotPressed", Qt::Key_Return, kNone, "a|b", "a|b", false},
    {"CtrlEnterWithoutLinkGoesOn", Qt::Key_Return, kCtrl, "a|b", "a|b", false},
};

class TextorKeys : public TextorEditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TextorKeys, MoveSelectOrDelete) {
  // Each row starts from its own Before state, checks the consumed flag, then the whole state
  // after.
  const KeyCase &c = GetParam();
  Set(QString::fromUtf8(c.Before));
  EXPECT_EQ(KeyConsumed(c.Key, c.Modifiers), c.Consumed);
  EXPECT_EQ(State(), QString::fromUtf8(c.After));
}

// Each row is reported under its Name. gtest takes only letters, digits and underscores in these
// names, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Table, TextorKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

struct TypeCase {
  const char *Name;
  // The character as typed; '\r' stands for Enter.
  char16_t Char;
  Qt::KeyboardModifiers Modifiers;
  // Copied into the textor before the state is set, allowing or refusing '\r' and '\t'.
  bool LineBreaks;
  bool Tabs;
  const char *Before;
  const char *After;
  bool Consumed;
};

// Enter breaks a paragraph only with LineBreaks, and Tab is typed only with Tabs. Any Ctrl
// combination and control characters are refused, while the no-break space is typed.
const TypeCase kTypeCases[] = {
    {"Letter", u'x', kNone, true, false, "a|b", "ax|b", true},
    {"ShiftedLetter", u'X', kShift, true, false, "a|b", "aX|b", true},
    {"NonLatin", u'ж', kNone, true, false, "a|b", "aж|b", true},
    {"ReplacesSelection", u'x', kNone, true, false, "^ab|c", "x|c", true},
    {"ReplacesBackwardSelection", u'x', kNone, true, false, "|ab^c", "x|c", true},
    {"EnterBreaksParagraph", u'\r', kNone, true, false, "a|b", "a\n|b", true},
    {"EnterInSingleLineTypesNothing", u'\r', kNone, false, false, "a|b", "a|b", false},
    {"CtrlEnterTypesNothing", u'\r', kCtrl, true, false, "a|b", "a|b", false},
    {"TabWhereTabsAreAccepted", u'\t', kNone, true, true, "a|b", "a\t|b", true},
    {"TabElsewhereTypesNothing", u'\t', kNone, true, false, "a|b", "a|b", false},
    {"CtrlTabTypesNothing", u'\t', kCtrl, true, true, "a|b", "a|b", false},
    {"CtrlLetterTypesNothing", u'x', kCtrl, true, false, "a|b", "a|b", false},
    {"ControlCharacterTypesNothing", u'\x01', kNone, true, false, "a|b", "a|b", false},
    {"NoBreakSpace", u'\u00A0', kNone, true, false, "a|b", "a\u00A0|b", true},
};

class TextorTyping : public TextorEditTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TextorTyping, TypesOrRefuses) {
  const TypeCase &c = GetParam();
  element->Textor.LineBreaks = c.LineBreaks;
  element->Textor.Tabs = c.Tabs;
  Set(QString::fromUtf8(c.Before));
  EXPECT_EQ(Type(QChar(c.Char), c.Modifiers), c.Consumed);
  EXPECT_EQ(State(), QString::fromUtf8(c.After));
  // A typed character makes exactly one undo step; a refused one makes none.
  EXPECT_EQ(UndoSteps(), c.Consumed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TextorTyping, ::testing::ValuesIn(kTypeCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(TextorEditTest, ReadOnlyTextRefusesTypingAndDeletingButMoves) {
  Set("ab|c");
  // Read-only refuses typing, Backspace and Delete, records no undo step, yet Left still moves the
  // caret.
  element->ReadOnly = true;
  EXPECT_FALSE(Type('x'));
  EXPECT_FALSE(KeyConsumed(Qt::Key_Backspace));
  EXPECT_FALSE(KeyConsumed(Qt::Key_Delete));
  EXPECT_TRUE(KeyConsumed(Qt::Key_Left));
  EXPECT_EQ(State(), "a|bc");
  EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(TextorEditTest, UpAndDownKeepTheColumnOverShortRows) {
  Set("abcd|\na\nabcd");
  // From column 4 the caret goes to the end of the short row "a", then back to column 4 on the
  // third row. Up twice returns the same way.
  Key(Qt::Key_Down);
  EXPECT_EQ(State(), "abcd\na|\nabcd");
  Key(Qt::Key_Down);
  EXPECT_EQ(State(), "abcd\na\nabcd|");
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  EXPECT_EQ(State(), "abcd|\na\nabcd");
  // Another key forgets the column.
  Key(Qt::Key_Down);
  Key(Qt::Key_Left);
  Key(Qt::Key_Down);
  // After Down the caret is at "a|". Left moves it to column 0, and the next Down uses column 0,
  // not 4.
  EXPECT_EQ(State(), "abcd\na\n|abcd");
}

TEST_F(TextorEditTest, PageKeysMoveByThePageHeight) {
  Set("a|b\nab\nab\nab\nab");
  TRow *first = element->Textor.FirstRow();
  // Two rows per page, so each page key moves two rows: row 0 to 2 to 4, then back to 2.
  I().PageHeight = first->Height() * 2;
  Key(Qt::Key_PageDown);
  EXPECT_EQ(State(), "ab\nab\na|b\nab\nab");
  Key(Qt::Key_PageDown);
  EXPECT_EQ(State(), "ab\nab\nab\nab\na|b");
  Key(Qt::Key_PageUp);
  EXPECT_EQ(State(), "ab\nab\na|b\nab\nab");
}

// A wrapped paragraph: Home and End work on the caret's row, and End leaves the caret at the
// end of its row rather than at the start of the next.
TEST_F(TextorEditTest, HomeAndEndOnWrappedRows) {
  Set("|aaaa bbbb cccc");
  const int width = element->Textor.FirstRow()->Width;
  // Half the unwrapped row's width forces the paragraph to wrap, and UpdateCaretRow makes the
  // caret's row follow the new layout.
  element->Textor.Width = width / 2;
  element->Textor.Invalidate();
  I().UpdateCaretRow();
  ASSERT_NE(element->Textor.FirstRow()->NextRow(), nullptr);
  Key(Qt::Key_End);
  TRow *firstRow = element->Textor.FirstRow();
  EXPECT_EQ(I().CaretRow, firstRow);
  // The first row's end may share its position with the second row's start. CaretRow and the
  // caret's top are what show the caret stays on the first row.
  EXPECT_TRUE(I().Caret == firstRow->GetEnd());
  const QRect endCaret = I().CaretRect();
  EXPECT_EQ(endCaret.top(), firstRow->Top());
  // A new layout makes new rows; the caret stays at the end of the first.
  element->Textor.Invalidate();
  firstRow = element->Textor.FirstRow();
  EXPECT_EQ(I().CaretRow, firstRow);
  EXPECT_EQ(I().CaretRect(), endCaret);
  Key(Qt::Key_Home);
  EXPECT_EQ(State(), "|aaaa bbbb cccc");
  Key(Qt::Key_Down);
  EXPECT_EQ(I().CaretRow, firstRow->NextRow());
  Key(Qt::Key_Home);
  // On the second row, Home goes to that row's start, not the paragraph's.
  EXPECT_TRUE(I().Caret == firstRow->NextRow()->GetStart());
  EXPECT_EQ(I().CaretRow, firstRow->NextRow());
}

}  // namespace
}  // namespace corvina::test
