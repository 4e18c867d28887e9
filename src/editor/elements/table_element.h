// SPDX-License-Identifier: MIT
// Tables: a grid of small texts inside a text, with whole rows and columns as the unit of editing.
#pragma once

#include <QPoint>
#include <QSize>
#include <memory>
#include <vector>

#include "editor/elements/textor_element.h"
#include "model/palette.h"

namespace corvina {

class TKnot;
class TSchemeFiler;
class TSchemeLoader;
class TSchemeSaver;
class TSchemeTableInteractive;
class TTableInteractive;

// Kinds of lines.
enum : int { tlkColumns = 0, tlkRows = 1 };

// Bits of TCustomTableElement::GridOptions.
enum : uint8_t {
  tgoColumnData = 0x01,  // columns carry data, stored under "Columns"
  tgoRowData = 0x02,     // rows carry data
};

// A half-open range of lines: First up to Last, Last excluded.
struct TLineRange {
  int First = 0;
  int Last = 0;
  bool IsEmpty() const { return Last <= First; }
  int Count() const { return Last > First ? Last - First : 0; }
  bool operator==(const TLineRange &) const = default;
};

// The object of one column or row. A kind that keeps data per line derives from it;
// the free table keeps none (its lists hold empty entries).
class TTableLine {
 public:
  virtual ~TTableLine() = default;
};

// A grid of cells, each a visual child, row-major: the cell of column c and row r is child
// number r * ColumnCount + c. The table keeps its cells in a vector beside the visual list,
// so that finding a cell by column and row never walks the list.
//
// Layout runs once per change: while the table changes its lines (LayoutDepth above 0) a
// cell whose size changes only marks the layout as wanted, and the last end of the bracket
// lays out. A cell that reports a new natural size outside the bracket lays out its column
// and row only, and the whole grid when the column's width or the row's height changed.
class TCustomTableElement : public TVisualElement {
  CORVINA_ELEMENT(TCustomTableElement)
 public:
  explicit TCustomTableElement(const TElementInit &Init);
  ~TCustomTableElement() override;

  int ColumnCount() const { return int(m_columns.size()); }
  int RowCount() const { return int(m_rows.size()); }
  int LineCount(int Kind) const { return Kind == tlkColumns ? ColumnCount() : RowCount(); }
  TVisualElement *Cell(int Column, int Row) const {
    return m_cells[size_t(Row) * m_columns.size() + size_t(Column)];
  }
  // The column and row of a cell of this table; false for anything else.
  bool CellPlace(const TVisualElement *Cell, int &Column, int &Row) const;
  uint8_t GridOptions() const { return m_gridOptions; }
  void SetGridOptions(uint8_t Value) { m_gridOptions = Value; }
  TSchemeTableInteractive *Interaction() const { return m_interaction.get(); }
  int LayoutDepth() const { return m_layoutDepth; }
  // The left or top edge of each line and its extent, as the last layout placed them.
  const std::vector<int> &LineStarts(int Kind) const {
    return Kind == tlkColumns ? m_columnLeft : m_rowTop;
  }
  const std::vector<int> &LineSizes(int Kind) const {
    return Kind == tlkColumns ? m_columnWidth : m_rowHeight;
  }

  // TElement operations replaced here.
  void CollectText(QString &Text) override;
  void InitNew() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;

  // TVisualElement operations replaced here.
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void CollectCommands(TCommandList &List) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  void FocusChanged() override;
  void GetCaret(int &Kind, QRect &Rect) override;
  void GetPadding(QMargins &Rect) override;
  // Horizontally the cells row by row, vertically the cells of a column.
  TVisualElement *NextNavigationChild(TVisualElement *Child, bool Horizontal,
                                      bool Forward) override;
  void PaintChildren(TCustomSheetCanvas &Canvas, int Flags) override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void CancelMode() override;
  bool Paste() override;
  bool CanDelete() override;
  bool CanCopyText() override;
  bool CanCopy() override;
  bool CanPaste() override;
  void DeleteSelection() override;
  void CopyText() override;
  // The selected lines go to the clipboard under the program's own type for table lines,
  // with their plain text beside.
  void Copy() override;
  int GetCursor(QPoint Point) override;
  // The cells row by row, from the one the search last left (the first or last cell when it
  // comes from outside); a table never matches itself.
  bool FindNext(TFindData &Search, bool Forward, TVisualElement *&Next) override;
  void Activate() override;
  void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
  void KeyUp(int &Key, Qt::KeyboardModifiers Shift) override;
  void MouseDown(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift, bool Fourfold,
                 bool Triple, bool Double) override;
  void MouseMove(QPoint Point, bool Shift, bool Alt, bool Ctrl) override;
  void MouseUp(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift) override;
  void TakeFocus(bool Horizontal, bool Forward, const QString &FocusData, TVisualElement *FromChild,
                 std::optional<QPoint> Point) override;

