// SPDX-License-Identifier: MIT
// Tests of path and file-name elements: showing, storing, checking, opening, menus, looks.
#include "editor/elements/path_elements.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>

#include "editor/canvas/beep.h"
#include "editor/elements/file_launcher.h"
#include "editor/elements/outside_editing.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme_filer.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

// What the fake desktop was asked: each call with its file name as one argument.
struct TDesktopCalls {
  // Names given to the Launch hook, in call order; tests compare the whole list, so two opens of
  // one file give two equal entries.
  QStringList Launched;
  QStringList LaunchedWith;  // "application|file"
  QStringList Shown;
  // Entries of the latest popup only: each PopupMenu call replaces the list, so a test reads the
  // captions and Parent links of the menu just shown.
  QList<TMenuEntry> Menu;
  QString MenuChoice;  // the caption the fake menu chooses
  QString Chosen;      // what the fake dialogs answer
  QString ChooseStart;
  // Counts ChooseFolder and ChooseFile calls together, which lets a test prove that no dialog of
  // either kind was opened.
  int Dialogs = 0;
  // Makes only the Launch hook report failure; LaunchWith and ShowInFolder still return true.
  bool Fail = false;
};
// Global because the hook lambdas capture nothing and can reach shared state only through it; the
// fixture constructor resets it for each test.
TDesktopCalls g_calls;

// Builds hooks that record each request into g_calls and answer from it instead of touching the
// desktop; the QString reference parameters of Launch and LaunchWith are left unwritten.
TFileLauncherHooks FakeDesktop() {
  TFileLauncherHooks h;
  h.Launch = [](const QString &Name, QString &) {
    g_calls.Launched << Name;
    return !g_calls.Fail;
  };
  // Ignores the file name and always offers the same two applications, so the menu test can expect
  // "Viewer" and "Editor" under "Open With".
  h.Applications = [](const QString &) {
    return QList<TLaunchApplication>{{QStringLiteral("viewer.desktop"), QStringLiteral("Viewer")},
                                     {QStringLiteral("editor.desktop"), QStringLiteral("Editor")}};
  };
  h.LaunchWith = [](const QString &App, const QString &Name, QString &) {
    g_calls.LaunchedWith << App + u'|' + Name;
    return true;
  };
  h.ShowInFolder = [](const QString &Name) {
    g_calls.Shown << Name;
    return true;
  };
  // Returns the index of the first entry whose caption equals MenuChoice, or -1 when none does;
  // with MenuChoice "Editor" and entries Open, Open With, Viewer, Editor it returns 3.
  h.PopupMenu = [](const QList<TMenuEntry> &Entries, QPoint) {
    g_calls.Menu = Entries;
    for (qsizetype i = 0; i < Entries.size(); ++i)
      if (Entries[i].Caption == g_calls.MenuChoice) return int(i);
    return -1;
  };
  // Answers with Chosen as it stands, an empty string by default, and keeps the start folder it
  // was given for the test to check.
  h.ChooseFolder = [](const QString &, const QString &Start) {
    ++g_calls.Dialogs;
    g_calls.ChooseStart = Start;
    return g_calls.Chosen;
  };
  h.ChooseFile = [](const QString &Start) {
    ++g_calls.Dialogs;
    g_calls.ChooseStart = Start;
    return g_calls.Chosen;
  };
  return h;
}

