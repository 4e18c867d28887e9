// SPDX-License-Identifier: MIT
// The message list: link splitting, events, sessions, severity and the message text helpers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/element_messages.h"

namespace corvina {
namespace {

// Parts written as "text" for plain and "{text>target}" for links, to compare at a glance.
std::string Describe(const TElementMessage &Message) {
  std::string s;
  for (const TElementMessagePart &part : Message.Parts()) {
    // A plain part is closed by a bar and a link by a brace, so an expected string that ends in
    // "}" ends with a link part, e.g. "Open |{ended>17}". No case below shows an empty plain part
    // such as a leading "|", so the splitter makes none.
    if (part.IsLink())
      s += "{" + part.Text().toStdString() + ">" + part.LinkTarget().toStdString() + "}";
    else
      s += part.Text().toStdString() + "|";
  }
  return s;
}

// One case: the text given to AddLinked and the Describe string its parts must give.
struct SplitCase {
  const char *text;
  const char *parts;
};

// GoogleTest prints a parameter through this overload, so a failing case is named by its input
// text alone.
void PrintTo(const SplitCase &Case, std::ostream *Stream) { *Stream << Case.text; }

class LinkSplit : public ::testing::TestWithParam<SplitCase> {};

// Every case adds one mkValueMissing message linked to target 17 and expects exactly one stored
// message with that kind.
TEST_P(LinkSplit, MakesPlainAndLinkParts) {
  TElementMessages list;
  ASSERT_TRUE(list.AddLinked(mkValueMissing, QString::fromUtf8(GetParam().text), 17));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->Kind(), mkValueMissing);
  EXPECT_EQ(Describe(*list.Items(0)), GetParam().parts);
}

// The rules shown here: text before the first "[" is plain, the bracketed text is the link, and
// the text after "]" is plain again. With no brackets the whole text becomes the link. An unclosed
// "[" links up to the end. A "]" before any "[" is dropped, so "a]b[c" gives plain "ab" and link
// "c". An empty text still yields one empty link.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinkSplit,
    ::testing::Values(
        SplitCase{"The value must be [set]", "The value must be |{set>17}"},
        SplitCase{"[Unsupported] element \"X\" in this editor",
                  "{Unsupported>17} element \"X\" in this editor|"},
        SplitCase{"Path [does not exist]: /tmp/x", "Path |{does not exist>17}: /tmp/x|"},
        SplitCase{"No brackets at all", "{No brackets at all>17}"},
        SplitCase{"Open [ended", "Open |{ended>17}"},
        // Only the first pair counts; later brackets stay in the text.
        SplitCase{"a [b] c [d] e", "a |{b>17} c [d] e|"},
        SplitCase{"a]b[c", "ab|{c>17}"}, SplitCase{"[]", "{>17}"}, SplitCase{"", "{>17}"}));

// Text() joins the part texts without the brackets. A target may also be passed as a string and is
// stored as given, here "-5"; part 0 is the plain "x ", so part 1 is the link.
TEST(ElementMessages, MessageTextJoinsTheParts) {
  TElementMessages list;
  list.AddLinked(mkValueMissing, "The value must be [set]", 17);
  EXPECT_EQ(list.Items(0)->Text(), "The value must be set");
  list.AddLinked(mkValueInvalid, "x [y] z", "-5");
  EXPECT_EQ(list.Items(1)->Parts().at(1).LinkTarget(), "-5");
}

// OnAdding sees every candidate and refuses it by clearing accept; a refused message is not stored
// and AddText returns false. OnAdded runs only for kept messages, once each is already the last
// item, so the log holds no "added info".
TEST(ElementMessages, AddingEventRefusesAndAddedEventSeesTheKeptMessages) {
  TElementMessages list;
  std::vector<std::string> log;
  list.SetOnAdding([&](TElementMessages &l, TElementMessage &m, bool &accept) {
    EXPECT_EQ(&l, &list);
    log.push_back("adding " + m.Text().toStdString());
    accept = m.Kind() != mkInformation;
  });
  list.SetOnAdded([&](TElementMessages &l, TElementMessage &m) {
    EXPECT_EQ(l.Items(l.Count() - 1), &m);
    log.push_back("added " + m.Text().toStdString());
  });
  EXPECT_FALSE(list.AddText(mkInformation, "info"));
  EXPECT_TRUE(list.AddText(mkWarning, "warn"));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"adding info", "adding warn", "added warn"}));
}

