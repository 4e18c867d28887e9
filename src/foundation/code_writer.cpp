// SPDX-License-Identifier: MIT
// The indenting line writers and the encoding and decoding of values.
#include "foundation/code_writer.h"

#include "foundation/value_codec.h"

namespace corvina {

// Keeps every line in one string joined by CR LF, with m_lineStart marking where the last line
// begins and m_lineCount counting lines. LineBuffer creates the first line on demand and indents a
// still-empty last line; Write and the tag helpers append through it, and NewLine adds the
// separator. Text, Lines and TakeText supply or split on the separators, and give nothing while no
// line exists. The static encoders only forward to the shared codec routines.
QString &TCodeWriter::LineBuffer() {
  if (m_lineCount == 0) m_lineCount = 1;
  // Indents only while the last line holds nothing; with level 2 and width 2, the first Write of a
  // line gets four spaces and later Writes get none.
  if (m_text.size() == m_lineStart && m_indentOn && m_level > 0 && m_indentWidth > 0)
    m_text.resize(m_text.size() + qsizetype(m_level) * m_indentWidth, m_indentChar);
  return m_text;
}

void TCodeWriter::Write(QStringView Text) {
  if (Text.isEmpty()) return;
  LineBuffer().append(Text);
}

void TCodeWriter::NewLine() {
  if (!m_lineBreaksOn) return;
  // No separator comes before the first line, so the number of separators stays one less than
  // m_lineCount.
  if (m_lineCount > 0) m_text.append(QStringView(u"\r\n"));
  ++m_lineCount;
  m_lineStart = m_text.size();
}

void TCodeWriter::WriteLine(QStringView Text) {
  Write(Text);
  NewLine();
}

void TCodeWriter::BeginTag(QStringView Name) {
  Write(u"<");
  Write(Name);
}

void TCodeWriter::EndTagHead() { Write(u">"); }
void TCodeWriter::EndEmptyTag() { Write(u"/>"); }

void TCodeWriter::OpenTag(QStringView Name) {
  Write(u"<");
  Write(Name);
  Write(u">");
}

void TCodeWriter::CloseTag(QStringView Name) {
  Write(u"</");
  Write(Name);
  Write(u">");
}

void TCodeWriter::EmptyTag(QStringView Name) {
  Write(u"<");
  Write(Name);
  Write(u"/>");
}

void TCodeWriter::WriteParamName(QStringView Name) {
  Write(u" ");
  Write(Name);
}

void TCodeWriter::WriteParamUnquoted(QStringView Name, QStringView Value) {
  Write(u" ");
  Write(Name);
  Write(u"=");
  Write(Value);
}

void TCodeWriter::WriteParamQuoted(QStringView Name, QStringView Value) {
  Write(u" ");
  Write(Name);
  Write(u"=\"");
  Write(Value);
  Write(u"\"");
}

QStringList TCodeWriter::Lines() const {
  if (m_lineCount == 0) return {};
  // Gives exactly m_lineCount entries, one per line.
  return m_text.split(QStringLiteral("\r\n"));
}

QString TCodeWriter::Text() const {
  if (m_lineCount == 0) return {};
  return m_text + QStringLiteral("\r\n");
}

QString TCodeWriter::TakeText() {
  QString text;
  if (m_lineCount > 0) {
    m_text.append(QStringView(u"\r\n"));
    text = std::move(m_text);
  }
  // Reassigned so the writer starts empty whether or not text was moved out; level and indent
  // settings are kept.
  m_text = QString();
  m_lineStart = 0;
  m_lineCount = 0;
  return text;
}

TCustomXmlCodeWriter::TCustomXmlCodeWriter() {
  SetIndentWidth(1);
  SetIndentChar(u'\t');
}

TXmlCodeWriter::TEncodedValue TXmlCodeWriter::EncodeValue(QStringView Text, bool Raw) {
  TEncodedValue result;
  result.NeedsQuotes = EncodeValueTo(Text, Raw, result.Text);
  return result;
}

bool TXmlCodeWriter::EncodeValueTo(QStringView Text, bool Raw, QString &Out) {
  return Raw ? EncodeRawTo(Text, Out) : EncodeEntitiesTo(Text, Out);
}

bool TXmlCodeWriter::ValueNeedsQuotes(QStringView Text, bool Raw) { return NeedsQuotes(Text, Raw); }

QString TXmlCodeWriter::DecodeValue(QStringView Text, int QuoteCount, int AmpersandCount) {
  QString out;
  DecodeValueTo(Text, QuoteCount, AmpersandCount, out);
  return out;
}

QString THtmlCodeWriter::EncodeHtml(QStringView Text) {
  QString out;
  EncodeHtmlTo(Text, out);
  return out;
}

}  // namespace corvina
