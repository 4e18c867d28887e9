// SPDX-License-Identifier: MIT
// The recovery folder with its session markers, the writer thread, autosave and the offer.
#include "shell/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "foundation/safe_replace.h"
#include "model/scheme.h"
#include "model/scheme_descriptor.h"
#include "model/scheme_saver.h"
#include "shell/app_errors.h"
#include "shell/app_paths.h"
#include "shell/document_texts.h"
#include "shell/documentor.h"
#include "shell/scheme_document.h"
#include "widgets/information_box.h"

namespace corvina {

namespace {

const QString kNoteKnot = QStringLiteral("Recovery");
const QString kNoteSuffix = QStringLiteral(".recovery");

QString RandomTag(int Bytes) {
  QString tag;
  for (int i = 0; i < Bytes; ++i)
    tag += QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(256), 2, 16, QChar(u'0'));
  return tag;
}

// A caption as a part of a file name: no folder separators, no control characters, no
// leading dot, not too long.
QString NamePart(const QString &Caption) {
  QString part = Caption.left(60);
  for (QChar &c : part)
    if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
  if (part.startsWith(u'.')) part[0] = u'_';
  return part.isEmpty() ? QStringLiteral("Untitled") : part;
}

void WriteFile(const QString &FileName, const QByteArray &Bytes) {
  SafeReplaceFile(FileName, [&Bytes](QIODevice &Device) { Device.write(Bytes); });
}

}  // namespace

// --- The note ---

void TRecoveryEntry::WriteNote(TKnot &Knot) const {
  Knot.SetName(kNoteKnot);
  Knot.WriteString(QStringLiteral("FileName"), FileName);
  Knot.WriteString(QStringLiteral("Caption"), Caption);
  Knot.WriteString(QStringLiteral("Kind"), Kind);
  Knot.WriteString(QStringLiteral("Session"), Session);
  Knot.WriteString(QStringLiteral("Written"), Written.toUTC().toString(Qt::ISODateWithMs));
  Knot.WriteString(QStringLiteral("Copy"), QFileInfo(CopyFile).fileName());
  if (Stamp.Exists) {
    Knot.WriteString(QStringLiteral("Size"), QString::number(Stamp.Size));
    Knot.WriteString(QStringLiteral("ModifiedNs"), QString::number(Stamp.ModifiedNs));
    Knot.WriteString(QStringLiteral("Device"), QString::number(Stamp.Device));
    Knot.WriteString(QStringLiteral("Inode"), QString::number(Stamp.Inode));
  }
}

bool TRecoveryEntry::ReadNote(const TKnot &Knot) {
  if (Knot.Name() != kNoteKnot) return false;
  FileName = Knot.ReadString(u"FileName");
  Caption = Knot.ReadString(u"Caption");
  Kind = Knot.ReadString(u"Kind");
  Session = Knot.ReadString(u"Session");
  Written = QDateTime::fromString(Knot.ReadString(u"Written"), Qt::ISODateWithMs);
  const QString copy = Knot.ReadString(u"Copy");
  if (Session.isEmpty() || Kind.isEmpty() || copy.isEmpty() || copy.contains(u'/')) return false;
  CopyFile = copy;  // made absolute by the store
  Stamp = {};
  if (Knot.HasParam(u"Size")) {
    Stamp.Exists = true;
    Stamp.Size = Knot.ReadString(u"Size").toLongLong();
    Stamp.ModifiedNs = Knot.ReadString(u"ModifiedNs").toLongLong();
    Stamp.Device = Knot.ReadString(u"Device").toULongLong();
    Stamp.Inode = Knot.ReadString(u"Inode").toULongLong();
  }
  return true;
}

// --- The store ---

TRecoveryStore::TRecoveryStore(const QString &Folder) : m_folder(QDir::cleanPath(Folder)) {
  QDir().mkpath(m_folder);
  // The marker stays locked for the life of the run; a run that dies loses its lock.
  for (int attempt = 0; attempt < 8 && m_lock < 0; ++attempt) {
    m_session = RandomTag(8);
    const QByteArray marker = QFile::encodeName(MarkerOf(m_session));
    const int fd = ::open(marker.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      continue;
    }
    m_lock = fd;
  }
}

