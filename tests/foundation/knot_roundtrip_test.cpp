// SPDX-License-Identifier: MIT
// Generated trees written and read back; the fast reader and writer against the plain
// recursive ones; trees 100,000 levels deep.
#include <gtest/gtest.h>

#include <random>

#include "foundation/code_writer.h"
#include "foundation/knot.h"
#include "knot_reference.h"
#include "knot_test_util.h"

namespace corvina {
namespace {

using testing::Dump;

class TreeGenerator {
 public:
  explicit TreeGenerator(unsigned Seed, bool LoneSurrogates = true)
      : m_random(Seed), m_loneSurrogates(LoneSurrogates) {}

  std::unique_ptr<TKnot> Tree() {
    auto root = std::make_unique<TKnot>(Name(true));
    Fill(*root);
    root->SetInheritedOptions(Options());
    int knots = Int(0, 25);
    std::vector<TKnot *> all{root.get()};
    for (int i = 0; i < knots; ++i) {
      TKnot *parent = all[Int(0, int(all.size()) - 1)];
      TKnot *knot = parent->AddKnot(Name(false));
      Fill(*knot);
      all.push_back(knot);
    }
    return root;
  }

  std::vector<std::unique_ptr<QByteArray>> Borrowed;

 private:
  int Int(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(m_random); }
  bool Chance(int Percent) { return Int(0, 99) < Percent; }

  uint16_t Options() {
    // Each bit on now and then, so that combinations of several occur.
    uint16_t options = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (Chance(25)) options |= uint16_t(1 << bit);
    return options;
  }

  // Names are tokens: no whitespace, double quote, "/", "<", "=" or ">"; a root name does not
  // begin with "?", which would make it a declaration.
  QString Name(bool Root) {
    static const char16_t *const kPieces[] = {u"a", u"Item", u"x1",   u"&", u";",   u"?", u"!",
                                              u"é", u"中",   u"\x01", u"-", u"amp", u"_"};
    QString name;
    int n = Int(1, 3);
    for (int i = 0; i < n; ++i) name += QString::fromUtf16(kPieces[Int(0, 12)]);
    if (Root && name.startsWith(u'?')) name.prepend(u'r');
    return name;
  }

  QString Value() {
    static const char16_t *const kPieces[] = {
        u" ",    u"\"",     u"\"\"", u"&",         u";",     u"<",     u">",     u"/",
        u"=",    u"#",      u"x",    u"$",         u"9",     u"&amp;", u"&#65;", u"&#x41;",
        u"&lt;", u"&quot;", u"&;",   u"&unknown;", u"a",     u"Z",     u"é",     u"\U0001F600",
        u"'",    u"\\",     u"\x7F", u"\xA0",      u"\xFEFF"};
    QString value;
    int n = Int(0, 8);
    for (int i = 0; i < n; ++i) {
      int pick = Int(0, 40);
      if (pick < 29)
        value += QString::fromUtf16(kPieces[pick]);
      else if (pick < 38)
        value += QChar(char16_t(Int(0, 31)));  // control characters
      else if (m_loneSurrogates)
        value += QChar(char16_t(Int(0xD800, 0xDFFF)));
    }
    return value;
  }

  QByteArray Bytes() {
    QByteArray bytes;
    int n = Int(0, 6);
    for (int i = 0; i < n; ++i) bytes += char(Int(0, 255));
    return bytes;
  }

  void Fill(TKnot &Knot) {
    if (Chance(30)) Knot.SetLocalOptions(Options());
    if (Chance(15)) Knot.SetExcludedOptions(Options());
    int params = Int(0, 4);
    for (int i = 0; i < params; ++i) {
      QString name = Name(false);
      int kind = Int(0, 9);
      if (kind == 0) {
        Knot.AddParam(name);
      } else if (kind == 1) {
        Knot.AddParam(name)->SetStream(Bytes());
      } else if (kind == 2) {
        Borrowed.push_back(std::make_unique<QByteArray>(Bytes()));
        Knot.AddParam(name)->SetStreamRef(Borrowed.back().get());
      } else {
        Knot.AddParam(name)->SetString(Value());
      }
    }
  }

