// SPDX-License-Identifier: MIT
// The program's entry: builds the application from the layers.
#include <QApplication>
#include <QLabel>
#include <QTextStream>

#include "foundation/version.h"

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(corvina::kCompany);
  QApplication::setApplicationName(corvina::kProduct);
  QApplication::setApplicationVersion(corvina::kVersion);
  if (app.arguments().contains("--version")) {
    QTextStream(stdout) << corvina::kProduct << " " << corvina::kVersion << "\n";
    return 0;
  }
  // The main window is not built yet: show what the program is and its version.
  QLabel label(QString("<h2>%1 %2</h2><p>A free-form personal database.</p>"
                       "<p>The editor is under construction.</p>")
                   .arg(corvina::kProduct, corvina::kVersion));
  label.setMargin(24);
  label.setWindowTitle(corvina::kProduct);
  label.show();
  return app.exec();
}
