// SPDX-License-Identifier: MIT
// Speed of the sheet's search: a word found only in the last of 100,000 paragraphs of one
// text, and a word found only in the last of many records standing inline in a text, each
// record a panel of three fields, searched from the start of the document.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "bench_application.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/editor_hooks.h"
#include "editor/elements/textor_element.h"
#include "editor/sheet/find_data.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/textor_interactive.h"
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
    // The count of replacements goes to the sheet's window, and there is none.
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

// Fills the text with records (panels of three fields: "Name n", "Town" and "Note", the last
// record's note "needle"), each after its "Record n: ", in paragraphs of their own or all in
// one paragraph, and shows it.
void BuildRecords(TFindBenchSheet &W, int Records, bool OwnParagraphs) {
  QStringList lines;
  lines.reserve(Records);
  for (int i = 0; i < Records; ++i) lines << QStringLiteral("Record %1: ").arg(i + 1);
  W.text->SetText(lines.join(OwnParagraphs ? u'\n' : u' '));
  TTextor &textor = W.text->Textor();
  int offset = 0;
  for (int i = 0; i < Records; ++i) {
    auto *record = TElement::New<TPanelElement>(&W.scheme, W.text, nullptr);
    record->SetBounds(QRect(0, 0, 300, 60), 0);
    const QString texts[] = {QStringLiteral("Name %1").arg(i + 1), QStringLiteral("Town"),
                             i + 1 == Records ? QStringLiteral("needle") : QStringLiteral("Note")};
    for (int f = 0; f < 3; ++f) {
      auto *field = TElement::New<TElement_FindBenchField>(&W.scheme, record, nullptr);
      field->SetBounds(QRect(0, f * 20, 300, 20), 0);
      field->SetText(texts[f]);
      field->SetVisualParent(record);
    }
    record->SetVisualParent(W.text);
    // In one paragraph each record follows its text and the records and separators before.
    TTextPosition at = textor.ParagraphAt(OwnParagraphs ? i : 0)->End();
    offset += int(lines[i].size());
    if (!OwnParagraphs) textor.PositionOf(0, offset, at);
    offset += 2;
    textor.InsertElement(at, record);
  }
  W.Show();
}

// Finds the word of the last record, searching from the start of the text.
void FindInRecords(benchmark::State &State, bool OwnParagraphs) {
  TFindBenchSheet w;
  BuildRecords(w, int(State.range(0)), OwnParagraphs);
  TFindData search(QStringLiteral("needle"), false);
  for (auto _ : State) w.FindFromStart(State, search);
  State.counters["records"] = double(State.range(0));
}

void BM_SheetFindInInlineRecords(benchmark::State &State) { FindInRecords(State, true); }
BENCHMARK(BM_SheetFindInInlineRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SheetFindInRecordsOfOneParagraph(benchmark::State &State) { FindInRecords(State, false); }
BENCHMARK(BM_SheetFindInRecordsOfOneParagraph)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// Replacing "Town" in every record as one undoable step; the undo that restores the text
// for the next round is not timed.
void BM_SheetReplaceAllInRecords(benchmark::State &State) {
  TFindBenchSheet w;
  const int records = int(State.range(0));
  BuildRecords(w, records, true);
  TFindData search(QStringLiteral("Town"), true);
  for (auto _ : State) {
    w.text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    if (w.sheet.Replace(search, QStringLiteral("City"), true, true) != records)
      State.SkipWithError("not every record replaced");
    State.PauseTiming();
    w.scheme.UndoRedo()->Undo();
    State.ResumeTiming();
  }
  State.counters["records"] = records;
}
BENCHMARK(BM_SheetReplaceAllInRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) { return corvina::RunBenchmarksInApplication(argc, argv); }
