// SPDX-License-Identifier: MIT
// Database documents in the document fuzz target: the database's kinds registered and the
// check of any input loaded as a database document. Shared by the fuzz target and the
// database's replay of the document corpus.
#pragma once

#include <QRegularExpression>
#include <string>

#include "database/corvina_root.h"
#include "database/field_definition_units.h"
#include "document_oracle.h"

namespace corvina::testing {

// Registers the database's kinds, palette and document kind (once).
inline void RegisterDatabaseKindsForFuzzing() { RegisterDatabaseUnits(); }

// What must hold for any text loaded as a database document: as for every document
// (CheckDocumentInput), with the database root, its structure, its content and its records.
// One difference: records build their fields anew after reading an undo snapshot, so the
// fields' identifiers differ from one round to the next; until records keep them, the
// snapshot's identifiers are left out of the comparison (documents store none).
inline std::string CheckDatabaseInput(const QByteArray &Bytes) {
  static const QRegularExpression ids(QStringLiteral(" ID=\"-?[0-9]+\""));
  for (uint8_t mode : {fmDocument, fmUndo}) {
    const std::string what = mode == fmUndo ? "database snapshot: " : "database document: ";
    const TElementClass *root = &TCorvinaRoot::StaticClass();
    const TLoadedAndSaved first = LoadAndSave(Bytes, mode, root);
    if (first.Raised) continue;
    const TLoadedAndSaved second = LoadAndSave(first.Saved.toUtf8(), mode, root);
    if (first.Corrupt) continue;
    if (second.Corrupt)
      return what + "a saved text reads as corrupt:\n" + first.Saved.toStdString();
    if (second.Raised) return what + "a saved text does not load:\n" + first.Saved.toStdString();
    QString a = first.Saved, b = second.Saved;
    if (mode == fmUndo) {
      a.replace(ids, QStringLiteral(" ID=\"\""));
      b.replace(ids, QStringLiteral(" ID=\"\""));
    }
    if (a != b)
      return what + "a saved text loads and saves to another text:\n" + first.Saved.toStdString() +
             "\n---\n" + second.Saved.toStdString();
  }
  return {};
}

}  // namespace corvina::testing
