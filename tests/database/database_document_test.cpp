// SPDX-License-Identifier: MIT
// The database document: its kind, its two parts, storing, editing, damaged documents.
#include <set>

#include "database/field_definitions.h"
#include "database/record_element.h"
#include "database/record_fields.h"
#include "database_fixture.h"
#include "editor/elements/comment_elements.h"
#include "editor/elements/frame_elements.h"
#include "editor/textor/textor_element_portion.h"
#include "foundation/undo_redo.h"

namespace corvina {
namespace {

class DatabaseDocument : public DatabaseFixture {
 protected:
  void Press(int Key) {
    int key = Key;
    sheet.KeyDown(key, Qt::NoModifier);
  }
  void Type(const QString &Text) {
    for (QChar c : Text) sheet.KeyPress(c);
  }
  // The inline elements of a text, in text order.
  static std::vector<TVisualElement *> Inline(TTextorElement *Text) {
    std::vector<TVisualElement *> list;
    for (TParagraph *p = Text->Textor().FirstParagraph; p; p = p->Next)
      for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next)
        if (portion->Kind() == pkElement)
          list.push_back(static_cast<TElementPortion *>(portion)->Element());
    return list;
  }
  QStringList FieldNames() {
    QStringList names;
    for (TMetaFieldNode *n : Meta()->Nodes().FieldNodes()) names << n->Field()->NameText();
    return names;
  }
  static QString Doc(const QString &Inside) {
    return QStringLiteral("<Corvina FormatVersion=\"1.1\">") + Inside +
           QStringLiteral("</Corvina>");
  }
};

TEST_F(DatabaseDocument, TheKindAnswersAsRegistered) {
  const auto &all = Descriptors();
  ASSERT_NE(std::find(all.begin(), all.end(), &Kind()), all.end());
  EXPECT_EQ(Kind().Extension(), QStringLiteral("cvn"));
  EXPECT_EQ(Kind().Caption(), QStringLiteral("Table"));
  EXPECT_EQ(Kind().Description(), QString());
  EXPECT_EQ(Kind().RootKnotName(), QStringLiteral("Corvina"));
  EXPECT_EQ(Kind().RootClass(), &TCorvinaRoot::StaticClass());
  EXPECT_EQ(Kind().IconResource(), 10);
  EXPECT_EQ(Kind().Order(), 1);
  EXPECT_EQ(Kind().VerbCount(), 0);
  // The sheet shows the content; the root holds the structure first, then the content.
  EXPECT_EQ(Kind().MainElement(document.get()), Content());
  EXPECT_EQ(Root()->FirstElement(), Meta());
  EXPECT_EQ(Meta()->NextElement(), Content());
  EXPECT_EQ(Meta()->VisualParent(), Root());
  EXPECT_EQ(Content()->VisualParent(), Root());
  EXPECT_EQ(Content()->Root(), Root());
  // Registering again changes nothing.
  const size_t count = all.size();
  RegisterDatabaseUnits();
  EXPECT_EQ(Descriptors().size(), count);
}

TEST_F(DatabaseDocument, ANewDocumentStoresItsEmptyStructure) {
  EXPECT_TRUE(Meta()->Nodes().FieldNodes().empty());
  EXPECT_EQ(Content()->RecordCount(), 0);
  const QString saved = SavedText();
  EXPECT_EQ(saved, QStringLiteral("<Corvina FormatVersion=\"1.1\">\r\n\t<Meta/>\r\n</Corvina>\r\n"))
      << saved.toStdString();
  LoadText(saved);
  EXPECT_EQ(LogTexts(), QStringList());
  EXPECT_EQ(SavedText(), saved);
}

TEST_F(DatabaseDocument, AStoredDocumentRoundTripsByteForByte) {
  // Loaded and saved in one folder, so that the paths it holds relative to the document's
  // folder are written as they were read.
  const QString golden = QStringLiteral(CORVINA_FIXTURES "/database/every_kind.cvn");
  const QString loaded = FilePath(QStringLiteral("database_every_kind.cvn"));
  QFile::remove(loaded);
  ASSERT_TRUE(QFile::copy(golden, loaded));
  document->LoadFromFile(loaded);
  EXPECT_EQ(LogTexts(), QStringList());
  // The structure is compiled once loaded, in canonical order (a column's fields in place).
  EXPECT_EQ(FieldNames(),
            QStringList({"Title", "Pages", "Read", "Bought", "Cover", "Scan", "Folder", "Notes"}));
  EXPECT_TRUE(Meta()->HasRowBreaks());
  // Records hold every field kind, read back by name; the other elements stand among them.
  ASSERT_EQ(Content()->RecordCount(), 2);
  EXPECT_EQ(Inline(Content()).size(), 4u);
  TElement_Record *full = Content()->Records()[0];
  QStringList values;
  for (int i = 0; i < full->FieldCount(); ++i) values << full->FieldValueText(i);
  EXPECT_EQ(values, QStringList({"Moby-Dick", "635", "1", "2024.05.01", "", "scans/moby.pdf",
                                 "./books/melville/", "Call me Ishmael.\r\nSecond line"}));
  EXPECT_TRUE(full->IsExpanded());
  // The other: collapsed, its zone closed, the title emptied against its default, the box
  // unticked against its default.
  TElement_Record *emptied = Content()->Records()[1];
  EXPECT_FALSE(emptied->IsExpanded());
  ASSERT_EQ(emptied->ZoneButtons().size(), 1u);
  EXPECT_FALSE(emptied->ZoneButtons()[0]->Expanded());
  EXPECT_EQ(emptied->FieldValueText(0), QString());
  EXPECT_EQ(emptied->FieldValueText(2), QStringLiteral("0"));
  const QString copy = FilePath(QStringLiteral("database_every_kind_saved.cvn"));
  document->SaveToFile(copy);
  EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(golden));
}

