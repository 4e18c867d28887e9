// SPDX-License-Identifier: MIT
// The structure change as one undoable step: values by the mapping, undo, redo, failures.
#include <functional>
#include <random>

#include "database/edit_meta_operation.h"
#include "database/field_definition_units.h"
#include "database/meta_element.h"
#include "database/record_element.h"
#include "database_fixture.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/error.h"
#include "record_fixture.h"

namespace corvina {

// The full copy of a structure of the stored items Items, as the structure window hands it.
std::unique_ptr<TKnot> StructureCopy(const QString &Items) {
  TScheme scratch(&TMetaElement::StaticClass(), QStringLiteral("Meta"));
  TKnot knot;
  knot.LoadFromText(QStringLiteral("<Meta>") + Items + QStringLiteral("</Meta>"));
  scratch.LoadFromKnot(scratch.Root(), fmDocument, knot);
  return SaveTextCopy(*static_cast<TMetaElement *>(scratch.Root()));
}

// A record's values as "name=value" in field order; a box as 1 or 0.
QString RecordValues(TElement_Record *Record) {
  QStringList parts;
  for (int i = 0; i < Record->FieldCount(); ++i)
    parts << Record->FieldName(i) + QLatin1Char('=') + Record->FieldValueText(i);
  return parts.join(QLatin1Char(' '));
}

class StructureOperationTest : public DatabaseFixture {
 protected:
  // A document of a text "a", a number "b" and a box "f", and three records.
  void LoadSample() {
    QString records;
    for (int i = 1; i <= 3; ++i) {
      if (i > 1) records += QStringLiteral("<Br/>");
      records += QStringLiteral("<Record><a Value=\"text %1\"/><b Value=\"%2\"/>%3</Record>")
                     .arg(i)
                     .arg(i * 10)
                     .arg(i == 2 ? QStringLiteral("<f Value=\"1\"/>") : QString());
    }
    LoadText(QStringLiteral("<Corvina><Meta>") + TextDef("a") + Def("NumberField", "b") +
             Def("BooleanField", "f") + QStringLiteral("</Meta><Content>") + records +
             QStringLiteral("</Content></Corvina>"));
    ASSERT_EQ(Content()->RecordCount(), 3);
  }
  // A document of two zones, A holding a text "a" and B a text "b", and one record whose
  // zone B is open; Values are the record's field knots.
  void LoadTwoZones(const QString &Values) {
    LoadText(QStringLiteral("<Corvina><Meta>") + ZoneDef("A", TextDef("a")) +
             ZoneDef("B", TextDef("b")) +
             QStringLiteral("</Meta><Content><Record CollapsableZoneExpanded3=\"1\">") + Values +
             QStringLiteral("</Record></Content></Corvina>"));
  }
  // Expanded or not, each zone of the first record, in structure order.
  QString ZoneStates() {
    QString list;
    for (TExpandButton *b : Records().front()->ZoneButtons()) list += b->Expanded() ? u'+' : u'-';
    return list;
  }
  std::vector<TElement_Record *> Records() {
    std::vector<TElement_Record *> list;
    for (TRecordRef r : Content()->Records()) list.push_back(dynamic_cast<TElement_Record *>(r));
    return list;
  }
  // Every record's values, one record a line.
  QString AllValues() {
    QStringList list;
    for (TElement_Record *r : Records()) list << (r ? RecordValues(r) : QStringLiteral("?"));
    return list.join(QLatin1Char('\n'));
  }
  static QString Lines(const QStringList &List) { return List.join(QLatin1Char('\n')); }
  void Apply(const QString &Items, const QStringList &Olds = {}, const QStringList &News = {}) {
    const std::unique_ptr<TKnot> copy = StructureCopy(Items);
    (new TEditMetaOperation(Root(), *copy, Olds, News))->Perform();
  }
};

TEST_F(StructureOperationTest, ValuesAfterAChange) {
  const QString a = TextDef("a"), b = Def("NumberField", "b"), f = Def("BooleanField", "f");
  struct TCase {
    const char *What;
    QString Items;
    QStringList Olds, News;
    QStringList Values;  // the records' values after
  };
  const TCase cases[] = {
      {"unchanged",
       a + b + f,
       {},
       {},
       {"a=text 1 b=10 f=0", "a=text 2 b=20 f=1", "a=text 3 b=30 f=0"}},
      {"renamed, chosen in the dialog",
       a + Def("NumberField", "c") + f,
       {"b"},
       {"c"},
       {"a=text 1 c=10 f=0", "a=text 2 c=20 f=1", "a=text 3 c=30 f=0"}},
      {"renamed, not chosen: lost",
       a + Def("NumberField", "c") + f,
       {},
       {},
       {"a=text 1 c= f=0", "a=text 2 c= f=1", "a=text 3 c= f=0"}},
      {"removed", b + f, {}, {}, {"b=10 f=0", "b=20 f=1", "b=30 f=0"}},
      {"added: its default",
       a + b + f + TextDef("d", "<DefaultValue Value=\"none\"/>"),
       {},
       {},
       {"a=text 1 b=10 f=0 d=none", "a=text 2 b=20 f=1 d=none", "a=text 3 b=30 f=0 d=none"}},
      {"kind changed: the value goes",
       Def("NumberField", "a") + b + f,
       {},
       {},
       {"a= b=10 f=0", "a= b=20 f=1", "a= b=30 f=0"}},
      {"reordered",
       f + b + a,
       {},
       {},
       {"f=0 b=10 a=text 1", "f=1 b=20 a=text 2", "f=0 b=30 a=text 3"}},
      {"moved into a zone",
       ZoneDef("Z", a + b) + f,
       {},
       {},
       {"a=text 1 b=10 f=0", "a=text 2 b=20 f=1", "a=text 3 b=30 f=0"}},
      {"moved into columns",
       ColumnsDef(a, f) + b,
       {},
       {},
       {"a=text 1 f=0 b=10", "a=text 2 f=1 b=20", "a=text 3 f=0 b=30"}},
      // Each old name is mapped once: the swap does not chain back.
      {"names swapped across kinds",
       TextDef("b") + Def("NumberField", "a") + f,
       {"a", "b"},
       {"b", "a"},
       {"b=text 1 a=10 f=0", "b=text 2 a=20 f=1", "b=text 3 a=30 f=0"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    LoadSample();
    Apply(c.Items, c.Olds, c.News);
    EXPECT_EQ(AllValues(), Lines(c.Values));
  }
}

// Undo gives back the document exactly as it was stored before, values the change dropped
// included; redo gives back the state after, without building the records again.
TEST_F(StructureOperationTest, UndoAndRedoGiveBackTheStoredDocument) {
  LoadSample();
  // Zone states and other text of the content come back too.
  const QString before = SavedText();
  Apply(Def("NumberField", "c") + ZoneDef("Z", Def("BooleanField", "f")), {"b"}, {"c"});
  const QString after = SavedText();
  ASSERT_NE(before, after);
  EXPECT_EQ(AllValues(), Lines(QStringList({"c=10 f=0", "c=20 f=1", "c=30 f=0"})));
  TUndoRedo &history = *document->UndoRedo();
  history.Undo();
  EXPECT_EQ(SavedText(), before);
  EXPECT_EQ(AllValues(),
            Lines(QStringList({"a=text 1 b=10 f=0", "a=text 2 b=20 f=1", "a=text 3 b=30 f=0"})));
  EXPECT_EQ(Content()->RecordCount(), 3);
  history.Redo();
  EXPECT_EQ(SavedText(), after);
  EXPECT_EQ(AllValues(), Lines(QStringList({"c=10 f=0", "c=20 f=1", "c=30 f=0"})));
  history.Undo();
  EXPECT_EQ(SavedText(), before);
}

// The structure window edits a copy of the structure in a scheme of its own and hands back the
// whole text: every definition comes back as a new element. The zones' states stay with their
// zones all the same, also when a zone is added in front of them.
TEST_F(StructureOperationTest, ZoneStatesSurviveAChangeMadeInTheStructureWindow) {
  LoadTwoZones(QStringLiteral("<a Value=\"x\"/>"));
  ASSERT_EQ(Records().size(), 1u);
  ASSERT_EQ(ZoneStates(), QStringLiteral("-+"));
  TScheme window(&TMetaElement::StaticClass(), QStringLiteral("Meta"));
  auto *edited = static_cast<TMetaElement *>(window.Root());
  const std::unique_ptr<TKnot> opened = SaveTextCopy(*Root()->Meta());
  ReplaceTextFromCopy(*edited, *opened);
  const std::unique_ptr<TKnot> unchanged = SaveTextCopy(*edited);
  (new TEditMetaOperation(Root(), *unchanged, {}, {}))->Perform();
  EXPECT_EQ(ZoneStates(), QStringLiteral("-+"));
  // A new zone at the start of the structure.
  const TTextRange start{edited->Textor().Start(), edited->Textor().Start()};
  ASSERT_TRUE(edited->InsertNewElement(FieldDefinitionsPalette().CollapsableZone, &start));
  const std::unique_ptr<TKnot> added = SaveTextCopy(*edited);
  (new TEditMetaOperation(Root(), *added, {}, {}))->Perform();
  EXPECT_EQ(ZoneStates(), QStringLiteral("--+"));
  EXPECT_EQ(RecordValues(Records().front()), QStringLiteral("a=x b="));
  document->UndoRedo()->Undo();
  EXPECT_EQ(ZoneStates(), QStringLiteral("-+"));
  document->UndoRedo()->Redo();
  EXPECT_EQ(ZoneStates(), QStringLiteral("--+"));
}

// Undo and redo replace the whole content while the user's caret stands in it: the caret
// goes to the start of the text instead of pointing into the text that went. The sheet is
// active, so every step lays the content out and places its caret.
TEST_F(StructureOperationTest, UndoAndRedoWithTheCaretInTheContent) {
  struct TCase {
    const char *What;
    int Key;  // pressed with Ctrl after the content takes the focus
  };
  const TCase cases[] = {
      {"at the end of the text", Qt::Key_End},
      {"at the start of the text", Qt::Key_Home},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    LoadSample();
    ShowContent();
    sheet.SetActive(true);
    Content()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    int key = c.Key;
    sheet.KeyDown(key, Qt::ControlModifier);
    ASSERT_TRUE(Content()->IsFocused());
    TSchemeTextorInteractive *caret = Content()->Interactive();
    ASSERT_NE(caret, nullptr);
    const QString before = SavedText();
    Apply(TextDef("a") + Def("NumberField", "b") + Def("BooleanField", "f") + TextDef("g"));
    const QString after = SavedText();
    TUndoRedo &history = *document->UndoRedo();
    for (int step = 0; step < 2; ++step) {
      history.Undo();
      EXPECT_EQ(SavedText(), before);
      EXPECT_EQ(Content()->Textor().PairOf(caret->Caret), TTextPair({0, 0}));
      history.Redo();
      EXPECT_EQ(SavedText(), after);
      EXPECT_EQ(Content()->Textor().PairOf(caret->Caret), TTextPair({0, 0}));
    }
    // Typing goes on at the caret.
    int end = Qt::Key_End;
    sheet.KeyDown(end, Qt::ControlModifier);
    EXPECT_EQ(Content()->Textor().PairOf(caret->Caret),
              Content()->Textor().PairOf(Content()->Textor().End()));
    CloseDocument();
  }
}

// The change, its undo and its redo each build the records anew, so a record's field that
// had the caret goes: the sheet's focus must not stay on it. Keys pressed afterwards reach a
// live element.
TEST_F(StructureOperationTest, AChangeWithTheCaretInARecordsField) {
  LoadSample();
  ShowContent();
  sheet.SetActive(true);
  Records()[1]->Field(0)->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  ASSERT_TRUE(Records()[1]->Field(0)->IsFocused());
  // Whether the sheet's focused element is one shown on it now.
  auto focusIsLive = [this] {
    TVisualElement *focused = sheet.Focused();
    if (!focused) return true;
    for (TVisualElement *e = focused; e; e = e->VisualParent())
      if (e == sheet.Root()) return true;
    return false;
  };
  const QString before = SavedText();
  Apply(TextDef("a") + Def("NumberField", "b") + Def("BooleanField", "f") + TextDef("g"));
  const QString after = SavedText();
  TUndoRedo &history = *document->UndoRedo();
  for (const char *step : {"applied", "undone", "redone"}) {
    SCOPED_TRACE(step);
    if (QLatin1String(step) == QLatin1String("undone")) history.Undo();
    if (QLatin1String(step) == QLatin1String("redone")) history.Redo();
    EXPECT_EQ(SavedText(), QLatin1String(step) == QLatin1String("undone") ? before : after);
    EXPECT_TRUE(focusIsLive());
    int end = Qt::Key_End;
    sheet.KeyDown(end, Qt::ControlModifier);
    EXPECT_TRUE(focusIsLive());
  }
}

// The undo history names the elements it changes by identifier, and every record rebuilds its
// fields after the snapshot it is read from: what was typed into a field before a record came
// back, or before a structure change was undone, can still be undone.
TEST_F(StructureOperationTest, TypingBeforeARebuildIsUndoneAfterIt) {
  struct TCase {
    const char *What;
    std::function<void()> GoAndComeBack;  // with the content focused; ends with the undo
  };
  const TCase cases[] = {
      {"a change of the structure, undone",
       [this] {
         Apply(TextDef("a") + Def("NumberField", "b") + Def("BooleanField", "f") + TextDef("g"));
         document->UndoRedo()->Undo();
       }},
      {"the record deleted and brought back",
       [this] {
         int home = Qt::Key_Home, down = Qt::Key_Down, right = Qt::Key_Right,
             del = Qt::Key_Delete;
         sheet.KeyDown(home, Qt::ControlModifier);
         sheet.KeyDown(down, Qt::NoModifier);
         sheet.KeyDown(right, Qt::ShiftModifier);
         sheet.KeyDown(del, Qt::NoModifier);
         ASSERT_EQ(Content()->RecordCount(), 2);
         document->UndoRedo()->Undo();
       }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    LoadSample();
    ShowContent();
    sheet.SetActive(true);
    Records()[1]->Field(0)->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    int end = Qt::Key_End;
    sheet.KeyDown(end, Qt::NoModifier);
    for (QChar ch : QStringLiteral("XY")) sheet.KeyPress(ch);
    ASSERT_EQ(Records()[1]->FieldValueText(0), QStringLiteral("text 2XY"));
    const int typed = Records()[1]->Field(0)->ID();
    Content()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    c.GoAndComeBack();
    ASSERT_EQ(Content()->RecordCount(), 3);
    EXPECT_EQ(Records()[1]->FieldValueText(0), QStringLiteral("text 2XY"));
    EXPECT_EQ(Records()[1]->Field(0)->ID(), typed);
    document->UndoRedo()->Undo();
    EXPECT_EQ(Records()[1]->FieldValueText(0), QStringLiteral("text 2"));
    document->UndoRedo()->Redo();
    EXPECT_EQ(Records()[1]->FieldValueText(0), QStringLiteral("text 2XY"));
    CloseDocument();
  }
}

// Opening a zone is a step of the history too, naming the zone's button.
TEST_F(StructureOperationTest, AZoneOpenedBeforeARebuildClosesWithAnUndoAfterIt) {
  LoadTwoZones(QString());
  Records().front()->ZoneButtons()[0]->SetExpandedUndoable(true);
  ASSERT_EQ(ZoneStates(), QStringLiteral("++"));
  Apply(ZoneDef("A", TextDef("a")) + ZoneDef("B", TextDef("b")) + TextDef("c"));
  TUndoRedo &history = *document->UndoRedo();
  history.Undo();
  EXPECT_EQ(ZoneStates(), QStringLiteral("++"));
  history.Undo();
  EXPECT_EQ(ZoneStates(), QStringLiteral("-+"));
  history.Redo();
  EXPECT_EQ(ZoneStates(), QStringLiteral("++"));
}

// What stands inside a memo (a sign here) is the same element after the record rebuilt, so a
// step of the history inside it still finds it.
TEST_F(StructureOperationTest, WhatStandsInAMemoKeepsItsIdentityThroughARebuild) {
  LoadText(QStringLiteral("<Corvina><Meta>") + TextDef("a") + Def("MemoField", "m") +
           QStringLiteral("</Meta><Content><Record><a Value=\"x\"/><m><Chars Value=\"y\"/>"
                          "<Information/></m></Record></Content></Corvina>"));
  ASSERT_EQ(Records().size(), 1u);
  auto sign = [this]() -> TElement * {
    TVisualElement *memo = Records().front()->Field(1);
    return memo ? memo->FirstElement() : nullptr;
  };
  ASSERT_TRUE(sign());
  ASSERT_EQ(sign()->ClassType().ClassName(), QStringLiteral("TElement_Information"));
  const int id = sign()->ID();
  Apply(TextDef("a") + Def("MemoField", "m") + TextDef("c"));
  EXPECT_EQ(sign()->ID(), id);
  document->UndoRedo()->Undo();
  ASSERT_TRUE(sign());
  EXPECT_EQ(sign()->ID(), id);
  EXPECT_EQ(document->FindElementByID(id), sign());
}

TEST_F(StructureOperationTest, TheCopiesAreNamedListsOfTheFullText) {
  LoadSample();
  const std::unique_ptr<TKnot> copy = StructureCopy(TextDef("a"));
  auto *operation = new TEditMetaOperation(Root(), *copy, {}, {});
  operation->Perform();
  for (const TKnot *knot : {&operation->NewStructure(), operation->StructureBefore(),
                            operation->ContentBefore(), operation->ContentAfter()}) {
    ASSERT_NE(knot, nullptr);
    EXPECT_EQ(knot->Name(), QStringLiteral("QuilletContent"));
    EXPECT_TRUE(knot->EffectiveOptions() & koList);
  }
}

// A record that holds a value no field names warns of it; the value and the warning stay
// through a change that still names no such field, its undo and its redo. A knot named like a
// zone's state is such a value too (a document stores zone states as attributes).
TEST_F(StructureOperationTest, AKeptValueAndItsWarningStayThroughAChangeAndItsUndo) {
  struct TCase {
    const char *What;
    QString Structure;
    QString Kept;  // the knot no field names
    QString Name;
    QString Change;
  };
  const TCase cases[] = {
      {"a knot of another name", TextDef("a"), "<ghost Value=\"boo\"/>", "ghost",
       TextDef("a") + TextDef("b")},
      {"a knot named like a zone's state", ZoneDef("Z", TextDef("a")),
       "<CollapsableZoneExpanded2 Value=\"1\"/>", "CollapsableZoneExpanded2",
       ZoneDef("Z", TextDef("a")) + TextDef("b")},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    LoadText(QStringLiteral("<Corvina><Meta>") + c.Structure +
             QStringLiteral("</Meta><Content><Record><a Value=\"x\"/>") + c.Kept +
             QStringLiteral("</Record></Content></Corvina>"));
    const auto state = [this] {
      return ZoneStates() + u' ' + RecordFixture::Messages(Records().front()).join(u'\n');
    };
    const QString before = state();
    ASSERT_TRUE(before.endsWith(QStringLiteral("The structure has no field \"%1\": its value is kept")
                                    .arg(c.Name)))
        << before.toStdString();
    const QString text = SavedText();
    Apply(c.Change);
    EXPECT_EQ(state(), before) << "after the change";
    EXPECT_TRUE(SavedText().contains(c.Kept)) << SavedText().toStdString();
    document->UndoRedo()->Undo();
    EXPECT_EQ(state(), before) << "after its undo";
    EXPECT_EQ(SavedText(), text);
    document->UndoRedo()->Redo();
    EXPECT_EQ(state(), before) << "after its redo";
    EXPECT_TRUE(SavedText().contains(c.Kept)) << SavedText().toStdString();
  }
}

// A record that reads an undo snapshot before it can build (no structure above it) keeps its
// zones' states as a document stores them, for the build to come.
TEST_F(StructureOperationTest, ASnapshotReadBeforeTheBuildKeepsTheZoneStates) {
  LoadTwoZones(QStringLiteral("<a Value=\"x\"/>"));
  TKnot snapshot;
  document->SaveToKnot(Records().front(), fmUndo, 0, snapshot);
  auto *apart = TElement::New<TElement_Record>(document.get(), nullptr, nullptr);
  document->LoadFromKnot(apart, fmUndo, snapshot);
  TKnot stored;
  document->SaveToKnot(apart, fmDocument, kDocumentSaveOptions, stored);
  const TKnotParam *second = stored.FindParam(u"CollapsableZoneExpanded3");
  EXPECT_TRUE(second && second->AsString() == u"1") << stored.SaveToText().toStdString();
  EXPECT_FALSE(stored.FindParam(u"Value")) << stored.SaveToText().toStdString();
  delete apart;
}

// Records made of random pieces (known and unknown attributes and knots, values of the right
// and the wrong kind, repeated knots) round trip: what a load of the saved text saves again is
// the same text, every value of the input is in it, a structure change, its undo and its redo
// give back exactly the texts saved before and after the change, a duplicate of the last record
// stores what it does, and records deleted with the keys come back with an undo.
TEST_F(StructureOperationTest, GeneratedRecordsRoundTripAndComeBackThroughAChangeAndItsUndo) {
  const QString structure =
      TextDef("a", QStringLiteral("<DefaultValue Value=\"D\"/>")) +
      Def("BooleanField", "b", QStringLiteral("<DefaultValue Value=\"1\"/>")) +
      Def("NumberField", "n") + ZoneDef("Z", Def("MemoField", "m")) +
      ColumnsDef(TextDef("c1"), TextDef("c2")) + Def("FileNameField", "f") + Def("PathField", "p") +
      Def("ImageField", "i") + Def("DateTimeField", "d", QStringLiteral("<Mask Value=\"yyyy\"/>"));
  struct TPiece {
    const char *Text;
    const char *Value;  // what the saved text must still hold; none for a state
  };
  const TPiece attributes[] = {
      {"Expanded=\"0\"", nullptr},
      {"CollapsableZoneExpanded2=\"1\"", nullptr},
      {"CollapsableZoneExpanded2=\"\"", nullptr},
      {"CollapsableZoneExpanded3=\"1\"", nullptr},  // no such zone
      {"Later=\"v-later\"", "v-later"},               // an attribute of a later program
  };
  const TPiece knots[] = {
      {"<a Value=\"\"/>", nullptr},
      {"<a Value=\"v-a\"/>", "v-a"},
      {"<a Value=\"D\"/>", nullptr},
      {"<b Value=\"1\"/>", nullptr},
      {"<b Value=\"0\"/>", nullptr},
      {"<b Value=\"v-maybe\"/>", "v-maybe"},
      {"<b/>", nullptr},
      {"<n Value=\"5\"/>", nullptr},
      {"<n Value=\"v-abc\"/>", "v-abc"},
      {"<m><Chars Value=\"v-memo\"/></m>", "v-memo"},
      {"<m Value=\"v-plain\"/>", "v-plain"},
      {"<c1 Value=\"v-left\"/>", "v-left"},
      {"<ghost Value=\"v-ghost\"/>", "v-ghost"},
      {"<CollapsableZoneExpanded2 Value=\"v-zone\"/>", "v-zone"},
      {"<RecordColumn-1/>", nullptr},
      {"<Description><Chars Value=\"v-note\"/></Description>", "v-note"},
      {"<a Value=\"v-second\"/>", "v-second"},
      {"<a Value=\"v-rich\"><Chars Value=\"v-inner\"/></a>", "v-inner"},
      {"<f Value=\"v-file.txt\"/>", "v-file.txt"},
      {"<f Value=\"v-f2\" Extra=\"v-fx\"/>", "v-fx"},
      {"<p Value=\"v-dir/\"/>", "v-dir/"},
      {"<p><Chars Value=\"v-pc\"/></p>", "v-pc"},
      {"<i Type=\"png\" Value=\"89504E47\"/>", "89504E47"},
      {"<i Type=\"png\" Value=\"v-zz\"/>", "v-zz"},
      {"<i Type=\"v-odd\" Value=\"00\"/>", "v-odd"},
      {"<d Value=\"v-when\"/>", "v-when"},
      {"<d Value=\"2020\" Other=\"v-do\"/>", "v-do"},
      {"<n Value=\"1\" Other=\"v-no\"/>", "v-no"},
      {"<b Value=\"1\" Other=\"v-bo\"/>", "v-bo"},
  };
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    QString records;
    QStringList values;
    const auto take = [&](const TPiece &Piece, QString &Into, const QString &Before) {
      if (random() % 5) return;
      Into += Before + QLatin1String(Piece.Text);
      if (Piece.Value) values << QLatin1String(Piece.Value);
    };
    for (int r = 0, count = 1 + int(random() % 2); r < count; ++r) {
      QString record = QStringLiteral("<Record");
      for (const TPiece &piece : attributes) take(piece, record, QStringLiteral(" "));
      record += u'>';
      for (const TPiece &piece : knots) take(piece, record, QString());
      records += (r ? QStringLiteral("<Br/>") : QString()) + record + QStringLiteral("</Record>");
    }
    SCOPED_TRACE(records.toStdString());
    LoadText(QStringLiteral("<Corvina><Meta>") + structure + QStringLiteral("</Meta><Content>") +
             records + QStringLiteral("</Content></Corvina>"));
    const QString saved = SavedText();
    for (const QString &value : values) ASSERT_TRUE(saved.contains(value)) << value.toStdString();
    LoadText(saved);
    ASSERT_EQ(SavedText(), saved);
    Apply(structure + TextDef("z"));
    const QString changed = SavedText();
    document->UndoRedo()->Undo();
    ASSERT_EQ(SavedText(), saved);
    document->UndoRedo()->Redo();
    ASSERT_EQ(SavedText(), changed);
    // A duplicate of the last record stores what it does.
    const QString last = RecordFixture::Stored(Records().back());
    ASSERT_TRUE(DuplicateLastRecord(*Content()));
    ASSERT_EQ(RecordFixture::Stored(Records().back()), last);
    const QString duplicated = SavedText();
    // Everything deleted with the keys comes back with an undo.
    ShowContent();
    sheet.SetActive(true);
    Content()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    int home = Qt::Key_Home, end = Qt::Key_End, del = Qt::Key_Delete;
    sheet.KeyDown(home, Qt::ControlModifier);
    sheet.KeyDown(end, Qt::ControlModifier | Qt::ShiftModifier);
    sheet.KeyDown(del, Qt::NoModifier);
    ASSERT_EQ(Content()->RecordCount(), 0);
    document->UndoRedo()->Undo();
    ASSERT_EQ(SavedText(), duplicated);
    CloseDocument();
  }
}

// A change that fails part-way (here once every record is rebuilt) leaves the document as it
// was, with nothing to undo, and the failure reaches the caller.
TEST_F(StructureOperationTest, AFailedChangeLeavesTheDocumentAsItWas) {
  LoadSample();
  const QString before = SavedText();
  int calls = 0;
  Root()->OnStructureChanged = [&] {
    if (++calls == 1) throw EError(QStringLiteral("disk on fire"));
  };
  EXPECT_THROW(Apply(Def("NumberField", "c") + Def("BooleanField", "f"), {"b"}, {"c"}), EError);
  Root()->OnStructureChanged = nullptr;
  EXPECT_EQ(SavedText(), before);
  EXPECT_EQ(AllValues(),
            Lines(QStringList({"a=text 1 b=10 f=0", "a=text 2 b=20 f=1", "a=text 3 b=30 f=0"})));
  EXPECT_FALSE(document->UndoRedo()->CanUndo());
  // The document still takes changes.
  Apply(TextDef("a"));
  EXPECT_EQ(AllValues(), Lines(QStringList({"a=text 1", "a=text 2", "a=text 3"})));
}

}  // namespace corvina
