// SPDX-License-Identifier: MIT
// Selecting whole rows and columns of a table: the insertion point, the selection, dragging.
#include "editor/elements/table_interactive.h"

#include <QApplication>
#include <QStyleHints>
#include <algorithm>
#include <cstdlib>

namespace corvina {

namespace {

// A press on the selection becomes a drag only once the pointer has moved more than this many
// pixels in x or y. The value comes from the GUI application's style hints, and 10 is used when
// the application is not a QGuiApplication.
int DragThreshold() {
  if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
    return app->styleHints()->startDragDistance();
  return 10;
}

}  // namespace

// --- TTableInteractive ---

void TTableInteractive::SetLineKind(int Kind, int Insertion) {
  // Only a real change of kind announces ttnLineKindChanged. The selection and insertion notices
  // go out on every call, because the clamp and the collapse can move both.
  const bool changed = Kind != m_lineKind;
  m_lineKind = Kind;
  // Positions are gaps between lines, so they run from 0 to LineCount inclusive. With 5 columns,
  // an insertion of 9 becomes 5.
  m_insertion = std::clamp(Insertion, 0, LineCount(Kind));
  m_anchor = m_end = m_insertion;
  if (changed) Notify(ttnLineKindChanged);
  Notify(ttnSelectionChanged);
  Notify(ttnInsertionMoved);
}

void TTableInteractive::MoveInsertion(int Position, bool Extend) {
  Position = std::clamp(Position, 0, LineCount(m_lineKind));
  if (Extend) {
    if (!HasSelection()) m_anchor = m_insertion;
    m_end = Position;
  } else {
    m_anchor = m_end = Position;
  }
  m_insertion = Position;
  Notify(ttnSelectionChanged);
  Notify(ttnInsertionMoved);
}

void TTableInteractive::Select(TLineRange Range) {
  const int count = LineCount(m_lineKind);
  // The first and last are clamped separately and are not ordered, so a reversed range keeps its
  // anchor at First and its end at Last.
  m_anchor = std::clamp(Range.First, 0, count);
  m_end = m_insertion = std::clamp(Range.Last, 0, count);
  Notify(ttnSelectionChanged);
  Notify(ttnInsertionMoved);
}

void TTableInteractive::SetMode(int Mode) {
  if (m_mode == Mode) return;
  m_mode = Mode;
  Notify(ttnModeChanged);
}

void TTableInteractive::SetHover(int Hover) {
  if (m_hover == Hover) return;
  m_hover = Hover;
  Notify(ttnHoverChanged);
}

int TTableInteractive::IdleHover(QPoint Point) {
  // The selection is checked first, and only when dragging is allowed. Column gaps come before row
  // gaps, so a point on both gaps shows the column state.
  if (m_canDrag && HasSelection() && IsOverSelection(Point)) return thSelection;
  if (GapAt(Point, tlkColumns) >= 0) return thColumnGap;
  if (GapAt(Point, tlkRows) >= 0) return thRowGap;
  return thCell;
}

int TTableInteractive::DragHover(bool Ctrl, int Position) {
  if (Position < 0 || !AcceptsDrop(Position)) return thNoDrop;
  return Ctrl ? thDragCopy : thDragMove;
}

void TTableInteractive::MouseDown(QPoint Point, bool Shift, bool) {
  m_pressPoint = Point;
  // Every press starts from the idle mode before the point is examined.
  SetMode(tmIdle);
  // A press on the selection only arms a drag. MouseMove turns it into one past the threshold, and
  // a release before that collapses the selection in MouseUp.
  if (m_canDrag && HasSelection() && IsOverSelection(Point)) {
    SetMode(tmPressed);
    SetHover(thSelection);
    return;
  }
  for (const int kind : {tlkColumns, tlkRows}) {
    const int gap = GapAt(Point, kind);
    if (gap < 0) continue;
    // A gap of the other kind first switches the kind, which collapses the selection at that gap,
    // so a Shift press there selects nothing yet.
    if (kind != m_lineKind) SetLineKind(kind, gap);
    MoveInsertion(gap, Shift);
    SetMode(tmSelecting);
    SetHover(kind == tlkColumns ? thSelectingColumns : thSelectingRows);
    return;
  }
}

void TTableInteractive::MouseMove(QPoint Point, bool Ctrl) {
  switch (m_mode) {
    case tmIdle:
      SetHover(IdleHover(Point));
      break;
    case tmSelecting: {
      // While selecting, the anchor stays at the pressed gap and the insertion follows the
      // pointer.
      const int line = InsideAt(Point, m_lineKind);
      if (line >= 0 && line != m_insertion) MoveInsertion(line, true);
      break;
    }
    case tmPressed: {
      const int threshold = DragThreshold();
      if (std::abs(Point.x() - m_pressPoint.x()) > threshold ||
          std::abs(Point.y() - m_pressPoint.y()) > threshold) {
        SetMode(tmDragging);
        SetHover(Ctrl ? thDragCopy : thDragMove);
        Notify(ttnDragStarted);
      }
      break;
    }
    case tmDragging: {
      const int position = InsideAt(Point, m_lineKind);
      // During a drag only the insertion moves, to mark the drop target. The anchor and end keep
      // the dragged range.
      if (position >= 0 && position != m_insertion) {
        m_insertion = position;
        Notify(ttnInsertionMoved);
      }
      SetHover(DragHover(Ctrl, position));
      break;
    }
    default:
      break;
  }
}

void TTableInteractive::MouseUp(QPoint Point, bool Ctrl) {
  if (m_mode == tmPressed) {
    // A release without a drag collapses the selection at the line under the pointer, or at the
    // current insertion when there is none.
    MoveInsertion(InsideAt(Point, m_lineKind) >= 0 ? InsideAt(Point, m_lineKind) : m_insertion,
                  false);
  } else if (m_mode == tmDragging) {
    const TLineRange dragged = Selection();
    const int position = InsideAt(Point, m_lineKind);
    // A drop inside the dragged lines or at their end leaves them where they are.
    const bool stays = position < 0 || (position >= dragged.First && position <= dragged.Last);
    SetMode(tmIdle);
    if (stays) {
      // Reselecting sets the insertion back to the end of the selection, after the drag moved it.
      Select({m_anchor, m_end});
    } else if (AcceptsDrop(position)) {
      Notify(ttnDropRequested, position, Ctrl ? 1 : 0);
    }
  }
  SetMode(tmIdle);
  SetHover(IdleHover(Point));
}

void TTableInteractive::Cancel() {
  // A drag only moves the insertion, so returning it to the end restores the state from before the
  // drag.
  if (m_mode == tmDragging) m_insertion = m_end;
  SetMode(tmIdle);
  SetHover(thCell);
  Notify(ttnInsertionMoved);
}

// Setting Key to 0 marks the key as consumed. Keys left unchanged are passed on.
void TTableInteractive::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  const bool ctrl = Shift & Qt::ControlModifier;
  const bool shift = Shift & Qt::ShiftModifier;
  if (m_mode == tmDragging) {
    if (Key == Qt::Key_Control) {
      // Ctrl switches the drag to copy unless the current position refuses the drop. KeyUp
      // switches it back.
      SetHover(m_hover == thNoDrop ? thNoDrop : thDragCopy);
      Key = 0;
    } else if (Key == Qt::Key_Escape) {
      Cancel();
      Key = 0;
    }
    return;
  }
  if (m_mode != tmIdle) {
    if (Key == Qt::Key_Escape) {
      Cancel();
      Key = 0;
    }
    return;
  }
  const int count = LineCount(m_lineKind);
  switch (Key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
      if (!CanEdit()) return;
      const bool back = Key == Qt::Key_Backspace;
      Key = 0;
      if (!HasSelection()) {
        const int line = back ? m_insertion - 1 : m_insertion;
        if (line < 0 || line >= count) return;
        Select({line, line + 1});
      }
      Notify(ttnDeleteRequested);
      return;
    }
    case Qt::Key_Home:
      MoveInsertion(0, shift);
      Key = 0;
      return;
    case Qt::Key_End:
      MoveInsertion(count, shift);
      Key = 0;
      return;
    default:
      break;
  }
  if (Key == 0) return;
  const bool columns = m_lineKind == tlkColumns;
  // Along keys cross the lines of the current kind: left and right for columns, up and down for
  // rows.
  const bool along = columns ? (Key == Qt::Key_Left || Key == Qt::Key_Right)
                             : (Key == Qt::Key_Up || Key == Qt::Key_Down);
  const bool across = columns ? (Key == Qt::Key_Up || Key == Qt::Key_Down)
                              : (Key == Qt::Key_Left || Key == Qt::Key_Right);
  const bool forward = Key == Qt::Key_Right || Key == Qt::Key_Down;
  if (along) {
    // A plain along key first tries to enter the neighbouring cell text. The insertion moves only
    // with Ctrl or Shift, or when there is no such cell.
    if (!ctrl && !shift && EnterCell(m_lineKind, m_insertion, forward)) {
      Key = 0;
      return;
    }
    const int next = m_insertion + (forward ? 1 : -1);
    // At the first or last position the key is left to the sheet, which moves the focus on.
    if (next < 0 || next > count) return;
    MoveInsertion(next, shift);
    Key = 0;
    return;
  }
  // An unshifted across key switches to the other kind. It puts the insertion at the far end for
  // Down or Right and at 0 for Up or Left.
  if (across && !shift) {
    const int kind = columns ? tlkRows : tlkColumns;
    SetLineKind(kind, forward ? LineCount(kind) : 0);
    Key = 0;
  }
}

