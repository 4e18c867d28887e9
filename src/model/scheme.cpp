// SPDX-License-Identifier: MIT
// The scheme's identifiers and index, check bracket, message bracket, file name and undo groups.
#include "model/scheme.h"

#include <algorithm>
#include <limits>

#include "foundation/undo_redo.h"
#include "model/element.h"
#include "model/element_messages.h"
#include "model/scheme_operations.h"

namespace corvina {

std::atomic<int> TScheme::s_idCounter{0};

TScheme::TScheme(const TElementClass *RootClass, const QString &RootKnotName)
    : m_rootClass(RootClass), m_rootKnotName(RootKnotName) {
  if (RootClass) m_root = RootClass->Create(this);
}

TScheme::~TScheme() {
  // The history's operations may refer to the tree; they go first.
  m_undoRedo.reset();
  delete m_root;
  m_root = nullptr;
  m_checkQueue.clear();
  // Elements created in this scheme outside the root's tree outlive it only as orphans: they
  // forget the scheme so that their own destruction does not reach back into it.
  m_index.ForEach([](TElement *element) { element->m_scheme = nullptr; });
  m_index.Clear();
}

// --- Identifiers and the index ---

int TScheme::RegisterElement(TElement *Element) {
  Element->m_registration = m_nextRegistration++;
  const int id = s_idCounter.fetch_add(1, std::memory_order_relaxed) + 1;
  Element->m_id = id;
  m_index.Insert(Element);
  return id;
}

void TScheme::UnregisterElement(TElement *Element) {
  m_index.Erase(Element);
  DropFromQueue(Element);
}

void TScheme::ChangeID(TElement *Element, int NewID) {
  m_index.Erase(Element);
  Element->m_id = NewID;
  m_index.Insert(Element);
}

TElement *TScheme::FindElementByID(int ID) const { return ID == 0 ? nullptr : m_index.Find(ID); }

void TScheme::RaiseIDCounter(int ID) {
  int current = s_idCounter.load(std::memory_order_relaxed);
  while (ID > current &&
         !s_idCounter.compare_exchange_weak(current, ID, std::memory_order_relaxed)) {
  }
}

int TScheme::LastID() { return s_idCounter.load(std::memory_order_relaxed); }

// --- The check bracket ---

void TScheme::BeginUpdate() { ++m_updateCount; }

void TScheme::EndUpdate() {
  if (m_updateCount == 0) return;
  if (--m_updateCount == 0 && m_root) RunCheckQueue();
}

void TScheme::QueueCheck(TElement *Element) {
  if (Element->m_state & esCheckQueued) return;
  Element->m_state |= esCheckQueued;
  Element->m_queueIndex = int(m_checkQueue.size());
  m_checkQueue.push_back(Element);
}

void TScheme::DropFromQueue(TElement *Element) {
  if (Element->m_queueIndex < 0) return;
  m_checkQueue[size_t(Element->m_queueIndex)] = nullptr;
  Element->m_queueIndex = -1;
  Element->ExcludeState(esCheckQueued);
}

namespace {
// The capacity of the check queue that stays between brackets.
constexpr size_t kKeptCheckQueue = 1024;
}  // namespace

void TScheme::RunCheckQueue() {
  // A check that opens and closes a bracket of its own must not start a second run: the
  // elements it queues are appended and reached by this loop.
  if (m_runningQueue) return;
  m_runningQueue = true;
  size_t i = 0;
  try {
    for (; i < m_checkQueue.size(); ++i) {
      TElement *element = m_checkQueue[i];
      if (!element) continue;
      element->m_queueIndex = -1;
      element->ExcludeState(esCheckQueued);
      m_checkQueue[i] = nullptr;
      element->QueuedCheck();
    }
  } catch (...) {
    // Checks do not raise; should a kind's check do so, the elements not reached yet stay
    // queued for the next bracket.
    m_checkQueue.erase(m_checkQueue.begin(), m_checkQueue.begin() + ptrdiff_t(i + 1));
    for (size_t k = 0; k < m_checkQueue.size(); ++k)
      if (m_checkQueue[k]) m_checkQueue[k]->m_queueIndex = int(k);
    m_runningQueue = false;
    throw;
  }
  // The queue of a load held every element of the document: its memory goes back (a
  // hundred thousand records queue half a million), a small queue's stays for the next edit.
  if (m_checkQueue.capacity() > kKeptCheckQueue)
    std::vector<TElement *>().swap(m_checkQueue);
  else
    m_checkQueue.clear();
  m_runningQueue = false;
}

// --- Messages, file name, read-only level ---

void TScheme::BeginMessages() {
  if (m_messages) m_messages->BeginSession();
}

void TScheme::EndMessages() {
  if (m_messages) m_messages->EndSession();
}

void TScheme::SetFileName(const QString &Name) {
  if (Name == m_fileName) return;
  m_fileName = Name;
  Notify(snFileNameChanged);
}

void TScheme::SetReadOnly(int Level) {
  if (Level == m_readOnly) return;
  m_readOnly = Level;
  Notify(snReadOnlyChanged);
}

// --- Undo history ---

void TScheme::SetUndoRedo(std::unique_ptr<TUndoRedo> History) { m_undoRedo = std::move(History); }

void TScheme::BeginUndoGroup(bool MessageBracket, const QString &Caption, TElement *Subject) {
  if (!m_undoRedo) return;
  m_undoRedo->BeginGroup(new TSchemeGroupingOperation(this, MessageBracket, Caption, Subject));
}

void TScheme::EndUndoGroup() {
  if (m_undoRedo) m_undoRedo->EndGroup();
}

// --- Other documents ---

TScheme *TScheme::ResolveDocument(const QString &FileName) const {
  return m_resolver ? m_resolver(FileName) : nullptr;
}

void TScheme::AddDependent(TScheme *Scheme) { m_dependents.push_back(Scheme); }

void TScheme::RemoveDependent(TScheme *Scheme) {
  auto it = std::find(m_dependents.begin(), m_dependents.end(), Scheme);
  if (it != m_dependents.end()) m_dependents.erase(it);
}

}  // namespace corvina
