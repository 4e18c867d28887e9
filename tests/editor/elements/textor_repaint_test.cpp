// SPDX-License-Identifier: MIT
// Tests of what a text element asks the window to repaint: a picture kept up to date from
// the repaint notifications alone must match a fresh painting after every kind of edit.
#include <gtest/gtest.h>

#include <QPainter>

#include "editor/elements/textor_element.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/undo_redo.h"
#include "visual_test_kinds.h"

namespace corvina {

class TElement_RepaintText : public TTextorElement {
  CORVINA_ELEMENT(TElement_RepaintText)
 public:
  explicit TElement_RepaintText(const TElementInit &Init) : TTextorElement(Init) {
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_RepaintText, TTextorElement)

namespace {

// A window's view of the sheet: painted whole once, then only where the sheet asks.
class TextRepaint : public SheetFixture {
 protected:
  void SetUp() override {
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    doc = Top<TElement_TestPanel>();
    doc->Padding = QMargins(8, 8, 8, 8);
    text = TElement::New<TElement_RepaintText>(&scheme, doc, nullptr);
    text->SetBounds(8, 8, 0, 0, 3);
    text->SetText(
        QStringLiteral("The first paragraph\nThe second paragraph of the text\n"
                       "A third one\nThe fourth\nAnd the last paragraph"));
    text->SetVisualParent(doc);
    box = Child<TElement_TestBox>(doc, QRect(8, 200, 60, 20));
    Show(doc);
    text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    screen = sheet.PaintToImage(kView, vpNoCaret);
    repaints.clear();
  }

  // Paints what the sheet asked for into the kept picture; the rectangles asked for.
  QRect Apply() {
    QRect asked;
    QPainter painter(&screen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &r : repaints) {
      const QRect area = (r.isNull() ? kView : r).intersected(kView);
      asked |= r.isNull() ? kView : r;
      if (!area.isEmpty()) painter.drawImage(area.topLeft(), sheet.PaintToImage(area, vpNoCaret));
    }
    repaints.clear();
    return asked;
  }
  void ExpectUpToDate(const char *After) {
    Apply();
    EXPECT_EQ(screen, sheet.PaintToImage(kView, vpNoCaret)) << "after " << After;
  }
  void Caret(int Paragraph, int Offset) {
    TTextPosition at;
    ASSERT_TRUE(text->Textor().PositionOf(Paragraph, Offset, at));
    text->Interactive()->SetCaret(at);
  }
  void Type(const QString &Keys) {
    for (const QChar c : Keys) sheet.KeyPress(c);
  }
  void Key(int Code, Qt::KeyboardModifiers Shift = Qt::NoModifier) {
    int key = Code;
    sheet.KeyDown(key, Shift);
  }
  int RowHeight() { return text->Textor().FirstRow()->Height(); }

  static constexpr QRect kView{0, 0, 420, 260};
  TElement_TestPanel *doc = nullptr;
  TElement_RepaintText *text = nullptr;
  TElement_TestBox *box = nullptr;
  QImage screen;
};

// In a paragraph narrower than the widest: a keystroke that widens the text widens the
// panel too, whose frame then moves (the next test keeps that picture right).
TEST_F(TextRepaint, AKeystrokeRepaintsItsRowOnly) {
  Caret(3, 4);
  Apply();
  Type(QStringLiteral("x"));
  const QRect asked = Apply();
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_LE(asked.height(), RowHeight());
  const QRect row = text->ToSheet(QRect(0, 0, text->Width(), text->Height()));
  EXPECT_TRUE(row.contains(asked));
  EXPECT_FALSE(asked.intersects(box->ToSheet(QRect(0, 0, 60, 20))));
  Key(Qt::Key_Backspace);
  EXPECT_LE(Apply().height(), RowHeight());
  EXPECT_EQ(screen, sheet.PaintToImage(kView, vpNoCaret));
}

TEST_F(TextRepaint, ThePictureStaysRightThroughEveryKindOfEdit) {
  Caret(1, 4);
  Type(QStringLiteral("new "));
  ExpectUpToDate("typing");
  text->ReplaceSelection(QStringLiteral("\r\n"));
  ExpectUpToDate("a paragraph break");
  Key(Qt::Key_Backspace);
  ExpectUpToDate("joining the paragraphs again");
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  ExpectUpToDate("selecting across paragraphs");
  Type(QStringLiteral("y"));
  ExpectUpToDate("replacing the selection");
  Type(QStringLiteral(" a word long enough to make this paragraph the widest of them all"));
  ExpectUpToDate("widening the text");
  sheet.BeginUpdate();
  scheme.UndoRedo()->Undo();
  scheme.UndoRedo()->Undo();
  sheet.EndUpdate();
  ExpectUpToDate("undoing");
  Caret(0, 0);
  Key(Qt::Key_End, Qt::ShiftModifier);
  ExpectUpToDate("selecting a row");
  Caret(4, 2);
  ExpectUpToDate("dropping the selection");
  text->SetText(QStringLiteral("Short"));
  ExpectUpToDate("a new text");
  SavePng(screen, QStringLiteral("textor_repaint_kept.png"));
}

// Rows that move because a paragraph above changed are repainted where they were and where
// they are, also when the selection stands in them.
TEST_F(TextRepaint, MovedRowsAndTheSelectionInThemAreRepainted) {
  Caret(3, 0);
  Key(Qt::Key_End, Qt::ShiftModifier);
  ExpectUpToDate("selecting in the fourth paragraph");
  TTextPosition start;
  ASSERT_TRUE(text->Textor().PositionOf(0, 0, start));
  text->Textor().SplitParagraph(start);
  ExpectUpToDate("a paragraph break above the selection");
  Caret(0, 0);
  ExpectUpToDate("dropping the moved selection");
  ASSERT_TRUE(text->Textor().PositionOf(0, 0, start));
  TTextPosition next = start;
  text->Textor().NextPosition(next);
  text->Textor().DeleteRange({start, next});
  ExpectUpToDate("joining above");
}

}  // namespace
}  // namespace corvina
