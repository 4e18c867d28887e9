// SPDX-License-Identifier: MIT
// The icon of a document kind: the desktop's icon theme first, the program's own pictures after.
#pragma once

#include <QIcon>
#include <QString>

namespace corvina {

class TSchemeDescriptor;

// The names behind a kind's icon resource: the icon the desktop's theme may have for the
// kind's file type (the name the program installs its document icon under) and the base name
// of the program's own pictures (":/icons/<Base>_<size>.png"). Empty for an unknown resource.
struct TKindIconNames {
  QString ThemeName;
  QString ResourceBase;
};
TKindIconNames KindIconNames(int IconResource);

// The kind's icon from the current icon theme, falling back to the program's pictures in
// every size; a null icon for an unknown resource. Made once per kind and theme name.
QIcon DocumentKindIcon(const TSchemeDescriptor &Kind);

}  // namespace corvina
