// SPDX-License-Identifier: MIT
// Tests of the field definitions: parts, stored forms, defaults, display names, checks, palette.
#include <QDir>

#include "editor/elements/simple_elements.h"
#include "editor/elements/simple_text_elements.h"
#include "editor/elements/titled_text_elements.h"
#include "foundation/localization.h"
#include "model/classes.h"
#include "model/scheme_images.h"
#include "structure_fixture.h"
#include "test_files.h"

namespace corvina {
namespace {

// Adds a palette reference and lookups of an element's direct parts by key to the structure
// fixture.
class FieldDefinitionTest : public StructureFixture {
 protected:
  const TFieldDefinitionsPalette &palette = FieldDefinitionsPalette();

  // The key of every part of Element, in order.
  static QStringList PartKeys(TElement *Element) {
    QStringList keys;
    // Walks only the direct children, skipping those that are not parts, so elements nested inside
    // a part never appear.
    for (TElement *e = Element->FirstElement(); e; e = e->NextElement()) {
      if (!e->IsPart()) continue;
      QString key;
      e->GetKnotName(nullptr, key);
      keys << key;
    }
    return keys;
  }
  // Returns the first direct child whose key equals Key, or null if none does. A child that is not
  // a part keeps an empty key, so an empty Key matches the first such child.
  static TElement *Part(TElement *Element, const QString &Key) {
    for (TElement *e = Element->FirstElement(); e; e = e->NextElement()) {
      QString key;
      if (e->IsPart()) e->GetKnotName(nullptr, key);
      if (key == Key) return e;
    }
    return nullptr;
  }
};

// Loads a localized string by its id from the current interface language.
QString Str(int Id) { return Localization().LoadString(Id); }

TEST_F(FieldDefinitionTest, EachKindHasItsPartsHintsAndKind) {
  // Every field kind's parts begin with these keys, in this order; the case's own keys follow
  // them.
  const QStringList common = {"Expanded", "Name", "Description", "Caption", "Hint"};
  struct TCase {
    TElementPaletteItem *Item;
    QStringList Keys;  // after the common ones
    int SearchKind;
    TRecordFieldKind Kind;
    // The offset into FieldKindImage that the kind's name field shows.
    int ImageOffset;
  };
  const TCase cases[] = {
      {palette.Text,
       {"NeedValue", "UseInSearch", "PredefinedValues", "DefaultValue"},
       skValues,
       rfkText,
       0},
      {palette.Boolean, {"DefaultValue"}, skNone, rfkBoolean, 1},
      {palette.Number,
       {"NeedValue", "UseInSearch", "PredefinedValues", "DefaultValue"},
       skValues,
       rfkNumber,
       2},
      {palette.Memo, {"NeedValue", "UseInSearch"}, skFreeText, rfkMemo, 3},
      {palette.Image, {"NeedValue"}, skNone, rfkImage, 4},
      {palette.FileName, {"NeedValue"}, skNone, rfkFileName, 5},
      {palette.Path, {"NeedValue"}, skNone, rfkPath, 6},
      {palette.DateTime,
       {"NeedValue", "UseInSearch", "Mask", "InitByNow"},
       skValues,
       rfkDateTime,
       7},
  };
  // The expected hint id for each part key. PredefinedValues maps to 0, and so does any key not
  // listed, because value() returns 0; the test then expects an empty hint.
  const QHash<QString, int> hints = {
      {"Caption", 6801},      {"Hint", 6802}, {"NeedValue", 6804}, {"UseInSearch", 6805},
      {"DefaultValue", 6803}, {"Mask", 6819}, {"InitByNow", 6820}, {"PredefinedValues", 0}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Item->ElementClass()->ClassName().toStdString());
    auto *d = Insert<TCustomFieldElement>(c.Item);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(PartKeys(d), common + c.Keys);
    // Checks the kind's own parts plus caption and hint; Name, Expanded and Description are not
    // checked here.
    for (const QString &key : c.Keys + QStringList{"Caption", "Hint"}) {
      QString hint;
      d->GetPartHint(Part(d, key), hint);
      const int id = hints.value(key);
      EXPECT_EQ(hint, id ? Str(id) : QString()) << key.toStdString();
    }
    EXPECT_EQ(d->GetSearchKind(), c.SearchKind);
    EXPECT_EQ(d->RecordFieldKind(), c.Kind);
    EXPECT_EQ(RecordFieldKindOf(c.Item->ElementClass()), c.Kind);
    EXPECT_EQ(d->NameField()->FieldImageIndex(), FieldKindImage(c.ImageOffset));
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->FrameElement(), int(steElementTechnical));
    EXPECT_EQ(d->VisibilityMode(), 0);
    EXPECT_EQ(d->NameField()->InputFlags(), 0x487u);
    // The caption is one line; the hint takes line feeds.
    EXPECT_EQ(d->CaptionPart()->InputFlags(), 0x4Fu);
    EXPECT_EQ(d->HintPart()->InputFlags(), 0x6Fu);
  }
  // The layout kinds describe no record field.
  for (TElementPaletteItem *layout :
       {palette.Break, palette.Line, palette.TwoColumns, palette.CollapsableZone})
    EXPECT_EQ(RecordFieldKindOf(layout->ElementClass()), rfkNone);
}

