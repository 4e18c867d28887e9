// SPDX-License-Identifier: MIT
// Tables: lines and cells, the stored form, layout, the line under a point and painting.
#include "editor/elements/table_element.h"

#include <QScopeGuard>
#include <algorithm>

#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/elements/table_interactive.h"
#include "editor/sheet/sheet.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

// Keeps a grid of cell elements in m_cells, row-major, with one TTableLine per column and per row;
// cells exist only while both line lists are non-empty. ReadLines builds lines and cells from
// "Row" knots of "Cell" knots, with an optional "Columns" list, either filling an empty table or
// inserting lines at a position once CheckLines has accepted the shape; WriteLines writes ranges
// back. LayOut measures widths and heights through CellSize, and PlaceCells sets every box.
// BeginLayout and EndLayout nest through m_layoutDepth and run one deferred LayOut at the
// outermost end.
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomTableElement, TVisualElement)
CORVINA_DEFINE_ELEMENT(TElement_Table, TCustomTableElement)

namespace {

// Reader and writer share these knot names, so a written table reads back.
const QString kColumnsKey = QStringLiteral("Columns");
const QString kColumnKey = QStringLiteral("Column");
const QString kRowKey = QStringLiteral("Row");
const QString kCellKey = QStringLiteral("Cell");
const QString kFloatingKey = QStringLiteral("Floating");
// "The rows or columns do not fit this table."
constexpr int kStrLinesDoNotFit = 6950;
// The size of a table without rows or columns.
constexpr int kEmptyTableSize = 20;
// The colour of the spacing between cells: the grid lines.
constexpr TPlatformColor kGridColor = RGBToPlatform(0xC8, 0xC8, 0xC8);

// The stored lines of a knot: its "Column" knots (under "Columns") and "Row" knots.
struct TStoredLines {
  TKnot *Columns = nullptr;
  std::vector<TKnot *> ColumnKnots;
  std::vector<TKnot *> RowKnots;
  // The most "Cell" knots found in any one row.
  int WidestRow = 0;

  explicit TStoredLines(TKnot &Knot) {
    // Knots with other names are skipped; a second "Columns" knot replaces Columns and appends its
    // columns to ColumnKnots.
    for (TKnot *k = Knot.FirstKnot(); k; k = k->NextKnot()) {
      if (k->Name() == kRowKey) {
        RowKnots.push_back(k);
        int cells = 0;
        for (TKnot *c = k->FirstKnot(); c; c = c->NextKnot())
          if (c->Name() == kCellKey) ++cells;
        WidestRow = std::max(WidestRow, cells);
      } else if (k->Name() == kColumnsKey) {
        Columns = k;
        for (TKnot *c = k->FirstKnot(); c; c = c->NextKnot())
          if (c->Name() == kColumnKey) ColumnKnots.push_back(c);
      }
    }
  }
  // The column count the knot gives: its "Column" knots when it has "Columns", else the
  // widest row (a shorter row is padded, a longer one never cut).
  int ColumnCount() const {
    // Example: three "Column" knots and a widest row of four cells give four columns; without
    // "Columns", four as well.
    return Columns ? std::max(int(ColumnKnots.size()), WidestRow) : WidestRow;
  }
};

std::vector<TKnot *> CellKnots(TKnot *Row) {
  std::vector<TKnot *> cells;
  // A null row gives no cells, so every cell made for it stays empty.
  if (!Row) return cells;
  for (TKnot *c = Row->FirstKnot(); c; c = c->NextKnot())
    if (c->Name() == kCellKey) cells.push_back(c);
  return cells;
}

// Thrown before any line changes, so a refused read leaves the table as it was.
[[noreturn]] void RefuseLines() {
  throw EError(Localization().LoadStringOr(
      kStrLinesDoNotFit, QStringLiteral("The rows or columns do not fit this table.")));
}

}  // namespace

// --- TCustomTableElement: lines and cells ---

TCustomTableElement::TCustomTableElement(const TElementInit &Init) : TVisualElement(Init) {
  SetInitialKindFlags(KindFlags() | ekChecked);
  SetOptions(Options() | voHandlesMouse | voFocusable | voAcceptsPaste | voCanSelectAll);
}

TCustomTableElement::~TCustomTableElement() {
  BeginDestroy();
  m_interaction.reset();
  // The model tree frees the cells after this; nothing may reach them through the grid.
  m_cells.clear();
}

