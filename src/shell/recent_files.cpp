// SPDX-License-Identifier: MIT
// Adding, moving, trimming and removing recent-file entries in the session's knot tree.
#include "shell/recent_files.h"

#include <QDir>

#include "foundation/knot.h"

namespace corvina {

namespace {

const QString kFileKnot = QStringLiteral("File");
const QString kFileNameKey = QStringLiteral("FileName");

// Equal strings match at once; otherwise cleaned paths are compared, so "a/./b" matches "a/b", but
// case still counts.
bool SameFileName(const QString &A, const QString &B) {
  return A == B || QDir::cleanPath(A) == QDir::cleanPath(B);
}

}  // namespace

TRecentFiles::TRecentFiles(QObject *Owner) : QObject(Owner) {}

void TRecentFiles::ReopenChanged() {
  if (OnReopenChange) OnReopenChange(this);
}

void TRecentFiles::SetMaxStoredCount(int Value) {
  if (Value == m_maxStoredCount) return;
  m_maxStoredCount = Value;
  if (Trim()) ReopenChanged();
}

void TRecentFiles::SetSessionFile(TSessionFile *Value) {
  if (Value == m_sessionFile) return;
  m_sessionFile = Value;
  ReopenChanged();
}

TKnot *TRecentFiles::ListKnot() const {
  if (!m_sessionFile) return nullptr;
  TKnot *list = &m_sessionFile->Root();
  // The true argument lets KnotByPath create a missing path, so a list knot exists whenever there
  // is a session file.
  if (!m_knotPath.isEmpty()) list = list->KnotByPath(m_knotPath, true);
  if (list) list->SetRead(true);
  return list;
}

TKnot *TRecentFiles::GetFileKnot(const QString &AFileName) const {
  TKnot *list = ListKnot();
  if (!list) return nullptr;
  for (TKnot *k = list->FindKnot(kFileKnot); k; k = list->FindNextKnot(k, kFileKnot))
    if (SameFileName(k->ReadString(kFileNameKey), AFileName)) return k;
  return nullptr;
}

TKnot *TRecentFiles::AddFile(const QString &AFileName) {
  TKnot *list = ListKnot();
  if (!list || m_maxStoredCount <= 0) return nullptr;
  // Deleting the old entry first keeps one entry per file; with no entry the pointer is null and
  // the delete does nothing.
  delete GetFileKnot(AFileName);
  TKnot *entry = list->AddKnot(kFileKnot);
  entry->WriteString(kFileNameKey, AFileName);
  // Moving the new entry before the first sub puts it at the top.
  entry->SetParent(list, list->FirstSub());
  Trim();
  // Trim's result is ignored because the list has changed anyway.
  ReopenChanged();
  return entry;
}

void TRecentFiles::RemoveFile(const QString &AFileName) {
  TKnot *entry = GetFileKnot(AFileName);
  if (!entry) return;
  delete entry;
  ReopenChanged();
}

bool TRecentFiles::Trim() {
  TKnot *list = ListKnot();
  if (!list) return false;
  TNode *keep = list->FindKnot(kFileKnot);
  if (!keep) return false;
  // The last sub to keep; with a count of 0 or less, nothing from the first entry on.
  TNode *last = keep->Previous();
  // For example, with a count of 2 and subs A, B, C that are all "File", last ends at B and C is
  // deleted. With a count of 0 and A as the first sub, last stays null and deletion starts at
  // FirstSub.
  for (int i = 0; i < m_maxStoredCount && keep; ++i, keep = keep->Next()) last = keep;
  bool deleted = false;
  for (TNode *doomed = last ? last->Next() : list->FirstSub(); doomed;) {
    // Next is read before the delete, since the deleted node can no longer be asked.
    TNode *next = doomed->Next();
    delete doomed;
    doomed = next;
    deleted = true;
  }
  return deleted;
}

QStringList TRecentFiles::FileNames() const {
  QStringList names;
  if (TKnot *list = ListKnot())
    for (TKnot *k = list->FindKnot(kFileKnot); k; k = list->FindNextKnot(k, kFileKnot))
      names << k->ReadString(kFileNameKey);
  return names;
}

}  // namespace corvina
