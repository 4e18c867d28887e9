// SPDX-License-Identifier: MIT
// Speed of writing the recovery copy of a database document of simple records: the part on
// the GUI thread (the knot tree made from the elements, in slices) against the whole write.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>

#include "database/corvina_scheme.h"
#include "database_bench_documents.h"
#include "editor/canvas/sheet_settings.h"
#include "foundation/undo_redo.h"
#include "shell/documentor.h"
#include "shell/recovery.h"
#include "shell/scheme_document.h"

namespace corvina {
namespace {

// One iteration is what a pause in typing costs: the knot tree made on the GUI thread in
// slices, each run as the event loop would run it (counter gui_thread_ms: all slices of one
// copy; longest_slice_ms: the longest a keystroke can wait for one), then the worker turning
// it into text and replacing the copy safely, waited for here. The document is open in a
// documentor with its sheets, as in the program.
void BM_WriteRecovery(benchmark::State &State) {
  bench::EnsureDatabaseUnits();
  const int records = int(State.range(0));
  bench::TDatabaseDocumentFile file(records);
  QTemporaryDir folder;
  TSheetSettings settings{nullptr};
  TDocumentor documentor;
  documentor.SetSheetSettings(&settings);
  auto opened = std::make_unique<TSchemeDocument>(CorvinaSchemeDescriptor(), &settings);
  opened->OpenFromFile(file.Path());
  TSchemeDocument *document = opened.get();
  documentor.AddOpened(std::move(opened));
  document->UndoRedo().SetModified(true);
  TRecoveryStore store(folder.path());
  TAutosave autosave(documentor, store);

  double guiSeconds = 0, longest = 0;
  int64_t slices = 0;
  auto timed = [&](auto &&Slice) {
    const auto start = std::chrono::steady_clock::now();
    Slice();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    guiSeconds += seconds;
    longest = std::max(longest, seconds);
    ++slices;
  };
  for (auto _ : State) {
    timed([&] { autosave.WriteNow(); });
    bool more = autosave.IsMakingCopy();
    while (more) timed([&] { more = autosave.WriteSlice(); });
    autosave.Flush();
  }
  if (!autosave.LastError().isEmpty()) State.SkipWithError(qPrintable(autosave.LastError()));
  State.counters["records"] = records;
  State.counters["gui_thread_ms"] =
      benchmark::Counter(guiSeconds * 1000, benchmark::Counter::kAvgIterations);
  State.counters["longest_slice_ms"] = longest * 1000;
  State.counters["slices"] = benchmark::Counter(double(slices), benchmark::Counter::kAvgIterations);
  State.counters["copy_bytes"] = double(QFileInfo(autosave.CopyFileOf(document)).size());
  document->UndoRedo().SetModified(false);
  documentor.CloseAll();
}
BENCHMARK(BM_WriteRecovery)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvina
