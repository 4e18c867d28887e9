// SPDX-License-Identifier: MIT
// The sheet: the update bracket, focus, hover, capture, marks, input routing and painting.
#include "editor/sheet/sheet.h"

#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>

#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/canvas/sound_player.h"
#include "editor/canvas/sounds_settings.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/visual_element.h"
#include "model/element.h"

namespace corvina {

// Both timers are single-shot and wait kTimerDelay (300 ms). The activation timer ends in
// RunPendingActivation and the button timer in ButtonTimerFired; neither repeats unless one of
// those calls restarts it.
TSheet::TSheet(TSheetSettings &Settings)
    : m_settings(Settings), m_canvas(std::make_unique<TSheetCanvas>(Settings)) {
  m_activationTimer = std::make_unique<QTimer>();
  m_activationTimer->setSingleShot(true);
  m_activationTimer->setInterval(kTimerDelay);
  QObject::connect(m_activationTimer.get(), &QTimer::timeout, [this] { RunPendingActivation(); });
  m_buttonTimer = std::make_unique<QTimer>();
  m_buttonTimer->setSingleShot(true);
  m_buttonTimer->setInterval(kTimerDelay);
  QObject::connect(m_buttonTimer.get(), &QTimer::timeout, [this] { ButtonTimerFired(); });
  // The root has no parent; SetSheetInSubtree attaches it and its subtree to this sheet before the
  // first layout.
  m_root = new TSheetElement(TElementInit{nullptr, 0});
  m_root->SetSheetInSubtree(this);
  // The first layout runs inside a bracket, so what it reports is pended and sent once by the
  // EndUpdate below.
  BeginUpdate();
  m_root->Relayout(true, true, true, true);
  EndUpdate();
  // Registered only once the root exists, because OnSettings lays the root out again.
  m_settings.AddNotifyHandler(&NotifyThunk<TSheet, &TSheet::OnSettings>, this);
}

TSheet::~TSheet() {
  // Removed first, so a settings change during the teardown below never reaches OnSettings.
  m_settings.RemoveNotifyHandler(&NotifyThunk<TSheet, &TSheet::OnSettings>, this);
  // Freeing the root detaches the document from it, which clears every reference held here.
  ++m_updateLock;
  // The lock raised above is never lowered: whatever the root's removal reports through the
  // bracket is only pended, and no EndUpdate runs to send it.
  m_activationTimer->stop();
  m_buttonTimer->stop();
  // Freed directly rather than through CloseDropDown, so no snDropDownClosing goes out and Apply
  // never runs.
  m_dropDown.reset();
  TSheetElement *root = m_root;
  delete root;
  m_root = nullptr;
}

// The canvas measures first, so the relayout below uses the new measures; the whole view is then
// repainted once when the bracket ends.
void TSheet::OnSettings(TItfObject *, int, intptr_t, intptr_t) {
  m_canvas->Remeasure();
  BeginUpdate();
  m_root->Relayout(false, true, false, false);
  m_pending |= spRepaintAll;
  EndUpdate();
}

// --- Update bracket ---

void TSheet::NotifyOrPend(int Notification, uint16_t PendingBit, intptr_t Param) {
  // When pended, Param is lost: EndUpdate sends each pended notification with its own fixed value.
  if (m_updateLock > 0)
    m_pending |= PendingBit;
  else
    Notify(Notification, Param);
}

// Brackets nest; only the outermost EndUpdate sends what was held.
void TSheet::BeginUpdate() { ++m_updateLock; }

// The bulk count rises with the update lock, so HoldsTexts is true only while both are above zero.
void TSheet::BeginBulkUpdate() {
  BeginUpdate();
  ++m_bulkLock;
}

void TSheet::EndBulkUpdate() {
  // The guard keeps the bulk count from going below zero on an unmatched call; EndUpdate runs
  // either way.
  if (m_bulkLock > 0) --m_bulkLock;
  EndUpdate();
}

void TSheet::HoldUntilUpdateEnds(TVisualElement *Element) {
  // Held once only, in the order first asked; ReleaseHeld tells them in that order.
  if (std::find(m_held.begin(), m_held.end(), Element) == m_held.end()) m_held.push_back(Element);
}

void TSheet::EndUpdate() {
  // Goes on only when the lock drops from 1 to 0; for example, a lock of 2 becomes 1 and returns.
  // An unmatched call with the lock at 0 does nothing.
  if (m_updateLock <= 0 || --m_updateLock > 0) return;
  // The held texts lay out first: what they change (sizes of their parents, texts around
  // them held in turn) is held with the rest.
  ReleaseHeld();
  // The bits are cleared before RelayoutRoot, whose own bracket ends in a nested EndUpdate; with
  // them still set, that call would lay out again.
  if (m_pending & (spViewWidth | spViewHeight)) {
    const bool height = m_pending & spViewHeight;
    const bool width = m_pending & spViewWidth;
    m_pending &= uint16_t(~(spViewWidth | spViewHeight));
    // RelayoutRoot's EndUpdate is itself outermost, so it may already send the refits and held
    // notifications below before this call reaches them.
    RelayoutRoot(height, width);
  }
  if (!m_refits.empty()) {
    // Held again, so what the refits change is held with the rest.
    ++m_updateLock;
    // Taken from the back: the panel asked for last refits first. After each refit ReleaseHeld
    // tells the texts it held, before the next panel.
    while (!m_refits.empty()) {
      TPanelElement *panel = m_refits.back();
      m_refits.pop_back();
      panel->FitToChildren();
      ReleaseHeld();
    }
    // Lowered without EndUpdate: what the refits pended is handled below in this same call.
    --m_updateLock;
  }
  auto take = [this](uint16_t Bit) {
    const bool set = m_pending & Bit;
    m_pending &= uint16_t(~Bit);
    return set;
  };
  if (take(spExtent)) Notify(snExtent);
  // A focus notification stands for commands, selection and editability too, so their bits are
  // dropped. For example, pending focus and selection send only snFocus.
  if (take(spFocus)) {
    m_pending &= uint16_t(~(spCommands | spSelection | spEditability));
    Notify(snFocus);
  }
  // The lock is 0 here, so the caret is worked out at once and before the reveal that uses it.
  if (take(spCaret)) UpdateCaret();
  if (take(spRevealCaret)) Notify(snRevealCaret, 0);
  // A commands notification stands for editability as well.
  if (take(spCommands)) {
    m_pending &= uint16_t(~spEditability);
    Notify(snCommands);
  }
  if (take(spEditability)) Notify(snEditability);
  if (take(spSelection)) Notify(snSelection);
  // The rectangle is copied and cleared before notifying, so a repaint asked from a handler starts
  // afresh. The pointer sent refers to this local copy and is valid only during Notify. A whole
  // repaint wins over any rectangle.
  const QRect repaint = m_pendingRepaint;
  m_pendingRepaint = QRect();
  if (take(spRepaintAll))
    Notify(snRepaint, 0);
  else if (!repaint.isEmpty())
    Notify(snRepaint, reinterpret_cast<intptr_t>(&repaint));
}

void TSheet::RelayoutRoot(bool HeightChanged, bool WidthChanged) {
  BeginUpdate();
  m_root->Relayout(false, false, HeightChanged, WidthChanged);
  EndUpdate();
}

// Each axis is compared on its own. For example, going from (kUnlimited, kUnlimited) to (800,
// kUnlimited) sets only the width flag. Inside a bracket the flags gather until EndUpdate.
void TSheet::SetViewSize(QSize Size) {
  if (Size == m_viewSize) return;
  const bool width = Size.width() != m_viewSize.width();
  const bool height = Size.height() != m_viewSize.height();
  m_viewSize = Size;
  if (m_updateLock > 0) {
    if (width) m_pending |= spViewWidth;
    if (height) m_pending |= spViewHeight;
  } else {
    RelayoutRoot(height, width);
  }
}

// --- Focus, hover, capture, cursor, caret ---

void TSheet::SetFocus(TVisualElement *Element) {
  // The bracket holds the caret and focus notifications until every step below is done.
  if (Element == m_focused) return;
  BeginUpdate();
  // The open list closes unapplied even when the focus ends up unchanged.
  CloseDropDown(false);
  // vsFocusing is set while the element reveals itself. A hide-when-empty element first checks its
  // visibility again. An element still invisible afterwards is not focused, and the focus is
  // cleared instead.
  if (Element && m_revealFocus) {
    Element->SetStateBits(vsFocusing, true);
    if (Element->Options() & voHideWhenEmpty) Element->UpdateVisible();
    Element->Reveal();
    Element->SetStateBits(vsFocusing, false);
    if (!Element->IsVisible()) Element = nullptr;
  }
  if (Element != m_focused) {
    // Both elements hear FocusChanging before m_focused changes and FocusChanged after it.
    TVisualElement *old = m_focused;
    if (old) old->FocusChanging();
    if (Element) Element->FocusChanging();
    m_focused = Element;
    if (old) old->FocusChanged();
    if (Element) Element->FocusChanged();
    // Marks stay only when the new focus is itself marked.
    if (m_clearMarksOnFocus && (!Element || !Element->IsMarked())) ClearMarks();
    m_pending |= spCaret | spFocus;
    if (Element) RestartButtonTimer();
  }
  EndUpdate();
}

// m_hover changes before MouseLeave and MouseEnter run, so both see the new hover element.
void TSheet::SetHover(TVisualElement *Element) {
  if (Element == m_hover) return;
  TVisualElement *old = m_hover;
  m_hover = Element;
  if (old) old->MouseLeave();
  if (Element) Element->MouseEnter();
  Notify(snHover);
  UpdateCursor();
}

void TSheet::SetCapture(TVisualElement *Element) {
  if (Element == m_capture) return;
  TVisualElement *old = m_capture;
  m_capture = Element;
  if (old) old->CaptureChanged();
  if (Element) Element->CaptureChanged();
  // The window shows the cursor over the whole screen while there is a capture: it must
  // hear the capture start and end even when the cursor's number stays.
  const int cursor = m_cursor;
  UpdateCursor();
  // UpdateCursor already notified if the number changed, so exactly one snCursor goes out either
  // way.
  if (m_cursor == cursor) Notify(snCursor);
}

void TSheet::UpdateCursor() {
  // The capture takes precedence over the hover element; the mouse point is given in the target's
  // coordinates, and the cursor is 0 when there is neither.
  TVisualElement *target = m_capture ? m_capture : m_hover;
  SetCursor(target ? target->GetCursor(target->FromSheet(m_mousePoint)) : 0);
}

void TSheet::SetCursor(int Number) {
  if (Number == m_cursor) return;
  m_cursor = Number;
  Notify(snCursor);
}

// Inside a bracket the caret only pends and is worked out again by EndUpdate.
void TSheet::UpdateCaret() {
  if (m_updateLock > 0) {
    m_pending |= spCaret;
    return;
  }
  int kind = ckNone;
  QRect rect;
  // An invisible focused element gives no caret. The rectangle turns into sheet coordinates only
  // when a caret exists, and ckNone always keeps an empty rectangle so the comparison below is
  // stable.
  if (m_focused && m_focused->IsVisible()) {
    m_focused->GetCaret(kind, rect);
    if (kind != ckNone) rect = m_focused->ToSheet(rect);
  }
  if (kind == ckNone) rect = QRect();
  if (kind == m_caretKind && rect == m_caretRect) return;
  m_caretKind = kind;
  m_caretRect = rect;
  Notify(snCaret);
}

// Sends 0; the button timer sends 1, asking for room beside the caret.
void TSheet::RevealCaret() { NotifyOrPend(snRevealCaret, spRevealCaret, 0); }

void TSheet::CloseEditing() {
  if (m_focused && (m_focused->State() & vsEditing)) m_focused->CloseEditing();
}

void TSheet::ShowDropDown(std::unique_ptr<TDropDownList> List) {
  // Any open list closes unapplied; a null List only closes it.
  CloseDropDown(false);
  if (!List) return;
  PlaySound(QStringLiteral("diClassesDropDownSound"));
  m_dropDown = std::move(List);
  m_dropDown->SetShown(true);
  // OnChange is set only after SetShown.
  m_dropDown->OnChange = [this] { Notify(snDropDownChanged); };
  Notify(snDropDownOpened);
}

void TSheet::CloseDropDown(bool Apply) {
  if (!m_dropDown) return;
  // The list leaves the sheet first, so nothing it runs can close it a second time.
  std::unique_ptr<TDropDownList> list = std::move(m_dropDown);
  // Cleared so that Apply's changes are not reported as list changes.
  list->OnChange = nullptr;
  if (Apply) PlaySound(QStringLiteral("diClassesValueSound"));
  // The list is still alive during the closing notification and Apply, and is freed on return.
  Notify(snDropDownClosing);
  if (Apply) list->Apply();
}

void TSheet::PlaySound(const QString &Name) {
  // The setting is read on every call.
  if (SoundsSettings().Enabled().Value()) SoundPlayer().Play(Name);
}

void TSheet::SetReadOnly(bool On) {
  if (On == m_readOnly) return;
  m_readOnly = On;
  Notify(snReadOnly);
  // Editability is reported again only when something is focused.
  if (m_focused) EditabilityChanged(m_focused);
}

void TSheet::SetScrollPos(QPoint Point) {
  if (Point == m_scrollPos) return;
  m_scrollPos = Point;
  Notify(snScrollPos);
}

void TSheet::Inform(const QString &Text) {
  // The pointer to Text is valid only during the notification.
  Notify(snInformation, reinterpret_cast<intptr_t>(&Text));
}

void TSheet::SetActive(bool On) {
  if (On == m_active) return;
  m_active = On;
  Notify(snActive);
  // Selections and marks are painted differently in an inactive window.
  InvalidateRect(nullptr);
}

// --- Marks and pending activation ---

void TSheet::SetMarked(TVisualElement *Element, bool On) {
  // The element changes its mark and calls MarkChanged back, which keeps m_marked.
  if (Element) Element->SetMarked(On);
}

void TSheet::MarkChanged(TVisualElement *Element, bool On) {
  // Called only when the element's mark changes, so a new mark is never in the list yet.
  if (On) {
    m_marked.push_back(Element);
    return;
  }
  ForgetMark(Element);
}

void TSheet::ForgetMark(TVisualElement *Element) {
  // From the end: clearing all marks takes them off the end one by one.
  auto it = std::find(m_marked.rbegin(), m_marked.rend(), Element);
  // std::next(it).base() turns the reverse iterator into the forward one at the same element. For
  // example, in [a, b, c], finding b gives it at b, and next(it).base() also points at b.
  if (it != m_marked.rend()) m_marked.erase(std::next(it).base());
}

// The loop ends because each SetMarked(false) reaches MarkChanged, which takes the last element
// off the list.
void TSheet::ClearMarks() {
  while (!m_marked.empty()) m_marked.back()->SetMarked(false);
}

// The first pending element is kept. A null Element with nothing pending does nothing; with an
// activation pending, it only restarts the timer.
void TSheet::ScheduleActivation(TVisualElement *Element) {
  if (!m_pendingActivation) {
    if (!Element) return;
    m_pendingActivation = Element;
  }
  m_activationTimer->start();
}

void TSheet::RunPendingActivation() {
  m_activationTimer->stop();
  TVisualElement *element = m_pendingActivation;
  // Cleared before Activate, so Activate may schedule another activation.
  m_pendingActivation = nullptr;
  if (element) element->Activate();
}

bool TSheet::ActivationTimerActive() const { return m_activationTimer->isActive(); }

void TSheet::CancelActivation(TVisualElement *Element) {
  // Element is dereferenced whenever an activation is pending, so it must not be null then.
  if (m_pendingActivation &&
      (m_pendingActivation == Element || Element->IsAncestorOf(m_pendingActivation))) {
    m_pendingActivation = nullptr;
    m_activationTimer->stop();
  }
}

void TSheet::RestartButtonTimer() { m_buttonTimer->start(); }

void TSheet::WatchUserCaret(int OldKind, const QRect &OldRect) {
  // Restarts only for a text caret that has just appeared or moved; an unchanged text caret leaves
  // the timer alone.
  if (m_caretKind == ckText && (OldKind != ckText || OldRect != m_caretRect)) RestartButtonTimer();
}

bool TSheet::ButtonTimerActive() const { return m_buttonTimer->isActive(); }

void TSheet::ButtonTimerFired() {
  // While the left button is held, the timer waits another 300 ms; the reveal comes only after
  // release.
  if (m_leftButtonDown) {
    m_buttonTimer->start();
    return;
  }
  m_buttonTimer->stop();
  Notify(snRevealCaret, 1);
}

// --- Element-facing operations ---

void TSheet::ElementRemoved(TVisualElement *Element) {
  // The focus is cleared without FocusChanging or FocusChanged, since the element is leaving.
  if (m_focused == Element) {
    m_focused = nullptr;
    m_pending |= spCaret;
    NotifyOrPend(snFocus, spFocus);
    UpdateCaret();
  }
  // Hover and capture are cleared silently: no MouseLeave, CaptureChanged or notification.
  if (m_hover == Element) m_hover = nullptr;
  if (m_capture == Element) m_capture = nullptr;
  if (m_pendingActivation == Element) {
    m_pendingActivation = nullptr;
    m_activationTimer->stop();
  }
  if (m_dropDown && m_dropDown->Owner() == Element) CloseDropDown(false);
  if (!m_marked.empty()) ForgetMark(Element);
  if (!m_refits.empty())
    m_refits.erase(std::remove(m_refits.begin(), m_refits.end(), Element), m_refits.end());
  if (auto it = std::find(m_held.begin(), m_held.end(), Element); it != m_held.end()) {
    m_held.erase(it);
    // A held element is told now, unless it is being freed.
    if (!Element->IsDestroying()) Element->SheetUpdateEnded();
  }
}

// Front first, in the order held. The raised lock pends what each element reports, and an element
// held during the loop is appended and told in the same loop.
void TSheet::ReleaseHeld() {
  if (m_held.empty()) return;
  ++m_updateLock;
  while (!m_held.empty()) {
    TVisualElement *element = m_held.front();
    m_held.erase(m_held.begin());
    element->SheetUpdateEnded();
  }
  // Lowered without EndUpdate; the caller sends what was pended.
  --m_updateLock;
}

void TSheet::RefitAtEndOfUpdate(TPanelElement *Panel) {
  if (std::find(m_refits.begin(), m_refits.end(), Panel) == m_refits.end())
    m_refits.push_back(Panel);
}

void TSheet::ElementHidden(TVisualElement *Element) {
  // Uses the setters, so unlike ElementRemoved the usual notifications and calls go out.
  if (m_hover == Element) SetHover(nullptr);
  if (m_focused == Element) SetFocus(nullptr);
  CancelActivation(Element);
}

void TSheet::InvalidateRect(const QRect *Rect) {
  if (!Rect) {
    NotifyOrPend(snRepaint, spRepaintAll, 0);
    return;
  }
  if (m_updateLock > 0) {
    // Within a bracket the rectangles unite into one bounding rectangle. For example, (0,0,10,10)
    // and (100,100,10,10) give (0,0,110,110).
    m_pendingRepaint |= *Rect;
    return;
  }
  Notify(snRepaint, reinterpret_cast<intptr_t>(Rect));
}

void TSheet::FocusedStateChanged() {
  UpdateCaret();
  NotifyOrPend(snCommands, spCommands);
}

void TSheet::CommandsChanged(TVisualElement *Element) {
  // Concerned means the focused element itself, or a selected direct child of a focused element
  // with voSelectableChildren.
  const bool concerned =
      Element &&
      (Element == m_focused || (m_focused && (m_focused->Options() & voSelectableChildren) &&
                                Element->VisualParent() == m_focused && Element->IsSelected()));
  if (concerned) NotifyOrPend(snCommands, spCommands);
}

void TSheet::SelectionChanged(TVisualElement *Element) {
  if (Element && Element == m_focused) NotifyOrPend(snSelection, spSelection);
}

void TSheet::EditabilityChanged(TVisualElement *Element) {
  // Covers the focused element and any of its ancestors.
  if (Element && m_focused && (Element == m_focused || Element->IsAncestorOf(m_focused)))
    NotifyOrPend(snEditability, spEditability);
}

void TSheet::ExtentChanged() { NotifyOrPend(snExtent, spExtent); }

// --- Input ---

void TSheet::ActivateFirst() {
  TVisualElement *found = nullptr;
  if (m_root->FindFocusable(true, true, found, false, true)) found->FocusSelf();
}

void TSheet::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  // The guard runs on every return and compares the caret at exit with the caret captured here.
  const auto watch =
      qScopeGuard([this, kind = m_caretKind, rect = m_caretRect] { WatchUserCaret(kind, rect); });
  // Enter with an open list applies it unless the selected item is not selectable; the key is
  // consumed either way.
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && m_dropDown) {
    TDropDownItem *selected = m_dropDown->SelectedItem();
    if (!selected || selected->Selectable) CloseDropDown(true);
    Key = 0;
    return;
  }
  // Escape is always consumed, even with no list open and no capture.
  if (Key == Qt::Key_Escape) {
    CloseDropDown(false);
    if (m_capture) m_capture->CancelMode();
    Key = 0;
    return;
  }
  if (m_focused) m_focused->KeyDown(Key, Shift);
  // The focused element sees the key first and may zero it. With Shift held, arrows are left to
  // the element; any other unconsumed arrow moves the focus and is consumed even when nothing
  // moved.
  if (Shift & Qt::ShiftModifier) return;
  switch (Key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      MoveFocus(true, Key == Qt::Key_Right);
      Key = 0;
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      MoveFocus(false, Key == Qt::Key_Down);
      Key = 0;
      break;
    default:
      break;
  }
}