TEST_F(DatabaseDocument, TheFileTextIsTheStoredTreeWrittenWhileItIsMade) {
  // Records in the content are made as the writer reaches them and freed once written; the
  // text is the one the whole stored tree gives, before and after an edit in a record.
  document->LoadFromFile(QStringLiteral(CORVINA_FIXTURES "/database/every_kind.cvn"));
  ShowContent();
  auto eager = [this] {
    TKnot knot;
    document->SaveToKnot(document->Root(), fmDocument, kDocumentSaveOptions, knot);
    return knot.SaveToBytes(TTextEncoding::Utf8);
  };
  EXPECT_EQ(document->SaveToBytes(TTextEncoding::Utf8), eager());
  auto *title = dynamic_cast<TTextorElement *>(Content()->Records()[1]->Field(0));
  ASSERT_NE(title, nullptr);
  title->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  Type(QStringLiteral("Typed"));
  const QByteArray streamed = document->SaveToBytes(TTextEncoding::Utf8);
  EXPECT_TRUE(streamed.contains("Typed"));
  EXPECT_EQ(streamed, eager());
  // Written twice: the records filled again, since each was emptied once written.
  EXPECT_EQ(document->SaveToBytes(TTextEncoding::Utf8), streamed);
}

TEST_F(DatabaseDocument, EditedOnTheSheetSavedAndLoadedAgain) {
  ShowContent();
  ASSERT_EQ(Content()->Sheet(), &sheet);
  // A logic frame inserted where the user stands, its caption typed with the keys a user
  // presses (a typo mended with Backspace and Delete).
  ASSERT_TRUE(Content()->InsertNewElement(CommonElementsPalette().LogicFrame));
  auto *frame = dynamic_cast<TElement_LogicFrame *>(Inline(Content()).at(0));
  ASSERT_NE(frame, nullptr);
  frame->Caption()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  Type(QStringLiteral("Shelfx"));
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Home);
  Press(Qt::Key_Delete);
  Type(QStringLiteral("S"));
  Press(Qt::Key_Return);
  EXPECT_EQ(frame->Caption()->Text(), QStringLiteral("Shelf"));
  // The content takes no typed characters of its own.
  Content()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  Type(QStringLiteral("x"));
  EXPECT_EQ(Content()->Text().contains(u'x'), false);
  const QString path = FilePath(QStringLiteral("database_edited.cvn"));
  document->SaveToFile(path);
  const QByteArray bytes = ReadFileBytes(path);
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<Corvina FormatVersion=\"1.1\">\r\n\t<Meta/>"))
      << bytes.toStdString();

  CloseDocument();
  document = NewDocument();
  document->LoadFromFile(path);
  EXPECT_EQ(LogTexts(), QStringList());
  ShowContent();
  frame = dynamic_cast<TElement_LogicFrame *>(Inline(Content()).at(0));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Caption()->Text(), QStringLiteral("Shelf"));
}

