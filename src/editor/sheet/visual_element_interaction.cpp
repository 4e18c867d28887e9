// SPDX-License-Identifier: MIT
// Visual elements: focus, navigation, mouse and keyboard, hints, storing and loading children.
#include <algorithm>

#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/unaccepted_element.h"
#include "editor/sheet/visual_element.h"
#include "foundation/knot.h"
#include "model/classes.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

// --- Focus and the sheet's references ---

bool TVisualElement::IsFocused() const { return m_sheet && m_sheet->Focused() == this; }
// As with IsFocused, these compare against the sheet's single reference, so a detached element is
// never captured or hovered.
bool TVisualElement::IsCaptured() const { return m_sheet && m_sheet->Capture() == this; }
bool TVisualElement::IsHovered() const { return m_sheet && m_sheet->Hover() == this; }

// First the sign is freed, then the mark is cleared and the sheet is told. The walk then recurses
// through the visual children only, so each element of the visual subtree is reported once.
void TVisualElement::DetachFromSheet() {
  FreeMessagesSign();
  // Marks belong to a sheet: an element that leaves it comes back unmarked.
  ExcludeState(esMarked);
  if (m_sheet) m_sheet->ElementRemoved(this);
  for (TVisualElement *c = m_firstChild; c; c = c->m_nextSibling) c->DetachFromSheet();
}

// Only kinds with voHideWhenEmpty recompute their visibility on a change of focus. Others keep
// their visibility across it.
void TVisualElement::FocusChanged() {
  if (m_options & voHideWhenEmpty) UpdateVisible();
}

// An open edit is closed before the focus moves away. CloseEditing is empty here, and kinds that
// edit override it.
void TVisualElement::FocusChanging() {
  if (m_visualState & vsEditing) CloseEditing();
}

void TVisualElement::CloseEditing() {}

// By default there is no caret, with an empty rect.
void TVisualElement::GetCaret(int &Kind, QRect &Rect) {
  Kind = ckNone;
  Rect = QRect();
}

bool TVisualElement::FocusShowsActivation() { return false; }

// The default ignores direction, focus data, source child and click point, and only asks the sheet
// to focus this element. A detached element stays unfocused.
void TVisualElement::TakeFocus(bool, bool, const QString &, TVisualElement *,
                               std::optional<QPoint>) {
  if (m_sheet) m_sheet->SetFocus(this);
}

// Uses forward horizontal direction with no data, child or point. It does nothing when already
// focused, so TakeFocus is not entered again.
void TVisualElement::FocusSelf() {
  if (!IsFocused()) TakeFocus(true, true, QString(), nullptr, std::nullopt);
}

// Releasing clears the capture only when this element holds it, so it never takes the capture away
// from another element.
void TVisualElement::CaptureMouse(bool Value) {
  if (!m_sheet) return;
  if (Value)
    m_sheet->SetCapture(this);
  else if (IsCaptured())
    m_sheet->SetCapture(nullptr);
}

void TVisualElement::RevealCaret() {
  if (m_sheet && IsFocused()) m_sheet->RevealCaret();
}

void TVisualElement::RevealChild(TVisualElement *) {}

// Walks up the navigation chain, asking each parent to reveal a hidden child. For example, a
// hidden text in a collapsed group inside a visible panel: the group reveals the text, then the
// panel reveals the group if the group is still hidden. The walk stops below the sheet root. The
// scheme and sheet brackets batch the changes and close in reverse order.
void TVisualElement::Reveal() {
  if (TScheme *scheme = Scheme()) scheme->BeginUpdate();
  if (m_sheet) m_sheet->BeginUpdate();
  for (TVisualElement *e = this; e;) {
    TVisualElement *parent = e->NavigationParent();
    if (!parent) break;
    if (!e->IsVisible()) parent->RevealChild(e);
    e = parent;
  }
  if (m_sheet) m_sheet->EndUpdate();
  if (TScheme *scheme = Scheme()) scheme->EndUpdate();
}

