// SPDX-License-Identifier: MIT
// The base of document roots that other documents can connect to: rich text with a namespace.
#pragma once

#include "editor/elements/textor_element.h"
#include "model/name_element.h"
#include "model/namespace.h"

namespace corvina {

// A rich-text root that owns the document's general namespace ("GeneralElementsNamespace")
// and the two source values ("SourcePathValue", "SourceNameValue") that stand in it. File
// connections of other documents make its public names visible there.
class TRoot : public TTextorElement, public IGeneralElementsOwner {
  CORVINA_ELEMENT(TRoot)
 public:
  explicit TRoot(const TElementInit &Init);
  ~TRoot() override;

  TNamespace *GeneralElementsNamespace() override { return m_namespace; }
  TSchemeSourcePathValueElement *SourcePathValue() const { return m_sourcePath; }
  TSchemeSourceNameValueElement *SourceNameValue() const { return m_sourceName; }

  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;

 private:
  TNamespace *m_namespace;
  TSchemeSourcePathValueElement *m_sourcePath;
  TSchemeSourceNameValueElement *m_sourceName;
};

// Whether documents of the kind have a root that descends from TRoot (they can be connected
// to by file connections).
bool IsRootKind(const TElementClass *RootClass);

// Start-up registration of the root's unit: the image of inside values and file connections.
void RegisterRootUnit();

}  // namespace corvina
