// SPDX-License-Identifier: MIT
// Tables: the stored form, layout, row and column edits with undo, keys between cells, the look.
#include "editor/elements/table_element.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <functional>
#include <set>

#include "editor/editor_units.h"
#include "editor/elements/table_interactive.h"
#include "editor/elements/table_operation.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/scheme_loader.h"
#include "test_files.h"
#include "visual_test_kinds.h"

namespace corvina {

// A rich text that holds tables.
class TElement_TestTableText : public TTextorElement {
  CORVINA_ELEMENT(TElement_TestTableText)
 public:
  // Accepts every character class and rich text with no width limit, so cells and text around
  // tables can hold any typed or loaded characters.
  explicit TElement_TestTableText(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
  // TElement_Table is the one child kind offered here, so the table knots loaded into this text
  // become tables.
  void CollectChildKinds(TElementClassList &List) override {
    List.push_back(&TElement_Table::StaticClass());
  }
};

// A table that counts how often its grid is laid out as a whole.
class TElement_TestCountingTable : public TElement_Table {
  CORVINA_ELEMENT(TElement_TestCountingTable)
 public:
  using TElement_Table::TElement_Table;
  // Every layout of the whole grid measures column 0 once.
  int MinColumnWidth(int Index) override {
    if (Index == 0) ++Layouts;
    return 0;
  }
  // Tests reset this to 0 before a change and expect exactly 1 afterwards.
  int Layouts = 0;
};

// A rich text that holds counting tables.
class TElement_TestCountingText : public TTextorElement {
  CORVINA_ELEMENT(TElement_TestCountingText)
 public:
  explicit TElement_TestCountingText(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
  // Offering the counting table as the child kind lets the "<TestCountingTable>" knot load as that
  // class.
  void CollectChildKinds(TElementClassList &List) override {
    List.push_back(&TElement_TestCountingTable::StaticClass());
  }
};

CORVINA_DEFINE_ELEMENT(TElement_TestTableText, TTextorElement)
CORVINA_DEFINE_ELEMENT(TElement_TestCountingTable, TElement_Table)
CORVINA_DEFINE_ELEMENT(TElement_TestCountingText, TTextorElement)

namespace {

// The cells' texts: "," between cells, "/" between rows.
QString Grid(const TCustomTableElement &Table) {
  QStringList rows;
  for (int r = 0; r < Table.RowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < Table.ColumnCount(); ++c)
      cells << static_cast<TTableCellElement *>(Table.Cell(c, r))->Text();
    rows << cells.join(QLatin1Char(','));
  }
  return rows.join(QLatin1Char('/'));
}

// The stored form of a grid written as Grid shows it.
QString TableKnot(const QString &Grid) {
  QString text = QStringLiteral("<E><Table>");
  for (const QString &row : Grid.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    text += QStringLiteral("<Row>");
    for (const QString &cell : row.split(QLatin1Char(',')))
      text += cell.isEmpty() ? QStringLiteral("<Cell/>")
                             : QStringLiteral("<Cell Value=\"%1\"/>").arg(cell);
    text += QStringLiteral("</Row>");
  }
  return text + QStringLiteral("</Table></E>");
}

class Table : public SheetFixture {
 protected:
  // Editor units are registered before any table is loaded. The undo history lets each edit be
  // undone and redone in the tests.
  Table() {
    RegisterEditorUnits();
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
  }

  // A shown text holding one table of Grid.
  TElement_Table *Shown(const QString &Grid) {
    text = Top<TElement_TestTableText>();
    Show(text);
    LoadText(text, TableKnot(Grid));
    return FirstTable();
  }
  // Only the direct children of the current text are searched, and null is returned when it holds
  // no table.
  TElement_Table *FirstTable() {
    for (TVisualElement *c = text->FirstChild(); c; c = c->NextSibling())
      if (auto *table = dynamic_cast<TElement_Table *>(c)) return table;
    return nullptr;
  }
  // Saving with options 0 into a knot named "E" gives the same shape TableKnot writes. Comparing
  // these strings compares whole stored forms.
  static QString Saved(TElement *Element, uint8_t Mode = fmDocument) {
    TKnot knot(QStringLiteral("E"));
    Element->SaveTo(knot, Mode, 0);
    return knot.SaveToText();
  }
  static void LoadText(TElement *Element, const QString &Text, uint8_t Mode = fmDocument) {
    TKnot knot;
    knot.LoadFromText(Text);
    Element->LoadFrom(knot, Mode, 0);
  }
  TUndoRedo &History() { return *scheme.UndoRedo(); }
  // Arguments run column first, then row, as Cell itself takes them.
  TTableCellElement *CellAt(TCustomTableElement *Table, int Column, int Row) {
    return static_cast<TTableCellElement *>(Table->Cell(Column, Row));
  }
  static void Press(TVisualElement *Element, int Key,
                    Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    // As the sheet passes keys: the focused element first, then the sheet's own moves.
    int key = Key;
    // The key goes to the sheet by reference, so the sheet or the focused element may change or
    // consume it.
    Element->Sheet()->KeyDown(key, Modifiers);
  }
  void Type(const QString &Characters) {
    // Unlike the simple-text fixture, characters go through the sheet, so they reach whichever
    // element holds the focus.
    for (const QChar c : Characters) sheet.KeyPress(c);
  }

