// SPDX-License-Identifier: MIT
// The element that stands on a sheet: box, visual tree, layout, painting, input, commands.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/element.h"
#include "model/palette.h"
#include "model/scheme_operations.h"

namespace corvina {

class TCustomSheetCanvas;
class TElementPortion;
class TFindData;
class TMessagesSignElement;
class TSheet;
struct TPaletteItemTune;

// Bits of TVisualElement::State (numbering is internal; only the options are shared).
enum : uint16_t {
  vsVisible = 0x0001,
  vsDisabled = 0x0002,
  vsDisabledEffective = 0x0004,
  vsSelected = 0x0008,
  vsSelectedEffective = 0x0010,
  vsSelectionLocked = 0x0020,
  vsSelectionPending = 0x0040,
  vsExternalEditing = 0x0080,
  vsFocusing = 0x0100,
  vsEditing = 0x0200,
};

// Bits of TVisualElement::Options; kinds set them by number in their constructors.
enum : uint16_t {
  voCanDisable = 0x0001,
  voHandlesMouse = 0x0002,
  voFocusable = 0x0004,
  voAcceptsPaste = 0x0008,
  voCanSelectAll = 0x0010,
  voStoresPosition = 0x0020,
  voMouseTransparent = 0x0040,
  voReadOnly = 0x0080,
  voDropDown = 0x0100,
  voNoDropDownOnActivate = 0x0200,
  voExactListMatch = 0x0400,
  voSelectableChildren = 0x0800,
  voNotCopied = 0x1000,
  voHideWhenEmpty = 0x2000,
};

// Paint flags, as the sheet passes them down (vp: visual paint).
enum : int {
  vpInactive = 0x01,
  vpNoMarks = 0x04,
  vpNoTextSelection = 0x08,
  vpNoCaret = 0x10,
};

// Hit-test flags.
enum : int {
  htSelf = 0x01,         // the element itself may be the answer
  htChildren = 0x02,     // look into the children
  htDeep = 0x04,         // children look into their own children too
  htSelected = 0x08,     // effectively selected elements can be hit
  htTransparent = 0x10,  // mouse-transparent elements can be hit
  htMouse = 0x0F,        // what the sheet uses for the mouse
  htHint = 0x1F,         // what the sheet uses for hints
};

// Caret kinds of GetCaret.
enum : int { ckNone = 0, ckFocusFrame = 1, ckDoubleFocusFrame = 2, ckText = 3 };

// The commands (palette items) and the groups they belong to, as the palette shows them.
using TCommandList = std::vector<TPaletteNode *>;

// The element kind the user sees. Beside the model tree (TNode subs, which own) each visual
// element keeps a visual tree: a parent and an ordered list of children, which it does not
// own. The two usually coincide; a messages sign is a model part of its element but a visual
// child of the sheet's root.
//
// Names that TNode already uses for the model tree get "Visual" here: VisualParent,
// SetVisualParent, VisualParentChanged and IndexInVisualParent.
//
// Geometry is in device pixels; the box is in the visual parent's coordinates.
class TVisualElement : public TElement {
  CORVINA_ELEMENT(TVisualElement)
 public:
  explicit TVisualElement(const TElementInit &Init);
  ~TVisualElement() override;

