// SPDX-License-Identifier: MIT
// What the open and save dialogs are given and what is taken from them, without showing one.
#include "shell/open_save_dialog.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

// The fixture has three filters, and two of them share the description "JPEG"; the title and file
// name are handed over unchanged by Setup.
class OpenSaveDialogTest : public testing::Test {
 protected:
  OpenSaveDialogTest() {
    // An empty description gives the upper-cased extension as the label, as in "PNG (*.png)".
    dialog.FileFilters().AddFilter("png", "");
    dialog.FileFilters().AddFilter("jpg", "JPEG");
    dialog.FileFilters().AddFilter("jpeg", "JPEG");
    dialog.Title = "Pick";
    dialog.FileName = "/d/Report.png";
  }
  TOpenSaveDialog dialog;
};

// One table row: a dialog kind and options go in, and the expected name filters and default suffix
// come out.
struct SetupCase {
  const char *Name;
  TFileDialogKind Kind;
  TOpenSaveOptions Options;
  QStringList NameFilters;
  const char *DefaultSuffix;
};

// Lets gtest print the row's name in test names and failure messages.
void PrintTo(const SetupCase &c, std::ostream *os) { *os << c.Name; }

class DialogSetupTest : public OpenSaveDialogTest, public testing::WithParamInterface<SetupCase> {};

TEST_P(DialogSetupTest, NameFiltersFollowTheOptions) {
  const SetupCase &c = GetParam();
  dialog.Options = c.Options;
  const TFileDialogSetup setup = dialog.Setup(c.Kind);
  EXPECT_EQ(setup.NameFilters, c.NameFilters);
  EXPECT_EQ(setup.DefaultSuffix, QString::fromUtf8(c.DefaultSuffix));
}

const QString kPng = "PNG (*.png)", kJpeg = "JPEG (*.jpg *.jpeg)", kAll = "All Files (*)";

// Opening merges filters with the same description and appends All Files; osoDefaultFilterAll
// moves it to the front and osoOpenNoAllFiles drops it. Saving never merges, keeps All Files last
// whatever the open options say, drops it only for osoSaveNoAllFiles, and takes the first filter's
// extension as the default suffix.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogSetupTest,
    testing::Values(SetupCase{"OpenDefault", TFileDialogKind::Open, 0, {kPng, kJpeg, kAll}, ""},
                    SetupCase{"OpenAllFirst",
                              TFileDialogKind::OpenMulti,
                              osoDefaultFilterAll,
                              {kAll, kPng, kJpeg},
                              ""},
                    SetupCase{"OpenNoAll",
                              TFileDialogKind::Open,
                              osoOpenNoAllFiles | osoDefaultFilterAll,
                              {kPng, kJpeg},
                              ""},
                    SetupCase{"OpenNoMerge",
                              TFileDialogKind::Open,
                              osoNoMergeOpenFilters,
                              {kPng, "JPEG (*.jpg)", "JPEG (*.jpeg)", kAll},
                              ""},
                    SetupCase{"SaveDefault",
                              TFileDialogKind::Save,
                              osoDefaultFilterAll | osoOpenNoAllFiles,
                              {kPng, "JPEG (*.jpg)", "JPEG (*.jpeg)", kAll},
                              "png"},
                    SetupCase{"SaveNoAll",
                              TFileDialogKind::Save,
                              osoSaveNoAllFiles,
                              {kPng, "JPEG (*.jpg)", "JPEG (*.jpeg)"},
                              "png"}));

TEST_F(OpenSaveDialogTest, SaveSetupAndSuffixPerFilter) {
  const TFileDialogSetup setup = dialog.Setup(TFileDialogKind::Save);
  EXPECT_EQ(setup.Title, "Pick");
  EXPECT_EQ(setup.InitialFile, "/d/Report.png");
  EXPECT_EQ(setup.AcceptMode, QFileDialog::AcceptSave);
  EXPECT_EQ(setup.FileMode, QFileDialog::AnyFile);
  EXPECT_TRUE(setup.ConfirmOverwrite);
  EXPECT_EQ(setup.SuffixFor("JPEG (*.jpeg)"), "jpeg");
  EXPECT_EQ(setup.SuffixFor(kAll), "png");  // "All Files" keeps the first filter's
  // A filter name that is not in the list falls back to the first filter's suffix, just as All
  // Files does.
  EXPECT_EQ(setup.SuffixFor("unknown"), "png");

  // With no filters at all, only All Files remains and there is no suffix.
  TOpenSaveDialog allOnly;
  const TFileDialogSetup bare = allOnly.Setup(TFileDialogKind::Save);
  EXPECT_EQ(bare.NameFilters, QStringList({kAll}));
  EXPECT_EQ(bare.DefaultSuffix, "");
}

