// SPDX-License-Identifier: MIT
// The folder and names of the session files.
#include "shell/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "foundation/version.h"

namespace corvina {

QString SessionFilesFolder(const QString &DataFolder, const QString &Company,
                           const QString &Product) {
  // All three parts must be non-empty. mkpath creates every missing level and also succeeds when
  // the folder already exists, so only a failed creation falls back.
  if (!DataFolder.isEmpty() && !Company.isEmpty() && !Product.isEmpty()) {
    const QString folder = QDir(DataFolder).filePath(Company + u'/' + Product);
    // cleanPath removes doubled separators and "." parts, e.g. "/home/u/.local/share/" joined with
    // "A/B" gives "/home/u/.local/share/A/B".
    if (QDir().mkpath(folder)) return QDir::cleanPath(folder);
  }
  return QCoreApplication::applicationDirPath();
}

QString SessionFilesFolder() {
  return SessionFilesFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                            QString::fromUtf8(kCompany), QString::fromUtf8(kProduct));
}

QString SessionFilePath(const QString &Folder, const QString &Extension) {
  // Only the product name is lower-cased; the extension is used as given, so kSettingsExt gives
  // "<Folder>/<product>.settings".
  return QDir(Folder).filePath(QString::fromUtf8(kProduct).toLower() + u'.' + Extension);
}

}  // namespace corvina
