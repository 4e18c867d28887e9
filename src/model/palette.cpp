// SPDX-License-Identifier: MIT
// Palette nodes, groups and items, the commands' default execution and the protocol around it.
#include "model/palette.h"

#include "foundation/localization.h"
#include "model/element.h"
#include "model/scheme.h"
#include "model/scheme_operations.h"

namespace corvina {

namespace {

THookSeam<TPaletteHooks> g_hooks("Palette");

// The sheet's update bracket around a command; none for a null element. Bulk: a bulk update
// (the texts of the targets lay out once, at the end) where the visual layer offers one, else
// the plain bracket.
class TSheetUpdateBracket {
 public:
  explicit TSheetUpdateBracket(TElement *Element, bool Bulk = false) {
    const TElementOperationHooks &hooks = ElementOperationHooks().Hooks();
    if (!Element) return;
    if (Bulk && hooks.BeginBulkSheetUpdate && hooks.EndBulkSheetUpdate) {
      m_bulkSheet = hooks.BeginBulkSheetUpdate(Element);
    } else if (hooks.BeginSheetUpdate && hooks.EndSheetUpdate) {
      hooks.BeginSheetUpdate(Element);
      m_element = Element;
    }
  }
  ~TSheetUpdateBracket() {
    if (m_bulkSheet) ElementOperationHooks()->EndBulkSheetUpdate(m_bulkSheet);
    if (m_element) ElementOperationHooks()->EndSheetUpdate(m_element);
  }
  TSheetUpdateBracket(const TSheetUpdateBracket &) = delete;
  TSheetUpdateBracket &operator=(const TSheetUpdateBracket &) = delete;

 private:
  TElement *m_element = nullptr;
  void *m_bulkSheet = nullptr;
};

// One undo step for everything a command does to a selection; closed also when it fails.
class TUndoGroupBracket {
 public:
  // Subject: the element whose sheet holds a bulk update while the group runs, or none.
  TUndoGroupBracket(TScheme *Scheme, TElement *Subject) : m_scheme(Scheme) {
    if (m_scheme) m_scheme->BeginUndoGroup(true, QString(), Subject);
  }
  ~TUndoGroupBracket() {
    if (m_scheme) m_scheme->EndUndoGroup();
  }
  TUndoGroupBracket(const TUndoGroupBracket &) = delete;
  TUndoGroupBracket &operator=(const TUndoGroupBracket &) = delete;

