// SPDX-License-Identifier: MIT
// Runs of a text element: stored "Data" read and written back run by run, what typed text
// takes from its neighbours, links and Data runs after a change of font, and the selection
// of a focused text whose content is replaced from code.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include "editor/elements/textor_element.h"
#include "editor/textor/rich_attributes.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "textor_test_util.h"
#include "visual_test_kinds.h"

namespace corvina {

// A rich, multi-line text with tabs that takes test boxes inline.
class TElement_RunsText : public TTextorElement {
  CORVINA_ELEMENT(TElement_RunsText)
 public:
  // Every character class is accepted as input, so the tabs, carriage returns and line feeds in
  // the round-trip tables reach the text. ttfRich is why the font-size tests can cast attributes
  // to TRichTextAttributes to read a Size.
  explicit TElement_RunsText(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
  // Offering the test box as a child kind lets LoadFrom build one from a sub-knot named by its
  // KindName. The inline-element test relies on this to place a box between two runs.
  void CollectChildKinds(TElementClassList &List) override {
    List.push_back(&TElement_TestBox::StaticClass());
  }
};

CORVINA_DEFINE_ELEMENT(TElement_RunsText, TTextorElement)

namespace {

// One content item: "Br", or "Chars" with its value and data.
struct TItem {
  // True for a break, and then Value and Data are ignored by every helper below.
  bool Br = false;
  QString Value;
  // Empty means the run has no Data: ContentKnot writes no "Data" string for it and Describe
  // prints no "|" part.
  QString Data;
};

// Turns CR, LF and tab into the two-character sequences \r, \n and \t, so a description stays on
// one line and the table strings can spell them out. Data is not passed through here.
QString Escaped(const QString &Text) {
  QString out = Text;
  out.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  out.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
  return out;
}

// Items as a line: "/" for "Br", "value" or "value|data" for "Chars", in brackets.
QString Describe(const std::vector<TItem> &Items) {
  // For {C("a", "d"), kBr, C("b")} the parts are "[a|d]", "/" and "[b]", giving "[a|d] / [b]".
  QStringList parts;
  for (const TItem &item : Items) {
    if (item.Br)
      parts << QStringLiteral("/");
    else if (item.Data.isEmpty())
      parts << QStringLiteral("[%1]").arg(Escaped(item.Value));
    else
      parts << QStringLiteral("[%1|%2]").arg(Escaped(item.Value), item.Data);
  }
  return parts.join(QLatin1Char(' '));
}

// The knot is created with new and the caller owns it; Load and the "Load" case hold it in a
// unique_ptr.
TKnot *ContentKnot(const std::vector<TItem> &Items) {
  auto *knot = new TKnot(QStringLiteral("E"));
  for (const TItem &item : Items) {
    if (item.Br) {
      knot->AddKnot(QStringLiteral("Br"));
      continue;
    }
    TKnot *chars = knot->AddKnot(QStringLiteral("Chars"));
    chars->WriteString(QStringLiteral("Value"), item.Value);
    if (!item.Data.isEmpty()) chars->WriteString(QStringLiteral("Data"), item.Data);
  }
  return knot;
}

// Sub-nodes are cast to TKnot as they come. A name other than "Br" or "Chars" becomes a run
// holding the name in angle brackets, so an unexpected item shows up in a Describe string instead
// of being dropped.
std::vector<TItem> ItemsOf(const TKnot &Knot) {
  std::vector<TItem> items;
  for (TNode *n = Knot.FirstSub(); n; n = n->Next()) {
    auto *item = static_cast<TKnot *>(n);
    if (item->Name() == QStringLiteral("Br"))
      items.push_back({true, {}, {}});
    else if (item->Name() == QStringLiteral("Chars"))
      items.push_back({false, item->ReadString(QStringLiteral("Value")),
                       item->ReadString(QStringLiteral("Data"))});
    else
      items.push_back({false, QStringLiteral("<") + item->Name() + QStringLiteral(">"), {}});
  }
  return items;
}

// What a multi-line text with tabs stores after reading Items: the paragraphs the items
// make, each a sequence of (characters, data) runs, written back with runs of equal data
// joined and a "Br" between paragraphs.
std::vector<TItem> Expected(const std::vector<TItem> &Items) {
  // Starts with one empty paragraph so runs before the first break have somewhere to go.
  std::vector<std::vector<std::pair<QString, QString>>> paragraphs(1);
  for (const TItem &item : Items) {
    if (item.Br) {
      paragraphs.emplace_back();
      continue;
    }
    const QString &v = item.Value;
    QString run;
    for (int i = 0; i < v.size();) {
      const QChar c = v[i];
      // A CR or LF ends the run so far, which keeps the item's Data, and opens a new paragraph.
      // The run is pushed only when non-empty, so a break never leaves an empty run behind.
      if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        if (!run.isEmpty()) paragraphs.back().push_back({run, item.Data});
        run.clear();
        const QChar other = c == QLatin1Char('\r') ? QLatin1Char('\n') : QLatin1Char('\r');
        // The opposite character right after is swallowed, so "\r\n" and "\n\r" are one break
        // while "\r\r" is two. For "x\r\n\r\n", i jumps from 1 to 3 and then to 5, giving
        // paragraphs [x], [], [].
        i += (i + 1 < v.size() && v[i + 1] == other) ? 2 : 1;
        paragraphs.emplace_back();
      } else {
        run += c;
        ++i;
      }
    }
    // An item with an empty Value, or with only breaks, adds no run, so its Data disappears:
    // {C("a","d"), C("","e"), C("b","d")} leaves (a,d) and (b,d) side by side.
    if (!run.isEmpty()) paragraphs.back().push_back({run, item.Data});
  }
  std::vector<TItem> out;
  // No content saves as no items, but a single break still gives two empty paragraphs and so one
  // "/".
  if (paragraphs.size() == 1 && paragraphs[0].empty()) return out;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) out.push_back({true, {}, {}});
    for (const auto &[chars, data] : paragraphs[p]) {
      // A run joins the previous item only within the same paragraph (the previous item is not a
      // break) and only with equal Data. So (a,d),(b,d) become "[ab|d]", while (a,""),(b,d),(c,"")
      // stay three items.
      if (!out.empty() && !out.back().Br && out.back().Data == data)
        out.back().Value += chars;
      else
        out.push_back({false, chars, data});
    }
  }
  return out;
}

