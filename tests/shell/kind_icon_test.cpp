// SPDX-License-Identifier: MIT
// Document kind icons: the icon theme's picture of the file type, else the program's own.
#include "shell/kind_icon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "database/corvina_scheme.h"

namespace corvina {
namespace {

// A theme of one folder holding one icon, in a colour of its own.
class KindIcon : public testing::Test {
 protected:
  KindIcon() {
    QDir root(dir.path());
    root.mkpath(QStringLiteral("testtheme/16x16/mimetypes"));
    QFile index(root.filePath(QStringLiteral("testtheme/index.theme")));
    EXPECT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=Test\nDirectories=16x16/mimetypes\n\n"
        "[16x16/mimetypes]\nSize=16\nContext=MimeTypes\nType=Fixed\n");
    index.close();
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 30, 160));
    EXPECT_TRUE(picture.save(
        root.filePath(QStringLiteral("testtheme/16x16/mimetypes/application-x-corvina.png"))));
    QIcon::setThemeSearchPaths(QStringList{dir.path()} + savedPaths);
  }
  ~KindIcon() override {
    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setThemeName(savedTheme);
  }
  static QImage Picture(const QIcon &Icon) {
    return Icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
  }

  QTemporaryDir dir;
  const QStringList savedPaths = QIcon::themeSearchPaths();
  const QString savedTheme = QIcon::themeName();
};

TEST_F(KindIcon, TheThemesIconOfTheFileTypeElseTheProgramsOwn) {
  const TSchemeDescriptor &kind = CorvinaSchemeDescriptor();
  QIcon::setThemeName(QStringLiteral("testtheme"));
  const QIcon themed = DocumentKindIcon(kind);
  ASSERT_FALSE(themed.isNull());
  EXPECT_EQ(Picture(themed).pixel(8, 8), qRgb(200, 30, 160));
  // A theme without the icon: the program's pictures, in every size.
  QIcon::setThemeName(QStringLiteral("no-such-theme"));
  const QIcon own = DocumentKindIcon(kind);
  ASSERT_FALSE(own.isNull());
  EXPECT_EQ(
      Picture(own),
      QImage(QStringLiteral(":/icons/DOCICON_16.png")).convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(own.pixmap(QSize(48, 48)).size(), QSize(48, 48));
}

}  // namespace
}  // namespace corvina
