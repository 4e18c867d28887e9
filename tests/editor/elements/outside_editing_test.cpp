// SPDX-License-Identifier: MIT
// Tests of editing data in outside programs: the Edit menu of programs, Open with, the file
// watcher, the question before a risky file, the settings group.
#include "editor/elements/outside_editing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "editor/elements/data_elements.h"
#include "fake_desktop.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "test_files.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

// A solid-colour picture of the given size, encoded as PNG bytes, used as element data.
QByteArray Png(int Width, int Height) {
  QImage image(Width, Height, QImage::Format_ARGB32);
  image.fill(qRgb(30, 120, 200));
  return EncodePicture(image, TPictureFormat::Png);
}

// A program the test writes: a shell script with the body given, run with the file as $1.
QString WriteProgram(const QString &Folder, const QString &Name, const QByteArray &Body) {
  const QString path = QDir(Folder).filePath(Name);
  WriteFile(path, "#!/bin/sh\n" + Body + "\n");
  QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner);
  return path;
}

// Lets the event loop run until Done says yes; false after Milliseconds.
bool WaitFor(const std::function<bool()> &Done, int Milliseconds = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > Milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

const TLaunchApplication kPaint{QStringLiteral("org.example.Paint.desktop"),
                                QStringLiteral("Paint")};
const TLaunchApplication kViewer{QStringLiteral("org.example.Viewer.desktop"),
                                 QStringLiteral("Viewer")};

class OutsideEditing : public SheetFixture {
 protected:
  OutsideEditing() {
    // An undo stack is needed for the one-step undo of the editing mode. The file name puts the
    // editing files (File1.png and so on) in the temporary folder, where EditingFiles looks.
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    scheme.SetMessages(&log);
    EXPECT_TRUE(folder.isValid());
    scheme.SetFileName(folder.filePath(QStringLiteral("doc.cvn")));
    // The hooks are global: the old ones are saved here and restored in the destructor. Errors are
    // collected in errors, and informing is silenced.
    savedData = DataElementHooks();
    DataElementHooks().Inform = [](const QString &) {};
    DataElementHooks().ShowError = [this](const QString &Text) { errors << Text; };
    savedEditing = OutsideEditingHooks();
    // The risky-file question is recorded in the fake desktop's event list, so its place among the
    // other events can be checked; the answer comes from answerRisky.
    OutsideEditingHooks().ConfirmRisky = [this](const QString &File) {
      FakeDesktop().Events << QStringLiteral("ask ") + File;
      return answerRisky;
    };
    auto *panel = Top<TElement_TestPanel>();
    panel->SetBounds(0, 0, 600, 400, 3);
    Show(panel);
    image = Child<TElement_Image>(panel, QRect(10, 10, 10, 10));
    // The cast gives null if the Edit item is of another type; the menu test asserts that it is
    // not.
    edit = dynamic_cast<TDataEditPaletteItem *>(DataElementsPalette().Edit);
  }
  ~OutsideEditing() override {
    // Editing still running is cancelled first, so no editing file or watcher outlives the test.
    if (image->IsExternalEditing()) CancelOutsideEditing(*image);
    // The editor settings are global; the kinds changed here go back to their defaults so the next
    // test starts clean.
    for (int code : {dtOther, dtPng, dtIco}) {
      DataElementSettings().EditorFor(code).DefaultAction().SetValue(eaDefault);
      DataElementSettings().EditorFor(code).CustomEditor().SetValue(QString());
    }
    DataElementHooks() = savedData;
    OutsideEditingHooks() = savedEditing;
    scheme.SetMessages(nullptr);
  }

  // The files of outside editing in the document's folder.
  QStringList EditingFiles() const {
    // Only names starting with "File" count, so the editor.sh and readme.txt written by the tests
    // are not included.
    return QDir(folder.path()).entryList({QStringLiteral("File*")}, QDir::Files);
  }
  QString InFolder(const QString &Name) const { return QDir(folder.path()).filePath(Name); }

  TFakeDesktopScope desktop;
  QTemporaryDir folder;
  TElementMessages log;
  TDataElementHooks savedData;
  TOutsideEditingHooks savedEditing;
  QStringList errors;
  bool answerRisky = true;
  TElement_Image *image = nullptr;
  TDataEditPaletteItem *edit = nullptr;
};

TEST_F(OutsideEditing, TheEditMenuListsTheDesktopsProgramsForTheTypeThenOpenWith) {
  ASSERT_NE(edit, nullptr);
  FakeDesktop().Apps = {kPaint, kViewer};
  // askedName is the file the desktop is asked about: unnumbered, for an element not yet being
  // edited. An empty type is asked about as PNG.
  const struct {
    const char *type;
    QByteArray value;
    const char *askedName;  // the file the desktop is asked about
  } cases[] = {
      {"png", Png(4, 4), "File.png"},
      {"", {}, "File.png"},  // an empty element is edited as PNG
      {"txt", "notes", "File.txt"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.askedName);
    image->SetData(QLatin1String(c.type), c.value);
    FakeDesktop().Events.clear();
    QStringList captions, values;
    edit->GetChoices(image, captions, values);
    // The programs come first, then an empty entry as a separator, then "Open with..."; the values
    // follow the same order.
    EXPECT_EQ(captions, QStringList({QStringLiteral("Paint"), QStringLiteral("Viewer"), QString(),
                                     QStringLiteral("Open with...")}));
    EXPECT_EQ(values, QStringList({kPaint.Id, kViewer.Id, QString(), OpenWithChoice()}));
    EXPECT_EQ(FakeDesktop().Events,
              QStringList({QStringLiteral("apps ") + InFolder(QLatin1String(c.askedName))}));
  }
  // Without registered programs the menu holds only "Open with...".
  FakeDesktop().Apps.clear();
  QStringList captions, values;
  edit->GetChoices(image, captions, values);
  EXPECT_EQ(captions, QStringList({QStringLiteral("Open with...")}));
  EXPECT_TRUE(EditingFiles().isEmpty()) << "asking makes no file";
}

TEST_F(OutsideEditing, AProgramOfTheMenuEditsTheFileAndIsStartedAgainOnTheSameFile) {
  FakeDesktop().Apps = {kPaint, kViewer};
  image->SetData(QStringLiteral("png"), Png(4, 4));
  FakeDesktop().Events.clear();
  // Choosing a program from the menu writes the data into File1.png and launches that program on
  // it.
  RunPaletteChoice(edit, image, kViewer.Id);
  ASSERT_TRUE(image->IsExternalEditing());
  const QString file = image->ExternalEditingFileName();
  EXPECT_EQ(file, InFolder(QStringLiteral("File1.png")));
  EXPECT_EQ(FakeDesktop().Events,
            QStringList({QStringLiteral("launch-with ") + kViewer.Id + QLatin1Char(' ') + file}));
  EXPECT_EQ(ReadAll(file), image->Value());

  // In the editing mode the menu asks about the file itself, and a choice reopens it.
  FakeDesktop().Events.clear();
  QStringList captions, values;
  // Once editing, the menu asks about the actual file; choosing another program then launches it
  // on the same file instead of making a second one.
  edit->GetChoices(image, captions, values);
  RunPaletteChoice(edit, image, kPaint.Id);
  EXPECT_EQ(FakeDesktop().Events,
            QStringList({QStringLiteral("apps ") + file,
                         QStringLiteral("launch-with ") + kPaint.Id + QLatin1Char(' ') + file}));
  EXPECT_EQ(EditingFiles(), QStringList({QStringLiteral("File1.png")}));

  // One undo step takes the mode back; redo returns to the same file.
  scheme.UndoRedo()->Undo();
  EXPECT_FALSE(image->IsExternalEditing());
  scheme.UndoRedo()->Redo();
  EXPECT_EQ(image->ExternalEditingFileName(), file);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The outside program runs in the background as it would for the user; the element learns
// from the file watcher that it saved, and Apply takes what it wrote.
TEST_F(OutsideEditing, OpenWithRunsTheChosenProgramAndTheWatcherSeesItSave) {
  const struct {
    const char *name;
    QByteArray body;
    QByteArray result;
  } editors[] = {
      {"appends to the file", "sleep 0.2; printf 'edited' >> \"$1\"", "value edited"},
      {"writes a new file and renames it over the old one",
       "sleep 0.2; printf 'replaced' > \"$1.new\" && mv \"$1.new\" \"$1\"", "replaced"},
      // Only the folder's watch sees the file come back.
      {"deletes the file and writes it again later",
       "sleep 0.2; rm \"$1\"; sleep 0.3; printf 'rewritten' > \"$1\"", "rewritten"},
  };
  // Detach lets the scripts run in the background, so the element has to learn of their saves
  // through the file watcher.
  FakeDesktop().Programs = TFakeDesktop::Detach;
  for (const auto &e : editors) {
    SCOPED_TRACE(e.name);
    // editor.sh is rewritten in each pass with that editor's body.
    FakeDesktop().ChosenProgram = WriteProgram(folder.path(), QStringLiteral("editor.sh"), e.body);
    image->SetData(QStringLiteral("txt"), "value ");
    FakeDesktop().Events.clear();
    ASSERT_TRUE(StartOutsideEditing(*image, OpenWithChoice()));
    const QString file = image->ExternalEditingFileName();
    EXPECT_EQ(FakeDesktop().Events,
              QStringList({QStringLiteral("choose-program"),
                           QStringLiteral("start %1 %2").arg(FakeDesktop().ChosenProgram, file)}));
    // Nothing is seen before the program has saved.
    EXPECT_FALSE(image->IsOutsideFileChanged());
    ASSERT_TRUE(WaitFor([&] { return image->IsOutsideFileChanged(); }))
        << "the watcher never saw the save";
    // The watcher may fire before the last write; the deleting editor rewrites only after a
    // further 0.3 seconds. So the test also waits for the final contents.
    ASSERT_TRUE(WaitFor([&] { return ReadAll(file) == e.result; })) << ReadAll(file).data();
    // The element says so in its messages.
    ASSERT_NE(image->Messages(), nullptr);
    EXPECT_TRUE(image->Messages()->Items(0)->Text().contains(QStringLiteral("was saved")))
        << image->Messages()->Items(0)->Text().toStdString();
    // Applying takes the file's contents into the element, leaves the mode and removes the file.
    ASSERT_TRUE(ApplyOutsideEditing(*image));
    EXPECT_EQ(image->Value(), e.result);
    EXPECT_FALSE(image->IsExternalEditing());
    EXPECT_FALSE(image->IsOutsideFileChanged());
    EXPECT_TRUE(EditingFiles().isEmpty());
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(OutsideEditing, OpenWithCancelledOrNamingNoProgramLeavesNoFileBehind) {
  const QString notAProgram = InFolder(QStringLiteral("readme.txt"));
  WriteFile(notAProgram, "text");
  const struct {
    const char *name;
    QString chosen;
    bool reported;
  } cases[] = {
      {"the dialog is cancelled", QString(), false},
      {"the file chosen cannot run", notAProgram, true},
      {"the file chosen is gone", InFolder(QStringLiteral("gone")), true},
  };
  image->SetData(QStringLiteral("png"), Png(2, 2));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    FakeDesktop().ChosenProgram = c.chosen;
    EXPECT_FALSE(StartOutsideEditing(*image, OpenWithChoice()));
    EXPECT_FALSE(image->IsExternalEditing());
    EXPECT_TRUE(EditingFiles().isEmpty());
    ASSERT_EQ(errors.size(), c.reported ? 1 : 0);
    if (c.reported) {
      EXPECT_TRUE(errors[0].contains(c.chosen)) << errors[0].toStdString();
    }
  }
}

TEST_F(OutsideEditing, ADefaultOpeningWithoutARegisteredProgramFallsBackToOpenWith) {
  const QString program = WriteProgram(folder.path(), QStringLiteral("editor.sh"), "true");
  // With launching set to fail and no program registered, the default opening falls through to
  // asking for a program.
  FakeDesktop().LaunchFails = true;
  FakeDesktop().ChosenProgram = program;
  image->SetData(QStringLiteral("png"), Png(2, 2));
  // No program registered: the user picks one.
  ASSERT_TRUE(StartOutsideEditing(*image));
  const QString file = image->ExternalEditingFileName();
  // The order is: launch attempt, list of programs, choosing dialog, start of the chosen program.
  EXPECT_EQ(FakeDesktop().Events,
            QStringList({QStringLiteral("launch ") + file, QStringLiteral("apps ") + file,
                         QStringLiteral("choose-program"),
                         QStringLiteral("start %1 %2").arg(program, file)}));
  CancelOutsideEditing(*image);
  // Programs registered but the launch failed: the failure is reported, no file is left.
  FakeDesktop().Apps = {kPaint};
  FakeDesktop().Events.clear();
  EXPECT_FALSE(StartOutsideEditing(*image));
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("no application"))) << errors[0].toStdString();
  EXPECT_TRUE(EditingFiles().isEmpty());
  EXPECT_FALSE(FakeDesktop().Events.contains(QStringLiteral("choose-program")));
}

TEST_F(OutsideEditing, TheQuestionAboutARiskyFileComesBeforeEveryOpening) {
  const QString program = WriteProgram(folder.path(), QStringLiteral("editor.sh"), "true");
  FakeDesktop().Apps = {kPaint};
  FakeDesktop().ChosenProgram = program;
  TExternalEditorSettings &group = DataElementSettings().EditorFor(dtOther);
  const struct {
    const char *name;
    int action;
    QString choice;
    // Each way's events after a yes; %1 is replaced with the file's path.
    QStringList opening;  // what opens after a yes (%1: the file)
  } ways[] = {
      {"the desktop's application", eaDefault, QString(), {QStringLiteral("launch %1")}},
      {"the custom editor",
       eaCustomEditor,
       QString(),
       {QStringLiteral("start ") + program + " %1"}},
      {"a program of the menu", eaDefault, kPaint.Id, {"launch-with " + kPaint.Id + " %1"}},
      {"Open with...",
       eaDefault,
       OpenWithChoice(),
       {QStringLiteral("choose-program"), QStringLiteral("start ") + program + " %1"}},
  };
  group.CustomEditor().SetValue(program);
  // A shell script by its type: the file made for it could run.
  image->SetData(QStringLiteral("sh"), "echo hello\n");
  for (const auto &w : ways) {
    SCOPED_TRACE(w.name);
    group.DefaultAction().SetValue(w.action);
    for (bool yes : {false, true}) {
      SCOPED_TRACE(yes ? "yes" : "no");
      answerRisky = yes;
      FakeDesktop().Events.clear();
      EXPECT_EQ(StartOutsideEditing(*image, w.choice), yes);
      // Each pass expects File1.sh, so a refused or cancelled opening leaves no file holding that
      // number.
      const QString file = InFolder(QStringLiteral("File1.sh"));
      QStringList expected = {QStringLiteral("ask ") + file};
      if (yes)
        for (const QString &event : w.opening) expected << event.arg(file);
      EXPECT_EQ(FakeDesktop().Events, expected);
      EXPECT_EQ(image->IsExternalEditing(), yes);
      EXPECT_EQ(EditingFiles().size(), yes ? 1 : 0);
      // Started again in the editing mode: asked again first; a no leaves the mode.
      if (yes) {
        // Starting again while editing asks again; a no then fails without leaving the mode, and
        // the cancel cleans up.
        answerRisky = false;
        FakeDesktop().Events.clear();
        EXPECT_FALSE(StartOutsideEditing(*image, w.choice));
        EXPECT_EQ(FakeDesktop().Events, QStringList({QStringLiteral("ask ") + file}));
        EXPECT_TRUE(image->IsExternalEditing());
        CancelOutsideEditing(*image);
      }
    }
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST(DataSettings, TheGroupAttachesUnderTheSheetGroupAndKeepsItsEntries) {
  TDataElementSettings &data = DataElementSettings();
  EXPECT_EQ(data.Name(), QStringLiteral("Data"));
  const struct {
    int code;
    const char *group;
  } rows[] = {{dtBmp, "ExternalEditorBitmaps"},   {dtPng, "ExternalEditorBitmaps"},
              {dtJfif, "ExternalEditorBitmaps"},  {dtIco, "ExternalEditorIcons"},
              {dtCur, "ExternalEditorCursors"},   {dtEmf, "ExternalEditorMetafiles"},
              {dtWmf, "ExternalEditorMetafiles"}, {dtOther, "ExternalEditorOther"}};
  for (const auto &r : rows)
    EXPECT_EQ(data.EditorFor(r.code).Name(), QLatin1String(r.group)) << r.code;

  TKnot file(QStringLiteral("Settings"));
  {
    // A temporary sheet group in an inner scope. The program-wide settings group is attached to it
    // only for saving, so the saved paths start with "Sheet.Data".
    TProperty sheet(nullptr, QStringLiteral("Sheet"));
    data.SetParent(&sheet);
    data.EditorFor(dtPng).DefaultAction().SetValue(eaCustomEditor);
    data.EditorFor(dtPng).CustomEditor().SetValue(QStringLiteral("/usr/bin/paint"));
    data.EditorFor(dtIco).DefaultAction().SetValue(eaNone);
    sheet.SaveTo(file);
    // Detached before the sheet's group frees its subs; the program's group lives on.
    data.SetParent(nullptr);
  }
  // Saved values are written as text, such as "CustomEditor" for eaCustomEditor, under
  // DefaultAction and CustomEditor knots.
  TKnot *bitmaps = file.KnotByPath(u"Sheet.Data.ExternalEditorBitmaps", false);
  ASSERT_NE(bitmaps, nullptr);
  EXPECT_EQ(bitmaps->KnotByPath(u"DefaultAction", false)->ReadString(u"Value"),
            QStringLiteral("CustomEditor"));
  EXPECT_EQ(bitmaps->KnotByPath(u"CustomEditor", false)->ReadString(u"Value"),
            QStringLiteral("/usr/bin/paint"));

  TProperty sheet(nullptr, QStringLiteral("Sheet"));
  // A fresh settings group under a new sheet reads the file back. The type left unchanged
  // (dtOther) keeps its default.
  TDataElementSettings read(&sheet);
  sheet.LoadFrom(file);
  EXPECT_EQ(read.EditorFor(dtPng).DefaultAction().Value(), eaCustomEditor);
  EXPECT_EQ(read.EditorFor(dtPng).CustomEditor().Value(), QStringLiteral("/usr/bin/paint"));
  EXPECT_EQ(read.EditorFor(dtIco).DefaultAction().Value(), eaNone);
  EXPECT_EQ(read.EditorFor(dtOther).DefaultAction().Value(), eaDefault);

  // The global group is reset so later tests see its defaults.
  for (int code : {dtPng, dtIco}) {
    data.EditorFor(code).DefaultAction().SetValue(eaDefault);
    data.EditorFor(code).CustomEditor().SetValue(QString());
  }
}

}  // namespace
}  // namespace corvina
