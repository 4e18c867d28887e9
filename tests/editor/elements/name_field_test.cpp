// SPDX-License-Identifier: MIT
// Tests of name fields and named elements: check messages, renames with undo, automatic names,
// visibility, the naming commands and the look on the sheet.
#include "editor/elements/name_field.h"

#include <gtest/gtest.h>

#include "editor/editor_units.h"
#include "editor/elements/reference_sign.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/name_element.h"
#include "model/names.h"
#include "model/naming_settings.h"
#include "model/palette.h"
#include "model/scheme_filer.h"
#include "model/scheme_images.h"
#include "visual_test_kinds.h"

namespace corvina {

// A structure that owns the names of the named elements inside it.
class TElement_TestStructure : public TElement_TestPanel, public IGeneralElementsOwner {
  CORVINA_ELEMENT(TElement_TestStructure)
 public:
  // The structure gets its own namespace part, and that namespace is given the owner's knot keys
  // as reserved keys; the message table's owner's-key case ("Expanded", "id") expects exactly
  // those names to be refused.
  explicit TElement_TestStructure(const TElementInit &Init) : TElement_TestPanel(Init) {
    Space = TElement::NewPart<TNamespace>(this, nullptr);
    Space->SetReservedKeys(&OwnerKnotKeys());
    Padding = QMargins(6, 6, 6, 6);
    UseTheme = true;
  }
  // Returning Space here makes it the namespace of the named elements inside the structure, which
  // is why the tests look their names up with structure->Space->FindItem.
  TNamespace *GeneralElementsNamespace() override { return Space; }
  TNamespace *Space;
};
CORVINA_DEFINE_ELEMENT(TElement_TestStructure, TElement_TestPanel)

// A named element of mode 3 whose automatic names are based on "TextField".
class TElement_TestNamed : public TNamedElement {
  CORVINA_ELEMENT(TElement_TestNamed)
 public:
  explicit TElement_TestNamed(const TElementInit &Init) : TNamedElement(Init) {}
  ~TElement_TestNamed() override { BeginDestroy(); }
  // NumberFirst is the opposite of UnnumberedFirst, so by default even the first automatic name
  // carries a number ("TextField1"); with UnnumberedFirst set, the first one is the bare
  // "TextField".
  QString BaseName(bool &NumberFirst) override {
    NumberFirst = !UnnumberedFirst;
    return QStringLiteral("TextField");
  }
  // Must be set before InitNewSubtree runs, because that is when the automatic name is chosen.
  bool UnnumberedFirst = false;
};
CORVINA_DEFINE_ELEMENT(TElement_TestNamed, TNamedElement)

// A reserved name in the structure, as the record structure's "Description".
class TElement_TestReservedName : public TNameElement {
  CORVINA_ELEMENT(TElement_TestReservedName)
 public:
  using TNameElement::TNameElement;
  ~TElement_TestReservedName() override { BeginDestroy(); }
  // The fixed name "Description", with the reserved flag below, makes any case variant such as
  // "description" or "DESCRIPTION" draw the reserved-name message rather than the duplicate one.
  QString Name() override { return QStringLiteral("Description"); }
  uint8_t ItemKindFlags() override { return kItemReserved; }
};
CORVINA_DEFINE_ELEMENT(TElement_TestReservedName, TNameElement)

// A name field that suggests a name of its own.
class TElement_TestSuggesting : public TTitledNameField {
  CORVINA_ELEMENT(TElement_TestSuggesting)
 public:
  explicit TElement_TestSuggesting(const TElementInit &Init) : TTitledNameField(Init) {
    // nfAutoname is what puts the Autoname command on this field; the plain name field of
    // TElement_TestNamed lacks it and offers none.
    SetFlags(Flags() | nfAutoname);
  }
  ~TElement_TestSuggesting() override { BeginDestroy(); }
  QString SuggestedName() override { return QStringLiteral("Suggested"); }
  // Decides whether the Autoname command is enabled; the flag above only decides whether it is
  // offered.
  bool CanSuggestName() override { return CanSuggest; }
  bool CanSuggest = true;
};
CORVINA_DEFINE_ELEMENT(TElement_TestSuggesting, TTitledNameField)

namespace {

class NameFieldTest : public SheetFixture {
 protected:
  NameFieldTest() {
    // These settings make automatic names predictable: numbers on, placed after the base name, no
    // underscore, and one digit, so the first three names are TextField1, TextField2 and
    // TextField3.
    RegisterEditorUnits();
    // The scheme needs an undo stack; without one, the undo and redo steps in these tests would
    // have nothing to act on.
    names.SetUndoRedo(std::make_unique<TUndoRedo>());
    auto &s = NamingSettings();
    s.FillEnabled().SetValue(true);
    s.FillNumberFirst().SetValue(true);
    s.FillUnderscore().SetValue(false);
    s.FillDigits().SetValue(1);
    s.FillMode().SetValue(fmDefault);
    // The structure is sized and shown so that the elements Named lays out are on the sheet; the
    // reference sign and the painted look both depend on that.
    structure->SetBounds(0, 0, 420, 400, 0);
    Show(structure);
  }