  // Virtual operations added, in slot order.
  virtual std::unique_ptr<TTableLine> CreateColumn(int Index);
  virtual std::unique_ptr<TTableLine> CreateRow(int Index);
  virtual const TElementClass *CellClass() = 0;
  virtual QSize CellSize(TVisualElement *Cell) = 0;
  virtual int MinColumnWidth(int Index);
  virtual int MinRowHeight(int Index);
  virtual void ReadColumn(TTableLine *Column, TSchemeLoader &Loader, TKnot &Knot);
  virtual void ReadRow(TTableLine *Row, TSchemeLoader &Loader, TKnot &Knot);
  virtual void WriteColumn(TTableLine *Column, TSchemeSaver &Saver, TKnot &Knot);
  virtual void WriteRow(TTableLine *Row, TSchemeSaver &Saver, TKnot &Knot);
  // The distance of a cell's baseline from the bottom of its natural box.
  virtual int CellDescent(TVisualElement *Cell);

  // Reads the lines stored in Knot (its "Columns" and "Row" knots) into the table before
  // line Position of Kind and returns the range they took. An empty table takes the widest
  // stored row as its column count and pads shorter rows with empty cells. Into a table
  // that has lines, columns must be as long as the table has rows and rows as long as it
  // has columns: lines of another length are refused (EError) before anything changes.
  TLineRange ReadLines(TSchemeLoader &Loader, TKnot &Knot, int Kind, int Position,
                       bool ReadColumnData, bool ReadRowData);
  // Checks what ReadLines would refuse; raises EError.
  void CheckLines(TKnot &Knot, int Kind) const;
  // Writes the columns and rows of the ranges (all when empty ranges are not given).
  void WriteLines(TSchemeSaver &Saver, TKnot &Knot, TLineRange Columns, TLineRange Rows,
                  bool WriteColumnData, bool WriteRowData);
  void WriteLines(TSchemeSaver &Saver, TKnot &Knot) {
    WriteLines(Saver, Knot, {0, ColumnCount()}, {0, RowCount()}, true, true);
  }
  // Frees the cells of the lines and the lines; no columns (rows) left clears the other list.
  void DeleteLines(int Kind, TLineRange Range);
  // The line under a coordinate of Point along Kind (x for columns, y for rows). Inside a
  // line's box: its index, or the next when Insertion is wanted and the point lies in the
  // second half (the middle included). Before a line's start: that line. After the last:
  // the line count, or -1 beyond the table.
  int LineAt(QPoint Point, int Kind, bool Insertion = true) const;
  // The line whose gap (the spacing before it, or after the last line) holds Point; -1 when
  // the point lies inside a cell or outside the table.
  int GapAt(QPoint Point, int Kind) const;

  // The layout bracket: cells that change inside it only mark the layout as wanted.
  void BeginLayout() { ++m_layoutDepth; }
  void EndLayout();
  // Lays the grid out now (when attached, visible and outside the bracket), else marks it.
  void LayOut();
  // A cell's natural size changed: its column and row are measured again.
  void CellSizeChanged(TVisualElement *Cell);

