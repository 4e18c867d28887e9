// SPDX-License-Identifier: MIT
// The root of a database document: the structure ("Meta") and the content ("Content").
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "database/content_element.h"
#include "database/meta_element.h"
#include "database/record_plan.h"
#include "editor/sheet/visual_element.h"

namespace corvina {

// Texts of the database document.
enum : int {
  kStrMissingStructure = 7200,  // the document has no "Meta"
  kStrUnknownPart = 7201,       // a part of the root that is kept as it stands (%1: its name)
};

// The root element of a database document. It holds exactly two parts, both its visual
// children: the structure text (Meta, stored as "Meta") and the content text (Content,
// stored as "Content"). The sheet shows only the content.
//
// The compiled structure is the structure text's (Meta()->Nodes()); the root keeps it in
// step: the structure compiles when it has been read, before the content is read (so that
// records find their fields as they attach), and whenever it changes; after a compile the
// records of the content are rebuilt.
//
// A stored root always holds "Meta", even for an empty structure, so that a document without
// one is seen as damaged. Parts the root does not know are kept as they stand and written back
// after its own.
//
// It is the structure source of the records below it (IRecordStructureSource): records find
// their structure through it and join and leave the content's record list through it.
class TCorvinaRoot : public TVisualElement, public IRecordStructureSource {
  CORVINA_ELEMENT(TCorvinaRoot)
 public:
  explicit TCorvinaRoot(const TElementInit &Init);
  ~TCorvinaRoot() override;

  TMetaElement *Meta() const { return m_meta; }
  TContentElement *Content() const { return m_content; }

  // Compiles the structure now when a compile waits for the scheme's bracket to close.
  void CompileStructureNow();
  // After the structure text was replaced by a structure change: compiles it now and rebuilds
  // every record, carrying the value of the field named OldNames[i] over to NewNames[i].
  void ApplyStructureChange(const QStringList &OldNames = {}, const QStringList &NewNames = {});
  // Rebuilds every record of the content from the compiled structure.
  void RebuildRecords(const QStringList &OldNames = {}, const QStringList &NewNames = {});
  // Called after each compile, once the records are rebuilt.
  std::function<void()> OnStructureChanged;

  // The parts the loader found but the root does not know, kept as stored (none: none).
  const TKnot *KeptParts() const { return m_kept.get(); }

  // The records' structure source.
  TMetaElement *RecordStructure() override { return m_meta; }
  bool IsReadingRecords() const override { return m_content && m_content->IsReadingDocument(); }
  void RecordJoined(TElement_Record *Record) override;
  void RecordLeft(TElement_Record *Record) override;

  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;

 private:
  void StructureCompiled();

  TMetaElement *m_meta = nullptr;
  TContentElement *m_content = nullptr;
  std::unique_ptr<TKnot> m_kept;
  // Set while ApplyStructureChange rebuilds the records itself (with its name mapping).
  bool m_applying = false;
};

}  // namespace corvina
