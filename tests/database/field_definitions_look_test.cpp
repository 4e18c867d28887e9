// SPDX-License-Identifier: MIT
// The look of field definitions in the structure text at each text size, painted to PNG.
#include "editor/elements/simple_elements.h"
#include "model/palette_table.h"
#include "structure_fixture.h"

namespace corvina {
namespace {

class FieldDefinitionLook : public StructureFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Gives the element's rectangle in sheet coordinates: its own origin mapped by ToSheet, with its
  // width and height. The geometry checks below compare edges of these boxes.
  static QRect Box(TVisualElement *E) {
    return QRect(E->ToSheet(QPoint(0, 0)), QSize(E->Width(), E->Height()));
  }
};

TEST_P(FieldDefinitionLook, EveryKindOnTheSheet) {
  // The font size is set from the test parameter before anything is loaded, so the whole layout is
  // made at that size.
  settings.FontSize().SetValue(GetParam());
  // Expanded ones store "Expanded"; the others start collapsed.
  const QString expanded = QStringLiteral(" Expanded=\"1\"");
  // Builds one stored definition followed by a line break. For example, def("NumberField",
  // "Pages", true) gives <NumberField Expanded="1"><Name Value="Pages"/><Caption Value="Pages
  // caption"/><Hint Value="Tip of Pages"/></NumberField><Br/>.
  auto def = [&](const char *Kind, const char *Name, bool Open, const QString &Extra = {}) {
    return QStringLiteral(
               "<%1%2><Name Value=\"%3\"/><Caption Value=\"%3 caption\"/>"
               "<Hint Value=\"Tip of %3\"/>%4</%1><Br/>")
        .arg(QLatin1String(Kind), Open ? expanded : QString(), QLatin1String(Name), Extra);
  };
  // Nine field definitions, a break, a line, two columns holding three definitions and a zone
  // holding one. That makes 13 top-level elements, so the columns land at index 11 and the zone at
  // index 12.
  const QString items =
      def("TextField", "Title", true,
          QStringLiteral("<PredefinedValues Value=\"One&#13;&#10;Two\"/><DefaultValue "
                         "Value=\"One\"/>")) +
      def("TextField", "Closed", false) + def("BooleanField", "Read", true) +
      def("NumberField", "Pages", true) +
      def("DateTimeField", "Bought", true, QStringLiteral("<Mask Value=\"dd.mm.yyyy\"/>")) +
      def("MemoField", "Notes", false) + def("ImageField", "Cover", false) +
      def("FileNameField", "Scan", false) + def("PathField", "Folder", false) +
      QStringLiteral("<Break/><Br/><Line/><Br/>") + QStringLiteral("<TwoColumns><First>") +
      def("ImageField", "Photo", false) + QStringLiteral("</First><Second>") +
      def("TextField", "Author", false) + def("TextField", "Year", false) +
      QStringLiteral("</Second></TwoColumns><Br/>") +
      QStringLiteral("<CollapsableZone><Caption Value=\"More\"/><Content>") +
      def("TextField", "Publisher", false) + QStringLiteral("</Content></CollapsableZone><Br/>");
  Load(QStringLiteral("<Meta>") + items + QStringLiteral("</Meta>"));
  // Only top-level elements are counted; the definitions inside the columns and the zone are not.
  ASSERT_EQ(Elements().size(), 13u);
  const QImage image = PaintAll();
  SavePng(image, QStringLiteral("field_definitions_size%1.png").arg(GetParam()));

  const std::vector<TVisualElement *> all = Elements();
  // The static casts rely on the load order: all[0] is the expanded "Title" and all[1] is the
  // collapsed "Closed".
  auto *open = static_cast<TCustomFieldElement *>(all[0]);
  auto *closed = static_cast<TCustomFieldElement *>(all[1]);
  EXPECT_TRUE(open->IsExpanded());
  EXPECT_FALSE(closed->IsExpanded());
  // An expanded definition shows its further rows below the first.
  EXPECT_GT(open->Height(), closed->Height() * 2);
  // Its default value part lies wholly below the caption's row.
  EXPECT_GT(Box(static_cast<TElement_TextField *>(open)->DefaultValuePart()).top(),
            Box(open->CaptionPart()).bottom());
  // Collapsing hides the further rows' parts, so NeedValue is visible only on the expanded
  // definition.
  EXPECT_FALSE(closed->NeedValuePart()->IsVisible());
  EXPECT_TRUE(open->NeedValuePart()->IsVisible());
  // The caption, then the hint, on the first row.
  EXPECT_GT(Box(open->HintPart()).left(), Box(open->CaptionPart()).right());
  // From left to right on the first row: name, caption, hint.
  EXPECT_GT(Box(open->CaptionPart()).left(), Box(open->NameField()).right());
  // Two columns side by side, both at the top of their row.
  auto *columns = dynamic_cast<TElement_TwoColumns *>(all[11]);
  ASSERT_NE(columns, nullptr);
  EXPECT_GT(Box(columns->Second()).left(), Box(columns->First()).right());
  EXPECT_EQ(Box(columns->Second()).top(), Box(columns->First()).top());
  // The zone's content on a row of its own, below the caption.
  auto *zone = dynamic_cast<TElement_CollapsableZone *>(all[12]);
  ASSERT_NE(zone, nullptr);
  EXPECT_GT(Box(zone->Content()).top(), Box(zone->CaptionPart()).bottom());
  // Something is drawn in each element's box.
  for (TVisualElement *e : all) {
    const QRect box = Box(e);
    ASSERT_FALSE(box.isEmpty()) << e->ClassType().ClassName().toStdString();
    // The reference colour is the pixel at the box's centre. The middle row is scanned from the
    // left edge until some pixel differs, so an element painted in one flat colour across that row
    // fails.
    const QRgb corner = image.pixel(box.left() + box.width() / 2, box.top() + box.height() / 2);
    bool differs = false;
    for (int x = box.left(); x < box.right() && !differs; ++x)
      differs = image.pixel(x, box.top() + box.height() / 2) != corner;
    EXPECT_TRUE(differs) << e->ClassType().ClassName().toStdString();
  }
}

// Each test of the suite runs once per font size value 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(FontSizes, FieldDefinitionLook, ::testing::Values(0, 1, 2));

// The items of an element's title: parts by their keys, labels in quotes, "<" for the
// expand button, "img" and the offset of a small image of the field strip, "|" after an
// item that ends its row (the last row ends at the last item), "^" for top alignment.
QString TitleItems(TCustomTitledElement *E) {
  // Builds one token per title item, in the order the title holds them, joined by single spaces.
  QStringList out;
  for (const TTitleItem &item : E->Title()->Items()) {
    QString text;
    switch (item.Kind) {
      case tikLabel:
        text = u'"' + item.Text + u'"';
        break;
      case tikExpandButton:
        text = QStringLiteral("<");
        break;
      case tikSmallImage:
        // Small images are given as offsets from FieldSmallImage(0). For example, "img7" in a
        // field's first row is FieldSmallImage(7), and "img5" is the zone's image.
        text = QStringLiteral("img%1").arg(item.Value - FieldSmallImage(0));
        break;
      case tikContainer:
      case tikElement:
        // Element and container items are named by their stored key. A container is bracketed, as
        // in "[PredefinedValues]", and a top-aligned item gets "^", as in "First^".
        item.Element->GetKnotName(nullptr, text);
        if (item.Kind == tikContainer) text = u'[' + text + u']';
        if (item.Alignment == taTop) text += QStringLiteral("^");
        break;
      // Any other item kind shows as "?", so an unexpected kind surfaces as a mismatch in the
      // expected string.
      default:
        text = QStringLiteral("?");
    }
    // An item that ends its row gets " |" appended.
    out << text + (item.EndsRow ? QStringLiteral(" |") : QString());
  }
  return out.join(u' ');
}
// Gives a std::string so that a failed EXPECT_EQ prints both titles as readable text.
std::string Items(TCustomTitledElement *E) { return TitleItems(E).toStdString(); }

TEST_F(FieldDefinitionLook, TitleItemsOfEachKindCollapsedAndExpanded) {
  const TFieldDefinitionsPalette &p = FieldDefinitionsPalette();
  // The collapsed title of every field kind is one row: expand button, name, caption label and
  // part, small image 7, then hint.
  const QString head = QStringLiteral("< Name \"caption\" Caption img7 Hint");
  struct TCase {
    TElementPaletteItem *Item;
    // The suffix starts with " |" because, once expanded, the hint ends the first row.
    QString Expanded;  // after the first row
  };
  const TCase cases[] = {
      {p.Text,
       " | NeedValue | UseInSearch | \"predefined values\" | [PredefinedValues] | "
       "\"default value\" DefaultValue"},
      {p.Number,
       " | NeedValue | UseInSearch | \"predefined values\" | [PredefinedValues] | "
       "\"default value\" DefaultValue"},
      {p.Boolean, " | \"default value\" DefaultValue"},
      {p.Memo, " | NeedValue | UseInSearch"},
      {p.Image, " | NeedValue"},
      {p.FileName, " | NeedValue"},
      {p.Path, " | NeedValue"},
      {p.DateTime, " | NeedValue | UseInSearch | \"mask\" Mask | InitByNow"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Item->ElementClass()->ClassName().toStdString());
    auto *d = Insert<TCustomFieldElement>(c.Item);
    ASSERT_NE(d, nullptr);
    // The test lays the definition out after each change and before reading its title, so the
    // items match the current expanded state.
    d->LayOut();
    EXPECT_EQ(Items(d), head.toStdString());
    d->SetExpanded(true);
    d->LayOut();
    QString expected = head + c.Expanded;
    EXPECT_EQ(Items(d), (expected).toStdString());
  }
  auto *columns = Insert<TElement_TwoColumns>(p.TwoColumns);
  columns->LayOut();
  // The columns have no expand button. Both parts are plain top-aligned elements on one row, with
  // no row end marked.
  EXPECT_EQ(Items(columns), (QStringLiteral("First^ Second^")).toStdString());
  auto *zone = Insert<TElement_CollapsableZone>(p.CollapsableZone);
  zone->LayOut();
  // A new zone starts expanded; its content is a container on a row of its own, marked as ending
  // that row.
  EXPECT_EQ(Items(zone),
            (QStringLiteral("< img5 \"caption\" Caption | [Content] |")).toStdString());
  // Once collapsed, only the first row is left: the content item is dropped.
  zone->SetExpanded(false);
  zone->LayOut();
  EXPECT_EQ(Items(zone), (QStringLiteral("< img5 \"caption\" Caption")).toStdString());
}

TEST_F(FieldDefinitionLook, LabelsAndBoxesSpeakTheInterfaceLanguage) {
  // The scope switches the interface language for this test only. The title labels and the check
  // box captions are then expected in German.
  test::TLanguageScope german(1031);
  auto *d = Insert<TElement_DateTimeField>(FieldDefinitionsPalette().DateTime);
  ASSERT_NE(d, nullptr);
  d->SetExpanded(true);
  d->LayOut();
  const QString items = TitleItems(d);
  EXPECT_TRUE(items.contains(QStringLiteral("\"Beschriftung\""))) << items.toStdString();
  EXPECT_TRUE(items.contains(QStringLiteral("\"Maske\""))) << items.toStdString();
  EXPECT_EQ(d->InitByNowPart()->Caption(), QStringLiteral("mit jetzt vorbelegen"));
  EXPECT_EQ(d->NeedValuePart()->Caption(), QStringLiteral("Wert erforderlich"));
}

}  // namespace
}  // namespace corvina
