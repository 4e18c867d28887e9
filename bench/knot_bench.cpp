// SPDX-License-Identifier: MIT
// Speed of knot text: reading and writing a 10 MB document of 100,000 knots, beside pugixml's
// DOM parse and save of the same document. Bytes per second count the UTF-8 bytes.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/knot.h"

#ifdef CORVINA_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace corvina {
namespace {

// 1,000 groups of 100 items under one root, written with TAB indentation: quoted values
// (with spaces), unquoted ones, entities and hexadecimal streams.
std::unique_ptr<TKnot> MakeDocument() {
  // The root carries koUnquoted as an inherited option, so the first save writes values without
  // quotes wherever they need none.
  auto root = std::make_unique<TKnot>("Corvina");
  root->SetInheritedOptions(koUnquoted);
  root->WriteString("FormatVersion", "1.1");
  QByteArray stream;
  for (int i = 0; i < 24; ++i) stream += char(i * 37);
  // Each group is one knot plus 99 Item knots: 1,000 × 100 = 100,000 knots under the root.
  for (int g = 0; g < 1000; ++g) {
    TKnot *group = root->AddKnot("Group");
    group->WriteString("Title", QStringLiteral("Group number %1").arg(g));
    for (int i = 0; i < 99; ++i) {
      TKnot *item = group->AddKnot("Item");
      // The id is unique across the document; for example, g = 3 and i = 5 give 305.
      int n = g * 100 + i;
      item->WriteInteger("Id", n);
      item->WriteString("Name", QStringLiteral("Item %1 of the list").arg(n));
      // Every third item (i = 0, 3, 6 …) gets a Note holding &, <, >, double quotes and a tab, so
      // the writer and parser meet characters that need entities. The others get a short Kind from
      // seven values.
      if (i % 3 == 0)
        item->WriteString("Note", QStringLiteral("Tom & Jerry <%1> say \"hi\"\tagain").arg(n));
      else
        item->WriteString("Kind", QStringLiteral("kind%1").arg(i % 7));
      // Only even items carry the 24-byte stream, so half the items exercise the hexadecimal
      // stream path.
      if (i % 2 == 0) item->WriteStream("Data", stream);
      // The value is true for one item in five (i = 0, 5, 10 …).
      item->WriteBoolean("Done", i % 5 == 0);
    }
  }
  // The root owns every group and item knot; they are created through AddKnot on their parents.
  return root;
}

// The document with unquoted values where they need no quotes, and the same tree with every
// value quoted: only that one is well-formed XML, so pugixml reads and writes it.
struct Document {
  QString Text;
  QByteArray Utf8;
  QString QuotedText;
  QByteArray QuotedUtf8;
  Document() {
    auto root = MakeDocument();
    Text = root->SaveToText();
    Utf8 = Text.toUtf8();
    // The unquoted text is saved first. Clearing the option afterwards makes the second save of
    // the same tree differ from the first only in quoting.
    root->SetInheritedOptions(0);
    QuotedText = root->SaveToText();
    QuotedUtf8 = QuotedText.toUtf8();
  }
};

const Document &Doc() {
  // The document is built on the first call, which each benchmark makes before its timed loop, so
  // generating 10 MB is never timed.
  static const Document doc;
  return doc;
}

void KnotParseText(benchmark::State &State) {
  const Document &doc = Doc();
  for (auto _ : State) {
    // The knot lives inside the loop, so each iteration times both building and freeing the tree.
    TKnot knot;
    knot.LoadFromText(doc.Text);
    benchmark::DoNotOptimize(knot.FirstSub());
  }
  // The byte count is the UTF-8 size even when parsing a QString, so the rate compares directly
  // with KnotParseBytes.
  State.SetBytesProcessed(State.iterations() * doc.Utf8.size());
  // Each '<' opens or closes a tag, and each closing tag starts with "</". The difference
  // therefore counts opening tags, one per knot.
  State.counters["knots"] = double(doc.Text.count(u'<') - doc.Text.count(QStringLiteral("</")));
  // Megabytes here are decimal: the byte size divided by 1,000,000.
  State.counters["MB"] = double(doc.Utf8.size()) / 1e6;
}
BENCHMARK(KnotParseText)->Unit(benchmark::kMillisecond);

// The same without freeing the tree, which the others include.
void KnotParseTextKeepTree(benchmark::State &State) {
  const Document &doc = Doc();
  for (auto _ : State) {
    // The knot is on the heap so that its delete can sit between PauseTiming and ResumeTiming.
    auto *knot = new TKnot;
    knot->LoadFromText(doc.Text);
    State.PauseTiming();
    delete knot;
    State.ResumeTiming();
  }
  State.SetBytesProcessed(State.iterations() * doc.Utf8.size());
}
BENCHMARK(KnotParseTextKeepTree)->Unit(benchmark::kMillisecond);

void KnotParseBytes(benchmark::State &State) {
  const Document &doc = Doc();
  for (auto _ : State) {
    TKnot knot;
    knot.LoadFromBytes(doc.Utf8);
    benchmark::DoNotOptimize(knot.FirstSub());
  }
  State.SetBytesProcessed(State.iterations() * doc.Utf8.size());
}
BENCHMARK(KnotParseBytes)->Unit(benchmark::kMillisecond);

void KnotParseQuotedText(benchmark::State &State) {
  const Document &doc = Doc();
  for (auto _ : State) {
    TKnot knot;
    knot.LoadFromText(doc.QuotedText);
    benchmark::DoNotOptimize(knot.FirstSub());
  }
  State.SetBytesProcessed(State.iterations() * doc.QuotedUtf8.size());
}
BENCHMARK(KnotParseQuotedText)->Unit(benchmark::kMillisecond);

void KnotParseQuotedBytes(benchmark::State &State) {
  const Document &doc = Doc();
  for (auto _ : State) {
    TKnot knot;
    knot.LoadFromBytes(doc.QuotedUtf8);
    benchmark::DoNotOptimize(knot.FirstSub());
  }
  State.SetBytesProcessed(State.iterations() * doc.QuotedUtf8.size());
}
BENCHMARK(KnotParseQuotedBytes)->Unit(benchmark::kMillisecond);

void KnotWriteText(benchmark::State &State) {
  const Document &doc = Doc();
  TKnot knot;
  // The option is set as MakeDocument sets it, so the save writes the unquoted form whose UTF-8
  // size is counted below.
  knot.SetInheritedOptions(koUnquoted);
  knot.LoadFromText(doc.Text);
  for (auto _ : State) benchmark::DoNotOptimize(knot.SaveToText());
  State.SetBytesProcessed(State.iterations() * doc.Utf8.size());
}
BENCHMARK(KnotWriteText)->Unit(benchmark::kMillisecond);

void KnotWriteBytes(benchmark::State &State) {
  const Document &doc = Doc();
  TKnot knot;
  knot.SetInheritedOptions(koUnquoted);
  knot.LoadFromText(doc.Text);
  for (auto _ : State) benchmark::DoNotOptimize(knot.SaveToBytes(TTextEncoding::Utf8));
  State.SetBytesProcessed(State.iterations() * doc.Utf8.size());
}
BENCHMARK(KnotWriteBytes)->Unit(benchmark::kMillisecond);

#ifdef CORVINA_HAVE_PUGIXML
void PugixmlParse(benchmark::State &State) {
  const Document &doc = Doc();
  for (auto _ : State) {
    pugi::xml_document xml;
    pugi::xml_parse_result result =
        xml.load_buffer(doc.QuotedUtf8.constData(), size_t(doc.QuotedUtf8.size()));
    // A failed parse stops the benchmark with pugixml's message rather than timing an empty
    // document.
    if (!result) State.SkipWithError(result.description());
    benchmark::DoNotOptimize(xml.first_child());
  }
  State.SetBytesProcessed(State.iterations() * doc.QuotedUtf8.size());
}
BENCHMARK(PugixmlParse)->Unit(benchmark::kMillisecond);

// The writer collects pugixml's output into one string in memory, as SaveToText returns one.
struct StringWriter : pugi::xml_writer {
  std::string Text;
  void write(const void *Data, size_t Size) override {
    Text.append(static_cast<const char *>(Data), Size);
  }
};

void PugixmlSave(benchmark::State &State) {
  const Document &doc = Doc();
  pugi::xml_document xml;
  // The document is parsed once before the loop, so only the save is timed.
  xml.load_buffer(doc.QuotedUtf8.constData(), size_t(doc.QuotedUtf8.size()));
  for (auto _ : State) {
    StringWriter writer;
    // The TAB indent matches the indentation the knot writer uses.
    xml.save(writer, "\t");
    benchmark::DoNotOptimize(writer.Text.data());
  }
  // The input size is counted, not the written size, so the rate lines up with the knot writers.
  State.SetBytesProcessed(State.iterations() * doc.QuotedUtf8.size());
}
BENCHMARK(PugixmlSave)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace corvina
