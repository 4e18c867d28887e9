// SPDX-License-Identifier: MIT
// The documentor's file commands, the question before changes are lost, titles and states.
#include "shell/documentor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "foundation/error.h"
#include "foundation/heap_policy.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "foundation/safe_replace.h"
#include "foundation/undo_redo.h"
#include "model/busy_cursor.h"
#include "model/scheme_descriptor.h"
#include "shell/app_errors.h"
#include "shell/command_line.h"
#include "shell/document.h"
#include "shell/document_texts.h"
#include "shell/file_filters.h"
#include "shell/open_save_dialog.h"
#include "shell/recent_files.h"
#include "shell/scheme_document.h"
#include "widgets/information_box.h"

namespace corvina {

namespace {

// String ids of the shared texts this file loads; every lookup passes its own English default with
// it.
constexpr int kStrSave = 2025;
constexpr int kStrDoNotSave = 2026;
constexpr int kStrWarning = 2029;
constexpr int kStrSaveChanges = 2070;
constexpr int kStrAppTitle = 4400;

QString AppTitle() { return Localization().LoadStringOr(kStrAppTitle, QStringLiteral("Corvina")); }

// The absolute and cleaned name, so the same file written two ways compares equal. For example,
// "docs/../a.cvn" with /home/u as the working folder gives "/home/u/a.cvn". Links are not
// resolved.
QString AbsoluteName(const QString &FileName) {
  return QDir::cleanPath(QFileInfo(FileName).absoluteFilePath());
}

// The message box of a question, as the user sees it.
TQuestionAnswer AskInBox(TDocumentorQuestion Question, const QString &Text) {
  // Without a QApplication no box can be shown. Cancel then means "do not go ahead" for both kinds
  // of question: the document is kept, and a changed file is not saved over.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return TQuestionAnswer::Cancel;
  QMessageBox box(QMessageBox::Warning,
                  Localization().LoadStringOr(kStrWarning, QStringLiteral("Warning")),
                  InformationText(Text), QMessageBox::NoButton, DialogOwner());
  // This question has three answers, so it gets its own buttons. Save is the default, so Enter
  // saves. Closing the box by any other way counts as Cancel.
  if (Question == TDocumentorQuestion::SaveChanges) {
    box.setWindowTitle(AppTitle());
    QPushButton *save = box.addButton(Localization().LoadStringOr(kStrSave, QStringLiteral("Save")),
                                      QMessageBox::YesRole);
    QPushButton *discard =
        box.addButton(Localization().LoadStringOr(kStrDoNotSave, QStringLiteral("Do not Save")),
                      QMessageBox::NoRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save) return TQuestionAnswer::Yes;
    if (box.clickedButton() == discard) return TQuestionAnswer::No;
    return TQuestionAnswer::Cancel;
  }
  // The question about saving over a file changed on disk defaults to No, so Enter does not
  // overwrite another program's changes; any result other than Yes counts as No.
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? TQuestionAnswer::Yes : TQuestionAnswer::No;
}

}  // namespace

TDocumentor::TDocumentor(QObject *Owner) : TDocumentorInterface(Owner) {}

TDocumentor::~TDocumentor() {
  // Listening stops while the current document still lives, because the history it listens to is
  // owned by that document.
  Listen(m_current, false);
  m_current = nullptr;
  // The last first, as closing would.
  while (!m_documents.empty()) m_documents.pop_back();
  TExternalDocuments::ReleaseUnused();
}

// The result starts out false, so a command that does not return leaves the answer false.
bool TDocumentor::Guarded(const std::function<bool()> &Command) {
  bool result = false;
  RunGuarded([&] { result = Command(); });
  return result;
}

TQuestionAnswer TDocumentor::Ask(TDocumentorQuestion Question, const QString &Text) {
  // A connected OnQuestion answers in place of the message box.
  return OnQuestion ? OnQuestion(Question, Text) : AskInBox(Question, Text);
}

void TDocumentor::Notify(int Code) {
  // The notifier hears every code first; codes with no event of their own reach only the notifier.
  m_notifier.Notify(Code);
  const std::function<void(TDocumentor &)> *event = nullptr;
  switch (Code) {
    case dnListChanged:
      event = &OnDocumentListChange;
      break;
    case dnSwitched:
      event = &OnSwitch;
      break;
    case dnTitleChanged:
      event = &OnTitleChange;
      break;
    case dnUpdateAppActions:
      event = &OnUpdateAppActions;
      break;
    case dnUpdateUndoRedoActions:
      event = &OnUpdateUndoRedoActions;
      break;
    default:
      break;
  }
  if (event && *event) (*event)(*this);
}

// --- Titles and states ---

QString TDocumentor::Title() const {
  if (!m_current) return AppTitle();
  // For example "notes - Corvina", where the caption comes from the file name, or "Untitled" for a
  // new document.
  return QStringLiteral("%1 - %2").arg(m_current->Caption(), AppTitle());
}

void TDocumentor::RefreshTitle() {
  const QString title = Title();
  if (m_options & doModifyFormCaption)
    if (auto *window = qobject_cast<QWidget *>(parent())) window->setWindowTitle(title);
  if (m_options & doModifyAppTitle) QGuiApplication::setApplicationDisplayName(title);
}

TDocumentorViewerState TDocumentor::ViewerState() const {
  TDocumentorViewerState state;
  // A document that has never been saved counts as current but has no file name.
  state.HasFileName = m_current && !m_current->FileName().isEmpty();
  state.HasCurrent = m_current != nullptr;
  state.HasDocuments = !m_documents.empty();
  return state;
}

TDocumentorEditorState TDocumentor::EditorState() const {
  TDocumentorEditorState state;
  state.CanSave = state.CanSaveAs = m_current != nullptr;
  for (const auto &document : m_documents)
    if (document->FileName().isEmpty() || document->Modified()) state.CanSaveAll = true;
  return state;
}

// --- Kinds and creation ---

TCreationData TDocumentor::CreationDataFromFileName(const QString &FileName) {
  TCreationData data = nullptr;
  // A connected hook decides alone; if it leaves the data null, the file is not a document.
  if (OnCreationDataFromFileName) {
    OnCreationDataFromFileName(*this, FileName, data);
    return data;
  }
  const QString suffix = QFileInfo(FileName).suffix();
  // The suffix is the part after the last dot and is compared without case, so "a.tar.CVN" matches
  // a kind with the extension "cvn". A name without a dot matches no kind.
  for (const TSchemeDescriptor *kind : Descriptors())
    if (!suffix.isEmpty() && kind->Extension().compare(suffix, Qt::CaseInsensitive) == 0)
      return kind;
  return nullptr;
}

std::unique_ptr<TDocument> TDocumentor::CreateDocument(TCreationData Data) {
  if (OnCreateDocument) return OnCreateDocument(*this, Data);
  // Null data picks the first registered kind; with no kind registered at all, creating a document
  // raises.
  const TSchemeDescriptor *kind = Data ? Data : FirstDescriptor();
  if (!kind) throw EError(QStringLiteral("No document kind is registered"));
  return std::make_unique<TSchemeDocument>(*kind, m_sheetSettings);
}

// --- The question ---

bool TDocumentor::QueryCloseCurrent() {
  if (!m_current) return true;
  // A document that refuses to close is never asked about saving.
  if (!m_current->CanClose()) return false;
  if (!m_current->Modified()) return true;
  const QString text = TLocalization::Substitute(
      Localization().LoadStringOr(kStrSaveChanges, QStringLiteral("Save changes in \"%1\"?")),
      {m_current->Caption()});
  switch (Ask(TDocumentorQuestion::SaveChanges, text)) {
    case TQuestionAnswer::Cancel:
      return false;
    case TQuestionAnswer::No:
      return true;
    case TQuestionAnswer::Yes:
      break;
  }
  // A cancelled save-as dialog or a failed save keeps the document.
  Guarded([this] { return SaveDocument(*m_current); });
  // The answer is read from the modified flag rather than from SaveDocument's result, so a
  // cancelled or failed save still keeps the document open.
  return !m_current->Modified();
}

// --- New and open ---

bool TDocumentor::New(bool AutoCreate, TCreationData Data) {
  // The hook may cancel before the current document is asked about. In single-document mode the
  // question comes before anything is created.
  return Guarded([&] {
    bool cancel = false;
    if (OnNewDialog) OnNewDialog(*this, AutoCreate, Data, cancel);
    if (cancel) return false;
    if ((m_options & doSingleDoc) && !QueryCloseCurrent()) return false;
    std::unique_ptr<TDocument> document = CreateDocument(Data);
    // Content is set up before Opened, and Opened runs before the document joins the list and
    // becomes current.
    document->InitNew();
    document->Opened();
    AddDocument(std::move(document));
    return true;
  });
}

bool TDocumentor::Open(const QString &FileName) {
  return Guarded([&] {
    if ((m_options & doSingleDoc) && !QueryCloseCurrent()) return false;
    return OpenFile(FileName);
  });
}

bool TDocumentor::OpenFile(const QString &FileName) {
  // Every step that can raise is inside the try block, so a file that cannot be read leaves no
  // trace, and the open documents stay as they were.
  const QString name = AbsoluteName(FileName);
  std::unique_ptr<TDocument> document;
  try {
    const TCreationData data = CreationDataFromFileName(name);
    if (!data) throw EError(OpenFailureText(name, ofNotADocument));
    document = CreateDocument(data);
    document->OpenFromFile(name);
    document->Opened();
    if (m_recentFiles) {
      // A file found in the recent list gets back the view state that was written there when it
      // was closed.
      if (TKnot *entry = m_recentFiles->GetFileKnot(name)) {
        document->LoadViewState(*entry);
        // An open file is not in its own recent list.
        m_recentFiles->RemoveFile(name);
      }
    }
  } catch (const std::exception &error) {
    // Nothing of the failed document is left; the documents open before stay as they were.
    document.reset();
    ShowApplicationError(error);
    return false;
  }
  AddDocument(std::move(document));
  return true;
}

bool TDocumentor::AddOpened(std::unique_ptr<TDocument> Document) {
  return Guarded([&] {
    if ((m_options & doSingleDoc) && !QueryCloseCurrent()) return false;
    AddDocument(std::move(Document));
    return true;
  });
}

// The hook may supply the names itself. In single-document mode the dialog starts with an empty
// name and returns at most one file.
bool TDocumentor::OpenWithDialog() {
  return Guarded([&] {
    QStringList names;
    bool handled = false;
    if (OnOpenDialog) OnOpenDialog(*this, names, handled);
    if (!handled && m_dialog) {
      if (m_options & doSingleDoc) {
        m_dialog->FileName.clear();
        if (!m_dialog->ExecuteOpen()) return false;
        names = {m_dialog->FileName};
      } else {
        if (!m_dialog->ExecuteOpenMulti()) return false;
        names = m_dialog->Files();
      }
    }
    bool opened = false;
    // Open comes first in the expression so that it runs for every name even after one has opened;
    // each call asks in single-document mode.
    for (const QString &name : names) opened = Open(name) || opened;
    return opened;
  });
}

bool TDocumentor::OpenFromCommandLine() {
  return Guarded([&] {
    if (!m_commandLine) return false;
    QStringList names;
    QString item;
    // In single-document mode at most one file is taken per filter, because the break leaves only
    // the inner loop.
    const bool single = m_options & doSingleDoc;
    if (m_dialog) {
      const TFileFilters &filters = m_dialog->FileFilters();
      for (int i = 0; i < filters.Count(); ++i) {
        const TFileFilter &filter = filters.GetItem(i);
        if (!filter.UseForOpen) continue;
        while (m_commandLine->ExtractByMask(QStringLiteral("*.") + filter.FileExt, item)) {
          names << AbsoluteName(item);
          if (single) break;
        }
      }
      // After the filters' masks, one argument that is still left is reported as a file of an
      // unknown type.
      if (m_commandLine->ExtractByMask(QStringLiteral("*.*"), item))
        ShowApplicationError(EError(QStringLiteral("Unknown type of file: %1").arg(item)));
    } else {
      while (m_commandLine->ExtractByMask(QStringLiteral("*.*"), item)) {
        names << AbsoluteName(item);
        if (single) break;
      }
    }
    bool opened = false;
    for (const QString &name : names) {
      // A file that is open already (its recovered copy, taken at the start before the
      // command line) is not opened again: that would ask to throw the recovered changes
      // away for the file as it was before the crash.
      const bool open = std::any_of(m_documents.begin(), m_documents.end(), [&](const auto &D) {
        return !D->FileName().isEmpty() && AbsoluteName(D->FileName()) == name;
      });
      // A file that is already open counts as opened without calling Open.
      opened = (open || Open(name)) || opened;
    }
    return opened;
  });
}

bool TDocumentor::OpenDroppedFiles(const QList<QUrl> &Urls) {
  return Guarded([&] {
    for (const QUrl &url : Urls) {
      if (!url.isLocalFile()) {
        ShowApplicationError(EError(OpenFailureText(url.toDisplayString(), ofNotLocal)));
        continue;
      }
      const QString name = AbsoluteName(url.toLocalFile());
      const QFileInfo info(name);
      // Checked before the current document is asked about: a dropped picture or folder
      // must not cost the user a question, let alone the document.
      if (info.exists() && !info.isFile()) {
        ShowApplicationError(EError(OpenFailureText(name, ofNotRegular)));
        continue;
      }
      if (!CreationDataFromFileName(name)) {
        ShowApplicationError(EError(OpenFailureText(name, ofNotADocument)));
        continue;
      }
      if (Open(name) && (m_options & doSingleDoc)) return true;
    }
    return false;
  });
}

// Recovery runs before the command line so that recovered copies are already in the list and are
// skipped there. A new document is created only when nothing was opened.
void TDocumentor::Start() {
  RunGuarded([&] {
    RefreshTitle();
    if (OnStartRecovery) OnStartRecovery(*this);
    if (m_options & doOpenFilesFromCommandLine) OpenFromCommandLine();
    if ((m_options & doAutoCreateDoc) && m_documents.empty()) New(true, nullptr);
  });
}

// --- Saving ---

bool TDocumentor::Save() {
  // Without a current document there is nothing to save, and the result is false.
  return Guarded([&] { return m_current && SaveDocument(*m_current); });
}

bool TDocumentor::SaveAs() {
  return Guarded([&] { return m_current && SaveDocumentAs(*m_current); });
}

bool TDocumentor::SaveAll() {
  return Guarded([&] {
    for (size_t i = 0; i < m_documents.size(); ++i) {
      TDocument *document = m_documents[i].get();
      // Each document is made current in turn, so a save-as dialog or a question refers to the
      // document the user sees. The loop stops at the first one still modified, because that save
      // was cancelled or failed, and that document stays current.
      SetCurrent(document);
      if (document->Modified()) SaveDocument(*document);
      if (document->Modified()) return false;
    }
    return true;
  });
}

bool TDocumentor::SaveDocument(TDocument &Document) {
  // A document that has never been saved needs a name, so it goes through save-as.
  if (Document.FileName().isEmpty()) return SaveDocumentAs(Document);
  if (Document.ChangedOnDisk()) {
    const QString text =
        TLocalization::Substitute(DocumentText(kStrChangedOnDisk), {Document.FileName()});
    if (Ask(TDocumentorQuestion::SaveOverChangedFile, text) != TQuestionAnswer::Yes) return false;
  }
  // Only safe-replace errors are reported here, with their system number; any other exception
  // passes on to the guard of the command.
  try {
    Document.Save(m_options & doBackupFiles);
  } catch (const ESafeReplaceError &error) {
    ShowApplicationError(EError(SaveFailureText(Document.FileName(), error.SystemError())));
    return false;
  }
  // When the file has an entry in the recent list, that entry is refreshed with the current view
  // state.
  if (m_recentFiles)
    if (TKnot *entry = m_recentFiles->GetFileKnot(Document.FileName()))
      WriteViewState(Document, entry);
  return true;
}

bool TDocumentor::SaveDocumentAs(TDocument &Document) {
  QString name = Document.FileName();
  bool cancel = false;
  bool handled = false;
  // The hook may change the name, cancel, or set handled to skip the dialog.
  if (OnSaveAsDialog) OnSaveAsDialog(*this, Document, name, cancel, handled);
  if (!handled && m_dialog) {
    // The dialog starts with the caption for an untitled document, or with the name without folder
    // and final extension, so "a.b.cvn" gives "a.b".
    m_dialog->FileName = Document.FileName().isEmpty()
                             ? Document.Caption()
                             : QFileInfo(Document.FileName()).completeBaseName();
    if (!m_dialog->ExecuteSave()) return false;
    name = m_dialog->FileName;
  }
  if (cancel || name.isEmpty()) return false;
  name = AbsoluteName(name);
  const QString oldName = Document.FileName();
  try {
    Document.SaveAs(name);
  } catch (const ESafeReplaceError &error) {
    ShowApplicationError(EError(SaveFailureText(name, error.SystemError())));
    return false;
  }
  // After a rename, the old file goes into the recent list with the present view state, so opening
  // it again restores that view.
  if (m_recentFiles && !oldName.isEmpty() && oldName != name)
    WriteViewState(Document, m_recentFiles->AddFile(oldName));
  return true;
}

void TDocumentor::WriteViewState(TDocument &Document, TKnot *Entry) {
  if (Entry) Document.SaveViewState(*Entry);
}

void TDocumentor::AfterSave(TDocument &Document) {
  // This runs through the document's save hook. Without doUndoAfterSave, every successful save
  // clears the history.
  if (!(m_options & doUndoAfterSave)) Document.UndoRedo().Clear();
  Notify(dnUpdateAppActions);
  if (OnDocumentSaved) OnDocumentSaved(Document);
}

void TDocumentor::DocumentTitleChanged(TDocument &Document) {
  // Title changes of documents that are not current do not change the window title.
  if (&Document != m_current) return;
  RefreshTitle();
  Notify(dnTitleChanged);
}

// --- The list ---

void TDocumentor::AddDocument(std::unique_ptr<TDocument> Document) {
  // The callers have already asked about the current document; only then does the new one replace
  // it.
  if ((m_options & doSingleDoc) && m_current) CloseDocument(m_current);
  TDocument *document = Document.get();
  m_documents.push_back(std::move(Document));
  // The hooks are connected before SetCurrent, so a save or title change during activation already
  // reaches the documentor.
  document->OnAfterSave = [this](TDocument &d) { AfterSave(d); };
  document->OnTitleChanged = [this](TDocument &d) { DocumentTitleChanged(d); };
  TExternalDocuments::ReleaseUnused();
  Notify(dnListChanged);
  Notify(dnUpdateAppActions);
  SetCurrent(document);
}

bool TDocumentor::CloseCurrent() {
  return Guarded([&] {
    if (!m_current || !QueryCloseCurrent()) return false;
    CloseDocument(m_current);
    return true;
  });
}

bool TDocumentor::CloseAll() {
  return Guarded([&] {
    while (m_current) {
      if (!QueryCloseCurrent()) return false;
      CloseDocument(m_current);
    }
    return true;
  });
}

void TDocumentor::CloseDocument(TDocument *Document) {
  auto it = std::find_if(m_documents.begin(), m_documents.end(),
                         [Document](const auto &d) { return d.get() == Document; });
  if (it == m_documents.end()) return;
  // The next current document is the following one, or else the preceding one: closing the third
  // of three makes the second current. Closing a document that is not current keeps the current
  // one.
  TDocument *next = nullptr;
  if (Document == m_current) {
    if (it + 1 != m_documents.end())
      next = (it + 1)->get();
    else if (it != m_documents.begin())
      next = (it - 1)->get();
  }
  // The view state goes into the recent list before the closing hook runs and before the document
  // is destroyed.
  if (m_recentFiles && !Document->FileName().isEmpty())
    WriteViewState(*Document, m_recentFiles->AddFile(Document->FileName()));
  if (OnDocumentClosing) OnDocumentClosing(*Document);
  if (Document == m_current) {
    // Listening stops first, because the history dies with the document.
    Listen(m_current, false);
    m_current = nullptr;
  }
  std::unique_ptr<TDocument> owned = std::move(*it);
  m_documents.erase(it);
  // The hooks are cleared, so that destroying the document cannot call back into the documentor.
  owned->OnAfterSave = nullptr;
  owned->OnTitleChanged = nullptr;
  {
    TBusyCursor busy;
    owned.reset();
  }
  TExternalDocuments::ReleaseUnused();
  // The heap keeps freed memory for the next rebuild; a closed document's goes back now.
  ReturnFreedMemory();
  Notify(dnListChanged);
  Notify(dnUpdateAppActions);
  // SetCurrent sends the notifications itself; when no document is left, they are sent here so
  // that views and actions see the empty state.
  if (next) {
    SetCurrent(next);
  } else if (!m_current) {
    RefreshTitle();
    Notify(dnTitleChanged);
    Notify(dnSwitched);
    Notify(dnUpdateUndoRedoActions);
  }
}

void TDocumentor::SetCurrent(TDocument *Document) {
  if (Document == m_current) return;
  // The old document is deactivated and no longer listened to before the switch, so its history
  // stops reporting.
  if (m_current) {
    m_current->SetActive(false);
    Listen(m_current, false);
  }
  m_current = Document;
  if (m_current) {
    // The size hint is set before SetActive(true), so the document can be laid out once for its
    // view.
    if (OnViewSizeHint) m_current->SetViewSizeHint(OnViewSizeHint());
    m_current->SetActive(true);
    Listen(m_current, true);
  }
  RefreshTitle();
  Notify(dnTitleChanged);
  Notify(dnSwitched);
  if (OnModifiedChange) OnModifiedChange(*this);
  Notify(dnUpdateAppActions);
  Notify(dnUpdateUndoRedoActions);
}

void TDocumentor::Listen(TDocument *Document, bool On) {
  if (!Document) return;
  // The same callback and this pointer are used to add and to remove the handler, so each pair
  // matches.
  auto callback = &NotifyThunk<TDocumentor, &TDocumentor::UndoNotify>;
  if (On)
    Document->UndoRedo().AddNotifyHandler(callback, this);
  else
    Document->UndoRedo().RemoveNotifyHandler(callback, this);
}

void TDocumentor::UndoNotify(TItfObject *, int Kind, intptr_t, intptr_t) {
  // Notes that arrive when there is no current document are ignored.
  if (!m_current) return;
  switch (Kind) {
    case urnRecorded:
    case urnUndone:
    case urnRedone:
      Notify(dnUpdateUndoRedoActions);
      if (OnDocumentEdited) OnDocumentEdited(*m_current);
      break;
    // Clearing the history changes only the undo and redo actions; the content did not change, so
    // no edit is reported.
    case urnCleared:
      Notify(dnUpdateUndoRedoActions);
      break;
    case urnModified:
      m_current->ModifiedChanged();
      if (OnModifiedChange) OnModifiedChange(*this);
      Notify(dnUpdateAppActions);
      if (OnDocumentEdited) OnDocumentEdited(*m_current);
      break;
    default:
      break;
  }
}

}  // namespace corvina
