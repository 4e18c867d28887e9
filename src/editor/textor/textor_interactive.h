// SPDX-License-Identifier: MIT
// Editing a Textor text: caret, selection, keys, mouse, input method and the text cursors.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>
#include <Qt>
#include <cstdint>
#include <functional>

#include "editor/textor/textor_position.h"
#include "foundation/itf_object.h"

class QCursor;
class QImage;
class QInputMethodEvent;

namespace corvina {

class TCustomSheetCanvas;
class TPortion;
class TRow;
class TTextAttributes;
class TTextor;

// Notifications of TTextorInteractive (the first value of Notify).
enum : int {
  tinCaret = 1,       // the caret moved; Param1: 1 when the user moved it
  tinSelection = 2,   // the selection changed
  tinMouseMode = 3,   // MouseMode changed
  tinCursorKind = 4,  // CursorKind changed
  tinFollowLink = 7,  // Param1: a const TTextPosition * on the link text
  tinReplace = 8,     // Param1: a const QString * to put in place of the selection, or 0 to
                      // delete it
  tinPreedit = 9,     // the text the input method composes changed: repaint
};

// Bits of TTextorInteractive::Options.
enum : uint16_t {
  tioRowEndZone = 0x0008,         // paragraph ends inside the selection are highlighted
  tioLinkOnDoubleClick = 0x0020,  // a double click on a link follows it
  tioLinkOnCtrlEnter = 0x0040,    // Ctrl+Enter on a link follows it
  tioTyping = 0x0200,             // the text accepts typed characters
  tioRich = 0x0400,               // the text holds rich content
  tioDropDown = 0x0800,           // the text has a drop-down list
  tioMultiLine = 0x1000,          // the text accepts line breaks
};

// Text cursor kinds (CursorKind) and the cursor numbers they show.
enum : int {
  tckField = 0,
  tckFieldElements = 1,
  tckFieldDropDown = 2,
  tckContainer = 3,
  tckContainerText = 4,
  tckLink = 11,
};
enum : int {
  crTextorFieldBeam = 10,
  crTextorFieldElementsBeam = 11,
  crTextorFieldDropDownBeam = 12,
  crTextorContainerBeam = 13,
  crTextorContainerTextBeam = 14,
  crTextorLeftZone = 15,
  crTextorDragMove = 16,
  crTextorDragCopy = 17,
  // Not one of the program's images: the system's pointing hand.
  crSystemHand = -21,
};

// The cursor kind of a text away from links: a drop-down field, a single-line field (with
// inline elements when rich), or a multi-line container (that takes typing or not).
int OrdinaryTextCursorKind(bool DropDown, bool MultiLine, bool Rich, bool Typing);
// The cursor number of a text cursor kind.
int TextorCursorNumber(int Kind);
// The shape of a cursor number for the sheet window: one of the program's cursor images
// (loaded once from the resources, with its hot spot) or a system cursor. An unknown number
// gives the arrow.
QCursor TextorCursor(int Number);

// The caret and selection of a focused text, and what keys, mouse and input method do to
// them. It never changes the text: typing and deleting are requests (tinReplace) that the
// text element turns into undoable edits.
//
// Anchor and Active are the ends of the selection (empty when equal); Active is the end that
// moves and the caret normally stands on it. CaretRow is kept explicitly because a position
// where a wrapped row breaks belongs to two rows: End puts the caret after the first row's
// last character, Home or a click before the second row's first.
class TTextorInteractive : public TItfObject {
 public:
  explicit TTextorInteractive(TTextor *Textor);
  ~TTextorInteractive() override;

  // Keys are Qt::Key values; a handled key is consumed (set to 0).
  void KeyDown(int &Key, Qt::KeyboardModifiers Shift);
  // Refuses a character typed with Ctrl held (as the key down that produced it said).
  void KeyPress(QChar &Char);
  void KeyUp(int &Key, Qt::KeyboardModifiers Shift);
  // Committed text of the input method (dead keys, compose, CJK) types like characters.
  void InputMethodEvent(QInputMethodEvent &Event);
  QVariant InputMethodQuery(Qt::InputMethodQuery Query);

  // Points in content coordinates (the element's, less its padding).
  void MouseDown(QPoint Point, bool Left, bool Shift, bool Triple, bool Double);
  void MouseMove(QPoint Point);
  void MouseUp(QPoint Point, bool Left);

  // The selection ordered start before end.
  TTextRange GetSelection() const;
  bool HasSelection() const { return !(Anchor == Active); }
  QString SelectedText();

