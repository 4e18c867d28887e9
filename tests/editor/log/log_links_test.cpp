// SPDX-License-Identifier: MIT
// Tests of following the log's links: elements, files and settings pages through their hooks,
// damaged targets, the followed colour, and the keys and clicks that follow a link.
#include <gtest/gtest.h>

#include <QApplication>

#include "editor/textor/rich_attributes.h"
#include "editor/textor/textor_interactive.h"
#include "editor/window/sheet_form.h"
#include "log_fixture.h"

namespace corvina {
namespace {

using Part = TElementMessagePart;

// Records what the seams above the log were asked.
QStringList g_launched;
QStringList g_pages;

// Each test starts with the log attached to its sheet and holding three messages, one per link
// kind (element list, file, settings page), with every hook recording what reached it instead of
// acting.
class LogLinksTest : public LogFixture {
 protected:
  void SetUp() override {
    g_launched.clear();
    g_pages.clear();
    // The launcher only records each name and reports success, so a test can see that a file link
    // reached the launcher without any program being opened.
    FileLauncherHooks().Install({[](const QString &Name, QString &) {
      g_launched << Name;
      return true;
    }});
    SettingsPageHooks().Install({[](TElement *Sender, const QString &Page) {
      EXPECT_NE(dynamic_cast<TLogRoot *>(Sender), nullptr);
      g_pages << Page;
    }});
    // Each list of element IDs the log resolves is kept, so a test can check both how many follows
    // happened and which IDs each carried.
    log->OnGoToElements = [this](TLogRoot &, const std::vector<int> &IDs) {
      wentTo.push_back(IDs);
    };
    // The file hook records the name and then passes it to LaunchLogFile, so a file link takes the
    // same path to the launcher that the edit window's handler takes.
    log->OnOpenFile = [this](TLogRoot &Root, const QString &Name) {
      opened << Name;
      LaunchLogFile(Root, Name);
    };
    AttachLog();
    Add(mkValueInvalid, {Part(Part::ptText, "Two "), Part(Part::ptLink, "elements", "12,15")});
    Add(mkError,
        {Part(Part::ptText, "Could not import "), Part(Part::ptFileLink, "a.csv", "/tmp/a b.csv")});
    Add(mkWarning, {Part(Part::ptText, "See "), Part(Part::ptSettingsLink, "Sounds", "Sounds")});
    // The links must be in the log's text before LinkNamed can find them, so the added messages
    // are flushed here.
    log->FlushBurst();
  }
  // Both seams are global, so they are removed after each test to keep them from leaking into
  // other tests.
  void TearDown() override {
    FileLauncherHooks().Uninstall();
    SettingsPageHooks().Uninstall();
  }

  TPlatformColor ColorOf(const QString &Link) {
    const TTextPosition at = LinkNamed(Link);
    // clNone stands for both no link and attributes without a colour, so a missing link never
    // matches a real colour.
    auto *a = at.Portion ? dynamic_cast<TRichTextAttributes *>(at.Portion->Attributes) : nullptr;
    return a ? a->Color : clNone;
  }
  // A link whose target is Target, whatever the log would write: a damaged stored target.
  void AddDamagedLink(const QString &Target) {
    Add(mkWarning, {Part(Part::ptText, "damaged")});
    TTextor &textor = log->Textor();
    TParagraph *last = textor.LastParagraph;
    TTextPosition start;
    // Offset 2 skips the sign and the space that open every log paragraph (see "<5> Two ...").
    // ASSERT_TRUE here leaves only this helper, not the test.
    ASSERT_TRUE(textor.PositionOf(textor.ParagraphCount() - 1, 2, start));
    TRichTextAttributes *link = MakeLinkAttributes(LogTextAttributes(0), Target);
    // The link runs from the text's start to the paragraph's end and carries Target unchanged,
    // bypassing whatever the log writes for its own links.
    textor.SetRangeAttributes({start, last->End()}, link);
    link->Release();
    log->FlushBurst();
  }

