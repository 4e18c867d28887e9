// SPDX-License-Identifier: MIT
// The main of a benchmark program that needs a widget application.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "foundation/heap_policy.h"

namespace corvina {

// Runs the benchmarks the command line asks for with the program's heap policy.
inline int RunBenchmarks(int argc, char **argv) {
  KeepFreedMemoryForReuse();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Runs the benchmarks the command line asks for inside a widget application, on the
// offscreen platform unless QT_QPA_PLATFORM names another, with the program's heap policy;
// AtEnd frees what must go before the application does (widgets).
inline int RunBenchmarksInApplication(int argc, char **argv, void (*AtEnd)() = nullptr) {
  KeepFreedMemoryForReuse();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (AtEnd) AtEnd();
  return 0;
}

}  // namespace corvina
