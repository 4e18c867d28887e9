// SPDX-License-Identifier: MIT
// Database documents in the document fuzz target: the database's kinds registered and the
// check of any input loaded as a database document. Shared by the fuzz target and the
// database's replay of the document corpus.
#pragma once

#include <string>

#include "database/corvina_root.h"
#include "database/field_definition_units.h"
#include "document_oracle.h"

namespace corvina::testing {

// Registers the database's kinds, palette and document kind (once).
inline void RegisterDatabaseKindsForFuzzing() { RegisterDatabaseUnits(); }

// What must hold for any text loaded as a database document: as for every document, with
// the database root, its structure, its content and its records.
inline std::string CheckDatabaseInput(const QByteArray &Bytes) {
  const std::string failure = CheckDocumentInput(Bytes, &TCorvinaRoot::StaticClass());
  return failure.empty() ? failure : "database " + failure;
}

}  // namespace corvina::testing
