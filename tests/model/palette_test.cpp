// SPDX-License-Identifier: MIT
// Tests of the palette: the registered tree, its items and the execution protocol with sounds.
#include "model/palette.h"

#include <gtest/gtest.h>

#include <QImage>

#include "foundation/error.h"
#include "foundation/localization.h"
#include "foundation/undo_redo.h"
#include "model/classes.h"
#include "model/palette_table.h"
#include "model/scheme.h"
#include "model/scheme_images.h"
#include "model/scheme_operations.h"
#include "model/test_elements.h"

namespace corvina::test {
namespace {

// --- The registered tree ---

// The units whose registration this test program runs.
const TPaletteUnits kUnits = {kUnitFramework};

TEST(PaletteTable, TopLevelGroupsAreTheRegisteredOnes) { ExpectPaletteGroups(kUnits); }

TEST(PaletteTable, EveryRegisteredItemIsInTheTableOnce) { ExpectPaletteItemsPresent(kUnits); }

TEST(PaletteTable, ItemsHaveTheirFlagsImagesKeysAndKinds) {
  ExpectPaletteItemDetails(kUnits);
  // The cast gives back the same pointer only when the framework's Disable item is a
  // TDisablePaletteItem.
  EXPECT_EQ(dynamic_cast<TDisablePaletteItem *>(FrameworkPalette().Disable),
            FrameworkPalette().Disable);
}

TEST(PaletteTable, SiblingsStandInDescendingOrder) { ExpectDescendingSiblings(); }

TEST(PaletteTable, CaptionsAndHintsInEnglishAndGerman) {
  // The result is dereferenced without a check, so the localization must know the "DEU" code.
  const uint16_t german = *TLocalization::LanguageIdOfCode(QStringLiteral("DEU"));
  ExpectPaletteTexts(kUnits, german);
  TLanguageScope scope(german);
  // Under German the Disable item's caption must differ from the English text of its id 2335,
  // showing the German table supplies its own text.
  EXPECT_NE(FrameworkPalette().Disable->Caption(),
            Localization().LoadStringIn(2335, kEnglishLanguageId));
}

// --- Items and the tree ---

struct TImageCase {
  // true builds a TSchemePaletteItem (a command), false a plain TPaletteItem.
  bool Scheme;
  uint16_t Flags;
  // Image index passed to the constructor; -1 passes none.
  int Image;
  // Expected SmallImage() and, below, LargeImage(); -1 means no image in that list.
  int Small;
  int Large;
};

TEST(PaletteItem, ImageGoesToTheListItsFlagsName) {
  const TImageCase cases[] = {
      {false, 0x0000, 5, 5, -1},
      {false, 0x0100, 5, -1, 5},
      {false, 0x3100, -1, -1, -1},
      {true, 0x0040, 7, 7, -1},
      {true, 0x0140, 7, -1, 7},
      // A command without an image takes the framework strip's first image.
      {true, 0x0040, -1, 0, -1},
      {true, 0x0140, -1, -1, 0},
  };
  TPalette palette;
  for (const TImageCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.Scheme << " " << c.Flags << " " << c.Image);
    // Example: {true, 0x0040, -1} expects small 0. A command without an image gets image 0 in the
    // small list, while a plain item given -1 keeps -1 in both lists.
    TPaletteItem *item = c.Scheme ? new TSchemePaletteItem(&palette, 0, 1, 2, c.Image, c.Flags)
                                  : new TPaletteItem(&palette, 0, 1, 2, c.Image, c.Flags);
    EXPECT_EQ(item->SmallImage(), c.Small);
    EXPECT_EQ(item->LargeImage(), c.Large);
    EXPECT_EQ(item->Flags(), c.Flags);
  }
}

TEST(PaletteItem, RadioItemsStartInGroupOneAndElementItemsChangeTheDocument) {
  TPalette palette;
  TPaletteItem radio(&palette, 0, 1, 2, -1, pfRadio);
  TPaletteItem plain(&palette, 0, 1, 2, -1, pfToggle);
  // A pfRadio item starts in radio group 1; a pfToggle item reports 0.
  EXPECT_EQ(radio.State(), 1);
  EXPECT_EQ(plain.State(), 0);
  TElementPaletteItem element(&palette, 0, &TElement_TestItem::StaticClass(), 1, 2, 3, 0x1000);
  // Constructed with 0x1000, the element item reports 0x1042, so it adds 0x42 to the flags it is
  // given.
  EXPECT_EQ(element.Flags(), 0x1042);
  EXPECT_EQ(element.ElementClass(), &TElement_TestItem::StaticClass());
}

TEST(PaletteItem, SoundsByKind) {
  TPalette palette;
  TSchemePaletteItem command(&palette, 0, 1, 2, -1, 0);
  TElementPaletteItem element(&palette, 0, &TElement_TestItem::StaticClass(), 1, 2, -1, 0);
  TDisablePaletteItem disable(&palette, 0, 1, 2, -1, 0);
  const std::pair<TSchemePaletteItem *, const char *> cases[] = {
      {&command, "diClassesItemSound"},
      {&element, "diClassesElementSound"},
      {&disable, "diClassesDisableSound"},
  };
  // Each kind must give the same sound name whether the item is checked or not.
  for (auto [item, sound] : cases)
    for (bool checked : {false, true}) {
      QString name;
      item->GetSound(checked, name);
      EXPECT_EQ(name, sound);
    }
}

TEST(PaletteNode, NewNodesTakeTheirPlaceByDescendingOrder) {
  TPalette palette;
  // Two groups share order 30. The expected run 40, 30, 30, 20, 10, 5 puts made[1] before made[3],
  // so an equal order goes after its earlier siblings.
  const int orders[] = {10, 30, 20, 30, 5, 40};
  std::vector<TPaletteGroup *> made;
  for (int order : orders) made.push_back(new TPaletteGroup(&palette, order, 0));
  std::vector<TNode *> expected = {made[5], made[1], made[3], made[2], made[0], made[4]};
  std::vector<TNode *> actual;
  for (TNode *n = palette.FirstSub(); n; n = n->Next()) actual.push_back(n);
  EXPECT_EQ(actual, expected);
  // Caption id 0 yields an empty caption rather than a looked-up string.
  EXPECT_EQ(made[0]->Caption(), QString()) << "caption id 0 is no caption";
}

TEST(PaletteFind, ElementItemIsFoundDepthFirst) {
  TPalette palette;
  auto *high = new TPaletteGroup(&palette, 200, 0);
  auto *low = new TPaletteGroup(&palette, 100, 0);
  // laterInTree sits in the group of order 100. nested sits under an item in the group of order
  // 200, which stands first, so a depth-first search reaches nested before laterInTree.
  auto *laterInTree =
      new TElementPaletteItem(low, 10, &TElement_TestItem::StaticClass(), 1, 2, -1, 0);
  auto *other = new TPaletteItem(high, 5, 3, 4, -1, 0x3100);
  auto *nested = new TElementPaletteItem(other, 1, &TElement_TestItem::StaticClass(), 1, 2, -1, 0);
  auto *container =
      new TElementPaletteItem(low, 20, &TElement_TestContainer::StaticClass(), 1, 2, -1, 0);
  EXPECT_EQ(palette.FindElementItem(&TElement_TestItem::StaticClass()), nested);
  EXPECT_EQ(palette.FindElementItem(&TElement_TestContainer::StaticClass()), container);
  EXPECT_EQ(palette.FindElementItem(&TTestValuePart::StaticClass()), nullptr);
  // Deleting nested takes it out of the tree, so the search now ends at laterInTree.
  delete nested;
  EXPECT_EQ(palette.FindElementItem(&TElement_TestItem::StaticClass()), laterInTree);
  // Items added to a local TPalette do not reach the global palette, which holds no item for this
  // test class.
  EXPECT_EQ(Palette().FindElementItem(&TElement_TestItem::StaticClass()), nullptr);
}

// --- The execution protocol ---

// What the hooks saw, in order; the sheet bracket only where the outermost opens and closes.
std::vector<std::string> g_log;
// Nesting of sheet-update brackets; only the changes 0→1 and 1→0 are logged.
int g_bracketDepth = 0;

void Note(const QString &Text) { g_log.push_back(Text.toStdString()); }

// An element that answers palette commands: it can be read-only, refuse commands, and be
// disabled by the "Disabled" command through an undoable operation.
class TElement_PaletteTarget : public TElement {
  CORVINA_ELEMENT(TElement_PaletteTarget)
 public:
  explicit TElement_PaletteTarget(const TElementInit &Init) : TElement(Init) {}

