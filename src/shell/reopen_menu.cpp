// SPDX-License-Identifier: MIT
// The recent-files items of a menu and their deferred command.
#include "shell/reopen_menu.h"

#include <QFileInfo>
#include <QTimer>

#include "shell/app_errors.h"
#include "shell/recent_files.h"

namespace corvina {

namespace {

// Index of the first action of the range after AfterItem; actions().size() when none.
qsizetype RangeStart(const QList<QAction *> &Actions, QAction *AfterItem) {
  // A null AfterItem puts the range at the menu's start. An AfterItem that is not in the menu
  // gives actions().size(), so ClearItems removes nothing and Fill appends its items at the end.
  if (!AfterItem) return 0;
  const qsizetype at = Actions.indexOf(AfterItem);
  return at < 0 ? Actions.size() : at + 1;
}

// A menu emptied by ClearItems or filled with no names shows greyed out. It is enabled again as
// soon as any action remains, including actions outside the range.
void EnableByContent(QMenu *MenuItem) {
  MenuItem->menuAction()->setEnabled(!MenuItem->actions().isEmpty());
}

}  // namespace

TReopenFilesMenuFiller::TReopenFilesMenuFiller(QObject *Owner) : QObject(Owner) {}

void TReopenFilesMenuFiller::ClearItems(QMenu *MenuItem, QAction *AfterItem, QAction *BeforeItem) {
  if (!MenuItem) return;
  const QList<QAction *> actions = MenuItem->actions();
  // The loop walks a copy of the list taken before any removal, so removing actions does not shift
  // the indices. It stops at BeforeItem, or runs to the end when BeforeItem is null or not in the
  // range.
  for (qsizetype i = RangeStart(actions, AfterItem); i < actions.size(); ++i) {
    if (actions[i] == BeforeItem) break;
    MenuItem->removeAction(actions[i]);
    // An action owned elsewhere is only taken out of the menu.
    if (actions[i]->parent() == MenuItem || actions[i]->parent() == this) delete actions[i];
  }
  EnableByContent(MenuItem);
}

QString TReopenFilesMenuFiller::ItemCaption(const QString &AFileName, bool ShowExtension,
                                            bool ShowFolder) {
  const QFileInfo info(AFileName);
  // completeBaseName drops only the last suffix, so "notes.tar.gz" without its extension reads
  // "notes.tar".
  QString caption = ShowExtension ? info.fileName() : info.completeBaseName();
  if (ShowFolder) {
    // The folder is taken from the name as given, up to its last '/'. For example,
    // "/docs/plan.txt" with ShowFolder and without ShowExtension gives "/docs/plan"; a name with
    // no '/' keeps the bare caption.
    const qsizetype slash = AFileName.lastIndexOf(u'/');
    if (slash >= 0) caption = AFileName.left(slash + 1) + caption;
  }
  return caption.replace(u'&', QStringLiteral("&&"));
}

void TReopenFilesMenuFiller::Fill(TRecentFiles *RecentFiles, QMenu *MenuItem,
                                  const TRFItemCreatedEvent &OnItemCreated, int Count,
                                  bool ShowExtension, bool ShowFolder, QAction *BeforeItem,
                                  QAction *AfterItem) {
  if (!MenuItem) return;
  ClearItems(MenuItem, AfterItem, BeforeItem);
  if (RecentFiles) {
    // A negative Count yields no items, and a Count above the list size yields every name.
    const QStringList names = RecentFiles->FileNames().mid(0, std::max(Count, 0));
    const QList<QAction *> actions = MenuItem->actions();
    const qsizetype start = RangeStart(actions, AfterItem);
    // This is computed after clearing, so it is BeforeItem when that follows AfterItem, or null to
    // append. Every item goes before the same action, which keeps the list order.
    QAction *insertBefore = start < actions.size() ? actions[start] : nullptr;
    for (const QString &name : names) {
      auto *item = new QAction(ItemCaption(name, ShowExtension, ShowFolder), MenuItem);
      item->setToolTip(name);
      item->setStatusTip(name);
      item->setData(name);
      // The name is captured by value, so a click reports the file the item was made for even
      // after the recent list changes.
      connect(item, &QAction::triggered, this, [this, name] { ItemClicked(name); });
      MenuItem->insertAction(insertBefore, item);
      if (OnItemCreated) OnItemCreated(this, name, item);
    }
  }
  EnableByContent(MenuItem);
}

void TReopenFilesMenuFiller::ItemClicked(const QString &AFileName) {
  // The timer has the filler as its context, so a filler destroyed within the delay never calls
  // the handler.
  QTimer::singleShot(kReopenDelayMs, this, [this, AFileName] {
    if (OnMenuItemClick) RunGuarded([&] { OnMenuItemClick(this, AFileName); });
  });
}

}  // namespace corvina
