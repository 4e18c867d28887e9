// SPDX-License-Identifier: MIT
// Tests of names and namespaces: comparison, uniqueness, reserved names and keys, automatic
// names, connections, references.
#include "model/namespace.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <random>
#include <QScopeGuard>

#include "model/name_element.h"
#include "model/names.h"
#include "model/naming_settings.h"
#include "model/scheme.h"
#include "model/test_elements.h"

namespace corvina::test {

// A reference that counts what it was told.
class TTestReference : public TReference {
 public:
  // Counts calls of TargetChanged: the reference tests expect 1 after SetTarget and 2 once the
  // target has been freed.
  int TargetChanges = 0;
  void TargetChanged() override { ++TargetChanges; }
};

// A name element whose name, reservation, visibility and references the test sets.
class TElement_TestName : public TNameElement {
  CORVINA_ELEMENT(TElement_TestName)
 public:
  explicit TElement_TestName(const TElementInit &Init) : TNameElement(Init) {}
  ~TElement_TestName() override { BeginDestroy(); }
  // Name() returns this text. Tests set it directly only before SetParent, so registration reads
  // it; after that they go through SetName so the namespace hears of the change.
  QString Text;
  // Reported as kItemReserved. A reserved item keeps its own status and reserves its name, so
  // other items of that name get nsReserved.
  bool Reserved = false;
  // Reported by InUniquenessCheck. Changing it sends no notice, so a test that turns it off must
  // call ItemChanged afterwards.
  bool InCheck = true;
  // Returned as Visibility(). A connection set to public only hides items whose value here is
  // nonzero.
  uint8_t Private = 0;
  // These references are owned here and reported through CollectReferences. Clearing the vector
  // frees them, and the test then expects the target's reference count to drop to 0.
  std::vector<std::unique_ptr<TTestReference>> Refs;

  // NameChanged after the new text is stored makes the namespace read the new name and check it
  // again. Assigning Text alone after registration would leave the statuses stale.
  void SetName(const QString &Name) {
    Text = Name;
    NameChanged();
  }
  // Without an item or a namespace, the element is not registered, so the event is skipped.
  void SetPrivate(uint8_t Value) {
    Private = Value;
    if (Item() && Namespace()) Namespace()->SendEvent(neVisibilityChanged, Item());
  }
  // The returned pointer stays valid only while Refs holds the reference, that is until Refs is
  // cleared or the element is freed.
  TTestReference *RefTo(TNamespaceItem *Target) {
    Refs.push_back(std::make_unique<TTestReference>());
    Refs.back()->SetTarget(Target);
    return Refs.back().get();
  }
  // Gives 0 when the element has no item, such as before it is parented or after it is taken out
  // of the tree.
  uint8_t Status() const { return Item() ? Item()->Status() : 0; }

  QString Name() override { return Text; }
  uint8_t ItemKindFlags() override { return Reserved ? kItemReserved : 0; }
  bool InUniquenessCheck() override { return InCheck; }
  uint8_t Visibility() override { return Private; }
  void CollectReferences(std::vector<TReference *> &List) override {
    for (auto &r : Refs) List.push_back(r.get());
  }
};
CORVINA_DEFINE_ELEMENT(TElement_TestName, TNameElement)

// An element that owns a namespace (its part) and, optionally, a connection (its part).
class TElement_TestSpaceOwner : public TElement, public IGeneralElementsOwner {
  CORVINA_ELEMENT(TElement_TestSpaceOwner)
 public:
  // The namespace is made as a part of this element, and GeneralElementsNamespace hands it out.
  // Name elements parented to this owner therefore register in it, as the registration test shows.
  explicit TElement_TestSpaceOwner(const TElementInit &Init) : TElement(Init) {
    Space = TElement::NewPart<TNamespace>(this, nullptr);
  }
  TNamespace *GeneralElementsNamespace() override { return Space; }
  TNamespace *Space;
};
CORVINA_DEFINE_ELEMENT(TElement_TestSpaceOwner, TElement)

namespace {

// Records the events of a namespace as "event:name".
struct TEventLog {
  // The handler is registered as the pair (thunk, this). The destructor removes that same pair, so
  // the log must be destroyed while its namespace still exists.
  explicit TEventLog(TNamespace *Space) : m_space(Space) {
    Space->AddNotifyHandler(&NotifyThunk<TEventLog, &TEventLog::On>, this);
  }
  ~TEventLog() { m_space->RemoveNotifyHandler(&NotifyThunk<TEventLog, &TEventLog::On>, this); }
  // P1 carries the item and may be null. P2, when nonzero, points to a QString; the key change
  // test sees it as "2:Alpha=<new id>".
  void On(TItfObject *, int Event, intptr_t P1, intptr_t P2) {
    auto *item = reinterpret_cast<TNamespaceItem *>(P1);
    // Event numbers are kept raw. For example, a status event for an item named Name is logged as
    // "8:Name".
    QString entry = QString::number(Event) + u':' + (item ? item->Name() : QString());
    if (P2) entry += u'=' + *reinterpret_cast<const QString *>(P2);
    Events.push_back(entry);
  }
  std::vector<QString> Events;

 private:
  TNamespace *m_space;
};

// Members are initialized in declaration order. The scheme must exist before owner is created in
// it, and space is read from owner.
class NamespaceTest : public ::testing::Test {
 protected:
  TScheme scheme{&TElement_TestContainer::StaticClass(), QStringLiteral("Test")};
  TElement_TestSpaceOwner *owner =
      TElement::New<TElement_TestSpaceOwner>(&scheme, scheme.Root(), nullptr);
  TNamespace *space = owner->Space;

  // The element is made without a parent and gets its text before SetParent, so the namespace sees
  // the name when the element registers. When no parent is given, the parent is the fixture's
  // owner.
  TElement_TestName *Add(const QString &Name, TElement *Parent = nullptr) {
    auto *e = TElement::New<TElement_TestName>(&scheme, nullptr, nullptr);
    e->Text = Name;
    e->SetParent(Parent ? Parent : owner);
    return e;
  }
  // CollectNames lists own items in registration order, followed by the covers of connected
  // namespaces. The tests compare lists in that order.
  static QStringList Names(const TNamespace *Space) {
    std::vector<TNamespaceItem *> items;
    Space->CollectNames(items);
    QStringList names;
    for (TNamespaceItem *item : items) names << item->Name();
    return names;
  }
};

// --- The name rule ---

TEST(NameRule, OnlyTheLettersAToZFold) {
  struct TCase {
    const char16_t *A;
    const char16_t *B;
    bool Same;
  };
  const TCase cases[] = {
      {u"Name", u"name", true},
      {u"NAME", u"name", true},
      {u"TextField1", u"textfield1", true},
      {u"\u00C4", u"\u00E4", false},                          // Ä and ä
      {u"\u0418\u043C\u044F", u"\u0438\u043C\u044F", false},  // Имя and имя
      {u"stra\u00DFe", u"STRASSE", false},
      {u"I", u"\u0131", false},  // dotless i
      {u"i", u"\u0130", false},  // dotted capital I
      {u"[", u"{", false},       // 0x5B and 0x7B differ by 32 but are no letters
      {u"@", u"`", false},
      {u"a b", u"A B", true},
      {u"a b", u"ab", false},
      {u" a", u"a", false},
      {u"", u"", true},
      {u"a", u"", false},
  };
  for (const TCase &c : cases) {
    const QString a = QString::fromUtf16(c.A), b = QString::fromUtf16(c.B);
    EXPECT_EQ(SameName(a, b), c.Same) << a.toStdString() << " / " << b.toStdString();
    // NameKey must agree with SameName: two names have equal keys exactly when the rule calls them
    // the same.
    EXPECT_EQ(NameKey(a) == NameKey(b), c.Same) << a.toStdString() << " / " << b.toStdString();
  }
}

TEST(NameRule, ReservedKeysCompareByTheRuleAndPrefixesTakeDigits) {
  // Whole keys match by the name rule, so "id" and "EXPANDED" are found. A prefix matches only
  // when one or more digits follow it: "RecordColumn-12" matches, while "RecordColumn-",
  // "RecordColumn-x" and "RecordColumn-1a" do not.
  TReservedKeys keys{QStringLiteral("ID"), QStringLiteral("Expanded")};
  keys.AddPrefix(QStringLiteral("RecordColumn-"));
  for (const char *name : {"ID", "id", "Id", "EXPANDED", "RecordColumn-1", "recordcolumn-12"})
    EXPECT_TRUE(keys.Contains(QString::fromLatin1(name))) << name;
  for (const char *name : {"", "IDs", "I D", "Expand", "RecordColumn-", "RecordColumn-x",
                           "RecordColumn-1a", "ExpandedX"})
    EXPECT_FALSE(keys.Contains(QString::fromLatin1(name))) << name;
  EXPECT_TRUE(OwnerKnotKeys().Contains(QStringLiteral("id")));
}

// --- Registration and uniqueness ---

TEST_F(NamespaceTest, NamesRegisterThroughTheOwnerAndLeaveWhenMovedOrFreed) {
  TElement_TestName *a = Add(QStringLiteral("Alpha"));
  TElement_TestName *b = Add(QStringLiteral("Beta"));
  EXPECT_EQ(a->Namespace(), space);
  EXPECT_EQ(Names(space), QStringList({"Alpha", "Beta"}));
  // FindItem matches the exact spelling, while IsNameTaken folds case. So "beta" is not found but
  // still counts as taken.
  EXPECT_EQ(space->FindItem(QStringLiteral("Beta")), b->Item());
  // References spell names with their letter case; the check does not.
  EXPECT_EQ(space->FindItem(QStringLiteral("beta")), nullptr);
  EXPECT_TRUE(space->IsNameTaken(QStringLiteral("beta")));

  // Moved under another owner, it stands in that namespace only.
  auto *other = TElement::New<TElement_TestSpaceOwner>(&scheme, scheme.Root(), nullptr);
  // Reparenting moves the registration: the name leaves space and stands only in the new owner's
  // namespace.
  a->SetParent(other);
  EXPECT_EQ(a->Namespace(), other->Space);
  EXPECT_EQ(Names(space), QStringList({"Beta"}));
  EXPECT_EQ(Names(other->Space), QStringList({"Alpha"}));
  // Taken out of the tree, it has none.
  a->SetParent(nullptr);
  EXPECT_EQ(a->Namespace(), nullptr);
  EXPECT_TRUE(Names(other->Space).isEmpty());
  // Freeing the elements unregisters them, so space ends up empty.
  delete a;
  delete b;
  EXPECT_TRUE(Names(space).isEmpty());
  // A name element directly under a namespace stands in it.
  TElement_TestName *c = Add(QStringLiteral("Gamma"), space);
  EXPECT_EQ(c->Namespace(), space);
}

TEST_F(NamespaceTest, StatusesFollowTheNameRule) {
  struct TCase {
    std::vector<const char16_t *> Names;
    std::vector<uint8_t> Statuses;
  };
  // Statuses are bit values. The expected ones here each hold a single mark.
  const uint8_t ok = nsAccepted, dup = nsDuplicate, res = nsReserved;
  const QString longName(5000, u'x');
  // Statuses are listed per name in registration order, and a leading "*" marks a reserved item.
  // In the Cyrillic case the first and third names are the same, so both become duplicates, while
  // the lower-case middle one does not fold and stays accepted. Empty names are always accepted,
  // and the reserved item itself is accepted.
  const TCase cases[] = {
      {{u"Name", u"Other"}, {ok, ok}},
      {{u"Name", u"name"}, {dup, dup}},
      {{u"Name", u"NAME", u"nAmE"}, {dup, dup, dup}},
      {{u"\u00C4", u"\u00E4"}, {ok, ok}},
      {{u"\u0418\u043C\u044F", u"\u0438\u043C\u044F", u"\u0418\u043C\u044F"}, {dup, ok, dup}},
      {{u"a", u" a", u"a "}, {ok, ok, ok}},
      {{u"", u""}, {ok, ok}},
      {{u"*Description", u"description"}, {ok, res}},
      {{u"*Description", u"DESCRIPTION", u"Description"}, {ok, res, res}},
  };
  for (const TCase &c : cases) {
    // Each case gets a fresh owner, so the names of one case never meet those of another.
    TElement_TestSpaceOwner *o =
        TElement::New<TElement_TestSpaceOwner>(&scheme, scheme.Root(), nullptr);
    std::vector<TElement_TestName *> elements;
    for (const char16_t *n : c.Names) {
      QString name = QString::fromUtf16(n);
      // The "*" is only a marker in the case table. It is removed before registering, so
      // "*Description" stands as "Description".
      const bool reserved = name.startsWith(u'*');
      if (reserved) name.remove(0, 1);
      auto *e = TElement::New<TElement_TestName>(&scheme, nullptr, nullptr);
      e->Text = name;
      e->Reserved = reserved;
      e->SetParent(o);
      elements.push_back(e);
    }
    for (size_t i = 0; i < elements.size(); ++i)
      EXPECT_EQ(elements[i]->Status(), c.Statuses[i])
          << "case " << QString::fromUtf16(c.Names[0]).toStdString() << ", name " << i;
    delete o;
  }
  // Very long names compare whole.
  TElement_TestName *a = Add(longName);
  TElement_TestName *b = Add(longName.toUpper());
  TElement_TestName *c = Add(longName + u'y');
  EXPECT_EQ(a->Status(), nsDuplicate);
  EXPECT_EQ(b->Status(), nsDuplicate);
  EXPECT_EQ(c->Status(), nsAccepted);
}

TEST_F(NamespaceTest, RenamingAndClearingUpdateBothSidesOfAConflict) {
  TElement_TestName *a = Add(QStringLiteral("Name"));
  TElement_TestName *b = Add(QStringLiteral("Other"));
  // The log is attached after both names are added, so every logged entry comes from the rename
  // alone.
  TEventLog log(space);
  b->SetName(QStringLiteral("name"));
  EXPECT_EQ(a->Status(), nsDuplicate);
  EXPECT_EQ(b->Status(), nsDuplicate);
  EXPECT_EQ(log.Events, std::vector<QString>({"7:name", "8:Name", "8:name"}));
  // An empty name is never checked and never conflicts.
  b->SetName(QString());
  EXPECT_EQ(a->Status(), nsAccepted);
  EXPECT_EQ(b->Status(), nsAccepted);
  b->SetName(QStringLiteral("NAME"));
  EXPECT_EQ(a->Status(), nsDuplicate);
  // Freeing one of two duplicates clears the other.
  delete b;
  EXPECT_EQ(a->Status(), nsAccepted);
  // An item that leaves the check neither conflicts nor is marked.
  TElement_TestName *c = Add(QStringLiteral("name"));
  EXPECT_EQ(c->Status(), nsDuplicate);
  // InUniquenessCheck now answers false. ItemChanged makes the namespace read it again, which
  // drops c out of the check and clears the conflict on both sides.
  c->InCheck = false;
  space->ItemChanged(c->Item());
  EXPECT_EQ(a->Status(), nsAccepted);
  EXPECT_EQ(c->Status(), nsAccepted);
}

TEST_F(NamespaceTest, ABatchChecksOnceWhenItEnds) {
  TElement_TestName *a = Add(QStringLiteral("One"));
  TElement_TestName *b = Add(QStringLiteral("Two"));
  TEventLog log(space);
  // While an update is open, renames do not check names, so statuses keep their old values until
  // EndUpdate.
  scheme.BeginUpdate();
  b->SetName(QStringLiteral("one"));
  b->SetName(QStringLiteral("ONE"));
  a->SetName(QStringLiteral("One"));
  EXPECT_EQ(a->Status(), nsAccepted);
  EXPECT_EQ(b->Status(), nsAccepted);
  scheme.EndUpdate();
  EXPECT_EQ(a->Status(), nsDuplicate);
  EXPECT_EQ(b->Status(), nsDuplicate);
  // Each item has a single status entry, logged under its final name, although b was renamed twice
  // and a once inside the batch.
  EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), QStringLiteral("8:One")), 1);
  EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), QStringLiteral("8:ONE")), 1);
}

