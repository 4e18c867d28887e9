// SPDX-License-Identifier: MIT
// Rich text and paragraph attributes: sharing by equality, fonts, links, indents, bullets,
// paragraph backgrounds, and the theme fonts the sheet settings make from them.
#include "editor/textor/rich_attributes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>

#include "editor/canvas/device_context_manager.h"
#include "editor/editor_hooks.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "textor_test_util.h"

namespace corvina {
namespace {

using testing::TRef;

// Interning equal attribute sets yields one shared instance; changing any field, such as the
// style, gives another.
TEST(RichAttributes, EqualSetsAreOneInstanceAndEveryFieldTakesPart) {
  TRichTextAttributes a;
  a.FontName = QStringLiteral("Liberation Serif");
  a.Size = 12;
  // A TRef built from a value interns it, so both references point to the same instance.
  TRef<TRichTextAttributes> first(a), second(a);
  EXPECT_EQ(first.get(), second.get());

  TRichTextAttributes bold;
  bold.Assign(a);
  bold.Style = fsBold;
  TRef<TRichTextAttributes> third(bold);
  EXPECT_NE(third.get(), first.get());

  // Same base fields, another class: never equal.
  TTextAttributes plain;
  // Equality fails across classes even when the base fields match, in both directions.
  EXPECT_FALSE(plain.Equals(a));
  EXPECT_FALSE(a.Equals(plain));

  TRichParagraphAttributes p;
  TRichParagraphAttributes q;
  // Extra2 and Bullet each take part in equality on their own.
  q.Extra2 = 1;
  EXPECT_TRUE(p.Equals(TRichParagraphAttributes()));
  EXPECT_FALSE(p.Equals(q));
  q.Extra2 = 0;
  q.Bullet = true;
  EXPECT_FALSE(p.Equals(q));
}

TEST(RichAttributes, ReleasingTheLastReferenceUnlists) {
  TRichTextAttributes a;
  a.Size = 31;
  TRichTextAttributes *shared = InternRef(a);
  // An AddRef and Release pair leaves the count where InternRef put it, so the instance stays
  // listed and Intern still finds it.
  shared->AddRef();
  shared->Release();
  EXPECT_EQ(static_cast<TRichTextAttributes *>(a.Intern()), shared);
  // This drops the reference InternRef handed out, the last one, which unlists the instance;
  // shared must not be used after this.
  shared->Release();
  // A new interning after the last release lists a new instance with the same fields.
  TRef<TRichTextAttributes> again(a);
  EXPECT_EQ(again->Size, 31);
  EXPECT_EQ(again->RefCount(), 1);
}

TEST(RichAttributes, FontFollowsNameSizeAndStyleAndTheCacheIsDropped) {
  TRichTextAttributes a;
  a.FontName = QStringLiteral("Liberation Mono");
  a.Size = 10;
  const int ppi = TDeviceContextManager::Instance().PixelsPerInch();
  // Point size is turned into pixels as points * ppi / 72, rounded: 10 pt at 96 ppi gives 13.33,
  // which becomes 13.
  EXPECT_EQ(a.Font().pixelSize(), int(std::lround(10 * ppi / 72.0)));
  const int smallAscent = a.Ascent();
  a.BeginChange();
  a.Size = 20;
  a.Style = fsBold | fsItalic;
  // Changes made between BeginChange and EndChange drop the cached font, so the ascent and the
  // style flags read afterwards come from the new size and style.
  a.EndChange();
  EXPECT_GT(a.Ascent(), smallAscent);
  EXPECT_TRUE(a.Font().bold());
  EXPECT_TRUE(a.Font().italic());
  // The tab width is eight average character widths of the current font.
  EXPECT_EQ(a.TabWidth(), 8 * QFontMetrics(a.Font()).averageCharWidth());
}

TEST(RichAttributes, LinkIsTheTextInBlueUnderlined) {
  TRichTextAttributes base;
  base.Size = 9;
  base.Style = fsItalic;
  TRichTextAttributes *link = MakeLinkAttributes(&base, QStringLiteral("http://a.b"));
  EXPECT_EQ(link->Color, clBlue);
  // The link keeps the base's italic and adds underline, and keeps its size.
  EXPECT_EQ(link->Style, fsItalic | fsUnderline);
  EXPECT_EQ(link->Size, 9);
  EXPECT_EQ(link->IsLink, 1);
  EXPECT_EQ(link->LinkTarget, QStringLiteral("http://a.b"));
  // The same base and target give the same interned instance, which is why two releases follow,
  // one for each call.
  EXPECT_EQ(MakeLinkAttributes(&base, QStringLiteral("http://a.b")), link);
  link->Release();
  link->Release();
}

// The bullet adds one tab width of the text attributes to the left indent only: with a tab width
// of 56 the left indent becomes 61, while the first-line and right indents stay 7 and 3.
TEST(RichAttributes, BulletGrowsTheLeftIndentByOneTab) {
  TRichTextAttributes text;
  TRichParagraphAttributes p;
  p.LeftIndentWidth = 5;
  p.FirstLineIndentWidth = 7;
  p.RightIndentWidth = 3;
  EXPECT_EQ(p.LeftIndent(&text), 5);
  p.Bullet = true;
  EXPECT_EQ(p.LeftIndent(&text), 5 + text.TabWidth());
  EXPECT_EQ(p.FirstLineIndent(&text), 7);
  EXPECT_EQ(p.RightIndent(&text), 3);
}

// A text laid out with rich paragraph attributes: the background fills between the
// indents, the bullet stands left of the first row.
class RichTextor : public testing::TTestTextor {
 public:
  using TTestTextor::TTestTextor;
  // Returns the shared default rich paragraph attributes, so paragraphs given no attributes of
  // their own still use the rich kind.
  TParagraphAttributes *DefaultParagraphAttributes() override {
    return SharedDefaultRichParagraphAttributes();
  }
};

TEST(RichAttributes, ParagraphBackgroundAndBulletPaint) {
  TSheetSettings settings(nullptr);
  TSheetCanvas canvas(settings);
  TRichTextAttributes font;
  font.FontName = QStringLiteral("Liberation Sans");
  font.Size = 12;
  TRef<TRichTextAttributes> text(font);
  RichTextor textor(text);
  textor.SetText(QStringLiteral("Bulleted paragraph\r\nPlain one"));
  TRichParagraphAttributes bulleted;
  bulleted.Bullet = true;
  bulleted.LeftIndentWidth = 10;
  bulleted.RightIndentWidth = 20;
  bulleted.BackColor = RGBToPlatform(255, 255, 0);
  TRef<TRichParagraphAttributes> shared(bulleted);
  // Only the first paragraph gets the bullet and the yellow background.
  textor.SetParagraphAttributes(textor.FirstParagraph, shared);
  const int width = 220;
  textor.SetWidth(width);
  textor.Layout();

  // The canvas paints into an image as wide as the text and as high as its laid-out content.
  canvas.BeginPaint(QRect(0, 0, width, textor.ContentHeight()));
  textor.PaintBackgrounds(canvas, true);
  textor.Paint(canvas, true, 0, nullptr);
  const QImage image = canvas.EndPaint();
  if (const QByteArray out = qgetenv("CORVINA_TEST_OUTPUT"); !out.isEmpty())
    image.save(QDir(QString::fromLocal8Bit(out)).filePath(QStringLiteral("rich_bullet.png")));

  const TRow *first = textor.FirstParagraph->FirstRow;
  ASSERT_NE(first, nullptr);
  // The first row starts after the left indent of 10 plus one tab width for the bullet.
  EXPECT_EQ(first->Left(), 10 + text->TabWidth());
  const QRgb yellow = qRgb(255, 255, 0);
  // The background spans from x = 10 to width - 20 = 200: x = 5 and x = 201 fall outside it, x =
  // 11 and x = 199 inside.
  EXPECT_NE(image.pixel(5, first->Top() + 1), yellow);
  EXPECT_EQ(image.pixel(11, first->Top() + 1), yellow);
  EXPECT_EQ(image.pixel(width - 21, first->Top() + 1), yellow);
  EXPECT_NE(image.pixel(width - 19, first->Top() + 1), yellow);
  // Dark pixels of the bullet between the indent and the row's left edge.
  int dark = 0;
  // The bullet is looked for in the band between the left indent and the row's left edge, over the
  // height of the row.
  for (int y = first->Top(); y < first->Top() + first->Height(); ++y)
    for (int x = 10; x < first->Left(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 0);
  // The second paragraph has no background.
  const TRow *second = textor.LastParagraph->FirstRow;
  // The second paragraph uses the default attributes, which paint no background.
  EXPECT_NE(image.pixel(11, second->Top() + 1), yellow);
}

TEST(RichAttributes, SheetSettingsMakeThemeFontsThroughTheInstalledHooks) {
  // The hooks are installed before the settings are built, so the theme fonts made by the settings
  // are rich, interned attributes.
  InstallEditorHooks();
  TSheetSettings settings(nullptr);
  TRichTextAttributes *value = settings.ValueAttributes();
  ASSERT_NE(value, nullptr);
  const TSheetThemeFontData &font = settings.CurrentTheme().Fonts(stfValue);
  EXPECT_EQ(value->FontName, font.Name);
  EXPECT_EQ(value->Size, font.Size);
  EXPECT_EQ(value->Color, font.Color);
  EXPECT_EQ(value->Style, font.Style);
  EXPECT_TRUE(value->IsInterned());
  // The fixed-font attributes are a different instance from the value attributes.
  EXPECT_NE(settings.FixedAttributes(), value);
}

}  // namespace
}  // namespace corvina
