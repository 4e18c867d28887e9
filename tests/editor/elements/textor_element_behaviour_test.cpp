// SPDX-License-Identifier: MIT
// The text element: its stored content, checks, clipboard, drop-down matching, focus data,
// links and sizing, on a sheet without a window.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <algorithm>

#include "editor/elements/textor_element.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/textor/rich_attributes.h"
#include "editor/textor/textor_clipboard.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "test_files.h"
#include "textor_test_util.h"
#include "visual_test_kinds.h"

namespace corvina {

// A box that refuses a knot with "Refuse" set, as a kind does that cannot take what it
// reads.
class TElement_TestRefusingBox : public TElement_TestBox {
  CORVINA_ELEMENT(TElement_TestRefusingBox)
 public:
  using TElement_TestBox::TElement_TestBox;
  // Calls the base Load first, so a refusing box reads every attribute a plain test box reads, and
  // only then throws EError when "Refuse" is true. The default of false lets a bare knot of this
  // kind load like any other box; only a knot that sets the attribute makes the read fail partway
  // through.
  void Load(TSchemeLoader &Loader, TKnot &Knot) override {
    TElement_TestBox::Load(Loader, Knot);
    if (Knot.ReadBoolean(u"Refuse", false)) throw EError(QStringLiteral("The box refuses"));
  }
};

// A rich, multi-line text that takes test boxes inline.
class TElement_TestRichText : public TTextorElement {
  CORVINA_ELEMENT(TElement_TestRichText)
 public:
  // All character classes are allowed and the text is rich with no width limit. The tests below
  // depend on this: runs that carry Data, paragraph breaks and inline boxes are all read and
  // written here.
  explicit TElement_TestRichText(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
  // Both box kinds are listed, so the TestBox and TestRefusingBox knots in the content these tests
  // load can stand as children inside the text.
  void CollectChildKinds(TElementClassList &List) override {
    List.push_back(&TElement_TestBox::StaticClass());
    List.push_back(&TElement_TestRefusingBox::StaticClass());
  }
};

// A plain single-line field.
class TElement_TestField : public TTextorElement {
  CORVINA_ELEMENT(TElement_TestField)
 public:
  // The field's frame and its minimum width of 30 are what the sizing test checks: an emptied
  // field stays at least 30 wide.
  explicit TElement_TestField(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfFieldFrame | ttfMinWidth30);
  }
};

CORVINA_DEFINE_ELEMENT(TElement_TestRefusingBox, TElement_TestBox)
CORVINA_DEFINE_ELEMENT(TElement_TestRichText, TTextorElement)
CORVINA_DEFINE_ELEMENT(TElement_TestField, TTextorElement)

namespace {

// Joins the paragraph texts with '|' so one string comparison covers both the text and the way it
// is split. For example, "a\r\nb" in a rich text gives "a|b", and an empty last paragraph shows as
// a trailing '|', as in "a|b\tc|".
QString Paragraphs(TTextor &Textor) {
  return testing::ParagraphTexts(Textor).join(QLatin1Char('|'));
}

class TextorElement : public SheetFixture {
 protected:
  // Each test gets its own undo history, so the tests that undo, redo, count steps or check
  // CanUndo start from nothing.
  TextorElement() { scheme.SetUndoRedo(std::make_unique<TUndoRedo>()); }

