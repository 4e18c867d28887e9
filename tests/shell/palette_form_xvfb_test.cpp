// SPDX-License-Identifier: MIT
// The palette window above a sheet window in a real X server: a click on a button inserts a
// check box into a rich text, Ctrl and a letter run commands; screenshots at scales 1 and 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <functional>

#include "editor/sheet/sheet.h"
#include "editor/window/sheet_form.h"
#include "palette_test_kinds.h"
#include "shell/palette_form.h"

namespace corvina {
namespace {

// The child process runs the window; the parent starts the X server and the child.
const char kChildVariable[] = "CORVINA_PALETTE_XVFB_CHILD";

void Settle(int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < Milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

bool WaitFor(const std::function<bool()> &Done, int Milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > Milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// Runs xdotool with Arguments; the window keeps handling events meanwhile.
void XDo(const QStringList &Arguments) {
  QProcess process;
  process.start(QStringLiteral("xdotool"), Arguments);
  ASSERT_TRUE(process.waitForStarted(5000));
  QElapsedTimer timer;
  timer.start();
  while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    process.waitForFinished(10);
  }
  ASSERT_EQ(process.state(), QProcess::NotRunning) << "xdotool hangs";
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  Settle(200);
}

int CheckBoxesIn(TVisualElement *Element) {
  int count = 0;
  for (TVisualElement *c = Element->FirstChild(); c; c = c->NextSibling())
    if (dynamic_cast<TCheckBoxField *>(c)) ++count;
  return count;
}

class DISABLED_PaletteFormInX : public PaletteFixture {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty(kChildVariable))
      GTEST_SKIP() << "runs inside the X server that PaletteFormXvfb starts";
    memo = Memo(QStringLiteral("Hello world"));
    memo->SetBounds(QRect(10, 10, 400, 60), memo->Descent());
    window.setWindowTitle(QStringLiteral("Palette"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    palette = new TPaletteForm(&window);
    sheetForm = new TSheetForm(&window);
    layout->addWidget(palette);
    layout->addWidget(sheetForm);
    sheetForm->Attach(&scheme, &sheet);
    palette->SetSheet(&sheet);
    palette->WatchKeys(&sheetForm->Box());
    window.setGeometry(20, 20, 560, 320);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return window.isVisible() && palette->isVisible(); }));
    Settle(300);
    ratio = window.devicePixelRatioF();
    XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())});
  }
  void TearDown() override {
    if (!palette) return;
    palette->SetSheet(nullptr);
    sheetForm->Attach(nullptr, nullptr);
  }

  QPoint Screen(QWidget *Widget, QPoint Point) {
    return (QPointF(Widget->mapToGlobal(Point)) * ratio).toPoint();
  }
  void ClickAt(QPoint Screen) {
    XDo({QStringLiteral("mousemove"), QString::number(Screen.x()), QString::number(Screen.y()),
         QStringLiteral("click"), QStringLiteral("1")});
  }
  void ClickSheet(QPoint SheetPoint) {
    ClickAt(Screen(sheetForm->Box().viewport(), SheetPoint - sheetForm->Box().ScrollPos()));
  }
  // Puts the caret at the start of Element's text (the end may hold an inserted box).
  void ClickStartOf(TVisualElement *Element) {
    ClickSheet(Element->ToSheet(QPoint(6, Element->Height() / 2)));
  }
  // The button of the command captioned Caption, or none.
  TPaletteButtonWidget *ButtonOf(const QString &Caption) {
    for (TPalettePanelWidget *panel : palette->PanelWidgets())
      for (TPaletteButtonWidget *button : panel->Buttons)
        if (button->Model().Tune.Caption == Caption) return button;
    return nullptr;
  }
  void Keys(const QStringList &Keys) {
    XDo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + Keys);
  }
  void Screenshot(const QString &Name) {
    ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
    const QString file = QDir(CORVINA_TEST_OUTPUT).filePath(Name);
    const QRect r(QPointF(window.geometry().topLeft() * ratio).toPoint(),
                  QSizeF(window.geometry().size() * ratio).toSize());
    QProcess import;
    import.start(
        QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
         QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()),
         QStringLiteral("+repage"), file});
    ASSERT_TRUE(import.waitForFinished(20000));
    EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
  }

  QWidget window;
  TPaletteForm *palette = nullptr;
  TSheetForm *sheetForm = nullptr;
  TElement_PaletteMemo *memo = nullptr;
  double ratio = 1;
};

