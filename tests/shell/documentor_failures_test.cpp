// SPDX-License-Identifier: MIT
// Failed saves and opens, files changed by other programs, dropped files and backup copies.
#include <errno.h>
#include <unistd.h>

#include <QFileInfo>
#include <QUrl>

#include "documentor_fixture.h"

namespace corvina {

namespace {

using Ans = TQuestionAnswer;

// Reads the whole file. A file that cannot be opened reads as "-", so comparing a missing file
// with real content fails instead of matching an empty file.
QByteArray Bytes(const QString &FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("-");
}

// Truncates and writes. A failed open stops only this helper, because ASSERT in a void function
// returns from that function; the test that called it goes on.
void WriteBytes(const QString &FileName, const QByteArray &Bytes) {
  QFile file(FileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Bytes);
}

struct SaveFaultCase {
  const char *Name;
  TSafeReplaceStep Step;
  int Errno;
  const char *Reason;
};

// ENOSPC at Write and EDQUOT at Sync both read "the disk is full", so two different errno values
// at two different stages lead to the same wording.
const SaveFaultCase kSaveFaults[] = {
    {"DiskFull", TSafeReplaceStep::Write, ENOSPC, "the disk is full"},
    {"QuotaExceeded", TSafeReplaceStep::Sync, EDQUOT, "the disk is full"},
    {"FolderGone", TSafeReplaceStep::Create, ENOENT, "the folder does not exist"},
    {"NoPermission", TSafeReplaceStep::Create, EACCES, "you have no permission to write there"},
    {"ReadOnlyDisk", TSafeReplaceStep::Rename, EROFS, "the disk is read-only"},
    {"OtherError", TSafeReplaceStep::Rename, EIO, "the disk reported an error ("},
};

// Each row of kSaveFaults runs the test below once.
class SaveFailures : public DocumentorFixture,
                     public ::testing::WithParamInterface<SaveFaultCase> {};

// Each failure is injected where the safe replacement meets it; the unnamed temporary file is
// refused so that every step runs the named way.
TEST_P(SaveFailures, SayWhyAndKeepTheDocumentAndTheOldFile) {
  const SaveFaultCase &c = GetParam();
  WriteDocument(File("a.tdoc"), "A");
  const QByteArray old = Bytes(File("a.tdoc"));
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("edited");
  // Returning 0 lets a step go ahead. Only the row's own step fails, with the row's errno.
  SetSafeReplaceFault([&c](TSafeReplaceStep Step, int) {
    if (Step == TSafeReplaceStep::CreateUnnamed) return EOPNOTSUPP;
    return Step == c.Step ? c.Errno : 0;
  });
  // Each command must fail the same way. For close, the Yes answer to the question about the
  // changes sends it into the failing save. The name and answer queues are refilled on each pass
  // because each dialog or question takes one entry.
  for (const char *command : {"save", "saveas", "close"}) {
    SCOPED_TRACE(command);
    errors.clear();
    saveAsNames = {"a.tdoc"};
    answers = {Ans::Yes};
    const QString name = command;
    const bool result = name == "save"     ? documentor.Save()
                        : name == "saveas" ? documentor.SaveAs()
                                           : documentor.CloseCurrent();
    EXPECT_FALSE(result);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Could not save \"" + File("a.tdoc") + "\": " + c.Reason))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("stays open with your changes"));
    // After each failed command, the document, its modified flag, its file name, its undo history
    // and the window title must all be as they were, and the file on disk must keep its old bytes.
    ASSERT_NE(Current(), nullptr) << "the document stays open";
    EXPECT_TRUE(Current()->Modified());
    EXPECT_EQ(Current()->FileName(), File("a.tdoc"));
    EXPECT_EQ(Current()->ContentScheme().FileName(), File("a.tdoc"));
    EXPECT_TRUE(Current()->UndoRedo().CanUndo());
    EXPECT_EQ(documentor.Title(), "a - Corvina");
    EXPECT_EQ(Bytes(File("a.tdoc")), old) << "the old file is intact";
  }
  // After three failed replacements, no named temporary file Rplc1.tmp is left in the folder.
  EXPECT_FALSE(QFileInfo::exists(File("Rplc1.tmp")));
  // With the hook cleared, the same edit saves normally, so the failures left no state behind.
  SetSafeReplaceFault(nullptr);
  EXPECT_TRUE(documentor.Save()) << "the next save works";
  EXPECT_EQ(FileText(File("a.tdoc")), "edited");
}

