// SPDX-License-Identifier: MIT
// The groups and items the program registers in its palette at start-up, as the tests expect them.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "foundation/localization.h"
#include "model/palette.h"
#include "model/scheme_images.h"

namespace corvina::test {

// A top-level group and the unit that registers it.
struct TExpectedGroup {
  // String id of the group's caption. ExpectPaletteGroups matches top-level groups to rows by this
  // id, and FindPaletteGroup looks a group up by it.
  int Caption;
  // Caption expected while English is the current language; it also names the row in failure
  // messages.
  const char *English;
  // Order value the group must report. Siblings stand in descending order, so 2000 ("Format")
  // stands before 100 ("Additional").
  int Order;
  // One of the kUnit names. A row is checked only when the test's unit list contains this name.
  const char *Unit;
};

// An item: its top-level group, the item that holds it (0: the group itself), caption, hint,
// flags as they end up, image (the strip and the position in it; no strip: no image), order,
// shortcut, radio group, for an element item the inserted class, and the unit that registers
// it.
struct TExpectedItem {
  // Caption id of the top-level group holding the item. MatchesRow compares it with the CaptionId
  // of the group found above the item.
  int Group;
  // Caption id of the item holding this one, or 0 when the group holds it directly. For example,
  // 2325 makes "File Connection" a child of the "Other" item in group 2323.
  int ParentItem;
  int Caption;
  const char *English;
  // Hint string id. In English only its presence is checked; in the other language its text must
  // equal the localized string.
  int Hint;
  // Compared with the item's Flags() as a whole. The pfLargeImage bit decides whether the image
  // must be in the large or the small list.
  uint16_t Flags;
  // Strip name handed as Latin-1 text to TSchemeImages::AddImages by StripTile. nullptr requires
  // both image indices to be -1 and the item to be no TSchemePaletteItem.
  const char *Strip;
  // Position within the strip; StripTile adds it to the index AddImages returns.
  int Offset;
  // Part of an item's identity. The two "Series" rows share group, caption and unit, and only
  // their orders 20 and 10 tell them apart.
  int Order;
  // Expected Shortcut() text, read as Latin-1; "" for an item without a shortcut.
  const char *Shortcut;
  // Expected State() of the item: 0 outside a radio group, otherwise the number of the group, as
  // in 1 and 2 for "Show" and "Store".
  int Radio;
  // Class name the element item inserts, compared with ElementClass()->ClassName(). nullptr
  // requires the item not to be a TElementPaletteItem.
  const char *Class;
  // Registering unit; rows of units absent from the test's list are ignored.
  const char *Unit;
};

// The units that register palette rows. A test checks the rows of the units whose
// registration its program has run (the framework's runs with the palette itself).
inline constexpr const char *kUnitFramework = "framework";
// IsOfUnits compares unit names with strcmp, so a row's unit matches by its text, not by the
// pointer.
inline constexpr const char *kUnitRichText = "rich text attributes";
inline constexpr const char *kUnitSorting = "sorting";
inline constexpr const char *kUnitExport = "export";
inline constexpr const char *kUnitDataElements = "data elements";
inline constexpr const char *kUnitCommonElements = "common elements";
inline constexpr const char *kUnitNaming = "named elements";
// The file connection joins the named elements' unit with the path elements it is made of.
inline constexpr const char *kUnitFileConnection = "file connection";
inline constexpr const char *kUnitFieldDefinitions = "field definitions";
inline constexpr const char *kUnitTitled = "titled elements";
inline constexpr const char *kUnitSimpleElements = "simple elements";
inline constexpr const char *kUnitPathElements = "path elements";
inline constexpr const char *kUnitRecords = "records";
inline constexpr const char *kUnitTables = "tables";
inline constexpr const char *kUnitImport = "import";
inline constexpr const char *kUnitDatabase = "database";
inline constexpr const char *kUnitStructure = "structure change";

// clang-format off
inline constexpr TExpectedGroup kExpectedGroups[] = {
    {2404, "Format", 2000, kUnitRichText},
    {4406, "Sort", 1900, kUnitSorting},
    {4407, "Export", 1800, kUnitExport},
    {2780, "Edit", 1500, kUnitDataElements},
    {2825, "Signs", 1500, kUnitCommonElements},
    {2900, "Visibility", 1200, kUnitNaming},
    {6800, "Insert Field", 1100, kUnitFieldDefinitions},
    {2320, "Actions", 1000, kUnitFramework},
    {2321, "Options", 800, kUnitFramework},
    {2322, "Insert", 700, kUnitFramework},
    {4470, "Import", 400, kUnitImport},
    {2324, "State", 150, kUnitFramework},
    {4403, "Table", 120, kUnitDatabase},
    {2323, "Additional", 100, kUnitFramework},
    {2788, "Format", 100, kUnitDataElements},
};
// clang-format on

inline constexpr const char *kStripSmall = "diClassesSmallImages";
// StripTile passes these names as text to AddImages. Some rows spell a strip name inline instead
// of using a constant.
inline constexpr const char *kStripLarge = "diClassesLargeImages";
inline constexpr const char *kStripApp = "unAppLargeImages";
inline constexpr const char *kStripData = "diDataElementLargeImages";
inline constexpr const char *kStripSigns = "diCommonElementsSmallImages";
inline constexpr const char *kStripMetaLarge = "unMetaElementsLargeImages";
inline constexpr const char *kStripMetaSmall = "unMetaElementsSmallImages";
inline constexpr const char *kStripPathLarge = "diPathElementsLargeImages";
inline constexpr const char *kStripPathSmall = "diPathElementsSmallImages";
inline constexpr const char *kStripTable = "diTableElementLargeImages";
inline constexpr const char *kStripTitled = "diTitledLargeImages";

// clang-format off
inline constexpr TExpectedItem kExpectedItems[] = {
    // group, parent, caption, English, hint, flags, strip, +, order, key, radio, class, unit
    {2404, 0, 2405, "Bold", 2406, 0x240, kStripSmall, 0, 40, "", 0, nullptr, kUnitRichText},
    {2404, 0, 2407, "Italic", 2408, 0x240, kStripSmall, 0, 30, "", 0, nullptr, kUnitRichText},
    {2404, 0, 2409, "Underline", 2410, 0x240, kStripSmall, 0, 20, "", 0, nullptr, kUnitRichText},

    {4406, 0, 4411, "Sort", 4412, 0x140, kStripApp, 4, 490, "", 0, nullptr, kUnitSorting},
    {4406, 0, 4413, "Custom", 4414, 0x2140, kStripApp, 5, 480, "", 0, nullptr, kUnitSorting},

    {4407, 0, 4416, "To CSV", 4417, 0x110, kStripApp, 1, 210, "", 0, nullptr, kUnitExport},
    {4407, 0, 4418, "To HTML", 4419, 0x110, kStripApp, 1, 200, "", 0, nullptr, kUnitExport},
    {4407, 0, 4420, "To CVN", 4421, 0x110, kStripApp, 1, 190, "", 0, nullptr, kUnitExport},

    {2780, 0, 2781, "Edit", 2782, 0x6152, kStripData, 0, 100, "", 0, nullptr, kUnitDataElements},
    {2780, 0, 2784, "Apply", 2785, 0x142, kStripData, 1, 60, "", 0, nullptr, kUnitDataElements},
    {2780, 0, 2786, "Cancel", 2787, 0x142, kStripData, 2, 30, "", 0, nullptr, kUnitDataElements},

    {2825, 0, 2828, "Information", 2829, 0x1042, kStripSigns, 3, 40, "", 0, "TElement_Information", kUnitCommonElements},
    {2825, 0, 2830, "Question", 2831, 0x1042, kStripSigns, 4, 35, "", 0, "TElement_Question", kUnitCommonElements},
    {2825, 0, 2826, "Star", 2827, 0x1042, kStripSigns, 2, 32, "", 0, "TElement_Star", kUnitCommonElements},
    {2825, 0, 2832, "Important", 2833, 0x1042, kStripSigns, 5, 30, "", 0, "TElement_Important", kUnitCommonElements},
    {2825, 0, 2834, "Stop", 2835, 0x1042, kStripSigns, 7, 20, "", 0, "TElement_Stop", kUnitCommonElements},
    {2825, 0, 2836, "Ready", 2837, 0x1042, kStripSigns, 6, 10, "", 0, "TElement_Ready", kUnitCommonElements},

    {2900, 0, 2903, "Public", 2904, 0x540, "diBaseElementsLargeImages", 1, 20, "", 1, nullptr, kUnitNaming},
    {2900, 0, 2901, "Private", 2902, 0x540, "diBaseElementsLargeImages", 0, 10, "", 1, nullptr, kUnitNaming},

    {6800, 0, 6807, "Text", 6808, 0x142, kStripMetaLarge, 1, 90, "", 0, "TElement_TextField", kUnitFieldDefinitions},
    {6800, 0, 6811, "Number", 6812, 0x142, kStripMetaLarge, 3, 80, "", 0, "TElement_NumberField", kUnitFieldDefinitions},
    {6800, 0, 6809, "Boolean", 6810, 0x142, kStripMetaLarge, 2, 70, "", 0, "TElement_BooleanField", kUnitFieldDefinitions},
    {6800, 0, 6815, "Memo", 6816, 0x142, kStripMetaLarge, 6, 60, "", 0, "TElement_MemoField", kUnitFieldDefinitions},
    {6800, 0, 6813, "Image", 6814, 0x142, kStripMetaLarge, 0, 50, "", 0, "TElement_ImageField", kUnitFieldDefinitions},
    {6800, 0, 6817, "Date and Time", 6818, 0x42, kStripMetaSmall, 4, 40, "", 0, "TElement_DateTimeField", kUnitFieldDefinitions},
    {6800, 0, 6821, "File Name", 6822, 0x42, kStripMetaSmall, 2, 30, "", 0, "TElement_FileNameField", kUnitFieldDefinitions},
    {6800, 0, 6823, "Path", 6824, 0x42, kStripMetaSmall, 3, 20, "", 0, "TElement_PathField", kUnitFieldDefinitions},

    {2320, 0, 2731, "Autoname", 2732, 0x140, "diNamingElementsLargeImages", 0, 100, "", 0, nullptr, kUnitNaming},
    {2320, 0, 2490, "Description", 2491, 0x144, kStripTitled, 1, 30, "M", 0, nullptr, kUnitTitled},
    {2320, 0, 2602, "Choose Color", 2603, 0x150, "diSimpleElementsLargeImages", 0, 0, "", 0, nullptr, kUnitSimpleElements},
    {2320, 0, 2802, "Load from File", 2803, 0x152, kStripData, 4, 40, "", 0, nullptr, kUnitDataElements},
    {2320, 0, 2804, "Save to File", 2805, 0x112, kStripData, 5, 30, "", 0, nullptr, kUnitDataElements},
    {2320, 0, 2691, "Open", 2692, 0x110, kStripPathLarge, 3, 180, "", 0, nullptr, kUnitPathElements},
    {2320, 0, 2698, "Open", 2699, 0x110, kStripPathLarge, 3, 180, "", 0, nullptr, kUnitPathElements},
    {2320, 0, 2696, "Location", 2697, 0x112, kStripPathLarge, 2, 150, "", 0, nullptr, kUnitPathElements},
    {2320, 0, 2688, "Choose", 2689, 0x152, kStripPathLarge, 0, 100, "", 0, nullptr, kUnitPathElements},
    {2320, 0, 2694, "Choose", 2695, 0x152, kStripPathLarge, 1, 100, "", 0, nullptr, kUnitPathElements},

    {2321, 0, 2680, "Show Absolute", 2681, 0xC40, kStripPathSmall, 3, 70, "", 1, nullptr, kUnitPathElements},
    {2321, 0, 2682, "Show Relative", 2683, 0x440, kStripPathSmall, 2, 65, "", 1, nullptr, kUnitPathElements},
    {2321, 0, 2684, "Store Absolute", 2685, 0xC40, kStripPathSmall, 3, 60, "", 2, nullptr, kUnitPathElements},
    {2321, 0, 2686, "Store Relative", 2687, 0x440, kStripPathSmall, 2, 55, "", 2, nullptr, kUnitPathElements},

    {2322, 0, 4408, "Record", 4409, 0x142, kStripApp, 0, 1000, "", 0, "TElement_Record", kUnitRecords},
    {2322, 0, 2482, "Table", 2483, 0x142, kStripTable, 2, 110, "", 0, "TElement_Table", kUnitTables},
    {2322, 0, 2812, "Image", 2813, 0x142, kStripData, 7, 100, "", 0, "TElement_Image", kUnitDataElements},
    {2322, 0, 4422, "Duplicate", 4423, 0x140, kStripApp, 2, 100, "", 0, nullptr, kUnitRecords},
    {2322, 0, 2480, "Series", 2481, 0x140, kStripTable, 0, 20, "", 0, nullptr, kUnitTables},
    {2322, 0, 2480, "Series", 2481, 0x140, kStripTable, 1, 10, "", 0, nullptr, kUnitTables},
    {2322, 0, 6825, "Break", 6826, 0x1042, kStripMetaSmall, 0, 40, "", 0, "TElement_Break", kUnitFieldDefinitions},
    {2322, 0, 6827, "Line", 6828, 0x1042, kStripMetaSmall, 1, 30, "", 0, "TElement_Line", kUnitFieldDefinitions},
    {2322, 0, 6829, "Two Columns", 6830, 0x1842, kStripMetaSmall, 6, 20, "", 0, "TElement_TwoColumns", kUnitFieldDefinitions},
    {2322, 0, 6831, "Collapsable Zone", 6832, 0x1042, kStripMetaSmall, 5, 10, "", 0, "TElement_CollapsableZone", kUnitFieldDefinitions},
    {2322, 0, 2325, "Other", 2326, 0x3100, nullptr, 0, 10, "", 0, nullptr, kUnitFramework},

    {4470, 0, 4440, "From CSV", 4441, 0x150, "coImportLargeImages", 0, 100, "", 0, nullptr, kUnitImport},

    {2324, 0, 2492, "Collapsed", 2493, 0x300, kStripTitled, 0, 20, "E", 0, nullptr, kUnitTitled},
    {2324, 0, 2335, "Disabled", 2336, 0x341, kStripLarge, 1, 10, "D", 0, nullptr, kUnitFramework},

    {4403, 0, 4404, "Structure", 4405, 0x150, kStripApp, 3, 0, "", 0, nullptr, kUnitStructure},

    {2323, 0, 2820, "Comment", 2821, 0x42, kStripSigns, 0, 1000, "", 0, "TElement_Comment", kUnitCommonElements},
    {2323, 0, 2822, "Logic Frame", 2823, 0xC2, kStripSigns, 1, 900, "L", 0, "TElement_LogicFrame", kUnitCommonElements},
    {2323, 0, 2325, "Other", 2326, 0x3100, nullptr, 0, 10, "", 0, nullptr, kUnitFramework},
    {2323, 2325, 4324, "File Connection", 4325, 0x42, "coStdRootsSmallImages", 0, 100, "", 0, "TElement_FileConnection", kUnitFileConnection},
    {2323, 2325, 2701, "File Name", 2702, 0x842, kStripPathSmall, 4, 90, "", 0, "TElement_FileName", kUnitPathElements},
    {2323, 2325, 2704, "Folder", 2705, 0x42, kStripPathSmall, 5, 80, "", 0, "TElement_Path", kUnitPathElements},

    {2788, 0, 2792, "PNG", 2798, 0x540, kStripData, 3, 90, "", 1, nullptr, kUnitDataElements},
    {2788, 0, 2794, "JPEG", 2800, 0x540, kStripData, 3, 85, "", 1, nullptr, kUnitDataElements},
    {2788, 0, 2793, "GIF", 2799, 0x540, kStripData, 3, 82, "", 1, nullptr, kUnitDataElements},
    {2788, 0, 2789, "BMP", 2795, 0x540, kStripData, 3, 80, "", 1, nullptr, kUnitDataElements},
    {2788, 0, 2790, "ICO", 2796, 0x540, kStripData, 3, 70, "", 1, nullptr, kUnitDataElements},
    {2788, 0, 2791, "CUR", 2797, 0x540, kStripData, 3, 60, "", 1, nullptr, kUnitDataElements},
};
// clang-format on

// --- Checking the global palette against the table ---
//
// Units: the units whose registration the test program has run. Every group and item of
// those units must be in the palette exactly as the table says, and the palette must hold
// nothing else.
using TPaletteUnits = std::initializer_list<const char *>;

// Linear strcmp scan. An empty Units list matches nothing, so no group or item of the table is
// expected then.
inline bool IsOfUnits(const char *Unit, TPaletteUnits Units) {
  return std::any_of(Units.begin(), Units.end(),
                     [&](const char *u) { return std::strcmp(u, Unit) == 0; });
}

// Searches only the direct children of the global palette and returns nullptr when no group has
// the caption id.
inline TPaletteGroup *FindPaletteGroup(int Caption) {
  for (TNode *n = Palette().FirstSub(); n; n = n->Next()) {
    auto *group = dynamic_cast<TPaletteGroup *>(n);
    if (group && group->CaptionId() == Caption) return group;
  }
  return nullptr;
}

// An item is known by its group, the item holding it, its caption and its order.
inline bool MatchesRow(const TPaletteItem *Item, const TExpectedItem &Row) {
  // The group is normally the item's direct parent. With a parent item the search climbs one more
  // level, as in "File Name": item parent 2325, then group 2323.
  const TNode *groupNode = Item->Parent();
  if (Row.ParentItem) {
    // A parent that is not a palette item, or an item with another caption id, makes the row fail
    // to match.
    auto *parentItem = dynamic_cast<const TPaletteItem *>(Item->Parent());
    if (!parentItem || parentItem->CaptionId() != Row.ParentItem) return false;
    groupNode = parentItem->Parent();
  }
  auto *group = dynamic_cast<const TPaletteGroup *>(groupNode);
  // Requiring the global palette as parent keeps a group nested deeper, or one in another palette,
  // from matching a top-level row.
  return group && group->Parent() == &Palette() && group->CaptionId() == Row.Group &&
         Item->CaptionId() == Row.Caption && Item->Order() == Row.Order;
}

// This vector is the set of items every check walks and compares with the table.
inline std::vector<TPaletteItem *> AllPaletteItems() {
  std::vector<TPaletteItem *> items;
  Palette().CollectSubs(items, true);
  return items;
}

// Tries every row of the listed units. It returns the matching row, or nullptr if none matches.
inline const TExpectedItem *RowOf(const TPaletteItem *Item, TPaletteUnits Units) {
  const TExpectedItem *found = nullptr;
  for (const TExpectedItem &row : kExpectedItems) {
    if (!IsOfUnits(row.Unit, Units) || !MatchesRow(Item, row)) continue;
    // Two matching rows record a failure, and the later row is returned. The identity fields
    // (group, parent, caption, order) must therefore be unique within the chosen units.
    EXPECT_EQ(found, nullptr) << "two rows of the table name one item: " << row.English;
    found = &row;
  }
  return found;
}

// The image a strip holds at Offset, cut by a list of its own.
inline QImage StripTile(const char *Strip, int Offset, int Size) {
  // A separate list of Size×Size images cuts the strip at the same size as the shared list, so the
  // two images can be compared pixel by pixel.
  TSchemeImages fresh(Size, Size);
  return fresh.Image(fresh.AddImages(QString::fromLatin1(Strip)) + Offset);
}

inline void ExpectPaletteGroups(TPaletteUnits Units) {
  // Caption ids of every top-level group seen, kept to count duplicates in the second pass.
  std::vector<int> seen;
  for (TNode *n = Palette().FirstSub(); n; n = n->Next()) {
    auto *group = dynamic_cast<TPaletteGroup *>(n);
    // ASSERT_NE returns from this function, so a non-group node at the top ends the whole check.
    ASSERT_NE(group, nullptr) << "only groups stand at the top";
    seen.push_back(group->CaptionId());
    const TExpectedGroup *row = nullptr;
    // Two rows with one caption would keep the later one. The two "Format" rows differ by caption
    // (2404 and 2788), so each group finds its own row.
    for (const TExpectedGroup &g : kExpectedGroups)
      if (IsOfUnits(g.Unit, Units) && g.Caption == group->CaptionId()) row = &g;
    ASSERT_NE(row, nullptr) << "unexpected group " << group->CaptionId();
    EXPECT_EQ(group->Order(), row->Order) << row->English;
  }
  // Second pass: each expected group of the units must appear exactly once. A count of 0 means
  // missing, and 2 means registered twice.
  for (const TExpectedGroup &g : kExpectedGroups)
    if (IsOfUnits(g.Unit, Units)) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), g.Caption), 1) << g.English;
    }
}

