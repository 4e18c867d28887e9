// SPDX-License-Identifier: MIT
// The Textor against QTextDocument on one text: full layout of 100,000 wrapped paragraphs,
// the memory of the laid-out text, and one keystroke with its layout and view painting.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <map>
#include <memory>
#include <random>

#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/textor/text_attributes.h"
#include "editor/canvas/text_measure.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_pool.h"

namespace corvina::bench {
namespace {

constexpr int kWrapWidth = 600;
constexpr int kParagraphs = 100000;

// The application lives to the end of the process: destroying it among the exit handlers,
// after Qt's own globals, crashes.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "textor_bench";
  static char *argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

// What the heap has handed out, less what the Textor's pool holds free for reuse.
size_t HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd - PoolFreeBytes();
}

// Text attributes of the benchmark: Liberation Sans 10 points in a given style.
class TBenchAttributes : public TTextAttributes {
 public:
  explicit TBenchAttributes(int Style = 0) : m_style(Style) {}
  QFont Font() const override { return FontOf(m_style); }
  bool Equals(const TAttributes &Other) const override {
    return TTextAttributes::Equals(Other) &&
           m_style == static_cast<const TBenchAttributes &>(Other).m_style;
  }
  static QFont FontOf(int Style) {
    return TDeviceContextManager::Instance().CreateFont(QStringLiteral("Liberation Sans"), 10, 0, 0,
                                                        fpDefault, 1, Style);
  }

 protected:
  TAttributes *Clone() const override { return new TBenchAttributes(m_style); }

