// SPDX-License-Identifier: MIT
// Tests of the sheet: arrow navigation through texts, find and replace, view state, timers,
// notifications.
#include <gtest/gtest.h>

#include <QStringList>

#include "editor/canvas/beep.h"
#include "editor/sheet/find_data.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/scheme_operations.h"
#include "visual_test_kinds.h"

namespace corvina {

// A one-line text with a caret and a selection: arrows move the caret inside it and pass
// out at its ends; it searches its text and replaces its selection as an undoable edit.
class TElement_SheetTestText : public TVisualElement {
  CORVINA_ELEMENT(TElement_SheetTestText)
 public:
  // Without the focusable option the sheet's arrow navigation and find would pass this element
  // over; the tests rely on it taking the focus like a text field.
  explicit TElement_SheetTestText(const TElementInit &Init) : TVisualElement(Init) {
    SetOptions(voFocusable | voHandlesMouse);
  }

  // No clamping or ordering is done: callers keep 0 <= Start <= End <= Text.size(), and a caret is
  // a selection with Start == End.
  void Select(int Start, int End) {
    SelStart = Start;
    SelEnd = End;
  }
  // UpdateVisible makes the sheet ask ComputeVisible again, so hiding takes effect at once; the
  // tests use this to drop a pending activation and to refuse focus on restore.
  void SetShown(bool Value) {
    Shown = Value;
    UpdateVisible();
  }
  // Hidden when Shown is false, and also whenever the base class would hide it.
  bool ComputeVisible() override { return Shown && TVisualElement::ComputeVisible(); }
  // The length is SelEnd - SelStart, so a caret gives an empty string; with "one two one" selected
  // from 8 to 11 this gives "one".
  QString Selected() const { return Text.mid(SelStart, SelEnd - SelStart); }

  // The key is cleared only when the caret moves inside the text; at the first or last position it
  // stays set, so the sheet moves the focus to the neighbouring element. From a caret at 3, Right
  // selects 4..4; Left and Right both collapse any selection.
  void KeyDown(int &Key, Qt::KeyboardModifiers) override {
    if (Key == Qt::Key_Left && SelStart > 0) {
      Select(SelStart - 1, SelStart - 1);
      Key = 0;
    } else if (Key == Qt::Key_Right && SelEnd < Text.size()) {
      Select(SelEnd + 1, SelEnd + 1);
      Key = 0;
    }
  }
  // FindFromSelection returns a match position or a negative value; on no match the base class
  // carries the search on through Next. On a match the found text is selected, e.g. "one" in "one
  // two one" from 0 gives 0..3, and the element takes the focus.
  bool FindNext(TFindData &Search, bool Forward, TVisualElement *&Next) override {
    const int pos = Search.FindFromSelection(this, Text, SelStart, SelEnd, Forward);
    if (pos < 0) return TVisualElement::FindNext(Search, Forward, Next);
    Select(pos, pos + int(Search.Text.size()));
    FocusSelf();
    return true;
  }
  // Each character is taken as 6 pixels wide, so the caret stands at SelEnd * 6; its height of 15
  // matches the height the fixture gives every text.
  void GetCaret(int &Kind, QRect &Rect) override {
    Kind = ckText;
    Rect = QRect(SelEnd * 6, 0, 1, 15);
  }
  // Written as "Start,End", the same form TakeFocus parses back, so a saved view state such as
  // "2,6" restores the selection.
  void GetFocusData(QString &Data) override {
    Data = QStringLiteral("%1,%2").arg(SelStart).arg(SelEnd);
  }
  // Data with exactly two comma-separated parts sets the selection; anything else places a caret
  // at 0 when entered forward and at the end when entered backward, which is why Left from the box
  // lands at 11 in "one two one". The base call comes after, so the selection is already set when
  // the focus arrives.
  void TakeFocus(bool Horizontal, bool Forward, const QString &Data, TVisualElement *FromChild,
                 std::optional<QPoint> Point) override {
    const QStringList parts = Data.split(QLatin1Char(','));
    if (parts.size() == 2)
      Select(parts[0].toInt(), parts[1].toInt());
    else
      Select(Forward ? 0 : int(Text.size()), Forward ? 0 : int(Text.size()));
    TVisualElement::TakeFocus(Horizontal, Forward, Data, FromChild, Point);
  }
  // Defined after TReplaceTextOperation, which it needs.
  bool ReplaceFound(const QString &Replacement) override;