  std::vector<std::vector<int>> wentTo;
  QStringList opened;
};

TEST_F(LogLinksTest, EachKindOfLinkGoesThroughItsHook) {
  log->FollowLink(LinkNamed(QStringLiteral("elements")));
  ASSERT_EQ(wentTo.size(), 1u);
  EXPECT_EQ(wentTo[0], std::vector<int>({12, 15}));

  log->FollowLink(LinkNamed(QStringLiteral("a.csv")));
  EXPECT_EQ(opened, QStringList({"/tmp/a b.csv"}));
  EXPECT_EQ(g_launched, QStringList({"/tmp/a b.csv"})) << "opened through the launcher";

  log->FollowLink(LinkNamed(QStringLiteral("Sounds")));
  EXPECT_EQ(g_pages, QStringList({"Sounds"}));
  EXPECT_EQ(beeps, 0);
}

TEST_F(LogLinksTest, MissingHooksDoNothingButASettingsLinkBeeps) {
  log->OnGoToElements = nullptr;
  log->OnOpenFile = nullptr;
  SettingsPageHooks().Uninstall();
  log->FollowLink(LinkNamed(QStringLiteral("elements")));
  log->FollowLink(LinkNamed(QStringLiteral("a.csv")));
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(g_launched.isEmpty());
  log->FollowLink(LinkNamed(QStringLiteral("Sounds")));
  EXPECT_EQ(beeps, 1);
  // The file handler of the edit window beeps when no launcher is installed.
  FileLauncherHooks().Uninstall();
  LaunchLogFile(*log, QStringLiteral("/tmp/x"));
  EXPECT_EQ(beeps, 2);
}

TEST_F(LogLinksTest, ADamagedTargetSelectsNothingAndBeeps) {
  // Each target is malformed: a bare prefix, an empty ID, a trailing comma, a space, letters, an
  // ID beyond int range, an unknown prefix, or nothing at all.
  const char *targets[] = {"E", "E12,,15", "E12,", "E 12", "Eabc", "E12a", "E99999999999",
                           "F", "S",       "X12",  ""};
  for (const char *target : targets) {
    SCOPED_TRACE(target);
    AddDamagedLink(QString::fromLatin1(target));
    // The count is reset per target so that exactly one beep is expected for each damaged link.
    beeps = 0;
    const TTextPosition at = LinkNamed(QStringLiteral("damaged"));
    log->FollowLink(at);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(wentTo.empty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(g_pages.isEmpty());
    EXPECT_NE(ColorOf(QStringLiteral("damaged")), TPlatformColor(0x000080)) << "not followed";
    // Clearing and flushing leaves the next damaged link as the only "damaged" run, since
    // LinkNamed returns the first match.
    log->Messages().Clear();
    log->FlushBurst();
  }
  std::vector<int> ids;
  EXPECT_TRUE(TLogRoot::ParseElementIDs(u"7", ids));
  EXPECT_EQ(ids, std::vector<int>({7}));
  // 2147483647 is the largest int, so the boundary value itself still parses.
  EXPECT_TRUE(TLogRoot::ParseElementIDs(u"12,15,2147483647", ids));
  EXPECT_EQ(ids, std::vector<int>({12, 15, 2147483647}));
  EXPECT_FALSE(TLogRoot::ParseElementIDs(u"12,x", ids));
  // A failed parse leaves the list empty rather than holding the 12 read before the bad entry.
  EXPECT_TRUE(ids.empty());
}

TEST_F(LogLinksTest, AFollowedLinkTurnsDarkRedUnlessFollowingChangedTheLog) {
  EXPECT_EQ(ColorOf(QStringLiteral("elements")), TPlatformColor(0xFF0000));
  log->FollowLink(LinkNamed(QStringLiteral("elements")));
  EXPECT_EQ(ColorOf(QStringLiteral("elements")), TPlatformColor(0x000080));
  log->FollowLink(LinkNamed(QStringLiteral("elements")));
  EXPECT_EQ(ColorOf(QStringLiteral("elements")), TPlatformColor(0x000080));
  EXPECT_EQ(wentTo.size(), 2u) << "a followed link can be followed again";
  // The stored target carries an "E" before the IDs that were given as "12,15" when the message
  // was added.
  EXPECT_EQ(Paragraphs().value(0), QStringLiteral("<5> Two {elements|E12,15}"));

  // A hook that reports something changes the log: the link keeps its colour.
  log->OnOpenFile = [](TLogRoot &Root, const QString &Name) {
    Root.Messages().AddText(mkError, QStringLiteral("File not found: ") + Name);
  };
  log->FollowLink(LinkNamed(QStringLiteral("a.csv")));
  EXPECT_EQ(ColorOf(QStringLiteral("a.csv")), TPlatformColor(0xFF0000));
  // Three paragraphs come from SetUp and one from the hook's new message.
  EXPECT_EQ(log->Textor().ParagraphCount(), 4);
}

TEST_F(LogLinksTest, CtrlEnterAndADoubleClickFollowALink) {
  // Ctrl+Enter with the caret inside the link.
  log->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_TRUE(log->IsFocused());
  log->Interactive()->SetCaret(LinkNamed(QStringLiteral("a.csv")));
  int key = Qt::Key_Return;
  logSheet.KeyDown(key, Qt::ControlModifier);
  // KeyDown takes the key by reference and sets it to 0 when the key is handled.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(opened, QStringList({"/tmp/a b.csv"}));

  // A double click on the link's text.
  const TTextPosition at = LinkNamed(QStringLiteral("Sounds"));
  TRow *row = log->Textor().RowOfPosition(at, false);
  ASSERT_NE(row, nullptr);
  QMargins padding;
  log->GetPadding(padding);
  const QRect caret = log->Textor().CaretRect(row, at, 1);
  // The caret rectangle does not include the padding, so the padding is added, plus 2 pixels to
  // land inside the link's text, before the point is converted to sheet coordinates.
  const QPoint point = log->ToSheet(caret.center() + QPoint(padding.left() + 2, padding.top()));
  logSheet.MouseDown(point, true, false, false, false, false, false, false);
  logSheet.MouseUp(point, true, false, false, false);
  // The second press sets the last flag, which makes this pair the double click.
  logSheet.MouseDown(point, true, false, false, false, false, false, true);
  logSheet.MouseUp(point, true, false, false, false);
  EXPECT_EQ(g_pages, QStringList({"Sounds"}));
}

TEST_F(LogLinksTest, ALinkToTwoElementsMarksBothInTheDocumentWindow) {
  auto *a = Child<TElement_TestBox>(doc, QRect(0, 0, 20, 20));
  auto *b = Child<TElement_TestBox>(doc, QRect(0, 30, 20, 20));
  TSheetForm form;
  form.resize(300, 200);
  // The form is attached to the fixture's document, so GoToElements marks elements there; it is
  // detached before the form goes out of scope.
  form.Attach(&scheme, &sheet);
  log->OnGoToElements = [&form](TLogRoot &, const std::vector<int> &IDs) {
    form.GoToElements(IDs);
  };
  Add(mkValueMissing,
      {Part(Part::ptText, "Fill "),
       Part(Part::ptLink, "both", QStringLiteral("%1,%2").arg(a->ID()).arg(b->ID()))});
  log->FollowLink(LinkNamed(QStringLiteral("both")));
  EXPECT_TRUE(a->IsMarked());
  EXPECT_TRUE(b->IsMarked());
  form.Attach(nullptr, nullptr);
}

}  // namespace
}  // namespace corvina
