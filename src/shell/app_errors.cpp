// SPDX-License-Identifier: MIT
// The application's error handler and the guard that leads errors to it.
#include "shell/app_errors.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <utility>

#include "foundation/error.h"
#include "widgets/information_box.h"

namespace corvina {

namespace {

// The handler is a function-local static, so it is built on first use and
// SetApplicationErrorHandler and ShowApplicationError always share the same object; it starts
// empty, and empty selects the message box.
TApplicationErrorHandler &InstalledHandler() {
  static TApplicationErrorHandler handler;
  return handler;
}

void ShowInMessageBox(const QString &Message) {
  // Without a QApplication no widget can be shown, so the text goes to the warning log instead.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
    qWarning("%s", qUtf8Printable(Message));
    return;
  }
  // Closed by the language's full stop, as every box closes its text.
  QMessageBox::critical(DialogOwner(), QGuiApplication::applicationDisplayName(),
                        InformationText(Message));
}

}  // namespace

QWidget *DialogOwner() {
  if (QWidget *active = QApplication::activeWindow()) return active;
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget *window : windows)
    if (window->isVisible() && qobject_cast<QMainWindow *>(window)) return window;
  return nullptr;
}

TApplicationErrorHandler SetApplicationErrorHandler(TApplicationErrorHandler Handler) {
  // std::exchange installs the new handler and returns the previous one, so a caller can put it
  // back later.
  return std::exchange(InstalledHandler(), std::move(Handler));
}

void ShowApplicationError(const std::exception &Error) {
  const auto *error = dynamic_cast<const EError *>(&Error);
  // An EError carries its own message; any other exception only has what(), read in the local
  // 8-bit encoding.
  const QString message = error ? error->Message() : QString::fromLocal8Bit(Error.what());
  if (const auto &handler = InstalledHandler())
    handler(message);
  else
    ShowInMessageBox(message);
}

bool RunGuarded(const std::function<void()> &Command) {
  try {
    Command();
    return true;
  } catch (const std::exception &error) {
    ShowApplicationError(error);
  } catch (...) {
    ShowApplicationError(EError(QStringLiteral("Unknown error")));
  }
  return false;
}

}  // namespace corvina
