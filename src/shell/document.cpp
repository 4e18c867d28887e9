// SPDX-License-Identifier: MIT
// The document's default operations, its save steps and the backup copy.
#include "shell/document.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "foundation/localization.h"
#include "foundation/safe_replace.h"
#include "foundation/undo_redo.h"
#include "model/busy_cursor.h"

namespace corvina {

namespace {
constexpr int kStrUntitled = 2068;
}

// A stamp with Exists false comes back for an empty name or when stat fails, e.g. a missing file.
TFileStamp TFileStamp::Of(const QString &FileName) {
  TFileStamp stamp;
  struct stat info;
  if (FileName.isEmpty() || ::stat(QFile::encodeName(FileName).constData(), &info) != 0)
    return stamp;
  stamp.Exists = true;
  stamp.Size = info.st_size;
  // Seconds and nanoseconds combine, e.g. 5 s and 250 ns give 5000000250, so rewrites within one
  // second can differ where the file system keeps nanoseconds.
  stamp.ModifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  // Device and inode make a file replaced under the same name count as changed, even at equal size
  // and time.
  stamp.Device = info.st_dev;
  stamp.Inode = info.st_ino;
  return stamp;
}

TDocument::TDocument()
    : m_ownUndoRedo(std::make_unique<TUndoRedo>()), m_undoRedo(m_ownUndoRedo.get()) {}

TDocument::~TDocument() = default;

bool TDocument::CanClose() { return true; }
void TDocument::Opened() {}
void TDocument::Loaded() {}
void TDocument::InitNew() {}

QString TDocument::DefaultCaption() const {
  return Localization().LoadStringOr(kStrUntitled, QStringLiteral("Untitled"));
}

QString TDocument::Caption() const {
  if (m_fileName.isEmpty()) return DefaultCaption();
  // completeBaseName drops only the last extension: "/tmp/a.tar.gz" gives "a.tar".
  return QFileInfo(m_fileName).completeBaseName();
}

void TDocument::LoadViewState(TKnot &) {}
void TDocument::LoadFromFile(const QString &) {}
void TDocument::ModifiedChanged() {}
void TDocument::SaveViewState(TKnot &) {}
void TDocument::SaveToFile(const QString &) {}
void TDocument::ActiveChanged() {}
void TDocument::ActiveChanging() {}

void TDocument::TitleChanged() {
  if (OnTitleChanged) OnTitleChanged(*this);
}

bool TDocument::Modified() const { return m_undoRedo->IsModified(); }

bool TDocument::ChangedOnDisk() const {
  // Without a file name or a stamp from a load or save there is nothing to compare; a file that
  // has since vanished does not count as changed either.
  if (m_fileName.isEmpty() || !m_diskStamp.Exists) return false;
  const TFileStamp now = TFileStamp::Of(m_fileName);
  return now.Exists && !(now == m_diskStamp);
}

void TDocument::SetFileName(const QString &Name) { m_fileName = Name; }

// Only ownership moves; m_undoRedo keeps pointing at the history, so the caller must keep it alive
// while this document uses it.
std::unique_ptr<TUndoRedo> TDocument::TakeUndoRedo() { return std::move(m_ownUndoRedo); }

void TDocument::OpenFromFile(const QString &Name) {
  {
    // Scoped to the load alone, so the busy cursor is gone before Loaded runs.
    TBusyCursor busy;
    LoadFromFile(Name);
  }
  // Reached only when LoadFromFile returned normally; a throw leaves the name and stamp as they
  // were.
  SetFileName(Name);
  m_diskStamp = TFileStamp::Of(Name);
  // A newly opened file gets one fresh backup on its first Save.
  m_backupDone = false;
  Loaded();
}

void TDocument::Save(bool MakeBackup) {
  if (MakeBackup && !m_backupDone) {
    // Set even when the copy failed: a failed backup is not retried while the document
    // stays open, and it never stops the save.
    m_backupDone = true;
    MakeBackupCopy(m_fileName);
  }
  SaveProper(m_fileName);
}

void TDocument::SaveAs(const QString &Name) { SaveProper(Name); }

// Name, stamp and modified flag change only after SaveToFile returns; on a throw the document
// stays modified under its old name.
void TDocument::SaveProper(const QString &Name) {
  {
    TBusyCursor busy;
    SaveToFile(Name);
  }
  SetFileName(Name);
  // Taken after writing, so the program's own save does not show up as ChangedOnDisk.
  m_diskStamp = TFileStamp::Of(Name);
  m_undoRedo->SetModified(false);
  TitleChanged();
  if (OnAfterSave) OnAfterSave(*this);
}

void TDocument::SetActive(bool Value) {
  // Setting the same value again calls neither hook.
  if (m_active == Value) return;
  ActiveChanging();
  m_active = Value;
  ActiveChanged();
}

QString TDocument::BackupFileName(const QString &FileName) {
  if (FileName.isEmpty()) return {};
  const QFileInfo info(FileName);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString base = dot < 0 ? name : name.left(dot);
  const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
  // The last extension gets "~" in front: "dir/a.b.txt" gives "dir/a.b.~txt", and "Makefile" gives
  // "Makefile.~".
  const QString backup = base + QStringLiteral(".~") + extension;
  // The folder part is kept exactly as written, up to the last "/".
  const qsizetype slash = FileName.lastIndexOf(u'/');
  return slash < 0 ? backup : FileName.left(slash + 1) + backup;
}

bool TDocument::MakeBackupCopy(const QString &FileName) {
  if (FileName.isEmpty()) return false;
  QFile source(FileName);
  // A missing or unreadable source returns false without touching any older backup.
  if (!source.open(QIODevice::ReadOnly)) return false;
  try {
    // Copied through the safe replacement: an older backup is replaced, never left stale,
    // and a failure leaves the older backup whole.
    SafeReplaceFile(BackupFileName(FileName), [&source](QIODevice &Device) {
      // Copied in 64 KiB chunks; a failed read or a short write throws, and the catch below turns
      // that into false.
      char buffer[1 << 16];
      for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        if (read < 0) throw EError(source.errorString());
        if (read == 0) break;
        if (Device.write(buffer, read) != read) throw EError(Device.errorString());
      }
    });
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace corvina
