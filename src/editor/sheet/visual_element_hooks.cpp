// SPDX-License-Identifier: MIT
// The visual elements' answers to the model's element-operation and palette seams.
#include "editor/sheet/visual_element_hooks.h"

#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "model/scheme.h"

namespace corvina {

namespace {

// The cast gives null for a null or non-visual element, and every hook below treats that as having
// nothing to do or answering false.
TVisualElement *Visual(TElement *Element) { return dynamic_cast<TVisualElement *>(Element); }

}  // namespace

// The model's operations reach focus and the sheet only through these lambdas. The sheet brackets
// act only when the element is visual and attached to a sheet.
TElementOperationHooks VisualElementOperationHooks() {
  TElementOperationHooks hooks;
  hooks.IsFocused = [](TElement *Element) {
    TVisualElement *v = Visual(Element);
    return v && v->IsFocused();
  };
  hooks.FocusSelf = [](TElement *Element) {
    if (TVisualElement *v = Visual(Element)) v->FocusSelf();
  };
  hooks.BeginSheetUpdate = [](TElement *Element) {
    if (TVisualElement *v = Visual(Element); v && v->Sheet()) v->Sheet()->BeginUpdate();
  };
  hooks.EndSheetUpdate = [](TElement *Element) {
    if (TVisualElement *v = Visual(Element); v && v->Sheet()) v->Sheet()->EndUpdate();
  };
  // Returns the sheet as an opaque token, or null when there is none. The caller hands it back to
  // EndBulkSheetUpdate, so the bracket ends on the sheet it began on.
  hooks.BeginBulkSheetUpdate = [](TElement *Element) -> void * {
    TVisualElement *v = Visual(Element);
    TSheet *sheet = v ? v->Sheet() : nullptr;
    if (sheet) sheet->BeginBulkUpdate();
    return sheet;
  };
  hooks.EndBulkSheetUpdate = [](void *Sheet) { static_cast<TSheet *>(Sheet)->EndBulkUpdate(); };
  return hooks;
}

TPaletteHooks VisualElementPaletteHooks() {
  TPaletteHooks hooks;
  hooks.ExecuteCommand = [](TElement *Element, TSchemePaletteItem *Item, bool Checked) {
    TVisualElement *v = Visual(Element);
    // The element runs the command against itself as the target. A non-visual element gives false.
    return v && v->ExecuteCommand(v, Item, Checked);
  };
  hooks.GetCommandState = [](TElement *Element, TSchemePaletteItem *Item,
                             TPaletteItemState &State) {
    if (TVisualElement *v = Visual(Element)) v->GetCommandState(Item, State);
  };
  hooks.IsReadOnly = [](TElement *Element) {
    if (TVisualElement *v = Visual(Element)) return v->IsReadOnly();
    // For a non-visual element, any scheme mode other than roEditable counts as read-only. No
    // element or no scheme reads as writable.
    return Element && Element->Scheme() && Element->Scheme()->ReadOnly() != TScheme::roEditable;
  };
  hooks.PlaySound = [](TElement *Element, const QString &Name) {
    if (TVisualElement *v = Visual(Element); v && v->Sheet()) v->Sheet()->PlaySound(Name);
  };
  return hooks;
}

}  // namespace corvina
