// SPDX-License-Identifier: MIT
// The palette window above a sheet window in a real X server: a click on a button inserts a
// check box into a rich text, Ctrl and a letter run that command and another one (a table);
// screenshots at scales 1 and 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include "editor/elements/table_element.h"
#include "editor/sheet/sheet.h"
#include "editor/window/sheet_form.h"
#include "palette_test_kinds.h"
#include "shell/palette_form.h"
#include "xvfb_harness.h"

namespace corvina {
namespace {

using xvfb::Settle;
using xvfb::WaitFor;

// The palette window settles a little longer after each input than the sheet window.
constexpr int kSettle = 200;

void XDo(const QStringList &Arguments) { xvfb::XDo(Arguments, kSettle); }

// The child process runs the window; the parent starts the X server and the child.
const char kChildVariable[] = "CORVINA_PALETTE_XVFB_CHILD";

template <class T>
int ChildrenOf(TVisualElement *Element) {
  int count = 0;
  for (TVisualElement *c = Element->FirstChild(); c; c = c->NextSibling())
    if (dynamic_cast<T *>(c)) ++count;
  return count;
}
int CheckBoxesIn(TVisualElement *Element) { return ChildrenOf<TCheckBoxField>(Element); }
int TablesIn(TVisualElement *Element) { return ChildrenOf<TElement_Table>(Element); }

}  // namespace

// A rich text that takes tables as well as check boxes: the table's insert command is a
// second command, with its own letter, that changes the document.
class TElement_PaletteTableMemo : public TElement_PaletteMemo {
  CORVINA_ELEMENT(TElement_PaletteTableMemo)
 public:
  using TElement_PaletteMemo::TElement_PaletteMemo;
  void CollectChildKinds(TElementClassList &List) override {
    TElement_PaletteMemo::CollectChildKinds(List);
    List.push_back(&TElement_Table::StaticClass());
  }
};
CORVINA_DEFINE_ELEMENT(TElement_PaletteTableMemo, TElement_PaletteMemo)

namespace {

class DISABLED_PaletteFormInX : public PaletteFixture {
 protected:
  void SetUp() override {
    if (!xvfb::InChild(kChildVariable))
      GTEST_SKIP() << "runs inside the X server that PaletteFormXvfb starts";
    memo = Add<TElement_PaletteTableMemo>(QRect(10, 10, 400, 60));
    memo->SetText(QStringLiteral("Hello world"));
    memo->SetBounds(QRect(10, 10, 400, 60), memo->Descent());
    window.setWindowTitle(QStringLiteral("Palette"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    palette = new TPaletteForm(&window);
    sheetForm = new TSheetForm(&window);
    layout->addWidget(palette);
    layout->addWidget(sheetForm);
    sheetForm->Attach(&scheme, &sheet);
    palette->SetSheet(&sheet);
    palette->WatchKeys(&sheetForm->Box());
    window.setGeometry(20, 20, 560, 320);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return window.isVisible() && palette->isVisible(); }));
    Settle(300);
    ratio = window.devicePixelRatioF();
    XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())});
  }
  void TearDown() override {
    if (!palette) return;
    palette->SetSheet(nullptr);
    sheetForm->Attach(nullptr, nullptr);
  }

  QPoint Screen(QWidget *Widget, QPoint Point) { return xvfb::ScreenPoint(Widget, Point); }
  void ClickAt(QPoint Screen) { xvfb::ClickAt(Screen, kSettle); }
  void ClickSheet(QPoint SheetPoint) {
    ClickAt(Screen(sheetForm->Box().viewport(), SheetPoint - sheetForm->Box().ScrollPos()));
  }
  // Puts the caret at the start of Element's text (the end may hold an inserted box).
  void ClickStartOf(TVisualElement *Element) {
    ClickSheet(Element->ToSheet(QPoint(6, Element->Height() / 2)));
  }
  // The button of the command captioned Caption, or none.
  TPaletteButtonWidget *ButtonOf(const QString &Caption) {
    for (TPalettePanelWidget *panel : palette->PanelWidgets())
      for (TPaletteButtonWidget *button : panel->Buttons)
        if (button->Model().Tune.Caption == Caption) return button;
    return nullptr;
  }
  void Keys(const QStringList &Keys) { xvfb::Keys(Keys, 60, kSettle); }
  void Screenshot(const QString &Name) { xvfb::Screenshot(window, Name); }

  QWidget window;
  TPaletteForm *palette = nullptr;
  TSheetForm *sheetForm = nullptr;
  TElement_PaletteTableMemo *memo = nullptr;
  double ratio = 1;
};