bool TCustomTableElement::CellPlace(const TVisualElement *Cell, int &Column, int &Row) const {
  // Also false while there are no columns, which keeps the division below from dividing by zero.
  if (!Cell || Cell->VisualParent() != this || m_columns.empty()) return false;
  const auto at = std::find(m_cells.begin(), m_cells.end(), Cell);
  if (at == m_cells.end()) return false;
  const auto index = size_t(at - m_cells.begin());
  // Row-major: with 4 columns, index 9 is column 1 of row 2.
  Column = int(index % m_columns.size());
  Row = int(index / m_columns.size());
  return true;
}

// Defaults for a table whose lines carry no data: no line objects, no minimum sizes, the cell's
// own descent, and nothing read or written per line.
std::unique_ptr<TTableLine> TCustomTableElement::CreateColumn(int) { return nullptr; }
std::unique_ptr<TTableLine> TCustomTableElement::CreateRow(int) { return nullptr; }
int TCustomTableElement::MinColumnWidth(int) { return 0; }
int TCustomTableElement::MinRowHeight(int) { return 0; }
int TCustomTableElement::CellDescent(TVisualElement *Cell) { return Cell->Descent(); }
void TCustomTableElement::ReadColumn(TTableLine *, TSchemeLoader &, TKnot &) {}
void TCustomTableElement::ReadRow(TTableLine *, TSchemeLoader &, TKnot &) {}
void TCustomTableElement::WriteColumn(TTableLine *, TSchemeSaver &, TKnot &) {}
void TCustomTableElement::WriteRow(TTableLine *, TSchemeSaver &, TKnot &) {}

void TCustomTableElement::CheckLines(TKnot &Knot, int Kind) const {
  // An empty table takes whatever shape the knot has, so nothing can mismatch.
  if (m_columns.empty() || m_rows.empty()) return;
  const TStoredLines stored(Knot);
  // A knot without rows adds nothing, so its shape is not checked.
  if (stored.RowKnots.empty()) return;
  if (Kind == tlkColumns) {
    // New columns need exactly one row knot per existing row, since each row gets one cell per new
    // column.
    if (int(stored.RowKnots.size()) != RowCount()) RefuseLines();
    return;
  }
  // New rows need one cell per existing column, and a "Columns" list must match the column count
  // too. Example: a 3-column table refuses a row of 2 or of 4 cells.
  if (stored.Columns && int(stored.ColumnKnots.size()) != ColumnCount()) RefuseLines();
  for (TKnot *row : stored.RowKnots)
    if (int(CellKnots(row).size()) != ColumnCount()) RefuseLines();
}