  template <class T>
  T *Shown() {
    // Every element in these tests comes through this helper, so it is shown before it is focused,
    // painted or measured.
    T *e = Top<T>();
    Show(e);
    return e;
  }
  // The element's knot as text, written in Mode.
  static QString Saved(TElement *Element, uint8_t Mode = fmDocument) {
    // The knot is named "E", which is why every expected string begins with "<E". The written text
    // ends lines with "\r\n" and indents children with a tab, as the expected strings show.
    TKnot knot(QStringLiteral("E"));
    Element->SaveTo(knot, Mode, 0);
    return knot.SaveToText();
  }
  static void LoadText(TElement *Element, const QString &Text, uint8_t Mode = fmDocument) {
    // Parses the text into a knot, then has the element read it in Mode. The default mode matches
    // Saved's, so a load followed by a save compares like with like.
    TKnot knot;
    knot.LoadFromText(Text);
    Element->LoadFrom(knot, Mode, 0);
  }
  void Focus(TVisualElement *Element) {
    // Takes focus with empty focus data. The ASSERT ends only this helper on failure, not the
    // calling test, as with any gtest fatal assertion in a void helper.
    Element->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    ASSERT_TRUE(Element->IsFocused());
  }
};

// --- Stored content ---

TEST_F(TextorElement, RichContentWithRunsTabsAndBreaksRoundTripsByteForByte) {
  // The golden file is compared as raw bytes, so line ends, attribute order and escaping all have
  // to match what the writer produces.
  const QByteArray golden = ReadAll(QStringLiteral(CORVINA_FIXTURES "/textor_content.txt"));
  auto *text = Shown<TElement_TestRichText>();
  LoadText(text, QString::fromUtf8(golden));
  // The escaped characters in the file come back as plain characters, including the ü and ß, "&",
  // "<" and the quotes. A tab stays inside its paragraph rather than splitting it.
  EXPECT_EQ(Paragraphs(text->Textor()),
            QStringLiteral("First line\twith a tab and data|second|Süß & <quoted> \"x\""));
  EXPECT_EQ(Saved(text).toUtf8(), golden);
  // Read into a second element and written again: the same bytes.
  auto *copy = Shown<TElement_TestRichText>();
  // A fresh element reads the same bytes, so the round trip does not depend on state left in the
  // first element.
  LoadText(copy, QString::fromUtf8(golden));
  EXPECT_EQ(Saved(copy).toUtf8(), golden);
}

TEST_F(TextorElement, AdjacentRunsOfEqualDataAreOneItem) {
  auto *text = Shown<TElement_TestRichText>();
  // Two runs with the same Data attribute are written back as one: "ab" and "cd" become a single
  // run "abcd".
  LoadText(text, QStringLiteral("<E>\r\n\t<Chars Value=\"ab\" Data=\"d\"/>\r\n"
                                "\t<Chars Value=\"cd\" Data=\"d\"/>\r\n</E>\r\n"));
  EXPECT_EQ(Saved(text), QStringLiteral("<E>\r\n\t<Chars Value=\"abcd\" Data=\"d\"/>\r\n</E>\r\n"));
}

TEST_F(TextorElement, PlainValueEqualToTheDefaultIsNotWritten) {
  auto *field = Shown<TElement_TestField>();
  // For a plain field, a value equal to the default is left out entirely, giving "<E/>". Any other
  // value is written as a Value attribute.
  field->SetDefaultText(QStringLiteral("none"));
  field->SetText(QStringLiteral("none"));
  EXPECT_EQ(Saved(field), QStringLiteral("<E/>\r\n"));
  field->SetText(QStringLiteral("some"));
  EXPECT_EQ(Saved(field), QStringLiteral("<E Value=\"some\"/>\r\n"));
  // A missing value reads as the default.
  LoadText(field, QStringLiteral("<E/>"));
  EXPECT_EQ(field->Text(), QStringLiteral("none"));
  LoadText(field, QStringLiteral("<E Value=\"x y\"/>"));
  EXPECT_EQ(field->Text(), QStringLiteral("x y"));
}

TEST_F(TextorElement, RichTextEqualToTheDefaultIsWrittenOnlyInSnapshots) {
  auto *text = Shown<TElement_TestRichText>();
  // In document mode the default-equal text is left out. The undo mode still writes the run, so an
  // undo snapshot can restore the exact content.
  text->SetDefaultText(QStringLiteral("start"));
  text->SetText(QStringLiteral("start"));
  EXPECT_EQ(Saved(text), QStringLiteral("<E/>\r\n"));
  EXPECT_NE(Saved(text, fmUndo).indexOf(QStringLiteral("<Chars Value=\"start\"/>")), -1);
}

// A rich text is left out of a document only when it equals its default; without a default,
// a tab or an empty second paragraph is text of its own.
TEST_F(TextorElement, RichTextIsLeftOutOnlyWhenItIsTheDefault) {
  struct TCase {
    const char *Default;
    const char *Text;
    bool Written;
  };
  // Each case lists the default, the text and whether the document output differs from "<E/>". The
  // last case shows an empty text is also left out when the default is "start", while "star" is
  // written.
  const TCase cases[] = {
      {"", "", false},      {"", "\t", true},          {"", "\r\n", true},
      {"", "a", true},      {"start", "start", false}, {"start", "star", true},
      {"start", "", false},
  };
  auto *text = Shown<TElement_TestRichText>();
  for (const TCase &c : cases) {
    SCOPED_TRACE(QStringLiteral("default \"%1\", text \"%2\"")
                     .arg(QLatin1String(c.Default), QLatin1String(c.Text))
                     .toStdString());
    // The default is set before the text in every case, so each pass replaces both values left by
    // the previous one.
    text->SetDefaultText(QLatin1String(c.Default));
    text->SetText(QLatin1String(c.Text));
    // Compares against the empty knot and prints the full output when a case fails.
    EXPECT_EQ(Saved(text) != QStringLiteral("<E/>\r\n"), c.Written) << Saved(text).toStdString();
  }
}

TEST_F(TextorElement, SingleLineTextKeepsAReadBreakAsCharactersAndReportsIt) {
  auto *field = Shown<TElement_TestField>();
  // Rich, but limited to letters and spaces. Without the line-feed class, the read break cannot
  // open a second paragraph.
  field->SetTextFlags(field->TextFlags() | ttfRich);
  field->SetInputFlags(tifLetters | tifSpaces);
  LoadText(field, QStringLiteral("<E>\r\n\t<Chars Value=\"a\"/>\r\n <Br/>\r\n"
                                 "\t<Chars Value=\"b\"/>\r\n</E>\r\n"));
  EXPECT_EQ(field->Textor().ParagraphCount(), 1);
  // The break survives as the characters "\r\n" inside the one paragraph. Check then reports it as
  // an invalid value with exactly one message.
  EXPECT_EQ(field->Text(), QStringLiteral("a\r\nb"));
  field->Check();
  ASSERT_NE(field->Messages(), nullptr);
  ASSERT_EQ(field->Messages()->Count(), 1);
  EXPECT_EQ(field->Messages()->Items(0)->Kind(), mkValueInvalid);
  EXPECT_EQ(field->Messages()->Items(0)->Text(),
            QStringLiteral("Line feed characters are not allowed"));
}

TEST_F(TextorElement, ChangingTheLineFeedBitRereadsTheText) {
  auto *text = Shown<TElement_TestRichText>();
  text->SetText(QStringLiteral("a\r\nb"));
  EXPECT_EQ(text->Textor().ParagraphCount(), 2);
  // Clearing only the line-feed bit rereads the stored text. The two paragraphs merge into one
  // while Text() keeps "a\r\nb", and restoring the bit splits them again.
  text->SetInputFlags(kAllCharacterClasses & ~tifLineFeeds);
  EXPECT_EQ(text->Textor().ParagraphCount(), 1);
  EXPECT_EQ(text->Text(), QStringLiteral("a\r\nb"));
  text->SetInputFlags(kAllCharacterClasses);
  EXPECT_EQ(text->Textor().ParagraphCount(), 2);
}

TEST_F(TextorElement, CheckMessagesLinkToTheElement) {
  auto *field = Shown<TElement_TestField>();
  // With tifIgnorePercent, "12%" passes as an integer, so Check leaves no messages. The second
  // Check, without that bit, must report it.
  field->SetInputFlags(tifDigits | tifOthers | tifInteger | tifIgnorePercent);
  field->SetText(QStringLiteral("12%"));
  field->Check();
  EXPECT_EQ(field->Messages(), nullptr);
  field->SetInputFlags(tifDigits | tifOthers | tifInteger);
  field->Check();
  ASSERT_NE(field->Messages(), nullptr);
  ASSERT_EQ(field->Messages()->Count(), 1);
  const TElementMessage *number = field->Messages()->Items(0);
  EXPECT_EQ(number->Text(), QStringLiteral("Unable to convert value \"12%\" to an integer"));
  // The message has two parts. The second is a link whose target is the element's ID written as a
  // decimal string, which ties the message back to this field.
  ASSERT_EQ(number->Parts().size(), 2u);
  EXPECT_TRUE(number->Parts()[1].IsLink());
  EXPECT_EQ(number->Parts()[1].LinkTarget(), QString::number(field->ID()));
}

TEST_F(TextorElement, ARequiredValueEqualToTheDefaultCountsAsMissing) {
  auto *field = Shown<TElement_TestField>();
  // A required field whose text equals its default is reported as missing. Any other text
  // satisfies the check.
  field->SetKindFlags(field->KindFlags() | ekValueRequired);
  field->SetDefaultText(QStringLiteral("none"));
  field->SetText(QStringLiteral("none"));
  field->Check();
  ASSERT_NE(field->Messages(), nullptr);
  EXPECT_EQ(field->Messages()->Items(0)->Kind(), mkValueMissing);
  field->SetText(QStringLiteral("given"));
  field->Check();
  EXPECT_EQ(field->Messages(), nullptr);
  // Without a default, any text is a value.
  field->SetDefaultText(QString());
  field->SetText(QStringLiteral("none"));
  field->Check();
  EXPECT_EQ(field->Messages(), nullptr);
}

// --- Clipboard ---

TEST_F(TextorElement, CopyPutsTheFragmentAndPlainTextAndPasteRestoresIt) {
  auto *from = Shown<TElement_TestRichText>();
  // The content has a run with Data "k", a break, and a second run holding a tab, so the copy must
  // carry data, paragraphs and tabs.
  LoadText(from, QStringLiteral("<E>\r\n\t<Chars Value=\"one\" Data=\"k\"/>\r\n <Br/>\r\n"
                                "\t<Chars Value=\"two\tthree\"/>\r\n</E>\r\n"));
  Focus(from);
  from->SelectAll();
  // The inline elements inside the selection are selected with it.
  for (TVisualElement *child = from->FirstChild(); child; child = child->NextSibling())
    EXPECT_TRUE(child->IsSelected());
  // Copy puts two formats on the clipboard: the fragment under kFragmentMimeType, and plain text
  // that joins paragraphs with "\r\n" and keeps the tab.
  from->Copy();
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(kFragmentMimeType));
  EXPECT_EQ(data->text(), QStringLiteral("one\r\ntwo\tthree"));
  const QString fragment = QString::fromUtf8(data->data(kFragmentMimeType));
  EXPECT_TRUE(fragment.startsWith(QStringLiteral("<QuilletContent")));
  // The run's Data travels only in the fragment, not in the plain text.
  EXPECT_NE(fragment.indexOf(QStringLiteral("Data=\"k\"")), -1);