 private:
  int m_style;
};

class TBenchTextor : public TTextor {
 public:
  TBenchTextor() { Invalidate(); }
  TTextAttributes *DefaultTextAttributes() override { return Attributes(0); }
  int AvailableWidth() override { return kWrapWidth; }
  bool AcceptsLineBreaks() override { return true; }
  bool AcceptsTabs() override { return true; }
  static TTextAttributes *Attributes(int Style) {
    static TTextAttributes *styles[4] = {};
    if (!styles[Style]) styles[Style] = InternRef(TBenchAttributes(Style));
    return styles[Style];
  }
};

// One paragraph of about 80 characters: plain words, a bold word, plain words, an italic
// word, plain words.
struct TParagraphText {
  QString Runs[5];
};

std::vector<TParagraphText> MakeText(int Count) {
  static const char *const words[] = {
      "the",    "record", "field",  "value",   "sheet",     "text",   "layout", "of",
      "and",    "a",      "number", "quietly", "structure", "search", "import", "export",
      "window", "theme",  "row",    "wrapped", "element",   "inline", "caret",  "paragraph"};
  std::mt19937 random(7);
  const auto phrase = [&](int Length) {
    QString text;
    while (text.size() < Length) {
      if (!text.isEmpty()) text += QLatin1Char(' ');
      text += QString::fromLatin1(words[random() % std::size(words)]);
    }
    return text;
  };
  std::vector<TParagraphText> text(static_cast<size_t>(Count));
  for (TParagraphText &p : text) {
    p.Runs[0] = phrase(20) + QLatin1Char(' ');
    p.Runs[1] = phrase(6);
    p.Runs[2] = QLatin1Char(' ') + phrase(22) + QLatin1Char(' ');
    p.Runs[3] = phrase(6);
    p.Runs[4] = QLatin1Char(' ') + phrase(18);
  }
  return text;
}

const std::vector<TParagraphText> &Text(int Count) {
  static std::map<int, std::vector<TParagraphText>> texts;
  auto it = texts.find(Count);
  if (it == texts.end()) it = texts.emplace(Count, MakeText(Count)).first;
  return it->second;
}

constexpr int kRunStyles[5] = {0, fsBold, 0, fsItalic, 0};

void Fill(TTextor &Textor, const std::vector<TParagraphText> &Paragraphs) {
  TChangeBracket bracket(Textor);
  bool first = true;
  for (const TParagraphText &p : Paragraphs) {
    if (!first) Textor.SplitParagraph(Textor.End());
    first = false;
    for (int i = 0; i < 5; ++i)
      Textor.InsertText(Textor.End(), p.Runs[i],
                        kRunStyles[i] ? TBenchTextor::Attributes(kRunStyles[i]) : nullptr);
  }
}

void Fill(QTextDocument &Document, const std::vector<TParagraphText> &Paragraphs) {
  QTextCursor cursor(&Document);
  QTextCharFormat formats[3];
  const int styles[3] = {0, fsBold, fsItalic};
  for (int i = 0; i < 3; ++i) formats[i].setFont(TBenchAttributes::FontOf(styles[i]));
  Document.setDefaultFont(TBenchAttributes::FontOf(0));
  cursor.beginEditBlock();
  bool first = true;
  for (const TParagraphText &p : Paragraphs) {
    if (!first) cursor.insertBlock();
    first = false;
    for (int i = 0; i < 5; ++i)
      cursor.insertText(p.Runs[i], formats[kRunStyles[i] == fsBold     ? 1
                                           : kRunStyles[i] == fsItalic ? 2
                                                                       : 0]);
  }
  cursor.endEditBlock();
}

// Measures of the fonts exist before any heap is counted.
void WarmUp() {
  EnsureApplication();
  for (int style : {0, fsBold, fsItalic}) {
    const QChar a('a');
    TBenchTextor::Attributes(style)->MeasureText(&a, 1);
  }
}

void BM_TextorLayout(benchmark::State &State) {
  WarmUp();
  const auto &text = Text(kParagraphs);
  const size_t before = HeapBytes();
  auto textor = std::make_unique<TBenchTextor>();
  Fill(*textor, text);
  const size_t after = HeapBytes();
  for (auto _ : State) {
    textor->Invalidate();
    benchmark::DoNotOptimize(textor->ContentHeight());
  }
  State.counters["heap_bytes"] = double(after - before);
  State.counters["rows"] = double(textor->ContentHeight() / textor->FirstRow()->Height());
}
BENCHMARK(BM_TextorLayout)->Unit(benchmark::kMillisecond);

void BM_QTextDocumentLayout(benchmark::State &State) {
  WarmUp();
  const auto &text = Text(kParagraphs);
  const size_t before = HeapBytes();
  auto document = std::make_unique<QTextDocument>();
  document->setUndoRedoEnabled(false);
  document->setDocumentMargin(0);
  document->setTextWidth(kWrapWidth);
  Fill(*document, text);
  benchmark::DoNotOptimize(document->size());
  const size_t after = HeapBytes();
  for (auto _ : State) {
    document->markContentsDirty(0, document->characterCount());
    benchmark::DoNotOptimize(document->size());
  }
  State.counters["heap_bytes"] = double(after - before);
  State.counters["rows"] = double(document->documentLayout()->documentSize().height() /
                                  QFontMetrics(TBenchAttributes::FontOf(0)).lineSpacing());
}
BENCHMARK(BM_QTextDocumentLayout)->Unit(benchmark::kMillisecond);

// One character typed (and, on the next round, erased again) in the middle paragraph, then
// the incremental layout and the painting of an 800 × 600 view around it.
void BM_TextorKeystroke(benchmark::State &State) {
  WarmUp();
  const int count = int(State.range(0));
  TBenchTextor textor;
  Fill(textor, Text(count));
  TSheetSettings settings(nullptr);
  TSheetCanvas canvas(settings);
  TParagraph *paragraph = textor.ParagraphAt(count / 2);
  const int offset = paragraph->Length() / 2;
  const QRect view(0, std::max(0, paragraph->Top() - 300), 800, 600);
  bool typed = false;
  const QString key = QStringLiteral("x");
  for (auto _ : State) {
    TTextPosition at;
    textor.PositionOf(paragraph->Index(), offset, at);
    if (!typed) {
      textor.InsertText(at, key);
    } else {
      TTextPosition next = at;
      textor.NextPosition(next);
      textor.DeleteRange({at, next});
    }
    typed = !typed;
    canvas.BeginPaint(view);
    textor.PaintBackgrounds(canvas, true);
    textor.Paint(canvas, true, 0, nullptr);
    benchmark::DoNotOptimize(canvas.EndPaint());
  }
}
BENCHMARK(BM_TextorKeystroke)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvina::bench