TEST_F(FieldDefinitionTest, LayoutKindsHaveTheirParts) {
  auto *columns = Insert<TElement_TwoColumns>(palette.TwoColumns);
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ(PartKeys(columns), QStringList({"First", "Second"}));
  // Unlike the field kinds, the columns have no expand button.
  EXPECT_FALSE(columns->HasExpandButton());
  EXPECT_EQ(columns->FrameElement(), int(steElementTechnical));
  auto *zone = Insert<TElement_CollapsableZone>(palette.CollapsableZone);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(PartKeys(zone), QStringList({"Expanded", "Caption", "Content"}));
  // A new zone starts expanded, while every new field definition starts collapsed.
  EXPECT_TRUE(zone->IsExpanded());
  EXPECT_EQ(zone->FrameElement(), int(steElementTechnical));
  QString hint;
  zone->GetPartHint(zone->CaptionPart(), hint);
  EXPECT_EQ(hint, Str(6833));
  // The columns and the zone's content accept exactly the definitions.
  TElementClassList group;
  // The expected list is the class group of the field definitions, as registered.
  ClassesGroups().AddGroupTo(group, FieldDefinitionsGroup());
  for (TElement *text :
       {static_cast<TElement *>(columns->First()), static_cast<TElement *>(columns->Second()),
        static_cast<TElement *>(zone->Content())}) {
    TElementClassList kinds;
    // Each of the three texts must accept exactly that group as children, no more and no fewer.
    text->CollectChildKinds(kinds);
    EXPECT_EQ(kinds, group);
  }
  auto *brk = Insert<TElement_Break>(palette.Break);
  auto *line = Insert<TElement_Line>(palette.Line);
  ASSERT_TRUE(brk && line);
  // A break and a line take the first two small field images.
  EXPECT_EQ(brk->ImageIndex(), FieldSmallImage(0));
  EXPECT_EQ(line->ImageIndex(), FieldSmallImage(1));
}

TEST_F(FieldDefinitionTest, NewDefinitionsTakeTheirDefaults) {
  QStringList names;
  // Names are numbered per kind from 1: three text fields give TextField1 to TextField3, and the
  // first date field is still DateTimeField1.
  for (int i = 0; i < 3; ++i) names << Insert<TCustomFieldElement>(palette.Text)->NameText();
  EXPECT_EQ(names, QStringList({"TextField1", "TextField2", "TextField3"}));
  auto *date = Insert<TElement_DateTimeField>(palette.DateTime);
  EXPECT_EQ(date->NameText(), QStringLiteral("DateTimeField1"));
  EXPECT_EQ(date->MaskText(), QStringLiteral("yyyy.mm.dd hh:nn:ss"));
  EXPECT_TRUE(date->InitByNow());
  EXPECT_TRUE(date->UseInSearchPart()->Checked());
  EXPECT_FALSE(date->NeedValue());
  auto *flag = Insert<TElement_BooleanField>(palette.Boolean);
  // A boolean has no NeedValue or UseInSearch part, so both accessors give null.
  EXPECT_EQ(flag->NeedValuePart(), nullptr);
  EXPECT_EQ(flag->UseInSearchPart(), nullptr);
  EXPECT_FALSE(flag->DefaultValue());
  // Nothing at its default is stored; a boolean's default value only when checked.
  const QString stored = Saved();
  // Neither the text default nor InitByNow, both at their defaults, appears in the saved form.
  EXPECT_FALSE(stored.contains(QStringLiteral("DefaultValue"))) << stored.toStdString();
  EXPECT_FALSE(stored.contains(QStringLiteral("InitByNow"))) << stored.toStdString();
  // Once checked, the boolean's default is stored with the value "1".
  flag->DefaultValuePart()->SetChecked(true);
  EXPECT_TRUE(Saved().contains(QStringLiteral("<DefaultValue Value=\"1\"/>")))
      << Saved().toStdString();
}

