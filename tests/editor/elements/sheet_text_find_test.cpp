// SPDX-License-Identifier: MIT
// Tests of the sheet with text elements: arrows at the edges of texts, find and replace in them,
// view state.
#include <gtest/gtest.h>

#include "editor/canvas/beep.h"
#include "editor/elements/textor_element.h"
#include "editor/sheet/find_data.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "visual_test_kinds.h"

namespace corvina {

// A plain text that wraps no rows, for searching.
class TElement_SheetTestField : public TTextorElement {
  CORVINA_ELEMENT(TElement_SheetTestField)
 public:
  explicit TElement_SheetTestField(const TElementInit &Init) : TTextorElement(Init) {
    // Takes input of every character class and sets no width limit, so each field keeps its text
    // on one row.
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfNoTextWidthLimit);
  }
};

// A text of several paragraphs.
class TElement_SheetTestMemo : public TTextorElement {
  CORVINA_ELEMENT(TElement_SheetTestMemo)
 public:
  explicit TElement_SheetTestMemo(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    // Besides the settings of the field, the memo sets ttfRich.
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
};

CORVINA_DEFINE_ELEMENT(TElement_SheetTestField, TTextorElement)
CORVINA_DEFINE_ELEMENT(TElement_SheetTestMemo, TTextorElement)

namespace {

// doc ─┬─ a "Find the cat."
//      ├─ box (focusable)
//      ├─ group (not focusable) ─ b "cat and category"
//      └─ c "concat cat"
class SheetTextTest : public SheetFixture {
 protected:
  // The layout is a (y 0), the focusable box (y 30), the unfocusable group at y 50 holding b, and
  // c (y 100); arrows and find go through them in this order.
  void SetUp() override {
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    OnInformation = [this](const QString &Text) { messages.push_back(Text); };
    doc = Top<TElement_TestPanel>();
    Show(doc);
    a = Field(doc, 0, "Find the cat.");
    box = Child<TElement_TestBox>(doc, QRect(0, 30, 10, 10));
    box->SetOptions(voFocusable);
    group = Child<TElement_TestPanel>(doc, QRect(0, 50, 300, 40));
    b = Field(group, 0, "cat and category");
    c = Field(doc, 100, "concat cat");
  }

  // Adds a 200 by 20 field at height Y in Parent and gives it its text.
  TElement_SheetTestField *Field(TVisualElement *Parent, int Y, const char *Text) {
    auto *e = Child<TElement_SheetTestField>(Parent, QRect(0, Y, 200, 20));
    e->SetText(QString::fromUtf8(Text));
    return e;
  }
  // Focuses a text with the selection From..To (offsets in its one paragraph).
  void Focus(TElement_SheetTestField *Field, int From, int To) {
    // The selection text is paragraph, offset, paragraph, offset; all fields here have the single
    // paragraph 0.
    Field->TakeFocus(true, true, QStringLiteral("0,%1,0,%2").arg(From).arg(To), nullptr,
                     std::nullopt);
    // When this assert fails it ends only this helper, not the calling test.
    ASSERT_TRUE(Field->IsFocused());
  }
  static QString Selected(TElement_SheetTestField *Field) {
    // Gives an empty string when the field has no interactive part.
    return Field->Interactive() ? Field->Interactive()->SelectedText() : QString();
  }
  static int SelectionStart(TElement_SheetTestField *Field) {
    // Expects the field to have an interactive part, as after Focus.
    const TTextRange range = Field->Interactive()->GetSelection();
    int paragraph = 0, offset = 0;
    Field->Textor().PairOf(range.Start, paragraph, offset);
    return offset;
  }