TRecoveryStore::~TRecoveryStore() {
  if (m_lock < 0) return;
  // Copies still here were neither saved nor discarded: the marker stays, and once the lock
  // is gone with this run they are offered at the next start.
  if (Own().empty()) ::unlink(QFile::encodeName(MarkerOf(m_session)).constData());
  ::close(m_lock);
}

QString TRecoveryStore::DefaultFolder() {
  return QDir(SessionFilesFolder()).filePath(QStringLiteral("Recovery"));
}

QString TRecoveryStore::MarkerOf(const QString &Session) const {
  return QDir(m_folder).filePath(QStringLiteral("session-%1.lock").arg(Session));
}

bool TRecoveryStore::IsRunning(const QString &Session) const {
  if (Session == m_session) return m_lock >= 0;
  const QByteArray marker = QFile::encodeName(MarkerOf(Session));
  const int fd = ::open(marker.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return !free;
}

std::vector<TRecoveryEntry> TRecoveryStore::Entries() const {
  std::vector<TRecoveryEntry> entries;
  const QDir folder(m_folder);
  for (const QString &name :
       folder.entryList({QStringLiteral("*") + kNoteSuffix}, QDir::Files, QDir::Name)) {
    const QString note = folder.filePath(name);
    TRecoveryEntry entry;
    TKnot knot;
    bool ok = false;
    try {
      knot.LoadFromFile(note);
      ok = entry.ReadNote(knot);
    } catch (...) {
    }
    entry.NoteFile = note;
    if (ok) entry.CopyFile = folder.filePath(entry.CopyFile);
    if (!ok || !QFileInfo(entry.CopyFile).isFile()) {
      // A note without its copy is left from a write cut short: nothing to offer. A note
      // of a running session may be in the middle of being written; it is left alone.
      if (!ok || !IsRunning(entry.Session)) QFile::remove(note);
      continue;
    }
    entries.push_back(entry);
  }
  return entries;
}

std::vector<TRecoveryEntry> TRecoveryStore::Orphans() const {
  std::vector<TRecoveryEntry> orphans;
  for (TRecoveryEntry &entry : Entries())
    if (!IsRunning(entry.Session)) orphans.push_back(std::move(entry));
  std::stable_sort(orphans.begin(), orphans.end(),
                   [](const auto &a, const auto &b) { return a.Written > b.Written; });
  return orphans;
}

std::vector<TRecoveryEntry> TRecoveryStore::Own() const {
  std::vector<TRecoveryEntry> own;
  for (TRecoveryEntry &entry : Entries())
    if (entry.Session == m_session) own.push_back(std::move(entry));
  return own;
}

void TRecoveryStore::Discard(const TRecoveryEntry &Entry) const {
  QFile::remove(Entry.CopyFile);
  QFile::remove(Entry.NoteFile);
  if (Entry.Session == m_session || IsRunning(Entry.Session)) return;
  for (const TRecoveryEntry &other : Entries())
    if (other.Session == Entry.Session) return;
  QFile::remove(MarkerOf(Entry.Session));
}

TRecoveryEntry TRecoveryStore::NewEntry(const QString &Caption, const QString &Extension) const {
  TRecoveryEntry entry;
  const QDir folder(m_folder);
  const QString name = NamePart(Caption);
  for (;;) {
    const QString base = name + u'-' + RandomTag(4);
    entry.CopyFile = folder.filePath(base + u'.' + Extension);
    entry.NoteFile = folder.filePath(base + kNoteSuffix);
    if (!QFileInfo::exists(entry.CopyFile) && !QFileInfo::exists(entry.NoteFile)) break;
  }
  entry.Session = m_session;
  return entry;
}

// --- The writer ---

// One thread that turns knot trees into text and writes them, and deletes copies, in the
// order asked. A newer job for the same copy replaces one still waiting.
class TRecoveryWriter {
 public:
  TRecoveryWriter() : m_thread([this] { Run(); }) {}
  ~TRecoveryWriter() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }

  // Copy null: delete the entry's files.
  void Post(const TRecoveryEntry &Entry, std::unique_ptr<TKnot> Copy) {
    {
      std::lock_guard lock(m_mutex);
      auto same = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const TJob &j) {
        return !j.FreeOnly && j.Entry.CopyFile == Entry.CopyFile;
      });
      if (same != m_jobs.end()) {
        same->Entry = Entry;
        same->Copy = std::move(Copy);
      } else {
        m_jobs.push_back({Entry, std::move(Copy), false});
      }
    }
    m_wake.notify_all();
  }

  // Frees a tree that is not to be written (a copy given up half made) off the GUI thread.
  void Free(std::unique_ptr<TKnot> Tree) {
    {
      std::lock_guard lock(m_mutex);
      m_jobs.push_back({{}, std::move(Tree), true});
    }
    m_wake.notify_all();
  }

  void Flush() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
  }

  QString LastError() const {
    std::lock_guard lock(m_mutex);
    return m_lastError;
  }

 private:
  struct TJob {
    TRecoveryEntry Entry;
    std::unique_ptr<TKnot> Copy;
    bool FreeOnly;
  };

  void Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      if (m_jobs.empty()) return;  // stopping with nothing left
      TJob job = std::move(m_jobs.front());
      m_jobs.pop_front();
      m_busy = true;
      lock.unlock();
      const QString error = job.FreeOnly ? QString() : Do(job);
      job.Copy.reset();
      lock.lock();
      if (!job.FreeOnly) m_lastError = error;
      m_busy = false;
      if (m_jobs.empty()) m_idle.notify_all();
    }
  }

  static QString Do(const TJob &Job) {
    try {
      if (!Job.Copy) {
        QFile::remove(Job.Entry.CopyFile);
        QFile::remove(Job.Entry.NoteFile);
        return {};
      }
      // The copy first: a note always names a complete copy.
      WriteFile(Job.Entry.CopyFile, Job.Copy->SaveToBytes(TTextEncoding::Utf8));
      TKnot note;
      Job.Entry.WriteNote(note);
      WriteFile(Job.Entry.NoteFile, note.SaveToBytes(TTextEncoding::Utf8));
      return {};
    } catch (const std::exception &error) {
      const auto *own = dynamic_cast<const EError *>(&error);
      return own ? own->Message() : QString::fromLocal8Bit(error.what());
    } catch (...) {
      return QStringLiteral("Unknown error");
    }
  }

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<TJob> m_jobs;
  bool m_busy = false;
  bool m_stop = false;
  QString m_lastError;
  std::thread m_thread;  // last: starts after everything it uses
};