bool TSheet::MoveFocus(bool Horizontal, bool Forward) {
  if (!m_focused) return false;
  TVisualElement *fromChild = nullptr;
  TVisualElement *next = m_focused->FindNextFocusable(Horizontal, Forward, fromChild, false, true);
  if (!next) return false;
  TVisualElement *before = m_focused;
  // TakeFocus may hand the focus elsewhere, so success means only that m_focused changed.
  next->TakeFocus(Horizontal, Forward, QString(), fromChild, std::nullopt);
  return m_focused != before;
}

bool TSheet::TabKey(bool Forward) {
  int key = Forward ? Qt::Key_Tab : Qt::Key_Backtab;
  // Shift+Tab passes the Shift modifier, so KeyDown returns right after the focused element.
  KeyDown(key, Forward ? Qt::NoModifier : Qt::ShiftModifier);
  if (!key) return true;
  // KeyDown watches its own part; this guard covers only the focus move.
  const auto watch =
      qScopeGuard([this, kind = m_caretKind, rect = m_caretRect] { WatchUserCaret(kind, rect); });
  return MoveFocus(true, Forward);
}

bool TSheet::KeyPress(QChar Char) {
  const auto watch =
      qScopeGuard([this, kind = m_caretKind, rect = m_caretRect] { WatchUserCaret(kind, rect); });
  // Space in an open list expands or collapses a selected item that has items.
  if (Char == QLatin1Char(' ') && m_dropDown) {
    TDropDownItem *selected = m_dropDown->SelectedItem();
    if (selected && selected->HasItems()) {
      selected->SetExpanded(!selected->Expanded());
      return true;
    }
  }
  const bool passes =
      Char.unicode() >= 0x20 || Char == QLatin1Char('\t') || Char == QLatin1Char('\r');
  if (!passes || !m_focused) return false;
  m_focused->KeyPress(Char);
  // Char changes only through the element's KeyPress; a null Char at this point counts as
  // consumed.
  return Char.isNull();
}

