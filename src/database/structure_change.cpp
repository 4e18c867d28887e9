// SPDX-License-Identifier: MIT
// The decisions of a structure change: the fields before and after, closing, the mapping.
#include "database/structure_change.h"

#include "database/compiled_structure.h"
#include "database/meta_element.h"
#include "model/element_messages.h"

namespace corvina {

namespace {

// Decides what a structure change does to records when the structure window closes. CompiledFields
// recompiles and lists the structure's fields, CompareStructureFields splits two such lists into
// deleted and added by name and definition class, and StructureHasErrors searches every node for
// error or invalid-value messages. StructureCloseStep then picks closing, applying or asking, and
// TStructureChangeChoices holds the dialog's rows: one per deleted field, offering added fields of
// the same kind. Choose keeps each added field chosen by at most one row, and Mapping turns the
// choices into parallel lists of old and new names.
constexpr uint32_t kErrorKinds = (1u << mkError) | (1u << mkValueInvalid);

bool Contains(const TStructureFields &List, const TStructureField &Field) {
  // A linear scan per field, so comparing two lists costs their product; the kind is not compared,
  // since the class and name already decide a match.
  for (const TStructureField &f : List)
    if (f.Name == Field.Name && f.Class == Field.Class) return true;
  return false;
}

}  // namespace

TStructureFields CompiledFields(TMetaElement &Structure) {
  // Compiled again even when the nodes look current: a definition disabled or moved since
  // the last compile is seen only by a compile of the text as it stands.
  Structure.CompileNow();
  TStructureFields list;
  // The field nodes give the canonical order the lists keep.
  for (TMetaFieldNode *node : Structure.Nodes().FieldNodes()) {
    TCustomFieldElement *definition = node->Field();
    list.push_back(
        {definition->NameText(), &definition->ClassType(), definition->RecordFieldKind()});
  }
  return list;
}

bool StructureHasErrors(TMetaElement &Structure) {
  // An explicit stack visits every node without recursion; the order does not matter, since any
  // hit returns at once.
  std::vector<TNode *> stack{&Structure};
  while (!stack.empty()) {
    TNode *n = stack.back();
    stack.pop_back();
    if (auto *element = dynamic_cast<TElement *>(n))
      if (element->Messages() && element->Messages()->HasKinds(kErrorKinds)) return true;
    for (TNode *sub = n->FirstSub(); sub; sub = sub->Next()) stack.push_back(sub);
  }
  return false;
}

TStructureDiff CompareStructureFields(const TStructureFields &Before,
                                      const TStructureFields &After) {
  TStructureDiff diff;
  for (const TStructureField &f : Before)
    if (!Contains(After, f)) diff.Deleted.push_back(f);
  for (const TStructureField &f : After)
    if (!Contains(Before, f)) diff.Added.push_back(f);
  return diff;
}

TStructureCloseStep StructureCloseStep(bool Changed, bool WasEmpty, bool HasErrors) {
  // Example: changed, previously empty and error-free applies directly; the same change with
  // errors, or to a structure that had fields, asks.
  if (!Changed) return scsClose;
  if (WasEmpty && !HasErrors) return scsApply;
  return scsAsk;
}

TStructureChangeChoices::TStructureChangeChoices(bool HasRecords, bool HasErrors,
                                                 TStructureDiff Diff)
    : m_diff(std::move(Diff)) {
  // Errors take precedence; records with nothing deleted need no mapping, so only the picture is
  // shown.
  if (HasErrors)
    m_kind = sdkErrors;
  else if (HasRecords && !m_diff.Deleted.empty())
    m_kind = sdkMapping;
  else
    m_kind = sdkPicture;
  if (m_kind != sdkMapping) return;
  for (const TStructureField &deleted : m_diff.Deleted) {
    TRow row{deleted, {}, -1};
    for (size_t i = 0; i < m_diff.Added.size(); ++i)
      if (m_diff.Added[i].Kind == deleted.Kind && deleted.Kind != rfkNone)
        row.Offered.push_back(int(i));
    m_rows.push_back(std::move(row));
  }
}

const TStructureField &TStructureChangeChoices::OldField(int Row) const {
  return m_rows.at(size_t(Row)).Field;
}

QStringList TStructureChangeChoices::Choices(int Row) const {
  QStringList names;
  for (int index : m_rows.at(size_t(Row)).Offered) names << m_diff.Added[size_t(index)].Name;
  return names;
}

std::vector<int> TStructureChangeChoices::Choose(int Row, int Choice) {
  TRow &row = m_rows.at(size_t(Row));
  // An out-of-range choice leaves the row unchanged and reports no resets.
  if (Choice < -1 || Choice >= int(row.Offered.size())) return {};
  row.Chosen = Choice;
  std::vector<int> reset;
  if (Choice < 0) return reset;
  const int added = row.Offered[size_t(Choice)];
  for (size_t r = 0; r < m_rows.size(); ++r) {
    TRow &other = m_rows[r];
    // Rows already at "(deleted)" are skipped before their Offered is indexed.
    if (int(r) == Row || other.Chosen < 0) continue;
    if (other.Offered[size_t(other.Chosen)] != added) continue;
    other.Chosen = -1;
    reset.push_back(int(r));
  }
  return reset;
}

void TStructureChangeChoices::Mapping(QStringList &OldNames, QStringList &NewNames) const {
  for (const TRow &row : m_rows) {
    if (row.Chosen < 0) continue;
    OldNames << row.Field.Name;
    // Chosen indexes Offered, whose entries index the added fields, hence the two lookups.
    NewNames << m_diff.Added[size_t(row.Offered[size_t(row.Chosen)])].Name;
  }
}

}  // namespace corvina
