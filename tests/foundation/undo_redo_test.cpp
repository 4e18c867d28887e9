// SPDX-License-Identifier: MIT
// The undo history: order of hooks, groups, merging, flags, notifications and failures.
#include "foundation/undo_redo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/error.h"

namespace corvina {
namespace {

// Counts the operations alive, so that a test sees each one freed.
class TCounted : public TOperation {
 public:
  // Live is constructed minus destroyed instances, shared by all tests; TearDown expects 0 once
  // the history is gone.
  TCounted() { ++Live; }
  ~TCounted() override { --Live; }
  static inline int Live = 0;
};

// Writes its hooks and states into a shared log; may be told to fail in one of them.
class TLogged : public TCounted {
 public:
  // Log is a string shared by all operations of a test; each hook appends to it.
  TLogged(std::string Name, std::string *Log, int Flags = ofModifies)
      : m_name(std::move(Name)), m_log(Log), m_flags(Flags) {}
  void AfterExecute() override { Hook("After"); }
  void BeforeExecute() override { Hook("Before"); }
  void DoIt() override { Hook("Do"); }
  void UndoIt() override { Hook("Undo"); }
  QString GetCaption() override { return QString::fromStdString(m_name); }
  int Flags() override { return m_flags; }

  std::string FailIn;   // the hook that raises
  bool LogAll = false;  // log Before and After too

 protected:
  // Logs first, then throws if this is the chosen hook, so a failing hook still shows in the log
  // ("G.Before" in the failure test).
  void Hook(const std::string &What) {
    if (LogAll || What == "Do" || What == "Undo") *m_log += m_name + "." + What + " ";
    if (What == FailIn) throw EError(QStringLiteral("failed"));
  }
  std::string m_name;
  std::string *m_log;
  int m_flags;
};

// Collects notification kinds in the order the history sends them.
class TNotifications {
 public:
  explicit TNotifications(TUndoRedo &History) {
    History.AddNotifyHandler(&NotifyThunk<TNotifications, &TNotifications::On>, this);
  }
  void On(TItfObject *, int Kind, intptr_t, intptr_t) { Kinds.push_back(Kind); }
  std::vector<int> Take() { return std::exchange(Kinds, {}); }
  std::vector<int> Kinds;
};

// Walks from NextUndo back through Previous; RedoDepth walks from NextRedo on through Next. Both
// stacks are one chain split at the current position.
int UndoDepth(const TUndoRedo &h) {
  int n = 0;
  for (TNode *op = h.NextUndo(); op; op = op->Previous()) ++n;
  return n;
}
int RedoDepth(const TUndoRedo &h) {
  int n = 0;
  for (TNode *op = h.NextRedo(); op; op = op->Next()) ++n;
  return n;
}

class UndoRedoTest : public ::testing::Test {
 protected:
  // The history is reset before the count check, so operations it owns are freed first.
  void TearDown() override {
    history.reset();
    EXPECT_EQ(TCounted::Live, 0);
  }
  // The raw pointer passes to Execute or to a parent; TearDown's check expects it to be freed
  // there.
  TLogged *Op(const char *Name, int Flags = ofModifies) { return new TLogged(Name, &log, Flags); }
  std::string Take() { return std::exchange(log, {}); }

