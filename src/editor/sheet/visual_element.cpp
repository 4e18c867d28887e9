// SPDX-License-Identifier: MIT
// Visual elements: the visual tree, effective states, boxes, invalidation and painting.
#include "editor/sheet/visual_element.h"

#include <algorithm>
#include <climits>

#include "editor/canvas/sheet_canvas.h"
#include "editor/sheet/command_list.h"
#include "editor/sheet/messages_sign_element.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "model/element_messages.h"
#include "model/palette.h"
#include "model/scheme.h"

namespace corvina {

// Collects Node and its palette-node ancestors upward, then appends them outermost first, skipping
// any already in List. Example: C under B under A gives chain [C, B, A], so A, B, C are appended;
// if A is present, only B and C are added.
void AddCommand(TCommandList &List, TPaletteNode *Node) {
  std::vector<TPaletteNode *> chain;
  for (TNode *n = Node; n; n = n->Parent())
    if (auto *node = dynamic_cast<TPaletteNode *>(n)) chain.push_back(node);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (std::find(List.begin(), List.end(), *it) == List.end()) List.push_back(*it);
}

CORVINA_DEFINE_ABSTRACT_ELEMENT(TVisualElement, TElement)

TVisualElement::TVisualElement(const TElementInit &Init) : TElement(Init) {
  // With no parent yet, the effective states follow only the element's own flags and options.
  UpdateDisabled();
  UpdateSelected();
  UpdateVisible();
}

// BeginDestroy comes first so that Update*, InvalidateRect and UpdateMessagesSign, which test
// IsDestroying, do nothing during teardown.
TVisualElement::~TVisualElement() {
  // The kind's own destructor has run; from here on nothing recomputes state or repaints
  // itself.
  BeginDestroy();
  if (TVisualElement *parent = m_parent) {
    // Box and visibility are read before removal, because the parent must repaint the place the
    // element covered.
    const QRect covered = BoundsRect();
    const bool wasVisible = IsVisible();
    parent->RemoveChild(this);
    m_parent = nullptr;
    if (wasVisible) parent->InvalidateRect(covered);
  }
  while (m_lastChild) m_lastChild->SetVisualParent(nullptr);
  if (m_sheet) {
    m_sheet->ElementRemoved(this);
    m_sheet = nullptr;
  }
  FreeMessagesSign();
}

// --- Requests, checking and storing hooks of the element base ---

intptr_t TVisualElement::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  // The visual parent gets the first chance at every request; a true reply counts as handled and
  // returns 1 without reaching the element base.
  if (m_parent && m_parent->ChildRequest(this, Code, P1, P2)) return 1;
  return TElement::HandleMessage(Code, P1, P2);
}

// An effectively disabled element counts as unchecked. Relayout and WantsMessagesSign depend on
// this.
bool TVisualElement::IsChecked() { return !IsDisabledEffective(); }

void TVisualElement::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (Part && Part == m_messagesSign) {
    Name = QStringLiteral("MessagesSign");
    return;
  }
  TElement::GetPartName(Part, Filer, Name);
}

void TVisualElement::HasValueChanged() {
  TElement::HasValueChanged();
  // Only hide-when-empty elements tie visibility to having a value, through ComputeVisible.
  if (m_options & voHideWhenEmpty) UpdateVisible();
}

void TVisualElement::MessagesChanged() {
  TElement::MessagesChanged();
  UpdateMessagesSign();
}

bool TVisualElement::ShouldSavePart(const TSchemeSaver &Saver, TElement *Part) {
  // The sign is made again from the messages; even an undo snapshot has no use for it.
  if (Part == m_messagesSign) return false;
  return TElement::ShouldSavePart(Saver, Part);
}

// --- Visual tree ---

void TVisualElement::LinkChild(TVisualElement *Child, TVisualElement *Before) {
  // A Before that is not a child of this element turns the insertion into an append at the end.
  // Child must not already be linked in a list.
  if (Before && Before->m_parent != this) Before = nullptr;
  Child->m_nextSibling = Before;
  Child->m_prevSibling = Before ? Before->m_prevSibling : m_lastChild;
  if (Child->m_prevSibling)
    Child->m_prevSibling->m_nextSibling = Child;
  else
    m_firstChild = Child;
  if (Before)
    Before->m_prevSibling = Child;
  else
    m_lastChild = Child;
}

