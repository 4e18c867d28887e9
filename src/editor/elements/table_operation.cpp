// SPDX-License-Identifier: MIT
// The undoable line edit of a table: delete a range of rows or columns, insert stored lines.
#include "editor/elements/table_operation.h"

#include "foundation/knot.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

namespace {

// The lines of Range written in undo form (identifiers kept). Deleting columns writes the
// column data, and the row data only when every column goes; rows the other way round.
std::unique_ptr<TKnot> WriteRange(TCustomTableElement &Table, int Kind, TLineRange Range) {
  auto knot = std::make_unique<TKnot>(QStringLiteral("Lines"));
  knot->SetLocalOptions(koList);
  TSchemeSaver saver(fmUndo, 0, knot.get());
  if (Kind == tlkColumns) {
    const bool all = Range.First == 0 && Range.Last >= Table.ColumnCount();
    Table.WriteLines(saver, *knot, Range, {0, Table.RowCount()}, true, all);
  } else {
    const bool all = Range.First == 0 && Range.Last >= Table.RowCount();
    Table.WriteLines(saver, *knot, {0, Table.ColumnCount()}, Range, all, true);
  }
  return knot;
}

TLineRange ReadAt(TCustomTableElement &Table, TKnot &Knot, int Kind, int Position, uint8_t Mode,
                  uint8_t Options) {
  TSchemeLoader loader(Table.Scheme(), Mode, Options, &Knot, nullptr);
  const bool empty = Table.ColumnCount() == 0 || Table.RowCount() == 0;
  return Table.ReadLines(loader, Knot, Kind, Position, Kind == tlkColumns || empty,
                         Kind == tlkRows || empty);
}

}  // namespace

std::unique_ptr<TKnot> EmptyLineKnot(const TCustomTableElement &Table, int Kind) {
  auto knot = std::make_unique<TKnot>(QStringLiteral("Lines"));
  knot->SetLocalOptions(koList);
  if (Kind == tlkColumns) {
    for (int r = 0; r < std::max(1, Table.RowCount()); ++r)
      knot->AddKnot(QStringLiteral("Row"))->AddKnot(QStringLiteral("Cell"));
  } else {
    TKnot *row = knot->AddKnot(QStringLiteral("Row"));
    for (int c = 0; c < std::max(1, Table.ColumnCount()); ++c) row->AddKnot(QStringLiteral("Cell"));
  }
  return knot;
}

TTableEditOperation::TTableEditOperation(TCustomTableElement *Table, int LineKind,
                                         TLineRange DeleteRange, int InsertAt,
                                         std::unique_ptr<TKnot> InsertKnot, uint8_t LoaderMode,
                                         uint8_t LoaderOptions, bool SelectInserted)
    : TElementOperation(Table, true),
      m_lineKind(LineKind),
      m_deleteRange(DeleteRange),
      m_insertAt(InsertAt),
      m_insertKnot(std::move(InsertKnot)),
      m_loaderMode(LoaderMode),
      m_loaderOptions(LoaderOptions),
      m_selectInserted(SelectInserted) {}

TTableEditOperation::~TTableEditOperation() = default;

int TTableEditOperation::AdjustedInsertion(int InsertAt, TLineRange Range) {
  if (Range.IsEmpty() || InsertAt <= Range.First) return InsertAt;
  if (InsertAt >= Range.Last) return InsertAt - Range.Count();
  return Range.First;
}

void TTableEditOperation::DoOn(TElement *Element) {
  auto *table = dynamic_cast<TCustomTableElement *>(Element);
  if (!table) return;
  TElementOperation::DoOn(Element);
  // Lines of another length are refused before anything changes (a table that the delete
  // empties takes any lines).
  const bool empties =
      m_deleteRange.First <= 0 && m_deleteRange.Last >= table->LineCount(m_lineKind);
  if (m_insertKnot && !empties) table->CheckLines(*m_insertKnot, m_lineKind);
  table->BeginLayout();
  struct TEnd {
    TCustomTableElement *Table;
    ~TEnd() { Table->EndLayout(); }
  } end{table};
  int insertAt = m_insertAt;
  if (!m_deleteRange.IsEmpty()) {
    // Collected once: a redo deletes the very cells the first run deleted, which the undo
    // between has put back under the same identifiers.
    if (!m_executed) m_deleted = WriteRange(*table, m_lineKind, m_deleteRange);
    table->DeleteLines(m_lineKind, m_deleteRange);
    insertAt = AdjustedInsertion(insertAt, m_deleteRange);
  }
  TLineRange result{insertAt, insertAt};
  if (m_insertKnot) {
    try {
      const uint8_t mode = m_executed ? uint8_t(fmUndo) : m_loaderMode;
      const uint8_t options = m_executed ? 0 : m_loaderOptions;
      result = ReadAt(*table, *m_insertKnot, m_lineKind, insertAt, mode, options);
    } catch (...) {
      // The deleted lines go back where they were: the step changes nothing.
      if (m_deleted && !m_deleteRange.IsEmpty())
        ReadAt(*table, *m_deleted, m_lineKind, m_deleteRange.First, fmUndo, 0);
      throw;
    }
    // Redo inserts exactly these cells: the lines as read, identifiers included.
    if (!m_executed && m_loaderMode != fmUndo)
      m_insertKnot = WriteRange(*table, m_lineKind, result);
  }
  m_executed = true;
  m_resultRange = result;
  table->SelectAfterEdit(m_lineKind, result, m_selectInserted);
}

void TTableEditOperation::UndoOn(TElement *Element) {
  auto *table = dynamic_cast<TCustomTableElement *>(Element);
  if (!table) return;
  TElementOperation::UndoOn(Element);
  table->BeginLayout();
  struct TEnd {
    TCustomTableElement *Table;
    ~TEnd() { Table->EndLayout(); }
  } end{table};
  if (!m_resultRange.IsEmpty()) table->DeleteLines(m_lineKind, m_resultRange);
  TLineRange restored{m_deleteRange.First, m_deleteRange.First};
  if (m_deleted) restored = ReadAt(*table, *m_deleted, m_lineKind, m_deleteRange.First, fmUndo, 0);
  table->SelectAfterEdit(m_lineKind, restored, true);
}

}  // namespace corvina