// Each fixture is loaded and saved again, and the saved UTF-8 bytes must equal the file's bytes
// exactly. The load must also raise no messages.
TEST_F(FieldDefinitionTest, EachKindsStoredFormRoundTripsByteForByte) {
  const char *kinds[] = {"TextField",  "NumberField",   "BooleanField",  "MemoField",
                         "ImageField", "DateTimeField", "FileNameField", "PathField",
                         "Break",      "Line",          "TwoColumns",    "CollapsableZone"};
  for (const char *kind : kinds) {
    SCOPED_TRACE(kind);
    const QString path = QStringLiteral(CORVINA_FIXTURES "/field_definitions/%1.txt").arg(kind);
    const QByteArray stored = ReadAll(path);
    Load(QString::fromUtf8(stored));
    ASSERT_FALSE(Elements().empty());
    // The fixture file's name is the kind name of its first element.
    EXPECT_EQ(Elements().front()->ClassType().KindName(), QLatin1String(kind));
    EXPECT_EQ(Saved().toUtf8(), stored);
    // A structure with no message list counts as having none.
    EXPECT_EQ(structure.Messages() ? structure.Messages()->Count() : 0, 0);
  }
}

TEST_F(FieldDefinitionTest, StoredPartsAreReadBack) {
  Load(QString::fromUtf8(ReadAll(CORVINA_FIXTURES "/field_definitions/TextField.txt")));
  auto *text = dynamic_cast<TElement_TextField *>(Elements().at(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->NameText(), QStringLiteral("Title"));
  EXPECT_EQ(text->CaptionText(), QStringLiteral("Book title"));
  // The hint keeps its stored CR LF line break.
  EXPECT_EQ(text->HintText(), QStringLiteral("As printed\r\non the cover"));
  EXPECT_TRUE(text->NeedValue());
  // A new text field gives skValues, so this fixture stores UseInSearch switched off.
  EXPECT_EQ(text->GetSearchKind(), skNone);
  EXPECT_EQ(text->PredefinedValues(), QStringList({"One", "Two"}));
  EXPECT_EQ(text->DefaultValueText(), QStringLiteral("One"));
  EXPECT_TRUE(text->IsExpanded());

  Load(QString::fromUtf8(ReadAll(CORVINA_FIXTURES "/field_definitions/DateTimeField.txt")));
  auto *date = dynamic_cast<TElement_DateTimeField *>(Elements().at(0));
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->MaskText(), QStringLiteral("dd.mm.yyyy"));
  EXPECT_FALSE(date->InitByNow());

  Load(QString::fromUtf8(ReadAll(CORVINA_FIXTURES "/field_definitions/NumberField.txt")));
  auto *number = dynamic_cast<TElement_NumberField *>(Elements().at(0));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->DefaultValueText(), QStringLiteral("2.5"));
  EXPECT_EQ(number->PredefinedValues(), QStringList({"1", "2.5"}));

  Load(QString::fromUtf8(ReadAll(CORVINA_FIXTURES "/field_definitions/BooleanField.txt")));
  auto *flag = dynamic_cast<TElement_BooleanField *>(Elements().at(0));
  ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(flag->DefaultValue());

  Load(QString::fromUtf8(ReadAll(CORVINA_FIXTURES "/field_definitions/CollapsableZone.txt")));
  auto *zone = dynamic_cast<TElement_CollapsableZone *>(Elements().at(0));
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->CaptionText(), QStringLiteral("More"));
  EXPECT_FALSE(zone->IsExpanded());
  // The collapsed zone's content still holds its one stored definition.
  EXPECT_EQ(Elements(zone->ContentText()).size(), 1u);
}