TEST_F(NamespaceTest, KeysTheOwnerStoresAreRefusedByName) {
  TReservedKeys keys{QStringLiteral("ID"), QStringLiteral("Expanded")};
  TElement_TestName *a = Add(QStringLiteral("id"));
  TElement_TestName *b = Add(QStringLiteral("Title"));
  // Setting reserved keys checks the items already registered, so a turns to nsReservedKey without
  // being renamed.
  EXPECT_EQ(a->Status(), nsAccepted);  // no keys are reserved in a plain namespace
  space->SetReservedKeys(&keys);
  EXPECT_EQ(a->Status(), nsReservedKey);
  b->SetName(QStringLiteral("EXPANDED"));
  EXPECT_EQ(b->Status(), nsReservedKey);
  b->SetName(QStringLiteral("Expand"));
  EXPECT_EQ(b->Status(), nsAccepted);
  // Both marks when a reserved key is also a duplicate.
  b->SetName(QStringLiteral("Id"));
  // The marks are bit flags and combine when a name is both a reserved key and a duplicate.
  EXPECT_EQ(a->Status(), nsDuplicate | nsReservedKey);
  EXPECT_EQ(b->Status(), nsDuplicate | nsReservedKey);
  space->SetReservedKeys(nullptr);
}

TEST_F(NamespaceTest, KeyChangesAreSentWithTheNewKey) {
  TElement_TestName *a = Add(QStringLiteral("Alpha"));
  TEventLog log(space);
  // The ID is changed first and the namespace is told afterwards with the old value. The event's
  // P2 and the item's new key both carry the new ID in decimal.
  const int old = a->ID();
  a->SetID(old + 100000);
  a->IDChanged(old);
  EXPECT_EQ(log.Events, std::vector<QString>({"2:Alpha=" + QString::number(old + 100000)}));
  EXPECT_EQ(a->Item()->Key(), QString::number(old + 100000));
}