// A document in <tmp>/home/docs/A.cvn beside files and folders:
//   home/docs/B.txt, home/docs/sub/B.txt, home/docs/Mé fïle.txt, home/other/B.txt
class PathElements : public SheetFixture {
 protected:
  // Resets g_calls before installing the fake hooks so no test sees calls from an earlier one,
  // then builds the folders before the files, because opening a QFile for writing does not create
  // missing parent folders.
  PathElements() {
    g_calls = TDesktopCalls();
    FileLauncherHooks().Install(FakeDesktop());
    SetBeepHandler([this] { ++beeps; });
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    // mkpath also creates every missing parent, so "home/docs/sub" creates home and home/docs as
    // well.
    for (const char *folder : {"home/docs/sub", "home/other", "elsewhere/deeper"})
      QDir().mkpath(At(folder));
    for (const char *file :
         {"home/docs/B.txt", "home/docs/sub/B.txt", "home/docs/Mé fïle.txt", "home/other/B.txt"}) {
      QFile f(At(file));
      // Opening for writing creates an empty file; only its existence matters to the tests.
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Set last, after the files exist; every relative form the tests expect is taken against
    // home/docs/.
    scheme.SetFileName(At("home/docs/A.cvn"));
  }
  // Puts back the desktop hooks and drops the beep handler, whose lambda captures this fixture and
  // must not outlive it.
  ~PathElements() override {
    SetBeepHandler(nullptr);
    FileLauncherHooks().Install(DesktopLauncherHooks());
  }

  // Joins with '/', so At("home/docs/B.txt") gives "<tmp>/home/docs/B.txt" whatever the platform
  // separator is.
  QString At(const char *Relative) const { return dir.path() + u'/' + QString::fromUtf8(Relative); }
  TCustomPathOrFileNameElement *Make(bool Folder) {
    if (Folder) return Top<TElement_Path>();
    return Top<TElement_FileName>();
  }
  // Saves E as a document does and loads the knot into a new element of the same kind.
  QString Stored(TCustomPathOrFileNameElement *E, uint8_t Mode = fmDocument,
                 uint8_t Options = kDocumentSaveOptions) {
    TKnot knot(QStringLiteral("E"));
    E->SaveTo(knot, Mode, Options);
    // Kept as text so that Reloaded reads exactly what was saved, and so that a test may edit it
    // in between.
    lastKnot = knot.SaveToText();
    return knot.ReadString(u"Value");
  }
  TCustomPathOrFileNameElement *Reloaded(bool Folder, uint8_t Mode = fmDocument) {
    TKnot knot;
    // Parses lastKnot afresh each time, so edits made to it after Stored are what the new element
    // loads.
    knot.LoadFromText(lastKnot);
    TCustomPathOrFileNameElement *copy = Make(Folder);
    copy->LoadFrom(knot, Mode, kDocumentLoadOptions);
    return copy;
  }

  QTemporaryDir dir;
  QString lastKnot;
  int beeps = 0;
};

struct ValueCase {
  const char *Name;
  bool Folder;
  const char *Value;  // under the temporary folder unless it starts with "C:" or "\\"
  const char *Shown;  // relative form, shown and stored
  // The expected answer of both Exists and IsValid for the value.
  bool Exists;
};

class PathValues : public PathElements, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PathValues, ShowStoreLoadAndCheck) {
  const ValueCase &c = GetParam();
  const QString raw = QString::fromUtf8(c.Value);
  // Foreign values are used exactly as given; every other value is placed under the temporary
  // folder.
  const bool foreign = raw.startsWith(u"C:") || raw.startsWith(u'\\');
  const QString value = foreign ? raw : At(c.Value);
  // cleanPath drops "sub/../", so FileWithDots expects "<tmp>/home/docs/B.txt" as the value.
  QString expected = foreign ? raw : QDir::cleanPath(value);
  // Folder values are expected with a trailing delimiter of their own kind: '/' for local paths,
  // '\\' for foreign ones, so "C:\\Docs" becomes "C:\\Docs\\".
  if (c.Folder && !expected.endsWith(u'/') && !foreign) expected += u'/';
  if (c.Folder && foreign && !expected.endsWith(u'\\')) expected += u'\\';

