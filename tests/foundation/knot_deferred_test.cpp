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

}  // namespace
}  // namespace corvina
