// SPDX-License-Identifier: MIT
// Records on a sheet: their layout at each text size, painted to PNG, and typing in their fields.
#include <functional>

#include "editor/textor/textor_interactive.h"
#include "editor/window/sheet_form.h"
#include "model/palette.h"
#include "record_fixture.h"
#include "sheet_keys.h"

namespace corvina {

namespace {

QRect Box(TVisualElement *E) {
  return QRect(E->ToSheet(QPoint(0, 0)), QSize(E->Width(), E->Height()));
}

// Every field kind with a caption, a line, a break, two columns and two zones.
QString LookStructure() {
  auto captioned = [](const char *Kind, const char *Name, const char *Caption) {
    return Def(Kind, QLatin1String(Name),
               QStringLiteral("<Caption Value=\"%1\"/>").arg(QLatin1String(Caption)));
  };
  return captioned("TextField", "t", "Title") + captioned("NumberField", "n", "Pages") +
         captioned("BooleanField", "b", "Read") + captioned("DateTimeField", "d", "Bought") +
         kBreakDef + captioned("FileNameField", "f", "Scan") +
         captioned("PathField", "p", "Folder") + kLineDef +
         ColumnsDef(captioned("TextField", "c1", "Author"), captioned("ImageField", "i", "Cover")) +
         ZoneDef("More", captioned("TextField", "z1", "Publisher") +
                             ZoneDef("Inner", captioned("TextField", "z2", "Edition"))) +
         captioned("MemoField", "m", "Notes");
}

QString LookRecord(const char *Own) {
  return QStringLiteral(
             "<Record%1 CollapsableZoneExpanded2=\"1\"><t Value=\"The long road\"/>"
             "<n Value=\"320\"/><b Value=\"1\"/><d Value=\"2026.12.13\"/>"
             "<f Value=\"/tmp/scan.png\"/><p Value=\"/tmp/\"/><c1 Value=\"A. Writer\"/>"
             "<z1 Value=\"House\"/><z2 Value=\"Second\"/>"
             "<m><Chars Value=\"A first line\"/><Br/><Chars Value=\"and a second\"/></m>"
             "</Record><Br/>")
      .arg(QLatin1String(Own));
}

class RecordLook : public RecordFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RecordLook, EveryKindOnTheSheet) {
  settings.FontSize().SetValue(GetParam());
  LoadDocument(Document(LookStructure(), LookRecord("") + LookRecord(" Expanded=\"0\"")));
  const auto records = Records();
  ASSERT_EQ(records.size(), 2u);
  SavePng(PaintAll(), QStringLiteral("records_size%1.png").arg(GetParam()));
  TElement_Record *open = records[0];
  auto field = [&](TElement_Record *R, const char *Name) {
    return R->Field(R->FieldIndexOf(QLatin1String(Name)));
  };
  // The record's own button first, then the fields in their rows.
  ASSERT_TRUE(open->ExpandButton()->IsVisible());
  EXPECT_LT(Box(open->ExpandButton()).left(), Box(field(open, "t")).left());
  EXPECT_GT(Box(field(open, "n")).left(), Box(field(open, "t")).right());
  EXPECT_GT(Box(field(open, "f")).top(), Box(field(open, "t")).bottom());
  // The columns side by side below the line; the memo on a row of its own at the end.
  TVisualElement *c1 = field(open, "c1");
  TVisualElement *image = field(open, "i");
  EXPECT_TRUE(dynamic_cast<TRecordColumnElement *>(c1->VisualParent()));
  EXPECT_GT(Box(image->VisualParent()).left(), Box(c1->VisualParent()).right());
  EXPECT_GT(Box(c1).top(), Box(field(open, "f")).bottom());
  EXPECT_GT(Box(field(open, "m")).top(), Box(field(open, "z1")).bottom());
  EXPECT_LT(Box(field(open, "m")).left(), Box(field(open, "t")).left());
  EXPECT_GT(Box(field(open, "m")).width(), Box(field(open, "t")).width());
  // The outer zone is open, the inner one closed.
  EXPECT_TRUE(field(open, "z1")->IsVisible());
  EXPECT_TRUE(open->ZoneButtons()[1]->IsVisible());
  EXPECT_FALSE(field(open, "z2")->IsVisible());
  // The collapsed record shows what comes before the first break only.
  TElement_Record *closed = records[1];
  EXPECT_FALSE(closed->IsExpanded());
  for (const char *name : {"t", "n", "b", "d"})
    EXPECT_TRUE(field(closed, name)->IsVisible()) << name;
  for (const char *name : {"f", "p", "c1", "z1", "m"})
    EXPECT_FALSE(field(closed, name)->IsVisible()) << name;
  EXPECT_LT(closed->Height(), open->Height() / 2);
  // Opening the inner zone shows its field after its button, on the same row.
  open->ZoneButtons()[1]->SetExpanded(true);
  EXPECT_TRUE(field(open, "z2")->IsVisible());
  EXPECT_GT(Box(field(open, "z2")).left(), Box(open->ZoneButtons()[1]).right());
  SavePng(PaintAll(), QStringLiteral("records_inner_open_size%1.png").arg(GetParam()));
}

// A record lets go of its title's items after each layout; written again for painting,
// they stand exactly where the layout placed them, at every text size and zone state.
TEST_P(RecordLook, TitleWrittenAgainStandsWhereTheLayoutPutIt) {
  settings.FontSize().SetValue(GetParam());
  LoadDocument(Document(LookStructure(), LookRecord("") + LookRecord(" Expanded=\"0\"")));
  const auto records = Records();
  ASSERT_EQ(records.size(), 2u);
  records[0]->ZoneButtons()[1]->SetExpanded(true);
  auto items = [](TElement_Record *R) {
    QStringList out;
    for (const TTitleItem &item : R->Title()->Items())
      out << QStringLiteral("%1 %2 %3 %4,%5 %6x%7")
                 .arg(int(item.Kind))
                 .arg(item.Text)
                 .arg(item.Element ? item.Element->ID() : 0)
                 .arg(item.Position.x())
                 .arg(item.Position.y())
                 .arg(item.Size.width())
                 .arg(item.Size.height());
    return out;
  };
  const QImage onDemand = PaintAll();
  std::vector<QStringList> written;
  for (TElement_Record *r : records) written.push_back(items(r));
  for (TElement_Record *r : records) {
    r->SetTitleKeptOnDemand(false);
    r->LayOut();
  }
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_FALSE(written[i].isEmpty());
    EXPECT_EQ(items(records[i]), written[i]) << i;
  }
  EXPECT_EQ(PaintAll(), onDemand);
}

