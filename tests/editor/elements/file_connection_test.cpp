// SPDX-License-Identifier: MIT
// Tests of the connectable root and of file connections: the root's namespace parts, the
// names another document makes visible, following it, and the ways a connection ends.
#include "editor/elements/file_connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <stdexcept>

#include "editor/editor_units.h"
#include "editor/elements/root.h"
#include "foundation/undo_redo.h"
#include "model/name_element.h"
#include "model/palette.h"
#include "model/scheme_descriptor.h"
#include "model/scheme_filer.h"
#include "visual_test_kinds.h"

namespace corvina {

// A named element of the connected document whose visibility can be switched.
class TElement_TestConnectedName : public TNamedElement {
  CORVINA_ELEMENT(TElement_TestConnectedName)
 public:
  explicit TElement_TestConnectedName(const TElementInit &Init) : TNamedElement(Init) {}
  ~TElement_TestConnectedName() override { BeginDestroy(); }
};
CORVINA_DEFINE_ELEMENT(TElement_TestConnectedName, TNamedElement)

// A kind named as the conditions that a same-file connection must not show.
class TElement_Condition : public TNameElement {
  CORVINA_ELEMENT(TElement_Condition)
 public:
  using TNameElement::TNameElement;
  ~TElement_Condition() override { BeginDestroy(); }
  // Accepts rejects an item of this kind even from this document's own file, while
  // TElement_TestPlainName from that file is accepted; the two kinds differ only in this name.
  QString Name() override { return QStringLiteral("Condition"); }
};
CORVINA_DEFINE_ELEMENT(TElement_Condition, TNameElement)

class TElement_TestPlainName : public TNameElement {
  CORVINA_ELEMENT(TElement_TestPlainName)
 public:
  using TNameElement::TNameElement;
  ~TElement_TestPlainName() override { BeginDestroy(); }
  QString Name() override { return QStringLiteral("Plain"); }
};
CORVINA_DEFINE_ELEMENT(TElement_TestPlainName, TNameElement)

namespace {

// Gives the names in the order CollectNames yields them; the tests compare whole ordered lists, so
// that order is part of what they check.
QStringList NamesIn(TNamespace *Space) {
  std::vector<TNamespaceItem *> items;
  Space->CollectNames(items);
  QStringList names;
  for (TNamespaceItem *item : items) names << item->Name();
  return names;
}

class FileConnectionTest : public SheetFixture {
 protected:
  // Both documents get file names under /data/, so own's root later reports path "/data/" and name
  // "own". The resolver counts each call, throws for broken.cvn, and returns null for any file not
  // in documents.
  FileConnectionTest() {
    RegisterEditorUnits();
    own.SetUndoRedo(std::make_unique<TUndoRedo>());
    own.SetFileName(QStringLiteral("/data/own.cvn"));
    other.SetFileName(QStringLiteral("/data/other.cvn"));
    own.SetDocumentResolver([this](const QString &File) -> TScheme * {
      ++resolved;
      if (File == QStringLiteral("/data/broken.cvn")) throw std::runtime_error("unreadable");
      auto it = documents.find(File);
      return it == documents.end() ? nullptr : it->second;
    });
    // Only other.cvn resolves at the start; tests add further documents to this map themselves.
    documents[QStringLiteral("/data/other.cvn")] = &other;
  }

  // The casts hold because both schemes below are created with TRoot as their root class.
  TRoot *ownRoot() { return static_cast<TRoot *>(own.Root()); }
  TRoot *otherRoot() { return static_cast<TRoot *>(other.Root()); }
  TNamespace *ownSpace() { return ownRoot()->GeneralElementsNamespace(); }

  // Adds a named element to the other document's root; it shows through a connection only while
  // its visibility is nvPublic.
  TElement_TestConnectedName *OtherName(const QString &Name, uint8_t Visibility) {
    auto *e = TElement::New<TElement_TestConnectedName>(&other, otherRoot(), nullptr);
    e->NameField()->SetText(Name);
    e->ApplyVisibility(Visibility);
    return e;
  }
  // Sets the name before the file; setting the file is what makes the connection look up and
  // attach the document.
  TElement_FileConnection *Connection(const QString &Name, const QString &File) {
    auto *c = TElement::New<TElement_FileConnection>(&own, ownRoot(), nullptr);
    c->NameField()->SetText(Name);
    c->FileNameField()->SetValue(File);
    return c;
  }