  TElement_TestTableText *text = nullptr;
};

// --- Stored form ---

TEST_F(Table, TheStoredFormRoundTripsByteForByte) {
  // The fixture file is read as raw bytes so the saved form can be compared byte for byte after
  // loading and saving.
  const QByteArray golden = ReadAll(QStringLiteral(CORVINA_FIXTURES "/table_content.txt"));
  text = Top<TElement_TestTableText>();
  Show(text);
  LoadText(text, QString::fromUtf8(golden));
  TElement_Table *table = FirstTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Grid(*table), QStringLiteral("Name,Süß & <x>/,two"));
  EXPECT_EQ(Saved(text).toUtf8(), golden);
  QString plain;
  text->CollectText(plain);
  // The collected plain text separates cells by a tab and rows by CRLF between the surrounding
  // characters. The second row's empty first cell leaves "\ttwo".
  EXPECT_EQ(plain, QStringLiteral("BeforeName\tSüß & <x>\r\n\ttwoafter"));
}

TEST_F(Table, RaggedRowsArePaddedToTheWidestRow) {
  struct TCase {
    const char *Stored;
    int Columns;
    const char *Expected;
  };
  // Rows of 4, 2 and 4 cells; a first row shorter than the next.
  for (const TCase &c : {TCase{"a,b,c,d/e,f/g,h,i,j", 4, "a,b,c,d/e,f,,/g,h,i,j"},
                         TCase{"a/b,c,d", 3, "a,,/b,c,d"}}) {
    SCOPED_TRACE(c.Stored);
    TElement_Table *table = Shown(QString::fromUtf8(c.Stored));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ColumnCount(), c.Columns);
    // The first case has 3 rows; the second, with 3 columns, has 2.
    EXPECT_EQ(table->RowCount(), 3 - (c.Columns == 3 ? 1 : 0));
    EXPECT_EQ(Grid(*table), QString::fromUtf8(c.Expected));
    // Every padded cell is also a visual child of the table, so child count and grid size agree.
    EXPECT_EQ(table->VisualChildCount(), table->ColumnCount() * table->RowCount());
    // Written back every row has every cell, and reads back the same.
    const QString saved = Saved(text);
    // A fresh text with an empty table is made to load the saved form into, so the check does not
    // depend on the old elements.
    Shown(QString());
    LoadText(text, saved);
    ASSERT_NE(FirstTable(), nullptr);
    EXPECT_EQ(Grid(*FirstTable()), QString::fromUtf8(c.Expected));
    EXPECT_EQ(Saved(text), saved);
  }
}

TEST_F(Table, ANewTableHasThreeRowsOfFourColumns) {
  text = Top<TElement_TestTableText>();
  Show(text);
  // The text takes the focus first; the new element is inserted there.
  text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_TRUE(text->InsertNewElement(TablePalette().Table));
  TElement_Table *table = FirstTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->ColumnCount(), 4);
  EXPECT_EQ(table->RowCount(), 3);
  EXPECT_EQ(Grid(*table), QStringLiteral(",,,/,,,/,,,"));
  History().Undo();
  // Inserting the table is one undo step, and undoing it removes the table from the text.
  EXPECT_EQ(FirstTable(), nullptr);
}

TEST_F(Table, SnapshotsKeepTheGridUnderFloating) {
  TElement_Table *table = Shown(QStringLiteral("a,b/c,d"));
  TKnot knot(QStringLiteral("T"));
  // In undo mode the rows are written under a "Floating" knot rather than directly under the
  // table, and both rows of the 2x2 grid land there.
  table->SaveTo(knot, fmUndo, 0);
  TKnot *floating = knot.FindKnot(u"Floating");
  ASSERT_NE(floating, nullptr);
  EXPECT_EQ(knot.FindKnot(u"Row"), nullptr);
  int rows = 0;
  for (TKnot *k = floating->FirstKnot(); k; k = k->NextKnot()) rows += k->Name() == u"Row";
  EXPECT_EQ(rows, 2);
  // Read back in place: the same cells under the same identifiers.
  const int id = CellAt(table, 1, 1)->ID();
  // Reading the snapshot back into the same table keeps each cell's identifier, so history steps
  // that refer to cells by ID still find them.
  table->LoadFrom(knot, fmUndo, 0);
  EXPECT_EQ(Grid(*table), QStringLiteral("a,b/c,d"));
  EXPECT_EQ(CellAt(table, 1, 1)->ID(), id);
}

// --- Layout ---

