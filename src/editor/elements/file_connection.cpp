// SPDX-License-Identifier: MIT
// File connections: the element, its name and file name parts, and the connection to the file.
#include "editor/elements/file_connection.h"

#include <QDir>
#include <QFileInfo>

#include "editor/elements/file_launcher.h"
#include "editor/elements/path_rules.h"
#include "editor/elements/root.h"
#include "foundation/localization.h"
#include "model/name_element.h"
#include "model/palette.h"
#include "model/scheme.h"
#include "model/scheme_descriptor.h"
#include "model/scheme_images.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TFileConnectionNameField, TTitledNameField)
CORVINA_DEFINE_ELEMENT(TFileConnectionFileNameField, TFileNameField)
CORVINA_DEFINE_ELEMENT(TConnectionToFile, TNamedNamespaceConnection)
CORVINA_DEFINE_ELEMENT(TElement_FileConnection, TNamedElement)

namespace {

// This is the resource id passed to LoadStringOr; the English text in GetHint is used when no
// string is found for it.
constexpr int kStrFileNameHint = 4326;

// Two file names name one file: the same absolute, cleaned path.
bool SameFile(const QString &A, const QString &B) {
  // Empty names never match, so two documents without a file name are not taken as one file.
  if (A.isEmpty() || B.isEmpty()) return false;
  // Relative names resolve against the current folder, and cleaning removes "." and "..", so
  // "x/../a.sch" and "a.sch" name the same file.
  return QDir::cleanPath(QFileInfo(A).absoluteFilePath()) ==
         QDir::cleanPath(QFileInfo(B).absoluteFilePath());
}

}  // namespace

// --- TFileConnectionNameField ---

TFileConnectionNameField::TFileConnectionNameField(const TElementInit &Init)
    : TTitledNameField(Init) {
  // The flag is added to the inherited ones; SuggestedName and CanSuggestName supply what the
  // autoname uses.
  SetFlags(Flags() | nfAutoname);
}

TFileConnectionNameField::~TFileConnectionNameField() { BeginDestroy(); }

TElement_FileConnection *TFileConnectionNameField::Connection() const {
  return dynamic_cast<TElement_FileConnection *>(Owner());
}

QString TFileConnectionNameField::SuggestedName() {
  TElement_FileConnection *owner = Connection();
  if (!owner || !owner->FileNameField()) return {};
  // completeBaseName drops the folder and only the last extension: "/docs/plan.v2.sch" gives
  // "plan.v2".
  return QFileInfo(owner->FileNameField()->Value()).completeBaseName();
}

bool TFileConnectionNameField::CanSuggestName() {
  TElement_FileConnection *owner = Connection();
  // This returns false in the same cases where SuggestedName would return an empty name.
  return owner && owner->FileNameField() && !owner->FileNameField()->Value().isEmpty();
}

int TFileConnectionNameField::ImageIndex() { return TInsideValueElement::RootCharImage(); }

// --- TFileConnectionFileNameField ---

TFileConnectionFileNameField::TFileConnectionFileNameField(const TElementInit &Init)
    : TFileNameField(Init) {}

// BeginDestroy runs first, so the IsDestroying check in Refresh stops a reconnect while the field
// is being freed.
TFileConnectionFileNameField::~TFileConnectionFileNameField() { BeginDestroy(); }

void TFileConnectionFileNameField::GetHint(QString &Text) {
  Text = Localization().LoadStringOr(kStrFileNameHint, QStringLiteral("External file name."));
}

void TFileConnectionFileNameField::Refresh() {
  TFileNameField::Refresh();
  if (IsDestroying()) return;
  // Every refresh of the file name makes the owner look the document up again, keeping the
  // connection in step with the value.
  if (auto *owner = dynamic_cast<TElement_FileConnection *>(Owner())) owner->Reconnect();
}

void TFileConnectionFileNameField::Choose() {
  const TFileLauncherHooks *hooks = &FileLauncherHooks().Hooks();
  // Without the filtered hook, the base class's dialog is used instead.
  if (!hooks->ChooseFileFiltered) return TFileNameField::Choose();
  // The dialog starts at the current file if it exists, otherwise at the folder of the scheme's
  // own file, otherwise with no start.
  const QString start = Exists(Value()) ? Value()
                        : Scheme()      ? FolderOfFile(Scheme()->FileName())
                                        : QString();
  const QString chosen = hooks->ChooseFileFiltered(start, FileConnectionFilter());
  // A cancelled dialog returns an empty name and leaves the value unchanged; a choice goes through
  // the undoable setter.
  if (!chosen.isEmpty()) SetValueUndoable(chosen);
}

QString FileConnectionFilter() {
  QStringList entries;
  for (const TSchemeDescriptor *kind : Descriptors())
    if (IsRootKind(kind->RootClass()))
      entries.append(QStringLiteral("%1 (*.%2)").arg(kind->Caption(), kind->Extension()));
  return entries.join(QStringLiteral(";;"));
}

// --- TConnectionToFile ---

TConnectionToFile::TConnectionToFile(const TElementInit &Init) : TNamedNamespaceConnection(Init) {
  // Only public names pass through this connection.
  SetPublicOnly(true);
}

