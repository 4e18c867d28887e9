// SPDX-License-Identifier: MIT
// Icons of folders and files from the desktop's icon theme, kept in the 12-pixel image list.
#pragma once

#include <QString>

namespace corvina {

// The index in CharImages() of the folder icon, the same for every folder; found once.
int FolderIconIndex(const QString &Path);
// The index in CharImages() of the icon of the file's type (its MIME type, by content when
// the file exists, else by its name), one image per type. The program's own file icon when
// the theme has none; -1 when no image could be made (tried again at the next request).
int FileIconIndex(const QString &FileName);

}  // namespace corvina