// --- Autosave ---

// A copy being made: the tree so far, and the saver that knows its deferred record knots.
struct TAutosave::TMaking {
  TSchemeDocument *Document = nullptr;
  TRecoveryEntry Entry;
  std::unique_ptr<TKnot> Tree;
  std::unique_ptr<TSchemeSaver> Saver;  // after the tree: it points into it
};

TAutosave::TAutosave(TDocumentor &Documentor, TRecoveryStore &Store, QObject *Owner)
    : QObject(Owner),
      m_documentor(Documentor),
      m_store(Store),
      m_writer(std::make_unique<TRecoveryWriter>()) {
  m_idle.setSingleShot(true);
  m_max.setSingleShot(true);
  m_slice.setSingleShot(true);
  m_slice.setInterval(0);
  SetDelays(3000, 60000);
  connect(&m_idle, &QTimer::timeout, this, [this] { WriteNow(); });
  connect(&m_max, &QTimer::timeout, this, [this] { WriteNow(); });
  connect(&m_slice, &QTimer::timeout, this, [this] { WriteSlice(); });
  m_documentor.OnDocumentEdited = [this](TDocument &Document) { Edited(Document); };
  m_documentor.OnDocumentSaved = [this](TDocument &Document) { Forget(Document); };
  m_documentor.OnDocumentClosing = [this](TDocument &Document) { Forget(Document); };
  m_documentor.OnStartRecovery = [this](TDocumentor &) { OfferRecovery(); };
}