// --- Navigation ---

TVisualElement *TVisualElement::NextNavigationChild(TVisualElement *Child, bool, bool Forward) {
  // A null Child means start: the first child going forward, the last going backward. Horizontal
  // is unused here.
  if (!Child) return Forward ? m_firstChild : m_lastChild;
  return Forward ? Child->m_nextSibling : Child->m_prevSibling;
}

// Children of the sheet root have no navigation parent. Navigation, reveal and search therefore
// never climb into the root.
TVisualElement *TVisualElement::NavigationParent() {
  if (m_sheet && m_parent && m_parent == static_cast<TVisualElement *>(m_sheet->Root()))
    return nullptr;
  return m_parent;
}

// Depth-first in navigation order: this element first, then each child's subtree. A focusable
// element that is hidden or disabled, and excluded by the flags, still lets the search into its
// children. Found is reset first, so a false result leaves it null.
bool TVisualElement::FindFocusable(bool Horizontal, bool Forward, TVisualElement *&Found,
                                   bool SkipDisabled, bool VisibleOnly) {
  if ((m_options & voFocusable) && (IsVisible() || !VisibleOnly) &&
      (!IsDisabledEffective() || !SkipDisabled)) {
    Found = this;
    return true;
  }
  Found = nullptr;
  for (TVisualElement *c = NextNavigationChild(nullptr, Horizontal, Forward); c;
       c = NextNavigationChild(c, Horizontal, Forward))
    if (c->FindFocusable(Horizontal, Forward, Found, SkipDisabled, VisibleOnly)) return true;
  return false;
}

// Climbs from this element. A focusable ancestor wins at once. Otherwise the siblings after
// current in that ancestor's order are searched. Example: A (not focusable) holds B and C, and we
// go forward from B: C's subtree is searched, then A's siblings, and so on. The result is null at
// the top of the chain.
TVisualElement *TVisualElement::FindNextFocusable(bool Horizontal, bool Forward,
                                                  TVisualElement *&FromChild, bool SkipDisabled,
                                                  bool VisibleOnly) {
  // FromChild stays null unless a focusable ancestor is the answer.
  FromChild = nullptr;
  for (TVisualElement *current = this;;) {
    TVisualElement *p = current->NavigationParent();
    if (!p) return nullptr;
    if (p->m_options & voFocusable) {
      FromChild = current;
      return p;
    }
    for (TVisualElement *s = p->NextNavigationChild(current, Horizontal, Forward); s;
         s = p->NextNavigationChild(s, Horizontal, Forward)) {
      TVisualElement *found = nullptr;
      if (s->FindFocusable(Horizontal, Forward, found, SkipDisabled, VisibleOnly)) return found;
    }
    current = p;
  }
}

// --- The walk of find and replace ---

TVisualElement *TVisualElement::NextSearchChild(TVisualElement *Child, bool Forward) {
  return NextNavigationChild(Child, true, Forward);
}

bool TVisualElement::IsChildRevealable(TVisualElement *) { return false; }

namespace {

// Whether the search goes into Child of Parent, which the search meets.
bool SearchesInto(TVisualElement *Parent, TVisualElement *Child) {
  // A visible child is always searched, and so is one that the parent says revealing would show.
  if (Child->IsVisible() || Parent->IsChildRevealable(Child)) return true;
  // A child hidden inside a visible parent hides for a reason of its own.
  if (Parent->IsVisible()) return false;
  // Inside hidden content the child shows with its parent unless it has its own reason.
  if (!Parent->IsChildShown(Child)) return false;
  // A hide-when-empty child with no value would stay hidden even after revealing, so it is
  // skipped.
  return !(Child->Options() & voHideWhenEmpty) || Child->HasValueCached();
}

// Like FindFocusable, but in search order and through SearchesInto, with no visibility or disabled
// checks. A focusable element ends the descent, so its children are never reached from here.
TVisualElement *FirstSearchedBelow(TVisualElement *Element, bool Forward) {
  if (Element->Options() & voFocusable) return Element;
  for (TVisualElement *c = Element->NextSearchChild(nullptr, Forward); c;
       c = Element->NextSearchChild(c, Forward))
    if (SearchesInto(Element, c))
      if (TVisualElement *found = FirstSearchedBelow(c, Forward)) return found;
  return nullptr;
}

}  // namespace

