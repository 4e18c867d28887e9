// SPDX-License-Identifier: MIT
// Default operations of document-kind descriptors and their registry.
#include "model/scheme_descriptor.h"

#include <algorithm>

#include "model/element.h"
#include "model/scheme.h"

namespace corvina {

namespace {

// A function-local static, so the list exists whenever the first registration runs.
std::vector<const TSchemeDescriptor *> &Registry() {
  static std::vector<const TSchemeDescriptor *> list;
  return list;
}

// Holds the StandardSetUp pointer that SetUpSheet calls through and that SheetSetUpHooks hands out
// for installing.
THookSeam<TSheetSetUpHooks> g_sheetSetUp("SheetSetUp");

}  // namespace

QString TSchemeDescriptor::DocumentTitle(TScheme *) const { return Caption(); }

void TSchemeDescriptor::GetVerb(int, QString &, QKeySequence &) const {}

TElement *TSchemeDescriptor::MainElement(TScheme *Scheme) const { return Scheme->Root(); }

// Does nothing when the scheme has no root.
void TSchemeDescriptor::InitNewDocument(TScheme *Scheme) const {
  if (TElement *root = Scheme->Root()) root->InitNewSubtree();
}

bool TSchemeDescriptor::IsOpenable() const { return true; }

void TSchemeDescriptor::SetUpSheet(TSheet *Sheet) const {
  // Does nothing until a standard set-up is installed.
  if (g_sheetSetUp->StandardSetUp) g_sheetSetUp->StandardSetUp(Sheet);
}

bool TSchemeDescriptor::ConfirmNew(QObject *, bool) const { return true; }
void TSchemeDescriptor::ExecuteVerb(TElement *, int, intptr_t) const {}
int TSchemeDescriptor::VerbCount() const { return 0; }
bool TSchemeDescriptor::ExcludeFromAutoCreate() const { return false; }

THookSeam<TSheetSetUpHooks> &SheetSetUpHooks() { return g_sheetSetUp; }

void RegisterDescriptor(const TSchemeDescriptor *Descriptor) {
  auto &list = Registry();
  // The same pointer registered twice is ignored.
  if (std::find(list.begin(), list.end(), Descriptor) != list.end()) return;
  const int order = Descriptor->Order();
  // With orders [5, 3, 3], a 3 finds no smaller order and goes to the end, giving [5, 3, 3, 3]; a
  // 4 goes before the first 3, giving [5, 4, 3, 3].
  auto at = std::find_if(list.begin(), list.end(),
                         [order](const TSchemeDescriptor *d) { return d->Order() < order; });
  list.insert(at, Descriptor);
}

void UnregisterDescriptor(const TSchemeDescriptor *Descriptor) {
  auto &list = Registry();
  // Removing a pointer that is not registered leaves the list unchanged.
  list.erase(std::remove(list.begin(), list.end(), Descriptor), list.end());
}

const TSchemeDescriptor *FirstDescriptor() {
  const auto &list = Registry();
  return list.empty() ? nullptr : list.front();
}

const std::vector<const TSchemeDescriptor *> &Descriptors() { return Registry(); }

}  // namespace corvina
