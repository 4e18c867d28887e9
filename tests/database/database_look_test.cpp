// SPDX-License-Identifier: MIT
// The look of a database document's content on the sheet at each text size, painted to PNG.
#include "database_fixture.h"
#include "editor/textor/textor_element_portion.h"

namespace corvina {
namespace {

class DatabaseLook : public DatabaseFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DatabaseLook, TheContentOnTheSheet) {
  settings.FontSize().SetValue(GetParam());
  document->LoadFromFile(QStringLiteral(CORVINA_FIXTURES "/database/every_kind.cvn"));
  ASSERT_EQ(LogTexts(), QStringList());
  ShowContent();
  for (TElement *e : {static_cast<TElement *>(Root()), static_cast<TElement *>(Meta()),
                      static_cast<TElement *>(Content())})
    if (e->Messages())
      for (int i = 0; i < e->Messages()->Count(); ++i)
        ADD_FAILURE() << e->ClassType().ClassName().toStdString() << ": "
                      << e->Messages()->Items(i)->Text().toStdString();
  const QImage image = PaintAll();
  SavePng(image, QStringLiteral("database_size%1.png").arg(GetParam()));
  // The content fills the view it is offered, and every inline element is painted in it.
  EXPECT_GE(Content()->Width(), 900 - 40);
  for (TParagraph *p = Content()->Textor().FirstParagraph; p; p = p->Next)
    for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next) {
      if (portion->Kind() != pkElement) continue;
      TVisualElement *e = static_cast<TElementPortion *>(portion)->Element();
      const QRect box(e->ToSheet(QPoint(0, 0)), QSize(e->Width(), e->Height()));
      ASSERT_FALSE(box.isEmpty()) << e->ClassType().ClassName().toStdString();
      EXPECT_TRUE(QRect(0, 0, image.width(), image.height()).contains(box));
      const QRgb paper = image.pixel(image.width() - 1, image.height() - 1);
      bool differs = false;
      for (int y = box.top(); y <= box.bottom() && !differs; ++y)
        for (int x = box.left(); x <= box.right() && !differs; ++x)
          differs = image.pixel(x, y) != paper;
      EXPECT_TRUE(differs) << e->ClassType().ClassName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(TextSizes, DatabaseLook, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace corvina
