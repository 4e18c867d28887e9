// SPDX-License-Identifier: MIT
// The documentor with the database document kind: new, open, save, backup and recovery.
#include <QFileInfo>

#include "database/content_element.h"
#include "database/corvina_root.h"
#include "database/corvina_scheme.h"
#include "database/field_definition_units.h"
#include "database/record_element.h"
#include "documentor_fixture.h"
#include "editor/editor_units.h"
#include "editor/elements/comment_elements.h"
#include "editor/elements/textor_element.h"
#include "editor/log/log_root.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "foundation/knot.h"
#include "model/scheme_saver.h"
#include "shell/scheme_document.h"
#include "shell/recovery.h"

namespace corvina {

namespace {

const QString kGolden = QStringLiteral(CORVINA_FIXTURES "/database/every_kind.cvn");

QByteArray Bytes(const QString &FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("-");
}

class DatabaseDocumentor : public DocumentorFixture {
 protected:
  DatabaseDocumentor() {
    RegisterEditorUnits();
    RegisterDatabaseUnits();
    // The documents of the kinds registered, as in the program.
    documentor.OnCreateDocument = nullptr;
  }
  TContentElement *Content() const {
    return static_cast<TCorvinaRoot *>(Current()->ContentScheme().Root())->Content();
  }
  QString Books() {
    const QString books = File("books.cvn");
    EXPECT_TRUE(QFile::copy(kGolden, books));
    return books;
  }
  // Types Text at the end of the first field of the record Index, as the user does.
  void TypeInRecord(int Index, const QString &Text) {
    auto *field = dynamic_cast<TTextorElement *>(Content()->Records().at(size_t(Index))->Field(0));
    ASSERT_NE(field, nullptr);
    field->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    int end = Qt::Key_End;
    Current()->MainSheet()->KeyDown(end, Qt::NoModifier);
    for (QChar c : Text) Current()->MainSheet()->KeyPress(c);
  }
  // The current document's snapshot tree as a recovery copy makes it; Sliced, its records and
  // the later stretches of its text wait for ProduceNext.
  struct TSnapshot {
    TSnapshot(TSchemeDocument &Document, bool Sliced) : Saver(fmDocument, 0, &Tree) {
      if (Sliced) Saver.AllowSlicing();
      Document.SaveSnapshot(Saver);
    }
    TKnot Tree;
    TSchemeSaver Saver;  // after the tree: it points into it
  };
  // The value of the first field of the record Index in a stored database document.
  static QString StoredTitle(const QString &FileName, int Index) {
    TKnot knot;
    knot.LoadFromFile(FileName);
    TKnot *content = knot.FindKnot(u"Content");
    int at = 0;
    for (TKnot *k = content ? content->FirstKnot() : nullptr; k; k = k->NextKnot())
      if (k->Name() == u"Record" && at++ == Index)
        if (TKnot *title = k->FindKnot(u"Title")) return title->ReadString(u"Value");
    return QStringLiteral("-");
  }
};

TEST_F(DatabaseDocumentor, ANewDatabaseIsTitledWithItsKindAndShowsItsContent) {
  ASSERT_TRUE(documentor.New(false, nullptr));
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(&Current()->Kind(), &CorvinaSchemeDescriptor());
  EXPECT_EQ(documentor.Title(), "Table - Corvina");
  ASSERT_NE(Current()->MainSheet(), nullptr);
  EXPECT_EQ(Content()->Sheet(), Current()->MainSheet());
  // The sheet's standard set-up: the content takes the focus, ready for typing and for the
  // palette's commands.
  EXPECT_EQ(Current()->MainSheet()->Focused(), Content());
}

TEST_F(DatabaseDocumentor, AnOpenedDatabaseStartsWithTheFocusInItsContent) {
  ASSERT_TRUE(documentor.Open(Books()));
  TVisualElement *focused = Current()->MainSheet()->Focused();
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(focused == Content() || Content()->IsAncestorOf(focused));
}

TEST_F(DatabaseDocumentor, TheViewStateOfADatabaseBringsTheFocusBack) {
  ASSERT_TRUE(documentor.Open(Books()));
  TSheet *sheet = Current()->MainSheet();
  // The last element of the content that can take the focus: deep inside a record.
  TVisualElement *last = nullptr;
  for (TNode *n = Content(); n; n = n->NextInTree())
    if (auto *e = dynamic_cast<TVisualElement *>(n);
        e && Content()->IsAncestorOf(e) && (e->Options() & voFocusable) && e->IsVisible())
      last = e;
  ASSERT_NE(last, nullptr);
  ASSERT_NE(last, Content());
  sheet->SetFocus(last);
  ASSERT_EQ(sheet->Focused(), last);
  TKnot state;
  sheet->SaveViewState(state);
  sheet->SetFocus(Content());
  sheet->RestoreViewState(state);
  EXPECT_EQ(sheet->Focused(), last);
}

TEST_F(DatabaseDocumentor, OpenedAndSavedByteForByteWithItsBackup) {
  const QString books = Books();
  ASSERT_TRUE(documentor.Open(books));
  EXPECT_EQ(documentor.Title(), "books - Corvina");
  EXPECT_EQ(Current()->LogRoot().Messages().Count(), 0);
  ASSERT_TRUE(documentor.Save());
  EXPECT_EQ(Bytes(books), Bytes(kGolden));
  EXPECT_EQ(Bytes(File("books.~cvn")), Bytes(kGolden));
}

TEST_F(DatabaseDocumentor, OtherFilesNamedLikeDatabasesAreRefused) {
  WriteDocument(File("test.cvn"), "another kind");
  QFile photo(File("photo.cvn"));
  ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
  photo.write("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
  photo.close();
  for (const char *name : {"test.cvn", "photo.cvn"}) {
    errors.clear();
    EXPECT_FALSE(documentor.Open(File(name)));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith("it is not a document this program can open"))
        << errors[0].toStdString();
  }
  EXPECT_EQ(documentor.DocumentCount(), 0);
}

TEST_F(DatabaseDocumentor, TheRecoveryCopyOfAnEditLoadsLikeTheDocument) {
  TRecoveryStore store(File("Recovery"));
  TAutosave autosave(documentor, store);
  const QString books = Books();
  ASSERT_TRUE(documentor.Open(books));
  ASSERT_TRUE(Content()->InsertNewElement(CommonElementsPalette().LogicFrame));
  ASSERT_TRUE(Current()->Modified());
  autosave.WriteNow();
  autosave.Flush();
  const QString copy = autosave.CopyFileOf(Current());
  ASSERT_TRUE(QFileInfo(copy).fileName().startsWith("books-"));
  EXPECT_TRUE(copy.endsWith(".cvn"));
  EXPECT_EQ(Bytes(books), Bytes(kGolden)) << "the document's file is untouched";

  // The copy holds what a save writes; the save deletes it.
  const QByteArray copied = Bytes(copy);
  saveAsNames = {"saved.cvn"};
  ASSERT_TRUE(documentor.SaveAs());
  EXPECT_EQ(Bytes(File("saved.cvn")), copied);
  EXPECT_NE(copied, Bytes(kGolden));
  autosave.Flush();
  EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(DatabaseDocumentor, EachRecoveryCopyHoldsTheRecordsChangedBeforeIt) {
  TRecoveryStore store(File("Recovery"));
  TAutosave autosave(documentor, store);
  ASSERT_TRUE(documentor.Open(Books()));
  TypeInRecord(0, "!");
  autosave.WriteNow();
  EXPECT_TRUE(autosave.IsMakingCopy()) << "the records are made in later slices";
  autosave.Flush();
  const QString copy = autosave.CopyFileOf(Current());
  EXPECT_EQ(StoredTitle(copy, 0), "Moby-Dick!");
  EXPECT_EQ(StoredTitle(copy, 1), "");
  // A record changed after the first copy is in the second, beside the first change.
  TypeInRecord(1, "Typee");
  autosave.WriteNow();
  autosave.Flush();
  EXPECT_EQ(StoredTitle(copy, 0), "Moby-Dick!");
  EXPECT_EQ(StoredTitle(copy, 1), "Typee");
  // The copy is what a save writes.
  const QByteArray copied = Bytes(copy);
  ASSERT_TRUE(documentor.Save());
  EXPECT_EQ(Bytes(File("books.cvn")), copied);
}

TEST_F(DatabaseDocumentor, ALongContentIsCopiedAStretchAtATimeAsASaveWritesIt) {
  TRecoveryStore store(File("Recovery"));
  TAutosave autosave(documentor, store);
  ASSERT_TRUE(documentor.Open(Books()));
  // Thousands of paragraphs before the records, so that they stand in a later stretch of
  // the content than the first, with text in runs on either side of each stretch's end.
  QString lines;
  for (int i = 0; i < 5000; ++i) lines += QStringLiteral("Line %1\r\n").arg(i);
  Content()->Textor().InsertText(Content()->Textor().Start(), lines, nullptr);
  TypeInRecord(0, "!");
  // The first slice holds the first stretch of the text only.
  auto breaks = [](const TKnot &Tree) {
    int count = 0;
    if (const TKnot *content = Tree.FindKnot(u"Content"))
      for (const TKnot *k = content->FirstKnot(); k; k = k->NextKnot()) count += k->Name() == u"Br";
    return count;
  };
  TSnapshot sliced(*Current(), true);
  EXPECT_GT(breaks(sliced.Tree), 0);
  EXPECT_LT(breaks(sliced.Tree), 5000);
  while (!sliced.Saver.IsProduced())
    ASSERT_TRUE(sliced.Saver.ProduceNext(Current()->ContentScheme(), 16));
  const TSnapshot whole(*Current(), false);
  EXPECT_GT(breaks(whole.Tree), 5000);
  EXPECT_EQ(breaks(sliced.Tree), breaks(whole.Tree));

  autosave.WriteNow();
  ASSERT_TRUE(autosave.IsMakingCopy());
  autosave.Flush();
  const QString copy = autosave.CopyFileOf(Current());
  EXPECT_EQ(StoredTitle(copy, 0), "Moby-Dick!");
  // Stretch by stretch, the copy is what a save writes at once.
  const QByteArray copied = Bytes(copy);
  ASSERT_TRUE(documentor.Save());
  EXPECT_EQ(Bytes(File("books.cvn")), copied);
  EXPECT_TRUE(copied.contains("Line 4999"));

  // A stretch that no longer fits its text (changed without an edit being heard of) fails the
  // copy, which is then made whole, rather than ending it short.
  TSnapshot cut(*Current(), true);
  TTextPosition lastLine;
  ASSERT_TRUE(Content()->Textor().PositionOf(5000, 0, lastLine));
  Content()->Textor().DeleteRange({Content()->Textor().Start(), lastLine});
  bool produced = true;
  while (produced && !cut.Saver.IsProduced())
    produced = cut.Saver.ProduceNext(Current()->ContentScheme(), 16);
  EXPECT_FALSE(produced);
}

TEST_F(DatabaseDocumentor, AnEditDuringACopyGivesItUpSoNoCopyMixesTwoStates) {
  TRecoveryStore store(File("Recovery"));
  TAutosave autosave(documentor, store);
  ASSERT_TRUE(documentor.Open(Books()));
  TypeInRecord(0, "1");
  // The copy's tree stands without its records when the user types in one of them: that
  // tree is given up, never written; the next copy holds the edit.
  autosave.WriteNow();
  ASSERT_TRUE(autosave.IsMakingCopy());
  TypeInRecord(1, "2");
  EXPECT_FALSE(autosave.IsMakingCopy());
  autosave.Flush();
  const QString copy = autosave.CopyFileOf(Current());
  EXPECT_FALSE(QFileInfo::exists(copy));
  // Copies given up again and again (typing that never stops) end in one made at once.
  QString typed = "2";
  for (int i = 1; i < TAutosave::kMaxRestarts; ++i) {
    autosave.WriteNow();
    ASSERT_TRUE(autosave.IsMakingCopy());
    TypeInRecord(1, "x");
    typed += "x";
  }
  autosave.WriteNow();
  EXPECT_FALSE(autosave.IsMakingCopy()) << "made whole, at once";
  autosave.Flush();
  EXPECT_EQ(StoredTitle(copy, 0), "Moby-Dick1");
  EXPECT_EQ(StoredTitle(copy, 1), typed);
  // Once a copy was made, slices again.
  TypeInRecord(1, "y");
  autosave.WriteNow();
  EXPECT_TRUE(autosave.IsMakingCopy());
  autosave.Flush();
  EXPECT_EQ(StoredTitle(copy, 1), typed + "y");
}

TEST_F(DatabaseDocumentor, ACopyHalfMadeGoesWithItsDocument) {
  TRecoveryStore store(File("Recovery"));
  TAutosave autosave(documentor, store);
  ASSERT_TRUE(documentor.Open(Books()));
  TypeInRecord(0, "x");
  autosave.WriteNow();
  ASSERT_TRUE(autosave.IsMakingCopy());
  answers = {TQuestionAnswer::No};
  ASSERT_TRUE(documentor.CloseCurrent());
  EXPECT_FALSE(autosave.IsMakingCopy());
  EXPECT_FALSE(autosave.WriteSlice());
  autosave.Flush();
  EXPECT_TRUE(QDir(File("Recovery")).entryList({"*.cvn", "*.recovery"}, QDir::Files).isEmpty());
}

}  // namespace
}  // namespace corvina
