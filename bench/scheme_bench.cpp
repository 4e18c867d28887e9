// SPDX-License-Identifier: MIT
// Loading and saving a document of 100,000 elements with keys and parts, against the bare
// knot parse of the same file. Both loads include reading the file and freeing the knot
// tree; neither includes freeing the loaded document.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "foundation/knot.h"
#include "model/element.h"
#include "model/element_messages.h"
#include "model/element_unaccepted.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina::bench {
namespace {

// A part holding one text: in a sub-knot of its own under "Text", or, kept in the owner's
// knot, under its part name there.
class TBenchText : public TElement {
  CORVINA_ELEMENT(TBenchText)
 public:
  TBenchText(const TElementInit &Init, uint8_t ExtraFlags) : TElement(Init) {
    SetInitialKindFlags(KindFlags() | ExtraFlags);
  }
  explicit TBenchText(const TElementInit &Init) : TBenchText(Init, 0) {}
  QString Text;

  void Load(TSchemeLoader &Loader, TKnot &Knot) override {
    TElement::Load(Loader, Knot);
    Text = Knot.ReadString(Key(&Loader));
  }
  void Save(TSchemeSaver &Saver, TKnot &Knot) override {
    TElement::Save(Saver, Knot);
    if (!Text.isEmpty()) Knot.WriteString(Key(&Saver), Text);
  }

 private:
  QString Key(const TSchemeFiler *Filer) {
    if (!IsStoredInOwnerKnot(Filer)) return QStringLiteral("Text");
    QString name;
    GetKnotName(Filer, name);
    return name;
  }
};
CORVINA_DEFINE_ELEMENT(TBenchText, TElement)

// A record: two keys and two parts, a title in its own knot and a note in the record's knot.
class TElement_Record : public TElement {
  CORVINA_ELEMENT(TElement_Record)
 public:
  explicit TElement_Record(const TElementInit &Init) : TElement(Init) {
    Title = NewPart<TBenchText>(this, nullptr, 0);
    Note = NewPart<TBenchText>(this, nullptr, ekInOwnerKnot);
  }
  TBenchText *Title;
  TBenchText *Note;
  QString Value;
  int Count = 0;

