// SPDX-License-Identifier: MIT
// Window tests under a real X server: the helpers and the parent test's run of the child.
#include "xvfb_harness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace corvina::xvfb {

// Alternates event handling, in slices of at most 20 ms, with 5 ms sleeps until the time has
// passed, so it can return a few milliseconds late.
void Settle(int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < Milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

// Done is asked before the clock, so a condition that already holds returns true even with 0 ms.
// The last check may also come up to one slice after the limit.
bool WaitFor(const std::function<bool()> &Done, int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > Milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// Events keep being handled while xdotool runs, so this process's windows go on answering the X
// server as xdotool acts on them. The 20 s limit holds whatever SettleMilliseconds is.
void XDo(const QStringList &Arguments, int SettleMilliseconds) {
  QProcess process;
  process.start(QStringLiteral("xdotool"), Arguments);
  ASSERT_TRUE(process.waitForStarted(5000));
  QElapsedTimer timer;
  timer.start();
  while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    process.waitForFinished(10);
  }
  // An ASSERT in a void helper returns only from the helper, and the calling test goes on.
  ASSERT_EQ(process.state(), QProcess::NotRunning) << "xdotool hangs";
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  Settle(SettleMilliseconds);
}

// For example, Keys({"ctrl+a", "Delete"}) runs "xdotool key --delay 40 ctrl+a Delete".
void Keys(const QStringList &Keys, int Delay, int SettleMilliseconds) {
  XDo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(Delay)} + Keys,
      SettleMilliseconds);
}

// Moving and clicking are chained in one xdotool call, so no other event can come between them.
void ClickAt(QPoint Screen, int SettleMilliseconds) {
  XDo({QStringLiteral("mousemove"), QString::number(Screen.x()), QString::number(Screen.y()),
       QStringLiteral("click"), QStringLiteral("1")},
      SettleMilliseconds);
}

// mapToGlobal answers in logical pixels, while xdotool works in device pixels. At scale 2, a point
// mapped to 100,50 becomes 200,100.
QPoint ScreenPoint(const QWidget *Widget, QPoint Point) {
  return (QPointF(Widget->mapToGlobal(Point)) * Widget->devicePixelRatioF()).toPoint();
}

// ImageMagick's import crops the root window with a geometry such as "300x200+10+20". +repage
// drops the crop offset from the saved image.
void ScreenshotRect(const QRect &Screen, const QString &Name) {
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  const QString file = QDir(CORVINA_TEST_OUTPUT).filePath(Name);
  QProcess import;
  import.start(QStringLiteral("import"),
               {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                QStringLiteral("%1x%2+%3+%4")
                    .arg(Screen.width())
                    .arg(Screen.height())
                    .arg(Screen.x())
                    .arg(Screen.y()),
                QStringLiteral("+repage"), file});
  ASSERT_TRUE(import.waitForFinished(20000));
  EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
  EXPECT_TRUE(QFileInfo::exists(file));
}

// geometry() leaves out the window frame and is in logical pixels, so both its corner and its size
// are scaled like ScreenPoint.
void Screenshot(const QWidget &Window, const QString &Name) {
  const double ratio = Window.devicePixelRatioF();
  // The whole screen cut to the window, so that the pop-up windows over it show too.
  ScreenshotRect(QRect(QPointF(Window.geometry().topLeft() * ratio).toPoint(),
                       QSizeF(Window.geometry().size() * ratio).toSize()),
                 Name);
}

// Unlike XDo it reports failures with ADD_FAILURE, since ASSERT cannot return a value, and it
// kills xdotool when time runs out.
QString XDoOutput(const QStringList &Arguments, int Milliseconds) {
  QProcess process;
  process.start(QStringLiteral("xdotool"), Arguments);
  if (!process.waitForStarted(5000)) {
    ADD_FAILURE() << "xdotool does not start";
    return {};
  }
  QElapsedTimer timer;
  timer.start();
  while (process.state() != QProcess::NotRunning && timer.elapsed() < Milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    process.waitForFinished(10);
  }
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
    ADD_FAILURE() << "xdotool " << Arguments.join(u' ').toStdString() << " did not finish in "
                  << Milliseconds << " ms";
    return {};
  }
  if (process.exitCode() != 0) {
    ADD_FAILURE() << "xdotool " << Arguments.join(u' ').toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// With --sync, xdotool keeps searching until a window matches, so the time limit is set by
// XDoOutput. Each matching id is printed on its own line.
QString FindWindow(const QString &Pattern, int Milliseconds) {
  const QString found =
      XDoOutput({QStringLiteral("search"), QStringLiteral("--sync"),
                 QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Pattern},
                Milliseconds);
  const QStringList ids = found.split(u'\n', Qt::SkipEmptyParts);
  return ids.isEmpty() ? QString() : ids.last().trimmed();
}

// Without --sync, it answers at once with what is visible now. After 20 s it kills xdotool and
// fails the test.
QStringList WindowsNamed(const QString &Pattern) {
  QProcess process;
  process.start(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), Pattern});
  if (!process.waitForFinished(20000)) {
    process.kill();
    process.waitForFinished(5000);
    ADD_FAILURE() << "xdotool search hangs";
    return {};
  }
  // Finding nothing is an exit status of 1, not a failure here.
  return QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString WindowName(const QString &Window) {
  return XDoOutput({QStringLiteral("getwindowname"), Window});
}