  // Line selection: the interaction is made on entering it and dropped when the table
  // loses the focus.
  void EnterLineSelection(int Kind, int Insertion);
  // Focuses the first focusable element of a cell at its start or end; false when none.
  bool EnterCell(int Column, int Row, bool Forward);
  // Enters the cell next to the line-selection insertion point of Kind, in the row (column)
  // of the cell the focus last left; false when there is none in that direction.
  bool EnterCellAt(int Kind, int Insertion, bool Forward);
  // Moves the focus from a cell to the next (or previous) one row by row; past the last
  // (first) cell the focus leaves the table. False when nothing could take it.
  bool NextCell(TVisualElement *From, bool Forward);
  // Runs a line edit as one undoable step; false when it was refused.
  bool InsertEmptyLine(int Kind);
  bool DeleteSelectedLines();
  // Inserts a copy of lines of Source (a range of Kind) before Position, and for a move
  // deletes them from Source: one undo step even between two tables.
  bool DropLines(TCustomTableElement *Source, int Kind, TLineRange Lines, int Position, bool Copy);

 protected:
  // Answers of the interaction.
  void OnInteraction(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);

 private:
  friend class TSchemeTableInteractive;
  friend class TTableEditOperation;
  // Places the cells from the column and the row whose extent changed (0, 0: all).
  void PlaceCells(int FromColumn = 0, int FromRow = 0, int BaselineRow = -1);
  void MeasureColumn(int Column);
  void MeasureRow(int Row);
  void InsertCells(TSchemeLoader *Loader, std::vector<TKnot *> &RowKnots, int Kind, int Position,
                   int Count);
  void DropInteraction();
  // The table at a point of the sheet (itself or one holding the element there), or none.
  TCustomTableElement *TableAt(QPoint SheetPoint) const;
  void SelectAfterEdit(int Kind, TLineRange Range, bool SelectRange);
  QRect LineRect(int Kind, TLineRange Range) const;

  std::vector<std::unique_ptr<TTableLine>> m_columns;
  std::vector<std::unique_ptr<TTableLine>> m_rows;
  // Not owned (the model tree owns the cells): row-major, as the visual children.
  std::vector<TVisualElement *> m_cells;
  uint8_t m_gridOptions = 0;
  std::unique_ptr<TSchemeTableInteractive> m_interaction;
  int m_layoutDepth = 0;
  bool m_layoutWanted = false;
  // The row (while selecting columns) or column (rows) of the cell the focus last left.
  int m_crossLine = 0;
  // The index of the cell the focus last left for the table itself, or -1.
  int m_leftCell = -1;
  std::vector<int> m_columnLeft, m_columnWidth, m_rowTop, m_rowHeight;
};

// The free table of a text: its cells are small texts sized by their natural text size.
class TElement_Table : public TCustomTableElement {
  CORVINA_ELEMENT(TElement_Table)
 public:
  explicit TElement_Table(const TElementInit &Init);

  const TElementClass *CellClass() override;
  QSize CellSize(TVisualElement *Cell) override;
  int CellDescent(TVisualElement *Cell) override;
};

// A cell: a text that is a part of its owner's text (the text holding the table) and at
// least 30 pixels wide. It never wraps; its box is its column's width and its row's height,
// and the table is what changes it: the cell only reports its natural size.
class TTableCellElement : public TTextorElement {
  CORVINA_ELEMENT(TTableCellElement)
 public:
  explicit TTableCellElement(const TElementInit &Init);

  QSize NaturalSize() const { return m_natural; }
  int NaturalDescent() const { return m_naturalDescent; }
  TCustomTableElement *Table() const;

  void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
  int ThemeElement() override;
  TTextorElement *TextOwner() override;
  void GetSizeLimits(int &MinWidth, int &TextWidth, int &MinHeight) override;
  void FitToText() override;
  bool TextorAcceptsTabs() override { return false; }

 private:
  QSize m_natural{-1, -1};
  int m_naturalDescent = 0;
};

// The table's palette items.
struct TTablePalette {
  TElementPaletteItem *Table;        // 2482 "Table" in "Insert"
  TSchemePaletteItem *InsertColumn;  // 2480 "Series" in "Insert", offered for columns
  TSchemePaletteItem *InsertRow;     // 2480 "Series" in "Insert", offered for rows
};
// Registers the items and the table's class-group membership on first use.
const TTablePalette &TablePalette();

}  // namespace corvina
