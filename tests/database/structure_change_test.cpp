// SPDX-License-Identifier: MIT
// The decisions of a structure change: fields from the compile, closing, the dialog's choices.
#include "database/structure_change.h"

#include "structure_fixture.h"

namespace corvina {
namespace {

// Builds one field definition as its kind's tag around a Name child, then a Br; for example,
// Def("TextField", "a") gives <TextField><Name Value="a"/></TextField><Br/>.
QString Def(const char *Kind, const QString &Name) {
  return QStringLiteral("<%1><Name Value=\"%2\"/></%1><Br/>").arg(QLatin1String(Kind), Name);
}
// Wraps definitions in a LogicFrame, so the whole frame is a single item of the structure and
// disabling it takes the fields inside out of the compile.
QString Frame(const QString &Content) {
  return QStringLiteral("<LogicFrame><Content>%1</Content></LogicFrame><Br/>").arg(Content);
}

const TElementClass *TextClass() { return &TElement_TextField::StaticClass(); }
const TElementClass *NumberClass() { return &TElement_NumberField::StaticClass(); }
const TElementClass *BooleanClass() { return &TElement_BooleanField::StaticClass(); }

// Expected fields carry a name, an element class and a record-field kind, and the tests compare
// all three.
TStructureField Text(const char *Name) { return {QString::fromUtf8(Name), TextClass(), rfkText}; }
TStructureField Number(const char *Name) {
  return {QString::fromUtf8(Name), NumberClass(), rfkNumber};
}
TStructureField Boolean(const char *Name) {
  return {QString::fromUtf8(Name), BooleanClass(), rfkBoolean};
}

// Keeps the order of the list, so the assertions on names also check the order of deleted and
// added fields.
QStringList Names(const TStructureFields &List) {
  QStringList names;
  for (const TStructureField &f : List) names << f.Name;
  return names;
}

class StructureChangeTest : public StructureFixture {};

// Records are built from the compiled fields, so whatever leaves the compile leaves the list
// of fields too, and shows up as deleted.
TEST_F(StructureChangeTest, FieldsAreTheCompiledOnes) {
  Load(QStringLiteral("<Meta>") + Def("TextField", "a") + Def("NumberField", "b") +
       Frame(Def("BooleanField", "c")) + Def("TextField", "d") + QStringLiteral("</Meta>"));
  const TStructureFields before = CompiledFields(*meta);
  EXPECT_EQ(before, TStructureFields({Text("a"), Number("b"), Boolean("c"), Text("d")}));

  // The frame counts as one item, so the four items are a, b, the frame holding c, and d.
  std::vector<TVisualElement *> items = Elements();
  ASSERT_EQ(items.size(), 4u);
  items[2]->SetDisabled(true);  // the frame around "c"
  items[3]->SetDisabled(true);  // "d" itself
  const TStructureFields after = CompiledFields(*meta);
  EXPECT_EQ(Names(after), QStringList({"a", "b"}));
  // Both c and d leave the compile, so both show as deleted, in the order they had before.
  const TStructureDiff diff = CompareStructureFields(before, after);
  EXPECT_EQ(Names(diff.Deleted), QStringList({"c", "d"}));
  EXPECT_TRUE(diff.Added.empty());
}

TEST_F(StructureChangeTest, ADuplicateNameIsAnErrorAndDefinesNoField) {
  // The only difference from the second load is the repeated name a.
  Load(QStringLiteral("<Meta>") + Def("TextField", "a") + Def("TextField", "a") +
       QStringLiteral("</Meta>"));
  CompiledFields(*meta);
  EXPECT_TRUE(StructureHasErrors(*meta));
  Load(QStringLiteral("<Meta>") + Def("TextField", "a") + Def("TextField", "b") +
       QStringLiteral("</Meta>"));
  EXPECT_FALSE(StructureHasErrors(*meta));
}

TEST(StructureChangeLogic, DeletedAndAddedFields) {
  struct TCase {
    const char *What;
    TStructureFields Before, After;
    QStringList Deleted, Added;
  };
  // A field matches only on the same name and the same kind. In "names swapped between kinds",
  // Text a and Number b against Text b and Number a match nothing, so a and b are both deleted and
  // b and a are both added, each list in its own order.
  const TCase cases[] = {
      {"nothing changed", {Text("a"), Number("b")}, {Text("a"), Number("b")}, {}, {}},
      {"reordered", {Text("a"), Number("b")}, {Number("b"), Text("a")}, {}, {}},
      {"renamed", {Text("a"), Number("b")}, {Text("a"), Number("c")}, {"b"}, {"c"}},
      {"kind changed: both deleted and added", {Text("a")}, {Number("a")}, {"a"}, {"a"}},
      {"removed and added", {Text("a"), Text("b")}, {Text("b"), Boolean("x")}, {"a"}, {"x"}},
      {"names swapped between kinds",
       {Text("a"), Number("b")},
       {Text("b"), Number("a")},
       {"a", "b"},
       {"b", "a"}},
      {"first structure", {}, {Text("a")}, {}, {"a"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const TStructureDiff diff = CompareStructureFields(c.Before, c.After);
    EXPECT_EQ(Names(diff.Deleted), c.Deleted);
    EXPECT_EQ(Names(diff.Added), c.Added);
  }
}

TEST(StructureChangeLogic, ClosingTheWindow) {
  struct TCase {
    bool Changed, WasEmpty, HasErrors;
    TStructureCloseStep Step;
  };
  // An unchanged structure always closes. A changed one applies at once only when it was empty and
  // has no errors; in every other case the user is asked.
  const TCase cases[] = {
      {false, false, false, scsClose}, {false, true, true, scsClose}, {true, true, false, scsApply},
      {true, true, true, scsAsk},      {true, false, false, scsAsk},  {true, false, true, scsAsk},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.Changed << c.WasEmpty << c.HasErrors);
    EXPECT_EQ(StructureCloseStep(c.Changed, c.WasEmpty, c.HasErrors), c.Step);
  }
}

TEST(StructureChangeLogic, WhatTheDialogShows) {
  const TStructureDiff removed{{Text("a")}, {}};
  const TStructureDiff added{{}, {Text("a")}};
  // Errors win and forbid applying. Without errors, deleted fields bring the mapping; with nothing
  // deleted, only the picture is shown, which has no rows.
  EXPECT_EQ(TStructureChangeChoices(true, true, removed).Kind(), sdkErrors);
  EXPECT_FALSE(TStructureChangeChoices(true, true, removed).CanApply());
  EXPECT_EQ(TStructureChangeChoices(true, false, removed).Kind(), sdkMapping);
  EXPECT_EQ(TStructureChangeChoices(false, false, removed).Kind(), sdkPicture);
  EXPECT_EQ(TStructureChangeChoices(true, false, added).Kind(), sdkPicture);
  EXPECT_EQ(TStructureChangeChoices(false, false, removed).RowCount(), 0);
}

// Only an added field of the same record-field kind is offered: the value goes over only
// into such a field, so no choice promises a value it then drops.
TEST(StructureChangeLogic, ChoicesAreTheAddedFieldsOfTheSameKind) {
  // There is one row per deleted field. Text a may go to t or u, Number b to a or n, and Boolean f
  // has no added Boolean to go to.
  TStructureChangeChoices choices(
      true, false,
      {{Text("a"), Number("b"), Boolean("f")}, {Number("a"), Text("t"), Number("n"), Text("u")}});
  ASSERT_EQ(choices.RowCount(), 3);
  EXPECT_EQ(choices.OldField(0).Name, QStringLiteral("a"));
  EXPECT_EQ(choices.Choices(0), QStringList({"t", "u"}));
  EXPECT_EQ(choices.Choices(1), QStringList({"a", "n"}));
  EXPECT_TRUE(choices.Choices(2).isEmpty());
  // Every row starts at -1, the deleted state, so Mapping yields no pairs.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(choices.Chosen(row), -1);
  QStringList olds, news;
  choices.Mapping(olds, news);
  EXPECT_TRUE(olds.isEmpty() && news.isEmpty());
}

TEST(StructureChangeLogic, EachAddedFieldIsChosenAtMostOnce) {
  TStructureChangeChoices choices(true, false,
                                  {{Text("a"), Text("b"), Text("c")}, {Text("x"), Text("y")}});
  // Choose returns the rows that lost their choice to it; here none did.
  EXPECT_TRUE(choices.Choose(0, 0).empty());               // a -> x
  EXPECT_TRUE(choices.Choose(2, 1).empty());               // c -> y
  // Row 1 takes x, so row 0 falls back to -1 and is returned.
  EXPECT_EQ(choices.Choose(1, 0), std::vector<int>({0}));  // b -> x takes x from a
  EXPECT_EQ(choices.Chosen(0), -1);
  EXPECT_EQ(choices.Chosen(1), 0);
  EXPECT_EQ(choices.Chosen(2), 1);
  EXPECT_TRUE(choices.Choose(1, 5).empty());  // out of range: nothing changes
  EXPECT_EQ(choices.Chosen(1), 0);
  QStringList olds, news;
  choices.Mapping(olds, news);
  // Mapping gives the pairs in row order and skips rows still at -1.
  EXPECT_EQ(olds, QStringList({"b", "c"}));
  EXPECT_EQ(news, QStringList({"x", "y"}));
  // Back to "(deleted)" frees the field and maps nothing.
  EXPECT_TRUE(choices.Choose(1, -1).empty());
  olds.clear();
  news.clear();
  choices.Mapping(olds, news);
  EXPECT_EQ(olds, QStringList({"c"}));
  EXPECT_EQ(news, QStringList({"y"}));
}

}  // namespace
}  // namespace corvina
