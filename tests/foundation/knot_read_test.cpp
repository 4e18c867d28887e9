// SPDX-License-Identifier: MIT
// Reading knot text: the tree kept and the corrupt mark for well-formed and malformed text.
#include <gtest/gtest.h>

#include "foundation/knot.h"
#include "knot_test_util.h"

namespace corvina {
namespace {

using testing::Dump;

struct ReadCase {
  const char16_t *Text;
  const char16_t *Tree;  // Dump of the knot read
  bool Corrupt;
};

void PrintTo(const ReadCase &Case, std::ostream *Out) {
  *Out << QString::fromUtf16(Case.Text).toStdString();
}

class KnotReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(KnotReadTest, KeepsTreeAndMarksCorruption) {
  const ReadCase &c = GetParam();
  TKnot knot;
  knot.LoadFromText(QString::fromUtf16(c.Text));
  EXPECT_EQ(Dump(knot), QString::fromUtf16(c.Tree));
  EXPECT_EQ(knot.IsCorrupt(), c.Corrupt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnotReadTest,
    ::testing::Values(
        // Empty text and whitespace only.
        ReadCase{u"", u"", true}, ReadCase{u" \t\r\n ", u"", true}, ReadCase{u"text", u"", true},
        // Parameters without values, with quoted and unquoted values.
        ReadCase{u"<a b c=\"1\" d=>", u"a b c=<1> d", true},
        ReadCase{u"<a b c=\"1\" d=/>", u"a b c=<1> d", false},
        ReadCase{u"<a v=\"x y\"/>", u"a v=<x y>", false}, ReadCase{u"<a v=x/>", u"a v=<x>", false},
        ReadCase{u"<a v=\"\"/>", u"a v=<>", false},
        ReadCase{u"<a v=\"say \"\"hi\"\"\"/>", u"a v=<say \"hi\">", false},
        ReadCase{u"<a v=\"&lt;&#65;&amp;&unknown;\"/>", u"a v=<<A&&unknown;>", false},
        ReadCase{u"<a v=&#x41;&#X42;&#$43;&#68;&#65536;&#;&;/>", u"a v=<ABCD&#65536;&#;&;>", false},
        ReadCase{u"<a v=\"&amp;lt;\"/>", u"a v=<&lt;>", false},
        ReadCase{u"<a v=a\"b c\"d/>", u"a v=<a\"b c\"d>", false},
        ReadCase{u"<a v=a\"\"b/>", u"a v=<a\"b>", false},
        ReadCase{u"<a v=\">\"/>", u"a v=<>>", false}, ReadCase{u"<a v=x<b/>", u"a v=<x<b>", false},
        ReadCase{u"<a v=1 v=2/>", u"a v=<1> v=<2>", false},
        // A quoted value left open at the end of the text.
        ReadCase{u"<a v=\"open/>", u"a v=<\"open/>>", true},
        // Whitespace inside tags and around "=".
        ReadCase{u"  < a  x = y / >  ", u"a x y", false},
        ReadCase{u"<a\r\n\tb=1\t/>", u"a b=<1>", false},
        // Content: subs, text between tags, text after end tags, end tags.
        ReadCase{u"<a><b><c/></b><d/></a>", u"a(b(c) d)", false},
        ReadCase{u"<a>text<b/></a>", u"a(b)", true},
        ReadCase{u"<a><b></b>text</a>", u"a(b)", false},
        // A wrong end tag opens a nameless sub, and so does each end tag after it.
        ReadCase{u"<a><b></c></a>", u"a(b(()))", true}, ReadCase{u"<a>< / a>", u"a", false},
        ReadCase{u"<a>< / a\t></a>", u"a(())", true}, ReadCase{u"<a></ a >", u"a()", true},
        ReadCase{u"<a><b/>", u"a(b)", true}, ReadCase{u"<a/><b/>", u"a", true},
        ReadCase{u"<a></a>trailing", u"a", false}, ReadCase{u"<a/>trailing", u"a", true},
        // Declarations.
        ReadCase{u"<?xml version=\"1.0\"?>\r\n<a/>", u"a", false},
        ReadCase{u"< ?xml?><a/>", u"a", false}, ReadCase{u"<?xml", u"", true},
        ReadCase{u"<?xml?>", u"", true},
        // Heads that end early.
        ReadCase{u"<", u"", true}, ReadCase{u"<a", u"a", true}, ReadCase{u"<a/", u"a", true},
        ReadCase{u"<a /x>", u"a", true}, ReadCase{u"<a/<b/>", u"a", true},
        ReadCase{u"<a<b/>", u"a b", false}, ReadCase{u"<>", u"", true},
        ReadCase{u"< =x/>", u"x", true}));

TEST(KnotRead, AccessorsSeeWhatWasRead) {
  TKnot knot;
  knot.LoadFromText(u"<Doc N=-12 B=1 Data=01abff Odd=01A Bad=0G/>");
  EXPECT_EQ(knot.ReadInteger(u"N", 5), -12);
  EXPECT_TRUE(knot.ReadBoolean(u"B", false));
  QByteArray bytes;
  EXPECT_TRUE(knot.ReadStream(u"Data", bytes));
  EXPECT_EQ(bytes, QByteArray("\x01\xAB\xFF"));
  EXPECT_FALSE(knot.ReadStream(u"Odd", bytes));
  EXPECT_EQ(bytes, QByteArray("\x01\xAB\xFF"));  // an odd length leaves it alone
  EXPECT_FALSE(knot.ReadStream(u"Bad", bytes));
  EXPECT_TRUE(bytes.isEmpty());
}

TEST(KnotRead, LoadingKeepsInheritedOptionsAndClearsTheRest) {
  TKnot knot;
  knot.SetInheritedOptions(0x8E);
  knot.SetLocalOptions(koList);
  knot.SetExcludedOptions(koRaw);
  knot.WriteString("Old", "x");
  knot.MarkRead();
  knot.LoadFromText(u"<a><b/></a>");
  EXPECT_EQ(knot.InheritedOptions(), 0x8E);
  EXPECT_EQ(knot.LocalOptions(), 0);
  EXPECT_EQ(knot.ExcludedOptions(), 0);
  EXPECT_FALSE(knot.IsRead());
  EXPECT_EQ(knot.FirstSub() ? static_cast<TKnot *>(knot.FirstSub())->InheritedOptions() : 0, 0x8E);
  EXPECT_EQ(Dump(knot), u"a(b)");
}

}  // namespace
}  // namespace corvina