  auto *to = Shown<TElement_TestRichText>();
  Focus(to);
  // Pasting into an empty rich text rebuilds the same content, so both elements save identically.
  ASSERT_TRUE(to->Paste());
  EXPECT_EQ(Saved(to), Saved(from));
  // One undo step takes the whole paste back.
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(to->Text(), QString());

  // A plain field takes the plain text of the fragment.
  auto *field = Shown<TElement_TestField>();
  Focus(field);
  // The field reads the same clipboard and ends up with the plain text, the "\r\n" included.
  ASSERT_TRUE(field->Paste());
  EXPECT_EQ(field->Text(), QStringLiteral("one\r\ntwo\tthree"));
}

TEST_F(TextorElement, PlainTextFromAnotherProgramPastes) {
  // setText replaces whatever an earlier test left on the clipboard. The rich text splits the
  // pasted text at "\r\n" and keeps the tab inside the second paragraph.
  QGuiApplication::clipboard()->setText(QStringLiteral("alpha\r\nbeta\tgamma"));
  auto *text = Shown<TElement_TestRichText>();
  Focus(text);
  ASSERT_TRUE(text->Paste());
  EXPECT_EQ(Paragraphs(text->Textor()), QStringLiteral("alpha|beta\tgamma"));
  // Knot text that is no fragment is pasted as it stands.
  QGuiApplication::clipboard()->setText(QStringLiteral("<Other A=\"1\"/>"));
  auto *field = Shown<TElement_TestField>();
  Focus(field);
  ASSERT_TRUE(field->Paste());
  EXPECT_EQ(field->Text(), QStringLiteral("<Other A=\"1\"/>"));
}

// The program's own type on the clipboard is no promise: the fragment under it may be cut
// short, another knot, or name an element that refuses what it reads.
TEST_F(TextorElement, ADamagedOrMadeUpFragmentIsRefusedAndChangesNothing) {
  struct Case {
    const char *Name;
    const char *Fragment;
  };
  // Each case puts a broken fragment under the program's own type. In the last case, valid runs
  // and a box come before the refusing box, so the paste must fail after part of it has already
  // been read.
  const Case cases[] = {
      {"cut short", "<QuilletContent>\r\n\t<Chars Value=\"x\"/>\r\n\t<Chars Value=\"y"},
      {"stray text before it",
       "more<QuilletContent>\r\n\t<Chars Value=\"x\"/>\r\n</QuilletContent>\r\n"},
      {"another knot", "<Other>\r\n\t<Chars Value=\"x\"/>\r\n</Other>\r\n"},
      {"an element refusing its knot",
       "<QuilletContent>\r\n\t<Chars Value=\"x\"/>\r\n\t<TestBox/>\r\n\t<Br/>\r\n"
       "\t<Chars Value=\"y\"/>\r\n\t<TestRefusingBox Refuse=\"1\"/>\r\n"
       "\t<Chars Value=\"z\"/>\r\n</QuilletContent>\r\n"},
  };
  // Paragraph 0 is "one" followed by a box, 4 positions in all; paragraph 1 is "two three".
  const QString content = QStringLiteral(
      "<E>\r\n\t<Chars Value=\"one\" Data=\"k\"/>\r\n\t<TestBox/>\r\n\t<Br/>\r\n"
      "\t<Chars Value=\"two three\"/>\r\n</E>\r\n");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    auto *text = Shown<TElement_TestRichText>();
    LoadText(text, content);
    Focus(text);
    // Selected from inside the first paragraph, over the box, into the second.
    TTextPosition from, to;
    ASSERT_TRUE(text->Textor().PositionOf(0, 1, from));
    ASSERT_TRUE(text->Textor().PositionOf(1, 3, to));
    text->Interactive()->Select({from, to}, false);
    // The undo mode writes everything, so comparing snapshots catches any change at all to the
    // content.
    const QString before = Saved(text, fmUndo);
    // The clipboard takes ownership of the QMimeData passed to setMimeData, so it is not deleted
    // here.
    auto *data = new QMimeData;
    data->setData(kFragmentMimeType, QByteArray(c.Fragment));
    // Plain text is offered next to the broken fragment. Paste still has to return false and leave
    // the text as it was.
    data->setText(QStringLiteral("plain"));
    QGuiApplication::clipboard()->setMimeData(data);

    EXPECT_FALSE(text->Paste());
    EXPECT_EQ(Saved(text, fmUndo), before);
    // The one original box is still the only element, and no undo step was recorded.
    EXPECT_EQ(text->CountedElements(), 1);
    EXPECT_FALSE(scheme.UndoRedo()->CanUndo());
    // The selection is where it was: typing replaces it.
    QChar typed(u'!');
    text->KeyPress(typed);
    // Typing over the kept selection replaces "ne", the box, the break and "two" with "!". Offset
    // 1 of "one" through offset 3 of "two three" leaves "o! three".
    EXPECT_EQ(Paragraphs(text->Textor()), QStringLiteral("o! three"));
    // The typed key added an undo step. Clearing the history lets the next case's CanUndo check
    // start from empty.
    scheme.UndoRedo()->Clear();
  }
}

