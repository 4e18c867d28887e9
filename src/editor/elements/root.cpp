// SPDX-License-Identifier: MIT
// The connectable document root and its namespace parts.
#include "editor/elements/root.h"

#include "model/palette.h"
#include "model/scheme_images.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TRoot, TTextorElement)

TRoot::TRoot(const TElementInit &Init) : TTextorElement(Init) {
  SetTextFlags(TextFlags() | ttfRich | ttfElementsOnOwnParagraphs | ttfWorkspaceHeight |
               ttfMinWidthOffered | ttfMinHeightOffered);
  SetInputFlags(0x20);  // line feeds
  // The parts are kept in members so that GetPartName can recognise them by pointer identity.
  m_namespace = TElement::NewPart<TNamespace>(this, nullptr);
  // The values find the namespace through this root (IGeneralElementsOwner).
  m_sourcePath = TElement::NewPart<TSchemeSourcePathValueElement>(this, nullptr);
  m_sourceName = TElement::NewPart<TSchemeSourceNameValueElement>(this, nullptr);
}

TRoot::~TRoot() { BeginDestroy(); }

// Fixed names for the three own parts, so the filer can match each part by name; any other part,
// or a null one, gets the inherited name.
void TRoot::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (Part && Part == m_namespace) {
    Name = QStringLiteral("GeneralElementsNamespace");
  } else if (Part && Part == m_sourcePath) {
    Name = QStringLiteral("SourcePathValue");
  } else if (Part && Part == m_sourceName) {
    Name = QStringLiteral("SourceNameValue");
  } else {
    TTextorElement::GetPartName(Part, Filer, Name);
  }
}

// A null class gives false, as does any class outside the TRoot hierarchy.
bool IsRootKind(const TElementClass *RootClass) {
  return RootClass && RootClass->InheritsFrom(&TRoot::StaticClass());
}

void RegisterRootUnit() {
  // The first image of the strip "coStdRootsCharImages", added to CharImages(), becomes the shared
  // image of inside values.
  TInsideValueElement::RootCharImage() =
      StripImage(CharImages(), QStringLiteral("coStdRootsCharImages"), 0);
}

}  // namespace corvina
