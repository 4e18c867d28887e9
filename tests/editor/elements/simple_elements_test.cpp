// SPDX-License-Identifier: MIT
// Tests of check boxes, expand buttons, drop-down elements and the drop-down list model.
#include "editor/elements/simple_elements.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "editor/canvas/beep.h"
#include "editor/sheet/drop_down_list.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme_filer.h"
#include "model/scheme_images.h"
#include "visual_test_kinds.h"

namespace corvina {

// An element that owns one check box and one expand button as parts, under the keys
// "Check" and "Expanded".
class TElement_TestBoxOwner : public TVisualElement {
  CORVINA_ELEMENT(TElement_TestBoxOwner)
 public:
  // Both parts are created without a visual parent; ShownOwner gives them one before they are
  // painted or clicked.
  explicit TElement_TestBoxOwner(const TElementInit &Init) : TVisualElement(Init) {
    Box = TElement::NewPart<TCheckBoxField>(this, nullptr);
    Button = TElement::NewPart<TExpandButton>(this, nullptr, false);
  }
  // Names the parts "Check" and "Expanded", the keys their values are stored under; any other part
  // gets the base name.
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override {
    if (Part == Box)
      Name = QStringLiteral("Check");
    else if (Part == Button)
      Name = QStringLiteral("Expanded");
    else
      TVisualElement::GetPartName(Part, Filer, Name);
  }
  // Counts each change reported by the expand button and still passes every request on to the
  // base.
  bool ChildRequest(TVisualElement *Child, int Request, intptr_t P1, intptr_t P2) override {
    if (Request == rqExpandButtonChanged) ++ButtonChanges;
    return TVisualElement::ChildRequest(Child, Request, P1, P2);
  }

  TCheckBoxField *Box;
  TExpandButton *Button;
  int ButtonChanges = 0;
};
CORVINA_DEFINE_ELEMENT(TElement_TestBoxOwner, TVisualElement)

// A drop-down element with three choices; choosing "Refused" answers false.
class TElement_TestChooser : public TCustomDropDownElement {
  CORVINA_ELEMENT(TElement_TestChooser)
 public:
  // Focusable, with a drop-down list and mouse handling.
  explicit TElement_TestChooser(const TElementInit &Init) : TCustomDropDownElement(Init) {
    SetOptions(Options() | voFocusable | voDropDown | voHandlesMouse);
  }
  // Values 1, 2 and 3 go with "One", "Refused" and "Three"; with Preselect the list opens on
  // "Refused".
  void FillDropDown(TDropDownList &List) override {
    List.RootItem().AddItem(QStringLiteral("One"), 1);
    TDropDownItem *two = List.RootItem().AddItem(QStringLiteral("Refused"), 2);
    List.RootItem().AddItem(QStringLiteral("Three"), 3);
    if (Preselect) List.SetSelectedItem(two);
  }
  // Records every value chosen; only value 2 is refused.
  bool ItemChosen(TDropDownItem *Item) override {
    Chosen.push_back(Item->Value);
    return Item->Value != 2;
  }
  bool Preselect = false;
  std::vector<int> Chosen;
};
CORVINA_DEFINE_ELEMENT(TElement_TestChooser, TCustomDropDownElement)

// A small image that shows image 0 of the 16-pixel list; its parent shows cursor 7.
class TElement_TestSign : public TCustomSmallImageElement {
  CORVINA_ELEMENT(TElement_TestSign)
 public:
  using TCustomSmallImageElement::TCustomSmallImageElement;
  // Always image 0.
  int ImageIndex() override { return 0; }
};
CORVINA_DEFINE_ELEMENT(TElement_TestSign, TCustomSmallImageElement)

class TElement_TestCursorPanel : public TElement_TestPanel {
  CORVINA_ELEMENT(TElement_TestCursorPanel)
 public:
  using TElement_TestPanel::TElement_TestPanel;
  // Records the point it was asked about and always answers cursor 7.
  int GetCursor(QPoint Point) override {
    Asked = Point;
    return 7;
  }
  QPoint Asked;
};
CORVINA_DEFINE_ELEMENT(TElement_TestCursorPanel, TElement_TestPanel)

namespace {

class SimpleElements : public SheetFixture {
 protected:
  // Each beep is counted in beeps; the history lets the tests check undo and the modified state.
  SimpleElements() {
    SetBeepHandler([this] { ++beeps; });
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
  }
  // The handler captures this, so it is cleared before the fixture goes away.
  ~SimpleElements() override { SetBeepHandler(nullptr); }

