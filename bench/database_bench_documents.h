// SPDX-License-Identifier: MIT
// Generated database documents for the database benchmarks: simple records of five fields,
// and the units that load them.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "database/field_definition_units.h"
#include "editor/editor_hooks.h"
#include "editor/editor_units.h"

namespace corvina::bench {

// The editor's hooks and the element kinds of the editor and the database, installed once per
// benchmark program before a database document is loaded.
inline void EnsureDatabaseUnits() {
  static const bool done = [] {
    InstallEditorHooks();
    RegisterEditorUnits();
    RegisterDatabaseUnits();
    return true;
  }();
  (void)done;
}

// The stored text of a database document whose structure has five fields (a text "Title", a
// number "Pages", a boolean "Read", a date "Bought" and a memo "Notes") and whose content
// holds Records records, one to a paragraph, every field with a value: the memo a line of
// text, every other record's box ticked. Written as the program writes documents (tabs,
// CR LF), so that saving the loaded document gives the same text.
inline QString DatabaseDocumentText(int Records) {
  QString text;
  text.reserve(200 + Records * 260);
  text += QStringLiteral(
      "<Corvina FormatVersion=\"1.1\">\r\n"
      "\t<Meta>\r\n"
      "\t\t<TextField>\r\n\t\t\t<Name Value=\"Title\"/>\r\n\t\t</TextField>\r\n\t\t<Br/>\r\n"
      "\t\t<NumberField>\r\n\t\t\t<Name Value=\"Pages\"/>\r\n\t\t</NumberField>\r\n\t\t<Br/>\r\n"
      "\t\t<BooleanField>\r\n\t\t\t<Name Value=\"Read\"/>\r\n\t\t</BooleanField>\r\n\t\t<Br/>\r\n"
      "\t\t<DateTimeField>\r\n\t\t\t<Name Value=\"Bought\"/>\r\n"
      "\t\t\t<Mask Value=\"yyyy.mm.dd\"/>\r\n\t\t</DateTimeField>\r\n\t\t<Br/>\r\n"
      "\t\t<MemoField>\r\n\t\t\t<Name Value=\"Notes\"/>\r\n\t\t</MemoField>\r\n"
      "\t</Meta>\r\n"
      "\t<Content>\r\n");
  for (int i = 0; i < Records; ++i) {
    if (i > 0) text += QStringLiteral("\t\t<Br/>\r\n");
    text += QStringLiteral("\t\t<Record>\r\n");
    text += QStringLiteral("\t\t\t<Title Value=\"Book number %1\"/>\r\n").arg(i + 1);
    text += QStringLiteral("\t\t\t<Pages Value=\"%1\"/>\r\n").arg(100 + i % 900);
    if (i % 2 == 0) text += QStringLiteral("\t\t\t<Read Value=\"1\"/>\r\n");
    text += QStringLiteral("\t\t\t<Bought Value=\"20%1.%2.%3\"/>\r\n")
                .arg(10 + i % 15)
                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    text += QStringLiteral(
                "\t\t\t<Notes>\r\n\t\t\t\t<Chars Value=\"A line of notes about book %1\"/>\r\n"
                "\t\t\t</Notes>\r\n")
                .arg(i + 1);
    text += QStringLiteral("\t\t</Record>\r\n");
  }
  text += QStringLiteral("\t</Content>\r\n</Corvina>\r\n");
  return text;
}

// The generated document of Records records as a file in a private temporary folder (with the
// byte-order mark, as documents are written); kept for the life of the object.
class TDatabaseDocumentFile {
 public:
  explicit TDatabaseDocumentFile(int Records) {
    m_path = m_dir.filePath(QStringLiteral("records%1.cvn").arg(Records));
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly))
      file.write(QByteArray("\xEF\xBB\xBF") + DatabaseDocumentText(Records).toUtf8());
  }
  const QString &Path() const { return m_path; }

 private:
  QTemporaryDir m_dir;
  QString m_path;
};

}  // namespace corvina::bench