  std::string log;
  std::unique_ptr<TUndoRedo> history = std::make_unique<TUndoRedo>();
};

TEST_F(UndoRedoTest, StacksMoveInOrderAndNewStepFreesRedo) {
  TNotifications notes(*history);
  history->Execute(Op("A"));
  // The first change sends urnModified before urnRecorded; later steps only send urnRecorded,
  // since the flag is already set.
  EXPECT_EQ(notes.Take(), (std::vector<int>{urnModified, urnRecorded}));
  history->Execute(Op("B"));
  history->Execute(Op("C"));
  history->Undo();
  history->Undo();
  EXPECT_EQ(Take(), "A.Do B.Do C.Do C.Undo B.Undo ");
  EXPECT_EQ(notes.Take(), (std::vector<int>{urnRecorded, urnRecorded, urnUndone, urnUndone}));
  EXPECT_EQ(history->NextUndo()->GetCaption(), "A");
  EXPECT_EQ(history->NextRedo()->GetCaption(), "B");
  EXPECT_EQ(static_cast<TOperation *>(history->NextRedo()->Next())->GetCaption(), "C");
  EXPECT_EQ(UndoDepth(*history), 1);
  history->Redo();
  EXPECT_EQ(notes.Take(), (std::vector<int>{urnRedone}));
  EXPECT_EQ(history->NextUndo()->GetCaption(), "B");
  history->Undo();
  EXPECT_EQ(Take(), "B.Do B.Undo ");
  // Live is 2, which leaves only A and D.
  history->Execute(Op("D"));  // frees B and C
  EXPECT_EQ(TCounted::Live, 2);
  EXPECT_FALSE(history->CanRedo());
  EXPECT_EQ(UndoDepth(*history), 2);
  EXPECT_EQ(static_cast<TOperation *>(history->NextUndo()->Previous())->GetCaption(), "A");
}

// State is osDoing in every hook of the first execution, osUndoing during undo and osRedoing
// during redo, Before and After included, then osIdle.
TEST_F(UndoRedoTest, HooksRunInOrderWithStates) {
  struct TStates : TCounted {
    std::vector<int> *Seen;
    explicit TStates(std::vector<int> *S) : Seen(S) {}
    void BeforeExecute() override { Seen->push_back(State()); }
    void DoIt() override { Seen->push_back(State()); }
    void UndoIt() override { Seen->push_back(State()); }
    void AfterExecute() override { Seen->push_back(State()); }
  };
  std::vector<int> seen;
  auto *op = new TStates(&seen);
  history->Execute(op);
  history->Undo();
  history->Redo();
  EXPECT_EQ(seen, (std::vector<int>{osDoing, osDoing, osDoing, osUndoing, osUndoing, osUndoing,
                                    osRedoing, osRedoing, osRedoing}));
  EXPECT_EQ(op->State(), osIdle);
}

TEST_F(UndoRedoTest, GroupUndoesItselfFirstAndSubsInReverse) {
  auto *group = new TLogged("G", &log);
  // Subs attached beforehand run before the group's own DoIt, and are undone after its UndoIt, in
  // reverse.
  for (const char *name : {"S1", "S2", "S3"}) Op(name)->SetParent(group);
  history->Execute(group);
  EXPECT_EQ(Take(), "S1.Do S2.Do S3.Do G.Do ");
  history->Undo();
  EXPECT_EQ(Take(), "G.Undo S3.Undo S2.Undo S1.Undo ");
  history->Redo();
  EXPECT_EQ(Take(), "S1.Do S2.Do S3.Do G.Do ");

  // A bracket's group has no change of its own.
  history->Clear();
  // Between BeginGroup and EndGroup each executed operation becomes a sub of g, and the bracket is
  // one undo step; the log shows only the subs.
  auto *g = new TGroupingOperation;
  history->BeginGroup(g);
  history->Execute(Op("S1"));
  history->Execute(Op("S2"));
  history->Execute(Op("S3"));
  history->EndGroup();
  EXPECT_EQ(UndoDepth(*history), 1);
  EXPECT_EQ(g->SubCount(), 3);
  Take();
  history->Undo();
  EXPECT_EQ(Take(), "S3.Undo S2.Undo S1.Undo ");
  history->Redo();
  EXPECT_EQ(Take(), "S1.Do S2.Do S3.Do ");
}

// An operation that executes another while it runs, and so holds it as a sub.
class TParent : public TLogged {
 public:
  TParent(std::string *Log, TUndoRedo *History)
      : TLogged("P", Log), m_shared(Log), m_history(History) {}
  void DoIt() override {
    // Executes S only on the first run; on redo S is replayed as a sub, so running it here again
    // would double it.
    if (State() == osDoing) m_history->Execute(new TLogged("S", m_shared));
    TLogged::DoIt();
  }

