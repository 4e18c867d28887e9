// SPDX-License-Identifier: MIT
// A document: a file name, an undo history and the operations the documentor calls.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/itf_object.h"

namespace corvina {

class TKnot;
class TUndoRedo;

// What a document's file looked like on disk when the document last read or wrote it, so
// that a change by another program is noticed before the file is saved over.
struct TFileStamp {
  bool Exists = false;
  qint64 Size = 0;
  qint64 ModifiedNs = 0;  // modification time, nanoseconds since the epoch
  quint64 Device = 0;
  quint64 Inode = 0;

  static TFileStamp Of(const QString &FileName);
  bool operator==(const TFileStamp &) const = default;
};

// A document owns its undo history; Modified is the history's modified flag. The documentor
// connects the two hooks while the document is in its list. The operations of the base
// class do nothing (a document kind replaces them); the non-virtual ones are the steps the
// documentor runs.
class TDocument : public TItfObject {
 public:
  TDocument();
  ~TDocument() override;

  // Virtual operations, in slot order.
  virtual bool CanClose();
  virtual void Opened();
  virtual void Loaded();
  virtual void InitNew();
  // "Untitled" (string 2068).
  virtual QString DefaultCaption() const;
  // The file name without folder and extension, else DefaultCaption.
  virtual QString Caption() const;
  virtual void LoadViewState(TKnot &Knot);
  virtual void LoadFromFile(const QString &Name);
  virtual void ModifiedChanged();
  virtual void SaveViewState(TKnot &Knot);
  virtual void SaveToFile(const QString &Name);
  virtual void ActiveChanged();
  virtual void ActiveChanging();
  // Runs the title-changed hook.
  virtual void TitleChanged();

  // Loads the file, takes its name and stamp, then Loaded.
  void OpenFromFile(const QString &Name);
  // Writes the document to its own file; with MakeBackup, and no backup made yet for this
  // document, the old file is copied to the backup first (BackupFileName). A failed backup
  // is not reported and not retried.
  void Save(bool MakeBackup);
  // Writes the document to Name and takes Name as its file name. On failure the file name,
  // the modified flag and the undo history are as they were.
  void SaveAs(const QString &Name);
  void SetActive(bool Value);

  const QString &FileName() const { return m_fileName; }
  bool Active() const { return m_active; }
  // The size of the view the document will be shown in, told before it becomes active, so
  // that it is laid out once for that size rather than again when the view attaches; empty
  // when not known.
  QSize ViewSizeHint() const { return m_viewSizeHint; }
  void SetViewSizeHint(QSize Value) { m_viewSizeHint = Value; }
  TUndoRedo &UndoRedo() const { return *m_undoRedo; }
  bool Modified() const;
  bool BackupDone() const { return m_backupDone; }
  // The file as this document last read or wrote it.
  const TFileStamp &DiskStamp() const { return m_diskStamp; }
  void SetDiskStamp(const TFileStamp &Value) { m_diskStamp = Value; }
  // Whether the file on disk is no longer the one this document read or wrote (a file that
  // vanished does not count: saving recreates it).
  bool ChangedOnDisk() const;

  // Hooks the documentor connects: after a successful save, and when the title changes.
  std::function<void(TDocument &)> OnAfterSave;
  std::function<void(TDocument &)> OnTitleChanged;

  // "document.cvn" gives "document.~cvn"; the extension is the part of the file's own name
  // after its last dot, so "my.docs/notes" gives "my.docs/notes.~". Empty for an empty name.
  static QString BackupFileName(const QString &FileName);
  // Copies the file to its backup through the safe replacement, replacing an older backup.
  // Returns whether the copy was made; never raises.
  static bool MakeBackupCopy(const QString &FileName);

 protected:
  // Sets the name a loaded or saved document goes by; subclasses may follow it.
  virtual void SetFileName(const QString &Name);
  // A kind whose content object keeps the history hands it over; the document still reaches
  // it through UndoRedo as long as that object lives.
  std::unique_ptr<TUndoRedo> TakeUndoRedo();

 private:
  void SaveProper(const QString &Name);

  QString m_fileName;
  bool m_active = false;
  QSize m_viewSizeHint;
  bool m_backupDone = false;
  TFileStamp m_diskStamp;
  std::unique_ptr<TUndoRedo> m_ownUndoRedo;
  TUndoRedo *m_undoRedo;
};

}  // namespace corvina
