// SPDX-License-Identifier: MIT
// Editing a long text: the cost of a keystroke must not grow with the length of the text.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "editor/textor/textor.h"
#include "editor/textor/textor_edit_host.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/undo_redo.h"
#include "model/element.h"
#include "model/scheme.h"

namespace corvina {
namespace {

// An element that serves as its own edit host: EditElement, EditTextor and EditInteractive hand
// the interactive layer this element, its Textor and its Interactive, so keystrokes go through the
// same path the editor uses.
class TElement_BenchText : public TElement, public TTextorEditHost {
  CORVINA_ELEMENT(TElement_BenchText)
 public:
  class TBenchTextor : public TTextor {
   public:
    TElement_BenchText *Owner = nullptr;
    bool AcceptsLineBreaks() override { return true; }
    // After each base layout, the interactive layer applies any pending selection and moves the
    // caret row to the new rows. The null check matters because Interactive is only created in the
    // constructor body, after Textor exists.
    void Layout() override {
      TTextor::Layout();
      if (Owner->Interactive) {
        Owner->Interactive->ApplyPendingSelection();
        Owner->Interactive->UpdateCaretRow();
      }
    }
  };

  explicit TElement_BenchText(const TElementInit &Init) : TElement(Init) {
    Textor.Owner = this;
    Interactive = std::make_unique<TSchemeTextorInteractive>(&Textor);
    Interactive->AddNotifyHandler(&NotifyThunk<TElement_BenchText, &TElement_BenchText::OnNotify>,
                                  this);
  }
  // Interactive was built over &Textor and is released explicitly here, before the member
  // destructors run.
  ~TElement_BenchText() override { Interactive.reset(); }

  TElement *EditElement() override { return this; }
  TTextor &EditTextor() override { return Textor; }
  TSchemeTextorInteractive *EditInteractive() override { return Interactive.get(); }

  TBenchTextor Textor;
  std::unique_ptr<TSchemeTextorInteractive> Interactive;

 private:
  // Passes every notification from the interactive layer on to the host's InteractiveNotified.
  void OnNotify(TItfObject *, int Kind, intptr_t P1, intptr_t P2) {
    InteractiveNotified(Kind, P1, P2);
  }
};

CORVINA_DEFINE_ELEMENT(TElement_BenchText, TElement)

QGuiApplication &App() {
  static int argc = 1;
  static char name[] = "textor_edit_bench";
  static char *argv[] = {name, nullptr};
  // The platform is forced to offscreen before the static application is created on the first
  // call; later calls get the same application back.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

// Types a word and deletes it again with Backspace in the middle of a text of N paragraphs,
// recording undo steps as the user would.
void BM_TypeAndBackspaceInLongText(benchmark::State &State) {
  App();
  TScheme scheme;
  scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
  std::unique_ptr<TElement_BenchText> element(
      TElement::New<TElement_BenchText>(&scheme, nullptr, nullptr));
  QString text;
  const int paragraphs = int(State.range(0));
  for (int i = 0; i < paragraphs; ++i) {
    if (i) text += QStringLiteral("\r\n");
    text += QStringLiteral("Paragraph %1 of a long text, with a few words in it.").arg(i);
  }
  // The pending selection is set before SetText so that the Layout override has one to apply after
  // the text is laid out.
  element->Interactive->SetPendingSelection({}, {});
  element->Textor.SetText(text);
  TTextPosition middle;
  // The caret goes to offset 10 of the middle paragraph, paragraph 50000 of 100000.
  element->Textor.PositionOf(paragraphs / 2, 10, middle);
  element->Interactive->SetCaret(middle);
  // Each round types "word " and then erases it with five Backspaces, so the text keeps the same
  // length from round to round.
  for (auto _ : State) {
    for (const QChar c : QStringLiteral("word ")) {
      QChar typed = c;
      element->Interactive->KeyPress(typed);
    }
    for (int i = 0; i < 5; ++i) {
      int key = Qt::Key_Backspace;
      element->Interactive->KeyDown(key, Qt::NoModifier);
    }
  }
  // Ten keystrokes per round: five letters and five Backspaces.
  State.SetItemsProcessed(State.iterations() * 10);
  element.reset();
}
// Text lengths from 100 to 100,000 paragraphs, so the timings show whether a keystroke costs more
// in a longer text.
BENCHMARK(BM_TypeAndBackspaceInLongText)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace corvina