 private:
  std::string *m_shared;
  TUndoRedo *m_history;
};

TEST_F(UndoRedoTest, NestedExecuteRecordsSubAndGroupOrderHolds) {
  auto *parent = new TParent(&log, history.get());
  history->Execute(parent);
  EXPECT_EQ(UndoDepth(*history), 1);
  EXPECT_EQ(parent->SubCount(), 1);
  EXPECT_EQ(Take(), "S.Do P.Do ");
  history->Undo();
  EXPECT_EQ(Take(), "P.Undo S.Undo ");
  history->Redo();
  EXPECT_EQ(Take(), "S.Do P.Do ");
}

TEST_F(UndoRedoTest, NestedBracketsMakeOneStepAndEmptyGroupLeavesNoTrace) {
  TNotifications notes(*history);
  history->BeginGroup(new TGroupingOperation(QStringLiteral("Outer")));
  history->Execute(Op("A"));
  // Opening a bracket inside an open one only raises the nesting; later steps still join Outer,
  // which ends with A, B and C as subs.
  history->BeginGroup(new TGroupingOperation(QStringLiteral("Inner")));  // freed at once
  history->Execute(Op("B"));
  history->EndGroup();  // does not close the outer group
  EXPECT_EQ(history->GroupNesting(), 1);
  // Nothing is undoable while a bracket is open.
  EXPECT_FALSE(history->CanUndo());
  history->Execute(Op("C"));
  history->EndGroup();
  EXPECT_EQ(UndoDepth(*history), 1);
  EXPECT_EQ(history->NextUndo()->GetCaption(), "Outer");
  EXPECT_EQ(history->NextUndo()->SubCount(), 3);
  notes.Take();

  // A bracket with no steps records nothing and sends no notification.
  history->BeginGroup(new TGroupingOperation);
  history->EndGroup();
  EXPECT_TRUE(notes.Take().empty());
  EXPECT_EQ(UndoDepth(*history), 1);
}

TEST_F(UndoRedoTest, GroupingOperationCaptionAndFlags) {
  TGroupingOperation group;
  EXPECT_EQ(group.GetCaption(), "");
  EXPECT_EQ(group.Flags(), 0);
  Op("first", 0)->SetParent(&group);
  Op("second", ofNotRecorded)->SetParent(&group);
  // Without its own caption, the group takes the first sub's.
  EXPECT_EQ(group.GetCaption(), "first");
  // Here the group's flags equal the only flag any sub has.
  EXPECT_EQ(group.Flags(), ofNotRecorded);
  group.SetCaption(QStringLiteral("own"));
  EXPECT_EQ(group.GetCaption(), "own");
}

// ofModifies sets the modified flag. ofNotRecorded keeps the step off the stacks and leaves redo
// alone. Both together wipe the whole history and send urnCleared. Every case ends with
// urnRecorded.
TEST_F(UndoRedoTest, FlagsDecideRecordingModifiedAndClearing) {
  struct Case {
    int Flags;
    bool Recorded, Modified, Cleared;
  } cases[] = {
      {ofModifies, true, true, false},
      {0, true, false, false},
      {ofNotRecorded, false, false, false},
      {ofNotRecorded | ofModifies, false, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Flags);
    history = std::make_unique<TUndoRedo>();
    TNotifications notes(*history);
    history->Execute(Op("A", 0));
    history->Execute(Op("B", 0));
    history->Undo();
    notes.Take();
    history->Execute(Op("X", c.Flags));
    EXPECT_EQ(Take(), "A.Do B.Do B.Undo X.Do ");
    EXPECT_EQ(history->IsModified(), c.Modified);
    // A is done and B undone. A recorded X gives undo 2 (A, X) and redo 0; an unrecorded X leaves
    // undo 1 (A) and redo 1 (B).
    EXPECT_EQ(UndoDepth(*history), c.Cleared ? 0 : c.Recorded ? 2 : 1);
    EXPECT_EQ(RedoDepth(*history), c.Recorded || c.Cleared ? 0 : 1);
    std::vector<int> expected;
    if (c.Modified) expected.push_back(urnModified);
    if (c.Cleared) expected.push_back(urnCleared);
    expected.push_back(urnRecorded);
    EXPECT_EQ(notes.Take(), expected);
    // A recorded X frees B, leaving A and X. An unrecorded X is freed, leaving A and B. Clearing
    // frees all three.
    EXPECT_EQ(TCounted::Live, c.Cleared ? 0 : 2);  // X recorded frees B; X unrecorded is freed
  }
}

// Undoing back to the start does not clear the modified flag. The second SetModified(false) sends
// nothing, and Redo sets the flag again.
TEST_F(UndoRedoTest, ModifiedFlagStaysAfterUndoingEverything) {
  TNotifications notes(*history);
  history->Execute(Op("A"));
  history->Execute(Op("B"));
  history->Undo();
  history->Undo();
  EXPECT_TRUE(history->IsModified());
  history->SetModified(false);
  history->SetModified(false);
  EXPECT_EQ(notes.Take(), (std::vector<int>{urnModified, urnRecorded, urnRecorded, urnUndone,
                                            urnUndone, urnModified}));
  history->Redo();
  EXPECT_TRUE(history->IsModified());
}

// Adds to one number; consecutive adds to the same number merge into one step.
class TAdd : public TCounted {
 public:
  TAdd(int *Target, int Delta) : m_target(Target), m_delta(Delta) {}
  void DoIt() override { *m_target += m_delta; }
  void UndoIt() override { *m_target -= m_delta; }
  // Given the previous step; returning true folds this delta into it, and this operation is freed.
  // Three executes leave Live 2 and two undo steps.
  bool MergeWith(TOperation *Previous) override {
    auto *add = dynamic_cast<TAdd *>(Previous);
    if (!add || add->m_target != m_target) return false;
    add->m_delta += m_delta;
    return true;
  }

