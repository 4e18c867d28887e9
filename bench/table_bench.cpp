// SPDX-License-Identifier: MIT
// Speed of tables of N rows by 10 columns: reading and laying one out, typing into a cell,
// painting a view in the middle. The layout must grow linearly with the rows, a keystroke not.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "bench_application.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/editor_hooks.h"
#include "editor/editor_units.h"
#include "editor/elements/table_element.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/scheme.h"

namespace corvina {

class TElement_BenchTableText : public TTextorElement {
  CORVINA_ELEMENT(TElement_BenchTableText)
 public:
  explicit TElement_BenchTableText(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
  void CollectChildKinds(TElementClassList &List) override {
    List.push_back(&TElement_Table::StaticClass());
  }
};

CORVINA_DEFINE_ELEMENT(TElement_BenchTableText, TTextorElement)

namespace {

constexpr int kColumns = 10;

// The stored text of a text holding one table of Rows rows.
QString TableText(int Rows) {
  QString text = QStringLiteral("<E><Chars Value=\"Before the table\"/><Table>");
  for (int r = 0; r < Rows; ++r) {
    text += QStringLiteral("<Row>");
    for (int c = 0; c < kColumns; ++c)
      text += QStringLiteral("<Cell Value=\"Row %1 cell %2\"/>").arg(r).arg(c);
    text += QStringLiteral("</Row>");
  }
  return text + QStringLiteral("</Table><Chars Value=\"after\"/></E>");
}

// A sheet showing one text; the text is freed before the sheet.
struct TBenchSheet {
  TBenchSheet() {
    InstallEditorHooks();
    RegisterEditorUnits();
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
  }
  ~TBenchSheet() { delete text; }
  void Clear() {
    delete text;
    text = nullptr;
  }
  void Load(const QString &Text) {
    TKnot knot;
    knot.LoadFromText(Text);
    Clear();
    text = TElement::New<TElement_BenchTableText>(&scheme, nullptr, nullptr);
    text->SetVisualParent(sheet.Root());
    text->LoadFrom(knot, fmDocument, 0);
  }
  TElement_Table *Table() const {
    for (TVisualElement *c = text->FirstChild(); c; c = c->NextSibling())
      if (auto *table = dynamic_cast<TElement_Table *>(c)) return table;
    return nullptr;
  }

  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TScheme scheme;
  TElement_BenchTableText *text = nullptr;
};

// Reads a table of N rows into a shown text: every cell made, read and laid out, the grid
// laid out once. Freeing the previous table is not timed.
void BM_TableLayout(benchmark::State &State) {
  TBenchSheet bench;
  const QString stored = TableText(int(State.range(0)));
  for (auto _ : State) {
    State.PauseTiming();
    bench.Clear();
    State.ResumeTiming();
    bench.Load(stored);
    benchmark::DoNotOptimize(bench.Table()->Height());
  }
  State.counters["cells"] = double(bench.Table()->ColumnCount() * bench.Table()->RowCount());
}
BENCHMARK(BM_TableLayout)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One keystroke in a cell in the middle of a table of N rows, alternately a letter and
// Backspace, through the sheet as the window passes keys, with undo recorded.
void BM_TableTypeInCell(benchmark::State &State) {
  TBenchSheet bench;
  const int rows = int(State.range(0));
  bench.Load(TableText(rows));
  TVisualElement *cell = bench.Table()->Cell(kColumns / 2, rows / 2);
  cell->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  int end = Qt::Key_End;
  bench.sheet.KeyDown(end, Qt::NoModifier);
  bool letter = true;
  for (auto _ : State) {
    if (letter) {
      bench.sheet.KeyPress(QChar(u'x'));
    } else {
      int key = Qt::Key_Backspace;
      bench.sheet.KeyDown(key, Qt::NoModifier);
    }
    letter = !letter;
  }
}
BENCHMARK(BM_TableTypeInCell)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Paints an 800 x 600 view in the middle of a table of N rows.
void BM_TablePaintView(benchmark::State &State) {
  TBenchSheet bench;
  bench.Load(TableText(int(State.range(0))));
  const QRect view(0, bench.sheet.DocumentHeight() / 2, 800, 600);
  for (auto _ : State) benchmark::DoNotOptimize(bench.sheet.PaintToImage(view, 0));
}
BENCHMARK(BM_TablePaintView)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) { return corvina::RunBenchmarksInApplication(argc, argv); }
