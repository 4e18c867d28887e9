// SPDX-License-Identifier: MIT
// The whole program in a real X server, driven only from outside with xdotool as a user
// drives it: the first start, the structure window, records typed with Tab, Enter,
// Backspace and Delete, saving under a typed name, a second start with the file, and a
// crash (SIGKILL) with its recovery; the files checked with the knot reader; screenshots of
// each step at scales 1 and 2.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "foundation/knot.h"
#include "xvfb_harness.h"

namespace corvina {
namespace {

using xvfb::Settle;

const char kChildVariable[] = "CORVINA_PROGRAM_E2E_CHILD";

// Places to click, in the program's own (logical) pixels from the top left corner of the
// window they lie in; the scale factor multiplies them. They follow from the standard theme
// and fonts: the palette strip's Record and Structure buttons, the structure window's
// toolbar and the names of the first three definitions, and the fields of three records
// standing below the welcome comment.
const QPoint kSheetBlank(400, 300);
const QPoint kPaletteRecord(136, 47);
const QPoint kPaletteStructure(208, 60);
const QPoint kInsertText(27, 46);
const QPoint kInsertNumber(61, 46);
const QPoint kInsertMemo(126, 46);
// The name of the definition in line N is at kDefinitionName + N * kDefinitionStep.
const QPoint kDefinitionName(80, 92);
const int kDefinitionStep = 31;
// The structure window's Close button, from the window's bottom right corner.
const QPoint kCloseFromBottomRight(49, 20);
// A record's title and year fields; the record of line N lies N * kRecordStep lower.
const QPoint kRecordTitle(43, 156);
const QPoint kRecordYear(122, 156);
const int kRecordStep = 94;

// Long enough for a start under the sanitizers on a busy machine; a bound, not a measure.
const int kWindowWait = 30000;

double ScaleFactor() {
  const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
  return scale > 0 ? scale : 1;
}

QString Suffix() { return ScaleFactor() > 1.5 ? QStringLiteral("_x2") : QString(); }

// One run of the program, with the test's own home, configuration and data folders.
class TProgram {
 public:
  explicit TProgram(const QString &Home) : m_home(Home) {}
  ~TProgram() { Kill(); }

  void Start(const QStringList &Arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(m_home);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(
        QDir(m_home).filePath(QStringLiteral("program-%1.log").arg(++m_runs)));
    m_process.start(QStringLiteral(CORVINA_PROGRAM), Arguments);
    ASSERT_TRUE(m_process.waitForStarted(10000)) << "the program does not start";
  }
  // Waits for the program to end by itself; false when it is still running.
  bool WaitForExit(int Milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (m_process.state() != QProcess::NotRunning && timer.elapsed() < Milliseconds)
      m_process.waitForFinished(50);
    return m_process.state() == QProcess::NotRunning;
  }
  int ExitCode() const { return m_process.exitCode(); }
  QProcess::ExitStatus ExitStatus() const { return m_process.exitStatus(); }
  void Kill() {
    if (m_process.state() == QProcess::NotRunning) return;
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(10000);
  }
  QString Log() const {
    QFile file(QDir(m_home).filePath(QStringLiteral("program-%1.log").arg(m_runs)));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
  }

 private:
  QString m_home;
  QProcess m_process;
  int m_runs = 0;
};

// A window of the program: found by its name, clicked at logical points, shot to a file.
struct TWindow {
  QString Id;
  QRect Geometry;

  static TWindow Find(const QString &Pattern) {
    TWindow w;
    w.Id = xvfb::FindWindow(Pattern, kWindowWait);
    if (!w.Id.isEmpty()) w.Geometry = xvfb::WindowGeometry(w.Id);
    return w;
  }
  QPoint At(QPoint Logical) const { return Geometry.topLeft() + Logical * ScaleFactor(); }
  void Click(QPoint Logical, int Settle = 300) const { xvfb::ClickAt(At(Logical), Settle); }
  void Focus() const {
    xvfb::XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), Id}, 100);
  }
  QString Name() const { return xvfb::WindowName(Id); }
  void Shot(const QString &Step) const {
    xvfb::ScreenshotRect(Geometry, QStringLiteral("program_e2e_%1%2.png").arg(Step, Suffix()));
  }
};

void Type(const QString &Text) {
  xvfb::XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), Text}, 150);
}
void Keys(const QStringList &Keys) { xvfb::Keys(Keys, 40, 200); }

// Waits until Done, without a window of its own to serve.
template <class F>
bool WaitUntil(F &&Done, int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > Milliseconds) return false;
    QThread::msleep(50);
  }
  return true;
}

// What a saved document holds of its records: title, year and the memo's lines.
struct TStoredRecord {
  QString Title;
  QString Year;
  QStringList Notes;
};

std::vector<TStoredRecord> StoredRecords(const QString &FileName, QStringList *Comments) {
  TKnot root;
  root.LoadFromFile(FileName);
  EXPECT_FALSE(root.IsCorrupt()) << FileName.toStdString();
  EXPECT_EQ(root.Name(), QStringLiteral("Corvina"));
  std::vector<TStoredRecord> records;
  TKnot *content = root.FindKnot(u"Content");
  if (!content) {
    ADD_FAILURE() << "no content in " << FileName.toStdString();
    return records;
  }
  auto lines = [](const TKnot *Text) {
    QStringList result{QString()};
    for (TKnot *k = Text ? Text->FirstKnot() : nullptr; k; k = k->NextKnot()) {
      if (k->Name() == QLatin1String("Chars")) result.last() += k->ReadString(u"Value");
      if (k->Name() == QLatin1String("Br")) result << QString();
    }
    return result;
  };
  for (TKnot *k = content->FirstKnot(); k; k = k->NextKnot()) {
    if (k->Name() == QLatin1String("Comment") && Comments)
      *Comments << lines(k).join(QLatin1Char('\n'));
    if (k->Name() != QLatin1String("Record")) continue;
    TStoredRecord r;
    if (TKnot *title = k->FindKnot(u"Title")) r.Title = title->ReadString(u"Value");
    if (TKnot *year = k->FindKnot(u"Year")) r.Year = year->ReadString(u"Value");
    if (TKnot *notes = k->FindKnot(u"Notes")) r.Notes = lines(notes);
    records.push_back(r);
  }
  return records;
}

void ExpectRecords(const QString &FileName, const std::vector<TStoredRecord> &Expected) {
  const std::vector<TStoredRecord> stored = StoredRecords(FileName, nullptr);
  ASSERT_EQ(stored.size(), Expected.size()) << FileName.toStdString();
  for (size_t i = 0; i < stored.size(); ++i) {
    SCOPED_TRACE(QStringLiteral("record %1").arg(i + 1).toStdString());
    EXPECT_EQ(stored[i].Title, Expected[i].Title);
    EXPECT_EQ(stored[i].Year, Expected[i].Year);
    EXPECT_EQ(stored[i].Notes, Expected[i].Notes);
  }
}

