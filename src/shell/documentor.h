// SPDX-License-Identifier: MIT
// The documentor: owns the open documents and carries out the file commands.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "shell/command_line.h"
#include "shell/documentor_interface.h"
#include "shell/open_save_dialog.h"
#include "shell/recent_files.h"

namespace corvina {

class TDocument;
class TKnot;
class TSchemeDescriptor;
class TSheetSettings;

using TDocumentorOptions = unsigned;
inline constexpr TDocumentorOptions doViewer = 1;
inline constexpr TDocumentorOptions doUndoAfterSave = 2;
inline constexpr TDocumentorOptions doModifyFormCaption = 4;
inline constexpr TDocumentorOptions doModifyAppTitle = 8;
inline constexpr TDocumentorOptions doOpenFilesFromCommandLine = 16;
inline constexpr TDocumentorOptions doSingleDoc = 32;
inline constexpr TDocumentorOptions doAutoCreateDoc = 64;
inline constexpr TDocumentorOptions doBackupFiles = 128;

// The questions the documentor asks, and their answers (Yes saves or goes ahead).
enum class TDocumentorQuestion { SaveChanges, SaveOverChangedFile };
enum class TQuestionAnswer { Yes, No, Cancel };

// What a new or opened document is made for: its document kind.
using TCreationData = const TSchemeDescriptor *;

// Every command catches what goes wrong inside it, shows it through the application's error
// display (shell/app_errors.h) and answers false, so that no error reaches Qt's event loop
// and a failed command leaves the documents as they were: a failed save keeps the document
// open, modified and named as before; a failed open keeps the previous document.
class TDocumentor : public TDocumentorInterface {
 public:
  explicit TDocumentor(QObject *Owner = nullptr);
  // Frees all documents without asking.
  ~TDocumentor() override;

  // Components the documentor uses; not owned, forgotten when they go.
  TOpenSaveDialog *OpenSaveDialog() const { return m_dialog; }
  void SetOpenSaveDialog(TOpenSaveDialog *Value) { m_dialog = Value; }
  TRecentFiles *RecentFiles() const { return m_recentFiles; }
  void SetRecentFiles(TRecentFiles *Value) { m_recentFiles = Value; }
  TCommandLine *CommandLine() const { return m_commandLine; }
  void SetCommandLine(TCommandLine *Value) { m_commandLine = Value; }
  TDocumentorOptions Options() const { return m_options; }
  void SetOptions(TDocumentorOptions Value) { m_options = Value; }
  // The settings of the sheets of documents made without OnCreateDocument; not owned.
  void SetSheetSettings(TSheetSettings *Value) { m_sheetSettings = Value; }

  // Events. Without OnCreationDataFromFileName the kind is the registered one whose
  // extension the file has (letter case ignored); without OnCreateDocument a scheme document
  // of the kind (the first registered kind for none) is made.
  std::function<std::unique_ptr<TDocument>(TDocumentor &, TCreationData Data)> OnCreateDocument;
  std::function<void(TDocumentor &, const QString &FileName, TCreationData &Data)>
      OnCreationDataFromFileName;
  std::function<void(TDocumentor &, bool AutoCreate, TCreationData &Data, bool &Cancel)>
      OnNewDialog;
  std::function<void(TDocumentor &, QStringList &FileNames, bool &Handled)> OnOpenDialog;
  std::function<void(TDocumentor &, TDocument &Document, QString &FileName, bool &Cancel,
                     bool &Handled)>
      OnSaveAsDialog;
  std::function<void(TDocumentor &)> OnDocumentListChange, OnModifiedChange, OnSwitch,
      OnTitleChange, OnUpdateAppActions, OnUpdateUndoRedoActions;
  // The seam of the questions; without it a message box asks.
  std::function<TQuestionAnswer(TDocumentorQuestion Question, const QString &Text)> OnQuestion;
  // What autosave needs to hear: the current document was edited (an operation done,
  // undone or redone, or the modified flag changed), saved, or is closing (saved or
  // deliberately discarded: the documentor asked first, or nothing was modified).
  std::function<void(TDocument &)> OnDocumentEdited, OnDocumentSaved, OnDocumentClosing;
  // Runs in Start after the command line's files; offers documents left by a run that did
  // not end cleanly.
  std::function<void(TDocumentor &)> OnStartRecovery;
  // The size of the view documents are shown in, told to a document before it becomes the
  // current one.
  std::function<QSize()> OnViewSizeHint;

  // TDocumentorInterface.
  TItfObject &Notifier() override { return m_notifier; }
  bool OpenWithDialog() override;
  bool CloseCurrent() override;
  bool CloseAll() override;
  void NewDocument(bool AutoCreate) override { New(AutoCreate, nullptr); }
  bool Save() override;
  bool SaveAs() override;
  bool SaveAll() override;
  TDocumentorViewerState ViewerState() const override;
  TDocumentorEditorState EditorState() const override;

  bool New(bool AutoCreate, TCreationData Data);
  bool Open(const QString &FileName);
  // Opens a document given ready-made: a recovered copy. With doSingleDoc the current one
  // is asked about and closed first. Takes ownership; false when the user kept the current.
  bool AddOpened(std::unique_ptr<TDocument> Document);
  bool OpenFromCommandLine();
  // Dropped files pass the same checks as opened ones; only local files are taken, and
  // with doSingleDoc only the first that opens.
  bool OpenDroppedFiles(const QList<QUrl> &Urls);
  void Start();
  bool QueryCloseCurrent();
  QString Title() const;
  void SetCurrent(TDocument *Document);

  TDocument *Current() const { return m_current; }
  int DocumentCount() const { return int(m_documents.size()); }
  TDocument *Document(int Index) const { return m_documents.at(size_t(Index)).get(); }
  // The kind a file name asks for, or null (OnCreationDataFromFileName or the extension).
  TCreationData CreationDataFromFileName(const QString &FileName);
  // A document made for Data (OnCreateDocument or a scheme document).
  std::unique_ptr<TDocument> CreateDocument(TCreationData Data);

 private:
  bool Guarded(const std::function<bool()> &Command);
  bool SaveDocument(TDocument &Document);
  bool SaveDocumentAs(TDocument &Document);
  bool OpenFile(const QString &FileName);
  void AddDocument(std::unique_ptr<TDocument> Document);
  void CloseDocument(TDocument *Document);
  void AfterSave(TDocument &Document);
  void DocumentTitleChanged(TDocument &Document);
  void UndoNotify(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void Listen(TDocument *Document, bool On);
  void RefreshTitle();
  void Notify(int Code);
  TQuestionAnswer Ask(TDocumentorQuestion Question, const QString &Text);
  void WriteViewState(TDocument &Document, TKnot *Entry);

  TItfObject m_notifier;
  QPointer<TOpenSaveDialog> m_dialog;
  QPointer<TRecentFiles> m_recentFiles;
  QPointer<TCommandLine> m_commandLine;
  TSheetSettings *m_sheetSettings = nullptr;
  TDocumentorOptions m_options = doModifyFormCaption;
  std::vector<std::unique_ptr<TDocument>> m_documents;
  TDocument *m_current = nullptr;
};

}  // namespace corvina