// --- Automatic names ---

struct TNamingGuard {
  // Defaults are set both on entry and on exit. NamingSettings() hands out one settings object
  // that outlives each test, so without this a changed mode would carry into later tests.
  TNamingGuard() { Defaults(); }
  ~TNamingGuard() { Defaults(); }
  static void Defaults() {
    auto &s = NamingSettings();
    s.FillEnabled().SetValue(true);
    s.FillMode().SetValue(fmDefault);
    s.FillNumberFirst().SetValue(true);
    s.FillUnderscore().SetValue(false);
    s.FillDigits().SetValue(1);
  }
};

TEST_F(NamespaceTest, AutomaticNamesFollowTheSettings) {
  struct TCase {
    const char *Base;
    int Mode;
    bool NumberFirst;
    bool Underscore;
    int Digits;
    std::vector<const char *> Expected;
  };
  // With NumberFirst off, the first name is left bare and numbering starts at 2. Underscore splits
  // words at case changes but keeps an acronym whole, as in "HTML_File". Digits zero-pads the
  // number, as in "01" and "001". fmExtra lowers only the first letter, unless the name starts
  // with an acronym. An empty base gives "" and then "2".
  const TCase cases[] = {
      {"TextField", fmDefault, true, false, 1, {"TextField1", "TextField2", "TextField3"}},
      {"TextField", fmDefault, false, false, 1, {"TextField", "TextField2", "TextField3"}},
      {"TextField", fmDefault, true, true, 3, {"Text_Field_001", "Text_Field_002"}},
      {"NewElementName", fmDefault, true, true, 1, {"New_Element_Name_1"}},
      {"HTMLFile", fmDefault, false, true, 1, {"HTML_File", "HTML_File_2"}},
      {"TextField", fmUpper, true, false, 2, {"TEXTFIELD01", "TEXTFIELD02"}},
      {"TextField", fmLower, true, true, 1, {"text_field_1"}},
      {"TextField", fmExtra, true, false, 1, {"textField1"}},
      {"HTMLFile", fmExtra, true, false, 1, {"HTMLFile1"}},
      {"", fmDefault, false, true, 1, {"", "2"}},
  };
  TNamingGuard guard;
  for (const TCase &c : cases) {
    auto &s = NamingSettings();
    s.FillMode().SetValue(c.Mode);
    s.FillNumberFirst().SetValue(c.NumberFirst);
    s.FillUnderscore().SetValue(c.Underscore);
    s.FillDigits().SetValue(c.Digits);
    auto *o = TElement::New<TElement_TestSpaceOwner>(&scheme, scheme.Root(), nullptr);
    for (const char *expected : c.Expected) {
      // Each name made here is registered below, so the next call must skip it. That is how the
      // expected sequences count up.
      const QString name = o->Space->MakeAutomaticName(QString::fromLatin1(c.Base), true);
      EXPECT_EQ(name, QString::fromLatin1(expected)) << c.Base << " mode " << c.Mode;
      if (name.isEmpty()) break;  // an empty name never registers
      auto *e = TElement::New<TElement_TestName>(&scheme, nullptr, nullptr);
      e->Text = name;
      e->SetParent(o);
    }
    delete o;
  }
}

