// SPDX-License-Identifier: MIT
// A representative element tree painted through the built-in theme, against a golden image.
// The tree has frames, fills, tints and theme images but no text, so the pixels do not
// depend on the fonts of the machine.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "visual_test_kinds.h"

namespace corvina {
namespace {

const QString kGolden = QStringLiteral(CORVINA_FIXTURES "/visual_look.png");

// The focused element of the specimen shows a focus frame as its caret.
class TElement_FramedBox : public TElement_TestBox {
 public:
  using TElement_TestBox::TElement_TestBox;
  void GetCaret(int &Kind, QRect &Rect) override {
    Kind = ckFocusFrame;
    Rect = QRect(-2, -2, Width() + 4, Height() + 4);
  }
};

using VisualLook = SheetFixture;

TEST_F(VisualLook, RepresentativeTreeMatchesTheGoldenImage) {
  auto *doc = Top<TElement_TestPanel>();
  doc->UseTheme = true;
  Show(doc);
  const QMargins pad = sheet.Canvas().ThemePadding(steContainer);
  auto place = [&](TVisualElement *Parent, QRect Box, TPlatformColor Color) {
    auto *box = Child<TElement_TestBox>(Parent, Box.translated(pad.left(), pad.top()));
    box->Color = Color;
    return box;
  };
  auto panel = [&](TVisualElement *Parent, QPoint At) {
    auto *p = Child<TElement_TestPanel>(Parent, QRect(At + QPoint(pad.left(), pad.top()), QSize()));
    p->UseTheme = true;
    return p;
  };

  // A row of plain boxes, one with a focus frame.
  place(doc, QRect(0, 10, 40, 20), RGBToPlatform(0x40, 0x80, 0xC0));
  auto *framed = Child<TElement_FramedBox>(doc, QRect(pad.left() + 50, pad.top() + 10, 40, 20));
  framed->Color = RGBToPlatform(0x30, 0xA0, 0x60);
  framed->SetOptions(voFocusable);
  framed->FocusSelf();
  // Overlapping boxes: the later one on top.
  place(doc, QRect(100, 10, 40, 20), RGBToPlatform(0xC0, 0x60, 0x30));
  place(doc, QRect(120, 20, 40, 20), RGBToPlatform(0xE0, 0xC0, 0x40));

  // Nested panels, the inner one disabled with a disabled child (tinted once).
  auto *outer = panel(doc, QPoint(0, 50));
  place(outer, QRect(0, 0, 30, 30), RGBToPlatform(0x80, 0x40, 0xA0));
  auto *inner = panel(outer, QPoint(40, 0));
  place(inner, QRect(0, 0, 30, 14), RGBToPlatform(0x40, 0x80, 0xC0));
  place(inner, QRect(0, 16, 30, 14), RGBToPlatform(0x40, 0x80, 0xC0))->SetDisabled(true);
  inner->SetOptions(voCanDisable);
  inner->SetDisabled(true);

  // A marked box, one in external editing and one with a missing value (its sign).
  place(doc, QRect(170, 10, 40, 20), RGBToPlatform(0xA0, 0xA0, 0xA0))->SetMarked(true);
  place(doc, QRect(170, 50, 40, 20), RGBToPlatform(0xA0, 0xA0, 0xA0))->SetExternalEditing(true);
  auto *required = place(doc, QRect(120, 60, 40, 20), RGBToPlatform(0xF0, 0xF0, 0xF0));
  required->SetKindFlags(required->KindFlags() | ekValueRequired);
  required->SetFilled(false);
  ASSERT_NE(required->MessagesSign(), nullptr);

  const QImage image = PaintAll().convertToFormat(QImage::Format_RGB32);
  SavePng(image, QStringLiteral("visual_look.png"));
  const QImage golden = QImage(kGolden).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(golden.isNull()) << "missing " << kGolden.toStdString();
  ASSERT_EQ(image.size(), golden.size());
  int differing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != golden.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0) << "compare visual_look.png in the test output folder";
}

}  // namespace
}  // namespace corvina