// Clearing an empty list fires nothing; when OnCleared does fire, the messages are already gone
// and Count() is 0.
TEST(ElementMessages, ClearFreesThenNotifiesOnlyWhenThereWereMessages) {
  TElementMessages list;
  int cleared = 0;
  list.SetOnCleared([&](TElementMessages &l) {
    EXPECT_EQ(l.Count(), 0);
    ++cleared;
  });
  list.Clear();
  EXPECT_EQ(cleared, 0);
  list.AddText(mkError, "e");
  list.Clear();
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(list.IsEmpty());
}

// AddText still returns true when the OnAdded handler empties the list at once.
TEST(ElementMessages, AnAddedHandlerMayClearTheList) {
  TElementMessages list;
  list.SetOnAdded([](TElementMessages &l, TElementMessage &) { l.Clear(); });
  EXPECT_TRUE(list.AddText(mkError, "gone at once"));
  EXPECT_EQ(list.Count(), 0);
}

// Each copy goes through the target's OnAdding, so the hint is refused. The kept copy equals its
// source message but is a separate object, and the source keeps both of its messages.
TEST(ElementMessages, AddCopiesCopiesKindAndPartsThroughTheEvents) {
  TElementMessages source, target;
  source.AddLinked(mkValueMissing, "The value must be [set]", 17);
  source.AddText(mkHint, "hint");
  target.SetOnAdding(
      [](TElementMessages &, TElementMessage &m, bool &accept) { accept = m.Kind() != mkHint; });
  target.AddCopies(source);
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(*target.Items(0), *source.Items(0));
  EXPECT_NE(target.Items(0), source.Items(0));
  EXPECT_EQ(source.Count(), 2);

  // Copying a list into itself copies only the messages present at the start: one becomes two, and
  // the copying does not run on.
  TElementMessages self;
  self.AddText(mkError, "a");
  self.AddCopies(self);
  EXPECT_EQ(self.Count(), 2);
}

// Only a BeginSession at depth 0 clears the list: "old" goes, while "a" survives the nested
// begins. An EndSession at depth 0 leaves the depth at 0, and the next begin clears again.
TEST(ElementMessages, OnlyTheOutermostSessionClears) {
  TElementMessages list;
  list.AddText(mkWarning, "old");
  list.BeginSession();
  EXPECT_EQ(list.Count(), 0);
  list.BeginSession();
  list.AddText(mkWarning, "a");
  list.EndSession();
  list.BeginSession();  // still inside the outer session
  list.AddText(mkWarning, "b");
  EXPECT_EQ(list.Count(), 2);
  list.EndSession();
  list.EndSession();
  list.EndSession();  // one too many: the depth stays at 0
  EXPECT_EQ(list.SessionDepth(), 0);
  list.BeginSession();
  EXPECT_EQ(list.Count(), 0);
}

TEST(ElementMessages, SeverityAndKindMasks) {
  struct Case {
    std::vector<int> kinds;
    int severity;
  };
  // From these cases: kinds 0 to 3 give their own number, 4 and 5 give 2, and 9 gives 0. The
  // list's severity is the highest over its messages, and 0 when empty. For example {5, 2, 3} maps
  // to 2, 2, 3 and gives 3.
  const Case cases[] = {
      {{}, 0},      {{0}, 0},        {{0, 1}, 1},     {{5, 2}, 2},    {{5, 2, 3}, 3},
      {{4}, 2},     {{1, 5}, 2},     {{3, 0}, 3},     {{9}, 0},
  };
  for (const Case &c : cases) {
    TElementMessages list;
    for (int kind : c.kinds) list.AddText(uint8_t(kind), "m");
    EXPECT_EQ(list.Severity(), c.severity) << ::testing::PrintToString(c.kinds);
  }

  // HasKinds tests a mask with bit k standing for kind k. An empty list matches no mask, not even
  // one with all bits set.
  TElementMessages list;
  EXPECT_FALSE(list.HasKinds(0xFFFFFFFF));
  list.AddText(mkValueMissing, "missing");
  EXPECT_TRUE(list.HasKinds(kNotValidKinds));
  EXPECT_FALSE(list.HasKinds(kInvalidValueKinds));
  list.AddText(9, "odd kind");
  // Even a message of kind 9 does not match its own bit.
  EXPECT_FALSE(list.HasKinds(1u << 9));
  list.AddText(mkValueInvalid, "invalid");
  EXPECT_TRUE(list.HasKinds(kInvalidValueKinds));
}

