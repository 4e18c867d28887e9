// SPDX-License-Identifier: MIT
// Tests of scheme operations: elements found again by identifier, undo groups, message brackets.
#include "model/scheme_operations.h"

#include <gtest/gtest.h>

#include "foundation/error.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/test_elements.h"

namespace corvina::test {
namespace {

// Sets an item's value; optionally reports a message to the shared list or fails.
class TSetValueOperation : public TElementOperation {
 public:
  // The base operation receives the item and whether each run is wrapped in the scheme's message
  // bracket; only the new value is kept here, because the old one is read on every run.
  TSetValueOperation(TElement_TestItem *Item, QString Value, bool MessageBracket = false)
      : TElementOperation(Item, MessageBracket), m_new(std::move(Value)) {}

  QString Report;  // added to the shared list on every run when not empty
  // When set, Apply throws EError after any report but before the item changes, so a failing run
  // leaves the value as it was.
  bool Fail = false;

  // The base DoOn runs first. The old value is read on every run, so a redo after an undo records
  // the value the undo put back.
  void DoOn(TElement *Element) override {
    TElementOperation::DoOn(Element);
    // The constructor takes only TElement_TestItem, so the element the base hands over is treated
    // as one.
    auto *item = static_cast<TElement_TestItem *>(Element);
    // Read before Apply, so m_old holds the value even when Apply then throws.
    m_old = item->Value();
    Apply(item, m_new);
  }
  // Goes through Apply as well, so Report and Fail act on undo just as on do.
  void UndoOn(TElement *Element) override {
    TElementOperation::UndoOn(Element);
    Apply(static_cast<TElement_TestItem *>(Element), m_old);
  }

 private:
  // The report comes first and the failure second. A failing run therefore still leaves its
  // message in the log. The null check covers a scheme with no shared message list.
  void Apply(TElement_TestItem *Item, const QString &Value) {
    if (!Report.isEmpty() && Scheme()->Messages()) Scheme()->Messages()->AddText(mkError, Report);
    if (Fail) throw EError("failed");
    Item->SetValue(Value);
  }
  QString m_new, m_old;
};

// Each test gets a scheme with an undo history and a shared message list, so Perform records its
// operations and reports reach the log.
class SchemeOperationsTest : public ::testing::Test {
 protected:
  SchemeOperationsTest() {
    // With a history installed, Perform records the step; the test without history shows the other
    // path.
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    scheme.SetMessages(&log);
  }
  // Dereferenced without a check, which is valid because the constructor always installs a
  // history.
  TUndoRedo &History() { return *scheme.UndoRedo(); }
  TElement_TestItem *NewItem() {
    return TElement::New<TElement_TestItem>(&scheme, scheme.Root(), nullptr);
  }

