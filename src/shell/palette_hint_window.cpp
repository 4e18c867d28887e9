// SPDX-License-Identifier: MIT
// The hint window of the palette's buttons.
#include "shell/palette_hint_window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>

namespace corvina {

namespace {

// SetText and paintEvent share these offsets. The first line starts at kLeft, kTop. Each paragraph
// is indented kIndent and sits kParagraphGap below the one before.
constexpr int kLeft = 4;
constexpr int kTop = 2;
constexpr int kIndent = 12;
constexpr int kParagraphGap = 5;

QFont BoldOf(QFont Font) {
  Font.setBold(true);
  return Font;
}

}  // namespace

TPaletteHintWindow::TPaletteHintWindow(QWidget *Parent)
    : QWidget(Parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  // Showing without activating leaves keyboard focus with the window that had it.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(QToolTip::font());
  setPalette(QToolTip::palette());
  // The single-shot timer restarts on each ShowAt, so the hint hides kShowTime milliseconds after
  // it was last shown.
  m_hide.setSingleShot(true);
  m_hide.setInterval(kShowTime);
  QObject::connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void TPaletteHintWindow::SetText(const QString &Text, int ScreenWidth) {
  m_text = Text;
  QString text = Text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_paragraphs = text.split(QLatin1Char('\n'));
  // split always yields at least one part, so takeFirst has a line to take even when Text is
  // empty.
  const QString first = m_paragraphs.takeFirst();
  const int open = first.indexOf(QLatin1Char('('));
  // For example, "Copy (Ctrl+C)" gives bold "Copy " and normal "(Ctrl+C)". A line without "(" is
  // all bold.
  m_bold = open < 0 ? first : first.left(open);
  m_normal = open < 0 ? QString() : first.mid(open);
  const QFontMetrics bold(BoldOf(font()));
  const QFontMetrics normal(font());
  m_boldWidth = bold.horizontalAdvance(m_bold);
  const int firstWidth = kLeft + m_boldWidth + normal.horizontalAdvance(m_normal);
  // The width limit is a third of the screen but at least 100 pixels; a 1920-pixel screen gives
  // 640.
  const int limit = std::max(ScreenWidth / 3, 100);
  int y = kTop + std::max(bold.height(), normal.height());
  int widest = 0;
  m_paragraphRects.clear();
  for (const QString &paragraph : m_paragraphs) {
    // Paragraphs wrap at limit - kIndent - 20 pixels. The 100000 height only keeps the measured
    // rectangle from being clipped.
    const QRect r = normal.boundingRect(QRect(kIndent, 0, limit - kIndent - 20, 100000),
                                        Qt::TextWordWrap, paragraph);
    m_paragraphRects.push_back(QRect(kIndent, y + kParagraphGap, r.width(), r.height()));
    y += kParagraphGap + r.height();
    widest = std::max(widest, r.width());
  }
  // The window is as wide as the first line plus 4 or the widest paragraph plus 20, whichever is
  // larger, plus 2, and never wider than the limit.
  const int width =
      std::min(limit, std::max(firstWidth + 4, m_paragraphs.isEmpty() ? 0 : widest + 20) + 2);
  // The paragraph rectangles are widened to the final window width so painting wraps inside the
  // window rather than at the measured text width.
  for (QRect &r : m_paragraphRects) r.setWidth(width - kIndent - 8);
  resize(width, y + kTop + 2);
  update();
}

void TPaletteHintWindow::ShowAt(QPoint Global) {
  if (const QScreen *screen = QGuiApplication::screenAt(Global)) {
    const QRect area = screen->availableGeometry();
    // Clamping keeps the whole window on the screen's available area. When no screen contains the
    // point, it is used unchanged.
    Global.setX(std::max(area.left(), std::min(Global.x(), area.right() - width())));
    Global.setY(std::max(area.top(), std::min(Global.y(), area.bottom() - height())));
  }
  move(Global);
  show();
  raise();
  m_hide.start();
}

void TPaletteHintWindow::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  QStyleOptionFrame option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter, this);
  painter.setPen(palette().color(QPalette::ToolTipText));
  const QFontMetrics normal(font());
  painter.setFont(BoldOf(font()));
  // Both text runs share the normal font's ascent as their baseline, so the bold and normal parts
  // line up.
  painter.drawText(kLeft, kTop + normal.ascent(), m_bold);
  painter.setFont(font());
  painter.drawText(kLeft + m_boldWidth, kTop + normal.ascent(), m_normal);
  for (size_t i = 0; i < m_paragraphRects.size(); ++i)
    painter.drawText(m_paragraphRects[i], Qt::TextWordWrap, m_paragraphs[int(i)]);
}

}  // namespace corvina
