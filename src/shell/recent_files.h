// SPDX-License-Identifier: MIT
// The list of recently used files, kept in a session file, most recent first.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "shell/session_file.h"

namespace corvina {

class TKnot;

// Under the list knot each entry is a sub "File" with the parameter "FileName"; callers may
// keep more data in an entry (a document's view state). Without a session file the list is
// empty and every change does nothing.
class TRecentFiles : public QObject {
 public:
  static constexpr int kDefaultMaxStoredCount = 32;

  explicit TRecentFiles(QObject *Owner = nullptr);

  // A knot path under the session file's root; empty: the root itself.
  const QString &KnotPath() const { return m_knotPath; }
  void SetKnotPath(const QString &Value) { m_knotPath = Value; }
  int MaxStoredCount() const { return m_maxStoredCount; }
  // Trims the list to the new count, reporting the change when entries went.
  void SetMaxStoredCount(int Value);
  TSessionFile *SessionFile() const { return m_sessionFile; }
  void SetSessionFile(TSessionFile *Value);

  // Runs after every change of the list.
  std::function<void(TRecentFiles *Sender)> OnReopenChange;

  // The knot holding the entries (created when missing and marked read), or null.
  TKnot *ListKnot() const;
  // The entry of the file, or null. File names are compared as this system does: exactly,
  // letter case included, after the path has been cleaned of "." and "..".
  TKnot *GetFileKnot(const QString &AFileName) const;
  // Puts a fresh entry for the file at the top (an old one is deleted), trims the list and
  // returns the entry; null without a list or while MaxStoredCount is 0 or less.
  TKnot *AddFile(const QString &AFileName);
  void RemoveFile(const QString &AFileName);
  // Keeps MaxStoredCount subs counted from the first "File" sub and deletes every sub after
  // them. True when anything was deleted.
  bool Trim();

  // The file names of the entries, most recent first.
  QStringList FileNames() const;

 private:
  void ReopenChanged();

  QString m_knotPath;
  int m_maxStoredCount = kDefaultMaxStoredCount;
  QPointer<TSessionFile> m_sessionFile;
};

}  // namespace corvina