TLineRange TCustomTableElement::ReadLines(TSchemeLoader &Loader, TKnot &Knot, int Kind,
                                          int Position, bool ReadColumnData, bool ReadRowData) {
  // The check comes before any change, so a refusal leaves lines and cells untouched.
  CheckLines(Knot, Kind);
  TStoredLines stored(Knot);
  BeginLayout();
  // The guard ends the layout bracket on every return or throw, so the cells are placed once at
  // the end.
  const auto end = qScopeGuard([this] { EndLayout(); });
  const bool empty = m_columns.empty() || m_rows.empty();
  if (empty) {
    DeleteLines(tlkRows, {0, RowCount()});
    const int columns = stored.ColumnCount();
    const int rows = int(stored.RowKnots.size());
    // A knot without rows or columns leaves the table empty and returns an empty range.
    if (columns == 0 || rows == 0) return {0, 0};
    for (int c = 0; c < columns; ++c) m_columns.push_back(CreateColumn(c));
    for (int r = 0; r < rows; ++r) m_rows.push_back(CreateRow(r));
    // Line data is read only when the table keeps it; columns beyond the "Column" knots get none.
    if (m_gridOptions & tgoColumnData)
      for (int c = 0; c < int(stored.ColumnKnots.size()) && c < columns; ++c)
        ReadColumn(m_columns[size_t(c)].get(), Loader, *stored.ColumnKnots[size_t(c)]);
    if (m_gridOptions & tgoRowData)
      for (int r = 0; r < rows; ++r)
        ReadRow(m_rows[size_t(r)].get(), Loader, *stored.RowKnots[size_t(r)]);
    // Every slot starts null, so InsertCells creates each cell.
    m_cells.assign(size_t(columns) * size_t(rows), nullptr);
    try {
      // If a cell fails to load, every line and cell made so far is freed before the error is
      // passed on.
      InsertCells(&Loader, stored.RowKnots, tlkRows, 0, rows);
    } catch (...) {
      DeleteLines(tlkRows, {0, RowCount()});
      throw;
    }
    LayOut();
    // The whole range of the requested kind is reported as read.
    return Kind == tlkColumns ? TLineRange{0, columns} : TLineRange{0, rows};
  }
  // When inserting, columns count as the knot's column count and rows as its row knots.
  const int count = Kind == tlkColumns ? stored.ColumnCount() : int(stored.RowKnots.size());
  // Nothing to insert: an empty range at the position as given, not clamped.
  if (count == 0) return {Position, Position};
  // Example: position 9 in a table of 5 rows inserts after the last row, at 5.
  Position = std::clamp(Position, 0, LineCount(Kind));
  auto &lines = Kind == tlkColumns ? m_columns : m_rows;
  // Line objects come first so that InsertCells sees the new counts; their cells are still
  // missing.
  for (int i = 0; i < count; ++i)
    lines.insert(lines.begin() + Position + i,
                 Kind == tlkColumns ? CreateColumn(Position + i) : CreateRow(Position + i));
  // Data of inserted lines is read only when the caller asks for it and the table keeps such data.
  if (Kind == tlkColumns && ReadColumnData && (m_gridOptions & tgoColumnData))
    for (int i = 0; i < int(stored.ColumnKnots.size()) && i < count; ++i)
      ReadColumn(m_columns[size_t(Position + i)].get(), Loader, *stored.ColumnKnots[size_t(i)]);
  if (Kind == tlkRows && ReadRowData && (m_gridOptions & tgoRowData))
    for (int i = 0; i < count; ++i)
      ReadRow(m_rows[size_t(Position + i)].get(), Loader, *stored.RowKnots[size_t(i)]);
  try {
    InsertCells(&Loader, stored.RowKnots, Kind, Position, count);
  } catch (...) {
    // Removes the half-made lines and any cells made for them, then passes the error on.
    DeleteLines(Kind, {Position, Position + count});
    throw;
  }
  LayOut();
  return {Position, Position + count};
}

// Makes the cells of Count new lines of Kind at Position, whose entries in the line lists
// exist already. For columns the grid grows from the old column count; for rows the new rows'
// slots are made here. Each cell reads the matching "Cell" knot (an empty cell without one).
void TCustomTableElement::InsertCells(TSchemeLoader *Loader, std::vector<TKnot *> &RowKnots,
                                      int Kind, int Position, int Count) {
  const size_t columns = m_columns.size();
  const size_t rows = m_rows.size();
  std::vector<TVisualElement *> grid(columns * rows, nullptr);
  // The old cells go to their new places; the new slots stay empty.
  if (Kind == tlkColumns) {
    // Example: 2 rows of 3 columns with 2 inserted at position 1: old column 0 stays at 0, old
    // columns 1 and 2 move to 3 and 4, and slots 1 and 2 stay null.
    const size_t oldColumns = columns - size_t(Count);
    // Skipped when there were no cells before, so an empty table gets only new cells.
    if (!m_cells.empty() && oldColumns > 0)
      for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < oldColumns; ++c)
          grid[r * columns + (c < size_t(Position) ? c : c + size_t(Count))] =
              m_cells[r * oldColumns + c];
  } else {
    // Rows work the same way: an old row at or past Position moves down by Count.
    const size_t oldRows = rows - size_t(Count);
    for (size_t r = 0; r < oldRows && !m_cells.empty(); ++r)
      for (size_t c = 0; c < columns; ++c)
        grid[(r < size_t(Position) ? r : r + size_t(Count)) * columns + c] =
            m_cells[r * columns + c];
  }
  // m_cells now holds a null in each new slot.
  m_cells.swap(grid);
  // Each new cell goes in front of the first old cell after its slot, so the model and visual
  // orders stay row-major without walking either list. The cells are made first to last, so
  // that their identifiers ascend with their places and freeing them last first (as the model
  // tree does) is cheap for the scheme's index.
  std::vector<TVisualElement *> before(m_cells.size(), nullptr);
  // Walking from the end, before[i] becomes the first old cell after slot i, or null when none
  // follows. Example: slots [A, null, B, null] give [B, B, null, null], so the first new cell goes
  // in front of B and the last one at the end.
  for (size_t i = m_cells.size(), next = 0; i-- > 0;) {
    before[i] = next ? m_cells[next - 1] : nullptr;
    if (m_cells[i]) next = i + 1;
  }
  std::vector<std::vector<TKnot *>> cellKnots;
  // Cell knots are collected once per row; without a loader every new cell stays empty.
  if (Loader) {
    cellKnots.reserve(RowKnots.size());
    for (TKnot *row : RowKnots) cellKnots.push_back(CellKnots(row));
  }
  const TElementClass *kind = CellClass();
  for (size_t i = 0; i < m_cells.size(); ++i) {
    if (m_cells[i]) continue;
    const size_t r = i / columns, c = i % columns;
    // The knot index is the slot's offset into the inserted lines along the inserted kind; the
    // other coordinate is kept as it is.
    const size_t knotRow = Kind == tlkRows ? r - size_t(Position) : r;
    const size_t knotColumn = Kind == tlkColumns ? c - size_t(Position) : c;
    auto *cell = dynamic_cast<TVisualElement *>(kind->Create(Scheme(), this, before[i]));
    m_cells[i] = cell;
    // A missing row knot, or a row with too few cells, leaves the cell as created.
    if (Loader && knotRow < cellKnots.size() && knotColumn < cellKnots[knotRow].size())
      cell->Load(*Loader, *cellKnots[knotRow][knotColumn]);
    // Attached to the visual tree in front of the same cell as in the model, so both orders stay
    // row-major.
    cell->SetVisualParent(this, before[i]);
  }
}

