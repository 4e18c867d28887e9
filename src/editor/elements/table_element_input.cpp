// SPDX-License-Identifier: MIT
// Tables: focus, cells, keys, mouse, line selection, line edits, commands and the palette.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

#include "editor/canvas/beep.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/elements/table_element.h"
#include "editor/elements/table_interactive.h"
#include "editor/elements/table_operation.h"
#include "editor/sheet/command_list.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/textor_row.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "model/classes.h"
#include "model/scheme.h"
#include "model/scheme_images.h"
#include "model/scheme_saver.h"

namespace corvina {

// Handles the interactive side of tables: moving the focus into, between and out of cells, routing
// keys and the mouse to a line-selection interaction, and running line inserts, deletes, drops,
// copy and paste as undoable edit operations. The interaction exists only while the table itself
// holds the focus: FocusChanged creates it and DropInteraction frees it, so every method that uses
// it checks for it first. m_crossLine and m_leftCell remember the cell the focus last left, so
// that line selection, re-entry and search resume from there. Lines travel between tables and the
// clipboard as knots written by WriteLines and checked by CheckLines before another table takes
// them. Cells are texts that report their natural size to the table and step from cell to cell on
// Tab.
CORVINA_DEFINE_ELEMENT(TTableCellElement, TTextorElement)

namespace {

// The MIME type of copied table lines: the knot text of a "TableLines" knot.
const QString kLinesMimeType = QStringLiteral("application/x-corvina-table-lines");
// Paste refuses any clipboard knot whose root has another name.
const QString kLinesRoot = QStringLiteral("TableLines");

// Runs a line edit through the scheme's history; false when it was refused.
bool PerformEdit(TTableEditOperation *Operation) {
  // Only EError becomes false here; any other exception from Perform leaves this function.
  try {
    Operation->Perform();
  } catch (const EError &) {
    return false;
  }
  return true;
}

}  // namespace

// --- Focus and cells ---

bool TCustomTableElement::EnterCell(int Column, int Row, bool Forward) {
  // Checked first because Cell indexes the vector with no bounds check.
  if (Column < 0 || Row < 0 || Column >= ColumnCount() || Row >= RowCount()) return false;
  TVisualElement *found = nullptr;
  // A cell holding nothing that can take the focus fails here without moving the focus.
  if (!Cell(Column, Row)->FindFocusable(true, Forward, found, false, true)) return false;
  found->TakeFocus(true, Forward, QString(), nullptr, std::nullopt);
  // Success means the found element really holds the focus afterwards, not merely that TakeFocus
  // was called.
  return found->IsFocused();
}

bool TCustomTableElement::EnterCellAt(int Kind, int Insertion, bool Forward) {
  const int line = Forward ? Insertion : Insertion - 1;
  // m_crossLine is clamped into the other list so that a value stored before lines were deleted
  // still names an existing line; with no rows the upper bound stays 0 and EnterCell refuses.
  if (Kind == tlkColumns)
    return EnterCell(line, std::clamp(m_crossLine, 0, std::max(0, RowCount() - 1)), Forward);
  return EnterCell(std::clamp(m_crossLine, 0, std::max(0, ColumnCount() - 1)), line, Forward);
}

bool TCustomTableElement::NextCell(TVisualElement *From, bool Forward) {
  int column = 0, row = 0;
  if (!CellPlace(From, column, row)) return false;
  // Row-major step: in a 3-column table, column 2 of row 0 forward gives index 3, which is column
  // 0 of row 1.
  const int index = row * ColumnCount() + column + (Forward ? 1 : -1);
  if (index >= 0 && index < int(m_cells.size()))
    return EnterCell(index % ColumnCount(), index / ColumnCount(), Forward);
  // Past the last (first) cell the focus leaves the table as an arrow would.
  TVisualElement *fromChild = nullptr;
  // Past either end, the search for the next focusable element starts from the table; fromChild is
  // passed on to TakeFocus as this call leaves it.
  TVisualElement *next = FindNextFocusable(true, Forward, fromChild, false, true);
  if (!next) return false;
  next->TakeFocus(true, Forward, QString(), fromChild, std::nullopt);
  return true;
}

void TCustomTableElement::EnterLineSelection(int Kind, int Insertion) {
  // Taking the focus normally creates the interaction through FocusChanged; the explicit call
  // below covers a table that already held the focus without one, and the return covers a focus
  // that was refused.
  if (!IsFocused()) TVisualElement::TakeFocus(true, true, QString(), nullptr, std::nullopt);
  if (!m_interaction) FocusChanged();
  if (!m_interaction) return;
  m_interaction->SetLineKind(Kind, Insertion);
  Invalidate();
}

void TCustomTableElement::TakeFocus(bool Horizontal, bool Forward, const QString &FocusData,
                                    TVisualElement *FromChild, std::optional<QPoint> Point) {
  int column = 0, row = 0;
  // Example: leaving column 1 rightwards gives column selection with the insertion at 2, between
  // columns 1 and 2, in the row of the cell that was left.
  if (FromChild && CellPlace(FromChild, column, row)) {
    // An arrow leaves a cell: the insertion point stands between it and its neighbour.
    m_crossLine = Horizontal ? row : column;
    // Remembered so that a following FindNext resumes at the cell after (or before) this one.
    m_leftCell = row * ColumnCount() + column;
    const int kind = Horizontal ? tlkColumns : tlkRows;
    EnterLineSelection(kind, (Horizontal ? column : row) + (Forward ? 1 : 0));
    return;
  }
  // Keyboard entry with no point enters the first cell going forward or the last going backward;
  // an empty table or a refusing cell falls to the base class.
  if (!Point && !m_cells.empty()) {
    const int last = int(m_cells.size()) - 1;
    const int index = Forward ? 0 : last;
    if (EnterCell(index % ColumnCount(), index / ColumnCount(), Forward)) return;
  }
  TVisualElement::TakeFocus(Horizontal, Forward, FocusData, FromChild, Point);
}

bool TCustomTableElement::FindNext(TFindData &Search, bool Forward, TVisualElement *&Next) {
  const int count = int(m_cells.size());
  // Example: six cells and m_leftCell 2 give cell 3 forward; m_leftCell 5 gives 6, out of range,
  // so the search moves on past the table.
  int index = Forward ? 0 : count - 1;
  if (m_leftCell >= 0 && m_leftCell < count) index = m_leftCell + (Forward ? 1 : -1);
  // Consumed once, so the next search that comes from outside starts at the first or last cell.
  m_leftCell = -1;
  if (index >= 0 && index < count) {
    Next = m_cells[size_t(index)];
    // False because a table never matches itself; Next hands the search the cell to continue in.
    return false;
  }
  return TVisualElement::FindNext(Search, Forward, Next);
}

void TCustomTableElement::Activate() {
  // With line selection active, the cell after the insertion point is tried, then the one before,
  // then the first cell, then the base behaviour.
  if (m_interaction && IsFocused()) {
    if (EnterCellAt(m_interaction->LineKind(), m_interaction->Insertion(), true)) return;
    if (EnterCellAt(m_interaction->LineKind(), m_interaction->Insertion(), false)) return;
  }
  if (!m_cells.empty() && EnterCell(0, 0, true)) return;
  TVisualElement::Activate();
}

void TCustomTableElement::FocusChanged() {
  TVisualElement::FocusChanged();
  // The insert command offered depends on the interaction, so the sheet is told to gather the
  // commands again in either case.
  if (IsFocused()) {
    if (!m_interaction) {
      m_interaction = std::make_unique<TSchemeTableInteractive>(this);
      m_interaction->AddNotifyHandler(
          &NotifyThunk<TCustomTableElement, &TCustomTableElement::OnInteraction>, this);
    }
  } else {
    DropInteraction();
  }
  Invalidate();
  if (Sheet()) Sheet()->CommandsChanged(this);
}

void TCustomTableElement::DropInteraction() {
  if (!m_interaction) return;
  // Mouse capture is released before the interaction that used it is freed.
  CaptureMouse(false);
  m_interaction.reset();
}

void TCustomTableElement::GetCaret(int &Kind, QRect &Rect) {
  // The table never shows a caret of its own.
  Kind = ckNone;
  Rect = QRect();
}

TVisualElement *TCustomTableElement::NextNavigationChild(TVisualElement *Child, bool Horizontal,
                                                         bool Forward) {
  if (m_cells.empty()) return nullptr;
  if (!Child) return Forward ? m_cells.front() : m_cells.back();
  int column = 0, row = 0;
  if (!CellPlace(Child, column, row)) return nullptr;
  // Horizontal moves wrap from the end of a row into the next row; vertical moves stay in the
  // column and stop at the first and last rows.
  if (Horizontal) {
    const int index = row * ColumnCount() + column + (Forward ? 1 : -1);
    return index >= 0 && index < int(m_cells.size()) ? m_cells[size_t(index)] : nullptr;
  }
  row += Forward ? 1 : -1;
  if (row < 0 || row >= RowCount()) return nullptr;
  return Cell(column, row);
}

void TCustomTableElement::SelectAfterEdit(int Kind, TLineRange Range, bool SelectRange) {
  if (!m_interaction) return;
  // The kind changes only when it differs, starting at the range's first line; then the range is
  // selected or the insertion point is put after it.
  if (m_interaction->LineKind() != Kind) m_interaction->SetLineKind(Kind, Range.First);
  if (SelectRange)
    m_interaction->Select(Range);
  else
    m_interaction->MoveInsertion(Range.Last, false);
  Invalidate();
}

// --- Keys and mouse ---

TCustomTableElement *TCustomTableElement::TableAt(QPoint SheetPoint) const {
  if (!Sheet()) return nullptr;
  // Walks up from the element under the point, so a point inside a cell finds the nearest table
  // holding it.
  for (TVisualElement *e = Sheet()->HitTest(SheetPoint, true, true); e; e = e->VisualParent())
    if (auto *table = dynamic_cast<TCustomTableElement *>(e)) return table;
  return nullptr;
}

void TCustomTableElement::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  // The interaction may consume a key by setting it to 0; only a key left over reaches the base
  // class.
  if (m_interaction) m_interaction->KeyDown(Key, Shift);
  if (Key) TVisualElement::KeyDown(Key, Shift);
}