 private:
  int *m_target;
  int m_delta;
};

TEST_F(UndoRedoTest, MergedOperationIsFreedAndUndoneWithItsPredecessor) {
  int a = 0, b = 0;
  history->Execute(new TAdd(&a, 1));
  history->Execute(new TAdd(&a, 2));
  history->Execute(new TAdd(&b, 5));
  EXPECT_EQ(TCounted::Live, 2);
  EXPECT_EQ(UndoDepth(*history), 2);
  history->Undo();
  history->Undo();
  EXPECT_EQ(a + b, 0);
}

TEST_F(UndoRedoTest, PerformWithoutHistoryRunsOnceAndFrees) {
  // Without a history the operation runs once and is freed; with one, it is recorded.
  TUndoRedo::Perform(Op("A"), nullptr);
  EXPECT_EQ(Take(), "A.Do ");
  EXPECT_EQ(TCounted::Live, 0);
  TUndoRedo::Perform(Op("B"), history.get());
  EXPECT_EQ(UndoDepth(*history), 1);
  auto *failing = Op("C");
  failing->FailIn = "Do";
  EXPECT_THROW(TUndoRedo::Perform(failing, nullptr), EError);
  // Only B, held by the history, is left: the failing C was freed.
  EXPECT_EQ(TCounted::Live, 1);
}

// Whichever hook fails, the history stays as it was: A undoable, B redoable, no notifications, and
// the failing group freed.
TEST_F(UndoRedoTest, FailedExecutionIsFreedRevertedAndLeavesHistoryAlone) {
  for (const char *hook : {"Before", "Do", "After"}) {
    SCOPED_TRACE(hook);
    history = std::make_unique<TUndoRedo>();
    history->Execute(Op("A"));
    history->Execute(Op("B"));
    history->Undo();
    TNotifications notes(*history);
    auto *group = new TLogged("G", &log);
    group->LogAll = true;
    group->FailIn = hook;
    Op("S")->SetParent(group);  // a prepared sub-operation, done before the group's own change
    Take();
    EXPECT_THROW(history->Execute(group), EError);
    // If Before fails, only After runs. If DoIt fails, the done sub S is undone before After. If
    // After fails, everything is undone, group first.
    const std::string expected = std::string(hook) == "Before" ? "G.Before G.After "
                                 : std::string(hook) == "Do"
                                     ? "G.Before S.Do G.Do S.Undo G.After "
                                     : "G.Before S.Do G.Do G.After G.Undo S.Undo ";
    EXPECT_EQ(Take(), expected);
    EXPECT_TRUE(notes.Take().empty());
    EXPECT_EQ(TCounted::Live, 2);
    EXPECT_EQ(history->NextUndo()->GetCaption(), "A");
    EXPECT_EQ(history->NextRedo()->GetCaption(), "B");
  }
}

// The stacks are A B | C D. A failed undo of B drops everything undoable, yet keeps C and D to
// redo; a failed redo of C drops the redo side. Either way urnCleared is sent once and two
// operations remain.
TEST_F(UndoRedoTest, FailedUndoOrRedoDropsTheStepsItCutOff) {
  for (bool undo : {true, false}) {
    SCOPED_TRACE(undo);
    history = std::make_unique<TUndoRedo>();
    TLogged *ops[4];
    for (int i = 0; i < 4; ++i) {
      ops[i] = Op(std::string(1, char('A' + i)).c_str());
      history->Execute(ops[i]);
    }
    history->Undo();
    history->Undo();  // A B | C D
    TNotifications notes(*history);
    Take();
    if (undo) {
      ops[1]->FailIn = "Undo";
      EXPECT_THROW(history->Undo(), EError);
      EXPECT_FALSE(history->CanUndo());  // A would be undone onto a state it does not expect
      EXPECT_EQ(RedoDepth(*history), 2);
    } else {
      ops[2]->FailIn = "Do";
      EXPECT_THROW(history->Redo(), EError);
      EXPECT_FALSE(history->CanRedo());
      EXPECT_EQ(UndoDepth(*history), 2);
    }
    EXPECT_EQ(notes.Take(), (std::vector<int>{urnCleared}));
    EXPECT_EQ(TCounted::Live, 2);
  }
}

// A failure inside an open bracket drops only the failing operation; the group keeps A and C.
TEST_F(UndoRedoTest, FailureInsideOpenGroupKeepsTheGroup) {
  history->BeginGroup(new TGroupingOperation);
  history->Execute(Op("A"));
  auto *bad = Op("B");
  bad->FailIn = "Do";
  EXPECT_THROW(history->Execute(bad), EError);
  history->Execute(Op("C"));
  history->EndGroup();
  EXPECT_EQ(history->NextUndo()->SubCount(), 2);
  Take();
  history->Undo();
  EXPECT_EQ(Take(), "C.Undo A.Undo ");
}

// A failure in BeforeExecute leaves no bracket open. A failure in AfterExecute at EndGroup undoes
// the subs in reverse and records nothing.
TEST_F(UndoRedoTest, FailingGroupHooksRevertTheGroup) {
  struct TBadGroup : TGroupingOperation {
    bool FailBefore = false;
    void BeforeExecute() override {
      if (FailBefore) throw EError(QStringLiteral("before"));
    }
    void AfterExecute() override {
      if (!FailBefore) throw EError(QStringLiteral("after"));
    }
  };
  auto *early = new TBadGroup;
  early->FailBefore = true;
  EXPECT_THROW(history->BeginGroup(early), EError);
  EXPECT_EQ(history->GroupNesting(), 0);

  history->BeginGroup(new TBadGroup);
  history->Execute(Op("A"));
  history->Execute(Op("B"));
  Take();
  EXPECT_THROW(history->EndGroup(), EError);
  EXPECT_EQ(Take(), "B.Undo A.Undo ");
  EXPECT_FALSE(history->CanUndo());
  history->Execute(Op("C"));  // the history works on normally
  EXPECT_EQ(UndoDepth(*history), 1);
}

// ---------------------------------------------------------------------------------------
// Random sequences over a list of numbers. A fault injector makes the n-th hook called from
// now on raise, wherever it is: in a first execution, an undo, a redo, a nested operation or
// a group's own hooks.

struct TModel {
  std::vector<int> Values;
  TUndoRedo *History = nullptr;
  std::mt19937 *Random = nullptr;
  // -1 means no fault. Otherwise the hook that finds it at 0 throws: with 2, the third Hit throws
  // and the count drops to -1, so only one fault per arming.
  int FailCountdown = -1;
  void Hit() {
    if (FailCountdown < 0) return;
    if (FailCountdown-- == 0) throw EError(QStringLiteral("injected"));
  }
  // Uniform in 0..n-1; n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(*Random); }
};

// The base of the model's operations: every hook may be the one that fails.
class TModelOp : public TCounted {
 public:
  // Each hook calls Hit before touching Values, so a failing hook has changed nothing itself.
  explicit TModelOp(TModel *Model) : M(Model) {}
  void AfterExecute() override { M->Hit(); }
  void BeforeExecute() override { M->Hit(); }
  void DoIt() override {
    M->Hit();
    Apply(true);
  }
  void UndoIt() override {
    M->Hit();
    Apply(false);
  }
  virtual void Apply(bool Forward) = 0;
  TModel *M;
};

class TInsert : public TModelOp {
 public:
  TInsert(TModel *M, int Index, int Value) : TModelOp(M), m_index(Index), m_value(Value) {}
  // Undo removes at the same index, so it relies on the list being back in the state just after
  // the insert.
  void Apply(bool Forward) override {
    if (Forward)
      M->Values.insert(M->Values.begin() + m_index, m_value);
    else
      M->Values.erase(M->Values.begin() + m_index);
  }

