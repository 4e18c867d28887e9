// SPDX-License-Identifier: MIT
// Indenting line writers for knot text and HTML, with their value encodings.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <type_traits>

namespace corvina {

// Collects lines of text. Write appends to the last line, indenting a line that is still
// empty; NewLine starts the next one. The lines are handed out as one text with CR LF after
// every line, the last one included.
class TCodeWriter {
 public:
  TCodeWriter() = default;
  virtual ~TCodeWriter() = default;
  TCodeWriter(const TCodeWriter &) = delete;
  TCodeWriter &operator=(const TCodeWriter &) = delete;

  // Appends Text to the last line (the first call creates the first line). A line that is
  // still empty first gets Level x IndentWidth indent characters when indentation is on.
  // Empty text writes nothing. Not virtual: the knot writer appends to the line buffer
  // directly (LineBuffer) for speed, so an override would not see all the text.
  void Write(QStringView Text);

  // Write of Format with its %1, %2... markers replaced by Args (texts or numbers).
  template <class... TArgs>
  void WriteFmt(const QString &Format, const TArgs &...Args) {
    Write(Format.arg(FmtArg(Args)...));
  }
  // Starts a new empty line when line breaks are on.
  void NewLine();
  void WriteLine(QStringView Text);
  void Indent() { ++m_level; }
  void Unindent() { --m_level; }

  // XML pieces: "<Name", ">", "/>", "<Name>", "</Name>", "<Name/>", " Name", " Name=Value",
  // " Name="Value"". Values are written as given: encode them first.
  void BeginTag(QStringView Name);
  void EndTagHead();
  void EndEmptyTag();
  void OpenTag(QStringView Name);
  void CloseTag(QStringView Name);
  void EmptyTag(QStringView Name);
  void WriteParamName(QStringView Name);
  void WriteParamUnquoted(QStringView Name, QStringView Value);
  void WriteParamQuoted(QStringView Name, QStringView Value);

  int IndentWidth() const { return m_indentWidth; }
  void SetIndentWidth(int Width) { m_indentWidth = Width; }
  QChar IndentChar() const { return m_indentChar; }
  void SetIndentChar(QChar Char) { m_indentChar = Char; }
  int Level() const { return m_level; }
  void SetLevel(int Level) { m_level = Level; }
  bool IndentOn() const { return m_indentOn; }
  void SetIndentOn(bool On) { m_indentOn = On; }
  bool LineBreaksOn() const { return m_lineBreaksOn; }
  void SetLineBreaksOn(bool On) { m_lineBreaksOn = On; }

  int LineCount() const { return m_lineCount; }
  QStringList Lines() const;
  // Every line followed by CR LF; empty when nothing was written.
  QString Text() const;
  // As Text, but hands over the collected text and leaves the writer empty (no copy).
  QString TakeText();

 protected:
  friend class TKnotWriter;  // appends pieces of knot text straight to the buffer
  template <class T>
  static QString FmtArg(const T &Value) {
    if constexpr (std::is_arithmetic_v<T>)
      return QString::number(Value);
    else
      return QString(Value);
  }
  // The buffer after preparing the last line as Write does (creating it, indenting it), for
  // writers that append pieces without building a temporary string first.
  QString &LineBuffer();

 private:
  // The lines joined by CR LF, without the final CR LF; m_lineStart is where the last
  // line begins.
  QString m_text;
  qsizetype m_lineStart = 0;
  int m_lineCount = 0;
  int m_indentWidth = 2;
  QChar m_indentChar = u' ';
  int m_level = 0;
  bool m_indentOn = true;
  bool m_lineBreaksOn = true;
};

// One TAB per level.
class TCustomXmlCodeWriter : public TCodeWriter {
 public:
  TCustomXmlCodeWriter();
};

// The writer of knot text, and the encoding and decoding of parameter values.
class TXmlCodeWriter : public TCustomXmlCodeWriter {
 public:
  struct TEncodedValue {
    QString Text;
    bool NeedsQuotes = false;
  };
  // Entity form (Raw false): characters 1..31 become "&#N;", the double quote, "&", "<" and
  // ">" their named entities; quotes are needed for a space or a "/". Raw form: double quotes
  // are doubled, and an "&" that would otherwise read back as an entity is written "&amp;";
  // quotes are needed for a space, TAB, CR, LF, "/", ">" or a double quote.
  static TEncodedValue EncodeValue(QStringView Text, bool Raw);
  // As EncodeValue, appending the encoded text to Out; returns whether quotes are needed.
  static bool EncodeValueTo(QStringView Text, bool Raw, QString &Out);
  static bool ValueNeedsQuotes(QStringView Text, bool Raw);
  // Undoes the encoding of a value read from text: QuoteCount and AmpersandCount are the
  // numbers of double quotes and "&" in Text (either may be over-counted; 0 skips a step).
  static QString DecodeValue(QStringView Text, int QuoteCount, int AmpersandCount);
};

// The writer of HTML export.
class THtmlCodeWriter : public TCustomXmlCodeWriter {
 public:
  // Characters 1..31 and the apostrophe become "&#N;"; the double quote, "&", "<" and ">"
  // their named entities.
  static QString EncodeHtml(QStringView Text);
};

}  // namespace corvina
