// SPDX-License-Identifier: MIT
// The program's start to its first painted window: the real binary on the offscreen platform,
// quitting after the document's first paint.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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
  // The program's own processor time (user and system), which other load on the machine
  // changes less than the wall-clock time.
  auto childSeconds = [] {
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  const double before = childSeconds();
  for (auto _ : State) {
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVINA_PROGRAM), arguments);
    if (!program.waitForFinished(120000) || program.exitCode() != 0) {
      State.SkipWithError("the program did not start and quit");
      break;
    }
  }
  State.counters["records"] = records;
  State.counters["program_cpu_ms"] =
      benchmark::Counter((childSeconds() - before) * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstPaint)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToFirstPaint)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