TEST_F(Table, ColumnsTakeTheirWidestCellAndRowsTheirTallest) {
  // Column 0 takes the width of its widest cell. Column 1 starts at the same left in each row and
  // stands clear of column 0's right edge.
  TElement_Table *table = Shown(QStringLiteral("a,b/a much longer text,c"));
  ASSERT_NE(table, nullptr);
  TTableCellElement *wide = CellAt(table, 0, 1);
  EXPECT_EQ(CellAt(table, 0, 0)->Width(), wide->Width());
  EXPECT_EQ(wide->Width(), wide->NaturalSize().width());
  EXPECT_GT(wide->Width(), CellAt(table, 1, 1)->Width());
  EXPECT_EQ(CellAt(table, 1, 0)->Left(), CellAt(table, 1, 1)->Left());
  EXPECT_GT(CellAt(table, 1, 0)->Left(), wide->Left() + wide->Width());
  EXPECT_GE(CellAt(table, 1, 0)->Width(), 30);
  // The table is as wide as the last column's right edge plus a margin equal to the first cell's
  // left offset.
  EXPECT_EQ(table->Width(), CellAt(table, 1, 1)->Left() + CellAt(table, 1, 1)->Width() +
                                (CellAt(table, 0, 0)->Left()));
  // Typing into a narrow cell past the widest one widens the whole column.
  TTableCellElement *narrow = CellAt(table, 1, 0);
  // Setting a longer text in column 1 widens both cells of that column and the table.
  narrow->SetText(QStringLiteral("an even much longer text than that"));
  EXPECT_EQ(CellAt(table, 1, 1)->Width(), narrow->Width());
  EXPECT_EQ(table->Width(), narrow->Left() + narrow->Width() + CellAt(table, 0, 0)->Left());
}

// Forty rows of three cells are built as one stored text so that loading can be checked for a
// single layout.
TEST_F(Table, TheGridIsLaidOutOncePerChange) {
  auto *counting = Top<TElement_TestCountingText>();
  Show(counting);
  QString stored = QStringLiteral("<E><TestCountingTable>");
  for (int r = 0; r < 40; ++r)
    stored += QStringLiteral("<Row><Cell Value=\"row %1\"/><Cell/><Cell Value=\"x\"/></Row>").arg(r);
  LoadText(counting, stored + QStringLiteral("</TestCountingTable></E>"));
  auto *table = dynamic_cast<TElement_TestCountingTable *>(counting->FirstChild());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->RowCount(), 40);
  EXPECT_EQ(table->Layouts, 1) << "loading";
  const int top = table->Cell(0, 39)->Top();
  EXPECT_GT(top, table->Cell(0, 38)->Top());
  // Each change is timed by resetting the counter before it. For "undo" the reset happens inside
  // the lambda, just before Undo, so only the undo's layout is counted. Ranges are half-open, so
  // {0, 20} removes rows 0 to 19.
  for (const auto &[name, change] : std::vector<std::pair<const char *, std::function<void()>>>{
           {"deleting", [&] { table->DeleteLines(tlkRows, {0, 20}); }},
           {"undo", [&] {
              table->EnterLineSelection(tlkRows, 0);
              table->Interaction()->Select({0, 10});
              ASSERT_TRUE(table->DeleteSelectedLines());
              table->Layouts = 0;
              History().Undo();
            }},
           {"inserting", [&] { ASSERT_TRUE(table->InsertEmptyLine(tlkColumns)); }}}) {
    table->Layouts = 0;
    change();
    EXPECT_EQ(table->Layouts, 1) << name;
  }
}

TEST_F(Table, DeletingEveryRowLeavesAnEmptyBox) {
  TElement_Table *table = Shown(QStringLiteral("a,b/c,d"));
  // Removing all rows leaves no columns either. The table keeps a 20 by 20 box with no children.
  table->DeleteLines(tlkRows, {0, 2});
  EXPECT_EQ(table->ColumnCount(), 0);
  EXPECT_EQ(table->RowCount(), 0);
  EXPECT_EQ(table->Width(), 20);
  EXPECT_EQ(table->Height(), 20);
  EXPECT_EQ(table->VisualChildCount(), 0);
}

// X is the point's column coordinate. Insertion asks for an insertion position rather than the
// line under the point, and Expected is the index, or -1 for none.
struct TLineAtCase {
  int X;
  bool Insertion;
  int Expected;
};

// In insertion mode the left half of column 1 gives 1 and its middle gives 2. A point just past
// the last column gives 3, an append, and a point well past the table's width gives -1. Without
// insertion, a point inside a column gives that column's index.
TEST_F(Table, TheLineUnderAPoint) {
  TElement_Table *table = Shown(QStringLiteral("a,b,c"));
  const std::vector<int> &starts = table->LineStarts(tlkColumns);
  const std::vector<int> &sizes = table->LineSizes(tlkColumns);
  ASSERT_EQ(starts.size(), 3u);
  const int middle = starts[1] + sizes[1] / 2;
  const int y = table->Height() / 2;
  for (const TLineAtCase &c : std::vector<TLineAtCase>{
           {starts[0] - 1, true, 0},
           {starts[1], true, 1},
           {middle - 1, true, 1},
           {middle + (sizes[1] % 2 ? 0 : 0), true, 2},
           {middle - 1, false, 1},
           {starts[2] + sizes[2] - 1, false, 2},
           {starts[2] + sizes[2], true, 3},
           {table->Width() + 5, true, -1},
       }) {
    SCOPED_TRACE(c.X);
    EXPECT_EQ(table->LineAt(QPoint(c.X, y), tlkColumns, c.Insertion), c.Expected);
  }
  // Gaps: before each column, after the last; none inside a cell.
  EXPECT_EQ(table->GapAt(QPoint(starts[1] - 1, y), tlkColumns), 1);
  EXPECT_EQ(table->GapAt(QPoint(starts[0] - 1, y), tlkColumns), 0);
  EXPECT_EQ(table->GapAt(QPoint(starts[2] + sizes[2], y), tlkColumns), 3);
  EXPECT_EQ(table->GapAt(QPoint(middle, y), tlkColumns), -1);
}

