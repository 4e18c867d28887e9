// SPDX-License-Identifier: MIT
// The editing view over a scheme: root of the visual tree, focus, capture, marks, repainting.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/itf_object.h"

class QPainter;
class QTimer;

namespace corvina {

class TDropDownList;
class TFindData;
class TKnot;
class TPanelElement;
class TSheetCanvas;
class TSheetElement;
class TSheetSettings;
class TVisualElement;

// The sheet holds what belongs to the view rather than the document: the focused element,
// the element under the mouse, the capture, the marks, the caret and the view size. It has
// no window: it tells its window what to do through notifications (Notify with the numbers
// below), so tests drive it without one.
//
// Focused, Hover, Capture and the marks always refer to attached elements: an element that
// leaves the sheet is removed from all of them (ElementRemoved).
class TSheet : public TItfObject {
 public:
  // Notifications; for snRepaint the first value points at a QRect in sheet coordinates, or
  // is 0 for everything.
  enum : int {
    snExtent = 1,
    snRepaint = 2,
    snFocus = 3,
    snSelection = 4,
    snCursor = 5,
    snCaret = 6,
    snHover = 7,
    snDropDownOpened = 8,
    snDropDownChanged = 9,
    snDropDownClosing = 10,
    snCommands = 20,
    snEditability = 21,
    snRevealCaret = 24,
    snReadOnly = 25,
    snActive = 26,
    snScrollPos = 27,
    // A message for the user, shown as information by the window; the first value points at
    // the text (a QString). Without a window nothing shows.
    snInformation = 28,
  };

  // Work held back by the update bracket.
  enum : uint16_t {
    spRepaintAll = 0x0001,
    spCaret = 0x0002,
    spExtent = 0x0004,
    spRevealCaret = 0x0008,
    spCommands = 0x0010,
    spFocus = 0x0020,
    spSelection = 0x0040,
    spEditability = 0x0080,
    spViewWidth = 0x0100,
    spViewHeight = 0x0200,
  };

  static constexpr int kUnlimited = 0x3FFFFFFF;
  // Both timers wait this long (milliseconds).
  static constexpr int kTimerDelay = 300;

  explicit TSheet(TSheetSettings &Settings);
  ~TSheet() override;

  TSheetSettings &Settings() const { return m_settings; }
  TSheetCanvas &Canvas() const { return *m_canvas; }
  TSheetElement *Root() const { return m_root; }
  bool ReadOnly() const { return m_readOnly; }
  bool Active() const { return m_active; }
  int CaretKind() const { return m_caretKind; }
  const QRect &CaretRect() const { return m_caretRect; }
  int Cursor() const { return m_cursor; }
  TVisualElement *Capture() const { return m_capture; }
  TVisualElement *Focused() const { return m_focused; }
  TVisualElement *Hover() const { return m_hover; }
  QPoint MousePoint() const { return m_mousePoint; }
  const std::vector<TVisualElement *> &Marked() const { return m_marked; }
  bool RevealFocus() const { return m_revealFocus; }
  void SetRevealFocus(bool Value) { m_revealFocus = Value; }
  bool ClearMarksOnFocus() const { return m_clearMarksOnFocus; }
  void SetClearMarksOnFocus(bool Value) { m_clearMarksOnFocus = Value; }
  int UpdateLock() const { return m_updateLock; }
  // Inside an update bracket that will repaint the whole view when it ends: rectangles need
  // not be worked out.
  bool RepaintsAll() const { return m_updateLock > 0 && (m_pending & spRepaintAll); }
  uint16_t Pending() const { return m_pending; }
  QSize ViewSize() const { return m_viewSize; }
  QPoint ScrollPos() const { return m_scrollPos; }
  TVisualElement *PendingActivation() const { return m_pendingActivation; }
  // The open drop-down list, or none.
  TDropDownList *DropDown() const { return m_dropDown.get(); }