void TCustomTableElement::DeleteLines(int Kind, TLineRange Range) {
  Range.First = std::max(Range.First, 0);
  Range.Last = std::min(Range.Last, LineCount(Kind));
  // The range is clipped to the lines there are, so an empty result changes nothing. Example: {3,
  // 10} on 5 rows deletes rows 3 and 4.
  if (Range.IsEmpty()) return;
  BeginLayout();
  const auto end = qScopeGuard([this] { EndLayout(); });
  const size_t columns = m_columns.size();
  std::vector<TVisualElement *> kept, freed;
  kept.reserve(m_cells.size());
  for (size_t i = 0; i < m_cells.size(); ++i) {
    // Row-major index: the column is i % columns, the row is i / columns.
    const int line = int(Kind == tlkColumns ? i % columns : i / columns);
    (line >= Range.First && line < Range.Last ? freed : kept).push_back(m_cells[i]);
  }
  auto &lines = Kind == tlkColumns ? m_columns : m_rows;
  lines.erase(lines.begin() + Range.First, lines.begin() + Range.Last);
  // Removing every line of one kind empties the table: all cells are freed and both lists cleared,
  // so cells never exist without both kinds of line.
  if (m_columns.empty() || m_rows.empty()) {
    m_columns.clear();
    m_rows.clear();
    kept.clear();
    freed = m_cells;
  }
  m_cells.swap(kept);
  // Last first, as the model tree frees its subs.
  for (auto it = freed.rbegin(); it != freed.rend(); ++it) delete *it;
  // Inside the bracket this only marks a layout as wanted; it runs when the guard ends.
  LayOut();
}

// --- Stored form ---

void TCustomTableElement::InitNew() {
  TVisualElement::InitNew();
  // A table that already has cells keeps them.
  if (!m_cells.empty()) return;
  TKnot knot;
  // A new table gets 3 rows of 4 empty cells, built as a stored knot and read through ReadLines
  // like a load.
  for (int r = 0; r < 3; ++r) {
    TKnot *row = knot.AddKnot(kRowKey);
    for (int c = 0; c < 4; ++c) row->AddKnot(kCellKey);
  }
  TSchemeLoader loader(Scheme(), fmCopy, 0, &knot, nullptr);
  ReadLines(loader, knot, tlkRows, 0, true, true);
}

void TCustomTableElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TVisualElement::Load(Loader, Knot);
  BeginLayout();
  const auto end = qScopeGuard([this] { EndLayout(); });
  // The old lines go first, so ReadLines sees an empty table and takes the stored shape.
  DeleteLines(tlkRows, {0, RowCount()});
  // A snapshot keeps the lines under "Floating"; without that knot the table stays empty.
  TKnot *source = Loader.IsSnapshot() ? Knot.FindKnot(kFloatingKey) : &Knot;
  if (source) ReadLines(Loader, *source, tlkRows, 0, true, true);
}

void TCustomTableElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TVisualElement::Save(Saver, Knot);
  // A snapshot save nests the lines in "Floating", where Load looks for them.
  TKnot *target = Saver.IsSnapshot() ? Knot.AddKnot(kFloatingKey) : &Knot;
  WriteLines(Saver, *target);
}

void TCustomTableElement::WriteLines(TSchemeSaver &Saver, TKnot &Knot, TLineRange Columns,
                                     TLineRange Rows, bool WriteColumnData, bool WriteRowData) {
  Columns.First = std::max(Columns.First, 0);
  Columns.Last = std::min(Columns.Last, ColumnCount());
  Rows.First = std::max(Rows.First, 0);
  // Both ranges are clipped to the lines there are, so an over-wide range writes up to the last
  // line.
  Rows.Last = std::min(Rows.Last, RowCount());
  // The "Columns" list is written only when the table keeps column data; a reader without it takes
  // the column count from the widest row.
  if ((m_gridOptions & tgoColumnData) && WriteColumnData) {
    TKnot *list = Knot.AddKnot(kColumnsKey);
    list->SetLocalOptions(koList);
    for (int c = Columns.First; c < Columns.Last; ++c) {
      TKnot *column = list->AddKnot(kColumnKey);
      column->SetLocalOptions(koList);
      WriteColumn(m_columns[size_t(c)].get(), Saver, *column);
    }
  }
  for (int r = Rows.First; r < Rows.Last; ++r) {
    TKnot *row = Knot.AddKnot(kRowKey);
    row->SetLocalOptions(koList);
    if ((m_gridOptions & tgoRowData) && WriteRowData)
      WriteRow(m_rows[size_t(r)].get(), Saver, *row);
    // Each row gets one "Cell" per column in the range, matching what CheckLines asks of inserted
    // rows.
    for (int c = Columns.First; c < Columns.Last; ++c) {
      TKnot *cell = row->AddKnot(kCellKey);
      cell->SetLocalOptions(koList);
      Cell(c, r)->Save(Saver, *cell);
    }
  }
}

void TCustomTableElement::CollectText(QString &Text) {
  TVisualElement::CollectText(Text);
  for (int r = 0; r < RowCount(); ++r) {
    // Rows are separated by CR LF and cells by tabs, with no trailing separator. Example: a 2 by 2
    // table gives a, tab, b, CR LF, c, tab, d.
    if (r > 0) Text += QStringLiteral("\r\n");
    for (int c = 0; c < ColumnCount(); ++c) {
      if (c > 0) Text += QLatin1Char('\t');
      Cell(c, r)->CollectText(Text);
    }
  }
}

// --- Layout ---

void TCustomTableElement::EndLayout() {
  // Only the outermost end lays out, and only when a LayOut was asked for meanwhile.
  if (--m_layoutDepth > 0 || !m_layoutWanted) return;
  LayOut();
}

void TCustomTableElement::LayOut() {
  // Inside a layout bracket the request is only recorded.
  if (m_layoutDepth > 0) {
    m_layoutWanted = true;
    return;
  }
  m_layoutWanted = false;
  TSheet *sheet = Sheet();
  // With no sheet, during destruction or while hidden nothing is measured, and the request is
  // dropped.
  if (!sheet || IsDestroying() || !IsVisible()) return;
  const size_t columns = m_columns.size();
  const size_t rows = m_rows.size();
  m_columnWidth.assign(columns, 0);
  m_rowHeight.assign(rows, 0);
  // Each line starts at its minimum, then widens to its largest cell.
  for (size_t c = 0; c < columns; ++c) m_columnWidth[c] = MinColumnWidth(int(c));
  for (size_t r = 0; r < rows; ++r) m_rowHeight[r] = MinRowHeight(int(r));
  for (size_t i = 0; i < m_cells.size(); ++i) {
    const QSize size = CellSize(m_cells[i]);
    int &width = m_columnWidth[i % columns];
    int &height = m_rowHeight[i / columns];
    width = std::max(width, size.width());
    height = std::max(height, size.height());
  }
  PlaceCells();
}

