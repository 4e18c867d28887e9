// SPDX-License-Identifier: MIT
// The scheme document: a content scheme of one document kind, its log and its two sheets.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "shell/document.h"

namespace corvina {

class TKnot;
class TSchemeSaver;
class TLogRoot;
class TScheme;
class TSchemeDescriptor;
class TSheet;
class TSheetSettings;

// Files larger than this are refused before they are read (a document of 100,000 records
// is some tens of megabytes).
inline constexpr qint64 kDefaultMaxDocumentBytes = qint64(512) << 20;
// Sets the limit (0 or less: the default) and returns the one before; for tests.
qint64 SetMaxDocumentBytes(qint64 Bytes);
qint64 MaxDocumentBytes();

// Reads FileName as a document of Kind into Knot, refusing with an EError in the user's
// words whatever would give a half-read document: a missing or unreadable file, a folder or
// device, an empty or too large file, text whose top knot is not the kind's, and text that
// is damaged (malformed knot text). A document that reads is left to the loader, which
// reports what it does not understand in the log.
void ReadDocumentKnot(const QString &FileName, const TSchemeDescriptor &Kind, TKnot &Knot);

// The content scheme's undo history is the document's; its message list is the log root's.
// The log scheme is read-only. The sheets are made on the first activation (only when the
// document was given sheet settings: documents opened for file connections have none).
class TSchemeDocument : public TDocument {
 public:
  // Settings: the sheet settings of both sheets; not owned, may be null.
  TSchemeDocument(const TSchemeDescriptor &Kind, TSheetSettings *Settings);
  ~TSchemeDocument() override;

  const TSchemeDescriptor &Kind() const { return m_kind; }
  TScheme &ContentScheme() const { return *m_content; }
  TScheme &LogScheme() const { return *m_logScheme; }
  TLogRoot &LogRoot() const;
  // The sheets; null until the first activation.
  TSheet *MainSheet() const { return m_mainSheet.get(); }
  TSheet *LogSheet() const { return m_logSheet.get(); }
  // The sheets that edit the document (the main sheet once it exists).
  const std::vector<TSheet *> &EditableSheets() const { return m_editableSheets; }
  // The view state kept until the main sheet exists.
  TKnot &StoredViewState() const { return *m_viewState; }

  // Replaced operations.
  void InitNew() override;
  QString DefaultCaption() const override;
  void LoadViewState(TKnot &Knot) override;
  void LoadFromFile(const QString &Name) override;
  void SaveViewState(TKnot &Knot) override;
  void SaveToFile(const QString &Name) override;
  void ActiveChanging() override;

  // The document as its file would hold it, into the knot of Saver (fmDocument, options 0:
  // binary values are copied, not borrowed, so the tree may be written out on another thread
  // while editing goes on); the saver may defer records. The scheme keeps its file name, so
  // relative paths stay relative to the document's own folder. Nothing of the document
  // changes.
  void SaveSnapshot(TSchemeSaver &Saver) const;
  // Loads a snapshot written for the document FileName (empty for one never saved): paths
  // resolve against FileName's folder, the document takes FileName and stays modified.
  void LoadSnapshot(const QString &SnapshotFile, const QString &FileName);

 protected:
  void SetFileName(const QString &Name) override;

 private:
  void SchemeNotify(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void ApplyReadOnly();
  void CreateSheets();

  const TSchemeDescriptor &m_kind;
  TSheetSettings *m_settings;
  std::unique_ptr<TScheme> m_logScheme;
  std::unique_ptr<TScheme> m_content;
  std::unique_ptr<TKnot> m_viewState;
  // The sheets go before the schemes whose elements they show.
  std::unique_ptr<TSheet> m_logSheet;
  std::unique_ptr<TSheet> m_mainSheet;
  std::vector<TSheet *> m_editableSheets;
};

// The documents that file connections open by file name, kept for the whole process. Names
// compare exactly as this system compares them (letter case counts), after the path is made
// absolute and cleaned.
class TExternalDocuments {
 public:
  // The content scheme of the document of that file, opening it on first use as the kind
  // its extension names (the first registered kind for another extension). A name that failed to
  // open stays in the cache without a document (and answers null) until the next release; the error
  // passes on.
  static TScheme *Resolve(const QString &FileName);
  // Frees the documents nobody needs: entries without a document and documents whose scheme
  // no other scheme depends on.
  static void ReleaseUnused();
  // The cached names, for tests.
  static QStringList Names();
  static TSchemeDocument *Find(const QString &FileName);
  static void Clear();
};

}  // namespace corvina
