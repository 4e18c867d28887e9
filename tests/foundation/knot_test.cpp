// SPDX-License-Identifier: MIT
// Knot operations: subs and parameters, typed accessors, options, read bookkeeping, paths.
#include "foundation/knot.h"

#include <gtest/gtest.h>

#include "knot_test_util.h"

namespace corvina {
namespace {

using testing::Dump;

// Looking a sub up marks it read, through FindKnot, FindNextKnot or NextKnot; adding one does not.
TEST(Knot, FindingAndAddingSubs) {
  TKnot root("Doc");
  TKnot *a = root.AddKnot("A");
  TKnot *b = root.AddKnot("B");
  TKnot *a2 = root.AddKnot("A");
  EXPECT_FALSE(a->IsRead());  // AddKnot does not mark read
  EXPECT_EQ(root.FindKnot(u"A"), a);
  EXPECT_TRUE(a->IsRead());
  EXPECT_EQ(root.FindNextKnot(a, u"A"), a2);
  EXPECT_TRUE(a2->IsRead());
  EXPECT_EQ(root.FindNextKnot(a2, u"A"), nullptr);
  // "a" finds nothing although a sub named "A" exists.
  EXPECT_EQ(root.FindKnot(u"a"), nullptr);  // case-sensitive
  EXPECT_FALSE(b->IsRead());
  EXPECT_EQ(a->NextKnot(), b);
  EXPECT_TRUE(b->IsRead());
  EXPECT_EQ(b->ParentKnot(), &root);
  // The root counts as read once its subs have been looked up.
  EXPECT_TRUE(root.IsRead());

  // Knot returns the sub by name, adding it only when missing, so the second call gives the same
  // pointer.
  TKnot *c = root.Knot("C");  // added, marked read
  EXPECT_TRUE(c->IsRead());
  EXPECT_EQ(root.Knot("C"), c);
  // With false, a missing path gives null and adds nothing, as the Dump below shows; with true,
  // both X and Y are made.
  EXPECT_EQ(root.KnotByPath(u"X.Y", false), nullptr);
  EXPECT_EQ(Dump(root), u"Doc(A B A C)");
  TKnot *y = root.KnotByPath(u"X.Y", true);
  EXPECT_EQ(root.KnotByPath(u"X.Y", false), y);
  EXPECT_TRUE(y->IsRead());
  EXPECT_EQ(Dump(root), u"Doc(A B A C X(Y))");
}

// Without koUniqueParams every write appends a parameter of the same name. With it, a write
// replaces the existing one in place, so P keeps its first position.
TEST(Knot, ParamsAppendOrReplaceByOption) {
  TKnot knot("K");
  knot.WriteString("P", "1");
  knot.WriteString("P", "2");
  EXPECT_EQ(Dump(knot), u"K P=<1> P=<2>");
  EXPECT_EQ(knot.ReadString(u"P"), u"1");  // a reader sees the first
  knot.ClearParams();
  knot.SetLocalOptions(koUniqueParams);
  knot.WriteString("P", "1");
  knot.WriteInteger("P", -7);
  knot.WriteBoolean("B", true);
  // WriteInteger stores the decimal text and WriteBoolean stores "1" for true.
  EXPECT_EQ(Dump(knot), u"K P=<-7> B=<1>");
  knot.RemoveParam(knot.FindParam(u"P"));
  knot.WriteString("C", "c");
  EXPECT_EQ(Dump(knot), u"K B=<1> C=<c>");
}

// FindParam leaves the parameter unread, while HasParam and ReadString mark it.
TEST(Knot, ReadMarksOnlyWhatIsConsulted) {
  TKnot knot("K");
  knot.WriteString("A", "a");
  knot.WriteString("B", "b");
  knot.AddParam("N");
  EXPECT_NE(knot.FindParam(u"A"), nullptr);
  EXPECT_FALSE(knot.FindParam(u"A")->IsRead());
  EXPECT_TRUE(knot.HasParam(u"A"));
  EXPECT_TRUE(knot.FindParam(u"A")->IsRead());
  EXPECT_EQ(knot.ReadString(u"N", "default"), u"");  // no value: empty, not the default
  EXPECT_TRUE(knot.FindParam(u"N")->IsRead());
  EXPECT_EQ(knot.ReadString(u"Missing", "default"), u"default");
  EXPECT_FALSE(knot.FindParam(u"B")->IsRead());
}

// A null Text means that no parameter is written.
struct IntegerCase {
  const char *Text;  // null: no parameter
  int Default, Min, Max, Expected;
};

// The whole text must be an optional sign and digits within int, or Default is returned. When Min
// < Max a value outside Min..Max also gives Default, so "11" with range 1..10 gives 5.
TEST(Knot, ReadInteger) {
  const IntegerCase cases[] = {
      {nullptr, 5, 0, 0, 5},
      {"12", 5, 0, 0, 12},
      {"-12", 5, 0, 0, -12},
      {"+3", 5, 0, 0, 3},
      {"", 5, 0, 0, 5},
      {"1x", 5, 0, 0, 5},
      {" 1", 5, 0, 0, 5},
      {"-", 5, 0, 0, 5},
      {"2147483647", 5, 0, 0, INT32_MAX},
      {"-2147483648", 5, 0, 0, INT32_MIN},
      {"2147483648", 5, 0, 0, 5},
      {"99999999999999999999", 5, 0, 0, 5},
      {"10", 5, 1, 10, 10},
      {"11", 5, 1, 10, 5},
      {"0", 5, 1, 10, 5},
      {"-3", 5, 3, 3, -3},  // Min = Max: no range
  };
  for (const IntegerCase &c : cases) {
    TKnot knot;
    if (c.Text) knot.WriteString("N", c.Text);
    EXPECT_EQ(knot.ReadInteger(u"N", c.Default, c.Min, c.Max), c.Expected)
        << (c.Text ? c.Text : "(missing)");
  }
}

// Only exactly "1" and "0" are read; any other text, an empty one or a missing parameter gives the
// fallback.
TEST(Knot, ReadBoolean) {
  const std::pair<const char *, int> cases[] = {{"1", 1},     {"0", 0},   {"", -1},
                                                {"true", -1}, {"01", -1}, {nullptr, -1}};
  for (auto [text, expected] : cases) {
    for (bool fallback : {false, true}) {
      TKnot knot;
      if (text) knot.WriteString("B", text);
      EXPECT_EQ(knot.ReadBoolean(u"B", fallback), expected < 0 ? fallback : bool(expected))
          << (text ? text : "(missing)");
    }
  }
}

// An own stream copies its bytes when written, while a borrowed one reads the QByteArray each time
// it is used. Both read back as uppercase hexadecimal text.
TEST(Knot, StreamsOwnBorrowedAndAsText) {
  TKnot knot;
  QByteArray data("\x01\xAB\xFF", 3);
  knot.WriteStream("Own", data);
  data[0] = 'x';  // an own stream is a copy taken at once
  QByteArray borrowed("\x10", 1);
  knot.WriteStreamRef("Ref", &borrowed);
  borrowed.append('\x20');  // a borrowed stream is read when used
  knot.AddParam("None");
  EXPECT_EQ(knot.ReadString(u"Own"), u"01ABFF");
  EXPECT_EQ(knot.ReadString(u"Ref"), u"1020");
  QByteArray out("keep");
  // A parameter without a value, or a missing one, still returns true and leaves out untouched.
  EXPECT_TRUE(knot.ReadStream(u"None", out));
  EXPECT_EQ(out, "keep");
  EXPECT_TRUE(knot.ReadStream(u"Missing", out));
  EXPECT_EQ(out, "keep");
  EXPECT_TRUE(knot.ReadStream(u"Own", out));
  EXPECT_EQ(out, QByteArray("\x01\xAB\xFF", 3));
  EXPECT_EQ(knot.FindParam(u"Own")->Kind(), pkOwnStream);
  EXPECT_EQ(knot.FindParam(u"Ref")->Kind(), pkBorrowedStream);
  // The string "ab" then reads back as a stream by hexadecimal decoding, giving the byte 0xAB.
  knot.FindParam(u"Own")->SetString("ab");  // another kind drops the stream
  EXPECT_EQ(knot.FindParam(u"Own")->Kind(), pkString);
  EXPECT_TRUE(knot.ReadStream(u"Own", out));
  EXPECT_EQ(out, QByteArray("\xAB", 1));
}

TEST(Knot, OptionsPassDownAsInherited) {
  TKnot root;
  TKnot *a = root.AddKnot("A");
  TKnot *b = a->AddKnot("B");
  a->SetLocalOptions(koList);
  // Inherited options set on the root reach every level below it, here B two levels down.
  root.SetInheritedOptions(koRaw | koUnquoted);
  EXPECT_EQ(b->InheritedOptions(), koRaw | koUnquoted);
  EXPECT_EQ(a->EffectiveOptions(), koRaw | koUnquoted | koList);
  EXPECT_EQ(b->EffectiveOptions(), koRaw | koUnquoted);  // local options stay local
  b->SetExcludedOptions(koRaw);
  EXPECT_EQ(b->EffectiveOptions(), koUnquoted);
  TKnot *c = b->AddKnot("C");
  EXPECT_EQ(c->EffectiveOptions(), koRaw | koUnquoted);  // excluded bits are not passed
  // A knot attached elsewhere takes its new parent's inherited options, with its subs.
  TKnot other;
  other.SetInheritedOptions(koSkipEmpty);
  b->SetParent(&other);
  EXPECT_EQ(c->InheritedOptions(), koSkipEmpty);
  // Detaching keeps what the knot had.
  b->SetParent(nullptr);
  EXPECT_EQ(c->InheritedOptions(), koSkipEmpty);
  // A detached knot belongs to the caller.
  delete b;
}

// Path joins names with '.'; a sub of a koList knot gets its 1-based position among the subs in
// brackets, and a parameter adds its name.
TEST(Knot, PathsIndexListItems) {
  TKnot doc("Doc");
  TKnot *rows = doc.AddKnot("Rows");
  rows->SetLocalOptions(koList);
  rows->AddKnot("Row");
  TKnot *row = rows->AddKnot("Row");
  row->WriteString("Value", "v");
  EXPECT_EQ(doc.Path(), u"Doc");
  EXPECT_EQ(rows->Path(), u"Doc.Rows");
  EXPECT_EQ(row->Path(), u"Doc.Rows.Row[2]");
  EXPECT_EQ(row->FindParam(u"Value")->Path(), u"Doc.Rows.Row[2].Value");
}

// A knot is empty when it has no parameters and every sub is empty, unless it is a koList knot
// with items.
TEST(Knot, IsEmpty) {
  TKnot knot;
  EXPECT_TRUE(knot.IsEmpty());
  TKnot *sub = knot.AddKnot("S");
  EXPECT_TRUE(knot.IsEmpty());  // every sub empty
  knot.SetLocalOptions(koList);
  EXPECT_FALSE(knot.IsEmpty());  // a list with items
  knot.SetLocalOptions(0);
  // One parameter two levels down makes both ancestors non-empty.
  sub->AddKnot("T")->AddParam("P");
  EXPECT_FALSE(knot.IsEmpty());
  EXPECT_FALSE(sub->IsEmpty());
}

// An unread knot is reported alone and not descended into. For a read knot, its unread parameters
// are reported and its subs are examined, so S, read by FindKnot, yields its parameter c and its
// sub T.
TEST(Knot, CollectUnreadStopsAtUnreadKnots) {
  TKnot root;
  root.LoadFromText(u"<R a=1 b=2><S c=3><T/></S><U d=4><V/></U></R>");
  root.ReadString(u"a");
  TKnot *s = root.FindKnot(u"S");
  std::vector<TKnot *> knots;
  std::vector<TKnotParam *> params;
  EXPECT_TRUE(root.CollectUnread(knots, params));
  ASSERT_EQ(knots.size(), 2u);
  EXPECT_EQ(knots[0]->Name(), u"T");
  EXPECT_EQ(knots[1]->Name(), u"U");  // its parameter and sub are not examined
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0]->Path(), u"R.b");
  EXPECT_EQ(params[1]->Path(), u"R.S.c");

