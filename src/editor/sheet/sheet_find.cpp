// SPDX-License-Identifier: MIT
// Find and replace across the sheet's elements.
#include <QScopedValueRollback>

#include "editor/canvas/beep.h"
#include "editor/sheet/find_data.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "foundation/localization.h"
#include "model/scheme.h"

namespace corvina {

namespace {

constexpr int kStrReplacements = 2944;

// The child of Ancestor that holds Element or is it; none when Element lies outside Ancestor.
TVisualElement *ChildHolding(const TVisualElement *Ancestor, TVisualElement *Element) {
  for (TVisualElement *e = Element; e; e = e->VisualParent())
    if (e->VisualParent() == Ancestor) return e;
  return nullptr;
}

bool ReplaceFound(TVisualElement *Element, const QString &Replacement) {
  return Element && Element->ReplaceFound(Replacement);
}

}  // namespace

bool TSheet::FindNext(bool Forward, TFindData &Search) {
  if (!m_focused) return false;
  TVisualElement *start = m_focused;
  TScheme *scheme = start->Scheme();
  QString startData;
  start->GetFocusData(startData);
  BeginUpdate();
  if (scheme) scheme->BeginUpdate();
  bool found = false;
  {
    const QScopedValueRollback<bool> noReveal(m_revealFocus, false);
    TVisualElement *current = start;
    bool wrapped = false;
    while (current) {
      TVisualElement *next = nullptr;
      if (current->FindNext(Search, Forward, next)) {
        found = true;
        break;
      }
      // A text hands the search to an inline element inside it; otherwise the answer lies
      // past the element, which has been searched to its end.
      const bool inside = next && ChildHolding(current, next);
      // After wrapping, the start element has now been searched from its other end too.
      if (wrapped && current == start && !inside) break;
      if (next && !IsInFindScope(Search.Scope, next)) next = nullptr;
      // Only a wrap may come back to the element just searched.
      if (next == current) next = nullptr;
      TVisualElement *fromChild = nullptr;
      if (!next && Search.Wrap && !wrapped) {
        wrapped = true;
        TVisualElement *scope = Search.Scope ? Search.Scope : m_root;
        next = scope->FirstSearched(Forward);
      } else if (next) {
        // Back out of an inline element: its text goes on right past it.
        fromChild = ChildHolding(next, current);
      }
      if (!next) break;
      // Entering in the direction puts a text's caret at the end the search comes from,
      // also when the wrap lands on the element that is already focused.
      next->TakeFocus(true, Forward, QString(), fromChild, std::nullopt);
      // An element may hand the focus on entering to one of its own children (a table to a
      // cell): the search goes on there.
      if (m_focused != next && !(m_focused && next->IsAncestorOf(m_focused))) break;
      current = m_focused;
    }
    // Nothing found: the focus and the selection go back to where the search started.
    if (!found && start->Sheet() == this)
      start->TakeFocus(true, true, startData, nullptr, std::nullopt);
  }
  if (m_focused) m_focused->Reveal();
  RevealCaret();
  if (scheme) scheme->EndUpdate();
  EndUpdate();
  return found;
}

int TSheet::Replace(TFindData &Search, const QString &Replacement, bool All, bool Forward) {
  if (m_readOnly) {
    Beep();
    return 0;
  }
  TScheme *scheme = m_focused ? m_focused->Scheme() : nullptr;
  int count = 0;
  bool anyFound = false;
  bool found = false;
  bool refused = false;
  BeginUpdate();
  if (scheme) scheme->BeginUndoGroup(true, QString());
  {
    const bool wrapAsked = Search.Wrap;
    const QScopedValueRollback<int> mode(Search.Mode, fmReplaceFirst);
    const QScopedValueRollback<bool> wrap(Search.Wrap, Search.Wrap && !All);
    // Replacing all with wrapping covers the whole scope once: from its start to its end,
    // so that a replacement holding the search text is never found again.
    if (All && !Search.Wrap && wrapAsked && m_focused) {
      TVisualElement *scope = Search.Scope ? Search.Scope : m_root;
      if (TVisualElement *first = scope->FirstSearched(true)) {
        Forward = true;
        first->TakeFocus(true, true, QString(), nullptr, std::nullopt);
      }
    }
    found = FindNext(Forward, Search);
    anyFound = found;
    TVisualElement *refusedAt = nullptr;
    QString refusedData;
    while (found && m_focused) {
      if (ReplaceFound(m_focused, Replacement)) {
        ++count;
        refusedAt = nullptr;
      } else {
        // The match lies in a text that cannot change (a read-only element): replacing all
        // steps over it, a single replacement stops there.
        refused = true;
        if (!All) break;
        // A match that the search finds again in the same place would never end the loop.
        QString data;
        m_focused->GetFocusData(data);
        if (m_focused == refusedAt && data == refusedData) break;
        refusedAt = m_focused;
        refusedData = data;
      }
      Search.Mode = fmAfterReplace;
      found = FindNext(Forward, Search);
      if (!All) break;
    }
  }
  if (scheme) scheme->EndUndoGroup();
  EndUpdate();
  // One beep for all the matches that refused; when nothing could be replaced, that is all.
  if (refused) Beep();
  if (refused && count == 0) return 0;
  if (!anyFound || (!All && !found)) {
    Search.NotFound(*this);
  } else if (All) {
    const QString text = Localization().LoadStringOr(
        kStrReplacements, QStringLiteral("The program has made %1 replacements"));
    Inform(TLocalization::Substitute(text, {QString::number(count)}));
  }
  return count;
}

}  // namespace corvina