  // Text is edited directly by the fixture and by the replace operation; SelStart and SelEnd are
  // character offsets into it.
  QString Text;
  bool Shown = true;
  int SelStart = 0;
  int SelEnd = 0;
};

CORVINA_DEFINE_ELEMENT(TElement_SheetTestText, TVisualElement)

namespace {

// Replaces a range of a test text and selects the replacement.
class TReplaceTextOperation : public TElementOperation {
 public:
  // The start and old text are captured from the current selection when the operation is built, so
  // it must be built while the selection still holds the match.
  TReplaceTextOperation(TElement_SheetTestText *Element, QString Replacement)
      : TElementOperation(Element, false),
        m_start(Element->SelStart),
        m_old(Element->Selected()),
        m_new(std::move(Replacement)) {}

  // The base class runs first, then the old text is swapped for the new one.
  void DoOn(TElement *Element) override {
    TElementOperation::DoOn(Element);
    Apply(static_cast<TElement_SheetTestText *>(Element), m_old, m_new);
  }
  // Undo applies the same swap in reverse, putting the old text back and selecting it.
  void UndoOn(TElement *Element) override {
    TElementOperation::UndoOn(Element);
    Apply(static_cast<TElement_SheetTestText *>(Element), m_new, m_old);
  }

 private:
  // Replaces From.size() characters at m_start with To and selects the result. With "one two one",
  // start 8, From "one" and To "1", the text becomes "one two 1" with 8..9 selected. It assumes
  // the text at m_start is still From.
  void Apply(TElement_SheetTestText *Text, const QString &From, const QString &To) {
    Text->Text.replace(m_start, From.size(), To);
    Text->Select(m_start, m_start + int(To.size()));
  }
  int m_start;
  QString m_old, m_new;
};

}  // namespace

// The edit goes through the scheme's undo list, which SetUp installs, so Undo can revert it; every
// call reports success.
bool TElement_SheetTestText::ReplaceFound(const QString &Replacement) {
  TUndoRedo::Perform(new TReplaceTextOperation(this, Replacement), Scheme()->UndoRedo());
  return true;
}

namespace {

// doc ─┬─ t1 "one two one"
//      ├─ box (focusable)
//      ├─ panel (not focusable) ─┬─ t2 "One"
//      │                         └─ inner (not focusable) ─ t3 "done one"
//      └─ t4 "xy"
class SheetTest : public SheetFixture {
 protected:
  // The undo list must exist before any replace test runs. Notes, beeps and information messages
  // are recorded for the assertions, and the elements are built in the order of the tree above,
  // which fixes their indexes for the view-state test.
  void SetUp() override {
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    sheet.AddNotifyHandler(&NotifyThunk<SheetTest, &SheetTest::OnNote>, this);
    SetBeepHandler([this] { ++beeps; });
    OnInformation = [this](const QString &Text) { messages.push_back(Text); };
    doc = Top<TElement_TestPanel>();
    Show(doc);
    t1 = Text(doc, 0, "one two one");
    box = Child<TElement_TestBox>(doc, QRect(0, 20, 10, 10));
    box->SetOptions(voFocusable);
    panel = Child<TElement_TestPanel>(doc, QRect(0, 40, 100, 60));
    t2 = Text(panel, 0, "One");
    inner = Child<TElement_TestPanel>(panel, QRect(0, 20, 100, 30));
    t3 = Text(inner, 0, "done one");
    t4 = Text(doc, 110, "xy");
  }
  // Both handlers capture this fixture, so they are removed before it is destroyed.
  void TearDown() override {
    SetBeepHandler(nullptr);
    sheet.RemoveNotifyHandler(&NotifyThunk<SheetTest, &SheetTest::OnNote>, this);
  }
  // Only the kind and the first parameter are kept; the tests compare kinds in order and, for the
  // caret reveal, the first parameter.
  void OnNote(TItfObject *, int Kind, intptr_t P1, intptr_t) { params.push_back({Kind, P1}); }

  // Every text is 100 by 15 at the left of its parent, placed at the given Y.
  TElement_SheetTestText *Text(TVisualElement *Parent, int Y, const char *Value) {
    auto *e = Child<TElement_SheetTestText>(Parent, QRect(0, Y, 100, 15));
    e->Text = QString::fromUtf8(Value);
    return e;
  }
  // Goes through TakeFocus with "Start,End" data, the same path a restored view state takes.
  void Focus(TElement_SheetTestText *Text, int Start, int End) {
    Text->TakeFocus(true, true, QStringLiteral("%1,%2").arg(Start).arg(End), nullptr, std::nullopt);
  }

  TElement_TestPanel *doc, *panel, *inner;
  TElement_TestBox *box;
  TElement_SheetTestText *t1, *t2, *t3, *t4;
  // Each entry is a notification kind with its first parameter, in arrival order.
  std::vector<std::pair<int, intptr_t>> params;
  std::vector<QString> messages;
  int beeps = 0;
};

// --- Arrow navigation ---

TEST_F(SheetTest, ArrowKeysMoveThroughNestedElementsAndLeaveTextsAtTheirEdges) {
  // A text start gets its caret through Focus; any other start is focused as a whole.
  struct Case {
    TVisualElement *Start;
    int Caret;  // for a text start
    int Key;
    TVisualElement *Expected;
    int ExpectedCaret;  // in the expected text, -1 when not a text
  };
  const Case cases[] = {
      {t1, 11, Qt::Key_Right, box, -1},  // at the end of a text: on to the next element
      {t1, 3, Qt::Key_Right, t1, 4},     // inside a text: the caret moves
      {t1, 0, Qt::Key_Left, t1, 0},      // nothing before the first element
      {box, 0, Qt::Key_Right, t2, 0},    // into a panel that cannot take the focus: its first
      {box, 0, Qt::Key_Down, t2, 0},
      {box, 0, Qt::Key_Left, t1, 11},  // entering backward: the caret at the end
      {t2, 3, Qt::Key_Right, t3, 0},   // into a nested panel
      {t3, 0, Qt::Key_Up, t2, 3},      // out of a nested panel backward
      {t3, 8, Qt::Key_Down, t4, 0},    // out of two panels forward
      {t4, 2, Qt::Key_Right, t4, 2},   // the end of the document: nothing changes
      {t4, 0, Qt::Key_Left, t3, 8},
  };
  // Each case begins from a fresh focus, so the cases do not depend on one another.
  for (const Case &c : cases) {
    if (auto *text = dynamic_cast<TElement_SheetTestText *>(c.Start))
      Focus(text, c.Caret, c.Caret);
    else
      c.Start->FocusSelf();
    ASSERT_EQ(sheet.Focused(), c.Start);
    int key = c.Key;
    sheet.KeyDown(key, Qt::NoModifier);
    const QString label =
        QStringLiteral("from %1 at %2, key %3").arg(c.Start->ID()).arg(c.Caret).arg(c.Key, 0, 16);
    EXPECT_EQ(sheet.Focused(), c.Expected) << qPrintable(label);
    // The key must be consumed in every case, even at the ends of the document where nothing
    // moves.
    EXPECT_EQ(key, 0) << qPrintable(label);
    // The caret is checked only when the expected element is a text.
    if (auto *text = dynamic_cast<TElement_SheetTestText *>(c.Expected)) {
      EXPECT_EQ(text->SelStart, c.ExpectedCaret) << qPrintable(label);
      EXPECT_EQ(text->SelEnd, c.ExpectedCaret) << qPrintable(label);
    }
  }
}

// --- Find ---

TEST_F(SheetTest, FindGoesForwardAndBackwardThroughTheTextsOfTheScope) {
  // Matching ignores case here, so t2's "One" counts and t3 "done one" holds matches at 1 and 5.
  TFindData search(QStringLiteral("one"), false);
  Focus(t1, 0, 0);
  struct Step {
    bool Forward;
    TElement_SheetTestText *Text;
    int Start;
  };
  // From the caret; then past each match (a selection that matches is passed over).
  const Step steps[] = {{true, t1, 0}, {true, t1, 8},  {true, t2, 0},  {true, t3, 1},
                        {true, t3, 5}, {false, t3, 1}, {false, t2, 0}, {false, t1, 8}};
  for (const Step &step : steps) {
    ASSERT_TRUE(sheet.FindNext(step.Forward, search)) << step.Text->ID() << " " << step.Start;
    EXPECT_EQ(sheet.Focused(), step.Text);
    EXPECT_EQ(step.Text->SelStart, step.Start);
    EXPECT_EQ(step.Text->SelEnd, step.Start + 3);
  }
  EXPECT_FALSE(sheet.RevealFocus() == false) << "revealing the focus is on again";

  // From the end of t1, a case-sensitive search skips t2's "One" and finds the "one" inside "done"
  // at 1.
  search.CaseSensitive = true;
  Focus(t1, 11, 11);
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(sheet.Focused(), t3) << "case-sensitive: \"One\" is passed over";
  EXPECT_EQ(t3->SelStart, 1);
}

TEST_F(SheetTest, WholeWordsScopeAndWrapping) {
  // With whole words only, the "one" inside "done" no longer matches, so from the end of t2 the
  // next match is t3 at 5.
  TFindData search(QStringLiteral("one"), false);
  search.WholeWords = true;
  Focus(t2, 3, 3);
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(sheet.Focused(), t3);
  EXPECT_EQ(t3->SelStart, 5) << "\"done\" holds no whole word \"one\"";

  // Past the last match: without wrapping nothing is found and nothing moves.
  EXPECT_FALSE(sheet.FindNext(true, search));
  EXPECT_EQ(sheet.Focused(), t3);
  EXPECT_EQ(t3->SelStart, 5);
  EXPECT_EQ(t3->SelEnd, 8);

  // With wrapping, the search restarts at the document's start and, backward, at its end.
  search.Wrap = true;
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(sheet.Focused(), t1) << "wrapped to the start of the document";
  EXPECT_EQ(t1->SelStart, 0);
  ASSERT_TRUE(sheet.FindNext(false, search));
  EXPECT_EQ(sheet.Focused(), t3) << "wrapped backward to its end";
  EXPECT_EQ(t3->SelStart, 5);

  // The scope keeps the search inside the panel; wrapping stays in it too.
  search.Scope = panel;
  search.Wrap = false;
  Focus(t2, 0, 0);
  search.Text = QStringLiteral("xy");
  EXPECT_FALSE(sheet.FindNext(true, search)) << "t4 lies outside the scope";
  EXPECT_EQ(sheet.Focused(), t2);
  search.Text = QStringLiteral("one");
  search.Wrap = true;
  Focus(t3, 8, 8);
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(sheet.Focused(), t2) << "wrapped to the scope's first text, not the document's";

  // Wrapping onto the only text of the scope searches it from its other end.
  search.Scope = t4;
  // In "xy" with the caret at 2 nothing lies ahead, so the match at 0 can only come from wrapping
  // within the scope.
  search.WholeWords = false;
  search.Text = QStringLiteral("x");
  Focus(t4, 2, 2);
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(t4->SelStart, 0);
}

// With no focused element there is no selection to search from.
TEST_F(SheetTest, FindWithoutFocusFindsNothing) {
  TFindData search(QStringLiteral("one"), false);
  EXPECT_FALSE(sheet.FindNext(true, search));
  EXPECT_EQ(sheet.Focused(), nullptr);
}

// --- Replace ---

TEST_F(SheetTest, ReplaceOnceReplacesTheMatchingSelectionAndSelectsTheNextMatch) {
  TFindData search(QStringLiteral("one"), false);
  // The selection 8..11 matches "one", so it is the text replaced.
  Focus(t1, 8, 11);
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("1"), false, true), 1);
  EXPECT_EQ(t1->Text, QStringLiteral("one two 1"));
  EXPECT_EQ(sheet.Focused(), t2) << "the next match is selected";
  EXPECT_EQ(t2->Selected(), QStringLiteral("One"));
  EXPECT_TRUE(messages.empty());