// The row's Name becomes the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Table, SaveFailures, ::testing::ValuesIn(kSaveFaults),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// The folder is removed after the document opened from it. The save must then report the missing
// folder, keep the document modified and not create the folder again.
TEST_F(DocumentorFixture, SavingIntoAFolderThatWentAway) {
  ASSERT_TRUE(QDir().mkpath(File("gone")));
  WriteDocument(File("gone/a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("gone/a.tdoc")));
  Edit("edited");
  ASSERT_TRUE(QDir(File("gone")).removeRecursively());
  EXPECT_FALSE(documentor.Save());
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("the folder does not exist")) << errors[0].toStdString();
  EXPECT_TRUE(Current()->Modified());
  EXPECT_FALSE(QFileInfo::exists(File("gone")));
}

// The owner may only read the old file. The save still succeeds, and the file it leaves can be
// written.
TEST_F(DocumentorFixture, SavingOverAReadOnlyFileLeavesAWritableFile) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(QFile::setPermissions(File("a.tdoc"), QFile::ReadOwner | QFile::ReadUser));
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("edited");
  EXPECT_TRUE(documentor.Save());
  EXPECT_EQ(FileText(File("a.tdoc")), "edited");
  EXPECT_TRUE(QFileInfo(File("a.tdoc")).permissions() & QFile::WriteOwner);
}

// Make builds whatever should stand at the path before Open. Reason must equal the whole text
// after "Could not open "<path>": ".
struct OpenCase {
  const char *Name;
  const char *File;
  std::function<void(const QString &Path)> Make;
  const char *Reason;
};

class OpenFailures : public DocumentorFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFailures, GiveAClearMessageAndKeepThePreviousDocument) {
  const OpenCase &c = GetParam();
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("edited");
  // The limit is 1 << 20 = 1,048,576 bytes. The Huge row writes one byte more, which gives the
  // "larger than 1 MB" message. The fixture's destructor resets the limit with 0.
  SetMaxDocumentBytes(1 << 20);
  const QString path = File(c.File);
  c.Make(path);
  // Any question that opening another file asks about the edited document is answered No. The
  // checks below require the open to fail while the previous document stays open, edited and
  // modified.
  answers = {Ans::No};
  EXPECT_FALSE(documentor.Open(path));
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors[0], QStringLiteral("Could not open \"%1\": %2").arg(path, c.Reason));
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(documentor.DocumentCount(), 1);
  EXPECT_EQ(Current()->FileName(), File("a.tdoc")) << "the previous document stays open";
  EXPECT_EQ(Root()->Text, "edited");
  EXPECT_TRUE(Current()->Modified());
  EXPECT_EQ(documentor.Title(), "a - Corvina");
}

// Missing makes nothing. AFolder makes a directory at the path. Each of the other rows writes
// bytes that must be refused with the given reason.
const OpenCase kOpenCases[] = {
    {"Missing", "missing.tdoc", [](const QString &) {}, "the file does not exist"},
    {"Empty", "empty.tdoc", [](const QString &p) { WriteBytes(p, {}); }, "the file is empty"},
    {"Huge", "huge.tdoc", [](const QString &p) { WriteBytes(p, QByteArray((1 << 20) + 1, ' ')); },
     "the file is larger than 1 MB, the most this program opens"},
    {"APhotoNamedLikeADocument", "photo.tdoc",
     [](const QString &p) { WriteBytes(p, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); },
     "it is not a document this program can open"},
    {"AnotherKnotFile", "other.tdoc",
     [](const QString &p) { WriteBytes(p, "<Settings Language=\"1033\"/>\r\n"); },
     "it is not a document this program can open"},
    {"Truncated", "truncated.tdoc",
     [](const QString &p) {
       // A UTF-8 byte order mark and a root knot whose Text value is cut off before its closing
       // quote.
       WriteBytes(p, "\xEF\xBB\xBF<TestDocument FormatVersion=\"1.1\" Text=\"half");
     },
     "the file is damaged and its content cannot be read in full"},
    {"AFolder", "folder.tdoc", [](const QString &p) { QDir().mkpath(p); },
     "it is a folder or a device, not a file"},
    {"UnknownKind", "notes.txt", [](const QString &p) { WriteBytes(p, "notes"); },
     "it is not a document this program can open"},
};