  // A named element in the structure with Name, laid out below the last one.
  TElement_TestNamed *Named(const QString &Name, bool InitNew = false) {
    // The element is created in the names scheme with the structure as its parent, so its name
    // goes into structure->Space.
    auto *e = TElement::New<TElement_TestNamed>(&names, structure, nullptr);
    // The name is set before InitNewSubtree. An element given no name is left empty, so InitNew
    // can give it an automatic one.
    if (!Name.isEmpty()) e->NameField()->SetText(Name);
    if (InitNew) e->InitNewSubtree();
    e->SetVisualParent(structure);
    e->LayOut();
    // Each element is placed at m_nextTop, and the next one 8 pixels below it, so the fields do
    // not overlap in the painted image.
    e->SetBounds(QRect(10, m_nextTop, e->Width(), e->Height()), e->Descent());
    m_nextTop += e->Height() + 8;
    return e;
  }
  // Collects the message texts in order and gives an empty list when the element has no messages
  // object, so a test can compare against {} directly.
  static QStringList Messages(TElement *Element) {
    QStringList texts;
    if (TElementMessages *m = Element->Messages())
      for (int i = 0; i < m->Count(); ++i) texts << m->Items(i)->Text();
    return texts;
  }

  // The structure is the root of its scheme, so that the checks of an update bracket run
  // when it closes.
  TScheme names{&TElement_TestStructure::StaticClass()};
  // Declared after names, and members are initialised in declaration order, so names.Root()
  // already exists when this cast runs.
  TElement_TestStructure *structure = static_cast<TElement_TestStructure *>(names.Root());