// When Child has no neighbor on one side, the head or tail is moved only if it is Child itself, so
// a list that does not hold Child keeps its ends.
void TVisualElement::UnlinkChild(TVisualElement *Child) {
  if (Child->m_prevSibling)
    Child->m_prevSibling->m_nextSibling = Child->m_nextSibling;
  else if (m_firstChild == Child)
    m_firstChild = Child->m_nextSibling;
  if (Child->m_nextSibling)
    Child->m_nextSibling->m_prevSibling = Child->m_prevSibling;
  else if (m_lastChild == Child)
    m_lastChild = Child->m_prevSibling;
  Child->m_nextSibling = Child->m_prevSibling = nullptr;
}

// Pre-order walk that climbs back through m_parent and stops on returning to this element, so this
// element's own siblings are never touched.
void TVisualElement::SetSheetInSubtree(TSheet *NewSheet) {
  // Iterative, so deep trees are safe.
  TVisualElement *e = this;
  while (e) {
    e->m_sheet = NewSheet;
    if (e->m_firstChild) {
      e = e->m_firstChild;
      continue;
    }
    while (e && e != this && !e->m_nextSibling) e = e->m_parent;
    if (!e || e == this) break;
    e = e->m_nextSibling;
  }
}

// The whole subtree gets the new sheet before any relayout, so children laying themselves out
// already see it. A destroying subtree only has its pointers updated.
void TVisualElement::AttachToSheet(TSheet *NewSheet) {
  if (m_sheet == NewSheet) return;
  if (m_sheet) DetachFromSheet();
  SetSheetInSubtree(NewSheet);
  if (IsDestroying()) return;
  if (NewSheet) {
    NewSheet->BeginUpdate();
    // A document joining an empty sheet is seen anew as a whole (a sign or a description that
    // joins the root beside it repaints only its own place).
    if (m_parent && m_parent == NewSheet->Root() && !m_prevSibling && !m_nextSibling)
      NewSheet->InvalidateRect(nullptr);
    Relayout(true, true, true, true);
    NewSheet->EndUpdate();
  } else {
    Relayout(true, false, false, false);
  }
}

// The child's m_parent is already set by SetVisualParent. Linking before attaching lets
// AttachToSheet see the child's siblings.
void TVisualElement::InsertChild(TVisualElement *Child, TVisualElement *Before) {
  LinkChild(Child, Before);
  Child->AttachToSheet(m_sheet);
}

// The child leaves the sheet while still linked. Selection is read first, because commands change
// only when a selected child leaves a parent with selectable children.
void TVisualElement::RemoveChild(TVisualElement *Child) {
  const bool wasSelected = Child->IsSelected();
  if (Child->m_sheet) Child->AttachToSheet(nullptr);
  UnlinkChild(Child);
  if ((m_options & voSelectableChildren) && wasSelected && m_sheet && !IsDestroying())
    m_sheet->CommandsChanged(this);
}

// Reordering within one parent keeps the sheet and the inherited states unchanged.
void TVisualElement::MoveChild(TVisualElement *Child, TVisualElement *Before) {
  UnlinkChild(Child);
  LinkChild(Child, Before);
}

// Example: with the same parent and Before == this, Before becomes m_nextSibling, and the next
// test returns without doing anything.
void TVisualElement::SetVisualParent(TVisualElement *Parent, TVisualElement *Before) {
  // In front of itself is where it stands: linking it before itself would close the
  // sibling list into a ring.
  if (Before == this) Before = Parent == m_parent ? m_nextSibling : nullptr;
  if (Parent == m_parent && Before == m_nextSibling) return;
  if (Parent != m_parent) {
    if (TVisualElement *old = m_parent) {
      const QRect covered = BoundsRect();
      const bool wasVisible = IsVisible();
      old->RemoveChild(this);
      m_parent = nullptr;
      if (wasVisible) old->InvalidateRect(covered);
    }
    // The parent is set before InsertChild, because AttachToSheet tests m_parent against the
    // sheet's root.
    m_parent = Parent;
    if (Parent) {
      Parent->InsertChild(this, Before);
      Invalidate();
    }
    // Disabled, selected and visible states are inherited, so they are recomputed against the new
    // parent, or against none.
    VisualParentChanged();
  } else {
    m_parent->MoveChild(this, Before);
    Invalidate();
  }
}