  TScheme own{&TRoot::StaticClass()};
  TScheme other{&TRoot::StaticClass()};
  std::map<QString, TScheme *> documents;
  int resolved = 0;
};

TEST_F(FileConnectionTest, TheRootHoldsItsNamespaceAndSourceValues) {
  TRoot *root = ownRoot();
  ASSERT_NE(root->GeneralElementsNamespace(), nullptr);
  const struct {
    TElement *Part;
    const char *Stored;
  } parts[] = {{root->GeneralElementsNamespace(), "GeneralElementsNamespace"},
               {root->SourcePathValue(), "SourcePathValue"},
               {root->SourceNameValue(), "SourceNameValue"}};
  for (const auto &p : parts) {
    QString name;
    root->GetPartName(p.Part, nullptr, name);
    EXPECT_EQ(name, QString::fromLatin1(p.Stored));
    EXPECT_TRUE(p.Part->IsPart());
  }
  EXPECT_TRUE(root->IsRich());
  EXPECT_EQ(root->InputFlags(), 0x20u);
  // The two values stand in the root's namespace as reserved names with the root image.
  EXPECT_EQ(NamesIn(root->GeneralElementsNamespace()),
            QStringList({QStringLiteral("SourcePath"), QStringLiteral("SourceName")}));
  TNamespaceItem *path = root->GeneralElementsNamespace()->FindItem(QStringLiteral("SourcePath"));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->KindFlags(), 7);
  EXPECT_GE(TInsideValueElement::RootCharImage(), 0);
  EXPECT_EQ(path->ImageIndex(), TInsideValueElement::RootCharImage());
  // Both values come from "/data/own.cvn": the name without its extension and the directory with
  // its trailing slash.
  EXPECT_EQ(root->SourceNameValue()->Value(), QStringLiteral("own"));
  EXPECT_EQ(root->SourcePathValue()->Value(), QStringLiteral("/data/"));

