// SPDX-License-Identifier: MIT
// Speed of reading CSV text into a table: joining quoted lines and parsing every line.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <map>
#include <random>

#include "foundation/csv.h"

namespace corvina {
namespace {

// A generated CSV file of Records records with 8 values each: plain words and numbers,
// quoted values holding delimiters and doubled quotes, and now and then a multi-line value.
struct TCsvData {
  QByteArray Bytes;      // the file as UTF-8
  QStringList RawLines;  // the file split into lines, as read
};

QString RandomValue(std::mt19937 &Random) {
  static const char *const words[] = {"Smith", "Doe",   "Müller", "Ölund",  "Garcia",
                                      "Lee",   "Brown", "Nguyen", "Martin", "Rossi"};
  const unsigned pick = Random() % 100;
  const QString word = QString::fromUtf8(words[Random() % 10]);
  if (pick < 40) return word;
  if (pick < 65) return QString::number(Random() % 1000000);
  if (pick < 75) return QStringLiteral("2024-%1-%2").arg(1 + Random() % 12).arg(1 + Random() % 28);
  if (pick < 90) return word + QStringLiteral(", ") + words[Random() % 10];
  if (pick < 97) return QStringLiteral("He said \"%1\" twice").arg(word);
  return {};
}

TCsvData Generate(int Records) {
  std::mt19937 random(12345);
  QString text;
  TCSVRecord record;
  for (int i = 0; i < Records; ++i) {
    record.ParseLine(u"", u',');  // empties the record
    for (int v = 0; v < 8; ++v) {
      if (v == 7 && i % 50 == 0)
        record.AddValue(QStringLiteral("First line of a note\r\nsecond line, longer\r\nthird"));
      else
        record.AddValue(RandomValue(random));
    }
    text += record.FormatLine(u',');
    text += QLatin1String("\r\n");
  }
  return {text.toUtf8(), SplitTextLines(text)};
}

const TCsvData &Data(int Records) {
  static std::map<int, TCsvData> cache;
  auto found = cache.find(Records);
  if (found == cache.end()) found = cache.emplace(Records, Generate(Records)).first;
  return found->second;
}

// The raw lines of a file through JoinQuotedLines and LoadLines; the per-size figures show
// that the time grows linearly with the input.
void BM_JoinAndLoadLines(benchmark::State &State) {
  const TCsvData &data = Data(int(State.range(0)));
  TCSVTable table;
  for (auto _ : State) {
    QStringList lines = data.RawLines;
    TCSVTable::JoinQuotedLines(lines);
    table.LoadLines(lines, u',');
    benchmark::DoNotOptimize(table.LastRecord());
    State.PauseTiming();
    table.Clear();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * data.Bytes.size());
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_JoinAndLoadLines)
    ->Arg(250000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The whole read from the file's bytes: decoding, splitting into lines, joining, parsing,
// with the delimiter detected.
void BM_LoadFromBytes(benchmark::State &State) {
  const TCsvData &data = Data(int(State.range(0)));
  TCSVTable table;
  for (auto _ : State) {
    QStringList lines = SplitTextLines(QString::fromUtf8(data.Bytes));
    TCSVTable::JoinQuotedLines(lines);
    table.LoadLines(lines, QChar(0));
    benchmark::DoNotOptimize(table.LastRecord());
    State.PauseTiming();
    table.Clear();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * data.Bytes.size());
}
BENCHMARK(BM_LoadFromBytes)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina
