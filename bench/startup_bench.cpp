// SPDX-License-Identifier: MIT
// The program's start to its first painted window: the real binary on the offscreen platform,
// quitting after the document's first paint.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>

#include "database_bench_documents.h"

namespace {

// Arg 0: a new empty document (no file on the command line); Arg N: a database document of
// N generated records on the command line, written once before the runs.
void BM_StartToFirstPaint(benchmark::State &State) {
  const int records = int(State.range(0));
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
  QStringList arguments = {QStringLiteral("--quit-after-first-paint")};
  std::unique_ptr<corvina::bench::TDatabaseDocumentFile> file;
  if (records > 0) {
    file = std::make_unique<corvina::bench::TDatabaseDocumentFile>(records);
    arguments << file->Path();
  }
  // Timed from the start of the program to the line it writes once the first paint is done;
  // closing the document afterwards is not counted. program_cpu_ms is the processor time the
  // program had used by then (user and system), which other load on the machine changes less
  // than the wall-clock time.
  double cpuMs = 0;
  for (auto _ : State) {
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(CORVINA_PROGRAM), arguments);
    double painted = -1;
    while (painted < 0 && program.waitForReadyRead(120000)) {
      while (program.canReadLine()) {
        const QByteArray line = program.readLine().trimmed();
        if (!line.startsWith("first paint cpu_ms=")) continue;
        painted = double(clock.nsecsElapsed()) / 1e9;
        cpuMs += line.mid(int(qstrlen("first paint cpu_ms="))).toDouble();
        break;
      }
    }
    if (painted < 0 || !program.waitForFinished(120000) || program.exitCode() != 0) {
      State.SkipWithError("the program did not start, paint and quit");
      break;
    }
    State.SetIterationTime(painted);
  }
  State.counters["records"] = records;
  State.counters["program_cpu_ms"] =
      benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstPaint)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();
BENCHMARK(BM_StartToFirstPaint)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace
