// SPDX-License-Identifier: MIT
// Speed of the palette window as the focus moves between two record-like elements: the
// sheet's focus change and the window's rebuild of its panels, buttons and menus.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_application.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/editor_hooks.h"
#include "editor/editor_units.h"
#include "editor/elements/simple_elements.h"
#include "editor/elements/title_writer.h"
#include "editor/elements/titled_elements.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "foundation/undo_redo.h"
#include "model/palette.h"
#include "model/scheme.h"
#include "shell/palette_form.h"

namespace corvina {
namespace {

// The commands a record offers beside the titled element's own: two groups of large and
// small buttons and a drop-down of element kinds.
struct TBenchPalette {
  TBenchPalette() {
    insert = new TPaletteGroup(&Palette(), 6, 4403);
    sort = new TPaletteGroup(&Palette(), 7, 4406);
    // The insert group gets four items and the sort group six. With the drop-down and its five
    // entries, the list holds 16 items.
    for (int i = 0; i < 4; ++i)
      items.push_back(new TSchemePaletteItem(insert, 100 - i, 4408, 4409, -1, 0x142));
    for (int i = 0; i < 6; ++i)
      items.push_back(new TSchemePaletteItem(sort, 100 - i, 4411, 4412, -1, 0x40));
    auto *other = new TPaletteItem(insert, 10, 2325, 2326, -1, 0x3100);
    items.push_back(other);
    for (int i = 0; i < 5; ++i)
      items.push_back(new TSchemePaletteItem(other, 100 - i, 2701, 2702, -1, 0x42));
  }
  // Only the two groups are deleted here; the items were created under them.
  ~TBenchPalette() {
    delete sort;
    delete insert;
  }
  TPaletteGroup *insert;
  TPaletteGroup *sort;
  std::vector<TPaletteItem *> items;
};

class TElement_BenchRecord : public TTitledElement {
  CORVINA_ELEMENT(TElement_BenchRecord)
 public:
  explicit TElement_BenchRecord(const TElementInit &Init) : TTitledElement(Init) {
    CreateExpandButton(true);
    // The check box is a part of the record and its visual child, so it can sit in the title row
    // that WriteTitle builds.
    Box = TElement::NewPart<TCheckBoxField>(this, nullptr);
    Box->SetCaption(QStringLiteral("Done"));
    Box->SetVisualParent(this);
  }
  // The row holds the base title, then the "Record" label, then the check box. EndRow closes it.
  void WriteTitle(TTitleWriter &Writer) override {
    TTitledElement::WriteTitle(Writer);
    Writer.AddLabel(QStringLiteral("Record"));
    Writer.AddElement(Box);
    Writer.EndRow();
  }
  // Base commands come first, then both groups and all 16 items. This reads Commands, which
  // TBenchWindow sets before it creates any record.
  void CollectCommands(TCommandList &List) override {
    TTitledElement::CollectCommands(List);
    List.push_back(Commands->insert);
    List.push_back(Commands->sort);
    for (TPaletteItem *item : Commands->items) List.push_back(item);
  }
  TCheckBoxField *Box;
  // One pointer is shared by every record, so all records offer the same command objects.
  static inline TBenchPalette *Commands = nullptr;
};
CORVINA_DEFINE_ELEMENT(TElement_BenchRecord, TTitledElement)

struct TBenchWindow {
  TBenchWindow() {
    // The hooks and element kinds are installed before any element is created from the scheme.
    InstallEditorHooks();
    RegisterEditorUnits();
    TElement_BenchRecord::Commands = &commands;
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    // The panel has no parent element; the window owns it and deletes it in its destructor.
    doc = TElement::New<TPanelElement>(&scheme, nullptr, nullptr);
    doc->SetBounds(0, 0, 800, 400, 0);
    doc->SetVisualParent(sheet.Root());
    for (int i = 0; i < 2; ++i) {
      auto *record = TElement::New<TElement_BenchRecord>(&scheme, doc, nullptr);
      // The records sit at y = 10 and y = 70 (10 + 1 × 60), each 40 high, so they never overlap.
      record->SetBounds(10, 10 + i * 60, 300, 40, 3);
      record->SetVisualParent(doc);
      record->LayOut();
      records[i] = record;
    }
    form = std::make_unique<TPaletteForm>();
    form->resize(1200, 100);
    form->show();
    form->SetSheet(&sheet);
  }
  ~TBenchWindow() {
    // The form is freed first so it lets go of the sheet before the elements go. The members are
    // then destroyed in reverse order, commands last.
    form.reset();
    delete doc;
  }

  // This is declared first so it outlives the records whose CollectCommands use it.
  TBenchPalette commands;
  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TScheme scheme;
  TPanelElement *doc = nullptr;
  TElement_BenchRecord *records[2] = {};
  std::unique_ptr<TPaletteForm> form;
};

// The window is created on the first run and reused by later runs. FreeWindow deletes it before
// the application ends.
TBenchWindow *g_window = nullptr;

void BM_PaletteFocusChange(benchmark::State &State) {
  if (!g_window) g_window = new TBenchWindow;
  TBenchWindow &w = *g_window;
  int next = 0;
  for (auto _ : State) {
    // Focus alternates between the two records, so every iteration is a real focus change that
    // makes the palette rebuild.
    w.sheet.SetFocus(w.records[next]);
    next = 1 - next;
    benchmark::DoNotOptimize(w.form->PanelWidgets().size());
  }
  State.counters["buttons"] = double(w.form->Strip().Letters().size());
}
BENCHMARK(BM_PaletteFocusChange)->Unit(benchmark::kMillisecond);

void FreeWindow() {
  delete g_window;
  g_window = nullptr;
}

}  // namespace
}  // namespace corvina

// FreeWindow runs after the benchmarks but while the QApplication still exists, so the window's
// widgets are freed before it.
int main(int argc, char **argv) {
  return corvina::RunBenchmarksInApplication(argc, argv, &corvina::FreeWindow);
}