  search.Text = QStringLiteral("xy");
  // Even with an empty selection one replacement is made; no match is left after it, so the "Could
  // not find" message is reported.
  Focus(t4, 0, 0);
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("z"), false, true), 1);
  EXPECT_EQ(t4->Text, QStringLiteral("z"));
  ASSERT_EQ(messages.size(), 1u) << "no further match";
  EXPECT_EQ(messages[0], QStringLiteral("Could not find \"xy\"."));
}

TEST_F(SheetTest, ReplaceAllIsOneUndoStepAndReportsTheCount) {
  TFindData search(QStringLiteral("one"), false);
  search.WholeWords = true;
  // From the caret at the start of t2, whole words match t2 "One" and the "one" in t3 at 5; t1
  // lies before the start and keeps its text.
  Focus(t2, 0, 0);
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("one one"), true, true), 2)
      << "from the selection on; the replacements are not searched again";
  EXPECT_EQ(t2->Text, QStringLiteral("one one"));
  EXPECT_EQ(t3->Text, QStringLiteral("done one one"));
  EXPECT_EQ(t1->Text, QStringLiteral("one two one"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("The program has made 2 replacements."));

  // One undo reverts both texts, so all the replacements were recorded as a single step.
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(t2->Text, QStringLiteral("One"));
  EXPECT_EQ(t3->Text, QStringLiteral("done one"));
  EXPECT_FALSE(scheme.UndoRedo()->CanUndo()) << "one step";

  // With wrapping, replacing all covers the whole document once.
  search.Wrap = true;
  // Going backward with wrapping from the end of t3, every whole-word match in the document is
  // replaced once: two in t1, one in t2 and one in t3, four in all.
  Focus(t3, 8, 8);
  messages.clear();
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("one!"), true, false), 4);
  EXPECT_EQ(t1->Text, QStringLiteral("one! two one!"));
  EXPECT_EQ(t2->Text, QStringLiteral("one!"));
  EXPECT_EQ(t3->Text, QStringLiteral("done one!"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("The program has made 4 replacements."));
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(t1->Text, QStringLiteral("one two one"));
  EXPECT_FALSE(scheme.UndoRedo()->CanUndo());
}

