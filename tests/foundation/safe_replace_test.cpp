// SPDX-License-Identifier: MIT
// Safe file replacement: each case leaves either the old or the complete new file, never less.
#include "foundation/safe_replace.h"

#include <errno.h>
#include <gtest/gtest.h>

#include "test_files.h"
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/error.h"

namespace corvina {
namespace {

mode_t ModeOf(const QString &Path) {
  struct stat St {};
  EXPECT_EQ(::stat(QFile::encodeName(Path).constData(), &St), 0);
  return St.st_mode & 07777;
}

bool IsLink(const QString &Path) { return QFileInfo(Path).isSymLink(); }

// Content large enough to need several system writes, so a failure can hit part-way.
QByteArray BigContent() {
  QByteArray Data;
  for (int i = 0; i < 20000; ++i) Data += "<Item Value=\"" + QByteArray::number(i) + "\"/>\r\n";
  return Data;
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
    } catch (const EError &Error) {
      EXPECT_EQ(Error.Message(), Expected(Name, Errno));
    }
    EXPECT_EQ(ReadAll(Name), Old);
    EXPECT_TRUE(Leftovers(QFileInfo(Name).path()).isEmpty());
  }

  QTemporaryDir m_dir;
  mode_t m_savedUmask = 022;
};

TEST_F(SafeReplaceTest, NewFileGetsTheUmaskMode) {
  for (mode_t Mask : {mode_t(022), mode_t(077)}) {
    ::umask(Mask);
    const QString Name = Path(QStringLiteral("new%1.cvn").arg(Mask));
    Save(Name, "content");
    EXPECT_EQ(ReadAll(Name), "content");
    EXPECT_EQ(ModeOf(Name), 0666 & ~Mask);
  }
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

TEST_F(SafeReplaceTest, ReplacedFileKeepsItsPermissionBits) {
  for (mode_t Mode : {mode_t(0600), mode_t(0640), mode_t(0444), mode_t(0664)}) {
    const QString Name = Path(QStringLiteral("doc%1.cvn").arg(Mode, 0, 8));
    WriteFile(Name, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(Name).constData(), Mode), 0);
    Save(Name, "new");  // a read-only target is replaced too: only the folder is written
    EXPECT_EQ(ReadAll(Name), "new");
    EXPECT_EQ(ModeOf(Name), Mode);
  }
}

TEST_F(SafeReplaceTest, OccupiedTemporaryNameIsLeftAlone) {
  const QString Name = Path("doc.cvn");
  WriteFile(Name, "old");
  WriteFile(Path("Rplc1.tmp"), "somebody else's");
  QStringList Seen;
  SetSafeReplaceFault([&](TSafeReplaceStep Step, int) {
    if (Step == TSafeReplaceStep::Rename) Seen = Leftovers(m_dir.path());
    return 0;
  });
  Save(Name, "new");
  EXPECT_EQ(Seen, QStringList({"Rplc1.tmp", "Rplc2.tmp"}));  // the second name was used
  EXPECT_EQ(ReadAll(Name), "new");
  EXPECT_EQ(ReadAll(Path("Rplc1.tmp")), "somebody else's");
  EXPECT_EQ(Leftovers(m_dir.path()), QStringList({"Rplc1.tmp"}));
}