TAutosave::~TAutosave() {
  m_documentor.OnDocumentEdited = nullptr;
  m_documentor.OnDocumentSaved = nullptr;
  m_documentor.OnDocumentClosing = nullptr;
  m_documentor.OnStartRecovery = nullptr;
  m_making.reset();
  m_writer.reset();
}

void TAutosave::SetDelays(int IdleMs, int MaxMs) {
  m_idle.setInterval(IdleMs);
  m_max.setInterval(MaxMs);
}

void TAutosave::Flush() {
  while (WriteSlice()) {
  }
  m_writer->Flush();
}

QString TAutosave::LastError() const { return m_writer->LastError(); }

QString TAutosave::CopyFileOf(const TDocument *Document) const {
  auto found = m_entries.find(Document);
  return found == m_entries.end() ? QString() : found->second.CopyFile;
}

void TAutosave::Edited(TDocument &Document) {
  if (&Document != m_documentor.Current()) return;
  if (m_making) {
    // Half made, the copy would mix the states before and after this edit: it is given up
    // and made again from the start when the timers say.
    DropCopy();
    ++m_restarts;
  }
  if (!Document.Modified()) {
    // Back at the saved state: nothing to recover.
    Forget(Document);
    return;
  }
  m_idle.start();
  if (!m_max.isActive()) m_max.start();
}

void TAutosave::Forget(TDocument &Document) {
  if (&Document == m_documentor.Current()) {
    m_idle.stop();
    m_max.stop();
  }
  if (m_making && m_making->Document == &Document) DropCopy();
  auto found = m_entries.find(&Document);
  if (found == m_entries.end()) return;
  m_writer->Post(found->second, nullptr);
  m_entries.erase(found);
}

void TAutosave::WriteNow() {
  m_idle.stop();
  m_max.stop();
  // A timer's slot: nothing may escape into the event loop, and autosave never interrupts.
  try {
    StartCopy(m_restarts >= kMaxRestarts);
  } catch (...) {
    DropCopy();
  }
}

void TAutosave::DropCopy() {
  m_slice.stop();
  if (m_making) m_writer->Free(std::move(m_making->Tree));
  m_making.reset();
}

void TAutosave::StartCopy(bool Whole) {
  DropCopy();
  auto *document = dynamic_cast<TSchemeDocument *>(m_documentor.Current());
  // A document that is never to be saved has nothing to recover either.
  if (!document || document->ContentScheme().ReadOnly() == TScheme::roNotSaved) return;
  if (!document->Modified()) {
    Forget(*document);
    return;
  }
  auto found = m_entries.find(document);
  if (found == m_entries.end())
    found =
        m_entries
            .emplace(document, m_store.NewEntry(document->Caption(), document->Kind().Extension()))
            .first;
  TRecoveryEntry &entry = found->second;
  entry.FileName = document->FileName();
  entry.Caption = document->Caption();
  entry.Kind = document->Kind().RootKnotName();
  entry.Session = m_store.Session();
  entry.Written = QDateTime::currentDateTimeUtc();
  entry.Stamp = document->DiskStamp();
  auto making = std::make_unique<TMaking>();
  making->Document = document;
  making->Entry = entry;
  making->Tree = std::make_unique<TKnot>();
  // Options without stream references: the tree copies binary values, so it depends on
  // nothing once made.
  making->Saver = std::make_unique<TSchemeSaver>(fmDocument, 0, making->Tree.get());
  if (!Whole) making->Saver->AllowSlicing();
  document->SaveSnapshot(*making->Saver);
  m_making = std::move(making);
  if (m_making->Saver->IsProduced())
    Finish();
  else
    m_slice.start();
}