TEST_F(FieldDefinitionTest, DisplayNamesJoinCaptionOrHintWithTheName) {
  struct TCase {
    const char *What;
    QString Name, Caption, Hint, Expected;
  };
  // Worked cases: a 60-character caption becomes 47 characters plus "...", which is 50, followed
  // by " (a)". A 50-character name stays whole, while a 51-character name is cut to 47 plus "..."
  // inside the brackets.
  const QString sixty = QString(60, u'c');
  const QString fifty = QString(50, u'n');
  const TCase cases[] = {
      {"long caption", "a", sixty, "", QString(47, u'c') + "... (a)"},
      {"hint without caption", "a", "", "x", "x (a)"},
      {"caption before hint", "a", "Cap", "x", "Cap (a)"},
      {"caption equal to the name", "Same", "Same", "", "Same"},
      {"neither", "a", "", "", "a"},
      {"fifty characters stay whole", fifty, "", "", fifty},
      {"long name", QString(51, u'n'), "c", "", "c (" + QString(47, u'n') + "...)"},
  };
  // One definition is reused; each case overwrites the name, caption and hint before reading the
  // display name.
  auto *d = Insert<TCustomFieldElement>(palette.Text);
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    d->NameField()->SetText(c.Name);
    d->CaptionPart()->SetText(c.Caption);
    d->HintPart()->SetText(c.Hint);
    EXPECT_EQ(d->DisplayName(), c.Expected);
  }
}

TEST_F(FieldDefinitionTest, SearchKindFollowsTheUseInSearchBoxExceptForMemos) {
  auto *text = Insert<TCustomFieldElement>(palette.Text);
  auto *memo = Insert<TCustomFieldElement>(palette.Memo);
  text->UseInSearchPart()->SetChecked(false);
  memo->UseInSearchPart()->SetChecked(false);
  EXPECT_EQ(text->GetSearchKind(), skNone);
  // A memo gives free-text search even with its box unchecked, while a text field drops to skNone.
  EXPECT_EQ(memo->GetSearchKind(), skFreeText);
  text->UseInSearchPart()->SetChecked(true);
  EXPECT_EQ(text->GetSearchKind(), skValues);
}

TEST_F(FieldDefinitionTest, RecordFieldKindsAreCompatibleInSevenPairs) {
  const TRecordFieldKind all[] = {rfkText,  rfkBoolean,  rfkNumber, rfkMemo,
                                  rfkImage, rfkFileName, rfkPath,   rfkDateTime};
  // Seven unordered pairs. Compatibility is expected in both orders and for every kind with
  // itself.
  const std::vector<std::pair<TRecordFieldKind, TRecordFieldKind>> pairs = {
      {rfkText, rfkNumber},     {rfkText, rfkDateTime}, {rfkText, rfkFileName}, {rfkText, rfkPath},
      {rfkNumber, rfkFileName}, {rfkNumber, rfkPath},   {rfkFileName, rfkPath}};
  for (TRecordFieldKind a : all)
    for (TRecordFieldKind b : all) {
      const bool expected =
          a == b || std::find(pairs.begin(), pairs.end(), std::make_pair(a, b)) != pairs.end() ||
          std::find(pairs.begin(), pairs.end(), std::make_pair(b, a)) != pairs.end();
      EXPECT_EQ(AreRecordFieldKindsCompatible(a, b), expected) << int(a) << " " << int(b);
    }
  // rfkNone is compatible with nothing, not even itself.
  EXPECT_FALSE(AreRecordFieldKindsCompatible(rfkNone, rfkNone));
}