 private:
  // The top of the next element laid out by Named; it starts 10 pixels from the structure's top.
  int m_nextTop = 10;
};

TEST_F(NameFieldTest, ATableOfNamesGivesTheExpectedMessages) {
  const QString dup = QStringLiteral(
      "An element with the name \"%1\" already exists, you need to give elements different names");
  const QString reserved =
      QStringLiteral("Name \"%1\" is reserved, you need to choose another name");
  const QString key = QStringLiteral(
      "Name \"%1\" is reserved: the element stores data of its own under this key, you need to "
      "choose another name");
  // 300 characters is longer than a message quotes: the expected messages keep the first 197
  // characters and add "...".
  const QString longName = QString(300, u'n');
  struct TCase {
    const char *What;
    QString First, Second;
    QStringList FirstMessages;
    QStringList SecondMessages;
  };
  // Each row gives two names created side by side and the messages each field should show. The
  // "non-Latin" and "umlauts" rows expect no clash, so only the Latin letters compare without
  // regard to letter case.
  const TCase cases[] = {
      {"unique", "Name", "Other", {}, {}},
      {"case variants", "Name", "nAME", {dup.arg("Name")}, {dup.arg("nAME")}},
      {"reserved",
       "description",
       "DESCRIPTION",
       {reserved.arg("description")},
       {reserved.arg("DESCRIPTION")}},
      {"owner's key", "Expanded", "id", {key.arg("Expanded")}, {key.arg("id")}},
      {"empty", "", "", {}, {}},
      {"whitespace differs", "a b", "ab", {}, {}},
      {"very long",
       longName,
       longName.toUpper(),
       {dup.arg(longName.left(197) + "...")},
       {dup.arg(longName.toUpper().left(197) + "...")}},
      {"non-Latin letters do not fold",
       QStringLiteral("\u0418\u043C\u044F"),
       QStringLiteral("\u0438\u043C\u044F"),
       {},
       {}},
      {"umlauts do not fold", QStringLiteral("\u00C4"), QStringLiteral("\u00E4"), {}, {}},
  };
  // Created once, before the loop, so "description" and "DESCRIPTION" clash with it in the
  // reserved row; it stays for every case.
  auto *descriptionName = TElement::New<TElement_TestReservedName>(&names, structure, nullptr);
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    // Each case makes a fresh pair, and both are deleted at the end of the loop so their names do
    // not clash with the next case.
    TElement_TestNamed *a = Named(c.First);
    TElement_TestNamed *b = Named(c.Second);
    EXPECT_EQ(Messages(a->NameField()), c.FirstMessages);
    EXPECT_EQ(Messages(b->NameField()), c.SecondMessages);
    // The marked part links to the field.
    if (TElementMessages *m = a->NameField()->Messages()) {
      // Only the first message is checked for its link part; its target is the field's ID written
      // as a decimal number.
      const auto &parts = m->Items(0)->Parts();
      const auto link = std::find_if(parts.begin(), parts.end(),
                                     [](const TElementMessagePart &p) { return p.IsLink(); });
      ASSERT_NE(link, parts.end());
      EXPECT_EQ(link->LinkTarget(), QString::number(a->NameField()->ID()));
    }
    delete a;
    delete b;
  }
  // The reserved element itself shows nothing.
  EXPECT_EQ(Messages(descriptionName), QStringList());
  // Being the reserved item itself, it is accepted, not flagged by the names that clash with it.
  EXPECT_EQ(descriptionName->Item()->Status(), nsAccepted);
}

TEST_F(NameFieldTest, RenameUndoAndRedoKeepTheNamespaceAndReferencesInStep) {
  TElement_TestNamed *alpha = Named(QStringLiteral("Alpha"));
  TElement_TestNamed *beta = Named(QStringLiteral("Beta"));
  TReference reference;
  // The reference is tied to the namespace item, not the text, so renaming the item changes the
  // name the reference reports.
  reference.SetTarget(structure->Space->FindItem(QStringLiteral("Beta")));
  ASSERT_EQ(reference.Target(), beta->NameField()->Item());

  // Renaming by typing: select all, type the new name.
  beta->NameField()->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  beta->NameField()->SelectAll();
  for (QChar c : QStringLiteral("alpha")) {
    QChar typed = c;
    beta->NameField()->KeyPress(typed);
  }
  EXPECT_EQ(beta->NameField()->Text(), QStringLiteral("alpha"));
  EXPECT_EQ(structure->Space->FindItem(QStringLiteral("alpha")), beta->NameField()->Item());
  EXPECT_EQ(structure->Space->FindItem(QStringLiteral("Beta")), nullptr);
  EXPECT_EQ(reference.TargetName(), QStringLiteral("alpha"));
  // "alpha" and "Alpha" differ only in letter case, so once typing ends both fields carry a
  // duplicate message.
  EXPECT_EQ(Messages(alpha->NameField()).size(), 1);
  EXPECT_EQ(Messages(beta->NameField()).size(), 1);

  // Typing may leave more than one undo step. The loop undoes until "Beta" is back, at most two
  // steps, and then checks that the namespace, the reference and the messages follow.
  for (int i = 0; i < 2 && beta->NameField()->Text() != QStringLiteral("Beta"); ++i)
    names.UndoRedo()->Undo();
  EXPECT_EQ(beta->NameField()->Text(), QStringLiteral("Beta"));
  EXPECT_EQ(structure->Space->FindItem(QStringLiteral("Beta")), beta->NameField()->Item());
  EXPECT_EQ(reference.TargetName(), QStringLiteral("Beta"));
  EXPECT_TRUE(Messages(alpha->NameField()).isEmpty());
  EXPECT_TRUE(Messages(beta->NameField()).isEmpty());

  // Redo mirrors the undo loop and stops once "alpha" is restored, bringing the clash message back
  // with it.
  for (int i = 0; i < 2 && beta->NameField()->Text() != QStringLiteral("alpha"); ++i)
    names.UndoRedo()->Redo();
  EXPECT_EQ(reference.TargetName(), QStringLiteral("alpha"));
  EXPECT_EQ(Messages(alpha->NameField()).size(), 1);

  // Clearing the name takes it out of the namespace: the reference loses its target, the
  // other name its message.
  beta->NameField()->SetValueUndoable(QString());
  EXPECT_EQ(beta->NameField()->Item(), nullptr);
  EXPECT_TRUE(reference.IsLost());
  EXPECT_TRUE(Messages(alpha->NameField()).isEmpty());
  names.UndoRedo()->Undo();
  EXPECT_NE(structure->Space->FindItem(QStringLiteral("alpha")), nullptr);
  EXPECT_EQ(Messages(alpha->NameField()).size(), 1);
}

TEST_F(NameFieldTest, NewElementsGetAutomaticNamesTheCheckAccepts) {
  EXPECT_EQ(Named({}, true)->NameField()->Text(), QStringLiteral("TextField1"));
  EXPECT_EQ(Named({}, true)->NameField()->Text(), QStringLiteral("TextField2"));
  TElement_TestNamed *third = Named({}, true);
  EXPECT_EQ(third->NameField()->Text(), QStringLiteral("TextField3"));
  // A name differing only in letter case is skipped, not repeated.
  third->NameField()->SetText(QStringLiteral("textfield4"));
  // With the third element renamed, TextField3 is free again, so the next new element takes that
  // number rather than 4.
  EXPECT_EQ(Named({}, true)->NameField()->Text(), QStringLiteral("TextField3"));
  TElement_TestNamed *fifth = Named({}, true);
  // The check ignores letter case, so "textfield4" holds number 4, and the count moves on to
  // TextField5.
  EXPECT_EQ(fifth->NameField()->Text(), QStringLiteral("TextField5"));
  EXPECT_TRUE(Messages(third->NameField()).isEmpty());
  EXPECT_TRUE(Messages(fifth->NameField()).isEmpty());
  // Switched off, new elements stay unnamed; a kind may keep its first name unnumbered.
  NamingSettings().FillEnabled().SetValue(false);
  EXPECT_EQ(Named({}, true)->NameField()->Text(), QString());
  NamingSettings().FillEnabled().SetValue(true);
  // A second structure has a namespace of its own in which "TextField" is still unused, so the
  // unnumbered first name can be checked there.
  auto *o = TElement::New<TElement_TestStructure>(&names, structure, nullptr);
  // Created without a parent so UnnumberedFirst can be set before SetParent and InitNewSubtree
  // pick the name.
  auto *plain = TElement::New<TElement_TestNamed>(&names, nullptr, nullptr);
  plain->UnnumberedFirst = true;
  plain->SetParent(o);
  plain->InitNewSubtree();
  EXPECT_EQ(plain->NameField()->Text(), QStringLiteral("TextField"));
}

TEST_F(NameFieldTest, VisibilityIsUndoableStoredAndShownInTheFrame) {
  TElement_TestNamed *e = Named(QStringLiteral("Shown"));
  const TNamingPalette &p = NamingPalette();
  TPaletteItemState state;
  // A new element starts public: the Public command is checked and enabled, and the field uses the
  // public frame.
  e->GetCommandState(p.Public, state);
  EXPECT_TRUE(state.Checked);
  EXPECT_TRUE(state.Enabled);
  EXPECT_EQ(e->NameField()->ThemeElement(), steNamePublic);

  // The Private command changes three things in one step: the element's value, the namespace
  // item's visibility and the field's frame.
  EXPECT_TRUE(e->ExecuteCommand(e, p.Private, false));
  EXPECT_EQ(e->VisibilityValue(), nvPrivate);
  EXPECT_EQ(e->NameField()->Item()->Visibility(), nvPrivate);
  EXPECT_EQ(e->NameField()->ThemeElement(), steNamePrivate);
  TKnot knot(QStringLiteral("E"));
  // Saving writes visibility as text; "Private" is what a private element stores.
  e->SaveTo(knot, fmDocument, 0);
  EXPECT_EQ(knot.ReadString(u"Visibility"), QStringLiteral("Private"));
  names.UndoRedo()->Undo();
  EXPECT_EQ(e->VisibilityValue(), nvPublic);
  names.UndoRedo()->Redo();
  EXPECT_EQ(e->VisibilityValue(), nvPrivate);

  // Read back: "private" in any case, anything else public; the name comes back too.
  for (const char *stored : {"private", "PRIVATE", "Public", ""}) {
    TKnot in(QStringLiteral("E"));
    // Writing nothing for the empty case tests a knot that lacks the key altogether, not one that
    // holds an empty string.
    if (*stored) in.WriteString(QStringLiteral("Visibility"), QString::fromLatin1(stored));
    TKnot *name = in.AddKnot(QStringLiteral("Name"));
    name->WriteString(QStringLiteral("Value"), QStringLiteral("Loaded"));
    auto *loaded = TElement::New<TElement_TestNamed>(&scheme, nullptr, nullptr);
    owned.push_back(loaded);
    loaded->LoadFrom(in, fmDocument, 0);
    EXPECT_EQ(loaded->VisibilityValue(),
              QByteArray(stored).toLower() == "private" ? nvPrivate : nvPublic)
        << stored;
    EXPECT_EQ(loaded->NameField()->Text(), QStringLiteral("Loaded"));
  }

  // Mode 0 offers no commands and a plain frame; modes 1 and 2 offer them disabled.
  e->SetVisibilityMode(0);
  TCommandList commands;
  e->CollectCommands(commands);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), p.Private), 0);
  EXPECT_EQ(e->NameField()->ThemeElement(), steName);
  // Mode 2 forces the value to private and disables the Public command; executing it then fails
  // and changes nothing.
  e->SetVisibilityMode(2);
  EXPECT_EQ(e->VisibilityValue(), nvPrivate);
  state = {};
  e->GetCommandState(p.Public, state);
  EXPECT_FALSE(state.Enabled);
  EXPECT_FALSE(e->ExecuteCommand(e, p.Public, false));
  EXPECT_EQ(e->VisibilityValue(), nvPrivate);
}