void TVisualElement::VisualParentChanged() {
  UpdateDisabled();
  UpdateSelected();
  UpdateVisible();
}

// Strict test: an element is not its own ancestor, and a null Element gives false.
bool TVisualElement::IsAncestorOf(const TVisualElement *Element) const {
  for (const TVisualElement *e = Element ? Element->m_parent : nullptr; e; e = e->m_parent)
    if (e == this) return true;
  return false;
}

int TVisualElement::VisualChildCount() const {
  int count = 0;
  for (TVisualElement *c = m_firstChild; c; c = c->m_nextSibling) ++count;
  return count;
}

// For Index 1 with a single child, the loop steps to null with Index 0, so the result is null. For
// Index 0 the final count test drives Index to -1, so the first child is returned.
TVisualElement *TVisualElement::VisualChild(int Index) const {
  TVisualElement *c = m_firstChild;
  while (c && Index-- > 0) c = c->m_nextSibling;
  return Index < 0 ? c : nullptr;
}

// Counts the preceding siblings, so the first child is at 0.
int TVisualElement::IndexInVisualParent() const {
  int index = 0;
  for (const TVisualElement *c = m_prevSibling; c; c = c->m_prevSibling) ++index;
  return index;
}

TVisualElement *TVisualElement::FirstVisibleChild() const {
  TVisualElement *c = m_firstChild;
  while (c && !c->IsVisible()) c = c->m_nextSibling;
  return c;
}

TVisualElement *TVisualElement::NextVisibleSibling() const {
  TVisualElement *c = m_nextSibling;
  while (c && !c->IsVisible()) c = c->m_nextSibling;
  return c;
}

TVisualElement *TVisualElement::LastVisibleChild() const {
  TVisualElement *c = m_lastChild;
  while (c && !c->IsVisible()) c = c->m_prevSibling;
  return c;
}

// --- Effective states ---

void TVisualElement::SetStateBits(uint16_t Bits, bool On) {
  // The complement is cast back to 16 bits so that clearing leaves the other state bits intact.
  if (On)
    m_visualState |= Bits;
  else
    m_visualState &= uint16_t(~Bits);
}

// Effective states are inherited: an own flag, or the parent's effective state.
bool TVisualElement::ComputeDisabled() {
  return IsDisabled() || (m_parent && m_parent->IsDisabledEffective());
}

bool TVisualElement::ComputeSelected() {
  return IsSelected() || (m_parent && m_parent->IsSelectedEffective());
}

// A root is visible. Any other element needs a visible parent that shows it. Hide-when-empty also
// needs a checked state and either a value, focus, or focus on the way.
bool TVisualElement::ComputeVisible() {
  bool visible = !m_parent || (m_parent->IsVisible() && m_parent->IsChildShown(this));
  if (visible && (m_options & voHideWhenEmpty))
    visible = IsChecked() && (HasValueCached() || (m_visualState & vsFocusing) || IsFocused());
  return visible;
}

// Each Update* recomputes and stops when the value is unchanged, so the cascade into children ends
// where nothing changes.
void TVisualElement::UpdateDisabled() {
  if (IsDestroying()) return;
  const bool value = ComputeDisabled();
  if (value == IsDisabledEffective()) return;
  SetStateBits(vsDisabledEffective, value);
  EffectiveDisabledChanged();
  Invalidate();
}

void TVisualElement::UpdateSelected() {
  if (IsDestroying()) return;
  const bool value = ComputeSelected();
  if (value == IsSelectedEffective()) return;
  SetStateBits(vsSelectedEffective, value);
  EffectiveSelectedChanged();
}

