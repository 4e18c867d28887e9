// SPDX-License-Identifier: MIT
// Records stored and loaded: round trips, values kept across structure changes, defaults.
#include <QRegularExpression>

#include "record_fixture.h"

namespace corvina {

namespace {

// A structure with every field kind, a line, a break, two columns and two zones (one inside
// the other).
QString EveryKind() {
  return TextDef("t", QStringLiteral("<Caption Value=\"Title\"/>")) + Def("NumberField", "n") +
         Def("BooleanField", "b", QStringLiteral("<Caption Value=\"Done\"/>")) +
         Def("DateTimeField", "d") + kBreakDef + Def("FileNameField", "f") + Def("PathField", "p") +
         kLineDef + ColumnsDef(TextDef("c1"), Def("NumberField", "c2")) +
         ZoneDef("More", TextDef("z1") + ZoneDef("Inner", TextDef("z2"))) + Def("MemoField", "m") +
         Def("ImageField", "i");
}

// One record of EveryKind with a value in every field, as the knot writer writes it.
QString FullRecord() {
  return QStringLiteral(
      "<Record CollapsableZoneExpanded2=\"1\">"
      "<t Value=\"hello\"/><n Value=\"12.5\"/><b Value=\"1\"/>"
      "<d Value=\"2026.12.13 10:00:00\"/><f Value=\"/tmp/a.txt\"/><p Value=\"/tmp/\"/>"
      "<RecordColumn-1/><c1 Value=\"left\"/><RecordColumn-2/><c2 Value=\"7\"/>"
      "<z1 Value=\"in zone\"/><z2 Value=\"deep\"/>"
      "<m><Chars Value=\"memo line\"/></m>"
      "<i Type=\"png\" Value=\"89504E47\"/>"
      "</Record><Br/>");
}

// The document as the writer writes it: load, save, and use that as the fixture.
class RecordStoreTest : public RecordFixture {
 protected:
  QString RoundTrip(const QString &Text) {
    LoadDocument(Text);
    return SavedDocument();
  }
};

TEST_F(RecordStoreTest, EveryKindRoundTripsByteForByte) {
  const QString first = RoundTrip(Document(EveryKind(), FullRecord() + FullRecord()));
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Record()->FieldCount(), 12);
  // The writer's own text reads back to the same bytes.
  const QString second = RoundTrip(first);
  EXPECT_EQ(second, first);
  for (const char *value : {"hello", "12.5", "2026.12.13 10:00:00", "left", "in zone", "deep",
                            "memo line", "89504E47", "CollapsableZoneExpanded2"})
    EXPECT_TRUE(second.contains(QLatin1String(value))) << value;
  EXPECT_TRUE(LoadMessages().isEmpty()) << LoadMessages().join(u'\n').toStdString();
}

TEST_F(RecordStoreTest, FieldsComeInCanonicalOrderWithTheirKinds) {
  LoadDocument(Document(EveryKind(), FullRecord()));
  TElement_Record *r = Record();
  ASSERT_TRUE(r);
  struct TCase {
    const char *Name;
    const TElementClass &Class;
    const char *Value;
  };
  const TCase cases[] = {
      {"t", TRecordTextField::StaticClass(), "hello"},
      {"n", TRecordNumberField::StaticClass(), "12.5"},
      {"b", TRecordBooleanField::StaticClass(), "1"},
      {"d", TRecordDateTimeField::StaticClass(), "2026.12.13 10:00:00"},
      {"f", TRecordFileNameField::StaticClass(), "/tmp/a.txt"},
      {"p", TRecordPathField::StaticClass(), "/tmp/"},
      {"c1", TRecordTextField::StaticClass(), "left"},
      {"c2", TRecordNumberField::StaticClass(), "7"},
      {"z1", TRecordTextField::StaticClass(), "in zone"},
      {"z2", TRecordTextField::StaticClass(), "deep"},
      {"m", TRecordMemoField::StaticClass(), "memo line"},
      {"i", TRecordImageField::StaticClass(), ""},
  };
  int index = 0;
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_LT(index, r->FieldCount());
    EXPECT_EQ(r->FieldName(index), QLatin1String(c.Name));
    EXPECT_EQ(&r->Field(index)->ClassType(), &c.Class);
    EXPECT_EQ(r->FieldValueText(index), QLatin1String(c.Value));
    EXPECT_EQ(r->FieldIndexOf(QLatin1String(c.Name)), index);
    ++index;
  }
  // The columns hold their fields; the fields are parts of the record.
  EXPECT_EQ(r->Field(6)->ParentElement(), r);
  EXPECT_TRUE(dynamic_cast<TRecordColumnElement *>(r->Field(6)->VisualParent()));
  EXPECT_EQ(r->ZoneButtons().size(), 2u);
  EXPECT_TRUE(r->ZoneButtons()[0]->Expanded());
  EXPECT_FALSE(r->ZoneButtons()[1]->Expanded());
  EXPECT_EQ(r->DefinitionOf(r->Field(0)), root->Meta()->FindField(QStringLiteral("t")));
}

