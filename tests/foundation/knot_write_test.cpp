// SPDX-License-Identifier: MIT
// Writing knots as text: the tag forms, line breaks, indentation and every option's effect.
#include <gtest/gtest.h>

#include "foundation/code_writer.h"
#include "foundation/knot.h"
#include "knot_test_util.h"

namespace corvina {
namespace {

// Without options a knot with subs is written as an open and a close tag, and one without subs as
// a self-closing tag whose parameters follow the name; every line ends with CR LF, and each level
// of subs adds one tab of indentation.
TEST(KnotWrite, TheFourTagForms) {
  TKnot doc("Doc");
  doc.WriteString("A", "1");
  TKnot *item = doc.AddKnot("Item");
  item->WriteString("B", "x y");
  doc.AddKnot("Empty");
  EXPECT_EQ(doc.SaveToText(), u"<Doc A=\"1\">\r\n\t<Item B=\"x y\"/>\r\n\t<Empty/>\r\n</Doc>\r\n");
  // ClearParams drops the parameters only: the subs stay, so Doc keeps its open and close form
  // with a bare head.
  doc.ClearParams();
  EXPECT_EQ(doc.SaveToText(), u"<Doc>\r\n\t<Item B=\"x y\"/>\r\n\t<Empty/>\r\n</Doc>\r\n");
  // A knot with neither parameters nor subs gives the shortest form, still closed by a line break.
  EXPECT_EQ(TKnot("Solo").SaveToText(), u"<Solo/>\r\n");
}

// Parameters keep the form they were read in: b has no value and stays a bare name, c keeps its
// value, and d's empty unquoted value reads back as no value at all, so it is written bare as
// well.
TEST(KnotWrite, ParamsAsReadBack) {
  TKnot knot;
  knot.LoadFromText(u"<a b c=\"1\" d=>");
  EXPECT_EQ(knot.SaveToText(), u"<a b c=\"1\" d/>\r\n");
}

// One row of the value-form table: the options set as inherited on the root, the value written
// under "Key", and the exact text expected.
struct OptionCase {
  uint16_t Options;  // inherited by the root
  const char16_t *Value;
  const char16_t *Written;
};

class KnotWriteValueTest : public ::testing::TestWithParam<OptionCase> {};

// The options are set as inherited on the root itself, and they still act on its own parameters.
TEST_P(KnotWriteValueTest, ValueForms) {
  const OptionCase &c = GetParam();
  TKnot knot("K");
  knot.SetInheritedOptions(c.Options);
  knot.WriteString("Key", QString::fromUtf16(c.Value));
  EXPECT_EQ(knot.SaveToText(), QString::fromUtf16(c.Written));
}

// koUnquoted leaves out the quotes only where none are needed: a blank forces them, while < and a
// tab are escaped as &lt; and &#9;. koRaw alone keeps the quotes. koRaw with koUnquoted writes <
// unescaped and writes an empty value as a bare "=". A value holding quotes is still quoted, with
// each inner quote doubled, so say "hi" becomes "say ""hi""".
INSTANTIATE_TEST_SUITE_P(
    Cases, KnotWriteValueTest,
    ::testing::Values(OptionCase{0, u"ab", u"<K Key=\"ab\"/>\r\n"},
                      OptionCase{koUnquoted, u"ab", u"<K Key=ab/>\r\n"},
                      OptionCase{koUnquoted, u"a b", u"<K Key=\"a b\"/>\r\n"},
                      OptionCase{koUnquoted, u"a<b\t", u"<K Key=a&lt;b&#9;/>\r\n"},
                      OptionCase{koRaw, u"a b", u"<K Key=\"a b\"/>\r\n"},
                      OptionCase{koRaw | koUnquoted, u"ab", u"<K Key=ab/>\r\n"},
                      OptionCase{koRaw | koUnquoted, u"", u"<K Key=/>\r\n"},
                      OptionCase{koRaw | koUnquoted, u"say \"hi\"",
                                 u"<K Key=\"say \"\"hi\"\"\"/>\r\n"},
                      OptionCase{koRaw | koUnquoted, u"a<b", u"<K Key=a<b/>\r\n"}));

// An empty unquoted value reads back as a parameter of kind pkNone. ReadString then returns an
// empty text rather than the default, because the parameter exists.
TEST(KnotWrite, EmptyUnquotedValueReadsBackWithoutValue) {
  TKnot knot;
  knot.LoadFromText(u"<K Key=/>");
  EXPECT_EQ(knot.FindParam(u"Key")->Kind(), pkNone);
  EXPECT_EQ(knot.ReadString(u"Key", "default"), u"");
}

// A stream is written as uppercase hexadecimal, two digits per byte, so 01 AB FF gives 01ABFF.
// Hexadecimal never needs quotes, so with koUnquoted as a local option they are left out.
TEST(KnotWrite, StreamsAsHexadecimalNeverQuotedWhenUnquoted) {
  TKnot knot("K");
  QByteArray bytes("\x01\xAB\xFF", 3);
  knot.WriteStreamRef("S", &bytes);
  EXPECT_EQ(knot.SaveToText(), u"<K S=\"01ABFF\"/>\r\n");
  knot.SetLocalOptions(koUnquoted);
  EXPECT_EQ(knot.SaveToText(), u"<K S=01ABFF/>\r\n");
}

// A root R with subs A (parameter p) and B (sub C), and an empty E after them.
std::unique_ptr<TKnot> Sample() {
  auto root = std::make_unique<TKnot>("R");
  root->AddKnot("A")->WriteString("p", "1");
  // C is the only knot on the second level. E and B have no parameters, which is what koSkipEmpty
  // looks at below.
  root->AddKnot("B")->AddKnot("C");
  root->AddKnot("E");
  return root;
}

TEST(KnotWrite, LayoutOptions) {
  // Local options act on the knot's own tags and line break; inherited ones on its subtree.
  struct Case {
    // The root is picked by its name; any other knot is found through FindKnot.
    const char *Knot;  // whose options are set
    uint16_t Local, Inherited;
    const char16_t *Written;
  };
  // koNoIndent set locally on B unindents only B's own tags, while C keeps two tabs; set as
  // inherited on R it unindents every line. koNoLineBreaks set locally drops the break after the
  // knot's head and, for a sub, the break after its close tag; set as inherited it puts the whole
  // tree on one line, yet the final CR LF stays. koSameLine puts B right after the end of A, with
  // no indent. Local koSkipEmpty drops the knot's subs that have no parameters: on R that is B
  // (despite C) and E, while on B only C goes and B keeps both of its tags.
  const Case cases[] = {
      {"R", 0, 0, u"<R>\r\n\t<A p=\"1\"/>\r\n\t<B>\r\n\t\t<C/>\r\n\t</B>\r\n\t<E/>\r\n</R>\r\n"},
      {"B", koNoIndent, 0,
       u"<R>\r\n\t<A p=\"1\"/>\r\n<B>\r\n\t\t<C/>\r\n</B>\r\n\t<E/>\r\n</R>\r\n"},
      {"R", 0, koNoIndent, u"<R>\r\n<A p=\"1\"/>\r\n<B>\r\n<C/>\r\n</B>\r\n<E/>\r\n</R>\r\n"},
      {"R", koNoLineBreaks, 0,
       u"<R><A p=\"1\"/>\r\n\t<B>\r\n\t\t<C/>\r\n\t</B>\r\n\t<E/>\r\n</R>\r\n"},
      {"B", koNoLineBreaks, 0, u"<R>\r\n\t<A p=\"1\"/>\r\n\t<B><C/>\r\n\t</B><E/>\r\n</R>\r\n"},
      {"R", 0, koNoLineBreaks, u"<R><A p=\"1\"/><B><C/></B><E/></R>\r\n"},
      {"B", koSameLine, 0, u"<R>\r\n\t<A p=\"1\"/><B>\r\n\t\t<C/>\r\n\t</B>\r\n\t<E/>\r\n</R>\r\n"},
      {"A", koSameLine, 0,  // a first sub: the parent's line break after its head stays
       u"<R>\r\n\t<A p=\"1\"/>\r\n\t<B>\r\n\t\t<C/>\r\n\t</B>\r\n\t<E/>\r\n</R>\r\n"},
      {"R", koSkipEmpty, 0, u"<R>\r\n\t<A p=\"1\"/>\r\n</R>\r\n"},
      {"B", koSkipEmpty, 0, u"<R>\r\n\t<A p=\"1\"/>\r\n\t<B>\r\n\t</B>\r\n\t<E/>\r\n</R>\r\n"},
  };
  for (const Case &c : cases) {
    auto root = Sample();
    TKnot *knot = root->Name() == QLatin1String(c.Knot)
                      ? root.get()
                      : root->FindKnot(QString::fromLatin1(c.Knot));
    knot->SetLocalOptions(c.Local);
    knot->SetInheritedOptions(c.Inherited);
    EXPECT_EQ(root->SaveToText(), QString::fromUtf16(c.Written))
        << c.Knot << " " << c.Local << " " << c.Inherited;
  }
}

// koList on B keeps B even though it has no parameters, because B holds C. E has no parameters and
// no subs, so it is still dropped.
TEST(KnotWrite, SkipEmptyKeepsListsWithItems) {
  auto root = Sample();
  root->SetLocalOptions(koSkipEmpty);
  root->FindKnot(u"B")->SetLocalOptions(koList);
  EXPECT_EQ(root->SaveToText(),
            u"<R>\r\n\t<A p=\"1\"/>\r\n\t<B>\r\n\t\t<C/>\r\n\t</B>\r\n</R>\r\n");
}

// Written alone through a TXmlCodeWriter, A's text ends in two line breaks, one more than it has
// inside the full tree.
TEST(KnotWrite, ASubWrittenAloneEndsWithItsLineBreak) {
  auto root = Sample();
  TXmlCodeWriter writer;
  root->FindKnot(u"A")->WriteTo(writer);
  EXPECT_EQ(writer.Text(), u"<A p=\"1\"/>\r\n\r\n");
}

// Without koUniqueParams, a second write under the same name adds another parameter. With that
// option the later write replaces the value, so only P="2" remains.
TEST(KnotWrite, UniqueParamsWriteOnce) {
  TKnot knot("K");
  knot.WriteString("P", "1");
  knot.WriteString("P", "2");
  EXPECT_EQ(knot.SaveToText(), u"<K P=\"1\" P=\"2\"/>\r\n");
  TKnot unique("K");
  unique.SetLocalOptions(koUniqueParams);
  unique.WriteString("P", "1");
  unique.WriteString("P", "2");
  EXPECT_EQ(unique.SaveToText(), u"<K P=\"2\"/>\r\n");
}

}  // namespace
}  // namespace corvina