// The folder of the recovery copies, somewhere below the data folder.
QString RecoveryFolder(const QString &Home) {
  QDirIterator it(Home + QStringLiteral("/.local/share"), {QStringLiteral("Recovery")},
                  QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  return it.hasNext() ? it.next() : QString();
}

QStringList RecoveryFiles(const QString &Home, const QString &Pattern) {
  const QString folder = RecoveryFolder(Home);
  return folder.isEmpty() ? QStringList()
                          : QDir(folder).entryList({Pattern}, QDir::Files, QDir::Name);
}

TEST(DISABLED_ProgramInX, FirstStartRecordsSaveRestartAndRecovery) {
  if (!xvfb::InChild(kChildVariable)) GTEST_SKIP() << "runs inside the X server ProgramE2e starts";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString home = dir.path();
  const QString books = QDir(home).filePath(QStringLiteral("books.cvn"));
  TProgram program(home);

  // --- The first start on an empty home: a new document with the welcome comment.
  program.Start({});
  TWindow main = TWindow::Find(QStringLiteral("^Table - Corvina$"));
  ASSERT_FALSE(main.Id.isEmpty()) << program.Log().toStdString();
  Settle(1500);
  main.Focus();
  main.Shot(QStringLiteral("1_welcome"));

  // --- The structure window from the palette strip: Title (text), Year (number), Notes
  // (memo), each renamed by typing over its name, then Close.
  main.Click(kSheetBlank);
  main.Click(kPaletteStructure, 800);
  TWindow structure = TWindow::Find(QStringLiteral("^Table Structure"));
  ASSERT_FALSE(structure.Id.isEmpty());
  structure.Focus();
  const struct {
    QPoint Insert;
    const char *Name;
  } fields[] = {{kInsertText, "Title"}, {kInsertNumber, "Year"}, {kInsertMemo, "Notes"}};
  for (int i = 0; i < 3; ++i) {
    structure.Click(fields[i].Insert, 500);
    structure.Click(kDefinitionName + QPoint(0, i * kDefinitionStep));
    Keys({QStringLiteral("End"), QStringLiteral("shift+Home")});
    Type(QString::fromLatin1(fields[i].Name));
    Keys({QStringLiteral("Return")});
  }
  Settle(300);
  structure.Shot(QStringLiteral("2_structure"));
  structure.Click(QPoint(structure.Geometry.width(), structure.Geometry.height()) / ScaleFactor() -
                      kCloseFromBottomRight,
                  800);
  ASSERT_TRUE(WaitUntil(
      [] { return xvfb::WindowsNamed(QStringLiteral("^Table Structure")).isEmpty(); }, kWindowWait))
      << "the structure window stays open";

  // --- Three records from the palette strip, typed into with Tab between the fields, Enter
  // in the memo, Backspace and Delete to mend typing errors.
  main.Focus();
  main.Click(kSheetBlank);
  for (int i = 0; i < 3; ++i) main.Click(kPaletteRecord, 500);
  const auto record = [&](QPoint Field, int Line) {
    main.Click(Field + QPoint(0, Line * kRecordStep));
  };
  record(kRecordTitle, 0);
  Type(QStringLiteral("Dunx"));
  Keys({QStringLiteral("BackSpace")});
  Type(QStringLiteral("e"));
  Keys({QStringLiteral("Tab")});
  Type(QStringLiteral("1966"));
  Keys({QStringLiteral("BackSpace")});
  Type(QStringLiteral("5"));
  Keys({QStringLiteral("Tab")});
  Type(QStringLiteral("Arrakis"));
  Keys({QStringLiteral("Return")});
  Type(QStringLiteral("xDesert planet"));
  Keys({QStringLiteral("Home"), QStringLiteral("Delete")});
  record(kRecordTitle, 1);
  Type(QStringLiteral("Solaris"));
  Keys({QStringLiteral("Tab")});
  Type(QStringLiteral("1961"));
  Keys({QStringLiteral("Tab")});
  Type(QStringLiteral("Ocean"));
  record(kRecordTitle, 2);
  Type(QStringLiteral("Ubik"));
  Keys({QStringLiteral("Tab")});
  Type(QStringLiteral("1969"));
  Settle(300);
  main.Shot(QStringLiteral("3_records"));

  // --- Ctrl+S asks for a name: typed into the save dialog, Enter saves.
  Keys({QStringLiteral("ctrl+s")});
  TWindow save = TWindow::Find(QStringLiteral("^Save As$"));
  ASSERT_FALSE(save.Id.isEmpty()) << "no save dialog";
  save.Focus();
  Settle(300);
  save.Shot(QStringLiteral("4_save_dialog"));
  Type(books);
  Keys({QStringLiteral("Return")});
  main = TWindow::Find(QStringLiteral("^books - Corvina$"));
  ASSERT_FALSE(main.Id.isEmpty()) << "the title does not name the saved file";
  ASSERT_TRUE(QFileInfo::exists(books));
  const std::vector<TStoredRecord> typed = {
      {QStringLiteral("Dune"),
       QStringLiteral("1965"),
       {QStringLiteral("Arrakis"), QStringLiteral("Desert planet")}},
      {QStringLiteral("Solaris"), QStringLiteral("1961"), {QStringLiteral("Ocean")}},
      {QStringLiteral("Ubik"), QStringLiteral("1969"), {}},
  };
  ExpectRecords(books, typed);
  QStringList comments;
  StoredRecords(books, &comments);
  ASSERT_EQ(comments.size(), 1);
  EXPECT_TRUE(comments[0].startsWith(QStringLiteral("Welcome to Corvina!\n")))
      << comments[0].toStdString();

  // --- Quit from the File menu.
  main.Focus();
  Keys({QStringLiteral("alt+f")});
  Settle(300);
  Keys({QStringLiteral("Up"), QStringLiteral("Return")});
  ASSERT_TRUE(program.WaitForExit(kWindowWait)) << "Exit does not end the program";
  EXPECT_EQ(program.ExitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.ExitCode(), 0) << program.Log().toStdString();
  EXPECT_TRUE(RecoveryFiles(home, QStringLiteral("*.recovery")).isEmpty());

  // --- A second start with the file shows it as saved; one value changed, and the program
  // killed before saving once the recovery copy is written.
  program.Start({books});
  main = TWindow::Find(QStringLiteral("^books - Corvina$"));
  ASSERT_FALSE(main.Id.isEmpty()) << program.Log().toStdString();
  Settle(1500);
  main.Focus();
  main.Shot(QStringLiteral("5_restarted"));
  record(kRecordYear, 1);
  Keys({QStringLiteral("End"), QStringLiteral("BackSpace")});
  Type(QStringLiteral("2"));
  ASSERT_TRUE(WaitUntil(
      [&] { return !RecoveryFiles(home, QStringLiteral("*.recovery")).isEmpty(); }, kWindowWait))
      << "no recovery copy is written";
  Settle(500);
  main.Shot(QStringLiteral("6_changed"));
  program.Kill();
  EXPECT_EQ(program.ExitStatus(), QProcess::CrashExit);
  const QStringList copies = RecoveryFiles(home, QStringLiteral("*.cvn"));
  ASSERT_EQ(copies.size(), 1);
  std::vector<TStoredRecord> changed = typed;
  changed[1].Year = QStringLiteral("1962");
  // The copy holds every value of the reopened document, with the change.
  ExpectRecords(QDir(RecoveryFolder(home)).filePath(copies[0]), changed);
  ExpectRecords(books, typed);

  // --- The next start with the same file offers the copy; Enter opens it, and the
  // document is the recovered one, not the file from the command line over it.
  program.Start({books});
  TWindow offer;
  ASSERT_TRUE(WaitUntil(
      [&] {
        // The offer and the main window both say "Corvina" now: the offer is the smaller.
        for (const QString &id : xvfb::WindowsNamed(QStringLiteral("^Corvina$"))) {
          const QRect g = xvfb::WindowGeometry(id);
          if (g.width() < 700 * ScaleFactor()) offer = TWindow{id, g};
        }
        return !offer.Id.isEmpty();
      },
      kWindowWait))
      << "no recovery offer\n"
      << program.Log().toStdString();
  offer.Focus();
  Settle(800);
  offer.Shot(QStringLiteral("7_recovery_offer"));
  TWindow whole{QString(), QRect(QPoint(0, 0), offer.Geometry.bottomRight() + QPoint(40, 40))};
  whole.Shot(QStringLiteral("7_recovery_offer_over_window"));
  Keys({QStringLiteral("Return")});
  main = TWindow::Find(QStringLiteral("^books - Corvina$"));
  ASSERT_FALSE(main.Id.isEmpty());
  Settle(1500);
  EXPECT_TRUE(xvfb::WindowsNamed(QStringLiteral("^Corvina$")).isEmpty())
      << "a question is open after the recovered copy was opened";
  main.Shot(QStringLiteral("8_recovered"));

  // --- Saved with Ctrl+S: the file holds the change, the copy is gone.
  main.Focus();
  main.Click(kSheetBlank);
  Keys({QStringLiteral("ctrl+s")});
  ASSERT_TRUE(WaitUntil([&] { return RecoveryFiles(home, QStringLiteral("*.cvn")).isEmpty(); },
                        kWindowWait))
      << "the recovery copy stays after saving";
  ExpectRecords(books, changed);
  main.Focus();
  Keys({QStringLiteral("alt+f")});
  Settle(300);
  Keys({QStringLiteral("Up"), QStringLiteral("Return")});
  ASSERT_TRUE(program.WaitForExit(kWindowWait)) << "Exit does not end the program";
  EXPECT_EQ(program.ExitCode(), 0) << program.Log().toStdString();
}

// Starts Xvfb on a free display, large enough for the window at scale 2, and runs the test
// above in it at the scale factors 1 and 2.
TEST(ProgramE2e, WholeProgramUnderRealInput) {
  xvfb::RunInXvfb({kChildVariable,
                   QStringLiteral("DISABLED_ProgramInX.*"),
                   240,
                   {},
                   QStringLiteral("2200x1600x24")});
}

}  // namespace
}  // namespace corvina
