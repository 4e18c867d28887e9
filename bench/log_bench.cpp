// SPDX-License-Identifier: MIT
// Speed of filling the log: N messages of a damaged document (warnings, errors and invalid
// values, every other one linking to its element) reach a log shown on a sheet, as a load
// reports them: one by one, outside a batch, until the burst ends.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_application.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/editor_hooks.h"
#include "editor/log/log_root.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "model/scheme.h"

namespace corvina {
namespace {

void BM_FillLog(benchmark::State &State) {
  InstallEditorHooks();
  SetLogSoundHandler([](TSheet &) {});
  const int count = int(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    auto settings = std::make_unique<TSheetSettings>(nullptr);
    auto sheet = std::make_unique<TSheet>(*settings);
    sheet->SetViewSize(QSize(800, 200));
    auto scheme = std::make_unique<TScheme>(&TLogRoot::StaticClass());
    scheme->SetReadOnly(TScheme::roReadOnly);
    auto *log = static_cast<TLogRoot *>(scheme->Root());
    log->SetBounds(QRect(8, 8, 784, 184), log->Descent());
    log->SetVisualParent(sheet->Root());
    int changes = 0;
    log->OnLogChanged = [&changes](TLogRoot &) { ++changes; };
    State.ResumeTiming();

    for (int i = 0; i < count; ++i) {
      const uint8_t kind = i % 3 == 0 ? mkWarning : i % 3 == 1 ? mkValueInvalid : mkError;
      if (i % 2 == 0)
        log->Messages().AddText(kind, QStringLiteral("Node \"Field%1\" was not read").arg(i));
      else
        log->Messages().AddLinked(kind, QStringLiteral("The value %1 is [not valid]").arg(i),
                                  1000 + i);
    }
    log->FlushBurst();

    State.PauseTiming();
    if (changes != 1 || log->Textor().ParagraphCount() != count)
      State.SkipWithError("the log did not take every message in one burst");
    scheme.reset();
    sheet.reset();
    settings.reset();
    State.ResumeTiming();
  }
  SetLogSoundHandler(nullptr);
  State.SetItemsProcessed(State.iterations() * count);
}
BENCHMARK(BM_FillLog)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) { return corvina::RunBenchmarksInApplication(argc, argv); }