  // Gives the parts the owner as visual parent, sets the owner to 200 by 40 with descent 3 and
  // shows it.
  TElement_TestBoxOwner *ShownOwner() {
    auto *owner = Top<TElement_TestBoxOwner>();
    owner->Box->SetVisualParent(owner);
    owner->Button->SetVisualParent(owner);
    owner->SetBounds(0, 0, 200, 40, 3);
    Show(owner);
    return owner;
  }

  int beeps = 0;
};

// --- Stored values ---

struct BoolCase {
  const char *Name;
  bool Default;
  bool Checked;
  bool InOwnerKnot;
  // The expected text of the stored parameter, or nullptr when none is written.
  const char *Stored;  // the parameter's text, nullptr: nothing written
};

class CheckBoxStorage : public SimpleElements, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(CheckBoxStorage, WritesOnlyWhatDiffersFromTheDefaultAndReadsItBack) {
  const BoolCase &c = GetParam();
  auto *owner = Top<TElement_TestBoxOwner>();
  // Without ekInOwnerKnot the box writes into its own knot "Check" under the key "Value" instead
  // of into the owner's knot.
  if (!c.InOwnerKnot) owner->Box->SetKindFlags(owner->Box->KindFlags() & ~ekInOwnerKnot);
  owner->Box->SetDefaultChecked(c.Default);
  owner->Box->SetChecked(c.Checked);
  // The box counts as empty exactly when it is at its default.
  EXPECT_EQ(owner->Box->IsEmpty(), c.Checked == c.Default);

  TKnot knot(QStringLiteral("TestBoxOwner"));
  owner->SaveTo(knot, fmDocument, kDocumentSaveOptions);
  // holder is null when the box wrote no knot of its own.
  const TKnot *holder = c.InOwnerKnot ? &knot : knot.FindKnot(u"Check");
  const QString key = c.InOwnerKnot ? QStringLiteral("Check") : QStringLiteral("Value");
  if (!c.Stored) {
    EXPECT_TRUE(!holder || !holder->FindParam(key)) << knot.SaveToText().toStdString();
  } else {
    ASSERT_TRUE(holder) << knot.SaveToText().toStdString();
    ASSERT_TRUE(holder->FindParam(key)) << knot.SaveToText().toStdString();
    EXPECT_EQ(holder->ReadString(key), QString::fromLatin1(c.Stored));
  }