void TCustomTableElement::KeyUp(int &Key, Qt::KeyboardModifiers Shift) {
  if (m_interaction) m_interaction->KeyUp(Key, Shift);
  if (Key) TVisualElement::KeyUp(Key, Shift);
}

void TCustomTableElement::MouseDown(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift,
                                    bool Fourfold, bool Triple, bool Double) {
  // Right presses and double clicks keep the base behaviour; every other left press goes to line
  // selection.
  if (!Left || Double) {
    TVisualElement::MouseDown(Point, Left, Alt, Ctrl, Shift, Fourfold, Triple, Double);
    return;
  }
  // Focusing the table at the point creates the interaction; without it the press is dropped.
  if (!IsFocused()) TVisualElement::TakeFocus(true, true, QString(), nullptr, Point);
  if (!m_interaction) return;
  // A click forgets the last cell left, so a later search starts at an end.
  m_leftCell = -1;
  m_interaction->MouseDown(Point, Shift, Ctrl);
  // Captured so that moves and the release outside the table still arrive here.
  CaptureMouse(true);
}

void TCustomTableElement::MouseMove(QPoint Point, bool Shift, bool Alt, bool Ctrl) {
  TVisualElement::MouseMove(Point, Shift, Alt, Ctrl);
  if (m_interaction) m_interaction->MouseMove(Point, Ctrl);
}

