// SPDX-License-Identifier: MIT
// The Textor against QTextDocument on one text: full layout of 100,000 wrapped paragraphs,
// the memory of the laid-out text, and one keystroke in a sheet window with its layout and
// the painting of what it invalidated.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <map>
#include <memory>
#include <random>

#include "bench_application.h"
#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/canvas/text_measure.h"
#include "editor/editor_hooks.h"
#include "editor/elements/textor_element.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/text_attributes.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_interactive.h"
#include "editor/textor/textor_pool.h"
#include "editor/window/sheet_form.h"
#include "foundation/undo_redo.h"
#include "model/scheme.h"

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

// The text of the keystroke benchmark in a sheet window: the paragraphs above as plain
// text, one paragraph to a row, wrapped at the window's width.
class TElement_KeystrokeText : public TTextorElement {
  CORVINA_ELEMENT(TElement_KeystrokeText)
 public:
  explicit TElement_KeystrokeText(const TElementInit &Init) : TTextorElement(Init) {
    SetTextFlags(ttfRich);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_KeystrokeText, TTextorElement)

// A sheet window of 800 x 600 over one text of Count paragraphs, the caret in the middle of
// the middle paragraph and in the middle of the view. It counts what the sheet asks the
// window to repaint.
struct TKeystrokeWindow {
  explicit TKeystrokeWindow(int Count) {
    InstallEditorHooks();
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    doc = TElement::New<TPanelElement>(&scheme, nullptr, nullptr);
    text = TElement::New<TElement_KeystrokeText>(&scheme, doc, nullptr);
    QStringList paragraphs;
    paragraphs.reserve(Count);
    for (const TParagraphText &p : Text(Count))
      paragraphs << p.Runs[0] + p.Runs[1] + p.Runs[2] + p.Runs[3] + p.Runs[4];
    text->SetText(paragraphs.join(u'\n'));
    text->SetVisualParent(doc);
    doc->SetVisualParent(sheet.Root());
    form.Attach(&scheme, &sheet);
    form.resize(800, 600);
    form.show();
    QApplication::processEvents();
    form.resize(800 + 800 - form.Box().ClientSize().width(),
                600 + 600 - form.Box().ClientSize().height());
    QApplication::processEvents();
    form.Box().setFocus();
    text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    TTextor &textor = text->Textor();
    paragraph = textor.ParagraphAt(Count / 2);
    offset = paragraph->Length() / 2;
    TTextPosition at;
    textor.PositionOf(paragraph->Index(), offset, at);
    text->Interactive()->SetCaret(at);
    form.Box().SetScrollPos(QPoint(0, std::max(0, sheet.CaretRect().top() - 300)));
    QApplication::processEvents();
    sheet.AddNotifyHandler(&NotifyThunk<TKeystrokeWindow, &TKeystrokeWindow::OnSheet>, this);
  }
  ~TKeystrokeWindow() {
    sheet.RemoveNotifyHandler(&NotifyThunk<TKeystrokeWindow, &TKeystrokeWindow::OnSheet>, this);
    form.Attach(nullptr, nullptr);
    delete doc;
  }
  // A key pressed and released in the window, as the platform delivers it.
  void Key(int Code, const QString &Typed) {
    QKeyEvent press(QEvent::KeyPress, Code, Qt::NoModifier, Typed);
    QApplication::sendEvent(&form.Box(), &press);
    QKeyEvent release(QEvent::KeyRelease, Code, Qt::NoModifier, Typed);
    QApplication::sendEvent(&form.Box(), &release);
  }
  void OnSheet(TItfObject *, int Kind, intptr_t P1, intptr_t) {
    if (Kind != TSheet::snRepaint) return;
    const QRect view(form.Box().ScrollPos(), form.Box().ClientSize());
    const QRect r = P1 ? reinterpret_cast<const QRect *>(P1)->intersected(view) : view;
    invalidPixels += double(r.width()) * r.height();
  }

  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TScheme scheme;
  TPanelElement *doc = nullptr;
  TElement_KeystrokeText *text = nullptr;
  TParagraph *paragraph = nullptr;
  int offset = 0;
  TSheetForm form;
  double invalidPixels = 0;
};

// Freed before the application ends, as widgets must be.
std::map<int, std::unique_ptr<TKeystrokeWindow>> g_windows;

// One character typed in the middle paragraph (and, on the next round, erased again with
// Backspace) in the sheet window: the edit, the incremental layout and the painting of
// what the window was asked to repaint.
void BM_TextorKeystroke(benchmark::State &State) {
  const int count = int(State.range(0));
  auto &window = g_windows[count];
  if (!window) window = std::make_unique<TKeystrokeWindow>(count);
  TKeystrokeWindow &w = *window;
  w.invalidPixels = 0;
  const int length = w.paragraph->Length();
  bool typed = false;
  for (auto _ : State) {
    if (!typed)
      w.Key(Qt::Key_X, QStringLiteral("x"));
    else
      w.Key(Qt::Key_Backspace, QString());
    typed = !typed;
    QApplication::processEvents();
  }
  if (typed) {
    w.Key(Qt::Key_Backspace, QString());
    QApplication::processEvents();
  }
  if (w.paragraph->Length() != length) State.SkipWithError("the keystrokes did not reach the text");
  State.counters["invalid_px"] =
      benchmark::Counter(w.invalidPixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TextorKeystroke)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvina::bench

int main(int argc, char **argv) {
  return corvina::RunBenchmarksInApplication(argc, argv, [] { corvina::bench::g_windows.clear(); });
}