  void BeginUpdate();
  void EndUpdate();
  // A bulk update: an update bracket in which texts whose inline children change their sizes
  // lay out once when the outermost bracket ends, not after each child (a command run over
  // thousands of selected records). Each text asks HoldUntilUpdateEnds and is told by
  // SheetUpdateEnded.
  void BeginBulkUpdate();
  void EndBulkUpdate();
  bool HoldsTexts() const { return m_bulkLock > 0 && m_updateLock > 0; }
  // Tells Element (SheetUpdateEnded) when the outermost bracket ends, first of all, before
  // refits and the held notifications; once however often it is asked. Only inside the
  // bracket. An element that leaves the sheet before is told then (not while it is freed).
  void HoldUntilUpdateEnds(TVisualElement *Element);

  void SetFocus(TVisualElement *Element);
  void SetHover(TVisualElement *Element);
  void SetCapture(TVisualElement *Element);
  void SetMarked(TVisualElement *Element, bool On);
  void ClearMarks();
  void SetCursor(int Number);
  void SetReadOnly(bool On);
  void SetActive(bool On);
  void SetViewSize(QSize Size);
  // The window reports its scroll position (notification 27 when it changed).
  void SetScrollPos(QPoint Point);
  // Activates Element after the timer delay; a call while one is pending restarts the timer
  // and keeps the element that was pending.
  void ScheduleActivation(TVisualElement *Element);
  // What the activation timer does when it fires (public so that tests need not wait).
  void RunPendingActivation();
  bool ActivationTimerActive() const;
  // (Re)starts the wait for the left button's release, after which the caret is revealed
  // with room beside it (notification 24 with 1). The focus changing and the user moving a
  // text caret start it (input routed here that moves a text caret counts as the user's).
  void RestartButtonTimer();
  bool ButtonTimerActive() const;
  // What the button timer does when it fires: waits again while the left button is down.
  void ButtonTimerFired();
  bool LeftButtonDown() const { return m_leftButtonDown; }

  // Finds the first focusable visible element of the whole tree and focuses it.
  void ActivateFirst();

  // Keyboard input from the window; Key is a Qt::Key value, 0 once consumed.
  void KeyDown(int &Key, Qt::KeyboardModifiers Shift);
  // A typed character; returns whether someone consumed it (the window beeps otherwise).
  bool KeyPress(QChar Char);
  void KeyUp(int &Key, Qt::KeyboardModifiers Shift);
  // Tab (Forward) or Shift+Tab that no text types: the focused element may take it (a table
  // cell moves to the next cell), else the focus moves to the next or previous focusable
  // element, as Right and Left do at a text's edge. False when nothing took it and there is
  // nowhere to go, so that the window can move the input focus to its next control.
  bool TabKey(bool Forward);

  // Mouse input from the window, in sheet coordinates.
  void MouseDown(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift, bool Fourfold,
                 bool Triple, bool Double);
  void MouseMove(QPoint Point, bool Shift, bool Alt, bool Ctrl);
  void MouseUp(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift);

  // The part of the tree at Point (sheet coordinates).
  TVisualElement *HitTest(QPoint Point, bool HitSelected, bool SkipTransparent);
  // Paints Rect of the sheet onto Target (sheet coordinates); flags as for elements.
  void Paint(QPainter &Target, const QRect &Rect, int Flags);
  // Paints Rect of the sheet into a new image.
  QImage PaintToImage(const QRect &Rect, int Flags);
  int DocumentWidth() const;
  int DocumentHeight() const;
  void RevealCaret();
  // Shows List, closing an open one without applying it; the sheet owns it until it closes.
  void ShowDropDown(std::unique_ptr<TDropDownList> List);
  // Closes the open list (nothing when none is open) and frees it; with Apply the value
  // sound plays and the list's OnApply runs first.
  void CloseDropDown(bool Apply);
  void CloseEditing();
  // Plays an editor sound by name; silent when "Sounds"/"Enabled" is off or the sound is
  // missing.
  void PlaySound(const QString &Name);

  // The focused element (index in document order, class, focus data) and the scroll
  // position, written to and read back from Knot.
  void SaveViewState(TKnot &Knot);
  void RestoreViewState(TKnot &Knot);

