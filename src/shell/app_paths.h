// SPDX-License-Identifier: MIT
// Where the settings, session and recent-files files live.
#pragma once

#include <QString>

namespace corvina {

// The extensions of the three files; on the command line a parameter with one of them names
// that file instead of the default.
inline constexpr const char *kSettingsExt = "settings";
inline constexpr const char *kSessionExt = "session";
inline constexpr const char *kRecentFilesExt = "recentfiles";

// DataFolder joined with the company and product names, created with all missing levels.
// When DataFolder is empty, a name is missing or the folder cannot be created, the folder
// of the program file is used instead.
QString SessionFilesFolder(const QString &DataFolder, const QString &Company,
                           const QString &Product);
// The same for this program: the user's data folder (QStandardPaths::GenericDataLocation).
QString SessionFilesFolder();

// "<Folder>/<product in lower case>.<Extension>", e.g. ~/.local/share/Corvina Project/
// Corvina/corvina.settings.
QString SessionFilePath(const QString &Folder, const QString &Extension);

}  // namespace corvina
