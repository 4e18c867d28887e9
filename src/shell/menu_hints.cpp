// SPDX-License-Identifier: MIT
// The menu-item hint window: when it shows, where, how wide, and when it hides.
#include "shell/menu_hints.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace corvina {

// The timer fires once, after the style's tooltip wake-up delay, so the first hint waits as long
// as an ordinary tooltip would. Its timeout calls Show, which reads the m_action and m_cursor
// values that Highlighted stored.
TMenuHints::TMenuHints(QObject *Parent) : QObject(Parent) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
  connect(&m_timer, &QTimer::timeout, this, [this] { Show(); });
}

TMenuHints::~TMenuHints() = default;

// A null menu is ignored. Each hover passes the pointer position at that moment. When the menu is
// about to hide, Hide stops any pending timer and hides the window, so a hint never outlives its
// menu.
void TMenuHints::Watch(QMenu *Menu) {
  if (!Menu) return;
  connect(Menu, &QMenu::hovered, this,
          [this](QAction *Action) { Highlighted(Action, QCursor::pos()); });
  connect(Menu, &QMenu::aboutToHide, this, [this] { Hide(); });
}

QString TMenuHints::HintOf(const QAction *Action) {
  // A null action and a separator both give an empty hint, and Highlighted and Show treat an empty
  // hint as a request to hide.
  return Action && !Action->isSeparator() ? Action->statusTip() : QString();
}

int TMenuHints::CursorHeight() {
  // The desktop's pointer size (X11 and Wayland both honour it), else the usual size.
  const int size = qEnvironmentVariableIntValue("XCURSOR_SIZE");
  // An unset, unparsable, zero or negative value reads as 0 here, so each of these falls back to
  // 24.
  return size > 0 ? size : 24;
}

bool TMenuHints::Visible() const { return m_window && m_window->isVisible(); }

void TMenuHints::Highlighted(QAction *Action, QPoint Cursor) {
  if (HintOf(Action).isEmpty()) {
    Hide();
    return;
  }
  m_action = Action;
  m_cursor = Cursor;
  // While a hint is up, moving to another item re-texts and moves it at once. Otherwise the timer
  // restarts, so sweeping quickly over several items shows only the last one.
  if (Visible()) {
    Show();
    return;
  }
  m_timer.start();
}

void TMenuHints::Hide() {
  m_timer.stop();
  m_action = nullptr;
  if (m_window) m_window->hide();
}

void TMenuHints::Show() {
  // m_action is a QPointer, so an action deleted during the pause reads as null, its hint is
  // empty, and the window hides instead of showing.
  const QString hint = HintOf(m_action);
  if (hint.isEmpty()) {
    Hide();
    return;
  }
  if (!m_window) {
    // The window has no parent and m_window alone owns it. It is made on the first hint and reused
    // for every later one.
    m_window = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_window->setObjectName(QStringLiteral("MenuItemHint"));
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->setWordWrap(true);
    m_window->setTextFormat(Qt::PlainText);
    m_window->setMargin(4);
    m_window->setForegroundRole(QPalette::ToolTipText);
    m_window->setBackgroundRole(QPalette::ToolTipBase);
    m_window->setAutoFillBackground(true);
    m_window->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_window->setFont(QToolTip::font());
    m_window->setPalette(QToolTip::palette());
  }
  const QScreen *screen = QGuiApplication::screenAt(m_cursor);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  m_window->setText(hint);
  // As wide as its longest line, but at most a quarter of the screen: a long hint wraps.
  const QMargins frame = m_window->contentsMargins();
  const int chrome = 2 * m_window->margin() + frame.left() + frame.right();
  int natural = 0;
  for (const QString &line : hint.split(u'\n'))
    natural = std::max(natural, m_window->fontMetrics().horizontalAdvance(line));
  // For example, with a natural width of 300 and chrome of 10 the width is 311 on a 1920-wide area
  // (cap 480). On a 1000-wide area the cap of 250 wins and the text wraps. The cap never drops
  // below 40. heightForWidth then gives the wrapped height.
  const int width = std::min(natural + chrome + 1, std::max(area.width() / 4, 40));
  m_window->setFixedSize(width, m_window->heightForWidth(width));
  QPoint at = m_cursor + QPoint(0, CursorHeight());
  // The clamp keeps the right edge inside the area: with the area spanning x 0 to 1919, a width of
  // 311 and a cursor x of 1800, x becomes 1609. A window wider than the area is pinned to its left
  // edge.
  at.setX(
      std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - m_window->width())));
  // A hint that would run past the bottom goes above the pointer instead, with its bottom at the
  // cursor's y, but never above the area's top.
  if (at.y() + m_window->height() > area.bottom() + 1)
    at.setY(std::max(area.top(), m_cursor.y() - m_window->height()));
  m_window->move(at);
  m_window->show();
  m_window->raise();
}

}  // namespace corvina
