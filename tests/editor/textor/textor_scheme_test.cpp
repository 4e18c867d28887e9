// SPDX-License-Identifier: MIT
// The Textor of a text element: what it takes from its host and when it tells it.
#include "editor/textor/textor_scheme.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/textor/rich_attributes.h"
#include "textor_test_util.h"

namespace corvina {
namespace {

using testing::MonoAttributes;
using testing::TFontAttributes;
using testing::TRef;

// Each host hook either appends its name to log, so tests can check the order of calls, or returns
// one of the public fields below, which tests change between calls.
class TFakeHost : public TTextorHost {
 public:
  void TextorChanged() override { log += "changed;"; }
  bool TextorAttached() override { return Attached; }
  TTextAttributes *TextorTextAttributes() override { return Attributes; }
  int TextorTextWidth() override { return TextWidth; }
  QMargins TextorPadding() override { return Padding; }
  bool TextorAcceptsLineBreaks() override { return MultiLine; }
  bool TextorAcceptsTabs() override { return Tabs; }
  bool TextorVariantWordClasses() override { return Variant; }
  void TextorPrepareParagraph(TParagraph *) override { ++prepared; }
  void TextorBeginLayout() override { log += "begin;"; }
  void TextorEndLayout() override { log += "end;"; }
  void TextorLaidOut() override { log += "laid out;"; }

  bool Attached = true;
  TTextAttributes *Attributes = nullptr;
  int TextWidth = 200;
  QMargins Padding{7, 1, 5, 1};
  bool MultiLine = true;
  bool Tabs = false;
  bool Variant = false;
  // prepared counts TextorPrepareParagraph calls, one for each paragraph laid out.
  int prepared = 0;
  std::string log;
};

TEST(SchemeTextor, TakesWidthsAttributesAndOptionsFromItsHost) {
  TRef<TFontAttributes> mono(MonoAttributes());
  TFakeHost host;
  host.Attributes = mono;
  TSchemeTextor textor(&host);
  // The available width is the host's text width minus the left and right padding: 200 - 7 - 5 =
  // 188.
  EXPECT_EQ(textor.AvailableWidth(), 200 - 7 - 5);
  EXPECT_EQ(textor.DefaultTextAttributes(), mono.get());
  EXPECT_EQ(textor.GetInlineMargins(), QMargins(1, 1, 1, 1));
  // The content origin is the left and top padding (7,1), but only while the host reports itself
  // attached.
  EXPECT_EQ(textor.ContentOrigin(), QPoint(7, 1));
  host.MultiLine = false;
  EXPECT_EQ(textor.GetInlineMargins(), QMargins(1, 0, 1, 0));
  host.Attached = false;
  EXPECT_EQ(textor.DefaultTextAttributes(), SharedDefaultRichTextAttributes());
  EXPECT_EQ(textor.ContentOrigin(), QPoint(0, 0));
  // With the host's default word classes 'a' and ' ' count as one class; switching the host to
  // variant classes separates them.
  EXPECT_TRUE(textor.SameWordClass('a', ' '));
  host.Variant = true;
  EXPECT_FALSE(textor.SameWordClass('a', ' '));
  // With no host, the width falls to 0 and line breaks are refused.
  textor.SetHost(nullptr);
  EXPECT_EQ(textor.AvailableWidth(), 0);
  EXPECT_FALSE(textor.AcceptsLineBreaks());
}

// A text element's text is rich: new runs and paragraphs get the rich attribute classes.
TEST(SchemeTextor, UsesTheRichAttributeClasses) {
  TSchemeTextor textor;
  EXPECT_EQ(textor.DefaultParagraphAttributes(), SharedDefaultRichParagraphAttributes());
  EXPECT_EQ(textor.DefaultTextAttributes(), SharedDefaultRichTextAttributes());
  // Each ...Class() call returns a new instance owned by the caller, so unique_ptr frees it.
  std::unique_ptr<TTextAttributes> text(textor.TextAttributesClass());
  std::unique_ptr<TParagraphAttributes> paragraph(textor.ParagraphAttributesClass());
  EXPECT_NE(dynamic_cast<TRichTextAttributes *>(text.get()), nullptr);
  EXPECT_NE(dynamic_cast<TRichParagraphAttributes *>(paragraph.get()), nullptr);
}

TEST(SchemeTextor, LaysOutAndFitsInsideTheHostsBracket) {
  TFakeHost host;
  TSchemeTextor textor(&host);
  host.log.clear();
  textor.InsertText(textor.End(), QStringLiteral("one\r\ntwo\r\nthree"));
  // One insert of three paragraphs makes one layout pass inside the host's begin and end calls,
  // and the change is reported only after that.
  EXPECT_EQ(host.log, "begin;laid out;end;changed;");
  EXPECT_EQ(host.prepared, 3);
  EXPECT_EQ(textor.ParagraphCount(), 3);
  // Only the changed paragraph is prepared and laid out again.
  host.prepared = 0;
  // Appending "!" touches only the last paragraph, so only it is prepared again.
  textor.InsertText(textor.End(), QStringLiteral("!"));
  EXPECT_EQ(host.prepared, 1);
}

}  // namespace
}  // namespace corvina