INSTANTIATE_TEST_SUITE_P(FontSizes, RecordLook, ::testing::Values(0, 1, 2));

// Painting a long database screen by screen writes each record's title; past a few screens'
// worth the oldest let theirs go again, and painting one of them again looks the same.
TEST_F(RecordFixture, ScrollingThroughManyRecordsKeepsFewTitles) {
  const int count = int(TCustomTitledElement::kTitlesKeptOnDemand) + 200;
  QString records;
  for (int i = 0; i < count; ++i)
    records += QStringLiteral("<Record><t Value=\"Record %1\"/></Record><Br/>").arg(i);
  LoadDocument(Document(TextDef("t"), records));
  const auto all = Records();
  ASSERT_EQ(int(all.size()), count);
  const int band = 400;
  const QImage first = sheet.PaintToImage(QRect(0, 0, sheet.DocumentWidth(), band), 0);
  for (int y = band; y < sheet.DocumentHeight(); y += band)
    sheet.PaintToImage(QRect(0, y, sheet.DocumentWidth(), band), 0);
  const auto holding = std::count_if(all.begin(), all.end(),
                                     [](TElement_Record *r) { return r->HoldsTitle(); });
  EXPECT_GT(holding, 0);
  EXPECT_LE(size_t(holding), TCustomTitledElement::kTitlesKeptOnDemand);
  EXPECT_FALSE(all.front()->HoldsTitle());
  EXPECT_TRUE(all.back()->HoldsTitle());
  EXPECT_EQ(sheet.PaintToImage(QRect(0, 0, sheet.DocumentWidth(), band), 0), first);
  EXPECT_TRUE(all.front()->HoldsTitle());
}

// Folding many records changes each record's size; the text lays out once when the command
// ends (laid out after each record, it moved every record after it each time), and so when
// the command is undone and redone. Each time the records stand where a document stored that
// way puts them. Both ways of folding: a command over the selected records, and the window's
// Collapse All.
class ManyRecordsFold : public RecordFixture {
 protected:
  static constexpr int kCount = 300;

