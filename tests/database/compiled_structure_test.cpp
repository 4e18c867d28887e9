// SPDX-License-Identifier: MIT
// Tests of compiling a structure text: the node list, boxes, columns, row breaks, what is left out.
#include "structure_fixture.h"

namespace corvina {

namespace {

// Stored forms of structure items.
QString Def(const char *Kind, const QString &Name) {
  // Def builds the stored form of one definition: an element named Kind holding a Name knot, then
  // a <Br/> paragraph break, so that each item stands on its own paragraph when the strings are
  // joined.
  return QStringLiteral("<%1><Name Value=\"%2\"/></%1><Br/>").arg(QLatin1String(Kind), Name);
}
QString Text(const QString &Name) { return Def("TextField", Name); }
// Each half takes an already built item string, so a column may hold several items, breaks and
// lines, or a nested zone.
QString Columns(const QString &First, const QString &Second) {
  return QStringLiteral("<TwoColumns><First>%1</First><Second>%2</Second></TwoColumns><Br/>")
      .arg(First, Second);
}
// Dump prints the caption given here for the zone's own node, and after "@" for every node whose
// box is this zone.
QString Zone(const QString &Caption, const QString &Content) {
  return QStringLiteral(
             "<CollapsableZone><Caption Value=\"%1\"/><Content>%2</Content></CollapsableZone><Br/>")
      .arg(Caption, Content);
}
// The table below expects the frame itself to leave no node and its content to compile in its
// place, nested frames included.
QString Frame(const QString &Content) {
  return QStringLiteral("<LogicFrame><Content>%1</Content></LogicFrame><Br/>").arg(Content);
}
// Break and line items carry no name but keep the trailing paragraph break like every other item.
const QString kBreak = QStringLiteral("<Break/><Br/>");
const QString kLine = QStringLiteral("<Line/><Br/>");

// The compiled nodes, one line each, column contents indented: the kind, the field name or
// zone caption, and "@" with the caption of the item's box.
QString Dump(const TNode &Root, int Depth = 0) {
  QString out;
  // Walks the siblings under Root in order and recurses into each node's subs one level deeper, so
  // column contents are indented two spaces per level, e.g. a field in the first column prints as
  // "  Field i".
  for (TNode *n = Root.FirstSub(); n; n = n->Next()) {
    // Every compiled node is taken to be a meta item; only the kinds tested below get a label, and
    // any other kind prints just its indentation and box.
    auto *item = static_cast<TMetaItemNode *>(n);
    QString line = QString(Depth * 2, u' ');
    if (auto *field = dynamic_cast<TMetaFieldNode *>(item))
      line += QStringLiteral("Field ") + field->Field()->NameText();
    else if (dynamic_cast<TMetaBreakNode *>(item))
      line += QStringLiteral("Break");
    else if (dynamic_cast<TMetaLineNode *>(item))
      line += QStringLiteral("Line");
    else if (dynamic_cast<TMetaExpandBoxNode *>(item))
      line += QStringLiteral("Zone ") +
              static_cast<TElement_CollapsableZone *>(item->Definition)->CaptionText();
    else if (dynamic_cast<TMetaColumnFirstNode *>(item))
      line += QStringLiteral("First");
    else if (dynamic_cast<TMetaColumnSecondNode *>(item))
      line += QStringLiteral("Second");
    // The box is cast to a collapsable zone, so each box these tests meet must come from a zone
    // definition.
    if (item->Box)
      line += QStringLiteral(" @") +
              static_cast<TElement_CollapsableZone *>(item->Box->Definition)->CaptionText();
    out += line + u'\n';
    // The line is added before the recursion, giving pre-order: a column's "First" precedes the
    // fields inside it.
    out += Dump(*n, Depth + 1);
  }
  return out;
}

// Builds on the structure fixture's Load, meta and Elements, adding a wrapper for bare items and
// the list of compiled field names.
class CompiledStructureTest : public StructureFixture {
 protected:
  // The empty case gives "<Meta></Meta>", an empty structure.
  void LoadItems(const QString &Items) {
    Load(QStringLiteral("<Meta>") + Items + QStringLiteral("</Meta>"));
  }
  QStringList FieldOrder() {
    QStringList names;
    // Names come in the order FieldNodes gives them, which the tests below expect to be
    // depth-first through columns and zones.
    for (TMetaFieldNode *n : meta->Nodes().FieldNodes()) names << n->Field()->NameText();
    return names;
  }
};

TEST_F(CompiledStructureTest, ATableOfStructuresCompilesToTheExpectedNodes) {
  struct TCase {
    const char *What;
    QString Items;
    QString Nodes;
    bool RowBreaks;
  };
  // Each case gives stored items, the expected Dump text and HasRowBreaks. For example, a memo
  // alone at top level expects true, while a break and a memo held only inside a column expect
  // false.
  const TCase cases[] = {
      {"every kind, columns and nested zones",
       Text("a") + Def("NumberField", "b") + Def("BooleanField", "c") + Def("MemoField", "d") +
           Def("ImageField", "e") + Def("DateTimeField", "f") + Def("FileNameField", "g") +
           Def("PathField", "h") + kBreak + kLine +
           Columns(Text("i") + kBreak, Def("ImageField", "j")) +
           Zone("Z1", Text("k") + Zone("Z2", Text("l")) + kLine) + Text("m"),
       "Field a\nField b\nField c\nField d\nField e\nField f\nField g\nField h\nBreak\nLine\n"
       "First\n  Field i\n  Break\nSecond\n  Field j\nZone Z1\nField k @Z1\nZone Z2 @Z1\n"
       "Field l @Z2\nLine @Z1\nField m\n",
       true},
      {"two text fields", Text("a") + Text("b"), "Field a\nField b\n", false},
      {"a break", Text("a") + kBreak + Text("b"), "Field a\nBreak\nField b\n", true},
      {"a memo alone breaks rows", Def("MemoField", "m"), "Field m\n", true},
      {"row breaks inside columns only", Columns(kBreak + Def("MemoField", "m"), kLine),
       "First\n  Break\n  Field m\nSecond\n  Line\n", false},
      {"a zone inside a column has no box outside it",
       Zone("Z", Columns(Zone("Y", Text("a")), Text("b"))),
       "Zone Z\nFirst @Z\n  Zone Y\n  Field a @Y\nSecond @Z\n  Field b\n", true},
      {"a logic frame's content stands in its place; comments define nothing",
       QStringLiteral("<Comment><Chars Value=\"note\"/></Comment><Br/>") +
           Frame(Text("a") + Frame(kBreak + Text("b"))),
       "Field a\nBreak\nField b\n", true},
      {"a zone holds definitions only: a logic frame in it is not taken",
       Zone("Z", Frame(Text("a")) + Text("b")), "Zone Z\nField b @Z\n", true},
      {"an empty structure", QString(), QString(), false},
  };
  // The fixture is reused: each LoadItems replaces the previous structure, and SCOPED_TRACE names
  // the failing case.
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    LoadItems(c.Items);
    EXPECT_EQ(Dump(meta->Nodes()), c.Nodes);
    EXPECT_EQ(meta->HasRowBreaks(), c.RowBreaks);
  }
}

TEST_F(CompiledStructureTest, FieldsAreInDepthFirstOrderAndFoundByExactName) {
  // Expected order: a, then b and c from the first column, d from the second, e from the zone,
  // then f.
  LoadItems(Text("a") + Columns(Text("b") + Text("c"), Text("d")) + Zone("Z", Text("e")) +
            Text("f"));
  EXPECT_EQ(FieldOrder(), QStringList({"a", "b", "c", "d", "e", "f"}));
  ASSERT_NE(meta->FindFieldNode(QStringLiteral("d")), nullptr);
  EXPECT_EQ(meta->FindFieldNode(QStringLiteral("d"))->Field()->NameText(), QStringLiteral("d"));
  EXPECT_EQ(meta->FindField(QStringLiteral("e")),
            meta->FindFieldNode(QStringLiteral("e"))->Field());
  // Lookup is by exact name: "D" finds nothing though "d" exists.
  EXPECT_EQ(meta->FindFieldNode(QStringLiteral("D")), nullptr);
  EXPECT_EQ(meta->FindField(QStringLiteral("x")), nullptr);
}

TEST_F(CompiledStructureTest, DefinitionsWithoutAnAcceptedNameDefineNoField) {
  // Each row: the names of a structure, and the fields it compiles to.
  struct TCase {
    const char *What;
    QStringList Names;
    QStringList Fields;
  };
  // In {"Name", "ok", "nAME"} both names differing only in letter case are left out, not just the
  // later one. "RecordColumn1" is accepted while "Expanded", "id" and "CollapsableZoneExpanded2"
  // are not.
  const TCase cases[] = {
      {"unique names", {"a", "b"}, {"a", "b"}},
      {"no name", {"", "b"}, {"b"}},
      {"both of a pair in different letter case", {"Name", "ok", "nAME"}, {"ok"}},
      {"the reserved name in any case", {"description", "DESCRIPTION", "ok"}, {"ok"}},
      {"keys records store their own state under",
       {"Expanded", "id", "CollapsableZoneExpanded2", "RecordColumn1", "ok"},
       {"RecordColumn1", "ok"}},
      {"characters a name may not hold", {"9lives", "a b", "ok"}, {"ok"}},
      {"letters other than Latin ones", {"\u00C4", "\u00E4", "ok"}, {"ok"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    QString items;
    // One text field per name, in order; the empty name gives a definition whose Name value is
    // empty.
    for (const QString &name : c.Names) items += Text(name);
    LoadItems(items);
    EXPECT_EQ(FieldOrder(), c.Fields);
  }
}

TEST_F(CompiledStructureTest, MendingANameBringsTheFieldBack) {
  // "a" and "A" clash, so neither defines a field until one is renamed.
  LoadItems(Text("a") + Text("A"));
  EXPECT_EQ(FieldOrder(), QStringList());
  // Index 1 is the "A" definition; after renaming it, Compile checks the names again and both come
  // back in stored order.
  auto *second = dynamic_cast<TCustomFieldElement *>(Elements().at(1));
  ASSERT_NE(second, nullptr);
  second->NameField()->SetText(QStringLiteral("b"));
  meta->Compile();
  EXPECT_EQ(FieldOrder(), QStringList({"a", "b"}));
}

TEST_F(CompiledStructureTest, DisabledItemsAreSkippedUntilEnabledAgain) {
  LoadItems(Text("a") + kBreak + Text("b"));
  std::vector<TVisualElement *> items = Elements();
  // The three items are field a, the break and field b.
  ASSERT_EQ(items.size(), 3u);
  items[0]->SetDisabled(true);
  items[1]->SetDisabled(true);
  meta->Compile();
  EXPECT_EQ(Dump(meta->Nodes()), QStringLiteral("Field b\n"));
  // With the break disabled no row break is left, so HasRowBreaks turns false.
  EXPECT_FALSE(meta->HasRowBreaks());
  items[0]->SetDisabled(false);
  meta->Compile();
  EXPECT_EQ(Dump(meta->Nodes()), QStringLiteral("Field a\nField b\n"));
  // A disabled definition is stored as such and stays out after loading.
  items[0]->SetDisabled(true);
  // Saved and loaded again while the first item is disabled, to show the disabled state is stored
  // and not rebuilt from the compile.
  const QString saved = Saved();
  Load(saved);
  EXPECT_EQ(Dump(meta->Nodes()), QStringLiteral("Field b\n"));
  EXPECT_TRUE(Elements().at(0)->IsDisabled());
}

TEST_F(CompiledStructureTest, EachCompilationTellsTheHandlerAndNothingIsStored) {
  int calls = 0;
  meta->OnStructureChanged = [&] { ++calls; };
  LoadItems(Text("a"));
  EXPECT_EQ(calls, 1);
  meta->Compile();
  EXPECT_EQ(calls, 2);
  // Inside an update bracket the compile waits for the names' check, and runs once.
  structure.BeginUpdate();
  meta->Compile();
  meta->Compile();
  // Compile calls inside the bracket do not reach the handler yet.
  EXPECT_EQ(calls, 2);
  structure.EndUpdate();
  // Closing the bracket runs a single compile for the two requests.
  EXPECT_EQ(calls, 3);
  const QString saved = Saved();
  // The test expects compiling to add nothing to the stored text.
  EXPECT_FALSE(saved.contains(QStringLiteral("Namespace")));
  EXPECT_FALSE(saved.contains(QStringLiteral("Description")));
  meta->OnStructureChanged = nullptr;
}

TEST_F(CompiledStructureTest, AStructureLoadedInABracketLeavesItsDuplicatesOut) {
  // Load wraps the loading in an update bracket, as a document load does: the names are
  // checked only when it closes, and the compile waits for that.
  LoadItems(Text("a") + Text("b") + Text("B"));
  // "b" and "B" clash and both are left out, leaving only "a".
  EXPECT_EQ(FieldOrder(), QStringList({"a"}));
}

TEST_F(CompiledStructureTest, FreeingADefinitionNeverLeavesNodesThatReferToIt) {
  LoadItems(Text("a") + Zone("Z", Text("b") + Columns(Text("c"), kBreak)) + Text("d"));
  ASSERT_EQ(FieldOrder(), QStringList({"a", "b", "c", "d"}));
  // Freed outside a bracket: the nodes go, and the next compile brings the rest back.
  delete Elements().at(0);
  EXPECT_EQ(Dump(meta->Nodes()), QString());
  EXPECT_EQ(meta->FindFieldNode(QStringLiteral("a")), nullptr);
  meta->Compile();
  EXPECT_EQ(FieldOrder(), QStringList({"b", "c", "d"}));
  // Inside a bracket the structure compiles again when it closes.
  structure.BeginUpdate();
  // The first element is now the zone; deleting it takes b, c and the break with it, so only d
  // returns when the bracket closes.
  delete Elements().at(0);
  EXPECT_EQ(Dump(meta->Nodes()), QString());
  structure.EndUpdate();
  EXPECT_EQ(Dump(meta->Nodes()), QStringLiteral("Field d\n"));
  // An item that no node refers to (a duplicate) leaves the nodes alone.
  LoadItems(Text("a") + Text("A") + Text("b"));
  ASSERT_EQ(FieldOrder(), QStringList({"b"}));
  // No node refers to the deleted "a", so b's node stays without any compile.
  delete Elements().at(0);
  EXPECT_EQ(FieldOrder(), QStringList({"b"}));
}

}  // namespace
}  // namespace corvina
