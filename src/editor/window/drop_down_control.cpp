// SPDX-License-Identifier: MIT
// The pop-up list window: filling rows, placement beside the element, keys, mouse and hints.
#include "editor/window/drop_down_control.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "editor/canvas/sheet_canvas.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/sheet/sheet.h"
#include "widgets/range_box.h"

namespace corvina {

namespace {

// The width of the window's plain box frame in pixels. Bounds passes twice this as the frame
// height, for one line above the rows and one below.
constexpr int kFrame = 1;

}  // namespace

// The flags make a frameless tool window that stays on top and never takes the focus, so the sheet
// window keeps the keyboard and forwards keys and the wheel. Mouse tracking on the viewport lets
// hovering alone move the current row.
TDropDownControl::TDropDownControl(TDropDownList &List, TRangeBox &Box)
    : QAbstractScrollArea(nullptr), m_list(List), m_box(Box) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(kFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setMouseTracking(true);
  // paintEvent fills every area it is asked to paint before it draws rows, so the viewport need
  // not be cleared first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

TDropDownControl::~TDropDownControl() = default;

// The scroll bar counts rows, not pixels: its value is the index of the first shown row, and its
// page step is the number of visible rows.
int TDropDownControl::TopRow() const { return verticalScrollBar()->value(); }

QWidget *TDropDownControl::HintWindow() const { return m_hint.get(); }

// FillRows must come first: the bounds depend on the row count, and EnsureVisible uses the page
// step it sets. The window is shown before UpdateHint, which hides the hint while the window is
// not visible.
void TDropDownControl::Open() {
  FillRows();
  setGeometry(Bounds());
  EnsureVisible(m_current);
  show();
  UpdateHint();
}

// With Grow on a shown window, the result takes the smaller left and top and the larger width and
// height of the old and new bounds. For example, old (10,100,200x150) and new (10,120,180x90) keep
// (10,100,200x150).
void TDropDownControl::Refresh(bool Grow) {
  FillRows();
  QRect bounds = Bounds();
  if (Grow && isVisible()) {
    const QRect old = geometry();
    bounds = QRect(std::min(old.left(), bounds.left()), std::min(old.top(), bounds.top()),
                   std::max(old.width(), bounds.width()), std::max(old.height(), bounds.height()));
  }
  setGeometry(bounds);
  EnsureVisible(m_current);
  viewport()->update();
  UpdateHint();
}

void TDropDownControl::Close() {
  m_closed = true;
  m_rows.clear();
  m_current = -1;
  if (m_hint) m_hint->hide();
  hide();
}

// Reads the top row before refilling and sets it back afterwards, so the scroll bar clamps it into
// the new range. For example, 40 rows give 17 visible and range 0..23, and 5 rows give 5 visible
// and range 0..0. An empty list still counts one visible row. The current row is the row holding
// the list's selected item, or -1.
void TDropDownControl::FillRows() {
  const int top = TopRow();
  m_rows = m_list.ShownItems();
  const int visible = std::max(1, std::min<int>(int(m_rows.size()), kMaxRows));
  verticalScrollBar()->setRange(0, std::max(0, int(m_rows.size()) - visible));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setValue(top);
  m_current = -1;
  for (int i = 0; i < int(m_rows.size()); ++i)
    if (m_rows[i] == m_list.SelectedItem()) m_current = i;
}

// Opens on the side of the anchor with more room, below on a tie. It drops whole rows until the
// height fits, keeping at least one. For example, 20 rows of 16 with frame 2 give 274; with 150 of
// room, it drops to 9 rows and 146. The width is the list's width (32 when it reports 0) plus the
// scroll bar and 2, capped at three quarters of the desktop. The window is shifted left when it
// would pass the desktop's right edge.
QRect TDropDownControl::ComputeBounds(int Rows, int ItemHeight, int ListWidth, int ScrollBarWidth,
                                      int FrameHeight, const QRect &Anchor, const QRect &Desktop) {
  const int rows = std::max(1, Rows);
  int height = ItemHeight * std::min(rows, kMaxRows) + FrameHeight;
  const int width =
      std::min((ListWidth ? ListWidth : 32) + ScrollBarWidth + 2, Desktop.width() * 3 / 4);
  const int roomBelow = Desktop.bottom() + 1 - (Anchor.bottom() + 1);
  const int roomAbove = Anchor.top() - Desktop.top();
  const bool above = roomBelow < roomAbove;
  const int room = above ? roomAbove : roomBelow;
  while (height > room && height - ItemHeight > FrameHeight) height -= ItemHeight;
  const int top = above ? Anchor.top() - height : Anchor.bottom() + 1;
  int left = Anchor.left();
  if (left + width > Desktop.right() + 1) left = Desktop.right() + 1 - width;
  return QRect(left, top, width, height);
}

// AnchorRect is in the box's content coordinates: subtracting the scroll position makes it
// viewport-relative before it is mapped to the screen. Without a screen, a 1024x768 desktop is
// assumed.
QRect TDropDownControl::Bounds() const {
  const QRect anchor(m_box.viewport()->mapToGlobal(m_list.AnchorRect.topLeft() - m_box.ScrollPos()),
                     m_list.AnchorRect.size());
  QScreen *screen = m_box.screen();
  const QRect desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return ComputeBounds(int(m_rows.size()), m_list.ItemHeight(), m_list.Width(), scrollBar,
                       2 * kFrame, anchor, desktop);
}

// After Close, only the background is painted and no row is read. The sheet's canvas takes this
// window's pixel ratio for the paint and is reset to 1 afterwards. The loop stops at the first row
// below the dirty area.
void TDropDownControl::paintEvent(QPaintEvent *Event) {
  QPainter painter(viewport());
  const QRect area = Event->rect();
  painter.fillRect(area, palette().base());
  if (m_closed) return;
  TSheet *sheet = m_list.Sheet();
  const int h = m_list.ItemHeight();
  if (!sheet || h <= 0) return;
  const int top = TopRow();
  TSheetCanvas &canvas = sheet->Canvas();
  const QRect rows(0, 0, viewport()->width(), viewport()->height());
  canvas.SetDevicePixelRatio(painter.device()->devicePixelRatioF());
  canvas.BeginPaint(rows.intersected(area));
  for (int i = top; i < int(m_rows.size()); ++i) {
    const QRect row(0, (i - top) * h, viewport()->width(), h);
    if (row.top() > area.bottom()) break;
    if (row.intersects(area)) m_rows[i]->Paint(canvas, row, i == m_current);
  }
  canvas.EndPaint(painter);
  canvas.SetDevicePixelRatio(1);
}

// Returns -1 after Close, for a point above the viewport, or for a point below the last row.
// Otherwise it counts whole ItemHeight steps from the top row.
int TDropDownControl::RowAt(QPoint ViewportPoint) const {
  if (m_closed) return -1;
  const int h = m_list.ItemHeight();
  if (h <= 0 || ViewportPoint.y() < 0) return -1;
  const int row = TopRow() + ViewportPoint.y() / h;
  return row < int(m_rows.size()) ? row : -1;
}

void TDropDownControl::SetCurrent(int Row) {
  if (Row == m_current) return;
  m_current = Row;
  viewport()->update();
  UpdateHint();
}

// Scrolls as little as possible. A row above the top becomes the top row, and one past the page
// becomes the last visible row. For example, with page 17 and top 0, row 20 sets top 4.
void TDropDownControl::EnsureVisible(int Row) {
  if (Row < 0) return;
  const int visible = verticalScrollBar()->pageStep();
  if (Row < TopRow())
    verticalScrollBar()->setValue(Row);
  else if (Row >= TopRow() + visible)
    verticalScrollBar()->setValue(Row - visible + 1);
}

// Page keys move one row less than the page, so the old current row stays in view. With no current
// row, Up and Down go to row 0, PageUp gives 0, and PageDown counts from row 0. The chosen row is
// reported as a click, so the list selects its item at once.
void TDropDownControl::HandleKey(int Key) {
  if (m_rows.empty()) return;
  const int last = int(m_rows.size()) - 1;
  const int page = std::max(1, verticalScrollBar()->pageStep() - 1);
  int row = m_current;
  switch (Key) {
    case Qt::Key_Up:
      row = row < 0 ? 0 : std::max(0, row - 1);
      break;
    case Qt::Key_Down:
      row = row < 0 ? 0 : std::min(last, row + 1);
      break;
    case Qt::Key_PageUp:
      row = std::max(0, row - page);
      break;
    case Qt::Key_PageDown:
      row = std::min(last, std::max(0, row) + page);
      break;
    case Qt::Key_Home:
      row = 0;
      break;
    case Qt::Key_End:
      row = last;
      break;
    default:
      return;
  }
  // The item is held by pointer across the callback because its index can change if the list
  // refills the rows.
  TDropDownItem *item = m_rows[row];
  if (OnItemClicked) OnItemClicked(item);
  // The list may have refilled the rows meanwhile.
  for (int i = 0; i < int(m_rows.size()); ++i)
    if (m_rows[i] == item) row = i;
  m_current = row;
  EnsureVisible(row);
  viewport()->update();
  // The hint waits for the event loop, after whatever the click set off; UpdateHint returns at
  // once if the list was closed in the meantime.
  QTimer::singleShot(0, this, [this] { UpdateHint(); });
}

void TDropDownControl::HandleWheel(QWheelEvent &Event) { wheelEvent(&Event); }

void TDropDownControl::wheelEvent(QWheelEvent *Event) {
  // Whole notches of 120 only, each scrolling three rows. For example, a delta of -240 gives -2
  // and moves the top 6 rows down, while smaller deltas scroll nothing.
  const int notches = Event->angleDelta().y() / 120;
  if (notches) verticalScrollBar()->setValue(TopRow() - notches * 3);
  Event->accept();
  // Once the scroll has taken effect, the row now under the resting cursor becomes current, since
  // no mouse move reports it.
  QTimer::singleShot(0, this, [this] {
    if (m_closed) return;
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(p)) SetCurrent(RowAt(p));
    UpdateHint();
  });
}

// Rows are painted from TopRow, so scrolling needs only a repaint and no move of viewport pixels.
void TDropDownControl::scrollContentsBy(int, int) { viewport()->update(); }

// A left press on a row makes it current and reports it as a click; the list is closed only on
// release.
void TDropDownControl::mousePressEvent(QMouseEvent *Event) {
  const int row = RowAt(Event->position().toPoint());
  if (row < 0 || Event->button() != Qt::LeftButton) return;
  SetCurrent(row);
  if (OnItemClicked) OnItemClicked(m_rows[row]);
}

// Only a real move of the pointer changes the current row, so a row chosen by keys stays until the
// mouse moves.
void TDropDownControl::mouseMoveEvent(QMouseEvent *Event) {
  const QPoint p = Event->position().toPoint();
  if (p == m_lastMousePos) return;
  m_lastMousePos = p;
  const int row = RowAt(p);
  if (row >= 0) SetCurrent(row);
}

// Works on the list's selected item rather than the row under the pointer. A release on that
// item's own row, left of its indentation plus the expander width, folds or unfolds it and keeps
// the list open. An item that is not Selectable keeps it open too. Otherwise OnRelease tells
// whether the pointer was inside the viewport.
void TDropDownControl::mouseReleaseEvent(QMouseEvent *Event) {
  if (Event->button() != Qt::LeftButton || m_closed) return;
  TDropDownItem *selected = m_list.SelectedItem();
  if (!selected) return;
  const QPoint p = Event->position().toPoint();
  if (selected->HasItems() && p.x() < selected->Indentation() + TDropDownItem::kExpanderWidth &&
      RowAt(p) >= 0 && m_rows[RowAt(p)] == selected) {
    selected->SetExpanded(!selected->Expanded());
    return;
  }
  if (!selected->Selectable) return;
  if (OnRelease) OnRelease(viewport()->rect().contains(p));
}

// The hint is a separate tool-tip window, made on first use and then reused. It sits just right of
// this window and two pixels above the current row's top, and it is hidden for an item without a
// hint.
void TDropDownControl::UpdateHint() {
  if (m_closed) return;
  const TDropDownItem *item =
      m_current >= 0 && m_current < int(m_rows.size()) ? m_rows[m_current] : nullptr;
  if (!item || item->Hint.isEmpty() || !isVisible()) {
    if (m_hint) m_hint->hide();
    return;
  }
  if (!m_hint) {
    m_hint = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::BypassWindowManagerHint);
    m_hint->setAttribute(Qt::WA_ShowWithoutActivating);
    m_hint->setForegroundRole(QPalette::ToolTipText);
    m_hint->setBackgroundRole(QPalette::ToolTipBase);
    m_hint->setPalette(QToolTip::palette());
    m_hint->setAutoFillBackground(true);
    m_hint->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_hint->setMargin(2);
  }
  QScreen *screen = this->screen();
  // Text wider than a quarter of the screen (300 without a screen) wraps at that width.
  const int maxWidth = screen ? screen->geometry().width() / 4 : 300;
  m_hint->setText(item->Hint);
  m_hint->setWordWrap(m_hint->fontMetrics().horizontalAdvance(item->Hint) > maxWidth);
  m_hint->setMaximumWidth(maxWidth);
  m_hint->adjustSize();
  const int rowTop = (m_current - TopRow()) * m_list.ItemHeight();
  m_hint->move(geometry().right() + 1, viewport()->mapToGlobal(QPoint(0, rowTop)).y() - 2);
  m_hint->show();
}

}  // namespace corvina