TEST_F(DatabaseDocument, DamagedDocumentsLoadWithMessagesAndKeepWhatWasReadable) {
  const QString text = QStringLiteral("<Content><Chars Value=\"kept text\"/></Content>");
  const QString meta =
      QStringLiteral("<Meta><TextField><Name Value=\"Title\"/></TextField></Meta>");
  struct TCase {
    const char *What;
    QString Stored;
    QStringList Messages;  // the log after loading
    QStringList Kept;      // pieces of the stored text that saving writes back
    QStringList Fields;    // the compiled structure
  } cases[] = {
      {"no structure",
       Doc(text),
       {"The document has no table structure: its records show no fields"},
       {"<Meta/>", "kept text"},
       {}},
      {"an unknown part, kept in its place after the known ones",
       Doc(meta + QStringLiteral("<Forms><Form Name=\"a\"><Field/></Form></Forms>") + text),
       {"Unknown part \"Forms\" of the document is kept as it is"},
       {"<Name Value=\"Title\"/>", "kept text",
        "</Content>\r\n\t<Forms>\r\n\t\t<Form Name=\"a\">\r\n\t\t\t<Field/>\r\n\t\t</Form>"},
       {"Title"}},
      {"a record standing outside the content",
       Doc(meta + text + QStringLiteral("<Record><Title Value=\"x\"/></Record>")),
       {"Unknown part \"Record\" of the document is kept as it is"},
       {"<Record>\r\n\t\t<Title Value=\"x\"/>\r\n\t</Record>", "kept text"},
       {"Title"}},
      {"a record standing in the structure",
       Doc(QStringLiteral("<Meta><Record><Title Value=\"x\"/></Record><Br/>"
                          "<TextField><Name Value=\"Title\"/></TextField></Meta>") +
           text),
       {},
       {"<Meta>\r\n\t\t<Record>\r\n\t\t\t<Title Value=\"x\"/>\r\n\t\t</Record>", "kept text"},
       {"Title"}},
      {"records without a structure keep their values",
       Doc(QStringLiteral("<Content><Record Expanded=\"0\"><Title Value=\"x\"/>"
                          "<Notes><Chars Value=\"n\"/></Notes></Record></Content>")),
       {"The document has no table structure: its records show no fields"},
       {"<Meta/>", "<Record Expanded=\"0\">", "<Title Value=\"x\"/>", "<Chars Value=\"n\"/>"},
       {}},
      {"a record holding a knot no field names, and a value of the wrong kind",
       Doc(meta + QStringLiteral("<Content><Record><Title><Chars Value=\"rich\"/></Title>"
                                 "<Gone Value=\"kept\"/></Record></Content>")),
       {"Node \"Corvina.Content.Record.Title.Chars\" was not read"},
       {"<Gone Value=\"kept\"/>", "<Chars Value=\"rich\"/>"},
       {"Title"}},
      {"a second content",
       Doc(meta + text + QStringLiteral("<Content><Chars Value=\"b\"/></Content>")),
       {"Unknown part \"Content\" of the document is kept as it is"},
       {"kept text", "<Chars Value=\"b\"/>"},
       {"Title"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    LoadText(c.Stored);
    EXPECT_EQ(LogTexts(), c.Messages);
    EXPECT_EQ(FieldNames(), c.Fields);
    const QString saved = SavedText();
    for (const QString &piece : c.Kept) EXPECT_TRUE(saved.contains(piece)) << saved.toStdString();
    // What was kept loads and saves to the same text again.
    LoadText(saved);
    EXPECT_EQ(SavedText(), saved);
  }
}

TEST_F(DatabaseDocument, TheStructureCompilesOnLoadAndOnAChange) {
  int changes = 0;
  LoadText(
      Doc(QStringLiteral("<Meta><TextField><Name Value=\"A\"/></TextField><Br/>"
                         "<TextField><Name Value=\"A\"/></TextField><Br/>"
                         "<NumberField><Name Value=\"B\"/></NumberField></Meta>")));
  // Duplicate names define no field.
  EXPECT_EQ(FieldNames(), QStringList({"B"}));
  Root()->OnStructureChanged = [&] { ++changes; };
  auto *second = dynamic_cast<TCustomFieldElement *>(Inline(Meta()).at(1));
  ASSERT_NE(second, nullptr);
  second->NameField()->SetText(QStringLiteral("C"));
  // A structure change compiles at once, inside the scheme's bracket too.
  document->BeginUpdate();
  Root()->ApplyStructureChange();
  EXPECT_EQ(FieldNames(), QStringList({"A", "C", "B"}));
  EXPECT_EQ(changes, 1);
  document->EndUpdate();
  // Nothing waits for the bracket's end.
  EXPECT_EQ(changes, 1);
}

TEST_F(DatabaseDocument, AStructureChangeRebuildsEveryRecordCarryingValuesByName) {
  LoadText(Doc(
      QStringLiteral("<Meta><TextField><Name Value=\"Title\"/></TextField></Meta><Content>"
                     "<Record><Title Value=\"a\"/></Record><Br/><LogicFrame><Content>"
                     "<Record><Title Value=\"b\"/></Record></Content></LogicFrame></Content>")));
  ShowContent();
  auto values = [&] {
    QStringList list;
    for (TElement_Record *r : Content()->Records())
      for (int i = 0; i < r->FieldCount(); ++i)
        list << r->FieldName(i) + "=" + r->FieldValueText(i);
    return list;
  };
  ASSERT_EQ(values(), QStringList({"Title=a", "Title=b"}));
  auto *definition = dynamic_cast<TCustomFieldElement *>(Inline(Meta()).at(0));
  ASSERT_NE(definition, nullptr);
  // Renamed with the mapping of the change: the values follow the new name.
  definition->NameField()->SetText(QStringLiteral("Name"));
  Root()->ApplyStructureChange({QStringLiteral("Title")}, {QStringLiteral("Name")});
  EXPECT_EQ(values(), QStringList({"Name=a", "Name=b"}));
  // Renamed without one: values travel by name only, so they are gone.
  definition->NameField()->SetText(QStringLiteral("Other"));
  Root()->ApplyStructureChange();
  EXPECT_EQ(values(), QStringList({"Other=", "Other="}));
  // Saved, nothing of the old names is left in the records.
  const QString saved = SavedText();
  EXPECT_FALSE(saved.contains(QStringLiteral("<Title"))) << saved.toStdString();
  EXPECT_FALSE(saved.contains(QStringLiteral("<Name Value=\"a\""))) << saved.toStdString();
}

// The text, number and date-time fields at one index of every record take one width, the
// widest natural one among the shown fields: as soon as the document shows, when a record
// joins, after the structure changes and when the setting comes back on; off, each field
// takes its own. A field hidden in a collapsed record does not widen its column.
TEST_F(DatabaseDocument, TheRecordsFieldsTakeTheirColumnsWidth) {
  LoadText(Doc(QStringLiteral(
      "<Meta><TextField><Name Value=\"A\"/></TextField><Br/>"
      "<NumberField><Name Value=\"N\"/></NumberField><Br/><Break/><Br/>"
      "<TextField><Name Value=\"Hidden\"/></TextField></Meta><Content>"
      "<Record><A Value=\"short\"/><N Value=\"1\"/></Record><Br/>"
      "<Record><A Value=\"a rather longer text\"/><N Value=\"123456\"/></Record><Br/>"
      "<Record Expanded=\"0\"><A Value=\"x\"/>"
      "<Hidden Value=\"a very very long text nobody sees while it is folded\"/></Record><Br/>"
      "</Content>")));
  ShowContent();
  auto field = [&](size_t Record, int Index) {
    return static_cast<TCustomRecordTextField *>(Content()->Records().at(Record)->Field(Index));
  };
  // The widths of a column over all records, and the widest natural one of the shown fields.
  auto widths = [&](int Index) {
    std::set<int> set;
    for (size_t r = 0; r < Content()->Records().size(); ++r) set.insert(field(r, Index)->Width());
    return set;
  };
  auto widest = [&](int Index) {
    int width = 0;
    for (size_t r = 0; r < Content()->Records().size(); ++r)
      if (field(r, Index)->IsVisible()) width = std::max(width, field(r, Index)->NaturalWidth());
    return width;
  };
  auto aligned = [&](const char *When) {
    for (int index : {0, 1})
      EXPECT_EQ(widths(index), std::set<int>({widest(index)})) << When << ", field " << index;
    // The folded record's hidden field does not count.
    EXPECT_LT(field(0, 2)->Width(), field(2, 2)->NaturalWidth()) << When;
  };
  ASSERT_EQ(Content()->Records().size(), 3u);
  ASSERT_LT(field(0, 0)->NaturalWidth(), field(1, 0)->NaturalWidth());
  aligned("shown");
  // A record that joins with a longer value widens the column.
  ASSERT_TRUE(DuplicateLastRecord(*Content()));
  ASSERT_EQ(Content()->Records().size(), 4u);
  field(3, 0)->SetValueUndoable(QStringLiteral("the longest text of all the records here"));
  Root()->ApplyStructureChange();
  aligned("after a change of the structure");
  EXPECT_EQ(field(0, 0)->Width(), field(3, 0)->NaturalWidth());
  // Off: every field its own width; on again: one width.
  settings.FieldsGeneralWidth().SetValue(false);
  EXPECT_LT(field(0, 0)->Width(), field(1, 0)->Width());
  EXPECT_EQ(field(0, 0)->CommonWidth(), 0);
  settings.FieldsGeneralWidth().SetValue(true);
  aligned("on again");
  // Another record joins: it takes the columns' widths; so does a new one, empty.
  ASSERT_TRUE(DuplicateLastRecord(*Content()));
  aligned("a record duplicated");
  Content()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_TRUE(InsertNewRecord(*Content()));
  ASSERT_EQ(Content()->Records().size(), 6u);
  aligned("a record inserted");
  // Typing widens the field at once; the others follow when it loses the focus.
  TCustomRecordTextField *typed = field(1, 1);
  typed->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_TRUE(typed->IsFocused());
  Press(Qt::Key_End);
  Type(QStringLiteral("789012345"));
  EXPECT_GT(typed->Width(), field(0, 1)->Width());
  Content()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_FALSE(typed->IsFocused());
  aligned("a field typed longer lost the focus");
  EXPECT_EQ(field(0, 1)->Width(), typed->NaturalWidth());
  // Backspace back to the short value: the column narrows again when the focus leaves.
  typed->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  Press(Qt::Key_End);
  for (int i = 0; i < 9; ++i) Press(Qt::Key_Backspace);
  Content()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  aligned("the field shortened again");
  EXPECT_EQ(typed->Text(), QStringLiteral("123456"));
  // Unfolded, the folded record's hidden field shows and widens its column; folded again,
  // the column narrows.
  Content()->Records().at(2)->SetExpanded(true);
  EXPECT_EQ(field(0, 2)->Width(), field(2, 2)->NaturalWidth());
  Content()->Records().at(2)->SetExpanded(false);
  aligned("folded again");
}

TEST_F(DatabaseDocument, TheContentOffersAndRunsTheRecordCommands) {
  ShowContent();
  TCommandList commands;
  Content()->CollectCommands(commands);
  for (TPaletteNode *item : {static_cast<TPaletteNode *>(RecordPalette().Record),
                             static_cast<TPaletteNode *>(RecordPalette().Duplicate)})
    EXPECT_NE(std::find(commands.begin(), commands.end(), item), commands.end());
  QStringList told;
  OnInformation = [&](const QString &Text) { told << Text; };
  // Without a structure nothing is inserted and the user is told why.
  EXPECT_TRUE(Content()->ExecuteCommand(Content(), RecordPalette().Record, false));
  EXPECT_EQ(Content()->RecordCount(), 0);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("At first describe a structure")));
  // With one, a record goes where the caret stands: here before the one already there.
  CloseDocument();
  document = NewDocument();
  LoadText(
      Doc(QStringLiteral("<Meta><TextField><Name Value=\"Title\"/></TextField></Meta>"
                         "<Content><Record><Title Value=\"kept\"/></Record></Content>")));
  ShowContent();
  Content()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  int home = Qt::Key_Home;
  sheet.KeyDown(home, Qt::ControlModifier);
  EXPECT_TRUE(Content()->ExecuteCommand(Content(), RecordPalette().Record, false));
  ASSERT_EQ(Content()->RecordCount(), 2);
  EXPECT_EQ(Content()->Records()[1]->FieldValueText(0), QStringLiteral("kept"));
  // Duplicate copies the last record after it.
  EXPECT_TRUE(Content()->ExecuteCommand(Content(), RecordPalette().Duplicate, false));
  ASSERT_EQ(Content()->RecordCount(), 3);
  EXPECT_EQ(Content()->Records()[2]->FieldValueText(0), QStringLiteral("kept"));
  EXPECT_EQ(told.size(), 1);
}