  TCustomPathOrFileNameElement *e = Make(c.Folder);
  e->SetValue(value);
  EXPECT_EQ(e->Value(), expected);
  EXPECT_EQ(e->DisplayText(), QString::fromUtf8(c.Shown));
  EXPECT_EQ(e->Exists(e->Value()), c.Exists);
  EXPECT_EQ(e->IsValid(), c.Exists);
  if (!c.Exists) {
    // An invalid value must carry exactly one message, and it must be of kind mkValueInvalid.
    ASSERT_NE(e->Messages(), nullptr);
    ASSERT_EQ(e->Messages()->Count(), 1);
    EXPECT_EQ(e->Messages()->Items(0)->Kind(), mkValueInvalid);
  }
  QString collected;
  e->CollectText(collected);
  EXPECT_EQ(collected, QString::fromUtf8(c.Shown));

  // Streaming lastKnot puts the whole saved text into the failure output.
  EXPECT_EQ(Stored(e), QString::fromUtf8(c.Shown)) << lastKnot.toStdString();
  EXPECT_EQ(Reloaded(c.Folder)->Value(), expected);

  // Shown absolute and stored absolute: the value itself, and the options are kept.
  e->SetShowAbsolute(true);
  // Both options are set before saving so that the reloaded copy can show that they were stored
  // and read back.
  e->SetStoreAbsolute(true);
  EXPECT_EQ(e->DisplayText(), expected);
  EXPECT_EQ(Stored(e), expected);
  TCustomPathOrFileNameElement *copy = Reloaded(c.Folder);
  EXPECT_EQ(copy->Value(), expected);
  EXPECT_TRUE(copy->ShowAbsolute());
  EXPECT_TRUE(copy->StoreAbsolute());
}

