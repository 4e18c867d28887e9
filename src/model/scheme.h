// SPDX-License-Identifier: MIT
// The scheme: a document's element tree with identifiers, checks, messages, undo and file name.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/itf_object.h"
#include "foundation/text_encoding.h"
#include "model/element_index.h"

class QIODevice;

namespace corvina {

class TElement;
class TElementClass;
class TElementMessages;
class TKnot;
class TSchemeSaver;
class TUndoRedo;

// A document: one root element and, through it, every element, plus the bookkeeping the
// elements need from their document. The scheme owns its root (and so the whole tree) and
// its undo history; the shared message list belongs to the owning document.
class TScheme : public TItfObject {
 public:
  // Notification kinds (the first value of Notify; the others are 0).
  static constexpr int snFileNameChanged = 1;
  static constexpr int snReadOnlyChanged = 3;

  // Read-only levels.
  static constexpr int roEditable = 0;
  static constexpr int roReadOnly = 1;
  static constexpr int roNotSaved = 2;  // read-only and never to be saved

  // Returns the scheme of another open document given its file name, or null.
  using TDocumentResolver = std::function<TScheme *(const QString &FileName)>;

  // Creates the root element (with no parent) when RootClass is given.
  explicit TScheme(const TElementClass *RootClass = nullptr, const QString &RootKnotName = {});
  ~TScheme() override;

  // Identifiers. One counter serves the whole process; the first identifier is 1.
  // Appends Element to the element list and returns a new identifier.
  int RegisterElement(TElement *Element);
  void UnregisterElement(TElement *Element);
  // None for 0 and for identifiers no element of this scheme has. When elements share an
  // identifier, the one registered first.
  TElement *FindElementByID(int ID) const;
  int ElementCount() const { return m_index.Count(); }
  // Raises the process-wide counter to ID when ID is larger, so later identifiers stay unique.
  static void RaiseIDCounter(int ID);
  // The last identifier handed out (0 before the first).
  static int LastID();

  // The check bracket: checks requested inside it wait in the queue and run once each when
  // the outermost EndUpdate closes it.
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return m_updateCount > 0; }
  void QueueCheck(TElement *Element);

  // The shared message list (the log); not owned.
  TElementMessages *Messages() const { return m_messages; }
  void SetMessages(TElementMessages *Messages) { m_messages = Messages; }
  // A session on the shared list: the outermost begin clears it.
  void BeginMessages();
  void EndMessages();

  TElement *Root() const { return m_root; }
  const TElementClass *RootClass() const { return m_rootClass; }
  const QString &RootKnotName() const { return m_rootKnotName; }

  const QString &FileName() const { return m_fileName; }
  void SetFileName(const QString &Name);
  int ReadOnly() const { return m_readOnly; }
  void SetReadOnly(int Level);

  // Folders against which relative paths are resolved, searched from the last to the first.
  QStringList &BaseFolders() { return m_baseFolders; }
  const QStringList &BaseFolders() const { return m_baseFolders; }

  // The undo history, owned by the scheme; may be none.
  TUndoRedo *UndoRedo() const { return m_undoRedo.get(); }
  void SetUndoRedo(std::unique_ptr<TUndoRedo> History);
  // Opens a group in the undo history when there is one (a nested call opens nothing);
  // MessageBracket runs every do, undo and redo of the group inside BeginMessages/EndMessages.
  // Subject: an element whose sheet holds a bulk update while the group runs (a command over
  // a selection of its children), so that its text lays out once; none: no such bracket.
  void BeginUndoGroup(bool MessageBracket, const QString &Caption, TElement *Subject = nullptr);
  void EndUndoGroup();

  void SetDocumentResolver(TDocumentResolver Resolver) { m_resolver = std::move(Resolver); }
  TScheme *ResolveDocument(const QString &FileName) const;

  // Other open documents whose namespace connections point into this one.
  void AddDependent(TScheme *Scheme);
  void RemoveDependent(TScheme *Scheme);
  const std::vector<TScheme *> &Dependents() const { return m_dependents; }

  // Loading and saving (defined with the loader and the saver).
  // Sets the file name first, then loads the file into the root element (mode 0).
  void LoadFromFile(const QString &FileName);
  // Writes the document safely over FileName; with Copy the scheme keeps its file name.
  void SaveToFile(const QString &FileName, bool Copy = false);
  // Loads Element from Knot with a loader of this scheme (options 0, the shared messages).
  void LoadFromKnot(TElement *Element, uint8_t Mode, TKnot &Knot);
  // Names Knot with the root knot name, writes the header and saves Element into it.
  void SaveToKnot(TElement *Element, uint8_t Mode, uint8_t Options, TKnot &Knot);
  // The same into the saver's knot, with a saver of the caller's (one that defers records).
  void SaveToKnot(TElement *Element, TSchemeSaver &Saver);
  // The document's file text: the root saved as SaveToKnot does with kDocumentSaveOptions,
  // written as it is made (elements may defer their knots to the writer). SaveToStream
  // raises EError when the device takes less than all of it.
  QByteArray SaveToBytes(TTextEncoding Encoding);
  void SaveToStream(QIODevice &Stream, TTextEncoding Encoding);

 private:
  void RunCheckQueue();
  void DropFromQueue(TElement *Element);

  static std::atomic<int> s_idCounter;

  std::vector<TScheme *> m_dependents;
  QString m_fileName;
  // The element list, as an index by identifier; each element remembers its registration
  // order, which decides between elements that share an identifier.
  TElementIndex m_index;
  uint64_t m_nextRegistration = 1;
  // Elements waiting for their check, in queue order; entries of elements that left the
  // scheme meanwhile are null.
  std::vector<TElement *> m_checkQueue;
  bool m_runningQueue = false;
  TElementMessages *m_messages = nullptr;
  TElement *m_root = nullptr;
  const TElementClass *m_rootClass;
  QString m_rootKnotName;
  int m_readOnly = roEditable;
  QStringList m_baseFolders;
  std::unique_ptr<TUndoRedo> m_undoRedo;
  int m_updateCount = 0;
  TDocumentResolver m_resolver;

  friend class TElement;
  void ChangeID(TElement *Element, int NewID);
};

}  // namespace corvina
