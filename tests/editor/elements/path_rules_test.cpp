// SPDX-License-Identifier: MIT
// Tests of the path rules: relative forms against a folder and resolving stored texts.
#include "editor/elements/path_rules.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

struct RelativeCase {
  const char *Target;
  const char *Base;
  const char *Expected;
};

TEST(PathRules, MakeRelativeWalksComponentsCaseSensitively) {
  const RelativeCase cases[] = {
      {"/home/u/docs/B.txt", "/home/u/docs/", "./B.txt"},
      {"/home/u/docs/sub/B.txt", "/home/u/docs/", "./sub/B.txt"},
      {"/home/u/other/B.txt", "/home/u/docs/", "../other/B.txt"},
      {"/home/u/docs/", "/home/u/docs/", "./"},
      {"/home/u/docs/sub/", "/home/u/docs/", "./sub/"},
      {"/home/u/", "/home/u/docs/x/", "../../"},
      {"/home/u/docs/sub", "/home/u/docs/", "./sub"},
      // A component that differs in case is another folder.
      {"/home/u/Docs/a.txt", "/home/u/docs/", "../Docs/a.txt"},
      // Spaces and letters beyond ASCII are parts of names.
      {"/home/u/docs/Mé fïle 名.txt", "/home/u/docs/", "./Mé fïle 名.txt"},
      // Nothing shared but the root: kept absolute, so that moving the document keeps it.
      {"/mnt/data/B.txt", "/home/u/docs/", "/mnt/data/B.txt"},
      {"/", "/home/u/docs/", "/"},
      // Foreign, relative or empty texts stay as they are.
      {"C:\\Docs\\B.txt", "/home/u/docs/", "C:\\Docs\\B.txt"},
      {"\\\\server\\share\\B.txt", "/home/u/docs/", "\\\\server\\share\\B.txt"},
      {"B.txt", "/home/u/docs/", "B.txt"},
      {"", "/home/u/docs/", ""},
      {"/home/u/docs/B.txt", "", "/home/u/docs/B.txt"},
  };
  for (const RelativeCase &c : cases) {
    SCOPED_TRACE(c.Target);
    EXPECT_EQ(MakeRelativePath(QString::fromUtf8(c.Target), QString::fromUtf8(c.Base)),
              QString::fromUtf8(c.Expected));
  }
}

TEST(PathRules, ExpandRelativeResolvesDotsWithoutClimbingAboveTheRoot) {
  const RelativeCase cases[] = {
      // {stored, base, expected}
      {"../other/B.txt", "/home/u/docs/sub/", "/home/u/docs/other/B.txt"},
      {"../../../../../B.txt", "/home/u/docs/", "/B.txt"},
      {"./", "/home/u/docs/", "/home/u/docs/"},
      {"sub/", "/home/u/docs/", "/home/u/docs/sub/"},
      {"a/./b/../c.txt", "/home/u/docs/", "/home/u/docs/a/c.txt"},
      {"Mé fïle.txt", "/home/u/docs/", "/home/u/docs/Mé fïle.txt"},
      // Relative texts written by another build with backslashes read the same.
      {"..\\Other\\B.txt", "/home/u/docs/", "/home/u/Other/B.txt"},
      {".\\Sub\\", "/home/u/docs/", "/home/u/docs/Sub/"},
      // Absolute and foreign texts are never joined to the folder.
      {"/abs/B.txt", "/home/u/docs/", "/abs/B.txt"},
      {"C:\\Docs\\B.txt", "/home/u/docs/", "C:\\Docs\\B.txt"},
      {"\\\\server\\share\\", "/home/u/docs/", "\\\\server\\share\\"},
      {"B.txt", "", "B.txt"},
      {"", "/home/u/docs/", ""},
  };
  for (const RelativeCase &c : cases) {
    SCOPED_TRACE(c.Target);
    EXPECT_EQ(ExpandRelativePath(QString::fromUtf8(c.Base), QString::fromUtf8(c.Target)),
              QString::fromUtf8(c.Expected));
  }
}

TEST(PathRules, RelativeFormsResolveBackToTheirTargets) {
  const char *bases[] = {"/home/u/docs/", "/home/u/docs/deep/er/", "/home/v/"};
  const char *targets[] = {"/home/u/docs/B.txt", "/home/u/docs/",      "/home/u/other/x y/",
                           "/home/u/B.txt",      "/home/u/docs/sub/c", "/var/log/x"};
  for (const char *base : bases)
    for (const char *target : targets) {
      SCOPED_TRACE(std::string(target) + " against " + base);
      const QString relative = MakeRelativePath(QString::fromUtf8(target), QString::fromUtf8(base));
      EXPECT_EQ(ExpandRelativePath(QString::fromUtf8(base), relative), QString::fromUtf8(target));
    }
}

TEST(PathRules, ForeignPathsAndDelimiters) {
  EXPECT_TRUE(IsForeignPath(QStringLiteral("C:\\x")));
  EXPECT_TRUE(IsForeignPath(QStringLiteral("d:")));
  EXPECT_TRUE(IsForeignPath(QStringLiteral("\\\\server")));
  EXPECT_FALSE(IsForeignPath(QStringLiteral("/home/u/a:b")));
  EXPECT_FALSE(IsForeignPath(QStringLiteral("a:b.txt")));
  EXPECT_EQ(WithTrailingDelimiter(QStringLiteral("/home/u")), QStringLiteral("/home/u/"));
  EXPECT_EQ(WithTrailingDelimiter(QStringLiteral("/home/u/")), QStringLiteral("/home/u/"));
  EXPECT_EQ(WithTrailingDelimiter(QStringLiteral("C:\\Docs")), QStringLiteral("C:\\Docs\\"));
  EXPECT_EQ(WithTrailingDelimiter(QString()), QString());
  EXPECT_EQ(FolderOfFile(QStringLiteral("/home/u/A.cvn")), QStringLiteral("/home/u/"));
  EXPECT_EQ(FolderOfFile(QStringLiteral("A.cvn")), QString());
}

}  // namespace
}  // namespace corvina
