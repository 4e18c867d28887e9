// SPDX-License-Identifier: MIT
// Where errors raised inside event handlers go: Qt's event loop must never see an exception.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace corvina {

// The window a message box or question belongs to: the active window, else the program's
// visible main window (at start-up nothing is active yet: a window manager activates a new
// window later, Wayland perhaps never), so that the box is centred on it and stays above it
// rather than standing alone in the middle of the screen. Null when there is none.
QWidget *DialogOwner();

// Receives the user-readable text of an error that ended a command. The default shows it in
// a message box captioned with the application's display name.
using TApplicationErrorHandler = std::function<void(const QString &Message)>;

// Installs Handler (empty: the default) and returns the one installed before.
TApplicationErrorHandler SetApplicationErrorHandler(TApplicationErrorHandler Handler);
void ShowApplicationError(const std::exception &Error);

// Runs Command; an error it raises goes to the application's error handler. Returns whether
// it finished without one.
bool RunGuarded(const std::function<void()> &Command);

}  // namespace corvina
