// SPDX-License-Identifier: MIT
// The edit window in a real X server: the log pane with its splitter and round button, the
// button and Ctrl+F5 closing it, F4 the palette; screenshots at scales 1 and 2.
#include <gtest/gtest.h>

#include <QApplication>

#include "editor/log/log_root.h"
#include "editor/sheet/sheet.h"
#include "editor/window/sheet_form.h"
#include "palette_test_kinds.h"
#include "shell/edit_form.h"
#include "shell/edit_form_dialogs.h"
#include "shell/palette_form.h"
#include "xvfb_harness.h"

namespace corvina {
namespace {

using xvfb::Settle;
using xvfb::WaitFor;

const char kChildVariable[] = "CORVINA_EDIT_FORM_XVFB_CHILD";

class DISABLED_EditFormInX : public PaletteFixture {
 protected:
  void SetUp() override {
    if (!xvfb::InChild(kChildVariable))
      GTEST_SKIP() << "runs inside the X server that EditFormXvfb starts";
    memo = Memo(QStringLiteral("Hello world"));
    memo->SetBounds(QRect(10, 10, 400, 60), memo->Descent());
    logScheme.SetReadOnly(TScheme::roReadOnly);
    log = static_cast<TLogRoot *>(logScheme.Root());
    scheme.SetMessages(&log->Messages());
    log->SetBounds(QRect(8, 8, 560, 100), log->Descent());
    log->SetVisualParent(logSheet.Root());
    logSheet.SetReadOnly(true);
    SetLogSoundHandler([](TSheet &) {});
    form = std::make_unique<TEditForm>();
    form->setWindowTitle(QStringLiteral("Edit window"));
    form->Attach(&scheme, &sheet, &logSheet, &logScheme);
    form->setGeometry(20, 20, 600, 420);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return form->isVisible(); }));
    Settle(300);
    suffix = form->devicePixelRatioF() > 1.5 ? QStringLiteral("_x2") : QString();
    xvfb::XDo(
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(form->winId())});
  }
  void TearDown() override {
    if (!form) return;
    form->Attach(nullptr, nullptr, nullptr, nullptr);
    form.reset();
    scheme.SetMessages(nullptr);
    SetLogSoundHandler(nullptr);
  }
  void Fill() {
    log->Messages().AddText(0, QStringLiteral("The document was opened"));
    log->Messages().AddText(1, QStringLiteral("A hint about [the text]"));
    log->Messages().AddText(2, QStringLiteral("Node \"Extra\" was not read"));
    log->FlushBurst();
  }
  void Screenshot(const QString &Name) { xvfb::Screenshot(*form, Name + suffix + ".png"); }

  TSheet logSheet{settings};
  TScheme logScheme{&TLogRoot::StaticClass()};
  TLogRoot *log = nullptr;
  TElement_PaletteMemo *memo = nullptr;
  std::unique_ptr<TEditForm> form;
  QString suffix;
};

TEST_F(DISABLED_EditFormInX, TheLogPaneOpensWithMessagesAndClosesByButtonAndKey) {
  sheet.SetFocus(memo);
  Settle(200);
  Screenshot(QStringLiteral("edit_form_empty"));
  EXPECT_FALSE(form->LogShown());

  Fill();
  ASSERT_TRUE(WaitFor([&] { return form->LogButton().isVisible(); }));
  Settle(300);
  Screenshot(QStringLiteral("edit_form_log"));
  EXPECT_EQ(form->LogButton().Severity(), 2);

  // The round button, clicked with the mouse.
  QAbstractButton &button = form->LogButton();
  xvfb::ClickAt(xvfb::ScreenPoint(&button, QPoint(button.width() / 2, button.height() / 2)));
  ASSERT_TRUE(WaitFor([&] { return !form->LogShown(); }));
  EXPECT_EQ(log->Messages().Count(), 0);

  // Ctrl+F5 from the sheet.
  Fill();
  ASSERT_TRUE(WaitFor([&] { return form->LogShown(); }));
  form->MainSheetForm().setFocus();
  Settle(200);
  xvfb::Keys({QStringLiteral("ctrl+F5")});
  ASSERT_TRUE(WaitFor([&] { return !form->LogShown(); }));

  // F4 hides the palette and shows it again.
  xvfb::Keys({QStringLiteral("F4")});
  ASSERT_TRUE(WaitFor([&] { return !form->PaletteForm().isVisible(); }));
  Settle(200);
  Screenshot(QStringLiteral("edit_form_no_palette"));
  xvfb::Keys({QStringLiteral("F4")});
  ASSERT_TRUE(WaitFor([&] { return form->PaletteForm().isVisible(); }));

  // Ctrl+H opens the replace dialog; typing goes into its search text, Enter finds.
  xvfb::Keys({QStringLiteral("ctrl+h")});
  ASSERT_TRUE(WaitFor([&] { return form->ReplaceDialog() && form->ReplaceDialog()->isVisible(); }));
  Settle(300);
  xvfb::XDo({QStringLiteral("type"), QStringLiteral("world")});
  ASSERT_TRUE(WaitFor([&] { return form->ReplaceDialog()->Request().Text == "world"; }));
  xvfb::Screenshot(*form->ReplaceDialog(), "edit_form_replace" + suffix + ".png");
  // Ctrl+F swaps it for the find dialog with the same text.
  form->activateWindow();
  form->MainSheetForm().setFocus();
  Settle(200);
  xvfb::Keys({QStringLiteral("ctrl+f")});
  ASSERT_TRUE(WaitFor([&] { return form->FindDialog() && form->FindDialog()->isVisible(); }));
  EXPECT_FALSE(form->ReplaceDialog()->isVisible());
  EXPECT_EQ(form->FindDialog()->Request().Text, QStringLiteral("world"));
  Settle(300);
  xvfb::Screenshot(*form->FindDialog(), "edit_form_find" + suffix + ".png");
  form->FindDialog()->hide();
}

// Starts Xvfb on a free display and runs the window test above in it, at the scale factors
// 1 and 2.
TEST(EditFormXvfb, RealWindowUnderRealInput) {
  xvfb::RunInXvfb({kChildVariable, QStringLiteral("DISABLED_EditFormInX.*"), 150, {}});
}

}  // namespace
}  // namespace corvina
