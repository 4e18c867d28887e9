// SPDX-License-Identifier: MIT
// The groups and items the program registers in its palette at start-up, as the tests expect them.
#pragma once

#include <cstdint>

namespace corvina::test {

// A top-level group. Pending: registered by an element kind or command that comes later.
struct TExpectedGroup {
  int Caption;
  const char *English;
  int Order;
  bool Pending;
};

// An item: its top-level group, the item that holds it (0: the group itself), caption, hint,
// flags as they end up, image (the strip and the position in it; no strip: no image), order,
// shortcut, radio group and, for an element item, the inserted class.
struct TExpectedItem {
  int Group;
  int ParentItem;
  int Caption;
  const char *English;
  int Hint;
  uint16_t Flags;
  const char *Strip;
  int Offset;
  int Order;
  const char *Shortcut;
  int Radio;
  const char *Class;
  bool Pending;
};

// When an element kind or command arrives, its rows stop being pending.
inline constexpr bool kPending = true;
inline constexpr bool kNow = false;

inline constexpr TExpectedGroup kExpectedGroups[] = {
    {2404, "Format", 2000, kPending},       {4406, "Sort", 1900, kPending},
    {4407, "Export", 1800, kPending},       {2780, "Edit", 1500, kPending},
    {2825, "Signs", 1500, kPending},        {2900, "Visibility", 1200, kPending},
    {6800, "Insert Field", 1100, kPending}, {2320, "Actions", 1000, kNow},
    {2321, "Options", 800, kNow},           {2322, "Insert", 700, kNow},
    {4470, "Import", 400, kPending},        {2324, "State", 150, kNow},
    {4403, "Table", 120, kPending},         {2323, "Additional", 100, kNow},
    {2788, "Format", 100, kPending},
};

inline constexpr const char *kSmall = "diClassesSmallImages";
inline constexpr const char *kLarge = "diClassesLargeImages";
inline constexpr const char *kApp = "unAppLargeImages";
inline constexpr const char *kData = "diDataElementLargeImages";
inline constexpr const char *kSigns = "diCommonElementsSmallImages";
inline constexpr const char *kMetaLarge = "unMetaElementsLargeImages";
inline constexpr const char *kMetaSmall = "unMetaElementsSmallImages";
inline constexpr const char *kPathLarge = "diPathElementsLargeImages";
inline constexpr const char *kPathSmall = "diPathElementsSmallImages";
inline constexpr const char *kTable = "diTableElementLargeImages";
inline constexpr const char *kTitled = "diTitledLargeImages";

// clang-format off
inline constexpr TExpectedItem kExpectedItems[] = {
    // group, parent, caption, English, hint, flags, strip, +, order, key, radio, class
    {2404, 0, 2405, "Bold", 2406, 0x240, kSmall, 0, 40, "", 0, nullptr, kPending},
    {2404, 0, 2407, "Italic", 2408, 0x240, kSmall, 0, 30, "", 0, nullptr, kPending},
    {2404, 0, 2409, "Underline", 2410, 0x240, kSmall, 0, 20, "", 0, nullptr, kPending},

    {4406, 0, 4411, "Sort", 4412, 0x140, kApp, 4, 490, "", 0, nullptr, kPending},
    {4406, 0, 4413, "Custom", 4414, 0x2140, kApp, 5, 480, "", 0, nullptr, kPending},

    {4407, 0, 4416, "To CSV", 4417, 0x110, kApp, 1, 210, "", 0, nullptr, kPending},
    {4407, 0, 4418, "To HTML", 4419, 0x110, kApp, 1, 200, "", 0, nullptr, kPending},
    {4407, 0, 4420, "To CVN", 4421, 0x110, kApp, 1, 190, "", 0, nullptr, kPending},

    {2780, 0, 2781, "Edit", 2782, 0x6152, kData, 0, 100, "", 0, nullptr, kPending},
    {2780, 0, 2784, "Apply", 2785, 0x142, kData, 1, 60, "", 0, nullptr, kPending},
    {2780, 0, 2786, "Cancel", 2787, 0x142, kData, 2, 30, "", 0, nullptr, kPending},

    {2825, 0, 2828, "Information", 2829, 0x1042, kSigns, 3, 40, "", 0, "TElement_Information", kPending},
    {2825, 0, 2830, "Question", 2831, 0x1042, kSigns, 4, 35, "", 0, "TElement_Question", kPending},
    {2825, 0, 2826, "Star", 2827, 0x1042, kSigns, 2, 32, "", 0, "TElement_Star", kPending},
    {2825, 0, 2832, "Important", 2833, 0x1042, kSigns, 5, 30, "", 0, "TElement_Important", kPending},
    {2825, 0, 2834, "Stop", 2835, 0x1042, kSigns, 7, 20, "", 0, "TElement_Stop", kPending},
    {2825, 0, 2836, "Ready", 2837, 0x1042, kSigns, 6, 10, "", 0, "TElement_Ready", kPending},

    {2900, 0, 2903, "Public", 2904, 0x540, "diBaseElementsLargeImages", 1, 20, "", 1, nullptr, kPending},
    {2900, 0, 2901, "Private", 2902, 0x540, "diBaseElementsLargeImages", 0, 10, "", 1, nullptr, kPending},

    {6800, 0, 6807, "Text", 6808, 0x142, kMetaLarge, 1, 90, "", 0, "TElement_TextField", kPending},
    {6800, 0, 6811, "Number", 6812, 0x142, kMetaLarge, 3, 80, "", 0, "TElement_NumberField", kPending},
    {6800, 0, 6809, "Boolean", 6810, 0x142, kMetaLarge, 2, 70, "", 0, "TElement_BooleanField", kPending},
    {6800, 0, 6815, "Memo", 6816, 0x142, kMetaLarge, 6, 60, "", 0, "TElement_MemoField", kPending},
    {6800, 0, 6813, "Image", 6814, 0x142, kMetaLarge, 0, 50, "", 0, "TElement_ImageField", kPending},
    {6800, 0, 6817, "Date and Time", 6818, 0x42, kMetaSmall, 4, 40, "", 0, "TElement_DateTimeField", kPending},
    {6800, 0, 6821, "File Name", 6822, 0x42, kMetaSmall, 2, 30, "", 0, "TElement_FileNameField", kPending},
    {6800, 0, 6823, "Path", 6824, 0x42, kMetaSmall, 3, 20, "", 0, "TElement_PathField", kPending},

    {2320, 0, 2731, "Autoname", 2732, 0x140, "diNamingElementsLargeImages", 0, 100, "", 0, nullptr, kPending},
    {2320, 0, 2490, "Description", 2491, 0x144, kTitled, 1, 30, "M", 0, nullptr, kPending},
    {2320, 0, 2602, "Choose Color", 2603, 0x150, "diSimpleElementsLargeImages", 0, 0, "", 0, nullptr, kPending},
    {2320, 0, 2802, "Load from File", 2803, 0x152, kData, 4, 40, "", 0, nullptr, kPending},
    {2320, 0, 2804, "Save to File", 2805, 0x112, kData, 5, 30, "", 0, nullptr, kPending},
    {2320, 0, 2691, "Open", 2692, 0x110, kPathLarge, 3, 180, "", 0, nullptr, kPending},
    {2320, 0, 2698, "Open", 2699, 0x110, kPathLarge, 3, 180, "", 0, nullptr, kPending},
    {2320, 0, 2696, "Location", 2697, 0x112, kPathLarge, 2, 150, "", 0, nullptr, kPending},
    {2320, 0, 2688, "Choose", 2689, 0x152, kPathLarge, 0, 100, "", 0, nullptr, kPending},
    {2320, 0, 2694, "Choose", 2695, 0x152, kPathLarge, 1, 100, "", 0, nullptr, kPending},

    {2321, 0, 2680, "Show Absolute", 2681, 0xC40, kPathSmall, 3, 70, "", 1, nullptr, kPending},
    {2321, 0, 2682, "Show Relative", 2683, 0x440, kPathSmall, 2, 65, "", 1, nullptr, kPending},
    {2321, 0, 2684, "Store Absolute", 2685, 0xC40, kPathSmall, 3, 60, "", 2, nullptr, kPending},
    {2321, 0, 2686, "Store Relative", 2687, 0x440, kPathSmall, 2, 55, "", 2, nullptr, kPending},

    {2322, 0, 4408, "Record", 4409, 0x142, kApp, 0, 1000, "", 0, "TElement_Record", kPending},
    {2322, 0, 2482, "Table", 2483, 0x142, kTable, 2, 110, "", 0, "TElement_Table", kPending},
    {2322, 0, 2812, "Image", 2813, 0x142, kData, 7, 100, "", 0, "TElement_Image", kPending},
    {2322, 0, 4422, "Duplicate", 4423, 0x140, kApp, 2, 100, "", 0, nullptr, kPending},
    {2322, 0, 2480, "Series", 2481, 0x140, kTable, 0, 20, "", 0, nullptr, kPending},
    {2322, 0, 2480, "Series", 2481, 0x140, kTable, 1, 10, "", 0, nullptr, kPending},
    {2322, 0, 6825, "Break", 6826, 0x1042, kMetaSmall, 0, 40, "", 0, "TElement_Break", kPending},
    {2322, 0, 6827, "Line", 6828, 0x1042, kMetaSmall, 1, 30, "", 0, "TElement_Line", kPending},
    {2322, 0, 6829, "Two Columns", 6830, 0x1842, kMetaSmall, 6, 20, "", 0, "TElement_TwoColumns", kPending},
    {2322, 0, 6831, "Collapsable Zone", 6832, 0x1042, kMetaSmall, 5, 10, "", 0, "TElement_CollapsableZone", kPending},
    {2322, 0, 2325, "Other", 2326, 0x3100, nullptr, 0, 10, "", 0, nullptr, kNow},

    {4470, 0, 4440, "From CSV", 4441, 0x150, "coImportLargeImages", 0, 100, "", 0, nullptr, kPending},

    {2324, 0, 2492, "Collapsed", 2493, 0x300, kTitled, 0, 20, "E", 0, nullptr, kPending},
    {2324, 0, 2335, "Disabled", 2336, 0x341, kLarge, 1, 10, "D", 0, nullptr, kNow},

    {4403, 0, 4404, "Structure", 4405, 0x150, kApp, 3, 0, "", 0, nullptr, kPending},

    {2323, 0, 2820, "Comment", 2821, 0x42, kSigns, 0, 1000, "", 0, "TElement_Comment", kPending},
    {2323, 0, 2822, "Logic Frame", 2823, 0xC2, kSigns, 1, 900, "L", 0, "TElement_LogicFrame", kPending},
    {2323, 0, 2325, "Other", 2326, 0x3100, nullptr, 0, 10, "", 0, nullptr, kNow},
    {2323, 2325, 4324, "File Connection", 4325, 0x42, "coStdRootsSmallImages", 0, 100, "", 0, "TElement_FileConnection", kPending},
    {2323, 2325, 2701, "File Name", 2702, 0x842, kPathSmall, 4, 90, "", 0, "TElement_FileName", kPending},
    {2323, 2325, 2704, "Folder", 2705, 0x42, kPathSmall, 5, 80, "", 0, "TElement_Path", kPending},

    {2788, 0, 2792, "PNG", 2798, 0x540, kData, 3, 90, "", 1, nullptr, kPending},
    {2788, 0, 2794, "JPEG", 2800, 0x540, kData, 3, 85, "", 1, nullptr, kPending},
    {2788, 0, 2793, "GIF", 2799, 0x540, kData, 3, 82, "", 1, nullptr, kPending},
    {2788, 0, 2789, "BMP", 2795, 0x540, kData, 3, 80, "", 1, nullptr, kPending},
    {2788, 0, 2790, "ICO", 2796, 0x540, kData, 3, 70, "", 1, nullptr, kPending},
    {2788, 0, 2791, "CUR", 2797, 0x540, kData, 3, 60, "", 1, nullptr, kPending},
};
// clang-format on

}  // namespace corvina::test
