// SPDX-License-Identifier: MIT
// The edit window on the offscreen platform: the log pane follows the log, its splitter and
// round button, the log height's limits, the window's tools and its find and replace.
#include "shell/edit_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <map>

#include "editor/log/log_root.h"
#include "editor/sheet/sheet.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "palette_test_kinds.h"
#include "shell/edit_form_dialogs.h"
#include "shell/palette_form.h"

namespace corvina {
namespace {

// Three passes also deliver events posted while earlier ones were handled, such as layout and show
// updates.
void ProcessEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A document's content on the fixture's sheet and its log on a sheet of its own, shown in an
// edit window.
class EditForm : public PaletteFixture {
 protected:
  EditForm() {
    logScheme.SetReadOnly(TScheme::roReadOnly);
    log = static_cast<TLogRoot *>(logScheme.Root());
    // The content scheme reports its messages into the log root's list, the list the pane watches.
    scheme.SetMessages(&log->Messages());
    logSheet.SetViewSize(QSize(560, 120));
    log->SetBounds(QRect(8, 8, 400, 100), log->Descent());
    log->SetVisualParent(logSheet.Root());
    logSheet.SetReadOnly(true);
    // Sounds and information boxes are replaced so nothing plays or blocks; informed records what
    // the find would have shown.
    SetLogSoundHandler([](TSheet &) {});
    TSheetForm::InformationBox = [this](const QString &Text) { informed << Text; };
    form.resize(640, 480);
    // Attach takes the content and the log together. The destructor detaches and clears every hook
    // set here, so later tests see none of them.
    form.Attach(&scheme, &sheet, &logSheet, &logScheme);
    form.show();
    ProcessEvents();
  }
  ~EditForm() override {
    form.Attach(nullptr, nullptr, nullptr, nullptr);
    scheme.SetMessages(nullptr);
    SetLogSoundHandler(nullptr);
    TSheetForm::InformationBox = nullptr;
  }

  // FlushBurst hands the message on at once, so the pane has reacted before the caller's checks.
  void AddMessage(uint8_t Kind, const QString &Text = QStringLiteral("Something")) {
    log->Messages().AddText(Kind, Text);
    log->FlushBurst();
    ProcessEvents();
  }
  // The pane counts as shown only when the flag and all three widgets agree.
  bool PaneShown() const {
    return form.LogShown() && form.LogSheetForm().isVisible() && form.LogSplitter().isVisible() &&
           form.LogButton().isVisible();
  }

