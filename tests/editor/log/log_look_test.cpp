// SPDX-License-Identifier: MIT
// The log as the user sees it: every kind of message at the three text sizes, painted to PNG.
#include <gtest/gtest.h>

#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/textor/rich_attributes.h"
#include "log_fixture.h"

namespace corvina {
namespace {

using Part = TElementMessagePart;

class LogLookTest : public LogFixture {};

// Whether Image has a pixel near Color (each channel within 40) inside Rect.
bool HasColor(const QImage &Image, const QRect &Rect, QRgb Color) {
  const QRect r = Rect.intersected(Image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = Image.pixel(x, y);
      if (std::abs(qRed(p) - qRed(Color)) < 40 && std::abs(qGreen(p) - qGreen(Color)) < 40 &&
          std::abs(qBlue(p) - qBlue(Color)) < 40)
        return true;
    }
  return false;
}

TEST_F(LogLookTest, EveryKindOfMessageAtTheThreeTextSizes) {
  AttachLog();
  Add(mkInformation, {Part(Part::ptText, "Information: the document was opened")});
  Add(mkHint, {Part(Part::ptText, "Hint: records can be sorted")});
  Add(mkWarning, {Part(Part::ptText, "Node \"Extra\" was not read")});
  Add(mkError, {Part(Part::ptText, "Could not import "),
                Part(Part::ptFileLink, "people.csv", "/tmp/people.csv"),
                Part(Part::ptText, ": the file is locked")});
  Add(mkValueMissing,
      {Part(Part::ptText, "The value must\u00A0be "), Part(Part::ptLink, "set", "4")});
  Add(mkValueInvalid, {Part(Part::ptLink, "Unsupported", "5"),
                       Part(Part::ptText, " element \"Gauge\" in this editor")});
  Add(mkWarning,
      {Part(Part::ptText, "Sounds are off: see "), Part(Part::ptSettingsLink, "Sounds", "Sounds")});
  log->FollowLink(LinkNamed(QStringLiteral("Unsupported")));
  log->FlushBurst();

  int previousHeight = 0;
  for (int step = fssNormal; step <= fssGreat; ++step) {
    SCOPED_TRACE(step);
    settings.FontSize().SetValue(step);
    const QImage image = logSheet.PaintToImage(
        QRect(0, 0, log->Left() + log->Width() + 8, log->Top() + log->Height() + 8), vpNoCaret);
    SavePng(image, QStringLiteral("log_messages_%1.png").arg(step));
    // The link runs follow the size step like the plain text.
    const TTextPosition link = LinkNamed(QStringLiteral("set"));
    auto *attributes = dynamic_cast<TRichTextAttributes *>(link.Portion->Attributes);
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->Size, LogTextAttributes(step)->Size);
    EXPECT_EQ(LogTextAttributes(step)->Size, LogTextAttributes(0)->Size + 2 * step);
    EXPECT_GT(log->Textor().ContentHeight(), previousHeight) << "the text grows with the step";
    previousHeight = log->Textor().ContentHeight();

    // Each sign shows its picture at its place; information has none.
    int signs = 0;
    for (TVisualElement *child = log->FirstChild(); child; child = child->NextSibling()) {
      const QRect box = child->ToSheet(QRect(QPoint(), child->BoundsRect().size()));
      const bool painted = HasColor(image, box, qRgb(0xFA, 0x52, 0x52)) ||
                           HasColor(image, box, qRgb(0xFA, 0xB0, 0x05)) ||
                           HasColor(image, box, qRgb(0x22, 0x8B, 0xE6));
      EXPECT_TRUE(painted) << "sign " << signs;
      ++signs;
    }
    EXPECT_EQ(signs, 6);
    // Links are blue, the followed one dark red.
    EXPECT_TRUE(HasColor(image, image.rect(), qRgb(0, 0, 0xFF)));
    EXPECT_TRUE(HasColor(image, image.rect(), qRgb(0x80, 0, 0)));
  }
  settings.FontSize().SetValue(fssNormal);
}

}  // namespace
}  // namespace corvina