class TextorRuns : public SheetFixture {
 protected:
  // An undo history is installed so edits are recorded and the Undo in the replacement test has
  // steps to revert.
  TextorRuns() { scheme.SetUndoRedo(std::make_unique<TUndoRedo>()); }

  TElement_RunsText *Shown() {
    auto *text = Top<TElement_RunsText>();
    Show(text);
    return text;
  }
  static void Load(TElement *Element, const std::vector<TItem> &Items) {
    std::unique_ptr<TKnot> knot(ContentKnot(Items));
    Element->LoadFrom(*knot, fmDocument, 0);
  }
  // Saves into a fresh knot, so the result reflects only what the element writes now.
  static std::vector<TItem> Saved(TElement *Element) {
    TKnot knot(QStringLiteral("E"));
    Element->SaveTo(knot, fmDocument, 0);
    return ItemsOf(knot);
  }
  static QString RoundTrip(TElement *Element, const std::vector<TItem> &Items) {
    Load(Element, Items);
    return Describe(Saved(Element));
  }
  // A failed ASSERT here returns only from this helper; the calling test carries on.
  void Focus(TTextorElement *Text) {
    Text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    ASSERT_TRUE(Text->IsFocused());
  }
  // Offsets count positions within a paragraph, and an inline element takes one. In "ab", box,
  // "cd", offset 3 stands right after the box.
  static void CaretAt(TTextorElement *Text, int Paragraph, int Offset) {
    TTextPosition at;
    ASSERT_TRUE(Text->Textor().PositionOf(Paragraph, Offset, at));
    Text->Interactive()->SetCaret(at);
  }
  // EXPECT rather than ASSERT, because gtest's fatal assertions can be used only in functions
  // returning void.
  static TPortion *PortionAt(TTextorElement *Text, int Paragraph, int Offset) {
    TTextPosition at;
    EXPECT_TRUE(Text->Textor().PositionOf(Paragraph, Offset, at));
    return at.Portion;
  }
  // Keys go through the sheet, so they reach whichever element has the focus.
  void Press(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    sheet.KeyDown(Key, Modifiers);
  }
};

