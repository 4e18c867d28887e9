// SPDX-License-Identifier: MIT
// Hints of menu items: a plain hint window below the mouse pointer after the hint pause.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace corvina {

// Watches menus: when an item with a hint (its status tip) is highlighted, the hint is shown
// in a plain hint window below the mouse pointer (one cursor height down) once the
// application's hint pause has passed, at most a quarter of the screen wide. While a hint is
// visible the next item's hint is shown at once; an item without a hint, or the menu closing,
// hides it. The palette's menus have hints of their own (its hint window).
class TMenuHints : public QObject {
 public:
  explicit TMenuHints(QObject *Parent = nullptr);
  ~TMenuHints() override;

  // Watches Menu until it is destroyed.
  void Watch(QMenu *Menu);
  // What highlighting Action with the mouse pointer at Cursor (global) does.
  void Highlighted(QAction *Action, QPoint Cursor);
  void Hide();

  // The pause before the first hint (tmMenuItemHint); the application's hint pause.
  QTimer &Timer() { return m_timer; }
  // The hint window; null before the first hint.
  QLabel *Window() const { return m_window.get(); }
  bool Visible() const;

  // The hint of a menu item: its status tip.
  static QString HintOf(const QAction *Action);
  // The height of the mouse pointer the hint keeps clear of (pixels).
  static int CursorHeight();

 private:
  void Show();

  QTimer m_timer;
  QPointer<QAction> m_action;
  QPoint m_cursor;
  std::unique_ptr<QLabel> m_window;
};

}  // namespace corvina
