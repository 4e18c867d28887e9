// SPDX-License-Identifier: MIT
// The program's entry: builds the application from the layers.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QTextStream>

#include "database/field_definition_units.h"
#include "editor/editor_hooks.h"
#include "editor/editor_units.h"
#include "foundation/hooks.h"
#include "foundation/localization.h"
#include "foundation/version.h"
#include "shell/global.h"

namespace {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/MAINICON_%1.png").arg(size), QSize(size, size));
  return icon;
}

QStringList Arguments(int argc, char *argv[]) {
  QStringList list;
  for (int i = 1; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
  return list;
}

// One file of a batch run. No document kind is registered yet, so every file is reported
// as unsupported.
corvina::TBatchFileResult ProcessBatchFile(const QString &File, bool) {
  return {false, {corvina::Localization().FormatString(4006, {File})}};
}

}  // namespace

int main(int argc, char *argv[]) {
  // Answered before any window system is needed, so they work on a console too.
  const QStringList arguments = Arguments(argc, argv);
  const corvina::TStartOptions options = corvina::ParseStartOptions(arguments);
  if (options.Help || options.Version) {
    QTextStream(stdout) << (options.Help ? corvina::UsageText() : corvina::VersionText());
    return 0;
  }
  if (corvina::NeedsOffscreenPlatform(options, arguments, qEnvironmentVariable("QT_QPA_PLATFORM"),
                                      qEnvironmentVariable("DISPLAY"),
                                      qEnvironmentVariable("WAYLAND_DISPLAY")))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  QApplication::setOrganizationName(corvina::kCompany);
  QApplication::setApplicationName(corvina::kProduct);
  QApplication::setApplicationVersion(corvina::kVersion);
  QGuiApplication::setDesktopFileName(QStringLiteral("corvina"));
  QApplication::setWindowIcon(ProgramIcon());

  // Every higher layer installs itself into the lower ones before anything runs.
  corvina::InstallEditorHooks();
  corvina::RegisterEditorUnits();
  corvina::RegisterDatabaseUnits();
#ifndef NDEBUG
  for (const QString &name : corvina::MissingHooks())
    qWarning("No hooks installed for the seam %s", qPrintable(name));
#endif

  // Settings, session files and the language, before any window.
  corvina::TGlobal global(QApplication::arguments().mid(1));

  if (options.Exit) {
    QStringList errors;
    const int status = corvina::RunBatch(options, ProcessBatchFile, errors);
    QTextStream err(stderr);
    for (const QString &line : std::as_const(errors)) err << line << "\n";
    return status;
  }

  // The main window is not built yet: show what the program is and its version.
  QLabel label(QStringLiteral("<p><img src=\":/images/Logo.png\"></p><h2>%1 %2</h2>"
                              "<p>A free-form personal database.</p>"
                              "<p>The editor is under construction.</p>")
                   .arg(corvina::kProduct, corvina::kVersion));
  label.setMargin(24);
  label.setWindowTitle(corvina::Localization().LoadString(corvina::kApplicationTitleString));
  label.show();
  const int result = app.exec();
  global.SaveSession();
  return result;
}