TEST_F(NameFieldTest, AutonameAndHint) {
  auto *e = TElement::New<TElement_TestNamed>(&names, structure, nullptr);
  // The suggesting field is a part of the same element, so the element has two name fields: this
  // one and its own NameField.
  auto *field = TElement::NewPart<TElement_TestSuggesting>(e, nullptr);
  const TNamingPalette &p = NamingPalette();
  TCommandList commands;
  field->CollectCommands(commands);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), p.Autoname), 1);
  commands.clear();
  e->NameField()->CollectCommands(commands);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), p.Autoname), 0);
  // Autoname writes SuggestedName into the field as an undoable step; the undo below empties the
  // field again.
  EXPECT_TRUE(field->ExecuteCommand(field, p.Autoname, false));
  EXPECT_EQ(field->Text(), QStringLiteral("Suggested"));
  names.UndoRedo()->Undo();
  EXPECT_EQ(field->Text(), QString());
  // With suggestion refused, the command is still listed but disabled.
  field->CanSuggest = false;
  TPaletteItemState state;
  field->GetCommandState(p.Autoname, state);
  EXPECT_FALSE(state.Enabled);

  QString hint;
  e->NameField()->GetHint(hint);
  // The hint lines are joined with "\r\n". The second sentence is present only while nfUniqueCheck
  // is set, as the check after the flag is cleared shows.
  EXPECT_EQ(hint, QStringLiteral("Element name.\r\nThe name must be unique; letter case is not "
                                 "taken into account.\r\nReferences to the element must spell "
                                 "its name with the same letter case."));
  e->NameField()->SetFlags(e->NameField()->Flags() & ~nfUniqueCheck);
  e->NameField()->GetHint(hint);
  EXPECT_FALSE(hint.contains(QStringLiteral("unique")));
}

