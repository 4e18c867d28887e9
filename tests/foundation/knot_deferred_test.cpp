// SPDX-License-Identifier: MIT
// Deferred knots: filled by a producer as the writer reaches them, emptied once written.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/error.h"
#include "foundation/knot.h"

namespace corvina {
namespace {

// Fills a deferred knot by Fill, logging each call with the knot's name.
class TTestProducer : public TKnotProducer {
 public:
  explicit TTestProducer(std::function<void(TKnot &)> Fill) : m_fill(std::move(Fill)) {}
  void Produce(TKnot &Knot) override {
    Log.push_back(QStringLiteral("produce %1 subs %2").arg(Knot.Name()).arg(Knot.SubCount()));
    m_fill(Knot);
  }
  void Written(TKnot &Knot) override {
    Log.push_back(QStringLiteral("written ") + Knot.Name());
    Knot.ClearKnots();
    Knot.ClearParams();
  }
  std::vector<QString> Log;

 private:
  std::function<void(TKnot &)> m_fill;
};

// The same item written eagerly and deferred.
void FillItem(TKnot &Item) {
  Item.WriteString("Key", "v");
  Item.AddKnot("Inner")->WriteString("A", "1");
  Item.AddKnot("Leaf");
}

TEST(KnotDeferred, WrittenAsTheSameTreeBuiltEagerly) {
  // Items with subs, a deferred leaf without anything and one holding only a parameter,
  // among plain siblings; options inherited from the root reach the produced knots.
  for (uint16_t options : {uint16_t(0), uint16_t(koUnquoted | koNoIndent)}) {
    TKnot eager("Doc"), deferred("Doc");
    for (TKnot *doc : {&eager, &deferred}) {
      doc->SetInheritedOptions(options);
      doc->AddKnot("Before")->WriteString("B", "x y");
      TKnot *item = doc->AddKnot("Item");
      TKnot *empty = doc->AddKnot("Empty");
      TKnot *param = doc->AddKnot("Param");
      doc->AddKnot("After");
      if (doc == &deferred) {
        for (TKnot *k : {item, empty, param}) k->SetDeferred(true);
      } else {
        FillItem(*item);
        param->WriteString("P", "1");
      }
    }
    TTestProducer producer([](TKnot &Knot) {
      if (Knot.Name() == u"Item") FillItem(Knot);
      if (Knot.Name() == u"Param") Knot.WriteString("P", "1");
    });
    EXPECT_EQ(deferred.SaveToText(&producer), eager.SaveToText());
    // Filled when reached, in order, each emptied once written: the tree holds one at a time.
    EXPECT_EQ(producer.Log,
              std::vector<QString>({"produce Item subs 0", "written Item", "produce Empty subs 0",
                                    "written Empty", "produce Param subs 0", "written Param"}));
    EXPECT_EQ(deferred.FindKnot(u"Item")->SubCount(), 0);
  }
}

TEST(KnotDeferred, ADeferredRootAndSkippingEmptySubs) {
  // A deferred knot is not skipped as empty before it was filled; what it holds is judged
  // after, so its own empty subs are skipped as in an eager tree.
  TKnot eager("Doc"), deferred("Doc");
  eager.SetInheritedOptions(koSkipEmpty);
  deferred.SetInheritedOptions(koSkipEmpty);
  TKnot *item = eager.AddKnot("Item");
  item->AddKnot("Gone");
  item->AddKnot("Kept")->WriteString("A", "1");
  deferred.AddKnot("Item")->SetDeferred(true);
  deferred.SetDeferred(true);
  TTestProducer producer([](TKnot &Knot) {
    if (Knot.Name() != u"Item") return;
    Knot.AddKnot("Gone");
    Knot.AddKnot("Kept")->WriteString("A", "1");
  });
  EXPECT_EQ(eager.SaveToText(),
            u"<Doc>\r\n\t<Item>\r\n\t\t<Kept A=\"1\"/>\r\n\t</Item>\r\n</Doc>\r\n");
  EXPECT_EQ(deferred.SaveToText(&producer), eager.SaveToText());
}

TEST(KnotDeferred, ADeferredKnotIsNeverTakenForEmpty) {
  // Savers drop the knots of parts that wrote nothing; one holding only deferred knots did.
  TKnot part("Part");
  part.AddKnot("Br");
  EXPECT_TRUE(part.IsEmpty());
  part.AddKnot("Record")->AddKnot("Inner")->SetDeferred(true);
  EXPECT_FALSE(part.IsEmpty());
}

TEST(KnotDeferred, WithoutAProducerWritingFailsRatherThanLosingTheKnot) {
  TKnot doc("Doc");
  doc.AddKnot("Item")->SetDeferred(true);
  EXPECT_THROW(doc.SaveToText(), EError);
  EXPECT_THROW(doc.SaveToBytes(TTextEncoding::Utf8), EError);
}

// Builds the same small tree into Doc each time: a knot with parameters and subs, one read
// from text (its parameters in a block of its own allocation), one with options and flags.
void FillRecord(TKnot &Doc) {
  TKnot *field = Doc.AddKnot("Title");
  field->WriteString("Value", "Book <1>");
  field->AddKnot("Chars")->WriteString("Value", "a line");
  TKnot read;
  read.LoadFromText(QStringLiteral("<Doc><Read Value=\"1\" Kind=\"x\"/></Doc>"));
  read.FirstKnot()->SetParent(&Doc);
  TKnot *flagged = Doc.AddKnot("Flagged");
  flagged->SetLocalOptions(koRaw);
  flagged->SetExcludedOptions(koUnquoted);
  flagged->SetDeferred(true);
  flagged->SetDeferred(false);
  flagged->SetRead(true);
}

TEST(KnotRecycler, KnotsMadeFromKeptMemoryStartAsNewOnes) {
  TKnot fresh("Doc");
  fresh.SetInheritedOptions(koUnquoted);
  FillRecord(fresh);

  TKnotRecycler recycler;
  EXPECT_EQ(TKnotRecycler::Current(), &recycler);
  TKnot doc("Doc");
  doc.SetInheritedOptions(koUnquoted);
  for (int round = 0; round < 3; ++round) {
    // Three knots are made, from kept memory where there is some; the read one moves in.
    const size_t before = recycler.KeptKnots();
    const size_t left = before > 3 ? before - 3 : 0;
    FillRecord(doc);
    EXPECT_EQ(recycler.KeptKnots(), left) << round;
    EXPECT_EQ(doc.SaveToText(), fresh.SaveToText()) << round;
    const TKnot *flagged = doc.FindKnot(u"Flagged");
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->LocalOptions(), koRaw);
    doc.ClearKnots();
    doc.ClearParams();
    // Every knot and every parameter of its own is kept (the read knot's parameters stand
    // in its own allocation).
    EXPECT_EQ(recycler.KeptKnots(), left + 4) << round;
    EXPECT_EQ(recycler.KeptParams(), 2u) << round;
    // Made from kept memory: nothing of what stood there before.
    TKnot *made = doc.AddKnot("Made");
    EXPECT_EQ(recycler.KeptKnots(), left + 3);
    EXPECT_EQ(made->Name(), "Made");
    EXPECT_FALSE(made->FirstParam());
    EXPECT_FALSE(made->FirstSub());
    EXPECT_FALSE(made->IsRead());
    EXPECT_FALSE(made->IsDeferred());
    EXPECT_EQ(made->LocalOptions(), 0);
    EXPECT_EQ(made->ExcludedOptions(), 0);
    EXPECT_EQ(made->InheritedOptions(), koUnquoted);
    made->WriteString("P", "v");
    EXPECT_EQ(recycler.KeptParams(), 1u);
    EXPECT_FALSE(made->FindParam(u"P")->IsRead());
    EXPECT_EQ(made->ReadString(u"P"), "v");
    doc.ClearKnots();
  }
}

TEST(KnotRecycler, TheInnermostServesAndEachFreesWhatItKept) {
  TKnotRecycler outer;
  {
    TKnotRecycler inner;
    EXPECT_EQ(TKnotRecycler::Current(), &inner);
    TKnot doc("Doc");
    FillRecord(doc);
    doc.ClearKnots();
    EXPECT_EQ(inner.KeptKnots(), 4u);
    // Three of them are made again from it.
    FillRecord(doc);
    EXPECT_EQ(inner.KeptKnots(), 1u);
  }
  EXPECT_EQ(TKnotRecycler::Current(), &outer);
  EXPECT_EQ(outer.KeptKnots(), 0u);
  TKnot doc("Doc");
  FillRecord(doc);
  doc.ClearKnots();
  EXPECT_EQ(outer.KeptKnots(), 4u);
}

TEST(KnotRecycler, NoneServesOutsideOne) {
  EXPECT_EQ(TKnotRecycler::Current(), nullptr);
  TKnot doc("Doc");
  FillRecord(doc);
  doc.ClearKnots();
  EXPECT_EQ(doc.FirstSub(), nullptr);
}

}  // namespace
}  // namespace corvina
