// SPDX-License-Identifier: MIT
// Icons of folders and files: the icon theme's icon for the MIME type, the program's own else.
#include "editor/elements/path_icons.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>

#include "model/palette.h"
#include "model/scheme_images.h"

namespace corvina {

namespace {

const QString kOwnIcons = QStringLiteral("diPathElementsCharImages");

// The theme icon drawn into an image of the list's size on a transparent background; -1
// when the theme has none.
int AddThemeIcon(const QString &Name, const QString &Generic) {
  QIcon icon = QIcon::fromTheme(Name);
  if (icon.isNull() && !Generic.isEmpty()) icon = QIcon::fromTheme(Generic);
  if (icon.isNull()) return -1;
  TSchemeImages &list = CharImages();
  const QSize size(list.Width(), list.Height());
  const QPixmap pixmap = icon.pixmap(size);
  if (pixmap.isNull()) return -1;
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRect(QPoint(), size), pixmap);
  painter.end();
  return list.Add(image);
}

int OwnIcon(int Offset) {
  try {
    return StripImage(CharImages(), kOwnIcons, Offset);
  } catch (...) {
    return -1;
  }
}

}  // namespace

int FolderIconIndex(const QString &) {
  static int index = -1;
  if (index < 0) index = AddThemeIcon(QStringLiteral("folder"), QString());
  if (index < 0) index = OwnIcon(0);
  return index;
}

int FileIconIndex(const QString &FileName) {
  static QHash<QString, int> byType;
  const QMimeType type = QMimeDatabase().mimeTypeForFile(FileName);
  const QString key = type.isValid() ? type.name() : QString();
  if (auto found = byType.constFind(key); found != byType.constEnd()) return *found;
  int index = type.isValid() ? AddThemeIcon(type.iconName(), type.genericIconName()) : -1;
  if (index < 0) index = OwnIcon(1);
  if (index >= 0) byType.insert(key, index);
  return index;
}

}  // namespace corvina
