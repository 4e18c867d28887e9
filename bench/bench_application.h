// SPDX-License-Identifier: MIT
// The main of a benchmark program that needs a widget application.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace corvina {

// Runs the benchmarks the command line asks for inside a widget application, on the
// offscreen platform unless QT_QPA_PLATFORM names another; AtEnd frees what must go before
// the application does (widgets).
inline int RunBenchmarksInApplication(int argc, char **argv, void (*AtEnd)() = nullptr) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (AtEnd) AtEnd();
  return 0;
}

}  // namespace corvina