// Records the events of a namespace.
struct TEventLog {
  explicit TEventLog(TNamespace *Space) : m_space(Space) {
    Space->AddNotifyHandler(&NotifyThunk<TEventLog, &TEventLog::On>, this);
  }
  ~TEventLog() { m_space->RemoveNotifyHandler(&NotifyThunk<TEventLog, &TEventLog::On>, this); }
  // The namespace passes the item as an intptr_t, which is cast back to the item pointer; the last
  // argument is ignored.
  void On(TItfObject *, int Event, intptr_t Item, intptr_t) {
    Events.push_back({Event, reinterpret_cast<TNamespaceItem *>(Item)});
  }
  // Counts the events that match both the kind and the item, so events of the same kind for other
  // items do not count.
  int Count(int Event, TNamespaceItem *Item) const {
    return int(std::count(Events.begin(), Events.end(), std::make_pair(Event, Item)));
  }
  std::vector<std::pair<int, TNamespaceItem *>> Events;

 private:
  TNamespace *m_space;
};

TEST_F(NameFieldTest, TheExpandButtonIsReportedOnlyWhenTheNameFieldAsks) {
  TElement_TestNamed *asks = Named(QStringLiteral("Asks"));
  TElement_TestNamed *quiet = Named(QStringLiteral("Quiet"));
  // Both elements get an expand button; only the nfSendExpand flag set below decides which one
  // reports.
  for (TElement_TestNamed *e : {asks, quiet}) e->CreateExpandButton(true);
  asks->NameField()->SetFlags(asks->NameField()->Flags() | nfSendExpand);
  // The log starts after the setup, so only the changes made from here on are counted.
  TEventLog log(structure->Space);
  asks->ExpandButton()->SetExpandedUndoable(false);
  quiet->ExpandButton()->SetExpandedUndoable(false);
  EXPECT_EQ(log.Count(neExpandChanged, asks->NameField()->Item()), 1);
  EXPECT_EQ(log.Count(neExpandChanged, quiet->NameField()->Item()), 0);
  // Undo runs in reverse order, so the first undo reverses the quiet element's collapse and the
  // second the asking one's, which reports a second time.
  names.UndoRedo()->Undo();  // the quiet one
  names.UndoRedo()->Undo();
  EXPECT_TRUE(asks->IsExpanded());
  EXPECT_EQ(log.Count(neExpandChanged, asks->NameField()->Item()), 2);
  // A field without a name has no item and reports nothing.
  asks->NameField()->SetText(QString());
  log.Events.clear();
  asks->ExpandButton()->SetExpanded(false);
  EXPECT_TRUE(log.Events.empty());
}