  bool HasValue() override { return !Value.isEmpty(); }
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override {
    if (Part == Title)
      Name = QStringLiteral("Title");
    else if (Part == Note)
      Name = QStringLiteral("Note");
    else
      TElement::GetPartName(Part, Filer, Name);
  }
  void Load(TSchemeLoader &Loader, TKnot &Knot) override {
    TElement::Load(Loader, Knot);
    Value = Knot.ReadString(u"Value");
    Count = Knot.ReadInteger(u"Count", 0);
    UpdateState();
  }
  void Save(TSchemeSaver &Saver, TKnot &Knot) override {
    TElement::Save(Saver, Knot);
    Knot.WriteString(QStringLiteral("Value"), Value);
    Knot.WriteInteger(QStringLiteral("Count"), Count);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_Record, TElement)

// A group of records and groups, with a caption part; the document's root is one too.
class TElement_Group : public TElement {
  CORVINA_ELEMENT(TElement_Group)
 public:
  explicit TElement_Group(const TElementInit &Init) : TElement(Init) {
    Caption = NewPart<TBenchText>(this, nullptr, 0);
  }
  TBenchText *Caption;

  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override {
    if (Part == Caption)
      Name = QStringLiteral("Caption");
    else
      TElement::GetPartName(Part, Filer, Name);
  }
  void CollectChildKinds(TElementClassList &List) override {
    List.push_back(&TElement_Record::StaticClass());
    List.push_back(&TElement_Group::StaticClass());
  }
  void Load(TSchemeLoader &Loader, TKnot &Knot) override {
    TElement::Load(Loader, Knot);
    TElementClassList kinds;
    CollectAcceptedKinds(kinds);
    // The parts have read their knots; every other sub-knot is a child.
    for (TNode *node = Knot.FirstSub(); node; node = node->Next()) {
      auto *sub = static_cast<TKnot *>(node);
      if (sub->IsRead()) continue;
      sub->SetRead(true);
      const TElementClass *kind = &TElement_Unaccepted::StaticClass();
      for (const TElementClass *candidate : kinds)
        if (candidate->KindName() == sub->Name()) kind = candidate;
      TElement *child = kind->Create(Scheme(), this);
      child->Load(Loader, *sub);
    }
  }
  void Save(TSchemeSaver &Saver, TKnot &Knot) override {
    TElement::Save(Saver, Knot);
    for (TElement *child = FirstElement(); child; child = child->NextElement())
      if (!child->IsPart()) child->Save(Saver, *Knot.AddKnot(child->ClassType().KindName()));
  }
};
CORVINA_DEFINE_ELEMENT(TElement_Group, TElement)

constexpr int kGroups = 100;
constexpr int kRecordsPerGroup = 1000;  // 100,000 records, each with two parts

std::unique_ptr<TScheme> NewScheme(TElementMessages &Log) {
  auto scheme =
      std::make_unique<TScheme>(&TElement_Group::StaticClass(), QStringLiteral("Corvina"));
  scheme->SetMessages(&Log);
  return scheme;
}

// The document file, written once for all benchmarks.
class TDocument {
 public:
  TDocument() {
    TElementMessages log;
    auto scheme = NewScheme(log);
    auto *root = static_cast<TElement_Group *>(scheme->Root());
    root->Caption->Text = QStringLiteral("Collection");
    for (int g = 0; g < kGroups; ++g) {
      auto *group = TElement::New<TElement_Group>(scheme.get(), root, nullptr);
      group->Caption->Text = QStringLiteral("Group %1").arg(g);
      for (int r = 0; r < kRecordsPerGroup; ++r) {
        auto *record = TElement::New<TElement_Record>(scheme.get(), group, nullptr);
        record->Value = QStringLiteral("Value of record %1 in group %2").arg(r).arg(g);
        record->Count = r * 7;
        record->Title->Text = QStringLiteral("Record %1").arg(r);
        record->Note->Text = QStringLiteral("note <%1> & \"more\"").arg(r);
      }
    }
    FileName = Folder.filePath(QStringLiteral("big.cvn"));
    scheme->SaveToFile(FileName);
  }
  QTemporaryDir Folder;
  QString FileName;
};

const TDocument &Document() {
  static TDocument instance;
  return instance;
}

// The same file read into a knot tree and freed again, as a document load does with it.
void BM_KnotParseOnly(benchmark::State &State) {
  const QString &fileName = Document().FileName;
  for (auto _ : State) {
    TKnot knot;
    knot.LoadFromFile(fileName);
    benchmark::DoNotOptimize(knot.FirstSub());
  }
}
BENCHMARK(BM_KnotParseOnly)->Unit(benchmark::kMillisecond);

void BM_SchemeLoadFromFile(benchmark::State &State) {
  const QString &fileName = Document().FileName;
  for (auto _ : State) {
    State.PauseTiming();
    TElementMessages log;
    auto scheme = NewScheme(log);
    State.ResumeTiming();
    scheme->LoadFromFile(fileName);
    State.PauseTiming();
    if (log.Count() != 0) State.SkipWithError("the document reported messages");
    State.counters["Elements"] = scheme->ElementCount();
    scheme.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_SchemeLoadFromFile)->Unit(benchmark::kMillisecond);

// The scheme that the saving benchmarks write, loaded once.
struct TLoaded {
  TLoaded() : Scheme(NewScheme(Log)) { Scheme->LoadFromFile(Document().FileName); }
  TElementMessages Log;
  std::unique_ptr<TScheme> Scheme;
};

void BM_SchemeSaveToText(benchmark::State &State) {
  TLoaded loaded;
  for (auto _ : State) {
    auto knot = std::make_unique<TKnot>();
    loaded.Scheme->SaveToKnot(loaded.Scheme->Root(), fmDocument, kDocumentSaveOptions, *knot);
    benchmark::DoNotOptimize(knot->SaveToBytes(TTextEncoding::Utf8));
    State.PauseTiming();
    knot.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_SchemeSaveToText)->Unit(benchmark::kMillisecond);

void BM_SchemeSaveToFile(benchmark::State &State) {
  TLoaded loaded;
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("saved.cvn"));
  for (auto _ : State) loaded.Scheme->SaveToFile(target);  // includes fsync and rename
}
BENCHMARK(BM_SchemeSaveToFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina::bench
