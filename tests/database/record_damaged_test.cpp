// SPDX-License-Identifier: MIT
// Damaged records: knots that name no field, values of the wrong kind, no structure at all.
#include "record_fixture.h"

namespace corvina {

namespace {

class RecordDamagedTest : public RecordFixture {
 protected:
  static QString Structure() {
    return TextDef("a") + Def("BooleanField", "b") + Def("NumberField", "n") +
           Def("ImageField", "i");
  }
};

TEST_F(RecordDamagedTest, DamagedRecordsLoadWithMessagesAndKeepWhatTheyHold) {
  struct TCase {
    const char *What;
    QString Record;
    QStringList LoadMessages;    // each expected among the load's messages
    QStringList RecordMessages;  // the record's own messages
    QStringList FieldMessages;   // the messages of the field named in Field
    const char *Field;
  };
  const TCase cases[] = {
      {"a knot that names no field",
       "<Record><a Value=\"x\"/><ghost Value=\"boo\"/></Record>",
       {},
       {"The structure has no field \"ghost\": its value is kept"},
       {},
       "a"},
      {"two knots that name no field, one with content",
       "<Record><gone><P Value=\"1\"/></gone><ghost Value=\"boo\"/></Record>",
       {},
       {"The structure has no field \"gone, ghost\": its value is kept"},
       {},
       "a"},
      {"a box whose value is no boolean",
       "<Record><b Value=\"maybe\"/></Record>",
       {"Attribute \"Record.b.Value\" was not read"},
       {},
       {},
       "b"},
      {"rich content in a one-line text",
       "<Record><a Value=\"x\"><Chars Value=\"rich\"/></a></Record>",
       {"Node \"Record.a.Chars\" was not read"},
       {},
       {},
       "a"},
      {"letters in a number",
       "<Record><n Value=\"abc\"/></Record>",
       {},
       {},
       {"Letters are not allowed", "Unable to convert value \"abc\" to a float"},
       "n"},
      {"an image value that is no hexadecimal",
       "<Record><i Type=\"png\" Value=\"zz\"/></Record>",
       {"Data read error in the element"},
       {},
       {},
       "i"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const QString text = Document(Structure(), c.Record + QStringLiteral("<Br/>"));
    LoadDocument(text);
    TElement_Record *r = Record();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->FieldCount(), 4);
    for (const QString &m : c.LoadMessages)
      EXPECT_TRUE(LoadMessages().contains(m)) << LoadMessages().join(u'\n').toStdString();
    EXPECT_EQ(Messages(r), c.RecordMessages);
    EXPECT_EQ(Messages(r->Field(r->FieldIndexOf(QLatin1String(c.Field)))), c.FieldMessages);
    // Everything the record held is written back, and reads back the same.
    const QString saved = SavedDocument();
    TKnot before, after;
    before.LoadFromText(text);
    after.LoadFromText(saved);
    EXPECT_EQ(after.FindKnot(u"Record")->SaveToText().size(),
              before.FindKnot(u"Record")->SaveToText().size())
        << saved.toStdString();
    LoadDocument(saved);
    EXPECT_EQ(SavedDocument(), saved);
    // A file's text, each record made as the writer reaches it, is the stored tree's.
    TKnot tree;
    doc.SaveToKnot(root, fmDocument, kDocumentSaveOptions, tree);
    EXPECT_EQ(doc.SaveToBytes(TTextEncoding::Utf8), tree.SaveToBytes(TTextEncoding::Utf8));
  }
}

// A box reads a value that is no boolean as unticked. Ticked by default, it would say so with
// a "0" of its own; while it stays unticked the stored value is written back instead, and a
// tick of the user's replaces it.
TEST_F(RecordDamagedTest, ABoxTickedByDefaultKeepsAValueThatIsNoBoolean) {
  LoadDocument(Document(Def("BooleanField", "t", QStringLiteral("<DefaultValue Value=\"1\"/>")),
                        QStringLiteral("<Record><t Value=\"maybe\"/></Record><Br/>")));
  auto *box = static_cast<TRecordBooleanField *>(Record()->Field(0));
  EXPECT_FALSE(box->Checked());
  const QString saved = SavedDocument();
  EXPECT_TRUE(saved.contains(QLatin1String("<t Value=\"maybe\"/>"))) << saved.toStdString();
  LoadDocument(saved);
  EXPECT_FALSE(static_cast<TRecordBooleanField *>(Record()->Field(0))->Checked());
  EXPECT_EQ(SavedDocument(), saved);
  box = static_cast<TRecordBooleanField *>(Record()->Field(0));
  box->SetChecked(true);
  EXPECT_TRUE(SavedDocument().contains(QLatin1String("<t Value=\"1\"/>")));
  box->SetChecked(false);
  EXPECT_TRUE(SavedDocument().contains(QLatin1String("<t Value=\"maybe\"/>")));
}

TEST_F(RecordDamagedTest, AFieldThatComesLaterTakesTheKeptValue) {
  LoadDocument(Document(
      TextDef("a"), QStringLiteral("<Record><a Value=\"x\"/><later Value=\"y\"/></Record><Br/>")));
  TElement_Record *r = Record();
  ASSERT_EQ(Messages(r).size(), 1);
  SetStructure(TextDef("a") + TextDef("later"));
  r = Record();
  EXPECT_EQ(r->FieldValueText(1), QStringLiteral("y"));
  EXPECT_TRUE(Messages(r).isEmpty());
  EXPECT_EQ(r->Kept().FirstSub(), nullptr);
}

TEST_F(RecordDamagedTest, WithoutAStructureRecordsKeepEverything) {
  // No "Meta": the structure never compiles, so the records are never built.
  const QString records = QStringLiteral(
      "<Record CollapsableZoneExpanded2=\"1\"><a Value=\"x\"/><RecordColumn-1/>"
      "<Description><Chars Value=\"note\"/></Description></Record><Br/>");
  TKnot knot;
  knot.LoadFromText(QStringLiteral("<Root>") + records + QStringLiteral("</Root>"));
  root->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  TElement_Record *r = Record();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->FieldCount(), 0);
  const QString saved = SavedDocument();
  for (const char *part :
       {"CollapsableZoneExpanded2=\"1\"", "<a Value=\"x\"/>", "<RecordColumn-1/>", "note"})
    EXPECT_TRUE(saved.contains(QLatin1String(part))) << part << saved.toStdString();
  // A structure that comes later builds the fields from what was kept.
  SetStructure(ZoneDef("Z", TextDef("a")));
  r = Record();
  EXPECT_EQ(r->FieldValueText(0), QStringLiteral("x"));
  EXPECT_TRUE(r->ZoneButtons()[0]->Expanded());
}

}  // namespace

}  // namespace corvina