TEST_F(TextorElement, TypedTextIsOneUndoStepAndSetValueReplacesTheWholeText) {
  auto *field = Shown<TElement_TestField>();
  Focus(field);
  for (QChar c : QStringLiteral("abc")) {
    QChar typed = c;
    field->KeyPress(typed);
  }
  EXPECT_EQ(field->Text(), QStringLiteral("abc"));
  // Replaces the whole text. One Undo reverts only this replacement and gives back the typed
  // "abc".
  field->SetValueUndoable(QStringLiteral("xyz"));
  EXPECT_EQ(field->Text(), QStringLiteral("xyz"));
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(field->Text(), QStringLiteral("abc"));
}

// --- Drop-down matching ---

struct MatchCase {
  const char *Name;
  QString Text;
  bool Exact;
  const char *Expected;  // nullptr: nothing selected by the element
};

class TextorElementMatch : public TextorElement, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(TextorElementMatch, SelectsTheItemTheTextPointsAt) {
  const MatchCase &c = GetParam();
  auto *field = Shown<TElement_TestField>();
  // voExactListMatch limits the match to an item equal to the text, so "Beta" no longer selects
  // "beta".
  if (c.Exact) field->SetOptions(field->Options() | voExactListMatch);
  field->SetText(c.Text);
  // A list for this field on the fixture's sheet. Its items are matched by their AlternativeText,
  // as the expected values show.
  TDropDownList list(&sheet, field);
  for (const char *value : {"alpha", "beta", "betamax"})
    list.RootItem().AddItem(QString())->AlternativeText = QString::fromLatin1(value);
  // FillDropDown chooses the selected item from the field's text. In the cases, "bet" and "bx"
  // both select "beta", the first item in order that fits, and an empty text selects nothing.
  field->FillDropDown(list);
  if (!c.Expected) {
    EXPECT_EQ(list.SelectedItem(), nullptr);
    return;
  }
  ASSERT_NE(list.SelectedItem(), nullptr);
  EXPECT_EQ(list.SelectedItem()->AlternativeText, QString::fromLatin1(c.Expected));
}