// A hidden element is searched only when each visual ancestor up to a visible one lets the search
// in. A hidden element without a parent is not searched.
bool TVisualElement::IsSearched() {
  if (IsVisible()) return true;
  return m_parent && m_parent->IsSearched() && SearchesInto(m_parent, this);
}

TVisualElement *TVisualElement::FirstSearched(bool Forward) {
  return IsSearched() ? FirstSearchedBelow(this, Forward) : nullptr;
}

// The same climb as FindNextFocusable, but through NextSearchChild and SearchesInto. Siblings the
// search does not go into are skipped along with their subtrees.
TVisualElement *TVisualElement::NextSearched(bool Forward, TVisualElement *&FromChild) {
  FromChild = nullptr;
  for (TVisualElement *current = this;;) {
    TVisualElement *p = current->NavigationParent();
    if (!p) return nullptr;
    if (p->m_options & voFocusable) {
      FromChild = current;
      return p;
    }
    for (TVisualElement *s = p->NextSearchChild(current, Forward); s;
         s = p->NextSearchChild(s, Forward))
      if (SearchesInto(p, s))
        if (TVisualElement *found = FirstSearchedBelow(s, Forward)) return found;
    current = p;
  }
}

// Activation goes to the first visible focusable element in forward horizontal order, disabled
// ones included. A descendant gets its own Activate call, which kinds may override. Nothing
// happens when there is none.
void TVisualElement::Activate() {
  TVisualElement *found = nullptr;
  if (!FindFocusable(true, true, found, false, true)) return;
  if (found == this)
    FocusSelf();
  else
    found->Activate();
}

// By default an element holds no matches, so it never matches and only names the next searched
// element. fromChild is discarded.
bool TVisualElement::FindNext(TFindData &, bool Forward, TVisualElement *&Next) {
  TVisualElement *fromChild = nullptr;
  Next = NextSearched(Forward, fromChild);
  return false;
}

// --- Mouse and keyboard ---

void TVisualElement::MouseDown(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift,
                               bool Fourfold, bool Triple, bool Double) {
  // A double click goes only to DoubleClick: no focus, no capture and no passing up.
  if (Double) {
    DoubleClick();
    return;
  }
  // An element that handles the mouse takes focus with the click point (when focusable) and
  // captures, so that MouseUp reaches it. Any other press bubbles to the visual parent in the
  // parent's coordinates.
  if (Left && (m_options & voHandlesMouse)) {
    if ((m_options & voFocusable) && !IsFocused()) TakeFocus(true, true, QString(), nullptr, Point);
    CaptureMouse(true);
    return;
  }
  if (m_parent)
    m_parent->MouseDown(ToParent(Point), Left, Alt, Ctrl, Shift, Fourfold, Triple, Double);
}

// Click fires only when the left button is released while this element holds the capture and the
// point is still inside it. A press dragged off the element before release gives no click. The
// capture is released in either case.
void TVisualElement::MouseUp(QPoint Point, bool Left, bool, bool, bool) {
  if (!Left || !IsCaptured()) return;
  CaptureMouse(false);
  if (ContainsPoint(Point)) Click();
}