// Only a link target equal to "17" is moved; "170" only starts with it and stays. The plain
// message "17" has no link, so its target reads empty.
TEST(ElementMessages, ChangedIdentifiersMoveTheirLinks) {
  TElementMessages list;
  list.AddLinked(mkValueMissing, "The value must be [set]", 17);
  list.AddLinked(mkValueInvalid, "[Other] element", 170);
  list.AddText(mkWarning, "17");
  list.ChangeLinkTargets(17, 42);
  EXPECT_EQ(list.Items(0)->Parts().at(1).LinkTarget(), "42");
  EXPECT_EQ(list.Items(1)->Parts().at(0).LinkTarget(), "170");
  EXPECT_EQ(list.Items(2)->Parts().at(0).LinkTarget(), "");
}

TEST(MessageTextHelpers, PrepareForMessage) {
  EXPECT_EQ(PrepareForMessage("Doc.Rows"), "Doc.Rows");
  // Tab, both brackets and code 31 become U+FFFD, while the space (code 32) is kept.
  const QString replaced = PrepareForMessage(QString("a\tb]c[d") + QChar(31) + QChar(32));
  EXPECT_EQ(replaced, QString("a\uFFFDb\uFFFDc\uFFFDd\uFFFD "));

  // The limit is 200 UTF-16 units: a text of exactly 200 is kept whole, while 250 is cut to 197
  // units plus "...", again 200 in all.
  const QString exact(200, u'x');
  EXPECT_EQ(PrepareForMessage(exact), exact);
  const QString cut = PrepareForMessage(QString(250, u'x'));
  EXPECT_EQ(cut.size(), 200);
  EXPECT_EQ(cut, QString(197, u'x') + "...");
  // Brackets in the kept part are still replaced after the cut.
  EXPECT_EQ(PrepareForMessage(QString(201, u'[')), QString(197, QChar(0xFFFD)) + "...");
  // A cut never leaves half of a surrogate pair behind.
  const QString pairs = QString(196, u'x') + QString::fromUtf8("\U0001F600\U0001F600\U0001F600");
  // 196 units plus three two-unit emoji make 202. A cut at 197 would keep a lone high surrogate,
  // so that unit is dropped as well, leaving 196 plus "...".
  const QString cutPairs = PrepareForMessage(pairs);
  EXPECT_EQ(cutPairs, QString(196, u'x') + "...");
}

// PrepareErrorText replaces CR and LF each with U+FFFD, leaves brackets alone, and maps an empty
// text to an empty one.
TEST(MessageTextHelpers, PrepareErrorTextKeepsBrackets) {
  EXPECT_EQ(PrepareErrorText("Disk\r\nfull [x]"), "Disk\uFFFD\uFFFDfull [x]");
  EXPECT_EQ(PrepareErrorText(""), "");
}

TEST(MessageTextHelpers, ToFileName) {
  struct Case {
    QString in, out;
  };
  // Characters that file names do not allow, and control characters, are removed, while non-ASCII
  // letters, brackets and "&" stay. Texts are cut to 260 units: for 259 "a" plus "::bb", the cut
  // keeps 259 "a" and one ":", and removing that ":" leaves 259 units.
  const Case cases[] = {
      {"a:b?c", "abc"},
      {"\"q\"*/:<>?\\|", "q"},
      {"tab\there\nline", "tabhereline"},
      {"Ümlaut [ok] & fine.txt", "Ümlaut [ok] & fine.txt"},
      // Cut first, then cleaned: removed characters do not make room for later ones.
      {QString(259, u'a') + "::bb", QString(259, u'a')},
      {QString(300, u'n'), QString(260, u'n')},
  };
  // The input is streamed with each failure so that the failing case can be told apart.
  for (const Case &c : cases) EXPECT_EQ(ToFileName(c.in), c.out) << c.in.toStdString();
}

}  // namespace
}  // namespace corvina
