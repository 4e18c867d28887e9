// SPDX-License-Identifier: MIT
// The editor's start-up registration: one line per unit that registers palette items.
#include "editor/editor_units.h"

#include "editor/elements/comment_elements.h"
#include "editor/elements/data_elements.h"
#include "editor/elements/file_connection.h"
#include "editor/elements/name_field.h"
#include "editor/elements/path_elements.h"
#include "editor/elements/root.h"
#include "editor/elements/simple_elements.h"
#include "editor/elements/table_element.h"
#include "editor/elements/titled_elements.h"
#include "editor/textor/rich_attributes.h"
#include "model/names.h"

namespace corvina {

void RegisterEditorUnits() {
  RichTextPalette();
  TitledPalette();
  SimpleElementsPalette();
  NamingPalette();
  CommonElementsPalette();
  TablePalette();
  DataElementsPalette();
  PathElementsPalette();
  RegisterRootUnit();
  FileConnectionPaletteItem();
  // Titled elements store their expand button and description under these keys, beside
  // parts that may be named by the user.
  OwnerKnotKeys().Add(QStringLiteral("Expanded"));
  OwnerKnotKeys().Add(QStringLiteral("Description"));
}

}  // namespace corvina