TEST_F(NameFieldTest, TheKindImageStandsBeforeTheName) {
  TElement_TestNamed *e = Named(QStringLiteral("Name"));
  TNameField *field = e->NameField();
  // Reads the current left padding each time it is called, because the padding changes with the
  // image.
  auto paddingLeft = [field] {
    QMargins padding;
    field->GetPadding(padding);
    return padding.left();
  };
  // The padding and width without an image, which the later checks compare against.
  const int plainLeft = paddingLeft();
  const int plainWidth = field->Width();
  TEventLog log(structure->Space);
  // Setting an image index is reported once as an image change for the field's item.
  field->SetImageIndex(0);
  EXPECT_EQ(log.Count(neImageChanged, field->Item()), 1);
  EXPECT_EQ(field->ImageIndex(), 0);
  EXPECT_TRUE(field->ShowsImage());
  // The name moves right by the image and the field grows by as much.
  const QRect image = field->ImageRect();
  EXPECT_EQ(image.size(), QSize(12, 12));
  EXPECT_GE(paddingLeft(), plainLeft + 12);
  EXPECT_GE(image.left(), 0);
  EXPECT_LE(image.right(), paddingLeft());
  // The width grows by as much as the left padding, so the text keeps the room it had.
  EXPECT_EQ(field->Width() - plainWidth, paddingLeft() - plainLeft);
  EXPECT_TRUE(image.top() >= 0 && image.bottom() < field->Height());

  // Hidden while the name is empty, when the field asks for that.
  field->SetFlags(field->Flags() | nfHideEmptyImage);
  EXPECT_TRUE(field->ShowsImage());
  field->SetText(QString());
  EXPECT_FALSE(field->ShowsImage());
  EXPECT_EQ(paddingLeft(), plainLeft);
  EXPECT_TRUE(field->ImageRect().isEmpty());
  field->SetText(QStringLiteral("Back"));
  EXPECT_TRUE(field->ShowsImage());
  // An index of -1 means no image; the padding goes back to its plain value.
  field->SetImageIndex(-1);
  EXPECT_FALSE(field->ShowsImage());
  EXPECT_EQ(paddingLeft(), plainLeft);
}

