// SPDX-License-Identifier: MIT
// Knot text in bytes, streams and files: byte-order marks, encodings, file errors.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/text_encoding.h"
#include "knot_test_util.h"

namespace corvina {
namespace {

using testing::Dump;

// For each encoding, the mark a save must begin with and the bytes that must follow it.
struct EncodingCase {
  TTextEncoding Encoding;
  QByteArray Mark;
  QByteArray FirstUnit;  // how "<" is stored
};

// LoadFromBytes takes no encoding: the mark, or its absence, chooses it. The value mixes an
// accented letter, a CJK character, an emoji, a quote and "<", so it must survive all four
// encodings unchanged.
TEST(KnotFile, ByteOrderMarksChooseTheEncoding) {
  const EncodingCase cases[] = {
      {TTextEncoding::Ansi, {}, "<"},
      {TTextEncoding::Utf8, "\xEF\xBB\xBF", "<"},
      {TTextEncoding::Utf16LE, "\xFF\xFE", QByteArray("<\0", 2)},
      {TTextEncoding::Utf16BE, "\xFE\xFF", QByteArray("\0<", 2)},
  };
  TKnot knot("Doc");
  knot.WriteString("T", QString::fromUtf16(u"é中😀\"<"));
  for (const EncodingCase &c : cases) {
    QByteArray bytes = knot.SaveToBytes(c.Encoding);
    EXPECT_TRUE(bytes.startsWith(c.Mark + c.FirstUnit)) << int(c.Encoding);
    TKnot read;
    read.LoadFromBytes(bytes);
    EXPECT_FALSE(read.IsCorrupt());
    EXPECT_EQ(read.ReadString(u"T"), QString::fromUtf16(u"é中😀\"<")) << int(c.Encoding);

    // Other bytes are written to the stream first, so saving and loading must work from its
    // current position, not from its start.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    buffer.write("ignored");
    qint64 start = buffer.pos();
    knot.SaveToStream(buffer, c.Encoding);
    buffer.seek(start);  // reading starts at the stream's position
    TKnot streamed;
    streamed.LoadFromStream(buffer);
    EXPECT_EQ(Dump(streamed), Dump(read));
  }
}

// Only the first mark chooses the encoding; a second one is text before the root knot.
TEST(KnotFile, SecondByteOrderMarkIsTextAndMarksTheLoadCorrupt) {
  const QByteArray cases[] = {
      "\xEF\xBB\xBF\xEF\xBB\xBF<a v=x/>",
      QByteArray("\xFF\xFE\xFF\xFE<\0a\0/\0>\0", 12),
      QByteArray("\xFE\xFF\xFE\xFF\0<\0a\0/\0>", 12),
  };
  for (const QByteArray &bytes : cases) {
    // DecodeText consumes only the first mark, so the text it returns still begins with the second
    // one.
    EXPECT_EQ(DecodeText(bytes).front(), QChar(0xFEFF)) << bytes.toHex().toStdString();
    TKnot knot;
    knot.LoadFromBytes(bytes);
    EXPECT_TRUE(knot.IsCorrupt()) << bytes.toHex().toStdString();
  }
  // A single mark followed by a tag loads cleanly.
  TKnot single;
  single.LoadFromBytes("\xEF\xBB\xBF<a v=x/>");
  EXPECT_FALSE(single.IsCorrupt());
  EXPECT_EQ(single.ReadString(u"v"), "x");
}

// A lone high surrogate and a lone low one surround "x", and both UTF-16 byte orders must carry
// them through a save and load.
TEST(KnotFile, Utf16CarriesUnpairedSurrogates) {
  TKnot knot("Doc");
  QString value = QString(QChar(0xD800)) + u'x' + QChar(0xDC00);
  knot.WriteString("T", value);
  for (TTextEncoding encoding : {TTextEncoding::Utf16LE, TTextEncoding::Utf16BE}) {
    TKnot read;
    read.LoadFromBytes(knot.SaveToBytes(encoding));
    EXPECT_EQ(read.ReadString(u"T"), value) << int(encoding);
  }
}

// Malformed bytes become replacement characters or are dropped, and the tree is still read.
TEST(KnotFile, MalformedBytesNeverFailTheLoad) {
  struct Case {
    QByteArray Bytes;
    const char16_t *Value;
  };
  const Case cases[] = {
      // Invalid UTF-8 becomes U+FFFD as Qt decodes it; the rest is kept.
      {"<a v=x\xFFy/>", u"x\uFFFDy"},
      {"<a v=\xC3/>", u"\uFFFD"},
      {"\xEF\xBB\xBF<a v=\xE4\xB8/>", u"\uFFFD\uFFFD"},
      // A lone last byte of UTF-16 text.
      {QByteArray("\xFF\xFE<\0a\0 \0v\0=\0x\0/\0>\0!", 19), u"x"},
  };
  for (const Case &c : cases) {
    TKnot knot;
    knot.LoadFromBytes(c.Bytes);
    EXPECT_EQ(knot.ReadString(u"v"), QString::fromUtf16(c.Value)) << c.Bytes.toHex().data();
  }
  // A mark with no text after it gives no tree and is marked corrupt.
  TKnot knot;
  knot.LoadFromBytes(QByteArray("\xFF\xFE", 2));
  EXPECT_TRUE(knot.IsCorrupt());
}

// A UTF-8 save writes the mark, the text and a closing CR LF. The second save, without an
// encoding, replaces the file.
TEST(KnotFile, SaveAndLoadFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString name = dir.filePath("doc.cvn");
  TKnot knot("Doc");
  knot.WriteString("A", "1");
  knot.SaveToFile(name, TTextEncoding::Utf8);
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF<Doc A=\"1\"/>\r\n"));
  file.close();
  knot.WriteString("B", "2");
  knot.SaveToFile(name);  // replaces the file
  TKnot read;
  read.LoadFromFile(name);
  EXPECT_EQ(Dump(read), u"Doc A=<1> B=<2>");
}

// A missing file raises EError with exactly this message and the full path.
TEST(KnotFile, MissingFileRaisesFileNotFound) {
  QTemporaryDir dir;
  QString name = dir.filePath("missing.settings");
  TKnot knot;
  try {
    knot.LoadFromFile(name);
    FAIL() << "no error raised";
  } catch (const EError &error) {
    EXPECT_EQ(error.Message(), "File not found: " + name);
  }
}

// A folder cannot be opened as a file, so the error differs from "File not found" but still names
// the path. Saving into a missing folder throws as well.
TEST(KnotFile, UnreadableFileRaisesItsOwnError) {
  QTemporaryDir dir;
  TKnot knot;
  try {
    knot.LoadFromFile(dir.path());  // a folder exists but cannot be read as a file
    FAIL() << "no error raised";
  } catch (const EError &error) {
    EXPECT_FALSE(error.Message().startsWith("File not found"));
    EXPECT_TRUE(error.Message().contains(dir.path()));
  }
  EXPECT_THROW(TKnot("K").SaveToFile(dir.filePath("no/such/folder/file")), EError);
}

}  // namespace
}  // namespace corvina