void TCustomTableElement::MouseUp(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift) {
  if (Left && m_interaction) {
    CaptureMouse(false);
    // Lines dragged out of the table drop into the table under the pointer, if any.
    if (m_interaction->Mode() == tmDragging && !QRect(0, 0, Width(), Height()).contains(Point))
      if (TCustomTableElement *target = TableAt(ToSheet(Point)); target && target != this) {
        // Selection and kind are read before Cancel ends the drag; the position is found in the
        // target's coordinates through sheet coordinates, and Ctrl makes the drop a copy.
        const TLineRange lines = m_interaction->Selection();
        const int kind = m_interaction->LineKind();
        m_interaction->Cancel();
        const int position = target->LineAt(target->FromSheet(ToSheet(Point)), kind, true);
        if (position < 0 || !target->DropLines(this, kind, lines, position, Ctrl)) Beep();
        return;
      }
    // Other releases, including drops inside this table, are finished by the interaction, which
    // reports them as ttnDropRequested.
    m_interaction->MouseUp(Point, Ctrl);
    return;
  }
  TVisualElement::MouseUp(Point, Left, Alt, Ctrl, Shift);
}

void TCustomTableElement::CancelMode() {
  TVisualElement::CancelMode();
  if (m_interaction) m_interaction->Cancel();
  CaptureMouse(false);
}

