// SPDX-License-Identifier: MIT
// The palette window's widgets: mirroring the strip, posted clicks, menus that hold back a
// rebuild, language and settings changes, keys from the sheet's window.
#include "shell/palette_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include "editor/sheet/sheet.h"
#include "foundation/localization.h"
#include "palette_test_kinds.h"
#include "shell/palette_form_settings.h"
#include "shell/palette_hint_window.h"

namespace corvina {
namespace {

// Turns the event loop three times, so that events posted while earlier ones are handled, such as
// a posted click, are delivered before the test checks.
void ProcessEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Builds one group offered by a probe: run, a toggle with letter K, and menuItem, a drop-down
// whose one sub-item is sub. The probe offers the group before its nodes. Button(0) is run's
// button and Button(1) is menuItem's, as the tests below show.
class PaletteForm : public PaletteFixture {
 protected:
  PaletteForm() {
    group = Node<TPaletteGroup>(&Palette(), 5, 2321);
    probe = Probe();
    probe->Offer.push_back(group);
    run = Node<TSchemePaletteItem>(group, 30, 2405, 2406, -1, pfToggle);
    menuItem = Node<TPaletteItem>(group, 20, 2325, 2326, -1, pfDropDown | pfLargeImage);
    sub = Node<TSchemePaletteItem>(menuItem, 10, 2407, 2408, -1, 0);
    for (TPaletteNode *n : {static_cast<TPaletteNode *>(run), static_cast<TPaletteNode *>(menuItem),
                            static_cast<TPaletteNode *>(sub)})
      probe->Offer.push_back(n);
    probe->Letters[run] = QStringLiteral("K");
    form.resize(800, 100);
    // The probe has the focus before the form is attached, and the tests expect its one panel to
    // exist as soon as the fixture is built.
    sheet.SetFocus(probe);
    form.SetSheet(&sheet);
  }
  // Detaches the form from the sheet before the members and the fixture's base are destroyed.
  ~PaletteForm() override { form.SetSheet(nullptr); }

  TPaletteButtonWidget *Button(int Index) { return form.ButtonWidget(0, Index); }