void TCustomTableElement::MeasureColumn(int Column) {
  // Measured again from scratch, so the column can also shrink.
  int width = MinColumnWidth(Column);
  for (int r = 0; r < RowCount(); ++r) width = std::max(width, CellSize(Cell(Column, r)).width());
  m_columnWidth[size_t(Column)] = width;
}

void TCustomTableElement::MeasureRow(int Row) {
  int height = MinRowHeight(Row);
  for (int c = 0; c < ColumnCount(); ++c)
    height = std::max(height, CellSize(Cell(c, Row)).height());
  m_rowHeight[size_t(Row)] = height;
}

void TCustomTableElement::PlaceCells(int FromColumn, int FromRow, int BaselineRow) {
  TSheet *sheet = Sheet();
  if (!sheet) return;
  // Sheet updates are batched and the depth raised, so a cell that reports its new bounds through
  // CellSizeChanged is only recorded, not laid out again.
  sheet->BeginUpdate();
  ++m_layoutDepth;
  const auto end = qScopeGuard([this, sheet] {
    --m_layoutDepth;
    sheet->EndUpdate();
  });
  QMargins padding;
  GetPadding(padding);
  const TSheetTheme &theme = sheet->Canvas().Theme();
  const size_t columns = m_columns.size();
  const size_t rows = m_rows.size();
  m_columnLeft.resize(columns);
  m_rowTop.resize(rows);
  int x = padding.left();
  for (size_t c = 0; c < columns; ++c) {
    // Spacing goes between lines only; the padding frames the outside. Example: spacing 2 and
    // widths 30 and 40 give lefts 2 and 34, and x ends at 74.
    if (c > 0) x += theme.CellSpacingX();
    m_columnLeft[c] = x;
    x += m_columnWidth[c];
  }
  int y = padding.top();
  for (size_t r = 0; r < rows; ++r) {
    if (r > 0) y += theme.CellSpacingY();
    m_rowTop[r] = y;
    y += m_rowHeight[r];
  }
  // Cells before the changed column and above the changed row keep their boxes; a cell
  // keeps its baseline unless its row's height changed (BaselineRow, -1: every row).
  for (size_t r = 0; r < rows; ++r) {
    // This row and the rows below get new boxes in every column; rows above change only from
    // FromColumn on.
    const bool rowMoves = int(r) >= FromRow;
    // BaselineRow -2 matches no row, so every cell keeps its current descent.
    const bool baseline = BaselineRow < 0 || int(r) == BaselineRow;
    const int height = m_rowHeight[r];
    for (size_t c = rowMoves ? 0 : size_t(std::max(FromColumn, 0)); c < columns; ++c) {
      TVisualElement *cell = m_cells[r * columns + c];
      // The text stands at the top of its row: its baseline keeps its distance from the top.
      const int descent =
          baseline ? height - (CellSize(cell).height() - CellDescent(cell)) : cell->Descent();
      cell->SetBounds(m_columnLeft[c], m_rowTop[r], m_columnWidth[c], height,
                      std::clamp(descent, 0, height));
    }
  }
  // Without cells the table is kEmptyTableSize square; otherwise its baseline is the last cell's
  // plus the bottom padding, clamped to the height.
  int width = kEmptyTableSize, height = kEmptyTableSize, descent = padding.bottom();
  if (columns > 0 && rows > 0) {
    width = x + padding.right();
    height = y + padding.bottom();
    descent += m_cells.back()->Descent();
  }
  SetBounds(Left(), Top(), width, height, std::min(descent, height));
  Invalidate();
}