void TTableInteractive::KeyUp(int &Key, Qt::KeyboardModifiers) {
  if (m_mode == tmDragging && Key == Qt::Key_Control) {
    // Releasing Ctrl returns a copy drag to a move and leaves the no-drop state as it is.
    if (m_hover == thDragCopy) SetHover(thDragMove);
    Key = 0;
  }
}

// --- TSchemeTableInteractive ---

int TSchemeTableInteractive::LineCount(int Kind) { return m_table->LineCount(Kind); }

int TSchemeTableInteractive::GapAt(QPoint Point, int Kind) { return m_table->GapAt(Point, Kind); }

int TSchemeTableInteractive::InsideAt(QPoint Point, int Kind) {
  return m_table->LineAt(Point, Kind, true);
}

bool TSchemeTableInteractive::IsOverSelection(QPoint Point) {
  if (!HasSelection()) return false;
  const TLineRange range = Selection();
  const int line = m_table->LineAt(Point, LineKind(), false);
  return line >= range.First && line < range.Last;
}

bool TSchemeTableInteractive::CanEdit() { return !m_table->IsReadOnly(); }

bool TSchemeTableInteractive::EnterCell(int Kind, int Insertion, bool Forward) {
  return m_table->EnterCellAt(Kind, Insertion, Forward);
}

bool TSchemeTableInteractive::AcceptsDrop(int Position) {
  // A read-only table refuses every drop position.
  return Position >= 0 && !m_table->IsReadOnly();
}

}  // namespace corvina