  // The copy needs the same default, since a missing parameter means the default.
  auto *copy = Top<TElement_TestBoxOwner>();
  if (!c.InOwnerKnot) copy->Box->SetKindFlags(copy->Box->KindFlags() & ~ekInOwnerKnot);
  copy->Box->SetDefaultChecked(c.Default);
  copy->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  EXPECT_EQ(copy->Box->Checked(), c.Checked);
  // Reading raises no message in the scheme.
  EXPECT_TRUE(scheme.Messages() == nullptr || scheme.Messages()->Count() == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckBoxStorage,
    ::testing::Values(BoolCase{"DefaultOffChecked", false, true, true, "1"},
                      BoolCase{"DefaultOffUnchecked", false, false, true, nullptr},
                      BoolCase{"DefaultOnChecked", true, true, true, nullptr},
                      BoolCase{"DefaultOnUnchecked", true, false, true, "0"},
                      BoolCase{"OwnKnotChecked", false, true, false, "1"},
                      BoolCase{"OwnKnotDefaultOnUnchecked", true, false, false, "0"},
                      BoolCase{"OwnKnotAtDefault", true, true, false, nullptr}),
    [](const auto &Info) { return std::string(Info.param.Name); });

struct ReadCase {
  const char *Name;
  const char *Text;  // the owner's stored text
  bool Default;
  bool Expected;
};

class CheckBoxReading : public SimpleElements, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(CheckBoxReading, ReadsThePresentParameterWithTheDefaultForTheRest) {
  const ReadCase &c = GetParam();
  TKnot knot;
  // Each case reads the owner from text, with the box as the "Check" attribute.
  knot.LoadFromText(QString::fromUtf8(c.Text));
  auto *owner = Top<TElement_TestBoxOwner>();
  owner->Box->SetDefaultChecked(c.Default);
  owner->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  EXPECT_EQ(owner->Box->Checked(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckBoxReading,
    ::testing::Values(ReadCase{"Absent", "<TestBoxOwner/>", true, true},
                      ReadCase{"AbsentOff", "<TestBoxOwner/>", false, false},
                      ReadCase{"One", "<TestBoxOwner Check=\"1\"/>", false, true},
                      ReadCase{"Zero", "<TestBoxOwner Check=\"0\"/>", true, false},
                      ReadCase{"EmptyValueIsChecked", "<TestBoxOwner Check=\"\"/>", false, true},
                      ReadCase{"GarbageKeepsDefault", "<TestBoxOwner Check=\"yes\"/>", true, true}),
    [](const auto &Info) { return std::string(Info.param.Name); });

// The expand button is stored under "Expanded" as "1"; with foNoPositions it is neither written
// nor read, and when collapsed, its default, nothing is written.
TEST_F(SimpleElements, ExpandButtonStoresItsStateUnlessPositionsAreLeftOut) {
  auto *owner = Top<TElement_TestBoxOwner>();
  EXPECT_FALSE(owner->Button->Expanded());
  owner->Button->SetExpanded(true);

  TKnot knot(QStringLiteral("TestBoxOwner"));
  owner->SaveTo(knot, fmDocument, kDocumentSaveOptions);
  EXPECT_EQ(knot.ReadString(u"Expanded"), QStringLiteral("1"));
  TKnot without(QStringLiteral("TestBoxOwner"));
  owner->SaveTo(without, fmDocument, kDocumentSaveOptions | foNoPositions);
  EXPECT_EQ(without.FindParam(u"Expanded"), nullptr);

  auto *copy = Top<TElement_TestBoxOwner>();
  copy->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  EXPECT_TRUE(copy->Button->Expanded());
  auto *skipped = Top<TElement_TestBoxOwner>();
  skipped->LoadFrom(knot, fmDocument, foNoPositions);
  EXPECT_FALSE(skipped->Button->Expanded());

  owner->Button->SetExpanded(false);
  TKnot atDefault(QStringLiteral("TestBoxOwner"));
  owner->SaveTo(atDefault, fmDocument, kDocumentSaveOptions);
  EXPECT_EQ(atDefault.FindParam(u"Expanded"), nullptr);
}

TEST_F(SimpleElements, RequiredCheckBoxAlwaysHasAValue) {
  auto *owner = ShownOwner();
  // ekValueRequired makes the box need a value; once checked, it is valid and has one.
  owner->Box->SetKindFlags(owner->Box->KindFlags() | ekValueRequired);
  owner->Box->Check();
  EXPECT_TRUE(owner->Box->IsValid());
  EXPECT_TRUE(owner->Box->HasValue());
}

// --- Keyboard and mouse ---

enum TInput { inKeyEnter, inKeySpace, inKeyA, inCharSpace, inCharA, inClick, inDoubleClick };

struct InputCase {
  const char *Name;
  TInput Input;
  bool Toggles;
  bool Consumed;
};

class ButtonInput : public SimpleElements, public ::testing::WithParamInterface<InputCase> {
 protected:
  // Sends the input to Button; true when it was consumed.
  bool Send(TCustomButtonElement *Button, TInput Input) {
    // KeyDown and KeyPress take their input by reference and clear it when they consume it, so a
    // zero key or a null character means consumed; a click always counts as consumed.
    switch (Input) {
      case inKeyEnter:
      case inKeySpace:
      case inKeyA: {
        int key = Input == inKeyEnter   ? Qt::Key_Return
                  : Input == inKeySpace ? Qt::Key_Space
                                        : Qt::Key_A;
        Button->KeyDown(key, Qt::NoModifier);
        return key == 0;
      }
      case inCharSpace:
      case inCharA: {
        QChar c = Input == inCharSpace ? QChar(u' ') : QChar(u'a');
        Button->KeyPress(c);
        return c.isNull();
      }
      case inClick:
      case inDoubleClick: {
        const QPoint inside(1, 1);
        // The last argument marks a double click; the point (1, 1) is inside the button, turned
        // into sheet coordinates.
        sheet.MouseDown(Button->ToSheet(inside), true, false, false, false, false, false,
                        Input == inDoubleClick);
        sheet.MouseUp(Button->ToSheet(inside), true, false, false, false);
        return true;
      }
    }
    return false;
  }
};

TEST_P(ButtonInput, CheckBoxAndExpandButtonTakeTheSameInput) {
  const InputCase &c = GetParam();
  auto *owner = ShownOwner();
  // The box and the button get separate areas, so the clicks sent to each hit only that one.
  owner->Box->SetBounds(0, 0, 40, 20, 3);
  owner->Button->SetBounds(50, 0, 20, 20, 3);

  const bool consumedBox = Send(owner->Box, c.Input);
  EXPECT_EQ(owner->Box->Checked(), c.Toggles);
  EXPECT_EQ(consumedBox, c.Consumed);
  const bool consumedButton = Send(owner->Button, c.Input);
  EXPECT_EQ(owner->Button->Expanded(), c.Toggles);
  EXPECT_EQ(consumedButton, c.Consumed);
  // Only the expand button reports a change to its owner, and only when the input toggled it.
  EXPECT_EQ(owner->ButtonChanges, c.Toggles ? 1 : 0);
  EXPECT_EQ(beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonInput,
    ::testing::Values(InputCase{"EnterPresses", inKeyEnter, true, true},
                      InputCase{"SpacePresses", inKeySpace, true, true},
                      InputCase{"OtherKeyPasses", inKeyA, false, false},
                      InputCase{"SpaceCharacterIsEaten", inCharSpace, false, true},
                      InputCase{"OtherCharacterPasses", inCharA, false, false},
                      InputCase{"ClickFocusesOnly", inClick, false, true},
                      InputCase{"DoubleClickPresses", inDoubleClick, true, true}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(SimpleElements, ClickFocusesTheBox) {
  auto *owner = ShownOwner();
  owner->Box->SetBounds(0, 0, 40, 20, 3);
  owner->Button->SetBounds(50, 0, 20, 20, 3);
  // (2, 2) in sheet coordinates lies inside the box at 0, 0 within the owner at 0, 0.
  sheet.MouseDown(QPoint(2, 2), true, false, false, false, false, false, false);
  sheet.MouseUp(QPoint(2, 2), true, false, false, false);
  EXPECT_EQ(sheet.Focused(), owner->Box);
  int kind = 0;
  QRect rect;
  owner->Box->GetCaret(kind, rect);
  EXPECT_EQ(kind, ckFocusFrame);
  // The focus frame covers the box's 40 by 20 area.
  EXPECT_EQ(rect, QRect(0, 0, 40, 20));
}

TEST_F(SimpleElements, ReadOnlyCheckBoxBeepsAndStays) {
  auto *owner = ShownOwner();
  // The sheet, not the box, is made read-only.
  sheet.SetReadOnly(true);
  int key = Qt::Key_Space;
  owner->Box->KeyDown(key, Qt::NoModifier);
  // The key is consumed although nothing changes, with one beep and no undo step.
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(owner->Box->Checked());
  EXPECT_EQ(beeps, 1);
  EXPECT_FALSE(scheme.UndoRedo()->CanUndo());
}

// --- Undo ---

TEST_F(SimpleElements, CheckBoxChangeIsAnUndoableStepThatModifies) {
  auto *owner = ShownOwner();
  TUndoRedo &history = *scheme.UndoRedo();
  // Press toggles the box as one undo step and marks the history modified.
  owner->Box->Press();
  EXPECT_TRUE(owner->Box->Checked());
  EXPECT_TRUE(history.IsModified());
  history.Undo();
  EXPECT_FALSE(owner->Box->Checked());
  history.Redo();
  EXPECT_TRUE(owner->Box->Checked());
}

TEST_F(SimpleElements, ExpandingAndCollapsingLeaveTheModifiedStateAlone) {
  auto *owner = ShownOwner();
  TUndoRedo &history = *scheme.UndoRedo();
  // Each round starts with the history marked as unmodified, then as modified.
  for (bool modified : {false, true}) {
    history.SetModified(modified);
    owner->Button->Press();
    EXPECT_TRUE(owner->Button->Expanded());
    owner->Button->Press();
    EXPECT_FALSE(owner->Button->Expanded());
    // Each press is its own undo step, but undoing and redoing them leaves the modified state as
    // it was set.
    history.Undo();
    EXPECT_TRUE(owner->Button->Expanded());
    history.Undo();
    EXPECT_FALSE(owner->Button->Expanded());
    history.Redo();
    EXPECT_TRUE(owner->Button->Expanded());
    EXPECT_EQ(history.IsModified(), modified);
    // This Undo collapses the button again, so the next round starts from the same state.
    history.Undo();
  }
}

TEST_F(SimpleElements, UndoGivesTheFocusBackToTheBox) {
  auto *owner = ShownOwner();
  auto *other = Child<TElement_TestBox>(owner, QRect(100, 0, 10, 10));
  other->SetOptions(other->Options() | voFocusable);
  sheet.SetFocus(owner->Box);
  owner->Box->Press();
  sheet.SetFocus(other);
  scheme.UndoRedo()->Undo();
  EXPECT_FALSE(owner->Box->Checked());
  EXPECT_EQ(sheet.Focused(), owner->Box);
}

TEST_F(SimpleElements, ExpandButtonIsEmptyUnlessACheckedControlledElementHoldsSomething) {
  auto *owner = ShownOwner();
  auto *plain = Child<TElement_TestBox>(owner, QRect(0, 20, 10, 10));
  // A controlled element without ekChecked never makes the button non-empty.
  plain->SetKindFlags(plain->KindFlags() & ~ekChecked);
  owner->Button->AddControlled(plain);
  EXPECT_TRUE(owner->Button->IsEmpty());
  // The box counts only once it is checked.
  owner->Button->AddControlled(owner->Box);
  EXPECT_TRUE(owner->Button->IsEmpty());
  owner->Box->SetChecked(true);
  EXPECT_FALSE(owner->Button->IsEmpty());
  owner->Button->RemoveControlled(owner->Box);
  EXPECT_TRUE(owner->Button->IsEmpty());
}

// --- Drop-down elements ---

TEST_F(SimpleElements, EnterOpensTheListAndApplyingChoosesTheSelectedItem) {
  auto *owner = ShownOwner();
  auto *chooser = Child<TElement_TestChooser>(owner, QRect(10, 20, 60, 16));
  // Enter opens the list and is consumed.
  int key = Qt::Key_Return;
  chooser->KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(key, 0);
  TDropDownList *list = sheet.DropDown();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Shown());
  EXPECT_EQ(list->ShownItems().size(), 3u);
  // The list opens on its first item, as nothing is preselected.
  ASSERT_EQ(list->SelectedItem(), list->FirstItem());
  // The list is anchored at the chooser's area; with the owner at 0, 0 this equals the rectangle
  // it was created with.
  EXPECT_EQ(list->AnchorRect, QRect(10, 20, 60, 16));
  EXPECT_GT(list->Width(), 0);
  EXPECT_GE(list->ItemHeight(), sheet.Canvas().ValueHeight() + 6);

  // ItemBeside(2) from the first item gives the third, "Three", with value 3.
  list->SetSelectedItem(list->ItemBeside(2));
  // Closing with true applies the selected item, so ItemChosen gets 3 and the list goes away.
  sheet.CloseDropDown(true);
  EXPECT_EQ(sheet.DropDown(), nullptr);
  EXPECT_EQ(chooser->Chosen, std::vector<int>{3});
  EXPECT_EQ(beeps, 0);
}

TEST_F(SimpleElements, RefusedChoiceBeepsAndCancelledListChoosesNothing) {
  auto *owner = ShownOwner();
  auto *chooser = Child<TElement_TestChooser>(owner, QRect(10, 20, 60, 16));
  chooser->Preselect = true;
  // With Preselect the list opens on "Refused", value 2.
  chooser->OpenDropDown();
  ASSERT_NE(sheet.DropDown(), nullptr);
  EXPECT_EQ(sheet.DropDown()->SelectedItem()->Value, 2);
  // Applying a refused choice still calls ItemChosen, which answers false, and that costs one
  // beep.
  sheet.CloseDropDown(true);
  EXPECT_EQ(chooser->Chosen, std::vector<int>{2});
  EXPECT_EQ(beeps, 1);

  chooser->OpenDropDown();
  // Closing with false calls no ItemChosen.
  sheet.CloseDropDown(false);
  EXPECT_EQ(chooser->Chosen.size(), 1u);
}

TEST_F(SimpleElements, ListClosesWithoutChoiceWhenItsElementLeavesOrTheFocusMoves) {
  auto *owner = ShownOwner();
  auto *chooser = Child<TElement_TestChooser>(owner, QRect(10, 20, 60, 16));
  // Clicking opens the list.
  chooser->Click();
  ASSERT_NE(sheet.DropDown(), nullptr);
  sheet.SetFocus(owner->Box);
  EXPECT_EQ(sheet.DropDown(), nullptr);

  chooser->OpenDropDown();
  ASSERT_NE(sheet.DropDown(), nullptr);
  // Deleting the element whose list is open closes the list, with no choice and no beep.
  delete chooser;
  EXPECT_EQ(sheet.DropDown(), nullptr);
  EXPECT_EQ(beeps, 0);
}

TEST_F(SimpleElements, CtrlEnterAndEnterWithoutAListPassOn) {
  auto *owner = ShownOwner();
  auto *chooser = Child<TElement_TestChooser>(owner, QRect(10, 20, 60, 16));
  int key = Qt::Key_Return;
  // With Ctrl, Enter is left unconsumed and opens no list.
  chooser->KeyDown(key, Qt::ControlModifier);
  EXPECT_EQ(key, Qt::Key_Return);
  EXPECT_EQ(sheet.DropDown(), nullptr);

  // Without a list Enter is left to be typed, so that a text below takes it as a line break.
  chooser->SetOptions(chooser->Options() & ~voDropDown);
  key = Qt::Key_Enter;
  chooser->KeyDown(key, Qt::NoModifier);
  EXPECT_EQ(key, Qt::Key_Enter);
  EXPECT_EQ(sheet.DropDown(), nullptr);
  QChar c(u'\r');
  chooser->KeyPress(c);
  EXPECT_EQ(c, QChar(u'\r'));
}

TEST_F(SimpleElements, ActivatingOpensTheListOnlyWhenTheSettingsSaySo) {
  auto *owner = ShownOwner();
  auto *chooser = Child<TElement_TestChooser>(owner, QRect(10, 20, 60, 16));
  for (bool on : {false, true}) {
    sheet.SetFocus(nullptr);
    // The setting decides whether gaining the focus by Activate opens the list.
    settings.DropDownOnFocusNew().SetValue(on);
    chooser->Activate();
    EXPECT_EQ(sheet.Focused(), chooser);
    EXPECT_EQ(sheet.DropDown() != nullptr, on);
  }
  sheet.SetFocus(nullptr);
  // voNoDropDownOnActivate keeps the list closed although the setting is still on from the last
  // round.
  chooser->SetOptions(chooser->Options() | voNoDropDownOnActivate);
  chooser->Activate();
  EXPECT_EQ(sheet.DropDown(), nullptr);
}

// --- The list model ---

TEST(DropDownList, SelectingExpandsTheWayAndOneBranchStaysOpen) {
  // A list without canvas, so no text can be measured.
  TDropDownList list(static_cast<TCustomSheetCanvas *>(nullptr), nullptr);
  int changes = 0;
  list.OnChange = [&] { ++changes; };
  TDropDownItem *a = list.RootItem().AddItem(QStringLiteral("A"));
  TDropDownItem *a1 = a->AddItem(QStringLiteral("A1"));
  TDropDownItem *b = list.RootItem().AddItem(QStringLiteral("B"));
  TDropDownItem *b1 = b->AddItem(QStringLiteral("B1 with a longer caption"));
  // b1x sits two levels down, under b1.
  TDropDownItem *b1x = b1->AddItem(QStringLiteral("B1x"), 0, 0);
  // Only the root's own items are shown until a branch opens.
  EXPECT_EQ(list.ShownItems(), (std::vector<TDropDownItem *>{a, b}));
  EXPECT_EQ(list.Width(), 0);  // not measured yet

  list.Measure();
  // Without a canvas the width is 32 for the root items; the expected widths below are 88 with b1x
  // shown and 52 with a1 shown.
  EXPECT_EQ(list.Width(), 20 + 12);  // no text width without a canvas
  // Selecting b1x expands its whole path, b and b1.
  list.SetSelectedItem(b1x);
  EXPECT_TRUE(b->Expanded());
  EXPECT_TRUE(b1->Expanded());
  EXPECT_EQ(list.ShownItems(), (std::vector<TDropDownItem *>{a, b, b1, b1x}));
  EXPECT_EQ(b1x->Indentation(), 40);
  EXPECT_EQ(list.Width(), 40 + 20 + 12 + 4 + 12);
  EXPECT_GT(changes, 0);

  // Expanding a collapses b, so only one branch is open.
  a->SetExpanded(true);
  EXPECT_FALSE(b->Expanded());
  EXPECT_EQ(list.ShownItems(), (std::vector<TDropDownItem *>{a, a1, b}));
  EXPECT_EQ(list.Width(), 20 + 20 + 12);

  list.SetSelectedItem(a1);
  // ItemBeside counts shown rows from the selected a1: 1 gives b, and offsets past either end stop
  // at the first or the last shown row.
  EXPECT_EQ(list.ItemBeside(1), b);
  EXPECT_EQ(list.ItemBeside(-5), a);
  EXPECT_EQ(list.ItemBeside(5), b);
  // With false the search ignores case, so "a1" finds "A1"; with true it finds nothing.
  EXPECT_EQ(list.FindItem(QStringLiteral("a1"), false), a1);
  EXPECT_EQ(list.FindItem(QStringLiteral("a1"), true), nullptr);

  // Deleting the selected item leaves the list with no selection.
  delete a1;
  EXPECT_EQ(list.SelectedItem(), nullptr);
}

TEST_F(SimpleElements, ListPaintsItsRowsWithTheSelectionHighlighted) {
  TDropDownList list(&sheet, nullptr);
  list.RootItem().AddItem(QStringLiteral("First"));
  TDropDownItem *second = list.RootItem().AddItem(QStringLiteral("Second"));
  // Inner stays hidden, as selecting second expands only the items above it, so three rows are
  // shown: First, Second and Disabled.
  second->AddItem(QStringLiteral("Inner"));
  TDropDownItem *off = list.RootItem().AddItem(QStringLiteral("Disabled"), 0, 0);
  off->Enabled = false;
  list.Measure();
  list.SetSelectedItem(second);
  const int height = list.ItemHeight() * 3;
  TCustomSheetCanvas &canvas = sheet.Canvas();
  canvas.BeginPaint(QRect(0, 0, list.Width(), height));
  list.Paint(canvas, QRect(0, 0, list.Width(), height));
  const QImage image = canvas.EndPaint();
  SavePng(image, QStringLiteral("drop_down_list.png"));
  const QColor highlight = PlatformToQColor(clHighlight);
  // Sampling near the right edge, one pixel below the top of each row: only the second row, the
  // selected one, has the highlight color.
  EXPECT_NE(image.pixelColor(list.Width() - 2, 1), highlight);
  EXPECT_EQ(image.pixelColor(list.Width() - 2, list.ItemHeight() + 1), highlight);
  EXPECT_NE(image.pixelColor(list.Width() - 2, list.ItemHeight() * 2 + 1), highlight);
}

// --- Small images and the looks of boxes and buttons ---

TEST_F(SimpleElements, SmallImageIsOneImageBigAndShowsItsParentsCursor) {
  auto *panel = Top<TElement_TestCursorPanel>();
  Show(panel);
  // The size asked for is replaced by the size of the small image list.
  auto *sign = Child<TElement_TestSign>(panel, QRect(30, 20, 16, 16));
  EXPECT_EQ(sign->Width(), SmallImages().Width());
  EXPECT_EQ(sign->Height(), SmallImages().Height());
  EXPECT_TRUE(sign->Options() & voCanDisable);
  // The cursor comes from the parent, which is asked at (3, 4) moved by the sign's place (30, 20),
  // that is (33, 24).
  EXPECT_EQ(sign->GetCursor(QPoint(3, 4)), 7);
  EXPECT_EQ(panel->Asked, QPoint(33, 24));
  const QImage with = PaintAll();
  sign->SetVisualParent(nullptr);
  const QImage without = PaintAll();
  // Detached from its parent, the sign no longer paints in its area.
  EXPECT_NE(with.copy(30, 20, 16, 16), without.copy(30, 20, 16, 16));
}

TEST_F(SimpleElements, CaptionShownOnlyWhileCheckedChangesTheWidth) {
  auto *owner = ShownOwner();
  TCheckBoxField *box = owner->Box;
  box->SetCaption(QStringLiteral("Finished"));
  const int withCaption = box->Width();
  // While unchecked the caption is hidden and the box becomes narrower.
  box->SetHideCaptionWhenUnchecked(true);
  EXPECT_LT(box->Width(), withCaption);
  EXPECT_TRUE(box->ShownCaption().isEmpty());
  box->SetChecked(true);
  EXPECT_EQ(box->Width(), withCaption);
  EXPECT_EQ(box->ShownCaption(), QStringLiteral("Finished"));
}

TEST_F(SimpleElements, BoxesAndButtonsPaintTheirState) {
  auto *owner = ShownOwner();
  owner->SetBounds(0, 0, 240, 30, 3);
  owner->Box->SetCaption(QStringLiteral("Done"));
  owner->Box->SetBounds(4, 4, owner->Box->Width(), owner->Box->Height(), 3);
  owner->Button->SetBounds(120, 4, owner->Button->Width(), owner->Button->Height(), 3);
  auto *inside = Child<TElement_TestBox>(owner, QRect(200, 4, 10, 10));
  owner->Button->AddControlled(inside);
  std::vector<QImage> looks;
  // Steps 1 and 3 check the box and expand the button; steps 2 and 3 fill the controlled element,
  // which RefreshEmpty passes to the button.
  for (int step = 0; step < 4; ++step) {
    owner->Box->SetChecked(step % 2 == 1);
    owner->Button->SetExpanded(step % 2 == 1);
    inside->Filled = step >= 2;
    inside->UpdateState();
    owner->Button->RefreshEmpty();
    looks.push_back(PaintAll());
    SavePng(looks.back(), QStringLiteral("check_box_expand_button_%1.png").arg(step));
  }
  const QRect boxArea = owner->Box->BoundsRect();
  const QRect buttonArea = owner->Button->BoundsRect();
  // Unchecked and checked look different; the button differs between collapsed and expanded, and
  // between empty (steps 0 and 1) and holding something (steps 2 and 3).
  EXPECT_NE(looks[0].copy(boxArea), looks[1].copy(boxArea));
  EXPECT_NE(looks[0].copy(buttonArea), looks[1].copy(buttonArea));
  EXPECT_NE(looks[0].copy(buttonArea), looks[2].copy(buttonArea));
  EXPECT_NE(looks[1].copy(buttonArea), looks[3].copy(buttonArea));
}

}  // namespace
}  // namespace corvina