// The lambda names each instance after its case. gtest accepts only letters, digits and
// underscores in such names, so the Name values use no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextorElementMatch,
    ::testing::Values(MatchCase{"Begins", QStringLiteral("bet"), false, "beta"},
                      MatchCase{"SharedLead", QStringLiteral("bx"), false, "beta"},
                      MatchCase{"Equal", QStringLiteral("betamax"), false, "betamax"},
                      MatchCase{"IgnoringCase", QStringLiteral("Beta"), false, "beta"},
                      MatchCase{"ExactOnly", QStringLiteral("Beta"), true, nullptr},
                      MatchCase{"Empty", QString(), false, nullptr}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// --- Focus data ---

TEST_F(TextorElement, FocusDataRestoresTheSelection) {
  auto *text = Shown<TElement_TestRichText>();
  text->SetText(QStringLiteral("a\r\nb\r\nc\r\nxyz"));
  // Focus data "3,2" selects from paragraph 3, offset 2 back to the start, which is
  // "a\r\nb\r\nc\r\nxy". GetFocusData then writes both ends, giving "3,2,0,0".
  text->TakeFocus(true, true, QStringLiteral("3,2"), nullptr, std::nullopt);
  ASSERT_NE(text->Interactive(), nullptr);
  QString data;
  text->GetFocusData(data);
  EXPECT_EQ(data, QStringLiteral("3,2,0,0"));
  EXPECT_EQ(text->Interactive()->SelectedText(), QStringLiteral("a\r\nb\r\nc\r\nxy"));
  // A selection that does not resolve is ignored: the caret goes to the start.
  text->TakeFocus(true, true, QStringLiteral("9,9,0,0"), nullptr, std::nullopt);
  text->GetFocusData(data);
  EXPECT_EQ(data, QStringLiteral("0,0,0,0"));
}

// --- Links ---

struct LinkCase {
  const char *Name;
  QString Word;
  bool Link;
};

class TextorElementLinks : public TextorElement, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(TextorElementLinks, AddressesBecomeLinks) {
  const LinkCase &c = GetParam();
  auto *text = Shown<TElement_TestRichText>();
  text->SetTextFlags(text->TextFlags() | ttfLinks);
  // In "see " + word + " now", the word starts at offset 4. Offset 5 is its second character, and
  // offset 1 lies inside "see", which must never be a link.
  text->SetText(QStringLiteral("see ") + c.Word + QStringLiteral(" now"));
  TTextPosition at;
  ASSERT_TRUE(text->Textor().PositionOf(0, 5, at));
  TTextAttributes *attributes = at.Portion->EffectiveAttributes();
  EXPECT_EQ(bool(attributes->IsLink), c.Link);
  if (c.Link) {
    EXPECT_EQ(attributes->LinkTarget, c.Word);
    // The text is rich, so its attributes can be cast to the rich type to read the link colour.
    EXPECT_EQ(static_cast<TRichTextAttributes *>(attributes)->Color, clBlue);
  }
  TTextPosition before;
  ASSERT_TRUE(text->Textor().PositionOf(0, 1, before));
  EXPECT_FALSE(before.Portion->EffectiveAttributes()->IsLink);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextorElementLinks,
    ::testing::Values(LinkCase{"Http", QStringLiteral("http://abc"), true},
                      LinkCase{"HttpsUpperCase", QStringLiteral("HTTPS://x.org/a"), true},
                      LinkCase{"FileBackslash", QStringLiteral("file:\\c\\d"), true},
                      LinkCase{"OneSlash", QStringLiteral("http:/abcd"), false},
                      LinkCase{"LongerPrefix", QStringLiteral("httpx://abc"), false},
                      LinkCase{"ShortestFtp", QStringLiteral("ftp://a"), true},
                      LinkCase{"TooShort", QStringLiteral("url://"), false}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(TextorElement, ALinkWhoseColonGoesIsPlainTextAgain) {
  auto *text = Shown<TElement_TestRichText>();
  text->SetTextFlags(text->TextFlags() | ttfLinks);
  text->SetText(QStringLiteral("see http://abc now"));
  TTextPosition at;
  ASSERT_TRUE(text->Textor().PositionOf(0, 5, at));
  ASSERT_TRUE(at.Portion->EffectiveAttributes()->IsLink);
  // Deleting the colon: the run now holds no colon but still carries the link's attributes,
  // which go.
  TTextPosition colon, after;
  ASSERT_TRUE(text->Textor().PositionOf(0, 8, colon));
  ASSERT_TRUE(text->Textor().PositionOf(0, 9, after));
  text->Textor().DeleteRange({colon, after});
  EXPECT_EQ(text->Text(), QStringLiteral("see http//abc now"));
  // After the deletion the text has 17 characters. Offsets 0 to 15 cover every character, and none
  // may keep the link.
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(text->Textor().PositionOf(0, i, at));
    EXPECT_FALSE(at.Portion->EffectiveAttributes()->IsLink) << i;
  }
  // A text without a colon never had any.
  text->SetText(QStringLiteral("plain words only"));
  ASSERT_TRUE(text->Textor().PositionOf(0, 3, at));
  // A text that never had a link carries no attributes object at all, not merely one with IsLink
  // false.
  EXPECT_EQ(at.Portion->Attributes, nullptr);
}

// --- Size and look ---

TEST_F(TextorElement, FitsItselfToItsTextInsideTheFrame) {
  auto *field = Shown<TElement_TestField>();
  field->SetText(QStringLiteral("Fitted"));
  const int narrow = field->Width();
  field->SetText(QStringLiteral("Fitted to a longer text"));
  // The field widens with its text. Its height is the content height plus the top and bottom
  // padding, and a single-line field's first row is its full height.
  EXPECT_GT(field->Width(), narrow);
  QMargins padding;
  field->GetPadding(padding);
  EXPECT_EQ(field->Height(), field->Textor().ContentHeight() + padding.top() + padding.bottom());
  EXPECT_EQ(field->FirstRowHeight(), field->Height());
  auto *text = Shown<TElement_TestRichText>();
  text->SetTextFlags(text->TextFlags() | ttfLinks | ttfContainerFrame);
  text->SetText(QStringLiteral("Rich text\r\nwith a link http://example.org\tand a tab"));
  // Moves the rich text 4 pixels below the field, keeping its size and descent, so the two do not
  // overlap in the saved picture.
  text->SetBounds(0, field->Height() + 4, text->Width(), text->Height(), text->Descent());
  // The picture is written for looking at; nothing here compares it.
  SavePng(PaintAll(), QStringLiteral("textor_element_look.png"));
  field->SetText(QString());
  // An emptied field still keeps the minimum width its ttfMinWidth30 flag asks for.
  EXPECT_GE(field->Width(), 30);
}

// --- Composed text ---

// The text an input method composes pushes the rest of the caret row aside, at every font
// size step; the text, its rows and the caret stay as they are.
class TextorElementPreedit : public TextorElement, public ::testing::WithParamInterface<int> {
 protected:
  static void Compose(TTextorElement *Text, const QString &Preedit) {
    // The event has the preedit string and no attributes. An empty string drops the composed text,
    // as the tests do when they finish.
    QInputMethodEvent event(Preedit, {});
    Text->Interactive()->InputMethodEvent(event);
  }
};

TEST_P(TextorElementPreedit, ComposedTextPushesTheRestOfTheCaretRowAside) {
  // Each instance runs at one of the font size steps 0, 1 and 2.
  settings.FontSize().SetValue(GetParam());
  auto *text = Shown<TElement_TestRichText>();
  text->SetTextFlags(text->TextFlags() | ttfContainerFrame);
  LoadText(text, QStringLiteral("<E><Chars Value=\"abcdef\"/><TestBox/><Br/>"
                                "<Chars Value=\"A second row, longer than the first\"/></E>"));
  // Fixed box bounds keep the first row's height the same whatever size the box would take by
  // default.
  static_cast<TElement_TestBox *>(text->FirstChild())->SetBounds(0, 0, 12, 10, 2);
  Focus(text);
  QMargins padding;
  text->GetPadding(padding);
  QRect client;
  text->GetClientRect(client);
  // origin is the content's top-left corner in sheet coordinates. right is one past the content's
  // right edge, because QRect::right() is inclusive.
  const QPoint origin = text->ToSheet(QPoint(padding.left(), padding.top()));
  const int right = text->ToSheet(client.marginsRemoved(padding)).right() + 1;
  const QString preedit = QStringLiteral("xyz");
  // The push distance is the preedit's width, measured with the first run's attributes.
  const int width = text->Textor().FirstParagraph->FirstPortion->EffectiveAttributes()->MeasureText(
      preedit.constData(), int(preedit.size()));
  ASSERT_GT(width, 0);
  // Collects the pixels of column X from row From up to, but not including, row To.
  auto column = [](const QImage &Image, int X, int From, int To) {
    QList<QRgb> pixels;
    for (int y = From; y < To; ++y) pixels << Image.pixel(X, y);
    return pixels;
  };

  // The caret after "abc"; then "de" selected from there on, whose highlight moves along.
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "with a selection right of the caret" : "caret alone");
    TTextPosition at, end;
    ASSERT_TRUE(text->Textor().PositionOf(0, 3, at));
    ASSERT_TRUE(text->Textor().PositionOf(0, 5, end));
    // First a bare caret after "abc", then "de" selected from that caret. The highlight has to
    // move with the pushed text.
    text->Interactive()->Select({at, selected ? end : at}, true);
    const QImage plain = PaintAll();
    const QRect caret = text->Interactive()->CaretRect();
    const TRow *row = text->Interactive()->CaretRow;
    ASSERT_NE(row, nullptr);

    // Cleared so only repaints caused by the composition are inspected.
    repaints.clear();
    Compose(text, preedit);
    const QImage shown = PaintAll();
    SavePng(shown, QStringLiteral("textor_preedit_%1%2.png")
                       .arg(GetParam())
                       .arg(selected ? QStringLiteral("_selected") : QString()));
    EXPECT_EQ(text->Text(), QStringLiteral("abcdef\r\nA second row, longer than the first"));
    EXPECT_EQ(text->Interactive()->CaretRect(), caret);
    EXPECT_EQ(text->Interactive()->CaretRow, row);
    // The whole caret row across the element is repainted, not only the composed text's slot.
    const QRect rowRect = text->ToSheet(QRect(0, padding.top() + row->Top(), text->Width(), 1));
    auto rowRepainted = [&] {
      return std::any_of(repaints.begin(), repaints.end(),
                         [&](const QRect &R) { return R.isNull() || R.contains(rowRect); });
    };
    EXPECT_TRUE(rowRepainted());

    const int caretX = origin.x() + caret.left();
    const int top = origin.y() + row->Top(), bottom = origin.y() + row->Bottom();
    // If the pushed row overran the content, its shifted pixels would be clipped and the
    // column-by-column comparison below could not hold.
    ASSERT_LT(text->ToSheet(QPoint(padding.left() + row->Left() + row->Width, 0)).x() + width,
              right)
        << "the pushed row fits the element";
    int inked = 0;
    // Outside the caret row, and left of the caret or past the content, nothing changes. Within
    // the row, the first width columns after the caret hold the composed text. Every later column
    // equals the plain column width pixels to its left; for example, with the caret at 100 and
    // width 20, column 130 shows plain column 110.
    for (int x = 0; x < plain.width(); ++x) {
      if (x < caretX || x >= right) {
        EXPECT_EQ(column(shown, x, 0, shown.height()), column(plain, x, 0, plain.height()))
            << "column " << x << " left of the caret or past the content";
        continue;
      }
      EXPECT_EQ(column(shown, x, 0, top), column(plain, x, 0, top)) << "above, column " << x;
      EXPECT_EQ(column(shown, x, bottom, shown.height()), column(plain, x, bottom, plain.height()))
          << "below, column " << x;
      if (x < caretX + width) {
        for (const QRgb p : column(shown, x, top, bottom)) inked += qGray(p) < 128;
      } else {
        EXPECT_EQ(column(shown, x, top, bottom), column(plain, x - width, top, bottom))
            << "column " << x << " is the row's column " << x - width << " moved right";
      }
    }
    // More dark pixels than the gap is wide shows the gap is filled, not left blank.
    EXPECT_GT(inked, width) << "the composed text and its underline stand in the gap";
    // A repaint of a part of the row, from inside the gap or past it, paints the same.
    for (const int from : {caretX + width / 2, caretX + width + 3}) {
      const QRect part(from, 0, plain.width() - from, plain.height());
      EXPECT_EQ(sheet.PaintToImage(part, 0), shown.copy(part)) << "painted from " << from;
    }

    // Dropped: the row is repainted and looks as before.
    repaints.clear();
    // Dropping the composition repaints the row and brings back exactly the first picture.
    Compose(text, QString());
    EXPECT_TRUE(rowRepainted());
    EXPECT_EQ(PaintAll(), plain);
  }
}