TEST_F(NamespaceTest, AutomaticNamesSkipEveryNameTheCheckCallsEqual) {
  TNamingGuard guard;
  // "textfield1" folds to the same name as "TextField1", so the maker skips it and gives
  // "TextField2". Neither item ends up in conflict.
  TElement_TestName *lower = Add(QStringLiteral("textfield1"));
  const QString name = space->MakeAutomaticName(QStringLiteral("TextField"), true);
  EXPECT_EQ(name, QStringLiteral("TextField2"));
  TElement_TestName *next = Add(name);
  EXPECT_EQ(lower->Status(), nsAccepted);
  EXPECT_EQ(next->Status(), nsAccepted);
  // A class may keep its first name unnumbered.
  EXPECT_EQ(space->MakeAutomaticName(QStringLiteral("Item"), false), QStringLiteral("Item"));
}

TEST_F(NamespaceTest, AutomaticNamesAreCasedWithoutTheLocale) {
  TNamingGuard guard;
  // Under a Turkish locale, locale-aware casing would turn i into a dotted capital I. The expected
  // results show that plain ASCII casing is used. The scope guard restores the default locale on
  // every exit from the test.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
  NamingSettings().FillMode().SetValue(fmUpper);
  EXPECT_EQ(space->MakeAutomaticName(QStringLiteral("Title"), true), QStringLiteral("TITLE1"));
  NamingSettings().FillMode().SetValue(fmLower);
  EXPECT_EQ(space->MakeAutomaticName(QStringLiteral("ITEM"), true), QStringLiteral("item1"));
}

// --- Connections ---

class ConnectionTest : public NamespaceTest {
 protected:
  // A second namespace owner, created after the fixture's owner, used as the far side of
  // connections.
  TElement_TestSpaceOwner *other =
      TElement::New<TElement_TestSpaceOwner>(&scheme, scheme.Root(), nullptr);
  // The connection is made as a part of From. With the default empty name, covers show the
  // connected names bare.
  TNamespaceConnection *Connect(TElement_TestSpaceOwner *From, TNamespace *To,
                                const QString &Name = {}) {
    auto *c = TElement::NewPart<TNamespaceConnection>(From, nullptr);
    c->SetConnectionName(Name);
    c->SetOwnerNamespace(From->Space);
    c->SetConnectedNamespace(To);
    return c;
  }
};