// --- Row and column edits ---

enum TCommand { cmdDelete, cmdInsertLine, cmdMove, cmdCopy, cmdBackspaceKey, cmdDeleteKey };

// Kind is the line kind and Selection is a half-open range, with an empty range meaning nothing is
// selected. Insertion is the position set when entering line selection, Target is the drop index
// for moves and copies, and Expected is the grid after the command.
struct TEditCase {
  const char *Name;
  int Kind;
  TLineRange Selection;
  int Insertion;
  TCommand Command;
  int Target;
  const char *Expected;
};

class TableEdit : public Table, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(TableEdit, IsOneStepThatUndoesAndRedoes) {
  const TEditCase &c = GetParam();
  const QString start = QStringLiteral("a,b,c/d,e,f/g,h,i");
  TElement_Table *table = Shown(start);
  ASSERT_NE(table, nullptr);
  // Line selection is entered at the case's insertion point before any range is selected, since
  // Interaction exists only after this call.
  table->EnterLineSelection(c.Kind, c.Insertion);
  ASSERT_NE(table->Interaction(), nullptr);
  if (!c.Selection.IsEmpty()) table->Interaction()->Select(c.Selection);
  // The identifiers before the edit are kept so that undo can be shown to bring back the very same
  // cells.
  std::set<int> before;
  for (int r = 0; r < table->RowCount(); ++r)
    for (int col = 0; col < table->ColumnCount(); ++col) before.insert(CellAt(table, col, r)->ID());
  switch (c.Command) {
    case cmdDelete:
      EXPECT_TRUE(table->DeleteSelectedLines());
      break;
    case cmdInsertLine:
      EXPECT_TRUE(table->ExecuteCommand(
          table, c.Kind == tlkColumns ? TablePalette().InsertColumn : TablePalette().InsertRow,
          false));
      break;
    case cmdMove:
    case cmdCopy:
      EXPECT_TRUE(table->DropLines(table, c.Kind, c.Selection, c.Target, c.Command == cmdCopy));
      break;
    case cmdBackspaceKey:
      Press(table, Qt::Key_Backspace);
      break;
    case cmdDeleteKey:
      Press(table, Qt::Key_Delete);
      break;
  }
  const QString expected = QString::fromUtf8(c.Expected);
  EXPECT_EQ(Grid(*table), expected);
  EXPECT_EQ(table->VisualChildCount(), table->ColumnCount() * table->RowCount());
  // Cells made by the edit never take the identifier of a cell that still stands.
  std::set<int> after;
  for (int r = 0; r < table->RowCount(); ++r)
    for (int col = 0; col < table->ColumnCount(); ++col) {
      const int id = CellAt(table, col, r)->ID();
      EXPECT_TRUE(after.insert(id).second) << "identifier twice: " << id;
      EXPECT_EQ(scheme.FindElementByID(id), CellAt(table, col, r));
    }
  // Cases whose expected grid equals the starting grid skip the undo and redo checks.
  if (expected == start) {
    // Nothing changed, or the lines went back where they were.
    return;
  }
  const QString done = Saved(text);
  // Two rounds show the step can be undone and redone repeatedly. After each undo nothing else is
  // undoable, so the edit was exactly one step, and each redo saves to the same form as the first
  // edit.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(History().CanUndo());
    History().Undo();
    EXPECT_EQ(Grid(*table), start) << "undo " << round;
    EXPECT_EQ(table->VisualChildCount(), 9);
    std::set<int> restored;
    for (int r = 0; r < table->RowCount(); ++r)
      for (int col = 0; col < table->ColumnCount(); ++col)
        restored.insert(CellAt(table, col, r)->ID());
    EXPECT_EQ(restored, before);
    EXPECT_FALSE(History().CanUndo());
    History().Redo();
    EXPECT_EQ(Grid(*table), expected) << "redo " << round;
    EXPECT_EQ(Saved(text), done);
  }
}

