// SPDX-License-Identifier: MIT
// Making the record plan from a compiled structure, once per compile.
#include "database/record_plan.h"

#include "database/layout_definitions.h"
#include "database/meta_element.h"
#include "database/record_fields.h"
#include "editor/elements/simple_elements.h"

namespace corvina {

// Builds the immutable record plan from a compiled structure and caches it per structure source.
// TPlanMaker walks the structure's nodes depth first, turning fields, lines, breaks, expand boxes
// and columns into plan nodes while appending copied field data and zones to the plan's vectors;
// RecordFieldClassOf maps each field kind to its element class, none for rfkNone. The plan's
// constructor then fills an open-addressing name table that FieldIndex probes.
// IRecordStructureSource::RecordPlan remakes the plan only when the structure or its compile
// serial changes, and otherwise hands out the same shared plan.
const TElementClass *RecordFieldClassOf(TRecordFieldKind Kind) {
  switch (Kind) {
    case rfkText:
      return &TRecordTextField::StaticClass();
    case rfkNumber:
      return &TRecordNumberField::StaticClass();
    case rfkBoolean:
      return &TRecordBooleanField::StaticClass();
    case rfkMemo:
      return &TRecordMemoField::StaticClass();
    case rfkImage:
      return &TRecordImageField::StaticClass();
    case rfkFileName:
      return &TRecordFileNameField::StaticClass();
    case rfkPath:
      return &TRecordPathField::StaticClass();
    case rfkDateTime:
      return &TRecordDateTimeField::StaticClass();
    case rfkNone:
      break;
  }
  return nullptr;
}

// A null definition gives a null class, as rfkNone does.
const TElementClass *RecordFieldClassOf(const TCustomFieldElement *Definition) {
  return Definition ? RecordFieldClassOf(Definition->RecordFieldKind()) : nullptr;
}

namespace {

// Refers to the plan's own vectors while they are filled; Columns counts columns across all
// nesting levels, not per list.
struct TPlanMaker {
  std::vector<TRecordPlanField> &Fields;
  std::vector<TRecordPlanZone> &Zones;
  int Columns = 0;
  // The zone index of each expand-box node met so far.
  QHash<const TMetaExpandBoxNode *, int> ZoneOf;

  void Make(const TNode &Parent, std::vector<TRecordPlanNode> &Into) {
    // The flag is cleared before the kind test, so a node skipped below still takes "first" away
    // from the node after it.
    bool first = true;
    for (TNode *n = Parent.FirstSub(); n; n = n->Next()) {
      // Every sub-node is taken to be an item node; the dynamic casts below then pick its kind.
      auto *item = static_cast<TMetaItemNode *>(n);
      TRecordPlanNode node;
      node.FirstOfList = first;
      first = false;
      // An enclosing box resolves only if its node was already met and entered in ZoneOf;
      // otherwise Box is -1.
      node.Box = item->Box ? ZoneOf.value(item->Box, -1) : -1;
      if (auto *field = dynamic_cast<TMetaFieldNode *>(item)) {
        node.Kind = rpkField;
        node.Index = AddField(*field->Field());
      } else if (dynamic_cast<TMetaLineNode *>(item)) {
        node.Kind = rpkLine;
      } else if (dynamic_cast<TMetaBreakNode *>(item)) {
        node.Kind = rpkBreak;
      } else if (auto *box = dynamic_cast<TMetaExpandBoxNode *>(item)) {
        node.Kind = rpkZone;
        // Taken before push_back, so the index equals the zone's position in Zones.
        node.Index = int(Zones.size());
        ZoneOf.insert(box, node.Index);
        TRecordPlanZone zone;
        // A box without a definition gets identifier 0.
        zone.DefinitionId = box->Definition ? box->Definition->ID() : 0;
        zone.Box = node.Box;
        if (auto *definition = dynamic_cast<TElement_CollapsableZone *>(box->Definition))
          zone.Caption = definition->CaptionText();
        Zones.push_back(zone);
      } else if (dynamic_cast<TMetaCustomColumnNode *>(item)) {
        node.Kind = dynamic_cast<TMetaColumnFirstNode *>(item) ? rpkFirstColumn : rpkSecondColumn;
        // Columns are numbered in walk order, a column before the columns nested in it, since the
        // recursion follows the increment.
        node.Index = Columns++;
        Make(*item, node.Children);
      } else {
        // Unknown node kinds are left out of the plan entirely.
        continue;
      }
      Into.push_back(std::move(node));
    }
  }