TConnectionToFile::~TConnectionToFile() { BeginDestroy(); }

bool TConnectionToFile::Accepts(TNamespaceItem *Item) {
  if (!TNamedNamespaceConnection::Accepts(Item)) return false;
  TElement *element = Item->Element();
  TScheme *scheme = element ? element->Scheme() : nullptr;
  if (!scheme) return false;
  // Names from the document the connection is attached to are accepted without further checks.
  if (ConnectedNamespace() && scheme == ConnectedNamespace()->Scheme()) return true;
  // Otherwise the item's document must come from the same file as this element's document, and
  // conditions are refused by comparing the class name as a string.
  return Scheme() && SameFile(scheme->FileName(), Scheme()->FileName()) &&
         element->ClassType().ClassName() != QLatin1String("TElement_Condition");
}

TNamespaceItem *TConnectionToFile::NameItem() {
  auto *owner = dynamic_cast<TElement_FileConnection *>(Owner());
  // This is null when there is no owner of this class or it has no name field.
  return owner && owner->NameField() ? owner->NameField()->Item() : nullptr;
}

// --- TElement_FileConnection ---

TElement_FileConnection::TElement_FileConnection(const TElementInit &Init) : TNamedElement(Init) {
  SetVisibilityMode(0);
  RecreateNameField();  // of TFileConnectionNameField
  // Both parts are created with this element as owner; only the file name part is given a visual
  // parent, so it alone is shown inside the element.
  m_fileName = TElement::NewPart<TFileConnectionFileNameField>(this, nullptr);
  m_fileName->SetVisualParent(this);
  m_connection = TElement::NewPart<TConnectionToFile>(this, nullptr);
}

TElement_FileConnection::~TElement_FileConnection() { BeginDestroy(); }

const TElementClass *TElement_FileConnection::NameFieldClass() {
  return &TFileConnectionNameField::StaticClass();
}

void TElement_FileConnection::NameChanged() {
  TNamedElement::NameChanged();
  // Keeping the connection's name equal to the element's name means a rename changes the prefix
  // that the connected names carry.
  if (m_connection && NameField()) m_connection->SetConnectionName(NameField()->Text());
}

void TElement_FileConnection::GetPartName(TElement *Part, const TSchemeFiler *Filer,
                                          QString &Name) {
  // These strings are the names the filer stores the parts under, so changing them changes how the
  // parts are saved; every other part is left to the base class.
  if (Part && Part == m_fileName) {
    Name = QStringLiteral("FileName");
  } else if (Part && Part == m_connection) {
    Name = QStringLiteral("ConnectionToFile");
  } else {
    TNamedElement::GetPartName(Part, Filer, Name);
  }
}

void TElement_FileConnection::AncestryChanged() {
  TNamedElement::AncestryChanged();
  if (IsDestroying() || !m_connection) return;
  // Moving the element can change which namespace owns the connection and which document resolves
  // the file, so both are refreshed.
  m_connection->SetOwnerNamespace(FindOwnerNamespace(this));
  Reconnect();
}

intptr_t TElement_FileConnection::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  // Being freed: the covers go before the parts they name.
  if (Code == rqDestroying && m_connection && !IsDestroying()) {
    // Detaching happens only on the first rqDestroying, before the base class handles it and
    // before this element counts as destroying.
    m_connection->SetConnectedNamespace(nullptr);
    m_connection->SetOwnerNamespace(nullptr);
  }
  return TNamedElement::HandleMessage(Code, P1, P2);
}

void TElement_FileConnection::Reconnect() {
  if (!m_connection || !m_fileName || IsDestroying()) return;
  // The name is synced here as well, so the connection is correct even when Reconnect runs before
  // any rename.
  if (NameField()) m_connection->SetConnectionName(NameField()->Text());
  TNamespace *target = nullptr;
  const QString file = m_fileName->Value();
  // With no file name or no scheme, target stays null, which disconnects.
  if (!file.isEmpty() && Scheme()) {
    try {
      // The resolver may open the document; whatever it raises leaves us disconnected.
      if (TScheme *other = Scheme()->ResolveDocument(file))
        if (auto *owner = dynamic_cast<IGeneralElementsOwner *>(other->Root()))
          target = owner->GeneralElementsNamespace();
    } catch (...) {
      target = nullptr;
    }
  }
  // This is always called, so a failed lookup also drops an earlier connection.
  m_connection->SetConnectedNamespace(target);
}

void TElement_FileConnection::WriteTitle(TTitleWriter &Writer) {
  TNamedElement::WriteTitle(Writer);
  // The file name part is added after the base title.
  if (m_fileName) Writer.AddElement(m_fileName);
}

TElementPaletteItem *FileConnectionPaletteItem() {
  // The lambda runs once, on the first call, and the item it allocates is kept for the rest of the
  // program; NamingPalette is called before it is built.
  static TElementPaletteItem *item = [] {
    NamingPalette();
    return new TElementPaletteItem(
        FrameworkPalette().AdditionalOther, 100, &TElement_FileConnection::StaticClass(), 4324,
        4325, StripImage(SmallImages(), QStringLiteral("coStdRootsSmallImages"), 0), 0x42);
  }();
  return item;
}

}  // namespace corvina
