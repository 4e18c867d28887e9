// SPDX-License-Identifier: MIT
// The drop-down list model: selection and expansion rules, item geometry and painting.
#include "editor/sheet/drop_down_list.h"

#include <QPainter>
#include <algorithm>
#include <memory>

#include "editor/sheet/sheet.h"
#include "editor/canvas/sheet_canvas.h"
#include "model/scheme_images.h"

namespace corvina {

namespace {

// The disabled text colour, which overrides both the highlight and the normal text colour in
// Paint.
constexpr TPlatformColor kDisabledTextColor = 0x808080;
// Indexes into CharImages for the expander glyph that Paint draws on items with sub-items.
constexpr int kExpanderCollapsed = 0;
constexpr int kExpanderExpanded = 1;

// The faint copy of the 12-pixel element images, made when first needed (after start-up has
// filled the list).
const TSchemeImages &DisabledCharImages() {
  static std::unique_ptr<TSchemeImages> images;
  // The copy is rebuilt whenever the element image list has changed its count, so images added
  // after the first use also get a faint form.
  if (!images || images->Count() != CharImages().Count())
    images = TSchemeImages::CreateDisabled(CharImages());
  return *images;
}

}  // namespace

// TDropDownItem

TDropDownItem::TDropDownItem(TDropDownList *List) : m_list(List) {}

TDropDownItem::~TDropDownItem() {
  // Clears the list's selection when it points here, so the list keeps no pointer to a freed item.
  if (m_list && m_list->m_selected == this) m_list->m_selected = nullptr;
  while (TNode *sub = LastSub()) delete sub;
}

// Gives null when the parent is not a TDropDownItem, or when there is no parent.
TDropDownItem *TDropDownItem::ParentItem() const { return dynamic_cast<TDropDownItem *>(Parent()); }

// The static casts rely on every sub being an item, as AddItem creates them.
TDropDownItem *TDropDownItem::FirstItem() const { return static_cast<TDropDownItem *>(FirstSub()); }

TDropDownItem *TDropDownItem::NextItem() const { return static_cast<TDropDownItem *>(Next()); }

TDropDownItem *TDropDownItem::AddItem(const QString &Caption, int Value, int ImageIndex) {
  auto *item = new TDropDownItem(m_list);
  item->Caption = Caption;
  item->Value = Value;
  item->ImageIndex = ImageIndex;
  // Appends the new item as the last sub, and this item frees it in its destructor.
  item->SetParent(this);
  return item;
}

void TDropDownItem::SetExpanded(bool Value) {
  if (m_expanded == Value) return;
  m_expanded = Value;
  // Collapsing a sibling returns at once when it is already collapsed, so only the open branch is
  // closed.
  if (Value)
    if (TDropDownItem *parent = ParentItem())
      for (TDropDownItem *sibling = parent->FirstItem(); sibling; sibling = sibling->NextItem())
        if (sibling != this) sibling->SetExpanded(false);
  // The root item is skipped because ShownItems always walks the root's items, whatever its state,
  // so its expansion never changes the width.
  if (m_list && this != &m_list->m_root) m_list->RecomputeWidth();
}

int TDropDownItem::ItemLevel() const {
  int level = 0;
  // Counts the ancestors below the root: an item of the root gives 1, and its sub-items give 2
  // (indentation 20).
  for (const TDropDownItem *item = this; item && item->ParentItem(); item = item->ParentItem())
    ++level;
  return level;
}

int TDropDownItem::MeasureWidth(TCustomSheetCanvas *Canvas) const {
  // Example: at level 1, with a 12-pixel image and 50 pixels of text, the width is 0 + 20 + 12 + 4
  // + 50 + 12 = 98.
  int width = Indentation() + kExpanderWidth;
  if (ImageIndex >= 0) width += CharImages().Width() + kImageGap;
  if (Canvas) width += Canvas->ValueTextWidth(Text());
  return width + kTextPadding;
}

bool TDropDownItem::IsShownInList() const {
  // The loop stops at the item whose parent is the root, so the root's own expanded state never
  // hides anything.
  for (const TDropDownItem *item = ParentItem(); item && item->ParentItem();
       item = item->ParentItem())
    if (!item->Expanded()) return false;
  return true;
}

void TDropDownItem::PaintImage(TCustomSheetCanvas &Canvas, const QRect &Rect, int X) {
  if (ImageIndex < 0) return;
  const TSchemeImages &images = CharImages();
  const int y = Rect.top() + (Rect.height() - images.Height()) / 2;
  if (Enabled) {
    Canvas.DrawCharImage(X, y, ImageIndex);
  } else if (QPainter *painter = Canvas.Handle()) {
    DisabledCharImages().Draw(*painter, QPoint(X, y), ImageIndex);
  }
}

void TDropDownItem::Paint(TCustomSheetCanvas &Canvas, const QRect &Rect, bool Selected) {
  const bool highlighted = Selected && Selectable;
  Canvas.FillRect(Rect, clNone, highlighted ? clHighlight : clWindow);
  const int expanderLeft = Rect.left() + Indentation();
  // A selected item that cannot be selected is not highlighted; if it has sub-items, only the band
  // up to the end of the expander is highlighted to mark it.
  if (HasItems() && Selected && !highlighted)
    Canvas.FillRect(
        QRect(Rect.left(), Rect.top(), expanderLeft + kExpanderWidth - Rect.left(), Rect.height()),
        clNone, clHighlight);
  const TSchemeImages &images = CharImages();
  if (HasItems())
    Canvas.DrawCharImage(expanderLeft + (kExpanderWidth - images.Width()) / 2,
                         Rect.top() + (Rect.height() - images.Height()) / 2,
                         m_expanded ? kExpanderExpanded : kExpanderCollapsed);
  int x = expanderLeft + kExpanderWidth;
  if (ImageIndex >= 0) {
    PaintImage(Canvas, Rect, x);
    x += images.Width() + kImageGap;
  }
  TPlatformColor color = highlighted ? clHighlightText : clWindowText;
  if (!Enabled) color = kDisabledTextColor;
  Canvas.DrawValueText(x, Rect.top() + (Rect.height() - Canvas.ValueHeight()) / 2, color, Text());
}

// TDropDownList

TDropDownList::TDropDownList(TSheet *Sheet, TVisualElement *Owner)
    : m_sheet(Sheet), m_canvas(Sheet ? &Sheet->Canvas() : nullptr), m_owner(Owner), m_root(this) {}

// Leaves m_sheet null, so Sheet() answers null for such a list.
TDropDownList::TDropDownList(TCustomSheetCanvas *Canvas, TVisualElement *Owner)
    : m_canvas(Canvas), m_owner(Owner), m_root(this) {}

TDropDownList::~TDropDownList() {
  // Clearing the selection first lets each item's destructor skip its check, and the change lock
  // is never released, so no OnChange fires while the items go.
  m_selected = nullptr;
  BeginChange();
  while (TNode *sub = m_root.LastSub()) delete sub;
}

void TDropDownList::SetItemHeight(int Value) {
  if (m_itemHeight == Value) return;
  m_itemHeight = Value;
  Changed();
}

void TDropDownList::SetSelectedItem(TDropDownItem *Item) {
  if (m_selected == Item) return;
  // The lock keeps each expansion's width change from reporting; m_width is still updated, and one
  // Changed at the end reports everything.
  BeginChange();
  for (TDropDownItem *a = Item ? Item->ParentItem() : nullptr; a && a != &m_root;
       a = a->ParentItem())
    a->SetExpanded(true);
  EndChange();
  m_selected = Item;
  Changed();
}

void TDropDownList::Measure() {
  BeginChange();
  int height = CharImages().Height();
  // Example: 12-pixel images and a 13-pixel value font give max(12, 13 + 6) = 19.
  if (m_canvas) height = std::max(height, m_canvas->ValueHeight() + TDropDownItem::kHeightPadding);
  SetItemHeight(height);
  EndChange();
  RecomputeWidth();
  Changed();
}

void TDropDownList::RecomputeWidth() {
  int width = 0;
  // Only shown items count, so a collapsed branch does not widen the list, and an unchanged width
  // reports nothing.
  for (TDropDownItem *item : ShownItems()) width = std::max(width, item->MeasureWidth(m_canvas));
  if (width == m_width) return;
  m_width = width;
  Changed();
}

std::vector<TDropDownItem *> TDropDownList::ShownItems() const {
  std::vector<TDropDownItem *> items;
  // Depth-first and in order, so the vector matches the rows from top to bottom; std::function
  // lets the lambda call itself.
  std::function<void(const TDropDownItem *)> walk = [&](const TDropDownItem *parent) {
    for (TDropDownItem *item = parent->FirstItem(); item; item = item->NextItem()) {
      items.push_back(item);
      if (item->Expanded()) walk(item);
    }
  };
  walk(&m_root);
  return items;
}

TDropDownItem *TDropDownList::ItemBeside(int Step) const {
  const std::vector<TDropDownItem *> items = ShownItems();
  if (items.empty()) return nullptr;
  auto at = std::find(items.begin(), items.end(), m_selected);
  // A selection that is null or hidden in a collapsed branch gives the first shown item.
  if (at == items.end()) return items.front();
  // Example: with 5 shown items, the selection at index 3 and Step +5, the index is clamped to 4.
  const int index = std::clamp(int(at - items.begin()) + Step, 0, int(items.size()) - 1);
  return items[size_t(index)];
}

TDropDownItem *TDropDownList::FindItem(const QString &Text, bool CaseSensitive) const {
  const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Hidden items are never found.
  for (TDropDownItem *item : ShownItems())
    if (item->Text().compare(Text, cs) == 0) return item;
  return nullptr;
}

void TDropDownList::Apply() {
  if (OnApply) OnApply(m_owner, *this);
}

void TDropDownList::Paint(TCustomSheetCanvas &Canvas, const QRect &Rect) {
  int top = Rect.top();
  for (TDropDownItem *item : ShownItems()) {
    const QRect row(Rect.left(), top, Rect.width(), m_itemHeight);
    // Rows outside the visible area are skipped, but top still advances, so every row keeps its
    // place.
    if (Canvas.IsVisible(row)) item->Paint(Canvas, row, item == m_selected);
    top += m_itemHeight;
  }
}

void TDropDownList::Changed() {
  // The lock is a counter, so nested BeginChange and EndChange pairs keep it silent until the
  // outermost pair ends.
  if (m_changeLock == 0 && OnChange) OnChange();
}

}  // namespace corvina
