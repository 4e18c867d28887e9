// SPDX-License-Identifier: MIT
// The sheet window in a real X server: typing, Enter in each kind of text, selecting, the
// clipboard, undo, a drop-down list, the context menu and the wheel, driven by real input
// events; screenshots at each text size.
#include <gtest/gtest.h>

#include <QApplication>

#include "editor/canvas/beep.h"
#include "editor/elements/simple_elements.h"
#include "editor/elements/textor_element.h"
#include "editor/elements/textor_element_check.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/textor/textor_interactive.h"
#include "editor/window/drop_down_control.h"
#include "editor/window/sheet_form.h"
#include "foundation/undo_redo.h"
#include "model/palette.h"
#include "visual_test_kinds.h"
#include "xvfb_harness.h"

namespace corvina {

namespace {

// The child process runs the window; the parent starts the X server and the child.
const char kChildVariable[] = "CORVINA_XVFB_CHILD";

}  // namespace

class TElement_XvfbMemo : public TTextorElement {
  CORVINA_ELEMENT(TElement_XvfbMemo)
 public:
  explicit TElement_XvfbMemo(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfRich | ttfContainerFrame | ttfNoTextWidthLimit);
  }
  void CollectChildKinds(TElementClassList &List) override {
    List.push_back(&TCheckBoxField::StaticClass());
  }
};

// A field that offers three values in a drop-down list.
class TElement_XvfbChoice : public TTextorElement {
  CORVINA_ELEMENT(TElement_XvfbChoice)
 public:
  explicit TElement_XvfbChoice(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfFieldFrame | ttfNoTextWidthLimit);
    SetOptions(Options() | voDropDown);
  }
  void FillDropDown(TDropDownList &List) override {
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
      TDropDownItem *item = List.RootItem().AddItem(QString::fromLatin1(name));
      item->AlternativeText = QString::fromLatin1(name);
      item->Hint = QStringLiteral("The value %1").arg(QString::fromLatin1(name));
    }
    TTextorElement::FillDropDown(List);
  }
};

// A single-line field that is in its editing state while the user changes it.
class TElement_XvfbLine : public TTextorElement {
  CORVINA_ELEMENT(TElement_XvfbLine)
 public:
  explicit TElement_XvfbLine(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses & ~tifLineFeeds);
    SetTextFlags(ttfFieldFrame | ttfEditingState | ttfNoTextWidthLimit);
  }
};

CORVINA_DEFINE_ELEMENT(TElement_XvfbMemo, TTextorElement)
CORVINA_DEFINE_ELEMENT(TElement_XvfbChoice, TTextorElement)
CORVINA_DEFINE_ELEMENT(TElement_XvfbLine, TTextorElement)

