// SPDX-License-Identifier: MIT
// Running, recording, undoing and redoing operations; groups; the modified flag.
#include "foundation/undo_redo.h"

#include <algorithm>
#include <memory>

namespace corvina {

void TOperation::AfterExecute() {}
void TOperation::BeforeExecute() {}
void TOperation::DoIt() {}
void TOperation::UndoIt() {}
QString TOperation::GetCaption() { return {}; }
int TOperation::Flags() { return ofModifies; }
bool TOperation::MergeWith(TOperation *) { return false; }

QString TGroupingOperation::GetCaption() {
  if (!m_caption.isEmpty()) return m_caption;
  return FirstOperation() ? FirstOperation()->GetCaption() : QString();
}

int TGroupingOperation::Flags() {
  int flags = 0;
  for (TOperation *sub = FirstOperation(); sub; sub = static_cast<TOperation *>(sub->Next()))
    flags |= sub->Flags();
  return flags;
}

namespace {

std::vector<TOperation *> SubsFrom(TNode *First) {
  std::vector<TOperation *> list;
  for (TNode *n = First; n; n = n->Next()) list.push_back(static_cast<TOperation *>(n));
  return list;
}

}  // namespace

TUndoRedo::TUndoRedo() = default;

TUndoRedo::~TUndoRedo() { delete m_openGroup; }

// Runs one operation and, recursively, its sub-operations: forward (first execution, redo)
// the subs first and then DoIt; backward UndoIt first and then the subs from the last. When
// anything raises, the completed part is reverted, AfterExecute still runs, and the error
// passes on. Broken is set when the revert itself failed.
void TUndoRedo::Run(TOperation *Operation, TOperationState Mode,
                    std::vector<TOperation *> *Executing, bool &Broken) {
  const bool forward = Mode != osUndoing;
  // Only the subs present now are run: one that a hook executes meanwhile is run (and
  // recorded behind these) by Execute itself.
  const std::vector<TOperation *> subs = SubsFrom(Operation->FirstSub());
  TOperation *lastOld = Operation->LastOperation();
  std::vector<TOperation *> done;  // completed steps in order; null is the operation's own
  bool afterCalled = false;
  if (Executing) Executing->push_back(Operation);
  Operation->m_state = Mode;
  try {
    Operation->BeforeExecute();
    if (forward) {
      for (TOperation *sub : subs) {
        Run(sub, Mode, Executing, Broken);
        done.push_back(sub);
      }
      Operation->DoIt();
      done.push_back(nullptr);
    } else {
      Operation->UndoIt();
      done.push_back(nullptr);
      for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        Run(*it, osUndoing, Executing, Broken);
        done.push_back(*it);
      }
    }
    afterCalled = true;
    Operation->AfterExecute();
  } catch (...) {
    Revert(Operation, forward, lastOld, done, Executing, Broken);
    if (!afterCalled) {
      try {
        Operation->AfterExecute();
      } catch (...) {
        // the first error is the one reported
      }
    }
    Operation->m_state = osIdle;
    if (Executing) Executing->pop_back();
    throw;
  }
  Operation->m_state = osIdle;
  if (Executing) Executing->pop_back();
}

// Takes back the completed steps of a failed run so that the model is as before it:
// operations recorded as subs during the run (behind LastOldSub) are undone, the
// operation's own change and its finished subs are run the other way.
void TUndoRedo::Revert(TOperation *Operation, bool Forward, TOperation *LastOldSub,
                       const std::vector<TOperation *> &Done, std::vector<TOperation *> *Executing,
                       bool &Broken) {
  const std::vector<TOperation *> added =
      SubsFrom(LastOldSub ? LastOldSub->Next() : Operation->FirstSub());
  try {
    if (Forward) {
      // The reverse of a first execution or redo is an undo: own change, then subs last first.
      if (!Done.empty() && Done.back() == nullptr) {
        Operation->m_state = osUndoing;
        Operation->UndoIt();
      }
      for (auto it = added.rbegin(); it != added.rend(); ++it)
        Run(*it, osUndoing, Executing, Broken);
      for (auto it = Done.rbegin(); it != Done.rend(); ++it)
        if (*it) Run(*it, osUndoing, Executing, Broken);
    } else {
      // The reverse of an undo is a redo: subs first, then the own change.
      for (auto it = Done.rbegin(); it != Done.rend(); ++it)
        if (*it) Run(*it, osRedoing, Executing, Broken);
      for (auto it = added.rbegin(); it != added.rend(); ++it)
        Run(*it, osUndoing, Executing, Broken);
      if (!Done.empty() && Done.front() == nullptr) {
        Operation->m_state = osRedoing;
        Operation->DoIt();
      }
    }
  } catch (...) {
    Broken = true;
  }
}