TEST_F(RecordStoreTest, ValuesSurviveStructureChangesByName) {
  LoadDocument(Document(EveryKind(), FullRecord()));
  struct TCase {
    const char *What;
    QString Items;
  };
  const TCase cases[] = {
      {"a field added in front", TextDef("new") + EveryKind()},
      {"a field removed",
       EveryKind().remove(TextDef("t", QStringLiteral("<Caption Value=\"Title\"/>")))},
      {"fields reordered", Def("MemoField", "m") + Def("NumberField", "n") + TextDef("z1") +
                               ZoneDef("Inner", TextDef("z2")) + TextDef("c1")},
      {"fields moved into a zone and a column",
       ZoneDef("Box", TextDef("c1") + Def("NumberField", "n")) +
           ColumnsDef(TextDef("z1"), Def("MemoField", "m")) + ZoneDef("Inner", TextDef("z2"))},
  };
  const std::map<QString, QString> values = {
      {"n", "12.5"}, {"c1", "left"}, {"z1", "in zone"}, {"z2", "deep"}, {"m", "memo line"}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    SetStructure(c.Items);
    TElement_Record *r = Record();
    for (const auto &[name, value] : values) {
      const int index = r->FieldIndexOf(name);
      if (index < 0) continue;
      EXPECT_EQ(r->FieldValueText(index), value) << name.toStdString();
    }
    // Nothing of an old field is left among the record's parts: its button, the fields,
    // zones and columns.
    int parts = 0;
    for (TElement *e = r->FirstElement(); e; e = e->NextElement()) ++parts;
    EXPECT_EQ(parts, 1 + r->FieldCount() + int(r->ZoneButtons().size()) + r->Plan()->ColumnCount());
    EXPECT_TRUE(LoadMessages().isEmpty()) << LoadMessages().join(u'\n').toStdString();
  }
  // Back to the first structure: t was removed in between and comes back empty.
  SetStructure(EveryKind());
  TElement_Record *r = Record();
  EXPECT_EQ(r->FieldValueText(r->FieldIndexOf(QStringLiteral("t"))), QString());
  EXPECT_EQ(r->FieldValueText(r->FieldIndexOf(QStringLiteral("c1"))), QStringLiteral("left"));
  // The saved document holds no knot twice.
  const QString saved = Stored(r);
  EXPECT_EQ(saved.count(QStringLiteral("<c1 ")), 1) << saved.toStdString();
}

TEST_F(RecordStoreTest, ZoneStatesSurviveAnEditOfTheStructure) {
  LoadDocument(Document(ZoneDef("A", TextDef("a")) + ZoneDef("B", TextDef("b")),
                        QStringLiteral("<Record CollapsableZoneExpanded3=\"1\"/><Br/>")));
  TElement_Record *r = Record();
  ASSERT_EQ(r->ZoneButtons().size(), 2u);
  EXPECT_FALSE(r->ZoneButtons()[0]->Expanded());
  EXPECT_TRUE(r->ZoneButtons()[1]->Expanded());
  // A new zone in front: the states stay with their zones, not with their places.
  TMetaElement *meta = root->Meta();
  ASSERT_TRUE(meta->InsertNewElement(FieldDefinitionsPalette().CollapsableZone));
  meta->Compile();
  ASSERT_EQ(r->ZoneButtons().size(), 3u);
  int expanded = 0;
  for (TExpandButton *b : r->ZoneButtons()) expanded += b->Expanded();
  EXPECT_EQ(expanded, 1);
  EXPECT_TRUE(r->ZoneButtons()[1]->Expanded());
  EXPECT_TRUE(Stored(r).contains(QStringLiteral("CollapsableZoneExpanded3=\"1\"")))
      << Stored(r).toStdString();
}

TEST_F(RecordStoreTest, RenamesCarryValuesOnlyBetweenFieldsOfTheSameClass) {
  LoadDocument(Document(TextDef("a") + Def("NumberField", "n"),
                        QStringLiteral("<Record><a Value=\"x\"/><n Value=\"5\"/></Record><Br/>")));
  // The structure change renames a to b and makes n a text field.
  root->Meta()->OnStructureChanged = [this] {
    RebuildRecords(root, {QStringLiteral("a")}, {QStringLiteral("b")});
  };
  SetStructure(TextDef("b") + TextDef("n"));
  TElement_Record *r = Record();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->FieldName(0), QStringLiteral("b"));
  EXPECT_EQ(r->FieldValueText(0), QStringLiteral("x"));
  EXPECT_EQ(r->FieldName(1), QStringLiteral("n"));
  EXPECT_EQ(r->FieldValueText(1), QString());
}

}  // namespace

}  // namespace corvina
