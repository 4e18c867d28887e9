// SPDX-License-Identifier: MIT
// The indenting line writer, the XML pieces and the value encodings.
#include "foundation/code_writer.h"

#include <gtest/gtest.h>

#include "knot_test_util.h"

namespace corvina {
namespace {

// Indentation is written only when the first non-empty text of a line arrives, using the level and
// switches in force then: one Indent puts a tab before "a", "b" joins that line without one, and
// two Indents give "\t\tc".
TEST(CodeWriter, IndentsLinesThatAreStillEmpty) {
  TCustomXmlCodeWriter w;
  EXPECT_EQ(w.Text(), u"");
  w.Write(u"");  // writes nothing, not even a first line
  EXPECT_EQ(w.LineCount(), 0);
  w.Indent();
  w.Write(u"a");
  w.Write(u"b");  // the line is no longer empty: no indentation
  w.NewLine();
  w.Indent();
  w.WriteLine(u"c");
  w.SetIndentOn(false);
  w.WriteLine(u"d");
  w.SetIndentOn(true);
  // While line breaks are off, NewLine adds nothing, so "f" continues the line of "e".
  w.SetLineBreaksOn(false);
  w.Write(u"e");
  w.NewLine();
  w.Write(u"f");
  w.SetLineBreaksOn(true);
  // Back at level zero for "g"; Text still ends that last line with CR LF, while Lines has no
  // empty entry after it.
  w.Unindent();
  w.Unindent();
  w.NewLine();
  w.Write(u"g");
  EXPECT_EQ(w.Text(), u"\tab\r\n\t\tc\r\nd\r\n\t\tef\r\ng\r\n");
  EXPECT_EQ(w.Lines(), QStringList({"\tab", "\t\tc", "d", "\t\tef", "g"}));
}

// WriteLine ends "x" and opens a second, empty line, so LineCount is 2 and Text ends that line
// too; TakeText hands the text over and leaves the writer empty.
TEST(CodeWriter, EveryLineEndsWithCrLfEvenAnEmptyLast) {
  TCodeWriter w;
  w.WriteLine(u"x");
  EXPECT_EQ(w.LineCount(), 2);
  EXPECT_EQ(w.Text(), u"x\r\n\r\n");
  EXPECT_EQ(w.TakeText(), u"x\r\n\r\n");
  EXPECT_EQ(w.Text(), u"");
}

// Three dots per level at level 2 give six dots; WriteFmt fills %1 and %2 in order.
TEST(CodeWriter, WidthAndCharacterOfTheBaseWriter) {
  TCodeWriter w;
  w.SetIndentWidth(3);
  w.SetIndentChar(u'.');
  w.SetLevel(2);
  w.WriteFmt("%1=%2", "a", 5);
  EXPECT_EQ(w.Text(), u"......a=5\r\n");
}

// BeginTag leaves the head open for parameters: a bare name, an unquoted value and a quoted one.
// EndTagHead closes it with ">", EndEmptyTag with "/>", and no piece breaks the line.
TEST(CodeWriter, XmlPieces) {
  TXmlCodeWriter w;
  w.BeginTag(u"a");
  w.WriteParamName(u"n");
  w.WriteParamUnquoted(u"u", u"1");
  w.WriteParamQuoted(u"q", u"x y");
  w.EndTagHead();
  w.OpenTag(u"b");
  w.EmptyTag(u"c");
  w.CloseTag(u"b");
  w.BeginTag(u"d");
  w.EndEmptyTag();
  EXPECT_EQ(w.Text(), u"<a n u=1 q=\"x y\"><b><c/></b><d/>\r\n");
}

struct EncodeCase {
  const char16_t *Text;
  bool Raw;
  const char16_t *Encoded;
  bool NeedsQuotes;
};

class EncodeValueTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeValueTest, EncodesAndDecodesBack) {
  const EncodeCase &c = GetParam();
  QString text = QString::fromUtf16(c.Text);
  auto [encoded, quotes] = TXmlCodeWriter::EncodeValue(text, c.Raw);
  EXPECT_EQ(encoded, QString::fromUtf16(c.Encoded));
  EXPECT_EQ(quotes, c.NeedsQuotes);
  EXPECT_EQ(TXmlCodeWriter::ValueNeedsQuotes(text, c.Raw), c.NeedsQuotes);
  // DecodeValue gets the counts of quotes and ampersands in the encoded text, as a reader would
  // have counted them, and must return the original input.
  EXPECT_EQ(TXmlCodeWriter::DecodeValue(encoded, encoded.count(u'"'), encoded.count(u'&')), text);
}

// In non-raw form, markup characters and controls become entities, yet a space or "/" still asks
// for quotes. Raw form leaves them in place, doubles quotes, and escapes only an ampersand that
// would read back as an entity.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeValueTest,
    ::testing::Values(
        EncodeCase{u"plain", false, u"plain", false}, EncodeCase{u"a b", false, u"a b", true},
        EncodeCase{u"a/b", false, u"a/b", true},
        EncodeCase{u"<&>\"=", false, u"&lt;&amp;&gt;&quot;=", false},
        EncodeCase{u"\t\r\n\x01\x1f", false, u"&#9;&#13;&#10;&#1;&#31;", false},
        EncodeCase{u"", false, u"", false}, EncodeCase{u"a b", true, u"a b", true},
        EncodeCase{u"ab", true, u"ab", false},
        EncodeCase{u"say \"hi\"", true, u"say \"\"hi\"\"", true},
        EncodeCase{u"a\tb", true, u"a\tb", true}, EncodeCase{u"a\rb", true, u"a\rb", true},
        EncodeCase{u"a\nb", true, u"a\nb", true}, EncodeCase{u"a>b", true, u"a>b", true},
        EncodeCase{u"a/b", true, u"a/b", true}, EncodeCase{u"a<b=\x01", true, u"a<b=\x01", false},
        // An "&" that would read back as an entity is escaped in raw form too.
        EncodeCase{u"R&D &x; &;", true, u"R&D &x; &;", true},
        EncodeCase{u"&lt;&#65;&&amp;", true, u"&amp;lt;&amp;#65;&&amp;amp;", false}));

TEST(CodeWriter, EncodeHtml) {
  EXPECT_EQ(THtmlCodeWriter::EncodeHtml(u"It's <b> & \"q\"\t\x01"),
            u"It&#39;s &lt;b&gt; &amp; &quot;q&quot;&#9;&#1;");
}

TEST(CodeWriter, DecodeValueReducesOnlyTheCountedPairsFromTheEnd) {
  // Two quotes counted: one pair, the last one.
  EXPECT_EQ(TXmlCodeWriter::DecodeValue(u"a\"\"b\"\"c", 2, 0), u"a\"\"b\"c");
  EXPECT_EQ(TXmlCodeWriter::DecodeValue(u"\"\"\"", 3, 0), u"\"\"");
  EXPECT_EQ(TXmlCodeWriter::DecodeValue(u"&amp;", 0, 0), u"&amp;");
  // With two ampersands counted, only the entity at the end is decoded, and the lone "&" before it
  // stays.
  EXPECT_EQ(TXmlCodeWriter::DecodeValue(u"&a&amp;", 0, 2), u"&a&");
}

}  // namespace
}  // namespace corvina