 private:
  int m_index, m_value;
};

class TErase : public TModelOp {
 public:
  TErase(TModel *M, int Index) : TModelOp(M), m_index(Index) {}
  void Apply(bool Forward) override {
    if (Forward) {
      // The removed value is kept so that undo can put it back.
      m_value = M->Values[m_index];
      M->Values.erase(M->Values.begin() + m_index);
    } else {
      M->Values.insert(M->Values.begin() + m_index, m_value);
    }
  }

 private:
  int m_index, m_value = 0;
};

class TAddTo : public TModelOp {
 public:
  TAddTo(TModel *M, int Index, int Delta) : TModelOp(M), m_index(Index), m_delta(Delta) {}
  void Apply(bool Forward) override { M->Values[m_index] += Forward ? m_delta : -m_delta; }
  // Merges only with a previous TAddTo on the same index, adding its delta.
  bool MergeWith(TOperation *Previous) override {
    auto *add = dynamic_cast<TAddTo *>(Previous);
    if (!add || add->m_index != m_index) return false;
    add->m_delta += m_delta;
    return true;
  }

 private:
  int m_index, m_delta;
};

TOperation *RandomSimpleOp(TModel *M) {
  const int size = int(M->Values.size());
  // An empty list can only take an insert.
  const int kind = size == 0 ? 0 : M->Pick(3);
  if (kind == 0) return new TInsert(M, M->Pick(size + 1), M->Pick(1000));
  if (kind == 1) return new TErase(M, M->Pick(size));
  // The index is only 0 or 1, so consecutive adds often hit the same number and merge.
  return new TAddTo(M, M->Pick(std::min(size, 2)), 1 + M->Pick(9));  // often merges
}

// On its first execution it executes a few simple operations (its subs), then appends a
// number of its own.
class TCompound : public TModelOp {
 public:
  TCompound(TModel *M, int Value) : TModelOp(M), m_value(Value) {}
  void DoIt() override {
    // Only the first execution runs 1 to 3 simple operations through the history, as subs; a redo
    // replays them.
    if (State() == osDoing)
      for (int n = 1 + M->Pick(3); n > 0; --n) M->History->Execute(RandomSimpleOp(M));
    TModelOp::DoIt();
  }
  void Apply(bool Forward) override {
    if (Forward)
      M->Values.push_back(m_value);
    else
      M->Values.pop_back();
  }