void TCustomTableElement::CellSizeChanged(TVisualElement *Cell) {
  // A change during a layout bracket, including PlaceCells' own SetBounds calls, is only noted.
  if (m_layoutDepth > 0) {
    m_layoutWanted = true;
    return;
  }
  int column = 0, row = 0;
  // An unknown cell, or sizes out of step with the lines, calls for a full layout.
  if (!Sheet() || !CellPlace(Cell, column, row) || m_columnWidth.size() != m_columns.size() ||
      m_rowHeight.size() != m_rows.size()) {
    LayOut();
    return;
  }
  const int oldWidth = m_columnWidth[size_t(column)];
  const int oldHeight = m_rowHeight[size_t(row)];
  // Only the cell's column and row are measured again.
  MeasureColumn(column);
  MeasureRow(row);
  const bool wider = oldWidth != m_columnWidth[size_t(column)];
  const bool taller = oldHeight != m_rowHeight[size_t(row)];
  if (wider || taller) {
    // Starting at ColumnCount or RowCount leaves that dimension where it is, so only lines from
    // the changed one on move.
    PlaceCells(wider ? column : ColumnCount(), taller ? row : RowCount(), taller ? row : -2);
    // PlaceCells kept every baseline (-2), so this cell's own new baseline is set here.
    if (!taller) {
      // The grid moved right of the column; this cell's baseline may have moved as well.
      const int height = m_rowHeight[size_t(row)];
      // Raised around SetBounds so a size report from the cell is only recorded rather than
      // handled here again.
      ++m_layoutDepth;
      Cell->SetBounds(
          Cell->BoundsRect(),
          std::clamp(height - (CellSize(Cell).height() - CellDescent(Cell)), 0, height));
      --m_layoutDepth;
    }
    return;
  }
  // The grid stands: only this cell's baseline may move within its box.
  const QSize natural = CellSize(Cell);
  const int height = m_rowHeight[size_t(row)];
  ++m_layoutDepth;
  Cell->SetBounds(Cell->BoundsRect(),
                  std::clamp(height - (natural.height() - CellDescent(Cell)), 0, height));
  --m_layoutDepth;
  // The box is unchanged, so only the cell repaints.
  Cell->Invalidate();
}

void TCustomTableElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                                   bool WidthChanged) {
  // The guard lowers the depth without calling EndLayout, so cell reports during the base relayout
  // only set m_layoutWanted and LayOut runs at most once below.
  BeginLayout();
  {
    const auto end = qScopeGuard([this] { --m_layoutDepth; });
    TVisualElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
  }
  if (Attached || ThemeChanged || m_layoutWanted) LayOut();
}

void TCustomTableElement::GetPadding(QMargins &Rect) {
  if (TSheet *sheet = Sheet()) {
    const TSheetTheme &theme = sheet->Canvas().Theme();
    // The padding equals the cell spacing, so the outer border is as thick as the grid lines.
    Rect = QMargins(theme.CellSpacingX(), theme.CellSpacingY(), theme.CellSpacingX(),
                    theme.CellSpacingY());
  } else {
    Rect = QMargins();
  }
}

// --- The line under a point ---

int TCustomTableElement::LineAt(QPoint Point, int Kind, bool Insertion) const {
  const std::vector<int> &starts = LineStarts(Kind);
  const std::vector<int> &sizes = LineSizes(Kind);
  const int at = Kind == tlkColumns ? Point.x() : Point.y();
  // Lines can outnumber the stored starts until the next layout, so only laid-out lines are
  // searched.
  const int count = std::min(int(starts.size()), LineCount(Kind));
  // Binary search for the last line that starts at or before the coordinate.
  const auto after = std::upper_bound(starts.begin(), starts.begin() + count, at);
  const int index = int(after - starts.begin()) - 1;
  if (index < 0) return 0;
  const int start = starts[size_t(index)];
  const int size = sizes[size_t(index)];
  if (at < start + size) {
    // For insertion the second half of a line points past it. Example: a line at 100 with size 40
    // gives that line for 119 and the next for 120.
    if (Insertion && (at - start) * 2 >= size) return index + 1;
    return index;
  }
  // A point in the spacing after a line gives the next line.
  if (index + 1 < count) return index + 1;
  const int extent = Kind == tlkColumns ? Width() : Height();
  // After the last line: the count inside the table, -1 beyond it.
  return at < extent ? count : -1;
}

int TCustomTableElement::GapAt(QPoint Point, int Kind) const {
  // -1 outside the table.
  if (!QRect(0, 0, Width(), Height()).contains(Point)) return -1;
  const std::vector<int> &starts = LineStarts(Kind);
  const std::vector<int> &sizes = LineSizes(Kind);
  const int count = std::min(int(starts.size()), LineCount(Kind));
  if (count == 0) return -1;
  const int at = Kind == tlkColumns ? Point.x() : Point.y();
  const auto after = std::upper_bound(starts.begin(), starts.begin() + count, at);
  const int index = int(after - starts.begin());
  // Before line `index` (or after the last): a gap unless the point lies in line index - 1.
  if (index > 0 && at < starts[size_t(index - 1)] + sizes[size_t(index - 1)]) return -1;
  // Example: columns at 2 with size 30 and at 34: x 33 gives gap 1, x 10 lies in column 0 and
  // gives -1, x 1 gives gap 0.
  return index;
}

