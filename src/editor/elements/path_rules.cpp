// SPDX-License-Identifier: MIT
// Relative forms of paths against a folder and resolving stored relative texts.
#include "editor/elements/path_rules.h"

#include <QStringList>

namespace corvina {

namespace {

QStringList Components(const QString &Path) { return Path.split(u'/', Qt::SkipEmptyParts); }

}  // namespace

bool IsForeignPath(const QString &Path) {
  // A drive: "C:", "C:\..." or "C:/..."; "a:b.txt" is a Linux name.
  if (Path.size() >= 2 && Path[1] == u':' && Path[0].isLetter() && Path[0].unicode() < 128 &&
      (Path.size() == 2 || Path[2] == u'\\' || Path[2] == u'/'))
    return true;
  return Path.startsWith(u'\\');
}

bool IsAbsolutePath(const QString &Path) { return Path.startsWith(u'/'); }

bool EndsWithDelimiter(const QString &Path) {
  return Path.endsWith(u'/') || (IsForeignPath(Path) && Path.endsWith(u'\\'));
}

QString WithTrailingDelimiter(const QString &Path) {
  if (Path.isEmpty() || EndsWithDelimiter(Path)) return Path;
  return Path + (IsForeignPath(Path) ? u'\\' : u'/');
}

QString FolderOfFile(const QString &FileName) {
  const qsizetype slash = FileName.lastIndexOf(u'/');
  return slash < 0 ? QString() : FileName.left(slash + 1);
}

QString MakeRelativePath(const QString &Target, const QString &Base) {
  if (Target.isEmpty() || Base.isEmpty()) return Target;
  if (!IsAbsolutePath(Target) || !IsAbsolutePath(Base)) return Target;
  const QStringList target = Components(Target);
  const QStringList base = Components(Base);
  qsizetype common = 0;
  while (common < target.size() && common < base.size() && target[common] == base[common]) ++common;
  if (common == 0) return Target;
  QString result;
  if (common == base.size())
    result = QStringLiteral("./");
  else
    result = QStringLiteral("../").repeated(base.size() - common);
  for (qsizetype i = common; i < target.size(); ++i) result += target[i] + u'/';
  if (!Target.endsWith(u'/')) result.chop(1);
  return result;
}

QString ExpandRelativePath(const QString &Base, const QString &Stored) {
  if (Base.isEmpty() || Stored.isEmpty()) return Stored;
  if (IsAbsolutePath(Stored) || IsForeignPath(Stored) || !IsAbsolutePath(Base)) return Stored;
  // A relative text has no name with a backslash worth keeping over the texts of another
  // build, whose delimiter it is.
  QString stored = Stored;
  stored.replace(u'\\', u'/');
  QStringList result = Components(Base);
  for (const QString &part : Components(stored)) {
    if (part == u".") continue;
    if (part == u"..") {
      if (!result.isEmpty()) result.removeLast();
      continue;
    }
    result.append(part);
  }
  QString path = u'/' + result.join(u'/');
  if (stored.endsWith(u'/') && !path.endsWith(u'/')) path += u'/';
  return path;
}

}  // namespace corvina