TEST_F(SafeReplaceTest, SymbolicLinksStayLinks) {
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("real"));
  const QString Real = Path("real/doc.cvn");
  WriteFile(Real, "old");
  // A relative link to the file and an absolute link to that link.
  ASSERT_EQ(::symlink("real/doc.cvn", QFile::encodeName(Path("rel.cvn")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(Path("rel.cvn")).constData(),
                      QFile::encodeName(Path("abs.cvn")).constData()),
            0);
  Save(Path("abs.cvn"), "new");
  EXPECT_TRUE(IsLink(Path("abs.cvn")));
  EXPECT_TRUE(IsLink(Path("rel.cvn")));
  EXPECT_EQ(ReadAll(Real), "new");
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
  const QString Name = Path("doc.cvn");
  WriteFile(Name, "old");
  SetSafeReplaceFault([&](TSafeReplaceStep Step, int Count) {
    return Step == Case.Step && Count == Case.Count ? Case.Errno : 0;
  });
  ExpectFailedSave(Name, "old", Case.Errno, BigContent());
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
  const QString Name = Path("doc.cvn");
  WriteFile(Name, "old");
  SetSafeReplaceFault(
      [](TSafeReplaceStep Step, int) { return Step == TSafeReplaceStep::Write ? ENOSPC : 0; });
  try {
    SafeReplaceFile(Name, [](QIODevice &Device) {
      for (int i = 0; i < 2000; ++i) Device.write(QByteArray(100, 'x'));  // results ignored
    });
    ADD_FAILURE() << "the save did not fail";
  } catch (const EError &Error) {
    EXPECT_EQ(Error.Message(), Expected(Name, ENOSPC));
  }
  EXPECT_EQ(ReadAll(Name), "old");
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

TEST_F(SafeReplaceTest, WriterGivingUpOnDeviceErrorGetsTheSystemReason) {
  const QString Name = Path("doc.cvn");
  WriteFile(Name, "old");
  SetSafeReplaceFault(
      [](TSafeReplaceStep Step, int) { return Step == TSafeReplaceStep::Write ? EIO : 0; });
  try {
    SafeReplaceFile(Name, [](QIODevice &Device) {
      const QByteArray Data = BigContent();
      if (Device.write(Data) != Data.size()) throw EError("Cannot write");
    });
    ADD_FAILURE() << "the save did not fail";
  } catch (const EError &Error) {
    EXPECT_EQ(Error.Message(), Expected(Name, EIO));
  }
  EXPECT_EQ(ReadAll(Name), "old");
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

TEST_F(SafeReplaceTest, WriterErrorPassesOnAfterCleanUp) {
  const QString Name = Path("doc.cvn");
  WriteFile(Name, "old");
  try {
    SafeReplaceFile(Name, [](QIODevice &Device) {
      Device.write("partial");
      throw EError("the element failed");
    });
    ADD_FAILURE() << "the save did not fail";
  } catch (const EError &Error) {
    EXPECT_EQ(Error.Message(), "the element failed");
  }
  EXPECT_EQ(ReadAll(Name), "old");
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

TEST_F(SafeReplaceTest, FolderWithoutWritePermission) {
  // Permission bits do not stop the superuser; the injected EACCES case above stands in.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: folder permissions are not enforced";
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("locked"));
  const QString Name = Path("locked/doc.cvn");
  WriteFile(Name, "old");
  const QByteArray Locked = QFile::encodeName(Path("locked"));
  ASSERT_EQ(::chmod(Locked.constData(), 0555), 0);
  ExpectFailedSave(Name, "old", EACCES);
  ::chmod(Locked.constData(), 0755);
}

TEST_F(SafeReplaceTest, ImpossibleTargets) {
  WriteFile(Path("plain"), "a file");
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
  ASSERT_EQ(::symlink("loop2", QFile::encodeName(Path("loop1")).constData()), 0);
  ASSERT_EQ(::symlink("loop1", QFile::encodeName(Path("loop2")).constData()), 0);
  const struct {
    QString Name;
    int Errno;
  } Cases[] = {
      {Path("plain/doc.cvn"), ENOTDIR},  // the folder is a file: fails for root too
      {Path("missing/doc.cvn"), ENOENT},
      {Path("folder"), EISDIR},
      {Path("loop1"), ELOOP},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name.toStdString());
    try {
      Save(Case.Name, "new");
      ADD_FAILURE() << "the save did not fail";
    } catch (const EError &Error) {
      EXPECT_EQ(Error.Message(), Expected(Case.Name, Case.Errno));
    }
  }
  EXPECT_EQ(ReadAll(Path("plain")), "a file");
  EXPECT_TRUE(Leftovers(m_dir.path()).isEmpty());
}

// A real full disk: a tiny tmpfs, where mounting is allowed.
TEST_F(SafeReplaceTest, FullDiskLeavesTheOldFile) {
  const QString Mount = Path("tiny");
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("tiny"));
  if (::mount("tmpfs", QFile::encodeName(Mount).constData(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
  struct Unmount {
    QByteArray Path;
    ~Unmount() { ::umount2(Path.constData(), MNT_DETACH); }
  } Guard{QFile::encodeName(Mount)};
  const QString Name = Mount + "/doc.cvn";
  WriteFile(Name, "old");
  ExpectFailedSave(Name, "old", ENOSPC, BigContent());
}

}  // namespace
}  // namespace corvina
