// SPDX-License-Identifier: MIT
// The busy cursor's nesting counter and the override cursor it shows.
#include "model/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <atomic>

namespace corvina {

namespace {

std::atomic<int> g_busyDepth{0};

bool HasGuiApplication() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()); }

}  // namespace

void BeginBusy() {
  if (g_busyDepth.fetch_add(1) == 0 && HasGuiApplication())
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndBusy() {
  if (g_busyDepth.fetch_sub(1) == 1 && HasGuiApplication())
    QGuiApplication::restoreOverrideCursor();
}

int BusyDepth() { return g_busyDepth.load(); }

}  // namespace corvina
