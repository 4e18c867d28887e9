// SPDX-License-Identifier: MIT
// Safe file replacement: each case leaves either the old or the complete new file, never less.
#include "foundation/safe_replace.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/csv.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "test_files.h"

namespace corvina {
namespace {

mode_t ModeOf(const QString &Path) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(Path).constData(), &st), 0);
  return st.st_mode & 07777;
}

bool IsLink(const QString &Path) { return QFileInfo(Path).isSymLink(); }

// Whether the file system of Folder can make unnamed files.
bool HasUnnamedFiles(const QString &Folder) {
  const int descriptor =
      ::open(QFile::encodeName(Folder).constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

// Content large enough to need several system writes, so a failure can hit part-way.
QByteArray BigContent() {
  QByteArray data;
  for (int i = 0; i < 20000; ++i) data += "<Item Value=\"" + QByteArray::number(i) + "\"/>\r\n";
  return data;
}

QString Expected(const QString &Name, int Errno) {
  return QStringLiteral("Cannot create file \"%1\". %2")
      .arg(Name, QString::fromLocal8Bit(strerror(Errno)));
}

class SafeReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_savedUmask = ::umask(022);
  }
  void TearDown() override {
    SetSafeReplaceFault({});
    ::umask(m_savedUmask);
  }
  QString Path(const QString &Name) const { return m_dir.filePath(Name); }
  static void Save(const QString &Name, const QByteArray &Data) {
    SafeReplaceFile(Name, [&](QIODevice &Device) { Device.write(Data); });
  }
  // The names in the folder other than the ones the test made itself.
  QStringList Leftovers(const QString &Folder) const {
    return QDir(Folder).entryList({"Rplc*"}, QDir::Files | QDir::Hidden | QDir::System);
  }
  // Runs a save that must fail with Errno and checks that nothing was lost or left behind.
  void ExpectFailedSave(const QString &Name, const QByteArray &Old, int Errno,
                        const QByteArray &New = "new") {
    try {
      Save(Name, New);
      ADD_FAILURE() << "the save did not fail";
    } catch (const EError &error) {
      EXPECT_EQ(error.Message(), Expected(Name, Errno));
    }
    EXPECT_EQ(ReadAll(Name), Old);
    EXPECT_TRUE(Leftovers(QFileInfo(Name).path()).isEmpty());
  }

  QTemporaryDir m_dir;
  mode_t m_savedUmask = 022;
};

TEST_F(SafeReplaceTest, NewFileGetsTheUmaskMode) {
  for (mode_t mask : {mode_t(022), mode_t(077)}) {
    ::umask(mask);
    const QString name = Path(QStringLiteral("new%1.cvn").arg(mask));
    Save(name, "content");
    EXPECT_EQ(ReadAll(name), "content");
    EXPECT_EQ(ModeOf(name), 0666 & ~mask);
  }
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

TEST_F(SafeReplaceTest, ReplacedFileKeepsItsPermissionBits) {
  for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444), mode_t(0664)}) {
    const QString name = Path(QStringLiteral("doc%1.cvn").arg(mode, 0, 8));
    WriteFile(name, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), mode), 0);
    Save(name, "new");  // a read-only target is replaced too: only the folder is written
    EXPECT_EQ(ReadAll(name), "new");
    EXPECT_EQ(ModeOf(name), mode | S_IWUSR);  // and comes back writable by its owner
  }
}

TEST_F(SafeReplaceTest, OccupiedTemporaryNameIsLeftAlone) {
  const QString name = Path("doc.cvn");
  WriteFile(name, "old");
  WriteFile(Path("Rplc1.tmp"), "somebody else's");
  QStringList seen;
  SetSafeReplaceFault([&](TSafeReplaceStep Step, int) {
    if (Step == TSafeReplaceStep::Rename) seen = Leftovers(m_dir.path());
    return 0;
  });
  Save(name, "new");
  EXPECT_EQ(seen, QStringList({"Rplc1.tmp", "Rplc2.tmp"}));  // the second name was used
  EXPECT_EQ(ReadAll(name), "new");
  EXPECT_EQ(ReadAll(Path("Rplc1.tmp")), "somebody else's");
  EXPECT_EQ(Leftovers(m_dir.path()), QStringList({"Rplc1.tmp"}));
}

