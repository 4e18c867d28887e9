// SPDX-License-Identifier: MIT
// A table in the sheet window of a real X server: inserted into a rich text, typed into with
// Tab between cells, Enter, Backspace and Delete inside a cell, a row added; the stored text.
#include <gtest/gtest.h>

#include <QApplication>

#include "editor/editor_units.h"
#include "editor/elements/table_element.h"
#include "editor/elements/table_interactive.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "visual_test_kinds.h"
#include "xvfb_harness.h"

namespace corvina {

namespace {

// The child process runs the window; the parent starts the X server and the child.
const char kTableChildVariable[] = "CORVINA_TABLE_XVFB_CHILD";

}  // namespace

// A rich text that holds tables.
class TElement_XvfbTableMemo : public TTextorElement {
  CORVINA_ELEMENT(TElement_XvfbTableMemo)
 public:
  explicit TElement_XvfbTableMemo(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfRich | ttfContainerFrame | ttfNoTextWidthLimit);
  }
  void CollectChildKinds(TElementClassList &List) override {
    List.push_back(&TElement_Table::StaticClass());
  }
};

CORVINA_DEFINE_ELEMENT(TElement_XvfbTableMemo, TTextorElement)

namespace {

using xvfb::Settle;
using xvfb::WaitFor;
using xvfb::XDo;

class DISABLED_TableInX : public SheetFixture {
 protected:
  void SetUp() override {
    if (!xvfb::InChild(kTableChildVariable))
      GTEST_SKIP() << "runs inside the X server that TableXvfb starts";
    RegisterEditorUnits();
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    doc = Top<TElement_TestPanel>();
    memo = Child<TElement_XvfbTableMemo>(doc, QRect(10, 10, 460, 60));
    memo->SetText(QStringLiteral("Notes"));
    doc->SetBounds(QRect(0, 0, 600, 400), 0);
    Show(doc);
    form.setWindowTitle(QStringLiteral("Table"));
    form.Attach(&scheme, &sheet);
    form.setGeometry(20, 20, 560, 380);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return form.isVisible() && form.Box().viewport()->isVisible(); }));
    Settle(300);
    ratio = form.devicePixelRatioF();
    XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(form.winId())});
  }
  void TearDown() override { form.Attach(nullptr, nullptr); }

  QPoint Screen(QPoint SheetPoint) {
    const QPoint logical = form.Box().viewport()->mapToGlobal(SheetPoint - form.Box().ScrollPos());
    return (QPointF(logical) * ratio).toPoint();
  }
  void Click(QPoint SheetPoint) { xvfb::ClickAt(Screen(SheetPoint)); }
  void Keys(const QStringList &Keys) { xvfb::Keys(Keys); }
  void Type(const QString &Text) {
    QStringList keys;
    for (const QChar c : Text) keys << (c == u' ' ? QStringLiteral("space") : QString(c));
    Keys(keys);
  }
  void Screenshot(const QString &Name) { xvfb::Screenshot(form, Name); }
  TElement_Table *FirstTable() {
    for (TVisualElement *c = memo->FirstChild(); c; c = c->NextSibling())
      if (auto *table = dynamic_cast<TElement_Table *>(c)) return table;
    return nullptr;
  }
  QString CellText(TElement_Table *Table, int Column, int Row) {
    return static_cast<TTableCellElement *>(Table->Cell(Column, Row))->Text();
  }
  QString Stored() {
    TKnot knot(QStringLiteral("E"));
    memo->SaveTo(knot, fmDocument, 0);
    return knot.SaveToText();
  }

  TSheetForm form;
  TElement_TestPanel *doc = nullptr;
  TElement_XvfbTableMemo *memo = nullptr;
  double ratio = 1;
};