void TVisualElement::UpdateVisible() {
  if (IsDestroying()) return;
  const bool value = ComputeVisible();
  if (value == IsVisible()) return;
  // Hiding: the area goes back to whatever lies below, while the element still counts as
  // shown. Showing: the element paints itself once it counts as shown.
  if (!value) Invalidate();
  SetStateBits(vsVisible, value);
  if (value) Invalidate();
  // Cascades to the children, the messages sign and, on hiding, the sheet.
  VisibilityChanged();
}

bool TVisualElement::IsChildShown(TVisualElement *) { return true; }

void TVisualElement::DisabledChanged() { UpdateDisabled(); }
void TVisualElement::SelectedChanged() { UpdateSelected(); }

void TVisualElement::EffectiveDisabledChanged() {
  if (m_parent) m_parent->ChildDisabledChanged(this);
  UpdateChildrenDisabled();
  // Disabling changes IsChecked, so kinds flagged ekChecked check themselves again.
  if (KindFlags() & ekChecked) Check();
}

void TVisualElement::EffectiveSelectedChanged() { UpdateChildrenSelected(); }

void TVisualElement::VisibilityChanged() {
  if (m_parent) m_parent->ChildVisibilityChanged(this);
  UpdateChildrenVisible();
  UpdateMessagesSign();
  if (m_sheet && !IsVisible()) m_sheet->ElementHidden(this);
}

void TVisualElement::UpdateChildrenDisabled() {
  for (TVisualElement *c = m_firstChild; c; c = c->m_nextSibling) c->UpdateDisabled();
}

void TVisualElement::UpdateChildrenSelected() {
  for (TVisualElement *c = m_firstChild; c; c = c->m_nextSibling) c->UpdateSelected();
}

void TVisualElement::UpdateChildrenVisible() {
  for (TVisualElement *c = m_firstChild; c; c = c->m_nextSibling) c->UpdateVisible();
}

void TVisualElement::SetDisabled(bool Value) {
  if (Value == IsDisabled()) return;
  SetStateBits(vsDisabled, Value);
  DisabledChanged();
  if (!m_sheet) return;
  TVisualElement *target = this;
  // Under a parent with selectable children, editability is reported for that parent rather than
  // the child.
  if (m_parent && (m_parent->m_options & voSelectableChildren)) target = m_parent;
  m_sheet->EditabilityChanged(target);
}

void TVisualElement::SetDisabledUndoable(bool Value) {
  (new TVisualElementDisableOperation(this, Value))->Perform();
}

void TVisualElement::SetSelected(bool Value) {
  if (Value == IsSelected()) return;
  SetStateBits(vsSelected, Value);
  SelectedChanged();
  if (m_parent) m_parent->ChildSelectionChanged(this);
}

void TVisualElement::LockSelection() { SetStateBits(vsSelectionLocked, true); }

// A selection change made while the lock was held is reported once here, with a null child.
// Example: three children selected under the lock give one CommandsChanged.
void TVisualElement::UnlockSelection() {
  SetStateBits(vsSelectionLocked, false);
  if (m_visualState & vsSelectionPending) {
    SetStateBits(vsSelectionPending, false);
    ChildSelectionChanged(nullptr);
  }
}

void TVisualElement::ChildSelectionChanged(TVisualElement *) {
  if (m_visualState & vsSelectionLocked) {
    SetStateBits(vsSelectionPending, true);
    return;
  }
  if ((m_options & voSelectableChildren) && m_sheet) m_sheet->CommandsChanged(this);
}

void TVisualElement::SetMarked(bool Value) {
  if (Value == IsMarked()) return;
  if (Value)
    IncludeState(esMarked);
  else
    ExcludeState(esMarked);
  Invalidate();
  if (m_sheet) m_sheet->MarkChanged(this, Value);
  if (Value) Reveal();
}

void TVisualElement::SetExternalEditing(bool Value) {
  if (Value == bool(m_visualState & vsExternalEditing)) return;
  SetStateBits(vsExternalEditing, Value);
  ExternalEditingChanged();
  Invalidate();
}

void TVisualElement::SetEditing(bool Value) { SetStateBits(vsEditing, Value); }

