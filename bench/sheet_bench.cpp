// SPDX-License-Identifier: MIT
// Speed of the sheet window over a text of 100,000 paragraphs: painting an 800 x 600 view at
// the top, middle and end, and one wheel step (the scroll and the paint of what came in).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>
#include <memory>

#include "bench_application.h"
#include "editor/editor_hooks.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/window/sheet_form.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/elements/textor_element.h"
#include "foundation/undo_redo.h"
#include "model/scheme.h"

namespace corvina {

class TElement_BenchText : public TTextorElement {
  CORVINA_ELEMENT(TElement_BenchText)
 public:
  explicit TElement_BenchText(const TElementInit &Init) : TTextorElement(Init) {
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_BenchText, TTextorElement)

namespace {

constexpr int kParagraphs = 100000;

// One window over one text, built once for all the benchmarks.
struct TBenchWindow {
  TBenchWindow() {
    InstallEditorHooks();
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    doc = TElement::New<TPanelElement>(&scheme, nullptr, nullptr);
    text = TElement::New<TElement_BenchText>(&scheme, doc, nullptr);
    QStringList paragraphs;
    paragraphs.reserve(kParagraphs);
    for (int i = 0; i < kParagraphs; ++i)
      paragraphs
          << QStringLiteral("Paragraph %1 of the long text, with a few words in it.").arg(i + 1);
    text->SetText(paragraphs.join(u'\n'));
    text->SetVisualParent(doc);
    doc->SetVisualParent(sheet.Root());
    form.Attach(&scheme, &sheet);
    form.resize(800, 600);
    form.resize(800 + 800 - form.Box().ClientSize().width(),
                600 + 600 - form.Box().ClientSize().height());
    form.show();
    QApplication::processEvents();
  }
  ~TBenchWindow() {
    form.Attach(nullptr, nullptr);
    delete doc;
  }
  void ScrollTo(double Fraction) {
    const int range = sheet.DocumentHeight() - form.Box().ClientSize().height();
    form.Box().SetScrollPos(QPoint(0, int(range * Fraction)));
    QApplication::processEvents();
  }

  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TScheme scheme;
  TPanelElement *doc = nullptr;
  TElement_BenchText *text = nullptr;
  TSheetForm form;
};

// Freed before the application ends, as widgets must be.
std::unique_ptr<TBenchWindow> g_window;

TBenchWindow &Window() {
  if (!g_window) g_window = std::make_unique<TBenchWindow>();
  return *g_window;
}

void PaintAt(benchmark::State &State, double Fraction) {
  TBenchWindow &w = Window();
  w.ScrollTo(Fraction);
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  const QRect view(w.form.Box().ScrollPos(), QSize(800, 600));
  for (auto _ : State) {
    QPainter painter(&image);
    painter.translate(-view.topLeft());
    w.form.Box().PaintTo(painter, view);
  }
  State.counters["top_px"] = view.top();
}

void BM_SheetPaint_Top(benchmark::State &State) { PaintAt(State, 0); }
void BM_SheetPaint_Middle(benchmark::State &State) { PaintAt(State, 0.5); }
void BM_SheetPaint_End(benchmark::State &State) { PaintAt(State, 1); }
BENCHMARK(BM_SheetPaint_Top)
    ->Name("BM_SheetPaint/top")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetPaint_Middle)
    ->Name("BM_SheetPaint/middle")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetPaint_End)
    ->Name("BM_SheetPaint/end")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// One notch of the wheel in the middle of the text, alternately down and up: the box moves
// the pixels it has and the sheet paints the strip that came into view.
void BM_SheetWheelStep(benchmark::State &State) {
  TBenchWindow &w = Window();
  w.ScrollTo(0.5);
  QWidget *viewport = w.form.Box().viewport();
  const QPointF at(400, 300);
  int direction = -120;
  for (auto _ : State) {
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, direction), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QApplication::processEvents();
    direction = -direction;
  }
  State.counters["top_px"] = w.form.Box().ScrollPos().y();
}
BENCHMARK(BM_SheetWheelStep)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) {
  return corvina::RunBenchmarksInApplication(argc, argv, [] { corvina::g_window.reset(); });
}