TEST_F(OpenSaveDialogTest, OpenSetups) {
  const TFileDialogSetup single = dialog.Setup(TFileDialogKind::Open);
  EXPECT_EQ(single.AcceptMode, QFileDialog::AcceptOpen);
  EXPECT_EQ(single.FileMode, QFileDialog::ExistingFile);
  EXPECT_EQ(single.InitialFile, "/d/Report.png");
  EXPECT_FALSE(single.ConfirmOverwrite);
  // Opening several files gives no initial file, even though FileName is set.
  const TFileDialogSetup multi = dialog.Setup(TFileDialogKind::OpenMulti);
  EXPECT_EQ(multi.FileMode, QFileDialog::ExistingFiles);
  EXPECT_EQ(multi.InitialFile, "");
}

TEST_F(OpenSaveDialogTest, QtDialogReceivesTheSetup) {
  QFileDialog qt;
  TOpenSaveDialog::ApplySetup(qt, dialog.Setup(TFileDialogKind::Save));
  EXPECT_EQ(qt.windowTitle(), "Pick");
  EXPECT_EQ(qt.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(qt.nameFilters(), QStringList({kPng, "JPEG (*.jpg)", "JPEG (*.jpeg)", kAll}));
  EXPECT_EQ(qt.defaultSuffix(), "png");
  EXPECT_FALSE(qt.testOption(QFileDialog::DontConfirmOverwrite));
  // The applied setup keeps the default suffix in step with the chosen filter: "JPEG (*.jpeg)"
  // gives jpeg, and All Files goes back to png.
  emit qt.filterSelected("JPEG (*.jpeg)");
  EXPECT_EQ(qt.defaultSuffix(), "jpeg");
  emit qt.filterSelected(kAll);
  EXPECT_EQ(qt.defaultSuffix(), "png");
}

TEST_F(OpenSaveDialogTest, ADialogWithoutATitleKeepsThePlatformsOwn) {
  // An empty title must leave the platform's default window title in place rather than clearing
  // it.
  dialog.Title.clear();
  for (const TFileDialogKind kind : {TFileDialogKind::Open, TFileDialogKind::Save}) {
    QFileDialog qt;
    TOpenSaveDialog::ApplySetup(qt, dialog.Setup(kind));
    EXPECT_FALSE(qt.windowTitle().isEmpty()) << int(kind);
  }
}

TEST_F(OpenSaveDialogTest, AcceptTakesTheChosenFiles) {
  // An empty choice returns false and leaves FileName as it was.
  EXPECT_FALSE(dialog.Accept(TFileDialogKind::Open, {}));
  EXPECT_EQ(dialog.FileName, "/d/Report.png");
  EXPECT_TRUE(dialog.Accept(TFileDialogKind::Save, {"/d/New.png"}));
  EXPECT_EQ(dialog.FileName, "/d/New.png");
  // A multiple choice fills Files() and leaves FileName from the earlier save untouched.
  EXPECT_TRUE(dialog.Accept(TFileDialogKind::OpenMulti, {"/d/a.png", "/d/b.png"}));
  EXPECT_EQ(dialog.Files(), QStringList({"/d/a.png", "/d/b.png"}));
  EXPECT_EQ(dialog.FileName, "/d/New.png");
}

// SetFileFilters stores its own copy, so a change made to the source afterwards does not reach the
// dialog.
TEST_F(OpenSaveDialogTest, AssigningFiltersCopiesThem) {
  TFileFilters filters;
  filters.AddFilter("cvn", "Table");
  dialog.SetFileFilters(filters);
  filters.GetItem(0).Text = "Changed";
  EXPECT_EQ(dialog.FileFilters().GetItem(0).Text, "Table");
}

}  // namespace
}  // namespace corvina