TEST_F(ConnectionTest, CoversShowTheConnectedNamesAndFollowThem) {
  Add(QStringLiteral("Own"));
  TElement_TestName *x = Add(QStringLiteral("X"), other);
  TNamespaceConnection *c = Connect(owner, other->Space, QStringLiteral("Lib"));
  // Covers are named as connection name, dot, item name, and they come after the own names.
  EXPECT_EQ(Names(space), QStringList({"Own", "Lib.X"}));
  TNamespaceItem *cover = space->FindItem(QStringLiteral("Lib.X"));
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->OwnItem(), x->Item());
  // A cover's key is the connection's ID and the far item's ID, joined by a dot.
  EXPECT_EQ(cover->Key(), QString::number(c->ID()) + "." + QString::number(x->ID()));
  EXPECT_TRUE(cover->IsCoveredBy(c));

  TEventLog log(space);
  x->SetName(QStringLiteral("Y"));
  EXPECT_EQ(Names(space), QStringList({"Own", "Lib.Y"}));
  // Renaming the far item renames its cover, and the first event space sends is about the cover
  // under its new name.
  EXPECT_EQ(log.Events.front(), QStringLiteral("7:Lib.Y"));
  c->SetConnectionName(QString());
  EXPECT_EQ(Names(space), QStringList({"Own", "Y"}));
  TElement_TestName *z = Add(QStringLiteral("Z"), other);
  EXPECT_EQ(Names(space), QStringList({"Own", "Y", "Z"}));
  delete z;
  EXPECT_EQ(Names(space), QStringList({"Own", "Y"}));
  // Detaching the connected namespace removes every cover it gave.
  c->SetConnectedNamespace(nullptr);
  EXPECT_EQ(Names(space), QStringList({"Own"}));
}

// Random names made of letters that fold and letters that do not ("A"/"a", "I"/"i", the dotted
// and dotless capital and small I, "Ä"/"ä", "_", "1"), added (some reserved), renamed and
// freed in random order in a namespace and in one it is connected to: after every step each
// own item's status is the one a plain reading of the check gives, with names compared by
// folding only A to Z, the connected names coming after the own ones and never marked.
TEST_F(ConnectionTest, StatusesOfRandomNamesAfterEveryStepFollowTheRule) {
  // The connection has no name, so covers carry bare names that can collide with own names.
  Connect(owner, other->Space);
  // Only A/a and I/i fold here. The dotted and dotless I, Ä/ä, "_" and "1" never fold, so
  // near-matches are common.
  const QString letters = QStringLiteral("AaIi\u0130\u0131\u00C4\u00E4_1");
  std::mt19937 random(5);
  const auto randomName = [&] {
    QString name;
    // A name has a length of 0 to 2, so empty names come up often.
    for (int i = 0, length = int(random() % 3); i < length; ++i)
      name += letters[qsizetype(random() % letters.size())];
    return name;
  };
  const auto fold = [](const QString &Name) {
    QString folded = Name;
    for (QChar &c : folded)
      if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return folded;
  };
  // The check read plainly: each named, unreserved own item not marked yet, in registration
  // order, meets the first other item of its name among the own items and then the
  // connected ones; a reserved one reserves the name, an own one makes both duplicates, a
  // connected one the own item alone.
  const auto expectedStatuses = [&](const std::vector<TElement_TestName *> &Own,
                                    const std::vector<TElement_TestName *> &Connected) {
    // The list holds own items first, then the named connected items. Empty names are never
    // checked, so they are left out.
    std::vector<TElement_TestName *> list = Own;
    for (TElement_TestName *e : Connected)
      if (!e->Text.isEmpty()) list.push_back(e);
    std::vector<uint8_t> expected(Own.size(), nsAccepted);
    for (size_t p = 0; p < Own.size(); ++p) {
      // Reserved and empty items are skipped. So is an item already marked as the partner of an
      // earlier one.
      if (Own[p]->Reserved || Own[p]->Text.isEmpty() ||
          (expected[p] & (nsDuplicate | nsReserved)))
        continue;
      // Only the first other item with the same folded name counts, hence the break.
      for (size_t r = 0; r < list.size(); ++r) {
        if (r == p || fold(list[r]->Text) != fold(Own[p]->Text)) continue;
        const uint8_t mark = list[r]->Reserved ? nsReserved : nsDuplicate;
        // Marking clears nsAccepted. For example, with own names "a" and "A", the first one finds
        // the second and both become nsDuplicate; the second is then skipped because it is already
        // marked.
        expected[p] = uint8_t((expected[p] | mark) & ~nsAccepted);
        // Only own items (r < Own.size()) get the partner mark. Connected ones are never marked
        // from this side.
        if (!list[r]->Reserved && r < Own.size())
          expected[r] = uint8_t((expected[r] | nsDuplicate) & ~nsAccepted);
        break;
      }
    }
    return expected;
  };
  // Index 0 holds the names under owner and index 1 those under other, each in registration order.
  std::vector<TElement_TestName *> live[2];
  TElement_TestSpaceOwner *owners[2] = {owner, other};
  for (int step = 0; step < 3000; ++step) {
    std::vector<TElement_TestName *> &names = live[random() % 2];
    TElement *parent = owners[&names == &live[0] ? 0 : 1];
    // An empty list always gets an addition. Otherwise about 40% of steps add, 40% rename and 20%
    // free.
    const unsigned action = random() % 10;
    if (names.empty() || action < 4) {
      auto *e = TElement::New<TElement_TestName>(&scheme, nullptr, nullptr);
      e->Text = randomName();
      // About one in eight new names is reserved.
      e->Reserved = random() % 8 == 0;
      e->SetParent(parent);
      names.push_back(e);
    } else if (action < 8) {
      names[random() % names.size()]->SetName(randomName());
    } else {
      const size_t at = random() % names.size();
      // Erasing after delete keeps the list matching the survivors in registration order.
      delete names[at];
      names.erase(names.begin() + std::ptrdiff_t(at));
    }
    // Only owner is connected to other, so side 1 is checked against an empty connected list.
    for (int side = 0; side < 2; ++side) {
      const std::vector<uint8_t> expected =
          expectedStatuses(live[side], side == 0 ? live[1] : std::vector<TElement_TestName *>());
      for (size_t i = 0; i < live[side].size(); ++i)
        ASSERT_EQ(live[side][i]->Status(), expected[i])
            << "step " << step << ", side " << side << ": \"" << live[side][i]->Text.toStdString()
            << "\"";
    }
  }
}