TEST_F(SheetTest, ReplaceIsRefusedReadOnlyAndReportsNothingFound) {
  TFindData search(QStringLiteral("one"), false);
  Focus(t1, 0, 3);
  // A read-only sheet refuses the replacement with a beep and leaves both the text and the undo
  // list untouched.
  sheet.SetReadOnly(true);
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("x"), true, true), 0);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(t1->Text, QStringLiteral("one two one"));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(scheme.UndoRedo()->CanUndo());

  sheet.SetReadOnly(false);
  search.Text = QStringLiteral("absent");
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("x"), true, true), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("Could not find \"absent\"."));
  EXPECT_EQ(sheet.Focused(), t1);
  EXPECT_EQ(t1->Selected(), QStringLiteral("one")) << "the selection stays";
}

// --- View state ---

TEST_F(SheetTest, ViewStateRestoresTheFocusedTextSelectionAndScrollPosition) {
  // The selection and the scroll position are both saved, then cleared, then read back from the
  // knot.
  Focus(t3, 2, 6);
  sheet.SetScrollPos(QPoint(7, 40));
  TKnot state(QStringLiteral("View"));
  sheet.SaveViewState(state);
  // doc 0, t1 1, box 2, panel 3, t2 4, inner 5, t3 6.
  EXPECT_EQ(state.ReadInteger(u"FocusedElement", -1), 6);
  EXPECT_EQ(state.ReadString(u"FocusedElementType"), QStringLiteral("TElement_SheetTestText"));
  EXPECT_EQ(state.ReadString(u"FocusData"), QStringLiteral("2,6"));

  sheet.SetFocus(nullptr);
  sheet.SetScrollPos(QPoint(0, 0));
  sheet.RestoreViewState(state);
  EXPECT_EQ(sheet.Focused(), t3);
  EXPECT_EQ(t3->SelStart, 2);
  EXPECT_EQ(t3->SelEnd, 6);
  EXPECT_EQ(sheet.ScrollPos(), QPoint(7, 40));

  struct Misfit {
    int Index;
    const char *Type;
  };
  const Misfit misfits[] = {{5, "TElement_SheetTestText"},   // another class is there
                            {2, "TElement_SheetTestText"},   // the box: another class
                            {3, "TElement_TestPanel"},       // not focusable
                            {99, "TElement_SheetTestText"},  // past the end
                            {-1, "TElement_SheetTestText"}};
  // Each knot names an index or a class that does not fit, so only the scroll position is
  // restored; the missing ScreenPosX reads as 0.
  for (const Misfit &m : misfits) {
    sheet.SetFocus(nullptr);
    TKnot knot;
    knot.WriteInteger(QStringLiteral("FocusedElement"), m.Index);
    knot.WriteString(QStringLiteral("FocusedElementType"), QString::fromUtf8(m.Type));
    knot.WriteInteger(QStringLiteral("ScreenPosY"), 12);
    sheet.RestoreViewState(knot);
    EXPECT_EQ(sheet.Focused(), nullptr) << m.Index;
    EXPECT_EQ(sheet.ScrollPos(), QPoint(0, 12)) << "only the scroll position";
  }

  // The saved index and class still fit t3, but a hidden element is not focused.
  t3->SetShown(false);
  sheet.RestoreViewState(state);
  EXPECT_EQ(sheet.Focused(), nullptr) << "a hidden element is not focused";

  // With no focus, the element keys are left out while the scroll position is still written.
  TKnot unfocused;
  sheet.SaveViewState(unfocused);
  EXPECT_FALSE(unfocused.HasParam(u"FocusedElement"));
  EXPECT_EQ(unfocused.ReadInteger(u"ScreenPosX", -1), 7);
}

