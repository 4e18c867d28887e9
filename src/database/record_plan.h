// SPDX-License-Identifier: MIT
// The record plan: what records are built from, made once per compile of the structure.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/field_definitions.h"

namespace corvina {

class TElementClass;
class TElement_Record;
class TMetaElement;
class TVisualElement;

// The record field class of a kind (none for rfkNone).
const TElementClass *RecordFieldClassOf(TRecordFieldKind Kind);
// The record field class a definition makes: RecordFieldClassOf of its kind.
const TElementClass *RecordFieldClassOf(const TCustomFieldElement *Definition);

// What a record needs of one field definition, copied at the compile so that records never
// reach a definition after it is gone.
struct TRecordPlanField {
  QString Name;
  const TElementClass *Class = nullptr;
  TRecordFieldKind Kind = rfkNone;
  QString Caption;
  QString Hint;
  bool NeedValue = false;
  QStringList Predefined;  // text and number: the drop-down values
  QString DefaultText;     // text and number: the default value
  bool DefaultChecked = false;
  bool InitByNow = false;  // date and time
  QString Mask;            // date and time
};

enum TRecordPlanKind : uint8_t {
  rpkField,
  rpkLine,
  rpkBreak,
  rpkZone,
  rpkFirstColumn,
  rpkSecondColumn,
};

// One node of the compiled structure as records lay it out. Index is the field's index in
// Fields, the zone's in Zones or the column's among the plan's columns.
struct TRecordPlanNode {
  TRecordPlanKind Kind = rpkField;
  int Index = -1;
  int Box = -1;  // the zone index of the innermost enclosing zone, -1 none
  bool FirstOfList = false;
  std::vector<TRecordPlanNode> Children;  // columns: the nodes of the column
};

struct TRecordPlanZone {
  // The identifier of the zone definition, which carries zone states across a rebuild. The
  // structure window edits a copy of the structure and puts its definitions back as new
  // elements with the identifiers of the old ones (a new zone has a new identifier), so an
  // address would not match there, and a freed definition's address may come back for another.
  int DefinitionId = 0;
  QString Caption;
  int Box = -1;  // the enclosing zone's index, -1 none
};

// The compiled structure in the form records use: the nodes, the fields in canonical order
// (depth first) with a name table, and the zones. Immutable once made; shared by every
// record built from it, so a record's layout never reaches a node list that a later
// compile dropped.
class TRecordPlan {
 public:
  // The plan of Structure's current compile.
  explicit TRecordPlan(const TMetaElement &Structure);

  const std::vector<TRecordPlanNode> &Nodes() const { return m_nodes; }
  const std::vector<TRecordPlanField> &Fields() const { return m_fields; }
  const std::vector<TRecordPlanZone> &Zones() const { return m_zones; }
  int ColumnCount() const { return m_columnCount; }
  bool HasRowBreaks() const { return m_hasRowBreaks; }
  bool IsEmpty() const { return m_nodes.empty(); }
  // The index of the field named exactly Name, or -1.
  int FieldIndex(QStringView Name) const;

 private:
  std::vector<TRecordPlanNode> m_nodes;
  std::vector<TRecordPlanField> m_fields;
  std::vector<TRecordPlanZone> m_zones;
  // The field indexes by the hash of their names (open addressing, a power of two long; -1
  // for free), so that a name is looked up without a string of its own.
  std::vector<int> m_slots;
  int m_columnCount = 0;
  bool m_hasRowBreaks = false;
};

// What a record finds above itself in the model tree: the owner of the structure its fields
// are built from (the database root). The plan is made once per compile and shared.
class IRecordStructureSource {
 public:
  virtual ~IRecordStructureSource();
  // The structure, or none.
  virtual TMetaElement *RecordStructure() = 0;
  // The plan of the structure's current compile; none while there is no structure or it
  // waits for a compile (records then keep what they hold).
  std::shared_ptr<const TRecordPlan> RecordPlan();
  // A stored document is being read into the source. A record that comes under the source
  // meanwhile is about to load its own knot: it builds its fields once, from that knot,
  // rather than once as it attaches and again when its values are read.
  virtual bool IsReadingRecords() const { return false; }
  // A record came under this source (after it rebuilt, or before its build on loading) or
  // left it.
  virtual void RecordJoined(TElement_Record *Record) { Q_UNUSED(Record); }
  virtual void RecordLeft(TElement_Record *Record) { Q_UNUSED(Record); }

 private:
  std::shared_ptr<const TRecordPlan> m_plan;
  const TMetaElement *m_planStructure = nullptr;
  uint64_t m_planSerial = 0;
};

}  // namespace corvina
