// SPDX-License-Identifier: MIT
// The documentor's messages: why a file did not open or save, in the user's words.
#pragma once

#include <QString>

class QFileDevice;

namespace corvina {

// String ids of the documentor's own texts.
enum : int {
  kStrOpenFailed = 7250,        // Could not open "%1": %2
  ofMissing = 7251,             // the file does not exist
  ofNoPermission = 7252,        // you have no permission to read it
  ofNotRegular = 7253,          // it is a folder or a device, not a file
  ofEmpty = 7254,               // the file is empty
  ofTooLarge = 7255,            // the file is larger than %1 MB...
  ofNotADocument = 7256,        // it is not a document this program can open
  ofDamaged = 7257,             // the file is damaged...
  ofUnreadable = 7258,          // the file could not be read (%1)
  ofNotLocal = 7259,            // only files on this computer can be opened
  kStrSaveFailed = 7260,        // Could not save "%1": %2. ...
  sfDiskFull = 7261,            // the disk is full
  sfNoFolder = 7262,            // the folder does not exist
  sfNoPermission = 7263,        // you have no permission to write there
  sfReadOnlyDisk = 7264,        // the disk is read-only
  sfIsFolder = 7265,            // a folder has this name
  sfNameTooLong = 7266,         // the file name is too long
  sfOther = 7267,               // the disk reported an error (%1)
  kStrChangedOnDisk = 7268,     // The file "%1" was changed by another program...
  kStrRecoveryOffer = 7270,     // The program did not close properly...
  kStrOpenRecovered = 7271,     // Open Recovered Copy
  kStrDiscardRecovered = 7272,  // Discard
  kStrKeepRecovered = 7273,     // Decide Later
};

// A text of the table with its English default, for a program without its tables.
QString DocumentText(int Id);
// kStrOpenFailed with the file name and a reason (an id above or a ready text).
QString OpenFailureText(const QString &FileName, int Reason);
QString OpenFailureText(const QString &FileName, const QString &Reason);
// The reason a file could not be opened for reading, from the system's error number.
QString OpenReasonText(int Errno);
QString TooLargeText(qint64 LimitBytes);
// kStrSaveFailed with the file name and the reason for the system's error number.
QString SaveFailureText(const QString &FileName, int Errno);
// The error number behind a failed QFile::open, as near as Qt tells it.
int FileErrno(const QFileDevice &File);

}  // namespace corvina
