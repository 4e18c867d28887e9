// SPDX-License-Identifier: MIT
// A desktop seam for tests: records every opening in order and answers from fields.
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "editor/elements/file_launcher.h"

namespace corvina {

// What the fake desktop was asked, in order: "apps <file>", "launch <file>",
// "launch-with <id> <file>", "choose-program", "start <program> <file>". Tests that ask the
// risky question add their own "ask <file>" to the same list, so its place shows.
struct TFakeDesktop {
  QStringList Events;
  QList<TLaunchApplication> Apps;  // the applications registered for any type
  QString ChosenProgram;           // what the open dialog answers; empty: cancelled
  bool LaunchFails = false;
  // Started programs: run to their end (the test sees their change at once), started in the
  // background for real (DesktopLauncherHooks), or only recorded.
  enum { Record, RunToEnd, Detach } Programs = Record;
};

inline TFakeDesktop &FakeDesktop() {
  static TFakeDesktop desktop;
  return desktop;
}

inline TFileLauncherHooks FakeDesktopHooks() {
  TFileLauncherHooks h;
  h.Launch = [](const QString &File, QString &Error) {
    FakeDesktop().Events << QStringLiteral("launch ") + File;
    if (FakeDesktop().LaunchFails) Error = QStringLiteral("no application");
    return !FakeDesktop().LaunchFails;
  };
  h.Applications = [](const QString &File) {
    FakeDesktop().Events << QStringLiteral("apps ") + File;
    return FakeDesktop().Apps;
  };
  h.LaunchWith = [](const QString &Id, const QString &File, QString &) {
    FakeDesktop().Events << QStringLiteral("launch-with %1 %2").arg(Id, File);
    return true;
  };
  h.ChooseFile = [](const QString &) {
    FakeDesktop().Events << QStringLiteral("choose-program");
    return FakeDesktop().ChosenProgram;
  };
  h.StartProgram = [](const QString &Program, const QString &File, QString &Error) {
    FakeDesktop().Events << QStringLiteral("start %1 %2").arg(Program, File);
    switch (FakeDesktop().Programs) {
      case TFakeDesktop::RunToEnd:
        if (QProcess::execute(Program, {File}) == 0) return true;
        Error = QStringLiteral("editor failed");
        return false;
      case TFakeDesktop::Detach:
        return DesktopLauncherHooks().StartProgram(Program, File, Error);
      case TFakeDesktop::Record:
        break;
    }
    return true;
  };
  return h;
}

// Installs the fake desktop, fresh, for the scope's life and puts back what was there.
class TFakeDesktopScope {
 public:
  TFakeDesktopScope()
      : m_saved(FileLauncherHooks().Hooks()), m_wasInstalled(FileLauncherHooks().Installed()) {
    FakeDesktop() = TFakeDesktop();
    FileLauncherHooks().Install(FakeDesktopHooks());
  }
  ~TFakeDesktopScope() {
    if (m_wasInstalled)
      FileLauncherHooks().Install(m_saved);
    else
      FileLauncherHooks().Uninstall();
  }
  TFakeDesktopScope(const TFakeDesktopScope &) = delete;
  TFakeDesktopScope &operator=(const TFakeDesktopScope &) = delete;

 private:
  TFileLauncherHooks m_saved;
  bool m_wasInstalled;
};

}  // namespace corvina