  std::mt19937 m_random;
  bool m_loneSurrogates;
};

// What reading the written text gives: subs left out by koSkipEmpty are gone, streams read
// back as their hexadecimal text, and a value written as "Key=" (empty and unquoted) reads
// back without a value. Sets Changes when writing the tree read back gives another text:
// such an empty value is then written " Key", and a knot whose subs were all left out is
// written as one without subs (and may now count as empty itself), and the line break after
// a sub follows the koSameLine of its next sibling even when that one is left out.
QString ExpectedDump(const TKnot &Knot, bool &Changes) {
  uint16_t options = Knot.EffectiveOptions();
  QString out = Knot.Name();
  for (TKnotParam *p = Knot.FirstParam(); p; p = p->NextParam()) {
    out += u' ';
    out += p->Name();
    if (p->Kind() == pkNone) continue;
    QString value = p->AsString();
    if (value.isEmpty() && (options & koUnquoted)) {
      Changes = true;
      continue;
    }
    out += QStringView(u"=<");
    out += value;
    out += u'>';
  }
  auto skipped = [&](const TKnot *Sub) { return (options & koSkipEmpty) && Sub->IsEmpty(); };
  auto sameLine = [](const TNode *Sub) {
    return Sub && (static_cast<const TKnot *>(Sub)->EffectiveOptions() & koSameLine);
  };
  QStringList subs;
  for (TKnot *s = Knot.FirstKnot(); s; s = s->NextKnot()) {
    if (skipped(s)) continue;
    subs += ExpectedDump(*s, Changes);
    // The line break after a sub depends on its next sibling, written or not.
    const TNode *written = s->Next();
    while (written && skipped(static_cast<const TKnot *>(written))) written = written->Next();
    if (sameLine(s->Next()) != sameLine(written)) Changes = true;
  }
  if (Knot.FirstSub() && subs.isEmpty()) Changes = true;
  if (!subs.isEmpty()) out += u'(' + subs.join(u' ') + u')';
  return out;
}

// Gives the knots of Read the options of their counterparts in Written, which the text
// does not carry.
void CopyOptions(const TKnot &Written, TKnot &Read) {
  Read.SetInheritedOptions(Written.InheritedOptions());
  Read.SetLocalOptions(Written.LocalOptions());
  Read.SetExcludedOptions(Written.ExcludedOptions());
  uint16_t options = Written.EffectiveOptions();
  TNode *r = Read.FirstSub();
  for (TNode *w = Written.FirstSub(); w && r; w = w->Next()) {
    auto *sub = static_cast<const TKnot *>(w);
    if ((options & koSkipEmpty) && sub->IsEmpty()) continue;
    CopyOptions(*sub, *static_cast<TKnot *>(r));
    r = r->Next();
  }
}

TEST(KnotRoundTrip, GeneratedTreesReadBackAndWriteTheSameText) {
  int changed = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    TreeGenerator generator(seed);
    auto tree = generator.Tree();
    QString text = tree->SaveToText();
    TKnot read;
    read.LoadFromText(text);
    ASSERT_FALSE(read.IsCorrupt()) << "seed " << seed << "\n" << text.toStdString();
    bool changes = false;
    ASSERT_EQ(Dump(read), ExpectedDump(*tree, changes)) << "seed " << seed;
    CopyOptions(*tree, read);
    QString again = read.SaveToText();
    if (!changes) {
      ASSERT_EQ(again, text) << "seed " << seed;
      continue;
    }
    // Otherwise every round drops only what the previous one wrote as empty, and the text
    // settles within one round per level of the tree.
    ++changed;
    std::unique_ptr<TKnot> previous = std::make_unique<TKnot>();
    previous->Assign(read);
    CopyOptions(read, *previous);
    for (int round = 0; !changes || round < 30; ++round) {
      ASSERT_LT(round, 29) << "seed " << seed << " does not settle";
      text = previous->SaveToText();
      auto next = std::make_unique<TKnot>();
      next->LoadFromText(text);
      changes = false;
      ASSERT_EQ(Dump(*next), ExpectedDump(*previous, changes)) << "seed " << seed;
      if (!changes) break;
      CopyOptions(*previous, *next);
      previous = std::move(next);
    }
  }
  EXPECT_LT(changed, 200) << "too few trees meet the strict property";
}

TEST(KnotRoundTrip, EveryEncodingCarriesTheText) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    TreeGenerator generator(seed, false);  // UTF-8 cannot carry unpaired surrogates
    auto tree = generator.Tree();
    TKnot fromText;
    fromText.LoadFromText(tree->SaveToText());
    for (TTextEncoding encoding : {TTextEncoding::Ansi, TTextEncoding::Utf8, TTextEncoding::Utf16LE,
                                   TTextEncoding::Utf16BE}) {
      TKnot read;
      read.LoadFromBytes(tree->SaveToBytes(encoding));
      ASSERT_FALSE(read.IsCorrupt());
      ASSERT_EQ(Dump(read), Dump(fromText)) << "seed " << seed << " " << int(encoding);
    }
  }
}