TEST_F(DISABLED_PaletteFormInX, ButtonsAndLettersRunCommandsOnTheFocusedElement) {
  const QString suffix = ratio > 1.5 ? QStringLiteral("_x2") : QString();
  const QString base = memo->Text();
  // The rich text offers its insert command.
  ClickStartOf(memo);
  ASSERT_TRUE(WaitFor([&] { return memo->IsFocused() && ButtonOf(QStringLiteral("Boolean")); }));
  TPaletteButtonWidget *insert = ButtonOf(QStringLiteral("Boolean"));
  EXPECT_TRUE(insert->isEnabled());
  EXPECT_FALSE(insert->Model().Letter.isEmpty());
  Settle(200);
  Screenshot(QStringLiteral("palette_form_text%1.png").arg(suffix));
  // A click on the button inserts a check box at the caret; the sheet keeps the keyboard.
  ClickAt(Screen(insert, QPoint(insert->width() / 2, insert->height() / 2)));
  ASSERT_TRUE(WaitFor([&] { return CheckBoxesIn(memo) == 1; })) << memo->Text().toStdString();
  // The text stores the box inline; its characters stay as they were.
  EXPECT_EQ(memo->Text(), base);
  EXPECT_TRUE(memo->HasInlineElements());
  EXPECT_TRUE(sheetForm->Box().hasFocus());
  Settle(500);
  Screenshot(QStringLiteral("palette_form_inserted%1.png").arg(suffix));
  // Ctrl and the button's letter insert another one.
  ClickStartOf(memo);
  ASSERT_TRUE(WaitFor([&] { return memo->IsFocused() && ButtonOf(QStringLiteral("Boolean")); }));
  Settle(400);
  ASSERT_TRUE(memo->IsFocused());
  Keys({QStringLiteral("ctrl+") + ButtonOf(QStringLiteral("Boolean"))->Model().Letter});
  ASSERT_TRUE(WaitFor([&] { return CheckBoxesIn(memo) == 2; })) << memo->Text().toStdString();
  EXPECT_EQ(memo->Text(), base);
  EXPECT_EQ(TablesIn(memo), 0);
  // Ctrl and another command's letter run that command: the table's insert command.
  ClickStartOf(memo);
  ASSERT_TRUE(WaitFor([&] { return memo->IsFocused() && ButtonOf(QStringLiteral("Table")); }));
  Settle(400);
  const QString tableLetter = ButtonOf(QStringLiteral("Table"))->Model().Letter;
  ASSERT_FALSE(tableLetter.isEmpty());
  EXPECT_NE(tableLetter, ButtonOf(QStringLiteral("Boolean"))->Model().Letter);
  Keys({QStringLiteral("ctrl+") + tableLetter});
  ASSERT_TRUE(WaitFor([&] { return TablesIn(memo) == 1; })) << memo->Text().toStdString();
  EXPECT_EQ(CheckBoxesIn(memo), 2);
  EXPECT_TRUE(sheetForm->Box().hasFocus());
  Settle(500);
  Screenshot(QStringLiteral("palette_form_table%1.png").arg(suffix));
  // Ctrl+S stays the program's: nothing is inserted.
  ClickStartOf(memo);
  Settle(300);
  Keys({QStringLiteral("ctrl+s")});
  Settle(300);
  EXPECT_EQ(CheckBoxesIn(memo), 2);
  EXPECT_EQ(TablesIn(memo), 1);
  // Holding Ctrl shows the letters over the buttons.
  XDo({QStringLiteral("keydown"), QStringLiteral("ctrl")});
  ASSERT_TRUE(WaitFor([&] { return !palette->KeyTips().empty(); }));
  Settle(200);
  Screenshot(QStringLiteral("palette_form_tips%1.png").arg(suffix));
  XDo({QStringLiteral("keyup"), QStringLiteral("ctrl")});
  ASSERT_TRUE(WaitFor([&] { return palette->KeyTips().empty(); }));
  // What the document holds: the boxes inline in the text, the table beside them.
  EXPECT_EQ(CheckBoxesIn(memo), 2);
  EXPECT_EQ(TablesIn(memo), 1);
  EXPECT_EQ(memo->Text(), base);
}

// Starts Xvfb on a free display and runs the window test above in it, at the scale factors
// 1 and 2.
TEST(PaletteFormXvfb, RealWindowUnderRealInput) {
  xvfb::RunInXvfb({kChildVariable, QStringLiteral("DISABLED_PaletteFormInX.*"), 140, {}});
}

}  // namespace
}  // namespace corvina
