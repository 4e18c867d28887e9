// SPDX-License-Identifier: MIT
// The root of a database document: its parts, the structure's compile, damaged documents.
#include "database/corvina_root.h"

#include <QScopedValueRollback>

#include "database/record_element.h"
#include "editor/sheet/sheet.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/element_messages.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TCorvinaRoot, TVisualElement)

namespace {

const QString kMetaKey = QStringLiteral("Meta");
const QString kContentKey = QStringLiteral("Content");

void Report(TSchemeLoader &Loader, const QString &Text) {
  if (TElementMessages *messages = Loader.Messages()) messages->AddText(mkWarning, Text);
}

}  // namespace

TCorvinaRoot::TCorvinaRoot(const TElementInit &Init) : TVisualElement(Init) {
  m_meta = TElement::NewPart<TMetaElement>(this, nullptr);
  m_meta->SetVisualParent(this);
  m_content = TElement::NewPart<TContentElement>(this, nullptr);
  m_content->SetVisualParent(this);
  m_meta->OnStructureChanged = [this] { StructureCompiled(); };
}

TCorvinaRoot::~TCorvinaRoot() {
  BeginDestroy();
  m_meta->OnStructureChanged = nullptr;
  // The parts go while the root is still whole: the records below ask it whether it is
  // being freed, which a root reduced to its node base could not answer.
  delete m_content;
  m_content = nullptr;
  delete m_meta;
  m_meta = nullptr;
}

void TCorvinaRoot::CompileStructureNow() { m_meta->CompilePending(); }

void TCorvinaRoot::ApplyStructureChange(const QStringList &OldNames, const QStringList &NewNames) {
  {
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_meta->CompileNow();
  }
  RebuildRecords(OldNames, NewNames);
  if (OnStructureChanged) OnStructureChanged();
}

void TCorvinaRoot::StructureCompiled() {
  if (m_applying || IsDestroying()) return;
  RebuildRecords();
  if (OnStructureChanged) OnStructureChanged();
}

void TCorvinaRoot::RebuildRecords(const QStringList &OldNames, const QStringList &NewNames) {
  if (IsDestroying() || m_content->Records().empty()) return;
  // One bracket around the whole rebuild, closed also when a record fails to rebuild: the
  // structure change that called puts the document back and the text must still lay out.
  const TContentElement::TRecordsBracket bracket(*m_content);
  for (TRecordRef record : m_content->Records()) record->Rebuild(OldNames, NewNames);
  m_content->AlignFieldWidths();
}

void TCorvinaRoot::RecordJoined(TElement_Record *Record) {
  if (Record->FindAncestor<TContentElement>() == m_content) m_content->RegisterRecord(Record);
}

void TCorvinaRoot::RecordLeft(TElement_Record *Record) {
  if (m_content) m_content->UnregisterRecord(Record);
}

void TCorvinaRoot::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (Part && Part == m_meta) {
    Name = kMetaKey;
    return;
  }
  if (Part && Part == m_content) {
    Name = kContentKey;
    return;
  }
  // The root is the owner of its parts' own parts too (the structure's namespace): their
  // names are their model parent's to give.
  if (TElement *parent = Part ? Part->ParentElement() : nullptr; parent && parent != this) {
    parent->GetPartName(Part, Filer, Name);
    return;
  }
  TVisualElement::GetPartName(Part, Filer, Name);
}

void TCorvinaRoot::Load(TSchemeLoader &Loader, TKnot &Knot) {
  m_kept.reset();
  const bool hasMeta = Knot.FindKnot(kMetaKey) != nullptr;
  TVisualElement::Load(Loader, Knot);
  if (!hasMeta && !Loader.IsSnapshot())
    Report(Loader, Localization().LoadStringOr(
                       kStrMissingStructure,
                       QStringLiteral("The document has no table structure: its records "
                                      "show no fields")));
  // Knots nobody read are parts of a kind this program does not know: kept whole, in order.
  for (TNode *n = Knot.FirstSub(); n; n = n->Next()) {
    auto *sub = static_cast<TKnot *>(n);
    if (sub->IsRead()) continue;
    if (!m_kept) m_kept = std::make_unique<TKnot>();
    m_kept->AddKnot(QString())->Assign(*sub);
    sub->MarkRead();
    Report(Loader, TLocalization::Substitute(
                       Localization().LoadStringOr(
                           kStrUnknownPart,
                           QStringLiteral("Unknown part \"%1\" of the document is kept as it is")),
                       {PrepareForMessage(sub->Name())}));
  }
}

void TCorvinaRoot::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TVisualElement::Save(Saver, Knot);
  // An empty structure writes nothing of its own; the root still says it has one.
  if (!Knot.FindKnot(kMetaKey)) {
    TKnot *meta = Knot.AddKnot(kMetaKey);
    meta->SetParent(&Knot, Knot.FirstSub());
  }
  if (m_kept)
    for (TNode *n = m_kept->FirstSub(); n; n = n->Next())
      Knot.AddKnot(QString())->Assign(*static_cast<TKnot *>(n));
}

}  // namespace corvina