  TElement_TestPanel *doc, *group;
  TElement_TestBox *box;
  TElement_SheetTestField *a, *b, *c;
  std::vector<QString> messages;
};

TEST_F(SheetTextTest, ArrowsMoveInsideTextsAndOnAtTheirEdges) {
  struct Case {
    TElement_SheetTestField *Start;
    int Caret;
    int Key;
    TVisualElement *Expected;
  };
  // "Find the cat." has 13 characters, so a@13 is its end and Right moves on to box; Left from b@0
  // skips the group, which takes no focus, and lands on box; b has 16 characters and c 10; at a@0
  // and c@10 there is nothing further to reach, so the focus stays.
  const Case cases[] = {
      {a, 3, Qt::Key_Right, a},  {a, 13, Qt::Key_Right, box}, {a, 0, Qt::Key_Left, a},
      {b, 0, Qt::Key_Left, box}, {b, 16, Qt::Key_Right, c},   {c, 10, Qt::Key_Right, c},
      {c, 0, Qt::Key_Left, b},   {b, 5, Qt::Key_Down, c},     {c, 4, Qt::Key_Up, b},
  };
  for (const Case &k : cases) {
    Focus(k.Start, k.Caret, k.Caret);
    int key = k.Key;
    // KeyDown takes the key by reference; the focus afterwards tells where the arrow led.
    sheet.KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(sheet.Focused(), k.Expected)
        << k.Start->Text().toStdString() << " at " << k.Caret << " key " << k.Key;
  }
}

TEST_F(SheetTextTest, FindSelectsMatchesInTextsForwardBackwardAndWrapping) {
  // The search text is upper case and CaseSensitive is off until the end of this test, so "CAT"
  // matches "cat".
  TFindData search(QStringLiteral("CAT"), false);
  Focus(a, 0, 0);
  struct Step {
    bool Forward;
    TElement_SheetTestField *Text;
    int Start;
  };
  // Forward: a@9 in "Find the cat.", b@0 and b@8 (inside "category"), c@3 (inside "concat") and
  // c@7; backward runs the same matches in reverse, from c@3 down to a@9.
  const Step steps[] = {{true, a, 9},  {true, b, 0},  {true, b, 8},  {true, c, 3}, {true, c, 7},
                        {false, c, 3}, {false, b, 8}, {false, b, 0}, {false, a, 9}};
  for (const Step &step : steps) {
    ASSERT_TRUE(sheet.FindNext(step.Forward, search)) << step.Start;
    EXPECT_EQ(sheet.Focused(), step.Text);
    EXPECT_EQ(Selected(step.Text), QStringLiteral("cat"));
    EXPECT_EQ(SelectionStart(step.Text), step.Start);
  }
  // Without Wrap a backward search from a@9 finds no earlier match.
  EXPECT_FALSE(sheet.FindNext(false, search)) << "nothing before the first match";
  EXPECT_EQ(sheet.Focused(), a);
  EXPECT_EQ(SelectionStart(a), 9) << "the selection stays";

  search.WholeWords = true;
  search.Wrap = true;
  // From c@10, the end of "concat cat", nothing follows, so only wrapping finds a@9.
  Focus(c, 10, 10);
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(sheet.Focused(), a) << "wrapped";
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(sheet.Focused(), b);
  ASSERT_TRUE(sheet.FindNext(true, search));
  // With whole words, b@8 and c@3 are passed over and the search reaches c@7.
  EXPECT_EQ(sheet.Focused(), c) << "\"category\" and \"concat\" are no whole words";
  EXPECT_EQ(SelectionStart(c), 7);

  search.CaseSensitive = true;
  // "CAT" in upper case appears nowhere, so even with wrapping the search fails.
  EXPECT_FALSE(sheet.FindNext(true, search));
}

TEST_F(SheetTextTest, FindGoesParagraphByParagraphAndNeverAcrossAParagraphEnd) {
  // The memo at y 130 follows c; its paragraphs are "big cat", "cat nap", "no match" and "last
  // cat", split by "\r\n".
  auto *memo = Child<TElement_SheetTestMemo>(doc, QRect(0, 130, 200, 60));
  memo->SetText(QStringLiteral("big cat\r\ncat nap\r\nno match\r\nlast cat"));
  // c is changed to hold no match, so the first forward search from it lands in the memo.
  c->SetText(QStringLiteral("nothing"));
  TFindData search(QStringLiteral("cat"), false);
  c->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  struct Step {
    bool Forward;
    int Paragraph;
    int Start;
  };
  // Matches are "big cat" at 0:4, "cat nap" at 1:0, and "last cat" at 3:5 (after "last ");
  // paragraph 2 holds none; backward from 3:5 goes to 1:0 and then 0:4.
  const Step steps[] = {{true, 0, 4}, {true, 1, 0}, {true, 3, 5}, {false, 1, 0}, {false, 0, 4}};
  for (const Step &step : steps) {
    ASSERT_TRUE(sheet.FindNext(step.Forward, search)) << step.Paragraph;
    ASSERT_EQ(sheet.Focused(), memo);
    const TTextRange range = memo->Interactive()->GetSelection();
    int paragraph = 0, offset = 0;
    memo->Textor().PairOf(range.Start, paragraph, offset);
    EXPECT_EQ(paragraph, step.Paragraph);
    EXPECT_EQ(offset, step.Start);
    EXPECT_EQ(memo->Interactive()->SelectedText(), QStringLiteral("cat"));
  }
  SavePng(PaintAll(), QStringLiteral("sheet_find_match.png"));

  search.Text = QStringLiteral("tcat");
  // "tcat" could only match the "t" ending paragraph 0 joined to the "cat" opening paragraph 1; no
  // other text here holds it.
  EXPECT_FALSE(sheet.FindNext(true, search))
      << "\"cat\" ends one paragraph, \"cat\" opens the next";
  search.Text = QStringLiteral("nap");
  search.WholeWords = true;
  // "nap" ends paragraph 1, and whole words still find it there.
  ASSERT_TRUE(sheet.FindNext(true, search)) << "a paragraph end bounds a word";
}

TEST_F(SheetTextTest, ReplaceAllInTextsIsOneUndoStep) {
  TFindData search(QStringLiteral("cat"), true);
  search.WholeWords = true;
  Focus(a, 0, 0);
  // With whole words each text has one match: "cat" in a, the first word of b and the last word of
  // c; "category" and "concat" stay.
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("dog"), true, true), 3);
  EXPECT_EQ(a->Text(), QStringLiteral("Find the dog."));
  EXPECT_EQ(b->Text(), QStringLiteral("dog and category"));
  EXPECT_EQ(c->Text(), QStringLiteral("concat dog"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("The program has made 3 replacements."));

  // One undo restores all three texts and leaves no further step, so replacing all is a single
  // step.
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(a->Text(), QStringLiteral("Find the cat."));
  EXPECT_EQ(b->Text(), QStringLiteral("cat and category"));
  EXPECT_EQ(c->Text(), QStringLiteral("concat cat"));
  EXPECT_FALSE(scheme.UndoRedo()->CanUndo());

  // Replacing once: the match is replaced and stays selected, then the next one is found.
  messages.clear();
  // The selection 0..3 is the "cat" at the start of b.
  Focus(b, 0, 3);
  // Replacing once gives 1 and moves on to the next whole-word match, c@7, as "category" is passed
  // over.
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("cats"), false, true), 1);
  EXPECT_EQ(b->Text(), QStringLiteral("cats and category"));
  EXPECT_EQ(sheet.Focused(), c);
  EXPECT_EQ(SelectionStart(c), 7);
  // Replacing once reports no message; only replacing all gives the count.
  EXPECT_TRUE(messages.empty());

  sheet.SetReadOnly(true);
  // A read-only sheet replaces nothing and reports 0.
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("x"), true, true), 0);
  EXPECT_EQ(c->Text(), QStringLiteral("concat cat"));
}

