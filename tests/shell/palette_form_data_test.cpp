// SPDX-License-Identifier: MIT
// The palette window over an image: the Edit button's menu of the desktop's programs, a
// separator and "Open with...", and a program chosen there starting the outside editing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>

#include "editor/elements/data_elements.h"
#include "editor/elements/outside_editing.h"
#include "editor/fake_desktop.h"
#include "editor/sheet/sheet.h"
#include "palette_test_kinds.h"
#include "shell/palette_form.h"

namespace corvina {
namespace {

void ProcessEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class PaletteFormData : public PaletteFixture {
 protected:
  PaletteFormData() {
    FakeDesktop().Apps = {{QStringLiteral("org.example.Paint.desktop"), QStringLiteral("Paint")},
                          {QStringLiteral("org.example.Viewer.desktop"), QStringLiteral("Viewer")}};
    image = Add<TElement_Image>(QRect(10, 80, 40, 30));
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(qRgb(40, 140, 90));
    image->SetData(QStringLiteral("png"), EncodePicture(picture, TPictureFormat::Png));
    form.resize(900, 100);
    sheet.SetFocus(image);
    form.SetSheet(&sheet);
  }
  ~PaletteFormData() override {
    form.SetSheet(nullptr);
    if (image->IsExternalEditing()) CancelOutsideEditing(*image);
  }

  // The button of Item's part, or none.
  TPaletteButtonWidget *ButtonOf(TPaletteItem *Item, TPaletteButtonPart Part) {
    for (TPalettePanelWidget *panel : form.PanelWidgets())
      for (TPaletteButtonWidget *button : panel->Buttons)
        if (button->Model().Item == Item && button->Model().Part == Part) return button;
    return nullptr;
  }

  TFakeDesktopScope desktop;
  TElement_Image *image = nullptr;
  TPaletteForm form;
};

TEST_F(PaletteFormData, TheEditMenuListsTheProgramsAndAChoiceStartsEditingWithIt) {
  TPaletteButtonWidget *upper = ButtonOf(DataElementsPalette().Edit, TPaletteButtonPart::First);
  TPaletteButtonWidget *lower = ButtonOf(DataElementsPalette().Edit, TPaletteButtonPart::Second);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_TRUE(upper->isEnabled());
  QMenu *menu = lower->Menu();
  ASSERT_NE(menu, nullptr);
  // The programs are asked for when the menu opens.
  menu->popup(lower->mapToGlobal(QPoint(0, lower->height())));
  ProcessEvents();
  ASSERT_TRUE(menu->isVisible());
  const QList<QAction *> actions = menu->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Paint"));
  EXPECT_EQ(actions[1]->text(), QStringLiteral("Viewer"));
  EXPECT_TRUE(actions[2]->isSeparator());
  EXPECT_EQ(actions[3]->text(), QStringLiteral("Open with..."));

  // The look, for the eye: the strip and the open menu.
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  EXPECT_TRUE(form.grab().save(QDir(CORVINA_TEST_OUTPUT).filePath("palette_data_edit.png")));
  EXPECT_TRUE(menu->grab().save(QDir(CORVINA_TEST_OUTPUT).filePath("palette_data_edit_menu.png")));
  menu->hide();
  ProcessEvents();

  // Choosing "Viewer" starts the outside editing with that program on a new file.
  FakeDesktop().Events.clear();
  actions[1]->trigger();
  ProcessEvents();
  ASSERT_TRUE(image->IsExternalEditing());
  const QString file = image->ExternalEditingFileName();
  EXPECT_TRUE(FakeDesktop().Events.contains(
      QStringLiteral("launch-with org.example.Viewer.desktop ") + file))
      << FakeDesktop().Events.join(u'\n').toStdString();
  // The strip follows: Apply is on now.
  TPaletteButtonWidget *apply = ButtonOf(DataElementsPalette().Apply, TPaletteButtonPart::Whole);
  ASSERT_NE(apply, nullptr);
  EXPECT_TRUE(apply->isEnabled());
  // Cancel turns it off again, and the checked format follows a conversion.
  CancelOutsideEditing(*image);
  ProcessEvents();
  EXPECT_FALSE(ButtonOf(DataElementsPalette().Apply, TPaletteButtonPart::Whole)->isEnabled());
  auto checked = [this](TPaletteItem *Item) {
    TPaletteButtonWidget *button = ButtonOf(Item, TPaletteButtonPart::Whole);
    return button && button->Model().Checked;
  };
  EXPECT_TRUE(checked(DataElementsPalette().Png));
  ASSERT_TRUE(image->ChangeFormat(dtBmp));
  ProcessEvents();
  EXPECT_TRUE(checked(DataElementsPalette().Bmp));
  EXPECT_FALSE(checked(DataElementsPalette().Png));
}

// The number of times the desktop was asked for the programs of a file type.
int DesktopAsks() {
  int n = 0;
  for (const QString &event : FakeDesktop().Events) n += event.startsWith(QStringLiteral("apps "));
  return n;
}

TEST_F(PaletteFormData, TheDesktopIsAskedForTheProgramsOnlyWhenTheMenuOpens) {
  QMenu *menu = ButtonOf(DataElementsPalette().Edit, TPaletteButtonPart::Second)->Menu();
  ASSERT_NE(menu, nullptr);
  // Building the strip, rebuilding it for a focus change and for new states asks nothing.
  form.Rebuild();
  sheet.SetFocus(nullptr);
  sheet.SetFocus(image);
  ProcessEvents();
  form.UpdateStates();
  EXPECT_EQ(DesktopAsks(), 0) << FakeDesktop().Events.join(u'\n').toStdString();
  // Each opening asks once, and shows what the desktop says then.
  menu = ButtonOf(DataElementsPalette().Edit, TPaletteButtonPart::Second)->Menu();
  ASSERT_NE(menu, nullptr);
  for (int opening = 1; opening <= 2; ++opening) {
    if (opening == 2)
      FakeDesktop().Apps = {{QStringLiteral("org.example.Draw.desktop"), QStringLiteral("Draw")}};
    menu->popup(QPoint(0, 0));
    ProcessEvents();
    EXPECT_EQ(DesktopAsks(), opening);
    QStringList texts;
    for (QAction *action : menu->actions()) texts << action->text();
    EXPECT_EQ(texts, opening == 1 ? QStringList({"Paint", "Viewer", "", "Open with..."})
                                  : QStringList({"Draw", "", "Open with..."}));
    menu->hide();
    ProcessEvents();
  }
}

}  // namespace
}  // namespace corvina
