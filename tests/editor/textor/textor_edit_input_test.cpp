// SPDX-License-Identifier: MIT
// Mouse, input method, clipboard and painting of an edited text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>

#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/textor/rich_attributes.h"
#include "editor/textor/text_attributes.h"
#include "foundation/knot.h"
#include "model/scheme_saver.h"
#include "textor_edit_fixture.h"

namespace corvina::test {
namespace {

class TextorInput : public TextorEditTest {
 public:
  // The handler stays registered for the fixture's whole life, so every test can read
  // Notifications from its first step on.
  TextorInput() { I().AddNotifyHandler(&NotifyThunk<TextorInput, &TextorInput::OnNotify>, this); }
  ~TextorInput() override {
    // The handler is removed only while element->Interactive is still set, but the link attributes
    // kept by MakeLink are released either way.
    if (element->Interactive)
      I().RemoveNotifyHandler(&NotifyThunk<TextorInput, &TextorInput::OnNotify>, this);
    if (m_link) m_link->Release();
  }

  // Counts every notification by kind. For tinCaret a nonzero P1 marks a move made by the user.
  // For tinFollowLink, P1 carries a TTextPosition pointer, which is turned into a paragraph and
  // offset pair so tests can compare plain numbers.
  void OnNotify(TItfObject *, int Kind, intptr_t P1, intptr_t) {
    ++Notifications[Kind];
    if (Kind == tinCaret) CaretByUser = P1 != 0;
    if (Kind == tinFollowLink) {
      int paragraph, offset;
      element->Textor.PairOf(*reinterpret_cast<const TTextPosition *>(P1), paragraph, offset);
      LinkAt = {paragraph, offset};
    }
  }

  // The point just right of the boundary before Offset in Paragraph, on its row.
  QPoint At(int Paragraph, int Offset, int Dx = 1) {
    TTextPosition position;
    // An offset past the paragraph's end makes PositionOf fail, and that shows up as a test
    // failure here.
    EXPECT_TRUE(element->Textor.PositionOf(Paragraph, Offset, position));
    TRow *row = element->Textor.RowOfPosition(position, true);
    const QRect caret = element->Textor.CaretRect(row, position, 0);
    // The caret rectangle's left edge is the boundary's x. Its vertical middle keeps the point
    // inside the row. Dx = 1 lands just right of the boundary; Dx = 0 gives the boundary itself.
    return QPoint(caret.left() + Dx, (caret.top() + caret.bottom()) / 2);
  }
  // A point inside the character at Offset.
  QPoint Inside(int Paragraph, int Offset) {
    // The midpoint between the boundaries before and after the character. For example, boundaries
    // at x 10 and 18 give 14, so a click there hits the character at Offset and neither neighbour.
    const QPoint a = At(Paragraph, Offset, 0), b = At(Paragraph, Offset + 1, 0);
    return QPoint((a.x() + b.x()) / 2, a.y());
  }
  // The flags go to MouseDown in the order Shift, Triple, Double. So Click(p, false, true) is a
  // triple click and Click(p, false, false, true) a double click.
  void Click(QPoint Point, bool Shift = false, bool Triple = false, bool Double = false) {
    I().MouseDown(Point, true, Shift, Triple, Double);
    I().MouseUp(Point, true);
  }
  // Gives the characters from Offset to Offset + Count of the first paragraph link attributes.
  void MakeLink(int Offset, int Count) {
    TTextAttributes link;
    link.IsLink = 1;
    link.LinkTarget = "http://example.org";
    // The previous reference is released first, so several MakeLink calls in one test hold only
    // the last one.
    if (m_link) m_link->Release();
    m_link = InternRef(link);
    TTextPosition a, b;
    element->Textor.PositionOf(0, Offset, a);
    element->Textor.PositionOf(0, Offset + Count, b);
    // The selection is held across the attribute change. TypingNeverContinuesALinkOrData calls
    // ApplyPendingSelection afterwards, before it reads the editing attributes.
    I().HoldSelection();
    element->Textor.SetRangeAttributes({a, b}, m_link);
  }
  // ReplaceFrom counts from the caret, as in QInputMethodEvent: (-1, 1) replaces the one character
  // before the caret, and (-2, 2) with empty text deletes two.
  void Commit(const QString &Text, int ReplaceFrom = 0, int ReplaceLength = 0) {
    QInputMethodEvent event;
    event.setCommitString(Text, ReplaceFrom, ReplaceLength);
    I().InputMethodEvent(event);
  }

