// SPDX-License-Identifier: MIT
// Tables of delimiter-separated values: parsing, formatting, delimiter detection, CSV files.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "foundation/node.h"

namespace corvina {

// One line of a table: an ordered list of texts. Values are quoted with the double quote;
// only the delimiter splits (blanks and control characters are ordinary characters).
//
// The values are kept one after another in one text, so that a table of a million lines
// costs a few allocations per line rather than one per value.
class TCSVRecord : public TNode {
 public:
  void AddValue(QStringView Value);
  void AddValue(const QString &Value) { AddValue(QStringView(Value)); }
  // Index must be below ValueCount.
  QStringView ValueView(int Index) const;
  QString Value(int Index) const { return ValueView(Index).toString(); }
  QString ValueOrEmpty(int Index) const;
  int ValueCount() const { return int(m_ends.size()); }
  QStringList Values() const;

  // Replaces the values by the split of one line. An empty line gives no values.
  void ParseLine(QStringView Line, QChar Delimiter);
  // Quotes a value only when it holds a quote, the delimiter, CR, LF or the character 0;
  // a single empty value gives "" so that it reads back as one value.
  QString FormatLine(QChar Delimiter) const;

  TCSVRecord *NextRecord() const { return static_cast<TCSVRecord *>(Next()); }

 private:
  QString m_text;                 // the values, one after another
  std::vector<qsizetype> m_ends;  // where each value ends in m_text
};

// A table of records (its subs, in order). There is no header row at this level.
class TCSVTable : public TNode {
 public:
  // The list separator used by delimiter detection comes from the system locale.
  TCSVTable();

  TCSVRecord *AddRecord();
  void Clear();
  TCSVRecord *FirstRecord() const { return static_cast<TCSVRecord *>(FirstSub()); }
  TCSVRecord *LastRecord() const { return static_cast<TCSVRecord *>(LastSub()); }

  // 0 for an empty table.
  int MaxValueCount() const;
  // True with at most one record or when all records have the same number of values.
  bool IsRectangular() const;

  // Clears the table and parses one record from each of the first Limit lines (all lines
  // when Limit is 0 or not below their count). Delimiter 0 detects it from the lines.
  // Returns the delimiter used.
  QChar LoadLines(const QStringList &Lines, QChar Delimiter, int Limit = 0);
  // Appends one line per record, in order.
  void StoreLines(QStringList &Lines, QChar Delimiter) const;
  // Writes the lines in Encoding, with its byte-order mark when it has one and CR LF after
  // every line. The file is replaced only once it is completely written; a failure raises
  // EError with the system's reason and leaves an existing file as it was.
  void SaveCsvFile(const QString &FileName, QChar Delimiter,
                   QStringConverter::Encoding Encoding = QStringConverter::Utf8) const;

  // Cleans the raw lines of a file before parsing: drops empty lines and joins the lines of
  // a quoted value that spans several of them, with CR LF between. Empty lines inside such
  // a value are part of it and kept.
  static void JoinQuotedLines(QStringList &Lines);
  // ";", Tab, "," or the list separator, judged from the first 10 lines: a quote that
  // follows a candidate decides at once; otherwise the candidates that split every line
  // into the same number (2 or more) of values, the most values winning, the last such in
  // candidate order; without any, the last candidate.
  QChar DetectDelimiter(const QStringList &Lines) const;

  QChar ListSeparator() const { return m_listSeparator; }
  void SetListSeparator(QChar Separator) { m_listSeparator = Separator; }

 private:
  QChar m_listSeparator;
};

// The list separator of a locale: ";" where the decimal separator is ",", else ",".
QChar LocaleListSeparator(const QLocale &Locale);

// Splits a text into lines at CR LF, CR or LF; a break at the very end adds no empty line.
QStringList SplitTextLines(QStringView Text);

}  // namespace corvina
