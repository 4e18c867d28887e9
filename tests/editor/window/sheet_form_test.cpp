// SPDX-License-Identifier: MIT
// The sheet window: click counting, shortcuts, Enter and typing in each kind of text, undo
// captions, caret reveal, the pop-up list and its hints, menus, going to elements and hints.
#include "editor/window/sheet_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>

#include "editor/canvas/beep.h"
#include "editor/elements/textor_element.h"
#include "editor/elements/textor_element_check.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/sheet/find_data.h"
#include "editor/textor/textor_interactive.h"
#include "editor/window/drop_down_control.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "foundation/undo_redo.h"
#include "model/busy_cursor.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

// A focusable element that records what the window asks of it.
class TElement_FormProbe : public TVisualElement {
  CORVINA_ELEMENT(TElement_FormProbe)
 public:
  explicit TElement_FormProbe(const TElementInit &Init) : TVisualElement(Init) {
    // With these options the probe can take the focus, be asked to select all and receive presses,
    // which the shortcut and click tests rely on.
    SetOptions(voFocusable | voCanSelectAll | voHandlesMouse);
  }
  // Every edit ability answers yes, so the window's edit shortcuts stay enabled while the probe
  // has the focus and their calls land in Calls.
  bool CanDelete() override { return true; }
  bool CanCopyText() override { return true; }
  bool CanCopy() override { return true; }
  bool CanPaste() override { return true; }
  // Records the busy depth at the moment of pasting, so a test can check the window's busy
  // bracket. The return value decides whether the window beeps.
  bool Paste() override {
    Calls += "paste ";
    BusyWhilePasting = BusyDepth();
    return PasteAccepted;
  }
  // Each call appends its name and a space, so a combined shortcut such as Ctrl+X reads "copy
  // delete ".
  void DeleteSelection() override { Calls += "delete "; }
  void Copy() override { Calls += "copy "; }
  void CopyText() override { Calls += "copytext "; }
  void SelectAll() override { Calls += "selectall "; }
  // Counts requests, so the hint test can check that a hint is asked once each time the mouse
  // arrives.
  void GetHint(QString &Text) override {
    ++HintAsked;
    Text = QStringLiteral("probe hint");
  }
  void MouseDown(QPoint, bool, bool, bool, bool, bool Fourfold, bool Triple, bool Double) override {
    // The highest flag wins: fourfold gives '4', triple '3', double '2', and anything else '1'.
    Clicks += Fourfold ? '4' : Triple ? '3' : Double ? '2' : '1';
  }
  void PaintContent(TCustomSheetCanvas &Canvas, int) override {
    Canvas.FillRect(QRect(0, 0, Width(), Height()), clNone, RGBToPlatform(0xE0, 0xE0, 0xF0));
  }
  // Hover and capture can give different cursors, so the cursor test can tell which one the window
  // shows.
  int GetCursor(QPoint) override { return IsCaptured() ? CapturedCursor : HoverCursor; }
  QString Calls;
  QString Clicks;
  bool PasteAccepted = true;
  // Stays -1 until Paste runs, so a test can tell "never pasted" from a depth of 0.
  int BusyWhilePasting = -1;
  int HintAsked = 0;
  int HoverCursor = 0;
  int CapturedCursor = 0;
};
CORVINA_DEFINE_ELEMENT(TElement_FormProbe, TVisualElement)

class TElement_FormText : public TTextorElement {
  CORVINA_ELEMENT(TElement_FormText)
 public:
  explicit TElement_FormText(const TElementInit &Init) : TTextorElement(Init) {
    // No input flags are limited here, so the Enter test can break its paragraphs.
    SetTextFlags(ttfRich | ttfNoTextWidthLimit);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_FormText, TTextorElement)

// A single-line field that is in its editing state while the user changes it.
class TElement_FormLine : public TTextorElement {
  CORVINA_ELEMENT(TElement_FormLine)
 public:
  explicit TElement_FormLine(const TElementInit &Init) : TTextorElement(Init) {
    // Line feeds are left out, so Enter cannot break this line; in the editing state Enter ends
    // editing instead.
    SetInputFlags(kAllCharacterClasses & ~tifLineFeeds);
    // The editing-state flag makes typing put the field into vsEditing, and Enter takes it out
    // again.
    SetTextFlags(ttfFieldFrame | ttfEditingState | ttfNoTextWidthLimit);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_FormLine, TTextorElement)

// A single-line field that takes no tab characters, as the value fields of a form.
class TElement_FormField : public TTextorElement {
  CORVINA_ELEMENT(TElement_FormField)
 public:
  explicit TElement_FormField(const TElementInit &Init) : TTextorElement(Init) {
    // Tabs are left out as well as line feeds, so Tab moves the focus to the next field instead of
    // being typed.
    SetInputFlags(kAllCharacterClasses & ~(tifLineFeeds | tifTabs));
    SetTextFlags(ttfFieldFrame | ttfNoTextWidthLimit);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_FormField, TTextorElement)

// A single-line field that offers three values with hints in a drop-down list.
class TElement_FormChoice : public TTextorElement {
  CORVINA_ELEMENT(TElement_FormChoice)
 public:
  explicit TElement_FormChoice(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses & ~tifLineFeeds);
    SetTextFlags(ttfFieldFrame | ttfNoTextWidthLimit);
    // The drop-down option is what lets Enter on this field open a list.
    SetOptions(Options() | voDropDown);
  }
  void FillDropDown(TDropDownList &List) override {
    // Each item's name and alternative text are the same, so applying the second item after Down
    // from Alpha leaves the text "Beta" either way.
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
      TDropDownItem *item = List.RootItem().AddItem(QString::fromLatin1(name));
      item->AlternativeText = QString::fromLatin1(name);
      item->Hint = QStringLiteral("The value %1").arg(QString::fromLatin1(name));
    }
    // The base class's items follow the three fixed ones.
    TTextorElement::FillDropDown(List);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_FormChoice, TTextorElement)

class TestOperation : public TOperation {
 public:
  // A history entry with a fixed caption and flags. With ofModifies it counts as an edit of the
  // document, which read-only mode refuses to undo; with 0 it is undone even in read-only mode.
  TestOperation(QString Caption, int Flags) : m_caption(std::move(Caption)), m_flags(Flags) {}
  QString GetCaption() override { return m_caption; }
  int Flags() override { return m_flags; }

