// SPDX-License-Identifier: MIT
// Documents through the loader and the saver: round trips, reports, versions, snapshots, files.
#include <gtest/gtest.h>

#include "test_files.h"
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/safe_replace.h"
#include "model/busy_cursor.h"
#include "model/element_messages.h"
#include "model/element_unaccepted.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"
#include "model/test_elements.h"

namespace corvina::test {
namespace {

const QString kRoundTrip = QStringLiteral(CORVINA_FIXTURES "/scheme_roundtrip.cvn");

using TReport = std::vector<std::pair<int, QString>>;

TReport Report(const TElementMessages *List) {
  TReport Result;
  for (int i = 0; List && i < List->Count(); ++i)
    Result.emplace_back(List->Items(i)->Kind(), List->Items(i)->Text());
  return Result;
}

// Every element of the subtree, pre-order, with its identifier.
std::vector<std::pair<QString, int>> Identities(TElement *Top) {
  std::vector<std::pair<QString, int>> Result;
  Top->ForEach(
      [&](TNode *Node) {
        auto *Element = static_cast<TElement *>(Node);
        Result.emplace_back(Element->ClassType().ClassName(), Element->ID());
      },
      true, true);
  return Result;
}

int ChildCount(TElement *Parent) {
  int Count = 0;
  for (TElement *Child = Parent->FirstElement(); Child; Child = Child->NextElement())
    Count += !Child->IsPart();
  return Count;
}

class SchemeLoadingTest : public ::testing::Test {
 protected:
  SchemeLoadingTest() { scheme.SetMessages(&log); }

  TElement_TestContainer *Root() const {
    return static_cast<TElement_TestContainer *>(scheme.Root());
  }
  // Loads document text into the scheme through a knot, as a file would be.
  void LoadText(const QString &Text) {
    TKnot Knot;
    Knot.LoadFromText(Text);
    scheme.LoadFromKnot(scheme.Root(), fmDocument, Knot);
  }
  QString SavedText() {
    TKnot Knot;
    scheme.SaveToKnot(scheme.Root(), fmDocument, kDocumentSaveOptions, Knot);
    return Knot.SaveToText();
  }

