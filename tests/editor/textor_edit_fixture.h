// SPDX-License-Identifier: MIT
// A text element for the editing tests: a Textor, its interactive object and the edit host.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>

#include "editor/textor/textor.h"
#include "editor/textor/textor_edit_host.h"
#include "editor/textor/textor_edit_operation.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/undo_redo.h"
#include "model/element.h"
#include "model/element_messages.h"
#include "model/scheme.h"

namespace corvina::test {

class TEditTestTextor : public TTextor {
 public:
  bool LineBreaks = true;
  bool Tabs = false;
  int Width = 0;
  std::function<void()> AfterLayout;

  void Layout() override {
    TTextor::Layout();
    if (AfterLayout) AfterLayout();
  }
  int AvailableWidth() override { return Width; }
  bool AcceptsLineBreaks() override { return LineBreaks; }
  bool AcceptsTabs() override { return Tabs; }
};

// Stands in for the text element: it does what the element does with its interactive object
// (routes its requests to the edits, applies the pending selection after each layout).
class TElement_EditTest : public TElement, public TTextorEditHost {
  CORVINA_ELEMENT(TElement_EditTest)
 public:
  explicit TElement_EditTest(const TElementInit &Init);
  ~TElement_EditTest() override;

  void Focus();
  void Unfocus();

  TElement *EditElement() override { return this; }
  TTextor &EditTextor() override { return Textor; }
  TSchemeTextorInteractive *EditInteractive() override { return Interactive.get(); }
  bool AcceptsTypedInput() override { return TypedInput; }
  bool HoldsRichContent() override { return Rich; }
  void CloseDropDown() override { ++DropDownCloses; }
  // Reads an inline element item as the text "<" kind ">", so that tests see where it went.
  bool ReadInlineElement(TSchemeLoader &Loader, TKnot &Item, TTextPosition &Position) override;

  TEditTestTextor Textor;
  std::unique_ptr<TSchemeTextorInteractive> Interactive;
  bool TypedInput = true;
  bool Rich = false;
  bool ReadOnly = false;
  int DropDownCloses = 0;

 private:
  void OnNotify(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
};

// A scheme with an undo history, one focused test element and a clock the test moves.
class TextorEditTest : public ::testing::Test {
 public:
  TextorEditTest();
  ~TextorEditTest() override;

  // Text with markers: "|" the caret (the active end), "^" the anchor of a selection, "\n"
  // between paragraphs.
  void Set(const QString &Marked);
  QString State();
  QString Text();
  void Key(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
  // Returns whether the key was consumed.
  bool KeyConsumed(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
  bool Type(QChar Char, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
  void TypeText(const QString &Text);
  // Advances the clock of the edit operations.
  void Wait(qint64 Milliseconds) { s_now += Milliseconds; }
  int UndoSteps();
  TUndoRedo &History() { return *scheme.UndoRedo(); }
  TSchemeTextorInteractive &I() { return *element->Interactive; }

  TElementMessages log;
  TScheme scheme;
  std::unique_ptr<TElement_EditTest> element;

  static qint64 s_now;
  static qint64 Now() { return s_now; }
};

}  // namespace corvina::test
