// SPDX-License-Identifier: MIT
// Speed of marking many elements of the sheet at once and clearing the marks again, as a
// selection of every record of a large list does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "bench_application.h"
#include "editor/editor_hooks.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/canvas/sheet_settings.h"
#include "model/scheme.h"

namespace corvina {
namespace {

void BM_SheetMarkAllAndClear(benchmark::State &State) {
  InstallEditorHooks();
  TSheetSettings settings(nullptr);
  TSheet sheet(settings);
  TScheme scheme;
  auto *doc = TElement::New<TPanelElement>(&scheme, nullptr, nullptr);
  const int count = int(State.range(0));
  std::vector<TPanelElement *> records;
  records.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    auto *record = TElement::New<TPanelElement>(&scheme, doc, nullptr);
    record->SetBounds(QRect(0, i * 20, 200, 20), 0);
    record->SetVisualParent(doc);
    records.push_back(record);
  }
  doc->SetVisualParent(sheet.Root());
  for (auto _ : State) {
    sheet.BeginUpdate();
    for (TPanelElement *record : records) sheet.SetMarked(record, true);
    sheet.ClearMarks();
    sheet.EndUpdate();
  }
  State.counters["elements"] = count;
  delete doc;
}
BENCHMARK(BM_SheetMarkAllAndClear)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) { return corvina::RunBenchmarksInApplication(argc, argv); }