  root.MarkRead();
  knots.clear();
  params.clear();
  EXPECT_FALSE(root.CollectUnread(knots, params));
  // Unmarking S makes it the single unread knot reported, whatever its subs hold.
  s->MarkRead(false);
  EXPECT_TRUE(root.CollectUnread(knots, params));
  EXPECT_EQ(knots.size(), 1u);
}

// Saving marks every knot and parameter it writes as read.
TEST(Knot, WritingMarksSubsAndParamsRead) {
  TKnot root;
  root.LoadFromText(u"<R a=1><S b=2><T/></S></R>");
  root.SaveToText();
  std::vector<TKnot *> knots;
  std::vector<TKnotParam *> params;
  EXPECT_FALSE(root.CollectUnread(knots, params));
}

// Assign copies the name, parameters, subs and local and excluded options deeply, but does not
// copy inherited options or read flags.
TEST(Knot, AssignCopiesDeeplyWithoutReadFlags) {
  QByteArray borrowed("\x01", 1);
  TKnot source("S");
  source.SetLocalOptions(koList);
  source.SetExcludedOptions(koRaw);
  source.SetInheritedOptions(koUnquoted);
  source.WriteString("A", "a");
  source.WriteStreamRef("R", &borrowed);
  TKnot *sub = source.AddKnot("T");
  sub->SetLocalOptions(koSameLine);
  sub->AddKnot("U")->WriteStream("O", "\x02");
  source.MarkRead();

  TKnot target("Old");
  target.AddKnot("Gone");
  target.WriteString("Gone", "x");
  target.Assign(source);
  EXPECT_EQ(Dump(target), u"S A=<a> R=<01>(T(U O=<02>))");
  EXPECT_EQ(target.LocalOptions(), koList);
  EXPECT_EQ(target.ExcludedOptions(), koRaw);
  EXPECT_EQ(target.InheritedOptions(), 0);
  // A borrowed stream stays borrowed in the copy.
  EXPECT_EQ(target.FindParam(u"R")->Kind(), pkBorrowedStream);
  TKnot *copy = static_cast<TKnot *>(target.FirstSub());
  EXPECT_EQ(copy->LocalOptions(), koSameLine);
  EXPECT_NE(copy, sub);
  std::vector<TKnot *> knots;
  std::vector<TKnotParam *> params;
  // The copied parameters A and R and the copied sub T come back unread.
  EXPECT_TRUE(target.CollectUnread(knots, params));
  EXPECT_EQ(knots.size(), 1u);
  EXPECT_EQ(params.size(), 2u);

  // A source inside the target: the copy is taken before the target's subs go.
  target.Assign(*static_cast<TKnot *>(target.FirstSub()));
  EXPECT_EQ(Dump(target), u"T(U O=<02>)");
}

