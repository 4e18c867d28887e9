// SPDX-License-Identifier: MIT
// Compiling a structure text into the flat list of field and layout nodes.
#include "database/compiled_structure.h"

#include "database/field_definitions.h"
#include "database/layout_definitions.h"
#include "editor/elements/frame_elements.h"
#include "editor/elements/textor_element.h"
#include "editor/textor/textor_element_portion.h"
#include "model/element_messages.h"
#include "model/namespace.h"

namespace corvina {

namespace {

// Messages on a name part that leave its definition out: errors and invalid values (the
// name check reports its conflicts as invalid values).
constexpr uint32_t kNameErrorKinds = (1u << mkError) | (1u << mkValueInvalid);

struct TCompiler {
  bool HasRowBreaks = false;

  void MarkRowBreak(TNode *Parent, TMetaNodes &Root) {
    if (Parent == &Root) HasRowBreaks = true;
  }

  void Walk(TTextorElement *Text, TNode *Parent, TMetaExpandBoxNode *Box, TMetaNodes &Root) {
    if (!Text) return;
    for (TParagraph *p = Text->Textor().FirstParagraph; p; p = p->Next)
      for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next)
        if (portion->Kind() == pkElement)
          Place(static_cast<TElementPortion *>(portion)->Element(), Parent, Box, Root);
  }

  void Place(TVisualElement *Element, TNode *Parent, TMetaExpandBoxNode *Box, TMetaNodes &Root) {
    if (!Element || Element->IsDisabled()) return;
    if (auto *zone = dynamic_cast<TElement_CollapsableZone *>(Element)) {
      MarkRowBreak(Parent, Root);
      auto *node = new TMetaExpandBoxNode(Box, zone);
      node->SetParent(Parent);
      Walk(zone->ContentText(), Parent, node, Root);
      return;
    }
    if (auto *columns = dynamic_cast<TElement_TwoColumns *>(Element)) {
      auto *first = new TMetaColumnFirstNode(Box, columns);
      first->SetParent(Parent);
      Walk(columns->First(), first, nullptr, Root);
      auto *second = new TMetaColumnSecondNode(Box, columns);
      second->SetParent(Parent);
      Walk(columns->Second(), second, nullptr, Root);
      return;
    }
    if (dynamic_cast<TElement_Line *>(Element)) {
      MarkRowBreak(Parent, Root);
      (new TMetaLineNode(Box, Element))->SetParent(Parent);
      return;
    }
    if (dynamic_cast<TElement_Break *>(Element)) {
      MarkRowBreak(Parent, Root);
      (new TMetaBreakNode(Box, Element))->SetParent(Parent);
      return;
    }
    if (auto *field = dynamic_cast<TCustomFieldElement *>(Element)) {
      if (!DefinesField(field)) return;
      if (dynamic_cast<TElement_MemoField *>(field)) MarkRowBreak(Parent, Root);
      (new TMetaFieldNode(Box, field))->SetParent(Parent);
      return;
    }
    // A logic frame is a folder: its content belongs to the structure as if it stood in
    // its place. (Comments and every other kind define nothing.)
    if (auto *frame = dynamic_cast<TElement_LogicFrame *>(Element))
      Walk(dynamic_cast<TTextorElement *>(frame->Content()), Parent, Box, Root);
  }
};

}  // namespace

TMetaFieldNode::TMetaFieldNode(TMetaExpandBoxNode *Box, TCustomFieldElement *Field)
    : TMetaItemNode(Box, Field) {}

TCustomFieldElement *TMetaFieldNode::Field() const {
  return static_cast<TCustomFieldElement *>(Definition);
}

void TMetaNodes::Clear() {
  while (TNode *sub = LastSub()) delete sub;
}

TMetaFieldNode *TMetaNodes::FindFieldNode(const QString &Name) const {
  for (TNode *n = FirstSub(); n; n = n->NextInTree()) {
    if (n == this) break;
    if (auto *field = dynamic_cast<TMetaFieldNode *>(n))
      if (field->Field()->NameText() == Name) return field;
  }
  return nullptr;
}

std::vector<TMetaFieldNode *> TMetaNodes::FieldNodes() const {
  std::vector<TMetaFieldNode *> list;
  for (TNode *n = FirstSub(); n; n = n->NextInTree())
    if (auto *field = dynamic_cast<TMetaFieldNode *>(n)) list.push_back(field);
  return list;
}

bool DefinesField(TCustomFieldElement *Definition) {
  TNameField *name = Definition ? Definition->NameField() : nullptr;
  if (!name || name->Text().isEmpty()) return false;
  if (TNamespaceOwnItem *item = name->Item())
    if (item->Status() & (nsDuplicate | nsReserved | nsReservedKey)) return false;
  // The characters are checked here too: the name part's own check may not have run yet.
  if (!CheckTextorText(name->Textor(), name->InputFlags(), name->CountedElements()).empty())
    return false;
  TElementMessages *messages = name->Messages();
  return !messages || !messages->HasKinds(kNameErrorKinds);
}

bool CompileStructure(TTextorElement &Text, TMetaNodes &Nodes) {
  Nodes.Clear();
  TCompiler compiler;
  compiler.Walk(&Text, &Nodes, nullptr, Nodes);
  return compiler.HasRowBreaks;
}

}  // namespace corvina