TEST_F(DISABLED_TableInX, InsertTypeWithTabAddARow) {
  const QString suffix = ratio > 1.5 ? QStringLiteral("_x2") : QString();
  Click(memo->ToSheet(QPoint(memo->Width() - 6, memo->Height() / 2)));
  ASSERT_TRUE(memo->IsFocused());
  Keys({QStringLiteral("ctrl+End")});
  Type(QStringLiteral(" "));
  // The palette's "Table" command on the focused text, as the palette window runs it.
  ASSERT_TRUE(TablePalette().Table->ExecuteOn(memo, false));
  Settle(200);
  TElement_Table *table = FirstTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->RowCount(), 3);
  ASSERT_EQ(table->ColumnCount(), 4);
  // Into the first cell with the mouse, then the keyboard only.
  TVisualElement *first = table->Cell(0, 0);
  Click(first->ToSheet(QPoint(first->Width() / 2, first->Height() / 2)));
  ASSERT_TRUE(WaitFor([&] { return first->IsFocused(); }));
  Type(QStringLiteral("alphx"));
  Keys({QStringLiteral("BackSpace")});
  Type(QStringLiteral("a"));
  Keys({QStringLiteral("Tab")});
  ASSERT_TRUE(WaitFor([&] { return table->Cell(1, 0)->IsFocused(); }));
  Type(QStringLiteral("xbeta"));
  Keys({QStringLiteral("Home"), QStringLiteral("Delete"), QStringLiteral("End"),
        QStringLiteral("Return")});
  Type(QStringLiteral("two"));
  ASSERT_TRUE(WaitFor([&] { return CellText(table, 1, 0) == QStringLiteral("beta\r\ntwo"); }))
      << CellText(table, 1, 0).toStdString();
  EXPECT_EQ(CellText(table, 0, 0), QStringLiteral("alpha"));
  Screenshot(QStringLiteral("table_typed%1.png").arg(suffix));
  // Shift+Tab goes back; Down out of the first row's cell selects rows below it.
  Keys({QStringLiteral("shift+Tab")});
  ASSERT_TRUE(WaitFor([&] { return first->IsFocused(); }));
  Keys({QStringLiteral("Down")});
  ASSERT_TRUE(WaitFor([&] { return table->IsFocused(); }));
  ASSERT_NE(table->Interaction(), nullptr);
  EXPECT_EQ(table->Interaction()->LineKind(), tlkRows);
  EXPECT_EQ(table->Interaction()->Insertion(), 1);
  // The palette offers "Series" for rows now; it inserts an empty row at the insertion point.
  TCommandList commands;
  table->CollectCommands(commands);
  ASSERT_NE(std::find(commands.begin(), commands.end(), TablePalette().InsertRow), commands.end());
  ASSERT_TRUE(TablePalette().InsertRow->ExecuteOn(table, false));
  Settle(200);
  ASSERT_EQ(table->RowCount(), 4);
  // The insertion point stands after the new row: Up enters it; typing fills it.
  Keys({QStringLiteral("Up")});
  ASSERT_TRUE(WaitFor([&] { return table->Cell(0, 1)->IsFocused(); }));
  Type(QStringLiteral("new"));
  ASSERT_TRUE(WaitFor([&] { return CellText(table, 0, 1) == QStringLiteral("new"); }));
  Screenshot(QStringLiteral("table_row_added%1.png").arg(suffix));
  const QString stored = Stored();
  EXPECT_TRUE(stored.contains(QStringLiteral("<Chars Value=\"Notes \"/>"))) << stored.toStdString();
  EXPECT_TRUE(stored.contains(
      QStringLiteral("\t<Table>\r\n\t\t<Row>\r\n\t\t\t<Cell Value=\"alpha\"/>\r\n")))
      << stored.toStdString();
  EXPECT_TRUE(stored.contains(QStringLiteral("<Cell Value=\"new\"/>"))) << stored.toStdString();
  EXPECT_EQ(stored.count(QStringLiteral("<Row>")), 4) << stored.toStdString();
  EXPECT_EQ(stored.count(QStringLiteral("<Cell")), 16) << stored.toStdString();
  // Undo takes the typing back, then the row, as one step.
  for (int i = 0; i < 4 && !CellText(table, 0, 1).isEmpty(); ++i) Keys({QStringLiteral("ctrl+z")});
  ASSERT_TRUE(CellText(table, 0, 1).isEmpty());
  ASSERT_EQ(table->RowCount(), 4);
  Keys({QStringLiteral("ctrl+z")});
  ASSERT_TRUE(WaitFor([&] { return table->RowCount() == 3; })) << table->RowCount();
}

// Starts Xvfb on a free display and runs the window test above in it, at scales 1 and 2.
TEST(TableXvfb, RealWindowUnderRealInput) {
  xvfb::RunInXvfb({kTableChildVariable, QStringLiteral("DISABLED_TableInX.*"), 450, {}});
}

}  // namespace
}  // namespace corvina