// Clear removes name, parameters, subs, local and excluded options, the read flag and the corrupt
// flag, and keeps only the inherited options.
TEST(Knot, ClearEmptiesAllButInheritedOptions) {
  TKnot knot("K");
  knot.SetInheritedOptions(koRaw);
  knot.SetLocalOptions(koList);
  knot.SetExcludedOptions(koRaw);
  knot.WriteString("A", "a");
  knot.AddKnot("S");
  knot.LoadFromText(u"<broken");
  EXPECT_TRUE(knot.IsCorrupt());
  knot.MarkRead();
  knot.Clear();
  EXPECT_EQ(Dump(knot), u"");
  EXPECT_EQ(knot.LocalOptions(), 0);
  EXPECT_EQ(knot.ExcludedOptions(), 0);
  EXPECT_EQ(knot.InheritedOptions(), koRaw);
  EXPECT_FALSE(knot.IsRead());
  EXPECT_FALSE(knot.IsCorrupt());
}

TEST(Knot, TextReadStaysValidForEveryHolder) {
  // Names and values of a read tree are slices of the text read; what they hand out must
  // stay valid on its own, and a knot moved out of the tree keeps the text alive.
  auto root = std::make_unique<TKnot>();
  const QString text = QStringLiteral("<Doc A=\"x y\" B=1><Sub C=2 D=&amp;/></Doc>");
  root->LoadFromText(text);
  // SourceLength is the length of the text loaded, and 0 for a knot built in code.
  EXPECT_EQ(root->SourceLength(), text.size());
  EXPECT_EQ(TKnot("Made").SourceLength(), 0);
  QString name = root->Name();
  QString value = root->ReadString(u"A");
  QString paramName = root->FindParam(u"B")->Name();
  TKnot *sub = root->FindKnot(u"Sub");
  // The sub is detached and then owned here, so freeing the root below leaves it alive.
  sub->SetParent(nullptr);
  std::unique_ptr<TKnot> kept(sub);
  root.reset();
  EXPECT_EQ(name, u"Doc");
  EXPECT_EQ(value, u"x y");
  EXPECT_EQ(paramName, u"B");
  EXPECT_EQ(kept->Name(), u"Sub");
  EXPECT_EQ(kept->ReadString(u"C"), u"2");
  EXPECT_EQ(kept->ReadString(u"D"), u"&");
  // Written back with every value quoted and '&' encoded again.
  EXPECT_EQ(kept->SaveToText(), u"<Sub C=\"2\" D=\"&amp;\"/>\r\n");
}

