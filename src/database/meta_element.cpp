// SPDX-License-Identifier: MIT
// The structure text: its namespace, the reserved names, its accepted kinds and the compile.
#include "database/meta_element.h"

#include "database/field_definition_units.h"
#include "database/field_definitions.h"
#include "model/classes.h"
#include "model/names.h"
#include "model/scheme.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TMetaDescriptionElement, TNameElement)
CORVINA_DEFINE_ELEMENT(TMetaElement, TTextorElement)

namespace {

constexpr uint32_t kStructureTextFlags = 0x22010041;
constexpr uint32_t kStructureInputFlags = 0x20;

}  // namespace

// The set is built on the first call and shared afterwards. It extends the keys of every owner
// with exact names and prefixes, so for example "RecordColumn-3" is refused as a field name
// through the "RecordColumn-" prefix.
const TReservedKeys &RecordKnotKeys() {
  static const TReservedKeys keys = [] {
    TReservedKeys k = OwnerKnotKeys();
    k.Add(QStringLiteral("Expanded"));
    k.Add(QStringLiteral("Description"));
    k.AddPrefix(QStringLiteral("RecordColumn-"));
    k.AddPrefix(QStringLiteral("CollapsableZoneExpanded"));
    return k;
  }();
  return keys;
}

TMetaDescriptionElement::~TMetaDescriptionElement() { BeginDestroy(); }

// --- TMetaElement ---

TMetaElement::TMetaElement(const TElementInit &Init) : TTextorElement(Init) {
  SetTextFlags(kStructureTextFlags);
  SetInputFlags(kStructureInputFlags);
  m_namespace = TElement::NewPart<TNamespace>(this, nullptr);
  // The namespace keeps a pointer to the static key set, which lives as long as the program.
  m_namespace->SetReservedKeys(&RecordKnotKeys());
  // This part takes the name "Description" in the namespace, so no definition can be named so.
  m_description = TElement::NewPart<TMetaDescriptionElement>(this, nullptr);
}

TMetaElement::~TMetaElement() {
  // Once BeginDestroy has run, IsDestroying is true, so DefinitionGoing and Compile, called by
  // parts as they are freed, return at once.
  BeginDestroy();
  // The nodes refer to definitions that the text frees: they go first.
  m_nodes.Clear();
}

TCustomFieldElement *TMetaElement::FindField(const QString &Name) const {
  TMetaFieldNode *node = FindFieldNode(Name);
  return node ? node->Field() : nullptr;
}

void TMetaElement::DefinitionGoing(TVisualElement *Definition) {
  // The destructor clears the nodes itself.
  if (IsDestroying()) return;
  bool referred = false;
  // NextInTree visits nested nodes as well, and the loop stops at the first node that refers to
  // Definition.
  for (TNode *n = m_nodes.FirstSub(); n && !referred; n = n->NextInTree())
    referred = static_cast<TMetaItemNode *>(n)->Definition == Definition;
  if (!referred) return;
  m_nodes.Clear();
  m_hasRowBreaks = false;
  m_compiled = false;
  ++m_compileSerial;
  // A fresh compile is queued only inside an update bracket; outside one, the nodes stay empty and
  // IsCompiled stays false until Compile is next called.
  if (TScheme *scheme = Scheme(); scheme && scheme->IsUpdating()) {
    m_compileQueued = true;
    scheme->QueueCheck(this);
  }
}

void TellStructureOfGoing(TVisualElement *Element) {
  if (auto *meta = Element->FindAncestor<TMetaElement>()) meta->DefinitionGoing(Element);
}

void TMetaElement::Compile() {
  if (IsDestroying()) return;
  // Inside the bracket the nodes are marked stale at once and rebuilt in QueuedCheck.
  if (TScheme *scheme = Scheme(); scheme && scheme->IsUpdating()) {
    m_compileQueued = true;
    m_compiled = false;
    scheme->QueueCheck(this);
    return;
  }
  CompileNow();
}

void TMetaElement::CompileNow() {
  m_compileQueued = false;
  // The names are checked first, so that duplicates and reserved names are left out.
  m_namespace->Recheck();
  // CompileStructure refills the nodes from the text and reports whether any row breaks were
  // found.
  m_hasRowBreaks = CompileStructure(*this, m_nodes);
  m_compiled = true;
  ++m_compileSerial;
  // The serial is bumped before the callback, so listeners can tell their old node-based data is
  // stale.
  if (OnStructureChanged) OnStructureChanged();
}

void TMetaElement::QueuedCheck() {
  TTextorElement::QueuedCheck();
  // The waiting compile runs only after the base class has done its own queued check.
  if (m_compileQueued && !IsDestroying()) CompileNow();
}

void TMetaElement::CollectChildKinds(TElementClassList &List) {
  TTextorElement::CollectChildKinds(List);
  ClassesGroups().AddGroupTo(List, cgTextLevel);
  ClassesGroups().AddGroupTo(List, FieldDefinitionsGroup());
}

void TMetaElement::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (Part && Part == m_namespace) {
    Name = QStringLiteral("Namespace");
    return;
  }
  if (Part && Part == m_description) {
    Name = QStringLiteral("Description");
    return;
  }
  TTextorElement::GetPartName(Part, Filer, Name);
}

void TMetaElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TTextorElement::Load(Loader, Knot);
  // Compile compiles at once, or defers the compile when the load happens inside an update
  // bracket.
  Compile();
}

int TMetaElement::ThemeElement() { return steSheet; }

}  // namespace corvina