// Every item of the units is in the palette once, and the palette holds no other item.
inline void ExpectPaletteItemsPresent(TPaletteUnits Units) {
  // The row each palette item matched, stored as a pointer, so two items matching the same row
  // count twice below.
  std::vector<const TExpectedItem *> rows;
  for (TPaletteItem *item : AllPaletteItems()) {
    const TExpectedItem *row = RowOf(item, Units);
    ASSERT_NE(row, nullptr) << "unexpected item " << item->CaptionId() << " order "
                            << item->Order();
    rows.push_back(row);
  }
  // A row matched by no item counts 0 and fails, which catches items the units should have
  // registered but did not.
  for (const TExpectedItem &row : kExpectedItems)
    if (IsOfUnits(row.Unit, Units)) {
      EXPECT_EQ(std::count(rows.begin(), rows.end(), &row), 1)
          << row.English << " (" << row.Caption << ") in group " << row.Group;
    }
}

// Each item has the flags, hint, key, radio group, image and kind of its row.
inline void ExpectPaletteItemDetails(TPaletteUnits Units) {
  for (TPaletteItem *item : AllPaletteItems()) {
    const TExpectedItem *row = RowOf(item, Units);
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(row->English);
    EXPECT_EQ(item->Flags(), row->Flags);
    EXPECT_EQ(item->HintId(), row->Hint);
    EXPECT_EQ(item->Shortcut(), QString::fromLatin1(row->Shortcut));
    EXPECT_EQ(item->State(), row->Radio);
    // The pfLargeImage bit of the row's flags, not of the item's, chooses the list; the flags must
    // agree anyway.
    const bool large = row->Flags & pfLargeImage;
    // Items without a strip, such as "Other" with flags 0x3100, hold no image in either list and
    // are plain items.
    if (!row->Strip) {
      EXPECT_EQ(item->SmallImage(), -1);
      EXPECT_EQ(item->LargeImage(), -1);
      EXPECT_EQ(dynamic_cast<TSchemePaletteItem *>(item), nullptr) << "a plain item";
    } else {
      const int index = large ? item->LargeImage() : item->SmallImage();
      // The list not named by the flags must hold no image: an item has its image in exactly one
      // list.
      EXPECT_EQ(large ? item->SmallImage() : item->LargeImage(), -1);
      const TSchemeImages &list = large ? LargeImages() : SmallImages();
      // The assertion returns before an out-of-range index reaches Image().
      ASSERT_TRUE(index >= 0 && index < list.Count()) << index;
      // The image is checked by its pixels at the list's width, not by its index, since indices
      // depend on registration order.
      EXPECT_EQ(list.Image(index), StripTile(row->Strip, row->Offset, list.Width()));
      EXPECT_NE(dynamic_cast<TSchemePaletteItem *>(item), nullptr) << "a command";
    }
    auto *elementItem = dynamic_cast<TElementPaletteItem *>(item);
    if (row->Class) {
      ASSERT_NE(elementItem, nullptr);
      EXPECT_EQ(elementItem->ElementClass()->ClassName(), QString::fromLatin1(row->Class));
      // The palette's search for the class must return this very item, so no other item inserting
      // the same class may come before it.
      EXPECT_EQ(Palette().FindElementItem(elementItem->ElementClass()), elementItem);
    } else {
      EXPECT_EQ(elementItem, nullptr);
    }
  }
}