TEST(KnotRoundTrip, WriterMatchesTheRecursiveDefinition) {
  for (unsigned seed = 1000; seed < 1300; ++seed) {
    TreeGenerator generator(seed);
    auto tree = generator.Tree();
    TXmlCodeWriter reference;
    testing::ReferenceWrite(*tree, reference);
    ASSERT_EQ(tree->SaveToText(), reference.Text()) << "seed " << seed;
    // A sub written alone, under the switches its parent left.
    if (TKnot *sub = tree->FirstKnot()) {
      TXmlCodeWriter a, b;
      a.SetLevel(2);
      b.SetLevel(2);
      sub->WriteTo(a);
      testing::ReferenceWrite(*sub, b);
      ASSERT_EQ(a.Text(), b.Text()) << "seed " << seed;
    }
  }
}

// Random pieces of tags, and written texts with characters dropped, swapped or inserted.
TEST(KnotRoundTrip, ReaderMatchesTheRecursiveDefinition) {
  static const char16_t *const kPieces[] = {
      u"<", u">",   u"/",   u"=",    u"\"",  u" ",    u"\t", u"\r\n", u"&",  u";",  u"a",    u"b",
      u"?", u"amp", u"#65", u"</a>", u"<a>", u"<b/>", u"</", u"/>",   u"<?", u"?>", u"x=\"", u"é"};
  std::mt19937 random(7);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int round = 0; round < 4000; ++round) {
    QString text;
    if (round % 2 == 0) {
      int n = pick(30);
      for (int i = 0; i < n; ++i) text += QString::fromUtf16(kPieces[pick(24)]);
    } else {
      TreeGenerator generator(round);
      text = generator.Tree()->SaveToText();
      int edits = 1 + pick(3);
      for (int i = 0; i < edits && !text.isEmpty(); ++i) {
        qsizetype at = pick(int(text.size()));
        switch (pick(3)) {
          case 0:
            text.remove(at, 1);
            break;
          case 1:
            text.insert(at, QString::fromUtf16(kPieces[pick(24)]));
            break;
          default:
            text.truncate(at);
            break;
        }
      }
    }
    TKnot fast, plain;
    fast.LoadFromText(text);
    bool corrupt = testing::TReferenceReader(text).Load(plain);
    ASSERT_EQ(Dump(fast), Dump(plain)) << text.toStdString();
    ASSERT_EQ(fast.IsCorrupt(), corrupt) << text.toStdString();
  }
}

constexpr int kDeep = 100000;

TEST(KnotDeep, HundredThousandLevelsReadWriteCopyAndFree) {
  // Without indentation: indenting 100,000 levels would write billions of TABs.
  auto root = std::make_unique<TKnot>("K");
  root->SetInheritedOptions(koNoIndent | koSkipEmpty);
  TKnot *leaf = root.get();
  for (int i = 1; i < kDeep; ++i) leaf = leaf->AddKnot("K");
  leaf->WriteString("Deepest", "1");
  EXPECT_FALSE(root->IsEmpty());
  EXPECT_EQ(leaf->Path().size(), 2 * kDeep - 1);

  QString text = root->SaveToText();
  EXPECT_EQ(text.count(u'\n'), 2 * kDeep - 1);
  TKnot read;
  read.LoadFromText(text);
  EXPECT_FALSE(read.IsCorrupt());
  read.SetInheritedOptions(koNoIndent | koSkipEmpty);
  EXPECT_EQ(read.SaveToText(), text);

  TKnot copy;
  copy.Assign(read);
  const TNode *n = &copy;
  int depth = 1;
  while (n->FirstSub()) n = n->FirstSub(), ++depth;
  EXPECT_EQ(depth, kDeep);
  EXPECT_EQ(static_cast<const TKnot *>(n)->ReadString(u"Deepest"), u"1");

  std::vector<TKnot *> knots;
  std::vector<TKnotParam *> params;
  copy.MarkRead(false);
  copy.MarkRead(true);
  EXPECT_FALSE(copy.CollectUnread(knots, params));
  copy.SetInheritedOptions(koRaw);
  EXPECT_EQ(static_cast<const TKnot *>(n)->InheritedOptions(), koRaw);
}

TEST(KnotDeep, UnclosedTagsHundredThousandDeep) {
  QString text = QStringLiteral("<a>").repeated(kDeep);
  TKnot knot;
  knot.LoadFromText(text);
  EXPECT_TRUE(knot.IsCorrupt());
  int depth = 1;
  for (const TNode *n = &knot; n->FirstSub(); n = n->FirstSub()) ++depth;
  EXPECT_EQ(depth, kDeep);
}

}  // namespace
}  // namespace corvina