  // Declared before scheme, so the log is built first and destroyed after the scheme that points
  // to it.
  TElementMessages log;
  TScheme scheme{&TElement_TestContainer::StaticClass(), QStringLiteral("Test")};
};

TEST_F(SchemeOperationsTest, DoUndoRedoFindTheElementByIdentifier) {
  auto *item = NewItem();
  (new TSetValueOperation(item, "new"))->Perform();
  EXPECT_EQ(item->Value(), "new");
  History().Undo();
  // A new item starts with an empty value, which is what undo restores here.
  EXPECT_EQ(item->Value(), "");
  History().Redo();
  EXPECT_EQ(item->Value(), "new");
}

TEST_F(SchemeOperationsTest, ReplacedElementWithTheSameIdentifierIsFound) {
  auto *item = NewItem();
  item->SetValue("old");
  (new TSetValueOperation(item, "new"))->Perform();
  // The element is replaced by another restored with its identifier, as an undone deletion
  // brings back an element from its snapshot.
  const int id = item->ID();
  // The operation still sits in the history after the item is freed.
  delete item;
  auto *restored = NewItem();
  // Giving the restored item the freed item's identifier is all that lets Undo find it.
  restored->SetID(id);
  restored->SetValue("new");
  History().Undo();
  // Undo applies m_old, read as "old" when the step ran.
  EXPECT_EQ(restored->Value(), "old");
}

TEST_F(SchemeOperationsTest, MissingElementMakesUndoAndRedoDoNothing) {
  auto *item = NewItem();
  (new TSetValueOperation(item, "new"))->Perform();
  delete item;
  // No element carries the identifier any more, so the step neither throws nor changes anything.
  EXPECT_NO_THROW(History().Undo());
  EXPECT_TRUE(History().CanRedo());  // counts as undone
  EXPECT_NO_THROW(History().Redo());
  EXPECT_TRUE(History().CanUndo());
}

TEST_F(SchemeOperationsTest, WithoutHistoryTheChangeIsDoneOnce) {
  TScheme plain(&TElement_TestContainer::StaticClass());
  auto *item = TElement::New<TElement_TestItem>(&plain, plain.Root(), nullptr);
  (new TSetValueOperation(item, "direct"))->Perform();  // freed after running
  EXPECT_EQ(item->Value(), "direct");
  // Group calls on a scheme without a history must not throw.
  plain.BeginUndoGroup(true, "ignored");
  plain.EndUndoGroup();
}

TEST_F(SchemeOperationsTest, MessageBracketStartsTheLogAfreshPerAction) {
  auto *item = NewItem();
  auto *first = new TSetValueOperation(item, "a", true);
  first->Report = "first failed";
  // The bracket clears the log when it opens, then the report adds one entry.
  first->Perform();
  ASSERT_EQ(log.Count(), 1);  // stays until the next bracketed action

  auto *quiet = new TSetValueOperation(item, "b", false);
  quiet->Perform();
  EXPECT_EQ(log.Count(), 1);  // an operation without the bracket leaves the log alone

  auto *second = new TSetValueOperation(item, "c", true);
  second->Report = "second failed";
  // Opening this bracket drops "first failed" before "second failed" is added, so the count stays
  // at 1.
  second->Perform();
  ASSERT_EQ(log.Count(), 1);
  EXPECT_EQ(log.Items(0)->Text(), "second failed");

  History().Undo();  // undo runs inside the bracket too
  ASSERT_EQ(log.Count(), 1);
  // A depth of 0 means every begin of the message session was matched by an end.
  EXPECT_EQ(log.SessionDepth(), 0);
}

TEST_F(SchemeOperationsTest, FailingOperationStillClosesTheMessageBracket) {
  auto *item = NewItem();
  auto *failing = new TSetValueOperation(item, "x", true);
  failing->Fail = true;
  // The EError passes out of Perform unchanged.
  EXPECT_THROW(failing->Perform(), EError);
  // The bracket is closed even though the step threw partway through.
  EXPECT_EQ(log.SessionDepth(), 0);
  // Fail throws before SetValue, so the value stays empty.
  EXPECT_EQ(item->Value(), "");
}

TEST_F(SchemeOperationsTest, NestedUndoGroupsMakeOneStepWithTheOutermostCaption) {
  auto *a = NewItem();
  auto *b = NewItem();
  scheme.BeginUndoGroup(false, "Outer");
  (new TSetValueOperation(a, "1"))->Perform();
  scheme.BeginUndoGroup(false, "Inner");
  (new TSetValueOperation(b, "2"))->Perform();
  // Closing the inner group only lowers the nesting. Nothing reaches the history until the outer
  // group ends.
  scheme.EndUndoGroup();
  EXPECT_FALSE(History().CanUndo());  // still open
  scheme.EndUndoGroup();
  ASSERT_TRUE(History().CanUndo());
  // The single step carries the outer group's caption, and the caption "Inner" is lost.
  EXPECT_EQ(History().NextUndo()->GetCaption(), "Outer");
  EXPECT_NE(dynamic_cast<TSchemeGroupingOperation *>(History().NextUndo()), nullptr);
  // One undo restores both items, in a and b, as the step holds both operations.
  History().Undo();
  EXPECT_EQ(a->Value(), "");
  EXPECT_EQ(b->Value(), "");
  EXPECT_FALSE(History().CanUndo());
}

TEST_F(SchemeOperationsTest, GroupWithMessageBracketClearsTheLogOnceForTheStep) {
  auto *a = NewItem();
  log.AddText(mkWarning, "from before");
  // Only this outermost bracket clears the log. The bracketed operations inside nest in it, so
  // they clear nothing, and "one" survives "two".
  scheme.BeginUndoGroup(true, "Step");
  auto *op1 = new TSetValueOperation(a, "1", true);
  op1->Report = "one";
  op1->Perform();
  auto *op2 = new TSetValueOperation(a, "2", true);
  op2->Report = "two";
  op2->Perform();
  scheme.EndUndoGroup();
  ASSERT_EQ(log.Count(), 2);  // the step's own reports, the older one gone
  EXPECT_EQ(log.Items(0)->Text(), "one");
  EXPECT_EQ(log.SessionDepth(), 0);
}

// Focus and sheet brackets as the visual layer would supply them.
struct VisualStub {
  // Static, so the plain function pointers passed to Install can reach the state.
  static inline TElement *focused = nullptr;
  // Records the order of hook calls.
  static inline std::vector<QString> calls;
  static bool IsFocused(TElement *E) { return E == focused; }
  static void FocusSelf(TElement *E) {
    calls.push_back("focus");
    focused = E;
  }
  static void Begin(TElement *) { calls.push_back("begin"); }
  static void End(TElement *) { calls.push_back("end"); }
};

class ElementOperationHooksTest : public SchemeOperationsTest {
 protected:
  void SetUp() override {
    // The hooks are process-wide, so TearDown must uninstall them before other tests run.
    ElementOperationHooks().Install(
        {&VisualStub::IsFocused, &VisualStub::FocusSelf, &VisualStub::Begin, &VisualStub::End});
    VisualStub::focused = nullptr;
    VisualStub::calls.clear();
  }
  void TearDown() override { ElementOperationHooks().Uninstall(); }
};

TEST_F(ElementOperationHooksTest, FocusedElementGetsTheFocusBackOnUndoAndRedo) {
  auto *item = NewItem();
  auto *other = NewItem();
  // Focused when the operation is made and run, so the step remembers to give the focus back.
  VisualStub::focused = item;
  (new TSetValueOperation(item, "x"))->Perform();
  VisualStub::focused = other;
  VisualStub::calls.clear();
  History().Undo();
  EXPECT_EQ(VisualStub::focused, item);
  // The focus call comes between the sheet bracket's begin and end.
  EXPECT_EQ(VisualStub::calls, (std::vector<QString>{"begin", "focus", "end"}));

  // An operation created while its element was not focused leaves the focus alone.
  (new TSetValueOperation(other, "y"))->Perform();
  VisualStub::focused = item;
  History().Undo();
  // The focus stays on item because the step on other was made while other was not focused.
  EXPECT_EQ(VisualStub::focused, item);
}

TEST_F(ElementOperationHooksTest, SheetBracketClosesWhenTheStepFails) {
  auto *item = NewItem();
  auto *failing = new TSetValueOperation(item, "x");
  failing->Fail = true;
  EXPECT_THROW(failing->Perform(), EError);
  // Even though the step throws, the bracket still closes, and no focus call is made because the
  // item was not focused.
  EXPECT_EQ(VisualStub::calls, (std::vector<QString>{"begin", "end"}));
}

}  // namespace
}  // namespace corvina::test
