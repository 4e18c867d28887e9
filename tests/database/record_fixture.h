// SPDX-License-Identifier: MIT
// A database-like document for the record tests: a structure part and a content text of records.
#pragma once

#include <gtest/gtest.h>

#include "database/field_definition_units.h"
#include "database/meta_element.h"
#include "database/record_element.h"
#include "database/record_fields.h"
#include "editor/editor_units.h"
#include "editor/textor/textor_element_portion.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme_filer.h"
#include "visual_test_kinds.h"

namespace corvina {

// The content text, which owns the structure ("Meta") as a part and is the structure source
// of its records. A change of the structure rebuilds every record.
class TElement_RecordTestRoot : public TTextorElement, public IRecordStructureSource {
  CORVINA_ELEMENT(TElement_RecordTestRoot)
 public:
  explicit TElement_RecordTestRoot(const TElementInit &Init);

  TMetaElement *Meta() const { return m_meta; }
  TMetaElement *RecordStructure() override { return m_meta; }
  void RecordJoined(TElement_Record *) override { ++Joined; }
  void RecordLeft(TElement_Record *) override { ++Left; }

  void CollectChildKinds(TElementClassList &List) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;

  int Joined = 0;
  int Left = 0;

 private:
  TMetaElement *m_meta = nullptr;
};

// Stored forms of structure items.
QString Def(const char *Kind, const QString &Name, const QString &Inner = {});
QString TextDef(const QString &Name, const QString &Inner = {});
QString ColumnsDef(const QString &First, const QString &Second);
QString ZoneDef(const QString &Caption, const QString &Content);
extern const QString kBreakDef;
extern const QString kLineDef;

class RecordFixture : public SheetFixture {
 protected:
  RecordFixture();

  // Replaces the whole document with the stored text of a root knot: "<Root><Meta>...
  // </Meta>records</Root>". Messages of the load are in messages.
  void LoadDocument(const QString &Text);
  // The document as a file stores it.
  QString SavedDocument();
  // A document of the structure Items and the content Records.
  static QString Document(const QString &Items, const QString &Records);
  // Replaces the structure with Items (as one change of the structure).
  void SetStructure(const QString &Items);
  // The records of the content, in text order.
  std::vector<TElement_Record *> Records();
  TElement_Record *Record(int Index = 0) {
    const auto all = Records();
    return size_t(Index) < all.size() ? all[size_t(Index)] : nullptr;
  }
  // The texts of the scheme's messages of the last load.
  QStringList LoadMessages();

 public:
  // The stored text of one record alone.
  static QString Stored(TElement *Element);
  // The texts of an element's own messages.
  static QStringList Messages(TElement *Element);

 protected:

  TElementMessages log;
  TScheme doc{&TElement_RecordTestRoot::StaticClass()};
  TElement_RecordTestRoot *root = static_cast<TElement_RecordTestRoot *>(doc.Root());
};

}  // namespace corvina
