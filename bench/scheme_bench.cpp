// SPDX-License-Identifier: MIT
// Loading and saving a document of 100,000 elements with keys and parts, against the bare
// knot parse of the same file.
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
    QString Name;
    GetKnotName(Filer, Name);
    return Name;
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
    TElementClassList Kinds;
    CollectAcceptedKinds(Kinds);
    // The parts have read their knots; every other sub-knot is a child.
    for (TNode *Node = Knot.FirstSub(); Node; Node = Node->Next()) {
      auto *Sub = static_cast<TKnot *>(Node);
      if (Sub->IsRead()) continue;
      Sub->SetRead(true);
      const TElementClass *Kind = &TElement_Unaccepted::StaticClass();
      for (const TElementClass *Candidate : Kinds)
        if (Candidate->KindName() == Sub->Name()) Kind = Candidate;
      TElement *Child = Kind->Create(Scheme(), this);
      Child->Load(Loader, *Sub);
    }
  }
  void Save(TSchemeSaver &Saver, TKnot &Knot) override {
    TElement::Save(Saver, Knot);
    for (TElement *Child = FirstElement(); Child; Child = Child->NextElement())
      if (!Child->IsPart()) Child->Save(Saver, *Knot.AddKnot(Child->ClassType().KindName()));
  }
};
CORVINA_DEFINE_ELEMENT(TElement_Group, TElement)

constexpr int kGroups = 100;
constexpr int kRecordsPerGroup = 1000;  // 100,000 records, each with two parts

std::unique_ptr<TScheme> NewScheme(TElementMessages &Log) {
  auto Scheme =
      std::make_unique<TScheme>(&TElement_Group::StaticClass(), QStringLiteral("Corvina"));
  Scheme->SetMessages(&Log);
  return Scheme;
}

// The document file, written once for all benchmarks.
class TDocument {
 public:
  TDocument() {
    TElementMessages Log;
    auto Scheme = NewScheme(Log);
    auto *Root = static_cast<TElement_Group *>(Scheme->Root());
    Root->Caption->Text = QStringLiteral("Collection");
    for (int g = 0; g < kGroups; ++g) {
      auto *Group = TElement::New<TElement_Group>(Scheme.get(), Root, nullptr);
      Group->Caption->Text = QStringLiteral("Group %1").arg(g);
      for (int r = 0; r < kRecordsPerGroup; ++r) {
        auto *Record = TElement::New<TElement_Record>(Scheme.get(), Group, nullptr);
        Record->Value = QStringLiteral("Value of record %1 in group %2").arg(r).arg(g);
        Record->Count = r * 7;
        Record->Title->Text = QStringLiteral("Record %1").arg(r);
        Record->Note->Text = QStringLiteral("note <%1> & \"more\"").arg(r);
      }
    }
    FileName = Folder.filePath(QStringLiteral("big.cvn"));
    Scheme->SaveToFile(FileName);
  }
  QTemporaryDir Folder;
  QString FileName;
};

const TDocument &Document() {
  static TDocument Instance;
  return Instance;
}

void BM_KnotParseOnly(benchmark::State &State) {
  const QString &FileName = Document().FileName;
  for (auto _ : State) {
    auto Knot = std::make_unique<TKnot>();
    Knot->LoadFromFile(FileName);
    benchmark::DoNotOptimize(Knot.get());
    State.PauseTiming();
    Knot.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_KnotParseOnly)->Unit(benchmark::kMillisecond);

void BM_SchemeLoadFromFile(benchmark::State &State) {
  const QString &FileName = Document().FileName;
  for (auto _ : State) {
    State.PauseTiming();
    TElementMessages Log;
    auto Scheme = NewScheme(Log);
    State.ResumeTiming();
    Scheme->LoadFromFile(FileName);
    State.PauseTiming();
    if (Log.Count() != 0) State.SkipWithError("the document reported messages");
    State.counters["Elements"] = Scheme->ElementCount();
    Scheme.reset();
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
  TLoaded Loaded;
  for (auto _ : State) {
    auto Knot = std::make_unique<TKnot>();
    Loaded.Scheme->SaveToKnot(Loaded.Scheme->Root(), fmDocument, kDocumentSaveOptions, *Knot);
    benchmark::DoNotOptimize(Knot->SaveToBytes(TTextEncoding::Utf8));
    State.PauseTiming();
    Knot.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_SchemeSaveToText)->Unit(benchmark::kMillisecond);

void BM_SchemeSaveToFile(benchmark::State &State) {
  TLoaded Loaded;
  QTemporaryDir Folder;
  const QString Target = Folder.filePath(QStringLiteral("saved.cvn"));
  for (auto _ : State) Loaded.Scheme->SaveToFile(Target);  // includes fsync and rename
}
BENCHMARK(BM_SchemeSaveToFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvina::bench