  TSheet *Sheet() const { return m_sheet; }
  TVisualElement *VisualParent() const { return m_parent; }
  TVisualElement *FirstChild() const { return m_firstChild; }
  TVisualElement *LastChild() const { return m_lastChild; }
  TVisualElement *NextSibling() const { return m_nextSibling; }
  TVisualElement *PrevSibling() const { return m_prevSibling; }
  int Left() const { return m_left; }
  int Top() const { return m_top; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Descent() const { return m_descent; }
  QRect BoundsRect() const { return QRect(m_left, m_top, m_width, m_height); }
  // The visual state (vs... bits). It hides the element base's state byte, which holds the
  // mark bit among others: reach that one as TElement::State().
  uint16_t State() const { return m_visualState; }
  uint16_t Options() const { return m_options; }
  TMessagesSignElement *MessagesSign() const { return m_messagesSign; }
  TElementPortion *HostPortion() const { return m_hostPortion; }
  void SetHostPortion(TElementPortion *Portion) { m_hostPortion = Portion; }

  bool IsVisible() const { return m_visualState & vsVisible; }
  bool IsDisabled() const { return m_visualState & vsDisabled; }
  bool IsDisabledEffective() const { return m_visualState & vsDisabledEffective; }
  bool IsSelected() const { return m_visualState & vsSelected; }
  bool IsSelectedEffective() const { return m_visualState & vsSelectedEffective; }
  bool IsMarked() const { return TElement::State() & esMarked; }

  // TElement operations replaced here.
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  // A visual element takes part in checking only while it is not effectively disabled.
  bool IsChecked() override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void HasValueChanged() override;
  void MessagesChanged() override;
  bool ShouldSavePart(const TSchemeSaver &Saver, TElement *Part) override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;

  // Virtual operations added, in slot order.
  virtual void BoundsChanged(const QRect &OldBounds, int OldDescent);
  virtual bool IsChildShown(TVisualElement *Child);
  virtual bool ComputeDisabled();
  virtual bool ComputeSelected();
  virtual bool ComputeVisible();
  virtual void CaptureChanged();
  virtual void ChildBoundsChanged(TVisualElement *Child, const QRect &OldBounds, int OldDescent);
  virtual void ChildDisabledChanged(TVisualElement *Child);
  virtual void ChildVisibilityChanged(TVisualElement *Child);
  virtual void ChildSelectionChanged(TVisualElement *Child);
  virtual void DisabledChanged();
  // Target is the element the palette runs the command against (this element or a selected
  // child of it). True when the command was carried out.
  virtual bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked);
  virtual void CollectCommands(TCommandList &List);
  virtual void GetCommandState(TPaletteItem *Item, TPaletteItemState &State);
  virtual bool ContainsPoint(QPoint Point);
  virtual bool Paste();
  // Replaces the search's match this focused element holds (a text replaces its selection,
  // which the search has just made the match, and keeps the replacement selected). False
  // when it refuses (read-only) or holds nothing to replace, as an element does by default.
  // (A virtual of every element rather than an interface of the texts: a base class more
  // would make each text element, one per field of every record, 8 bytes larger.)
  virtual bool ReplaceFound(const QString &Replacement);
  virtual void ExternalEditingChanged();
  virtual void FocusChanged();
  virtual void FocusChanging();
  // Kind is one of ck...; Rect in the element's coordinates.
  virtual void GetCaret(int &Kind, QRect &Rect);
  virtual bool FocusShowsActivation();
  virtual void GetMargins(QMargins &Rect);
  virtual void GetMouseTransparentInsets(QMargins &Rect);
  virtual void GetPadding(QMargins &Rect);
  virtual void GetClientRect(QRect &Rect);
  virtual TVisualElement *NextNavigationChild(TVisualElement *Child, bool Horizontal, bool Forward);
  virtual TVisualElement *NavigationParent();
  virtual void InsertChild(TVisualElement *Child, TVisualElement *Before);
  virtual void EffectiveDisabledChanged();
  virtual void EffectiveSelectedChanged();
  virtual void VisibilityChanged();
  virtual void RevealChild(TVisualElement *Child);
  virtual void MoveChild(TVisualElement *Child, TVisualElement *Before);
  virtual bool ShouldSaveChild(const TSchemeSaver &Saver, TElement *Child);
  virtual void PaintChild(TCustomSheetCanvas &Canvas, int Flags, TVisualElement *Child);
  virtual void PaintChildren(TCustomSheetCanvas &Canvas, int Flags);
  virtual void PaintContent(TCustomSheetCanvas &Canvas, int Flags);
  virtual void PaintDisabled(TCustomSheetCanvas &Canvas);
  virtual void PaintExternalEditing(TCustomSheetCanvas &Canvas);
  virtual void PaintMark(TCustomSheetCanvas &Canvas);
  virtual void PositionChanged();
  virtual void CloseEditing();
  // The visual parent's first chance to answer a request of a child; true when handled.
  virtual bool ChildRequest(TVisualElement *Child, int Request, intptr_t P1, intptr_t P2);
  virtual void RemoveChild(TVisualElement *Child);
  virtual void SelectedChanged();
  virtual void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged);
  virtual void DetachFromSheet();
  virtual void AdjustCommands(TCommandList &List);
  virtual void UpdateChildrenDisabled();
  virtual void UpdateChildrenSelected();
  virtual void UpdateChildrenVisible();
  virtual void VisualParentChanged();
  // The sheet's update bracket ended, or the element left the sheet, after it asked
  // TSheet::HoldUntilUpdateEnds.
  virtual void SheetUpdateEnded() {}
  virtual void CancelMode();
  virtual bool CanDelete();
  virtual bool CanCopyText();
  virtual bool CanCopy();
  virtual bool CanPaste();
  virtual void DeleteSelection();
  virtual void ContextPopup(QPoint Point, bool &Handled);
  virtual void CopyText();
  virtual void Copy();
  // A cursor number; 0 is the ordinary arrow.
  virtual int GetCursor(QPoint Point);
  virtual bool DropFiles(const QStringList &Files);
  // Searches this element from where the search stands; true on a match (the element then
  // holds the focus and shows the match). Without a match, Next is the element to search
  // next, or none at the end of the scope.
  virtual bool FindNext(TFindData &Search, bool Forward, TVisualElement *&Next);
  virtual void Activate();
  virtual const TElementClass *UnknownChildClass(TSchemeLoader &Loader);
  virtual bool FindFocusable(bool Horizontal, bool Forward, TVisualElement *&Found,
                             bool SkipDisabled, bool VisibleOnly);
  virtual void GetHint(QString &Text);
  virtual void GetAvailableSize(TVisualElement *Child, QSize &Size);
  virtual TVisualElement *FindNextFocusable(bool Horizontal, bool Forward,
                                            TVisualElement *&FromChild, bool SkipDisabled,
                                            bool VisibleOnly);
  // Key codes are Qt::Key values; a handler that consumes the key sets it to 0.
  virtual void KeyDown(int &Key, Qt::KeyboardModifiers Shift);
  virtual void KeyPress(QChar &Char);
  virtual void KeyUp(int &Key, Qt::KeyboardModifiers Shift);
  virtual void TranslateKindName(TSchemeLoader &Loader, const QString &StoredName, QString &Name);
  virtual void Click();
  virtual void DoubleClick();
  virtual void MouseDown(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift, bool Fourfold,
                         bool Triple, bool Double);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove(QPoint Point, bool Shift, bool Alt, bool Ctrl);
  virtual void MouseUp(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift);
  virtual void GetFocusData(QString &Text);
  virtual void SelectAll();
  // Point is in the element's coordinates when the focus comes from a click.
  virtual void TakeFocus(bool Horizontal, bool Forward, const QString &FocusData,
                         TVisualElement *FromChild, std::optional<QPoint> Point);
  virtual void SetVisualParent(TVisualElement *Parent, TVisualElement *Before = nullptr);
  virtual void TunePaletteItem(TPaletteItem *Item, TPaletteItemTune &Tune);
  // The order in which find and replace meet the children (none: the first or the last):
  // the left-to-right navigation order by default. A kind that leaves hidden children out of
  // its navigation answers those the search goes into too (IsChildRevealable).
  virtual TVisualElement *NextSearchChild(TVisualElement *Child, bool Forward);
  // Whether Child, hidden now, shows when it is revealed (content of a collapsed expand
  // button): find and replace search it and reveal a match there; arrows never go there.
  virtual bool IsChildRevealable(TVisualElement *Child);

