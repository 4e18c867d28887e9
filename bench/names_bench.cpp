// SPDX-License-Identifier: MIT
// Registering many names in one namespace (each registration checked at once, outside any
// batch) and looking every one of them up, then freeing the namespace.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_application.h"
#include "model/name_element.h"
#include "model/scheme.h"

namespace corvina::bench {
namespace {

class TBenchName : public TNameElement {
  CORVINA_ELEMENT(TBenchName)
 public:
  explicit TBenchName(const TElementInit &Init) : TNameElement(Init) {}
  ~TBenchName() override { BeginDestroy(); }
  QString Text;
  QString Name() override { return Text; }
};
CORVINA_DEFINE_ELEMENT(TBenchName, TNameElement)

void BM_RegisterNames(benchmark::State &State) {
  const int count = int(State.range(0));
  std::vector<QString> names;
  names.reserve(size_t(count));
  // Every tenth name repeats the one before it in capitals: the check marks both.
  for (int i = 0; i < count; ++i)
    names.push_back(i % 10 == 9 ? names.back().toUpper() : QStringLiteral("Field%1").arg(i));
  int64_t duplicates = 0;
  for (auto _ : State) {
    auto scheme = std::make_unique<TScheme>(&TNamespace::StaticClass());
    auto *space = static_cast<TNamespace *>(scheme->Root());
    for (const QString &name : names) {
      auto *e = TElement::New<TBenchName>(scheme.get(), nullptr, nullptr);
      e->Text = name;
      e->SetParent(space);
    }
    duplicates = 0;
    for (const QString &name : names) {
      TNamespaceItem *item = space->FindItem(name);
      duplicates += (item->Status() & nsDuplicate) != 0;
    }
    benchmark::DoNotOptimize(duplicates);
    scheme.reset();
  }
  State.counters["duplicates"] = double(duplicates);
  State.SetItemsProcessed(State.iterations() * count);
}
BENCHMARK(BM_RegisterNames)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina::bench

int main(int argc, char **argv) { return corvina::RunBenchmarks(argc, argv); }