// For example, InsertRowOverSelection selects row 0 and replaces it with one empty row.
// BackspaceDeletesTheLineBefore at insertion 2 removes column 1. DeleteKeyAtTheEnd at insertion 3
// has no row after it and leaves the grid unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableEdit,
    ::testing::Values(
        TEditCase{"DeleteMiddleColumn", tlkColumns, {1, 2}, 1, cmdDelete, 0, "a,c/d,f/g,i"},
        TEditCase{"DeleteFirstTwoRows", tlkRows, {0, 2}, 0, cmdDelete, 0, "g,h,i"},
        TEditCase{"DeleteEveryRow", tlkRows, {0, 3}, 0, cmdDelete, 0, ""},
        TEditCase{"DeleteEveryColumn", tlkColumns, {0, 3}, 0, cmdDelete, 0, ""},
        TEditCase{"InsertColumn", tlkColumns, {}, 1, cmdInsertLine, 0, "a,,b,c/d,,e,f/g,,h,i"},
        TEditCase{"AppendRow", tlkRows, {}, 3, cmdInsertLine, 0, "a,b,c/d,e,f/g,h,i/,,"},
        TEditCase{"InsertRowOverSelection", tlkRows, {0, 1}, 1, cmdInsertLine, 0, ",,/d,e,f/g,h,i"},
        TEditCase{
            "MoveFirstColumnToTheEnd", tlkColumns, {0, 1}, 0, cmdMove, 3, "b,c,a/e,f,d/h,i,g"},
        TEditCase{"MoveLastRowToTheTop", tlkRows, {2, 3}, 2, cmdMove, 0, "g,h,i/a,b,c/d,e,f"},
        TEditCase{
            "CopyColumnToTheFront", tlkColumns, {1, 2}, 1, cmdCopy, 0, "b,a,b,c/e,d,e,f/h,g,h,i"},
        TEditCase{
            "CopyRowsToTheEnd", tlkRows, {0, 2}, 0, cmdCopy, 3, "a,b,c/d,e,f/g,h,i/a,b,c/d,e,f"},
        TEditCase{"MoveIntoItself", tlkRows, {0, 2}, 0, cmdMove, 1, "a,b,c/d,e,f/g,h,i"},
        TEditCase{
            "BackspaceDeletesTheLineBefore", tlkColumns, {}, 2, cmdBackspaceKey, 0, "a,c/d,f/g,i"},
        TEditCase{"DeleteKeyDeletesTheLineAfter", tlkRows, {}, 0, cmdDeleteKey, 0, "d,e,f/g,h,i"},
        TEditCase{"DeleteKeyAtTheEnd", tlkRows, {}, 3, cmdDeleteKey, 0, "a,b,c/d,e,f/g,h,i"},
        TEditCase{"DeleteKeyWithSelection", tlkColumns, {0, 2}, 0, cmdDeleteKey, 0, "c/f/i"}),
    [](const ::testing::TestParamInfo<TEditCase> &Info) { return std::string(Info.param.Name); });

TEST_F(Table, AnInsertionInsideTheDeletedRangeGoesToItsStart) {
  // An insertion inside the deleted range (1,3] goes to its start, 1. One after it moves down by
  // the range's length, so 5 becomes 3, and one at or before the start stays.
  EXPECT_EQ(TTableEditOperation::AdjustedInsertion(2, {1, 3}), 1);
  EXPECT_EQ(TTableEditOperation::AdjustedInsertion(3, {1, 3}), 1);
  EXPECT_EQ(TTableEditOperation::AdjustedInsertion(5, {1, 3}), 3);
  EXPECT_EQ(TTableEditOperation::AdjustedInsertion(1, {1, 3}), 1);
  EXPECT_EQ(TTableEditOperation::AdjustedInsertion(0, {1, 3}), 0);
  // Deleting rows 0 and 1 and inserting one empty row "at" row 1 puts it first, not past
  // the end.
  TElement_Table *table = Shown(QStringLiteral("a,b/c,d/e,f"));
  (new TTableEditOperation(table, tlkRows, {0, 2}, 1, EmptyLineKnot(*table, tlkRows), fmCopy, 0,
                           true))
      ->Perform();
  // Rows 0 and 1 go, insertion 1 becomes 0, and the empty two-cell row stands before "e,f".
  EXPECT_EQ(Grid(*table), QStringLiteral(",/e,f"));
}

TEST_F(Table, LinesOfAnotherLengthAreRefused) {
  TElement_Table *table = Shown(QStringLiteral("a,b/c,d"));
  TElement_Table *wide = nullptr;
  {
    auto *other = Top<TElement_TestTableText>();
    Show(other);
    // The second text's table is three by three, so its rows and columns are both one cell longer
    // than the first table's.
    LoadText(other, TableKnot(QStringLiteral("1,2,3/4,5,6/7,8,9")));
    for (TVisualElement *c = other->FirstChild(); c; c = c->NextSibling())
      if (auto *t = dynamic_cast<TElement_Table *>(c)) wide = t;
  }
  ASSERT_NE(wide, nullptr);
  // Rows three cells long into a table of two columns; columns three rows long into two rows.
  EXPECT_FALSE(table->DropLines(wide, tlkRows, {0, 1}, 0, true));
  EXPECT_FALSE(table->DropLines(wide, tlkColumns, {0, 1}, 0, false));
  EXPECT_EQ(Grid(*table), QStringLiteral("a,b/c,d"));
  EXPECT_EQ(Grid(*wide), QStringLiteral("1,2,3/4,5,6/7,8,9"));
  // A refused drop changes neither table and records no history step.
  EXPECT_FALSE(History().CanUndo());
  // Directly, the operation raises and changes nothing.
  TKnot knot;
  knot.LoadFromText(QStringLiteral("<L><Row><Cell/><Cell/><Cell/></Row></L>"));
  auto lines = std::make_unique<TKnot>();
  lines->Assign(knot);
  // A row of three cells given straight to the operation for a two-column table throws EError, and
  // the grid stays as it was.
  EXPECT_THROW((new TTableEditOperation(table, tlkRows, {}, 0, std::move(lines), fmCopy, 0, true))
                   ->Perform(),
               EError);
  EXPECT_EQ(Grid(*table), QStringLiteral("a,b/c,d"));
}