  // The log sheet and scheme are declared before form, so they are built before it and destroyed
  // after it.
  TSheet logSheet{settings};
  TScheme logScheme{&TLogRoot::StaticClass()};
  TLogRoot *log = nullptr;
  QStringList informed;
  TEditForm form;
};

TEST_F(EditForm, TheLogPaneShowsExactlyWhileTheLogHoldsMessages) {
  EXPECT_FALSE(form.LogShown());
  EXPECT_FALSE(form.LogSheetForm().isVisible());
  EXPECT_FALSE(form.LogSplitter().isVisible());
  EXPECT_FALSE(form.LogButton().isVisible());
  EXPECT_FALSE(form.ToolsClearLog->isEnabled());

  AddMessage(1);
  ASSERT_TRUE(PaneShown());
  EXPECT_TRUE(form.ToolsClearLog->isEnabled());
  EXPECT_EQ(form.LogButton().Severity(), 1);
  // The log at the bottom with its height, the splitter just above it, the button centred
  // on the splitter.
  const QRect logRect = form.LogSheetForm().geometry();
  const QRect bar = form.LogSplitter().geometry();
  EXPECT_EQ(logRect.bottom(), form.height() - 1);
  EXPECT_EQ(logRect.height(), 130);
  EXPECT_EQ(bar.bottom() + 1, logRect.top());
  EXPECT_EQ(bar.width(), form.width());
  const QRect button = form.LogButton().geometry();
  // The centres may differ by a pixel when a width is odd.
  EXPECT_LE(std::abs(button.center().x() - bar.center().x()), 1);
  EXPECT_TRUE(button.intersects(bar));
  EXPECT_EQ(form.MainSheetForm().geometry().bottom() + 1, bar.top());
  EXPECT_EQ(form.LogSheetForm().Sheet(), &logSheet);

  // The mark follows the worst message.
  AddMessage(4);
  EXPECT_EQ(form.LogButton().Severity(), 2);
  AddMessage(3);
  EXPECT_EQ(form.LogButton().Severity(), 3);

  // The round button clears and closes the log.
  form.LogButton().click();
  ProcessEvents();
  EXPECT_EQ(log->Messages().Count(), 0);
  EXPECT_FALSE(form.LogShown());
  EXPECT_FALSE(form.LogSplitter().isVisible());
  EXPECT_FALSE(form.ToolsClearLog->isEnabled());
  // With the pane closed, the main sheet reaches the window's bottom edge again.
  EXPECT_EQ(form.MainSheetForm().geometry().bottom(), form.height() - 1);

  // Ctrl+F5 does the same.
  AddMessage(0);
  EXPECT_TRUE(PaneShown());
  form.ToolsClearLog->trigger();
  EXPECT_FALSE(form.LogShown());
}

// The cases trace the mapping. An empty list and kind 0 give 0, kind 1 gives 1, kinds 2, 4 and 5
// give 2, and kind 3 gives 3. The worst kind wins regardless of order, so {1, 5} gives 2 and {2,
// 1, 3} gives 3.
TEST_F(EditForm, SeverityIsTheWorstKindOfTheLog) {
  const struct {
    std::vector<uint8_t> Kinds;
    int Severity;
  } cases[] = {
      {{}, 0},     {{0}, 0},    {{0, 1}, 1}, {{1, 0}, 1},    {{2}, 2},       {{4}, 2},
      {{5, 1}, 2}, {{1, 5}, 2}, {{3}, 3},    {{0, 3, 2}, 3}, {{2, 1, 3}, 3},
  };
  for (const auto &c : cases) {
    TElementMessages list;
    for (uint8_t kind : c.Kinds) list.AddText(kind, QStringLiteral("m"));
    // The number of kinds tells a failing case apart in the output.
    EXPECT_EQ(TEditForm::SeverityOf(list), c.Severity) << c.Kinds.size();
  }
}

TEST_F(EditForm, TheLogHeightKeepsWithinItsLimits) {
  // The lower limit is 10 and the upper one follows the window's height: in this 480-high window 5
  // shows as 10, 241 and 5000 as 240.
  const struct {
    int Stored;
    int Shown;
  } cases[] = {{5, 10}, {10, 10}, {200, 200}, {240, 240}, {241, 240}, {5000, 240}};
  // A message is added first so the pane is shown and its sheet has a height to measure.
  AddMessage(2);
  for (const auto &c : cases) {
    TKnot state;
    state.Knot(QStringLiteral("Log"))->WriteInteger(QStringLiteral("Height"), c.Stored);
    form.LoadState(state);
    ProcessEvents();
    EXPECT_EQ(form.LogHeight(), c.Shown) << c.Stored;
    EXPECT_EQ(form.LogSheetForm().height(), c.Shown) << c.Stored;
  }
  // A state loaded before the window has its size is clamped once it has one.
  {
    // Without anything attached, the stored 300 fits an 800-high window. Shrinking it to 400
    // lowers the height to 200, so the clamp is applied again on resize.
    TEditForm fresh;
    TKnot state;
    state.Knot(QStringLiteral("Log"))->WriteInteger(QStringLiteral("Height"), 300);
    fresh.LoadState(state);
    fresh.resize(640, 800);
    fresh.show();
    ProcessEvents();
    EXPECT_EQ(fresh.LogHeight(), 300);
    fresh.resize(640, 400);
    ProcessEvents();
    EXPECT_EQ(fresh.LogHeight(), 200);
  }
  // Dragging the splitter up makes the log taller, within the limits.
  TKnot state;
  state.Knot(QStringLiteral("Log"))->WriteInteger(QStringLiteral("Height"), 100);
  form.LoadState(state);
  ProcessEvents();
  QWidget &bar = form.LogSplitter();
  // The press lands a quarter across the bar, clear of the round button at its centre.
  const QPoint at(bar.width() / 4, 2);
  auto send = [&](QEvent::Type Type, QPoint Point, Qt::MouseButtons Buttons) {
    // Events are sent straight to the bar, with the global position mapped from the local one, so
    // no real cursor is needed.
    QMouseEvent e(Type, Point, bar.mapToGlobal(Point), Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(&bar, &e);
  };
  send(QEvent::MouseButtonPress, at, Qt::LeftButton);
  send(QEvent::MouseMove, at - QPoint(0, 40), Qt::LeftButton);
  // Starting from 100, moving 40 up gives 140; 1000 up stops at 240 and 1000 down at 10.
  EXPECT_EQ(form.LogHeight(), 140);
  send(QEvent::MouseMove, at - QPoint(0, 1000), Qt::LeftButton);
  EXPECT_EQ(form.LogHeight(), 240);
  send(QEvent::MouseMove, at + QPoint(0, 1000), Qt::LeftButton);
  EXPECT_EQ(form.LogHeight(), 10);
  send(QEvent::MouseButtonRelease, at + QPoint(0, 1000), Qt::NoButton);
  // The state written back.
  TKnot saved;
  form.SaveState(saved);
  EXPECT_EQ(saved.FindKnot(u"Log")->ReadInteger(u"Height", 0), 10);
  // Saving writes the palette's visibility beside the log height; the palette is shown by default.
  EXPECT_TRUE(saved.FindKnot(u"Palette")->ReadBoolean(u"Visible", false));
}

TEST_F(EditForm, ThePalettePaneFollowsItsActionAndTheState) {
  EXPECT_TRUE(form.ViewPalette->isChecked());
  EXPECT_TRUE(form.PaletteForm().isVisible());
  form.ViewPalette->trigger();
  EXPECT_FALSE(form.ViewPalette->isChecked());
  EXPECT_FALSE(form.PaletteForm().isVisible());
  TKnot saved;
  form.SaveState(saved);
  EXPECT_FALSE(saved.FindKnot(u"Palette")->ReadBoolean(u"Visible", true));
  TKnot shown;
  shown.Knot(QStringLiteral("Palette"))->WriteBoolean(QStringLiteral("Visible"), true);
  form.LoadState(shown);
  EXPECT_TRUE(form.ViewPalette->isChecked());
  EXPECT_TRUE(form.PaletteForm().isVisible());
  EXPECT_EQ(form.PaletteForm().Sheet(), &sheet);
}

TEST_F(EditForm, EveryKeyBelongsToOneAction) {
  // Qt fires neither of two actions that share a key in one window.
  std::map<QString, QStringList> owners;
  // The main sheet form's actions live in the same window, so their keys can clash with the
  // window's own.
  QList<QAction *> actions = form.actions();
  actions += form.MainSheetForm().actions();
  for (QAction *a : actions)
    for (const QKeySequence &key : a->shortcuts()) owners[key.toString()] << a->text();
  for (const auto &[key, names] : owners)
    EXPECT_EQ(names.size(), 1) << key.toStdString() << ": " << names.join(", ").toStdString();
  const std::map<QAction *, QString> expected = {{form.EditFind, "Ctrl+F"},
                                                 {form.EditFindNext, "F3"},
                                                 {form.ToolsCheck, "F5"},
                                                 {form.ToolsClearLog, "Ctrl+F5"},
                                                 {form.ToolsCollapseAll, "Ctrl+Shift+J"},
                                                 {form.ToolsExpandedNotEmpty, "Ctrl+Shift+K"},
                                                 {form.ToolsExpandAll, "Ctrl+Shift+L"},
                                                 {form.ViewPalette, "F4"}};
  for (const auto &[action, key] : expected)
    EXPECT_EQ(action->shortcut().toString(), key) << action->text().toStdString();
  // Replace owns two keys, and both were counted in the uniqueness check above.
  EXPECT_EQ(form.EditReplace->shortcuts(),
            QList<QKeySequence>({QKeySequence("Ctrl+H"), QKeySequence("Ctrl+R")}));
  EXPECT_TRUE(form.ToolsRefresh->shortcut().isEmpty());
  // The button's hint names the key.
  EXPECT_EQ(form.LogButton().toolTip(),
            QStringLiteral("Clear and close log (%1)")
                .arg(QKeySequence("Ctrl+F5").toString(QKeySequence::NativeText)));
}

TEST_F(EditForm, CheckAllFillsTheLogAndOpensThePane) {
  // A document with a root element, as documents have.
  TScheme content(&TElement_TestPanel::StaticClass());
  content.SetMessages(&log->Messages());
  TSheet contentSheet(settings);
  auto *root = static_cast<TVisualElement *>(content.Root());
  root->SetBounds(QRect(0, 0, 400, 200), 0);
  root->SetVisualParent(contentSheet.Root());
  form.Attach(&content, &contentSheet, &logSheet, &logScheme);
  // The guard detaches and drops the message list even when an ASSERT returns early, before
  // content and contentSheet are destroyed.
  const auto detach = qScopeGuard([&] {
    form.Attach(nullptr, nullptr, nullptr, nullptr);
    content.SetMessages(nullptr);
  });
  root->EnsureMessages().AddText(2, QStringLiteral("A warning"));
  ASSERT_EQ(root->Messages()->Count(), 1);
  ASSERT_TRUE(form.ToolsCheck->isEnabled());
  form.ToolsCheck->trigger();
  ProcessEvents();
  // The root still holds its warning and the log holds one message, so Check All copies element
  // messages into the log rather than moving them.
  ASSERT_EQ(root->Messages()->Count(), 1);
  ASSERT_EQ(log->Messages().Count(), 1);
  EXPECT_TRUE(PaneShown());
  EXPECT_EQ(form.LogButton().Severity(), 2);
  // A second check starts the log afresh.
  form.ToolsCheck->trigger();
  ProcessEvents();
  // Still one message, not two: the log is emptied before it is filled again.
  EXPECT_EQ(log->Messages().Count(), 1);
  form.ToolsClearLog->trigger();
  // Without a document the tools rest and the pane is closed.
  AddMessage(1);
  // Detaching while the log holds a message closes the pane, disables the tools and drops the
  // log's change hook.
  form.Attach(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(form.LogShown());
  for (QAction *a : {form.ToolsCheck, form.ToolsRefresh, form.EditFind, form.EditReplace,
                     form.ToolsClearLog, form.ToolsExpandAll})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  EXPECT_EQ(log->OnLogChanged, nullptr);
  // Attached again, the log's messages show at once.
  form.Attach(&content, &contentSheet, &logSheet, &logScheme);
  // The message added before detaching is still in the log, so the pane opens on attach.
  EXPECT_TRUE(form.LogShown());
}

TEST_F(EditForm, FindAndReplaceSearchTheMainSheet) {
  TElement_PaletteMemo *memo = Memo(QStringLiteral("one two one two"));
  sheet.SetFocus(memo);
  form.EditFind->trigger();
  ProcessEvents();
  TSearchDialog *find = form.FindDialog();
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->isVisible());
  EXPECT_TRUE(find->DownButton().isChecked());       // downwards by default
  EXPECT_FALSE(find->FindNextButton().isEnabled());  // nothing to find yet
  find->SetText(QStringLiteral("TWO"));
  // Search ignores case by default, so "TWO" is found in "one two one two" and no box is shown.
  find->FindNextButton().click();
  EXPECT_TRUE(informed.isEmpty());
  EXPECT_EQ(sheet.Focused(), memo);
  // Match case: "TWO" is not there.
  find->MatchCaseBox().setChecked(true);
  find->FindNextButton().click();
  // A failed search reports through InformationBox and names the searched text.
  ASSERT_EQ(informed.size(), 1);
  EXPECT_TRUE(informed[0].contains("TWO")) << informed[0].toStdString();
  // Replace hides the find dialog and takes over the text.
  form.EditReplace->trigger();
  ProcessEvents();
  TSearchDialog *replace = form.ReplaceDialog();
  ASSERT_NE(replace, nullptr);
  EXPECT_FALSE(find->isVisible());
  EXPECT_EQ(replace->TextEdit().text(), QStringLiteral("TWO"));
  replace->TextEdit().setText(QStringLiteral("one"));
  replace->ReplacementEdit()->setText(QStringLiteral("three"));
  sheet.SetFocus(memo);
  replace->ReplaceAllButton()->click();
  ProcessEvents();
  // Replace All goes down from the match found before.
  EXPECT_EQ(memo->Text(), QStringLiteral("one two three two"));
  // F3 searches again with the last text.
  informed.clear();
  form.EditFindNext->trigger();
  EXPECT_FALSE(informed.isEmpty());  // no "one" below
}

TEST_F(EditForm, CaptionsFollowTheLanguage) {
  form.EditFind->trigger();
  ProcessEvents();
  EXPECT_EQ(form.FindDialog()->windowTitle(), QStringLiteral("Find"));
  // Changing the language re-reads the captions, so the open dialog and the actions change at
  // once, and switching back restores the English words.
  Localization().SetLanguage(1031);
  EXPECT_EQ(form.FindDialog()->windowTitle(), Localization().LoadString(7300));
  EXPECT_NE(form.FindDialog()->windowTitle(), QStringLiteral("Find"));
  EXPECT_EQ(form.ToolsCheck->text(), Localization().LoadString(2946));
  Localization().SetLanguage(kEnglishLanguageId);
  EXPECT_EQ(form.ToolsCheck->text(), QStringLiteral("Check All"));
  form.FindDialog()->hide();
}

}  // namespace
}  // namespace corvina