  // Searches from the focused element in the direction, by Search's mode; true when a
  // match was found (it is then focused and selected). Without a match the focus and the
  // selection stay where they were.
  bool FindNext(bool Forward, TFindData &Search);
  // Replaces the match at or after the selection (all of them with All) by Replacement, as
  // one undoable step; returns the number of replacements. Refused with a beep while the
  // sheet is read-only. A match in an element that refuses to change stops a single
  // replacement; replacing all steps over it; either beeps once. Reports nothing found
  // through Search.NotFound and the count of a replace all as information (Inform).
  int Replace(TFindData &Search, const QString &Replacement, bool All, bool Forward);

  // Shows Text to the user as information through the window (snInformation).
  void Inform(const QString &Text);

  // Element-facing operations.
  void ElementRemoved(TVisualElement *Element);
  void InvalidateRect(const QRect *Rect);
  void UpdateCaret();
  void UpdateCursor();
  void FocusedStateChanged();
  void CommandsChanged(TVisualElement *Element);
  void SelectionChanged(TVisualElement *Element);
  void EditabilityChanged(TVisualElement *Element);
  void ExtentChanged();
  // Panel walks its children again when the outermost update bracket ends (before the held
  // notifications go out); once however often it is asked. Only inside the bracket.
  void RefitAtEndOfUpdate(TPanelElement *Panel);
  // An element became hidden: it stops being the hover element and the focus, and a pending
  // activation of it or inside it is cancelled.
  void ElementHidden(TVisualElement *Element);
  // The element's mark changed (TVisualElement::SetMarked): keeps the marked list.
  void MarkChanged(TVisualElement *Element, bool On);
  // Cancels a pending activation of Element or of an element inside it.
  void CancelActivation(TVisualElement *Element);

 private:
  // Paints Rect of the tree, the focus frame and the inactive look onto the canvas.
  void PaintOnCanvas(const QRect &Rect, int Flags);
  // Whether the focus moved.
  bool MoveFocus(bool Horizontal, bool Forward);
  // Takes Element off the marked list, searching from its end.
  void ForgetMark(TVisualElement *Element);
  // Input that moved a text caret was the user's: the button timer starts again.
  void WatchUserCaret(int OldKind, const QRect &OldRect);
  void NotifyOrPend(int Notification, uint16_t PendingBit, intptr_t Param = 0);
  void RelayoutRoot(bool HeightChanged, bool WidthChanged);
  // Tells the held elements, in the order held, with the bracket held again.
  void ReleaseHeld();
  void OnSettings(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  bool Search(bool Forward, TFindData &Search);
  TVisualElement *DocumentRoot() const;

  TSheetSettings &m_settings;
  std::unique_ptr<TSheetCanvas> m_canvas;
  TSheetElement *m_root = nullptr;
  bool m_readOnly = false;
  bool m_active = true;
  int m_caretKind = 0;
  QRect m_caretRect;
  int m_cursor = 0;
  TVisualElement *m_capture = nullptr;
  TVisualElement *m_focused = nullptr;
  TVisualElement *m_hover = nullptr;
  QPoint m_mousePoint{-1, -1};
  std::vector<TVisualElement *> m_marked;
  // Panels that refit when the bracket ends; few at a time, so searched.
  std::vector<TPanelElement *> m_refits;
  // Elements told when the bracket ends (texts holding their layout); few, so searched.
  std::vector<TVisualElement *> m_held;
  int m_bulkLock = 0;
  bool m_revealFocus = true;
  bool m_clearMarksOnFocus = true;
  int m_updateLock = 0;
  QSize m_viewSize{kUnlimited, kUnlimited};
  QPoint m_scrollPos{0, 0};
  bool m_leftButtonDown = false;
  uint16_t m_pending = 0;
  // What the bracket was asked to repaint (sheet coordinates), one rectangle around it all.
  QRect m_pendingRepaint;
  TVisualElement *m_pendingActivation = nullptr;
  std::unique_ptr<QTimer> m_activationTimer;
  std::unique_ptr<QTimer> m_buttonTimer;
  std::unique_ptr<TDropDownList> m_dropDown;
};

}  // namespace corvina
