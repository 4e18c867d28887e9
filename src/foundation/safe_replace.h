// SPDX-License-Identifier: MIT
// Replacing a file so that it is always either the old or the complete new content.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

#include "foundation/error.h"

namespace corvina {

// The error of a failed replacement, with the system's error number (errno) behind it, so
// that callers can explain the failure in the user's words.
class ESafeReplaceError : public EError {
 public:
  ESafeReplaceError(QString Message, int SystemError)
      : EError(std::move(Message)), m_systemError(SystemError) {}
  int SystemError() const { return m_systemError; }

 private:
  int m_systemError;
};

// Writes a new content for FileName and puts it in place of the old one:
// - the content goes to a temporary file in the folder of the file being replaced, so that
//   the final rename stays on one file system: an unnamed file (O_TMPFILE) that is named
//   "Rplc%d.tmp" (the first free number from 1) only after it is complete, or, where the file
//   system cannot make unnamed files, that name created exclusively at once; so a save that
//   dies part-way leaves no temporary file behind where unnamed files are possible;
// - the temporary file is flushed to disk and then renamed over the target in one atomic
//   step, after which the folder is synced;
// - the new file keeps the permission bits (and, where allowed, the owner) of the old one,
//   with the owner's write bit added (a read-only file comes back writable); a file that did
//   not exist gets the usual mode of the process's umask;
// - a name that is a symbolic link stays a link: the file at the end of the link chain is
//   the one replaced.
// Write receives an open device and writes the whole content; a device error it ignores is
// still noticed. On any failure the target is untouched, the temporary file is removed and
// ESafeReplaceError "Cannot create file "FileName". <system reason>" is raised, also when Write
// gave up with an error of its own because the device failed; any other exception thrown by Write
// is passed on unchanged after the same clean-up.
void SafeReplaceFile(const QString &FileName, const std::function<void(QIODevice &)> &Write);

// Test seam. The steps that touch the file system, in the order they run.
// CreateUnnamed is the unnamed file: a fault there (EOPNOTSUPP) takes the named way. Create
// counts the names tried; for an unnamed file they are tried after Sync, before Rename.
enum class TSafeReplaceStep { CreateUnnamed, Create, Write, Sync, Rename };
// Called before each step with the step and how many times it has run in this replacement
// (1 for the first); a non-zero result makes the step fail with that errno value.
using TSafeReplaceFault = std::function<int(TSafeReplaceStep Step, int Count)>;
// Installs the hook (an empty function removes it); returns the previous one.
TSafeReplaceFault SetSafeReplaceFault(TSafeReplaceFault Hook);

}  // namespace corvina
