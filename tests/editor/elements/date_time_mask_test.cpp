// SPDX-License-Identifier: MIT
// Tests of date-time masks: the offered masks and formatting values with a mask.
#include "editor/elements/date_time_mask.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "editor/sheet/drop_down_list.h"

namespace corvina {
namespace {

// One table row: a mask and the exact text FormatWithMask must produce for the fixed value of the
// test below.
struct MaskCase {
  const char *Mask;
  const char *Expected;
};

class FormatMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FormatMask, FormatsTheValue) {
  // Each field has a distinct, mostly one-digit value, so padding shows in the results: day 7,
  // month 3, minute 5, second 9 and 42 ms, which "zzz" pads to "042".
  const QDateTime value(QDate(2024, 3, 7), QTime(14, 5, 9, 42));
  EXPECT_EQ(FormatWithMask(QString::fromLatin1(GetParam().Mask), value),
            QString::fromLatin1(GetParam().Expected));
}

// Rows cover both field orders, one-letter unpadded fields, 12-hour forms (hour 14 gives "2 pm" or
// "P"), upper-case letters read like lower-case ones, and quoted text kept as written. An empty
// mask gives empty text, and an unclosed quote keeps the rest of the mask as text.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatMask,
    ::testing::Values(
        MaskCase{"yyyy.mm.dd", "2024.03.07"}, MaskCase{"yyyy.mm.dd hh:nn", "2024.03.07 14:05"},
        MaskCase{"yyyy.mm.dd hh:nn:ss", "2024.03.07 14:05:09"}, MaskCase{"dd.mm.yy", "07.03.24"},
        MaskCase{"dd.mm.yy hh:nn", "07.03.24 14:05"},
        MaskCase{"dd.mm.yyyy hh:nn:ss", "07.03.2024 14:05:09"},
        MaskCase{"d.m.yy h:n:s", "7.3.24 14:5:9"},
        MaskCase{"hh:mm", "14:05"},  // minutes right after an hour
        MaskCase{"hh:nn:ss.zzz", "14:05:09.042"}, MaskCase{"h:nn am/pm", "2:05 pm"},
        MaskCase{"h:nn A/P", "2:05 P"},
        MaskCase{"'Day' d, \"hh\"", "Day 7, hh"},  // quoted text stands
        MaskCase{"YYYY-MM-DD", "2024-03-07"}, MaskCase{"", ""}, MaskCase{"'unclosed", "unclosed"}));

TEST(DateTimeMask, NamesFollowTheLocale) {
  const QDateTime value(QDate(2024, 3, 7), QTime(0, 0));
  // Names come from the system locale, so the expected text is built from the same locale rather
  // than written out.
  const QLocale locale = QLocale::system();
  EXPECT_EQ(FormatWithMask(QStringLiteral("mmmm"), value),
            locale.monthName(3, QLocale::LongFormat));
  // 7 March 2024 is a Thursday, day 4 in Qt's Monday-based numbering.
  EXPECT_EQ(FormatWithMask(QStringLiteral("ddd"), value), locale.dayName(4, QLocale::ShortFormat));
  // Hour 0 in 12-hour form is written as 12 am, not 0 am.
  EXPECT_EQ(FormatWithMask(QStringLiteral("h am/pm"), value), QStringLiteral("12 am"));
}

TEST(DateTimeMask, TheListOffersTheNineMasksAndSelectsTheCurrentOne) {
  // The list is built with no canvas and no owner; only its items and selection are checked.
  TDropDownList list(static_cast<TCustomSheetCanvas *>(nullptr), nullptr);
  FillDateTimeMaskList(list, QString(kNewDateTimeMask));
  const std::vector<TDropDownItem *> items = list.ShownItems();
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items.front()->Caption, QStringLiteral("yyyy.mm.dd"));
  EXPECT_EQ(items.back()->Caption, QStringLiteral("dd.mm.yyyy hh:nn:ss"));
  ASSERT_NE(list.SelectedItem(), nullptr);
  // The item matching kNewDateTimeMask is selected, and its Value is 2.
  EXPECT_EQ(list.SelectedItem()->Value, 2);

  TDropDownList other(static_cast<TCustomSheetCanvas *>(nullptr), nullptr);
  // "hh" is not one of the offered masks, so nothing may be selected.
  FillDateTimeMaskList(other, QStringLiteral("hh"));
  EXPECT_EQ(other.SelectedItem(), nullptr);
}

}  // namespace
}  // namespace corvina