bool TAutosave::WriteSlice() {
  if (!m_making) return false;
  m_slice.stop();
  try {
    // The current document is the one being copied (a closed one was forgotten, and an edit
    // gave its copy up); its records are found by their identifiers.
    TSchemeDocument *document = m_making->Document;
    if (document != m_documentor.Current()) {
      StartCopy(false);
      return IsMakingCopy();
    }
    QElapsedTimer clock;
    clock.start();
    do {
      if (!m_making->Saver->ProduceNext(document->ContentScheme(), 16)) {
        // A record gone without an edit being heard of: this tree is no state of the
        // document, so the copy is made at once.
        StartCopy(true);
        return IsMakingCopy();
      }
    } while (!m_making->Saver->IsProduced() && clock.elapsed() < kSliceMs);
    if (m_making->Saver->IsProduced())
      Finish();
    else
      m_slice.start();
  } catch (...) {
    DropCopy();
  }
  return IsMakingCopy();
}

void TAutosave::Finish() {
  std::unique_ptr<TMaking> done = std::move(m_making);
  m_restarts = 0;
  m_writer->Post(done->Entry, std::move(done->Tree));
}

TRecoveryAnswer TAutosave::Ask(const TRecoveryEntry &Entry) {
  const QString caption =
      Entry.FileName.isEmpty() ? Entry.Caption : QFileInfo(Entry.FileName).fileName();
  const QString text = TLocalization::Substitute(
      DocumentText(kStrRecoveryOffer),
      {caption, QLocale().toString(Entry.Written.toLocalTime(), QLocale::ShortFormat)});
  if (OnOffer) return OnOffer(Entry, text);
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return TRecoveryAnswer::Later;
  QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                  InformationText(text), QMessageBox::NoButton, DialogOwner());
  QPushButton *open = box.addButton(DocumentText(kStrOpenRecovered), QMessageBox::AcceptRole);
  QPushButton *discard =
      box.addButton(DocumentText(kStrDiscardRecovered), QMessageBox::DestructiveRole);
  QPushButton *later = box.addButton(DocumentText(kStrKeepRecovered), QMessageBox::RejectRole);
  box.setDefaultButton(open);
  box.setEscapeButton(later);
  box.exec();
  if (box.clickedButton() == open) return TRecoveryAnswer::Open;
  if (box.clickedButton() == discard) return TRecoveryAnswer::Discard;
  return TRecoveryAnswer::Later;
}

void TAutosave::OfferRecovery() {
  for (const TRecoveryEntry &entry : m_store.Orphans()) {
    switch (Ask(entry)) {
      case TRecoveryAnswer::Later:
        break;
      case TRecoveryAnswer::Discard:
        m_store.Discard(entry);
        break;
      case TRecoveryAnswer::Open:
        if (OpenRecovered(entry) && (m_documentor.Options() & doSingleDoc)) return;
        break;
    }
  }
}

bool TAutosave::OpenRecovered(const TRecoveryEntry &Entry) {
  std::unique_ptr<TDocument> document;
  TSchemeDocument *recovered = nullptr;
  const bool loaded = RunGuarded([&] {
    const TSchemeDescriptor *kind = nullptr;
    for (const TSchemeDescriptor *d : Descriptors())
      if (d->RootKnotName() == Entry.Kind) kind = d;
    if (!kind) throw EError(OpenFailureText(Entry.CopyFile, ofNotADocument));
    document = m_documentor.CreateDocument(kind);
    recovered = dynamic_cast<TSchemeDocument *>(document.get());
    if (!recovered) throw EError(OpenFailureText(Entry.CopyFile, ofNotADocument));
    recovered->LoadSnapshot(Entry.CopyFile, Entry.FileName);
    recovered->SetDiskStamp(Entry.Stamp);
    recovered->Opened();
  });
  if (!loaded || !m_documentor.AddOpened(std::move(document))) return false;
  // This run takes the copy over: its note names this session from now on.
  TRecoveryEntry adopted = Entry;
  m_entries[recovered] = adopted;
  WriteNow();
  return true;
}

}  // namespace corvina