// The lambda names each instance after its Name field, so a failure reports for example
// "FileAbove" rather than an index.
INSTANTIATE_TEST_SUITE_P(
    Table, PathValues,
    ::testing::Values(
        ValueCase{"FileBeside", false, "home/docs/B.txt", "B.txt", true},
        ValueCase{"FileBelow", false, "home/docs/sub/B.txt", "sub/B.txt", true},
        ValueCase{"FileAbove", false, "home/other/B.txt", "../other/B.txt", true},
        ValueCase{"FileWithDots", false, "home/docs/sub/../B.txt", "B.txt", true},
        ValueCase{"SpacesAndAccents", false, "home/docs/Mé fïle.txt", "Mé fïle.txt", true},
        ValueCase{"MissingFile", false, "home/docs/none.txt", "none.txt", false},
        ValueCase{"FolderNamedAsFile", false, "home/docs/sub", "sub", false},
        ValueCase{"WindowsFile", false, "C:\\Docs\\B.txt", "C:\\Docs\\B.txt", false},
        ValueCase{"ServerFile", false, "\\\\srv\\share\\B.txt", "\\\\srv\\share\\B.txt", false},
        ValueCase{"DocumentFolder", true, "home/docs/", "./", true},
        ValueCase{"SubFolderWithoutSlash", true, "home/docs/sub", "./sub/", true},
        ValueCase{"FolderAbove", true, "home/other/", "../other/", true},
        ValueCase{"MissingFolder", true, "home/gone/", "../gone/", false},
        ValueCase{"FileNamedAsFolder", true, "home/docs/B.txt", "./B.txt/", false},
        ValueCase{"WindowsFolder", true, "C:\\Docs", "C:\\Docs\\", false}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// The relative text is edited after saving to hold "." and ".." components; loading must resolve
// them to the same file.
TEST_F(PathElements, DotsAreResolvedWhenStoredRelative) {
  // The value keeps what it was given; its relative form walks components.
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(At("home/docs/sub/B.txt"));
  Stored(e);
  lastKnot.replace(QStringLiteral("sub/B.txt"), QStringLiteral("./sub/../sub/./B.txt"));
  EXPECT_EQ(Reloaded(false)->Value(), At("home/docs/sub/B.txt"));
}

// An empty file name leaves no document folder to be relative to, so both the shown and the stored
// forms are the absolute value.
TEST_F(PathElements, AnUnsavedDocumentShowsAndStoresAbsolute) {
  scheme.SetFileName(QString());
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(At("home/docs/B.txt"));
  EXPECT_EQ(e->DisplayText(), At("home/docs/B.txt"));
  EXPECT_EQ(Stored(e), At("home/docs/B.txt"));
}

TEST_F(PathElements, SaveAsAnotherFolderKeepsTheTargets) {
  TCustomPathOrFileNameElement *file = Make(false);
  TCustomPathOrFileNameElement *folder = Make(true);
  file->SetValue(At("home/other/B.txt"));
  folder->SetValue(At("home/docs/sub/"));
  EXPECT_EQ(Stored(file), QStringLiteral("../other/B.txt"));

  // Moving the document two folders deep changes only the relative forms: "../other/B.txt" becomes
  // "../../home/other/B.txt", and reloading resolves it to the same absolute file.
  scheme.SetFileName(At("elsewhere/deeper/A.cvn"));
  EXPECT_EQ(file->DisplayText(), QStringLiteral("../../home/other/B.txt"));
  EXPECT_EQ(Stored(file), QStringLiteral("../../home/other/B.txt"));
  EXPECT_EQ(Reloaded(false)->Value(), At("home/other/B.txt"));
  EXPECT_EQ(Stored(folder), QStringLiteral("../../home/docs/sub/"));
  EXPECT_EQ(Reloaded(true)->Value(), At("home/docs/sub/"));
}

TEST_F(PathElements, UndoSnapshotsAndCopiesKeepTheValueAbsolute) {
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(At("home/docs/B.txt"));
  // An undo snapshot with options 0 stores the absolute value.
  EXPECT_EQ(Stored(e, fmUndo, 0), At("home/docs/B.txt"));
  // A Save As between the snapshot and its undo does not move the target.
  scheme.SetFileName(At("elsewhere/deeper/A.cvn"));
  // The snapshot still holds an absolute value, so changing the document's file name before the
  // reload leaves the target unchanged.
  EXPECT_EQ(Reloaded(false, fmUndo)->Value(), At("home/docs/B.txt"));
  // A copy with foAbsolutePaths stores the absolute value too.
  EXPECT_EQ(Stored(e, fmCopy, foAbsolutePaths), At("home/docs/B.txt"));
}

TEST_F(PathElements, BaseFoldersAreTriedWhenTheDocumentFolderMissesTheFile) {
  // Adds home/other as a base folder next to the document folder home/docs.
  scheme.BaseFolders() << At("home/other");
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(At("home/other/B.txt"));
  // Inside the last base folder: relative to it.
  EXPECT_EQ(e->DisplayText(), QStringLiteral("B.txt"));
  lastKnot = QStringLiteral("<E Value=\"B.txt\"/>");
  // With home/docs/B.txt gone, the stored "B.txt" can only be found in the base folder.
  QFile::remove(At("home/docs/B.txt"));
  EXPECT_EQ(Reloaded(false)->Value(), At("home/other/B.txt"));
  // A name found in no folder falls back to the document folder.
  lastKnot = QStringLiteral("<E Value=\"none.txt\"/>");
  EXPECT_EQ(Reloaded(false)->Value(), At("home/docs/none.txt"));
}

TEST_F(PathElements, FixedModesAreNeitherStoredNorRead) {
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetPathOptions(poShowModeFixed | poStoreModeFixed | poShowAbsolute | poStoreAbsolute);
  e->SetValue(At("home/docs/B.txt"));
  Stored(e);
  // Fixed modes write no attribute whose name contains "Absolute".
  EXPECT_FALSE(lastKnot.contains(QStringLiteral("Absolute"))) << lastKnot.toStdString();
  // A knot that asks for both modes off must not override the fixed options set on the copy.
  lastKnot = QStringLiteral("<E ShowAbsolute=\"0\" StoreAbsolute=\"0\" Value=\"/x/\"/>");
  TKnot knot;
  knot.LoadFromText(lastKnot);
  TCustomPathOrFileNameElement *copy = Make(false);
  copy->SetPathOptions(poShowModeFixed | poStoreModeFixed | poShowAbsolute | poStoreAbsolute);
  copy->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  EXPECT_TRUE(copy->ShowAbsolute());
  EXPECT_TRUE(copy->StoreAbsolute());
}

TEST_F(PathElements, EnterAndDoubleClickOpenTheFileAsOneArgument) {
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(At("home/docs/Mé fïle.txt"));
  int key = Qt::Key_Return;
  // A consumed key comes back as 0.
  e->KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(key, 0) << "Enter is consumed";
  e->DoubleClick();
  EXPECT_EQ(g_calls.Launched,
            QStringList({At("home/docs/Mé fïle.txt"), At("home/docs/Mé fïle.txt")}));
  EXPECT_EQ(beeps, 0);
  QChar enter(u'\r');
  // The matching character is cleared too, so the '\r' goes no further.
  e->KeyPress(enter);
  EXPECT_TRUE(enter.isNull());
}

TEST_F(PathElements, AFileThatCouldRunOpensOnlyAfterTheUserSaysYes) {
  const QString program = At("home/tool");
  {
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho\n");
  }
  ASSERT_TRUE(
      QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // The confirmation hook is replaced for this test and put back at its end.
  const auto saved = OutsideEditingHooks().ConfirmRisky;
  QStringList asked;
  bool answer = false;
  OutsideEditingHooks().ConfirmRisky = [&](const QString &File) {
    asked << File;
    return answer;
  };
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(program);
  // No: nothing runs, and no is no failure (no beep, no message).
  EXPECT_TRUE(e->OpenValue());
  EXPECT_EQ(asked, QStringList{program});
  EXPECT_TRUE(g_calls.Launched.isEmpty());
  EXPECT_EQ(beeps, 0);
  // Yes: the file goes to the desktop as one argument.
  answer = true;
  EXPECT_TRUE(e->OpenValue());
  EXPECT_EQ(g_calls.Launched, QStringList{program});
  // A folder is never asked about, although its execute bits are set.
  TCustomPathOrFileNameElement *folder = Make(true);
  folder->SetValue(At("home"));
  asked.clear();
  EXPECT_TRUE(folder->OpenValue());
  EXPECT_TRUE(asked.isEmpty());
  OutsideEditingHooks().ConfirmRisky = saved;
}

TEST_F(PathElements, AMissingValueIsChosenInsteadOfOpened) {
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(At("home/docs/none.txt"));
  g_calls.Chosen = At("home/docs/B.txt");
  int key = Qt::Key_Return;
  e->KeyDown(key, Qt::NoModifier);
  EXPECT_TRUE(g_calls.Launched.isEmpty());
  EXPECT_EQ(g_calls.Dialogs, 1);
  // The start folder is the folder of the missing file, with its trailing slash, not the missing
  // file itself.
  EXPECT_EQ(g_calls.ChooseStart, At("home/docs/")) << "the missing file is no start";
  EXPECT_EQ(e->Value(), At("home/docs/B.txt"));
  // Choosing counts as an undoable step: one Undo brings back the missing name.
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(e->Value(), At("home/docs/none.txt"));

  // A read-only empty element neither opens nor chooses: double-click beeps, Enter passes.
  TCustomPathOrFileNameElement *locked = Make(true);
  locked->SetOptions(locked->Options() | voReadOnly);
  locked->DoubleClick();
  EXPECT_EQ(beeps, 1);
  key = Qt::Key_Return;
  locked->KeyDown(key, Qt::NoModifier);
  // The key is left unchanged, so Enter goes on to whatever handles it next.
  EXPECT_EQ(key, Qt::Key_Return);
  // Still the single dialog from the first part of the test.
  EXPECT_EQ(g_calls.Dialogs, 1);
}

TEST_F(PathElements, AFailedLaunchReportsNotFoundInTheMessageList) {
  TElementMessages messages;
  scheme.SetMessages(&messages);
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(At("home/docs/B.txt"));
  // The file is removed after SetValue, so the launch fails.
  QFile::remove(At("home/docs/B.txt"));
  g_calls.Fail = true;
  EXPECT_FALSE(e->LaunchValue());
  TCustomPathOrFileNameElement *folder = Make(true);
  // The folder value gets its trailing slash, which appears in the message text below.
  folder->SetValue(At("home/gone"));
  EXPECT_FALSE(folder->LaunchValue());
  ASSERT_EQ(messages.Count(), 2);
  EXPECT_EQ(messages.Items(0)->Kind(), mkError);
  EXPECT_EQ(messages.Items(0)->Text(), QStringLiteral("File not found: ") + At("home/docs/B.txt"));
  EXPECT_EQ(messages.Items(1)->Text(), QStringLiteral("Path not found: ") + At("home/gone/"));
  // One beep for each failed launch.
  EXPECT_EQ(beeps, 2);
  scheme.SetMessages(nullptr);
}

TEST_F(PathElements, PasteTakesTrimmedTextAndRefusesNone) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(At("home/docs/B.txt"));
  clipboard->setText(QStringLiteral("  \n"));
  // Whitespace only counts as no text, so CanPaste is false, yet Paste still returns true; it
  // beeps and keeps the value.
  EXPECT_FALSE(e->CanPaste());
  EXPECT_TRUE(e->Paste());
  EXPECT_EQ(e->Value(), At("home/docs/B.txt")) << "no text does not empty the value";
  EXPECT_EQ(beeps, 1);

  const struct {
    QString Text, Value;
  } cases[] = {
      {QStringLiteral("  ") + At("home/other/B.txt") + QStringLiteral("\n"),
       At("home/other/B.txt")},
      {QStringLiteral("sub/B.txt"), At("home/docs/sub/B.txt")},
      {QUrl::fromLocalFile(At("home/docs/Mé fïle.txt")).toString(QUrl::FullyEncoded),
       At("home/docs/Mé fïle.txt")},
      {QStringLiteral("C:\\Docs\\B.txt"), QStringLiteral("C:\\Docs\\B.txt")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    clipboard->setText(c.Text);
    EXPECT_TRUE(e->CanPaste());
    EXPECT_TRUE(e->Paste());
    EXPECT_EQ(e->Value(), c.Value);
  }
  // Copy puts the absolute value on the clipboard whatever is shown.
  e->SetValue(At("home/docs/sub/B.txt"));
  // Copies the absolute value even though the relative form "sub/B.txt" is what is shown.
  e->Copy();
  EXPECT_EQ(clipboard->text(), At("home/docs/sub/B.txt"));
  // Deleting the selection empties the value, and with no value Copy and Delete become
  // unavailable.
  e->DeleteSelection();
  EXPECT_FALSE(e->HasValue());
  EXPECT_FALSE(e->CanCopy());
  EXPECT_FALSE(e->CanDelete());
}

TEST_F(PathElements, TheMenuOffersOpenWithShowInFolderCopyPathAndChoose) {
  TCustomPathOrFileNameElement *e = Make(false);
  e->SetValue(At("home/docs/B.txt"));
  bool handled = false;
  g_calls.MenuChoice = QStringLiteral("Editor");
  // The fake menu picks "Editor", so the element launches the file with editor.desktop and reports
  // the menu as handled.
  e->ContextPopup(QPoint(2, 2), handled);
  EXPECT_TRUE(handled);
  QStringList captions;
  for (const TMenuEntry &entry : g_calls.Menu) captions << entry.Caption;
  EXPECT_EQ(captions, QStringList({"Open", "Open With", "Viewer", "Editor", "Show in Folder",
                                   "Copy Path", "", "Choose"}));
  // Parent 1 places "Viewer" under "Open With", the entry at index 1.
  EXPECT_EQ(g_calls.Menu[2].Parent, 1);
  EXPECT_EQ(g_calls.LaunchedWith, QStringList({"editor.desktop|" + At("home/docs/B.txt")}));

  g_calls.MenuChoice = QStringLiteral("Show in Folder");
  e->ContextPopup(QPoint(2, 2), handled);
  EXPECT_EQ(g_calls.Shown, QStringList({At("home/docs/B.txt")}));
  g_calls.MenuChoice = QStringLiteral("Copy Path");
  e->ContextPopup(QPoint(2, 2), handled);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), At("home/docs/B.txt"));

  // A missing value leaves the menu to the sheet window.
  e->SetValue(At("home/docs/none.txt"));
  // Cleared so that an empty list afterwards proves no menu was shown.
  g_calls.Menu.clear();
  e->ContextPopup(QPoint(2, 2), handled);
  EXPECT_FALSE(handled);
  EXPECT_TRUE(g_calls.Menu.isEmpty());
}

TEST_F(PathElements, CommandsInOrderWithTheirStates) {
  const TPathElementsPalette &p = PathElementsPalette();
  // Keeps only TSchemePaletteItem nodes from the collected list, so the comparison sees the
  // commands and their order.
  auto items = [](TCustomPathOrFileNameElement *E) {
    TCommandList list;
    E->CollectCommands(list);
    std::vector<TPaletteNode *> result;
    for (TPaletteNode *n : list)
      if (dynamic_cast<TSchemePaletteItem *>(n)) result.push_back(n);
    return result;
  };
  TCustomPathOrFileNameElement *file = Make(false);
  TCustomPathOrFileNameElement *folder = Make(true);
  // The file element offers Location and ChooseFile; the folder element offers ChooseFolder and
  // OpenFolder and has no Location.
  EXPECT_EQ(items(file), (std::vector<TPaletteNode *>{
                             p.ChooseFile, p.Location, p.OpenFile, p.ShowAbsolute, p.ShowRelative,
                             p.StoreAbsolute, p.StoreRelative, FrameworkPalette().Disable}));
  EXPECT_EQ(items(folder), (std::vector<TPaletteNode *>{
                               p.ChooseFolder, p.OpenFolder, p.ShowAbsolute, p.ShowRelative,
                               p.StoreAbsolute, p.StoreRelative, FrameworkPalette().Disable}));
  EXPECT_EQ(p.StoreAbsolute->State(), 2);
  EXPECT_EQ(p.ShowAbsolute->State(), 1);

  TPaletteItemState state;
  file->GetCommandState(p.OpenFile, state);
  // With no value, OpenFile is disabled.
  EXPECT_FALSE(state.Enabled) << "nothing to open";
  file->SetValue(At("home/docs/sub/B.txt"));
  state = {};
  file->GetCommandState(p.ShowRelative, state);
  // Relative showing is the default, so ShowRelative is both enabled and checked.
  EXPECT_TRUE(state.Enabled && state.Checked);

  EXPECT_TRUE(file->ExecuteCommand(file, p.ShowAbsolute, true));
  EXPECT_EQ(file->DisplayText(), At("home/docs/sub/B.txt"));
  EXPECT_TRUE(file->ExecuteCommand(file, p.StoreAbsolute, true));
  EXPECT_EQ(Stored(file), At("home/docs/sub/B.txt"));
  // Each executed command pushes its own undo step, so two Undo calls restore both relative modes.
  scheme.UndoRedo()->Undo();
  scheme.UndoRedo()->Undo();
  EXPECT_EQ(file->DisplayText(), QStringLiteral("sub/B.txt"));
  EXPECT_FALSE(file->StoreAbsolute());

  // OpenFile sends the file to Launch and Location sends it to ShowInFolder, one call each.
  EXPECT_TRUE(file->ExecuteCommand(file, p.OpenFile, true));
  EXPECT_TRUE(file->ExecuteCommand(file, p.Location, true));
  EXPECT_EQ(g_calls.Launched, QStringList({At("home/docs/sub/B.txt")}));
  EXPECT_EQ(g_calls.Shown, QStringList({At("home/docs/sub/B.txt")}));

  // Once the show mode is fixed, ShowAbsolute is disabled.
  file->SetPathOptions(poShowModeFixed);
  state = {};
  file->GetCommandState(p.ShowAbsolute, state);
  EXPECT_FALSE(state.Enabled);
}

TEST_F(PathElements, HintsOfTheStandaloneKinds) {
  QString hint;
  Make(true)->GetHint(hint);
  EXPECT_EQ(hint, QStringLiteral("Folder."));
  // The same hint string is passed to both calls; the test expects each call to leave only its own
  // text in it.
  Make(false)->GetHint(hint);
  EXPECT_EQ(hint, QStringLiteral("File name."));
}

// Lays out one element per row and paints them at each font size step from fssNormal to fssGreat.
TEST_F(PathElements, LooksAtTheThreeTextSizes) {
  auto *panel = Top<TElement_TestPanel>();
  panel->Padding = QMargins(6, 6, 6, 6);
  panel->SetBounds(0, 0, 560, 200, 3);
  struct {
    bool Folder;
    const char *Value;
  } rows[] = {{true, "home/docs/sub/"},
              {true, "home/gone/"},
              {false, "home/docs/Mé fïle.txt"},
              {false, "home/docs/none.pdf"},
              {false, ""}};
  std::vector<TCustomPathOrFileNameElement *> elements;
  for (const auto &row : rows) {
    TCustomPathOrFileNameElement *e = row.Folder
                                          ? static_cast<TCustomPathOrFileNameElement *>(
                                                Child<TElement_Path>(panel, QRect(8, 8, 10, 10)))
                                          : Child<TElement_FileName>(panel, QRect(8, 8, 10, 10));
    // The empty row gets no value, so it is drawn as the bare element.
    if (*row.Value) e->SetValue(At(row.Value));
    elements.push_back(e);
  }
  Show(panel);
  for (int step = fssNormal; step <= fssGreat; ++step) {
    SCOPED_TRACE(step);
    settings.FontSize().SetValue(step);
    int top = 8;
    int previousHeight = 0;
    for (TCustomPathOrFileNameElement *e : elements) {
      // Each element keeps its own size and is stacked 6 pixels below the one before it.
      e->SetBounds(8, top, e->Width(), e->Height(), e->Descent());
      top += e->Height() + 6;
      EXPECT_GT(e->Width(), 0);
      EXPECT_GE(e->Height(), e->Width() > e->Height() ? 1 : e->Width());
      previousHeight = std::max(previousHeight, e->Height());
    }
    // An empty element is a square; one with a value is wider than high.
    EXPECT_EQ(elements.back()->Width(), elements.back()->Height());
    // The file name with a space and accents must be more than three times as wide as it is high.
    EXPECT_GT(elements[2]->Width(), elements[2]->Height() * 3);
    const QImage image = sheet.PaintToImage(QRect(0, 0, 420, top + 8), vpNoCaret);
    SavePng(image, QStringLiteral("path_elements_%1.png").arg(step));
    // The icon is painted in front of the text: some pixel of the icon box is not the
    // background of the element.
    const TCustomPathOrFileNameElement *file = elements[2];
    // Takes the left 20 pixels of the file element, the whole element height, in sheet
    // coordinates.
    const QRect box = file->ToSheet(QRect(0, 0, 20, file->Height()));
    bool coloured = false;
    for (int y = box.top(); y <= box.bottom() && !coloured; ++y)
      for (int x = box.left(); x <= box.right() && !coloured; ++x) {
        const QRgb c = image.pixel(x, y);
        // A pixel counts as coloured when its channels differ, so grey pixels, including any grey
        // background, never count.
        coloured = qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
      }
    EXPECT_TRUE(coloured) << "an icon in front of the file name";
  }
  // Puts the font size back to normal so later tests start from it.
  settings.FontSize().SetValue(fssNormal);
}

}  // namespace
}  // namespace corvina
