// SPDX-License-Identifier: MIT
// The fixed action lists: names, shortcuts, captions by language, states and commands, run
// against a stand-in documentor.
#include "shell/app_actions.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QWidget>
#include <memory>

#include "foundation/error.h"
#include "foundation/localization.h"
#include "shell/app_errors.h"

namespace corvina {
namespace {

// A language of the tests' own, so that captions are known texts.
constexpr uint16_t kTestLanguage = 4242;

// Implements the documentor interface by recording each command's name in Calls and returning
// whatever Viewer and Editor states the test has set, so the action lists can be checked without
// real documents.
class TStandInDocumentor : public TDocumentorInterface {
 public:
  // The action lists listen to this notifier, and Announce sends codes through it.
  TItfObject &Notifier() override { return m_notifier; }
  bool OpenWithDialog() override { return Record("OpenWithDialog"); }
  bool CloseCurrent() override { return Record("CloseCurrent"); }
  bool CloseAll() override { return Record("CloseAll"); }
  // AutoCreate picks the recorded name, so a recorded "New" shows that the command ran with false.
  void NewDocument(bool AutoCreate) override { Record(AutoCreate ? "New auto" : "New"); }
  bool Save() override { return Record("Save"); }
  bool SaveAs() override { return Record("SaveAs"); }
  bool SaveAll() override { return Record("SaveAll"); }
  TDocumentorViewerState ViewerState() const override { return Viewer; }
  TDocumentorEditorState EditorState() const override { return Editor; }

  // Sends Code to every handler on the notifier, which is how the action lists learn that the
  // states changed.
  void Announce(int Code) { m_notifier.Notify(Code); }

  QStringList Calls;
  TDocumentorViewerState Viewer;
  TDocumentorEditorState Editor;
  // When true, every recording command throws instead of recording, which tests how a triggered
  // action's error reaches the error handler.
  bool Fail = false;

 private:
  // Returns true so that the bool commands report success; with Fail set it throws before
  // appending, so Calls stays unchanged.
  bool Record(const char *Call) {
    if (Fail) throw EError("Cannot create file \"x\".");
    Calls << Call;
    return true;
  }
  TItfObject m_notifier;
};

// Counts close requests and refuses each one, so the exit action can be checked while the
// fixture's window stays in place.
class TClosingWindow : public QWidget {
 public:
  int Closes = 0;

 protected:
  void closeEvent(QCloseEvent *e) override {
    ++Closes;
    e->ignore();
  }
};

// Builds the three action lists on one window and one documentor, with captions in the test
// language and reported errors collected in errors.
class AppActionsTest : public testing::Test {
 protected:
  // Runs once for the suite: every listed id gets the text "T" plus the id, so 2042 gives "T2042"
  // and caption checks need no real translation.
  static void SetUpTestSuite() {
    QByteArray table = "<Strings Language=4242>";
    for (int id : {2032, 2033, 2035, 2036, 2037, 2038, 2039, 2042, 2057, 2066})
      table += "<S Id=" + QByteArray::number(id) + " Text=T" + QByteArray::number(id) + "/>";
    ASSERT_TRUE(Localization().LoadTable(table + "</Strings>"));
  }
  // The test language is set before the lists load, so their captions come from the test table,
  // and the error handler is in place before any action can report.
  AppActionsTest() {
    Localization().SetLanguage(kTestLanguage);
    previous = SetApplicationErrorHandler([this](const QString &m) { errors << m; });
    app.Loaded();
    viewer.SetDocumentor(&documentor);
    viewer.Loaded();
    editor.SetDocumentor(&documentor);
    editor.Loaded();
  }
  // Puts back the previous handler and English so that other suites see the program's own
  // settings.
  ~AppActionsTest() override {
    SetApplicationErrorHandler(previous);
    Localization().SetLanguage(kEnglishLanguageId);
  }

  // Searches app, then viewer, then editor, and returns the first match or nullptr when no list
  // has the name.
  QAction *Find(const QString &Name) {
    for (TCustomFixActions *list :
         std::initializer_list<TCustomFixActions *>{&app, &viewer, &editor})
      if (QAction *a = list->FindAction(Name)) return a;
    return nullptr;
  }

