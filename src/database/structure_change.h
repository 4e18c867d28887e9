// SPDX-License-Identifier: MIT
// The decisions of a structure change: the fields before and after, closing, the mapping.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "database/field_definitions.h"

namespace corvina {

class TElementClass;
class TMetaElement;

// A field as records see it: its name, the class of its definition and its record-field kind.
struct TStructureField {
  QString Name;
  const TElementClass *Class = nullptr;
  TRecordFieldKind Kind = rfkNone;
  bool operator==(const TStructureField &) const = default;
};
using TStructureFields = std::vector<TStructureField>;

// The fields of the structure compiled now, in canonical order. Only what compiles is a field: a
// disabled definition, one inside a disabled frame or zone, one moved into a comment or one whose
// name is refused is none, so records built from the structure would lose its values.
TStructureFields CompiledFields(TMetaElement &Structure);

// Whether some element of the structure carries an error or an invalid-value message (the
// kinds that leave a definition out of the compile).
bool StructureHasErrors(TMetaElement &Structure);

// The fields that went and came between two lists: a field is kept only when a field of the
// same name and the same definition class stands in both, so a changed kind is both.
struct TStructureDiff {
  TStructureFields Deleted;
  TStructureFields Added;
};
TStructureDiff CompareStructureFields(const TStructureFields &Before,
                                      const TStructureFields &After);

// What closing the structure window does.
enum TStructureCloseStep {
  scsClose,  // nothing changed: close, apply nothing
  scsApply,  // the first structure of the document, without errors: apply without asking
  scsAsk,    // ask with the changing dialog
};
TStructureCloseStep StructureCloseStep(bool Changed, bool WasEmpty, bool HasErrors);

// What the changing dialog shows.
enum TStructureDialogKind {
  sdkErrors,   // the error line; "Apply Changes" is disabled
  sdkMapping,  // one row per deleted field with its choices
  sdkPicture,  // only the picture
};

// The changing dialog's state: one row per deleted field (with records present), each
// offering "(deleted)" and the added fields of the same record-field kind. A value is
// carried over only into a field of the same kind, so no other choice is offered: a
// choice always keeps the value it promises. Each added field is chosen at most once.
class TStructureChangeChoices {
 public:
  TStructureChangeChoices(bool HasRecords, bool HasErrors, TStructureDiff Diff);

  TStructureDialogKind Kind() const { return m_kind; }
  bool CanApply() const { return m_kind != sdkErrors; }
  int RowCount() const { return int(m_rows.size()); }
  const TStructureField &OldField(int Row) const;
  // The names offered after "(deleted)", in the order of the added fields.
  QStringList Choices(int Row) const;
  // -1 for "(deleted)", else the index into Choices.
  int Chosen(int Row) const { return m_rows.at(size_t(Row)).Chosen; }
  // Chooses for Row (-1: "(deleted)"); every other row that shows the same added field goes
  // back to "(deleted)". Answers the rows so reset.
  std::vector<int> Choose(int Row, int Choice);
  // The mapping to apply: for each row not "(deleted)", its old name and the chosen name.
  void Mapping(QStringList &OldNames, QStringList &NewNames) const;

 private:
  struct TRow {
    TStructureField Field;
    std::vector<int> Offered;  // indexes into the added fields
    int Chosen = -1;
  };
  TStructureDialogKind m_kind;
  TStructureDiff m_diff;
  std::vector<TRow> m_rows;
};

}  // namespace corvina