void TVisualElement::MouseMove(QPoint, bool, bool, bool) {}
void TVisualElement::MouseEnter() {}
void TVisualElement::MouseLeave() {}
void TVisualElement::Click() {}
void TVisualElement::DoubleClick() {}
void TVisualElement::KeyDown(int &, Qt::KeyboardModifiers) {}
void TVisualElement::KeyPress(QChar &) {}
void TVisualElement::KeyUp(int &, Qt::KeyboardModifiers) {}
void TVisualElement::CancelMode() {}
// By default the popup is reported unhandled.
void TVisualElement::ContextPopup(QPoint, bool &Handled) { Handled = false; }
int TVisualElement::GetCursor(QPoint) { return 0; }
bool TVisualElement::DropFiles(const QStringList &) { return false; }
void TVisualElement::GetFocusData(QString &Text) { Text.clear(); }
void TVisualElement::SelectAll() {}

// --- Clipboard ---

bool TVisualElement::Paste() { return false; }
bool TVisualElement::ReplaceFound(const QString &) { return false; }
bool TVisualElement::CanDelete() { return false; }
bool TVisualElement::CanCopyText() { return false; }
bool TVisualElement::CanCopy() { return false; }
// Paste is allowed only for kinds with voAcceptsPaste that are not read-only. Paste itself still
// returns false here, so such kinds override it.
bool TVisualElement::CanPaste() { return (m_options & voAcceptsPaste) && !IsReadOnly(); }
void TVisualElement::DeleteSelection() {}
void TVisualElement::CopyText() {}
void TVisualElement::Copy() {}

// --- Hints ---

void TVisualElement::GetHint(QString &Text) {
  // Only a part gets a hint, and it comes from its owner. Otherwise the text stays empty.
  Text.clear();
  if (!IsPart()) return;
  if (TElement *owner = Owner()) owner->GetPartHint(this, Text);
}

// By default a parent handles no request of a child.
bool TVisualElement::ChildRequest(TVisualElement *, int, intptr_t, intptr_t) { return false; }

// --- Storing ---

void TVisualElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TElement::Load(Loader, Knot);
  // A missing value means enabled. Only kinds that can be disabled read it.
  if (m_options & voCanDisable) SetDisabled(Knot.ReadBoolean(u"Disabled", false));
  // The position is read only when the kind stores it and the loader allows positions. Missing
  // coordinates become 0, and the size and descent stay as they are.
  if ((m_options & voStoresPosition) && !(Loader.Options() & foNoPositions))
    SetBounds(Knot.ReadInteger(u"Left", 0), Knot.ReadInteger(u"Top", 0), m_width, m_height,
              m_descent);
}

void TVisualElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TElement::Save(Saver, Knot);
  // Written only when true, regardless of voCanDisable, so a missing value means enabled, as Load
  // expects.
  if (IsDisabled()) Knot.WriteBoolean(QStringLiteral("Disabled"), true);
  if ((m_options & voStoresPosition) && !(Saver.Options() & foNoPositions)) {
    Knot.WriteInteger(QStringLiteral("Left"), m_left);
    Knot.WriteInteger(QStringLiteral("Top"), m_top);
  }
}

// The saver's options skip disabled visual children, unaccepted kinds and comments. A non-visual
// child is never skipped for being disabled.
bool TVisualElement::ShouldSaveChild(const TSchemeSaver &Saver, TElement *Child) {
  if (Saver.Options() & foSkipDisabled)
    if (auto *visual = dynamic_cast<TVisualElement *>(Child); visual && visual->IsDisabled())
      return false;
  if ((Saver.Options() & foSkipUnaccepted) && (Child->KindFlags() & ekUnaccepted)) return false;
  if ((Saver.Options() & foSkipComments) && (Child->KindFlags() & ekComment)) return false;
  return true;
}

// Returns the new knot, named by the child's kind name. It returns null when the child was skipped
// or saved itself specially.
TKnot *TVisualElement::SaveChild(TSchemeSaver &Saver, TElement *Child, TKnot &Knot) {
  if (!ShouldSaveChild(Saver, Child)) return nullptr;
  if ((Saver.Options() & foSaveSpecially) && Child->SaveSpecially(Saver, Knot)) return nullptr;
  TKnot *sub = Knot.AddKnot(Child->ClassType().KindName());
  Child->Save(Saver, *sub);
  return sub;
}