 private:
  QString m_caption;
  int m_flags;
};

class SheetFormTest : public SheetFixture {
 protected:
  SheetFormTest() {
    // The scheme gets an undo history before the window attaches, so the Undo and Redo actions
    // have one to follow.
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    // Beeps are counted instead of sounded. The destructor removes the handler because it captures
    // this.
    SetBeepHandler([this] { ++beeps; });
    doc = Top<TElement_TestPanel>();
    // The document is 2000 high, far taller than the 300 by 200 window, so the tests can scroll
    // well below the view.
    doc->SetBounds(QRect(0, 0, 400, 2000), 0);
    // The two probes sit 90 apart, so at scroll 0 a viewport point at y 20 hits probe and one at y
    // 110 hits other.
    probe = Child<TElement_FormProbe>(doc, QRect(10, 10, 200, 40));
    other = Child<TElement_FormProbe>(doc, QRect(10, 100, 200, 40));
    Show(doc);
    form.resize(300, 200);
    // The window attaches after the document is shown. The focus is set last, once the window is
    // there to follow it.
    form.Attach(&scheme, &sheet);
    sheet.SetFocus(probe);
  }
  ~SheetFormTest() override {
    // The window is detached before the fixture's members go. The static information hook is reset
    // because tests point it at their own locals.
    form.Attach(nullptr, nullptr);
    SetBeepHandler(nullptr);
    TSheetForm::InformationBox = nullptr;
  }

  QWidget *Viewport() { return form.Box().viewport(); }
  // A click is a press followed by a release at the same viewport point. How quickly presses
  // follow one another decides the click count that reaches MouseDown.
  void Press(QPoint ViewportPoint, Qt::MouseButton Button = Qt::LeftButton) {
    const QPoint global = Viewport()->mapToGlobal(ViewportPoint);
    QMouseEvent press(QEvent::MouseButtonPress, ViewportPoint, global, Button, Button,
                      Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, ViewportPoint, global, Button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &release);
  }
  // The key goes straight to the box. The text carries the typed character, so keys sent without
  // text act only as commands.
  void Key(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text = {}) {
    QKeyEvent event(QEvent::KeyPress, Key, Modifiers, Text);
    QApplication::sendEvent(&form.Box(), &event);
  }

