// SPDX-License-Identifier: MIT
// The file connection: a named element that makes another document's public names visible.
#pragma once

#include <QStringList>

#include "editor/elements/name_field.h"
#include "editor/elements/path_elements.h"
#include "model/namespace.h"

namespace corvina {

class TElement_FileConnection;

// The name of a file connection: offers "Autoname" (the connected file's name without
// folder and extension, while a file is set) and shows the root image.
class TFileConnectionNameField : public TTitledNameField {
  CORVINA_ELEMENT(TFileConnectionNameField)
 public:
  explicit TFileConnectionNameField(const TElementInit &Init);
  ~TFileConnectionNameField() override;

  QString SuggestedName() override;
  bool CanSuggestName() override;
  int ImageIndex() override;

 private:
  TElement_FileConnection *Connection() const;
};

// The connected file ("FileName"); the open dialog offers the document kinds whose roots can
// be connected to.
class TFileConnectionFileNameField : public TFileNameField {
  CORVINA_ELEMENT(TFileConnectionFileNameField)
 public:
  explicit TFileConnectionFileNameField(const TElementInit &Init);
  ~TFileConnectionFileNameField() override;

  void GetHint(QString &Text) override;
  void Refresh() override;
  void Choose() override;
};

// The connection of a file connection element: public names only, and only names whose
// elements lie in the connected document itself (or, except conditions, in a document
// loaded from the same file as this one). References through it count on the element's name.
class TConnectionToFile : public TNamedNamespaceConnection {
  CORVINA_ELEMENT(TConnectionToFile)
 public:
  explicit TConnectionToFile(const TElementInit &Init);
  ~TConnectionToFile() override;

  bool Accepts(TNamespaceItem *Item) override;
  TNamespaceItem *NameItem() override;
};

// A named element that connects its owner's namespace (the nearest ancestor owning one) to
// the namespace of another document's root, found through the scheme's document resolver
// whenever the file name changes or the element is attached. The connection's name follows
// the element's name, so the names arrive as "Name.Item".
class TElement_FileConnection : public TNamedElement {
  CORVINA_ELEMENT(TElement_FileConnection)
 public:
  explicit TElement_FileConnection(const TElementInit &Init);
  ~TElement_FileConnection() override;

  TFileConnectionFileNameField *FileNameField() const { return m_fileName; }
  TConnectionToFile *Connection() const { return m_connection; }
  // Asks the scheme's document resolver for the file's document and connects to its root's
  // namespace; disconnects when there is no file, no resolver, no suitable root, or the
  // resolver fails.
  void Reconnect();

  uint8_t VisibilityMode() override { return 0; }
  const TElementClass *NameFieldClass() override;
  void NameChanged() override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void AncestryChanged() override;
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  void WriteTitle(TTitleWriter &Writer) override;

 private:
  TFileConnectionFileNameField *m_fileName = nullptr;
  TConnectionToFile *m_connection = nullptr;
};

// The open dialog's filter for connected files: one entry per registered document kind whose
// root can be connected to ("Caption (*.ext)"), joined by ";;".
QString FileConnectionFilter();

// The palette item (4324 under Additional / Other); registers it on first use. No class
// group holds the kind, so no document admits it yet.
TElementPaletteItem *FileConnectionPaletteItem();

}  // namespace corvina
