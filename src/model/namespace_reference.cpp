// SPDX-License-Identifier: MIT
// References to namespace items: target lists, lost targets and the cycle check.
#include <algorithm>

#include "model/namespace.h"

namespace corvina {

TReference::~TReference() {
  if (m_target) m_target->RemoveReference(this);
}

void TReference::SetTarget(TNamespaceItem *Target) {
  if (Target == m_target) return;
  TNamespaceItem *old = m_target;
  if (old) old->RemoveReference(this);
  m_target = Target;
  m_flags &= uint8_t(~rfLost);
  if (Target) Target->AddReference(this);
  TargetChanged();
  SetCyclic(false);
  std::vector<TNamespaceItem *> stack;
  if (old) CheckReferenceCycles(old, stack);
  if (Target) CheckReferenceCycles(Target, stack);
}

QString TReference::TargetName() const { return m_target ? m_target->Name() : QString(); }

void TReference::SetCyclic(bool Value) {
  if (Value == IsCyclic()) return;
  m_flags = Value ? uint8_t(m_flags | rfCyclic) : uint8_t(m_flags & ~rfCyclic);
  CyclicChanged();
}

void TReference::TargetFreed() {
  m_target = nullptr;
  m_flags |= rfLost;
  SetCyclic(false);
  TargetChanged();
}

int CheckReferenceCycles(TNamespaceItem *X, std::vector<TNamespaceItem *> &Stack) {
  auto onStack = std::find(Stack.begin(), Stack.end(), X);
  if (onStack != Stack.end()) return int(onStack - Stack.begin());
  std::vector<TReference *> references;
  X->CollectReferences(references);
  if (references.empty()) return -1;
  const int position = int(Stack.size());
  Stack.push_back(X);
  int lowest = -1;
  for (TReference *reference : references) {
    if (!reference->Target()) continue;
    const int answer = CheckReferenceCycles(reference->Target(), Stack);
    // The walk from the target came back to X or to an item below it on the stack: the
    // reference closes a cycle. A loop that starts further on (answer above X's position)
    // is only reached through the reference, and the reference is not on it.
    const bool onCycle = answer >= 0 && answer <= position;
    reference->SetCyclic(onCycle);
    if (onCycle && (lowest < 0 || answer < lowest)) lowest = answer;
  }
  Stack.pop_back();
  return lowest;
}

}  // namespace corvina
