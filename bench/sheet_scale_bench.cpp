// SPDX-License-Identifier: MIT
// Speed of a sheet over many inline titled elements, each with a description and a messages
// sign floating on the sheet's root: attaching the text (until laid out), and a line
// inserted above all of them (until laid out and painted). Both must grow linearly.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "bench_application.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/editor_hooks.h"
#include "editor/elements/textor_element.h"
#include "editor/elements/titled_elements.h"
#include "editor/sheet/messages_sign_element.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "foundation/undo_redo.h"
#include "model/scheme.h"

namespace corvina {

class TElement_ScaleBenchText : public TTextorElement {
  CORVINA_ELEMENT(TElement_ScaleBenchText)
 public:
  explicit TElement_ScaleBenchText(const TElementInit &Init) : TTextorElement(Init) {
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_ScaleBenchText, TTextorElement)

// A record: an expand button and a caption on the first row, its text below; its value is
// required and missing, so it always carries a message (and a sign).
class TElement_ScaleBenchRecord : public TTitledElementWithContent {
  CORVINA_ELEMENT(TElement_ScaleBenchRecord)
 public:
  explicit TElement_ScaleBenchRecord(const TElementInit &Init) : TTitledElementWithContent(Init) {
    CreateExpandButton(true);
    if (TVisualElement *content = CreateContent()) ExpandButton()->AddControlled(content);
  }
  void WriteTitle(TTitleWriter &Writer) override {
    TTitledElementWithContent::WriteTitle(Writer);
    Writer.AddLabel(QStringLiteral("Record"));
    Writer.EndRow();
    if (IsExpanded() && Content()) Writer.AddContainer(Content());
  }
};
CORVINA_DEFINE_ELEMENT(TElement_ScaleBenchRecord, TTitledElementWithContent)

namespace {

// A document of Records inline records, one to a paragraph after its "Record n: ", built
// once per size and kept detached from the sheet.
struct TScaleBenchSheet {
  explicit TScaleBenchSheet(int Records) {
    InstallEditorHooks();
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    doc = TElement::New<TPanelElement>(&scheme, nullptr, nullptr);
    text = TElement::New<TElement_ScaleBenchText>(&scheme, doc, nullptr);
    text->SetVisualParent(doc);
    QStringList lines;
    lines.reserve(Records);
    for (int i = 0; i < Records; ++i) lines << QStringLiteral("Record %1: ").arg(i + 1);
    text->SetText(lines.join(u'\n'));
    TTextor &textor = text->Textor();
    for (int i = 0; i < Records; ++i) {
      auto *record = TElement::New<TElement_ScaleBenchRecord>(&scheme, text, nullptr);
      if (auto *content = dynamic_cast<TTextorElement *>(record->Content()))
        content->SetText(QStringLiteral("The text of record %1").arg(i + 1));
      if (auto *description = dynamic_cast<TTextorElement *>(record->CreateDescription()))
        description->SetText(QStringLiteral("Note %1").arg(i + 1));
      record->SetKindFlags(record->KindFlags() | ekChecked | ekValueRequired);
      record->SetVisualParent(text);
      textor.InsertElement(textor.ParagraphAt(i)->End(), record);
    }
  }
  ~TScaleBenchSheet() {
    doc->SetVisualParent(nullptr);
    delete doc;
  }
  void Attach() {
    doc->SetVisualParent(sheet.Root());
    benchmark::DoNotOptimize(text->Textor().ContentHeight());
  }
  void Detach() { doc->SetVisualParent(nullptr); }
  // Signs and descriptions on the root, besides the document.
  int Floating() const {
    int count = 0;
    for (TVisualElement *c = sheet.Root()->FirstChild(); c; c = c->NextSibling())
      if (c != doc) ++count;
    return count;
  }

  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TScheme scheme;
  TPanelElement *doc = nullptr;
  TElement_ScaleBenchText *text = nullptr;
};

void BM_AttachTitled(benchmark::State &State) {
  const int records = int(State.range(0));
  TScaleBenchSheet w(records);
  for (auto _ : State) {
    w.Attach();
    State.PauseTiming();
    if (w.Floating() != 2 * records) State.SkipWithError("a sign or a description is missing");
    w.Detach();
    State.ResumeTiming();
  }
  State.counters["records"] = records;
}
BENCHMARK(BM_AttachTitled)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A line break typed at the start of the text and, on the next round, deleted again, so
// every record moves down or up; then the 800 x 600 view at the top is painted.
void BM_EditAboveTitled(benchmark::State &State) {
  const int records = int(State.range(0));
  TScaleBenchSheet w(records);
  w.Attach();
  if (w.Floating() != 2 * records) State.SkipWithError("a sign or a description is missing");
  TTextor &textor = w.text->Textor();
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  const QRect view(0, 0, 800, 600);
  bool split = false;
  for (auto _ : State) {
    TTextPosition start;
    textor.PositionOf(0, 0, start);
    if (!split) {
      textor.SplitParagraph(start);
    } else {
      TTextPosition next = start;
      textor.NextPosition(next);
      textor.DeleteRange({start, next});
    }
    split = !split;
    QPainter painter(&image);
    w.sheet.Paint(painter, view, 0);
  }
  State.counters["records"] = records;
}
BENCHMARK(BM_EditAboveTitled)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) { return corvina::RunBenchmarksInApplication(argc, argv); }
