// SPDX-License-Identifier: MIT
// The look of a database document's content on the sheet at each text size, painted to PNG.
#include <QPainter>
#include <functional>

#include "database/record_element.h"
#include "database/record_fields.h"
#include "database_fixture.h"
#include "editor/elements/simple_elements.h"
#include "editor/textor/textor_element_portion.h"
#include "editor/textor/textor_interactive.h"
#include "sheet_keys.h"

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

// A memo's dark text stands on a light box, as the record's other values do, never on the
// record's own dark colour.
TEST_P(DatabaseLook, AMemoIsReadableOnItsRecord) {
  settings.FontSize().SetValue(GetParam());
  document->LoadFromFile(QStringLiteral(CORVINA_FIXTURES "/database/every_kind.cvn"));
  ShowContent();
  TElement_Record *record = Content()->Records().at(0);
  for (TExpandButton *zone : record->ZoneButtons()) zone->SetExpanded(true);
  TRecordMemoField *memo = nullptr;
  for (int i = 0; i < record->FieldCount() && !memo; ++i)
    memo = dynamic_cast<TRecordMemoField *>(record->Field(i));
  ASSERT_NE(memo, nullptr);
  ASSERT_TRUE(memo->IsVisible());
  const QImage image = PaintAll();
  SavePng(image, QStringLiteral("database_memo_size%1.png").arg(GetParam()));
  // Inside the box, beside the text: the ground the letters stand on.
  const QPoint inside = memo->ToSheet(QPoint(memo->Width() - 4, memo->Height() / 2));
  ASSERT_TRUE(image.rect().contains(inside));
  EXPECT_GT(qGray(image.pixel(inside)), 160) << "the ground behind a memo's text is dark";
}

// Records move with their rows after a change above them without repainting themselves; the
// band the content repaints must hold their old and new places. The content fills the view,
// so it keeps its size and repaints nothing more as a whole. Repainting only what the sheet
// was told, over the picture from before, gives the picture of a full paint: after the keys
// a user presses above the records, and after the first record folds and unfolds (a size
// change, no edit of the text).
TEST_F(DatabaseFixture, AChangeAboveRecordsRepaintsWhereTheyStoodAndStand) {
  const QRect area(0, 0, 900, 1600);
  sheet.SetViewSize(area.size());
  settings.IncreaseWorkspaceHeight().SetValue(false);
  document->LoadFromFile(QStringLiteral(CORVINA_FIXTURES "/database/every_kind.cvn"));
  ShowContent();
  TContentElement *content = Content();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(DuplicateLastRecord(*content));
  ASSERT_GE(content->Records().size(), 5u);
  TElement_Record *first = content->Records().at(0);
  content->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_TRUE(content->IsFocused());
  TTextPosition start;
  ASSERT_TRUE(content->Textor().PositionOf(0, 0, start));
  content->Interactive()->SetCaret(start);
  const int height = content->Height();
  const struct {
    const char *What;
    std::function<void()> Change;
  } changes[] = {
      {"Enter", [&] { PressKey(sheet, Qt::Key_Return, QChar(u'\r')); }},
      {"Enter again", [&] { PressKey(sheet, Qt::Key_Return, QChar(u'\r')); }},
      {"Backspace", [&] { PressKey(sheet, Qt::Key_Backspace); }},
      {"the first record folded", [&] { first->SetExpanded(!first->IsExpanded()); }},
      {"the first record unfolded", [&] { first->SetExpanded(!first->IsExpanded()); }},
  };
  for (const auto &change : changes) {
    const QImage before = sheet.PaintToImage(area, 0);
    repaints.clear();
    change.Change();
    ASSERT_EQ(content->Height(), height) << "the content keeps the view's height";
    QRect told;
    for (const QRect &r : repaints) told |= r.isNull() ? area : r;
    QImage partial = before;
    {
      QPainter painter(&partial);
      sheet.Paint(painter, told & area, 0);
    }
    EXPECT_EQ(partial, sheet.PaintToImage(area, 0)) << change.What;
  }
}

INSTANTIATE_TEST_SUITE_P(TextSizes, DatabaseLook, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace corvina