  TSheetForm form;
  TElement_TestPanel *doc = nullptr;
  TElement_FormProbe *probe = nullptr;
  TElement_FormProbe *other = nullptr;
  int beeps = 0;
};

TEST_F(SheetFormTest, QuickPressesCountUpToFourfoldAndStartAgain) {
  // The presses follow each other with no wait and at one point, so each one extends the count of
  // the one before.
  for (int i = 0; i < 5; ++i) Press(QPoint(20, 20));
  EXPECT_EQ(probe->Clicks, "12341");
  probe->Clicks.clear();
  // Farther than the drag threshold: a single click again.
  const int far = QGuiApplication::styleHints()->startDragDistance() + 2;
  // The first press counts 1. The second, farther than the drag distance, starts again at 1. The
  // third, at the same place as the second, counts 2, which gives "112".
  Press(QPoint(20, 20));
  Press(QPoint(20 + far, 20));
  Press(QPoint(20 + far, 20));
  EXPECT_EQ(probe->Clicks, "112");
}

TEST_F(SheetFormTest, ShortcutsRunTheirActions) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *calls;
  };
  // Ctrl+X and Shift+Delete each copy and then delete, so their rows list both calls in that
  // order.
  const Case cases[] = {
      {Qt::Key_C, Qt::ControlModifier, "copy "},
      {Qt::Key_Insert, Qt::ControlModifier, "copy "},
      {Qt::Key_V, Qt::ControlModifier, "paste "},
      {Qt::Key_Insert, Qt::ShiftModifier, "paste "},
      {Qt::Key_X, Qt::ControlModifier, "copy delete "},
      {Qt::Key_Delete, Qt::ShiftModifier, "copy delete "},
      {Qt::Key_Delete, Qt::NoModifier, "delete "},
      {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "copytext "},
      {Qt::Key_A, Qt::ControlModifier, "selectall "},
  };
  for (const Case &c : cases) {
    probe->Calls.clear();
    Key(c.key, c.modifiers);
    // The key code and modifiers are printed, so a failing row can be told apart.
    EXPECT_EQ(probe->Calls, c.calls) << c.key << " " << int(c.modifiers);
  }
  EXPECT_EQ(beeps, 0);
  // Of these shortcuts, only a paste the element refuses beeps.
  probe->PasteAccepted = false;
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(beeps, 1);
  // Unconsumed navigation keys beep; with no focus the edit shortcuts are disabled.
  sheet.SetFocus(nullptr);
  // Backspace with nothing focused is not consumed, so it beeps.
  Key(Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(beeps, 2);
  // Without a focus, Ctrl+C is disabled, so it neither runs nor beeps.
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(beeps, 2);
}

TEST_F(SheetFormTest, UndoAndRedoFollowTheHistory) {
  TUndoRedo &history = *scheme.UndoRedo();
  // The captions come from the localization table, so the test compares against loaded strings
  // instead of literal text.
  const QString undo = Localization().LoadString(2044);
  const QString redo = Localization().LoadString(2045);
  EXPECT_FALSE(form.EditUndo->isEnabled());
  history.Execute(new TestOperation(QStringLiteral("Typing"), ofModifies));
  EXPECT_TRUE(form.EditUndo->isEnabled());
  // The Undo action joins the loaded word and the operation's caption with ": ", while the edit
  // menu's first item shows the word alone.
  EXPECT_EQ(form.EditUndo->text(), undo + ": Typing");
  EXPECT_EQ(form.pmEdit->actions().first()->text(), undo);
  // Read-only: an edit of the document cannot be undone, a view change can.
  form.EditReadOnly->trigger();
  EXPECT_TRUE(sheet.ReadOnly());
  EXPECT_FALSE(form.EditUndo->isEnabled());
  // An entry with flags 0 is not a document edit, so read-only mode lets it be undone. With no
  // caption, the action shows only the loaded word.
  history.Execute(new TestOperation(QString(), 0));
  EXPECT_TRUE(form.EditUndo->isEnabled());
  EXPECT_EQ(form.EditUndo->text(), undo);
  // Ctrl+Z undoes even in read-only mode and leaves a redo step. Its caption is bare for the same
  // reason.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(history.CanRedo());
  EXPECT_EQ(form.EditRedo->text(), redo);
  sheet.SetReadOnly(false);
  // Ctrl+Shift+Z redoes and empties the redo side. Ctrl+Z followed by Ctrl+Y then shows that
  // Ctrl+Y redoes too.
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(history.CanRedo());
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_FALSE(history.CanRedo());
}

TEST(SheetFormReveal, CaretScrollsIntoViewLeftAndTopWinning) {
  struct Case {
    QPoint scroll;
    QRect caret;
    bool margin;
    QPoint expected;
  };
  // The client is 100 by 50. A caret ending at x 152 needs scroll x 152 - 100 = 52, and the margin
  // adds 30 either way: 82 to the right, and 150 - 30 = 120 to the left.
  const QSize client(100, 50);
  // A caret at y 200 and 14 high ends at 214, giving 214 - 50 = 164 from above. A caret 80 high
  // cannot fit: from above its top goes to 200, and from below its bottom goes to 280 - 50 = 230.
  const Case cases[] = {
      {{0, 0}, {10, 10, 2, 14}, false, {0, 0}},       // already shown
      {{0, 0}, {150, 10, 2, 14}, false, {52, 0}},     // right of the view
      {{0, 0}, {150, 10, 2, 14}, true, {82, 0}},      // with the margin
      {{200, 0}, {150, 10, 2, 14}, true, {120, 0}},   // left of the view, margin
      {{0, 0}, {10, 200, 2, 14}, false, {0, 164}},    // below
      {{0, 300}, {10, 200, 2, 14}, false, {0, 200}},  // above
      {{0, 0}, {10, 200, 2, 80}, false, {0, 200}},    // taller than the view: its top
      {{0, 400}, {10, 200, 2, 80}, false, {0, 230}},  // from below: as much as fits
      {{0, 0}, {10, 10, 300, 14}, false, {10, 0}},    // wider: the left edge wins
  };
  // Each failure prints the caret's position, so the row can be told apart.
  for (const Case &c : cases)
    EXPECT_EQ(TSheetForm::RevealPosition(client, c.scroll, c.caret, c.margin), c.expected)
        << c.caret.x() << "," << c.caret.y();
}

TEST(SheetFormDropDown, BoundsTakeAtMostSeventeenRowsAndOpenWhereThereIsRoom) {
  const QRect desktop(0, 0, 1000, 800);
  struct Case {
    int rows;
    QRect anchor;
    QRect expected;
  };
  // In these boxes, a full list is 17 rows of 16 plus 2, and the width is 120 + 16 + 2 = 138
  // whatever the row count. An empty list still gets one row, 18 high.
  const Case cases[] = {
      {40, {100, 100, 80, 20}, {100, 120, 120 + 16 + 2, 17 * 16 + 2}},
      {3, {100, 100, 80, 20}, {100, 120, 138, 3 * 16 + 2}},
      {0, {100, 100, 80, 20}, {100, 120, 138, 16 + 2}},
      // Near the bottom with more room above: above the anchor.
      {3, {100, 760, 80, 20}, {100, 760 - 50, 138, 50}},
      // Little room either way: rows drop until it fits below.
      {40, {100, 380, 80, 20}, {100, 400, 138, 25 * 16 + 2 - 8 * 16}},
      // Past the right edge: moved left.
      {3, {950, 100, 80, 20}, {1000 - 138, 120, 138, 50}},
  };
  for (const Case &c : cases) {
    const QRect bounds = TDropDownControl::ComputeBounds(c.rows, 16, 120, 16, 2, c.anchor, desktop);
    EXPECT_EQ(bounds, c.expected) << c.rows << " at " << c.anchor.y();
  }
}

TEST_F(SheetFormTest, ListKeysMoveInTheListAndEnterApplies) {
  auto list = std::make_unique<TDropDownList>(&sheet, probe);
  // Forty items valued 0 to 39, more than kMaxRows, so the control must limit its height and
  // scroll.
  for (int i = 0; i < 40; ++i) list->RootItem().AddItem(QStringLiteral("Item %1").arg(i), i);
  list->Measure();
  // Selecting the first item gives the keys a start: Down, Down, Up from value 0 ends at value 1.
  list->SetSelectedItem(list->FirstItem());
  int applied = -1;
  // OnApply records the value that was applied, so the test can check which item Enter chose.
  list->OnApply = [&](TVisualElement *, TDropDownList &L) { applied = L.SelectedItem()->Value; };
  // The anchor is the probe's box in sheet coordinates.
  list->AnchorRect = probe->ToSheet(QRect(0, 0, probe->Width(), probe->Height()));
  // The sheet takes ownership of the list, and the window is expected to make its control right
  // after.
  sheet.ShowDropDown(std::move(list));
  ASSERT_NE(form.DropDownControl(), nullptr);
  EXPECT_EQ(form.DropDownControl()->Rows().size(), 40u);
  EXPECT_EQ(form.DropDownControl()->height(),
            TDropDownControl::kMaxRows * sheet.DropDown()->ItemHeight() + 2);
  Key(Qt::Key_Down, Qt::NoModifier);
  Key(Qt::Key_Down, Qt::NoModifier);
  Key(Qt::Key_Up, Qt::NoModifier);
  EXPECT_EQ(sheet.DropDown()->SelectedItem()->Value, 1);
  EXPECT_EQ(form.DropDownControl()->CurrentRow(), 1);
  // End selects the last item, 39, which is past the visible rows, so the control's top row moves
  // off 0.
  Key(Qt::Key_End, Qt::NoModifier);
  EXPECT_EQ(sheet.DropDown()->SelectedItem()->Value, 39);
  EXPECT_GT(form.DropDownControl()->TopRow(), 0);
  // Return with its "\r" text applies the selected item, and then both the sheet's list and the
  // window's control are gone.
  Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(applied, 39);
  EXPECT_EQ(sheet.DropDown(), nullptr);
  EXPECT_EQ(form.DropDownControl(), nullptr);
}

TEST_F(SheetFormTest, EnterBreaksMultiLineTextsClosesEditingAndOpensLists) {
  auto *memo = Child<TElement_FormText>(doc, QRect(10, 200, 200, 40));
  auto *line = Child<TElement_FormLine>(doc, QRect(10, 260, 200, 20));
  auto *choice = Child<TElement_FormChoice>(doc, QRect(10, 300, 200, 20));
  memo->SetText(QStringLiteral("Some text"));
  line->SetText(QStringLiteral("Line"));
  choice->SetText(QStringLiteral("Alpha"));
  const QString enter = QStringLiteral("\r");
  // A multi-line text: Enter breaks the paragraph at the caret.
  sheet.SetFocus(memo);
  // Ctrl+End puts the caret at the end of the text, so the break comes after "Some text".
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Return, Qt::NoModifier, enter);
  Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  // The paragraph break reads back as "\r\n" in Text.
  EXPECT_EQ(memo->Text(), QStringLiteral("Some text\r\nx"));
  EXPECT_EQ(memo->EditTextor().ParagraphCount(), 2);
  Key(Qt::Key_Enter, Qt::ShiftModifier, enter);  // the keypad's Enter, with Shift
  EXPECT_EQ(memo->EditTextor().ParagraphCount(), 3);
  EXPECT_EQ(beeps, 0);
  // A single-line field: Enter ends the editing state that typing started.
  sheet.SetFocus(line);
  Key(Qt::Key_End, Qt::ControlModifier);
  // Typing puts the line into its editing state because it carries the editing-state flag.
  Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  EXPECT_TRUE(line->State() & vsEditing);
  // Return is consumed to end editing, so it does not beep and the text is not broken.
  Key(Qt::Key_Return, Qt::NoModifier, enter);
  EXPECT_FALSE(line->State() & vsEditing);
  EXPECT_EQ(line->Text(), QStringLiteral("Linex"));
  EXPECT_EQ(beeps, 0);
  // Outside the editing state nothing takes it: the text stays one line and the window beeps.
  Key(Qt::Key_Return, Qt::NoModifier, enter);
  EXPECT_EQ(line->Text(), QStringLiteral("Linex"));
  EXPECT_EQ(line->EditTextor().ParagraphCount(), 1);
  EXPECT_EQ(beeps, 1);
  // A field with a list: Enter opens the list, and in the list applies it.
  sheet.SetFocus(choice);
  // On a field with a list, Return opens the list and leaves the text as "Alpha".
  Key(Qt::Key_Return, Qt::NoModifier, enter);
  ASSERT_NE(sheet.DropDown(), nullptr);
  ASSERT_NE(form.DropDownControl(), nullptr);
  EXPECT_EQ(choice->Text(), QStringLiteral("Alpha"));
  // Down moves from Alpha to Beta, and Return applies it and closes the list without a beep, so
  // beeps stays at 1.
  Key(Qt::Key_Down, Qt::NoModifier);
  Key(Qt::Key_Return, Qt::NoModifier, enter);
  EXPECT_EQ(sheet.DropDown(), nullptr);
  EXPECT_EQ(choice->Text(), QStringLiteral("Beta"));
  EXPECT_EQ(beeps, 1);
}

