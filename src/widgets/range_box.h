// SPDX-License-Identifier: MIT
// The scrolling box: a scrolled area in pixels that hands painting and input to its client.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

class QPainter;

namespace corvina {

// Options of TRangeBox.
enum : int {
  rboWantArrows = 0x01,  // the arrow keys reach the client instead of moving the focus
  rboWantTab = 0x02,     // Tab and Shift+Tab reach the client instead of moving the focus
};

class TRangeBox;

// What the box asks of the window that uses it. Points and rectangles are in content
// coordinates (viewport coordinates plus the scroll position) unless named screen points.
class TRangeBoxClient {
 public:
  virtual ~TRangeBoxClient() = default;
  // Paints Rect (content coordinates); Painter is already translated to content coordinates
  // and clipped to Rect.
  virtual void BoxPaint(QPainter &Painter, const QRect &Rect) = 0;
  virtual void BoxKeyPress(QKeyEvent &Event) = 0;
  virtual void BoxKeyRelease(QKeyEvent &Event) = 0;
  virtual void BoxInputMethod(QInputMethodEvent &Event) = 0;
  // The client's answer to an input-method query other than the cursor rectangle (which the
  // box answers from its caret); an invalid value leaves it to the box.
  virtual QVariant BoxInputMethodQuery(Qt::InputMethodQuery Query) = 0;
  virtual void BoxMousePress(QPoint Point, QPoint ScreenPoint, Qt::MouseButton Button,
                             Qt::KeyboardModifiers Modifiers) = 0;
  virtual void BoxMouseMove(QPoint Point, Qt::KeyboardModifiers Modifiers) = 0;
  virtual void BoxMouseRelease(QPoint Point, Qt::MouseButton Button,
                               Qt::KeyboardModifiers Modifiers) = 0;
  virtual void BoxMouseLeave() = 0;
  // Returns true when the client took the wheel; otherwise the box scrolls.
  virtual bool BoxWheel(QWheelEvent &Event) = 0;
  virtual void BoxContextMenu(QPoint Point, QPoint ScreenPoint) = 0;
  // The platform asks for a hint at Point.
  virtual void BoxHint(QPoint Point, QPoint ScreenPoint) = 0;
  // The box gained or lost the input focus; Reason tells a pop-up menu (which gives it back
  // when it closes) from a real change.
  virtual void BoxFocusChanged(bool In, Qt::FocusReason Reason) = 0;
  virtual void BoxResized(QSize ClientSize) = 0;
  // The user moved the scroll position (scroll bars, wheel, keys of the bars).
  virtual void BoxScrolled(QPoint Position) = 0;
  // Tab (Next) or Shift+Tab while the box does not want Tab: true when the client moved
  // within itself; otherwise the input focus goes to the next control of the window.
  virtual bool BoxTab(bool /*Next*/) { return false; }
};

// The area scrolls by pixels: the range is the content size, the position the content point
// shown at the top left of the viewport. Scrolling moves the pixels already shown and paints
// only what came into view; painting paints only the invalid rectangle.
//
// The text caret is the box's own: a blinking bar in inverted colours at a content
// rectangle, reported to the input method as the cursor rectangle.
class TRangeBox : public QAbstractScrollArea {
 public:
  explicit TRangeBox(QWidget *Parent = nullptr);
  ~TRangeBox() override;

  void SetClient(TRangeBoxClient *Client) { m_client = Client; }
  int BoxOptions() const { return m_options; }
  void SetBoxOptions(int Options) { m_options = Options; }

  QSize Range() const { return m_range; }
  void SetRange(QSize Range);
  QPoint ScrollPos() const;
  // Moves to Position, clamped to the range; the client hears no BoxScrolled.
  void SetScrollPos(QPoint Position);
  QSize ClientSize() const;
  // The client size once the vertical bar shows (the client size when it already does):
  // what a tall content is laid out for.
  QSize ClientSizeWithVerticalBar() const;
  // Scrolls the least so that Rect shows; when it does not fit, its left and top edges show.
  void ScrollInView(const QRect &Rect);

  // Repaints Rect (content coordinates); an empty rectangle is nothing.
  void InvalidateRect(const QRect &Rect);
  void InvalidateAll();
  // Paints Rect (content coordinates) at once, outside a paint event, into Painter.
  void PaintTo(QPainter &Painter, const QRect &Rect);

  // The text caret at Rect (content coordinates); an empty rectangle hides it.
  void SetCaret(const QRect &Rect);
  QRect CaretRect() const { return m_caret; }
  bool CaretShown() const { return m_caretOn; }

  // The caret's rectangle for the cursor rectangle; other queries go to the client.
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;

  QPoint ToContent(QPoint ViewportPoint) const { return ViewportPoint + ScrollPos(); }

 protected:
  bool event(QEvent *Event) override;
  bool viewportEvent(QEvent *Event) override;
  void paintEvent(QPaintEvent *Event) override;
  void keyPressEvent(QKeyEvent *Event) override;
  void keyReleaseEvent(QKeyEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
  void wheelEvent(QWheelEvent *Event) override;
  void contextMenuEvent(QContextMenuEvent *Event) override;
  void focusInEvent(QFocusEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void scrollContentsBy(int Dx, int Dy) override;
  bool focusNextPrevChild(bool Next) override;
  void inputMethodEvent(QInputMethodEvent *Event) override;

 private:
  void UpdateBars();
  void BlinkCaret();
  void RestartCaret();
  QRect CaretViewportRect() const;

  TRangeBoxClient *m_client = nullptr;
  int m_options = rboWantArrows;
  QSize m_range;
  QRect m_caret;
  bool m_caretOn = false;
  QTimer m_blink;
  int m_settingPos = 0;
};

}  // namespace corvina
