// SPDX-License-Identifier: MIT
// The database document kind: its descriptor and its start-up registration.
#pragma once

#include "model/scheme_descriptor.h"

namespace corvina {

// Describes the database document kind: files with the extension "cvn", the top knot
// "Corvina", the root TCorvinaRoot, and the sheet showing the root's content.
class TCorvinaSchemeDescriptor : public TSchemeDescriptor {
 public:
  QString Caption() const override;      // 4401 "Table"
  QString Description() const override;  // 4402, which the tables leave empty
  QString Extension() const override;
  QString RootKnotName() const override;
  TElement *MainElement(TScheme *Scheme) const override;
  int IconResource() const override;
  int Order() const override;
  const TElementClass *RootClass() const override;
};

// The one descriptor of the kind; registered by RegisterDatabaseUnits.
const TCorvinaSchemeDescriptor &CorvinaSchemeDescriptor();
// Registers the kind in the list of document kinds (later calls change nothing).
void RegisterCorvinaScheme();

}  // namespace corvina
