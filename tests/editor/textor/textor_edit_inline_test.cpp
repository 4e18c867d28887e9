// SPDX-License-Identifier: MIT
// Editing around inline elements: selecting them by mouse, entering them by keys, copying.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <optional>

#include "editor/textor/textor_element_portion.h"
#include "editor/sheet/visual_element.h"
#include "textor_edit_fixture.h"

namespace corvina::test {
namespace {

// A box of a fixed size that records how it was given the focus.
class TElement_InlineBox : public TVisualElement {
  CORVINA_ELEMENT(TElement_InlineBox)
 public:
  explicit TElement_InlineBox(const TElementInit &Init) : TVisualElement(Init) {}

  void CollectText(QString &Text) override { Text += "[box]"; }
  void TakeFocus(bool, bool Forward, const QString &, TVisualElement *,
                 std::optional<QPoint>) override {
    FocusedForward = Forward;
  }

  std::optional<bool> FocusedForward;
};

CORVINA_DEFINE_ELEMENT(TElement_InlineBox, TVisualElement)

class TextorInline : public TextorEditTest {
 public:
  // "ab", a box of Width, "cd"; the caret at Caret.
  TElement_InlineBox *Setup(int Width, int Caret, bool Focusable = false) {
    Set("abcd");
    auto *box = new TElement_InlineBox(TElementInit{&scheme, 0});
    box->SetBounds(0, 0, Width, 20, 4);
    if (Focusable) box->SetOptions(voFocusable);
    TTextPosition at;
    element->Textor.PositionOf(0, 2, at);
    I().SetPendingSelection({0, Caret}, {0, Caret});
    element->Textor.InsertElement(at, box);
    I().EnterElement = &EnterInlineElement;
    return box;
  }
  // The left edge of the box's slot and the middle of the row, in content coordinates.
  QPoint SlotStart() {
    TTextPosition at;
    element->Textor.PositionOf(0, 2, at);
    TRow *row = element->Textor.RowOfPosition(at, true);
    return QPoint(element->Textor.CaretRect(row, at, 0).left(), (row->Top() + row->Bottom()) / 2);
  }
  TTextPair Pair(const TTextPosition &Position) {
    TTextPair pair;
    element->Textor.PairOf(Position, pair.Paragraph, pair.Offset);
    return pair;
  }
  TTextPairRange Selection() {
    const TTextRange range = I().GetSelection();
    return {Pair(range.Start), Pair(range.End)};
  }
};

TEST_F(TextorInline, DoubleClickSelectsExactlyTheElement) {
  Setup(60, 0);
  const QPoint slot = SlotStart();
  I().MouseDown(slot + QPoint(15, 0), true, false, false, true);
  EXPECT_EQ(Selection(), (TTextPairRange{{0, 2}, {0, 3}}));
  I().MouseDown(slot + QPoint(50, 0), true, false, false, true);
  EXPECT_EQ(Selection(), (TTextPairRange{{0, 2}, {0, 3}}));
}

// Dragging rightwards from the text before it, a wide element joins the selection 40 pixels
// into it, a narrow one at its middle.
TEST_F(TextorInline, DraggingJoinsAWideElementFortyPixelsIn) {
  const struct {
    int Width;
    int Outside;  // pixels into the slot that do not select the element yet
    int Inside;   // pixels into the slot that do
  } cases[] = {{200, 38, 43}, {60, 28, 33}};
  for (const auto &c : cases) {
    Setup(c.Width, 0);
    const QPoint slot = SlotStart();
    I().MouseDown(QPoint(0, slot.y()), true, false, false, false);
    I().MouseMove(slot + QPoint(c.Outside, 0));
    EXPECT_EQ(Selection(), (TTextPairRange{{0, 0}, {0, 2}})) << c.Width;
    I().MouseMove(slot + QPoint(c.Inside, 0));
    EXPECT_EQ(Selection(), (TTextPairRange{{0, 0}, {0, 3}})) << c.Width;
    I().MouseUp(slot, true);
  }
}

TEST_F(TextorInline, ArrowsEnterAFocusableElement) {
  TElement_InlineBox *box = Setup(60, 3, true);
  EXPECT_TRUE(KeyConsumed(Qt::Key_Left));
  ASSERT_TRUE(box->FocusedForward.has_value());
  EXPECT_FALSE(*box->FocusedForward);
  EXPECT_EQ(Pair(I().Caret), (TTextPair{0, 3}));
  box->FocusedForward.reset();
  // With Shift the selection goes over it instead.
  EXPECT_TRUE(KeyConsumed(Qt::Key_Left, Qt::ShiftModifier));
  EXPECT_FALSE(box->FocusedForward.has_value());
  EXPECT_EQ(Selection(), (TTextPairRange{{0, 2}, {0, 3}}));
  // From before it, Right enters it from the left.
  I().SetCaret(I().GetSelection().Start);
  EXPECT_TRUE(KeyConsumed(Qt::Key_Right));
  ASSERT_TRUE(box->FocusedForward.has_value());
  EXPECT_TRUE(*box->FocusedForward);
}

TEST_F(TextorInline, ArrowsStepOverAnElementThatTakesNoFocus) {
  TElement_InlineBox *box = Setup(60, 3);
  Key(Qt::Key_Left);
  EXPECT_FALSE(box->FocusedForward.has_value());
  EXPECT_EQ(Pair(I().Caret), (TTextPair{0, 2}));
  Key(Qt::Key_Right);
  EXPECT_EQ(Pair(I().Caret), (TTextPair{0, 3}));
}

TEST_F(TextorInline, CopyingAsTextGivesTheElementsText) {
  Setup(60, 0);
  I().SelectAll();
  element->CopyText();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab[box]cd");
  // The text's own plain text leaves elements out.
  EXPECT_EQ(I().SelectedText(), "abcd");
}

}  // namespace
}  // namespace corvina::test
