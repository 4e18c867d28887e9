// SPDX-License-Identifier: MIT
// New records, defaults, the emptied default, duplicating and inserting records.
#include "editor/canvas/beep.h"
#include "record_fixture.h"

namespace corvina {

namespace {

const QString kTextDefault = QStringLiteral("<DefaultValue Value=\"dflt\"/>");
const QString kNumberDefault = QStringLiteral(" DefaultValue=\"42\"");
const QString kTicked = QStringLiteral("<DefaultValue Value=\"1\"/>");

// Text t and number n with defaults, box b ticked by default, box u without a default, date
// d filled with the time for new records, text plain without a default.
QString DefaultsStructure() {
  // The number field is written out by hand because its default is an attribute of the NumberField
  // tag itself, while Def only places extra content after the Name child.
  return TextDef("t", kTextDefault) +
         QStringLiteral("<NumberField DefaultValue=\"42\"><Name Value=\"n\"/></NumberField><Br/>") +
         Def("BooleanField", "b", kTicked) + Def("BooleanField", "u") +
         Def("DateTimeField", "d",
             QStringLiteral("<Mask Value=\"yyyy\"/><InitByNow Value=\"1\"/>")) +
         TextDef("plain");
}

// The helpers find a field by its name through FieldIndexOf, so the cases stay readable however
// the structure orders its fields.
class RecordDefaultsTest : public RecordFixture {
 protected:
  QString Value(TElement_Record *Record, const char *Name) {
    const int index = Record->FieldIndexOf(QLatin1String(Name));
    return index < 0 ? QStringLiteral("<none>") : Record->FieldValueText(index);
  }
  // SetText and SetBox cast without checking, so the name must exist in the record and the field
  // must be of that kind.
  void SetText(TElement_Record *Record, const char *Name, const QString &Text) {
    static_cast<TTextorElement *>(Record->Field(Record->FieldIndexOf(QLatin1String(Name))))
        ->SetText(Text);
  }
  void SetBox(TElement_Record *Record, const char *Name, bool Checked) {
    static_cast<TCheckBoxField *>(Record->Field(Record->FieldIndexOf(QLatin1String(Name))))
        ->SetChecked(Checked);
  }
};

// Loaded and rebuilt records take only the defaults, while a record the user inserts also gets the
// current time.
TEST_F(RecordDefaultsTest, NewRecordsTakeTheDefaultsAndTheTimeLoadedOnesOnlyTheDefaults) {
  LoadDocument(Document(DefaultsStructure(), QStringLiteral("<Record/><Br/>")));
  TElement_Record *loaded = Record();
  ASSERT_TRUE(loaded);
  // The date field's mask is "yyyy", so the time a new record takes shows as the four-digit
  // current year.
  const QString year = QString::number(QDate::currentDate().year());
  EXPECT_EQ(Value(loaded, "t"), QStringLiteral("dflt"));
  EXPECT_EQ(Value(loaded, "n"), QStringLiteral("42"));
  EXPECT_EQ(Value(loaded, "b"), QStringLiteral("1"));
  // The box without a default reads "0" just as an unticked box does.
  EXPECT_EQ(Value(loaded, "u"), QStringLiteral("0"));
  // Loaded records never take the time, nor do rebuilt ones.
  EXPECT_EQ(Value(loaded, "d"), QString());
  // Adding "extra" changes the structure, which rebuilds the loaded record from its stored values.
  SetStructure(DefaultsStructure() + TextDef("extra"));
  EXPECT_EQ(Value(Record(), "d"), QString());

  // A record the user inserts takes the time by the mask.
  TElement_Record *created = InsertNewRecord(*root);
  ASSERT_TRUE(created);
  EXPECT_EQ(Value(created, "d"), year);
  EXPECT_EQ(Value(created, "t"), QStringLiteral("dflt"));
  EXPECT_EQ(Value(created, "b"), QStringLiteral("1"));
  // The loaded record and the inserted one.
  EXPECT_EQ(Records().size(), 2u);
}

// Each change is checked twice: once in the record's stored form, and again in the value after a
// save, a reload and a rebuild.
TEST_F(RecordDefaultsTest, EmptiedDefaultsComeBackEmptyAndOtherValuesKeepTheirForm) {
  LoadDocument(Document(DefaultsStructure(), QStringLiteral("<Record/><Br/>")));
  TElement_Record *r = Record();
  ASSERT_TRUE(r);
  struct TCase {
    const char *What;
    std::function<void(TElement_Record *)> Change;
    const char *Field;
    QString Expected;    // the value after saving and loading
    QString StoredForm;  // what the record's knot holds for the field ("" none)
  };
  // A value that differs from the field's default is stored even when empty, or a reload would
  // bring the default back. A value equal to the default is stored as well. The two fields without
  // a default store nothing once emptied or unticked.
  const TCase cases[] = {
      {"text emptied", [&](TElement_Record *x) { SetText(x, "t", {}); }, "t", "",
       "<t Value=\"\"/>"},
      {"number emptied", [&](TElement_Record *x) { SetText(x, "n", {}); }, "n", "",
       "<n Value=\"\"/>"},
      {"box unticked against its default", [&](TElement_Record *x) { SetBox(x, "b", false); }, "b",
       "0", "<b Value=\"0\"/>"},
      {"text at its default", [&](TElement_Record *x) { SetText(x, "t", "dflt"); }, "t", "dflt",
       "<t Value=\"dflt\"/>"},
      {"text changed", [&](TElement_Record *x) { SetText(x, "t", "other"); }, "t", "other",
       "<t Value=\"other\"/>"},
      {"box ticked as by default", [&](TElement_Record *x) { SetBox(x, "b", true); }, "b", "1",
       "<b Value=\"1\"/>"},
      {"text without a default emptied", [&](TElement_Record *x) { SetText(x, "plain", {}); },
       "plain", "", ""},
      {"box without a default unticked", [&](TElement_Record *x) { SetBox(x, "u", false); }, "u",
       "0", ""},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    // Every case starts from a freshly loaded document, so no earlier case's change carries over.
    LoadDocument(Document(DefaultsStructure(), QStringLiteral("<Record/><Br/>")));
    c.Change(Record());
    const QString stored = Stored(Record());
    // The trailing space matches only a tag named exactly after the field. For "t", the search "<t
    // " does not hit a tag whose longer name merely starts with t.
    const QString field = QStringLiteral("<%1 ").arg(QLatin1String(c.Field));
    if (c.StoredForm.isEmpty())
      EXPECT_FALSE(stored.contains(field)) << stored.toStdString();
    else
      EXPECT_TRUE(stored.contains(c.StoredForm)) << stored.toStdString();
    // The saved text is reloaded, so the expected value must survive the round trip through the
    // file form.
    LoadDocument(SavedDocument());
    EXPECT_EQ(Value(Record(), c.Field), c.Expected);
    // A rebuild keeps the user's value too.
    SetStructure(DefaultsStructure() + TextDef("extra"));
    EXPECT_EQ(Value(Record(), c.Field), c.Expected);
  }
}

TEST_F(RecordDefaultsTest, FieldsTakeTheDefinitionsRulesCaptionsAndValues) {
  // The predefined values are separated by a carriage return and line feed, which the field splits
  // into the two entries "one" and "two".
  LoadDocument(Document(
      TextDef("req",
              QStringLiteral(
                  "<NeedValue Value=\"1\"/><PredefinedValues Value=\"one&#13;&#10;two\"/>")) +
          Def("BooleanField", "b", QStringLiteral("<Caption Value=\"Done\"/>")),
      QStringLiteral("<Record/><Br/>")));
  TElement_Record *r = Record();
  ASSERT_TRUE(r);
  auto *req = static_cast<TCustomRecordTextField *>(r->Field(0));
  EXPECT_TRUE(req->IsValueRequired());
  // Predefined values give the field a drop-down.
  EXPECT_TRUE(req->Options() & voDropDown);
  EXPECT_EQ(req->Predefined(), QStringList({"one", "two"}));
  // The record is empty, so a field that requires a value starts out invalid.
  EXPECT_FALSE(req->IsValid());
  auto *box = static_cast<TCheckBoxField *>(r->Field(1));
  EXPECT_EQ(box->Caption(), QStringLiteral("Done"));
}

TEST_F(RecordDefaultsTest, DuplicateCopiesTheLastRecordAfterItAsOneEdit) {
  LoadDocument(Document(ZoneDef("Z", TextDef("a")) + Def("BooleanField", "b"),
                        QStringLiteral("<Record><a Value=\"first\"/></Record><Br/>"
                                       "<Record CollapsableZoneExpanded2=\"1\"><a Value=\"x\"/>"
                                       "<b Value=\"1\"/></Record><Br/><Chars Value=\"tail\"/>")));
  ASSERT_EQ(Records().size(), 2u);
  // Duplicating must copy the last record, not the first.
  ASSERT_TRUE(DuplicateLastRecord(*root));
  const auto records = Records();
  ASSERT_EQ(records.size(), 3u);
  // The copy stores the same values and zone states but gets an ID of its own.
  EXPECT_EQ(Stored(records[2]), Stored(records[1]));
  EXPECT_NE(records[2]->ID(), records[1]->ID());
  EXPECT_TRUE(records[2]->ZoneButtons()[0]->Expanded());
  EXPECT_EQ(records[2]->FieldValueText(0), QStringLiteral("x"));
  // On a paragraph of its own, before the text that followed the record.
  EXPECT_EQ(InlinePortion(records[2])->Paragraph, InlinePortion(records[1])->Paragraph->Next);
  EXPECT_TRUE(SavedDocument().contains(QStringLiteral("tail")));
  // A single undo removes the copy and a single redo restores it, which shows the duplicate was
  // recorded as one edit.
  doc.UndoRedo()->Undo();
  EXPECT_EQ(Records().size(), 2u);
  doc.UndoRedo()->Redo();
  EXPECT_EQ(Records().size(), 3u);
}

TEST_F(RecordDefaultsTest, WithoutARecordOrAStructureNothingHappens) {
  int beeps = 0;
  // Each beep is counted, so the test can check that a failed duplicate beeps exactly once.
  SetBeepHandler([&] { ++beeps; });
  QStringList informed;
  OnInformation = [&](const QString &Text) { informed << Text; };
  LoadDocument(Document(QString(), QStringLiteral("<Chars Value=\"only text\"/>")));
  const QString before = SavedDocument();
  EXPECT_FALSE(DuplicateLastRecord(*root));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(InsertNewRecord(*root), nullptr);
  ASSERT_EQ(informed.size(), 1);
  EXPECT_TRUE(informed[0].startsWith(QStringLiteral("At first describe a structure")));
  // Neither failed call changed the document.
  EXPECT_EQ(SavedDocument(), before);
  // The handler captures the local counter by reference, so it is cleared before the counter goes
  // out of scope.
  SetBeepHandler(nullptr);
}

}  // namespace

}  // namespace corvina