void TVisualElement::TranslateKindName(TSchemeLoader &, const QString &StoredName, QString &Name) {
  // Earlier formats had other names for a few kinds; none of them occurs in documents this
  // program writes, so every name stands as it is.
  Name = StoredName;
}

// Children of unknown kinds load as unaccepted elements rather than failing the load.
const TElementClass *TVisualElement::UnknownChildClass(TSchemeLoader &) {
  return &TUnacceptedElement::StaticClass();
}

// Kinds is filled on the first call with an empty list and reused by later calls that pass the
// same list. The child is created in place before Before, then loaded. If loading throws, the
// half-loaded child is freed and the exception passes on.
void TVisualElement::CreateChildFromKnot(TSchemeLoader &Loader, TKnot &Knot, TElement *Before,
                                         TElementClassList &Kinds) {
  if (Kinds.empty()) CollectAcceptedKinds(Kinds);
  QString name;
  TranslateKindName(Loader, Knot.Name(), name);
  const TElementClass *kind = TClassesGroups::FindKindByName(Kinds, name);
  if (!kind) kind = UnknownChildClass(Loader);
  TElement *child = kind->Create(Scheme(), this, Before);
  try {
    child->Load(Loader, Knot);
  } catch (...) {
    delete child;
    throw;
  }
}

// --- Commands ---

namespace {

bool Contains(const TCommandList &List, const TPaletteNode *Node) {
  return std::find(List.begin(), List.end(), Node) != List.end();
}

// Adds Node after the groups and items above it, each at most once.
void AddWithAncestors(TCommandList &List, TPaletteNode *Node) {
  // Gathers Node and its palette-node ancestors upward, then adds them reversed, so groups come
  // before their items. Example: two items of group G give G, item1, item2, because G is already
  // present the second time.
  std::vector<TPaletteNode *> chain;
  for (TNode *n = Node; n; n = n->Parent())
    if (auto *p = dynamic_cast<TPaletteNode *>(n)) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!Contains(List, *it)) List.push_back(*it);
}

// Groups have no flags, so DropFlagged removes only items.
uint16_t FlagsOf(const TPaletteNode *Node) {
  const auto *item = dynamic_cast<const TPaletteItem *>(Node);
  return item ? item->Flags() : 0;
}

bool IsDisableCommand(const TPaletteItem *Item) {
  return dynamic_cast<const TDisablePaletteItem *>(Item) != nullptr;
}

void DropFlagged(TCommandList &List, uint16_t Flags) {
  List.erase(std::remove_if(List.begin(), List.end(),
                            [Flags](TPaletteNode *n) { return FlagsOf(n) & Flags; }),
             List.end());
}

// Drops the nodes whose parent node (below the palette root) is not in the list, repeatedly,
// so that a group without its parent group goes with everything in it.
void DropOrphans(TCommandList &List) {
  // Passes repeat until one erases nothing. Erasing a group can orphan nodes that stand earlier in
  // the list, which only a later pass meets.
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = List.begin(); it != List.end();) {
      // A node whose parent is not a palette node is kept.
      auto *parent = dynamic_cast<TPaletteNode *>((*it)->Parent());
      if (parent && !Contains(List, parent)) {
        it = List.erase(it);
        changed = true;
      } else {
        ++it;
      }
    }
  }
}

}  // namespace

// The disable command comes first when the kind can be disabled. Then come the palette's element
// items whose class this element accepts, with their groups, in palette tree order. An element
// that accepts no kinds gets only the disable command.
void TVisualElement::CollectCommands(TCommandList &List) {
  if (m_options & voCanDisable) AddWithAncestors(List, FrameworkPalette().Disable);
  TElementClassList kinds;
  CollectAcceptedKinds(kinds);
  if (kinds.empty()) return;
  TNode *root = &Palette();
  for (TNode *n = root->FirstSub(); n; n = n->NextInTree()) {
    if (auto *item = dynamic_cast<TElementPaletteItem *>(n))
      if (std::find(kinds.begin(), kinds.end(), item->ElementClass()) != kinds.end())
        AddWithAncestors(List, item);
  }
}

