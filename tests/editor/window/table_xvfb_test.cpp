// SPDX-License-Identifier: MIT
// A table in the sheet window of a real X server: inserted into a rich text, typed into with
// Tab between cells, Enter, Backspace and Delete inside a cell, a row added; the stored text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>

#include "editor/editor_units.h"
#include "editor/elements/table_element.h"
#include "editor/elements/table_interactive.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "visual_test_kinds.h"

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

void Settle(int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < Milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

bool WaitFor(const std::function<bool()> &Done, int Milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > Milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// Runs xdotool with Arguments; the window keeps handling events meanwhile.
void XDo(const QStringList &Arguments) {
  QProcess process;
  process.start(QStringLiteral("xdotool"), Arguments);
  ASSERT_TRUE(process.waitForStarted(5000));
  QElapsedTimer timer;
  timer.start();
  while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    process.waitForFinished(10);
  }
  ASSERT_EQ(process.state(), QProcess::NotRunning) << "xdotool hangs";
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  Settle(150);
}

class DISABLED_TableInX : public SheetFixture {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty(kTableChildVariable))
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
  void Click(QPoint SheetPoint) {
    const QPoint p = Screen(SheetPoint);
    XDo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
         QStringLiteral("click"), QStringLiteral("1")});
  }
  void Keys(const QStringList &Keys) {
    XDo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + Keys);
  }
  void Type(const QString &Text) {
    QStringList keys;
    for (const QChar c : Text) keys << (c == u' ' ? QStringLiteral("space") : QString(c));
    Keys(keys);
  }
  void Screenshot(const QString &Name) {
    ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
    const QString file = QDir(CORVINA_TEST_OUTPUT).filePath(Name);
    const QRect r(QPointF(form.geometry().topLeft() * ratio).toPoint(),
                  QSizeF(form.geometry().size() * ratio).toSize());
    QProcess import;
    import.start(
        QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
         QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()),
         QStringLiteral("+repage"), file});
    ASSERT_TRUE(import.waitForFinished(20000));
    EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
  }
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

// Starts Xvfb on a free display and runs the window test above in it.
TEST(TableXvfb, RealWindowUnderRealInput) {
  if (!qEnvironmentVariableIsEmpty(kTableChildVariable)) GTEST_SKIP() << "inside the child";
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
  if (xvfb.isEmpty() || xdotool.isEmpty() || import.isEmpty())
    GTEST_SKIP() << "Xvfb, xdotool or ImageMagick import is not installed (tools/setup installs "
                    "them)";
  QProcess server;
  int display = -1;
  for (int n = 450 + int(QCoreApplication::applicationPid() % 50); n < 700 && display < 0; ++n) {
    if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
        QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      continue;
    server.start(
        xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
               QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted(5000)) continue;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 && server.state() == QProcess::Running &&
           !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
      server.waitForFinished(50);
    if (server.state() == QProcess::Running) display = n;
  }
  ASSERT_GE(display, 0) << "no free display for Xvfb";
  for (const char *scale : {"1", "2"}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kTableChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    // The X libraries keep caches for the life of the process.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DISABLED_TableInX.*"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool finished = child.waitForFinished(180000);
    if (!finished) {
      child.kill();
      child.waitForFinished(5000);
    }
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished) << "the window test hangs at scale " << scale << "\n"
                          << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << "at scale " << scale << "\n" << output.toStdString();
    EXPECT_FALSE(output.contains("[  SKIPPED ]")) << output.toStdString();
  }
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  server.waitForFinished(2000);
}

}  // namespace
}  // namespace corvina