namespace corvina {
namespace {

TEST_F(RecordDefaultsTest, UndoingTheRemovalOfARecordBringsBackItsValuesAndZoneStates) {
  LoadDocument(Document(ZoneDef("Z", TextDef("a")) + ColumnsDef(TextDef("c"), TextDef("d")),
                        QStringLiteral("<Record CollapsableZoneExpanded2=\"1\"><a Value=\"x\"/>"
                                       "<c Value=\"left\"/></Record><Br/>")));
  const QString before = SavedDocument();
  TPortion *portion = InlinePortion(Record());
  ASSERT_TRUE(portion);
  // The range runs from the start of the record's portion to the start of the next portion, so it
  // covers the record element alone.
  const TTextRange range{{portion->Paragraph, portion, 0}, {portion->Paragraph, portion->Next, 0}};
  // The structure source hears of records that come and go.
  EXPECT_EQ(root->Joined, 1);
  root->Edit(ekRange, &range, false, 0, fmUndo, nullptr);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(root->Left, 1);
  doc.UndoRedo()->Undo();
  ASSERT_EQ(Records().size(), 1u);
  // The load counted the first join, and bringing the record back by undo counts a second.
  EXPECT_EQ(root->Joined, 2);
  TElement_Record *r = Record();
  EXPECT_EQ(r->FieldValueText(0), QStringLiteral("x"));
  EXPECT_EQ(r->FieldValueText(1), QStringLiteral("left"));
  EXPECT_TRUE(r->ZoneButtons()[0]->Expanded());
  EXPECT_TRUE(Messages(r).isEmpty()) << Messages(r).join(u'\n').toStdString();
  EXPECT_EQ(SavedDocument(), before);
}

}  // namespace
}  // namespace corvina