TEST_F(DISABLED_PaletteFormInX, ButtonsAndLettersRunCommandsOnTheFocusedElement) {
  const QString suffix = ratio > 1.5 ? QStringLiteral("_x2") : QString();
  const QString base = memo->Text();
  // The rich text offers its insert command.
  ClickStartOf(memo);
  ASSERT_TRUE(WaitFor([&] { return memo->IsFocused() && ButtonOf(QStringLiteral("Boolean")); }));
  TPaletteButtonWidget *insert = ButtonOf(QStringLiteral("Boolean"));
  EXPECT_TRUE(insert->isEnabled());
  EXPECT_EQ(insert->Model().Letter, QStringLiteral("1"));
  Settle(200);
  Screenshot(QStringLiteral("palette_form_text%1.png").arg(suffix));
  // A click on the button inserts a check box at the caret; the sheet keeps the keyboard.
  ClickAt(Screen(insert, QPoint(insert->width() / 2, insert->height() / 2)));
  ASSERT_TRUE(WaitFor([&] { return CheckBoxesIn(memo) == 1; })) << memo->Text().toStdString();
  // The text stores the box inline; its characters stay as they were.
  EXPECT_EQ(memo->Text(), base);
  EXPECT_TRUE(memo->HasInlineElements());
  EXPECT_TRUE(sheetForm->Box().hasFocus());
  Settle(500);
  Screenshot(QStringLiteral("palette_form_inserted%1.png").arg(suffix));
  // Ctrl+1 inserts another one.
  ClickStartOf(memo);
  ASSERT_TRUE(WaitFor([&] { return memo->IsFocused() && ButtonOf(QStringLiteral("Boolean")); }));
  Settle(400);
  ASSERT_TRUE(memo->IsFocused());
  Keys({QStringLiteral("ctrl+1")});
  ASSERT_TRUE(WaitFor([&] { return CheckBoxesIn(memo) == 2; })) << memo->Text().toStdString();
  EXPECT_EQ(memo->Text(), base);
  // Ctrl+S stays the program's: nothing is inserted.
  Keys({QStringLiteral("ctrl+s")});
  Settle(300);
  EXPECT_EQ(CheckBoxesIn(memo), 2);
  // Holding Ctrl shows the letters over the buttons.
  XDo({QStringLiteral("keydown"), QStringLiteral("ctrl")});
  ASSERT_TRUE(WaitFor([&] { return !palette->KeyTips().empty(); }));
  Settle(200);
  Screenshot(QStringLiteral("palette_form_tips%1.png").arg(suffix));
  XDo({QStringLiteral("keyup"), QStringLiteral("ctrl")});
  ASSERT_TRUE(WaitFor([&] { return palette->KeyTips().empty(); }));
  // What the document holds.
  EXPECT_EQ(CheckBoxesIn(memo), 2);
  EXPECT_EQ(memo->Text(), base);
}

// Starts Xvfb on a free display and runs the window test above in it, at the scale factors
// 1 and 2.
TEST(PaletteFormXvfb, RealWindowUnderRealInput) {
  if (!qEnvironmentVariableIsEmpty(kChildVariable)) GTEST_SKIP() << "inside the child";
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
  if (xvfb.isEmpty() || xdotool.isEmpty() || import.isEmpty())
    GTEST_SKIP() << "Xvfb, xdotool or ImageMagick import is not installed (tools/setup installs "
                    "them)";
  QProcess server;
  int display = -1;
  for (int n = 140 + int(QCoreApplication::applicationPid() % 50); n < 500 && display < 0; ++n) {
    if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
        QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      continue;
    server.start(
        xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
               QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted(5000)) continue;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 && server.state() == QProcess::Running &&
           !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      server.waitForFinished(50);
    if (server.state() == QProcess::Running) display = n;
  }
  ASSERT_GE(display, 0) << "no free display for Xvfb";
  for (const char *scale : {"1", "2"}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    // The X libraries keep caches for the life of the process.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DISABLED_PaletteFormInX.*"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool finished = child.waitForFinished(180000);
    if (!finished) {
      child.kill();
      child.waitForFinished(5000);
    }
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished) << "the window test hangs at scale " << scale << "\n"
                          << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << "at scale " << scale << "\n" << output.toStdString();
    EXPECT_FALSE(output.contains("[  SKIPPED ]")) << output.toStdString();
  }
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  server.waitForFinished(2000);
}

}  // namespace
}  // namespace corvina
