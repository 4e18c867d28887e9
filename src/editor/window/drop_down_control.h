// SPDX-License-Identifier: MIT
// The pop-up window that shows a sheet's open drop-down list: rows, bounds, keys, item hints.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace corvina {

class TDropDownItem;
class TDropDownList;
class TRangeBox;

// Rows are the list's shown items (each followed by its sub-items while it is expanded),
// ItemHeight high and painted by the items. The window never takes the input focus: the sheet
// window passes it the navigation keys and the wheel. It does not own the list.
class TDropDownControl : public QAbstractScrollArea {
 public:
  static constexpr int kMaxRows = 17;

  TDropDownControl(TDropDownList &List, TRangeBox &Box);
  ~TDropDownControl() override;

  TDropDownList &List() const { return m_list; }
  const std::vector<TDropDownItem *> &Rows() const { return m_rows; }
  int CurrentRow() const { return m_current; }
  int TopRow() const;
  QWidget *HintWindow() const;

  // Fills the rows, computes the bounds and shows the window without activating it.
  void Open();
  // The list changed: rows again, and the window only grows.
  void Refresh(bool Grow);
  // The list is closing and is freed right after: the rows are forgotten and the window and
  // its hint hidden, so that work still queued (a hint after a key or the wheel) finds
  // nothing to read. The list is never touched again.
  void Close();
  bool Closed() const { return m_closed; }
  void HandleKey(int Key);
  void HandleWheel(QWheelEvent &Event);

  // The window's bounds for Rows rows beside Anchor (screen coordinates) on Desktop.
  static QRect ComputeBounds(int Rows, int ItemHeight, int ListWidth, int ScrollBarWidth,
                             int FrameHeight, const QRect &Anchor, const QRect &Desktop);

  // A click selected the row of this item.
  std::function<void(TDropDownItem *)> OnItemClicked;
  // The left button was released over a selectable item: inside the window or not.
  std::function<void(bool Inside)> OnRelease;

 protected:
  void paintEvent(QPaintEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void wheelEvent(QWheelEvent *Event) override;
  void scrollContentsBy(int Dx, int Dy) override;

 private:
  void FillRows();
  QRect Bounds() const;
  void SetCurrent(int Row);
  int RowAt(QPoint ViewportPoint) const;
  void EnsureVisible(int Row);
  void UpdateHint();

  TDropDownList &m_list;
  TRangeBox &m_box;
  std::vector<TDropDownItem *> m_rows;
  int m_current = -1;
  QPoint m_lastMousePos{-1, -1};
  std::unique_ptr<QLabel> m_hint;
  bool m_closed = false;
};

}  // namespace corvina