// memo: "one cat " [wild: "wild cat"] " two " [record: x "x", nap "cat nap"] " cat" / "last"
class SheetInlineFindTest : public SheetTextTest {
 protected:
  // The memo's first paragraph is "one cat  two  cat"; wild goes in at 8, between the two spaces
  // after "cat", and record at 14; each inline element takes one offset, so "two" ends up at 10
  // and the last "cat" at 16.
  void SetUp() override {
    SheetTextTest::SetUp();
    memo = Child<TElement_SheetTestMemo>(doc, QRect(0, 130, 400, 60));
    memo->SetText(QStringLiteral("one cat  two  cat\r\nlast"));
    wild = Inline<TElement_SheetTestField>(8, QRect(0, 0, 80, 20));
    wild->SetText(QStringLiteral("wild cat"));
    record = Inline<TElement_TestPanel>(14, QRect(0, 0, 120, 40));
    x = Field(record, 0, "x");
    nap = Field(record, 20, "cat nap");
  }
  // Adds an element of kind T under the memo and places it inline at Offset in paragraph 0; EXPECT
  // is used instead of ASSERT because ASSERT can only stand in a function returning void.
  template <class T>
  T *Inline(int Offset, const QRect &Box) {
    T *e = Child<T>(memo, Box);
    TTextPosition at;
    EXPECT_TRUE(memo->Textor().PositionOf(0, Offset, at));
    memo->Textor().InsertElement(at, e);
    return e;
  }
  // The focused text and where its selection starts, as "memo@16".
  std::string Where() {
    auto *text = dynamic_cast<TTextorElement *>(sheet.Focused());
    if (!text || !text->Interactive()) return "none";
    const char *name = text == memo   ? "memo"
                       : text == wild ? "wild"
                       : text == nap  ? "nap"
                                      : "other";
    int paragraph = 0, offset = 0;
    text->Textor().PairOf(text->Interactive()->GetSelection().Start, paragraph, offset);
    // The result has paragraph and offset, as "memo@0:16", since the memo has two paragraphs.
    return std::string(name) + "@" + std::to_string(paragraph) + ":" + std::to_string(offset);
  }