int TCustomTableElement::GetCursor(QPoint Point) {
  // With an interaction, idle mode asks what lies under the point and other modes keep their
  // current hover; without one, the gaps still show the line beams.
  int hover = thCell;
  if (m_interaction)
    hover =
        m_interaction->Mode() == tmIdle ? m_interaction->IdleHover(Point) : m_interaction->Hover();
  else if (GapAt(Point, tlkColumns) >= 0)
    hover = thColumnGap;
  else if (GapAt(Point, tlkRows) >= 0)
    hover = thRowGap;
  switch (hover) {
    case thColumnGap:
    case thSelectingColumns:
      return crTableColumnsBeam;
    case thRowGap:
    case thSelectingRows:
      return crTableRowsBeam;
    case thDragMove:
      return crTableDragMove;
    case thDragCopy:
      return crTableDragCopy;
    case thNoDrop:
      return crTableNoDrop;
    // 0 for thCell and anything else not listed.
    default:
      return 0;
  }
}

void TCustomTableElement::OnInteraction(TItfObject *, int Kind, intptr_t P1, intptr_t P2) {
  switch (Kind) {
    case ttnDeleteRequested:
      if (!DeleteSelectedLines()) Beep();
      break;
    case ttnDropRequested: {
      const TLineRange lines = m_interaction->Selection();
      // P1 is the insertion position and P2 nonzero for a copy; a refused drop here is not
      // signalled, unlike a refused delete.
      DropLines(this, m_interaction->LineKind(), lines, int(P1), P2 != 0);
      break;
    }
    case ttnHoverChanged:
    case ttnModeChanged:
      if (Sheet()) Sheet()->UpdateCursor();
      break;
    // The kind decides whether the column or row insert command is offered.
    case ttnLineKindChanged:
      if (Sheet()) Sheet()->CommandsChanged(this);
      Invalidate();
      break;
    default:
      Invalidate();
      break;
  }
}

// --- Line edits ---

bool TCustomTableElement::InsertEmptyLine(int Kind) {
  if (IsReadOnly()) return false;
  TLineRange deleted;
  // Without line selection of this kind the line is appended and nothing deleted: with four rows
  // it goes in at 4; with it, the selection is replaced at the insertion point.
  int at = LineCount(Kind);
  if (m_interaction && m_interaction->LineKind() == Kind) {
    deleted = m_interaction->Selection();
    at = m_interaction->Insertion();
  }
  return PerformEdit(new TTableEditOperation(this, Kind, deleted, at, EmptyLineKnot(*this, Kind),
                                             fmCopy, 0, false));
}