TEST_F(FieldDefinitionTest, NameChecksGiveTheirMessages) {
  const QString dup = QStringLiteral(
      "An element with the name \"%1\" already exists, you need to give elements different names");
  const QString reserved =
      QStringLiteral("Name \"%1\" is reserved, you need to choose another name");
  const QString key = QStringLiteral(
      "Name \"%1\" is reserved: the element stores data of its own under this key, you need to "
      "choose another name");
  struct TCase {
    const char *What;
    QStringList Names;
    QList<QStringList> Messages;
  };
  // Duplicates are found regardless of letter case, and both names are flagged. Among the record's
  // own keys, "CollapsableZoneExpanded" followed by a number is reported, while the bare word is
  // not.
  const TCase cases[] = {
      {"unique", {"a", "b"}, {{}, {}}},
      {"letter case", {"Name", "nAME"}, {{dup.arg("Name")}, {dup.arg("nAME")}}},
      {"reserved", {"description"}, {{reserved.arg("description")}}},
      {"record's own keys",
       {"Expanded", "ID", "CollapsableZoneExpanded12"},
       {{key.arg("Expanded")}, {key.arg("ID")}, {key.arg("CollapsableZoneExpanded12")}}},
      {"not a record key", {"CollapsableZoneExpanded", "RecordColumn"}, {{}, {}}},
      {"empty names never conflict", {"", ""}, {{}, {}}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    QString items;
    // Each name becomes one text field definition followed by a line break.
    for (const QString &n : c.Names)
      items += QStringLiteral("<TextField><Name Value=\"%1\"/></TextField><Br/>").arg(n);
    Load(QStringLiteral("<Meta>") + items + QStringLiteral("</Meta>"));
    const std::vector<TVisualElement *> all = Elements();
    ASSERT_EQ(all.size(), size_t(c.Names.size()));
    for (size_t i = 0; i < all.size(); ++i) {
      auto *d = static_cast<TCustomFieldElement *>(all[i]);
      // Each definition's name part holds exactly the messages listed for it, in order.
      EXPECT_EQ(Messages(d->NameField()), c.Messages[int(i)]) << i;
      // The name is kept as stored, and saved again as it stands.
      EXPECT_EQ(d->NameText(), c.Names[int(i)]);
    }
    // The round trip is skipped, because an empty name leaves no Name element in the saved form.
    if (c.Names.contains(QString())) continue;  // an empty name is not stored
    TKnot expected;
    // The expected text goes through a knot, so its formatting matches what Saved produces.
    expected.LoadFromText(QStringLiteral("<Meta>") + items + QStringLiteral("</Meta>"));
    EXPECT_EQ(Saved(), expected.SaveToText()) << "round trip";
  }
}

TEST_F(FieldDefinitionTest, RequiredPartsReportAMissingValue) {
  // The message has a non-breaking space between "must" and "be".
  const QString missing = QStringLiteral("The value must\u00A0be set");
  auto *date = Insert<TElement_DateTimeField>(palette.DateTime);
  EXPECT_EQ(Messages(date->MaskPart()), QStringList());
  date->MaskPart()->SetText(QString());
  // Emptying the mask raises the message only once Check runs.
  date->MaskPart()->Check();
  EXPECT_EQ(Messages(date->MaskPart()), QStringList({missing}));
  auto *columns = Insert<TElement_TwoColumns>(palette.TwoColumns);
  auto *zone = Insert<TElement_CollapsableZone>(palette.CollapsableZone);
  // Empty columns and an empty zone content report the same missing value.
  for (TElement *text :
       {static_cast<TElement *>(columns->First()), static_cast<TElement *>(columns->Second()),
        static_cast<TElement *>(zone->Content())}) {
    text->Check();
    EXPECT_EQ(Messages(text), QStringList({missing}));
  }
  // A definition in a column mends it.
  Load(QStringLiteral("<Meta><TwoColumns><First><Break/></First></TwoColumns><Br/></Meta>"));
  // A break placed in the first column is enough to satisfy it; the empty second column still
  // reports.
  auto *loaded = dynamic_cast<TElement_TwoColumns *>(Elements().at(0));
  ASSERT_NE(loaded, nullptr);
  loaded->First()->Check();
  loaded->Second()->Check();
  EXPECT_EQ(Messages(loaded->First()), QStringList());
  EXPECT_EQ(Messages(loaded->Second()), QStringList({missing}));
}

TEST_F(FieldDefinitionTest, PaletteItemsAndTheClassGroup) {
  ASSERT_NE(palette.InsertField, nullptr);
  EXPECT_EQ(palette.InsertField->Parent(), &Palette());
  // The "insert field" group sits directly under the palette root with a fixed order and caption.
  EXPECT_EQ(palette.InsertField->Order(), 1100);
  EXPECT_EQ(palette.InsertField->CaptionId(), 6800);
  TPaletteGroup *insert = FrameworkPalette().Insert;
  struct TCase {
    TElementPaletteItem *Item;
    TNode *Group;
    const TElementClass *Class;
    uint16_t Flags;
    int Image;
    int Hint, Caption, Order;
  };
  // Shorthands for the field images; large ones are used by the first five kinds.
  auto large = [](int i) { return FieldLargeImage(i); };
  auto small = [](int i) { return FieldSmallImage(i); };
  const TCase cases[] = {
      {palette.Text, palette.InsertField, &TElement_TextField::StaticClass(), 256, large(1), 6808,
       6807, 90},
      {palette.Number, palette.InsertField, &TElement_NumberField::StaticClass(), 256, large(3),
       6812, 6811, 80},
      {palette.Boolean, palette.InsertField, &TElement_BooleanField::StaticClass(), 256, large(2),
       6810, 6809, 70},
      {palette.Memo, palette.InsertField, &TElement_MemoField::StaticClass(), 256, large(6), 6816,
       6815, 60},
      {palette.Image, palette.InsertField, &TElement_ImageField::StaticClass(), 256, large(0), 6814,
       6813, 50},
      {palette.DateTime, palette.InsertField, &TElement_DateTimeField::StaticClass(), 0, small(4),
       6818, 6817, 40},
      {palette.FileName, palette.InsertField, &TElement_FileNameField::StaticClass(), 0, small(2),
       6822, 6821, 30},
      {palette.Path, palette.InsertField, &TElement_PathField::StaticClass(), 0, small(3), 6824,
       6823, 20},
      {palette.Break, insert, &TElement_Break::StaticClass(), 4096, small(0), 6826, 6825, 40},
      {palette.Line, insert, &TElement_Line::StaticClass(), 4096, small(1), 6828, 6827, 30},
      {palette.TwoColumns, insert, &TElement_TwoColumns::StaticClass(), 6144, small(6), 6830, 6829,
       20},
      {palette.CollapsableZone, insert, &TElement_CollapsableZone::StaticClass(), 4096, small(5),
       6832, 6831, 10},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Class->ClassName().toStdString());
    EXPECT_EQ(c.Item->Parent(), c.Group);
    EXPECT_EQ(c.Item->ElementClass(), c.Class);
    // Every item carries the 0x42 bits on top of the flags listed for its case.
    EXPECT_EQ(c.Item->Flags(), uint16_t(c.Flags | 0x42));
    // Cases whose flags hold pfLargeImage are checked against LargeImage, the others against
    // SmallImage.
    EXPECT_EQ((c.Flags & pfLargeImage) ? c.Item->LargeImage() : c.Item->SmallImage(), c.Image);
    EXPECT_EQ(c.Item->HintId(), c.Hint);
    EXPECT_EQ(c.Item->CaptionId(), c.Caption);
    EXPECT_EQ(c.Item->Order(), c.Order);
    // Looking up the class in the palette must give back this same item.
    EXPECT_EQ(Palette().FindElementItem(c.Class), c.Item);
  }
  // The hints of memos and lines go on to a second line.
  EXPECT_TRUE(
      palette.Memo->Hint().endsWith(QStringLiteral("\r\nOn a separate line in the record.")));
  QStringList group;
  for (const TElementClass *c : ClassesGroups().GetGroups(FieldDefinitionsGroup()))
    group << c->KindName();
  // The group lists the eight field kinds, then the four layout kinds, in this order.
  EXPECT_EQ(group, QStringList({"TextField", "NumberField", "BooleanField", "MemoField",
                                "ImageField", "DateTimeField", "FileNameField", "PathField",
                                "Break", "Line", "TwoColumns", "CollapsableZone"}));
  // The structure text accepts the definitions.
  TElementClassList kinds;
  // Only membership is checked: the structure text may accept further kinds besides the group.
  meta->CollectChildKinds(kinds);
  for (const TElementClass *c : ClassesGroups().GetGroups(FieldDefinitionsGroup()))
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), c), kinds.end());
}