  EXPECT_TRUE(IsRootKind(&TRoot::StaticClass()));
  EXPECT_FALSE(IsRootKind(&TNamespace::StaticClass()));
  // A null class counts as no root kind rather than failing.
  EXPECT_FALSE(IsRootKind(nullptr));
}

TEST_F(FileConnectionTest, PublicNamesOfTheFileAppearUnderTheConnectionName) {
  OtherName(QStringLiteral("Shared"), nvPublic);
  TElement_TestConnectedName *hidden = OtherName(QStringLiteral("Hidden"), nvPrivate);
  TElement_FileConnection *c = Connection(QStringLiteral("Lib"), QStringLiteral("/data/other.cvn"));
  EXPECT_EQ(c->Connection()->ConnectedNamespace(), otherRoot()->GeneralElementsNamespace());
  EXPECT_TRUE(c->Connection()->PublicOnly());
  EXPECT_EQ(c->Connection()->NameItem(), c->NameField()->Item());
  // Own root's two reserved names come first, then the connection name. Under "Lib" come the other
  // root's reserved values and only the public "Shared"; "Hidden" stays out while it is private.
  EXPECT_EQ(NamesIn(ownSpace()), QStringList({"SourcePath", "SourceName", "Lib", "Lib.SourcePath",
                                              "Lib.SourceName", "Lib.Shared"}));
  // The other document now depends on this one's connection.
  EXPECT_EQ(std::count(other.Dependents().begin(), other.Dependents().end(), &own), 1);

  // Following the connected document: visibility, renames, new names.
  hidden->SetVisibility(nvPublic);
  // Making the element public adds it under the connection at once, with no new connection or
  // reload.
  EXPECT_NE(ownSpace()->FindItem(QStringLiteral("Lib.Hidden")), nullptr);
  hidden->NameField()->SetText(QStringLiteral("Renamed"));
  EXPECT_EQ(ownSpace()->FindItem(QStringLiteral("Lib.Hidden")), nullptr);
  EXPECT_NE(ownSpace()->FindItem(QStringLiteral("Lib.Renamed")), nullptr);
  // Turning it private again removes it under its current name.
  hidden->SetVisibility(nvPrivate);
  EXPECT_EQ(ownSpace()->FindItem(QStringLiteral("Lib.Renamed")), nullptr);

  // Renaming the connection renames what it shows; a reference follows.
  TReference reference;
  reference.SetTarget(ownSpace()->FindItem(QStringLiteral("Lib.Shared")));
  ASSERT_NE(reference.Target(), nullptr);
  // A reference to a connected name is counted on the connection.
  EXPECT_EQ(c->Connection()->ReferenceCounter(), 1);
  c->NameField()->SetText(QStringLiteral("Base"));
  // The reference holds the item, not the text, so its name follows the connection's rename.
  EXPECT_EQ(reference.TargetName(), QStringLiteral("Base.Shared"));
  EXPECT_EQ(ownSpace()->FindItem(QStringLiteral("Lib.Shared")), nullptr);

  // An own name equal to a connected one is no conflict: the connected names carry the
  // connection's name. The name of the connection itself is checked like any other.
  auto *twin = Connection(QStringLiteral("base"), QString());
  EXPECT_TRUE(c->NameField()->Item()->Status() & nsDuplicate);
  EXPECT_TRUE(twin->NameField()->Item()->Status() & nsDuplicate);
  delete twin;
  // Once the twin is gone, the remaining name is plain accepted again, with no duplicate flag
  // left.
  EXPECT_EQ(c->NameField()->Item()->Status(), nsAccepted);

  // Freeing the connection takes its names away; the reference reports them lost.
  delete c;
  // Deleting the connection leaves only own root's reserved names, marks the reference lost and
  // removes own from the other document's dependents.
  EXPECT_EQ(NamesIn(ownSpace()), QStringList({"SourcePath", "SourceName"}));
  EXPECT_TRUE(reference.IsLost());
  EXPECT_EQ(std::count(other.Dependents().begin(), other.Dependents().end(), &own), 0);
}

TEST_F(FileConnectionTest, WithoutASuitableDocumentTheConnectionStaysDisconnected) {
  // Its root is a TNamespace, which has no general namespace to connect to.
  TScheme plain{&TNamespace::StaticClass()};  // a root that owns no general namespace
  documents[QStringLiteral("/data/plain.cvn")] = &plain;
  struct TCase {
    const char *What;
    QString File;
  };
  const TCase cases[] = {
      {"no file", QString()},
      {"the resolver knows no document", QStringLiteral("/data/missing.cvn")},
      {"the resolver fails", QStringLiteral("/data/broken.cvn")},
      {"the root owns no namespace", QStringLiteral("/data/plain.cvn")},
  };
  // Each case first connects to other.cvn, then changes the file. The connection must drop to null
  // and show only its own name "Lib". For broken.cvn the resolver's exception must not escape
  // SetValue.
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TElement_FileConnection *e =
        Connection(QStringLiteral("Lib"), QStringLiteral("/data/other.cvn"));
    ASSERT_NE(e->Connection()->ConnectedNamespace(), nullptr);
    e->FileNameField()->SetValue(c.File);
    EXPECT_EQ(e->Connection()->ConnectedNamespace(), nullptr);
    EXPECT_EQ(NamesIn(ownSpace()), QStringList({"SourcePath", "SourceName", "Lib"}));
    delete e;
  }
  // Without a resolver at all.
  own.SetDocumentResolver({});
  TElement_FileConnection *e = Connection(QStringLiteral("Lib"), QStringLiteral("/data/other.cvn"));
  EXPECT_EQ(e->Connection()->ConnectedNamespace(), nullptr);
  delete e;
}