TEST_F(Table, AMoveBetweenTwoTablesIsOneStep) {
  TElement_Table *table = Shown(QStringLiteral("a,b/c,d"));
  TElement_Table *other = nullptr;
  {
    auto *second = Top<TElement_TestTableText>();
    Show(second);
    LoadText(second, TableKnot(QStringLiteral("1,2/3,4/5,6")));
    for (TVisualElement *c = second->FirstChild(); c; c = c->NextSibling())
      if (auto *t = dynamic_cast<TElement_Table *>(c)) other = t;
  }
  ASSERT_NE(other, nullptr);
  // Rows 1 and 2 of the other table are moved, not copied, to insertion 1 of this table.
  ASSERT_TRUE(table->DropLines(other, tlkRows, {1, 3}, 1, false));
  EXPECT_EQ(Grid(*table), QStringLiteral("a,b/3,4/5,6/c,d"));
  EXPECT_EQ(Grid(*other), QStringLiteral("1,2"));
  History().Undo();
  EXPECT_EQ(Grid(*table), QStringLiteral("a,b/c,d"));
  EXPECT_EQ(Grid(*other), QStringLiteral("1,2/3,4/5,6"));
  // The removal from one table and the insertion into the other undo together as one step.
  EXPECT_FALSE(History().CanUndo());
  History().Redo();
  EXPECT_EQ(Grid(*table), QStringLiteral("a,b/3,4/5,6/c,d"));
  EXPECT_EQ(Grid(*other), QStringLiteral("1,2"));
}

TEST_F(Table, UndoOfAColumnDeletionRestoresTheCellsExactly) {
  TElement_Table *table = Shown(QStringLiteral("a,b/c,d"));
  // A cell holding a line break checks that undo restores cell contents exactly, not just the
  // grid's plain text.
  CellAt(table, 1, 0)->SetText(QStringLiteral("two\rlines"));
  const QString before = Saved(text);
  table->EnterLineSelection(tlkColumns, 1);
  table->Interaction()->Select({1, 2});
  ASSERT_TRUE(table->DeleteSelectedLines());
  EXPECT_EQ(Grid(*table), QStringLiteral("a/c"));
  History().Undo();
  EXPECT_EQ(Saved(text), before);
}

TEST_F(Table, CopiedLinesPasteWhereTheyFit) {
  TElement_Table *table = Shown(QStringLiteral("a,b,c/d,e,f"));
  table->EnterLineSelection(tlkColumns, 0);
  table->Interaction()->Select({0, 1});
  ASSERT_TRUE(table->CanCopy());
  table->Copy();
  // Copying a column puts its cells on the clipboard as text, one per line joined by CRLF.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\r\nd"));
  // End moves the column insertion point past the last column, so the paste appends a fourth
  // column.
  Press(table, Qt::Key_End);
  ASSERT_TRUE(table->Paste());
  EXPECT_EQ(Grid(*table), QStringLiteral("a,b,c,a/d,e,f,d"));
  History().Undo();
  EXPECT_EQ(Grid(*table), QStringLiteral("a,b,c/d,e,f"));
  // Columns do not paste while rows are selected, nor into a table of another height.
  table->Interaction()->SetLineKind(tlkRows, 2);
  EXPECT_FALSE(table->Paste());
  TElement_Table *taller = Shown(QStringLiteral("1/2/3"));
  taller->EnterLineSelection(tlkColumns, 1);
  EXPECT_FALSE(taller->Paste());
  EXPECT_EQ(Grid(*taller), QStringLiteral("1/2/3"));
  // Something else under the type is refused.
  auto *data = new QMimeData;
  // Data under the table-lines type that is not a well-formed lines knot is refused without
  // changing the grid.
  data->setData(QStringLiteral("application/x-corvina-table-lines"), "<Oops><Row><Cell/>");
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_FALSE(taller->Paste());
  EXPECT_EQ(Grid(*taller), QStringLiteral("1/2/3"));
}

// --- Keys ---