TEST_F(DatabaseDocument, TheRecordListFollowsTheTextOrder) {
  LoadText(
      Doc(QStringLiteral("<Meta><TextField><Name Value=\"Title\"/></TextField></Meta>"
                         "<Content><Record><Title Value=\"a\"/></Record><Br/><LogicFrame><Content>"
                         "<Record><Title Value=\"b\"/></Record></Content></LogicFrame><Br/>"
                         "<Record><Title Value=\"c\"/></Record></Content>")));
  ShowContent();
  auto titles = [&] {
    QStringList list;
    for (TElement_Record *r : Content()->Records()) list << r->FieldValueText(0);
    return list;
  };
  // Read in document order, the frame's record in its place.
  EXPECT_EQ(titles(), QStringList({"a", "b", "c"}));
  // A record inserted at the start of the text by the user comes first, though it is the
  // last child of the content.
  Content()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  int home = Qt::Key_Home;
  sheet.KeyDown(home, Qt::ControlModifier);
  ASSERT_TRUE(Content()->InsertNewElement(RecordPalette().Record));
  auto *added = dynamic_cast<TElement_Record *>(Content()->LastSub());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Content()->LastSub(), added);
  ASSERT_EQ(Content()->RecordCount(), 4);
  EXPECT_EQ(Content()->Records().front(), added);
  EXPECT_EQ(titles().mid(1), QStringList({"a", "b", "c"}));
  // Undone, it leaves the list; redone, it is back in its place.
  document->UndoRedo()->Undo();
  EXPECT_EQ(titles(), QStringList({"a", "b", "c"}));
  document->UndoRedo()->Redo();
  ASSERT_EQ(Content()->RecordCount(), 4);
  EXPECT_EQ(titles().mid(1), QStringList({"a", "b", "c"}));
  for (TElement_Record *r : Content()->Records()) EXPECT_TRUE(Content()->IsRegistered(r));
}