TItem C(const char *Value, const char *Data = "") {
  return {false, QString::fromUtf8(Value), QString::fromUtf8(Data)};
}
const TItem kBr{true, {}, {}};

// --- Stored Data, run by run ---

struct RoundTripCase {
  const char *Name;
  std::vector<TItem> In;
  const char *Out;
};

class TextorRunsRoundTrip : public TextorRuns,
                            public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(TextorRunsRoundTrip, ContentComesBackAsTheFormatSays) {
  const RoundTripCase &c = GetParam();
  auto *text = Shown();
  // Both the element and the Expected model are held to the same table string, so a row that
  // disagrees shows which of the two differs.
  EXPECT_EQ(RoundTrip(text, c.In), QString::fromUtf8(c.Out));
  // The model the table follows agrees.
  EXPECT_EQ(Describe(Expected(c.In)), QString::fromUtf8(c.Out));
}

// Test names come from Name, so each must be a distinct valid identifier. In
// BreakWithDataThenPlainRun the break alone makes two empty paragraphs, and its Data "a" has no
// run to hold it, giving "/ [a]".
INSTANTIATE_TEST_SUITE_P(
    Table, TextorRunsRoundTrip,
    ::testing::Values(
        RoundTripCase{"BreakWithDataThenPlainRun", {C("\n", "a"), C("a")}, "/ [a]"},
        RoundTripCase{
            "DataAcrossABreakThenPlainRun", {C("a\rb", "d"), C("c")}, "[a|d] / [b|d] [c]"},
        RoundTripCase{"TrailingBreaksWithData", {C("x\r\n\r\n", "d"), C("y")}, "[x|d] / / [y]"},
        RoundTripCase{"LineFeedCarriageReturnIsOneBreak", {C("a\n\rb", "d")}, "[a|d] / [b|d]"},
        RoundTripCase{"BrAfterDataThenPlain", {C("x", "d"), kBr, C("y")}, "[x|d] / [y]"},
        RoundTripCase{"TabsKeepTheirRunsData", {C("a\t", "d"), C("\tb")}, "[a\\t|d] [\\tb]"},
        RoundTripCase{"DifferentDataAfterABreak",
                      {C("a\r", "d"), C("b", "e"), C("c", "e")},
                      "[a|d] / [bc|e]"},
        RoundTripCase{
            "EqualDataJoinsEmptyValueVanishes", {C("a", "d"), C("", "e"), C("b", "d")}, "[ab|d]"},
        RoundTripCase{"PlainThenDataThenPlain", {C("a"), C("b", "d"), C("c")}, "[a] [b|d] [c]"},
        RoundTripCase{"OnlyABreakWithData", {C("\r", "d")}, "/"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// Random contents of runs, breaks, tabs and data, against the model of the format.
TEST_F(TextorRuns, RandomContentsRoundTripAsTheFormatSays) {
  // A fixed seed makes the rounds the same on every run, so a failure can be reproduced from the
  // printed items.
  QRandomGenerator random(24);
  // Two of the six characters are breaks. Two of the four data values are empty, so about half the
  // runs are plain.
  const QString alphabet = QStringLiteral("ab \t\r\n");
  const QStringList data = {QString(), QString(), QStringLiteral("d"), QStringLiteral("e")};
  auto *text = Shown();
  for (int round = 0; round < 3000; ++round) {
    std::vector<TItem> items;
    // One to five items, about one in five a "Br", and each run of zero to four characters.
    const int count = random.bounded(1, 6);
    for (int i = 0; i < count; ++i) {
      if (random.bounded(5) == 0) {
        items.push_back(kBr);
        continue;
      }
      QString value;
      for (int n = random.bounded(0, 5); n > 0; --n) value += alphabet[random.bounded(6)];
      items.push_back({false, value, data[random.bounded(4)]});
    }
    ASSERT_EQ(RoundTrip(text, items), Describe(Expected(items))) << Describe(items).toStdString();
  }
}

// --- What typed text takes ---

TEST_F(TextorRuns, TypingNeverContinuesData) {
  auto *text = Shown();
  Load(text, {C("ab", "d")});
  Focus(text);
  CaretAt(text, 0, 2);
  // With the caret at the end of the Data run "ab", the typed "c" gets a run of its own without
  // Data.
  text->ReplaceSelection(QStringLiteral("c"));
  EXPECT_EQ(Describe(Saved(text)), QStringLiteral("[ab|d] [c]"));
  CaretAt(text, 0, 1);
  text->ReplaceSelection(QStringLiteral("x"));
  EXPECT_EQ(Describe(Saved(text)), QStringLiteral("[a|d] [x] [b|d] [c]"));
  // A new paragraph after a Data run, and text typed there: no Data either.
  CaretAt(text, 0, 1);
  // The break at offset 1 leaves "a" alone in the first paragraph. "y" is typed at the start of
  // the second paragraph, before "x", and the two plain runs join into "[yx]".
  text->ReplaceSelection(QStringLiteral("\r"));
  text->ReplaceSelection(QStringLiteral("y"));
  EXPECT_EQ(Describe(Saved(text)), QStringLiteral("[a|d] / [yx] [b|d] [c]"));
  EXPECT_EQ(text->Textor().ParagraphAt(1)->TextAttributes(), nullptr);
}

TEST_F(TextorRuns, EnterAfterALinkStartsAPlainParagraph) {
  auto *text = Shown();
  text->SetTextFlags(text->TextFlags() | ttfLinks);
  text->SetText(QStringLiteral("see http://example.org"));
  Focus(text);
  CaretAt(text, 0, 22);
  ASSERT_TRUE(PortionAt(text, 0, 21)->EffectiveAttributes()->IsLink);
  text->ReplaceSelection(QStringLiteral("\r"));
  text->ReplaceSelection(QStringLiteral("x"));
  ASSERT_EQ(text->Textor().ParagraphCount(), 2);
  TParagraph *next = text->Textor().ParagraphAt(1);
  EXPECT_EQ(next->TextAttributes(), nullptr);
  TTextAttributes *typed = PortionAt(text, 1, 0)->EffectiveAttributes();
  EXPECT_FALSE(typed->IsLink);
  // Pointer equality: the typed text uses the element's own attributes, not a copy of the link's.
  EXPECT_EQ(typed, text->TextAttributes());
  // The link itself stays.
  EXPECT_TRUE(PortionAt(text, 0, 21)->EffectiveAttributes()->IsLink);
  // Ctrl+Enter on the typed text follows nothing: the key is not taken as a link.
  CaretAt(text, 1, 1);
  // KeyDown takes the key through this variable; the check reads a key left nonzero as not
  // consumed.
  int key = Qt::Key_Return;
  text->Interactive()->KeyDown(key, Qt::ControlModifier);
  EXPECT_NE(key, 0);
}

TEST_F(TextorRuns, TextTypedRightAfterALinkIsJudgedByLinkDetection) {
  auto *text = Shown();
  text->SetTextFlags(text->TextFlags() | ttfLinks);
  text->SetText(QStringLiteral("http://example.org"));
  Focus(text);
  CaretAt(text, 0, 18);
  // A space ends the word: what follows is plain text.
  text->ReplaceSelection(QStringLiteral(" "));
  text->ReplaceSelection(QStringLiteral("x"));
  // The link is 18 characters long, so offset 18 is the space and offset 19 is the "x".
  EXPECT_FALSE(PortionAt(text, 0, 19)->EffectiveAttributes()->IsLink);
  EXPECT_EQ(PortionAt(text, 0, 19)->EffectiveAttributes(), text->TextAttributes());
  EXPECT_TRUE(PortionAt(text, 0, 0)->EffectiveAttributes()->IsLink);
}

// --- Links and Data runs follow the element's font ---

TEST_F(TextorRuns, LinksAndDataRunsFollowAChangeOfFontSize) {
  auto *text = Shown();
  text->SetTextFlags(text->TextFlags() | ttfLinks);
  // The URL starts at offset 4, so offset 5 is inside the link.
  Load(text, {C("see http://example.org "), C("kept", "d")});
  auto sizeOf = [](TTextAttributes *Attributes) {
    return static_cast<TRichTextAttributes *>(Attributes)->Size;
  };
  const int before = sizeOf(text->TextAttributes());
  ASSERT_EQ(sizeOf(PortionAt(text, 0, 5)->EffectiveAttributes()), before);
  settings.FontSize().SetValue(fssGreat);
  const int after = sizeOf(text->TextAttributes());
  ASSERT_NE(after, before);
  TTextAttributes *link = PortionAt(text, 0, 5)->EffectiveAttributes();
  EXPECT_TRUE(link->IsLink);
  EXPECT_EQ(link->LinkTarget, QStringLiteral("http://example.org"));
  EXPECT_EQ(sizeOf(link), after);
  // Links clear the runs' attributes: in a text with links the Data does not survive, but
  // in one without links a Data run keeps its Data and takes the new font.
  auto *plain = Shown();
  // "plain " is six characters, so offset 7 lies inside "kept".
  Load(plain, {C("plain "), C("kept", "d")});
  settings.FontSize().SetValue(fssLarge);
  TTextAttributes *data = PortionAt(plain, 0, 7)->EffectiveAttributes();
  EXPECT_EQ(data->Data, QStringLiteral("d"));
  EXPECT_EQ(sizeOf(data), sizeOf(plain->TextAttributes()));
  EXPECT_EQ(Describe(Saved(plain)), QStringLiteral("[plain ] [kept|d]"));
}

TEST_F(TextorRuns, DataRunsReadBeforeTheTextIsShownTakeTheSheetsFont) {
  // The size is changed before the element exists, so the Data run is read while the text has not
  // been shown.
  settings.FontSize().SetValue(fssGreat);
  auto *text = Top<TElement_RunsText>();
  Load(text, {C("a"), C("b", "d")});
  Show(text);
  // Offset 1 is the boundary between "a" and "b"; the assertion takes the portion found there to
  // be the Data run.
  TTextAttributes *data = PortionAt(text, 0, 1)->EffectiveAttributes();
  EXPECT_EQ(data->Data, QStringLiteral("d"));
  EXPECT_EQ(static_cast<TRichTextAttributes *>(data)->Size,
            static_cast<TRichTextAttributes *>(text->TextAttributes())->Size);
}

// --- The selection of a focused text whose content is replaced from code ---

struct ReplaceCase {
  const char *Name;
  std::function<void(TElement_RunsText *)> Replace;
  const char *After;  // the paragraphs afterwards, joined by "|"
};

class TextorRunsReplaced : public TextorRuns, public ::testing::WithParamInterface<ReplaceCase> {};

// Run under the address sanitizer: a caret left in freed paragraphs is found by the keys.
TEST_P(TextorRunsReplaced, TheSelectionSurvivesAndKeysWork) {
  const ReplaceCase &c = GetParam();
  auto *text = Shown();
  // The selection runs from offset 2 of the second paragraph to offset 5 of the third, so it
  // crosses a paragraph boundary that each case replaces or changes.
  text->SetText(QStringLiteral("first line\r\nsecond line\r\nthird line"));
  Focus(text);
  TTextPosition from, to;
  ASSERT_TRUE(text->Textor().PositionOf(1, 2, from));
  ASSERT_TRUE(text->Textor().PositionOf(2, 5, to));
  text->Interactive()->Select({from, to}, false);
  c.Replace(text);
  EXPECT_EQ(testing::ParagraphTexts(text->Textor()).join(QLatin1Char('|')),
            QString::fromUtf8(c.After));
  // The caret is somewhere in the new text and every key works from there.
  TSchemeTextorInteractive &i = *text->Interactive();
  TTextPosition check;
  // Both start at -1, so they hold a real pair only if PairOf writes one.
  int paragraph = -1, offset = -1;
  text->Textor().PairOf(i.Caret, paragraph, offset);
  EXPECT_TRUE(text->Textor().PositionOf(paragraph, offset, check));
  for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_End, Qt::Key_Home, Qt::Key_Up, Qt::Key_Down})
    Press(key);
  // Shift+End leaves a selection, which the typed "z" then replaces.
  Press(Qt::Key_End, Qt::ShiftModifier);
  PaintAll();
  sheet.KeyPress(QChar(u'z'));
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Left, Qt::ShiftModifier);
  Press(Qt::Key_Delete);
  PaintAll();
  scheme.UndoRedo()->Undo();
  PaintAll();
}

// In the last case only the input flags change, and the expected text has no "|". So the three
// lines are expected back as one paragraph text that holds the breaks.
INSTANTIATE_TEST_SUITE_P(
    EntryPoints, TextorRunsReplaced,
    ::testing::Values(
        ReplaceCase{"SetText", [](auto *t) { t->SetText(QStringLiteral("x")); }, "x"},
        ReplaceCase{"SetTextKeepingParagraphs",
                    [](auto *t) { t->SetText(QStringLiteral("1\r\n2\r\n3")); }, "1|2|3"},
        ReplaceCase{"Load",
                    [](auto *t) {
                      // One plain paragraph and one Data paragraph; the knot is freed after
                      // loading.
                      std::unique_ptr<TKnot> knot(ContentKnot({C("one"), kBr, C("two", "d")}));
                      t->LoadFrom(*knot, fmDocument, 0);
                    },
                    "one|two"},
        ReplaceCase{"LoadEmpty",
                    [](auto *t) {
                      TKnot knot(QStringLiteral("E"));
                      t->LoadFrom(knot, fmDocument, 0);
                    },
                    ""},
        ReplaceCase{"InputFlagsWithoutLineFeeds",
                    [](auto *t) { t->SetInputFlags(kAllCharacterClasses & ~tifLineFeeds); },
                    "first line\r\nsecond line\r\nthird line"}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(TextorRuns, AnInlineElementFreedFromCodeTakesNoCaretWithIt) {
  auto *text = Shown();
  // An inline box, the caret right after it, then the box freed by its model parent.
  TKnot knot(QStringLiteral("E"));
  // Built by hand because ContentKnot writes only runs and breaks; the sub-knot named by the box's
  // KindName becomes an inline child.
  TKnot *chars = knot.AddKnot(QStringLiteral("Chars"));
  chars->WriteString(QStringLiteral("Value"), QStringLiteral("ab"));
  knot.AddKnot(TElement_TestBox::StaticClass().KindName());
  chars = knot.AddKnot(QStringLiteral("Chars"));
  chars->WriteString(QStringLiteral("Value"), QStringLiteral("cd"));
  text->LoadFrom(knot, fmDocument, 0);
  auto *box = dynamic_cast<TElement_TestBox *>(text->FirstChild());
  ASSERT_NE(box, nullptr);
  Focus(text);
  CaretAt(text, 0, 3);
  // The box is freed from code while the caret stands right after it; its place leaves the text,
  // as the next expectation shows.
  delete box;
  EXPECT_EQ(testing::ParagraphTexts(text->Textor()).join(QLatin1Char('|')), QStringLiteral("abcd"));
  Press(Qt::Key_Left);
  Press(Qt::Key_Right, Qt::ShiftModifier);
  sheet.KeyPress(QChar(u'z'));
  PaintAll();
  // "abzd" shows one character replaced by "z" and no trace of the box.
  EXPECT_EQ(testing::ParagraphTexts(text->Textor()).join(QLatin1Char('|')), QStringLiteral("abzd"));
}

}  // namespace
}  // namespace corvina
