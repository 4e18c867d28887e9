// SPDX-License-Identifier: MIT
// The drop-down list model of the sheet: nested items, the selected item, geometry, painting.
#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "foundation/node.h"

namespace corvina {

class TCustomSheetCanvas;
class TDropDownList;
class TSheet;
class TVisualElement;

// One choice of a drop-down list; items nest (its subs are its sub-items). The list owns its
// root item, and every item owns its subs.
class TDropDownItem : public TNode {
 public:
  static constexpr int kIndent = 20;         // per level below the first
  static constexpr int kExpanderWidth = 20;  // the expander column
  static constexpr int kImageGap = 4;        // after the image
  static constexpr int kTextPadding = 12;    // after the text
  static constexpr int kHeightPadding = 6;   // added to the value font's height

  explicit TDropDownItem(TDropDownList *List);
  ~TDropDownItem() override;

  // Virtual operations, in slot order.
  // Draws the item's image at X, vertically centred in Rect; greyed when not Enabled.
  virtual void PaintImage(TCustomSheetCanvas &Canvas, const QRect &Rect, int X);
  // Paints the item's row over Rect (the canvas's local coordinates).
  virtual void Paint(TCustomSheetCanvas &Canvas, const QRect &Rect, bool Selected);

  TDropDownList *List() const { return m_list; }
  TDropDownItem *ParentItem() const;
  TDropDownItem *FirstItem() const;
  TDropDownItem *NextItem() const;
  bool HasItems() const { return FirstSub() != nullptr; }
  // Appends a sub-item with this caption and value.
  TDropDownItem *AddItem(const QString &Caption, int Value = 0, int ImageIndex = -1);

  bool Expanded() const { return m_expanded; }
  // Expanding collapses the siblings (one branch is open at a time); the list's width follows.
  void SetExpanded(bool Value);

  // The caption, or the alternative text when the caption is empty.
  QString Text() const { return Caption.isEmpty() ? AlternativeText : Caption; }
  // 1 for the items of the list's root item.
  int ItemLevel() const;
  int Indentation() const { return (ItemLevel() - 1) * kIndent; }
  // The row width the item needs, measured in the value font of Canvas (none: no text).
  int MeasureWidth(TCustomSheetCanvas *Canvas) const;
  // Every ancestor up to the root item is expanded.
  bool IsShownInList() const;

  int ImageIndex = -1;  // in the 12-pixel element images; -1 none
  QString Caption;
  QString Hint;
  int Value = 0;
  QString AlternativeText;
  bool Enabled = true;
  bool Selectable = true;

 private:
  TDropDownList *m_list;
  bool m_expanded = false;
};

// The list an element opens below (or above) itself. The sheet shows one list at a time
// (TSheet::ShowDropDown) and frees it when it closes; the window draws it and moves the
// selection. A change of the selected item, item height or width is reported through
// OnChange (the sheet's notification 9), unless the change lock is held.
class TDropDownList {
 public:
  // Called with the owning element when the list is applied (closed with a choice).
  using TApplyHandler = std::function<void(TVisualElement *Owner, TDropDownList &List)>;

  // Measures with the sheet's canvas; without a sheet text has no width.
  TDropDownList(TSheet *Sheet, TVisualElement *Owner);
  // Measures with Canvas instead (a list outside a sheet).
  TDropDownList(TCustomSheetCanvas *Canvas, TVisualElement *Owner);
  TDropDownList(const TDropDownList &) = delete;
  TDropDownList &operator=(const TDropDownList &) = delete;
  ~TDropDownList();

  TSheet *Sheet() const { return m_sheet; }
  TVisualElement *Owner() const { return m_owner; }
  TDropDownItem &RootItem() { return m_root; }
  TDropDownItem *FirstItem() const { return m_root.FirstItem(); }
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int Value);
  TDropDownItem *SelectedItem() const { return m_selected; }
  // Selecting an item expands all its ancestors.
  void SetSelectedItem(TDropDownItem *Item);
  int Width() const { return m_width; }
  bool Shown() const { return m_shown; }
  void SetShown(bool Value) { m_shown = Value; }
  // The owning element's box in sheet coordinates.
  QRect AnchorRect;
  TApplyHandler OnApply;
  std::function<void()> OnChange;

  void BeginChange() { ++m_changeLock; }
  void EndChange() { --m_changeLock; }

  // Item heights and the width from the sheet's canvas; called when the items are filled.
  void Measure();
  void RecomputeWidth();
  // The items the list shows, top to bottom: those whose ancestors are all expanded.
  std::vector<TDropDownItem *> ShownItems() const;
  // The shown item after (Step > 0) or before the selected one, stopping at the ends; the
  // first item when none is selected.
  TDropDownItem *ItemBeside(int Step) const;
  // The first shown item whose text equals Text (case-sensitively, or ignoring case).
  TDropDownItem *FindItem(const QString &Text, bool CaseSensitive) const;
  // Runs OnApply with the owning element.
  void Apply();

  // Paints the shown items one below another from the top of Rect.
  void Paint(TCustomSheetCanvas &Canvas, const QRect &Rect);

 private:
  friend class TDropDownItem;
  void Changed();

  TSheet *m_sheet = nullptr;
  TCustomSheetCanvas *m_canvas = nullptr;
  TVisualElement *m_owner;
  TDropDownItem m_root;
  int m_itemHeight = 13;
  TDropDownItem *m_selected = nullptr;
  int m_width = 0;
  bool m_shown = false;
  int m_changeLock = 0;
};

}  // namespace corvina