TEST_F(NameFieldTest, TheReferenceSignFollowsTheReferences) {
  TElement_TestNamed *e = Named(QStringLiteral("Target"));
  TNameField *field = e->NameField();
  // With no reference there is no sign; the first reference creates one.
  EXPECT_EQ(field->ReferenceSign(), nullptr);
  {
    // The inner block's references are destroyed at its end, which is what removes the sign
    // afterwards.
    TReference first, second;
    first.SetTarget(field->Item());
    TReferenceSignElement *sign = field->ReferenceSign();
    ASSERT_NE(sign, nullptr);
    // At the field's left edge, bottom-aligned with it, over the document.
    EXPECT_EQ(sign->VisualParent(), sheet.Root());
    // Compares the bottom-left corners of the sign and the field in sheet coordinates: left edges
    // equal and bottoms aligned.
    EXPECT_EQ(sign->ToSheet(QPoint(0, sign->Height())), field->ToSheet(QPoint(0, field->Height())));
    EXPECT_GT(sign->Width(), 0);
    second.SetTarget(field->Item());
    // A second reference reuses the same sign; only the count in its hint changes, ending with
    // "Reference count: 2".
    EXPECT_EQ(field->ReferenceSign(), sign);
    QString hint;
    sign->GetHint(hint);
    EXPECT_TRUE(hint.endsWith(QStringLiteral("Reference count: 2"))) << hint.toStdString();
    // Never stored, not even in an undo snapshot.
    QString part;
    // Asks the field which part name the sign has; being ekNotStored, it stays out of saved data
    // and undo snapshots.
    field->GetPartName(sign, nullptr, part);
    EXPECT_EQ(part, QStringLiteral("ReferenceSign"));
    EXPECT_TRUE(sign->KindFlags() & ekNotStored);
    // Moving the element carries the sign along.
    e->SetBounds(QRect(e->Left() + 30, e->Top() + 20, e->Width(), e->Height()), e->Descent());
    EXPECT_EQ(sign->ToSheet(QPoint(0, sign->Height())), field->ToSheet(QPoint(0, field->Height())));
    // Dropping one of two references keeps the same sign.
    first.SetTarget(nullptr);
    EXPECT_EQ(field->ReferenceSign(), sign);
  }
  // The last reference gone, the sign goes.
  EXPECT_EQ(field->ReferenceSign(), nullptr);
  // A name off the sheet has no sign; it comes when the name is shown again.
  TReference reference;
  // Without a visual parent the name is off the sheet, so even a new reference makes no sign until
  // it is shown again.
  e->SetVisualParent(nullptr);
  reference.SetTarget(field->Item());
  EXPECT_EQ(field->ReferenceSign(), nullptr);
  e->SetVisualParent(structure);
  EXPECT_NE(field->ReferenceSign(), nullptr);
  // Freeing the element takes the sign along and leaves the reference lost.
  delete e;
  EXPECT_TRUE(reference.IsLost());
}

