// SPDX-License-Identifier: MIT
// The recent-files items of a menu: where they go, what they show, and the deferred command.
#include "shell/reopen_menu.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "shell/recent_files.h"

namespace corvina {
namespace {

// One row of the caption table: a stored path, the two display flags, and the caption the menu
// should show for them.
struct CaptionCase {
  const char *File;
  bool ShowExtension, ShowFolder;
  const char *Caption;
};

// Prints a row as its path and flags, so a failing row names its case.
void PrintTo(const CaptionCase &c, std::ostream *os) {
  *os << c.File << (c.ShowExtension ? " +ext" : "") << (c.ShowFolder ? " +folder" : "");
}

class ItemCaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(ItemCaptionTest, HidesFolderAndExtensionAsAsked) {
  const CaptionCase &c = GetParam();
  EXPECT_EQ(
      TReopenFilesMenuFiller::ItemCaption(QString::fromUtf8(c.File), c.ShowExtension, c.ShowFolder),
      QString::fromUtf8(c.Caption));
}

// Only the last extension is dropped ("a.b.cvn" gives "a.b"), an ampersand is doubled so Qt does
// not read it as a shortcut marker, and a bare name without a folder stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemCaptionTest,
    testing::Values(CaptionCase{"/home/u/Docs/Report.cvn", false, false, "Report"},
                    CaptionCase{"/home/u/Docs/Report.cvn", true, false, "Report.cvn"},
                    CaptionCase{"/home/u/Docs/Report.cvn", false, true, "/home/u/Docs/Report"},
                    CaptionCase{"/home/u/Docs/Report.cvn", true, true, "/home/u/Docs/Report.cvn"},
                    CaptionCase{"/d/a.b.cvn", false, false, "a.b"},
                    CaptionCase{"/d/Tom & Jerry.cvn", false, false, "Tom && Jerry"},
                    CaptionCase{"Plain", false, true, "Plain"}));

class ReopenMenuTest : public testing::Test {
 protected:
  // The files are added 3, 2, 1, so "/d/1.cvn" is the newest and comes first; the two separators
  // bound the place the filler is given.
  ReopenMenuTest() {
    recent.SetSessionFile(&session);
    for (const char *name : {"/d/3.cvn", "/d/2.cvn", "/d/1.cvn"}) recent.AddFile(name);
    menu.addAction("New");
    first = menu.addSeparator();
    last = menu.addSeparator();
    menu.addAction("Exit");
  }
  QStringList Texts() const {
    QStringList texts;
    for (QAction *a : menu.actions()) texts << (a->isSeparator() ? "-" : a->text());
    return texts;
  }
  TSessionFile session;
  TRecentFiles recent;
  QMenu menu;
  QAction *first, *last;
  TReopenFilesMenuFiller filler;
};

// With a limit of 2, only the two newest of the three files get items, between the separators and
// newest first, and the callback sees each new item with its path as tooltip.
TEST_F(ReopenMenuTest, FillsBetweenTheTwoItemsInOrder) {
  QStringList created;
  filler.Fill(
      &recent, &menu,
      [&](TReopenFilesMenuFiller *sender, const QString &name, QAction *item) {
        EXPECT_EQ(sender, &filler);
        EXPECT_EQ(item->toolTip(), name);
        created << name;
      },
      2, false, false, last, first);
  EXPECT_EQ(Texts(), QStringList({"New", "-", "1", "2", "-", "Exit"}));
  EXPECT_EQ(created, QStringList({"/d/1.cvn", "/d/2.cvn"}));

  recent.AddFile("/d/4.cvn");  // refilling replaces the items
  filler.Fill(&recent, &menu, nullptr, 6, true, false, last, first);
  // The refill with the extension shown lists all four files; the items of the first fill are
  // gone.
  EXPECT_EQ(Texts(), QStringList({"New", "-", "4.cvn", "1.cvn", "2.cvn", "3.cvn", "-", "Exit"}));
  EXPECT_EQ(menu.actions()[2]->statusTip(), "/d/4.cvn");
}

// A null end lets the items run to the menu's end; clearing with nullptr and first removes only
// "New", which lies ahead of the first separator. An empty menu, or a null list, disables the
// menu's own action.
TEST_F(ReopenMenuTest, OpenEndedRangesAndEnabling) {
  filler.Fill(&recent, &menu, nullptr, 6, false, false, nullptr, last);
  EXPECT_EQ(Texts(), QStringList({"New", "-", "-", "1", "2", "3"}));
  filler.ClearItems(&menu, nullptr, first);
  EXPECT_EQ(Texts(), QStringList({"-", "-", "1", "2", "3"}));
  filler.ClearItems(&menu, nullptr, nullptr);
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_FALSE(menu.menuAction()->isEnabled());
  filler.Fill(&recent, &menu, nullptr, 1, false, false, nullptr, nullptr);
  EXPECT_EQ(Texts(), QStringList({"1"}));
  EXPECT_TRUE(menu.menuAction()->isEnabled());
  filler.Fill(nullptr, &menu, nullptr, 6, false, false, nullptr, nullptr);
  EXPECT_FALSE(menu.menuAction()->isEnabled());
}

// Index 3 is the second file item, "/d/2.cvn". Its path must still arrive through the event loop
// after the refill has removed that item.
TEST_F(ReopenMenuTest, ChosenItemReportsItsFileAfterTheMenuClosed) {
  QStringList opened;
  filler.OnMenuItemClick = [&](TReopenFilesMenuFiller *, const QString &name) { opened << name; };
  filler.Fill(&recent, &menu, nullptr, 6, false, false, last, first);
  menu.actions()[3]->trigger();
  EXPECT_TRUE(opened.isEmpty());  // not while the menu is still handling the click
  filler.Fill(&recent, &menu, nullptr, 6, false, false, last, first);  // the item goes away
  QDeadlineTimer deadline(10000);
  while (opened.isEmpty() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(opened, QStringList({"/d/2.cvn"}));
}

}  // namespace
}  // namespace corvina