// --- Notifications and timers ---

TEST_F(SheetTest, NotificationsOfAFocusChangeAndAScrollComeInOrder) {
  // Focus starts on t1 so that moving it to the box reports the caret being taken away.
  Focus(t1, 0, 0);
  params.clear();
  box->FocusSelf();
  std::vector<int> kinds;
  for (const auto &p : params) kinds.push_back(p.first);
  // The focus, then the caret it took away (the box shows none).
  EXPECT_EQ(kinds, (std::vector<int>{TSheet::snFocus, TSheet::snCaret})) << kinds.size();

  // Everything inside the bracket is held back and delivered at its end; the focus change there
  // drops the earlier selection, editability and commands notices.
  params.clear();
  sheet.BeginUpdate();
  sheet.ExtentChanged();
  sheet.SelectionChanged(box);
  sheet.EditabilityChanged(box);
  sheet.CommandsChanged(box);
  sheet.RevealCaret();
  sheet.InvalidateRect(nullptr);
  t2->FocusSelf();
  EXPECT_TRUE(params.empty()) << "held back inside the bracket";
  sheet.EndUpdate();
  kinds.clear();
  for (const auto &p : params) kinds.push_back(p.first);
  EXPECT_EQ(kinds, (std::vector<int>{TSheet::snExtent, TSheet::snFocus, TSheet::snCaret,
                                     TSheet::snRevealCaret, TSheet::snRepaint}))
      << "a focus change drops the commands, editability and selection notices";

  // Setting the same position twice sends one notice, since the second call changes nothing.
  params.clear();
  sheet.SetScrollPos(QPoint(0, 30));
  sheet.SetScrollPos(QPoint(0, 30));
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].first, TSheet::snScrollPos);
  EXPECT_EQ(sheet.ScrollPos(), QPoint(0, 30));

  // A repeated SetActive(false) sends nothing more, and read-only mode reports both itself and the
  // focused element's editability.
  params.clear();
  sheet.SetActive(false);
  sheet.SetActive(false);
  sheet.SetReadOnly(true);
  kinds.clear();
  for (const auto &p : params) kinds.push_back(p.first);
  EXPECT_EQ(kinds, (std::vector<int>{TSheet::snActive, TSheet::snRepaint, TSheet::snReadOnly,
                                     TSheet::snEditability}))
      << "an inactive sheet paints again; the focused element's editability changed";
}

TEST_F(SheetTest, ButtonTimerRevealsTheCaretOnceTheButtonIsReleased) {
  Focus(t1, 0, 0);
  EXPECT_TRUE(sheet.ButtonTimerActive()) << "started by the focus change";
  // While the button is down, the timer firing sends nothing and starts waiting again.
  sheet.MouseDown(QPoint(5, 5), true, false, false, false, false, false, false);
  params.clear();
  sheet.ButtonTimerFired();
  EXPECT_TRUE(params.empty());
  EXPECT_TRUE(sheet.ButtonTimerActive()) << "waits again while the button is down";
  sheet.MouseUp(QPoint(5, 5), true, false, false, false);
  params.clear();
  // After release the timer reveals the caret, with 1 as its first parameter, and stops.
  sheet.ButtonTimerFired();
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0], (std::pair<int, intptr_t>(TSheet::snRevealCaret, 1)));
  EXPECT_FALSE(sheet.ButtonTimerActive());
}

TEST_F(SheetTest, ScheduledActivationKeepsTheFirstElementAndIsCancelledWhenHidden) {
  // A second request while one is pending is ignored, so t2 stays the element to activate.
  sheet.ScheduleActivation(t2);
  sheet.ScheduleActivation(t4);
  EXPECT_EQ(sheet.PendingActivation(), t2);
  EXPECT_TRUE(sheet.ActivationTimerActive());
  sheet.RunPendingActivation();
  EXPECT_EQ(sheet.Focused(), t2);
  EXPECT_EQ(sheet.PendingActivation(), nullptr);
  EXPECT_FALSE(sheet.ActivationTimerActive());

  // Hiding the pending element cancels the activation and stops its timer.
  sheet.ScheduleActivation(t3);
  t3->SetShown(false);
  EXPECT_EQ(sheet.PendingActivation(), nullptr) << "hidden";
  EXPECT_FALSE(sheet.ActivationTimerActive());
}

}  // namespace
}  // namespace corvina
