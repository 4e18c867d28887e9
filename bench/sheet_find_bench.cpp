// SPDX-License-Identifier: MIT
// Speed of the sheet's search: a word found only in the last of 100,000 paragraphs of one
// text, and a word found only in the last of many records standing inline in a text, each
// record a panel of three fields, searched from the start of the document.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "editor/editor_hooks.h"
#include "editor/find_data.h"
#include "editor/panel_element.h"
#include "editor/sheet.h"
#include "editor/sheet_settings.h"
#include "editor/textor_element.h"
#include "editor/textor_interactive.h"
#include "foundation/undo_redo.h"
#include "model/scheme.h"

namespace corvina {

class TElement_FindBenchText : public TTextorElement {
  CORVINA_ELEMENT(TElement_FindBenchText)
 public:
  explicit TElement_FindBenchText(const TElementInit &Init) : TTextorElement(Init) {
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_FindBenchText, TTextorElement)

class TElement_FindBenchField : public TTextorElement {
  CORVINA_ELEMENT(TElement_FindBenchField)
 public:
  explicit TElement_FindBenchField(const TElementInit &Init) : TTextorElement(Init) {
    SetTextFlags(ttfNoTextWidthLimit);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_FindBenchField, TTextorElement)

namespace {

// A sheet showing one rich text.
struct TFindBenchSheet {
  TFindBenchSheet() {
    InstallEditorHooks();
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    doc = TElement::New<TPanelElement>(&scheme, nullptr, nullptr);
    text = TElement::New<TElement_FindBenchText>(&scheme, doc, nullptr);
  }
  ~TFindBenchSheet() { delete doc; }
  void Show() {
    text->SetVisualParent(doc);
    doc->SetVisualParent(sheet.Root());
  }
  // Searches forward from the start of the text; the match must be found.
  void FindFromStart(benchmark::State &State, TFindData &Search) {
    text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    if (!sheet.FindNext(true, Search)) State.SkipWithError("no match found");
  }

  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TScheme scheme;
  TPanelElement *doc = nullptr;
  TElement_FindBenchText *text = nullptr;
};

void BM_SheetFindInLongText(benchmark::State &State) {
  TFindBenchSheet w;
  const int paragraphs = int(State.range(0));
  QStringList lines;
  lines.reserve(paragraphs);
  for (int i = 0; i < paragraphs; ++i)
    lines << QStringLiteral("Paragraph %1 of the long text, with a few words in it.").arg(i + 1);
  lines.back() += QStringLiteral(" needle");
  w.text->SetText(lines.join(u'\n'));
  w.Show();
  TFindData search(QStringLiteral("NEEDLE"), false);
  search.WholeWords = true;
  for (auto _ : State) w.FindFromStart(State, search);
  State.counters["paragraphs"] = paragraphs;
}
BENCHMARK(BM_SheetFindInLongText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Records in paragraphs of their own, or with OnePerParagraph 0 all in one paragraph.
void FindInInlineRecords(benchmark::State &State, bool OwnParagraphs) {
  TFindBenchSheet w;
  const int records = int(State.range(0));
  QStringList lines;
  lines.reserve(records);
  for (int i = 0; i < records; ++i) lines << QStringLiteral("Record %1: ").arg(i + 1);
  w.text->SetText(lines.join(OwnParagraphs ? u'\n' : u' '));
  TTextor &textor = w.text->Textor();
  for (int i = 0; i < records; ++i) {
    auto *record = TElement::New<TPanelElement>(&w.scheme, w.text, nullptr);
    record->SetBounds(QRect(0, 0, 300, 60), 0);
    const QString texts[] = {QStringLiteral("Name %1").arg(i + 1), QStringLiteral("Town"),
                             i + 1 == records ? QStringLiteral("needle") : QStringLiteral("Note")};
    for (int f = 0; f < 3; ++f) {
      auto *field = TElement::New<TElement_FindBenchField>(&w.scheme, record, nullptr);
      field->SetBounds(QRect(0, f * 20, 300, 20), 0);
      field->SetText(texts[f]);
      field->SetVisualParent(record);
    }
    record->SetVisualParent(w.text);
    // Each record goes after its "Record n: ", the last position of its paragraph or of
    // that text in the one paragraph (an element and its text are 13 + digits positions).
    TTextPosition at = textor.ParagraphAt(OwnParagraphs ? i : 0)->End();
    if (!OwnParagraphs) {
      int offset = 0;
      for (int k = 0; k <= i; ++k) offset += int(lines[k].size()) + 1 + (k < i ? 1 : 0);
      textor.PositionOf(0, offset - 1, at);
    }
    textor.InsertElement(at, record);
  }
  w.Show();
  TFindData search(QStringLiteral("needle"), false);
  for (auto _ : State) w.FindFromStart(State, search);
  State.counters["records"] = records;
}

void BM_SheetFindInInlineRecords(benchmark::State &State) { FindInInlineRecords(State, true); }
BENCHMARK(BM_SheetFindInInlineRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SheetFindInRecordsOfOneParagraph(benchmark::State &State) {
  FindInInlineRecords(State, false);
}
BENCHMARK(BM_SheetFindInRecordsOfOneParagraph)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