  void SetCaret(const TTextPosition &Position);
  void Select(const TTextRange &Range, bool ActiveAtStart);
  void SelectAll();
  void CollapseSelection();
  // Recomputes CaretRow after a layout (the rows were made anew); a caret at the end of a
  // wrapped row stays there.
  void UpdateCaretRow();

  QRect CaretRect();
  // TypingAttributes, or the attributes of the run the caret follows (at a paragraph's
  // start the run there; none: the paragraph's, also when that run's are a link or carry
  // Data, which typing never continues).
  TTextAttributes *EditingAttributes();
  void SetTypingAttributes(TTextAttributes *Attributes);
  // The ordinary text cursor kind for the options.
  int OrdinaryCursorKind() const;
  // Bounds: the content area (content coordinates), which clips the part of the caret row
  // that the composed text pushes right; empty: the painted rectangle.
  void Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, const QRect &Bounds = QRect());

  // Every change of caret or selection goes here. Param of tinCaret tells ByUser.
  // Takes the positions by value: callers pass the object's own fields.
  void SetSelection(TRow *Row, TTextPosition Caret, TTextPosition Active, TTextPosition Anchor,
                    bool ByUser = true);

  TTextor *Textor;
  QPoint PressPoint;
  QPoint MousePoint;
  TTextAttributes *TypingAttributes = nullptr;  // a counted reference
  int CaretWidth = 1;
  TRow *CaretRow = nullptr;
  TTextPosition Caret;
  TTextPosition Anchor;
  TTextPosition Active;
  int CursorKind = tckField;
  int MouseMode = 0;
  uint16_t Options = 0;
  // Answers whether the text may change now; without it editing is allowed.
  std::function<bool()> CanEdit;
  // Gives the focus to the focusable element held by the inline element portion; true when it
  // took it. Forward: entering from the left.
  std::function<bool(TPortion *Portion, bool Forward)> EnterElement;
  // The text the input method is composing (not yet part of the text); painted at the caret,
  // pushing the rest of the caret's row right.
  QString PreeditText;
  // The height Page Up and Page Down move by (the view's height); 0 moves to the first or
  // last row.
  int PageHeight = 0;

 protected:
  // Moves the caret for a key; false when nothing moved.
  bool MoveTo(const TTextPosition &Position, TRow *Row, bool Shift);
  TRow *RowFor(const TTextPosition &Position, bool PreferNext);

 private:
  bool CanEditNow() const { return !CanEdit || CanEdit(); }
  bool KeyDownHandled(int Key, bool Shift, bool Ctrl);
  bool DeleteKey(bool Backward);
  bool VerticalMove(int Key, bool Shift);
  void RequestReplace(const QString *Text);
  void PaintPreedit(TCustomSheetCanvas &Canvas, bool Active, int Flags, const TTextRange *Selection,
                    int X, const QRect &Rest, const QImage &Under);
  void SetMouseMode(int Mode);
  void SetCursorKind(int Kind);
  // The position whose character contains the point (not rounded), when over text.
  bool PositionUnder(QPoint Point, TTextPosition &Position);
  bool LinkAt(const TTextPosition &Position);

  // The remembered column of Up, Down, Page Up and Page Down (-1: none); kept while only
  // vertical moves follow each other.
  int m_column = -1;
  bool m_keepColumn = false;
  // The caret stands at the end of CaretRow where the next row starts.
  bool m_caretAtRowEnd = false;
  // The modifiers of the last key down: a character typed with Ctrl held is refused.
  Qt::KeyboardModifiers m_keyModifiers;
};

// What EnterElement usually is: the focusable element in (or being) the portion's inline
// element takes the focus, entered from the left when Forward, else from the right.
bool EnterInlineElement(TPortion *Portion, bool Forward);

// The interactive object of a text element: adds the selection that an edit leaves for it.
// An edit recreates positions, so the selection is held as (paragraph index, offset) pairs
// and applied once the text has been laid out again.
class TSchemeTextorInteractive : public TTextorInteractive {
 public:
  using TTextorInteractive::TTextorInteractive;

  void SetPendingSelection(TTextPair Anchor, TTextPair Active);
  // Keeps the current selection as pairs, to be applied after a change of the text that is
  // no edit (an edit leaves its own): positions do not survive a change. A selection already
  // pending stays as it is.
  void HoldSelection();
  // Applies the pending selection when there is one (a pair that no longer resolves is
  // clamped into the text); true when it did.
  bool ApplyPendingSelection();

 private:
  bool m_pending = false;
  TTextPair m_pendingAnchor;
  TTextPair m_pendingActive;
};

}  // namespace corvina