 private:
  int m_value;
};

// All four hooks of the bracket can be the one that fails.
class TModelGroup : public TGroupingOperation {
 public:
  explicit TModelGroup(TModel *M) : m_model(M) {}
  void AfterExecute() override { m_model->Hit(); }
  void BeforeExecute() override { m_model->Hit(); }
  void DoIt() override { m_model->Hit(); }
  void UndoIt() override { m_model->Hit(); }

 private:
  TModel *m_model;
};

// True if Action finished, false if it threw EError; other exceptions pass on.
bool Attempt(const std::function<void()> &Action) {
  try {
    Action();
    return true;
  } catch (const EError &) {
    return false;
  }
}

// What a sequence went through, so that a sequence that stopped exercising something shows.
struct TSequenceStats {
  // Totals checked by the test to prove that each kind of event actually happened.
  int FailedExecutes = 0, FailedUndos = 0, FailedRedos = 0, FailedGroups = 0, Groups = 0,
      Merges = 0;
};

// FaultsInUndo: failures may also hit undo and redo, which cut the history; without them,
// undoing everything must return to the very first state.
TSequenceStats RunRandomSequence(unsigned Seed, int Steps, bool FaultsInUndo) {
  TSequenceStats stats;
  std::mt19937 random(Seed);
  TModel model;
  model.Random = &random;
  for (int i = 0; i < 5; ++i) model.Values.push_back(i);
  const std::vector<int> start = model.Values;
  auto history = std::make_unique<TUndoRedo>();
  model.History = history.get();

  // past: the state after each step on the undo stack, the first being the state that
  // undoing everything returns to; future: the state after each redo step, next last.
  std::vector<std::vector<int>> past{model.Values}, future;
  // Counted here because a failed BeginGroup must not raise it.
  int depth = 0;  // open brackets

  // The depth drops even when EndGroup fails. The state is checked and recorded only when the
  // outermost bracket closes; a step is recorded there only if the undo depth grew.
  auto endGroup = [&] {
    const int undoDepth = UndoDepth(*history);
    const bool ended = Attempt([&] { history->EndGroup(); });
    if (--depth > 0) return;
    if (!ended) {
      ++stats.FailedGroups;
      EXPECT_EQ(model.Values, past.back());  // the whole group was taken back
    }
    if (UndoDepth(*history) > undoDepth) {
      ++stats.Groups;
      past.push_back(model.Values);
    }
  };

  for (int step = 0; step < Steps; ++step) {
    SCOPED_TRACE(step);
    const int action = model.Pick(100);
    // Undo and redo are tried only outside brackets.
    const bool undoOrRedo = depth == 0 && action >= 40 && action < 75;
    // About one step in four arms a fault 0 to 7 hooks ahead; without FaultsInUndo none is armed
    // for an undo or redo.
    model.FailCountdown = model.Pick(4) == 0 && (FaultsInUndo || !undoOrRedo) ? model.Pick(8) : -1;
    const std::vector<int> before = model.Values;
    // Outside a bracket 40% of actions execute; inside one, 70%.
    if (action < 40 || (depth > 0 && action < 70)) {
      const int undoDepth = UndoDepth(*history);
      TOperation *op = model.Pick(4) == 0 ? static_cast<TOperation *>(new TCompound(&model, step))
                                          : RandomSimpleOp(&model);
      if (!Attempt([&] { history->Execute(op); })) {
        ++stats.FailedExecutes;
        EXPECT_EQ(model.Values, before);
      } else if (depth == 0 && UndoDepth(*history) == undoDepth) {
        ++stats.Merges;
        past.back() = model.Values;
      } else if (depth == 0) {
        past.push_back(model.Values);
      }
    } else if (depth == 0 && action < 60) {
      const bool undone = Attempt([&] { history->Undo(); });
      if (!undone) {
        ++stats.FailedUndos;
        // A failed undo cuts off everything undoable; the values must still equal the state before
        // the attempt.
        past = {past.back()};
      } else if (past.size() > 1) {
        // Guards against an undo with nothing to undo.
        future.push_back(past.back());
        past.pop_back();
      }
    } else if (depth == 0 && action < 75) {
      const bool redone = Attempt([&] { history->Redo(); });
      if (!redone) {
        ++stats.FailedRedos;
        // A failed redo drops the whole redo side.
        future.clear();
      } else if (!future.empty()) {
        past.push_back(future.back());
        future.pop_back();
      }
    } else if (action < 88) {
      // At most three brackets deep; a fault in the group's BeforeExecute leaves the depth as it
      // was.
      if (depth < 3 && Attempt([&] { history->BeginGroup(new TModelGroup(&model)); })) ++depth;
    } else if (depth > 0) {
      endGroup();
    }
    // Stops at the first failure so that one broken step does not flood the output.
    if (::testing::Test::HasFailure()) return stats;
    if (depth == 0) {
      // Any recorded step clears the redo stack, also one that an operation made before it
      // failed.
      if (!history->CanRedo()) future.clear();
      // past holds one more state than there are undo steps: the state before any of them.
      EXPECT_EQ(int(past.size()) - 1, UndoDepth(*history));
      EXPECT_EQ(int(future.size()), RedoDepth(*history));
      EXPECT_EQ(model.Values, past.back());
      EXPECT_EQ(history->GroupNesting(), 0);
    }
  }
  // Faults are disarmed so that the final unwinding cannot fail.
  model.FailCountdown = -1;
  while (depth > 0) endGroup();
  if (!history->CanRedo()) future.clear();  // a group recorded just now cleared it
  // future keeps the next redo last, so its front is the state after redoing everything.
  const std::vector<int> end = future.empty() ? model.Values : future.front();
  while (history->CanUndo()) history->Undo();
  // After a cut by a failed undo, past.front() is no longer the start, hence the start is only
  // checked without faults in undo.
  EXPECT_EQ(model.Values, past.front());
  if (!FaultsInUndo) {
    EXPECT_EQ(model.Values, start);
  }
  while (history->CanRedo()) history->Redo();
  EXPECT_EQ(model.Values, end);
  history.reset();
  EXPECT_EQ(TCounted::Live, 0);
  return stats;
}

TEST(UndoRedoRandomTest, LongSequencesUndoToStartAndRedoToEnd) {
  for (bool faultsInUndo : {false, true}) {
    TSequenceStats all;
    for (unsigned seed : {1u, 7u, 42u, 2024u, 99991u}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " faults in undo " << faultsInUndo);
      const TSequenceStats stats = RunRandomSequence(seed, 3000, faultsInUndo);
      if (HasFailure()) return;
      all.FailedExecutes += stats.FailedExecutes;
      all.FailedUndos += stats.FailedUndos;
      all.FailedRedos += stats.FailedRedos;
      all.FailedGroups += stats.FailedGroups;
      all.Groups += stats.Groups;
      all.Merges += stats.Merges;
    }
    EXPECT_GT(all.FailedExecutes, 0);
    EXPECT_GT(all.Groups, 0);
    EXPECT_GT(all.FailedGroups, 0);
    EXPECT_GT(all.Merges, 0);
    // Failed undos and failed redos both occur exactly when faults may hit them.
    EXPECT_EQ(all.FailedUndos > 0 && all.FailedRedos > 0, faultsInUndo);
  }
}

}  // namespace
}  // namespace corvina