  // Non-virtual operations.
  bool SetBounds(int Left, int Top, int Width, int Height, int Descent);
  // Moves the element by Dx, Dy as SetBounds would, but without repainting its old and new
  // places: for a parent that repaints them itself (a text whose rows moved repaints the band
  // they moved in, and moves the inline elements of every row after an edit).
  void MoveWithoutRepaint(int Dx, int Dy);
  bool SetBounds(const QRect &Box, int Descent) {
    return SetBounds(Box.left(), Box.top(), Box.width(), Box.height(), Descent);
  }
  void Invalidate();
  void InvalidateRect(const QRect &Rect);
  void Paint(TCustomSheetCanvas &Canvas, int Flags);
  TVisualElement *HitTest(QPoint Point, int Flags);
  QPoint ToSheet(QPoint Point) const;
  QPoint FromSheet(QPoint Point) const;
  QRect ToSheet(const QRect &Rect) const { return Rect.translated(ToSheet(QPoint())); }
  QRect FromSheet(const QRect &Rect) const { return Rect.translated(FromSheet(QPoint())); }
  QPoint ToParent(QPoint Point) const { return Point + QPoint(m_left, m_top); }
  QPoint FromParent(QPoint Point) const { return Point - QPoint(m_left, m_top); }

  void SetDisabled(bool Value);
  void SetDisabledUndoable(bool Value);
  void SetSelected(bool Value);
  void LockSelection();
  void UnlockSelection();
  void SetMarked(bool Value);
  void SetExternalEditing(bool Value);
  void SetEditing(bool Value);
  void SetOptions(uint16_t Options);
  bool IsReadOnly() const;
  bool IsFocused() const;
  bool IsCaptured() const;
  bool IsHovered() const;
  bool IsAncestorOf(const TVisualElement *Element) const;
  int VisualChildCount() const;
  TVisualElement *VisualChild(int Index) const;
  int IndexInVisualParent() const;
  TVisualElement *FirstVisibleChild() const;
  TVisualElement *NextVisibleSibling() const;
  TVisualElement *LastVisibleChild() const;
  void Reveal();
  void RevealCaret();
  // Whether find and replace meet this element: it is visible, or revealing it shows it.
  bool IsSearched();
  // The first element of the subtree, itself included, that find and replace stop at in the
  // direction: focusable and searched; none when there is none or this element is not searched.
  TVisualElement *FirstSearched(bool Forward);
  // The element the search goes to when it leaves this one in the direction (none at the
  // end); FromChild as for FindNextFocusable.
  TVisualElement *NextSearched(bool Forward, TVisualElement *&FromChild);
  void CreateChildFromKnot(TSchemeLoader &Loader, TKnot &Knot, TElement *Before,
                           TElementClassList &Kinds);
  TKnot *SaveChild(TSchemeSaver &Saver, TElement *Child, TKnot &Knot);
  void FocusSelf();
  void CaptureMouse(bool Value);
  void CommandsForFocus(TCommandList &List, bool &Multiple);

