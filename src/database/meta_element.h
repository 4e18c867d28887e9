// SPDX-License-Identifier: MIT
// The structure text of a database document: its field definitions, namespace and compile.
#pragma once

#include <functional>

#include "database/compiled_structure.h"
#include "editor/elements/textor_element.h"
#include "model/name_element.h"
#include "model/namespace.h"

namespace corvina {

class TCustomFieldElement;
class TReservedKeys;

// The keys a record writes beside its fields' values: those of every element ("ID" in
// undo snapshots), its expand button ("Expanded"), its description ("Description"), its
// columns ("RecordColumn-" and a number) and its zones' buttons ("CollapsableZoneExpanded"
// and a number). A field named like one of them would be stored over the record's own
// state, so the structure refuses such names.
const TReservedKeys &RecordKnotKeys();

// Tells the structure text above Element, if any, that Element is being freed.
void TellStructureOfGoing(TVisualElement *Element);

// The name "Description" reserved in the structure's namespace.
class TMetaDescriptionElement : public TNameElement {
  CORVINA_ELEMENT(TMetaDescriptionElement)
 public:
  using TNameElement::TNameElement;
  ~TMetaDescriptionElement() override;

  QString Name() override { return QStringLiteral("Description"); }
  uint8_t ItemKindFlags() override { return kItemReserved; }
};

// The structure text: a rich text of field definitions, each on a paragraph of its own,
// with the namespace the definitions' names stand in and the compiled structure.
//
// It compiles after it is loaded. Inside a scheme's update bracket the names are not
// checked yet, so it compiles once the bracket closes, after the namespace's check.
class TMetaElement : public TTextorElement, public IGeneralElementsOwner {
  CORVINA_ELEMENT(TMetaElement)
 public:
  explicit TMetaElement(const TElementInit &Init);
  ~TMetaElement() override;

  TNamespace *Namespace() const { return m_namespace; }
  TMetaDescriptionElement *DescriptionName() const { return m_description; }
  const TMetaNodes &Nodes() const { return m_nodes; }
  bool HasRowBreaks() const { return m_hasRowBreaks; }
  // Whether Nodes is the compile of the text as it stands: false before the first compile,
  // while a compile waits for the update bracket and after the nodes were dropped.
  bool IsCompiled() const { return m_compiled; }
  // Counts the compiles and the drops of the nodes, so that what is built from one node
  // list can tell that it is out of date.
  uint64_t CompileSerial() const { return m_compileSerial; }
  // Called after each compilation.
  std::function<void()> OnStructureChanged;

  // Compiles the structure now, or once the scheme's update bracket closes.
  void Compile();
  // Compiles now, inside a bracket too (the names' marks are read from the items, so a
  // compile does not wait for their check); a compile waiting for the bracket is dropped.
  void CompileNow();
  // Compiles now when a compile waits for the scheme's bracket to close.
  void CompilePending() {
    if (m_compileQueued && !IsDestroying()) CompileNow();
  }
  TMetaFieldNode *FindFieldNode(const QString &Name) const { return m_nodes.FindFieldNode(Name); }
  TCustomFieldElement *FindField(const QString &Name) const;
  // A definition or layout item of the structure is being freed: the nodes that refer to it
  // go at once (all of them: a node list is never left half valid), and the structure
  // compiles again when the scheme's update bracket closes.
  void DefinitionGoing(TVisualElement *Definition);

  TNamespace *GeneralElementsNamespace() override { return m_namespace; }
  void CollectChildKinds(TElementClassList &List) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void QueuedCheck() override;
  int ThemeElement() override;

 private:
  TNamespace *m_namespace = nullptr;
  TMetaDescriptionElement *m_description = nullptr;
  TMetaNodes m_nodes;
  bool m_hasRowBreaks = false;
  bool m_compileQueued = false;
  bool m_compiled = false;
  uint64_t m_compileSerial = 0;
};

}  // namespace corvina