void TVisualElement::SetOptions(uint16_t Options) {
  const uint16_t old = m_options;
  if (Options == old) return;
  const bool wasReadOnly = IsReadOnly();
  m_options = Options;
  // The XOR detects a flip of voHideWhenEmpty, the only option ComputeVisible reads.
  if ((old ^ Options) & voHideWhenEmpty) UpdateVisible();
  if (wasReadOnly != IsReadOnly() && m_sheet) m_sheet->EditabilityChanged(this);
}

// Read-only comes from the element's own option, the sheet, or a scheme that is not editable.
bool TVisualElement::IsReadOnly() const {
  return (m_options & voReadOnly) || (m_sheet && m_sheet->ReadOnly()) ||
         (Scheme() && Scheme()->ReadOnly() != TScheme::roEditable);
}

void TVisualElement::ExternalEditingChanged() {}
void TVisualElement::ChildDisabledChanged(TVisualElement *) {}
void TVisualElement::ChildVisibilityChanged(TVisualElement *) {}
void TVisualElement::CaptureChanged() {}

// --- Boxes and coordinates ---

bool TVisualElement::SetBounds(int Left, int Top, int Width, int Height, int Descent) {
  // Returns false when nothing changes, so callers can skip dependent work.
  if (Left == m_left && Top == m_top && Width == m_width && Height == m_height &&
      Descent == m_descent)
    return false;
  // Invalidate uses the client rect at m_left and m_top, so the first call repaints the old place
  // and the second the new place.
  Invalidate();
  const QRect oldBox = BoundsRect();
  const int oldDescent = m_descent;
  m_left = Left;
  m_top = Top;
  m_width = Width;
  m_height = Height;
  m_descent = Descent;
  Invalidate();
  TellBoundsChanged(oldBox, oldDescent);
  return true;
}

// Shifts the box without invalidating anything; the caller takes care of repainting. Notifications
// still run.
void TVisualElement::MoveWithoutRepaint(int Dx, int Dy) {
  if (Dx == 0 && Dy == 0) return;
  const QRect oldBox = BoundsRect();
  m_left += Dx;
  m_top += Dy;
  TellBoundsChanged(oldBox, m_descent);
}

void TVisualElement::TellBoundsChanged(const QRect &OldBox, int OldDescent) {
  // PositionChanged runs only when the top-left corner moved. A pure resize does not trigger it.
  if (OldBox.topLeft() != QPoint(m_left, m_top)) PositionChanged();
  if (m_parent) m_parent->ChildBoundsChanged(this, OldBox, OldDescent);
  // A change of the root's box changes the sheet's extent.
  if (m_sheet && static_cast<TVisualElement *>(m_sheet->Root()) == this) m_sheet->ExtentChanged();
  BoundsChanged(OldBox, OldDescent);
}

void TVisualElement::BoundsChanged(const QRect &, int) {}
void TVisualElement::ChildBoundsChanged(TVisualElement *, const QRect &, int) {}

void TVisualElement::PositionChanged() {
  // What follows a position (signs and descriptions standing on the sheet's root, the caret)
  // is only there on a sheet, and a subtree is on one sheet or none: off a sheet the walk
  // would find nothing to move.
  if (!m_sheet) return;
  // Those that stand on the root are its children besides the document it shows: with none
  // of them only the caret can follow, and the walk is not needed.
  TVisualElement *root = m_sheet->Root();
  if (root && root->m_firstChild && !root->m_firstChild->m_nextSibling) {
    TVisualElement *focused = m_sheet->Focused();
    if (focused && (focused == this || IsAncestorOf(focused))) m_sheet->UpdateCaret();
    return;
  }
  for (TVisualElement *c = m_firstChild; c; c = c->m_nextSibling) c->PositionChanged();
  // Children first, then this element's own sign, which stands on the root and does not move with
  // it.
  PlaceMessagesSign();
  if (IsFocused()) m_sheet->UpdateCaret();
}

QPoint TVisualElement::ToSheet(QPoint Point) const {
  // Adds the offsets of this element and of every ancestor, root included. Example: (1,1) in an
  // element at (5,3) inside a parent at (10,20) under a root at (0,0) becomes (16,24). FromSheet
  // subtracts the same offsets.
  for (const TVisualElement *e = this; e; e = e->m_parent) Point += QPoint(e->m_left, e->m_top);
  return Point;
}

