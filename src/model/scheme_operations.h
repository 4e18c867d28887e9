// SPDX-License-Identifier: MIT
// The bases of every undoable edit of a document: scheme, grouping and element operations.
#pragma once

#include <QString>

#include "foundation/hooks.h"
#include "foundation/undo_redo.h"

namespace corvina {

class TElement;
class TScheme;

// An operation that changes a scheme. With the message bracket flag, every do, undo and
// redo runs inside the scheme's message bracket, so the outermost such run starts the shared
// message list afresh: after each user action the log shows what that action reported.
class TSchemeOperation : public TOperation {
 public:
  TSchemeOperation(TScheme *Scheme, bool MessageBracket);

  TScheme *Scheme() const { return m_scheme; }
  bool MessageBracket() const { return m_messageBracket; }

  void BeforeExecute() override;
  void AfterExecute() override;

  // Does the change through the scheme's undo history, or once without one. Takes ownership.
  void Perform();

 private:
  TScheme *m_scheme;
  bool m_messageBracket;
};

// A group of operations, opened through TScheme::BeginUndoGroup.
class TSchemeGroupingOperation : public TGroupingOperation {
 public:
  // With a Subject, the group holds a bulk update of the subject's sheet whenever it runs
  // (done, undone, redone), found again by its identifier.
  TSchemeGroupingOperation(TScheme *Scheme, bool MessageBracket, const QString &Caption = {},
                           TElement *Subject = nullptr);

  TScheme *Scheme() const { return m_scheme; }
  bool MessageBracket() const { return m_messageBracket; }

  void BeforeExecute() override;
  void AfterExecute() override;

 private:
  TScheme *m_scheme;
  bool m_messageBracket;
  int m_subjectID = 0;
  // The sheet whose bulk update is open while the group runs.
  void *m_bulkSheet = nullptr;
};

// What element operations need from the visual layer, which the model cannot call directly.
// The editor installs them at start-up (ElementOperationHooks, a seam of the hooks registry);
// without them focus and sheet brackets are skipped.
struct TElementOperationHooks {
  // Whether the element holds the keyboard focus on its sheet.
  bool (*IsFocused)(TElement *Element) = nullptr;
  // Gives the element the focus unless it has it already.
  void (*FocusSelf)(TElement *Element) = nullptr;
  // Open and close the update bracket of the sheet the element is attached to, if any.
  void (*BeginSheetUpdate)(TElement *Element) = nullptr;
  void (*EndSheetUpdate)(TElement *Element) = nullptr;
  // Open a bulk update of the sheet the element is attached to and answer that sheet (none
  // without one); the bracket closes on the sheet answered, whatever became of the element.
  void *(*BeginBulkSheetUpdate)(TElement *Element) = nullptr;
  void (*EndBulkSheetUpdate)(void *Sheet) = nullptr;
};

THookSeam<TElementOperationHooks> &ElementOperationHooks();

// An operation on one element. It holds the element's identifier, not the element, and finds
// it again each time it runs: an element restored from an undo snapshot has the same
// identifier, and an element that no longer exists makes the run do nothing.
class TElementOperation : public TSchemeOperation {
 public:
  TElementOperation(TElement *Element, bool MessageBracket);

  int ElementID() const { return m_elementID; }
  bool Refocus() const { return m_refocus; }

  void DoIt() override;
  void UndoIt() override;

  // Virtual operations added, in slot order; overrides call the inherited one first.
  // Both give the element the focus back when it had it when the operation was created.
  virtual void DoOn(TElement *Element);
  virtual void UndoOn(TElement *Element);

 private:
  template <class F>
  void RunOn(F &&Step);

  int m_elementID;
  bool m_refocus;
};

}  // namespace corvina