void TSheet::KeyUp(int &Key, Qt::KeyboardModifiers Shift) {
  if (m_focused) m_focused->KeyUp(Key, Shift);
}

TVisualElement *TSheet::HitTest(QPoint Point, bool HitSelected, bool SkipTransparent) {
  int flags = htSelf | htChildren | htDeep;
  if (HitSelected) flags |= htSelected;
  if (!SkipTransparent) flags |= htTransparent;
  // The point is turned into the root's coordinates. A false SkipTransparent also lets transparent
  // elements be hit.
  return m_root->HitTest(m_root->FromParent(Point), flags);
}

void TSheet::MouseDown(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift, bool Fourfold,
                       bool Triple, bool Double) {
  const auto watch =
      qScopeGuard([this, kind = m_caretKind, rect = m_caretRect] { WatchUserCaret(kind, rect); });
  m_mousePoint = Point;
  // Recorded for ButtonTimerFired, which keeps waiting while it is set.
  if (Left) m_leftButtonDown = true;
  TVisualElement *target = nullptr;
  // With a capture the press goes to the focused element, and the hover element stays as it was.
  if (m_capture) {
    target = m_focused;
  } else {
    target = HitTest(Point, true, true);
    SetHover(target);
  }
  if (target)
    target->MouseDown(target->FromSheet(Point), Left, Alt, Ctrl, Shift, Fourfold, Triple, Double);
}