TEST_F(FileConnectionTest, FreeingTheConnectedDocumentDropsItsNames) {
  OtherName(QStringLiteral("Shared"), nvPublic);
  auto *third = new TScheme(&TRoot::StaticClass());
  documents[QStringLiteral("/data/third.cvn")] = third;
  TElement_FileConnection *c = Connection(QStringLiteral("T"), QStringLiteral("/data/third.cvn"));
  // The reserved values of an otherwise empty document already show under "T".
  EXPECT_NE(ownSpace()->FindItem(QStringLiteral("T.SourceName")), nullptr);
  delete third;
  // Removed from the map so the resolver cannot hand out the freed scheme afterwards.
  documents.erase(QStringLiteral("/data/third.cvn"));
  // The connection notices its document being freed and disconnects without being told.
  EXPECT_EQ(c->Connection()->ConnectedNamespace(), nullptr);
  EXPECT_EQ(ownSpace()->FindItem(QStringLiteral("T.SourceName")), nullptr);
}

TEST_F(FileConnectionTest, TwoDocumentsConnectedToEachOtherEnd) {
  other.SetDocumentResolver([this](const QString &File) -> TScheme * {
    return File == QStringLiteral("/data/own.cvn") ? &own : nullptr;
  });
  // The other document connects back to own first, so the circle is closed as soon as "Lib" is
  // set.
  auto *back = TElement::New<TElement_FileConnection>(&other, otherRoot(), nullptr);
  back->NameField()->SetText(QStringLiteral("Back"));
  back->FileNameField()->SetValue(QStringLiteral("/data/own.cvn"));
  TElement_FileConnection *c = Connection(QStringLiteral("Lib"), QStringLiteral("/data/other.cvn"));
  // Own names never come back through the circle; the other document's own names do.
  const QStringList names = NamesIn(ownSpace());
  EXPECT_TRUE(names.contains(QStringLiteral("Lib.Back")));
  EXPECT_TRUE(names.contains(QStringLiteral("Lib.SourceName")));
  for (const QString &n : names)
    EXPECT_FALSE(n.startsWith(QStringLiteral("Lib.Back."))) << n.toStdString();
  delete c;
  delete back;
}

TEST_F(FileConnectionTest, OnlyNamesOfTheConnectedDocumentOrOfThisFileAreAccepted) {
  TElement_FileConnection *c = Connection(QStringLiteral("Lib"), QStringLiteral("/data/other.cvn"));
  // A document loaded from this document's own file, and one from a third file.
  TScheme sameFile{&TRoot::StaticClass()};
  // The ".." path names the same file as own's, and Accepts treats it as this document's file.
  sameFile.SetFileName(QStringLiteral("/data/../data/own.cvn"));
  TScheme elsewhere{&TRoot::StaticClass()};
  elsewhere.SetFileName(QStringLiteral("/data/elsewhere.cvn"));
  // Creates an element of the given kind in the document's root and returns its namespace item.
  auto item = [](TScheme &In, const TElementClass &Kind) {
    auto *e = static_cast<TNameElement *>(Kind.Create(&In, In.Root()));
    return e->Item();
  };
  struct TCase {
    const char *What;
    TNamespaceItem *Item;
    bool Accepted;
  };
  // Names from the connected document are accepted. From a document of this file only
  // non-condition names are accepted, and from any other file none.
  const TCase cases[] = {
      {"in the connected document",
       otherRoot()->GeneralElementsNamespace()->FindItem(QStringLiteral("SourceName")), true},
      {"from this document's file", item(sameFile, TElement_TestPlainName::StaticClass()), true},
      {"a condition from this document's file", item(sameFile, TElement_Condition::StaticClass()),
       false},
      {"from a third file", item(elsewhere, TElement_TestPlainName::StaticClass()), false},
  };
  for (const TCase &k : cases) {
    SCOPED_TRACE(k.What);
    ASSERT_NE(k.Item, nullptr);
    EXPECT_EQ(c->Connection()->Accepts(k.Item), k.Accepted);
  }
}