TEST_F(Table, TabMovesBetweenCellsAndOutOfTheTable) {
  TElement_Table *table = Shown(QStringLiteral(",/,"));
  // Activating the table puts the focus in its first cell.
  table->Activate();
  ASSERT_TRUE(CellAt(table, 0, 0)->IsFocused());
  Type(QStringLiteral("one"));
  Press(table, Qt::Key_Tab);
  ASSERT_TRUE(CellAt(table, 1, 0)->IsFocused());
  Type(QStringLiteral("two"));
  Press(table, Qt::Key_Tab);
  ASSERT_TRUE(CellAt(table, 0, 1)->IsFocused());
  // Shift+Tab from the first cell of row 1 goes back to the last cell of row 0.
  Press(table, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(CellAt(table, 1, 0)->IsFocused());
  // Typing went into the cells, never a tab character.
  EXPECT_EQ(Grid(*table), QStringLiteral("one,two/,"));
  // Past the last cell the text holding the table takes the focus.
  CellAt(table, 1, 1)->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // Tab from the last cell leaves the table for the text that holds it.
  Press(table, Qt::Key_Tab);
  EXPECT_TRUE(text->IsFocused());
}

TEST_F(Table, ArrowsLeaveACellIntoLineSelectionAndEnterTheNext) {
  TElement_Table *table = Shown(QStringLiteral("ab,cd/ef,gh"));
  TTableCellElement *first = CellAt(table, 0, 1);
  // The focus starts in the first cell of row 1, which holds "ef".
  first->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // From the end of "ef", Right leaves the cell: the insertion point stands after column 0.
  Press(table, Qt::Key_End);
  Press(table, Qt::Key_Right);
  ASSERT_TRUE(table->IsFocused());
  ASSERT_NE(table->Interaction(), nullptr);
  EXPECT_EQ(table->Interaction()->LineKind(), tlkColumns);
  EXPECT_EQ(table->Interaction()->Insertion(), 1);
  // Right again enters the cell on the same row, at its start.
  Press(table, Qt::Key_Right);
  EXPECT_TRUE(CellAt(table, 1, 1)->IsFocused());
  Type(QStringLiteral("x"));
  EXPECT_EQ(CellAt(table, 1, 1)->Text(), QStringLiteral("xgh"));
  // Up from the first row leaves it; with Ctrl the insertion point moves, Shift selects.
  CellAt(table, 1, 0)->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // Up from row 0 leaves the cell into row selection with the insertion before row 0. Shift+Down
  // then selects row 0, and Shift+End extends the selection to both rows.
  Press(table, Qt::Key_Up);
  ASSERT_TRUE(table->IsFocused());
  EXPECT_EQ(table->Interaction()->LineKind(), tlkRows);
  EXPECT_EQ(table->Interaction()->Insertion(), 0);
  Press(table, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(table->Interaction()->Selection(), (TLineRange{0, 1}));
  Press(table, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(table->Interaction()->Selection(), (TLineRange{0, 2}));
  // Home without Shift drops the selection and puts the insertion point at 0.
  Press(table, Qt::Key_Home);
  EXPECT_FALSE(table->Interaction()->HasSelection());
  EXPECT_EQ(table->Interaction()->Insertion(), 0);
  // Left while selecting rows switches to columns at the first position.
  Press(table, Qt::Key_Left);
  EXPECT_EQ(table->Interaction()->LineKind(), tlkColumns);
  EXPECT_EQ(table->Interaction()->Insertion(), 0);
  // Leaving the table: the focus goes to the text element.
  Press(table, Qt::Key_Left);
  EXPECT_FALSE(table->IsFocused());
}

TEST_F(Table, TheSeriesCommandsAreOfferedInLineSelectionOnly) {
  TElement_Table *table = Shown(QStringLiteral("a,b"));
  TCommandList list;
  // Outside line selection neither insert command is offered.
  table->CollectCommands(list);
  const TTablePalette &palette = TablePalette();
  auto has = [&](TPaletteNode *node) {
    return std::find(list.begin(), list.end(), node) != list.end();
  };
  EXPECT_FALSE(has(palette.InsertColumn) || has(palette.InsertRow));
  // In row selection only the row insert command is offered.
  table->EnterLineSelection(tlkRows, 1);
  list.clear();
  table->CollectCommands(list);
  EXPECT_TRUE(has(palette.InsertRow));
  EXPECT_FALSE(has(palette.InsertColumn));
  // Without line selection the same edit appends after the last line.
  text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  EXPECT_EQ(table->Interaction(), nullptr);
  ASSERT_TRUE(table->InsertEmptyLine(tlkColumns));
  EXPECT_EQ(Grid(*table), QStringLiteral("a,b,"));
}

TEST_F(Table, FindGoesThroughTheCellsRowByRow) {
  text = Top<TElement_TestTableText>();
  Show(text);
  // The text holds "cat " before the table and " cat" after it, with matches in cells (0,0) and
  // (1,1) and none in "dog" or the empty cell.
  LoadText(text, QStringLiteral("<E><Chars Value=\"cat \"/><Table><Row><Cell Value=\"a cat\"/>"
                                "<Cell Value=\"dog\"/></Row><Row><Cell/><Cell Value=\"cat\"/>"
                                "</Row></Table><Chars Value=\" cat\"/></E>"));
  TElement_Table *table = FirstTable();
  ASSERT_NE(table, nullptr);
  text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  TFindData search(QStringLiteral("cat"), false);
  std::vector<TVisualElement *> found;
  // Four forward finds reach the text, cell (0,0), cell (1,1) and the text again. Going back from
  // there meets the cells in reverse row order.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(sheet.FindNext(true, search)) << i;
    found.push_back(sheet.Focused());
  }
  EXPECT_EQ(found,
            (std::vector<TVisualElement *>{text, table->Cell(0, 0), table->Cell(1, 1), text}));
  EXPECT_FALSE(sheet.FindNext(true, search));
  // And back.
  ASSERT_TRUE(sheet.FindNext(false, search));
  EXPECT_EQ(sheet.Focused(), table->Cell(1, 1));
  ASSERT_TRUE(sheet.FindNext(false, search));
  EXPECT_EQ(sheet.Focused(), table->Cell(0, 0));
}

// --- Mouse ---

TEST_F(Table, DraggingAColumnMovesIt) {
  TElement_Table *table = Shown(QStringLiteral("a,b,c"));
  const std::vector<int> &starts = table->LineStarts(tlkColumns);
  const std::vector<int> &sizes = table->LineSizes(tlkColumns);
  const int y = table->Height() / 2;
  // Press in the gap before column 0 and sweep to the middle of column 1: column 0 selected.
  const QPoint gap(starts[0] - 1, y);
  // A press in the gap before column 0 starts column line selection and shows the column beam
  // cursor.
  table->MouseDown(gap, true, false, false, false, false, false, false);
  ASSERT_NE(table->Interaction(), nullptr);
  EXPECT_EQ(table->GetCursor(gap), crTableColumnsBeam);
  // Releasing three quarters into column 0, past its middle, selects that column alone as {0, 1}.
  table->MouseMove(QPoint(starts[0] + sizes[0] * 3 / 4, y), false, false, false);
  table->MouseUp(QPoint(starts[0] + sizes[0] * 3 / 4, y), true, false, false, false);
  EXPECT_EQ(table->Interaction()->Selection(), (TLineRange{0, 1}));
  // Press on the selection and drag it past column 2.
  const QPoint on(starts[0] + sizes[0] / 2, y);
  table->MouseDown(on, true, false, false, false, false, false, false);
  // The drop point is the last pixel of column 2, so column "a" lands after "c".
  const QPoint end(starts[2] + sizes[2] - 1, y);
  table->MouseMove(end, false, false, false);
  EXPECT_EQ(table->Interaction()->Mode(), tmDragging);
  EXPECT_EQ(table->GetCursor(end), crTableDragMove);
  // A press on a selected column followed by a move enters dragging mode, and the release performs
  // the move.
  table->MouseUp(end, true, false, false, false);
  EXPECT_EQ(Grid(*table), QStringLiteral("b,c,a"));
  // A drop onto the dragged lines themselves changes nothing.
  table->Interaction()->Select({2, 3});
  const QPoint self(table->LineStarts(tlkColumns)[2] + 2, y);
  table->MouseDown(self, true, false, false, false, false, false, false);
  table->MouseMove(self + QPoint(0, 30), false, false, false);
  table->MouseUp(self + QPoint(0, 30), true, false, false, false);
  EXPECT_EQ(Grid(*table), QStringLiteral("b,c,a"));
}

TEST_F(Table, RowsDraggedIntoAnotherTableMoveThereAsOneStep) {
  // The target is shown first; the source's text then becomes the fixture's text.
  TElement_Table *target = Shown(QStringLiteral("1,2/3,4"));
  TElement_Table *source = Shown(QStringLiteral("a,b/c,d"));
  // The second text stands below the first.
  text->SetBounds(0, target->ToSheet(QPoint(0, target->Height())).y() + 40, text->Width(),
                  text->Height(), text->Descent());
  source->EnterLineSelection(tlkRows, 0);
  source->Interaction()->Select({0, 1});
  const QPoint on(source->Width() / 2, source->LineStarts(tlkRows)[0] + 2);
  source->MouseDown(on, true, false, false, false, false, false, false);
  // The lower half of the target's last row: the lines go after it.
  const QPoint last(target->Width() / 2,
                    target->LineStarts(tlkRows)[1] + target->LineSizes(tlkRows)[1] - 2);
  // Mouse events go to the source in its own coordinates, so the target point is converted through
  // the sheet.
  const QPoint into = source->FromSheet(target->ToSheet(last));
  source->MouseMove(into, false, false, false);
  source->MouseUp(into, true, false, false, false);
  EXPECT_EQ(Grid(*target), QStringLiteral("1,2/3,4/a,b"));
  EXPECT_EQ(Grid(*source), QStringLiteral("c,d"));
  History().Undo();
  EXPECT_EQ(Grid(*target), QStringLiteral("1,2/3,4"));
  EXPECT_EQ(Grid(*source), QStringLiteral("a,b/c,d"));
  EXPECT_FALSE(History().CanUndo());
}

// --- The look ---

class TableLook : public Table, public ::testing::WithParamInterface<int> {};

TEST_P(TableLook, TablesAtEachTextSize) {
  // The font size setting is applied before the table is loaded, so the table is laid out at that
  // size.
  settings.FontSize().SetValue(GetParam());
  TElement_Table *table = Shown(QStringLiteral("Name,Value/First,1/A longer row,two\rlines"));
  ASSERT_NE(table, nullptr);
  SavePng(PaintAll(), QStringLiteral("table_%1.png").arg(GetParam()));
  table->EnterLineSelection(tlkRows, 1);
  table->Interaction()->Select({1, 2});
  SavePng(PaintAll(), QStringLiteral("table_rows_selected_%1.png").arg(GetParam()));
  // Switching to columns at insertion 1 shows the column insertion mark for the third image.
  table->Interaction()->SetLineKind(tlkColumns, 1);
  const QImage insertion = PaintAll();
  SavePng(insertion, QStringLiteral("table_insertion_%1.png").arg(GetParam()));
  // Every cell lies inside the table, and the table inside the text.
  for (int r = 0; r < table->RowCount(); ++r)
    for (int c = 0; c < table->ColumnCount(); ++c)
      EXPECT_TRUE(
          QRect(0, 0, table->Width(), table->Height()).contains(table->Cell(c, r)->BoundsRect()));
}

// Runs the look test for font-size settings 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(FontSizes, TableLook, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace corvina