// While the content is written the temporary file has no name where the file system allows
// it, and "Rplc1.tmp" elsewhere; either way only the target is left afterwards.
TEST_F(SafeReplaceTest, TemporaryFileIsNamedOnlyWhenComplete) {
  const bool unnamed = HasUnnamedFiles(m_dir.path());
  for (bool forceNamed : {false, true}) {
    SCOPED_TRACE(forceNamed ? "named" : "unnamed where possible");
    const QString name = Path("doc.cvn");
    WriteFile(name, "old");
    QStringList whileWriting, beforeRename;
    SetSafeReplaceFault([&](TSafeReplaceStep step, int) {
      if (step == TSafeReplaceStep::CreateUnnamed && forceNamed) return EOPNOTSUPP;
      if (step == TSafeReplaceStep::Write) whileWriting = Leftovers(m_dir.path());
      if (step == TSafeReplaceStep::Rename) beforeRename = Leftovers(m_dir.path());
      return 0;
    });
    Save(name, "new");
    EXPECT_EQ(whileWriting, unnamed && !forceNamed ? QStringList() : QStringList{"Rplc1.tmp"});
    EXPECT_EQ(beforeRename, QStringList{"Rplc1.tmp"});
    EXPECT_EQ(ReadAll(name), "new");
    EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
  }
}

// A save killed part-way: the old file stays, and where unnamed files are possible nothing
// else is left in the folder.
TEST_F(SafeReplaceTest, SaveKilledWhileWritingLeavesNothingBehind) {
  const QString name = Path("doc.cvn");
  WriteFile(name, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetSafeReplaceFault([](TSafeReplaceStep step, int count) {
      if (step == TSafeReplaceStep::Write && count == 2) ::_exit(7);
      return 0;
    });
    Save(name, BigContent());
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(ReadAll(name), "old");
  if (HasUnnamedFiles(m_dir.path())) {
    EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
  }
}

// Every writer of files goes through the safe replacement: a failure leaves the old file.
TEST_F(SafeReplaceTest, KnotAndTableFilesAreReplacedSafely) {
  const QString name = Path("doc.txt");
  const std::function<void()> writers[] = {
      [&] {
        TKnot knot("Doc");
        knot.WriteString("A", "new");
        knot.SaveToFile(name);
      },
      [&] {
        TCSVTable table;
        table.AddRecord()->AddValue(QStringLiteral("new"));
        table.SaveCsvFile(name, u';', QStringConverter::Utf8);
      },
  };
  for (const auto &write : writers) {
    WriteFile(name, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0444), 0);
    SetSafeReplaceFault(
        [](TSafeReplaceStep step, int) { return step == TSafeReplaceStep::Sync ? EIO : 0; });
    EXPECT_THROW(write(), EError);
    EXPECT_EQ(ReadAll(name), "old");
    EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
    SetSafeReplaceFault({});
    write();
    EXPECT_TRUE(ReadAll(name).contains("new"));
    EXPECT_EQ(ModeOf(name), mode_t(0644));
  }
}

TEST_F(SafeReplaceTest, SymbolicLinksStayLinks) {
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("real"));
  const QString real = Path("real/doc.cvn");
  WriteFile(real, "old");
  // A relative link to the file and an absolute link to that link.
  ASSERT_EQ(::symlink("real/doc.cvn", QFile::encodeName(Path("rel.cvn")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(Path("rel.cvn")).constData(),
                      QFile::encodeName(Path("abs.cvn")).constData()),
            0);
  Save(Path("abs.cvn"), "new");
  EXPECT_TRUE(IsLink(Path("abs.cvn")));
  EXPECT_TRUE(IsLink(Path("rel.cvn")));
  EXPECT_EQ(ReadAll(real), "new");
  EXPECT_TRUE(Leftovers(Path("real")).isEmpty());
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());

  // A link to a file that does not exist yet creates that file.
  ASSERT_EQ(::symlink("real/later.cvn", QFile::encodeName(Path("later.cvn")).constData()), 0);
  Save(Path("later.cvn"), "first");
  EXPECT_TRUE(IsLink(Path("later.cvn")));
  EXPECT_EQ(ReadAll(Path("real/later.cvn")), "first");
}

// Failures injected at each step of the replacement, a write failing part-way included.
struct InjectedCase {
  const char *Name;
  TSafeReplaceStep Step;
  int Count;
  int Errno;
};

class SafeReplaceFaultTest : public SafeReplaceTest,
                             public ::testing::WithParamInterface<InjectedCase> {};