INSTANTIATE_TEST_SUITE_P(Table, OpenFailures, ::testing::ValuesIn(kOpenCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// The file may only be written, not read. Root is not bound by permissions, so the test is skipped
// when run as root.
TEST_F(DocumentorFixture, UnreadableFileIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  WriteDocument(File("secret.tdoc"), "S");
  ASSERT_TRUE(QFile::setPermissions(File("secret.tdoc"), QFile::WriteOwner));
  EXPECT_FALSE(documentor.Open(File("secret.tdoc")));
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].endsWith("you have no permission to read it")) << errors[0].toStdString();
  EXPECT_EQ(documentor.DocumentCount(), 0);
}

TEST_F(DocumentorFixture, DroppedFilesPassTheSameChecks) {
  WriteDocument(File("a.tdoc"), "A");
  WriteDocument(File("b.tdoc"), "B");
  WriteBytes(File("photo.png"), "\x89PNG");
  WriteBytes(File("photo.tdoc"), "\x89PNG");
  ASSERT_TRUE(QDir().mkpath(File("folder.tdoc")));
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("edited");

  // Refused before the current document is asked about.
  const QList<QUrl> refused = {QUrl::fromLocalFile(File("photo.png")),
                               QUrl(QStringLiteral("https://example.org/b.tdoc")),
                               QUrl::fromLocalFile(File("folder.tdoc"))};
  // An extension of no document kind, a URL that is not a local file, and a folder. All three are
  // refused with one message each, before any question about the edited document.
  EXPECT_FALSE(documentor.OpenDroppedFiles(refused));
  EXPECT_TRUE(asked.empty());
  ASSERT_EQ(errors.size(), 3);
  EXPECT_TRUE(errors[0].endsWith("it is not a document this program can open"));
  EXPECT_TRUE(errors[1].endsWith("only files on this computer can be opened"));
  EXPECT_TRUE(errors[2].endsWith("it is a folder or a device, not a file"));

  // A picture named like a document is refused by its content and costs nothing.
  errors.clear();
  // No is queued in case a question comes. The checks require the current document to stay with
  // its edit.
  answers = {Ans::No};
  EXPECT_FALSE(documentor.OpenDroppedFiles({QUrl::fromLocalFile(File("photo.tdoc"))}));
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(Current()->FileName(), File("a.tdoc"));
  EXPECT_EQ(Root()->Text, "edited");
  // Ctrl+S still writes the document it belongs to.
  EXPECT_TRUE(documentor.Save());
  // The save wrote a.tdoc; the refused photo.tdoc keeps its bytes.
  EXPECT_EQ(Bytes(File("photo.tdoc")), "\x89PNG");

  // The first dropped file that opens is taken; the rest are left.
  errors.clear();
  // photo.png is refused with one error. b.tdoc opens and replaces the current document, which the
  // save above wrote, and a.tdoc after it is not tried.
  EXPECT_TRUE(documentor.OpenDroppedFiles({QUrl::fromLocalFile(File("photo.png")),
                                           QUrl::fromLocalFile(File("b.tdoc")),
                                           QUrl::fromLocalFile(File("a.tdoc"))}));
  EXPECT_EQ(Current()->FileName(), File("b.tdoc"));
  EXPECT_EQ(errors.size(), 1);
}

TEST_F(DocumentorFixture, AFileChangedByAnotherProgramIsNoticedBeforeSavingOverIt) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("mine");
  ASSERT_TRUE(documentor.Save());
  // The file as this program last wrote it counts as unchanged, so no question is asked.
  EXPECT_TRUE(asked.empty()) << "our own save is no change by another program";

  Edit("mine again");
  // Another program rewrites the file with different, longer text after the last save.
  WriteDocument(File("a.tdoc"), "theirs, and longer");
  // No keeps the other program's text on disk, fails the save and leaves the document modified.
  answers = {Ans::No};
  EXPECT_FALSE(documentor.Save());
  ASSERT_EQ(asked, std::vector<TDocumentorQuestion>{TDocumentorQuestion::SaveOverChangedFile});
  EXPECT_TRUE(questionTexts[0].contains(File("a.tdoc")));
  EXPECT_EQ(FileText(File("a.tdoc")), "theirs, and longer");
  EXPECT_TRUE(Current()->Modified());

  // Yes writes over the file. The question was asked again, so there are two in all.
  answers = {Ans::Yes};
  EXPECT_TRUE(documentor.Save());
  EXPECT_EQ(FileText(File("a.tdoc")), "mine again");
  EXPECT_EQ(asked.size(), 2u);

  // A file that vanished is simply written again.
  Edit("third");
  // A removed file asks nothing: the count stays at two and the document is written.
  ASSERT_TRUE(QFile::remove(File("a.tdoc")));
  EXPECT_TRUE(documentor.Save());
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(FileText(File("a.tdoc")), "third");
}

