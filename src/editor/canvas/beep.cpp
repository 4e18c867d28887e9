// SPDX-License-Identifier: MIT
// The editor's warning beep.
#include "editor/canvas/beep.h"

#include <QApplication>

namespace corvina {

namespace {
std::function<void()> &BeepHandler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void Beep() {
  // An installed handler always wins; otherwise the platform beep sounds only when the application
  // object is a QApplication, so runs without one stay silent.
  if (BeepHandler())
    BeepHandler()();
  else if (qobject_cast<QApplication *>(QCoreApplication::instance()))
    QApplication::beep();
}

void SetBeepHandler(std::function<void()> Handler) { BeepHandler() = std::move(Handler); }

}  // namespace corvina
