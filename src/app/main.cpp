// SPDX-License-Identifier: MIT
// The program's entry: builds the application from the layers.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QTextStream>
#include <cstring>

#include "database/field_definition_units.h"
#include "editor/editor_hooks.h"
#include "editor/editor_units.h"
#include "foundation/hooks.h"
#include "foundation/version.h"

namespace {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/MAINICON_%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace

int main(int argc, char *argv[]) {
  // Answered before any window system is needed, so it works on a console too.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      QTextStream(stdout) << corvina::kProduct << " " << corvina::kVersion << "\n";
      return 0;
    }
  }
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

  // The main window is not built yet: show what the program is and its version.
  QLabel label(QStringLiteral("<p><img src=\":/images/Logo.png\"></p><h2>%1 %2</h2>"
                              "<p>A free-form personal database.</p>"
                              "<p>The editor is under construction.</p>")
                   .arg(corvina::kProduct, corvina::kVersion));
  label.setMargin(24);
  label.setWindowTitle(corvina::kProduct);
  label.show();
  return app.exec();
}
