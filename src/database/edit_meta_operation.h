// SPDX-License-Identifier: MIT
// The undoable structure change: the new structure and every record rebuilt by the mapping.
#pragma once

#include <QStringList>
#include <memory>

#include "model/scheme_operations.h"

namespace corvina {

class TCorvinaRoot;
class TKnot;
class TTextorElement;

// The full copy of a text (every element with its identifier) in a knot "QuilletContent"
// that holds a list, as the structure change stores the texts it replaces.
std::unique_ptr<TKnot> SaveTextCopy(TTextorElement &Text);
// Replaces the whole of Text with the copy Knot, inside a scheme update and one change of
// the text; a caret goes back to the start.
void ReplaceTextFromCopy(TTextorElement &Text, TKnot &Knot);

// One undoable change of a database document's structure (its element is the root). The
// first run replaces the structure with NewStructure and rebuilds every record, carrying the
// value of the field named OldNames[i] over to NewNames[i] (each old name mapped once: the
// mapping never chains); it keeps the structure and content texts before and the content
// after. Undo puts back both texts from before, redo both texts from after: neither
// rebuilds the records field by field again.
//
// A first run that fails part-way puts back the structure and the content from before and
// then passes the failure on, so the document is never left half rebuilt.
class TEditMetaOperation : public TElementOperation {
 public:
  TEditMetaOperation(TCorvinaRoot *Root, const TKnot &NewStructure, const QStringList &OldNames,
                     const QStringList &NewNames);
  ~TEditMetaOperation() override;

  const TKnot &NewStructure() const { return *m_newStructure; }
  const QStringList &OldNames() const { return m_oldNames; }
  const QStringList &NewNames() const { return m_newNames; }
  const TKnot *StructureBefore() const { return m_structureBefore.get(); }
  const TKnot *ContentBefore() const { return m_contentBefore.get(); }
  const TKnot *ContentAfter() const { return m_contentAfter.get(); }

  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  // Empties the content, puts in the structure Structure and compiles it (the records then
  // rebuild with the mapping when given), then, with Content, puts in the content.
  static void Replace(TCorvinaRoot &Root, TKnot &Structure, TKnot *Content,
                      const QStringList &OldNames, const QStringList &NewNames);

  std::unique_ptr<TKnot> m_newStructure;
  QStringList m_oldNames;
  QStringList m_newNames;
  std::unique_ptr<TKnot> m_structureBefore;
  std::unique_ptr<TKnot> m_contentBefore;
  std::unique_ptr<TKnot> m_contentAfter;
};

}  // namespace corvina
