// SPDX-License-Identifier: MIT
// CSV tables: parsing, formatting, joining quoted lines, delimiter detection, CSV files.
#include "foundation/csv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/error.h"

namespace corvina {

// Lets GoogleTest print the texts of failing comparisons.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) {
  *os << '{';
  for (const QString &s : l) *os << '[' << s.toStdString() << ']';
  *os << '}';
}

namespace {

// A one-character string holding NUL, so values can carry that character through formatting and
// parsing.
const QString kNul(QChar(u'\0'));

// Parses one line into a fresh record and returns its values, with a comma as the default
// delimiter.
QStringList Parse(const QString &Line, QChar Delimiter = u',') {
  TCSVRecord record;
  record.ParseLine(Line, Delimiter);
  return record.Values();
}

// Adds Values to a fresh record in order and formats it with Delimiter, the inverse of Parse.
QString Format(const QStringList &Values, QChar Delimiter = u',') {
  TCSVRecord record;
  for (const QString &v : Values) record.AddValue(v);
  return record.FormatLine(Delimiter);
}

// Quotes group a value and a doubled quote stands for one. Text after a closing quote starts a new
// value, so "ab"cd gives ab and cd. An empty line gives no values while "" gives one empty value,
// an unterminated quote runs to the end of the line, and surrounding spaces are kept.
TEST(CsvTest, ParseLine) {
  struct Case {
    QString Line;
    QChar Delimiter;
    QStringList Values;
  } cases[] = {
      {"a,b", u',', {"a", "b"}},
      {R"("a,b",c)", u',', {"a,b", "c"}},
      {R"("say ""hi""",x)", u',', {R"(say "hi")", "x"}},
      {"a,", u',', {"a", ""}},
      {",a", u',', {"", "a"}},
      {R"("ab"cd,e)", u',', {"ab", "cd", "e"}},
      {"", u',', {}},
      {R"("")", u',', {""}},
      {",", u',', {"", ""}},
      {R"("unterminated,x)", u',', {"unterminated,x"}},
      {R"("ab"")", u',', {R"(ab")"}},
      {R"(a"b,c)", u',', {R"(a"b)", "c"}},
      {" a , b ", u',', {" a ", " b "}},
      {"a\tb,c", u'\t', {"a", "b,c"}},
      {R"("a";"b;c";)", u';', {"a", "b;c", ""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Line.toStdString());
    EXPECT_EQ(Parse(c.Line, c.Delimiter), c.Values);
  }
}

// Quotes are added only where needed: a lone empty value, so it is not read back as no values, and
// values holding the current delimiter, a quote, CR, LF or NUL. Other delimiters and spaces stay
// bare.
TEST(CsvTest, FormatLine) {
  struct Case {
    QStringList Values;
    QChar Delimiter;
    QString Line;
  } cases[] = {
      {{}, u',', ""},
      {{""}, u',', R"("")"},
      {{"", ""}, u',', ","},
      {{"a", "", "b"}, u',', "a,,b"},
      {{" a ", "b c"}, u',', " a ,b c"},
      {{"a,b"}, u',', R"("a,b")"},
      {{"a;b", "c"}, u',', "a;b,c"},
      {{"a;b", "c"}, u';', R"("a;b";c)"},
      {{R"(say "hi")"}, u',', R"("say ""hi""")"},
      {{"one\r\ntwo"}, u',', "\"one\r\ntwo\""},
      {{"lf\nonly", "cr\ronly"}, u'\t', "\"lf\nonly\"\t\"cr\ronly\""},
      {{"nul" + kNul}, u',', "\"nul" + kNul + "\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Line.toStdString());
    EXPECT_EQ(Format(c.Values, c.Delimiter), c.Line);
  }
}

// CR LF, a lone CR and a lone LF each end a line. A final break adds no empty line, so "\n" gives
// one empty line and "" gives none.
TEST(CsvTest, SplitTextLines) {
  EXPECT_EQ(SplitTextLines(u"a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(SplitTextLines(u"a\n\r\nb\r\n"), QStringList({"a", "", "b"}));
  EXPECT_EQ(SplitTextLines(u"\n"), QStringList({""}));
  EXPECT_TRUE(SplitTextLines(u"").isEmpty());
}

// Raw lines are joined with CR LF while a quote is left open, and blank lines outside quotes are
// dropped. A quote still open at the end takes every remaining line.
TEST(CsvTest, JoinQuotedLines) {
  struct Case {
    QStringList Raw, Joined;
  } cases[] = {
      {{"a", "", "b", ""}, {"a", "b"}},
      {{"\"x", "y", "z\"", "w"}, {"\"x\r\ny\r\nz\"", "w"}},
      {{"a,\"x", "y\",b", "\"c\",\"d"}, {"a,\"x\r\ny\",b", "\"c\",\"d"}},
      {{R"("a""b",c)", "d"}, {R"("a""b",c)", "d"}},
      // A blank line inside a quoted value is part of the value.
      {{"", "\"x", "", "y\"", ""}, {"\"x\r\n\r\ny\""}},
      {{"\"open", "rest", "more"}, {"\"open\r\nrest\r\nmore"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Raw.join('|').toStdString());
    QStringList lines = c.Raw;
    TCSVTable::JoinQuotedLines(lines);
    EXPECT_EQ(lines, c.Joined);
  }
}

// Values with quotes, delimiters, line breaks and NUL come back unchanged from formatting,
// writing as text, splitting into lines, joining and parsing.
TEST(CsvTest, ValuesRoundTripThroughText) {
  // Each record tests one hazard: quotes, every delimiter, embedded and blank lines, NUL, empty
  // values and a leading quote.
  const QList<QStringList> records = {
      {"a", "b"},
      {R"(say "hi")", "x,y;z\tw", R"(")", R"("")"},
      {"multi\r\nline\r\n\r\nwith a blank line", ""},
      {"nul" + kNul + "inside", kNul},
      {""},
      {"", ""},
      {"\r\n"},
      {" lead", "trail ", "\"quoted start"},
  };
  for (QChar delimiter : {u',', u';', u'\t'}) {
    SCOPED_TRACE(int(delimiter.unicode()));
    TCSVTable table;
    for (const QStringList &values : records) {
      TCSVRecord *record = table.AddRecord();
      for (const QString &v : values) record->AddValue(v);
    }
    QStringList lines;
    table.StoreLines(lines, delimiter);
    // StoreLines gives one entry per record, even when a value holds line breaks.
    ASSERT_EQ(lines.size(), records.size());
    // Joining with CR LF and splitting again turns those breaks into separate raw lines, which
    // JoinQuotedLines must put back together.
    QStringList raw = SplitTextLines(lines.join("\r\n"));
    TCSVTable::JoinQuotedLines(raw);
    TCSVTable back;
    back.LoadLines(raw, delimiter);
    int i = 0;
    // Records are walked through NextRecord; the count check after the loop catches records that
    // were lost or added.
    for (TCSVRecord *r = back.FirstRecord(); r; r = r->NextRecord(), ++i) {
      ASSERT_LT(i, records.size());
      EXPECT_EQ(r->Values(), records[i]) << "record " << i;
    }
    EXPECT_EQ(i, records.size());
  }
}

TEST(CsvTest, DetectDelimiter) {
  QStringList tenCommaLines, tenSemicolonLines;
  for (int i = 0; i < 10; ++i) {
    tenCommaLines << "a,b";
    tenSemicolonLines << "a;b";
  }
  struct Case {
    const char *Name;
    QStringList Lines;
    QChar ListSeparator, Expected;
  } cases[] = {
      {"semicolons", {"a;b", "c;d"}, u',', u';'},
      {"tie goes to the later candidate", {"a,b;c", "d,e;f"}, u',', u','},
      {"more values win", {"a;b;c,d", "e;f;g,h"}, u',', u';'},
      {"tabs", {"a\tb", "c\td"}, u',', u'\t'},
      {"quote rule", {R"(x,"y")"}, u',', u','},
      {"quote rule beats counts", {"a;b;c", R"(x,"y";z)"}, u';', u','},
      {"quote at line start", {R"("x";y)", "a;b"}, u',', u';'},
      {"ragged lines", {"a,b", "c"}, u',', u','},
      {"ragged lines, own separator", {"a,b", "c"}, u'|', u'|'},
      {"own separator", {"a|b", "c|d"}, u'|', u'|'},
      {"semicolon separator adds nothing", {"a,b,c", "d;e"}, u';', u','},
      {"no lines", {}, u',', u','},
      {"only the first 10 lines", tenSemicolonLines + QStringList{"c"}, u',', u';'},
      {"quote rule in the first 10 lines only", tenCommaLines + QStringList{R"(x;"y")"}, u',',
       u','},
  };
  // Each case name states the rule it checks. The table's list separator is a candidate of its
  // own, as in the "|" cases, and both the counts and the quote rule look only at the first 10
  // lines.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    TCSVTable table;
    table.SetListSeparator(c.ListSeparator);
    EXPECT_EQ(table.DetectDelimiter(c.Lines), c.Expected);
  }
}

// The list separator follows the locale: a comma for US English and a semicolon for German and
// French. A new table starts with the system locale's separator.
TEST(CsvTest, LocaleListSeparator) {
  EXPECT_EQ(LocaleListSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), u',');
  EXPECT_EQ(LocaleListSeparator(QLocale(QLocale::German, QLocale::Germany)), u';');
  EXPECT_EQ(LocaleListSeparator(QLocale(QLocale::French, QLocale::France)), u';');
  EXPECT_EQ(TCSVTable().ListSeparator(), LocaleListSeparator(QLocale::system()));
}

// An empty table counts as rectangular. A NUL delimiter makes LoadLines detect one, here the
// semicolon, and return it; the limit of 2 stops reading after two lines.
TEST(CsvTest, LoadLinesLimitsDetectsAndMeasures) {
  TCSVTable table;
  EXPECT_EQ(table.MaxValueCount(), 0);
  EXPECT_TRUE(table.IsRectangular());
  ASSERT_EQ(table.LoadLines({"a;b;c", "d;e;f", "g;h;i"}, QChar(0), 2), u';');
  EXPECT_EQ(table.SubCount(), 2);
  EXPECT_TRUE(table.IsRectangular());
  EXPECT_EQ(table.LastRecord()->Value(2), "f");
  // Index 3 lies past the three values, so ValueOrEmpty returns an empty string.
  EXPECT_EQ(table.LastRecord()->ValueOrEmpty(3), "");

  const QStringList ragged{"a;b;c", "d;e;f", "g;h"};
  // A limit of 0, or one at or above the line count, reads every line, and each load replaces the
  // previous records instead of adding to them.
  for (int limit : {0, 3, 100}) {
    table.LoadLines(ragged, u';', limit);
    EXPECT_EQ(table.SubCount(), 3);
  }
  // The short last line makes the table ragged, while MaxValueCount is the longest record's count.
  EXPECT_EQ(table.MaxValueCount(), 3);
  EXPECT_FALSE(table.IsRectangular());
  table.LoadLines({"only,one"}, u',');
  EXPECT_TRUE(table.IsRectangular());
  table.Clear();
  EXPECT_EQ(table.FirstRecord(), nullptr);
}

// Each test gets a table of two records, one with a non-ASCII letter and one needing quotes
// followed by an empty value, plus a temporary folder to write into.
class CsvFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    TCSVRecord *r = table.AddRecord();
    r->AddValue("a");
    r->AddValue("\u00e9");
    r = table.AddRecord();
    r->AddValue("x,y");
    r->AddValue("");
  }
  // Returns a marker text instead of bytes when the file cannot be opened, so a missing file fails
  // the comparison.
  QByteArray Read(const QString &Name) {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir;
  TCSVTable table;
};

// Each expected byte run begins with the encoding's mark where one is written, and every line, the
// last one too, ends with CR LF.
TEST_F(CsvFileTest, WritesByteOrderMarkAndCrLfAfterEveryLine) {
  struct Case {
    QStringConverter::Encoding Encoding;
    QByteArray Bytes;
  } cases[] = {
      {QStringConverter::Utf8,
       "\xEF\xBB\xBF"
       "a,\xC3\xA9\r\n\"x,y\",\r\n"},
      {QStringConverter::Latin1, "a,\xE9\r\n\"x,y\",\r\n"},
      {QStringConverter::Utf16LE, QByteArray("\xFF\xFE"
                                             "a\0,\0\xE9\0\r\0\n\0",
                                             12)},
  };
  const QString name = dir.filePath("out.csv");
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.Encoding));
    // Each save replaces the same file, so each read sees only that encoding's output.
    table.SaveCsvFile(name, u',', c.Encoding);
    const QByteArray bytes = Read(name);
    // For UTF-16 only the first 12 bytes are listed, covering the mark and the first line, so only
    // that prefix is compared.
    EXPECT_EQ(bytes.left(c.Bytes.size()), c.Bytes);
    if (c.Encoding != QStringConverter::Utf16LE) {
      EXPECT_EQ(bytes, c.Bytes);
    }
  }
}

TEST_F(CsvFileTest, FailureRaisesWithReasonAndKeepsTarget) {
  const QString missing = dir.filePath("no/such/folder/out.csv");
  try {
    table.SaveCsvFile(missing, u',');
    FAIL() << "no error";
  } catch (const EError &e) {
    EXPECT_TRUE(e.Message().contains("out.csv")) << e.what();
    // The message must be more than 25 characters longer than the path, so it carries a reason
    // beyond the file name.
    EXPECT_GT(e.Message().size(), missing.size() + 25) << "no reason given: " << e.what();
  }
  // A folder of that name cannot be replaced by the file: it stays as it was.
  const QString folder = dir.filePath("taken.csv");
  ASSERT_TRUE(QDir().mkdir(folder));
  QFile inside(folder + "/keep");
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.close();
  // Saving over a non-empty folder must throw and leave the file inside it in place.
  EXPECT_THROW(table.SaveCsvFile(folder, u','), EError);
  EXPECT_TRUE(QFile::exists(folder + "/keep"));
}

}  // namespace
}  // namespace corvina