QPoint TVisualElement::FromSheet(QPoint Point) const {
  for (const TVisualElement *e = this; e; e = e->m_parent) Point -= QPoint(e->m_left, e->m_top);
  return Point;
}

// The client rect is in the element's own coordinates, with its origin at (0,0).
void TVisualElement::GetClientRect(QRect &Rect) { Rect = QRect(0, 0, m_width, m_height); }

void TVisualElement::GetMargins(QMargins &Rect) {
  Rect = m_sheet ? m_sheet->Canvas().ThemeMargins(steField) : QMargins();
}

void TVisualElement::GetMouseTransparentInsets(QMargins &Rect) { Rect = QMargins(); }
void TVisualElement::GetPadding(QMargins &Rect) { Rect = QMargins(); }

// The root reports the sheet's view size; other elements ask their parent, passing themselves.
// With neither, the size is unbounded.
void TVisualElement::GetAvailableSize(TVisualElement *, QSize &Size) {
  if (m_sheet && static_cast<TVisualElement *>(m_sheet->Root()) == this)
    Size = m_sheet->ViewSize();
  else if (m_parent)
    m_parent->GetAvailableSize(this, Size);
  else
    Size = QSize(INT_MAX, INT_MAX);
}

// --- Layout ---

void TVisualElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                              bool WidthChanged) {
  // Attaching or a theme change lays out every child, hidden ones included; other relayouts skip
  // hidden children.
  const bool all = Attached || ThemeChanged;
  for (TVisualElement *c = m_firstChild; c;) {
    // A child may leave the list while it lays itself out (a sign that is freed).
    TVisualElement *next = c->m_nextSibling;
    if (all || c->IsVisible()) c->Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
    c = next;
  }
  // Messages are checked again only on attach or a theme change, and only when the element has
  // messages and counts as checked.
  if (all && IsChecked() && Messages()) Check();
  UpdateMessagesSign();
}

// --- Invalidation and painting ---

void TVisualElement::Invalidate() {
  QRect client;
  GetClientRect(client);
  InvalidateRect(client);
}

// The rect is clipped to the client, shifted into parent coordinates and passed upward; only the
// sheet's root hands it to the sheet. Example: (0,0,50,10) on a 40x20 element at (10,5) becomes
// (10,5,40,10) in the parent.
void TVisualElement::InvalidateRect(const QRect &Rect) {
  if (IsDestroying() || !m_sheet || !IsVisible() || m_sheet->RepaintsAll()) return;
  QRect client;
  GetClientRect(client);
  QRect r = Rect.intersected(client);
  if (r.isEmpty()) return;
  r.translate(m_left, m_top);
  if (m_parent)
    m_parent->InvalidateRect(r);
  else if (static_cast<TVisualElement *>(m_sheet->Root()) == this)
    m_sheet->InvalidateRect(&r);
}

// The origin is shifted so that content draws from (0,0). Children paint over the content. The
// disabled overlay is drawn only at the outermost disabled element, so nested disabled elements
// are not shaded twice.
void TVisualElement::Paint(TCustomSheetCanvas &Canvas, int Flags) {
  Canvas.MoveOrigin(m_left, m_top);
  PaintContent(Canvas, Flags);
  PaintChildren(Canvas, Flags);
  if (IsDisabledEffective() && !(m_parent && m_parent->IsDisabledEffective()))
    PaintDisabled(Canvas);
  if (m_visualState & vsExternalEditing) PaintExternalEditing(Canvas);
  if (IsMarked() && !(Flags & vpNoMarks)) PaintMark(Canvas);
  Canvas.MoveOrigin(-m_left, -m_top);
}

void TVisualElement::PaintChild(TCustomSheetCanvas &Canvas, int Flags, TVisualElement *Child) {
  Child->Paint(Canvas, Flags);
}

// Children paint first to last, so later ones lie on top. HitTest walks last to first to match.
void TVisualElement::PaintChildren(TCustomSheetCanvas &Canvas, int Flags) {
  for (TVisualElement *c = m_firstChild; c; c = c->m_nextSibling)
    if (c->IsVisible() && Canvas.IsVisible(c->BoundsRect())) PaintChild(Canvas, Flags, c);
}