  TElement_SheetTestMemo *memo;
  TElement_SheetTestField *wild, *x, *nap;
  TElement_TestPanel *record;
};

TEST_F(SheetInlineFindTest, InlineElementsOnTheWayAreSearchedInTurn) {
  TFindData search(QStringLiteral("cat"), false);
  memo->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // Each inline element is searched when the search passes its offset: "wild cat" at 5, then nap
  // ("cat nap" at 0) inside record, where x holds nothing, then the memo's last "cat" at 16.
  const char *forward[] = {"memo@0:4", "wild@0:5", "nap@0:0", "memo@0:16"};
  for (const char *expected : forward) {
    ASSERT_TRUE(sheet.FindNext(true, search)) << expected;
    EXPECT_EQ(Where(), expected);
    EXPECT_EQ(sheet.Focused()->IsFocused(), true);
  }
  // Paragraph 1, "last", holds no match and Wrap is off, so the search ends.
  EXPECT_FALSE(sheet.FindNext(true, search));
  EXPECT_EQ(Where(), "memo@0:16") << "the last match stays selected";
  const char *backward[] = {"nap@0:0", "wild@0:5", "memo@0:4"};
  for (const char *expected : backward) {
    ASSERT_TRUE(sheet.FindNext(false, search)) << expected;
    EXPECT_EQ(Where(), expected);
  }
  ASSERT_TRUE(sheet.FindNext(false, search));
  // Backward past the memo's first match the search leaves the memo for c, the text before it.
  EXPECT_EQ(sheet.Focused(), c) << "on before the text holding the elements";
}