TEST_P(TextorElementPreedit, PushedTextIsClippedAtTheFieldsEdge) {
  settings.FontSize().SetValue(GetParam());
  auto *field = Shown<TElement_TestField>();
  field->SetText(QStringLiteral("abcdef"));
  Focus(field);
  TTextPosition at;
  ASSERT_TRUE(field->Textor().PositionOf(0, 3, at));
  // The caret sits after "abc", so the six composed characters push "def" towards the frame.
  field->Interactive()->SetCaret(at);
  const QImage plain = PaintAll();
  Compose(field, QStringLiteral("xyzxyz"));
  const QImage shown = PaintAll();
  SavePng(shown, QStringLiteral("textor_preedit_field_%1.png").arg(GetParam()));
  QMargins padding;
  field->GetPadding(padding);
  QRect client;
  field->GetClientRect(client);
  const QRect content = field->ToSheet(client.marginsRemoved(padding));
  // Every pixel outside the content rect must be unchanged. The ASSERT stops at the first pixel
  // that differs instead of reporting thousands.
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (!content.contains(x, y)) {
        ASSERT_EQ(shown.pixel(x, y), plain.pixel(x, y))
            << "outside the content at " << x << "," << y;
      }
  // Something did change inside the content, so the composition was drawn and not simply clipped
  // away.
  EXPECT_NE(shown, plain);
  Compose(field, QString());
  EXPECT_EQ(PaintAll(), plain);
}

INSTANTIATE_TEST_SUITE_P(FontSizes, TextorElementPreedit, ::testing::Values(0, 1, 2));

// --- Inline elements ---