// moveLeft and moveTop keep the width and height, and setWidth and setHeight keep the corner, so
// the lines may come in any order. Other keys are ignored, and empty output gives a null
// rectangle.
QRect WindowGeometry(const QString &Window) {
  // --shell prints X=, Y=, WIDTH=, HEIGHT= lines.
  const QString text =
      XDoOutput({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), Window});
  QRect r;
  for (const QString &line : text.split(u'\n')) {
    const QString key = line.section(u'=', 0, 0).trimmed();
    const int value = line.section(u'=', 1).trimmed().toInt();
    if (key == QLatin1String("X")) r.moveLeft(value);
    if (key == QLatin1String("Y")) r.moveTop(value);
    if (key == QLatin1String("WIDTH")) r.setWidth(value);
    if (key == QLatin1String("HEIGHT")) r.setHeight(value);
  }
  return r;
}

// An empty value counts as unset.
bool InChild(const char *ChildVariable) { return !qEnvironmentVariableIsEmpty(ChildVariable); }

namespace {

// Starts Xvfb with Screen on the first free display from First; -1 when none starts.
int StartServer(QProcess &Server, int First, const QString &Screen) {
  // Starting at an offset of the process id modulo 50 keeps test programs run at once apart. For
  // example, First 90 with pid 1234 tries displays 124 to 399. Displays with a lock file or socket
  // are skipped as taken.
  for (int n = First + int(QCoreApplication::applicationPid() % 50); n < First + 310; ++n) {
    if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
        QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      continue;
    Server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                 {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                  Screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // A server that does not start, or that exits before its socket appears, moves the search on
    // to the next display.
    if (!Server.waitForStarted(5000)) continue;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 && Server.state() == QProcess::Running &&
           !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      Server.waitForFinished(50);
    // A server that is still running after 10 s counts as started even if its socket has not
    // appeared.
    if (Server.state() == QProcess::Running) return n;
  }
  return -1;
}

}  // namespace

void RunInXvfb(const TXvfbRun &Run) {
  // Without this, the child would run this parent test too and start servers of its own.
  if (InChild(Run.ChildVariable)) GTEST_SKIP() << "inside the child";
  for (const char *tool : {"Xvfb", "xdotool", "import"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      GTEST_SKIP() << "Xvfb, xdotool or ImageMagick import is not installed (tools/setup "
                      "installs them)";
  QProcess server;
  const int display = StartServer(server, Run.FirstDisplay, Run.Screen);
  ASSERT_GE(display, 0) << "no free display for Xvfb";
  if (!Run.KeyboardLayout.isEmpty()) {
    QProcess layout;
    layout.start(
        QStringLiteral("setxkbmap"),
        {QStringLiteral("-display"), QStringLiteral(":%1").arg(display), Run.KeyboardLayout});
    // A failed or missing setxkbmap is ignored; the child then runs with the server's default
    // layout.
    if (layout.waitForStarted(5000)) layout.waitForFinished(10000);
  }
  // The child runs once per scale with QT_SCALE_FACTOR set, so each window test runs in both
  // logical and doubled device pixels.
  for (const char *scale : {"1", "2"}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Run.ChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    // The X libraries keep caches for the life of the process.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The same test program is started again. --gtest_also_run_disabled_tests lets Filter select
    // tests named with DISABLED_, which ordinary runs leave out.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + Run.Filter,
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    // Waits up to three minutes; a hung child is killed so its output can still be read and
    // reported.
    const bool finished = child.waitForFinished(180000);
    if (!finished) {
      child.kill();
      child.waitForFinished(5000);
    }
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished) << "the window test hangs at scale " << scale << "\n"
                          << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << "at scale " << scale << "\n" << output.toStdString();
    // A test the child skips fails the parent, so a child that cannot run its window tests does
    // not pass silently.
    EXPECT_FALSE(output.contains("[  SKIPPED ]")) << output.toStdString();
  }
  // The server is asked to end, and is killed when it has not ended within 5 s.
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  server.waitForFinished(2000);
}

}  // namespace corvina::xvfb