TEST_F(SheetInlineFindTest, ElementsEndWordsAndMatchesAroundThemAreFoundBothWays) {
  // "cat" [box, takes no focus] "cat" [x: "x"] [tail: "cat"] "cat"
  auto *line = Child<TElement_SheetTestMemo>(doc, QRect(0, 200, 400, 40));
  line->SetText(QStringLiteral("catcatcat"));
  auto put = [&](TVisualElement *Element, int Offset) {
    TTextPosition at;
    ASSERT_TRUE(line->Textor().PositionOf(0, Offset, at));
    line->Textor().InsertElement(at, Element);
  };
  auto *box = Child<TElement_TestBox>(line, QRect(0, 0, 10, 10));
  put(box, 3);
  auto *lone = Child<TElement_SheetTestField>(line, QRect(0, 0, 40, 20));
  lone->SetText(QStringLiteral("x"));
  put(lone, 7);
  auto *tail = Child<TElement_SheetTestField>(line, QRect(0, 0, 40, 20));
  tail->SetText(QStringLiteral("cat"));
  put(tail, 8);
  auto where = [&] {
    auto *text = dynamic_cast<TTextorElement *>(sheet.Focused());
    int paragraph = 0, offset = 0;
    text->Textor().PairOf(text->Interactive()->GetSelection().Start, paragraph, offset);
    return std::string(text == line   ? "line"
                       : text == tail ? "tail"
                                      : "other") +
           "@" + std::to_string(offset);
  };
  TFindData search(QStringLiteral("cat"), false);
  search.WholeWords = true;
  line->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // The elements end words, so each "cat" around them is a whole word: line@0, line@4 after box,
  // tail@0, and line@9 after lone and tail.
  for (const char *expected : {"line@0", "line@4", "tail@0", "line@9"}) {
    ASSERT_TRUE(sheet.FindNext(true, search)) << expected;
    EXPECT_EQ(where(), expected);
  }
  // No match follows line@9, and Wrap is off.
  EXPECT_FALSE(sheet.FindNext(true, search));
  for (const char *expected : {"tail@0", "line@4", "line@0"}) {
    ASSERT_TRUE(sheet.FindNext(false, search)) << expected;
    EXPECT_EQ(where(), expected);
  }
  // The selection holding an element never matches; the search goes on from its start.
  TTextPosition from, to;
  // The selection 2..5 covers "t", box and "c".
  ASSERT_TRUE(line->Textor().PositionOf(0, 2, from));
  ASSERT_TRUE(line->Textor().PositionOf(0, 5, to));
  line->Interactive()->Select({from, to}, false);
  ASSERT_TRUE(sheet.FindNext(true, search));
  // The match at 0 lies before the selection's start at 2, so the next whole-word match is line@4.
  EXPECT_EQ(where(), "line@4");

  line->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // Three matches in line and one in tail make 4.
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("dog"), true, true), 4);
  EXPECT_EQ(tail->Text(), QStringLiteral("dog"));
  // The expected "dogdogdog" shows that GetText gives the letters of the paragraph without the
  // inline elements.
  EXPECT_EQ(line->Textor().GetText(), QStringLiteral("dogdogdog"));
}

TEST_F(SheetInlineFindTest, AMatchInsideAnInlineRecordIsShownAtEveryFontSize) {
  TFindData search(QStringLiteral("nap"), false);
  for (int step = 0; step < 3; ++step) {
    // Font sizes 0, 1 and 2 are tried in turn.
    settings.FontSize().SetValue(step);
    // nap is moved to 2 pixels below x for each font size, as x's height follows the font.
    nap->SetBounds(nap->Left(), x->Top() + x->Height() + 2, nap->Width(), nap->Height(),
                   nap->Descent());
    memo->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    ASSERT_TRUE(sheet.FindNext(true, search));
    // "nap" starts at 4 in "cat nap".
    EXPECT_EQ(Where(), "nap@0:4");
    // The record stands inside the text's first row, below nothing else.
    EXPECT_LE(record->Top() + record->Height(), memo->Textor().FirstParagraph->Bottom());
    // Only the memo's area, turned into sheet coordinates, is painted and saved.
    SavePng(sheet.PaintToImage(memo->ToSheet(QRect(QPoint(), memo->BoundsRect().size())), 0),
            QStringLiteral("sheet_find_inline_%1.png").arg(step));
  }
}