TEST_F(FieldDefinitionTest, ActivatingADefinitionPutsTheCaretInItsCaption) {
  auto *d = Insert<TCustomFieldElement>(palette.Number);
  d->Activate();
  // Activating a number definition moves keyboard focus into its caption part.
  EXPECT_EQ(sheet.Focused(), d->CaptionPart());
}

class FieldDefinitionTyping : public FieldDefinitionTest {
 protected:
  // Sends a key with its modifiers through the sheet, as a user's key down; Type sends one
  // KeyPress per character.
  void Press(int Key, Qt::KeyboardModifiers Shift = Qt::NoModifier) {
    int key = Key;
    sheet.KeyDown(key, Shift);
  }
  void Type(const QString &Text) {
    for (QChar c : Text) sheet.KeyPress(c);
  }
  QStringList Fields() {
    // The structure is compiled before the field nodes are read, so the names reflect the latest
    // edits, and a definition whose name fails the checks is absent.
    meta->Compile();
    QStringList names;
    for (TMetaFieldNode *n : meta->Nodes().FieldNodes()) names << n->Field()->NameText();
    return names;
  }
};

TEST_F(FieldDefinitionTyping, TypingNameAndCaptionWithTheKeysAUserPresses) {
  auto *d = Insert<TCustomFieldElement>(palette.Text);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Fields(), QStringList({"TextField1"}));
  // The caret starts in the caption; Enter ends editing of the one-line text.
  d->Activate();
  ASSERT_EQ(sheet.Focused(), d->CaptionPart());
  // "Titel" with two backspaces leaves "Tit", and "le" then gives "Title".
  Type(QStringLiteral("Titel"));
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Backspace);
  Type(QStringLiteral("le"));
  Press(Qt::Key_Return);
  EXPECT_EQ(d->CaptionText(), QStringLiteral("Title"));
  // The name: all of it replaced, then a character it may not hold.
  d->NameField()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  // With the whole name selected, typing replaces "TextField1" outright.
  d->NameField()->SelectAll();
  Type(QStringLiteral("Book"));
  EXPECT_EQ(d->NameText(), QStringLiteral("Book"));
  EXPECT_EQ(Fields(), QStringList({"Book"}));
  // "-" makes "Book-", which compiles to no field; a backspace restores "Book".
  Type(QStringLiteral("-"));
  d->NameField()->Check();
  EXPECT_EQ(Fields(), QStringList());
  Press(Qt::Key_Backspace);
  d->NameField()->Check();
  EXPECT_EQ(Fields(), QStringList({"Book"}));
  // Delete at the start takes the first letter; a name may not begin with a digit.
  Press(Qt::Key_Home);
  // Home and Delete take "B" off, leaving "ook"; typing "1" gives "1ook", which the checks reject.
  Press(Qt::Key_Delete);
  Type(QStringLiteral("1"));
  d->NameField()->Check();
  EXPECT_EQ(d->NameText(), QStringLiteral("1ook"));
  EXPECT_EQ(Fields(), QStringList());
  EXPECT_FALSE(Messages(d->NameField()).isEmpty());
  // A name holds no tab.
  Press(Qt::Key_Tab);
  // Neither the Tab key nor a typed tab character changes the name.
  sheet.KeyPress(u'\t');
  EXPECT_EQ(d->NameText(), QStringLiteral("1ook"));
}

