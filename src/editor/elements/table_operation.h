// SPDX-License-Identifier: MIT
// The undoable line edit of a table: delete a range of rows or columns, insert stored lines.
#pragma once

#include <cstdint>
#include <memory>

#include "editor/elements/table_element.h"
#include "model/scheme_operations.h"

namespace corvina {

class TKnot;

// Deletes DeleteRange (when not empty) and inserts the lines of InsertKnot (when given) at
// InsertAt, as one step. The first execution writes the deleted lines into Deleted (undo
// form, identifiers kept) and replaces InsertKnot by the inserted lines in undo form, so
// that every redo inserts exactly the cells, identifiers included, of the first execution;
// redo reuses both and never collects again.
//
// An InsertAt at or after the end of the deleted range moves back by the range's length;
// one strictly inside it moves to the range's first line.
class TTableEditOperation : public TElementOperation {
 public:
  TTableEditOperation(TCustomTableElement *Table, int LineKind, TLineRange DeleteRange,
                      int InsertAt, std::unique_ptr<TKnot> InsertKnot, uint8_t LoaderMode,
                      uint8_t LoaderOptions, bool SelectInserted);
  ~TTableEditOperation() override;

  int LineKind() const { return m_lineKind; }
  TLineRange DeleteRange() const { return m_deleteRange; }
  int InsertAt() const { return m_insertAt; }
  TLineRange ResultRange() const { return m_resultRange; }
  const TKnot *InsertKnot() const { return m_insertKnot.get(); }
  const TKnot *Deleted() const { return m_deleted.get(); }

  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

  // The insertion point after deleting Range.
  static int AdjustedInsertion(int InsertAt, TLineRange Range);

 private:
  int m_lineKind;
  TLineRange m_deleteRange;
  int m_insertAt;
  std::unique_ptr<TKnot> m_insertKnot;
  std::unique_ptr<TKnot> m_deleted;
  TLineRange m_resultRange;
  uint8_t m_loaderMode;
  uint8_t m_loaderOptions;
  bool m_selectInserted;
  bool m_executed = false;
};

// The knot of one empty line of Kind for Table: a row of one empty cell per column, or a
// column of one empty cell per row (at least one cell).
std::unique_ptr<TKnot> EmptyLineKnot(const TCustomTableElement &Table, int Kind);

}  // namespace corvina
