// SPDX-License-Identifier: MIT
// Parsing and formatting of CSV lines, delimiter detection and writing CSV files.
#include "foundation/csv.h"

#include <QStringEncoder>
#include <algorithm>
#include <vector>

#include "foundation/error.h"
#include "foundation/safe_replace.h"

namespace corvina {

namespace {

constexpr char16_t kQuote = u'"';
// DetectDelimiter looks at no more than this many lines, both when it scans for a quote after a
// candidate and when it trial-parses with each candidate.
constexpr int kDetectLines = 10;

// A quote or the delimiter inside an unquoted value would be misread by ParseLine. CR and LF would
// be split off by SplitTextLines when the file is read, and only a quoted value gets rejoined by
// JoinQuotedLines.
bool NeedsQuotes(QStringView Value, QChar Delimiter) {
  for (QChar c : Value)
    if (c == kQuote || c == Delimiter || c == u'\r' || c == u'\n' || c == u'\0') return true;
  return false;
}

// Only the Unicode encodings get WriteBom in SaveCsvFile; any other encoding is written without a
// mark.
bool HasByteOrderMark(QStringConverter::Encoding Encoding) {
  switch (Encoding) {
    case QStringConverter::Utf8:
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Values cost only an end offset each. For example, adding "ab", then "", then "c" gives m_text
// "abc" and m_ends {2, 2, 3}.
void TCSVRecord::AddValue(QStringView Value) {
  m_text += Value;
  m_ends.push_back(m_text.size());
}

// A value starts where the previous one ended. With m_ends {2, 2, 3}, index 1 gives mid(2, 0),
// which is empty, and index 2 gives "c". The view points into m_text, so the next AddValue or
// ParseLine can leave it dangling.
QStringView TCSVRecord::ValueView(int Index) const {
  Q_ASSERT(Index >= 0 && Index < ValueCount());
  const qsizetype start = Index == 0 ? 0 : m_ends[Index - 1];
  return QStringView(m_text).mid(start, m_ends[Index] - start);
}

// An index out of range gives a null QString instead of hitting the assertion in ValueView.
QString TCSVRecord::ValueOrEmpty(int Index) const {
  return Index >= 0 && Index < ValueCount() ? Value(Index) : QString();
}

QStringList TCSVRecord::Values() const {
  QStringList values;
  values.reserve(ValueCount());
  for (int i = 0; i < ValueCount(); ++i) values.append(Value(i));
  return values;
}

// Trace of `a;"x""y";` with ';': "a" ends at 1; the quoted value takes "x", then the doubled quote
// adds one quote, then "y" (ends at 4); the final delimiter adds an empty value. The result is
// "a", `x"y` and "".
void TCSVRecord::ParseLine(QStringView Line, QChar Delimiter) {
  m_text.clear();
  m_ends.clear();
  const qsizetype n = Line.size();
  // No values at all here, which is why FormatLine writes a lone empty value as "".
  if (n == 0) return;
  m_text.reserve(n);                          // the values are never longer than the line
  m_ends.reserve(Line.count(Delimiter) + 1);  // exact unless delimiters are quoted
  qsizetype i = 0;
  while (i < n) {
    if (Line[i] == kQuote) {
      // A quoted value: a doubled quote stands for one; a missing closing quote runs to the
      // end of the line.
      ++i;
      while (true) {
        const qsizetype q = Line.indexOf(kQuote, i);
        // Without a closing quote, the rest of the line, delimiters included, belongs to this
        // value.
        if (q < 0) {
          m_text += Line.mid(i);
          i = n;
          break;
        }
        m_text += Line.mid(i, q - i);
        i = q + 1;
        if (i < n && Line[i] == kQuote) {
          m_text += QChar(kQuote);
          ++i;
          continue;
        }
        break;
      }
    } else {
      // A value that does not start with a quote runs to the next delimiter, and any quote inside
      // it is an ordinary character.
      qsizetype end = Line.indexOf(Delimiter, i);
      if (end < 0) end = n;
      m_text += Line.mid(i, end - i);
      i = end;
    }
    m_ends.push_back(m_text.size());
    // Text right after a closing quote starts the next value without a delimiter.
    if (i < n && Line[i] == Delimiter) {
      ++i;
      // A delimiter at the very end stands for a trailing empty value: ";" gives two empty values
      // and "a;" gives "a" and "".
      if (i == n) m_ends.push_back(m_text.size());
    }
  }
  // The reserve counted delimiters inside quotes too. A line with 100 quoted semicolons in one
  // value reserves 101 ends but keeps 1, so the excess is given back.
  if (m_ends.capacity() > 2 * m_ends.size() + 4) m_ends.shrink_to_fit();  // quoted delimiters
}

// A record with no values gives an empty line.
QString TCSVRecord::FormatLine(QChar Delimiter) const {
  const int count = ValueCount();
  // The only value is empty here. An empty line would read back as no values, so the pair of
  // quotes keeps it one value.
  if (count == 1 && m_text.isEmpty()) return QStringLiteral("\"\"");
  QString line;
  line.reserve(m_text.size() + count);
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += Delimiter;
    const QStringView value = ValueView(i);
    if (NeedsQuotes(value, Delimiter)) {
      line += QChar(kQuote);
      for (QChar c : value) {
        // A quote inside a quoted value is written twice, the form ParseLine turns back into one.
        if (c == kQuote) line += QChar(kQuote);
        line += c;
      }
      line += QChar(kQuote);
    } else {
      line += value;
    }
  }
  return line;
}

TCSVTable::TCSVTable() : m_listSeparator(LocaleListSeparator(QLocale::system())) {}

// The table takes the record as a sub. Clear deletes it, and that loop ends only because deleting
// a sub takes it out of the table.
TCSVRecord *TCSVTable::AddRecord() {
  auto *record = new TCSVRecord;
  record->SetParent(this);
  return record;
}

void TCSVTable::Clear() {
  while (TNode *last = LastSub()) delete last;
}

int TCSVTable::MaxValueCount() const {
  int count = 0;
  for (TCSVRecord *r = FirstRecord(); r; r = r->NextRecord())
    count = std::max(count, r->ValueCount());
  return count;
}

bool TCSVTable::IsRectangular() const {
  TCSVRecord *first = FirstRecord();
  // An empty table counts as rectangular.
  if (!first) return true;
  for (TCSVRecord *r = first->NextRecord(); r; r = r->NextRecord())
    if (r->ValueCount() != first->ValueCount()) return false;
  return true;
}

QChar TCSVTable::LoadLines(const QStringList &Lines, QChar Delimiter, int Limit) {
  Clear();
  // Detection sees all the lines, not only the first Limit, though it reads no more than
  // kDetectLines of them.
  if (Delimiter.isNull()) Delimiter = DetectDelimiter(Lines);
  qsizetype count = Lines.size();
  if (Limit > 0 && Limit < count) count = Limit;
  for (qsizetype i = 0; i < count; ++i) AddRecord()->ParseLine(Lines[i], Delimiter);
  // Callers can keep the returned delimiter, for example to write the table back with the same
  // delimiter.
  return Delimiter;
}

// Lines is appended to, not cleared first.
void TCSVTable::StoreLines(QStringList &Lines, QChar Delimiter) const {
  for (TCSVRecord *r = FirstRecord(); r; r = r->NextRecord())
    Lines.append(r->FormatLine(Delimiter));
}

void TCSVTable::SaveCsvFile(const QString &FileName, QChar Delimiter,
                            QStringConverter::Encoding Encoding) const {
  QString text;
  // CR LF follows every line, the last one included.
  for (TCSVRecord *r = FirstRecord(); r; r = r->NextRecord()) {
    text += r->FormatLine(Delimiter);
    text += QLatin1String("\r\n");
  }
  QStringEncoder encoder(Encoding, HasByteOrderMark(Encoding) ? QStringConverter::Flag::WriteBom
                                                              : QStringConverter::Flag::Default);
  const QByteArray bytes = encoder.encode(text);
  SafeReplaceFile(FileName, [&](QIODevice &Device) { Device.write(bytes); });
}

// An odd number of quotes flips whether a quoted value is open, and doubled quotes count 2 so they
// flip nothing. For example, `a;"x`, an empty line and `y";b` become the single line `a;"x` CR LF
// CR LF `y";b`.
void TCSVTable::JoinQuotedLines(QStringList &Lines) {
  QStringList joined;
  joined.reserve(Lines.size());
  bool open = false;  // the last joined line ends inside a quoted value
  for (const QString &line : std::as_const(Lines)) {
    const bool odd = line.count(QChar(kQuote)) % 2 != 0;
    if (open) {
      QString &current = joined.last();
      current += QLatin1String("\r\n");
      current += line;
      open = !odd;
    } else if (!line.isEmpty()) {
      joined.append(line);
      open = odd;
    }
  }
  Lines = std::move(joined);
}

QChar TCSVTable::DetectDelimiter(const QStringList &Lines) const {
  // Order matters: the last candidate wins ties and is the fallback. A list separator not already
  // here is appended, so it becomes both.
  std::vector<QChar> candidates{u';', u'\t', u','};
  if (std::find(candidates.begin(), candidates.end(), m_listSeparator) == candidates.end())
    candidates.push_back(m_listSeparator);
  auto isCandidate = [&](QChar c) {
    return std::find(candidates.begin(), candidates.end(), c) != candidates.end();
  };

  const qsizetype count = std::min<qsizetype>(Lines.size(), kDetectLines);
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype quote = Lines[i].indexOf(QChar(kQuote));
    // Only a quote after the first character can say anything. `1;"a"` decides ';' at once, while
    // a quote at position 0 is passed over.
    if (quote > 0 && isCandidate(Lines[i][quote - 1])) return Lines[i][quote - 1];
  }

  struct Fit {
    QChar Delimiter;
    int Values;
  };
  std::vector<Fit> fits;
  TCSVTable trial;
  for (QChar candidate : candidates) {
    // The trial table is cleared by each LoadLines, so every candidate is judged on its own.
    trial.LoadLines(Lines, candidate, kDetectLines);
    if (trial.MaxValueCount() >= 2 && trial.IsRectangular())
      fits.push_back({candidate, trial.MaxValueCount()});
  }
  if (fits.empty()) return candidates.back();
  int most = 0;
  for (const Fit &f : fits) most = std::max(most, f.Values);
  // Walking backwards makes a later candidate win ties. For "a;b,c" and "d;e,f", both ';' and ','
  // give 2 values per line, and ',' is returned.
  for (auto it = fits.rbegin(); it != fits.rend(); ++it)
    if (it->Values == most) return it->Delimiter;
  return candidates.back();
}

QChar LocaleListSeparator(const QLocale &Locale) {
  return Locale.decimalPoint() == QLatin1String(",") ? QChar(u';') : QChar(u',');
}

// Trace of "a" CR LF CR LF "b" LF: the result is "a", "" and "b". Empty lines in the middle are
// kept, and no line is added after the final break.
QStringList SplitTextLines(QStringView Text) {
  QStringList lines;
  const qsizetype n = Text.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.append(Text.mid(start, i - start).toString());
    if (c == u'\r' && i + 1 < n && Text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(Text.mid(start).toString());
  return lines;
}

}  // namespace corvina