void TVisualElement::PaintContent(TCustomSheetCanvas &, int) {}

void TVisualElement::PaintDisabled(TCustomSheetCanvas &Canvas) {
  QRect r;
  GetClientRect(r);
  Canvas.FillDisabled(r);
}

void TVisualElement::PaintExternalEditing(TCustomSheetCanvas &Canvas) {
  QRect r;
  GetClientRect(r);
  Canvas.DrawThemeElement(steExternalEditingMode, r);
}

void TVisualElement::PaintMark(TCustomSheetCanvas &Canvas) {
  QRect r;
  GetClientRect(r);
  Canvas.DrawThemeElement(steMark, r);
}

// --- Hit testing ---

bool TVisualElement::ContainsPoint(QPoint Point) {
  QRect r;
  GetClientRect(r);
  QMargins insets;
  GetMouseTransparentInsets(insets);
  // The insets shrink the rect: points in the band they cut off fall through.
  return r.contains(Point) && r.marginsRemoved(insets).contains(Point);
}

TVisualElement *TVisualElement::HitTest(QPoint Point, int Flags) {
  // Effectively selected elements are skipped unless htSelected is given; mouse-transparent ones
  // are skipped unless htTransparent is given.
  if ((IsSelectedEffective() && !(Flags & htSelected)) ||
      ((m_options & voMouseTransparent) && !(Flags & htTransparent)) || !ContainsPoint(Point))
    return nullptr;
  if (Flags & htChildren) {
    // With htDeep the children recurse further. Without it htChildren is dropped, so only one
    // level is searched. The children always report themselves.
    const int childFlags = (Flags & htDeep) ? (Flags | htSelf) : ((Flags & ~htChildren) | htSelf);
    for (TVisualElement *c = m_lastChild; c; c = c->m_prevSibling) {
      if (!c->IsVisible()) continue;
      if (TVisualElement *hit = c->HitTest(c->FromParent(Point), childFlags)) return hit;
    }
  }
  return (Flags & htSelf) ? this : nullptr;
}

// --- Messages sign ---

bool TVisualElement::WantsMessagesSign() {
  // A sign is needed only for a visible, checked element on a sheet with a root whose messages
  // include a kind from kNotValidKinds.
  return !IsDestroying() && m_sheet && m_sheet->Root() && IsVisible() && IsChecked() &&
         Messages() && Messages()->HasKinds(kNotValidKinds);
}

void TVisualElement::FreeMessagesSign() {
  if (!m_messagesSign) return;
  TMessagesSignElement *sign = m_messagesSign;
  // The pointer is cleared before the delete, so anything reached while the sign is destroyed sees
  // no sign.
  m_messagesSign = nullptr;
  delete sign;
}

void TVisualElement::UpdateMessagesSign() {
  if (!WantsMessagesSign()) {
    FreeMessagesSign();
    return;
  }
  if (m_messagesSign) {
    m_messagesSign->Invalidate();
  } else {
    auto *sign = TElement::NewPart<TMessagesSignElement>(this, nullptr, this);
    m_messagesSign = sign;
    // The sign stands on the sheet's root, not inside this element, so PlaceMessagesSign computes
    // its place in root coordinates.
    sign->SetVisualParent(m_sheet->Root());
  }
  PlaceMessagesSign();
}

void TVisualElement::PlaceMessagesSign() {
  if (!m_messagesSign || !m_sheet) return;
  TVisualElement *root = m_sheet->Root();
  const int h = m_messagesSign->Height();
  // Half a sign height plus one above the element's top-left, clamped to no higher than a quarter
  // height above the root's top. Example: with h 16, a top at root y 30 gives 21, and a top at 0
  // gives -9, clamped to -4.
  QPoint p = root->FromSheet(ToSheet(QPoint(0, -(h / 2 + 1))));
  p.setY(std::max(p.y(), -(h / 4)));
  m_messagesSign->SetBounds(p.x(), p.y(), m_messagesSign->Width(), h, m_messagesSign->Descent());
}

}  // namespace corvina
