// SPDX-License-Identifier: MIT
// The scrolling box: scroll bars in pixels, partial painting, input routed to the client.
#include "widgets/range_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>

namespace corvina {

namespace {

// A wheel notch moves three steps of this many pixels.
constexpr int kScrollStep = 20;

}  // namespace

// Focus, input methods and mouse tracking are set so keys, composed text and moves without a
// button reach the client; the viewport is opaque because every paint fills its whole rectangle,
// by the client or with the base colour.
TRangeBox::TRangeBox(QWidget *Parent) : QAbstractScrollArea(Parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  viewport()->setMouseTracking(true);
  viewport()->setCursor(Qt::ArrowCursor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  horizontalScrollBar()->setSingleStep(kScrollStep);
  verticalScrollBar()->setSingleStep(kScrollStep);
  // The blink timer repeats until it is stopped, toggling the caret on each tick.
  m_blink.setSingleShot(false);
  QObject::connect(&m_blink, &QTimer::timeout, this, [this] { BlinkCaret(); });
}

TRangeBox::~TRangeBox() = default;

void TRangeBox::SetRange(QSize Range) {
  // Negative sizes become 0, and the bars are recomputed at once.
  m_range = Range.expandedTo(QSize(0, 0));
  UpdateBars();
}

QPoint TRangeBox::ScrollPos() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TRangeBox::SetScrollPos(QPoint Position) {
  // m_settingPos is raised while the bars move, so scrollContentsBy does not report this move as
  // BoxScrolled; the bars clamp Position to their ranges.
  ++m_settingPos;
  horizontalScrollBar()->setValue(Position.x());
  verticalScrollBar()->setValue(Position.y());
  --m_settingPos;
}

QSize TRangeBox::ClientSize() const { return viewport()->size(); }

QSize TRangeBox::ClientSizeWithVerticalBar() const {
  QSize size = ClientSize();
  // The bar's width is taken off only when the bar may show but does not yet; for example a
  // 400-pixel viewport with a 16-pixel bar gives 384.
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !verticalScrollBar()->isVisible())
    size.rwidth() = std::max(0, size.width() - verticalScrollBar()->sizeHint().width());
  return size;
}

void TRangeBox::ScrollInView(const QRect &Rect) {
  const QSize size = ClientSize();
  QPoint pos = ScrollPos();
  // Right and bottom are fitted first, then left and top, so a rectangle wider or taller than the
  // view ends with its left or top edge shown. Example: width 100, position 0, Rect 150..179 gives
  // x 80.
  if (Rect.right() + 1 > pos.x() + size.width()) pos.setX(Rect.right() + 1 - size.width());
  if (Rect.left() < pos.x()) pos.setX(Rect.left());
  if (Rect.bottom() + 1 > pos.y() + size.height()) pos.setY(Rect.bottom() + 1 - size.height());
  if (Rect.top() < pos.y()) pos.setY(Rect.top());
  SetScrollPos(pos);
}

void TRangeBox::InvalidateRect(const QRect &Rect) {
  if (Rect.isEmpty()) return;
  // Content coordinates become viewport coordinates by subtracting the scroll position.
  viewport()->update(Rect.translated(-ScrollPos()));
}

void TRangeBox::InvalidateAll() { viewport()->update(); }

void TRangeBox::PaintTo(QPainter &Painter, const QRect &Rect) {
  if (!m_client || Rect.isEmpty()) return;
  // Save and restore keep the clip from outlasting the call on the caller's painter.
  Painter.save();
  Painter.setClipRect(Rect);
  m_client->BoxPaint(Painter, Rect);
  Painter.restore();
}

void TRangeBox::SetCaret(const QRect &Rect) {
  if (Rect == m_caret) return;
  // The old caret is erased while m_caret still holds its rectangle; after the change the input
  // method is told to ask for the new cursor rectangle.
  if (m_caretOn) viewport()->update(CaretViewportRect());
  m_caret = Rect;
  RestartCaret();
  if (QGuiApplication::inputMethod() && hasFocus())
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

QRect TRangeBox::CaretViewportRect() const { return m_caret.translated(-ScrollPos()); }

void TRangeBox::RestartCaret() {
  m_blink.stop();
  // Restarting shows the caret at once and begins a full half-period, so it stays visible while
  // the user types; a flash time of zero or less leaves it shown without blinking.
  m_caretOn = !m_caret.isEmpty();
  if (m_caretOn) {
    viewport()->update(CaretViewportRect());
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0) m_blink.start(flash / 2);
  }
}

void TRangeBox::BlinkCaret() {
  // Without a caret or without focus the caret is wiped and kept off; the timer stops on focus
  // loss, and focusInEvent restarts it.
  if (m_caret.isEmpty() || !hasFocus()) {
    if (m_caretOn) viewport()->update(CaretViewportRect());
    m_caretOn = false;
    if (!hasFocus()) m_blink.stop();
    return;
  }
  // Each tick flips the caret and repaints only its rectangle.
  m_caretOn = !m_caretOn;
  viewport()->update(CaretViewportRect());
}

void TRangeBox::UpdateBars() {
  const QSize size = ClientSize();
  // Setting a range can clamp the value and so scroll; m_settingPos keeps that from reaching the
  // client as a user scroll. Example: content 1000 wide in a 300-pixel viewport gives 0..700 and a
  // page of 300.
  ++m_settingPos;
  horizontalScrollBar()->setRange(0, std::max(0, m_range.width() - size.width()));
  horizontalScrollBar()->setPageStep(std::max(1, size.width()));
  verticalScrollBar()->setRange(0, std::max(0, m_range.height() - size.height()));
  verticalScrollBar()->setPageStep(std::max(1, size.height()));
  --m_settingPos;
}

bool TRangeBox::event(QEvent *Event) {
  // Tooltips asked of the frame itself are mapped into viewport, then content coordinates;
  // returning true keeps the base class from showing its own tooltip.
  if (Event->type() == QEvent::ToolTip) {
    auto *help = static_cast<QHelpEvent *>(Event);
    if (m_client)
      m_client->BoxHint(ToContent(viewport()->mapFrom(this, help->pos())), help->globalPos());
    return true;
  }
  return QAbstractScrollArea::event(Event);
}

bool TRangeBox::viewportEvent(QEvent *Event) {
  switch (Event->type()) {
    case QEvent::ToolTip: {
      auto *help = static_cast<QHelpEvent *>(Event);
      if (m_client) m_client->BoxHint(ToContent(help->pos()), help->globalPos());
      return true;
    }
    case QEvent::Leave:
      // The client hears that the pointer left the viewport, and the event goes no further.
      if (m_client) m_client->BoxMouseLeave();
      return true;
    default:
      return QAbstractScrollArea::viewportEvent(Event);
  }
}

void TRangeBox::paintEvent(QPaintEvent *Event) {
  QPainter painter(viewport());
  const QPoint pos = ScrollPos();
  // The exposed rectangle is moved into content coordinates and the painter translated to match,
  // as BoxPaint expects.
  const QRect rect = Event->rect().translated(pos);
  painter.translate(-pos);
  painter.setClipRect(rect);
  if (m_client)
    m_client->BoxPaint(painter, rect);
  else
    painter.fillRect(rect, palette().base());
  // The caret is filled white in difference mode, which inverts the colours under it; it is drawn
  // only while on and focused.
  if (m_caretOn && hasFocus() && m_caret.intersects(rect)) {
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(m_caret, Qt::white);
  }
}

void TRangeBox::keyPressEvent(QKeyEvent *Event) {
  // Without a client the base class handles the key; with one, every key also restarts the blink.
  if (m_client) {
    m_client->BoxKeyPress(*Event);
    RestartCaret();
  } else {
    QAbstractScrollArea::keyPressEvent(Event);
  }
}

void TRangeBox::keyReleaseEvent(QKeyEvent *Event) {
  if (m_client) m_client->BoxKeyRelease(*Event);
}

void TRangeBox::mousePressEvent(QMouseEvent *Event) {
  // Focus is taken before the client hears the press.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  if (m_client)
    m_client->BoxMousePress(ToContent(Event->position().toPoint()),
                            Event->globalPosition().toPoint(), Event->button(), Event->modifiers());
}

// A double click reaches the client as one more press.
void TRangeBox::mouseDoubleClickEvent(QMouseEvent *Event) { mousePressEvent(Event); }

void TRangeBox::mouseMoveEvent(QMouseEvent *Event) {
  if (m_client) m_client->BoxMouseMove(ToContent(Event->position().toPoint()), Event->modifiers());
}

void TRangeBox::mouseReleaseEvent(QMouseEvent *Event) {
  if (m_client)
    m_client->BoxMouseRelease(ToContent(Event->position().toPoint()), Event->button(),
                              Event->modifiers());
}

void TRangeBox::wheelEvent(QWheelEvent *Event) {
  // The client may take the wheel; otherwise the base scrolls the bars, which reports BoxScrolled
  // through scrollContentsBy.
  if (m_client && m_client->BoxWheel(*Event)) return;
  QAbstractScrollArea::wheelEvent(Event);
}

void TRangeBox::contextMenuEvent(QContextMenuEvent *Event) {
  if (m_client) m_client->BoxContextMenu(ToContent(Event->pos()), Event->globalPos());
}

void TRangeBox::focusInEvent(QFocusEvent *Event) {
  QAbstractScrollArea::focusInEvent(Event);
  RestartCaret();
  if (m_client) m_client->BoxFocusChanged(true, Event->reason());
}

void TRangeBox::focusOutEvent(QFocusEvent *Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  m_blink.stop();
  if (m_caretOn) viewport()->update(CaretViewportRect());
  m_caretOn = false;
  if (m_client) m_client->BoxFocusChanged(false, Event->reason());
}

void TRangeBox::resizeEvent(QResizeEvent *Event) {
  QAbstractScrollArea::resizeEvent(Event);
  // The bars are fitted to the new viewport before the client is told its new size.
  UpdateBars();
  if (m_client) m_client->BoxResized(ClientSize());
}

void TRangeBox::scrollContentsBy(int Dx, int Dy) {
  // Pixels already shown are moved and only the exposed strip is repainted; the input method
  // learns the caret's new screen place.
  viewport()->scroll(Dx, Dy);
  if (QGuiApplication::inputMethod() && hasFocus())
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
  if (m_client && !m_settingPos) m_client->BoxScrolled(ScrollPos());
}

bool TRangeBox::focusNextPrevChild(bool Next) {
  // Returning false with rboWantTab lets Qt deliver Tab as a key press, which keyPressEvent hands
  // to the client.
  if (m_options & rboWantTab) return false;
  // Called for the Tab keys this box receives: the client moves between its own parts first.
  if (m_client && m_client->BoxTab(Next)) return true;
  return QAbstractScrollArea::focusNextPrevChild(Next);
}

void TRangeBox::inputMethodEvent(QInputMethodEvent *Event) {
  if (m_client) m_client->BoxInputMethod(*Event);
}

QVariant TRangeBox::inputMethodQuery(Qt::InputMethodQuery Query) const {
  switch (Query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      // The caret rectangle is mapped from the viewport into the box's own coordinates, where the
      // input method expects it.
      return QRectF(viewport()->mapTo(this, CaretViewportRect().topLeft()), m_caret.size());
    case Qt::ImHints:
      return int(Qt::ImhMultiLine);
    default:
      if (m_client) {
        const QVariant answer = m_client->BoxInputMethodQuery(Query);
        if (answer.isValid()) return answer;
      }
      return QAbstractScrollArea::inputMethodQuery(Query);
  }
}

}  // namespace corvina