bool TCustomTableElement::DeleteSelectedLines() {
  if (!m_interaction || !m_interaction->HasSelection() || IsReadOnly()) return false;
  const TLineRange range = m_interaction->Selection();
  return PerformEdit(new TTableEditOperation(this, m_interaction->LineKind(), range, range.First,
                                             nullptr, fmCopy, 0, true));
}

bool TCustomTableElement::DropLines(TCustomTableElement *Source, int Kind, TLineRange Lines,
                                    int Position, bool Copy) {
  // A move also needs a writable source, since the lines are deleted from it.
  if (!Source || Lines.IsEmpty() || IsReadOnly() || (!Copy && Source->IsReadOnly())) return false;
  // The copy is written as a copy: read back, its cells get identifiers of their own.
  auto knot = std::make_unique<TKnot>(QStringLiteral("Lines"));
  knot->SetLocalOptions(koList);
  {
    // The saver's scope ends before the knot is used; columns are written with all their rows and
    // column data only, rows with all columns and row data only.
    TSchemeSaver saver(fmCopy, 0, knot.get());
    if (Kind == tlkColumns)
      Source->WriteLines(saver, *knot, Lines, {0, Source->RowCount()}, true, false);
    else
      Source->WriteLines(saver, *knot, {0, Source->ColumnCount()}, Lines, false, true);
  }
  // Within one table a single operation does the move; a copy deletes nothing.
  if (Source == this)
    return PerformEdit(new TTableEditOperation(this, Kind, Copy ? TLineRange{} : Lines, Position,
                                               std::move(knot), fmCopy, 0, true));
  // Checked before an undo group is opened, so a refused drop returns with nothing started.
  try {
    CheckLines(*knot, Kind);
  } catch (const EError &) {
    return false;
  }
  TScheme *scheme = Scheme();
  if (scheme) scheme->BeginUndoGroup(true, QString());
  bool done = false;
  // The insert into this table runs first and the delete from Source only after it succeeded; the
  // group is closed on every path, including a rethrown exception, and done reports whether both
  // steps went through.
  try {
    done = PerformEdit(
        new TTableEditOperation(this, Kind, {}, Position, std::move(knot), fmCopy, 0, true));
    if (done && !Copy)
      done = PerformEdit(
          new TTableEditOperation(Source, Kind, Lines, Lines.First, nullptr, fmCopy, 0, false));
  } catch (...) {
    if (scheme) scheme->EndUndoGroup();
    throw;
  }
  if (scheme) scheme->EndUndoGroup();
  return done;
}

bool TCustomTableElement::CanCopy() { return m_interaction && m_interaction->HasSelection(); }

bool TCustomTableElement::CanPaste() {
  const QClipboard *clipboard = QGuiApplication::clipboard();
  // Pasting needs an interaction, a writable table and clipboard data of the lines type.
  const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
  return m_interaction && !IsReadOnly() && data && data->hasFormat(kLinesMimeType);
}

void TCustomTableElement::Copy() {
  if (!CanCopy()) return;
  const int kind = m_interaction->LineKind();
  const TLineRange lines = m_interaction->Selection();
  TKnot knot(kLinesRoot);
  knot.SetLocalOptions(koList);
  knot.WriteInteger(QStringLiteral("Kind"), kind);
  QString plain;
  {
    TSchemeSaver saver(fmCopy, 0, &knot);
    saver.WriteHeader();
    if (kind == tlkColumns)
      WriteLines(saver, knot, lines, {0, RowCount()}, true, false);
    else
      WriteLines(saver, knot, {0, ColumnCount()}, lines, false, true);
  }
  // The plain text is rows separated by CR LF and cells by tabs: columns {1,3} of a 2-row table
  // give "a\tb\r\nc\td".
  const TLineRange columns = kind == tlkColumns ? lines : TLineRange{0, ColumnCount()};
  const TLineRange rows = kind == tlkRows ? lines : TLineRange{0, RowCount()};
  for (int r = rows.First; r < rows.Last; ++r) {
    if (r > rows.First) plain += QStringLiteral("\r\n");
    for (int c = columns.First; c < columns.Last; ++c) {
      if (c > columns.First) plain += QLatin1Char('\t');
      Cell(c, r)->CollectText(plain);
    }
  }
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  // QClipboard takes ownership of the mime data passed to setMimeData.
  auto *data = new QMimeData;
  data->setData(kLinesMimeType, knot.SaveToText().toUtf8());
  data->setText(plain);
  clipboard->setMimeData(data);
}

