// SPDX-License-Identifier: MIT
// Name elements, their namespace items, and the inside values.
#include "model/name_element.h"

#include <QDir>
#include <QFileInfo>
#include <new>

#include "foundation/localization.h"
#include "foundation/version.h"
#include "model/scheme.h"

namespace corvina {

// --- TNameElementNamespaceItem ---

TNameElementNamespaceItem::TNameElementNamespaceItem(TNamespace *Space, TNameElement *Element)
    : TNamespaceOwnItem(Space, Element) {}

// The item's naming object is always the name element that built it, since the constructor hands
// Element to the base, so the static cast holds.
TNameElement *TNameElementNamespaceItem::Owner() const {
  return static_cast<TNameElement *>(Naming());
}

// The item lives in its element's own storage and is ended by FreeItem calling this destructor,
// never by delete; it leaves the namespace before its references are released.
TNameElementNamespaceItem::~TNameElementNamespaceItem() {
  Unregister();
  ReleaseReferences();
}

// Each query is answered by the owning element, so the item keeps no name or state of its own.
int TNameElementNamespaceItem::ImageIndex() { return Owner()->ImageIndex(); }
QString TNameElementNamespaceItem::Description() { return Owner()->Description(); }
bool TNameElementNamespaceItem::HasName() { return Owner()->HasName(); }
QString TNameElementNamespaceItem::Name() { return Owner()->Name(); }
uint8_t TNameElementNamespaceItem::KindFlags() { return Owner()->ItemKindFlags(); }
bool TNameElementNamespaceItem::InUniquenessCheck() { return Owner()->InUniquenessCheck(); }
void TNameElementNamespaceItem::CollectReferences(std::vector<TReference *> &List) {
  Owner()->CollectReferences(List);
}
uint8_t TNameElementNamespaceItem::Visibility() { return Owner()->Visibility(); }

// The base reacts first; the owner then drops its namespace and frees this item, so nothing may
// touch the item after this call.
void TNameElementNamespaceItem::NamespaceFreed() {
  TNamespaceOwnItem::NamespaceFreed();
  Owner()->NamespaceFreed();  // frees this item
}

// --- TNameElement ---

CORVINA_DEFINE_ABSTRACT_ELEMENT(TNameElement, TElement)

TNameElement::TNameElement(const TElementInit &Init) : TElement(Init) {}

// The element is marked as destroying before its item goes, so a later namespace refresh builds no
// new item.
TNameElement::~TNameElement() {
  BeginDestroy();
  FreeItem();
  m_namespace = nullptr;
}

// Setting the same value does nothing; otherwise the item is rebuilt, and clearing the flag only
// frees it.
void TNameElement::SetRegisterFlag(bool Value) {
  if (Value == m_register) return;
  m_register = Value;
  NamespaceChanged();
}

// A parent that is itself a namespace wins over any namespace further up.
TNamespace *TNameElement::FindNamespace() {
  if (auto *space = dynamic_cast<TNamespace *>(ParentElement())) return space;
  return FindOwnerNamespace(this);
}

// While destroying, the namespace becomes none, which frees the item; an unchanged namespace keeps
// the existing item.
void TNameElement::RefreshNamespace() {
  TNamespace *space = IsDestroying() ? nullptr : FindNamespace();
  if (space == m_namespace) return;
  m_namespace = space;
  NamespaceChanged();
}

// The old item is always freed first, so at most one item occupies m_itemPlace; a new one needs a
// namespace, the register flag and an element not being destroyed.
void TNameElement::NamespaceChanged() {
  FreeItem();
  if (!m_namespace || !m_register || IsDestroying()) return;
  m_item = new (m_itemPlace) TNameElementNamespaceItem(m_namespace, this);
  m_item->Register();
}

// m_item is cleared before the destructor runs, so a call back into FreeItem from that destructor
// finds nothing and frees nothing twice.
void TNameElement::FreeItem() {
  if (!m_item) return;
  TNameElementNamespaceItem *item = m_item;
  m_item = nullptr;
  item->~TNameElementNamespaceItem();
}

void TNameElement::NamespaceFreed() {
  m_namespace = nullptr;
  FreeItem();
}

// The base handles the request first; a destroying request then frees the item and forgets the
// namespace before the destructor runs.
intptr_t TNameElement::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  const intptr_t result = TElement::HandleMessage(Code, P1, P2);
  if (Code == rqDestroying) {
    FreeItem();
    m_namespace = nullptr;
  }
  return result;
}

void TNameElement::AncestryChanged() {
  TElement::AncestryChanged();
  RefreshNamespace();
}

// The namespace is told the item's key as it stands after the base has taken the change.
void TNameElement::IDChanged(int OldID) {
  TElement::IDChanged(OldID);
  if (m_item && m_namespace) {
    const QString key = m_item->Key();
    m_namespace->SendEvent(neKeyChanged, m_item, &key);
  }
}

void TNameElement::NameChanged() {
  if (m_item && m_namespace) m_namespace->SendEvent(neNameChanged, m_item);
}

// --- Inside values ---

CORVINA_DEFINE_ABSTRACT_ELEMENT(TInsideValueElement, TNameElement)
CORVINA_DEFINE_ELEMENT(TApplicationNameValueElement, TInsideValueElement)
CORVINA_DEFINE_ELEMENT(TApplicationVersionValueElement, TInsideValueElement)
CORVINA_DEFINE_ELEMENT(TSchemeSourcePathValueElement, TInsideValueElement)
CORVINA_DEFINE_ELEMENT(TSchemeSourceNameValueElement, TInsideValueElement)

int &TInsideValueElement::RootCharImage() {
  // Shared by every inside value; -1 until something sets it.
  static int index = -1;
  return index;
}

QString TInsideValueElement::Description() { return Localization().LoadString(HintId()); }

QString TApplicationNameValueElement::Value() {
  return Localization().LoadStringOr(4400, QString::fromUtf8(kProduct));
}

QString TApplicationVersionValueElement::Value() { return QString::fromUtf8(kVersion); }

// For "/data/s/plan.cor" this gives "/data/s/"; an unsaved scheme gives the temporary folder, with
// "/" appended when missing.
QString TSchemeSourcePathValueElement::Value() {
  const QString file = Scheme() ? Scheme()->FileName() : QString();
  QString folder = file.isEmpty() ? QDir::tempPath() : QFileInfo(file).absolutePath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString TSchemeSourceNameValueElement::Value() {
  const QString file = Scheme() ? Scheme()->FileName() : QString();
  // completeBaseName drops only the last suffix: "plan.v2.cor" gives "plan.v2".
  return file.isEmpty() ? QStringLiteral("Unsaved") : QFileInfo(file).completeBaseName();
}

// The scheme is built on the first call; the lambda runs once, adding the name and version values
// to its root.
TScheme &ApplicationScheme() {
  static TScheme scheme(&TNamespace::StaticClass());
  static const bool filled = [] {
    TElement::New<TApplicationNameValueElement>(&scheme, scheme.Root(), nullptr);
    TElement::New<TApplicationVersionValueElement>(&scheme, scheme.Root(), nullptr);
    return true;
  }();
  (void)filled;
  return scheme;
}

}  // namespace corvina
