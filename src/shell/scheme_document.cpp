// SPDX-License-Identifier: MIT
// The scheme document: checked loading, snapshots, view state, sheets and external documents.
#include "shell/scheme_document.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "editor/canvas/sheet_canvas.h"
#include "editor/log/log_root.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/safe_replace.h"
#include "foundation/undo_redo.h"
#include "model/busy_cursor.h"
#include "model/scheme.h"
#include "model/scheme_descriptor.h"
#include "model/scheme_filer.h"
#include "shell/document_texts.h"

namespace corvina {

namespace {

// A function-local static holds one limit for every document and every external load. It is
// initialised on first use.
qint64 &MaxBytes() {
  static qint64 bytes = kDefaultMaxDocumentBytes;
  return bytes;
}

// The main sheet's knot in a view-state entry.
const QString kSheetData = QStringLiteral("SheetData");

}  // namespace

qint64 SetMaxDocumentBytes(qint64 Bytes) {
  const qint64 previous = MaxBytes();
  // A zero or negative value restores the default. The previous limit is returned so a caller can
  // put it back; for example, SetMaxDocumentBytes(0) returns the old limit and sets the default.
  MaxBytes() = Bytes > 0 ? Bytes : kDefaultMaxDocumentBytes;
  return previous;
}

qint64 MaxDocumentBytes() { return MaxBytes(); }

// Each check throws EError with a text naming the file and the reason, in this order: empty name,
// stat failure, not a regular file, empty file, too large, open failure, read error, too large
// after reading, wrong root knot, damaged text. Knot is only filled once the bytes pass the size
// checks.
void ReadDocumentKnot(const QString &FileName, const TSchemeDescriptor &Kind, TKnot &Knot) {
  const QByteArray path = QFile::encodeName(FileName);
  struct stat info;
  if (FileName.isEmpty()) throw EError(OpenFailureText(FileName, ofMissing));
  if (::stat(path.constData(), &info) != 0)
    throw EError(OpenFailureText(FileName, OpenReasonText(errno)));
  // Checked before opening: opening a pipe or a device could wait for ever.
  if (!S_ISREG(info.st_mode)) throw EError(OpenFailureText(FileName, ofNotRegular));
  if (info.st_size == 0) throw EError(OpenFailureText(FileName, ofEmpty));
  // The size is checked before reading, so an oversized file is never read into memory.
  if (info.st_size > MaxDocumentBytes())
    throw EError(OpenFailureText(FileName, TooLargeText(MaxDocumentBytes())));
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EError(OpenFailureText(FileName, OpenReasonText(FileErrno(file))));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EError(OpenFailureText(FileName, OpenReasonText(EIO)));
  // The size is checked again because the file can grow between the stat and the read.
  if (bytes.size() > MaxDocumentBytes())
    throw EError(OpenFailureText(FileName, TooLargeText(MaxDocumentBytes())));
  Knot.LoadFromBytes(bytes);
  // The root knot must carry the kind's own name, so a file of another document kind is refused
  // here.
  if (Knot.Name() != Kind.RootKnotName()) throw EError(OpenFailureText(FileName, ofNotADocument));
  // Malformed text keeps what was read before the fault: opened, a save would write that
  // part over the whole file.
  if (Knot.IsCorrupt()) throw EError(OpenFailureText(FileName, ofDamaged));
}

TSchemeDocument::TSchemeDocument(const TSchemeDescriptor &Kind, TSheetSettings *Settings)
    : m_kind(Kind),
      m_settings(Settings),
      m_logScheme(std::make_unique<TScheme>(&TLogRoot::StaticClass())),
      m_content(std::make_unique<TScheme>(Kind.RootClass(), Kind.RootKnotName())),
      m_viewState(std::make_unique<TKnot>()) {
  // The log scheme is read-only. The content gets the undo history, its messages in the log root,
  // and the resolver that loads external documents it refers to.
  m_logScheme->SetReadOnly(TScheme::roReadOnly);
  m_content->SetUndoRedo(TakeUndoRedo());
  m_content->SetMessages(&LogRoot().Messages());
  m_content->SetDocumentResolver(&TExternalDocuments::Resolve);
  // The same thunk and this pointer must be passed to RemoveNotifyHandler in the destructor.
  m_content->AddNotifyHandler(&NotifyThunk<TSchemeDocument, &TSchemeDocument::SchemeNotify>, this);
  m_viewState->SetName(kSheetData);
}

TSchemeDocument::~TSchemeDocument() {
  m_content->RemoveNotifyHandler(&NotifyThunk<TSchemeDocument, &TSchemeDocument::SchemeNotify>,
                                 this);
  // The content's messages live in the log root, and the sheets show both trees: the content
  // goes first, then the log, then the sheets.
  m_editableSheets.clear();
  // Taken off their sheets first, so that freeing the trees asks no sheet for work.
  if (m_mainSheet)
    if (auto *main = dynamic_cast<TVisualElement *>(m_kind.MainElement(m_content.get())))
      if (main->VisualParent() == m_mainSheet->Root()) main->SetVisualParent(nullptr);
  if (m_logSheet && LogRoot().VisualParent() == m_logSheet->Root())
    LogRoot().SetVisualParent(nullptr);
  m_content.reset();
  m_logScheme.reset();
  m_mainSheet.reset();
  m_logSheet.reset();
}

TLogRoot &TSchemeDocument::LogRoot() const { return *static_cast<TLogRoot *>(m_logScheme->Root()); }

void TSchemeDocument::InitNew() {
  TBusyCursor busy;
  m_kind.InitNewDocument(m_content.get());
}

QString TSchemeDocument::DefaultCaption() const { return m_kind.DocumentTitle(m_content.get()); }

void TSchemeDocument::LoadViewState(TKnot &Knot) {
  // A missing SheetData entry is added, so a state without one still restores an empty view. Until
  // the sheets exist, the state is held in m_viewState and applied by CreateSheets.
  TKnot *data = Knot.FindKnot(kSheetData);
  if (!data) data = Knot.AddKnot(kSheetData);
  data->MarkRead();
  if (m_mainSheet)
    m_mainSheet->RestoreViewState(*data);
  else
    m_viewState->Assign(*data);
}

void TSchemeDocument::SaveViewState(TKnot &Knot) {
  // The state of an unsaved edit is not recorded.
  if (UndoRedo().CanUndo()) return;
  TKnot *data = Knot.FindKnot(kSheetData);
  if (!data) data = Knot.AddKnot(kSheetData);
  if (!m_mainSheet) {
    // Without sheets, the state held since loading is written back unchanged, so a document never
    // shown keeps its stored view.
    data->Assign(*m_viewState);
  } else {
    data->Clear();
    m_mainSheet->SaveViewState(*data);
  }
  // The name is set again after Assign or SaveViewState, so the entry stays findable under
  // SheetData.
  data->SetName(kSheetData);
}

void TSchemeDocument::LoadFromFile(const QString &Name) {
  TKnot knot;
  // All the file checks run before the content is touched, so a refused file leaves the content
  // and its file name as they were.
  ReadDocumentKnot(Name, m_kind, knot);
  m_content->SetFileName(Name);
  m_content->LoadFromKnot(m_content->Root(), fmDocument, knot);
}

void TSchemeDocument::SaveToFile(const QString &Name) { m_content->SaveToFile(Name); }

void TSchemeDocument::SetFileName(const QString &Name) {
  TDocument::SetFileName(Name);
  m_content->SetFileName(Name);
}

void TSchemeDocument::SaveSnapshot(TSchemeSaver &Saver) const {
  m_content->SaveToKnot(m_content->Root(), Saver);
}

void TSchemeDocument::LoadSnapshot(const QString &SnapshotFile, const QString &FileName) {
  TKnot knot;
  ReadDocumentKnot(SnapshotFile, m_kind, knot);
  {
    TBusyCursor busy;
    // Named first, so that elements resolving relative paths see the document's folder.
    TDocument::SetFileName(FileName);
    m_content->SetFileName(FileName);
    m_content->LoadFromKnot(m_content->Root(), fmDocument, knot);
  }
  // A recovered copy opens as modified under the document's own name, so the user must save it to
  // replace that file.
  UndoRedo().SetModified(true);
  Loaded();
}

void TSchemeDocument::SchemeNotify(TItfObject *, int Kind, intptr_t, intptr_t) {
  if (Kind == TScheme::snReadOnlyChanged) ApplyReadOnly();
}

void TSchemeDocument::ApplyReadOnly() {
  // Any read-only level other than roEditable makes every editable sheet read-only.
  const bool readOnly = m_content->ReadOnly() != TScheme::roEditable;
  for (TSheet *sheet : m_editableSheets) sheet->SetReadOnly(readOnly);
}

void TSchemeDocument::ActiveChanging() {
  // Sheets are made lazily on the first activation, and only with settings. External documents are
  // built with null settings and never get sheets.
  if (!Active() && !m_mainSheet && m_settings) CreateSheets();
}

void TSchemeDocument::CreateSheets() {
  TBusyCursor busy;
  m_logSheet = std::make_unique<TSheet>(*m_settings);
  const QMargins logPadding = m_logSheet->Canvas().ThemePadding(steSheet);
  TLogRoot &log = LogRoot();
  // The log root keeps its size and is moved to the sheet's theme padding.
  log.SetBounds(QRect(QPoint(logPadding.left(), logPadding.top()), log.BoundsRect().size()),
                log.Descent());
  log.SetVisualParent(m_logSheet->Root());
  m_logSheet->SetReadOnly(true);

  m_mainSheet = std::make_unique<TSheet>(*m_settings);
  // Only the main sheet is editable, so ApplyReadOnly never changes the log sheet.
  m_editableSheets = {m_mainSheet.get()};
  // Laid out once, for the view it will be shown in.
  if (!ViewSizeHint().isEmpty()) m_mainSheet->SetViewSize(ViewSizeHint());
  if (auto *main = dynamic_cast<TVisualElement *>(m_kind.MainElement(m_content.get()))) {
    const QMargins padding = m_mainSheet->Canvas().ThemePadding(steSheet);
    main->SetBounds(QRect(QPoint(padding.left(), padding.top()), main->BoundsRect().size()),
                    main->Descent());
    main->SetVisualParent(m_mainSheet->Root());
  }
  m_kind.SetUpSheet(m_mainSheet.get());
  // The view state held by LoadViewState before the sheets existed is applied now.
  m_mainSheet->RestoreViewState(*m_viewState);
  ApplyReadOnly();
}

// --- External documents ---

namespace {

struct TExternalEntry {
  std::unique_ptr<TSchemeDocument> Document;
};

// Ordered by the exact name: two names that differ in letter case are two files.
std::map<QString, TExternalEntry> &ExternalCache() {
  // One cache serves the whole program. Entries stay until ReleaseUnused or Clear.
  static std::map<QString, TExternalEntry> cache;
  return cache;
}

QString CacheKey(const QString &FileName) {
  // The key is the absolute, cleaned path. With the current folder "/w", "x/../b.sch" and "b.sch"
  // share the key "/w/b.sch".
  return QDir::cleanPath(QFileInfo(FileName).absoluteFilePath());
}

}  // namespace

TScheme *TExternalDocuments::Resolve(const QString &FileName) {
  if (FileName.isEmpty()) return nullptr;
  const QString key = CacheKey(FileName);
  auto &cache = ExternalCache();
  auto found = cache.find(key);
  if (found != cache.end())
    return found->second.Document ? &found->second.Document->ContentScheme() : nullptr;
  // The entry exists before loading. A file that refers back to itself while loading finds it with
  // no document and gets null. If kind is null or OpenFromFile throws, the entry stays empty and
  // later lookups return null without loading again.
  TExternalEntry &entry = cache[key];
  // The kind of the file's extension, else the default kind.
  const TSchemeDescriptor *kind = FirstDescriptor();
  const QString suffix = QFileInfo(key).suffix();
  for (const TSchemeDescriptor *d : Descriptors())
    if (!suffix.isEmpty() && d->Extension().compare(suffix, Qt::CaseInsensitive) == 0) {
      kind = d;
      break;
    }
  if (!kind) return nullptr;
  auto document = std::make_unique<TSchemeDocument>(*kind, nullptr);
  document->OpenFromFile(key);
  entry.Document = std::move(document);
  return &entry.Document->ContentScheme();
}

void TExternalDocuments::ReleaseUnused() {
  auto &cache = ExternalCache();
  // Freeing a document may drop what it depended on, so repeat until nothing changes.
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = cache.begin(); it != cache.end();) {
      if (!it->second.Document || it->second.Document->ContentScheme().Dependents().empty()) {
        it = cache.erase(it);
        changed = true;
      } else {
        ++it;
      }
    }
  }
}

QStringList TExternalDocuments::Names() {
  QStringList names;
  for (const auto &[name, entry] : ExternalCache()) names << name;
  return names;
}

// Find only looks up the cache and never loads, unlike Resolve.
TSchemeDocument *TExternalDocuments::Find(const QString &FileName) {
  auto &cache = ExternalCache();
  auto found = cache.find(CacheKey(FileName));
  return found == cache.end() ? nullptr : found->second.Document.get();
}

// Every cached document is freed at once, whatever still depends on it.
void TExternalDocuments::Clear() { ExternalCache().clear(); }

}  // namespace corvina