// Copied lines go in at the insertion point in place of the selected lines. Lines copied as
// columns paste only while columns are selected (rows likewise), and only when they fit:
// another program may put anything under the type, so a knot that does not read cleanly is
// refused as well.
bool TCustomTableElement::Paste() {
  if (!CanPaste()) return false;
  const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(kLinesMimeType);
  auto knot = std::make_unique<TKnot>();
  try {
    knot->LoadFromText(QString::fromUtf8(bytes));
  } catch (const EError &) {
    return false;
  }
  // A knot that is corrupt or has another root name is refused.
  if (knot->IsCorrupt() || knot->Name() != kLinesRoot) return false;
  const int kind = m_interaction->LineKind();
  // A missing Kind reads as -1, which matches neither kind.
  if (knot->ReadInteger(u"Kind", -1) != kind) return false;
  try {
    CheckLines(*knot, kind);
  } catch (const EError &) {
    return false;
  }
  const TLineRange selected = m_interaction->Selection();
  // Selected lines are replaced from their first line; without a selection the lines go in at the
  // insertion point.
  const int at = m_interaction->HasSelection() ? selected.First : m_interaction->Insertion();
  return PerformEdit(
      new TTableEditOperation(this, kind, selected, at, std::move(knot), fmCopy, 0, true));
}

bool TCustomTableElement::CanDelete() {
  return m_interaction && m_interaction->HasSelection() && !IsReadOnly();
}

void TCustomTableElement::DeleteSelection() { DeleteSelectedLines(); }

// Possible whenever the table has any cell, selection or not.
bool TCustomTableElement::CanCopyText() { return !m_cells.empty(); }

void TCustomTableElement::CopyText() {
  QString text;
  // The text of the whole table, not of the selected lines.
  CollectText(text);
  if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

// --- Commands ---

void TCustomTableElement::CollectCommands(TCommandList &List) {
  TVisualElement::CollectCommands(List);
  if (!m_interaction) return;
  const TTablePalette &palette = TablePalette();
  // Only the insert command of the current line kind is offered.
  AddCommand(List,
             m_interaction->LineKind() == tlkColumns ? palette.InsertColumn : palette.InsertRow);
}

void TCustomTableElement::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  TVisualElement::GetCommandState(Item, State);
  const TTablePalette &palette = TablePalette();
  // Both insert commands are enabled exactly when the table is writable.
  if (Item == palette.InsertColumn || Item == palette.InsertRow) State.Enabled = !IsReadOnly();
}

bool TCustomTableElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  const TTablePalette &palette = TablePalette();
  // Only a command aimed at the table itself inserts a line.
  if (Target == this && (Item == palette.InsertColumn || Item == palette.InsertRow))
    return InsertEmptyLine(Item == palette.InsertColumn ? tlkColumns : tlkRows);
  return TVisualElement::ExecuteCommand(Target, Item, Checked);
}

// --- TTableCellElement ---

TTableCellElement::TTableCellElement(const TElementInit &Init) : TTextorElement(Init) {
  // Per the class comment, a cell is at least 30 pixels wide and counts as part of its owner's
  // text.
  SetTextFlags(TextFlags() | ttfMinWidth30 | ttfPart);
}

TCustomTableElement *TTableCellElement::Table() const {
  return dynamic_cast<TCustomTableElement *>(ParentElement());
}

