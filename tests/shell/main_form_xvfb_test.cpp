// SPDX-License-Identifier: MIT
// The main window in a real X server: the first start's new document with the welcome, the
// File menu opened from the keyboard; screenshots at scales 1 and 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include "database/field_definition_units.h"
#include "editor/editor_hooks.h"
#include "editor/editor_units.h"
#include "shell/documentor.h"
#include "shell/edit_form.h"
#include "shell/global.h"
#include "shell/main_form.h"
#include "xvfb_harness.h"

namespace corvina {
namespace {

using xvfb::Settle;
using xvfb::WaitFor;

const char kChildVariable[] = "CORVINA_MAIN_FORM_XVFB_CHILD";

TEST(DISABLED_MainFormInX, TheFirstStartAndTheFileMenu) {
  if (!xvfb::InChild(kChildVariable))
    GTEST_SKIP() << "runs inside the X server that MainFormXvfb starts";
  InstallEditorHooks();
  RegisterEditorUnits();
  RegisterDatabaseUnits();
  QTemporaryDir dir;
  TGlobal global({}, dir.path());
  TMainForm form(global, false);
  form.Documentor().OnQuestion = [](TDocumentorQuestion, const QString &) {
    return TQuestionAnswer::No;
  };
  form.setGeometry(20, 20, 720, 480);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(WaitFor([&] { return form.Started() && form.CurrentDocument(); }));
  Settle(500);
  const QString suffix = form.devicePixelRatioF() > 1.5 ? QStringLiteral("_x2") : QString();
  xvfb::Screenshot(form, "main_form_first_start" + suffix + ".png");
  xvfb::XDo(
      {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(form.winId())});
  xvfb::Keys({QStringLiteral("alt+f")});
  ASSERT_TRUE(WaitFor([&] { return form.miFile->isVisible(); }));
  Settle(300);
  xvfb::Screenshot(form, "main_form_file_menu" + suffix + ".png");
  xvfb::Keys({QStringLiteral("Escape")});
  ASSERT_TRUE(WaitFor([&] { return !form.miFile->isVisible(); }));
  EXPECT_TRUE(form.close());
}

// Starts Xvfb on a free display and runs the window test above in it, at the scale factors
// 1 and 2.
TEST(MainFormXvfb, RealWindowUnderRealInput) {
  xvfb::RunInXvfb({kChildVariable, QStringLiteral("DISABLED_MainFormInX.*"), 160, {}});
}

}  // namespace
}  // namespace corvina
