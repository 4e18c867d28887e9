// SPDX-License-Identifier: MIT
// Tests of the log: the paragraph of each message kind, the settings that admit kinds,
// bursts and batches, clearing, the caret while messages arrive, and what reaches the log.
#include <gtest/gtest.h>

#include "editor/textor/textor_interactive.h"
#include "foundation/knot.h"
#include "log_fixture.h"
#include "model/scheme_saver.h"

namespace corvina {
namespace {

using Part = TElementMessagePart;

class LogTest : public LogFixture {};

TEST_F(LogTest, EachMessageKindIsOneParagraphWithItsSignTextAndLinks) {
  AttachLog();
  struct Case {
    uint8_t Kind;
    std::vector<Part> Parts;
    const char *Expected;
  };
  const Case cases[] = {
      {mkInformation, {Part(Part::ptText, "Opened")}, "Opened"},
      {mkHint, {Part(Part::ptText, "A hint")}, "<1> A hint"},
      {mkWarning, {Part(Part::ptText, "Node \"X\" was not read")}, "<2> Node \"X\" was not read"},
      {mkError,
       {Part(Part::ptText, "Could not import "), Part(Part::ptFileLink, "a.csv", "/tmp/a.csv")},
       "<3> Could not import {a.csv|F/tmp/a.csv}"},
      {mkValueMissing,
       {Part(Part::ptText, "The value must be "), Part(Part::ptLink, "set", "17")},
       "<4> The value must be {set|E17}"},
      {mkValueInvalid,
       {Part(Part::ptLink, "Unsupported", "12,15"), Part(Part::ptText, " element")},
       "<5> {Unsupported|E12,15} element"},
      {mkWarning,
       {Part(Part::ptText, "Switched off in "), Part(Part::ptSettingsLink, "Sounds", "Sounds")},
       "<2> Switched off in {Sounds|SSounds}"},
      {6, {Part(Part::ptText, "Beyond the kinds")}, "<6> Beyond the kinds"},
  };
  QStringList expected;
  for (const Case &c : cases) {
    auto message = std::make_unique<TElementMessage>(c.Kind);
    for (const Part &part : c.Parts) message->AddPart(part);
    ASSERT_TRUE(log->Messages().Add(std::move(message)));
    expected << QString::fromUtf8(c.Expected);
    // The first message starts the text; each later one a paragraph of its own.
    EXPECT_EQ(Paragraphs(), expected) << "after kind " << int(c.Kind);
  }
  // Every sign is a visual child of the log, standing in its text.
  int signs = 0;
  for (TVisualElement *child = log->FirstChild(); child; child = child->NextSibling()) {
    ASSERT_NE(dynamic_cast<TElement_Sign *>(child), nullptr);
    EXPECT_NE(child->HostPortion(), nullptr);
    EXPECT_EQ(child->BoundsRect().size(), QSize(9, 9));
    EXPECT_EQ(child->Descent(), 0);
    ++signs;
  }
  EXPECT_EQ(signs, 7);
  // Link runs are blue and underlined in the log's font.
  const TTextPosition link = LinkNamed(QStringLiteral("set"));
  auto *attributes = dynamic_cast<TRichTextAttributes *>(link.Portion->Attributes);
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(attributes->Color, TPlatformColor(0xFF0000));
  EXPECT_TRUE(attributes->Style & fsUnderline);
  EXPECT_EQ(attributes->FontName, LogTextAttributes(0)->FontName);
}

TEST_F(LogTest, SignsShowTheImageOfTheirKindAndStayOutOfCopies) {
  const int images[] = {-1, 0, 1, 2, 1, 1, -1, -1};
  for (int kind = 0; kind < 8; ++kind)
    EXPECT_EQ(TElement_Sign::ImageOfKind(kind), images[kind]) << "kind " << kind;
  EXPECT_EQ(LogImages().Count(), 3);
  EXPECT_EQ(LogImages().Width(), 9);

  Add(mkError, {Part(Part::ptText, "Failed")});
  Add(mkInformation, {Part(Part::ptText, "Done")});
  TKnot copy(QStringLiteral("QuilletContent"));
  TSchemeSaver saver(fmCopy, 0, &copy);
  log->WriteContent(saver, copy, {log->Textor().Start(), log->Textor().End()});
  QStringList items;
  for (TKnot *item = copy.FirstKnot(); item; item = item->NextKnot()) items << item->Name();
  EXPECT_EQ(items, QStringList({"Chars", "Br", "Chars"})) << "the copy leaves the sign out";
  EXPECT_EQ(copy.FirstKnot()->ReadString(u"Value"), QStringLiteral(" Failed"));

  // An undo snapshot keeps the sign with its kind.
  TKnot snapshot(QStringLiteral("QuilletContent"));
  TSchemeSaver undo(fmUndo, 0, &snapshot);
  log->WriteContent(undo, snapshot, {log->Textor().Start(), log->Textor().End()});
  TKnot *sign = snapshot.FindKnot(u"Sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->ReadInteger(u"Kind", 0), 3);
}

TEST_F(LogTest, TheSettingsChooseWhichKindsReachTheLog) {
  struct Case {
    bool Information, Hints, Warnings;
    const char *Shown;  // the kinds 0 to 5 that appear
  };
  const Case cases[] = {
      {true, true, true, "012345"}, {false, true, true, "12345"}, {true, false, true, "02345"},
      {true, true, false, "01345"}, {false, false, false, "345"},
  };
  for (const Case &c : cases) {
    log->Messages().Clear();
    LogSettings().WriteInformation().SetValue(c.Information);
    LogSettings().WriteHints().SetValue(c.Hints);
    LogSettings().WriteWarnings().SetValue(c.Warnings);
    QString shown;
    for (uint8_t kind = 0; kind <= 5; ++kind)
      if (log->Messages().AddText(kind, QString::number(kind))) shown += QString::number(kind);
    EXPECT_EQ(shown, QString::fromLatin1(c.Shown));
    EXPECT_EQ(log->Messages().Count(), shown.size()) << "a refused message is not kept";
    EXPECT_EQ(log->Textor().ParagraphCount(), shown.size());
  }
  // The group and its keys as the settings file stores them.
  EXPECT_EQ(LogSettings().Name(), QStringLiteral("Log"));
  TLogSettings fresh(nullptr);
  EXPECT_TRUE(fresh.WriteInformation().Value());
  EXPECT_TRUE(fresh.WriteHints().Value());
  EXPECT_TRUE(fresh.WriteWarnings().Value());
  EXPECT_EQ(fresh.WriteInformation().Name(), QStringLiteral("WriteInformation"));
  EXPECT_EQ(fresh.WriteHints().Name(), QStringLiteral("WriteHints"));
  EXPECT_EQ(fresh.WriteWarnings().Name(), QStringLiteral("WriteWarnings"));
}

TEST_F(LogTest, ABurstOfMessagesSoundsOnceAndCallsTheHookOnceAtItsEnd) {
  AttachLog();
  for (int i = 0; i < 5; ++i) log->Messages().AddText(mkWarning, QStringLiteral("w%1").arg(i));
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(changes, 0) << "the hook waits for the end of the burst";
  EXPECT_TRUE(log->BurstPending());
  // Each message was laid out at once.
  EXPECT_NE(log->Textor().LastParagraph->FirstRow, nullptr);
  EXPECT_EQ(log->Textor().LayoutLock, 0);
  EXPECT_EQ(logSheet.UpdateLock(), 0);
  // The burst ends when control comes back to the event loop.
  for (int i = 0; i < 10 && log->BurstPending(); ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(log->BurstPending());
  EXPECT_EQ(changes, 1);
  log->Messages().AddText(mkWarning, QStringLiteral("later"));
  log->FlushBurst();
  EXPECT_EQ(sounds, 2) << "the next burst sounds again";
  EXPECT_EQ(changes, 2);
  log->FlushBurst();
  EXPECT_EQ(changes, 2) << "an end without messages calls nothing";
}

TEST_F(LogTest, ABatchClearsWhenOutermostAndLaysOutOnceAtItsEnd) {
  AttachLog();
  log->Messages().AddText(mkWarning, QStringLiteral("old"));
  log->FlushBurst();
  changes = sounds = 0;

  log->BeginBatch();
  EXPECT_TRUE(log->IsTextEmpty()) << "the outermost batch empties the log";
  log->Messages().AddText(mkError, QStringLiteral("first"));
  log->BeginBatch();
  EXPECT_EQ(log->Messages().Count(), 1) << "a nested batch keeps the messages";
  log->Messages().AddText(mkHint, QStringLiteral("second"));
  log->EndBatch();
  EXPECT_EQ(log->Textor().LastParagraph->FirstRow, nullptr) << "laid out at the batch's end";
  EXPECT_GT(log->Textor().LayoutLock, 0);
  EXPECT_GT(logSheet.UpdateLock(), 0);
  EXPECT_EQ(changes, 0);
  log->EndBatch();
  EXPECT_EQ(Paragraphs(), QStringList({"<3> first", "<1> second"}));
  EXPECT_NE(log->Textor().LastParagraph->FirstRow, nullptr);
  EXPECT_EQ(log->Textor().LayoutLock, 0);
  EXPECT_EQ(logSheet.UpdateLock(), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sounds, 1);
  EXPECT_FALSE(log->BurstPending());
  // The log grew to hold both paragraphs.
  EXPECT_GE(log->Height(), log->Textor().ContentHeight());
}

TEST_F(LogTest, ClearingEmptiesTheTextAndCallsTheHookOnce) {
  AttachLog();
  Add(mkValueMissing, {Part(Part::ptText, "The value must be "), Part(Part::ptLink, "set", "3")});
  Add(mkError, {Part(Part::ptText, "Failed")});
  log->FlushBurst();
  changes = 0;
  log->Messages().Clear();
  log->FlushBurst();
  EXPECT_TRUE(log->IsTextEmpty());
  EXPECT_EQ(log->Textor().ParagraphCount(), 1);
  EXPECT_EQ(log->FirstChild(), nullptr) << "the signs went with the text";
  EXPECT_EQ(logScheme.ElementCount(), 1);
  EXPECT_EQ(changes, 1);
  log->Messages().Clear();
  log->FlushBurst();
  EXPECT_EQ(changes, 1) << "clearing an empty log changes nothing";
  // The next message starts the text again, without a blank paragraph.
  log->Messages().AddText(mkWarning, QStringLiteral("again"));
  EXPECT_EQ(Paragraphs(), QStringList({"<2> again"}));
}

TEST_F(LogTest, TheCaretStaysInTheMiddleAndFollowsAtTheEnd) {
  AttachLog();
  log->Messages().AddText(mkWarning, QStringLiteral("one"));
  log->Messages().AddText(mkWarning, QStringLiteral("two"));
  log->FlushBurst();
  // Caret in the middle of the first message (after the sign, the space and "o").
  log->TakeFocus(true, true, QStringLiteral("0,3,0,3"), nullptr, std::nullopt);
  ASSERT_TRUE(log->IsFocused());
  auto pair = [this] {
    int paragraph = 0, offset = 0;
    log->Textor().PairOf(log->Interactive()->Caret, paragraph, offset);
    return QPoint(paragraph, offset);
  };
  ASSERT_EQ(pair(), QPoint(0, 3));
  log->Messages().AddText(mkError, QStringLiteral("three"));
  EXPECT_EQ(pair(), QPoint(0, 3)) << "the caret stays on the same text";

  log->Interactive()->SetCaret(log->Textor().End());
  log->Messages().AddText(mkError, QStringLiteral("four"));
  EXPECT_EQ(pair(), QPoint(3, 6)) << "the caret follows to the new end";
  // The batch empties the log first: the caret, at its end, follows the new messages.
  log->BeginBatch();
  log->Messages().AddText(mkHint, QStringLiteral("five"));
  log->Messages().AddText(mkHint, QStringLiteral("six"));
  log->EndBatch();
  EXPECT_EQ(pair(), QPoint(1, 5)) << "a caret at the end follows a whole batch";
  EXPECT_EQ(logScheme.ReadOnly(), TScheme::roReadOnly);
  EXPECT_TRUE(log->IsReadOnly());
}

TEST_F(LogTest, LoadingProblemsFailedStepsAndCheckResultsReachTheLog) {
  AttachLog();
  // A damaged document: an attribute nobody reads.
  TKnot stored(QStringLiteral("Panel"));
  stored.WriteString(QStringLiteral("Bogus"), QStringLiteral("1"));
  auto *loaded = Top<TElement_TestPanel>();
  scheme.LoadFromKnot(loaded, fmDocument, stored);
  log->FlushBurst();
  ASSERT_EQ(log->Messages().Count(), 1);
  EXPECT_EQ(log->Messages().Items(0)->Kind(), mkWarning);
  EXPECT_TRUE(Paragraphs().value(0).startsWith(QStringLiteral("<2> ")));
  EXPECT_TRUE(Paragraphs().value(0).contains(QStringLiteral("Bogus")));

  // An action runs in the scheme's message bracket: the log is emptied first and shows what
  // the action reported, its failed steps among them.
  scheme.BeginMessages();
  scheme.Messages()->AddText(mkError, QStringLiteral("Could not import a.csv"));
  scheme.EndMessages();
  log->FlushBurst();
  EXPECT_EQ(Paragraphs(), QStringList({"<3> Could not import a.csv"}));

  // Check All: the current messages of every element, depth first, into an emptied log.
  TScheme content(&TElement_TestPanel::StaticClass());
  content.SetMessages(&log->Messages());
  auto *root = static_cast<TElement_TestPanel *>(content.Root());
  auto *missing = TElement::New<TElement_TestBox>(&content, root, nullptr);
  auto *group = TElement::New<TElement_TestPanel>(&content, root, nullptr);
  auto *invalid = TElement::New<TElement_TestBox>(&content, group, nullptr);
  TElement::New<TElement_TestBox>(&content, root, nullptr);
  missing->SetKindFlags(missing->KindFlags() | ekValueRequired);
  missing->SetFilled(false);
  invalid->Invalid = true;
  invalid->UpdateState();
  changes = 0;
  CollectAllMessages(content, log);
  EXPECT_EQ(Paragraphs(),
            QStringList({QStringLiteral("<4> The value must\u00A0be {set|E%1}").arg(missing->ID()),
                         QStringLiteral("<5> Wrong value")}));
  EXPECT_EQ(changes, 1);
  // Without the log at hand, the scheme's shared list is filled the same way.
  CollectAllMessages(content);
  log->FlushBurst();
  EXPECT_EQ(log->Messages().Count(), 2);
  EXPECT_EQ(changes, 2);
  content.SetMessages(nullptr);
}

}  // namespace
}  // namespace corvina
