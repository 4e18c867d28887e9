// SPDX-License-Identifier: MIT
// Fills a menu with the recent files and opens the chosen one once the menu has closed.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>

namespace corvina {

class TRecentFiles;
class TReopenFilesMenuFiller;

using TRFMenuItemClickEvent =
    std::function<void(TReopenFilesMenuFiller *Sender, const QString &AFileName)>;
using TRFItemCreatedEvent =
    std::function<void(TReopenFilesMenuFiller *Sender, const QString &AFileName, QAction *Item)>;

// The items live in a QMenu between two of its actions (usually separators). A chosen item
// reports its file kReopenDelayMs later, so that the command runs after the menu has closed.
class TReopenFilesMenuFiller : public QObject {
 public:
  static constexpr int kReopenDelayMs = 55;

  explicit TReopenFilesMenuFiller(QObject *Owner = nullptr);

  // Deletes the actions of MenuItem after AfterItem (from the start when null) and before
  // BeforeItem (to the end when null); MenuItem is then enabled exactly when it still has
  // actions.
  void ClearItems(QMenu *MenuItem, QAction *AfterItem, QAction *BeforeItem);
  // Clears the range, then adds one item per entry of the first Count entries, in order,
  // right after AfterItem.
  void Fill(TRecentFiles *RecentFiles, QMenu *MenuItem, const TRFItemCreatedEvent &OnItemCreated,
            int Count, bool ShowExtension, bool ShowFolder, QAction *BeforeItem,
            QAction *AfterItem);

  // The caption of an item: the file name without its folder unless ShowFolder, without its
  // extension unless ShowExtension; "&" is doubled so that it is shown, not a mnemonic.
  static QString ItemCaption(const QString &AFileName, bool ShowExtension, bool ShowFolder);

  TRFMenuItemClickEvent OnMenuItemClick;

 private:
  void ItemClicked(const QString &AFileName);
};

}  // namespace corvina