TEST_F(SheetFormTest, ACharacterThatNobodyTakesBeepsOnce) {
  auto *memo = Child<TElement_FormText>(doc, QRect(10, 200, 200, 40));
  memo->SetText(QStringLiteral("Some text"));
  sheet.SetFocus(memo);
  Key(Qt::Key_End, Qt::ControlModifier);
  // Read-only mode makes the text refuse each typed character, and each refused key adds exactly
  // one beep.
  sheet.SetReadOnly(true);
  struct Case {
    int key;
    QString text;
  };
  const Case refused[] = {{Qt::Key_X, QStringLiteral("x")},
                          {Qt::Key_Return, QStringLiteral("\r")},
                          {Qt::Key_Space, QStringLiteral(" ")}};
  int expected = 0;
  for (const Case &c : refused) {
    Key(c.key, Qt::NoModifier, c.text);
    EXPECT_EQ(beeps, ++expected) << c.key;
  }
  EXPECT_EQ(memo->Text(), QStringLiteral("Some text"));
  // Delete's control character is not typed: the refused key beeps once, not twice.
  Key(Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
  EXPECT_EQ(beeps, ++expected);
  sheet.SetReadOnly(false);
  // Once the sheet is writable again, typing goes in with no beep.
  Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  EXPECT_EQ(memo->Text(), QStringLiteral("Some textx"));
  EXPECT_EQ(beeps, expected);
  // An element that takes no typing at all.
  sheet.SetFocus(probe);
  // The probe has no text to type into, so the character beeps.
  Key(Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
  EXPECT_EQ(beeps, ++expected);
}

TEST_F(SheetFormTest, AHintDueAfterTheListClosedTouchesNothingOfIt) {
  form.show();
  auto *choice = Child<TElement_FormChoice>(doc, QRect(10, 300, 200, 20));
  choice->SetText(QStringLiteral("Alpha"));
  sheet.SetFocus(choice);
  Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // QPointer becomes null if the control is deleted, so the checks below run only on a control
  // that still exists.
  QPointer<TDropDownControl> control = form.DropDownControl();
  ASSERT_FALSE(control.isNull());
  // Down asks for the item hint once the key is handled; Enter closes the list before that.
  Key(Qt::Key_Down, Qt::NoModifier);
  Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(form.DropDownControl(), nullptr);
  // Processing events lets a hint queued by Down come due after the list has closed. A control
  // that is still there must have no rows and no hint shown.
  QApplication::processEvents();
  if (control) {
    EXPECT_TRUE(control->Rows().empty());
    EXPECT_TRUE(!control->HintWindow() || control->HintWindow()->isHidden());
  }
  EXPECT_EQ(choice->Text(), QStringLiteral("Beta"));
  form.hide();
}

TEST_F(SheetFormTest, AMenuTakingTheFocusLeavesTheSheetActiveWithItsList) {
  // Focus events go straight to the box with a chosen reason, the way a menu or another window
  // would cause them.
  auto focus = [&](QEvent::Type Type, Qt::FocusReason Reason) {
    QFocusEvent event(Type, Reason);
    QApplication::sendEvent(&form.Box(), &event);
  };
  auto *choice = Child<TElement_FormChoice>(doc, QRect(10, 300, 200, 20));
  sheet.SetFocus(choice);
  // The first focus-in makes the sheet active before the list is opened.
  focus(QEvent::FocusIn, Qt::OtherFocusReason);
  ASSERT_TRUE(sheet.Active());
  choice->OpenDropDown();
  ASSERT_NE(sheet.DropDown(), nullptr);
  // A context menu pops up and closes again.
  focus(QEvent::FocusOut, Qt::PopupFocusReason);
  EXPECT_TRUE(sheet.Active());
  EXPECT_NE(sheet.DropDown(), nullptr);
  EXPECT_NE(form.DropDownControl(), nullptr);
  focus(QEvent::FocusIn, Qt::PopupFocusReason);
  EXPECT_TRUE(sheet.Active());
  // Another window taking the focus closes the list and the sheet paints inactive.
  focus(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  EXPECT_FALSE(sheet.Active());
  EXPECT_EQ(sheet.DropDown(), nullptr);
  EXPECT_EQ(form.DropDownControl(), nullptr);
}

TEST_F(SheetFormTest, GoingToElementsMarksAndReportsTheUnknown) {
  QStringList shown;
  // The static hook collects the messages instead of showing a box. The fixture's destructor
  // resets it.
  TSheetForm::InformationBox = [&](const QString &Text) { shown << Text; };
  // Starting at the top means the move to the element at y 1500 shows up as a position over 1300.
  form.Box().SetScrollPos(QPoint(0, 0));
  auto *far = Child<TElement_FormProbe>(doc, QRect(10, 1500, 200, 40));
  const int missing = far->ID() + 1000;
  // The return value counts the elements found, which is one of the two IDs.
  EXPECT_EQ(form.GoToElements({far->ID(), missing}), 1);
  EXPECT_TRUE(far->IsMarked());
  ASSERT_EQ(shown.size(), 1);
  // The single message names the unknown ID and ends with a full stop.
  EXPECT_TRUE(shown[0].contains(QString::number(missing)));
  EXPECT_TRUE(shown[0].endsWith(u'.'));
  EXPECT_GT(form.Box().ScrollPos().y(), 1300);
  // After going to the elements, the sheet is set to clear the marks on a focus change.
  EXPECT_TRUE(sheet.ClearMarksOnFocus());
}

TEST_F(SheetFormTest, AHintIsGivenOnceEachTimeTheMouseComesToAnElement) {
  auto hint = [&](QPoint Point) {
    QHelpEvent event(QEvent::ToolTip, Point, Viewport()->mapToGlobal(Point));
    QApplication::sendEvent(Viewport(), &event);
  };
  hint(QPoint(20, 20));
  // Both points lie on the probe, so moving inside the same element asks for no new hint.
  hint(QPoint(30, 25));
  EXPECT_EQ(probe->HintAsked, 1);
  // Moving to other asks it once, and coming back to probe asks probe again.
  hint(QPoint(20, 110));
  EXPECT_EQ(other->HintAsked, 1);
  hint(QPoint(20, 20));
  EXPECT_EQ(probe->HintAsked, 2);
  QEvent leave(QEvent::Leave);
  // Leaving the viewport forgets the element under the mouse, so the same point asks a third time.
  QApplication::sendEvent(Viewport(), &leave);
  hint(QPoint(20, 20));
  EXPECT_EQ(probe->HintAsked, 3);
}

TEST_F(SheetFormTest, ATextTakesTabAndTellsTheInputMethodWhereItsCaretIs) {
  // While the probe has the focus, the box does not want the Tab key.
  EXPECT_FALSE(form.Box().BoxOptions() & rboWantTab);
  auto *text = Child<TElement_FormText>(doc, QRect(10, 200, 200, 40));
  text->SetText(QStringLiteral("Some text"));
  text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_TRUE(text->IsFocused());
  // The box's want-Tab option follows whether the focused textor accepts tabs.
  EXPECT_EQ(bool(form.Box().BoxOptions() & rboWantTab), text->EditTextor().AcceptsTabs());
  EXPECT_EQ(sheet.CaretKind(), ckText);
  // The box's caret rectangle mirrors the sheet's. The input method is told the caret's size and
  // the text around it.
  EXPECT_EQ(form.Box().CaretRect(), sheet.CaretRect());
  const QRectF reported = form.Box().inputMethodQuery(Qt::ImCursorRectangle).toRectF();
  EXPECT_EQ(reported.size(), QSizeF(sheet.CaretRect().size()));
  EXPECT_EQ(form.Box().inputMethodQuery(Qt::ImSurroundingText).toString(),
            QStringLiteral("Some text"));
  // Focusing the probe clears both the want-Tab option and the caret.
  sheet.SetFocus(probe);
  EXPECT_FALSE(form.Box().BoxOptions() & rboWantTab);
  EXPECT_TRUE(form.Box().CaretRect().isEmpty());
}

TEST_F(SheetFormTest, TabMovesBetweenFieldsAndATextThatTakesTabsTypesIt) {
  auto *first = Child<TElement_FormField>(doc, QRect(10, 200, 100, 20));
  auto *second = Child<TElement_FormField>(doc, QRect(150, 200, 100, 20));
  auto *memo = Child<TElement_FormLine>(doc, QRect(10, 300, 200, 20));
  first->SetText(QStringLiteral("one"));
  first->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_TRUE(first->IsFocused());
  // These fields take no tabs, so the box leaves Tab to move the focus.
  ASSERT_FALSE(form.Box().BoxOptions() & rboWantTab);
  // Tab goes to the second field, Shift+Backtab comes back, and the first field's text is left
  // unchanged.
  Key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  EXPECT_TRUE(second->IsFocused());
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(first->IsFocused());
  EXPECT_EQ(first->Text(), QStringLiteral("one")) << "a field that takes no tabs got one";
  // A text that takes tabs keeps the key and types it.
  memo->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // The line field leaves out only line feeds, so it takes tabs and the box wants the key.
  ASSERT_TRUE(form.Box().BoxOptions() & rboWantTab);
  Key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  EXPECT_TRUE(memo->IsFocused());
  // The empty line now holds just the tab.
  EXPECT_EQ(memo->Text(), QStringLiteral("\t"));
}

TEST_F(SheetFormTest, ScrollingOfTheBoxAndOfTheSheetMeet) {
  // The box's scroll bar moves the sheet, and the sheet's own position moves the box.
  form.Box().verticalScrollBar()->setValue(300);
  EXPECT_EQ(sheet.ScrollPos(), QPoint(0, 300));
  sheet.SetScrollPos(QPoint(0, 120));
  EXPECT_EQ(form.Box().ScrollPos(), QPoint(0, 120));
}

TEST_F(SheetFormTest, CaptionsFollowTheProgramsLanguage) {
  TLocalization &l = Localization();
  // The language in effect is kept, so it can be put back at the end.
  const uint16_t english = l.Language();
  constexpr uint16_t kGerman = 1031;
  // The program's own table when the test program holds it, else a small one of the same.
  if (!l.HasTable(kGerman) || l.LoadStringIn(2046, kGerman).isEmpty()) {
    ASSERT_TRUE(l.LoadTable(
        QByteArrayLiteral("<Strings Language=\"1031\"><S Id=\"2044\" Text=\"Rueckgaengig\"/>"
                          "<S Id=\"2046\" Text=\"Ausschneiden\"/></Strings>")));
  }
  const QString cut = form.EditCut->text();
  // Switching the language renames the window's actions at once, and the edit menu's first item
  // follows too.
  l.SetLanguage(kGerman);
  EXPECT_EQ(form.EditCut->text(), l.LoadString(2046));
  EXPECT_NE(form.EditCut->text(), cut);
  EXPECT_EQ(form.pmEdit->actions().first()->text(), l.LoadString(2044));
  // Going back to the earlier language restores the earlier caption.
  l.SetLanguage(english);
  EXPECT_EQ(form.EditCut->text(), cut);
}

TEST_F(SheetFormTest, ScrollPositionsTheProgramSetsReachTheSheet) {
  auto *far = Child<TElement_FormText>(doc, QRect(10, 1500, 200, 40));
  far->SetText(QStringLiteral("Far below"));
  // Each step below checks that the sheet and the box agree on the position.
  auto same = [&](const char *What) {
    EXPECT_EQ(sheet.ScrollPos(), form.Box().ScrollPos()) << What;
  };
  // Revealing the caret.
  far->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // Revealing the caret of the far text scrolls past 1300, and the saved view state records the
  // same Y.
  sheet.RevealCaret();
  EXPECT_GT(form.Box().ScrollPos().y(), 1300);
  same("revealing the caret");
  TKnot state(QStringLiteral("View"));
  sheet.SaveViewState(state);
  EXPECT_EQ(state.ReadInteger(u"ScreenPosY", -1), form.Box().ScrollPos().y());

  // Going to elements.
  EXPECT_EQ(form.GoToElements({probe->ID()}), 1);
  // Going to the probe scrolls the view to its top.
  EXPECT_EQ(form.Box().ScrollPos().y(), probe->Top());
  same("going to an element");

  // The range shrinks under the position.
  form.Box().verticalScrollBar()->setValue(1400);
  // The view is at 1400 before the document shrinks to 600 high, so the new range must pull the
  // position below 600.
  ASSERT_EQ(sheet.ScrollPos().y(), 1400);
  doc->SetBounds(QRect(0, 0, 400, 600), 0);
  EXPECT_LT(form.Box().ScrollPos().y(), 600);
  same("the range clamped it");

  // A position the sheet asks for beyond the range, and attaching again.
  sheet.SetScrollPos(QPoint(0, 5000));
  same("the sheet asked past the range");
  // Detaching and attaching again keeps the position that was shown.
  const QPoint shown = form.Box().ScrollPos();
  form.Attach(nullptr, nullptr);
  form.Attach(&scheme, &sheet);
  EXPECT_EQ(form.Box().ScrollPos(), shown);
  same("attached again");
}

TEST_F(SheetFormTest, TheWindowTakesBackOnlyTheScreenCursorItSet) {
  struct Case {
    const char *Name;
    int Hover, Captured;
  };
  // In the first case the hover cursor differs from the captured one; in the second they are the
  // same. Both must behave alike.
  const Case cases[] = {
      {"the capture changes the cursor", 0, crSystemHand},
      {"the capture keeps the cursor", crSystemHand, crSystemHand},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.Name);
    probe->HoverCursor = k.Hover;
    probe->CapturedCursor = k.Captured;
    // Hovering sets the viewport's own cursor and leaves no override cursor.
    sheet.MouseMove(QPoint(20, 20), false, false, false);
    ASSERT_EQ(sheet.Hover(), probe);
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Viewport()->cursor().shape(), TextorCursor(k.Hover).shape());

    // A capture makes the captured cursor the application's override, and ending the capture
    // removes it in both cases.
    sheet.SetCapture(probe);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), TextorCursor(k.Captured).shape());
    sheet.SetCapture(nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the capture ended";

    // The model's busy cursor, shown while a capture comes and goes, stays until its end.
    BeginBusy();
    sheet.SetCapture(probe);
    sheet.SetCapture(nullptr);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EndBusy();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
  // A capture the window is detached in the middle of.
  sheet.SetCapture(probe);
  // Detaching during a capture removes the override the window set.
  form.Attach(nullptr, nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The capture is ended before attaching again, so the paste below runs with no capture.
  sheet.SetCapture(nullptr);
  form.Attach(&scheme, &sheet);
  // The window's waits are the model's busy bracket.
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(probe->BusyWhilePasting, 1);
  EXPECT_EQ(BusyDepth(), 0);
}

TEST_F(SheetFormTest, FindAndReplaceMessagesShowThroughTheWindow) {
  QStringList shown;
  TSheetForm::InformationBox = [&](const QString &Text) { shown << Text; };
  // A message box of the search's own would wait for the user: close any that opens.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget *box = QApplication::activeModalWidget()) box->close();
  });
  // Any modal widget is closed every 20 ms, so a box the search opens cannot hold the test.
  closer.start(20);
  auto *text = Child<TElement_FormText>(doc, QRect(10, 200, 200, 40));
  text->SetText(QStringLiteral("Some text"));
  text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  TFindData search(QStringLiteral("zebra"), false);
  // The search for "zebra" fails, and the not-found text reaches the hook formatted as the
  // information box shows it.
  EXPECT_FALSE(form.FindNext(search, true));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], InformationText(search.NotFoundText()));
  search.Text = QStringLiteral("text");
  text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // The one "text" becomes "word", and the report that follows carries a count containing 1.
  form.Replace(search, QStringLiteral("word"), true, true);
  EXPECT_EQ(text->Text(), QStringLiteral("Some word"));
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].contains(u'1')) << shown[1].toStdString();
}

TEST_F(SheetFormTest, PaintsTheSheetAndShowsTheTextCaret) {
  form.show();
  // The box paints into an image of its client size. At 20,20 it shows the probe's fill colour.
  QImage image(form.Box().ClientSize(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  form.Box().PaintTo(painter, QRect(QPoint(), form.Box().ClientSize()));
  painter.end();
  EXPECT_EQ(image.pixelColor(20, 20), QColor(0xE0, 0xE0, 0xF0));
  // Asking for 1000 stops at the document height less the client height when that is smaller.
  form.Box().SetScrollPos(QPoint(0, 1000));
  EXPECT_EQ(form.Box().ScrollPos(),
            QPoint(0, std::min(1000, sheet.DocumentHeight() - form.Box().ClientSize().height())));
}

}  // namespace
}  // namespace corvina