QRect TCustomTableElement::LineRect(int Kind, TLineRange Range) const {
  const std::vector<int> &starts = LineStarts(Kind);
  const std::vector<int> &sizes = LineSizes(Kind);
  // An empty range, or one past the laid-out lines, gives an empty rectangle.
  if (Range.IsEmpty() || Range.Last > int(starts.size())) return {};
  const int from = starts[size_t(Range.First)];
  // The range spans from its first line's start to its last line's end, across the table's full
  // other extent.
  const int to = starts[size_t(Range.Last - 1)] + sizes[size_t(Range.Last - 1)];
  return Kind == tlkColumns ? QRect(from, 0, to - from, Height())
                            : QRect(0, from, Width(), to - from);
}

// --- Painting ---

void TCustomTableElement::PaintContent(TCustomSheetCanvas &Canvas, int Flags) {
  TVisualElement::PaintContent(Canvas, Flags);
  // Without cells the theme's container is drawn instead of a grid.
  if (m_cells.empty()) {
    Canvas.DrawThemeElement(steContainer, QRect(0, 0, Width(), Height()));
    return;
  }
  // The spacing between the cells shows as the grid.
  Canvas.FillRect(QRect(0, 0, Width(), Height()), clNone, kGridColor);
}

void TCustomTableElement::PaintChildren(TCustomSheetCanvas &Canvas, int Flags) {
  TVisualElement::PaintChildren(Canvas, Flags);
  // The selected lines and the insertion point go over the cells.
  if (!m_interaction || !IsFocused() || m_cells.empty()) return;
  // Selection and insertion bar use the line kind the interaction works on.
  const int kind = m_interaction->LineKind();
  if (m_interaction->HasSelection()) {
    // A selection hides the insertion bar and is painted as active unless vpInactive is set.
    Canvas.FillSelection(LineRect(kind, m_interaction->Selection()), !(Flags & vpInactive));
    return;
  }
  if (Flags & vpNoCaret) return;
  const std::vector<int> &starts = LineStarts(kind);
  const std::vector<int> &sizes = LineSizes(kind);
  if (starts.empty()) return;
  const TSheetTheme &theme = Canvas.Theme();
  // The bar is at least 2 wide, even when the spacing is smaller.
  const int gap = std::max(2, kind == tlkColumns ? theme.CellSpacingX() : theme.CellSpacingY());
  const int insertion = std::clamp(m_interaction->Insertion(), 0, int(starts.size()));
  // The bar fills the spacing before the insertion line, or starts at the last line's end.
  // Example: spacing 2 and a line starting at 34 give a bar from 32 to 34.
  const int edge = insertion < int(starts.size()) ? starts[size_t(insertion)] - gap
                                                  : starts.back() + sizes.back();
  const QRect bar =
      kind == tlkColumns ? QRect(edge, 0, gap, Height()) : QRect(0, edge, Width(), gap);
  Canvas.FillRect(bar, clNone, clHighlight);
}

// --- TElement_Table ---

TElement_Table::TElement_Table(const TElementInit &Init) : TCustomTableElement(Init) {
  // Only this concrete table adds voCanDisable to the options.
  SetOptions(Options() | voCanDisable);
}

const TElementClass *TElement_Table::CellClass() { return &TTableCellElement::StaticClass(); }

// The table makes its cells of CellClass itself: every cell is a TTableCellElement.
QSize TElement_Table::CellSize(TVisualElement *Cell) {
  // Negative natural sizes are raised to 0, so no line gets a negative size.
  return static_cast<TTableCellElement *>(Cell)->NaturalSize().expandedTo({0, 0});
}

int TElement_Table::CellDescent(TVisualElement *Cell) {
  // The natural descent, paired with the natural size CellSize gives, so PlaceCells works out the
  // baseline offset from one measure.
  return static_cast<TTableCellElement *>(Cell)->NaturalDescent();
}

}  // namespace corvina