TEST_F(ConnectionTest, OnlyOwnItemsAreMarkedForANameSeenThroughAConnection) {
  TElement_TestName *own = Add(QStringLiteral("shared"));
  TElement_TestName *far = Add(QStringLiteral("Shared"), other);
  Connect(owner, other->Space);
  // The connection runs from owner to other only. So the own item is marked, while the far item
  // sees no conflict in its own namespace.
  EXPECT_EQ(own->Status(), nsDuplicate);
  EXPECT_EQ(far->Status(), nsAccepted);  // its own namespace has no conflict
  far->SetName(QStringLiteral("Elsewhere"));
  EXPECT_EQ(own->Status(), nsAccepted);
}

TEST_F(ConnectionTest, PublicOnlyFollowsVisibility) {
  TElement_TestName *pub = Add(QStringLiteral("Pub"), other);
  TElement_TestName *priv = Add(QStringLiteral("Priv"), other);
  priv->SetPrivate(1);
  TNamespaceConnection *c = Connect(owner, other->Space);
  // Covers follow visibility only once the connection is set to public only. After that,
  // SetPrivate events add and drop covers.
  EXPECT_EQ(Names(space), QStringList({"Pub", "Priv"}));
  c->SetPublicOnly(true);
  EXPECT_EQ(Names(space), QStringList({"Pub"}));
  priv->SetPrivate(0);
  pub->SetPrivate(1);
  EXPECT_EQ(Names(space), QStringList({"Priv"}));
}

TEST_F(ConnectionTest, ConnectionsInACircleEnd) {
  Add(QStringLiteral("A1"));
  Add(QStringLiteral("B1"), other);
  auto *third = TElement::New<TElement_TestSpaceOwner>(&scheme, scheme.Root(), nullptr);
  Add(QStringLiteral("C1"), third);
  Connect(owner, other->Space);
  Connect(other, owner->Space);
  // Two namespaces connected both ways show their own names first, then the other's names once
  // each, and the walk stops.
  EXPECT_EQ(Names(space), QStringList({"A1", "B1"}));
  EXPECT_EQ(Names(other->Space), QStringList({"B1", "A1"}));
  // A third namespace in the circle: every name reaches every namespace (a name that two
  // routes lead to is seen through both, as with any two connections to one namespace).
  Connect(other, third->Space);
  Connect(third, owner->Space);
  Add(QStringLiteral("C2"), third);
  for (TNamespace *s : {space, other->Space, third->Space}) {
    QStringList names = Names(s);
    // With three namespaces in a circle, a name may arrive by two routes. So each list is bounded
    // rather than exact, and duplicates are removed before comparing.
    EXPECT_LE(names.size(), 8);
    names.removeDuplicates();
    names.sort();
    EXPECT_EQ(names, QStringList({"A1", "B1", "C1", "C2"}));
  }
}

