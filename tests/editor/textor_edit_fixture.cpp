// SPDX-License-Identifier: MIT
// The text element stand-in and the fixture of the editing tests.
#include "textor_edit_fixture.h"

#include "foundation/knot.h"

namespace corvina::test {

CORVINA_DEFINE_ELEMENT(TElement_EditTest, TElement)

TElement_EditTest::TElement_EditTest(const TElementInit &Init) : TElement(Init) {
  // Once the text is laid out, the pending selection is applied and the caret row updated; while
  // unfocused there is no Interactive and nothing to do.
  Textor.AfterLayout = [this] {
    if (!Interactive) return;
    Interactive->ApplyPendingSelection();
    Interactive->UpdateCaretRow();
  };
}

// Unfocusing first removes the notify handler, which is registered with this.
TElement_EditTest::~TElement_EditTest() { Unfocus(); }

void TElement_EditTest::Focus() {
  Interactive = std::make_unique<TSchemeTextorInteractive>(&Textor);
  // tioMultiLine follows Textor.LineBreaks at the moment of focusing; a later change of LineBreaks
  // does not reach these options.
  Interactive->Options = tioRowEndZone | tioLinkOnDoubleClick | tioLinkOnCtrlEnter | tioTyping |
                         (Textor.LineBreaks ? tioMultiLine : 0);
  // ReadOnly is read at each call, so a test may toggle it while focused.
  Interactive->CanEdit = [this] { return !ReadOnly; };
  Interactive->AddNotifyHandler(&NotifyThunk<TElement_EditTest, &TElement_EditTest::OnNotify>,
                                this);
}

// Unfocusing when not focused does nothing; otherwise it removes the handler with the same thunk
// and pointer that Focus registered.
void TElement_EditTest::Unfocus() {
  if (!Interactive) return;
  Interactive->RemoveNotifyHandler(&NotifyThunk<TElement_EditTest, &TElement_EditTest::OnNotify>,
                                   this);
  Interactive.reset();
}

// Every notification from the interactive is passed on unchanged to InteractiveNotified.
void TElement_EditTest::OnNotify(TItfObject *, int Kind, intptr_t P1, intptr_t P2) {
  InteractiveNotified(Kind, P1, P2);
}

// An inline element is read as the literal text "<name>". Position moves to the end of that text
// so that reading continues after it.
bool TElement_EditTest::ReadInlineElement(TSchemeLoader &, TKnot &Item, TTextPosition &Position) {
  Item.MarkRead();
  Position = Textor.InsertText(Position, "<" + Item.Name() + ">").End;
  return true;
}

// The fixed starting value of the fake clock.
qint64 TextorEditTest::s_now = 1'000'000;

TextorEditTest::TextorEditTest() {
  scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
  scheme.SetMessages(&log);
  // Edit operations read time through this clock while the fixture lives; the destructor points it
  // back at a clock that always returns 0.
  TTextorEditOperation::Clock = &TextorEditTest::Now;
  element.reset(TElement::New<TElement_EditTest>(&scheme, nullptr, nullptr));
  element->Focus();
}

TextorEditTest::~TextorEditTest() {
  // The element goes before the clock is reset.
  element.reset();
  TTextorEditOperation::Clock = [] { return qint64(0); };
}

// "|" marks the caret and "^" the anchor; the other characters form the text. For example,
// "ab^cd|" gives the text "abcd" with the anchor at 2 and the caret at 4. Without "|" the caret is
// at 0, and without "^" the selection is collapsed on the caret.
void TextorEditTest::Set(const QString &Marked) {
  QString text;
  int caret = -1, anchor = -1;
  for (const QChar c : Marked) {
    if (c == '|')
      caret = int(text.size());
    else if (c == '^')
      anchor = int(text.size());
    else
      text += c;
  }
  // The old pending selection is dropped before SetText, whose layout runs AfterLayout and would
  // otherwise apply it.
  I().SetPendingSelection({}, {});
  element->Textor.SetText(text);
  // Offsets in the flat text to positions: "\n" ends a paragraph.
  auto positionAt = [&](int flat) {
    int paragraph = 0, offset = 0;
    for (int i = 0; i < flat; ++i) {
      if (text[i] == '\n') {
        ++paragraph;
        offset = 0;
      } else {
        ++offset;
      }
    }
    TTextPosition position;
    EXPECT_TRUE(element->Textor.PositionOf(paragraph, offset, position)) << Marked.toStdString();
    return position;
  };
  const TTextPosition active = positionAt(caret < 0 ? 0 : caret);
  const TTextPosition start = anchor < 0 ? active : positionAt(anchor);
  I().Select({start, active}, false);
  // Clearing the history keeps the setup out of the undo steps.
  History().Clear();
}

// Writes the text back in Set's notation, one "\n" between paragraphs, so a test can compare it
// with a marked string.
QString TextorEditTest::State() {
  TTextor &textor = element->Textor;
  int activeParagraph, activeOffset, anchorParagraph, anchorOffset;
  textor.PairOf(I().Active, activeParagraph, activeOffset);
  textor.PairOf(I().Anchor, anchorParagraph, anchorOffset);
  QString state;
  int index = 0;
  for (TParagraph *p = textor.FirstParagraph; p; p = p->Next, ++index) {
    if (p != textor.FirstParagraph) state += '\n';
    QString text = textor.GetRangeText({p->Start(), p->End()});
    // When both marks lie in one paragraph with the anchor after the caret, the anchor goes in
    // first, so that inserting the caret before it does not shift it. The other order needs no
    // care, since the caret is then inserted at the higher offset.
    if (index == activeParagraph && index == anchorParagraph && anchorOffset > activeOffset) {
      text.insert(anchorOffset, '^');
      text.insert(activeOffset, '|');
    } else {
      if (index == activeParagraph) text.insert(activeOffset, '|');
      // A collapsed selection shows only the caret.
      if (index == anchorParagraph && !(I().Anchor == I().Active))
        text.insert(anchorOffset, QLatin1Char(0x5E));
    }
    state += text;
  }
  return state;
}

QString TextorEditTest::Text() {
  // CR LF is turned into "\n" so that expectations match Set's notation.
  return element->Textor.GetText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void TextorEditTest::Key(int KeyCode, Qt::KeyboardModifiers Modifiers) {
  I().KeyDown(KeyCode, Modifiers);
}

bool TextorEditTest::KeyConsumed(int KeyCode, Qt::KeyboardModifiers Modifiers) {
  I().KeyDown(KeyCode, Modifiers);
  return KeyCode == 0;
}

bool TextorEditTest::Type(QChar Char, Qt::KeyboardModifiers Modifiers) {
  int key = Char.unicode();
  I().KeyDown(key, Modifiers);
  if (key == 0) return true;
  I().KeyPress(Char);
  return Char.isNull();
}

void TextorEditTest::TypeText(const QString &Text) {
  // Each character is typed through Type, one after another.
  for (const QChar c : Text) Type(c);
}

int TextorEditTest::UndoSteps() {
  int steps = 0;
  // Counts the undo steps from the next undo back through Previous; an empty history gives 0.
  for (TNode *n = History().NextUndo(); n; n = n->Previous()) ++steps;
  return steps;
}

}  // namespace corvina::test
