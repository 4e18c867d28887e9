// SPDX-License-Identifier: MIT
// Document kind icons: the theme's icon of the file type, else the program's pictures.
#include "shell/kind_icon.h"

#include <map>
#include <utility>

#include "model/scheme_descriptor.h"

namespace corvina {

TKindIconNames KindIconNames(int IconResource) {
  switch (IconResource) {
    case 10:  // a database document
      return {QStringLiteral("application-x-corvina"), QStringLiteral("DOCICON")};
    default:
      return {};
  }
}

QIcon DocumentKindIcon(const TSchemeDescriptor &Kind) {
  // One icon per kind and theme: the theme may change while the program runs.
  static std::map<std::pair<const TSchemeDescriptor *, QString>, QIcon> cache;
  const auto key = std::make_pair(&Kind, QIcon::themeName());
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  const TKindIconNames names = KindIconNames(Kind.IconResource());
  QIcon icon;
  if (!names.ResourceBase.isEmpty()) {
    QIcon own;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
      own.addFile(QStringLiteral(":/icons/%1_%2.png").arg(names.ResourceBase).arg(size),
                  QSize(size, size));
    icon = QIcon::fromTheme(names.ThemeName, own);
  }
  cache.emplace(key, icon);
  return icon;
}

}  // namespace corvina
