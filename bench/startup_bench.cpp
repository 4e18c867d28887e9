// SPDX-License-Identifier: MIT
// The program's start to its first painted window: the real binary on the offscreen platform,
// quitting after the document's first paint.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// Arg 0: a new empty document (no file on the command line).
void BM_StartToFirstPaint(benchmark::State &State) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
  const QStringList arguments = {QStringLiteral("--quit-after-first-paint")};
  for (auto _ : State) {
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVINA_PROGRAM), arguments);
    if (!program.waitForFinished(60000) || program.exitCode() != 0) {
      State.SkipWithError("the program did not start and quit");
      break;
    }
  }
}
BENCHMARK(BM_StartToFirstPaint)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