  int AddField(TCustomFieldElement &Definition) {
    TRecordPlanField field;
    field.Name = Definition.NameText();
    field.Kind = Definition.RecordFieldKind();
    field.Class = RecordFieldClassOf(field.Kind);
    field.Caption = Definition.CaptionText();
    field.Hint = Definition.HintText();
    field.NeedValue = Definition.NeedValue();
    // Only definitions with predefined values supply drop-down values and a default text; other
    // kinds keep them empty.
    if (auto *predefined = dynamic_cast<TCustomFieldWithPredefinedValuesElement *>(&Definition)) {
      field.Predefined = predefined->PredefinedValues();
      field.DefaultText = predefined->DefaultValueText();
    }
    if (auto *boolean = dynamic_cast<TElement_BooleanField *>(&Definition))
      field.DefaultChecked = boolean->DefaultValue();
    if (auto *date = dynamic_cast<TElement_DateTimeField *>(&Definition)) {
      field.InitByNow = date->InitByNow();
      field.Mask = date->MaskText();
    }
    // Read before push_back, so it is the new field's position in Fields.
    const int index = int(Fields.size());
    Fields.push_back(std::move(field));
    return index;
  }
};

}  // namespace

int TRecordPlan::FieldIndex(QStringView Name) const {
  // An empty table means no field is found.
  if (m_slots.empty()) return -1;
  const size_t mask = m_slots.size() - 1;
  // Linear probing; the loop always ends because the constructor sizes the table so a free slot
  // (-1) exists, and reaching a free slot means the name is absent.
  for (size_t slot = qHash(Name) & mask;; slot = (slot + 1) & mask) {
    const int index = m_slots[slot];
    if (index < 0) return -1;
    if (m_fields[size_t(index)].Name == Name) return index;
  }
}

TRecordPlan::TRecordPlan(const TMetaElement &Structure) {
  TPlanMaker maker{m_fields, m_zones, 0, {}};
  maker.Make(Structure.Nodes(), m_nodes);
  // At least 8 slots and at least twice the field count, a power of two so masking replaces the
  // modulo. Example: 5 fields need 10, so 8 doubles to 16; 3 fields keep 8.
  size_t tableSize = 8;
  while (tableSize < m_fields.size() * 2) tableSize *= 2;
  m_slots.assign(tableSize, -1);
  for (size_t i = 0; i < m_fields.size(); ++i) {
    // The first of equal names wins, as in the structure's own search.
    if (FieldIndex(m_fields[i].Name) >= 0) continue;
    size_t slot = qHash(QStringView(m_fields[i].Name)) & (tableSize - 1);
    while (m_slots[slot] >= 0) slot = (slot + 1) & (tableSize - 1);
    m_slots[slot] = int(i);
  }
  m_columnCount = maker.Columns;
  m_hasRowBreaks = Structure.HasRowBreaks();
}

IRecordStructureSource::~IRecordStructureSource() = default;

std::shared_ptr<const TRecordPlan> IRecordStructureSource::RecordPlan() {
  TMetaElement *structure = RecordStructure();
  // No plan while the structure is missing or uncompiled; the cached plan is kept, so the same
  // serial later returns it again.
  if (!structure || !structure->IsCompiled()) return nullptr;
  // Remade when there is no plan yet, the structure object changed, or it was compiled again
  // since.
  if (!m_plan || m_planStructure != structure || m_planSerial != structure->CompileSerial()) {
    m_plan = std::make_shared<const TRecordPlan>(*structure);
    m_planStructure = structure;
    m_planSerial = structure->CompileSerial();
  }
  return m_plan;
}

}  // namespace corvina
