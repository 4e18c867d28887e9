// SPDX-License-Identifier: MIT
// The record: one field per value definition of the structure, laid out as the structure says.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "database/record_plan.h"
#include "editor/elements/titled_elements.h"
#include "foundation/knot.h"
#include "foundation/pointer_list.h"
#include "model/palette.h"

namespace corvina {

class TContentElement;
class TCustomFieldElement;
class TCustomRecordTextField;
class TMetaElement;
class TRecordColumnElement;
class TTextorElement;

// A record of a database document. It stores only its field values (each a knot named by
// its field's name) and the states of its zones; whenever the structure compiles again, or
// the record comes under another structure source, it rebuilds its fields from the plan of
// the structure (Rebuild).
//
// What the record read but could not place yet (its knots before its first build, knots
// that name no field of the structure) it keeps and writes back: nothing readable is lost.
class TElement_Record : public TTitledElement {
  CORVINA_ELEMENT(TElement_Record)
 public:
  explicit TElement_Record(const TElementInit &Init);
  ~TElement_Record() override;

  // The structure source above the record (the database root), or none while detached.
  IRecordStructureSource *Root() const { return m_root; }
  // The plan the fields were built from; none before the first build.
  const TRecordPlan *Plan() const { return m_plan.get(); }
  // While Rebuild makes the parts.
  bool IsBuilding() const { return m_building; }

  // The fields, in the structure's canonical order.
  int FieldCount() const { return int(m_fields.size()); }
  QString FieldName(int Index) const;
  TVisualElement *Field(int Index) const { return m_fields.at(size_t(Index)); }
  // The index of the field named Name, or -1.
  int FieldIndexOf(const QString &Name) const;
  int FieldIndexOf(const TCustomFieldElement *Definition) const;
  TVisualElement *FieldOf(const TCustomFieldElement *Definition) const;
  // The definition (in the current structure) whose name Element is listed under.
  TCustomFieldElement *DefinitionOf(const TVisualElement *Element) const;
  // Sorting, export and the search bar: plain text; a path's stored text; "1" or "0" for
  // a box; nothing for an image.
  QString FieldValueText(int Index) const;
  // The zone buttons, in structure order.
  const TPointerList<TExpandButton *> &ZoneButtons() const { return m_zones; }
  // The knots kept because they name no field of the structure.
  const TKnot &Kept() const;
  // The content whose record list holds the record, and the mark of the list's last
  // settling walk; both kept by that content.
  TContentElement *ListedIn() const { return m_listedIn; }
  void SetListedIn(TContentElement *Value) { m_listedIn = Value; }
  uint32_t SettleStamp() const { return m_settleStamp; }
  void SetSettleStamp(uint32_t Value) { m_settleStamp = Value; }

  // Rebuilds the fields from the current plan of the structure source. OldNames and NewNames
  // (equal length) carry the values of renamed fields. Nothing happens while there is no
  // current plan: the record keeps its fields and whatever it holds.
  void Rebuild(const QStringList &OldNames = {}, const QStringList &NewNames = {});
  // Sets the defaults of Element (the field of the plan's field Index): is new (a record the
  // user creates) also sets "init by now" dates.
  void ApplyDefaults(bool IsNew, TVisualElement *Element, const TRecordPlanField &Field);

  // The title items of a column container (its node's children).
  void WriteColumnTitle(TTitleWriter &Writer, TRecordColumnElement &Column,
                        const TRecordPlanNode &Node);

  void CheckValue() override;
  bool HasValue() override;
  void InitNew() override;
  void GetPartHint(TElement *Part, QString &Text) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void AncestryChanged() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void CollectCommands(TCommandList &List) override;
  void Activate() override;
  bool IsChildShown(TVisualElement *Child) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  // Folding and unfolding hide and show fields: the columns follow.
  void ExpandButtonChanged(TExpandButton *Button) override;
  bool ChildRequest(TVisualElement *Child, int Request, intptr_t P1, intptr_t P2) override;
  void WriteTitle(TTitleWriter &Writer) override;

 private:
  struct TBuild;
  // Rebuild; with Source (the record's knot being loaded by Loader) the values are read from
  // its unread sub-knots in place, and what names no field is kept.
  void Build(const QStringList &OldNames, const QStringList &NewNames, TSchemeLoader *Loader,
             TKnot *Source);
  void Place(TBuild &Build, const std::vector<TRecordPlanNode> &Nodes, TVisualElement *Parent);
  void Register(TBuild &Build, const TRecordPlanNode &Node, TVisualElement *Element);
  // Writes the title items of Nodes with the children of Parent; false when a collapsed
  // record's walk stopped.
  bool WriteNodes(TTitleWriter &Writer, const std::vector<TRecordPlanNode> &Nodes, bool Collapsed);
  bool IsNodeVisible(const TRecordPlanNode &Node) const;
  void FreeParts();
  void InitNewFields();
  void KeepUnread(const QString &Name, const TKnot &Stored);
  // m_kept, made when there is none.
  TKnot &Keep();
  // Drops m_kept and m_unread when they hold nothing.
  void DropEmptyKept();