TEST_F(FileConnectionTest, TheNameOffersTheFileNameAndStoresTheParts) {
  TElement_FileConnection *c = Connection(QString(), QString());
  auto *field = dynamic_cast<TFileConnectionNameField *>(c->NameField());
  ASSERT_NE(field, nullptr);
  // Without a file there is nothing to suggest, so automatic naming stays unavailable.
  EXPECT_TRUE(field->Flags() & nfAutoname);
  EXPECT_EQ(c->VisibilityMode(), 0);
  EXPECT_EQ(field->ImageIndex(), TInsideValueElement::RootCharImage());
  EXPECT_FALSE(field->CanSuggestName());
  c->FileNameField()->SetValue(QStringLiteral("/data/other.v2.cvn"));
  EXPECT_TRUE(field->CanSuggestName());
  // Only the last extension is cut, so "other.v2.cvn" gives "other.v2".
  EXPECT_EQ(field->SuggestedName(), QStringLiteral("other.v2"));
  EXPECT_TRUE(field->ExecuteCommand(field, NamingPalette().Autoname, false));
  EXPECT_EQ(field->Text(), QStringLiteral("other.v2"));
  // Running the Autoname command sets the field, and the connection's name follows it.
  EXPECT_EQ(c->Connection()->ConnectionName(), QStringLiteral("other.v2"));

  // Each of the three parts is stored under its own fixed name.
  for (const auto &[part, stored] :
       {std::pair<TElement *, const char *>{c->FileNameField(), "FileName"},
        {c->Connection(), "ConnectionToFile"},
        {c->NameField(), "Name"}}) {
    QString name;
    c->GetPartName(part, nullptr, name);
    EXPECT_EQ(name, QString::fromLatin1(stored));
  }
  QString hint;
  c->FileNameField()->GetHint(hint);
  EXPECT_EQ(hint, QStringLiteral("External file name."));
  // A new connection is named automatically after its kind.
  auto *fresh = TElement::New<TElement_FileConnection>(&own, ownRoot(), nullptr);
  fresh->InitNewSubtree();
  // A new connection, once its subtree is set up, is named after its kind with counter 1, since no
  // other element in own has such a name yet.
  EXPECT_EQ(fresh->NameField()->Text(), QStringLiteral("FileConnection1"));
}

TEST(FileConnectionPalette, TheItemAndTheFilterOfConnectableKinds) {
  RegisterEditorUnits();
  TElementPaletteItem *item = FileConnectionPaletteItem();
  EXPECT_EQ(item->ElementClass(), &TElement_FileConnection::StaticClass());
  EXPECT_EQ(item->Parent(), FrameworkPalette().AdditionalOther);
  // Only kinds whose root descends from the connectable root are offered.
  struct TKind : TSchemeDescriptor {
    TKind(const TElementClass *Root, const char *Ext) : m_root(Root), m_ext(Ext) {}
    QString Caption() const override { return QStringLiteral("Kind ") + m_ext; }
    QString Description() const override { return {}; }
    QString Extension() const override { return QString::fromLatin1(m_ext); }
    QString RootKnotName() const override { return QStringLiteral("Root"); }
    int IconResource() const override { return 0; }
    int Order() const override { return 1; }
    const TElementClass *RootClass() const override { return m_root; }
    const TElementClass *m_root;
    const char *m_ext;
  };
  // The first kind's root is the connectable TRoot, the second's a TNamespace.
  const TKind connectable(&TRoot::StaticClass(), "nts"), plain(&TNamespace::StaticClass(), "tbl");
  RegisterDescriptor(&connectable);
  RegisterDescriptor(&plain);
  const QString filter = FileConnectionFilter();
  // Both descriptors are unregistered right after the filter is read, so no later test sees them.
  UnregisterDescriptor(&connectable);
  UnregisterDescriptor(&plain);
  // A connectable kind appears as "caption (*.extension)", and a kind with a plain root does not
  // appear at all.
  EXPECT_TRUE(filter.contains(QStringLiteral("Kind nts (*.nts)")));
  EXPECT_FALSE(filter.contains(QStringLiteral("tbl")));
}

}  // namespace
}  // namespace corvina