// Only the disable command gets a state here: it is checked while the element's own disabled bit
// is set, not the effective one.
void TVisualElement::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  if (IsDisableCommand(Item)) State.Checked = IsDisabled();
}

// Carries out only the disable command, and only for kinds that can be disabled. A command that
// already matches the state still counts as carried out, without adding an undoable step. Target
// is ignored.
bool TVisualElement::ExecuteCommand(TVisualElement *, TPaletteItem *Item, bool Checked) {
  if (!IsDisableCommand(Item) || !(m_options & voCanDisable)) return false;
  if (Checked != IsDisabled()) SetDisabledUndoable(Checked);
  return true;
}

void TVisualElement::AdjustCommands(TCommandList &) {}
void TVisualElement::TunePaletteItem(TPaletteItem *, TPaletteItemTune &) {}

// For a selection, items marked pfNoSelection are dropped, then the groups left without their
// parent.
void TVisualElement::CollectOwnCommands(TCommandList &List, bool ForSelection) {
  CollectCommands(List);
  if (ForSelection) {
    DropFlagged(List, pfNoSelection);
    DropOrphans(List);
  }
}

// With no selected child, the element's own commands are used, minus selection-only items. With
// selected children (only under voSelectableChildren), the result is the intersection of their
// commands, walked from last to first, and children with no commands are skipped. Multiple becomes
// true once any selected child contributes.
void TVisualElement::CommandsForFocus(TCommandList &List, bool &Multiple) {
  Multiple = false;
  bool anySelected = false;
  if (m_options & voSelectableChildren)
    for (TVisualElement *c = m_firstChild; c && !anySelected; c = c->m_nextSibling)
      anySelected = c->IsSelected();
  if (!anySelected) {
    CollectOwnCommands(List, false);
    DropFlagged(List, pfSelectionOnly);
    DropOrphans(List);
    return;
  }
  bool first = true;
  for (TVisualElement *c = m_lastChild; c; c = c->m_prevSibling) {
    if (!c->IsSelected()) continue;
    TCommandList own;
    c->CollectOwnCommands(own, true);
    if (own.empty()) continue;
    Multiple = true;
    if (first) {
      List = std::move(own);
      first = false;
    } else {
      List.erase(std::remove_if(List.begin(), List.end(),
                                [&own](TPaletteNode *n) { return !Contains(own, n); }),
                 List.end());
      // Single-selection items go only once a second child has contributed.
      DropFlagged(List, pfSingleSelection);
      DropOrphans(List);
    }
    // An empty intersection cannot grow again, so the walk stops.
    if (List.empty()) break;
  }
  // The kind may amend the selection's commands; this is not called for its own commands.
  if (Multiple) AdjustCommands(List);
}

// --- The disable operation ---

TVisualElementDisableOperation::TVisualElementDisableOperation(TVisualElement *Element, bool Value)
    : TElementOperation(Element, true), m_newValue(Value) {}

// The old value is taken when the operation is done, so undo restores the state just before it.
// Focused elements tell the sheet, since the disable command's check mark changed.
void TVisualElementDisableOperation::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  auto *visual = dynamic_cast<TVisualElement *>(Element);
  if (!visual) return;
  m_oldValue = visual->IsDisabled();
  visual->SetDisabled(m_newValue);
  if (visual->Sheet() && visual->IsFocused()) visual->Sheet()->CommandsChanged(visual);
  visual->RevealCaret();
}

void TVisualElementDisableOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  auto *visual = dynamic_cast<TVisualElement *>(Element);
  if (!visual) return;
  visual->SetDisabled(m_oldValue);
  if (visual->Sheet() && visual->IsFocused()) visual->Sheet()->CommandsChanged(visual);
  visual->RevealCaret();
}

}  // namespace corvina