  // std::map's operator[] yields 0 for a kind never sent, so tests can expect zero counts
  // directly.
  std::map<int, int> Notifications;
  bool CaretByUser = false;
  // Stays -1, -1 until a tinFollowLink notification arrives.
  TTextPair LinkAt{-1, -1};

 private:
  // The reference from InternRef, released by the next MakeLink or by the destructor.
  TTextAttributes *m_link = nullptr;
};

// --- Notifications ---

TEST_F(TextorInput, CaretAndSelectionNotifications) {
  Set("ab|cd");
  Notifications.clear();
  Key(Qt::Key_Left);
  EXPECT_EQ(Notifications[tinCaret], 1);
  EXPECT_TRUE(CaretByUser);
  EXPECT_EQ(Notifications[tinSelection], 0);  // from one empty selection to another
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Notifications[tinSelection], 1);
  // The same ends swapped: the caret moves, the selection stays.
  const TTextRange selection = I().GetSelection();
  I().Select(selection, true);
  // Three caret notifications: Left, Shift+Right and Select each sent one. Only Select's is not
  // marked as a user move, so CaretByUser turns false.
  EXPECT_EQ(Notifications[tinCaret], 3);
  EXPECT_FALSE(CaretByUser);
  EXPECT_EQ(Notifications[tinSelection], 1);
  // A move that changes nothing notifies nothing.
  I().Select(selection, true);
  EXPECT_EQ(Notifications[tinCaret], 3);
}

TEST_F(TextorInput, TypingAttributesLastUntilTheCaretMoves) {
  Set("ab|cd");
  TRichTextAttributes bold;
  bold.Style = fsBold;
  TTextAttributes *shared = InternRef(bold);
  // While typing attributes are set, EditingAttributes returns them.
  I().SetTypingAttributes(shared);
  EXPECT_EQ(I().EditingAttributes(), shared);
  Type('x');
  // Typing clears TypingAttributes, yet the typed character keeps the shared attributes.
  EXPECT_EQ(I().TypingAttributes, nullptr);
  TTextPosition typed;
  element->Textor.PositionOf(0, 2, typed);
  ASSERT_NE(typed.Portion, nullptr);
  EXPECT_EQ(typed.Portion->Attributes, shared);
  // Typing goes on with the run just typed, as one step.
  EXPECT_EQ(I().EditingAttributes(), shared);
  Type('y');
  // Two characters typed in a row make one undo step.
  EXPECT_EQ(UndoSteps(), 1);
  TTextPosition second;
  element->Textor.PositionOf(0, 3, second);
  EXPECT_EQ(second.Portion->Attributes, shared);
  // At a paragraph's start, the run there.
  Key(Qt::Key_Home);
  EXPECT_EQ(I().EditingAttributes(), nullptr);
  History().Clear();
  shared->Release();
}

// A link or a run's Data stays with its run: typing next to it, or Enter after it, takes
// the paragraph's attributes; explicit typing attributes still count.
TEST_F(TextorInput, TypingNeverContinuesALinkOrData) {
  Set("ab|cd");
  TTextAttributes data;
  data.Data = "d";
  TTextAttributes *withData = InternRef(data);
  // Makes "ab" a link; the caret at offset 2 sits just after it.
  MakeLink(0, 2);
  I().ApplyPendingSelection();
  EXPECT_EQ(I().EditingAttributes(), nullptr);
  Type('x');
  TTextPosition typed;
  element->Textor.PositionOf(0, 2, typed);
  EXPECT_EQ(typed.Portion->Attributes, nullptr);
  // After "abx|cd", Enter gives a paragraph 1 holding "cd", whose attributes are null, not the
  // link's.
  Type('\r');
  EXPECT_EQ(element->Textor.ParagraphAt(1)->TextAttributes(), nullptr);
  // Inside a run with Data, as well.
  TTextPosition a, b;
  element->Textor.PositionOf(1, 0, a);
  element->Textor.PositionOf(1, 2, b);
  I().HoldSelection();
  element->Textor.SetRangeAttributes({a, b}, withData);
  I().ApplyPendingSelection();
  element->Textor.PositionOf(1, 1, a);
  // Offset 1 of "cd" is inside the run with Data, yet no attributes are offered for typing there.
  I().SetCaret(a);
  EXPECT_EQ(I().EditingAttributes(), nullptr);
  I().SetTypingAttributes(withData);
  EXPECT_EQ(I().EditingAttributes(), withData);
  History().Clear();
  withData->Release();
}

// --- Mouse ---

TEST_F(TextorInput, ClickPlacesTheCaretAndHoldsTheMouseMode) {
  Set("hello world|");
  I().MouseDown(At(0, 3), true, false, false, false);
  EXPECT_EQ(State(), "hel|lo world");
  // MouseMode is 1 while the button is held. Press and release each send tinMouseMode, which gives
  // the count of 2 below.
  EXPECT_EQ(I().MouseMode, 1);
  EXPECT_EQ(Notifications[tinMouseMode], 1);
  // Keys do nothing while the button is held.
  EXPECT_FALSE(KeyConsumed(Qt::Key_Left));
  I().MouseUp(At(0, 3), true);
  EXPECT_EQ(I().MouseMode, 0);
  EXPECT_EQ(Notifications[tinMouseMode], 2);
}

TEST_F(TextorInput, ClickRoundsToTheNearerBoundary) {
  Set("hello|");
  const QPoint left = At(0, 1, 0), right = At(0, 2, 0);
  // One pixel right of boundary 1 rounds to offset 1, and one pixel left of boundary 2 rounds to
  // offset 2.
  Click(QPoint(left.x() + 1, left.y()));
  EXPECT_EQ(State(), "h|ello");
  Click(QPoint(right.x() - 1, right.y()));
  EXPECT_EQ(State(), "he|llo");
}

TEST_F(TextorInput, ClicksBesideAndBelowTheText) {
  Set("ab\ncd|");
  // Left of the row gives the paragraph's start, far right of it gives its end, and below every
  // row gives the text's end.
  Click(QPoint(-20, At(0, 0).y()));
  EXPECT_EQ(State(), "|ab\ncd");
  Click(QPoint(500, At(0, 0).y()));
  EXPECT_EQ(State(), "ab|\ncd");
  Click(QPoint(500, 1000));
  EXPECT_EQ(State(), "ab\ncd|");
}

TEST_F(TextorInput, ShiftClickExtendsTheSelection) {
  Set("hello world");
  Click(At(0, 2));
  // The first click's caret at offset 2 stays the anchor for each Shift click. Going back to
  // offset 1 puts the caret before the anchor.
  Click(At(0, 7), true);
  EXPECT_EQ(State(), "he^llo w|orld");
  Click(At(0, 1), true);
  EXPECT_EQ(State(), "h|e^llo world");
}

TEST_F(TextorInput, DraggingSelectsAcrossParagraphs) {
  Set("hello\nworld");
  I().MouseDown(At(0, 1), true, false, false, false);
  I().MouseMove(At(0, 4));
  EXPECT_EQ(State(), "h^ell|o\nworld");
  I().MouseMove(At(1, 2));
  EXPECT_EQ(State(), "h^ello\nwo|rld");
  // A point left of the row puts the caret at the paragraph's start, while the anchor stays at
  // offset 1.
  I().MouseMove(QPoint(-5, At(0, 0).y()));
  EXPECT_EQ(State(), "|h^ello\nworld");
  I().MouseUp(At(0, 0), true);
  // Moving without the button changes nothing.
  I().MouseMove(At(1, 3));
  EXPECT_EQ(State(), "|h^ello\nworld");
}

TEST_F(TextorInput, DoubleClickSelectsTheWordAndTheSpacesAfterIt) {
  Set("say hello  world|");
  // Offset 6 is the first "l" of "hello". The selection runs from 4 to 11, taking both spaces up
  // to "world".
  Click(Inside(0, 6), false, false, true);
  EXPECT_EQ(State(), "say ^hello  |world");
  // On the spaces: they belong to the word before them.
  Click(Inside(0, 10), false, false, true);
  EXPECT_EQ(State(), "say ^hello  |world");
  // Offset 14 is inside "world", which runs to the end with no space after it.
  Click(Inside(0, 14), false, false, true);
  EXPECT_EQ(State(), "say hello  ^world|");
  EXPECT_EQ(I().MouseMode, 0);
}

TEST_F(TextorInput, TripleClickSelectsTheParagraphWithItsEnd) {
  Set("ab\ncd\nef|");
  // The selection takes paragraph 1's end, so the caret stands at the start of paragraph 2. The
  // last paragraph has no end, so selecting it stops at the text's end.
  Click(Inside(1, 0), false, true);
  EXPECT_EQ(State(), "ab\n^cd\n|ef");
  Click(Inside(2, 1), false, true);
  EXPECT_EQ(State(), "ab\ncd\n^ef|");
}

TEST_F(TextorInput, TheCursorFollowsTheOptionsAndLinks) {
  Set("see http://x here|");
  MakeLink(4, 8);
  I().MouseMove(Inside(0, 1));
  EXPECT_EQ(I().CursorKind, tckContainerText);
  I().MouseMove(Inside(0, 6));
  EXPECT_EQ(I().CursorKind, tckLink);
  EXPECT_EQ(TextorCursorNumber(I().CursorKind), crSystemHand);
  I().MouseMove(Inside(0, 14));
  EXPECT_EQ(I().CursorKind, tckContainerText);
  // Each of the three moves is expected to notify, the first one included.
  EXPECT_EQ(Notifications[tinCursorKind], 3);
}

TEST(TextorCursors, KindsFollowTheOptions) {
  TEditTestTextor textor;
  TTextorInteractive interactive(&textor);
  const struct {
    uint16_t Options;
    int Kind;
    int Cursor;
  } cases[] = {
      {0, tckField, crTextorFieldBeam},
      {tioRich, tckFieldElements, crTextorFieldElementsBeam},
      {tioDropDown | tioRich | tioMultiLine, tckFieldDropDown, crTextorFieldDropDownBeam},
      {tioMultiLine, tckContainer, crTextorContainerBeam},
      {tioMultiLine | tioTyping, tckContainerText, crTextorContainerTextBeam},
  };
  // Each row sets the options directly and checks the ordinary cursor kind and the cursor number
  // that kind maps to.
  for (const auto &c : cases) {
    interactive.Options = c.Options;
    EXPECT_EQ(interactive.OrdinaryCursorKind(), c.Kind) << c.Options;
    EXPECT_EQ(TextorCursorNumber(c.Kind), c.Cursor);
    // Each of the program's cursors is loaded from its image, with its hot spot.
    EXPECT_EQ(TextorCursor(c.Cursor).shape(), Qt::BitmapCursor);
  }
  // Only the field beam's hot spot is checked by value.
  EXPECT_EQ(TextorCursor(crTextorFieldBeam).hotSpot(), QPoint(8, 12));
  // A cursor number outside the known ones gives the arrow cursor.
  EXPECT_EQ(TextorCursor(999).shape(), Qt::ArrowCursor);
}

TEST_F(TextorInput, LinksAreFollowedByDoubleClickAndCtrlEnter) {
  Set("see http://x here|");
  MakeLink(4, 8);
  // With tioLinkOnDoubleClick in the fixture's options, a double click on the link follows it.
  // LinkAt reports the clicked offset 6, and nothing is left selected.
  Click(Inside(0, 6), false, false, true);
  EXPECT_EQ(Notifications[tinFollowLink], 1);
  EXPECT_EQ(LinkAt, (TTextPair{0, 6}));
  EXPECT_FALSE(I().HasSelection());
  // Ctrl+Enter with the caret on the link or just after it.
  Set("see http://x| here");
  MakeLink(4, 8);
  // The caret at offset 12 sits just after the link, and Ctrl+Enter still follows it.
  EXPECT_TRUE(KeyConsumed(Qt::Key_Return, Qt::ControlModifier));
  EXPECT_EQ(Notifications[tinFollowLink], 2);
  Set("see| http://x here");
  MakeLink(4, 8);
  // At offset 3 the caret stands before the space ahead of the link, so Ctrl+Enter is not
  // consumed.
  EXPECT_FALSE(KeyConsumed(Qt::Key_Return, Qt::ControlModifier));
  // Without the option a double click selects the link's word.
  I().Options &= ~tioLinkOnDoubleClick;
  Click(Inside(0, 5), false, false, true);
  EXPECT_EQ(Notifications[tinFollowLink], 2);
  EXPECT_TRUE(I().HasSelection());
}

// --- Input method ---

TEST_F(TextorInput, CommittedTextTypesLikeKeys) {
  Set("a|");
  // The commit, the typed key and the second commit all join one undo step, and one Undo takes
  // them all back.
  Commit(QStringLiteral("\u00E9"));
  Type('b');
  Commit(QStringLiteral("\u4E2D\u6587"));
  EXPECT_EQ(State(), "a\u00E9b\u4E2D\u6587|");
  EXPECT_EQ(UndoSteps(), 1);
  History().Undo();
  EXPECT_EQ(State(), "a|");
}

TEST_F(TextorInput, CommittedTextReplacesTheSelection) {
  Set("^ab|c");
  // The commit replaces the selected "ab" as a typed character would.
  Commit(QStringLiteral("\u00FC"));
  EXPECT_EQ(State(), "\u00FC|c");
}

TEST_F(TextorInput, CommitMayReplaceTextBeforeTheCaret) {
  Set("ab|c");
  Commit(QStringLiteral("\u00DF"), -1, 1);
  EXPECT_EQ(State(), "a\u00DF|c");
  Set("ab|c");
  Commit({}, -2, 2);
  EXPECT_EQ(State(), "|c");
}

TEST_F(TextorInput, PreeditAloneAndControlCharactersChangeNothing) {
  Set("a|");
  // A preedit event alone and a commit of control characters leave the text unchanged and record
  // no undo step.
  QInputMethodEvent preedit(QStringLiteral("n"), {});
  I().InputMethodEvent(preedit);
  Commit(QStringLiteral("\x01\x02"));
  EXPECT_EQ(State(), "a|");
  EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(TextorInput, ComposedTextIsShownAtTheCaretUntilCommitted) {
  Set("ab|cd");
  TSheetSettings settings{nullptr};
  TSheetCanvas canvas{settings};
  auto paint = [&] {
    // The canvas is 120 pixels wide and as tall as the content; the same paint runs before and
    // during composing.
    canvas.BeginPaint(QRect(0, 0, 120, element->Textor.ContentHeight()));
    I().Paint(canvas, true, 0);
    return canvas.EndPaint();
  };
  const QImage plain = paint();
  QInputMethodEvent composing(QStringLiteral("你h"), {});
  I().InputMethodEvent(composing);
  EXPECT_EQ(I().PreeditText, QStringLiteral("你h"));
  EXPECT_EQ(Notifications[tinPreedit], 1);
  // The composed text shows only in painting and PreeditText; the document's text is still "abcd".
  EXPECT_EQ(Text(), "abcd");
  const QImage shown = paint();
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  // The image is saved to the test output directory so it can be looked at.
  ASSERT_TRUE(shown.save(QDir(CORVINA_TEST_OUTPUT).filePath("textor_preedit.png")));
  // Left of the caret nothing changes; at the caret the composed text stands.
  const int caretX = At(0, 2, 0).x();
  int changedLeft = 0, changedRight = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (plain.pixel(x, y) != shown.pixel(x, y)) ++(x < caretX ? changedLeft : changedRight);
  EXPECT_EQ(changedLeft, 0);
  EXPECT_GT(changedRight, 10);
  // The input method's window stands at the caret, not after the composed text.
  EXPECT_EQ(I().InputMethodQuery(Qt::ImCursorRectangle).toRect().left(), I().CaretRect().left());
  Commit(QStringLiteral("你"));
  EXPECT_TRUE(I().PreeditText.isEmpty());
  EXPECT_EQ(Notifications[tinPreedit], 2);
  EXPECT_EQ(State(), "ab你|cd");
}

TEST_F(TextorInput, ReadOnlyTextRefusesCommits) {
  Set("a|");
  // Read-only refuses the commit and also tells the input method it is disabled.
  element->ReadOnly = true;
  Commit(QStringLiteral("x"));
  EXPECT_EQ(State(), "a|");
  EXPECT_FALSE(I().InputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(TextorInput, TheInputMethodIsToldWhereTheCaretIs) {
  Set("ab\nc^d|e");
  EXPECT_TRUE(I().InputMethodQuery(Qt::ImEnabled).toBool());
  const QRect caret = I().InputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_EQ(caret, I().CaretRect());
  EXPECT_EQ(caret.left(), At(1, 2, 0).x());
  EXPECT_EQ(caret.top(), element->Textor.RowOfPosition(I().Caret, true)->Top());
  // Only the caret's paragraph "cde" is reported. Positions count within it: the caret at 2 and
  // the anchor at 1 surround "d".
  EXPECT_EQ(I().InputMethodQuery(Qt::ImSurroundingText).toString(), "cde");
  EXPECT_EQ(I().InputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
  EXPECT_EQ(I().InputMethodQuery(Qt::ImAnchorPosition).toInt(), 1);
  EXPECT_EQ(I().InputMethodQuery(Qt::ImCurrentSelection).toString(), "d");
}

// --- Clipboard ---

class TextorClipboard : public TextorInput {
 public:
  // Read and write the system clipboard's plain text.
  QString Clip() { return QGuiApplication::clipboard()->text(); }
  void SetClip(const QString &Text) { QGuiApplication::clipboard()->setText(Text); }
};

TEST_F(TextorClipboard, CopyPutsPlainText) {
  Set("a^b\nc|d");
  element->Copy();
  // The paragraph break comes out as "\r\n". Copy also closes the drop-down once.
  EXPECT_EQ(Clip(), "b\r\nc");
  EXPECT_EQ(element->DropDownCloses, 1);
  // The clipboard is emptied first, so the next check cannot pass on Copy's earlier result.
  SetClip({});
  element->CopyText();
  EXPECT_EQ(Clip(), "b\r\nc");
}

TEST_F(TextorClipboard, PastedTextBecomesParagraphsInOneStep) {
  Set("a|b");
  // Both "\r\n" and "\n" become paragraph breaks, all pasted as one undo step.
  SetClip("x\r\ny\nz");
  EXPECT_TRUE(element->Paste());
  EXPECT_EQ(State(), "ax\ny\nz|b");
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(element->DropDownCloses, 1);
  History().Undo();
  EXPECT_EQ(State(), "a|b");
}

TEST_F(TextorClipboard, PastedTextStaysOneLineInASingleLineText) {
  // With LineBreaks off, the pasted "\r\n" stays inside the single paragraph.
  element->Textor.LineBreaks = false;
  Set("a|b");
  SetClip("x\r\ny");
  EXPECT_TRUE(element->Paste());
  EXPECT_EQ(element->Textor.GetText(), "ax\r\nyb");
  EXPECT_EQ(element->Textor.ParagraphCount(), 1);
}

// A fragment with a header, "one", a break, "two" and a Comment item, saved as text.
QString FragmentText() {
  TKnot fragment(kFragmentName);
  TSchemeSaver saver(fmCopy, foAbsolutePaths, &fragment);
  saver.WriteHeader();
  AppendCharsItem(fragment, "one", {});
  fragment.AddKnot(kBrItem);
  AppendCharsItem(fragment, "two", {});
  fragment.AddKnot("Comment")->WriteString("Value", "note");
  return fragment.SaveToText();
}

TEST_F(TextorClipboard, AFragmentPastesAsItsPlainTextIntoAPlainText) {
  Set("|");
  SetClip(FragmentText());
  EXPECT_TRUE(element->Paste());
  // A plain text gets a fragment with a non-text item as its saved text, with "\r\n" made "\n".
  EXPECT_EQ(Text(), FragmentText().replace("\r\n", "\n"));
  // A fragment of text only gives its text.
  Set("|");
  TKnot plain(kFragmentName);
  AppendCharsItem(plain, "one", {});
  plain.AddKnot(kBrItem);
  AppendCharsItem(plain, "two", {});
  SetClip(plain.SaveToText());
  EXPECT_TRUE(element->Paste());
  EXPECT_EQ(Text(), "one\ntwo");
}

TEST_F(TextorClipboard, AFragmentPastesAsContentIntoARichText) {
  element->Rich = true;
  Set("a|b");
  SetClip(FragmentText());
  EXPECT_TRUE(element->Paste());
  // In a rich text the Comment item comes in as content, shown as "<Comment>", in one undo step.
  EXPECT_EQ(State(), "aone\ntwo<Comment>|b");
  EXPECT_EQ(UndoSteps(), 1);
  History().Undo();
  EXPECT_EQ(State(), "a|b");
}

TEST_F(TextorClipboard, ADamagedFragmentInPlainTextPastesAsTheTextItIs) {
  element->Rich = true;
  Set("a|b");
  QString cut = FragmentText();
  // Cut two characters into "note", the text no longer reads as a fragment and is pasted as it
  // stands.
  cut.truncate(cut.indexOf("note") + 2);
  SetClip(cut);
  EXPECT_TRUE(element->Paste());
  EXPECT_EQ(State(), "a" + cut.replace("\r\n", "\n") + "|b");
}

TEST_F(TextorClipboard, ATextWithoutTypedInputRefusesText) {
  element->TypedInput = false;
  Set("a|b");
  SetClip("x");
  // Without TypedInput, paste is refused, including from an empty clipboard, and the drop-down is
  // not closed.
  EXPECT_FALSE(element->Paste());
  EXPECT_EQ(State(), "a|b");
  EXPECT_EQ(element->DropDownCloses, 0);
  SetClip({});
  EXPECT_FALSE(element->Paste());
}

// --- Painting ---

TEST_F(TextorInput, PaintsTheSelectionHighlighted) {
  Set("Hello ^world|\nsecond");
  TSheetSettings settings{nullptr};
  TSheetCanvas canvas{settings};
  // 20 pixels wider than the content, so the row beyond the text is also checked.
  const int width = element->Textor.ContentWidth() + 20, height = element->Textor.ContentHeight();
  canvas.BeginPaint(QRect(0, 0, width, height));
  I().Paint(canvas, true, 0);
  const QImage image = canvas.EndPaint();
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  ASSERT_TRUE(image.save(QDir(CORVINA_TEST_OUTPUT).filePath("textor_selection.png")));
  // The highlight is blended over the window: a bluish pixel; text and window are grey.
  auto highlighted = [&](int X, int Y) {
    const QRgb p = image.pixel(X, Y);
    // Blue more than 30 above red counts as highlight, since text and window are grey.
    return qBlue(p) > qRed(p) + 30;
  };
  // "^world|" covers offsets 6 to 11. The column just left of the selection's start is skipped
  // from the outside count.
  const int selectedFrom = At(0, 6, 0).x(), selectedTo = At(0, 11, 0).x();
  const int y = At(0, 0).y();
  int inside = 0, outside = 0;
  for (int x = 0; x < width; ++x) {
    if (x >= selectedFrom && x < selectedTo)
      inside += highlighted(x, y);
    else if (x < selectedFrom - 1)
      outside += highlighted(x, y);
  }
  // At least a third of the selected width must show as highlighted.
  EXPECT_GT(inside, (selectedTo - selectedFrom) / 3);
  EXPECT_EQ(outside, 0);
  // The second paragraph is not selected.
  const int y2 = At(1, 0).y();
  for (int x = 0; x < width; ++x) EXPECT_FALSE(highlighted(x, y2)) << x;
}

}  // namespace
}  // namespace corvina::test
