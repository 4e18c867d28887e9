// SPDX-License-Identifier: MIT
// Replacing a file through an exclusive temporary file, fsync and an atomic rename.
#include "foundation/safe_replace.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "foundation/error.h"

namespace corvina {
namespace {

TSafeReplaceFault &FaultHook() {
  static TSafeReplaceFault Hook;
  return Hook;
}

int InjectedFault(TSafeReplaceStep Step, int Count) {
  const TSafeReplaceFault &Hook = FaultHook();
  return Hook ? Hook(Step, Count) : 0;
}

QString SystemReason(int Errno) { return QString::fromLocal8Bit(strerror(Errno)); }

[[noreturn]] void Fail(const QString &FileName, const QString &Reason) {
  throw EError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, Reason));
}

// Stops the search for a free temporary name in a folder crowded with earlier leftovers.
constexpr int kMaxTemporaries = 10000;
// Linux gives up on link chains at the same depth.
constexpr int kMaxLinkHops = 40;

QByteArray FolderOf(const QByteArray &Path) {
  const qsizetype Slash = Path.lastIndexOf('/');
  return Slash <= 0 ? QByteArray("/") : Path.left(Slash);
}

// Follows a chain of symbolic links to the path that is not a link (or does not exist yet);
// relative links are taken from the folder of the link. Returns 0 or an errno value.
int ResolveLinkChain(QByteArray &Path) {
  for (int Hops = 0;; ++Hops) {
    struct stat St;
    if (::lstat(Path.constData(), &St) != 0 || !S_ISLNK(St.st_mode)) return 0;
    if (Hops == kMaxLinkHops) return ELOOP;
    QByteArray Target(St.st_size > 0 ? St.st_size + 1 : 4096, Qt::Uninitialized);
    const ssize_t Length = ::readlink(Path.constData(), Target.data(), size_t(Target.size()));
    if (Length < 0) return errno;
    if (Length >= Target.size()) return ENAMETOOLONG;  // the link changed while being read
    Target.truncate(Length);
    Path = Target.startsWith('/') ? Target : FolderOf(Path) + '/' + Target;
  }
}

// The device handed to the writer: buffers and writes straight to the temporary file's
// descriptor, remembering the first error so that a writer that ignores results cannot make
// a failed save look complete.
class TDescriptorSink final : public QIODevice {
 public:
  explicit TDescriptorSink(int Descriptor) : m_descriptor(Descriptor) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return true; }
  // Writes what is buffered; returns 0 or the first errno value met.
  int Finish() {
    Drain();
    return m_errno;
  }

 protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *Data, qint64 Length) override {
    if (m_errno) return -1;
    m_buffer.append(Data, Length);
    if (m_buffer.size() >= kChunk) Drain();
    return m_errno ? -1 : Length;
  }

 private:
  static constexpr qsizetype kChunk = 64 * 1024;

  void Drain() {
    const char *Data = m_buffer.constData();
    qsizetype Left = m_buffer.size();
    while (Left > 0 && !m_errno) {
      int Error = InjectedFault(TSafeReplaceStep::Write, ++m_writes);
      ssize_t Written = -1;
      if (!Error) {
        Written = ::write(m_descriptor, Data, size_t(std::min(Left, kChunk)));
        Error = Written < 0 ? errno : Written == 0 ? ENOSPC : 0;
      }
      if (Error == EINTR) continue;
      if (Error) {
        m_errno = Error;
        setErrorString(SystemReason(Error));
        break;
      }
      Data += Written;
      Left -= Written;
    }
    m_buffer.clear();
  }

  int m_descriptor;
  int m_errno = 0;
  int m_writes = 0;
  QByteArray m_buffer;
};

// Owns the temporary file until it has been renamed over the target: on every other way out
// the descriptor is closed and the file removed.
struct TTemporaryFile {
  int Descriptor = -1;
  QByteArray Path;
  bool Renamed = false;
  ~TTemporaryFile() {
    if (Descriptor >= 0) ::close(Descriptor);
    if (!Path.isEmpty() && !Renamed) ::unlink(Path.constData());
  }
};