  static QString Stored(bool Collapsed) {
    QString records;
    for (int i = 0; i < kCount; ++i)
      records += QStringLiteral("<Record%1><t Value=\"Record %2\"/><m><Chars Value=\"memo\"/></m>"
                                "</Record><Br/>")
                     .arg(Collapsed ? QStringLiteral(" Expanded=\"0\"") : QString())
                     .arg(i);
    return Document(TextDef("t") + Def("MemoField", "m"), records);
  }
  QStringList Places() {
    QStringList out;
    for (TElement_Record *r : Records())
      out << QStringLiteral("%1,%2 %3x%4 %5")
                 .arg(r->Left())
                 .arg(r->Top())
                 .arg(r->Width())
                 .arg(r->Height())
                 .arg(r->IsExpanded());
    out << QString::number(root->Height());
    return out;
  }
  // Folds every record by Fold, then checks the places, undo and redo.
  void Check(const std::function<void()> &Fold) {
    LoadDocument(Stored(true));
    const QStringList collapsed = Places();
    LoadDocument(Stored(false));
    const QStringList expanded = Places();
    ASSERT_NE(collapsed, expanded);
    Fold();
    EXPECT_EQ(Places(), collapsed);
    EXPECT_EQ(root->Textor().LayoutLock, 0);
    doc.UndoRedo()->Undo();
    EXPECT_EQ(Places(), expanded);
    doc.UndoRedo()->Redo();
    EXPECT_EQ(Places(), collapsed);
    EXPECT_EQ(sheet.UpdateLock(), 0);
  }
};

TEST_F(ManyRecordsFold, ACommandOverTheSelectedRecords) {
  Check([&] {
    root->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    ASSERT_TRUE(root->IsFocused());
    root->Interactive()->SelectAll();
    std::vector<TElement *> targets;
    for (TVisualElement *c = root->FirstChild(); c; c = c->NextSibling())
      if (c->IsSelected()) targets.push_back(c);
    ASSERT_EQ(int(targets.size()), kCount);
    RunPaletteItemOnSelection(TitledPalette().Collapsed, root, targets, true);
  });
}

TEST_F(ManyRecordsFold, TheWindowsCollapseAll) {
  TSheetForm form;
  form.Attach(&doc, &sheet);
  Check([&] { form.ExpandAll(false, false); });
  form.Attach(nullptr, nullptr);
}

TEST_F(RecordFixture, TheRecordsOwnButtonStandsOnlyWhereRowsBreak) {
  struct TCase {
    const char *What;
    QString Items;
    bool ButtonShown;
    QStringList ShownWhenCollapsed;
  };
  const TCase cases[] = {
      {"two text fields", TextDef("a") + TextDef("b"), false, {"a", "b"}},
      {"a break between them", TextDef("a") + kBreakDef + TextDef("b"), true, {"a"}},
      {"a line between them", TextDef("a") + kLineDef + TextDef("b"), true, {"a"}},
      {"a memo first", Def("MemoField", "a") + TextDef("b"), true, {}},
      {"a zone between them", TextDef("a") + ZoneDef("Z", TextDef("b")), true, {"a"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    LoadDocument(Document(c.Items, QStringLiteral("<Record Expanded=\"0\"/><Br/>")));
    TElement_Record *r = Record();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ExpandButton()->IsVisible(), c.ButtonShown);
    QStringList shown;
    for (int i = 0; i < r->FieldCount(); ++i)
      if (r->Field(i)->IsVisible()) shown << r->FieldName(i);
    EXPECT_EQ(shown, c.ShownWhenCollapsed);
  }
}

// --- Keys ---

class RecordKeys : public RecordFixture {
 protected:
  void Key(int Code, QChar Typed = QChar(), Qt::KeyboardModifiers Shift = Qt::NoModifier) {
    PressKey(sheet, Code, Typed, Shift);
  }
  void Type(const QString &Text) { TypeText(sheet, Text); }
  void Focus(TVisualElement *E) {
    E->TakeFocus(true, true, QString(), nullptr, std::nullopt);
    ASSERT_EQ(sheet.Focused(), E);
  }
  static QString TextOf(TVisualElement *E) { return static_cast<TTextorElement *>(E)->Text(); }
};

TEST_F(RecordKeys, TypingInTextAndMemoFields) {
  LoadDocument(Document(TextDef("a") + Def("NumberField", "n") + Def("MemoField", "m"),
                        QStringLiteral("<Record/><Br/>")));
  TElement_Record *r = Record();
  ASSERT_TRUE(r);
  TVisualElement *a = r->Field(0);
  TVisualElement *m = r->Field(2);
  // A one-line text: Enter and Tab put nothing into it; Backspace and Delete edit it.
  Focus(a);
  Type(QStringLiteral("abcd"));
  Key(Qt::Key_Return, QLatin1Char('\r'));
  Key(Qt::Key_Tab, QLatin1Char('\t'));
  EXPECT_EQ(TextOf(a), QStringLiteral("abcd"));
  Key(Qt::Key_Backspace);
  EXPECT_EQ(TextOf(a), QStringLiteral("abc"));
  Key(Qt::Key_Home);
  Key(Qt::Key_Delete);
  EXPECT_EQ(TextOf(a), QStringLiteral("bc"));
  // The memo takes paragraphs and tabs; the record grows with it.
  Focus(m);
  const int height = r->Height();
  Type(QStringLiteral("one"));
  Key(Qt::Key_Return, QLatin1Char('\r'));
  Type(QStringLiteral("two"));
  Key(Qt::Key_Return, QLatin1Char('\r'));
  Key(Qt::Key_Return, QLatin1Char('\r'));
  Key(Qt::Key_Tab, QLatin1Char('\t'));
  Type(QStringLiteral("three"));
  EXPECT_EQ(TextOf(m), QStringLiteral("one\r\ntwo\r\n\r\n\tthree"));
  EXPECT_GT(r->Height(), height);
  Key(Qt::Key_Home);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Delete);
  EXPECT_EQ(TextOf(m), QStringLiteral("one\r\ntwothree"));
  // What was typed is what is stored, and undo takes it back.
  LoadDocument(SavedDocument());
  EXPECT_EQ(TextOf(Record()->Field(0)), QStringLiteral("bc"));
  EXPECT_EQ(TextOf(Record()->Field(2)), QStringLiteral("one\r\ntwothree"));
}