void TUndoRedo::RunRecorded(TOperation *Operation, TOperationState Mode, TNode *Unusable) {
  bool broken = false;
  try {
    Run(Operation, Mode, &m_executing, broken);
  } catch (...) {
    if (broken) {
      ClearStack(m_undoAnchor);
      ClearStack(m_redoAnchor);
      Notify(urnCleared);
    } else if (Unusable && Unusable->FirstSub()) {
      ClearStack(*Unusable);
      Notify(urnCleared);
    }
    throw;
  }
  if (Operation->Flags() & ofModifies) SetModified(true);
}

void TUndoRedo::Execute(TOperation *Operation) {
  std::unique_ptr<TOperation> owned(Operation);
  RunRecorded(Operation, osDoing, nullptr);
  const int flags = Operation->Flags();
  if (flags & ofNotRecorded) {
    owned.reset();
    // A change that is not recorded but modifies the document cuts the history: the older
    // steps would be undone onto a state they do not expect.
    if (flags & ofModifies) Clear();
  } else {
    ClearStack(m_redoAnchor);
    TNode *parent = m_executing.empty() ? static_cast<TNode *>(&m_undoAnchor) : m_executing.back();
    owned.release()->SetParent(parent);
    auto *previous = static_cast<TOperation *>(Operation->Previous());
    if (previous && Operation->MergeWith(previous)) delete Operation;
  }
  Notify(urnRecorded);
}

void TUndoRedo::Perform(TOperation *Operation, TUndoRedo *History) {
  if (History) {
    History->Execute(Operation);
    return;
  }
  std::unique_ptr<TOperation> owned(Operation);
  bool broken = false;
  Run(Operation, osDoing, nullptr, broken);
}

// Undo and Redo detach the operation before running it, so that nothing it triggers (a
// nested Execute clears the redo stack) can free it while it runs.
void TUndoRedo::Undo() {
  TOperation *operation = NextUndo();
  if (!operation) return;
  operation->SetParent(nullptr);
  std::unique_ptr<TOperation> owned(operation);
  RunRecorded(operation, osUndoing, &m_undoAnchor);
  owned.release()->SetParent(&m_redoAnchor, m_redoAnchor.FirstSub());
  Notify(urnUndone);
}

void TUndoRedo::Redo() {
  TOperation *operation = NextRedo();
  if (!operation) return;
  operation->SetParent(nullptr);
  std::unique_ptr<TOperation> owned(operation);
  RunRecorded(operation, osRedoing, &m_redoAnchor);
  owned.release()->SetParent(&m_undoAnchor);
  Notify(urnRedone);
}

void TUndoRedo::BeginGroup(TGroupingOperation *Group) {
  std::unique_ptr<TGroupingOperation> owned(Group);
  ++m_groupNesting;
  if (m_groupNesting != 1 || !m_executing.empty()) return;
  m_executing.push_back(Group);
  Group->m_state = osDoing;
  try {
    Group->BeforeExecute();
  } catch (...) {
    // The bracket was not opened: the caller does not end it.
    try {
      Group->AfterExecute();
    } catch (...) {
      // the first error is the one reported
    }
    m_executing.pop_back();
    --m_groupNesting;
    throw;
  }
  m_openGroup = owned.release();
}

void TUndoRedo::EndGroup() {
  if (m_groupNesting == 0) return;
  if (--m_groupNesting > 0 || !m_openGroup) return;
  std::unique_ptr<TGroupingOperation> group(m_openGroup);
  m_openGroup = nullptr;
  try {
    group->AfterExecute();
  } catch (...) {
    bool broken = false;
    Revert(group.get(), true, nullptr, {}, &m_executing, broken);
    group->m_state = osIdle;
    m_executing.erase(std::find(m_executing.begin(), m_executing.end(), group.get()));
    if (broken) Clear();
    throw;
  }
  group->m_state = osIdle;
  m_executing.erase(std::find(m_executing.begin(), m_executing.end(), group.get()));
  if (!group->FirstSub()) return;
  group.release()->SetParent(&m_undoAnchor);
  Notify(urnRecorded);
}

void TUndoRedo::ClearStack(TNode &Anchor) {
  while (TNode *last = Anchor.LastSub()) delete last;
}

void TUndoRedo::Clear() {
  ClearStack(m_undoAnchor);
  ClearStack(m_redoAnchor);
  Notify(urnCleared);
}

void TUndoRedo::SetModified(bool Value) {
  if (m_modified == Value) return;
  m_modified = Value;
  Notify(urnModified);
}

}  // namespace corvina
