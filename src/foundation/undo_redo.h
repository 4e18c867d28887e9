// SPDX-License-Identifier: MIT
// Undoable operations, groups of them, and the undo history that runs and records them.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "foundation/node.h"

namespace corvina {

class TUndoRedo;

// The execution state of an operation.
enum TOperationState { osIdle = 0, osDoing = 1, osUndoing = 2, osRedoing = 3 };

// Bits of TOperation::Flags.
constexpr int ofModifies = 0x01;     // the operation modifies the document
constexpr int ofNotRecorded = 0x02;  // the operation is executed but leaves no undo step

// One change that knows how to do and undo itself. Its subs are sub-operations: they are
// done before the operation's own DoIt and undone after its own UndoIt, in reverse order.
// An operation handed to a history (or to Perform) is owned by it from then on.
class TOperation : public TNode {
 public:
  TOperationState State() const { return m_state; }

  // Virtual operations, in slot order after those of TNode.
  // Called after every do, undo and redo of this operation, also when it failed.
  virtual void AfterExecute();
  virtual void BeforeExecute();
  // The change itself: runs on the first execution and on every redo.
  virtual void DoIt();
  virtual void UndoIt();
  // Shown after the Undo and Redo command names; empty gives no suffix.
  virtual QString GetCaption();
  virtual int Flags();
  // Asked right after this operation was recorded behind Previous. True means its effect
  // has been folded into Previous, and this operation is then freed.
  virtual bool MergeWith(TOperation *Previous);

  TOperation *FirstOperation() const { return static_cast<TOperation *>(FirstSub()); }
  TOperation *LastOperation() const { return static_cast<TOperation *>(LastSub()); }

 private:
  friend class TUndoRedo;
  TOperationState m_state = osIdle;
};

// Several operations undone and redone as one step.
class TGroupingOperation : public TOperation {
 public:
  explicit TGroupingOperation(QString Caption = {}) : m_caption(std::move(Caption)) {}

  // Its own caption when set, else the first sub-operation's.
  QString GetCaption() override;
  // The union of the sub-operations' flags (0 without any).
  int Flags() override;

  const QString &Caption() const { return m_caption; }
  void SetCaption(const QString &Caption) { m_caption = Caption; }

 private:
  QString m_caption;
};

// Notifications of the history (the first value of Notify; the others are 0).
enum : int {
  urnRecorded = 1,  // an operation or group was executed (recorded or not)
  urnUndone = 2,
  urnRedone = 3,
  urnModified = 4,  // the modified flag changed
  urnCleared = 6,   // both stacks, or the one a failure made unusable, were emptied
};

// The undo history of a document: it runs operations, records them on the undo stack, moves
// them between the undo and the redo stack, and keeps the modified flag.
//
// Failure: an operation that raises while it runs has what it already completed of itself
// reverted (its finished sub-operations are run the other way), is freed, and the error
// passes on. Steps that can no longer be applied across the failure are dropped: after a
// failed undo the older undo steps, after a failed redo the newer redo steps, and both
// stacks when reverting failed too (the model then no longer matches any recorded state).
class TUndoRedo : public TItfObject {
 public:
  TUndoRedo();
  ~TUndoRedo() override;

  // Runs a new operation and records it; takes ownership, also when running raises.
  void Execute(TOperation *Operation);
  // Execute when History is given; otherwise does the operation once and frees it.
  static void Perform(TOperation *Operation, TUndoRedo *History);

  void Undo();
  void Redo();
  bool CanUndo() const { return m_undoAnchor.LastSub() != nullptr; }
  bool CanRedo() const { return m_redoAnchor.FirstSub() != nullptr; }
  TOperation *NextUndo() const { return static_cast<TOperation *>(m_undoAnchor.LastSub()); }
  TOperation *NextRedo() const { return static_cast<TOperation *>(m_redoAnchor.FirstSub()); }

  // Brackets a run of operations that are undone and redone as one step; brackets nest,
  // and only the outermost one makes a group. Takes ownership of Group.
  void BeginGroup(TGroupingOperation *Group);
  void EndGroup();
  int GroupNesting() const { return m_groupNesting; }

  // Frees both stacks.
  void Clear();

  bool IsModified() const { return m_modified; }
  void SetModified(bool Value);

 private:
  static void Run(TOperation *Operation, TOperationState Mode, std::vector<TOperation *> *Executing,
                  bool &Broken);
  static void Revert(TOperation *Operation, bool Forward, TOperation *LastOldSub,
                     const std::vector<TOperation *> &Done, std::vector<TOperation *> *Executing,
                     bool &Broken);
  // Runs an operation taken from (or going to) the stacks; on failure drops Unusable, or
  // both stacks when the revert failed, and passes the error on. The caller owns Operation.
  void RunRecorded(TOperation *Operation, TOperationState Mode, TNode *Unusable);
  static void ClearStack(TNode &Anchor);

  TNode m_undoAnchor;  // executed operations, oldest first
  TNode m_redoAnchor;  // undone operations, next to redo first
  bool m_modified = false;
  int m_groupNesting = 0;
  TGroupingOperation *m_openGroup = nullptr;  // owned while open
  std::vector<TOperation *> m_executing;      // innermost last; none of them owned here
};

}  // namespace corvina
