// SPDX-License-Identifier: MIT
// Window tests under a real X server: waiting for the window, xdotool input, screenshots, and
// the parent test that starts Xvfb and runs the window tests in a child at scales 1 and 2.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace corvina::xvfb {

// Lets the window handle events for Milliseconds.
void Settle(int Milliseconds);
// Handles events until Done answers true; false when Milliseconds pass first.
bool WaitFor(const std::function<bool()> &Done, int Milliseconds = 5000);
// Runs xdotool with Arguments while the window keeps handling events, then settles for
// SettleMilliseconds. Fails the test when xdotool hangs or fails.
void XDo(const QStringList &Arguments, int SettleMilliseconds = 150);
// Presses Keys (xdotool key names) one after the other, Delay milliseconds apart.
void Keys(const QStringList &Keys, int Delay = 40, int SettleMilliseconds = 150);
// Moves the mouse to Screen (device pixels) and clicks the left button.
void ClickAt(QPoint Screen, int SettleMilliseconds = 150);
// The screen point in device pixels of Point in Widget's coordinates.
QPoint ScreenPoint(const QWidget *Widget, QPoint Point);
// Saves the screen under Window (pop-up windows over it included) as Name in the test output
// folder.
void Screenshot(const QWidget &Window, const QString &Name);
// Saves the screen rectangle Screen (device pixels) as Name in the test output folder.
void ScreenshotRect(const QRect &Screen, const QString &Name);
// Runs xdotool with Arguments and gives its standard output, trimmed; fails the test (and
// gives "") when it does not finish within Milliseconds or fails.
QString XDoOutput(const QStringList &Arguments, int Milliseconds = 20000);
// The id of a visible window whose name matches the regular expression Pattern, found by
// xdotool's search with --sync; "" (the test failed) when none shows within Milliseconds.
// With several, the last one xdotool lists.
QString FindWindow(const QString &Pattern, int Milliseconds = 20000);
// The visible windows whose names match Pattern, now.
QStringList WindowsNamed(const QString &Pattern);
// Window's name and its place and size on the screen (device pixels).
QString WindowName(const QString &Window);
QRect WindowGeometry(const QString &Window);
// Whether this process is the child that runs the window tests.
bool InChild(const char *ChildVariable);

// What the parent test runs: the tests Filter selects, in a child process that finds
// ChildVariable set, in an Xvfb started on the first free display from FirstDisplay (plus a
// number taken from the process id, so that test programs running at once do not meet).
// KeyboardLayout, when not empty, is set with setxkbmap before the child starts.
struct TXvfbRun {
  const char *ChildVariable = nullptr;
  QString Filter;
  int FirstDisplay = 90;
  QString KeyboardLayout;
  // Width x height x depth of the server's screen.
  QString Screen = QStringLiteral("1280x1024x24");
};
// Starts the server, runs the child at the scale factors 1 and 2 and expects it to pass
// without skipping; skips when Xvfb, xdotool or ImageMagick's import is missing.
void RunInXvfb(const TXvfbRun &Run);

}  // namespace corvina::xvfb