  IRecordStructureSource *m_root = nullptr;
  // The element that is m_root (asked whether it is being freed).
  TElement *m_rootElement = nullptr;
  std::shared_ptr<const TRecordPlan> m_plan;
  // Parallel to the plan's fields, zones and columns.
  TPointerList<TVisualElement *> m_fields;
  TPointerList<TExpandButton *> m_zones;
  TPointerList<TRecordColumnElement *> m_columns;
  TContentElement *m_listedIn = nullptr;
  uint32_t m_settleStamp = 0;
  // Read but not placed: before the first build the record's field knots and zone states;
  // after it, knots that name no field. Made on first use and dropped when empty: most
  // records keep nothing, and a knot is as large as the record's other members.
  std::unique_ptr<TKnot> m_kept;
  // By field name: what a field's stored value held that the field did not read (a value of
  // the wrong kind), written back with the field's value while the field exists. Made on
  // first use, like m_kept.
  std::unique_ptr<TKnot> m_unread;
  bool m_built = false;
  // Came under its source while a document was read: the first build waits for Load.
  bool m_buildOnLoad = false;
  bool m_building = false;
  // New-record defaults wait for the first build ("NewPending" in undo snapshots only).
  bool m_newPending = false;
};

// Rebuilds each record under Root (in document order) once, after a change of the
// structure; column widths and layouts follow once at the end.
void RebuildRecords(TElement *Root, const QStringList &OldNames = {},
                    const QStringList &NewNames = {});

// The columns of the common field width: the text, number and date-time fields at each
// index of the records (the indexes and kinds judged by the first record) and the largest
// natural width among the shown ones.
class TRecordColumns {
 public:
  // The columns of First's text fields, none of them wide yet.
  explicit TRecordColumns(TElement_Record *First);
  // Widens the columns to Record's shown fields. AskParents: the record has not laid out on
  // its sheet yet, so its fields' visibility is asked of their parents rather than read from
  // the fields.
  void Measure(TElement_Record *Record, bool AskParents);
  // Gives Record's fields the columns' widths (0: each its own) with its layout held: it lays
  // out once, not once per column.
  void Apply(TElement_Record *Record) const;

 private:
  struct TColumn {
    int Index;
    const TElementClass *Kind;
    int Width;
  };
  // Record's field of Column, or none.
  TCustomRecordTextField *FieldOf(TElement_Record *Record, const TColumn &Column) const;

  // The plan the first record was built from.
  const TRecordPlan *m_plan = nullptr;
  std::vector<TColumn> m_columns;
};

// Common field width: while the sheet's "FieldsGeneralWidth" is on, the fields of each
// column take its width; one pass over the records to measure and one to apply, so that a
// bulk change (a structure change, records that joined) aligns the columns once, not once
// per field. With the setting off every common width is cleared.
void AlignRecordFieldWidths(const std::vector<TElement_Record *> &Records, bool On,
                            bool AskParents = false);

// The palette items of records. The content text offers them and runs them through
// InsertNewRecord and DuplicateLastRecord.
struct TRecordPalette {
  TElementPaletteItem *Record;    // 4408 "Record" (hint 4409) in "Insert"
  TSchemePaletteItem *Duplicate;  // 4422 "Duplicate" (hint 4423) in "Actions"
};
// Registers the items on first use (part of start-up registration).
const TRecordPalette &RecordPalette();

// The structure source at or above Element, or none.
IRecordStructureSource *RecordStructureSourceOf(TElement *Element);
// Inserts a new record at the caret of Content as one undoable edit. With no structure, or
// one that defines nothing, it shows "At first describe a structure..." and inserts nothing.
TElement_Record *InsertNewRecord(TTextorElement &Content);
// The last record standing in Content's text, or none.
TElement_Record *LastRecordOf(TTextorElement &Content);
// Inserts a paragraph break and a copy of the last record (its values, zone states and
// description) right after it, as one undoable edit; beeps and answers false without a
// record.
bool DuplicateLastRecord(TTextorElement &Content);

}  // namespace corvina