  TElementMessages log;
  TScheme scheme{&TElement_TestContainer::StaticClass(), QStringLiteral("Corvina")};
  QTemporaryDir dir;
};

TEST_F(SchemeLoadingTest, DocumentWithPartsNestingAndUnknownKindsSavesBackByteForByte) {
  scheme.LoadFromFile(kRoundTrip);
  EXPECT_EQ(Report(&log), TReport{});
  EXPECT_EQ(scheme.FileName(), kRoundTrip);

  // The tree as loaded: parts in and out of the owner's knot, children, placeholders.
  EXPECT_EQ(Root()->Title()->Value(), "Household & garden");
  EXPECT_EQ(Root()->Flag()->Value(), "yes");
  std::vector<QString> Kinds;
  for (TElement *Child = Root()->FirstElement(); Child; Child = Child->NextElement())
    if (!Child->IsPart()) Kinds.push_back(Child->ClassType().KindName());
  EXPECT_EQ(Kinds, (std::vector<QString>{"TestItem", "TestContainer", "Unaccepted", "TestItem"}));
  std::vector<TElement_Unaccepted *> Unknown;
  Root()->CollectSubs(Unknown, true);
  ASSERT_EQ(Unknown.size(), 2u);
  EXPECT_EQ(Unknown[0]->Kept().Name(), "Gadget");
  EXPECT_EQ(Unknown[0]->Kept().Lines().size(), 5);
  EXPECT_EQ(Unknown[1]->Kept().Name(), "Spreadsheet");
  // The placeholder reports itself, the bracketed word linking to it.
  ASSERT_NE(Unknown[0]->Messages(), nullptr);
  EXPECT_EQ(Report(Unknown[0]->Messages()),
            (TReport{{mkValueInvalid, "Unsupported element \"Gadget\" in\u00A0this editor"}}));
  EXPECT_EQ(Unknown[0]->Messages()->Items(0)->Parts().front().LinkTarget(),
            QString::number(Unknown[0]->ID()));

  ASSERT_TRUE(dir.isValid());
  const QString Saved = dir.filePath("saved.cvn");
  scheme.SaveToFile(Saved);
  EXPECT_EQ(ReadAll(Saved), ReadAll(kRoundTrip));
  EXPECT_EQ(scheme.FileName(), Saved);
}

TEST_F(SchemeLoadingTest, UnknownKindReadBackFromASnapshotKeepsItsText) {
  scheme.LoadFromFile(kRoundTrip);
  const QString Document = SavedText();
  const auto Before = Identities(Root());

  TKnot Snapshot;
  scheme.SaveToKnot(Root(), fmUndo, 0, Snapshot);
  EXPECT_FALSE(Snapshot.ReadString(u"ID").isEmpty());
  EXPECT_NE(Snapshot.FindKnot(u"Scratch"), nullptr);  // unstored parts go into snapshots

  // Restored into another scheme: same identifiers, same document, nothing reported even
  // though the snapshot holds keys that no element reads.
  TElementMessages OtherLog;
  TScheme Other(&TElement_TestContainer::StaticClass(), QStringLiteral("Corvina"));
  Other.SetMessages(&OtherLog);
  Snapshot.WriteString("Stray", "1");
  Other.LoadFromKnot(Other.Root(), fmUndo, Snapshot);
  EXPECT_EQ(Report(&OtherLog), TReport{});
  EXPECT_EQ(Identities(Other.Root()), Before);
  for (const auto &[Class, ID] : Before) EXPECT_NE(Other.FindElementByID(ID), nullptr) << ID;
  TKnot Again;
  Other.SaveToKnot(Other.Root(), fmDocument, kDocumentSaveOptions, Again);
  EXPECT_EQ(Again.SaveToText(), Document);
}

TEST_F(SchemeLoadingTest, SnapshotIdentifiersAboveTheCounterRaiseIt) {
  const int Base = TScheme::LastID();
  const int Highest = Base + 5000;
  TKnot Snapshot;
  Snapshot.LoadFromText(QStringLiteral("<Corvina ID=\"%1\"><TestItem ID=\"%2\" Value=\"x\"/>"
                                       "<Gadget ID=\"%3\"><Gadget/></Gadget></Corvina>")
                            .arg(Base + 1000)
                            .arg(Highest)
                            .arg(Base + 3000));
  scheme.LoadFromKnot(Root(), fmUndo, Snapshot);
  EXPECT_EQ(Root()->ID(), Base + 1000);
  EXPECT_NE(scheme.FindElementByID(Highest), nullptr);
  EXPECT_GE(TScheme::LastID(), Highest);
  auto *Fresh = TElement::New<TElement_TestItem>(&scheme, Root(), nullptr);
  EXPECT_GT(Fresh->ID(), Highest);
  // A placeholder restored by identifier keeps the kind it stands for.
  auto *Placeholder = dynamic_cast<TElement_Unaccepted *>(scheme.FindElementByID(Base + 3000));
  ASSERT_NE(Placeholder, nullptr);
  EXPECT_EQ(Placeholder->Kept().Name(), "Gadget");
}

TEST_F(SchemeLoadingTest, UnreadKnotsAndParametersAreReportedWithTheirPaths) {
  const QString Long(220, u'n');
  LoadText(
      QStringLiteral("<Corvina FormatVersion=\"1.1\" Stray=\"1\">"
                     "<TestItem Value=\"a\" Colour=\"red\"><Extra/></TestItem>"
                     "<TestContainer><Title Value=\"t\" Size=\"2\"/><TestItem><Odd[1]/></TestItem>"
                     "</TestContainer>"
                     "<TestItem %1=\"x\"/>"
                     "</Corvina>")
          .arg(Long));
  const QString Cut = "Corvina.TestItem." + Long.left(197 - 17) + "...";
  EXPECT_EQ(Report(&log), (TReport{
                              {mkWarning, "Node \"Corvina.TestItem.Extra\" was not read"},
                              {mkWarning,
                               "Node \"Corvina.TestContainer.TestItem.Odd\uFFFD1\uFFFD\" "
                               "was not read"},
                              {mkWarning, "Attribute \"Corvina.Stray\" was not read"},
                              {mkWarning, "Attribute \"Corvina.TestItem.Colour\" was not read"},
                              {mkWarning,
                               "Attribute \"Corvina.TestContainer.Title.Size\" was "
                               "not read"},
                              {mkWarning, "Attribute \"" + Cut + "\" was not read"},
                          }));
  // What nobody read is not written back.
  EXPECT_FALSE(SavedText().contains("Colour"));
}

TEST_F(SchemeLoadingTest, CopiesReportUnreadDataAndLoadersWithoutAListReportNothing) {
  TKnot Knot;
  Knot.LoadFromText(u"<TestItem Value=\"a\" Colour=\"red\"/>");
  auto *Item = TElement::New<TElement_TestItem>(&scheme, Root(), nullptr);
  {
    TSchemeLoader Loader(&scheme, fmCopy, 0, &Knot, &log);
    Item->Load(Loader, Knot);
  }
  EXPECT_EQ(Report(&log), (TReport{{mkWarning, "Attribute \"TestItem.Colour\" was not read"}}));
  Knot.MarkRead(false);
  log.Clear();
  {
    TSchemeLoader Loader(&scheme, fmCopy, 0, &Knot, nullptr);
    Item->Load(Loader, Knot);
  }
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(Item->Value(), "a");
}

struct VersionCase {
  const char *Stored;  // nullptr: no "FormatVersion" at all
  int Version;
  bool Warns;
};

TEST_F(SchemeLoadingTest, FormatVersionDecidesTheNewerVersionWarning) {
  const VersionCase Cases[] = {
      {"1.1", 1001, false},   {"1.100", 1100, false},
      {nullptr, 1000, false}, {"1.101", 1101, true},
      {"2.0", 2000, true},    {"3", 3000, true},
      {"x.5", 1005, false},   {"1.y", 1000, false},
      {"abc", 1000, false},   {"99999999.0", 2147483647, true},
  };
  const QString Newer =
      "The format of the data provided is of\u00A0a newer version\u00A0\u2014 perhaps you "
      "should update the program version";
  for (const VersionCase &Case : Cases) {
    SCOPED_TRACE(Case.Stored ? Case.Stored : "(none)");
    TKnot Knot(QStringLiteral("Corvina"));
    if (Case.Stored) Knot.WriteString("FormatVersion", QString::fromLatin1(Case.Stored));
    log.Clear();
    {
      TSchemeLoader Loader(&scheme, fmDocument, 0, &Knot, &log);
      EXPECT_EQ(Loader.FormatVersion(), Case.Version);
      Root()->Load(Loader, Knot);
    }
    EXPECT_EQ(Report(&log), Case.Warns ? (TReport{{mkWarning, Newer}}) : TReport{});
  }
}

TEST_F(SchemeLoadingTest, CorruptTextIsReportedAndWhatCouldBeReadIsKept) {
  ASSERT_TRUE(dir.isValid());
  const QString Empty = dir.filePath("empty.cvn");
  WriteFile(Empty, "");
  scheme.LoadFromFile(Empty);
  EXPECT_EQ(Report(&log), (TReport{{mkWarning, "Data provided are corrupt"}}));
  EXPECT_EQ(ChildCount(Root()), 0);  // as constructed

  log.Clear();
  LoadText(QStringLiteral(
      "<Corvina FormatVersion=\"1.1\"><TestItem Value=\"kept\"/><TestItem Value=\"cut"));
  ASSERT_FALSE(Report(&log).empty());
  EXPECT_EQ(Report(&log).front().second, "Data provided are corrupt");
  auto *Item = dynamic_cast<TElement_TestItem *>(Root()->Scratch()->NextElement());
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->Value(), "kept");
}

TEST_F(SchemeLoadingTest, LoadingChecksEachElementOnceWhenTheLoaderEnds) {
  LoadText(QStringLiteral(
      "<Corvina><TestItem Value=\"a\"/><TestContainer><TestItem/></TestContainer></Corvina>"));
  std::vector<TElement_TestItem *> Items;
  Root()->CollectSubs(Items, true);
  ASSERT_EQ(Items.size(), 2u);
  for (TElement_TestItem *Item : Items) EXPECT_EQ(Item->QueuedChecks, 1);
  EXPECT_FALSE(scheme.IsUpdating());
}

TEST_F(SchemeLoadingTest, HeaderNamesTheKnotAndComesFirst) {
  TKnot Knot(QStringLiteral("Anything"));
  scheme.SaveToKnot(Root(), fmDocument, 0, Knot);
  EXPECT_EQ(Knot.Name(), "Corvina");
  ASSERT_NE(Knot.FirstParam(), nullptr);
  EXPECT_EQ(Knot.FirstParam()->Name(), "FormatVersion");
  EXPECT_EQ(Knot.FirstParam()->AsString(), "1.1");
  // Elements filed on their own carry no header.
  TKnot Single;
  Root()->SaveTo(Single, fmDocument, 0);
  EXPECT_EQ(Single.FindParam(u"FormatVersion"), nullptr);
}

TEST_F(SchemeLoadingTest, SaveToFileKeepsOrRestoresTheFileName) {
  ASSERT_TRUE(dir.isValid());
  scheme.SetFileName(dir.filePath("original.cvn"));
  int Notified = 0;
  scheme.AddNotifyHandler(
      [](void *Counter, TItfObject *, int Kind, intptr_t, intptr_t) {
        if (Kind == TScheme::snFileNameChanged) ++*static_cast<int *>(Counter);
      },
      &Notified);

  scheme.SaveToFile(dir.filePath("copy.cvn"), true);
  EXPECT_EQ(scheme.FileName(), dir.filePath("original.cvn"));
  EXPECT_TRUE(QFile::exists(dir.filePath("copy.cvn")));

  const QString Failing = dir.filePath("missing/doc.cvn");
  try {
    scheme.SaveToFile(Failing);
    ADD_FAILURE() << "the save did not fail";
  } catch (const EError &Error) {
    EXPECT_EQ(Error.Message(),
              QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(Failing));
  }
  EXPECT_EQ(scheme.FileName(), dir.filePath("original.cvn"));
  EXPECT_EQ(BusyDepth(), 0);

  scheme.SaveToFile(dir.filePath("renamed.cvn"));
  EXPECT_EQ(scheme.FileName(), dir.filePath("renamed.cvn"));
  EXPECT_EQ(Notified, 5);  // each save sets the name; copies and failures set it back
}

TEST_F(SchemeLoadingTest, FailedSaveLeavesTheOldDocument) {
  ASSERT_TRUE(dir.isValid());
  const QString Name = dir.filePath("doc.cvn");
  QFile::copy(kRoundTrip, Name);
  ASSERT_EQ(::chmod(QFile::encodeName(Name).constData(), 0600), 0);
  scheme.LoadFromFile(Name);
  TElement::New<TElement_TestItem>(&scheme, Root(), nullptr)->SetValue("added");
  SetSafeReplaceFault(
      [](TSafeReplaceStep Step, int) { return Step == TSafeReplaceStep::Sync ? EIO : 0; });
  EXPECT_THROW(scheme.SaveToFile(Name), EError);
  SetSafeReplaceFault({});
  EXPECT_EQ(ReadAll(Name), ReadAll(kRoundTrip));
  scheme.SaveToFile(Name);
  EXPECT_TRUE(ReadAll(Name).contains("<TestItem Value=\"added\"/>"));
  struct stat St {};
  ASSERT_EQ(::stat(QFile::encodeName(Name).constData(), &St), 0);
  EXPECT_EQ(St.st_mode & 0777, 0600u);  // a private document stays private
  EXPECT_EQ(QDir(dir.path()).entryList({"Rplc*"}), QStringList());
}

TEST_F(SchemeLoadingTest, MissingFileRaisesAfterCleanUp) {
  ASSERT_TRUE(dir.isValid());
  const QString Missing = dir.filePath("nowhere.cvn");
  try {
    scheme.LoadFromFile(Missing);
    ADD_FAILURE() << "the load did not fail";
  } catch (const EError &Error) {
    EXPECT_EQ(Error.Message(), "File not found: " + Missing);
  }
  EXPECT_EQ(BusyDepth(), 0);
  EXPECT_FALSE(scheme.IsUpdating());
}

}  // namespace
}  // namespace corvina::test