TEST_F(SheetInlineFindTest, WrappingFindsWhatLiesPastAnInlineElementBeforeTheStart) {
  TFindData search(QStringLiteral("two"), false);
  search.Wrap = true;
  // The caret at 16 is just before the last "cat"; "two" at 10 lies before it, past wild at 8, so
  // only wrapping reaches it.
  memo->TakeFocus(true, true, QStringLiteral("0,16,0,16"), nullptr, std::nullopt);
  ASSERT_TRUE(sheet.FindNext(true, search));
  EXPECT_EQ(Where(), "memo@0:10");
  search.Text = QStringLiteral("zebra");
  // "zebra" is nowhere, so the search goes round the whole sheet.
  nap->TakeFocus(true, true, QStringLiteral("0,2,0,2"), nullptr, std::nullopt);
  EXPECT_FALSE(sheet.FindNext(true, search));
  // The focus, which the search moved into other texts, comes back to nap with its selection at 2.
  EXPECT_EQ(Where(), "nap@0:2") << "the search ends and the focus goes back";
  EXPECT_FALSE(sheet.FindNext(false, search));
  EXPECT_EQ(Where(), "nap@0:2");
}

TEST_F(SheetInlineFindTest, ReplaceAllGoesThroughInlineElementsAsOneUndoStep) {
  TFindData search(QStringLiteral("cat"), true);
  memo->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  const QString memoText = memo->Text();
  // Without wrapping, replacing from the memo's start finds two matches in the memo, one in wild
  // and one in nap, and none in c, which lies before.
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("dog"), true, true), 4);
  EXPECT_EQ(memo->Text(), QString(memoText).replace(QStringLiteral("cat"), QStringLiteral("dog")));
  EXPECT_EQ(wild->Text(), QStringLiteral("wild dog"));
  EXPECT_EQ(nap->Text(), QStringLiteral("dog nap"));
  EXPECT_EQ(c->Text(), QStringLiteral("concat cat")) << "before the start, no wrapping";
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("The program has made 4 replacements."));

  // One undo restores the memo, wild and nap.
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(memo->Text(), memoText);
  EXPECT_EQ(wild->Text(), QStringLiteral("wild cat"));
  EXPECT_EQ(nap->Text(), QStringLiteral("cat nap"));
  EXPECT_FALSE(scheme.UndoRedo()->CanUndo());

  // Wrapping covers the whole sheet once, the replacement holding the search text.
  search.Wrap = true;
  nap->TakeFocus(true, true, QStringLiteral("0,4,0,4"), nullptr, std::nullopt);
  // Wrapping covers a (1), b (2, "category" included as whole words are off), c (2), the memo (2),
  // wild (1) and nap (1, before the caret at 4): 9; the "cat" inside each "cats" is not counted
  // again.
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("cats"), true, true), 9);
  EXPECT_EQ(wild->Text(), QStringLiteral("wild cats"));
  EXPECT_EQ(a->Text(), QStringLiteral("Find the cats."));
}

TEST_F(SheetTextTest, ATextThatCannotChangeRefusesReplacingWithABeep) {
  int beeps = 0;
  // The handler counts beeps; it captures a local, so the test sets it back to nullptr at the end.
  SetBeepHandler([&beeps] { ++beeps; });
  // The scheme, not the sheet, is made read-only, so the selected text cannot change.
  scheme.SetReadOnly(TScheme::roReadOnly);
  TFindData search(QStringLiteral("cat"), false);
  Focus(b, 0, 3);
  // Replacing once refuses with a single beep and reports nothing.
  EXPECT_EQ(sheet.Replace(search, QStringLiteral("dog"), false, true), 0);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(b->Text(), QStringLiteral("cat and category"));
  EXPECT_TRUE(messages.empty());
  SetBeepHandler(nullptr);
}

