// SPDX-License-Identifier: MIT
// The database document: its kind, its two parts, storing, editing, damaged documents.
#include "database/field_definitions.h"
#include "database_fixture.h"
#include "editor/elements/comment_elements.h"
#include "editor/elements/frame_elements.h"
#include "editor/textor/textor_element_portion.h"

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
  const QString golden = QStringLiteral(CORVINA_FIXTURES "/database/every_kind.cvn");
  document->LoadFromFile(golden);
  EXPECT_EQ(LogTexts(), QStringList());
  // The structure is compiled once loaded, in canonical order (a column's fields in place).
  EXPECT_EQ(FieldNames(),
            QStringList({"Title", "Pages", "Read", "Bought", "Cover", "Scan", "Folder", "Notes"}));
  EXPECT_TRUE(Meta()->HasRowBreaks());
  EXPECT_EQ(Inline(Content()).size(), 2u);
  const QString copy = FilePath(QStringLiteral("database_every_kind.cvn"));
  document->SaveToFile(copy);
  EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(golden));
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

TEST_F(DatabaseDocument, TheRecordListFollowsTheTextOrder) {
  // Any element of the content stands in for records here: the list only knows their place.
  LoadText(
      Doc(QStringLiteral("<Meta/><Content><Comment/><Br/><LogicFrame><Content><Comment/>"
                         "</Content></LogicFrame><Br/><Comment/></Content>")));
  ShowContent();
  std::vector<TVisualElement *> top = Inline(Content());
  ASSERT_EQ(top.size(), 3u);
  auto *frame = static_cast<TElement_LogicFrame *>(top[1]);
  std::vector<TVisualElement *> inner = Inline(static_cast<TTextorElement *>(frame->Content()));
  ASSERT_EQ(inner.size(), 1u);
  // Joined out of order: the list is in document order (the frame's content in its place).
  for (TVisualElement *e : {top[2], inner[0], top[0]}) Content()->RegisterRecord(e);
  EXPECT_EQ(Content()->Records(), std::vector<TRecordRef>({top[0], inner[0], top[2]}));
  // Leaving, and joining twice, keep the others in order.
  Content()->UnregisterRecord(inner[0]);
  Content()->RegisterRecord(top[0]);
  EXPECT_EQ(Content()->Records(), std::vector<TRecordRef>({top[0], top[2]}));
  EXPECT_TRUE(Content()->IsRegistered(top[2]));
  EXPECT_FALSE(Content()->IsRegistered(inner[0]));
  // An element in no place of the text yet keeps its turn at the end.
  TVisualElement *loose = top[1];
  loose->SetVisualParent(nullptr);
  Content()->RegisterRecord(loose);
  EXPECT_EQ(Content()->Records(), std::vector<TRecordRef>({top[0], top[2], loose}));
  loose->SetVisualParent(Content(), top[2]);
  Content()->UnregisterRecord(loose);
  EXPECT_EQ(Content()->Records(), std::vector<TRecordRef>({top[0], top[2]}));
}

}  // namespace
}  // namespace corvina