  // Text logged for this element by Note and the hooks.
  QString Name;
  // Read by the installed IsReadOnly hook.
  bool ReadOnly = false;
  // Makes GetCommandState turn Enabled off, so the runner skips the element.
  bool Refuses = false;
  // ExecuteCommand's answer for items other than the Disable item.
  bool Handles = true;
  // Makes ExecuteCommand throw EError after logging "exec".
  bool Throws = false;
  // Changed only through TSetDisabledOperation, so undo and redo restore it.
  bool Disabled = false;
};
CORVINA_DEFINE_ELEMENT(TElement_PaletteTarget, TElement)

class TSetDisabledOperation : public TElementOperation {
 public:
  TSetDisabledOperation(TElement *Element, bool Value)
      : TElementOperation(Element, false), m_value(Value) {}
  // DoOn sets the value and UndoOn sets its opposite. This holds because ExecuteCommand performs
  // the operation only when the flag differs from Checked.
  void DoOn(TElement *Element) override {
    TElementOperation::DoOn(Element);
    static_cast<TElement_PaletteTarget *>(Element)->Disabled = m_value;
  }
  void UndoOn(TElement *Element) override {
    TElementOperation::UndoOn(Element);
    static_cast<TElement_PaletteTarget *>(Element)->Disabled = !m_value;
  }