inline void ExpectDescendingSiblings() {
  // NextInTree visits the palette itself and every node below it; each visited node's children are
  // checked as one sibling run.
  for (TNode *n = &Palette(); n; n = n->NextInTree()) {
    // INT_MAX lets the first child pass. EXPECT_LE allows equal orders, as with the sibling items
    // both at 180 or both at 100.
    int previous = INT_MAX;
    for (TNode *sub = n->FirstSub(); sub; sub = sub->Next()) {
      auto *node = dynamic_cast<TPaletteNode *>(sub);
      ASSERT_NE(node, nullptr);
      EXPECT_LE(node->Order(), previous);
      previous = node->Order();
    }
  }
}

// Sets the current language for the life of the object.
class TLanguageScope {
 public:
  // Remembers the language current at construction before switching. The destructor restores it,
  // also when an ASSERT leaves the enclosing function early.
  explicit TLanguageScope(uint16_t Language) : m_old(Localization().Language()) {
    Localization().SetLanguage(Language);
  }
  ~TLanguageScope() { Localization().SetLanguage(m_old); }
  // Not copyable, so exactly one object restores the old language.
  TLanguageScope(const TLanguageScope &) = delete;
  TLanguageScope &operator=(const TLanguageScope &) = delete;

 private:
  uint16_t m_old;
};