TEST_F(TextorElement, InlineElementsRoundTripByteForByte) {
  const QByteArray golden =
      ReadAll(QStringLiteral(CORVINA_FIXTURES "/textor_content_elements.txt"));
  auto *text = Shown<TElement_TestRichText>();
  LoadText(text, QString::fromUtf8(golden));
  // Two boxes are counted. The last paragraph is empty, which shows as the trailing '|'.
  ASSERT_EQ(text->CountedElements(), 2);
  EXPECT_EQ(Paragraphs(text->Textor()), QStringLiteral("a|b\tc|"));
  EXPECT_EQ(Saved(text).toUtf8(), golden);
  QString plain;
  // The boxes add no characters to the collected text; only the paragraph ends and the tab appear.
  text->CollectText(plain);
  EXPECT_EQ(plain, QStringLiteral("a\r\nb\tc\r\n"));
}

TEST_F(TextorElement, InsertingAnElementIsOneUndoableStep) {
  auto *text = Shown<TElement_TestRichText>();
  text->SetText(QStringLiteral("abcd"));
  Focus(text);
  TTextPosition at;
  ASSERT_TRUE(text->Textor().PositionOf(0, 2, at));
  text->Interactive()->SetCaret(at);
  // Palette item for a plain test box; the remaining arguments are passed as they stand. The
  // trailing underscore is there because inline is a keyword.
  TElementPaletteItem inline_(nullptr, 0, &TElement_TestBox::StaticClass(), 0, 0, -1, 0);
  // Counts undo steps by walking back from NextUndo through Previous.
  auto undoSteps = [&] {
    int n = 0;
    for (TNode *o = scheme.UndoRedo()->NextUndo(); o; o = o->Previous()) ++n;
    return n;
  };
  const int steps = undoSteps();
  ASSERT_TRUE(text->InsertNewElement(&inline_));
  EXPECT_EQ(undoSteps(), steps + 1);
  EXPECT_EQ(text->CountedElements(), 1);
  // "abcd" plus one position for the box inserted at offset 2 gives 5.
  EXPECT_EQ(text->Textor().FirstParagraph->Length(), 5);
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(text->CountedElements(), 0);
  EXPECT_EQ(text->Text(), QStringLiteral("abcd"));
  scheme.UndoRedo()->Redo();
  EXPECT_EQ(text->CountedElements(), 1);

  // An element that breaks the paragraph stands on one of its own.
  TElementPaletteItem breaking(nullptr, 0, &TElement_TestBox::StaticClass(), 0, 0, -1,
                               pfBreaksParagraph);
  ASSERT_TRUE(text->Textor().PositionOf(0, 1, at));
  text->Interactive()->SetCaret(at);
  ASSERT_TRUE(text->InsertNewElement(&breaking));
  EXPECT_EQ(text->Textor().ParagraphCount(), 3);
  EXPECT_EQ(Paragraphs(text->Textor()), QStringLiteral("a||bcd"));
  EXPECT_EQ(undoSteps(), steps + 2);
  // Undo removes only the breaking box. The earlier box stays, and the text is one paragraph
  // again.
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(text->Textor().ParagraphCount(), 1);
  EXPECT_EQ(text->CountedElements(), 1);
}

TEST_F(TextorElement, InlineElementsStandInTheFramedTextAndShowTheSelection) {
  auto *text = Shown<TElement_TestRichText>();
  text->SetTextFlags(text->TextFlags() | ttfContainerFrame);
  LoadText(text, QStringLiteral("<E><Chars Value=\"Before \"/><TestBox/>"
                                "<Chars Value=\" after\"/><Br/><Chars Value=\"Next line\"/></E>"));
  auto *box = static_cast<TElement_TestBox *>(text->FirstChild());
  ASSERT_NE(box, nullptr);
  // Fixed box bounds, so the checks below do not depend on the box's default size.
  box->SetBounds(0, 0, 24, 14, 3);
  QMargins padding;
  text->GetPadding(padding);
  // The box stands inside the padding, on the first row.
  EXPECT_GE(box->Left(), padding.left());
  EXPECT_GE(box->Top(), padding.top());
  EXPECT_LE(box->Top() + box->Height(), padding.top() + text->Textor().FirstParagraph->Bottom());
  Focus(text);
  TTextPosition from, to;
  ASSERT_TRUE(text->Textor().PositionOf(0, 3, from));
  ASSERT_TRUE(text->Textor().PositionOf(1, 4, to));
  // The box sits at offset 7, after "Before ", so a selection from offset 3 into the next
  // paragraph covers it and must select it.
  text->Interactive()->Select({from, to}, false);
  EXPECT_TRUE(box->IsSelected());
  SavePng(PaintAll(), QStringLiteral("textor_element_inline.png"));
}

TEST_F(TextorElement, SelectingManyInlineElementsTellsTheCommandsOnce) {
  // A text of 400 boxes, one a paragraph. The commands of a selection are worked out over
  // every selected child, so a selection that told them once per child cost the square of
  // the children (a minute for Select All in a database of 100,000 records).
  constexpr int kBoxes = 400;
  QString stored = QStringLiteral("<E>");
  // Each box is followed by a break, so box i begins paragraph i and one empty paragraph ends the
  // text.
  for (int i = 0; i < kBoxes; ++i) stored += QStringLiteral("<TestBox/><Br/>");
  auto *text = Shown<TElement_TestRichText>();
  LoadText(text, stored + QStringLiteral("</E>"));
  ASSERT_EQ(text->CountedElements(), kBoxes);
  Focus(text);
  auto selected = [&] {
    int n = 0;
    for (TVisualElement *c = text->FirstChild(); c; c = c->NextSibling()) n += c->IsSelected();
    return n;
  };
  // Counts the snCommands notes the fixture's notes list received since it was last cleared.
  auto told = [&] { return int(std::count(notes.begin(), notes.end(), TSheet::snCommands)); };

  notes.clear();
  text->SelectAll();
  EXPECT_EQ(selected(), kBoxes);
  EXPECT_EQ(told(), 1);

  // Down to the first half: the others leave the selection, and it is told once.
  TTextPosition from, to;
  ASSERT_TRUE(text->Textor().PositionOf(0, 0, from));
  // Paragraphs 0 to 199 hold the boxes 0 to 199, so a selection ending at the start of paragraph
  // 200 takes exactly half.
  ASSERT_TRUE(text->Textor().PositionOf(kBoxes / 2, 0, to));
  notes.clear();
  text->Interactive()->Select({from, to}, false);
  EXPECT_EQ(selected(), kBoxes / 2);
  EXPECT_TRUE(text->FirstChild()->IsSelected());
  EXPECT_FALSE(text->LastChild()->IsSelected());
  EXPECT_EQ(told(), 1);

  notes.clear();
  // Collapsing the selection deselects every box, and the sheet is told once.
  text->Interactive()->CollapseSelection();
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(told(), 1);
}