 private:
  bool m_value;
};

// Elements that are not targets log as "?".
QString NameOf(TElement *Element) {
  auto *target = dynamic_cast<TElement_PaletteTarget *>(Element);
  return target ? target->Name : QStringLiteral("?");
}

class TChoiceItem : public TSubExecutablePaletteItem {
 public:
  using TSubExecutablePaletteItem::TSubExecutablePaletteItem;
  void ExecuteSub(TElement *Element, const QString &Value) override {
    Note("sub " + NameOf(Element) + " " + Value);
  }
  void GetChoices(TElement *, QStringList &Captions, QStringList &Values) override {
    Captions = {"One", "Two"};
    Values = {"1", "2"};
  }
};

// Logs before throwing, so a failing element still shows as "exec" in the log.
bool ExecuteCommand(TElement *Element, TSchemePaletteItem *Item, bool Checked) {
  auto *target = static_cast<TElement_PaletteTarget *>(Element);
  Note("exec " + target->Name);
  if (target->Throws) throw EError("refused");
  if (dynamic_cast<TDisablePaletteItem *>(Item)) {
    // No operation when the flag already has the wanted value, so nothing undoable is recorded for
    // an element already in that state.
    if (Checked != target->Disabled) (new TSetDisabledOperation(target, Checked))->Perform();
    return true;
  }
  // The answer RunPaletteItem passes back, as the FocusedElement test checks with Handles set to
  // false.
  return target->Handles;
}

void GetCommandState(TElement *Element, TSchemePaletteItem *Item, TPaletteItemState &State) {
  auto *target = static_cast<TElement_PaletteTarget *>(Element);
  Note("state " + target->Name);
  // The runner must hand each element a fresh state: enabled and not checked.
  EXPECT_TRUE(State.Enabled && !State.Checked) << "a state starts enabled and not checked";
  if (target->Refuses) State.Enabled = false;
  // For the Disable item, Checked mirrors the element's current state.
  if (dynamic_cast<TDisablePaletteItem *>(Item)) State.Checked = target->Disabled;
}

class PaletteRunTest : public ::testing::Test {
 protected:
  // Each test starts with an empty log, depth 0, an undo history on the scheme, and both hook sets
  // installed. The destructor uninstalls them so no global hook outlives the fixture.
  PaletteRunTest() {
    g_log.clear();
    g_bracketDepth = 0;
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    TPaletteHooks hooks;
    hooks.ExecuteCommand = &ExecuteCommand;
    hooks.GetCommandState = &GetCommandState;
    hooks.IsReadOnly = [](TElement *e) {
      return static_cast<TElement_PaletteTarget *>(e)->ReadOnly;
    };
    hooks.PlaySound = [](TElement *e, const QString &Name) {
      Note("sound " + Name + " " + NameOf(e));
    };
    PaletteHooks().Install(hooks);
    TElementOperationHooks operationHooks;
    // Only the outermost begin and end are logged, so nested brackets from operations do not show.
    operationHooks.BeginSheetUpdate = [](TElement *e) {
      if (g_bracketDepth++ == 0) Note("begin " + NameOf(e));
    };
    operationHooks.EndSheetUpdate = [](TElement *e) {
      if (--g_bracketDepth == 0) Note("end " + NameOf(e));
    };
    ElementOperationHooks().Install(operationHooks);
  }
  ~PaletteRunTest() override {
    PaletteHooks().Uninstall();
    ElementOperationHooks().Uninstall();
  }

  TElement_PaletteTarget *NewTarget(const QString &Name, TElement *Parent = nullptr) {
    auto *t =
        TElement::New<TElement_PaletteTarget>(&scheme, Parent ? Parent : scheme.Root(), nullptr);
    t->Name = Name;
    return t;
  }
  TUndoRedo &History() { return *scheme.UndoRedo(); }