  // Declared before the lists so it is built first and destroyed last, outliving the actions it
  // parents.
  TClosingWindow window;
  // Declared before viewer and editor, so those lists are destroyed while it still exists.
  TStandInDocumentor documentor;
  TAppActions app{&window};
  TViewerAppActions viewer{&window};
  TEditorAppActions editor{&window};
  TApplicationErrorHandler previous;
  QStringList errors;
};

// One expected action: its object name, its shortcut (empty when none) and the table id whose
// "T"-prefixed text is its caption.
struct ActionCase {
  const char *Name;
  QKeySequence Shortcut;
  int CaptionId;
};

TEST_F(AppActionsTest, FixedNamesShortcutsAndCaptions) {
  const ActionCase cases[] = {
      {"FileExit", {}, 2042},   {"HelpHelp", QKeySequence(Qt::Key_F1), 2057},
      {"HelpAbout", {}, 2066},  {"FileOpen", QKeySequence(Qt::CTRL | Qt::Key_O), 2033},
      {"FileClose", {}, 2037},  {"FileCloseAll", {}, 2039},
      {"FileNew", {}, 2032},    {"FileSave", QKeySequence(Qt::CTRL | Qt::Key_S), 2035},
      {"FileSaveAs", {}, 2036}, {"FileSaveAll", {}, 2038}};
  // Every action must be parented by the window and added to its actions, so the window's
  // shortcuts reach it.
  for (const ActionCase &c : cases) {
    QAction *action = Find(c.Name);
    ASSERT_NE(action, nullptr) << c.Name;
    EXPECT_EQ(action->objectName(), c.Name);
    EXPECT_EQ(action->shortcut(), c.Shortcut) << c.Name;
    EXPECT_EQ(action->text(), "T" + QString::number(c.CaptionId));
    EXPECT_EQ(action->parent(), &window);
    EXPECT_TRUE(window.actions().contains(action)) << c.Name;
  }
  // The lowercase name still finds FileExit, because lookup by name ignores letter case.
  EXPECT_EQ(app.ExitAction(), Find("fileexit"));
  EXPECT_EQ(viewer.CloseAllAction(), Find("FileCloseAll"));
  EXPECT_EQ(editor.SaveAsAction(), Find("FileSaveAs"));
  // The ten cases above are all the actions that the three lists hold between them.
  EXPECT_EQ(app.Actions().size() + viewer.Actions().size() + editor.Actions().size(), 10);
}

TEST_F(AppActionsTest, CaptionsFollowTheLanguage) {
  // Switching the language changes the captions of actions that are already loaded, with no
  // reload.
  Localization().SetLanguage(kEnglishLanguageId);
  for (int id : {2042, 2033, 2036}) {
    const QString english = Localization().LoadStringIn(id, kEnglishLanguageId);
    const QAction *action = id == 2042   ? app.ExitAction()
                            : id == 2033 ? viewer.OpenAction()
                                         : editor.SaveAsAction();
    EXPECT_EQ(action->text(), english) << id;
  }
  Localization().SetLanguage(kTestLanguage);
  EXPECT_EQ(editor.SaveAllAction()->text(), "T2038");
}

// An action set before Loaded is kept in place of a new one but still receives its caption;
// FixAction finds it by name in any letter case and gives it the new shortcut.
TEST_F(AppActionsTest, OwnActionsAreKeptAndFixActionReusesByName) {
  QAction own(&window);
  own.setObjectName("MyExit");
  TAppActions list(&window);
  list.SetExitAction(&own);
  list.Loaded();
  EXPECT_EQ(list.ExitAction(), &own);
  EXPECT_EQ(own.text(), "T2042");
  EXPECT_EQ(list.FindAction("FileExit"), nullptr);
  EXPECT_EQ(list.FixAction("myexit", QKeySequence(Qt::Key_F10)), &own);
  EXPECT_EQ(own.shortcut(), QKeySequence(Qt::Key_F10));
  EXPECT_EQ(list.Actions().size(), 3);

  QAction later;  // set after loading: joins the list with its caption
  list.SetAboutAction(&later);
  EXPECT_EQ(later.text(), "T2066");
  EXPECT_EQ(list.Actions().size(), 4);
}

// Documentor states to announce, and the enabled flags expected for the five actions that depend
// on them.
struct StateCase {
  TDocumentorViewerState Viewer;
  TDocumentorEditorState Editor;
  bool Close, CloseAll, Save, SaveAs, SaveAll;
};

TEST_F(AppActionsTest, EnabledStatesFollowTheDocumentor) {
  // Rows two and three show that Close follows the second viewer field and CloseAll the third,
  // while Save, SaveAs and SaveAll follow the editor fields in order; the first viewer field
  // changes none of them.
  const StateCase cases[] = {
      {{false, false, false}, {false, false, false}, false, false, false, false, false},
      {{false, true, true}, {true, true, false}, true, true, true, true, false},
      {{true, false, true}, {false, false, true}, false, true, false, false, true},
  };
  for (const StateCase &c : cases) {
    documentor.Viewer = c.Viewer;
    documentor.Editor = c.Editor;
    documentor.Announce(dnSwitched);  // not the code for action states
    documentor.Announce(dnUpdateAppActions);
    EXPECT_EQ(viewer.CloseAction()->isEnabled(), c.Close);
    EXPECT_EQ(viewer.CloseAllAction()->isEnabled(), c.CloseAll);
    EXPECT_EQ(editor.SaveAction()->isEnabled(), c.Save);
    EXPECT_EQ(editor.SaveAsAction()->isEnabled(), c.SaveAs);
    EXPECT_EQ(editor.SaveAllAction()->isEnabled(), c.SaveAll);
    // Open, New and Exit stay enabled in every state.
    EXPECT_TRUE(viewer.OpenAction()->isEnabled());
    EXPECT_TRUE(editor.NewAction()->isEnabled());
    EXPECT_TRUE(app.ExitAction()->isEnabled());
  }
  documentor.Viewer = {true, true, true};
  documentor.Announce(dnSwitched);
  EXPECT_FALSE(viewer.CloseAction()->isEnabled());  // only notification 4 recomputes
}

// Changing the documentor recomputes the states at once and stops listening to the old one;
// destroying the current documentor clears it and disables the actions that depend on it.
TEST_F(AppActionsTest, SettingTheDocumentorRecomputesAndItsEndDisables) {
  auto other = std::make_unique<TStandInDocumentor>();
  other->Viewer = {true, true, true};
  other->Editor = {true, true, true};
  viewer.SetDocumentor(other.get());
  editor.SetDocumentor(other.get());
  EXPECT_TRUE(viewer.CloseAction()->isEnabled());
  EXPECT_TRUE(editor.SaveAllAction()->isEnabled());
  documentor.Viewer = {};  // the old documentor is no longer listened to
  documentor.Announce(dnUpdateAppActions);
  EXPECT_TRUE(viewer.CloseAction()->isEnabled());
  other.reset();
  EXPECT_EQ(viewer.Documentor(), nullptr);
  EXPECT_FALSE(viewer.CloseAction()->isEnabled());
  EXPECT_FALSE(editor.SaveAllAction()->isEnabled());
  viewer.OpenAction()->trigger();  // without a documentor: nothing
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AppActionsTest, TriggeredActionsRunTheDocumentorCommands) {
  documentor.Viewer = {true, true, true};
  documentor.Editor = {true, true, true};
  // Every state is true, so no action is disabled when it is triggered.
  documentor.Announce(dnUpdateAppActions);
  for (const char *name : {"FileOpen", "FileClose", "FileCloseAll", "FileNew", "FileSave",
                           "FileSaveAs", "FileSaveAll", "HelpHelp", "HelpAbout"})
    Find(name)->trigger();
  // HelpHelp and HelpAbout add nothing here, and FileNew passes false, which gives "New" rather
  // than "New auto".
  EXPECT_EQ(documentor.Calls, QStringList({"OpenWithDialog", "CloseCurrent", "CloseAll", "New",
                                           "Save", "SaveAs", "SaveAll"}));
  app.ExitAction()->trigger();
  // Exit asks the window to close once; the window refuses, so it stays for the rest of the
  // fixture.
  EXPECT_EQ(window.Closes, 1);
}

TEST_F(AppActionsTest, OwnHandlerReplacesTheCommandAndErrorsAreShown) {
  // The documentor actions are TFixAction objects, which carry an OnExecute hook.
  auto *save = qobject_cast<TFixAction *>(editor.SaveAction());
  ASSERT_NE(save, nullptr);
  QStringList own;
  // With OnExecute set, triggering calls it with the action itself and skips the documentor
  // command.
  save->OnExecute = [&](TFixAction *sender) { own << sender->objectName(); };
  documentor.Editor = {true, true, true};
  documentor.Announce(dnUpdateAppActions);
  save->trigger();
  EXPECT_EQ(own, QStringList({"FileSave"}));
  EXPECT_TRUE(documentor.Calls.isEmpty());

  // Record now throws, and the thrown message reaches the fixture's error handler instead of
  // escaping trigger.
  documentor.Fail = true;
  editor.SaveAllAction()->trigger();
  EXPECT_EQ(errors, QStringList({"Cannot create file \"x\"."}));
}

}  // namespace
}  // namespace corvina
