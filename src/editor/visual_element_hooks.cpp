// SPDX-License-Identifier: MIT
// The visual layer's answers to the model's element-operation hooks.
#include "editor/visual_element_hooks.h"

#include "editor/sheet.h"
#include "editor/visual_element.h"
#include "model/scheme_operations.h"

namespace corvina {

namespace {

// Yields null for any model element that is not a visual element, so each hook below then answers
// "not focused" or does nothing.
TVisualElement *Visual(TElement *Element) { return dynamic_cast<TVisualElement *>(Element); }

}  // namespace

void InstallVisualElementHooks() {
  TElementOperationHooks hooks;
  hooks.IsFocused = [](TElement *Element) {
    TVisualElement *v = Visual(Element);
    return v && v->IsFocused();
  };
  hooks.FocusSelf = [](TElement *Element) {
    if (TVisualElement *v = Visual(Element)) v->FocusSelf();
  };
  // Begin and End each look up the element's sheet anew. An element on no sheet gets no bracket,
  // and the two calls pair only while they find the same sheet.
  hooks.BeginSheetUpdate = [](TElement *Element) {
    if (TVisualElement *v = Visual(Element); v && v->Sheet()) v->Sheet()->BeginUpdate();
  };
  hooks.EndSheetUpdate = [](TElement *Element) {
    if (TVisualElement *v = Visual(Element); v && v->Sheet()) v->Sheet()->EndUpdate();
  };
  TElementOperation::SetHooks(hooks);
}

}  // namespace corvina
