// SPDX-License-Identifier: MIT
// The compiled structure: the flat list of field and layout nodes that records are built from.
#pragma once

#include <QString>
#include <vector>

#include "foundation/node.h"

namespace corvina {

class TCustomFieldElement;
class TTextorElement;
class TVisualElement;
class TMetaExpandBoxNode;

// A node of the compiled structure. Box is the node of the innermost collapsable zone that
// encloses the item, or none; Definition is the element the node was made from (not
// owned).
class TMetaItemNode : public TNode {
 public:
  TMetaItemNode(TMetaExpandBoxNode *Box, TVisualElement *Definition)
      : Box(Box), Definition(Definition) {}

  TMetaExpandBoxNode *const Box;
  TVisualElement *const Definition;
};

// A value definition; Definition is its TCustomFieldElement.
class TMetaFieldNode : public TMetaItemNode {
 public:
  TMetaFieldNode(TMetaExpandBoxNode *Box, TCustomFieldElement *Field);
  TCustomFieldElement *Field() const;
};

class TMetaLineNode : public TMetaItemNode {
 public:
  TMetaLineNode(TMetaExpandBoxNode *Box, TVisualElement *Line) : TMetaItemNode(Box, Line) {}
};

class TMetaBreakNode : public TMetaItemNode {
 public:
  TMetaBreakNode(TMetaExpandBoxNode *Box, TVisualElement *Break) : TMetaItemNode(Box, Break) {}
};

// A collapsable zone; its items are the siblings that follow it with it as their Box.
class TMetaExpandBoxNode : public TMetaItemNode {
 public:
  using TMetaItemNode::TMetaItemNode;
};

// One column of a two-columns element; its subs are the nodes of that column.
class TMetaCustomColumnNode : public TMetaItemNode {
 public:
  using TMetaItemNode::TMetaItemNode;
};
class TMetaColumnFirstNode : public TMetaCustomColumnNode {
 public:
  using TMetaCustomColumnNode::TMetaCustomColumnNode;
};
class TMetaColumnSecondNode : public TMetaCustomColumnNode {
 public:
  using TMetaCustomColumnNode::TMetaCustomColumnNode;
};

// The root of the compiled structure. Its field nodes, depth first (a column node's subs
// before the column node's next sibling), are the fields in their canonical order.
class TMetaNodes : public TNode {
 public:
  void Clear();
  // The first field node, depth first, whose definition's name is exactly Name.
  TMetaFieldNode *FindFieldNode(const QString &Name) const;
  // Every field node in canonical order.
  std::vector<TMetaFieldNode *> FieldNodes() const;
};

// Whether the definition defines a field now: its name is not empty, the name check
// accepts it (not a duplicate, not reserved, not a key records store data of their own
// under), and its name part carries no error or invalid-value message.
bool DefinesField(TCustomFieldElement *Definition);

// Compiles the structure text Text into Nodes (cleared first). Returns whether the top
// level (not inside a column) received a line, a break, a collapsable zone or a memo.
bool CompileStructure(TTextorElement &Text, TMetaNodes &Nodes);

}  // namespace corvina