  TPaletteGroup *group = nullptr;
  TElement_PaletteProbe *probe = nullptr;
  TSchemePaletteItem *run = nullptr;
  TPaletteItem *menuItem = nullptr;
  TSchemePaletteItem *sub = nullptr;
  TPaletteForm form;
};

// Each widget takes the rectangle the strip computed, buttons take no focus, and the form is
// exactly as high as the strip's window height.
TEST_F(PaletteForm, ButtonsStandWhereTheStripPutsThem) {
  ASSERT_EQ(form.PanelWidgets().size(), 1u);
  const TPalettePanel &panel = form.Strip().Panels()[0];
  EXPECT_EQ(form.PanelWidgets()[0]->geometry(), panel.Bounds);
  ASSERT_EQ(form.PanelWidgets()[0]->Buttons.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Button(i)->geometry(), panel.Buttons[size_t(i)].Bounds);
    EXPECT_EQ(Button(i)->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_EQ(form.height(), form.Strip().WindowHeight());
  ASSERT_NE(Button(1)->Menu(), nullptr);
  EXPECT_EQ(Button(1)->Menu()->actions().size(), 1);
  // A disabled command disables its button.
  probe->States[run] = {false, false};
  // The new state reaches the widget only through UpdateStates.
  form.UpdateStates();
  EXPECT_FALSE(Button(0)->isEnabled());
  // Another focus: no panels left.
  sheet.SetFocus(nullptr);
  EXPECT_TRUE(form.PanelWidgets().empty());
  // The look, for the eye.
  sheet.SetFocus(probe);
  // The picture is only saved for inspection; the test checks just that the directory and the file
  // could be written.
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  EXPECT_TRUE(form.grab().save(QDir(CORVINA_TEST_OUTPUT).filePath("palette_form.png")));
}

TEST_F(PaletteForm, AClickRunsAfterItIsDoneAndNotAfterARebuild) {
  Button(0)->click();
  EXPECT_TRUE(probe->Ran.empty());  // posted
  ProcessEvents();
  ASSERT_EQ(probe->Ran.size(), 1u);
  EXPECT_EQ(probe->Ran[0].Item, run);
  EXPECT_TRUE(probe->Ran[0].Checked);  // the toggle goes down
  // A rebuild between the click and its turn drops it.
  Button(0)->click();
  form.Rebuild();
  ProcessEvents();
  // Ran still holds only the first run, because the rebuild dropped the click that was posted
  // before it.
  EXPECT_EQ(probe->Ran.size(), 1u);
}

TEST_F(PaletteForm, ARebuildWaitsWhileAMenuIsOpen) {
  TPaletteButtonWidget *button = Button(1);
  QMenu *menu = button->Menu();
  button->click();
  ProcessEvents();
  ASSERT_TRUE(menu->isVisible());
  ASSERT_EQ(form.OpenMenu(), menu);
  // The rebuild is held while OpenMenu() is set, so the button and its menu stay alive for the
  // entry's click.
  form.Rebuild();
  EXPECT_EQ(Button(1), button);  // still the same button and menu
  // The entry's click runs; the rebuild follows once the menu is closed.
  menu->actions()[0]->trigger();
  menu->hide();
  ProcessEvents();
  ASSERT_EQ(probe->Ran.size(), 1u);
  EXPECT_EQ(probe->Ran[0].Item, sub);
  EXPECT_EQ(form.OpenMenu(), nullptr);
  // Once the menu is closed, the held rebuild has run and the panel again has a button at index 1.
  EXPECT_NE(Button(1), nullptr);
}

TEST_F(PaletteForm, SplitHalvesLightUpTogetherAndMenuHintsUseTheHintWindow) {
  // A split button: the command and a drop-down half, partners.
  auto *split = Node<TSchemePaletteItem>(group, 25, 2405, 2406, -1, pfSplitButton | pfLargeImage);
  auto *splitSub = Node<TSchemePaletteItem>(split, 10, 2407, 2408, -1, 0);
  probe->Offer.push_back(split);
  probe->Offer.push_back(splitSub);
  form.Rebuild();
  TPaletteButtonWidget *first = Button(1);
  TPaletteButtonWidget *second = Button(2);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(first->Model().Part, TPaletteButtonPart::First);
  EXPECT_EQ(first->Partner(), second);
  EXPECT_EQ(second->Partner(), first);
  EXPECT_EQ(Button(0)->Partner(), nullptr);
  EXPECT_FALSE(first->Hot());
  // The under-mouse flag is set by hand in place of a real pointer. Hovering either half makes
  // both halves hot, but no other button.
  second->setAttribute(Qt::WA_UnderMouse);
  EXPECT_TRUE(first->Hot());
  EXPECT_TRUE(second->Hot());
  EXPECT_FALSE(Button(0)->Hot());
  second->setAttribute(Qt::WA_UnderMouse, false);
  // A menu entry's hint shows in the palette's hint window while the entry is hovered.
  QMenu *menu = second->Menu();
  ASSERT_NE(menu, nullptr);
  menu->popup(second->mapToGlobal(QPoint(0, second->height())));
  ProcessEvents();
  ASSERT_TRUE(menu->isVisible());
  // hovered is emitted directly; the hint window shows text starting with the entry's caption, and
  // closing the menu hides the window.
  emit menu->hovered(menu->actions()[0]);
  EXPECT_TRUE(form.HintWindow().isVisible());
  EXPECT_TRUE(form.HintWindow().Text().startsWith(splitSub->Caption()));
  menu->hide();
  ProcessEvents();
  EXPECT_FALSE(form.HintWindow().isVisible());
}

TEST_F(PaletteForm, LanguageAndSettingsChangesRebuild) {
  EXPECT_EQ(form.PanelWidgets()[0]->Caption(), QStringLiteral("Options"));
  // Switching to language 1031 changes the panel header without an explicit Rebuild, and switching
  // back restores the English caption.
  Localization().SetLanguage(1031);
  const QString german = form.PanelWidgets()[0]->Caption();
  Localization().SetLanguage(kEnglishLanguageId);
  EXPECT_FALSE(german.isEmpty());
  EXPECT_NE(german, QStringLiteral("Options"));
  EXPECT_EQ(form.PanelWidgets()[0]->Caption(), QStringLiteral("Options"));
  const int height = form.height();
  // Both settings live behind the shared PaletteFormSettings() accessor, so the test switches them
  // on again before it ends.
  PaletteFormSettings().ShowHeaders().SetValue(false);
  PaletteFormSettings().ShowCaptions().SetValue(false);
  EXPECT_TRUE(form.PanelWidgets()[0]->Caption().isEmpty());
  EXPECT_TRUE(Button(0)->Model().Caption.isEmpty());
  EXPECT_LT(form.height(), height);
  PaletteFormSettings().ShowHeaders().SetValue(true);
  PaletteFormSettings().ShowCaptions().SetValue(true);
  EXPECT_EQ(form.height(), height);
  EXPECT_EQ(Button(0)->Model().Caption, QStringLiteral("Bold"));
}

// A window that counts the keys that reach it.
class TKeyCounter : public QWidget {
 public:
  std::vector<int> Keys;

 protected:
  // Only key presses are counted; releases fall through to QWidget.
  void keyPressEvent(QKeyEvent *Event) override { Keys.push_back(Event->key()); }
};

// WatchKeys lets the form see keys sent to the sheet's window. Ctrl+K is swallowed and clicks run
// after the loop turns, while both Ctrl presses and the S still reach the window. Releasing Ctrl
// ends the mode.
TEST_F(PaletteForm, CtrlAndALetterFromTheSheetsWindowClickTheButton) {
  TKeyCounter sheetWindow;
  form.WatchKeys(&sheetWindow);
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QString(QChar(11)));
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
  QApplication::sendEvent(&sheetWindow, &ctrl);
  EXPECT_TRUE(form.Keyboard().Active());
  QApplication::sendEvent(&sheetWindow, &k);
  ProcessEvents();
  ASSERT_EQ(probe->Ran.size(), 1u);
  EXPECT_EQ(probe->Ran[0].Item, run);
  // Ctrl+S stays the program's.
  QApplication::sendEvent(&sheetWindow, &ctrl);
  QApplication::sendEvent(&sheetWindow, &s);
  QApplication::sendEvent(&sheetWindow, &up);
  EXPECT_EQ(sheetWindow.Keys, (std::vector<int>{Qt::Key_Control, Qt::Key_Control, Qt::Key_S}));
  EXPECT_FALSE(form.Keyboard().Active());
  ProcessEvents();
  EXPECT_EQ(probe->Ran.size(), 1u);
}

}  // namespace
}  // namespace corvina