// Runs the look test once per text size given in the instantiation below.
class NameFieldLook : public NameFieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(NameFieldLook, NamesOnTheSheetAtEachTextSize) {
  // The font size setting is set before any element is created, so each field is laid out at that
  // size.
  settings.FontSize().SetValue(GetParam());
  TElement_TestNamed *pub = Named(QStringLiteral("PublicName"));
  TElement_TestNamed *priv = Named(QStringLiteral("PrivateName"));
  // The private element and the mode-0 element differ only in letter case ("PrivateName",
  // "privatename"), so each gets one duplicate message.
  priv->SetVisibility(nvPrivate);
  TElement_TestNamed *dup = Named(QStringLiteral("privatename"));
  dup->SetVisibilityMode(0);
  // A kind image before the public name.
  pub->NameField()->SetImageIndex(
      StripImage(CharImages(), QStringLiteral("unMetaElementsCharImages"), 0));
  TReference reference;  // and a sign at its left edge
  reference.SetTarget(pub->NameField()->Item());
  // Layout is redone after the visibility, mode and image changes and before painting.
  for (TElement_TestNamed *e : {pub, priv, dup}) e->LayOut();
  const QImage image = PaintAll();
  // Saved as name_fields_size0.png, name_fields_size1.png or name_fields_size2.png, one per
  // parameter.
  SavePng(image, QStringLiteral("name_fields_size%1.png").arg(GetParam()));
  // The three frames differ: public, private, and the plain frame of mode 0.
  auto colourInside = [&](TElement_TestNamed *e) {
    const QRect box = QRect(e->NameField()->ToSheet(QPoint(0, 0)),
                            QSize(e->NameField()->Width(), e->NameField()->Height()));
    return image.pixel(box.right() - 2, box.center().y());
  };
  EXPECT_NE(colourInside(pub), colourInside(priv));
  EXPECT_NE(colourInside(pub), colourInside(dup));
  EXPECT_EQ(Messages(dup->NameField()).size(), 1);
  EXPECT_EQ(Messages(priv->NameField()).size(), 1);
  // The image is painted where the field says, and the name does not cover it.
  const QRect kindImage =
      pub->NameField()->ImageRect().translated(pub->NameField()->ToSheet(QPoint(0, 0)));
  // Counts the pixels inside the image rectangle that differ from the field's background; more
  // than 10 means something was painted there.
  int differing = 0;
  for (int y = kindImage.top(); y <= kindImage.bottom(); ++y)
    for (int x = kindImage.left(); x <= kindImage.right(); ++x)
      differing += image.pixel(x, y) != colourInside(pub);
  EXPECT_GT(differing, 10);
}

INSTANTIATE_TEST_SUITE_P(FontSizes, NameFieldLook, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace corvina