// Gives the new file the old one's owner where the process may, and its permission bits;
// group bits are dropped when the group could not be kept, so that no other group gains
// access to a document it could not read before.
int CopyOwnerAndMode(int Descriptor, const struct stat &Old) {
  if (Old.st_uid != ::geteuid() || Old.st_gid != ::getegid())
    (void)::fchown(Descriptor, Old.st_uid, Old.st_gid);  // failing to keep them is allowed
  struct stat Now;
  if (::fstat(Descriptor, &Now) != 0) return errno;
  mode_t Mode = Old.st_mode & 01777;
  if (Now.st_gid != Old.st_gid) Mode &= ~mode_t(S_IRWXG);
  return ::fchmod(Descriptor, Mode) == 0 ? 0 : errno;
}

}  // namespace

TSafeReplaceFault SetSafeReplaceFault(TSafeReplaceFault Hook) {
  TSafeReplaceFault Previous = std::move(FaultHook());
  FaultHook() = std::move(Hook);
  return Previous;
}

void SafeReplaceFile(const QString &FileName, const std::function<void(QIODevice &)> &Write) {
  if (FileName.isEmpty()) Fail(FileName, SystemReason(ENOENT));
  QByteArray Target = QFile::encodeName(QFileInfo(FileName).absoluteFilePath());
  if (int Error = ResolveLinkChain(Target)) Fail(FileName, SystemReason(Error));

  struct stat Old;
  const bool Exists = ::stat(Target.constData(), &Old) == 0;
  if (Exists && S_ISDIR(Old.st_mode)) Fail(FileName, SystemReason(EISDIR));
  const QByteArray Folder = FolderOf(Target);

  TTemporaryFile Temporary;
  for (int Number = 1;; ++Number) {
    const QByteArray Path = Folder + "/Rplc" + QByteArray::number(Number) + ".tmp";
    int Error = InjectedFault(TSafeReplaceStep::Create, Number);
    if (!Error) {
      // A new document gets the umask's mode; an existing one starts private and receives
      // its old mode below, so its content is never readable by more users than before.
      Temporary.Descriptor =
          ::open(Path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Exists ? 0600 : 0666);
      Error = Temporary.Descriptor < 0 ? errno : 0;
    }
    if (!Error) {
      Temporary.Path = Path;
      break;
    }
    if (Error != EEXIST || Number == kMaxTemporaries) Fail(FileName, SystemReason(Error));
  }
  if (Exists) {
    if (int Error = CopyOwnerAndMode(Temporary.Descriptor, Old))
      Fail(FileName, SystemReason(Error));
  }

  {
    TDescriptorSink Sink(Temporary.Descriptor);
    try {
      Write(Sink);
    } catch (...) {
      // A writer that gives up because the device failed reports it in its own words; the
      // system's reason is the one to show.
      if (int Error = Sink.Finish()) Fail(FileName, SystemReason(Error));
      throw;
    }
    if (int Error = Sink.Finish()) Fail(FileName, SystemReason(Error));
  }

  int Error = InjectedFault(TSafeReplaceStep::Sync, 1);
  if (!Error && ::fsync(Temporary.Descriptor) != 0) Error = errno;
  if (Error) Fail(FileName, SystemReason(Error));
  // Some file systems report a failed write-back only when the file is closed.
  const int Descriptor = Temporary.Descriptor;
  Temporary.Descriptor = -1;
  if (::close(Descriptor) != 0 && errno != EINTR) Fail(FileName, SystemReason(errno));

  Error = InjectedFault(TSafeReplaceStep::Rename, 1);
  if (!Error && ::rename(Temporary.Path.constData(), Target.constData()) != 0) Error = errno;
  if (Error) Fail(FileName, SystemReason(Error));
  Temporary.Renamed = true;

  // Makes the rename itself durable. The new document is in place whatever happens here, so
  // a folder that cannot be synced is not reported as a failed save.
  const int FolderDescriptor = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (FolderDescriptor >= 0) {
    (void)::fsync(FolderDescriptor);
    ::close(FolderDescriptor);
  }
}

}  // namespace corvina