// A backup is made only by the first save after each opening, from the file as it stood before
// that save. With doBackupFiles cleared, the backup is left alone.
TEST_F(DocumentorFixture, BackupBeforeTheFirstSaveOfEachOpening) {
  WriteDocument(File("a.tdoc"), "A");
  WriteDocument(File("a.~tdoc"), "stale backup");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("one");
  ASSERT_TRUE(documentor.Save());
  EXPECT_EQ(FileText(File("a.~tdoc")), "A") << "an older backup is replaced";
  Edit("two");
  ASSERT_TRUE(documentor.Save());
  EXPECT_EQ(FileText(File("a.~tdoc")), "A") << "the second save leaves the backup";

  ASSERT_TRUE(documentor.CloseCurrent());
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("three");
  ASSERT_TRUE(documentor.Save());
  EXPECT_EQ(FileText(File("a.~tdoc")), "two") << "refreshed by the first save of an opening";

  documentor.SetOptions(documentor.Options() & ~doBackupFiles);
  ASSERT_TRUE(documentor.CloseCurrent());
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("four");
  ASSERT_TRUE(documentor.Save());
  EXPECT_EQ(FileText(File("a.~tdoc")), "two") << "no backup without the option";
}

// The first Create step is failed with ENOSPC. By the comment in the hook, that step belongs to
// the backup. The save still succeeds with no error shown. BackupDone is then true, so the second
// save, with no fault, still makes no backup.
TEST_F(DocumentorFixture, AFailedBackupNeitherStopsTheSaveNorIsRetried) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("one");
  int creates = 0;
  SetSafeReplaceFault([&creates](TSafeReplaceStep Step, int) {
    if (Step == TSafeReplaceStep::CreateUnnamed) return EOPNOTSUPP;
    // The first replacement is the backup's.
    return Step == TSafeReplaceStep::Create && ++creates == 1 ? ENOSPC : 0;
  });
  EXPECT_TRUE(documentor.Save());
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(File("a.~tdoc")));
  EXPECT_TRUE(Current()->BackupDone());
  SetSafeReplaceFault(nullptr);
  Edit("two");
  EXPECT_TRUE(documentor.Save());
  EXPECT_FALSE(QFileInfo::exists(File("a.~tdoc")));
}

// The "~" goes before the extension of the last path part only. "my.docs" is a folder, so "notes"
// gets "notes.~". "archive.tar.cvn" keeps "tar" in the name. An empty name gives an empty name.
TEST(BackupFileName, ExtensionComesFromTheFileNameOnly) {
  const std::pair<QString, QString> cases[] = {
      {"/d/document.cvn", "/d/document.~cvn"},
      {"/d/my.docs/notes", "/d/my.docs/notes.~"},
      {"/d/archive.tar.cvn", "/d/archive.tar.~cvn"},
      {"relative.cvn", "relative.~cvn"},
      {"", ""},
  };
  for (const auto &[name, backup] : cases) EXPECT_EQ(TDocument::BackupFileName(name), backup);
}

// The factory throws on every call. New, Open and Start must all return without throwing, open no
// document and report three errors in all.
TEST_F(DocumentorFixture, ErrorsInsideCommandsNeverEscape) {
  // A kind whose documents cannot be made: every command answers false and shows why.
  documentor.OnCreateDocument = [](TDocumentor &, TCreationData) -> std::unique_ptr<TDocument> {
    throw std::runtime_error("no documents today");
  };
  WriteDocument(File("a.tdoc"), "A");
  EXPECT_NO_THROW(EXPECT_FALSE(documentor.New(false, nullptr)));
  EXPECT_NO_THROW(EXPECT_FALSE(documentor.Open(File("a.tdoc"))));
  EXPECT_NO_THROW(documentor.Start());
  EXPECT_EQ(documentor.DocumentCount(), 0);
  EXPECT_EQ(errors.size(), 3);
}

}  // namespace
}  // namespace corvina