  // The three effective-state routines (each stops where the value does not change).
  void UpdateDisabled();
  void UpdateSelected();
  void UpdateVisible();
  // Creates, places, invalidates or frees the messages sign as the element's state asks.
  void UpdateMessagesSign();

 protected:
  // Sets or clears state bits without any recomputation; the sheet uses it for vsFocusing.
  friend class TSheet;
  // A sign freed by its model owner before the element it signs lets the element know.
  friend class TMessagesSignElement;
  void SetStateBits(uint16_t Bits, bool On);

 private:
  void LinkChild(TVisualElement *Child, TVisualElement *Before);
  void UnlinkChild(TVisualElement *Child);
  void AttachToSheet(TSheet *NewSheet);
  void SetSheetInSubtree(TSheet *NewSheet);
  void PlaceMessagesSign();
  void FreeMessagesSign();
  bool WantsMessagesSign();
  void CollectOwnCommands(TCommandList &List, bool ForSelection);
  // The notices of new bounds (position, parent, sheet extent, BoundsChanged).
  void TellBoundsChanged(const QRect &OldBox, int OldDescent);

  TSheet *m_sheet = nullptr;
  TVisualElement *m_parent = nullptr;
  TVisualElement *m_firstChild = nullptr;
  TVisualElement *m_lastChild = nullptr;
  TVisualElement *m_nextSibling = nullptr;
  TVisualElement *m_prevSibling = nullptr;
  int m_left = 0;
  int m_top = 0;
  int m_width = 0;
  int m_height = 0;
  int m_descent = 3;
  uint16_t m_visualState = vsVisible;
  uint16_t m_options = 0;
  // Owned: a model part of this element that is freed with it (or earlier, when unwanted).
  TMessagesSignElement *m_messagesSign = nullptr;
  TElementPortion *m_hostPortion = nullptr;
};

// The undoable change of an element's own disabled state.
class TVisualElementDisableOperation : public TElementOperation {
 public:
  TVisualElementDisableOperation(TVisualElement *Element, bool Value);

  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  bool m_newValue;
  bool m_oldValue = false;
};

}  // namespace corvina
