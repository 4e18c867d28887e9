// SPDX-License-Identifier: MIT
// Selecting whole rows and columns of a table: the insertion point, the selection, dragging.
#pragma once

#include <QPoint>
#include <Qt>

#include "editor/elements/table_element.h"
#include "foundation/itf_object.h"

namespace corvina {

// Hover states: what the pointer is over, which decides the cursor.
enum : int {
  thCell = 0,
  thColumnGap = 1,
  thRowGap = 2,
  thSelection = 3,
  thSelectingColumns = 4,
  thSelectingRows = 5,
  thDragMove = 6,
  thDragCopy = 7,
  thNoDrop = 8,
};

// Modes of the line interaction.
enum : int { tmIdle = 0, tmSelecting = 1, tmPressed = 2, tmDragging = 3 };

// What the interaction announces to its table (Notify kinds).
enum : int {
  ttnInsertionMoved = 1,
  ttnSelectionChanged = 2,
  ttnModeChanged = 3,
  ttnHoverChanged = 4,
  ttnDragStarted = 5,
  ttnDropRequested = 6,  // P1: the drop position, P2: 1 to copy
  ttnLineKindChanged = 7,
  ttnDeleteRequested = 8,
};

// The cursor numbers of the table's hover states.
enum : int {
  crTableColumnsBeam = 30,
  crTableRowsBeam = 31,
  crTableDragMove = 32,
  crTableDragCopy = 33,
  // The system's no-drop sign, which the sheet window shows for this number.
  crTableNoDrop = -22,
};

// The line interaction: which kind of lines is selected, where inserted lines go, the
// selection as an anchor and an end (the lines from the smaller to the larger, the larger
// excluded), the mouse mode and the hover state. It never changes the table: it announces
// what it wants and the table answers.
class TTableInteractive : public TItfObject {
 public:
  TTableInteractive() = default;

  int LineKind() const { return m_lineKind; }
  int Insertion() const { return m_insertion; }
  int Anchor() const { return m_anchor; }
  int End() const { return m_end; }
  TLineRange Selection() const {
    return m_anchor < m_end ? TLineRange{m_anchor, m_end} : TLineRange{m_end, m_anchor};
  }
  bool HasSelection() const { return m_anchor != m_end; }
  int Mode() const { return m_mode; }
  int Hover() const { return m_hover; }
  bool CanDragLines() const { return m_canDrag; }
  void SetCanDragLines(bool Value) { m_canDrag = Value; }

  // Switching the kind collapses the selection at the new insertion point.
  void SetLineKind(int Kind, int Insertion);
  // Moves the insertion point; Extend extends the selection from its anchor (or from the
  // old insertion point when nothing is selected), otherwise the selection collapses there.
  void MoveInsertion(int Position, bool Extend);
  void Select(TLineRange Range);

  void MouseDown(QPoint Point, bool Shift, bool Ctrl);
  void MouseMove(QPoint Point, bool Ctrl);
  void MouseUp(QPoint Point, bool Ctrl);
  void KeyDown(int &Key, Qt::KeyboardModifiers Shift);
  void KeyUp(int &Key, Qt::KeyboardModifiers Shift);
  // Ends any mouse mode without dropping.
  void Cancel();
  // The hover state that Point gives in the idle mode.
  int IdleHover(QPoint Point);

  // What the interaction asks of its table.
  virtual int LineCount(int Kind) = 0;
  virtual int GapAt(QPoint Point, int Kind) = 0;
  virtual int InsideAt(QPoint Point, int Kind) = 0;
  virtual bool IsOverSelection(QPoint Point) = 0;
  virtual bool CanEdit() = 0;
  // Enters the cell text next to Insertion (after it when Forward); false when none.
  virtual bool EnterCell(int Kind, int Insertion, bool Forward) = 0;
  virtual bool AcceptsDrop(int Position) = 0;

 private:
  void SetMode(int Mode);
  void SetHover(int Hover);
  int DragHover(bool Ctrl, int Position);

  int m_lineKind = tlkColumns;
  int m_insertion = 0;
  int m_anchor = 0;
  int m_end = 0;
  int m_mode = tmIdle;
  int m_hover = thCell;
  bool m_canDrag = true;
  QPoint m_pressPoint;
};

// The interaction bound to a table of a scheme: geometry and permissions come from the
// table, in the table's coordinates.
class TSchemeTableInteractive : public TTableInteractive {
 public:
  explicit TSchemeTableInteractive(TCustomTableElement *Table) : m_table(Table) {}

  TCustomTableElement *Table() const { return m_table; }

  int LineCount(int Kind) override;
  int GapAt(QPoint Point, int Kind) override;
  int InsideAt(QPoint Point, int Kind) override;
  bool IsOverSelection(QPoint Point) override;
  bool CanEdit() override;
  bool EnterCell(int Kind, int Insertion, bool Forward) override;
  bool AcceptsDrop(int Position) override;

 private:
  TCustomTableElement *m_table;
};

}  // namespace corvina