TEST_F(RecordKeys, UndoTakesBackTypingInAField) {
  LoadDocument(Document(TextDef("a"), QStringLiteral("<Record><a Value=\"x\"/></Record><Br/>")));
  TVisualElement *a = Record()->Field(0);
  Focus(a);
  Key(Qt::Key_End);
  Type(QStringLiteral("yz"));
  EXPECT_EQ(TextOf(a), QStringLiteral("xyz"));
  while (doc.UndoRedo()->NextUndo()) doc.UndoRedo()->Undo();
  EXPECT_EQ(TextOf(Record()->Field(0)), QStringLiteral("x"));
}

}  // namespace

}  // namespace corvina

namespace corvina {
namespace {

TEST_F(RecordFixture, CommonWidthAlignsTheTextColumnsOnceAndFollowsTheSetting) {
  LoadDocument(
      Document(TextDef("a") + Def("NumberField", "n") + Def("BooleanField", "b") + kBreakDef +
                   TextDef("hidden"),
               QStringLiteral(
                   "<Record><a Value=\"short\"/><n Value=\"1\"/>"
                   "<hidden Value=\"a very long text nobody sees\"/></Record><Br/>"
                   "<Record><a Value=\"a rather longer text\"/><n Value=\"123456\"/></Record><Br/>"
                   "<Record Expanded=\"0\"><hidden Value=\"a very very very long hidden text that "
                   "nobody sees at all\"/></Record><Br/>")));
  const auto records = Records();
  ASSERT_EQ(records.size(), 3u);
  auto width = [&](int Record, int Field) {
    return records[size_t(Record)]->Field(Field)->Width();
  };
  EXPECT_LT(width(0, 0), width(1, 0));
  AlignRecordFieldWidths(records, true);
  for (int field : {0, 1}) {
    EXPECT_EQ(width(0, field), width(1, field));
    EXPECT_EQ(width(2, field), width(1, field));
  }
  // The hidden field of the collapsed record does not widen its column.
  EXPECT_LT(width(0, 3), width(2, 3));
  // Typing widens the field itself at once.
  auto *a = static_cast<TCustomRecordTextField *>(records[0]->Field(0));
  const int aligned = a->Width();
  a->SetText(QStringLiteral("a text that is longer than every other one"));
  EXPECT_GT(a->Width(), aligned);
  AlignRecordFieldWidths(records, true);
  EXPECT_EQ(width(1, 0), a->Width());
  // Off: every field takes its own width again.
  AlignRecordFieldWidths(records, false);
  EXPECT_LT(width(1, 0), a->Width());
  EXPECT_EQ(a->CommonWidth(), 0);
}

}  // namespace
}  // namespace corvina