TEST_F(ConnectionTest, FreeingTheConnectedNamespaceDropsItsCovers) {
  // The library lives in a separate scheme. Connecting to it makes this scheme one of its
  // dependents.
  TScheme external{&TElement_TestContainer::StaticClass(), QStringLiteral("Test")};
  auto *lib = TElement::New<TElement_TestSpaceOwner>(&external, external.Root(), nullptr);
  auto *name = TElement::New<TElement_TestName>(&external, nullptr, nullptr);
  name->Text = QStringLiteral("Far");
  name->SetParent(lib);
  TNamespaceConnection *c = Connect(owner, lib->Space);
  EXPECT_EQ(external.Dependents(), std::vector<TScheme *>({&scheme}));
  TElement_TestName *user = Add(QStringLiteral("User"));
  // The reference is made to the cover found by name. The count lands on the far item, and the
  // connection's counter goes up too.
  TTestReference *ref = user->RefTo(space->FindItem(QStringLiteral("Far")));
  EXPECT_EQ(name->Item()->ReferenceCount(), 1);
  EXPECT_EQ(c->ReferenceCounter(), 1);
  // Freeing the library detaches the connection, drops its covers, ends the dependency and leaves
  // the reference lost with the counter back at 0.
  delete lib;
  EXPECT_EQ(c->ConnectedNamespace(), nullptr);
  EXPECT_EQ(Names(space), QStringList({"User"}));
  EXPECT_TRUE(external.Dependents().empty());
  EXPECT_EQ(ref->Target(), nullptr);
  EXPECT_TRUE(ref->IsLost());
  EXPECT_EQ(c->ReferenceCounter(), 0);
}

// --- References ---

TEST_F(NamespaceTest, ReferencesFollowRenamesAndReportALostTarget) {
  TElement_TestName *target = Add(QStringLiteral("Target"));
  TElement_TestName *user = Add(QStringLiteral("User"));
  TTestReference *ref = user->RefTo(target->Item());
  EXPECT_EQ(target->Item()->ReferenceCount(), 1);
  // Setting a target notifies the reference once.
  EXPECT_EQ(ref->TargetChanges, 1);
  target->SetName(QStringLiteral("Renamed"));
  // TargetName follows the target's current name.
  EXPECT_EQ(ref->TargetName(), QStringLiteral("Renamed"));
  EXPECT_FALSE(ref->IsLost());
  delete target;
  EXPECT_EQ(ref->Target(), nullptr);
  EXPECT_TRUE(ref->IsLost());
  // Freeing the target clears the reference, and that is the second notice it receives.
  EXPECT_EQ(ref->TargetChanges, 2);
  EXPECT_EQ(ref->TargetName(), QString());
  // Pointing it elsewhere ends the loss; freeing the reference leaves the list.
  TElement_TestName *again = Add(QStringLiteral("Again"));
  // Pointing a lost reference at a new target ends the loss.
  ref->SetTarget(again->Item());
  EXPECT_FALSE(ref->IsLost());
  user->Refs.clear();
  EXPECT_EQ(again->Item()->ReferenceCount(), 0);
}

TEST_F(NamespaceTest, OnlyReferencesOnACycleAreMarkedCyclic) {
  struct TCase {
    const char *Edges;   // "XY" = X refers to Y
    const char *Cyclic;  // the edges expected cyclic
  };
  // An edge is cyclic only if it lies on a loop. An edge that merely leads into a loop, such as XY
  // when only Y and Z refer to each other, is not. A self reference, XX, is a loop.
  const TCase cases[] = {
      {"XY YZ", ""},
      {"XY YX", "XY YX"},
      {"XX", "XX"},
      {"XY YZ ZY", "YZ ZY"},  // X only leads into the loop
      {"XY YZ ZX", "XY YZ ZX"},
      {"XY YZ ZY ZX", "XY YZ ZY ZX"},
      {"WX XY YZ ZY", "YZ ZY"},
  };
  for (const TCase &c : cases) {
    auto *o = TElement::New<TElement_TestSpaceOwner>(&scheme, scheme.Root(), nullptr);
    std::map<char, TElement_TestName *> items;
    const QStringList edges = QString::fromLatin1(c.Edges).split(u' ');
    // One name element is made per distinct letter, in the order the letters first appear.
    for (const QString &e : edges)
      for (QChar ch : e)
        if (!items.count(ch.toLatin1())) {
          auto *n = TElement::New<TElement_TestName>(&scheme, nullptr, nullptr);
          n->Text = QString(ch);
          n->SetParent(o);
          items[ch.toLatin1()] = n;
        }
    std::map<QString, TTestReference *> refs;
    for (const QString &e : edges)
      refs[e] = items[e[0].toLatin1()]->RefTo(items[e[1].toLatin1()]->Item());
    const QStringList expected = QString::fromLatin1(c.Cyclic).split(u' ', Qt::SkipEmptyParts);
    for (const auto &[edge, ref] : refs)
      EXPECT_EQ(ref->IsCyclic(), expected.contains(edge)) << c.Edges << ": " << edge.toStdString();
    delete o;
  }
}

}  // namespace
}  // namespace corvina::test
