// SPDX-License-Identifier: MIT
// The documentor's session around it: damaged session and recent-files files, their safe
// writing, and the owner window's title.
#include <QWidget>

#include "documentor_fixture.h"

namespace corvina {

namespace {

// A failed open records a fatal failure and returns from this helper only, not from the calling
// test.
void WriteBytes(const QString &FileName, const QByteArray &Bytes) {
  QFile file(FileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Bytes);
}

// A file that cannot be opened reads as "-", so a missing file shows plainly in a failed
// comparison.
QByteArray Bytes(const QString &FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("-");
}

TEST_F(DocumentorFixture, DamagedSessionFilesNeverStopTheStart) {
  WriteDocument(File("a.tdoc"), "A");
  // Each case is a damaged recent-files file: one cut off in the middle of an element, one of raw
  // bytes with embedded zeros (so its length is passed explicitly), and one empty.
  const std::pair<const char *, QByteArray> cases[] = {
      {"Truncated", "<corvina>\r\n\t<File FileName=\"" + File("a.tdoc").toUtf8() + "\"/>\r\n\t<Fi"},
      {"Binary", QByteArray("\x00\xFF\xFE\x01<<>>\"\"", 11)},
      {"Empty", QByteArray()},
  };
  for (const auto &[name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteBytes(File("corvina.recentfiles"), bytes);
    TSessionFile file;
    file.SetFileName(File("corvina.recentfiles"));
    EXPECT_NO_THROW(file.LoadFile());
    TRecentFiles list;
    list.SetSessionFile(&file);
    documentor.SetRecentFiles(&list);
    // doAutoCreateDoc makes Start leave a document open even when the session names none.
    documentor.SetOptions(documentor.Options() | doAutoCreateDoc);
    EXPECT_NO_THROW(documentor.Start());
    ASSERT_NE(documentor.Current(), nullptr) << "the program starts with a document";
    EXPECT_TRUE(documentor.Open(File("a.tdoc")));
    ASSERT_TRUE(documentor.CloseAll());
    // The opened file heads the list after the close, showing the list still works after loading
    // damaged data.
    EXPECT_EQ(list.FileNames().value(0), File("a.tdoc"));
    // The documentor is pointed back at the fixture's list before the local list and session file
    // go out of scope.
    documentor.SetRecentFiles(&recent);
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DocumentorFixture, SessionFilesAreReplacedSafely) {
  WriteBytes(File("corvina.session"), "<corvina Old=\"1\"/>\r\n");
  TSessionFile file;
  file.SetFileName(File("corvina.session"));
  file.LoadFile();
  file.Root().WriteString("New", "2");
  // Failing only the rename means the new content is written aside but never put in place.
  SetSafeReplaceFault(
      [](TSafeReplaceStep Step, int) { return Step == TSafeReplaceStep::Rename ? ENOSPC : 0; });
  EXPECT_NO_THROW(file.SaveFile());
  EXPECT_EQ(Bytes(File("corvina.session")), "<corvina Old=\"1\"/>\r\n") << "the old file stays";
  // The failed replace leaves no "Rplc" temporary behind in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList({"Rplc*"}), QStringList());
  SetSafeReplaceFault(nullptr);
  file.SaveFile();
  EXPECT_TRUE(Bytes(File("corvina.session")).contains("New"));
}

TEST_F(DocumentorFixture, TheOwnerWindowShowsTheTitle) {
  QWidget window;
  TDocumentor owned(&window);
  owned.SetOptions(doModifyFormCaption | doSingleDoc);
  owned.SetSheetSettings(&settings);
  // The fixture documentor's factory is shared so this second documentor can create test
  // documents.
  owned.OnCreateDocument = documentor.OnCreateDocument;
  WriteDocument(File("report.tdoc"), "R");
  ASSERT_TRUE(owned.Open(File("report.tdoc")));
  EXPECT_EQ(window.windowTitle(), "report - Corvina");
  ASSERT_TRUE(owned.CloseAll());
  EXPECT_EQ(window.windowTitle(), "Corvina");
  // Without doModifyFormCaption the documentor no longer writes the owner's title, so a new
  // document leaves "Corvina".
  owned.SetOptions(doSingleDoc);
  ASSERT_TRUE(owned.New(false, nullptr));
  EXPECT_EQ(window.windowTitle(), "Corvina") << "without the option the caption stays";
}

}  // namespace
}  // namespace corvina