TEST_F(FieldDefinitionTyping, InsertedDefinitionsKeepTheirNamesThroughUndoAndRedo) {
  Insert<TCustomFieldElement>(palette.Text);
  auto *columns = Insert<TElement_TwoColumns>(palette.TwoColumns);
  ASSERT_NE(columns, nullptr);
  // The definition inside the column is numbered after the top-level one, so it becomes
  // TextField2.
  ASSERT_TRUE(columns->First()->InsertNewElement(palette.Text));
  auto *inner = dynamic_cast<TCustomFieldElement *>(Elements(columns->First()).at(0));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->NameText(), QStringLiteral("TextField2"));
  // Undo takes back only the insertion into the column; the top-level definition stays.
  structure.UndoRedo()->Undo();
  EXPECT_TRUE(Elements(columns->First()).empty());
  EXPECT_EQ(Fields(), QStringList({"TextField1"}));
  // Redo brings the inner definition back under the same name, and the compiled fields list both.
  structure.UndoRedo()->Redo();
  ASSERT_EQ(Elements(columns->First()).size(), 1u);
  inner = dynamic_cast<TCustomFieldElement *>(Elements(columns->First()).at(0));
  EXPECT_EQ(inner->NameText(), QStringLiteral("TextField2"));
  EXPECT_EQ(Fields(), QStringList({"TextField1", "TextField2"}));
  // The pending name is never written into a document.
  EXPECT_FALSE(Saved().contains(QStringLiteral("NamePending")));
}

}  // namespace
}  // namespace corvina