// Captions and hints: the English texts of the table, and in Language the texts of its table.
inline void ExpectPaletteTexts(TPaletteUnits Units, uint16_t Language) {
  // Without a table for Language the function returns here and checks nothing.
  ASSERT_TRUE(Localization().HasTable(Language));
  {
    // The inner block ends the English scope, restoring the previous language, before the second
    // scope switches to Language.
    TLanguageScope english(kEnglishLanguageId);
    for (const TExpectedGroup &row : kExpectedGroups)
      if (IsOfUnits(row.Unit, Units)) {
        // FindPaletteGroup's result is dereferenced directly, so the groups of the units must be
        // in the palette when this runs.
        EXPECT_EQ(FindPaletteGroup(row.Caption)->Caption(), QString::fromUtf8(row.English));
      }
    for (TPaletteItem *item : AllPaletteItems()) {
      const TExpectedItem *row = RowOf(item, Units);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(item->Caption(), QString::fromUtf8(row->English));
      // The table holds no English hint text, so only that some hint exists is checked.
      EXPECT_FALSE(item->Hint().isEmpty()) << row->English;
    }
  }
  // Language stays current until the function returns.
  TLanguageScope scope(Language);
  for (const TExpectedGroup &row : kExpectedGroups) {
    if (!IsOfUnits(row.Unit, Units)) continue;
    const QString text = FindPaletteGroup(row.Caption)->Caption();
    // The shown caption must be the localized string for the caption id in Language, and below it
    // must not be empty.
    EXPECT_EQ(text, Localization().LoadStringIn(row.Caption, Language));
    EXPECT_FALSE(text.isEmpty());
  }
  // Each item is checked by its own caption and hint ids, without looking up its row.
  for (TPaletteItem *item : AllPaletteItems()) {
    SCOPED_TRACE(item->CaptionId());
    EXPECT_EQ(item->Caption(), Localization().LoadStringIn(item->CaptionId(), Language));
    EXPECT_EQ(item->Hint(), Localization().LoadStringIn(item->HintId(), Language));
    EXPECT_FALSE(item->Caption().isEmpty());
    EXPECT_FALSE(item->Hint().isEmpty());
  }
}

}  // namespace corvina::test
