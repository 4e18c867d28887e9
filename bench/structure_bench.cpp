// SPDX-License-Identifier: MIT
// Speed of a structure change on a large database document: applying it, undoing, redoing.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "bench_application.h"
#include "database/corvina_root.h"
#include "database/corvina_scheme.h"
#include "database/edit_meta_operation.h"
#include "database/meta_element.h"
#include "database_bench_documents.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/scheme_filer.h"

namespace corvina {
namespace {

const QSize kView(800, 600);

// The generated structure with "Pages" renamed to "PageCount", "Read" removed and a text
// "Author" added.
const char *const kChangedStructure =
    "<Meta><TextField><Name Value=\"Title\"/></TextField><Br/>"
    "<NumberField><Name Value=\"PageCount\"/></NumberField><Br/>"
    "<DateTimeField><Name Value=\"Bought\"/><Mask Value=\"yyyy.mm.dd\"/></DateTimeField><Br/>"
    "<MemoField><Name Value=\"Notes\"/></MemoField><Br/>"
    "<TextField><Name Value=\"Author\"/></TextField></Meta>";

// A generated document opened on a sheet with an undo history, its first screen painted,
// and the changed structure's copy.
struct TDocument {
  explicit TDocument(int Records) : file(Records) {
    bench::EnsureDatabaseUnits();
    sheet.SetViewSize(kView);
    const TSchemeDescriptor &kind = CorvinaSchemeDescriptor();
    scheme = std::make_unique<TScheme>(kind.RootClass(), kind.RootKnotName());
    scheme->SetMessages(&log);
    scheme->SetUndoRedo(std::make_unique<TUndoRedo>());
    scheme->LoadFromFile(file.Path());
    main = static_cast<TVisualElement *>(kind.MainElement(scheme.get()));
    main->SetVisualParent(sheet.Root());
    Paint();

    TScheme scratch(&TMetaElement::StaticClass(), QStringLiteral("Meta"));
    TKnot knot;
    knot.LoadFromText(QString::fromUtf8(kChangedStructure));
    scratch.LoadFromKnot(scratch.Root(), fmDocument, knot);
    structure = SaveTextCopy(*static_cast<TMetaElement *>(scratch.Root()));
  }
  ~TDocument() {
    main->SetVisualParent(nullptr);
    scheme.reset();
  }
  void Paint() {
    QImage image(kView, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    sheet.Paint(painter, QRect(QPoint(0, 0), kView), 0);
  }
  void Apply() {
    (new TEditMetaOperation(Root(), *structure, {QStringLiteral("Pages")},
                            {QStringLiteral("PageCount")}))
        ->Perform();
    Paint();
  }
  TCorvinaRoot *Root() const { return static_cast<TCorvinaRoot *>(scheme->Root()); }
  TUndoRedo &History() const { return *scheme->UndoRedo(); }

  bench::TDatabaseDocumentFile file;
  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TElementMessages log;
  std::unique_ptr<TScheme> scheme;
  TVisualElement *main = nullptr;
  std::unique_ptr<TKnot> structure;
};

// The change as one step: the structure replaced, every record rebuilt with the mapping, the
// copies before and after kept, the first screen painted.
void BM_ApplyStructureChange(benchmark::State &State) {
  const int records = int(State.range(0));
  TDocument doc(records);
  for (auto _ : State) {
    doc.Apply();
    State.PauseTiming();
    doc.History().Undo();
    State.ResumeTiming();
  }
  State.counters["records"] = records;
}
BENCHMARK(BM_ApplyStructureChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Its undo: the structure and the content put back from their copies.
void BM_UndoStructureChange(benchmark::State &State) {
  const int records = int(State.range(0));
  TDocument doc(records);
  doc.Apply();
  for (auto _ : State) {
    doc.History().Undo();
    doc.Paint();
    State.PauseTiming();
    doc.History().Redo();
    State.ResumeTiming();
  }
  if (doc.Root()->Content()->RecordCount() != records) State.SkipWithError("records are missing");
  State.counters["records"] = records;
}
BENCHMARK(BM_UndoStructureChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Its redo: the new structure and the content after, without rebuilding record by record.
void BM_RedoStructureChange(benchmark::State &State) {
  const int records = int(State.range(0));
  TDocument doc(records);
  doc.Apply();
  doc.History().Undo();
  for (auto _ : State) {
    doc.History().Redo();
    doc.Paint();
    State.PauseTiming();
    doc.History().Undo();
    State.ResumeTiming();
  }
  State.counters["records"] = records;
}
BENCHMARK(BM_RedoStructureChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) { return corvina::RunBenchmarksInApplication(argc, argv); }