TEST_F(TextorElement, InABulkUpdateTheTextLaysOutWhenTheUpdateEnds) {
  // Boxes that grow inside a bulk update leave the text's layout for its end; then they stand
  // where a text laid out with the boxes at those sizes puts them.
  // A new text of three boxes on the sheet.
  auto shown = [&] {
    // Three boxes: one before " one", one alone in the second paragraph, and one after "two " in
    // the third.
    auto *text = Shown<TElement_TestRichText>();
    LoadText(text, QStringLiteral("<E><TestBox/><Chars Value=\" one\"/><Br/><TestBox/><Br/>"
                                  "<Chars Value=\"two \"/><TestBox/></E>"));
    return text;
  };
  auto grow = [](TElement_TestRichText *Text) {
    int i = 0;
    // Box i becomes 30 + 10i wide and 20 + 15i high, with descent 4: 30x20, 40x35 and 50x50.
    for (TVisualElement *c = Text->FirstChild(); c; c = c->NextSibling(), ++i)
      c->SetBounds(c->Left(), c->Top(), 30 + 10 * i, 20 + 15 * i, 4);
  };
  auto places = [](TElement_TestRichText *Text) {
    QStringList out;
    for (TVisualElement *c = Text->FirstChild(); c; c = c->NextSibling())
      out << QStringLiteral("%1,%2").arg(c->Left() - Text->Left()).arg(c->Top() - Text->Top());
    // Each box's place relative to the text, with the text's height last.
    out << QString::number(Text->Height());
    return out;
  };
  // This text grows outside any update, so it gives the layout the held text must reach.
  auto *plain = shown();
  grow(plain);
  auto *held = shown();
  const QStringList before = places(held);

  sheet.BeginBulkUpdate();
  grow(held);
  // Inside the bulk update the text's layout is locked, so its height stays where it was before
  // the boxes grew.
  EXPECT_GT(held->Textor().LayoutLock, 0);
  EXPECT_EQ(places(held).last(), before.last()) << "not laid out yet";
  sheet.EndBulkUpdate();
  // Ending the update releases the lock and lays the text out. The boxes then stand exactly where
  // they do in the reference text.
  EXPECT_EQ(held->Textor().LayoutLock, 0);
  EXPECT_EQ(places(held), places(plain));

  // A plain update bracket holds nothing.
  auto *other = shown();
  sheet.BeginUpdate();
  grow(other);
  // BeginUpdate takes no layout lock, so the text lays out as each box grows.
  EXPECT_EQ(other->Textor().LayoutLock, 0);
  sheet.EndUpdate();
  EXPECT_EQ(places(other), places(plain));

  // A held text that leaves the sheet lays out as it leaves, and is not told again.
  auto *leaving = shown();
  sheet.BeginBulkUpdate();
  grow(leaving);
  EXPECT_GT(leaving->Textor().LayoutLock, 0);
  // Leaving the sheet releases the lock at once. The later EndBulkUpdate then finds nothing left
  // to release.
  leaving->SetVisualParent(nullptr);
  EXPECT_EQ(leaving->Textor().LayoutLock, 0);
  sheet.EndBulkUpdate();
  EXPECT_EQ(leaving->Textor().LayoutLock, 0);
}

TEST_F(TextorElement, AnInlineElementThatChangesSizeMovesItsRowButEditsNothing) {
  auto *text = Shown<TElement_TestRichText>();
  // ttfEditingState allows the element to report an editing state. The test checks that focus and
  // a box resize do not set it.
  text->SetTextFlags(text->TextFlags() | ttfEditingState);
  LoadText(text, QStringLiteral("<E><Chars Value=\"Before \"/><TestBox/>"
                                "<Chars Value=\" after\"/><Br/><Chars Value=\"Next line\"/></E>"));
  auto *box = static_cast<TElement_TestBox *>(text->FirstChild());
  ASSERT_NE(box, nullptr);
  Focus(text);
  ASSERT_FALSE(text->State() & vsEditing);
  const int secondRow = text->Textor().LastParagraph->Top();
  // Adds 30 to the box's height. The second paragraph must move below the whole box, yet the text
  // is not marked as edited.
  box->SetBounds(box->Left(), box->Top(), 24, box->Height() + 30, box->Descent());
  EXPECT_GT(text->Textor().LastParagraph->Top(), secondRow) << "the row grew";
  EXPECT_GE(text->Textor().LastParagraph->Top(), box->Height()) << "around the whole box";
  EXPECT_FALSE(text->State() & vsEditing) << "a new size is no edit of the text";
}

TEST_F(TextorElement, CopiedElementsPasteIntoAnotherText) {
  auto *from = Shown<TElement_TestRichText>();
  // Copies the golden content holding two boxes.
  LoadText(from, QString::fromUtf8(
                     ReadAll(QStringLiteral(CORVINA_FIXTURES "/textor_content_elements.txt"))));
  Focus(from);
  from->SelectAll();
  // The inline elements inside the selection are selected with it.
  for (TVisualElement *child = from->FirstChild(); child; child = child->NextSibling())
    EXPECT_TRUE(child->IsSelected());
  from->Copy();
  auto *to = Shown<TElement_TestRichText>();
  Focus(to);
  // The paste rebuilds both boxes in the target and saves identically to the source. None of the
  // source's boxes is still selected afterwards.
  ASSERT_TRUE(to->Paste());
  EXPECT_EQ(to->CountedElements(), 2);
  for (TVisualElement *child = from->FirstChild(); child; child = child->NextSibling())
    EXPECT_FALSE(child->IsSelected());
  EXPECT_EQ(Saved(to), Saved(from));
  // A plain field takes only the text.
  auto *field = Shown<TElement_TestField>();
  Focus(field);
  // The field takes the plain text alone, with no boxes.
  ASSERT_TRUE(field->Paste());
  EXPECT_EQ(field->CountedElements(), 0);
}

}  // namespace
}  // namespace corvina