namespace {

using xvfb::Settle;
using xvfb::WaitFor;
using xvfb::XDo;

class DISABLED_SheetFormInX : public SheetFixture {
 protected:
  void SetUp() override {
    if (!xvfb::InChild(kChildVariable))
      GTEST_SKIP() << "runs inside the X server that SheetFormXvfb starts";
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    doc = Top<TElement_TestPanel>();
    memo = Child<TElement_XvfbMemo>(doc, QRect(10, 10, 400, 60));
    memo->SetText(QStringLiteral("Hello world"));
    check = Child<TCheckBoxField>(doc, QRect(10, 90, 200, 20));
    choice = Child<TElement_XvfbChoice>(doc, QRect(10, 130, 200, 24));
    choice->SetText(QStringLiteral("Alpha"));
    for (int i = 0; i < 60; ++i)
      Child<TElement_XvfbMemo>(doc, QRect(10, 180 + i * 40, 300, 30))
          ->SetText(QStringLiteral("Paragraph %1 below the fields").arg(i + 1));
    doc->SetBounds(QRect(0, 0, 600, 180 + 60 * 40 + 20), 0);
    Show(doc);
    // A check box standing inline at the end of the rich text.
    TElementPaletteItem box(nullptr, 0, &TCheckBoxField::StaticClass(), 0, 0, -1, 0);
    inlineBox = dynamic_cast<TCheckBoxField *>(memo->InsertNewElement(&box, nullptr));
    ASSERT_NE(inlineBox, nullptr);
    ASSERT_TRUE(memo->HasInlineElements());
    base = memo->Text();
    form.setWindowTitle(QStringLiteral("Sheet"));
    form.Attach(&scheme, &sheet);
    form.setGeometry(20, 20, 520, 360);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return form.isVisible() && form.Box().viewport()->isVisible(); }));
    Settle(300);
    ratio = form.devicePixelRatioF();
    window = QString::number(form.winId());
    XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
  }
  void TearDown() override {
    form.Attach(nullptr, nullptr);
    SetBeepHandler(nullptr);
  }

  // The screen point (device pixels) of a sheet point.
  QPoint Screen(QPoint SheetPoint) {
    const QPoint logical = form.Box().viewport()->mapToGlobal(SheetPoint - form.Box().ScrollPos());
    return (QPointF(logical) * ratio).toPoint();
  }
  void Click(QPoint SheetPoint) { xvfb::ClickAt(Screen(SheetPoint)); }
  void Keys(const QStringList &Keys, int Delay = 40) { xvfb::Keys(Keys, Delay); }
  // Each character as the key of its keysym ("xdotool type" now and then drops a letter
  // it has to look up in the layout while the window is busy).
  void Type(const QString &Text) {
    QStringList keys;
    for (const QChar c : Text) {
      if (c == u' ')
        keys << QStringLiteral("space");
      else if (c.unicode() < 0x80)
        keys << QString(c);
      else
        keys << QStringLiteral("0x%1").arg(c.unicode(), 0, 16);  // Latin-1 keysyms are codes
    }
    Keys(keys);
  }
  void Screenshot(const QString &Name) { xvfb::Screenshot(form, Name); }

  TSheetForm form;
  TElement_TestPanel *doc = nullptr;
  TElement_XvfbMemo *memo = nullptr;
  TCheckBoxField *check = nullptr;
  TCheckBoxField *inlineBox = nullptr;
  QString base;  // the memo's text with its inline check box
  TElement_XvfbChoice *choice = nullptr;
  double ratio = 1;
  QString window;
};

TEST_F(DISABLED_SheetFormInX, TypesCopiesUndoesChoosesAndScrolls) {
  const QString suffix = ratio > 1.5 ? QStringLiteral("_x2") : QString();
  // Type at the end of the text.
  Click(memo->ToSheet(QPoint(memo->Width() - 6, memo->Height() / 2)));
  ASSERT_TRUE(memo->IsFocused());
  Keys({QStringLiteral("ctrl+End")});
  Type(QStringLiteral(" caf"));
  ASSERT_TRUE(WaitFor([&] { return memo->Text() == base + QStringLiteral(" caf"); }))
      << memo->Text().toStdString();
  // Where the server keeps its first layout, xdotool types a letter of no key through a
  // spare key that it remaps and restores at once; a busy window may look the key up after
  // the restoring and get nothing. A letter lost that way never arrives: type it again.
  for (int attempt = 0; attempt < 3 && memo->Text() != base + QStringLiteral(" café"); ++attempt) {
    Type(QStringLiteral("é"));
    WaitFor([&] { return memo->Text() == base + QStringLiteral(" café"); });
  }
  ASSERT_EQ(memo->Text(), base + QStringLiteral(" café"));
  EXPECT_FALSE(form.Box().CaretRect().isEmpty());
  // Select the word, copy it and paste it at the end.
  Keys({QStringLiteral("shift+Left"), QStringLiteral("shift+Left"), QStringLiteral("shift+Left"),
        QStringLiteral("shift+Left")});
  EXPECT_EQ(memo->Interactive()->SelectedText(), QStringLiteral("café"));
  Keys({QStringLiteral("ctrl+c"), QStringLiteral("ctrl+End"), QStringLiteral("ctrl+v")});
  ASSERT_TRUE(WaitFor([&] { return memo->Text() == base + QStringLiteral(" cafécafé"); }))
      << memo->Text().toStdString();
  Screenshot(QStringLiteral("sheet_form_typed%1.png").arg(suffix));
  // Undo the paste.
  Keys({QStringLiteral("ctrl+z")});
  EXPECT_EQ(memo->Text(), base + QStringLiteral(" café"));
  // The check box inside the text takes the focus from a click and is ticked by Space.
  Click(inlineBox->ToSheet(QPoint(inlineBox->Width() / 2, inlineBox->Height() / 2)));
  ASSERT_TRUE(WaitFor([&] { return inlineBox->IsFocused(); }));
  Keys({QStringLiteral("space")});
  ASSERT_TRUE(WaitFor([&] { return inlineBox->Checked(); }));
  // Choose the second value of the drop-down list with the keyboard.
  Click(choice->ToSheet(QPoint(choice->Width() / 2, choice->Height() / 2)));
  ASSERT_TRUE(choice->IsFocused());
  if (!sheet.DropDown()) Keys({QStringLiteral("Return")});
  ASSERT_TRUE(WaitFor([&] { return form.DropDownControl() != nullptr; }));
  EXPECT_TRUE(form.DropDownControl()->isVisible());
  Keys({QStringLiteral("Down")});
  Settle(400);
  Screenshot(QStringLiteral("sheet_form_list%1.png").arg(suffix));
  Keys({QStringLiteral("Return")});
  ASSERT_TRUE(WaitFor([&] { return form.DropDownControl() == nullptr; }));
  EXPECT_EQ(choice->Text(), QStringLiteral("Beta"));
  // The wheel scrolls the window and the sheet.
  const QPoint over = Screen(QPoint(300, 200));
  XDo({QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y()),
       QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"),
       QStringLiteral("5")});
  ASSERT_TRUE(WaitFor([&] { return form.Box().ScrollPos().y() > 0; }));
  EXPECT_EQ(sheet.ScrollPos(), form.Box().ScrollPos());
  Screenshot(QStringLiteral("sheet_form_scrolled%1.png").arg(suffix));
  // What the document stores.
  EXPECT_EQ(memo->Text(), base + QStringLiteral(" café"));
  EXPECT_TRUE(inlineBox->Checked());
  EXPECT_EQ(choice->Text(), QStringLiteral("Beta"));
  // The window at each text size.
  form.Box().SetScrollPos(QPoint(0, 0));
  for (int size = 0; size < settings.FontSize().Names().size(); ++size) {
    settings.FontSize().SetValue(size);
    Settle(300);
    Screenshot(QStringLiteral("sheet_form_size%1%2.png").arg(size).arg(suffix));
  }
}

