// SPDX-License-Identifier: MIT
// Speed of the visual tree on a sheet of 10,000 elements (100 panels of 100 boxes): painting
// a window-sized part, resizing one box (the panels refit and repaint what changed), and
// hit testing.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench_application.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "model/scheme.h"

namespace corvina {
namespace {

// A leaf element that only fills its own bounds, so painting costs one rectangle per box.
class TElement_BenchBox : public TVisualElement {
  CORVINA_ELEMENT(TElement_BenchBox)
 public:
  using TVisualElement::TVisualElement;
  void PaintContent(TCustomSheetCanvas &Canvas, int) override {
    Canvas.FillRect(QRect(0, 0, Width(), Height()), clBlack, RGBToPlatform(0x40, 0x80, 0xC0));
  }
};
CORVINA_DEFINE_ELEMENT(TElement_BenchBox, TVisualElement)

// Panels stacked top to bottom, each a row of boxes.
struct TBenchSheet {
  static constexpr int kPanels = 100;
  static constexpr int kBoxes = 100;

  // Panel p sits at top p*24, and box b of each panel at x = b*22 with size 20 x 20. The last box
  // therefore spans x 2178 to 2198. All building happens between BeginUpdate and EndUpdate.
  TBenchSheet() {
    doc = TElement::New<TPanelElement>(&scheme, nullptr, nullptr);
    doc->SetVisualParent(sheet.Root());
    sheet.BeginUpdate();
    for (int p = 0; p < kPanels; ++p) {
      auto *panel = TElement::New<TPanelElement>(&scheme, doc, nullptr);
      panel->SetBounds(0, p * 24, 0, 0, 3);
      panel->SetVisualParent(doc);
      for (int b = 0; b < kBoxes; ++b) {
        auto *box = TElement::New<TElement_BenchBox>(&scheme, panel, nullptr);
        box->SetBounds(b * 22, 2, 20, 20, 3);
        box->SetVisualParent(panel);
        // Ends up as box 99 of panel 99, the one BM_ResizeOneBox resizes.
        last = box;
      }
    }
    sheet.EndUpdate();
  }
  ~TBenchSheet() { delete doc; }

  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TScheme scheme;
  TPanelElement *doc = nullptr;
  TVisualElement *last = nullptr;
};

void BM_PaintWindow(benchmark::State &State) {
  TBenchSheet bench;
  // Spans y 1000 to 1600, which covers roughly panels 41 to 66.
  const QRect window(400, 1000, 800, 600);
  for (auto _ : State) benchmark::DoNotOptimize(bench.sheet.PaintToImage(window, 0));
}
BENCHMARK(BM_PaintWindow)->Unit(benchmark::kMillisecond);

void BM_ResizeOneBox(benchmark::State &State) {
  TBenchSheet bench;
  int width = 20;
  for (auto _ : State) {
    // Alternating 20 and 21 makes every SetBounds call an actual change in size.
    width = width == 20 ? 21 : 20;
    bench.last->SetBounds(bench.last->Left(), 2, width, 20, 3);
  }
}
BENCHMARK(BM_ResizeOneBox)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State &State) {
  TBenchSheet bench;
  // The point (1500, 1210) falls in panel 50, whose top is at 1200, and in box 68, which spans x
  // 1496 to 1516 and y 1202 to 1222.
  for (auto _ : State)
    benchmark::DoNotOptimize(bench.sheet.HitTest(QPoint(1500, 1210), true, true));
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) { return corvina::RunBenchmarksInApplication(argc, argv); }
