// SPDX-License-Identifier: MIT
// Autosave and crash recovery: copies written while editing, deleted on save or discard,
// offered after a run that was killed, not after one that closed cleanly.
#include <signal.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "documentor_fixture.h"
#include "shell/command_line.h"
#include "shell/recovery.h"

namespace corvina {

namespace {

using Ans = TQuestionAnswer;

// Runs the event loop until Done or a generous deadline (a bound against hanging, not a
// measurement).
template <class F>
bool WaitFor(F &&Done, int Ms = 20000) {
  QDeadlineTimer deadline(Ms);
  while (!Done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

// The stored value of a parameter of a document file.
QString Stored(const QString &FileName, const char16_t *Name) {
  TKnot knot;
  knot.LoadFromFile(FileName);
  return knot.ReadString(Name);
}

class Recovery : public DocumentorFixture {
 protected:
  Recovery() { Start(); }
  ~Recovery() override {
    autosave.reset();
    store.reset();
  }
  void Start() {
    store = std::make_unique<TRecoveryStore>(File("Recovery"));
    autosave = std::make_unique<TAutosave>(documentor, *store);
    autosave->SetDelays(60000, 60000);
    autosave->OnOffer = [this](const TRecoveryEntry &Entry, const QString &Text) {
      offered << Entry.Caption;
      offerTexts << Text;
      if (offerAnswers.empty()) return TRecoveryAnswer::Later;
      const TRecoveryAnswer answer = offerAnswers.front();
      offerAnswers.pop_front();
      return answer;
    };
  }
  // Ends this run as a crash does: the copies stay, and the document goes without a question.
  void EndWithoutCleanUp() {
    autosave.reset();
    store.reset();
    Current()->UndoRedo().SetModified(false);
    documentor.CloseAll();
  }
  // Ends this run as the program's clean end does.
  void Restart() {
    autosave.reset();
    store.reset();
    Start();
  }
  QString Copy() const { return autosave->CopyFileOf(documentor.Current()); }
  QStringList RecoveryFiles() const {
    return QDir(File("Recovery")).entryList({"*.tdoc", "*.recovery"}, QDir::Files, QDir::Name);
  }

  std::unique_ptr<TRecoveryStore> store;
  std::unique_ptr<TAutosave> autosave;
  QStringList offered, offerTexts;
  std::deque<TRecoveryAnswer> offerAnswers;
};

TEST_F(Recovery, AutosaveWritesACopyAndLeavesTheDocumentAlone) {
  ASSERT_TRUE(QDir().mkpath(File("docs/pictures")));
  WriteDocument(File("docs/a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("docs/a.tdoc")));
  Edit("typed", File("docs/pictures/cat.png"));
  EXPECT_TRUE(autosave->IsPending());
  autosave->WriteNow();
  autosave->Flush();
  EXPECT_TRUE(autosave->LastError().isEmpty()) << autosave->LastError().toStdString();

  const QString copy = Copy();
  ASSERT_FALSE(copy.isEmpty());
  EXPECT_EQ(QFileInfo(copy).absolutePath(), File("Recovery"));
  EXPECT_TRUE(QFileInfo(copy).fileName().startsWith("a-")) << "named after the document";
  EXPECT_TRUE(copy.endsWith(".tdoc")) << "it loads like a document";
  EXPECT_EQ(FileText(copy), "typed");
  EXPECT_EQ(Stored(copy, u"Path"), "pictures/cat.png")
      << "relative paths stay relative to the document's own folder";

  // Nothing of the document changed: no save went on.
  EXPECT_TRUE(Current()->Modified());
  EXPECT_TRUE(Current()->UndoRedo().CanUndo());
  EXPECT_EQ(Current()->FileName(), File("docs/a.tdoc"));
  EXPECT_EQ(Current()->ContentScheme().FileName(), File("docs/a.tdoc"));
  EXPECT_EQ(documentor.Title(), "a - Corvina");
  EXPECT_EQ(FileText(File("docs/a.tdoc")), "A");
  EXPECT_FALSE(QFileInfo::exists(File("docs/a.~tdoc")));
}

TEST_F(Recovery, AnUntitledDocumentIsKeptToo) {
  ASSERT_TRUE(documentor.New(false, nullptr));
  Edit("never saved", File("elsewhere/cat.png"));
  autosave->WriteNow();
  autosave->Flush();
  ASSERT_FALSE(Copy().isEmpty());
  EXPECT_TRUE(QFileInfo(Copy()).fileName().startsWith("Test-"));
  EXPECT_EQ(FileText(Copy()), "never saved");
  EXPECT_EQ(Stored(Copy(), u"Path"), File("elsewhere/cat.png")) << "absolute without a folder";
  EXPECT_TRUE(Current()->FileName().isEmpty());
}

TEST_F(Recovery, TimersWriteWhenTypingStopsAndWhileItGoesOn) {
  ASSERT_TRUE(documentor.New(false, nullptr));
  // A short pause after the last edit writes the copy.
  autosave->SetDelays(20, 60000);
  Edit("one");
  ASSERT_TRUE(WaitFor([&] { return !autosave->IsPending(); }));
  autosave->Flush();
  EXPECT_EQ(FileText(Copy()), "one");

  // Typing that never pauses long enough is still written once the longest wait is over.
  autosave->SetDelays(60000, 30);
  int typed = 0;
  ASSERT_TRUE(WaitFor([&] {
    Edit(QString::number(++typed));
    QThread::msleep(5);
    autosave->Flush();
    return FileText(Copy()) != "one";
  }));
  EXPECT_GT(typed, 1) << "written while edits kept coming";
}

TEST_F(Recovery, NothingIsWrittenForAnUnmodifiedDocumentOrOneNeverToBeSaved) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  autosave->WriteNow();
  autosave->Flush();
  EXPECT_TRUE(Copy().isEmpty());
  Current()->ContentScheme().SetReadOnly(TScheme::roNotSaved);
  Edit("typed");
  autosave->WriteNow();
  autosave->Flush();
  EXPECT_TRUE(RecoveryFiles().isEmpty());
}

struct EndCase {
  const char *Name;
  const char *Command;  // "save", "close", "close cancelled", "new"
  std::vector<Ans> Answers;
  bool CopyKept;
};

class RecoveryEnds : public Recovery, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RecoveryEnds, TheCopyGoesWithASaveOrADeliberateDiscard) {
  const EndCase &c = GetParam();
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("typed");
  autosave->WriteNow();
  autosave->Flush();
  ASSERT_EQ(RecoveryFiles().size(), 2);
  answers.assign(c.Answers.begin(), c.Answers.end());
  const QString command = c.Command;
  if (command == "save") documentor.Save();
  if (command.startsWith("close")) documentor.CloseCurrent();
  if (command == "new") documentor.New(false, nullptr);
  autosave->Flush();
  EXPECT_EQ(RecoveryFiles().size(), c.CopyKept ? 2 : 0) << RecoveryFiles().join(' ').toStdString();
}

const EndCase kEndCases[] = {
    {"Save", "save", {}, false},
    {"CloseAndSave", "close", {Ans::Yes}, false},
    {"CloseAndDiscard", "close", {Ans::No}, false},
    {"CloseCancelled", "close cancelled", {Ans::Cancel}, true},
    {"ReplacedByANewDocumentAndDiscarded", "new", {Ans::No}, false},
    {"ReplacingCancelled", "new", {Ans::Cancel}, true},
};

INSTANTIATE_TEST_SUITE_P(Table, RecoveryEnds, ::testing::ValuesIn(kEndCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(Recovery, AFailedSaveKeepsTheCopy) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("typed");
  autosave->WriteNow();
  autosave->Flush();
  SetSafeReplaceFault(
      [](TSafeReplaceStep Step, int) { return Step == TSafeReplaceStep::Rename ? ENOSPC : 0; });
  EXPECT_FALSE(documentor.Save());
  SetSafeReplaceFault(nullptr);
  autosave->Flush();
  EXPECT_EQ(FileText(Copy()), "typed");
}

TEST_F(Recovery, NoOfferAfterACleanCloseNorOfARunningSession) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("typed");
  autosave->WriteNow();
  autosave->Flush();

  // Another run sees the copies of this one, which is alive, and leaves them.
  {
    TRecoveryStore other(File("Recovery"));
    EXPECT_TRUE(other.Orphans().empty());
  }

  answers = {Ans::No};
  ASSERT_TRUE(documentor.CloseAll());
  Restart();
  documentor.Start();
  EXPECT_TRUE(offered.isEmpty());
  EXPECT_TRUE(RecoveryFiles().isEmpty());
  EXPECT_EQ(QDir(File("Recovery")).entryList({"session-*"}).size(), 1) << "only this run's";
}

// The child run of RecoveredAfterTheProgramWasKilled: it opens the document named by the
// environment, types, lets autosave write, reports and waits to be killed.
TEST_F(Recovery, ChildThatEditsAndIsKilled) {
  const QString document = qEnvironmentVariable("CORVINA_RECOVERY_CHILD_DOCUMENT");
  if (document.isEmpty()) GTEST_SKIP() << "runs as the child of the recovery test";
  const QString folder = qEnvironmentVariable("CORVINA_RECOVERY_CHILD_FOLDER");
  autosave.reset();
  store = std::make_unique<TRecoveryStore>(folder);
  autosave = std::make_unique<TAutosave>(documentor, *store);
  autosave->SetDelays(10, 60000);
  ASSERT_TRUE(documentor.Open(document));
  Edit("typed before the crash", QFileInfo(document).absolutePath() + "/pictures/cat.png");
  ASSERT_TRUE(WaitFor([&] { return !autosave->IsPending(); }));
  autosave->Flush();
  QFile ready(folder + "/../ready");
  ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
  ready.close();
  for (;;) QThread::sleep(1);
}

TEST_F(Recovery, RecoveredAfterTheProgramWasKilled) {
  ASSERT_TRUE(QDir().mkpath(File("docs")));
  WriteDocument(File("docs/a.tdoc"), "A");
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("CORVINA_RECOVERY_CHILD_DOCUMENT", File("docs/a.tdoc"));
  environment.insert("CORVINA_RECOVERY_CHILD_FOLDER", File("Recovery"));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=Recovery.ChildThatEditsAndIsKilled"});
  ASSERT_TRUE(child.waitForStarted());
  const bool ready = WaitFor([&] { return QFileInfo::exists(File("ready")); }, 120000);
  ::kill(pid_t(child.processId()), SIGKILL);
  child.waitForFinished();
  ASSERT_TRUE(ready) << child.readAllStandardOutput().toStdString();
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

  // The next start offers the copy; Later keeps it for the start after.
  Restart();
  documentor.Start();
  ASSERT_EQ(offered, QStringList{"a"});
  EXPECT_TRUE(offerTexts[0].contains("\"a.tdoc\"")) << offerTexts[0].toStdString();
  EXPECT_EQ(Current()->FileName(), "") << "Later opens nothing; a new document is made";

  offered.clear();
  offerAnswers = {TRecoveryAnswer::Open};
  Restart();
  documentor.Start();
  ASSERT_EQ(offered, QStringList{"a"});
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->FileName(), File("docs/a.tdoc"));
  EXPECT_EQ(Root()->Text, "typed before the crash");
  EXPECT_EQ(Root()->Path, File("docs/pictures/cat.png"));
  EXPECT_TRUE(Current()->Modified());
  EXPECT_EQ(documentor.Title(), "a - Corvina");
  EXPECT_EQ(FileText(File("docs/a.tdoc")), "A") << "the file waits for the user's save";

  // This run took the copy over: another start does not offer it while this one lives.
  autosave->Flush();
  {
    TRecoveryStore other(File("Recovery"));
    EXPECT_TRUE(other.Orphans().empty());
  }
  // The file as the killed run knew it came with the copy: a change since is noticed.
  WriteDocument(File("docs/a.tdoc"), "changed since the crash");
  answers = {Ans::Yes};
  ASSERT_TRUE(documentor.Save());
  EXPECT_EQ(asked, std::vector<TDocumentorQuestion>{TDocumentorQuestion::SaveOverChangedFile});
  autosave->Flush();
  EXPECT_EQ(FileText(File("docs/a.tdoc")), "typed before the crash");
  EXPECT_TRUE(RecoveryFiles().isEmpty());
}

TEST_F(Recovery, DiscardedOffersAreDeleted) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("typed");
  autosave->WriteNow();
  autosave->Flush();
  // A run that ends without a save or a discard leaves its copies for the next start.
  EndWithoutCleanUp();
  Start();
  offerAnswers = {TRecoveryAnswer::Discard};
  autosave->OfferRecovery();
  EXPECT_EQ(offered, QStringList{"a"});
  EXPECT_TRUE(RecoveryFiles().isEmpty());
  EXPECT_EQ(QDir(File("Recovery")).entryList({"session-*"}).size(), 1)
      << "the dead run's marker went with its last copy";
}

// The program is started again with the file it was editing: the recovered copy of that file
// is the document, and the command line does not open the file over it.
TEST_F(Recovery, TheRecoveredFileIsNotOpenedAgainFromTheCommandLine) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("typed before the crash");
  autosave->WriteNow();
  autosave->Flush();
  EndWithoutCleanUp();
  Start();
  TCommandLine line({File("a.tdoc")});
  documentor.SetCommandLine(&line);
  offerAnswers = {TRecoveryAnswer::Open};
  documentor.Start();
  EXPECT_EQ(offered, QStringList{"a"});
  EXPECT_TRUE(asked.empty()) << "asked to drop the recovered changes";
  ASSERT_EQ(documentor.DocumentCount(), 1);
  EXPECT_EQ(Current()->FileName(), File("a.tdoc"));
  EXPECT_TRUE(Current()->Modified());
  EXPECT_EQ(Root()->Text, "typed before the crash");
  EXPECT_EQ(FileText(File("a.tdoc")), "A");
}

TEST_F(Recovery, ADamagedCopyIsReportedAndNotOpened) {
  ASSERT_TRUE(documentor.New(false, nullptr));
  Edit("typed");
  autosave->WriteNow();
  autosave->Flush();
  const QString copy = Copy();
  EndWithoutCleanUp();
  QFile file(copy);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("\xEF\xBB\xBF<TestDocument Text=\"cut");
  file.close();
  Start();
  offerAnswers = {TRecoveryAnswer::Open};
  autosave->OfferRecovery();
  EXPECT_EQ(documentor.DocumentCount(), 0);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("damaged")) << errors[0].toStdString();
  EXPECT_EQ(RecoveryFiles().size(), 2) << "kept: the user may still want it";
}

}  // namespace
}  // namespace corvina