void TSheet::MouseMove(QPoint Point, bool Shift, bool Alt, bool Ctrl) {
  const auto watch =
      qScopeGuard([this, kind = m_caretKind, rect = m_caretRect] { WatchUserCaret(kind, rect); });
  m_mousePoint = Point;
  // A capture receives every move, and the hover element does not change while it lasts.
  TVisualElement *target = m_capture;
  if (!target) {
    target = HitTest(Point, true, true);
    SetHover(target);
  }
  if (target) target->MouseMove(target->FromSheet(Point), Shift, Alt, Ctrl);
  // The cursor may differ from point to point within one element.
  UpdateCursor();
}

void TSheet::MouseUp(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift) {
  m_mousePoint = Point;
  if (Left) m_leftButtonDown = false;
  // No new hit test: the release goes to the capture, or else to the hover element from the last
  // move or press.
  TVisualElement *target = m_capture ? m_capture : m_hover;
  if (target) target->MouseUp(target->FromSheet(Point), Left, Alt, Ctrl, Shift);
}

// --- Painting ---

int TSheet::DocumentWidth() const { return m_root->Left() + m_root->Width(); }
// The extent includes the root's own offset.
int TSheet::DocumentHeight() const { return m_root->Top() + m_root->Height(); }

void TSheet::PaintOnCanvas(const QRect &Rect, int Flags) {
  // An inactive sheet always paints with vpInactive.
  if (!m_active) Flags |= vpInactive;
  m_canvas->BeginPaint(Rect);
  m_root->Paint(*m_canvas, Flags);
  // The focus frames are drawn after the tree, so they lie on top; other caret kinds are not drawn
  // here.
  if (!(Flags & vpNoCaret)) {
    if (m_caretKind == ckFocusFrame) m_canvas->DrawFocusFrame(m_caretRect);
    if (m_caretKind == ckDoubleFocusFrame) m_canvas->DrawDoubleFocusFrame(m_caretRect);
  }
}

QImage TSheet::PaintToImage(const QRect &Rect, int Flags) {
  // An empty rectangle paints nothing and gives a null image.
  if (Rect.isEmpty()) return QImage();
  PaintOnCanvas(Rect, Flags);
  return m_canvas->EndPaint();
}

void TSheet::Paint(QPainter &Target, const QRect &Rect, int Flags) {
  // An empty rectangle leaves Target untouched.
  if (Rect.isEmpty()) return;
  PaintOnCanvas(Rect, Flags);
  m_canvas->EndPaint(Target);
}

}  // namespace corvina
