// SPDX-License-Identifier: MIT
// Recovery files: copies of modified documents written while the user works, offered again
// after a run that did not end cleanly.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "shell/document.h"

namespace corvina {

class TDocumentor;
class TKnot;
class TRecoveryWriter;
class TSchemeSaver;
class TSchemeDocument;

// One recovery copy: the document as its file would hold it ("<name>-<tag>.<extension>",
// loadable like any document) and beside it the note that says whose copy it is
// ("<name>-<tag>.recovery").
struct TRecoveryEntry {
  QString CopyFile;
  QString NoteFile;
  QString FileName;  // the document's own file; empty for a document never saved
  QString Caption;
  QString Kind;     // the document kind's top knot name
  QString Session;  // the run that wrote it
  QDateTime Written;
  TFileStamp Stamp;  // the document's file as the document last read or wrote it

  // The note as a knot, and back; false when the note is not one.
  void WriteNote(TKnot &Knot) const;
  bool ReadNote(const TKnot &Knot);
};

// The recovery folder and this run's session in it. A run holds an exclusive lock on its
// session marker ("session-<id>.lock") for its whole life, so the lock is gone exactly when
// the run is gone, however it ended. Copies whose session is not running are orphans.
class TRecoveryStore {
 public:
  // Folder: created when missing. Marks this run's session.
  explicit TRecoveryStore(const QString &Folder);
  // Leaves the marker behind when copies of this session remain (the run did not end
  // cleanly for them); otherwise removes it.
  ~TRecoveryStore();
  TRecoveryStore(const TRecoveryStore &) = delete;
  TRecoveryStore &operator=(const TRecoveryStore &) = delete;

  // "Recovery" in the program's data folder (where the session files live).
  static QString DefaultFolder();

  const QString &Folder() const { return m_folder; }
  const QString &Session() const { return m_session; }

  // Copies left by runs that are not running, newest first. Notes without their copy are
  // removed on the way.
  std::vector<TRecoveryEntry> Orphans() const;
  // The entries of this run.
  std::vector<TRecoveryEntry> Own() const;
  // Deletes the copy and its note; the marker of a dead session goes with its last copy.
  void Discard(const TRecoveryEntry &Entry) const;
  // A fresh entry for a document: names in the folder that no other copy uses.
  TRecoveryEntry NewEntry(const QString &Caption, const QString &Extension) const;
  // Whether the session's run is alive (this run included).
  bool IsRunning(const QString &Session) const;

 private:
  std::vector<TRecoveryEntry> Entries() const;
  QString MarkerOf(const QString &Session) const;

  QString m_folder;
  QString m_session;
  int m_lock = -1;
};

// The answer to the offer of a recovered copy.
enum class TRecoveryAnswer { Open, Discard, Later };

// Autosave for a documentor: a modified document is written to its recovery copy a few
// seconds after the last edit (IdleDelay) and at most MaxDelay after the first edit that is
// not yet written, however long the typing goes on. The knot tree is made on the GUI thread
// (it must read the elements) in slices from the event loop: first the tree with each
// record's knot and the rest of a long text left deferred, then the records and the text's
// later stretches a few milliseconds' worth at a time. An
// edit in between makes the copy start again, so a copy is always one state of the
// document; after kMaxRestarts starts in a row the next one is made at once. Turning the
// tree into text and writing it happen on a worker thread, through the safe replacement.
// The copy is deleted when the document is saved or closed (the documentor asked first, so
// a close is a deliberate discard).
//
// Autosave never goes through the document's save: no undo history, modified flag or file
// name changes, and the document's elements write their relative paths against the
// document's own folder.
class TAutosave : public QObject {
 public:
  // Takes the documentor's autosave hooks (OnDocumentEdited, OnDocumentSaved,
  // OnDocumentClosing, OnStartRecovery). The documentor and the store must outlive it.
  TAutosave(TDocumentor &Documentor, TRecoveryStore &Store, QObject *Owner = nullptr);
  // Finishes the writes already asked for.
  ~TAutosave() override;

  int IdleDelay() const { return m_idle.interval(); }
  int MaxDelay() const { return m_max.interval(); }
  void SetDelays(int IdleMs, int MaxMs);
  bool IsPending() const { return m_idle.isActive() || m_max.isActive(); }

  // Starts the current document's copy now when it is modified (and deletes the copy of one
  // that is no longer modified): its first slice runs at once, the others from the event
  // loop; the bytes go to the disk on the worker thread.
  void WriteNow();
  // Runs the next slice of the copy being made, if any; true while a copy is still being
  // made afterwards. The event loop calls it; tests and benchmarks may too.
  bool WriteSlice();
  bool IsMakingCopy() const { return m_making != nullptr; }
  // Makes the copy being made to its end, then waits until the worker has written and
  // deleted all that was asked of it.
  void Flush();
  // How long one slice may take before the rest waits for the event loop, in milliseconds.
  static constexpr int kSliceMs = 8;
  static constexpr int kMaxRestarts = 3;
  // The copy of a document, or empty.
  QString CopyFileOf(const TDocument *Document) const;
  // The last error of the worker (empty when the last write worked); autosave never
  // interrupts the user with it.
  QString LastError() const;

  // Offers each orphan copy, newest first: Open loads it as a modified document under its
  // own file name (this run takes the copy over), Discard deletes it, Later keeps it for
  // the next start. With one document at a time the offer ends after the first Open.
  void OfferRecovery();
  // The seam of the offer; without it a message box asks.
  std::function<TRecoveryAnswer(const TRecoveryEntry &Entry, const QString &Text)> OnOffer;

 private:
  struct TMaking;
  void Edited(TDocument &Document);
  void Forget(TDocument &Document);
  // Gives the copy being made up; its tree is freed on the worker.
  void DropCopy();
  // Makes the copy of the current document from its first slice; Whole: to its end at once.
  void StartCopy(bool Whole);
  void Finish();
  bool OpenRecovered(const TRecoveryEntry &Entry);
  TRecoveryAnswer Ask(const TRecoveryEntry &Entry);

  TDocumentor &m_documentor;
  TRecoveryStore &m_store;
  QTimer m_idle;
  QTimer m_max;
  QTimer m_slice;
  std::unique_ptr<TMaking> m_making;
  int m_restarts = 0;  // copies given up in a row because of an edit
  std::map<const TDocument *, TRecoveryEntry> m_entries;
  std::unique_ptr<TRecoveryWriter> m_writer;
};

}  // namespace corvina
