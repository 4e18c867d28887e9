// SPDX-License-Identifier: MIT
// Session files (load states, command-line redirection, the written bytes), where they live,
// and the recent-files list kept in them.
#include "shell/session_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/knot.h"
#include "shell/app_paths.h"
#include "shell/recent_files.h"

namespace corvina {
namespace {

// Each test gets a fresh temporary folder, removed when the fixture goes; Path resolves plain
// names inside it.
class SessionFileTest : public testing::Test {
 protected:
  QString Path(const QString &Name) const { return dir.filePath(Name); }
  void WriteFile(const QString &Name, const QByteArray &Bytes) {
    QFile f(Path(Name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
  }
  QByteArray ReadFile(const QString &Name) {
    QFile f(Path(Name));
    // The "<missing>" marker makes an absent file fail a byte comparison visibly instead of
    // matching an empty result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir;
};

TEST_F(SessionFileTest, LoadStatesNeverRaise) {
  WriteFile("good.session", "<good><AppMainForm Left=5/></good>");
  QDir(dir.path()).mkdir("folder.session");
  struct {
    QString Name;
    TSessionLoadState State;
  } cases[] = {{"missing.session", slNoFile},
               {"folder.session", slUnreadable},
               {"good.session", slLoaded},
               {"", slNoFile}};
  for (const auto &c : cases) {
    TSessionFile file;
    // A stale knot is planted first; the check below proves that LoadFile empties the root
    // whatever the outcome, even when no file exists.
    file.Root().Knot("Stale");
    EXPECT_EQ(file.LoadState(), slNotLoaded);
    // An empty case name becomes a null file name, not the folder path, and gives slNoFile just as
    // a missing file does.
    file.SetFileName(c.Name.isEmpty() ? QString() : Path(c.Name));
    EXPECT_NO_THROW(file.LoadFile());
    EXPECT_EQ(file.LoadState(), c.State) << c.Name.toStdString();
    EXPECT_EQ(file.Root().FindKnot(u"Stale"), nullptr);
    // Every load, failed or not, sets the root's options back to kRootOptions.
    EXPECT_EQ(file.Root().InheritedOptions(), TSessionFile::kRootOptions);
  }
  TSessionFile good;
  good.SetFileName(Path("good.session"));
  good.LoadFile();
  // The Left attribute written into good.session reads back as the integer 5.
  EXPECT_EQ(good.Root().KnotByPath(u"AppMainForm", false)->ReadInteger(u"Left", 0), 5);
}

TEST_F(SessionFileTest, CommandLineNamesTheFileAndLosesTheParameter) {
  const QString previous = QDir::currentPath();
  // "x.settings" on the command line is relative, so the working folder is moved into the
  // temporary folder. It is restored before the checks.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  WriteFile("x.settings", "<x><General><Language Value=DEU/></General></x>");
  TCommandLine line({"a.cvn", "x.settings"});
  TSessionFile file;
  file.SetCommandLine(&line);
  // The item with this extension replaces the default file name, becomes an absolute path, and is
  // taken off the command line. This is why the nonexistent default still ends in slLoaded.
  file.SetCommandLineSearchExt("settings");
  file.SetFileName("/nonexistent/default.settings");
  file.LoadFile();
  QDir::setCurrent(previous);
  EXPECT_EQ(file.FileName(), QDir(dir.path()).absoluteFilePath("x.settings"));
  EXPECT_EQ(file.LoadState(), slLoaded);
  EXPECT_EQ(line.Items(), QStringList({"a.cvn"}));

  TSessionFile session;  // another extension leaves the command line alone
  session.SetCommandLine(&line);
  session.SetCommandLineSearchExt("session");
  session.SetFileName(Path("none.session"));
  session.LoadFile();
  EXPECT_EQ(session.FileName(), Path("none.session"));
  EXPECT_EQ(line.Count(), 1);
}

// The root tag comes from the file's base name, not the root's own name. Lines end in CR LF, and
// subs are indented by tabs. The expected bytes begin with '<', so no byte-order mark is written.
TEST_F(SessionFileTest, SavesUtf8WithoutMarkUnderTheFileName) {
  TSessionFile file;
  file.Root().SetName("Whatever");
  TKnot *form = file.Root().Knot("AppMainForm");
  form->WriteInteger("Left", 10);
  form->WriteString("Caption", QString::fromUtf8("Grüße an alle"));
  form->WriteString("Caption", "Twice");  // unique parameters: replaced
  // The empty knot does not appear in the expected output: a knot with no parameters and no subs
  // is left out.
  file.Root().Knot("Empty");
  file.SaveFileAs(Path("corvina.session"));
  EXPECT_EQ(ReadFile("corvina.session"),
            QByteArray("<corvina>\r\n\t<AppMainForm Left=10 Caption=Twice/>\r\n</corvina>\r\n"));

  form->WriteString("Caption", QString::fromUtf8("Grüße an alle"));
  file.SetFileName(Path("corvina.session"));
  file.SaveFile();
  // Values holding spaces or non-ASCII letters are quoted; plain ones like 10 and Twice are not.
  EXPECT_EQ(ReadFile("corvina.session"),
            QByteArray("<corvina>\r\n\t<AppMainForm Left=10 Caption=\"Grüße an alle\"/>\r\n"
                       "</corvina>\r\n"));
  // A second session file reads the saved bytes back, so the UTF-8 caption survives the round
  // trip.
  TSessionFile back;
  back.SetFileName(Path("corvina.session"));
  back.LoadFile();
  EXPECT_EQ(back.Root().KnotByPath(u"AppMainForm", false)->ReadString(u"Caption"),
            QString::fromUtf8("Grüße an alle"));
}

TEST_F(SessionFileTest, WriteErrorsAreSwallowed) {
  TSessionFile file;
  file.Root().Knot("A")->WriteBoolean("B", true);
  // Neither a missing folder nor an empty name throws. The folders are not created either, as the
  // existence check shows.
  EXPECT_NO_THROW(file.SaveFileAs(Path("no/such/folder/x.session")));
  EXPECT_NO_THROW(file.SaveFileAs(QString()));
  EXPECT_FALSE(QFile::exists(Path("no/such/folder/x.session")));
}

TEST_F(SessionFileTest, FilesLiveUnderCompanyAndProduct) {
  // The folder is built as base/company/product and created on the way.
  const QString folder = SessionFilesFolder(Path("data"), "Corvina Project", "Corvina");
  EXPECT_EQ(folder, Path("data/Corvina Project/Corvina"));
  EXPECT_TRUE(QDir(folder).exists());
  EXPECT_EQ(SessionFilePath(folder, kSettingsExt), folder + "/corvina.settings");
  EXPECT_EQ(SessionFilePath(folder, kRecentFilesExt), folder + "/corvina.recentfiles");

  WriteFile("blocker", "a file where a folder should go");
  const QString program = QCoreApplication::applicationDirPath();
  // When the folder can't be made because a file is in the way, or the base or company is empty,
  // the program's own folder is used instead.
  EXPECT_EQ(SessionFilesFolder(Path("blocker"), "Corvina Project", "Corvina"), program);
  EXPECT_EQ(SessionFilesFolder(QString(), "Corvina Project", "Corvina"), program);
  EXPECT_EQ(SessionFilesFolder(Path("data"), "", "Corvina"), program);
}

// --- recent files ---

class RecentFilesTest : public testing::Test {
 protected:
  // Each test's list writes into its own session tree; the handler counts change notifications.
  RecentFilesTest() {
    recent.SetSessionFile(&session);
    recent.OnReopenChange = [this](TRecentFiles *) { ++changes; };
  }
  // AddFile puts each name on top, so adding in reverse leaves Names[0] first. The counter is then
  // reset, so only the step under test counts.
  void Fill(const QStringList &Names) {  // most recent first
    for (qsizetype i = Names.size() - 1; i >= 0; --i) recent.AddFile(Names[i]);
    changes = 0;
  }
  TSessionFile session;
  TRecentFiles recent;
  int changes = 0;
};

struct RecentCase {
  const char *Name;
  QStringList Initial;
  int MaxCount;
  bool Remove;  // else add
  QString File;
  QStringList Expected;
  int Changes;
};

void PrintTo(const RecentCase &c, std::ostream *os) { *os << c.Name; }

class RecentFilesTableTest : public RecentFilesTest,
                             public testing::WithParamInterface<RecentCase> {};

TEST_P(RecentFilesTableTest, AddsMovesTrimsAndRemoves) {
  const RecentCase &c = GetParam();
  // The large maximum lets the whole initial list in. The case's own maximum applies afterwards,
  // and any notification from it is discounted.
  recent.SetMaxStoredCount(100);
  Fill(c.Initial);
  recent.SetMaxStoredCount(c.MaxCount);
  changes = 0;
  if (c.Remove)
    recent.RemoveFile(c.File);
  else
    recent.AddFile(c.File);
  EXPECT_EQ(recent.FileNames(), c.Expected);
  EXPECT_EQ(changes, c.Changes);
}

const QStringList kSix = {"/d/6.cvn", "/d/5.cvn", "/d/4.cvn", "/d/3.cvn", "/d/2.cvn", "/d/1.cvn"};

// Cases: adding a seventh of six drops 1.cvn, with one notification for both. A listed file, also
// when named by an uncleaned path, moves up and keeps the name as given. A zero maximum stores
// nothing and does not notify. Removing an unlisted file changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, RecentFilesTableTest,
    testing::Values(
        RecentCase{"SeventhDropsTheOldest", kSix, 6, false, "/d/7.cvn",
                   QStringList{"/d/7.cvn"} + kSix.mid(0, 5), 1},
        RecentCase{"ListedFileMovesToTop",
                   kSix,
                   6,
                   false,
                   "/d/3.cvn",
                   {"/d/3.cvn", "/d/6.cvn", "/d/5.cvn", "/d/4.cvn", "/d/2.cvn", "/d/1.cvn"},
                   1},
        RecentCase{"SameFileByCleanPath",
                   kSix,
                   6,
                   false,
                   "/d/./x/../3.cvn",
                   {"/d/./x/../3.cvn", "/d/6.cvn", "/d/5.cvn", "/d/4.cvn", "/d/2.cvn", "/d/1.cvn"},
                   1},
        RecentCase{"LetterCaseMakesAnotherFile",
                   {"/d/a.cvn"},
                   6,
                   false,
                   "/d/A.cvn",
                   {"/d/A.cvn", "/d/a.cvn"},
                   1},
        RecentCase{"ZeroCountAddsNothing", {}, 0, false, "/d/a.cvn", {}, 0},
        RecentCase{"RemoveListed", {"/d/a.cvn", "/d/b.cvn"}, 6, true, "/d/a.cvn", {"/d/b.cvn"}, 1},
        RecentCase{"RemoveUnlisted", {"/d/a.cvn"}, 6, true, "/d/z.cvn", {"/d/a.cvn"}, 0}));

TEST_F(RecentFilesTest, EntryKeepsCallerDataAndLivesInTheSessionTree) {
  // By default the entry is a direct child of the session root and stores its name as FileName.
  TKnot *entry = recent.AddFile("/d/a.cvn");
  ASSERT_NE(entry, nullptr);
  entry->Knot("SheetData")->WriteInteger("Top", 40);
  EXPECT_EQ(recent.GetFileKnot("/d/a.cvn"), entry);
  EXPECT_EQ(entry->Parent(), &session.Root());
  EXPECT_EQ(entry->ReadString(u"FileName"), "/d/a.cvn");
  // Re-adding builds a new entry in place of the old one, so data hung under the old entry is lost
  // and only one sub remains.
  recent.AddFile("/d/a.cvn");  // a fresh entry: the old data goes with the old one
  EXPECT_EQ(recent.GetFileKnot("/d/a.cvn")->FindKnot(u"SheetData"), nullptr);
  EXPECT_EQ(session.Root().SubCount(), 1);
}

// New entries go in front of all subs, giving [3, 2, 1, Header, Footer]. Trimming to 2 counts from
// the first entry, keeps 3 and 2, deletes the rest, and notifies once.
TEST_F(RecentFilesTest, TrimCountsFromTheFirstEntry) {
  TKnot &root = session.Root();
  root.AddKnot("Header")->WriteString("Kept", "1");
  Fill({"/d/3.cvn", "/d/2.cvn", "/d/1.cvn"});
  root.AddKnot("Footer");  // counted once it stands among the entries
  // Entries go in front of all subs, so the header is now after the entries.
  recent.SetMaxStoredCount(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(recent.FileNames(), QStringList({"/d/3.cvn", "/d/2.cvn"}));
  EXPECT_EQ(root.FindKnot(u"Header"), nullptr);
  EXPECT_EQ(root.FindKnot(u"Footer"), nullptr);

  TKnot other;
  other.AddKnot("Header");
  other.AddKnot("File")->WriteString("FileName", "/d/x.cvn");
  other.AddKnot("File")->WriteString("FileName", "/d/y.cvn");
  other.AddKnot("File")->WriteString("FileName", "/d/z.cvn");
  other.AddKnot("Trailer");
  // After Assign the order is [Header, x, y, z, Trailer]. Header stands before the first entry and
  // is not counted; z and Trailer go.
  root.Assign(other);
  EXPECT_TRUE(recent.Trim());
  EXPECT_NE(root.FindKnot(u"Header"), nullptr);  // in front of the first entry: kept
  EXPECT_EQ(root.FindKnot(u"Trailer"), nullptr);
  EXPECT_EQ(recent.FileNames(), QStringList({"/d/x.cvn", "/d/y.cvn"}));
  // Trim answers whether anything was deleted, so a second call on a trimmed list is false.
  EXPECT_FALSE(recent.Trim());
  recent.SetMaxStoredCount(10);  // growing deletes nothing
  EXPECT_EQ(changes, 1);
}

TEST_F(RecentFilesTest, KnotPathAndMissingSessionFile) {
  // The dotted path puts the entries under the Lists knot's Recent knot instead of directly under
  // the root.
  recent.SetKnotPath("Lists.Recent");
  recent.AddFile("/d/a.cvn");
  TKnot *list = session.Root().KnotByPath(u"Lists.Recent", false);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->SubCount(), 1);
  EXPECT_EQ(recent.ListKnot(), list);

  changes = 0;
  {
    // Destroying an attached session file detaches the list and notifies once. Afterwards adding
    // returns null and the other calls do nothing.
    TSessionFile gone;
    recent.SetSessionFile(&gone);
  }
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(recent.SessionFile(), nullptr);
  EXPECT_EQ(recent.ListKnot(), nullptr);
  EXPECT_EQ(recent.AddFile("/d/b.cvn"), nullptr);
  recent.RemoveFile("/d/a.cvn");
  EXPECT_FALSE(recent.Trim());
  EXPECT_TRUE(recent.FileNames().isEmpty());
}

// A list read from saved bytes leaves no entry or parameter that CollectUnread would report as
// unread.
TEST_F(RecentFilesTest, ListIsNeverReportedUnread) {
  recent.AddFile("/d/a.cvn");
  const QByteArray text = session.Root().SaveToBytes();
  TSessionFile loaded;
  loaded.Root().LoadFromBytes(text);
  TRecentFiles other;
  other.SetSessionFile(&loaded);
  EXPECT_EQ(other.FileNames(), QStringList({"/d/a.cvn"}));
  std::vector<TKnot *> knots;
  std::vector<TKnotParam *> params;
  EXPECT_FALSE(loaded.Root().CollectUnread(knots, params));
}

}  // namespace
}  // namespace corvina