 private:
  TScheme *m_scheme;
};

QString LocalString(int Id) { return Id ? Localization().LoadString(Id) : QString(); }

void PlayItemSound(TSchemePaletteItem *Item, TElement *Element, bool Checked) {
  if (!g_hooks->PlaySound) return;
  QString name;
  Item->GetSound(Checked, name);
  if (!name.isEmpty()) g_hooks->PlaySound(Element, name);
}

}  // namespace

THookSeam<TPaletteHooks> &PaletteHooks() { return g_hooks; }

// --- TPaletteNode ---

TPaletteNode::TPaletteNode(TNode *Parent, int Order) : m_order(Order) {
  if (!Parent) return;
  TNode *before = Parent->FirstSub();
  while (before) {
    auto *node = dynamic_cast<TPaletteNode *>(before);
    if (node && node->m_order < Order) break;
    before = before->Next();
  }
  SetParent(Parent, before);
}

TPaletteNode *TPaletteNode::FirstNode() const { return static_cast<TPaletteNode *>(FirstSub()); }

TPaletteNode *TPaletteNode::NextNode() const { return static_cast<TPaletteNode *>(Next()); }

// --- TPaletteGroup ---

TPaletteGroup::TPaletteGroup(TNode *Parent, int Order, int CaptionId)
    : TPaletteNode(Parent, Order), m_captionId(CaptionId) {}

QString TPaletteGroup::Caption() const { return LocalString(m_captionId); }

// --- TPaletteItem ---

TPaletteItem::TPaletteItem(TNode *Parent, int Order, int CaptionId, int HintId, int Image,
                           uint16_t Flags)
    : TPaletteNode(Parent, Order), m_captionId(CaptionId), m_hintId(HintId), m_flags(Flags) {
  (Flags & pfLargeImage ? m_largeImage : m_smallImage) = Image;
  if (Flags & pfRadio) m_state = 1;
}

QString TPaletteItem::Caption() const { return LocalString(m_captionId); }
QString TPaletteItem::Hint() const { return LocalString(m_hintId); }

// --- TSchemePaletteItem ---

// The framework's strip is the first of both global lists, so its first image is index 0.
TSchemePaletteItem::TSchemePaletteItem(TNode *Parent, int Order, int CaptionId, int HintId,
                                       int Image, uint16_t Flags)
    : TPaletteItem(Parent, Order, CaptionId, HintId, Image < 0 ? 0 : Image, Flags) {}

bool TSchemePaletteItem::ExecuteOn(TElement *Element, bool Checked) {
  TSheetUpdateBracket bracket(HasFlags(pfNoUpdateBracket) ? nullptr : Element);
  return g_hooks->ExecuteCommand && g_hooks->ExecuteCommand(Element, this, Checked);
}

void TSchemePaletteItem::ExecuteOnList(const std::vector<TElement *> &Elements, bool Checked) {
  for (TElement *element : Elements)
    if (QueryState(element).Enabled) ExecuteOn(element, Checked);
}

void TSchemePaletteItem::GetSound(bool, QString &Name) {
  Name = QStringLiteral("diClassesItemSound");
}

TPaletteItemState TSchemePaletteItem::QueryState(TElement *Element) {
  TPaletteItemState state;
  if (g_hooks->GetCommandState) g_hooks->GetCommandState(Element, this, state);
  if (HasFlags(pfAlwaysDisabled)) state.Enabled = false;
  if (HasFlags(pfChangesDocument) && g_hooks->IsReadOnly && g_hooks->IsReadOnly(Element))
    state.Enabled = false;
  return state;
}

// --- TElementPaletteItem ---

TElementPaletteItem::TElementPaletteItem(TNode *Parent, int Order,
                                         const TElementClass *ElementClass, int CaptionId,
                                         int HintId, int Image, uint16_t Flags)
    : TSchemePaletteItem(Parent, Order, CaptionId, HintId, Image,
                         uint16_t(Flags | pfNoSelection | pfChangesDocument)),
      m_elementClass(ElementClass) {}

void TElementPaletteItem::GetSound(bool, QString &Name) {
  Name = QStringLiteral("diClassesElementSound");
}

// --- TSubExecutablePaletteItem ---

void TSubExecutablePaletteItem::ExecuteSub(TElement *, const QString &) {}

void TSubExecutablePaletteItem::ExecuteSubOnList(const std::vector<TElement *> &Elements,
                                                 const QString &Value) {
  for (TElement *element : Elements)
    if (QueryState(element).Enabled) ExecuteSub(element, Value);
}

// --- TDisablePaletteItem ---

void TDisablePaletteItem::GetSound(bool, QString &Name) {
  Name = QStringLiteral("diClassesDisableSound");
}

// --- TPalette ---

TElementPaletteItem *TPalette::FindElementItem(const TElementClass *Class) const {
  for (TNode *node = FirstSub(); node; node = node->NextInTree()) {
    auto *item = dynamic_cast<TElementPaletteItem *>(node);
    if (item && item->ElementClass() == Class) return item;
  }
  return nullptr;
}

// --- The execution protocol ---

bool RunPaletteItem(TSchemePaletteItem *Item, TElement *Focused, bool Checked) {
  if (!Item || !Focused || !Item->QueryState(Focused).Enabled) return false;
  PlayItemSound(Item, Focused, Checked);
  return Item->ExecuteOn(Focused, Checked);
}

void RunPaletteChoice(TSubExecutablePaletteItem *Item, TElement *Focused, const QString &Value) {
  if (!Item || !Focused || !Item->QueryState(Focused).Enabled) return;
  Item->ExecuteSub(Focused, Value);
}

void RunPaletteItemOnSelection(TSchemePaletteItem *Item, TElement *Focused,
                               const std::vector<TElement *> &Targets, bool Checked) {
  if (!Item || !Focused) return;
  // Each target may change its size: the text they stand in lays out once, at the end, and
  // again so when the group is undone or redone.
  TElement *bulk = Item->HasFlags(pfNoUpdateBracket) ? nullptr : Focused;
  TSheetUpdateBracket bracket(bulk, true);
  TUndoGroupBracket group(Focused->Scheme(), bulk);
  PlayItemSound(Item, Focused, Checked);
  Item->ExecuteOnList(Targets, Checked);
}

void RunPaletteChoiceOnSelection(TSubExecutablePaletteItem *Item, TElement *Focused,
                                 const std::vector<TElement *> &Targets, const QString &Value) {
  if (!Item || !Focused) return;
  TElement *bulk = Item->HasFlags(pfNoUpdateBracket) ? nullptr : Focused;
  TSheetUpdateBracket bracket(bulk, true);
  TUndoGroupBracket group(Focused->Scheme(), bulk);
  Item->ExecuteSubOnList(Targets, Value);
}

}  // namespace corvina