// The element holding the table, so the cell's text belongs to it.
TTextorElement *TTableCellElement::TextOwner() {
  TCustomTableElement *table = Table();
  return table ? dynamic_cast<TTextorElement *>(table->ParentElement()) : nullptr;
}

int TTableCellElement::ThemeElement() { return steContainer; }

void TTableCellElement::GetSizeLimits(int &MinWidth, int &TextWidth, int &MinHeight) {
  // The base limits are kept except the text width, which is made unlimited so the cell never
  // wraps.
  TTextorElement::GetSizeLimits(MinWidth, TextWidth, MinHeight);
  // A cell never wraps: its column is as wide as its widest text.
  TextWidth = TSheet::kUnlimited;
}

void TTableCellElement::FitToText() {
  // Nothing is measured while the cell is hidden or the text's layout is locked.
  if (!IsVisible() || Textor().LayoutLock > 0) return;
  int minWidth = 0, textWidth = 0, minHeight = 0;
  GetSizeLimits(minWidth, textWidth, minHeight);
  QMargins padding;
  GetPadding(padding);
  TRow *lastRow = Textor().LastRow();
  // Content plus padding, but not below the limits: content 40 wide with 2 + 2 padding gives 44;
  // content 20 gives 24, raised to a minimum of 30.
  const QSize natural(
      std::max(minWidth, Textor().ContentWidth() + padding.left() + padding.right()),
      std::max(minHeight, Textor().ContentHeight() + padding.top() + padding.bottom()));
  // The baseline distance from the bottom is the bottom padding plus the last row's descent.
  const int descent = padding.bottom() + (lastRow ? lastRow->Descent : 0);
  const bool changed = natural != m_natural || descent != m_naturalDescent;
  m_natural = natural;
  m_naturalDescent = descent;
  TCustomTableElement *table = Table();
  // A cell outside a table, or not its visual child, sizes itself to its natural box.
  if (!table || table != VisualParent()) {
    SetBounds(Left(), Top(), natural.width(), natural.height(), descent);
    return;
  }
  // Inside a table only a changed size is reported, and the table resizes the cell; otherwise the
  // cell is only repainted.
  if (changed)
    table->CellSizeChanged(this);
  else
    Invalidate();
}

void TTableCellElement::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  // Tab and Backtab without Ctrl move between cells, Shift+Tab backwards; when NextCell fails the
  // key falls through to the text.
  if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && !(Shift & Qt::ControlModifier)) {
    const bool forward = Key == Qt::Key_Tab && !(Shift & Qt::ShiftModifier);
    if (TCustomTableElement *table = Table(); table && table->NextCell(this, forward)) {
      Key = 0;
      return;
    }
  }
  TTextorElement::KeyDown(Key, Shift);
}

// --- Palette ---

const TTablePalette &TablePalette() {
  // Built once, on the first call; the class-group registration inside runs only that once.
  static const TTablePalette palette = [] {
    const TFrameworkPalette &framework = FrameworkPalette();
    const QString strip = QStringLiteral("diTableElementLargeImages");
    TTablePalette p{};
    p.Table = new TElementPaletteItem(framework.Insert, 110, &TElement_Table::StaticClass(), 2482,
                                      2483, StripImage(LargeImages(), strip, 2), 0x100);
    // The column and row items share their captions, so CollectCommands chooses which of them to
    // show.
    p.InsertColumn = new TSchemePaletteItem(framework.Insert, 20, 2480, 2481,
                                            StripImage(LargeImages(), strip, 0), 0x140);
    p.InsertRow = new TSchemePaletteItem(framework.Insert, 10, 2480, 2481,
                                         StripImage(LargeImages(), strip, 1), 0x140);
    ClassesGroups().Register(cgCommentContent, &TElement_Table::StaticClass());
    return p;
  }();
  return palette;
}

}  // namespace corvina