TEST_P(SafeReplaceFaultTest, LeavesTheOldFile) {
  const InjectedCase &Case = GetParam();
  const QString name = Path("doc.cvn");
  WriteFile(name, "old");
  SetSafeReplaceFault([&](TSafeReplaceStep Step, int Count) {
    return Step == Case.Step && Count == Case.Count ? Case.Errno : 0;
  });
  ExpectFailedSave(name, "old", Case.Errno, BigContent());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SafeReplaceFaultTest,
    ::testing::Values(InjectedCase{"FolderNotWritable", TSafeReplaceStep::Create, 1, EACCES},
                      InjectedCase{"FirstWrite", TSafeReplaceStep::Write, 1, EIO},
                      InjectedCase{"DiskFullPartWay", TSafeReplaceStep::Write, 2, ENOSPC},
                      InjectedCase{"Flush", TSafeReplaceStep::Sync, 1, EIO},
                      InjectedCase{"Rename", TSafeReplaceStep::Rename, 1, EXDEV}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST_F(SafeReplaceTest, WriterThatIgnoresErrorsStillFails) {
  const QString name = Path("doc.cvn");
  WriteFile(name, "old");
  SetSafeReplaceFault(
      [](TSafeReplaceStep Step, int) { return Step == TSafeReplaceStep::Write ? ENOSPC : 0; });
  try {
    SafeReplaceFile(name, [](QIODevice &Device) {
      for (int i = 0; i < 2000; ++i) Device.write(QByteArray(100, 'x'));  // results ignored
    });
    ADD_FAILURE() << "the save did not fail";
  } catch (const EError &error) {
    EXPECT_EQ(error.Message(), Expected(name, ENOSPC));
  }
  EXPECT_EQ(ReadAll(name), "old");
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

TEST_F(SafeReplaceTest, WriterGivingUpOnDeviceErrorGetsTheSystemReason) {
  const QString name = Path("doc.cvn");
  WriteFile(name, "old");
  SetSafeReplaceFault(
      [](TSafeReplaceStep Step, int) { return Step == TSafeReplaceStep::Write ? EIO : 0; });
  try {
    SafeReplaceFile(name, [](QIODevice &Device) {
      const QByteArray data = BigContent();
      if (Device.write(data) != data.size()) throw EError("Cannot write");
    });
    ADD_FAILURE() << "the save did not fail";
  } catch (const EError &error) {
    EXPECT_EQ(error.Message(), Expected(name, EIO));
  }
  EXPECT_EQ(ReadAll(name), "old");
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

TEST_F(SafeReplaceTest, WriterErrorPassesOnAfterCleanUp) {
  const QString name = Path("doc.cvn");
  WriteFile(name, "old");
  try {
    SafeReplaceFile(name, [](QIODevice &Device) {
      Device.write("partial");
      throw EError("the element failed");
    });
    ADD_FAILURE() << "the save did not fail";
  } catch (const EError &error) {
    EXPECT_EQ(error.Message(), "the element failed");
  }
  EXPECT_EQ(ReadAll(name), "old");
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

TEST_F(SafeReplaceTest, FolderWithoutWritePermission) {
  // Permission bits do not stop the superuser; the injected EACCES case above stands in.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions are not enforced";
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("locked"));
  const QString name = Path("locked/doc.cvn");
  WriteFile(name, "old");
  const QByteArray locked = QFile::encodeName(Path("locked"));
  ASSERT_EQ(::chmod(locked.constData(), 0555), 0);
  ExpectFailedSave(name, "old", EACCES);
  ::chmod(locked.constData(), 0755);
}

TEST_F(SafeReplaceTest, ImpossibleTargets) {
  WriteFile(Path("plain"), "a file");
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
  ASSERT_EQ(::symlink("loop2", QFile::encodeName(Path("loop1")).constData()), 0);
  ASSERT_EQ(::symlink("loop1", QFile::encodeName(Path("loop2")).constData()), 0);
  const struct {
    QString Name;
    int Errno;
  } cases[] = {
      {Path("plain/doc.cvn"), ENOTDIR},  // the folder is a file: fails for root too
      {Path("missing/doc.cvn"), ENOENT},
      {Path("folder"), EISDIR},
      {Path("loop1"), ELOOP},
  };
  for (const auto &Case : cases) {
    SCOPED_TRACE(Case.Name.toStdString());
    try {
      Save(Case.Name, "new");
      ADD_FAILURE() << "the save did not fail";
    } catch (const EError &error) {
      EXPECT_EQ(error.Message(), Expected(Case.Name, Case.Errno));
    }
  }
  EXPECT_EQ(ReadAll(Path("plain")), "a file");
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

// A real full disk: a tiny tmpfs, where mounting is allowed.
TEST_F(SafeReplaceTest, FullDiskLeavesTheOldFile) {
  const QString mount = Path("tiny");
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("tiny"));
  if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
  struct Unmount {
    QByteArray Path;
    ~Unmount() { ::umount2(Path.constData(), MNT_DETACH); }
  } guard{QFile::encodeName(mount)};
  const QString name = mount + "/doc.cvn";
  WriteFile(name, "old");
  ExpectFailedSave(name, "old", ENOSPC, BigContent());
}

}  // namespace
}  // namespace corvina
