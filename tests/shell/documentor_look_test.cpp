// SPDX-License-Identifier: MIT
// The boxes the documentor and autosave show: their texts and buttons, painted for a look.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "documentor_fixture.h"
#include "shell/recovery.h"

namespace corvina {

namespace {

// With OnQuestion cleared the documentor asks through a real QMessageBox. Its modal loop blocks
// CloseCurrent until the box closes, so the test inspects the box from a zero-delay timer, which
// first runs inside that loop.
TEST_F(DocumentorFixture, TheSaveQuestionBoxOffersSaveDoNotSaveAndCancel) {
  documentor.OnQuestion = nullptr;
  WriteDocument(File("report.tdoc"), "R");
  ASSERT_TRUE(documentor.Open(File("report.tdoc")));
  Edit("changed");
  QStringList buttons;
  // The timer fires once the box's own event loop is running, so the active modal widget is the
  // box. Clicking Cancel ends that loop and lets CloseCurrent return.
  QTimer::singleShot(0, [&buttons] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Save changes in \"report\"?");
    QDir().mkpath(CORVINA_TEST_OUTPUT);
    box->grab().save(QDir(CORVINA_TEST_OUTPUT).filePath("documentor_save_question.png"));
    // Mnemonic ampersands are stripped so the names compare as shown. The list is sorted later so
    // the check does not depend on the order the box lays the buttons out.
    for (QAbstractButton *button : box->buttons()) buttons << button->text().remove(u'&');
    for (QAbstractButton *button : box->buttons())
      if (button->text().remove(u'&') == "Cancel") button->click();
  });
  // Cancel makes the close fail, and the document stays current.
  EXPECT_FALSE(documentor.CloseCurrent());
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"Cancel", "Do not Save", "Save"}));
  EXPECT_NE(Current(), nullptr);
}

TEST_F(DocumentorFixture, TheRecoveryOfferBoxOffersItsThreeAnswers) {
  TRecoveryStore store(File("Recovery"));
  TAutosave autosave(documentor, store);
  ASSERT_TRUE(documentor.New(false, nullptr));
  Edit("typed");
  autosave.WriteNow();
  autosave.Flush();
  // The entry the store holds after the flush is this run's copy. Its file name is set so the
  // offer text names "notes.tdoc".
  TRecoveryEntry entry = store.Own().at(0);
  entry.FileName = File("notes.tdoc");
  QStringList buttons;
  QString text;
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    QDir().mkpath(CORVINA_TEST_OUTPUT);
    box->grab().save(QDir(CORVINA_TEST_OUTPUT).filePath("documentor_recovery_offer.png"));
    for (QAbstractButton *button : box->buttons()) buttons << button->text();
    // reject() closes the box as Escape would, which the last check shows leaves the copy file in
    // place.
    box->reject();
  });
  // The copy as a dead run's orphan, offered as the start offers it; Escape keeps it.
  TRecoveryEntry orphan = entry;
  orphan.Session = "dead";
  TKnot note;
  orphan.WriteNote(note);
  // Only the note carries the session name, so only the note is rewritten; the copy autosave wrote
  // stays as it was.
  note.SaveToFile(orphan.NoteFile, TTextEncoding::Utf8);
  autosave.OfferRecovery();
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"Decide Later", "Discard", "Open Recovered Copy"}));
  EXPECT_TRUE(
      text.startsWith("The program did not close properly. A recovered copy of "
                      "\"notes.tdoc\" from "))
      << text.toStdString();
  EXPECT_TRUE(QFileInfo::exists(orphan.CopyFile)) << "kept for later";
}

TEST_F(DocumentorFixture, TheFailedSaveBoxSaysWhyOnTwoLines) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("edited");
  // The hook fails only the rename step of the safe replacement, with ENOSPC, so the save stops
  // before the old file is replaced and the box must name the full disk.
  SetSafeReplaceFault(
      [](TSafeReplaceStep Step, int) { return Step == TSafeReplaceStep::Rename ? ENOSPC : 0; });
  // Clearing the error handler makes the failure show in a message box instead of being recorded;
  // the recording handler is put back after the save.
  const TApplicationErrorHandler recording = SetApplicationErrorHandler({});
  QString text;
  QTimer::singleShot(0, [&text] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    QDir().mkpath(CORVINA_TEST_OUTPUT);
    box->grab().save(QDir(CORVINA_TEST_OUTPUT).filePath("documentor_save_failed.png"));
    box->accept();
  });
  EXPECT_FALSE(documentor.Save());
  SetApplicationErrorHandler(recording);
  EXPECT_TRUE(text.contains("the disk is full.")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("was not changed.")) << "the box closes the text";
  // A failed save leaves the document modified.
  EXPECT_TRUE(Current()->Modified());
}

}  // namespace
}  // namespace corvina
