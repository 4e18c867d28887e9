// SPDX-License-Identifier: MIT
// The file commands and the question before changes are lost, from each starting state.
#include <QFileInfo>

#include "documentor_fixture.h"
#include "editor/log/log_root.h"
#include "editor/sheet/sheet.h"
#include "foundation/localization.h"
#include "shell/command_line.h"
#include "shell/open_save_dialog.h"

namespace corvina {

namespace {

using Ans = TQuestionAnswer;

// One row of the command table: the starting state, the command, the scripted answers and dialog
// names, and what the result, title, files and current document must be afterwards.
struct CommandCase {
  const char *Name;
  // "none", "new" (untitled), "a" (opened from a.tdoc); a trailing "*" edits it to "edited".
  const char *State;
  // "new", "open b", "save", "saveas", "saveall", "close", "closeall".
  const char *Command;
  std::vector<Ans> Answers;  // to the save question, in order
  // Names the save-as dialog gives in order ("" cancels it).
  std::vector<QString> SaveAsNames;
  // The value the command returns.
  bool Result;
  // The window title afterwards: untitled documents show "Test - Corvina", and with no document it
  // is just "Corvina".
  const char *Title;
  // How many times the save question was asked.
  int Questions;
  // How many times the save-as dialog opened, cancelled ones included.
  int SaveAsDialogs;
  // Texts of a.tdoc, b.tdoc and c.tdoc afterwards ("-": no such file).
  const char *A, *B, *C;
  bool Modified;  // the current document afterwards
};

// Take row NewOverUntitledSave: an edited untitled document, the question answered Yes, and the
// dialog giving c.tdoc. c.tdoc then holds "edited", a new unmodified untitled document is current,
// and the command succeeds. An empty dialog name returns false and keeps the edited document, as
// in the DialogCancelled rows and CloseAllKept.
const CommandCase kCommandCases[] = {
    {"NewFromNothing", "none", "new", {}, {}, true, "Test - Corvina", 0, 0, "A", "B", "-", false},
    {"NewOverUntitledCancel",
     "new*",
     "new",
     {Ans::Cancel},
     {},
     false,
     "Test - Corvina",
     1,
     0,
     "A",
     "B",
     "-",
     true},
    {"NewOverUntitledDiscard",
     "new*",
     "new",
     {Ans::No},
     {},
     true,
     "Test - Corvina",
     1,
     0,
     "A",
     "B",
     "-",
     false},
    {"NewOverUntitledSave",
     "new*",
     "new",
     {Ans::Yes},
     {"c.tdoc"},
     true,
     "Test - Corvina",
     1,
     1,
     "A",
     "B",
     "edited",
     false},
    {"NewOverUntitledSaveDialogCancelled",
     "new*",
     "new",
     {Ans::Yes},
     {""},
     false,
     "Test - Corvina",
     1,
     1,
     "A",
     "B",
     "-",
     true},
    {"OpenOverModifiedSave",
     "a*",
     "open b",
     {Ans::Yes},
     {},
     true,
     "b - Corvina",
     1,
     0,
     "edited",
     "B",
     "-",
     false},
    {"OpenOverModifiedDiscard",
     "a*",
     "open b",
     {Ans::No},
     {},
     true,
     "b - Corvina",
     1,
     0,
     "A",
     "B",
     "-",
     false},
    {"OpenOverModifiedCancel",
     "a*",
     "open b",
     {Ans::Cancel},
     {},
     false,
     "a - Corvina",
     1,
     0,
     "A",
     "B",
     "-",
     true},
    {"OpenOverCleanAsksNothing",
     "a",
     "open b",
     {},
     {},
     true,
     "b - Corvina",
     0,
     0,
     "A",
     "B",
     "-",
     false},
    {"SaveOpened", "a*", "save", {}, {}, true, "a - Corvina", 0, 0, "edited", "B", "-", false},
    {"SaveUntitledAsksForAName",
     "new*",
     "save",
     {},
     {"c.tdoc"},
     true,
     "c - Corvina",
     0,
     1,
     "A",
     "B",
     "edited",
     false},
    {"SaveUntitledDialogCancelled",
     "new*",
     "save",
     {},
     {""},
     false,
     "Test - Corvina",
     0,
     1,
     "A",
     "B",
     "-",
     true},
    {"SaveAsLeavesTheOldFile",
     "a*",
     "saveas",
     {},
     {"c.tdoc"},
     true,
     "c - Corvina",
     0,
     1,
     "A",
     "B",
     "edited",
     false},
    {"SaveAll", "a*", "saveall", {}, {}, true, "a - Corvina", 0, 0, "edited", "B", "-", false},
    {"SaveAllUntitledCancelled",
     "new*",
     "saveall",
     {},
     {""},
     false,
     "Test - Corvina",
     0,
     1,
     "A",
     "B",
     "-",
     true},
    {"CloseClean", "a", "close", {}, {}, true, "Corvina", 0, 0, "A", "B", "-", false},
    {"CloseModifiedCancel",
     "a*",
     "close",
     {Ans::Cancel},
     {},
     false,
     "a - Corvina",
     1,
     0,
     "A",
     "B",
     "-",
     true},
    {"CloseModifiedDiscard",
     "a*",
     "close",
     {Ans::No},
     {},
     true,
     "Corvina",
     1,
     0,
     "A",
     "B",
     "-",
     false},
    {"CloseModifiedSave",
     "a*",
     "close",
     {Ans::Yes},
     {},
     true,
     "Corvina",
     1,
     0,
     "edited",
     "B",
     "-",
     false},
    {"CloseUntitledSaveDialogCancelled",
     "new*",
     "close",
     {Ans::Yes},
     {""},
     false,
     "Test - Corvina",
     1,
     1,
     "A",
     "B",
     "-",
     true},
    {"CloseAllSave",
     "a*",
     "closeall",
     {Ans::Yes},
     {},
     true,
     "Corvina",
     1,
     0,
     "edited",
     "B",
     "-",
     false},
    {"CloseAllKept",
     "new*",
     "closeall",
     {Ans::Yes},
     {""},
     false,
     "Test - Corvina",
     1,
     1,
     "A",
     "B",
     "-",
     true},
    {"SaveWithoutDocument", "none", "save", {}, {}, false, "Corvina", 0, 0, "A", "B", "-", false},
};

// Runs each row of kCommandCases on the documentor fixture.
class DocumentorCommands : public DocumentorFixture,
                           public ::testing::WithParamInterface<CommandCase> {};

TEST_P(DocumentorCommands, FilesTitlesAndQuestions) {
  const CommandCase &c = GetParam();
  // Both files are rewritten on each run, so every row starts from A and B with no c.tdoc.
  WriteDocument(File("a.tdoc"), "A");
  WriteDocument(File("b.tdoc"), "B");
  const QString state = QString::fromLatin1(c.State);
  if (state.startsWith("new")) {
    ASSERT_TRUE(documentor.New(false, nullptr));
  }
  if (state.startsWith("a")) {
    ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  }
  if (state.endsWith('*')) Edit("edited");
  // Answers and names are loaded only after the setup, so all of them go to the command under
  // test.
  answers.assign(c.Answers.begin(), c.Answers.end());
  saveAsNames.assign(c.SaveAsNames.begin(), c.SaveAsNames.end());

  const QString command = QString::fromLatin1(c.Command);
  bool result = false;
  // Only one branch matches; an unknown command would leave result false.
  if (command == "new") result = documentor.New(false, nullptr);
  if (command == "open b") result = documentor.Open(File("b.tdoc"));
  if (command == "save") result = documentor.Save();
  if (command == "saveas") result = documentor.SaveAs();
  if (command == "saveall") result = documentor.SaveAll();
  if (command == "close") result = documentor.CloseCurrent();
  if (command == "closeall") result = documentor.CloseAll();

  EXPECT_EQ(result, c.Result);
  EXPECT_EQ(documentor.Title(), QString::fromUtf8(c.Title));
  EXPECT_EQ(int(asked.size()), c.Questions);
  EXPECT_EQ(saveAsDialogs, c.SaveAsDialogs);
  EXPECT_EQ(FileText(File("a.tdoc")), c.A);
  EXPECT_EQ(FileText(File("b.tdoc")), c.B);
  EXPECT_EQ(FileText(File("c.tdoc")), c.C);
  // Having no current document counts as unmodified.
  EXPECT_EQ(documentor.Current() && documentor.Current()->Modified(), c.Modified);
  // The documentor holds at most one document after any command.
  EXPECT_LE(documentor.DocumentCount(), 1) << "one document at a time";
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Each instance is named after its row, for example NewFromNothing.
INSTANTIATE_TEST_SUITE_P(Table, DocumentorCommands, ::testing::ValuesIn(kCommandCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// The question uses the file name without its folder or extension.
TEST_F(DocumentorFixture, TheQuestionNamesTheDocument) {
  WriteDocument(File("report.tdoc"), "R");
  ASSERT_TRUE(documentor.Open(File("report.tdoc")));
  Edit("changed");
  answers = {Ans::Cancel};
  EXPECT_FALSE(documentor.CloseCurrent());
  ASSERT_EQ(questionTexts.size(), 1);
  EXPECT_EQ(questionTexts[0], QStringLiteral("Save changes in \"report\"?"));
  EXPECT_EQ(Root()->Text, "changed") << "Cancel keeps the document unchanged";
}

// Save drops the undo history unless doUndoAfterSave is set in the options.
TEST_F(DocumentorFixture, SavingClearsTheUndoHistoryAndTheModifiedFlag) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("one");
  Edit("two");
  ASSERT_TRUE(Current()->UndoRedo().CanUndo());
  ASSERT_TRUE(documentor.Save());
  EXPECT_FALSE(Current()->UndoRedo().CanUndo());
  EXPECT_FALSE(Current()->Modified());
  // Adds the flag to the options already set rather than replacing them.
  documentor.SetOptions(documentor.Options() | doUndoAfterSave);
  Edit("three");
  ASSERT_TRUE(documentor.Save());
  EXPECT_TRUE(Current()->UndoRedo().CanUndo()) << "kept with doUndoAfterSave";
}

// With no command line, Start makes an untitled document with an empty file name. With one, it
// opens a.tdoc and reports photo.png as a single error, since that file's type is not among the
// dialog's filters.
TEST_F(DocumentorFixture, StartCreatesADocumentOrOpensTheCommandLine) {
  documentor.Start();
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(documentor.Title(), "Test - Corvina");
  EXPECT_TRUE(Current()->FileName().isEmpty());
  documentor.CloseAll();

  WriteDocument(File("a.tdoc"), "A");
  TCommandLine line({File("a.tdoc"), File("photo.png")});
  documentor.SetCommandLine(&line);
  TOpenSaveDialog dialog;
  dialog.FileFilters().AddFilter("tdoc", "Test");
  documentor.SetOpenSaveDialog(&dialog);
  documentor.Start();
  EXPECT_EQ(documentor.Title(), "a - Corvina");
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("Unknown type of file")) << errors[0].toStdString();
}

// A starting state, and the viewer and editor states the documentor should report in it.
struct StateCase {
  const char *State;
  TDocumentorViewerState Viewer;
  TDocumentorEditorState Editor;
};

TEST_F(DocumentorFixture, EnabledStatesFollowTheDocuments) {
  WriteDocument(File("a.tdoc"), "A");
  // Untitled and edited documents set all three editor flags, while a clean opened file clears
  // only the third.
  const StateCase cases[] = {
      {"none", {false, false, false}, {false, false, false}},
      {"new", {false, true, true}, {true, true, true}},
      {"a", {true, true, true}, {true, true, false}},
      {"a*", {true, true, true}, {true, true, true}},
  };
  for (const StateCase &c : cases) {
    SCOPED_TRACE(c.State);
    // Each case starts from no document; answering No lets CloseAll discard the previous case's
    // edit.
    documentor.CloseAll();
    answers = {Ans::No};
    const QString state = c.State;
    if (state == "new") documentor.New(false, nullptr);
    if (state.startsWith("a")) documentor.Open(File("a.tdoc"));
    if (state.endsWith('*')) Edit("x");
    const TDocumentorViewerState viewer = documentor.ViewerState();
    const TDocumentorEditorState editor = documentor.EditorState();
    EXPECT_EQ(viewer.HasFileName, c.Viewer.HasFileName);
    EXPECT_EQ(viewer.HasCurrent, c.Viewer.HasCurrent);
    EXPECT_EQ(viewer.HasDocuments, c.Viewer.HasDocuments);
    EXPECT_EQ(editor.CanSave, c.Editor.CanSave);
    EXPECT_EQ(editor.CanSaveAs, c.Editor.CanSaveAs);
    EXPECT_EQ(editor.CanSaveAll, c.Editor.CanSaveAll);
  }
}

// Creating a document sends these codes in this order, with the action update sent both before and
// after the switch.
TEST_F(DocumentorFixture, NotificationsReachListenersInOrder) {
  std::vector<int> codes;
  struct Listener {
    std::vector<int> *Codes;
    void OnNotify(TItfObject *, int Kind, intptr_t, intptr_t) { Codes->push_back(Kind); }
  } listener{&codes};
  // The listener is a local, so it must be removed before the test returns.
  documentor.Notifier().AddNotifyHandler(&NotifyThunk<Listener, &Listener::OnNotify>, &listener);
  documentor.New(false, nullptr);
  EXPECT_EQ(codes, (std::vector<int>{dnListChanged, dnUpdateAppActions, dnTitleChanged, dnSwitched,
                                     dnUpdateAppActions, dnUpdateUndoRedoActions}));
  codes.clear();
  Edit("x");
  EXPECT_NE(std::find(codes.begin(), codes.end(), dnUpdateUndoRedoActions), codes.end());
  documentor.Notifier().RemoveNotifyHandler(&NotifyThunk<Listener, &Listener::OnNotify>, &listener);
}

// Opening a file takes it out of the recent list. Closing puts it back in first place with the
// sheet's view state under SheetData, which needs the main sheet that Open creates.
TEST_F(DocumentorFixture, RecentListKeepsViewStateWhileTheFileIsClosed) {
  WriteDocument(File("a.tdoc"), "A");
  const QString a = File("a.tdoc");
  recent.AddFile(a);
  ASSERT_NE(recent.GetFileKnot(a), nullptr);
  ASSERT_TRUE(documentor.Open(a));
  EXPECT_EQ(recent.GetFileKnot(a), nullptr) << "an open file is not in its own recent list";
  ASSERT_NE(Current()->MainSheet(), nullptr) << "sheets are made on the first activation";
  ASSERT_TRUE(documentor.CloseCurrent());
  ASSERT_EQ(recent.FileNames().value(0), a);
  EXPECT_NE(recent.GetFileKnot(a)->FindKnot(u"SheetData"), nullptr);
}

// While an edit is unsaved, SaveViewState writes no SheetData.
TEST_F(DocumentorFixture, ViewStateOfAnUnsavedEditIsNotRecorded) {
  WriteDocument(File("a.tdoc"), "A");
  ASSERT_TRUE(documentor.Open(File("a.tdoc")));
  Edit("x");
  TKnot entry;
  Current()->SaveViewState(entry);
  EXPECT_EQ(entry.FindKnot(u"SheetData"), nullptr);
}

// The main sheet follows the scheme's read-only setting in both directions, while the log sheet is
// read-only from the start.
TEST_F(DocumentorFixture, ReadOnlySchemeMakesTheMainSheetReadOnly) {
  ASSERT_TRUE(documentor.New(false, nullptr));
  TSheet *sheet = Current()->MainSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->ReadOnly());
  EXPECT_TRUE(Current()->LogSheet()->ReadOnly());
  Current()->ContentScheme().SetReadOnly(TScheme::roReadOnly);
  EXPECT_TRUE(sheet->ReadOnly());
  Current()->ContentScheme().SetReadOnly(TScheme::roEditable);
  EXPECT_FALSE(sheet->ReadOnly());
  EXPECT_EQ(Root()->VisualParent(), sheet->Root()) << "the main element stands on the sheet";
  EXPECT_EQ(Current()->ContentScheme().Messages(), &Current()->LogRoot().Messages());
}

// Names that point to the same file, such as "./ext.tdoc", share one cached scheme. A name that
// fails to load throws once and is then cached as nullptr, so two names are held.
TEST_F(DocumentorFixture, ExternalDocumentsAreCachedByExactNameAndReleased) {
  WriteDocument(File("ext.tdoc"), "E");
  TScheme *first = TExternalDocuments::Resolve(File("ext.tdoc"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TExternalDocuments::Resolve(File("./ext.tdoc")), first);
  // Another letter case is another file, which does not exist: cached without a document.
  EXPECT_THROW(TExternalDocuments::Resolve(File("EXT.tdoc")), EError);
  EXPECT_EQ(TExternalDocuments::Resolve(File("EXT.tdoc")), nullptr);
  EXPECT_EQ(TExternalDocuments::Names().size(), 2);

  // ReleaseUnused keeps a scheme that still has a dependent and drops the entry that failed to
  // load.
  TScheme dependent;
  first->AddDependent(&dependent);
  TExternalDocuments::ReleaseUnused();
  EXPECT_EQ(TExternalDocuments::Names(), QStringList{File("ext.tdoc")});
  first->RemoveDependent(&dependent);
  // The documentor releases them whenever its list changes.
  ASSERT_TRUE(documentor.New(false, nullptr));
  EXPECT_TRUE(TExternalDocuments::Names().isEmpty());
}

}  // namespace
}  // namespace corvina
