// SPDX-License-Identifier: MIT
// The documentor's messages and the reasons of failed file operations in the user's words.
#include "shell/document_texts.h"

#include <errno.h>
#include <string.h>

#include <QFileDevice>

#include "foundation/localization.h"

namespace corvina {

namespace {

// The built-in English text for each id of the header's enum, given as UTF-16 literals; "%1" and
// "%2" mark where the callers below put a file name, a reason or a number. An id outside the table
// has no English default.
const char16_t *EnglishText(int Id) {
  switch (Id) {
    case kStrOpenFailed:
      return u"Could not open \"%1\": %2";
    case ofMissing:
      return u"the file does not exist";
    case ofNoPermission:
      return u"you have no permission to read it";
    case ofNotRegular:
      return u"it is a folder or a device, not a file";
    case ofEmpty:
      return u"the file is empty";
    case ofTooLarge:
      return u"the file is larger than %1 MB, the most this program opens";
    case ofNotADocument:
      return u"it is not a document this program can open";
    case ofDamaged:
      return u"the file is damaged and its content cannot be read in full";
    case ofUnreadable:
      return u"the file could not be read (%1)";
    case ofNotLocal:
      return u"only files on this computer can be opened";
    // The reason goes in just before the period, which is why none of the sf texts ends in one:
    // sfDiskFull for "a.cvn" reads "Could not save "a.cvn": the disk is full." followed by the
    // second sentence on a new line.
    case kStrSaveFailed:
      return u"Could not save \"%1\": %2.\r\nThe document stays open with your changes; the "
             u"file on the disk was not changed";
    case sfDiskFull:
      return u"the disk is full";
    case sfNoFolder:
      return u"the folder does not exist";
    case sfNoPermission:
      return u"you have no permission to write there";
    case sfReadOnlyDisk:
      return u"the disk is read-only";
    case sfIsFolder:
      return u"a folder has this name";
    case sfNameTooLong:
      return u"the file name is too long";
    case sfOther:
      return u"the disk reported an error (%1)";
    case kStrChangedOnDisk:
      return u"The file \"%1\" was changed by another program after it was opened here. Save "
             u"over it and lose those changes?";
    case kStrRecoveryOffer:
      return u"The program did not close properly. A recovered copy of \"%1\" from %2 is "
             u"available";
    case kStrOpenRecovered:
      return u"Open Recovered Copy";
    case kStrDiscardRecovered:
      return u"Discard";
    case kStrKeepRecovered:
      return u"Decide Later";
    default:
      return u"";
  }
}

// The system's text for an error number, in the local 8-bit encoding; it is only used for numbers
// that no case below maps to a text of the table.
QString SystemText(int Errno) { return QString::fromLocal8Bit(strerror(Errno)); }

}  // namespace

// The localized entry comes first; the English literal is turned into a QString only as the
// default to fall back on.
QString DocumentText(int Id) {
  return Localization().LoadStringOr(Id, QString::fromUtf16(EnglishText(Id)));
}

// The reason id becomes its text here, so both overloads fill the same kStrOpenFailed template.
QString OpenFailureText(const QString &FileName, int Reason) {
  return OpenFailureText(FileName, DocumentText(Reason));
}

QString OpenFailureText(const QString &FileName, const QString &Reason) {
  return TLocalization::Substitute(DocumentText(kStrOpenFailed), {FileName, Reason});
}

// ENOTDIR counts as a missing file because a part of the path that is not a folder means no file
// can exist there; EPERM is shown like EACCES. Any other number ends up in the parentheses of
// ofUnreadable as the system's own text.
QString OpenReasonText(int Errno) {
  switch (Errno) {
    case ENOENT:
    case ENOTDIR:
      return DocumentText(ofMissing);
    case EACCES:
    case EPERM:
      return DocumentText(ofNoPermission);
    case EISDIR:
      return DocumentText(ofNotRegular);
    default:
      return TLocalization::Substitute(DocumentText(ofUnreadable), {SystemText(Errno)});
  }
}

QString TooLargeText(qint64 LimitBytes) {
  // Shifting by 20 divides by 1,048,576 and rounds down: a limit of 10485760 bytes shows "10", and
  // a limit of 1572864 bytes shows "1".
  return TLocalization::Substitute(DocumentText(ofTooLarge), {QString::number(LimitBytes >> 20)});
}

QString SaveFailureText(const QString &FileName, int Errno) {
  QString reason;
  switch (Errno) {
    case ENOSPC:
    // A full quota (EDQUOT) and a file too large for the disk (EFBIG) are both told to the user as
    // a full disk.
    case EDQUOT:
    case EFBIG:
      reason = DocumentText(sfDiskFull);
      break;
    case ENOENT:
    case ENOTDIR:
      reason = DocumentText(sfNoFolder);
      break;
    case EACCES:
    case EPERM:
      reason = DocumentText(sfNoPermission);
      break;
    case EROFS:
      reason = DocumentText(sfReadOnlyDisk);
      break;
    case EISDIR:
      reason = DocumentText(sfIsFolder);
      break;
    case ENAMETOOLONG:
      reason = DocumentText(sfNameTooLong);
      break;
    default:
      // Numbers without a text of their own show the system's text inside sfOther.
      reason = TLocalization::Substitute(DocumentText(sfOther), {SystemText(Errno)});
  }
  return TLocalization::Substitute(DocumentText(kStrSaveFailed), {FileName, reason});
}

int FileErrno(const QFileDevice &File) {
  switch (File.error()) {
    case QFileDevice::PermissionsError:
      return EACCES;
    case QFileDevice::OpenError:
      // errno still holds what the failed open left, so this has to be called right after the
      // open, before another call changes errno; a zero errno gives EIO, so the result is never
      // zero.
      return errno ? errno : EIO;
    default:
      return EIO;
  }
}

}  // namespace corvina
