// SPDX-License-Identifier: MIT
// Speed of database documents of simple records: opening one (load, compile, build, attach,
// lay out and paint the first screen), saving it against writing its knot tree alone, and a
// keystroke in a field of a record in the middle.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "bench_application.h"
#include "database/corvina_root.h"
#include "database/corvina_scheme.h"
#include "database/record_element.h"
#include "database_bench_documents.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/elements/titled_elements.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/textor_interactive.h"
#include "editor/textor/textor_pool.h"
#include "foundation/knot.h"
#include "foundation/text_encoding.h"
#include "model/element_messages.h"
#include "model/palette.h"
#include "model/scheme.h"
#include "model/scheme_filer.h"

namespace corvina {
namespace {

const QSize kView(800, 600);

// What the heap has handed out, less what the Textor's pool holds free for reuse.
size_t HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd - PoolFreeBytes();
}

// A database document of the generated kind, opened on a sheet as the program opens one.
struct TOpenDatabase {
  explicit TOpenDatabase(TSheet &Sheet) : sheet(Sheet) {}
  ~TOpenDatabase() { Close(); }

  void Open(const QString &Path) {
    const TSchemeDescriptor &kind = CorvinaSchemeDescriptor();
    scheme = std::make_unique<TScheme>(kind.RootClass(), kind.RootKnotName());
    scheme->SetMessages(&log);
    scheme->LoadFromFile(Path);
    main = static_cast<TVisualElement *>(kind.MainElement(scheme.get()));
    main->SetVisualParent(sheet.Root());
    QImage image(kView, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    sheet.Paint(painter, QRect(QPoint(0, 0), kView), 0);
  }
  void Close() {
    if (main) main->SetVisualParent(nullptr);
    main = nullptr;
    scheme.reset();
  }
  TCorvinaRoot *Root() const { return static_cast<TCorvinaRoot *>(scheme->Root()); }

  TSheet &sheet;
  TElementMessages log;
  std::unique_ptr<TScheme> scheme;
  TVisualElement *main = nullptr;
};

// Collects the rectangles the sheet asks to repaint into one.
class TRepaintCollector {
 public:
  TRepaintCollector(TSheet &Sheet, QRect &Invalid) : m_sheet(Sheet), m_invalid(Invalid) {
    m_sheet.AddNotifyHandler(&NotifyThunk<TRepaintCollector, &TRepaintCollector::OnSheet>, this);
  }
  ~TRepaintCollector() {
    m_sheet.RemoveNotifyHandler(&NotifyThunk<TRepaintCollector, &TRepaintCollector::OnSheet>, this);
  }
  void OnSheet(TItfObject *, int Kind, intptr_t P1, intptr_t) {
    if (Kind != TSheet::snRepaint) return;
    m_invalid |= P1 ? *reinterpret_cast<QRect *>(P1) : QRect(m_sheet.ScrollPos(), kView);
  }

