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
  static TSafeReplaceFault hook;
  return hook;
}

int InjectedFault(TSafeReplaceStep Step, int Count) {
  const TSafeReplaceFault &hook = FaultHook();
  return hook ? hook(Step, Count) : 0;
}

QString SystemReason(int Errno) { return QString::fromLocal8Bit(strerror(Errno)); }

[[noreturn]] void Fail(const QString &FileName, int Errno) {
  throw ESafeReplaceError(
      QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, SystemReason(Errno)), Errno);
}

// Stops the search for a free temporary name in a folder crowded with earlier leftovers.
constexpr int kMaxTemporaries = 10000;
// Linux gives up on link chains at the same depth.
constexpr int kMaxLinkHops = 40;

QByteArray FolderOf(const QByteArray &Path) {
  const qsizetype slash = Path.lastIndexOf('/');
  return slash <= 0 ? QByteArray("/") : Path.left(slash);
}

// Follows a chain of symbolic links to the path that is not a link (or does not exist yet);
// relative links are taken from the folder of the link. Returns 0 or an errno value.
int ResolveLinkChain(QByteArray &Path) {
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(Path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    if (hops == kMaxLinkHops) return ELOOP;
    QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(Path.constData(), target.data(), size_t(target.size()));
    if (length < 0) return errno;
    if (length >= target.size()) return ENAMETOOLONG;  // the link changed while being read
    target.truncate(length);
    Path = target.startsWith('/') ? target : FolderOf(Path) + '/' + target;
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
    const char *data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0 && !m_errno) {
      int error = InjectedFault(TSafeReplaceStep::Write, ++m_writes);
      ssize_t written = -1;
      if (!error) {
        written = ::write(m_descriptor, data, size_t(std::min(left, kChunk)));
        error = written < 0 ? errno : written == 0 ? ENOSPC : 0;
      }
      if (error == EINTR) continue;
      if (error) {
        m_errno = error;
        setErrorString(SystemReason(error));
        break;
      }
      data += written;
      left -= written;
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
  struct stat now;
  if (::fstat(Descriptor, &now) != 0) return errno;
  // A read-only document comes back writable by its owner: saving it was the owner's wish.
  mode_t mode = (Old.st_mode & 01777) | S_IWUSR;
  if (now.st_gid != Old.st_gid) mode &= ~mode_t(S_IRWXG);
  return ::fchmod(Descriptor, mode) == 0 ? 0 : errno;
}

// Gives the temporary file the first free name "Rplc%d.tmp" of the folder: Make tries one
// name and returns 0 or an errno value; a name that exists already is skipped.
template <class F>
void CreateNamed(const QByteArray &Folder, const QString &FileName, F &&Make) {
  for (int number = 1;; ++number) {
    const QByteArray path = Folder + "/Rplc" + QByteArray::number(number) + ".tmp";
    int error = InjectedFault(TSafeReplaceStep::Create, number);
    if (!error) error = Make(path);
    if (!error) return;
    if (error != EEXIST || number == kMaxTemporaries) Fail(FileName, error);
  }
}

// Links an unnamed file (O_TMPFILE) into its folder under Path. Linking the descriptor
// itself needs a privilege; the link in /proc does the same for everybody.
int LinkUnnamed(int Descriptor, const QByteArray &Path) {
  if (::linkat(Descriptor, "", AT_FDCWD, Path.constData(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  const QByteArray proc = "/proc/self/fd/" + QByteArray::number(Descriptor);
  if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, Path.constData(), AT_SYMLINK_FOLLOW) == 0)
    return 0;
  return errno;
}

}  // namespace

TSafeReplaceFault SetSafeReplaceFault(TSafeReplaceFault Hook) {
  TSafeReplaceFault previous = std::move(FaultHook());
  FaultHook() = std::move(Hook);
  return previous;
}

void SafeReplaceFile(const QString &FileName, const std::function<void(QIODevice &)> &Write) {
  if (FileName.isEmpty()) Fail(FileName, ENOENT);
  QByteArray target = QFile::encodeName(QFileInfo(FileName).absoluteFilePath());
  if (int error = ResolveLinkChain(target)) Fail(FileName, error);

  struct stat old;
  const bool exists = ::stat(target.constData(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) Fail(FileName, EISDIR);
  const QByteArray folder = FolderOf(target);

  // A new document gets the umask's mode; an existing one starts private and receives its
  // old mode below, so its content is never readable by more users than before.
  const mode_t createMode = exists ? 0600 : 0666;
  TTemporaryFile temporary;
  // Where the file system allows it, the content is written to a file without a name, so a
  // save killed part-way leaves nothing behind; it gets its temporary name just before the
  // rename. Elsewhere the named temporary file is created at once.
  // Whatever keeps the unnamed file from being made (a file system without them, no such
  // folder, no permission) is met or reported again by the named way.
  if (InjectedFault(TSafeReplaceStep::CreateUnnamed, 1) == 0)
    temporary.Descriptor = ::open(folder.constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, createMode);
  const bool unnamed = temporary.Descriptor >= 0;
  if (!unnamed) {
    CreateNamed(folder, FileName, [&](const QByteArray &path) {
      temporary.Descriptor =
          ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
      if (temporary.Descriptor < 0) return errno;
      temporary.Path = path;
      return 0;
    });
  }
  if (exists) {
    if (int error = CopyOwnerAndMode(temporary.Descriptor, old)) Fail(FileName, error);
  }

  {
    TDescriptorSink sink(temporary.Descriptor);
    try {
      Write(sink);
    } catch (...) {
      // A writer that gives up because the device failed reports it in its own words; the
      // system's reason is the one to show.
      if (int error = sink.Finish()) Fail(FileName, error);
      throw;
    }
    if (int error = sink.Finish()) Fail(FileName, error);
  }

  int error = InjectedFault(TSafeReplaceStep::Sync, 1);
  if (!error && ::fsync(temporary.Descriptor) != 0) error = errno;
  if (error) Fail(FileName, error);
  if (unnamed) {
    CreateNamed(folder, FileName, [&](const QByteArray &path) {
      if (int linkError = LinkUnnamed(temporary.Descriptor, path)) return linkError;
      temporary.Path = path;
      return 0;
    });
  }
  // Some file systems report a failed write-back only when the file is closed.
  const int descriptor = temporary.Descriptor;
  temporary.Descriptor = -1;
  if (::close(descriptor) != 0 && errno != EINTR) Fail(FileName, errno);

  error = InjectedFault(TSafeReplaceStep::Rename, 1);
  if (!error && ::rename(temporary.Path.constData(), target.constData()) != 0) error = errno;
  if (error) Fail(FileName, error);
  temporary.Renamed = true;

  // Makes the rename itself durable. The new document is in place whatever happens here, so
  // a folder that cannot be synced is not reported as a failed save.
  const int folderDescriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor >= 0) {
    (void)::fsync(folderDescriptor);
    ::close(folderDescriptor);
  }
}

}  // namespace corvina
