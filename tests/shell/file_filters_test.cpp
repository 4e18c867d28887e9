// SPDX-License-Identifier: MIT
// Filter texts, default extensions and Qt name filters built from file-type filters.
#include "shell/file_filters.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

// The filters of the examples: "png" without a text, "jpg" and "jpeg" both described "JPEG".
class FileFiltersTest : public testing::Test {
 protected:
  // The fixture's three filters are "png" with an empty text, "JPG" described "JPEG" and "jpeg"
  // described "jpeg"; the expected texts below show the empty text shown as the extension in
  // capitals and "JPG" listed as "*.jpg".
  FileFiltersTest() {
    filters.AddFilter("png", "");
    filters.AddFilter("JPG", "JPEG");
    filters.AddFilter("jpeg", "jpeg");
  }
  TFileFilters filters;
};

// One row of the BuildFilter table: the four flags passed in, the whole filter text expected back
// and the default extension expected for each entry.
struct BuildCase {
  const char *Name;
  bool ForOpening, Merge, AllLast, AllFirst;
  const char *Text;
  QStringList DefaultExts;
};

// Lets gtest name a failing row by its Name instead of dumping its bytes.
void PrintTo(const BuildCase &c, std::ostream *os) { *os << c.Name; }

class BuildFilterTest : public FileFiltersTest, public testing::WithParamInterface<BuildCase> {};

TEST_P(BuildFilterTest, TextAndDefaultExtensions) {
  const BuildCase &c = GetParam();
  QString text;
  QStringList defaults;
  filters.BuildFilter(c.ForOpening, c.Merge, text, &defaults, c.AllLast, c.AllFirst);
  EXPECT_EQ(text, QString::fromUtf8(c.Text));
  EXPECT_EQ(defaults, c.DefaultExts);
}

// With Merge, "JPEG" and "jpeg" become one entry that lists both patterns and takes "jpg" as its
// default; without Merge each filter is its own entry. The all-files entry adds an empty default,
// last or first as AllLast or AllFirst says. The lambda names each instance after its Name.
INSTANTIATE_TEST_SUITE_P(
    Table, BuildFilterTest,
    testing::Values(
        BuildCase{"OpenMergedAllLast",
                  true,
                  true,
                  true,
                  false,
                  "PNG (*.png)|*.png|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|All Files (*.*)|*.*",
                  {"png", "jpg", ""}},
        BuildCase{"OpenMergedAllFirst",
                  true,
                  true,
                  false,
                  true,
                  "All Files (*.*)|*.*|PNG (*.png)|*.png|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg",
                  {"", "png", "jpg"}},
        BuildCase{"SaveSeparate",
                  false,
                  false,
                  true,
                  false,
                  "PNG (*.png)|*.png|JPEG (*.jpg)|*.jpg|jpeg (*.jpeg)|*.jpeg|All Files (*.*)|*.*",
                  {"png", "jpg", "jpeg", ""}},
        BuildCase{"NoAllFiles",
                  false,
                  false,
                  false,
                  false,
                  "PNG (*.png)|*.png|JPEG (*.jpg)|*.jpg|jpeg (*.jpeg)|*.jpeg",
                  {"png", "jpg", "jpeg"}}),
    [](const auto &info) { return std::string(info.param.Name); });

// png is excluded from saving and jpg from opening, so saving lists jpg and jpeg, while opening
// lists png and jpeg alone, with nothing left for jpeg to merge with.
TEST_F(FileFiltersTest, UseFlagsPickTheFilters) {
  filters.GetItem(0).UseForSave = false;
  filters.GetItem(1).UseForOpen = false;
  QString text;
  QStringList defaults;
  filters.BuildFilter(false, false, text, &defaults, false, false);
  EXPECT_EQ(text, "JPEG (*.jpg)|*.jpg|jpeg (*.jpeg)|*.jpeg");
  filters.BuildFilter(true, true, text, &defaults, false, false);
  EXPECT_EQ(text, "PNG (*.png)|*.png|jpeg (*.jpeg)|*.jpeg");
  EXPECT_EQ(defaults, QStringList({"png", "jpeg"}));
}

// An empty list still overwrites the old text ("x"), takes a null defaults list, and gives an
// empty text when no all-files entry is asked for.
TEST_F(FileFiltersTest, NoFiltersGiveOnlyAllFiles) {
  TFileFilters none;
  QString text = "x";
  none.BuildFilter(true, true, text, nullptr, true, false);
  EXPECT_EQ(text, "All Files (*.*)|*.*");
  none.BuildFilter(true, true, text, nullptr, false, false);
  EXPECT_EQ(text, "");
}

// "jpg" finds the item added as "JPG", and "PNG" the one added as "png".
TEST_F(FileFiltersTest, FindByExtIgnoresCase) {
  EXPECT_EQ(filters.FindByExt("jpg"), &filters.GetItem(1));
  EXPECT_EQ(filters.FindByExt("PNG"), &filters.GetItem(0));
  EXPECT_EQ(filters.FindByExt("gif"), nullptr);
}

// Assignment drops the target's own "txt" item, leaving exactly three, and gives it separate
// items, so changing the copy leaves the source unchanged.
TEST_F(FileFiltersTest, AssignCopiesTheItems) {
  TFileFilters copy;
  copy.AddFilter("txt", "Text");
  copy = filters;
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_NE(&copy.GetItem(0), &filters.GetItem(0));
  copy.GetItem(0).Text = "Changed";
  EXPECT_EQ(filters.GetItem(0).Text, "");
}

// Index 0 inserts before the existing filters. A default filter has extension "txt" and both use
// flags set; with no extension its display name becomes "TFileFilter".
TEST_F(FileFiltersTest, AddFilterAtFrontAndDisplayNames) {
  filters.AddFilter("cvn", "Table", 0);
  EXPECT_EQ(filters.GetItem(0).DisplayName(), "Table (*.cvn)");
  EXPECT_EQ(filters.GetItem(1).DisplayName(), "PNG (*.png)");
  EXPECT_EQ(filters.GetItem(2).DisplayName(), "JPEG (*.jpg)");
  TFileFilter plain;
  EXPECT_EQ(plain.FileExt, "txt");
  EXPECT_TRUE(plain.UseForOpen && plain.UseForSave);
  plain.FileExt.clear();
  EXPECT_EQ(plain.DisplayName(), "TFileFilter");
}

// Each "text|patterns" pair becomes one Qt name filter: commas inside the parentheses are dropped,
// "*.*" becomes "*", and a text without parentheses gets its pattern appended.
TEST(NameFiltersTest, FilterTextBecomesQtNameFilters) {
  EXPECT_EQ(FilterTextToNameFilters(
                "PNG (*.png)|*.png|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|All Files (*.*)|*.*"),
            QStringList({"PNG (*.png)", "JPEG (*.jpg *.jpeg)", "All Files (*)"}));
  EXPECT_EQ(FilterTextToNameFilters("Plain|*.txt"), QStringList({"Plain (*.txt)"}));
  EXPECT_TRUE(FilterTextToNameFilters("").isEmpty());
}

}  // namespace
}  // namespace corvina