  // Members are initialized before the constructor body runs, so the scheme exists when
  // SetUndoRedo is called.
  TScheme scheme{&TElement_TestContainer::StaticClass(), QStringLiteral("Test")};
  TPalette palette;
};

using Log = std::vector<std::string>;

TEST_F(PaletteRunTest, DisablingASelectionSkipsTheReadOnlyElementInOneUndoStep) {
  auto *focused = NewTarget("text");
  auto *a = NewTarget("a", focused);
  auto *b = NewTarget("b", focused);
  auto *c = NewTarget("c", focused);
  b->ReadOnly = true;
  TDisablePaletteItem disable(&palette, 10, 2335, 2336, 1, 0x341);
  RunPaletteItemOnSelection(&disable, focused, {a, b, c}, true);
  // b is read-only, so its state is asked but it is not executed. The sound plays once, for the
  // focused element, inside the one bracket.
  EXPECT_EQ(g_log, (Log{"begin text", "sound diClassesDisableSound text", "state a", "exec a",
                        "state b", "state c", "exec c", "end text"}));
  EXPECT_TRUE(a->Disabled);
  EXPECT_FALSE(b->Disabled);
  EXPECT_TRUE(c->Disabled);
  // Nesting back at 0 means the run closed the undo group it opened.
  EXPECT_EQ(History().GroupNesting(), 0);
  History().Undo();
  EXPECT_FALSE(a->Disabled);
  EXPECT_FALSE(c->Disabled);
  // Undo reverted a and c together and left nothing more to undo, so both changes formed one step.
  EXPECT_FALSE(History().CanUndo()) << "the two changes were one step";
  History().Redo();
  EXPECT_TRUE(a->Disabled && c->Disabled);
}

TEST_F(PaletteRunTest, RefusingElementsAreSkippedSilently) {
  auto *focused = NewTarget("text");
  auto *a = NewTarget("a", focused);
  auto *b = NewTarget("b", focused);
  a->Refuses = true;
  TSchemePaletteItem command(&palette, 10, 1, 2, -1, 0x40);
  RunPaletteItemOnSelection(&command, focused, {a, b}, false);
  // a refuses: its state is asked, and it is neither executed nor reported.
  EXPECT_EQ(g_log, (Log{"begin text", "sound diClassesItemSound text", "state a", "state b",
                        "exec b", "end text"}));
  g_log.clear();
  TChoiceItem choice(&palette, 10, 1, 2, -1, 0x2040);
  RunPaletteChoiceOnSelection(&choice, focused, {a, b}, "7");
  // The choice runs ExecuteSub with the value on the elements that accept it, within the same
  // bracket.
  EXPECT_EQ(g_log, (Log{"begin text", "state a", "state b", "sub b 7", "end text"}))
      << "a choice makes no sound";
}

TEST_F(PaletteRunTest, FocusedElementHearsTheSoundFirstThenExecutesInTheBracket) {
  auto *focused = NewTarget("text");
  TElementPaletteItem insert(&palette, 10, &TElement_TestItem::StaticClass(), 1, 2, -1, 0);
  EXPECT_TRUE(RunPaletteItem(&insert, focused, false));
  // For a single element the state is asked first, and the sound plays before the bracket opens,
  // unlike a selection run.
  EXPECT_EQ(g_log, (Log{"state text", "sound diClassesElementSound text", "begin text", "exec text",
                        "end text"}));
  focused->Handles = false;
  EXPECT_FALSE(RunPaletteItem(&insert, focused, false)) << "the element's answer";
  g_log.clear();
  TChoiceItem choice(&palette, 10, 1, 2, -1, 0x2040);
  RunPaletteChoice(&choice, focused, "x");
  // A choice on a single element opens no bracket and plays no sound.
  EXPECT_EQ(g_log, (Log{"state text", "sub text x"}));
  // Executing the element item without changes recorded nothing undoable.
  EXPECT_FALSE(History().CanUndo());
}

TEST_F(PaletteRunTest, DisabledCommandDoesNothingForTheFocusedElement) {
  auto *focused = NewTarget("text");
  focused->ReadOnly = true;
  TSchemePaletteItem changing(&palette, 10, 1, 2, -1, pfChangesDocument);
  TSchemePaletteItem viewing(&palette, 10, 1, 2, -1, 0x110);
  TSchemePaletteItem greyed(&palette, 10, 1, 2, -1, pfAlwaysDisabled);
  // The read-only element blocks a document-changing item, and pfAlwaysDisabled blocks any
  // element. Both return false after only the state query.
  EXPECT_FALSE(RunPaletteItem(&changing, focused, false));
  EXPECT_FALSE(RunPaletteItem(&greyed, focused, false));
  EXPECT_EQ(g_log, (Log{"state text", "state text"})) << "no sound, no execution";
  // Flags 0x110 run even for a read-only element.
  EXPECT_TRUE(RunPaletteItem(&viewing, focused, false)) << "a read-only element is still shown";
  focused->ReadOnly = false;
  focused->Refuses = true;
  g_log.clear();
  // A refused state stops the item too, with only the state query logged.
  EXPECT_FALSE(RunPaletteItem(&viewing, focused, false));
  EXPECT_EQ(g_log, Log{"state text"});
}

struct TBracketCase {
  // Item flags, whether to run on a one-element selection, and whether a bracket is expected.
  uint16_t Flags;
  bool Selection;
  bool Bracket;
};

class PaletteBracketTest : public PaletteRunTest,
                           public ::testing::WithParamInterface<TBracketCase> {};

TEST_P(PaletteBracketTest, SheetBracketUnlessTheItemRunsWithoutIt) {
  const TBracketCase &c = GetParam();
  auto *focused = NewTarget("text");
  auto *a = NewTarget("a", focused);
  TSchemePaletteItem command(&palette, 10, 1, 2, -1, c.Flags);
  if (c.Selection)
    RunPaletteItemOnSelection(&command, focused, {a}, false);
  else
    RunPaletteItem(&command, focused, false);
  // rfind(prefix, 0) == 0 counts the entries that start with "begin", and below with "end".
  const auto begins = std::count_if(g_log.begin(), g_log.end(),
                                    [](const std::string &s) { return s.rfind("begin", 0) == 0; });
  const auto ends = std::count_if(g_log.begin(), g_log.end(),
                                  [](const std::string &s) { return s.rfind("end", 0) == 0; });
  EXPECT_EQ(begins, c.Bracket ? 1 : 0);
  EXPECT_EQ(ends, begins);
  // Exactly one execution happens, on a for the selection and on the focused element otherwise.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), c.Selection ? "exec a" : "exec text"), 1);
}

// As the cases show, 0x0060 drops the bracket for a single element where 0x0040 keeps it. For a
// selection, 0x0020 drops the bracket where 0x0040 and 0x2140 keep it.
INSTANTIATE_TEST_SUITE_P(Flags, PaletteBracketTest,
                         ::testing::Values(TBracketCase{0x0040, false, true},
                                           TBracketCase{0x0060, false, false},
                                           TBracketCase{0x0040, true, true},
                                           TBracketCase{0x0020, true, false},
                                           TBracketCase{0x2140, true, true}));

TEST_F(PaletteRunTest, FailingCommandClosesTheBracketAndTheUndoGroup) {
  auto *focused = NewTarget("text");
  auto *a = NewTarget("a", focused);
  auto *b = NewTarget("b", focused);
  b->Throws = true;
  TDisablePaletteItem disable(&palette, 10, 2335, 2336, 1, 0x341);
  // a is changed, then b throws. The exception leaves the runner, yet the bracket and the undo
  // group must be closed.
  EXPECT_THROW(RunPaletteItemOnSelection(&disable, focused, {a, b}, true), EError);
  EXPECT_EQ(g_log.back(), "end text");
  EXPECT_EQ(History().GroupNesting(), 0);
  EXPECT_TRUE(a->Disabled);
  History().Undo();
  // The change made before the failure stays and forms one undo step.
  EXPECT_FALSE(a->Disabled) << "what was done before the failure is one undo step";
  g_log.clear();
  EXPECT_THROW(RunPaletteItem(&disable, b, true), EError);
  // A failing single-element run also closes its bracket, now logged with b as the element.
  EXPECT_EQ(g_log.back(), "end b");
}

TEST_F(PaletteRunTest, WithoutTheEditorNothingHandlesOrSounds) {
  PaletteHooks().Uninstall();
  ElementOperationHooks().Uninstall();
  auto *focused = NewTarget("text");
  TSchemePaletteItem command(&palette, 10, 1, 2, -1, 0x40);
  // With no hooks installed, the run returns false and nothing is logged, not even a bracket.
  EXPECT_FALSE(RunPaletteItem(&command, focused, false));
  RunPaletteItemOnSelection(&command, focused, {focused}, false);
  EXPECT_TRUE(g_log.empty());
}

}  // namespace
}  // namespace corvina::test