TEST_F(DISABLED_SheetFormInX, EnterBreaksParagraphsOnlyWhereTheTextTakesThem) {
  const QString suffix = ratio > 1.5 ? QStringLiteral("_x2") : QString();
  int beeps = 0;
  SetBeepHandler([&] { ++beeps; });
  auto *line = Child<TElement_XvfbLine>(doc, QRect(230, 90, 200, 22));
  line->SetText(QStringLiteral("Single"));
  Settle(100);
  const QString crlf = QStringLiteral("\r\n");
  auto memoReads = [&](const QString &Text) {
    return WaitFor([&] { return memo->Text() == Text; });
  };
  // Two paragraphs typed with Enter at the end of the rich text.
  Click(memo->ToSheet(QPoint(memo->Width() - 6, memo->Height() / 2)));
  ASSERT_TRUE(memo->IsFocused());
  // (Ctrl+End beeps when the click has already put the caret at the end: nothing moved.)
  Keys({QStringLiteral("ctrl+End")});
  beeps = 0;
  Keys({QStringLiteral("Return")});
  ASSERT_TRUE(memoReads(base + crlf)) << memo->Text().toStdString();
  Type(QStringLiteral("First"));
  ASSERT_TRUE(memoReads(base + crlf + QStringLiteral("First"))) << memo->Text().toStdString();
  Keys({QStringLiteral("Return")});
  ASSERT_TRUE(memoReads(base + crlf + QStringLiteral("First") + crlf));
  Type(QStringLiteral("Second"));
  ASSERT_TRUE(memoReads(base + crlf + QStringLiteral("First") + crlf + QStringLiteral("Second")))
      << memo->Text().toStdString();
  EXPECT_EQ(memo->EditTextor().ParagraphCount(), 3);
  Screenshot(QStringLiteral("sheet_form_paragraphs%1.png").arg(suffix));
  // Backspace at the start of the last paragraph joins it to the one before.
  Keys({QStringLiteral("Home"), QStringLiteral("BackSpace")});
  ASSERT_TRUE(memoReads(base + crlf + QStringLiteral("FirstSecond"))) << memo->Text().toStdString();
  EXPECT_EQ(memo->EditTextor().ParagraphCount(), 2);
  EXPECT_EQ(beeps, 0);
  // A single-line field: Enter ends the editing state and never breaks the line; outside
  // that state nothing takes it, and the window beeps.
  Click(line->ToSheet(QPoint(line->Width() - 6, line->Height() / 2)));
  ASSERT_TRUE(line->IsFocused());
  Keys({QStringLiteral("End")});
  beeps = 0;
  Type(QStringLiteral("x"));
  ASSERT_TRUE(WaitFor([&] { return line->Text() == QStringLiteral("Singlex"); }))
      << line->Text().toStdString();
  EXPECT_TRUE(line->State() & vsEditing);
  Keys({QStringLiteral("Return")});
  EXPECT_FALSE(line->State() & vsEditing);
  EXPECT_EQ(line->Text(), QStringLiteral("Singlex"));
  EXPECT_EQ(beeps, 0);
  Keys({QStringLiteral("Return")});
  ASSERT_TRUE(WaitFor([&] { return beeps == 1; })) << beeps;
  EXPECT_EQ(line->Text(), QStringLiteral("Singlex"));
  EXPECT_EQ(line->EditTextor().ParagraphCount(), 1);
  // Typing into a read-only text beeps once a letter and changes nothing.
  Click(memo->ToSheet(QPoint(6, memo->Height() / 2)));
  ASSERT_TRUE(memo->IsFocused());
  sheet.SetReadOnly(true);
  Type(QStringLiteral("abc"));
  ASSERT_TRUE(WaitFor([&] { return beeps == 4; })) << beeps;
  EXPECT_EQ(memo->Text(), base + crlf + QStringLiteral("FirstSecond"));
  sheet.SetReadOnly(false);
  // The context menu over an open list: the sheet stays active and the list open behind it.
  Click(choice->ToSheet(QPoint(choice->Width() / 2, choice->Height() / 2)));
  ASSERT_TRUE(choice->IsFocused());
  if (!sheet.DropDown()) Keys({QStringLiteral("Return")});
  ASSERT_TRUE(WaitFor([&] { return form.DropDownControl() != nullptr; }));
  Keys({QStringLiteral("Menu")});
  ASSERT_TRUE(WaitFor([&] { return form.pmEdit->isVisible(); }));
  Settle(300);
  EXPECT_TRUE(sheet.Active());
  ASSERT_NE(form.DropDownControl(), nullptr);
  EXPECT_TRUE(form.DropDownControl()->isVisible());
  Screenshot(QStringLiteral("sheet_form_menu%1.png").arg(suffix));
  Keys({QStringLiteral("Escape")});
  ASSERT_TRUE(WaitFor([&] { return !form.pmEdit->isVisible(); }));
  EXPECT_TRUE(sheet.Active());
  ASSERT_NE(form.DropDownControl(), nullptr);
  // Down and Enter at once: the list closes before the hint of the new row is due.
  Keys({QStringLiteral("Down"), QStringLiteral("Return")}, 0);
  ASSERT_TRUE(WaitFor([&] { return form.DropDownControl() == nullptr; }));
  Settle(200);
  EXPECT_EQ(choice->Text(), QStringLiteral("Beta"));
  EXPECT_EQ(beeps, 4);
  // What the document stores, and how it looks at each text size.
  EXPECT_EQ(memo->Text(), base + crlf + QStringLiteral("FirstSecond"));
  EXPECT_EQ(line->Text(), QStringLiteral("Singlex"));
  for (int size = 0; size < settings.FontSize().Names().size(); ++size) {
    settings.FontSize().SetValue(size);
    Settle(300);
    Screenshot(QStringLiteral("sheet_form_enter_size%1%2.png").arg(size).arg(suffix));
  }
}

// Starts Xvfb on a free display and runs the window tests above in it, at the scale factors
// 1 and 2.
TEST(SheetFormXvfb, RealWindowUnderRealInput) {
  // A layout with the accented letters on keys of their own: xdotool then types them without
  // remapping a spare key for each letter, which a busy window may read after the remapping
  // is undone.
  xvfb::RunInXvfb(
      {kChildVariable, QStringLiteral("DISABLED_SheetFormInX.*"), 90, QStringLiteral("fr")});
}

}  // namespace
}  // namespace corvina