TEST_F(SheetTextTest, ReplaceAllStepsOverTextsThatRefuseAndBeepsOnce) {
  int beeps = 0;
  SetBeepHandler([&beeps] { ++beeps; });
  TFindData search(QStringLiteral("cat"), true);
  search.WholeWords = true;
  struct Case {
    const char *Name;
    std::vector<TElement_SheetTestField *> ReadOnly;
    int Replaced;
    const char *A, *B, *C;
  };
  // With whole words a, b and c each hold one match, so each text that refuses takes one off the
  // count of 3.
  const Case cases[] = {
      {"the middle text refuses", {b}, 2, "Find the dog.", "cat and category", "concat dog"},
      {"the first and the last refuse",
       {a, c},
       1,
       "Find the cat.",
       "dog and category",
       "concat cat"},
      {"every text refuses", {a, b, c}, 0, "Find the cat.", "cat and category", "concat cat"},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.Name);
    // Every case first makes all three texts writable again, then sets read-only on the ones it
    // lists.
    for (TElement_SheetTestField *text : {a, b, c}) text->SetOptions(text->Options() & ~voReadOnly);
    for (TElement_SheetTestField *text : k.ReadOnly) text->SetOptions(text->Options() | voReadOnly);
    beeps = 0;
    messages.clear();
    Focus(a, 0, 0);
    EXPECT_EQ(sheet.Replace(search, QStringLiteral("dog"), true, true), k.Replaced);
    EXPECT_EQ(a->Text(), QString::fromUtf8(k.A));
    EXPECT_EQ(b->Text(), QString::fromUtf8(k.B));
    EXPECT_EQ(c->Text(), QString::fromUtf8(k.C));
    // However many texts refuse, replacing all beeps once.
    EXPECT_EQ(beeps, 1);
    if (k.Replaced > 0) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0],
                QStringLiteral("The program has made %1 replacements.").arg(k.Replaced));
      // When something was replaced, one undo restores the texts, as a single step.
      scheme.UndoRedo()->Undo();
      EXPECT_EQ(a->Text(), QStringLiteral("Find the cat.")) << "one undo step";
      EXPECT_EQ(c->Text(), QStringLiteral("concat cat"));
    } else {
      EXPECT_TRUE(messages.empty()) << "nothing replaced: the beep alone";
    }
  }
  SetBeepHandler(nullptr);
}

TEST_F(SheetTextTest, MovingTheCaretByKeyOrMouseRestartsTheButtonTimer) {
  Focus(a, 2, 2);
  // Firing the timer stops it, as the assert checks, so the key below is what starts it again.
  sheet.ButtonTimerFired();
  ASSERT_FALSE(sheet.ButtonTimerActive());
  int key = Qt::Key_Right;
  sheet.KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(sheet.Focused(), a);
  EXPECT_TRUE(sheet.ButtonTimerActive()) << "the user moved the caret";

  sheet.ButtonTimerFired();
  key = Qt::Key_Shift;
  // Shift alone moves no caret, so the timer stays off.
  sheet.KeyDown(key, Qt::NoModifier);
  EXPECT_FALSE(sheet.ButtonTimerActive()) << "the caret stayed";

  // The click lands near the right end of a, in the middle of its height, turned into sheet
  // coordinates, so the caret moves from offset 3.
  const QPoint inText = a->ToSheet(QPoint(a->Width() - 4, a->Height() / 2));
  sheet.MouseDown(inText, true, false, false, false, false, false, false);
  sheet.MouseUp(inText, true, false, false, false);
  EXPECT_TRUE(sheet.ButtonTimerActive()) << "a click moved it";
}

TEST_F(SheetTextTest, ViewStateRestoresTheTextSelection) {
  // The selection 8..11 is the "cat" at the start of "category".
  Focus(b, 8, 11);
  sheet.SetScrollPos(QPoint(0, 25));
  TKnot state(QStringLiteral("View"));
  // The state records the focused element's type name, checked below.
  sheet.SaveViewState(state);
  EXPECT_EQ(state.ReadString(u"FocusedElementType"), QStringLiteral("TElement_SheetTestField"));
  // Moving the focus and the scroll position away shows that restoring brings both back.
  box->FocusSelf();
  sheet.SetScrollPos(QPoint(0, 0));
  sheet.RestoreViewState(state);
  EXPECT_EQ(sheet.Focused(), b);
  EXPECT_EQ(Selected(b), QStringLiteral("cat"));
  EXPECT_EQ(SelectionStart(b), 8);
  EXPECT_EQ(sheet.ScrollPos(), QPoint(0, 25));
}

}  // namespace
}  // namespace corvina
