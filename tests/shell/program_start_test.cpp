// SPDX-License-Identifier: MIT
// The program's start-up benchmark switch: the real binary paints a document and quits.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace corvina {
namespace {

#ifdef CORVINA_PROGRAM
// The program reports the first paint of the document named on the command line on a line of
// its own, with the processor time up to it, and then quits cleanly: the start-up benchmark
// times the start by that line and nothing after it.
TEST(ProgramStart, QuitAfterFirstPaintReportsThePaintAndQuits) {
  QTemporaryDir home;
  const QString document = home.filePath(QStringLiteral("books.cvn"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(CORVINA_FIXTURES "/database/every_kind.cvn"), document));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(CORVINA_PROGRAM),
                {QStringLiteral("--quit-after-first-paint"), document});
  ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not quit";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const QList<QByteArray> lines = program.readAllStandardOutput().split('\n');
  int painted = 0;
  for (const QByteArray &line : lines) {
    if (!line.startsWith("first paint cpu_ms=")) continue;
    ++painted;
    bool number = false;
    EXPECT_GT(line.mid(int(qstrlen("first paint cpu_ms="))).toDouble(&number), 0);
    EXPECT_TRUE(number) << line.constData();
  }
  EXPECT_EQ(painted, 1);
}
#endif

}  // namespace
}  // namespace corvina
