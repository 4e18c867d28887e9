// SPDX-License-Identifier: MIT
// Start-up registration of the field definitions: their class group, images and palette.
#pragma once

#include "model/palette.h"

namespace corvina {

// Texts of the definitions' titles and boxes.
enum : int {
  kStrLabelCaption = 7100,           // "caption"
  kStrBoxNeedValue = 7101,           // "need value"
  kStrBoxUseInSearch = 7102,         // "use in search"
  kStrLabelDefaultValue = 7103,      // "default value"
  kStrLabelPredefinedValues = 7104,  // "predefined values"
  kStrLabelMask = 7105,              // "mask"
  kStrBoxInitByNow = 7106,           // "init by now"
};

// The index of the field-definition class group in ClassesGroups(): the kinds that the
// structure text, the two columns and the collapsable zone accept. Made (and filled) on
// first use, in the order text, number, boolean, memo, image, date and time, file name,
// path, break, line, two columns, collapsable zone.
int FieldDefinitionsGroup();

// Indexes in the shared image lists of the images of the three field-definition strips.
int FieldKindImage(int Offset);   // CharImages(): "unMetaElementsCharImages"
int FieldSmallImage(int Offset);  // SmallImages(): "unMetaElementsSmallImages"
int FieldLargeImage(int Offset);  // LargeImages(): "unMetaElementsLargeImages"

// The palette items that insert definitions.
struct TFieldDefinitionsPalette {
  TPaletteGroup *InsertField;  // 6800 "Insert Field", order 1100
  TElementPaletteItem *Text, *Number, *Boolean, *Memo, *Image, *DateTime, *FileName, *Path;
  // In the framework's "Insert" group.
  TElementPaletteItem *Break, *Line, *TwoColumns, *CollapsableZone;
};
// Registers the group, the images and the items on first use (part of start-up
// registration).
const TFieldDefinitionsPalette &FieldDefinitionsPalette();

// The database layer's start-up registration; later calls change nothing.
void RegisterDatabaseUnits();

}  // namespace corvina