// While records are listed for an export, the content stores those records only, in the
// list's order, each followed by a paragraph break: nothing else of the content, neither in
// the file text nor in the stored tree.
TEST_F(DatabaseDocument, ARestrictedContentStoresTheListedRecordsEachOnAParagraph) {
  LoadText(Doc(QStringLiteral(
      "<Meta><TextField><Name Value=\"Title\"/></TextField></Meta><Content>"
      "<Record><Title Value=\"a\"/></Record><Br/><Comment><Chars Value=\"note\"/></Comment><Br/>"
      "<LogicFrame><Content><Record><Title Value=\"b\"/></Record></Content></LogicFrame><Br/>"
      "<Record><Title Value=\"c\"/></Record></Content>")));
  ShowContent();
  const QByteArray whole = document->SaveToBytes(TTextEncoding::Utf8);
  const std::vector<TRecordRef> &records = Content()->Records();
  ASSERT_EQ(records.size(), 3u);
  const std::vector<TRecordRef> listed = {records[2], records[1]};
  Content()->SetExportRecords(&listed);
  TKnot tree;
  document->SaveToKnot(document->Root(), fmDocument, kDocumentSaveOptions, tree);
  const QByteArray restricted = document->SaveToBytes(TTextEncoding::Utf8);
  Content()->SetExportRecords(nullptr);
  EXPECT_EQ(restricted, tree.SaveToBytes(TTextEncoding::Utf8));
  QStringList items;
  for (TNode *n = tree.FindKnot(u"Content")->FirstSub(); n; n = n->Next()) {
    auto *item = static_cast<TKnot *>(n);
    const TKnot *title = item->FindKnot(u"Title");
    items << item->Name() + (title ? u' ' + title->ReadString(u"Value", QString()) : QString());
  }
  EXPECT_EQ(items, QStringList({"Record c", "Br", "Record b", "Br"}));
  // The list gone, the whole content is stored again.
  EXPECT_EQ(document->SaveToBytes(TTextEncoding::Utf8), whole);
}

}  // namespace
}  // namespace corvina