TEST(Knot, StringsMadeFromReadTextAreFreedWithTheKnot) {
  // Checked by the leak sanitizer: a name turned into a string on demand, a decoded value
  // and a changed value all belong to parameters made in one block with their knot.
  for (int change = 0; change < 4; ++change) {
    auto root = std::make_unique<TKnot>();
    root->LoadFromText(u"<R><K A=x B=y/><L C=&amp;/></R>");
    TKnot *k = root->FindKnot(u"K");
    if (change == 0) {
      EXPECT_EQ(k->FindParam(u"A")->Name(), u"A");
    }
    // Each pass changes the tree in one of four ways before everything is freed.
    if (change == 1) k->FindParam(u"B")->SetString(QString(1000, u'z'));
    if (change == 2) k->FindParam(u"B")->SetStream(QByteArray(1000, 'z'));
    if (change == 3) k->WriteString("New", QString(1000, u'n'));
    EXPECT_EQ(root->FindKnot(u"L")->ReadString(u"C"), u"&");
  }
}

TEST(Knot, ParamsReadFromTextChangeLikeAnyOther) {
  TKnot knot;
  knot.LoadFromText(u"<K A=1 B=2 C=3><S X=1/></K>");
  // Parameters read from text can be removed, given a stream or joined by new ones.
  knot.RemoveParam(knot.FindParam(u"B"));
  knot.FindParam(u"A")->SetStream("\x01");
  knot.WriteString("E", "5");
  EXPECT_EQ(testing::Dump(knot), u"K A=<01> C=<3> E=<5>(S X=<1>)");
  TKnot *sub = knot.FirstKnot();
  sub->FindParam(u"X")->SetString("changed");
  sub->AddParam("Y");
  sub->RemoveParam(sub->FindParam(u"X"));
  EXPECT_EQ(testing::Dump(*sub), u"S Y");
  knot.Assign(*sub);  // the source's parameters go before it does
  EXPECT_EQ(testing::Dump(knot), u"S Y");
  // Writing and reading the result back gives the same tree.
  knot.LoadFromText(knot.SaveToText());
  EXPECT_EQ(testing::Dump(knot), u"S Y");
}

}  // namespace
}  // namespace corvina
