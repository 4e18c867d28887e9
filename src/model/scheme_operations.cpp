// SPDX-License-Identifier: MIT
// Scheme, grouping and element operations: message brackets and finding elements again.
#include "model/scheme_operations.h"

#include <utility>

#include "model/element.h"
#include "model/scheme.h"

namespace corvina {

namespace {

// Each function pointer in these hooks may be null, so every use below tests the ones it calls
// before calling them.
THookSeam<TElementOperationHooks> g_hooks("ElementOperation");

}  // namespace

// --- TSchemeOperation ---

TSchemeOperation::TSchemeOperation(TScheme *Scheme, bool MessageBracket)
    : m_scheme(Scheme), m_messageBracket(MessageBracket) {}

void TSchemeOperation::BeforeExecute() {
  // This must test the same flag and scheme as AfterExecute does, so that each BeginMessages is
  // matched by exactly one EndMessages.
  if (m_messageBracket && m_scheme) m_scheme->BeginMessages();
}

// Runs after every do, undo and redo, also a failed one, so the bracket always closes.
void TSchemeOperation::AfterExecute() {
  if (m_messageBracket && m_scheme) m_scheme->EndMessages();
}

void TSchemeOperation::Perform() {
  // Without a scheme there is no history to pass, and TUndoRedo::Perform gets null.
  TUndoRedo::Perform(this, m_scheme ? m_scheme->UndoRedo() : nullptr);
}

// --- TSchemeGroupingOperation ---

TSchemeGroupingOperation::TSchemeGroupingOperation(TScheme *Scheme, bool MessageBracket,
                                                   const QString &Caption, TElement *Subject)
    : TGroupingOperation(Caption),
      m_scheme(Scheme),
      m_messageBracket(MessageBracket),
      m_subjectID(Subject ? Subject->ID() : 0) {}

void TSchemeGroupingOperation::BeforeExecute() {
  if (m_messageBracket && m_scheme) m_scheme->BeginMessages();
  // The bulk update opens only when both of its hooks are installed, so a sheet is never held that
  // AfterExecute could not close. A subject identifier of 0 means no subject was given. An element
  // that can no longer be found opens nothing.
  if (m_subjectID && m_scheme && g_hooks->BeginBulkSheetUpdate && g_hooks->EndBulkSheetUpdate)
    if (TElement *subject = m_scheme->FindElementByID(m_subjectID))
      m_bulkSheet = g_hooks->BeginBulkSheetUpdate(subject);
}

void TSchemeGroupingOperation::AfterExecute() {
  // std::exchange clears the stored sheet before closing it. A second AfterExecute then finds null
  // and closes nothing again.
  if (void *sheet = std::exchange(m_bulkSheet, nullptr)) g_hooks->EndBulkSheetUpdate(sheet);
  if (m_messageBracket && m_scheme) m_scheme->EndMessages();
}

// --- TElementOperation ---

THookSeam<TElementOperationHooks> &ElementOperationHooks() { return g_hooks; }

// Element must not be null: its scheme and identifier are read at once. Whether it has the focus
// is taken now, at creation, and not on each run.
TElementOperation::TElementOperation(TElement *Element, bool MessageBracket)
    : TSchemeOperation(Element->Scheme(), MessageBracket),
      m_elementID(Element->ID()),
      m_refocus(g_hooks->IsFocused && g_hooks->IsFocused(Element)) {}

template <class F>
void TElementOperation::RunOn(F &&Step) {
  // The element is looked up again on every run. A missing scheme or identifier makes the do or
  // undo return without calling Step.
  TElement *element = Scheme() ? Scheme()->FindElementByID(m_elementID) : nullptr;
  if (!element) return;
  // The sheet bracket is a local object, so EndSheetUpdate runs even when Step raises. Each of the
  // two hooks is tested on its own.
  struct SheetBracket {
    TElement *Element;
    explicit SheetBracket(TElement *E) : Element(E) {
      if (g_hooks->BeginSheetUpdate) g_hooks->BeginSheetUpdate(Element);
    }
    ~SheetBracket() {
      if (g_hooks->EndSheetUpdate) g_hooks->EndSheetUpdate(Element);
    }
  } bracket(element);
  Step(element);
}

void TElementOperation::DoIt() {
  // DoOn is virtual, so the override of the concrete operation runs inside the sheet bracket.
  RunOn([this](TElement *e) { DoOn(e); });
}

void TElementOperation::UndoIt() {
  RunOn([this](TElement *e) { UndoOn(e); });
}

void TElementOperation::DoOn(TElement *Element) {
  if (m_refocus && g_hooks->FocusSelf) g_hooks->FocusSelf(Element);
}

void TElementOperation::UndoOn(TElement *Element) {
  if (m_refocus && g_hooks->FocusSelf) g_hooks->FocusSelf(Element);
}

}  // namespace corvina