 private:
  TSheet &m_sheet;
  QRect &m_invalid;
};

// Paints into Image what the view shows of Invalid, as the window does (the band an edit of a
// text repaints reaches to the text's end).
void PaintShown(TSheet &Sheet, const QRect &Invalid, QImage &Image) {
  const QRect shown = Invalid & QRect(Sheet.ScrollPos(), kView);
  if (shown.isEmpty()) return;
  QPainter painter(&Image);
  painter.translate(-Sheet.ScrollPos());
  Sheet.Paint(painter, shown, 0);
}

// Rounds of two edits taking turns (a key, then the key that takes it back), each followed by
// the painting of what the view shows of what it invalidated. Answers the last round's
// invalid rectangle.
template <class TFirst, class TSecond>
QRect RunEditRounds(benchmark::State &State, TSheet &Sheet, TFirst First, TSecond Second) {
  QRect invalid;
  TRepaintCollector collector(Sheet, invalid);
  QImage image(kView, QImage::Format_ARGB32_Premultiplied);
  bool second = false;
  for (auto _ : State) {
    invalid = QRect();
    if (second)
      Second();
    else
      First();
    second = !second;
    PaintShown(Sheet, invalid, image);
  }
  return invalid;
}

struct TBenchSheet {
  TBenchSheet() {
    bench::EnsureDatabaseUnits();
    sheet.SetViewSize(kView);
  }
  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
};

void BM_OpenDatabase(benchmark::State &State) {
  const int records = int(State.range(0));
  bench::TDatabaseDocumentFile file(records);
  TBenchSheet w;
  size_t heap = 0;
  for (auto _ : State) {
    State.PauseTiming();
    TOpenDatabase doc(w.sheet);
    const size_t before = HeapBytes();
    State.ResumeTiming();
    doc.Open(file.Path());
    State.PauseTiming();
    heap = HeapBytes() - before;
    if (doc.Root()->Content()->RecordCount() != records) State.SkipWithError("records are missing");
    doc.Close();
    State.ResumeTiming();
  }
  State.counters["records"] = records;
  State.counters["heap_bytes_per_record"] = double(heap) / records;
}
BENCHMARK(BM_OpenDatabase)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A generated database of Records records, opened on a benchmark sheet.
struct TOpenedDatabase {
  explicit TOpenedDatabase(int Records) : file(Records), doc(w.sheet) { doc.Open(file.Path()); }
  bench::TDatabaseDocumentFile file;
  TBenchSheet w;
  TOpenDatabase doc;
};

// Saving the loaded document: the scheme into the bytes of its file (UTF-8) as a save writes
// them, knot tree built, written and freed.
void BM_SaveDatabase(benchmark::State &State) {
  const int records = int(State.range(0));
  TOpenedDatabase db(records);
  TOpenDatabase &doc = db.doc;
  qsizetype size = 0;
  for (auto _ : State) {
    const QByteArray bytes = doc.scheme->SaveToBytes(TTextEncoding::Utf8);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  State.counters["records"] = records;
  State.counters["bytes"] = double(size);
}
BENCHMARK(BM_SaveDatabase)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same knot tree as the save makes, written by the knot writer alone.
void BM_WriteDatabaseKnot(benchmark::State &State) {
  const int records = int(State.range(0));
  bench::TDatabaseDocumentFile file(records);
  TBenchSheet w;
  TKnot knot;
  {
    TOpenDatabase doc(w.sheet);
    doc.Open(file.Path());
    doc.scheme->SaveToKnot(doc.scheme->Root(), fmDocument, kDocumentSaveOptions, knot);
  }
  qsizetype size = 0;
  for (auto _ : State) {
    const QByteArray bytes = knot.SaveToBytes(TTextEncoding::Utf8);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  State.counters["records"] = records;
  State.counters["bytes"] = double(size);
}
BENCHMARK(BM_WriteDatabaseKnot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A keystroke in the text field of the record in the middle (typing a character, and on the
// next round Backspace), with the layout it causes and the painting of what it invalidated.
void BM_TypeInRecordField(benchmark::State &State) {
  const int records = int(State.range(0));
  TOpenedDatabase db(records);
  TBenchSheet &w = db.w;
  TOpenDatabase &doc = db.doc;
  const auto &list = doc.Root()->Content()->Records();
  if (int(list.size()) != records) {
    State.SkipWithError("records are missing");
    return;
  }
  TElement_Record *record = list[size_t(records / 2)];
  auto *field = dynamic_cast<TTextorElement *>(record->Field(0));
  if (!field) {
    State.SkipWithError("the first field is no text");
    return;
  }
  // The view shows the record, as the window does once the caret is in it.
  const QPoint at = record->ToSheet(QPoint(0, 0));
  w.sheet.SetScrollPos(QPoint(0, std::max(0, at.y() - 100)));
  field->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  int end = Qt::Key_End;
  w.sheet.KeyDown(end, Qt::NoModifier);
  const QRect invalid = RunEditRounds(
      State, w.sheet, [&] { w.sheet.KeyPress(QChar(u'x')); },
      [&] {
        int key = Qt::Key_Backspace;
        w.sheet.KeyDown(key, Qt::NoModifier);
      });
  State.counters["records"] = records;
  State.counters["invalid_px"] = double(invalid.width()) * invalid.height();
}
BENCHMARK(BM_TypeInRecordField)->Arg(100000)->Unit(benchmark::kMillisecond);

// Enter at the end of the tenth record's paragraph, and on the next round Backspace: an edit
// of the content text above almost every record, with the layout it causes and the painting
// of what it invalidated.
void BM_EnterBetweenRecords(benchmark::State &State) {
  const int records = int(State.range(0));
  TOpenedDatabase db(records);
  TBenchSheet &w = db.w;
  TOpenDatabase &doc = db.doc;
  TContentElement *content = doc.Root()->Content();
  content->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  TTextPosition at;
  if (!content->Textor().PositionOf(9, 1, at)) {
    State.SkipWithError("no tenth paragraph");
    return;
  }
  content->Interactive()->SetCaret(at);
  RunEditRounds(
      State, w.sheet,
      [&] {
        // Enter as the window sends it: the key, then its character unless the key was taken.
        int key = Qt::Key_Return;
        w.sheet.KeyDown(key, Qt::NoModifier);
        if (key) w.sheet.KeyPress(QChar(u'\r'));
      },
      [&] {
        int key = Qt::Key_Backspace;
        w.sheet.KeyDown(key, Qt::NoModifier);
      });
  State.counters["records"] = records;
}
BENCHMARK(BM_EnterBetweenRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Select All in the content text, then "Collapsed" over every selected record and the same
// again to expand them: each a command over the whole selection, one undo step, with the
// layout it causes. The text lays out once a command, so the time grows with the records.
void BM_CollapseAllRecords(benchmark::State &State) {
  const int records = int(State.range(0));
  TOpenedDatabase db(records);
  TOpenDatabase &doc = db.doc;
  TContentElement *content = doc.Root()->Content();
  content->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  bool collapse = true;
  for (auto _ : State) {
    content->Interactive()->SelectAll();
    std::vector<TElement *> targets;
    for (TVisualElement *c = content->FirstChild(); c; c = c->NextSibling())
      if (c->IsSelected()) targets.push_back(c);
    if (int(targets.size()) != records) {
      State.SkipWithError("records are missing from the selection");
      return;
    }
    RunPaletteItemOnSelection(TitledPalette().Collapsed, content, targets, collapse);
    collapse = !collapse;
  }
  State.counters["records"] = records;
}
BENCHMARK(BM_CollapseAllRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One alignment of the common field width over every record of the opened database (the
// columns measured and applied; no width changes): what the columns cost to recompute, which
// is why a field recomputes its column when it loses the focus and not at every key.
void BM_AlignRecordColumns(benchmark::State &State) {
  const int records = int(State.range(0));
  TOpenedDatabase db(records);
  TContentElement *content = db.doc.Root()->Content();
  for (auto _ : State) content->AlignFieldWidths();
  State.counters["records"] = records;
}
BENCHMARK(BM_AlignRecordColumns)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina

int main(int argc, char **argv) { return corvina::RunBenchmarksInApplication(argc, argv); }
