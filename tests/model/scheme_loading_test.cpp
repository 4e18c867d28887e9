// SPDX-License-Identifier: MIT
// Documents through the loader and the saver: round trips, reports, versions, snapshots, files.
#include <gtest/gtest.h>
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
#include "test_files.h"

namespace corvina::test {
namespace {

// The first test saves this fixture back and compares the bytes, so any edit to the fixture must
// keep exactly the text the saver writes for it.
const QString kRoundTrip = QStringLiteral(CORVINA_FIXTURES "/scheme_roundtrip.cvn");

using TReport = std::vector<std::pair<int, QString>>;

// Flattens a message list into (kind, text) pairs so that a whole report is compared with one
// EXPECT_EQ. A null list gives an empty report, because the loop condition tests List before
// calling Count.
TReport Report(const TElementMessages *List) {
  TReport result;
  for (int i = 0; List && i < List->Count(); ++i)
    result.emplace_back(List->Items(i)->Kind(), List->Items(i)->Text());
  return result;
}

// Every element of the subtree, pre-order, with its identifier.
std::vector<std::pair<QString, int>> Identities(TElement *Top) {
  std::vector<std::pair<QString, int>> result;
  // The cast takes every visited node to be an element. Comparing the resulting (class name,
  // identifier) lists in order checks that two trees have the same shape and the same identifiers.
  Top->ForEach(
      [&](TNode *Node) {
        auto *element = static_cast<TElement *>(Node);
        result.emplace_back(element->ClassType().ClassName(), element->ID());
      },
      true, true);
  return result;
}

// Parts are skipped, so a freshly constructed or emptied root counts 0 even though it still holds
// its parts, such as Scratch.
int ChildCount(TElement *Parent) {
  int count = 0;
  for (TElement *child = Parent->FirstElement(); child; child = child->NextElement())
    count += !child->IsPart();
  return count;
}

class SchemeLoadingTest : public ::testing::Test {
 protected:
  // The log is attached before any load, so every report of every test lands in it. The log is
  // declared before the scheme, so it is destroyed after the scheme that points to it.
  SchemeLoadingTest() { scheme.SetMessages(&log); }

  TElement_TestContainer *Root() const {
    return static_cast<TElement_TestContainer *>(scheme.Root());
  }
  // Loads document text into the scheme through a knot, as a file would be.
  void LoadText(const QString &Text) {
    TKnot knot;
    knot.LoadFromText(Text);
    // Loading into the root with fmDocument follows the same path as a file, without touching the
    // disk or the file name.
    scheme.LoadFromKnot(scheme.Root(), fmDocument, knot);
  }
  QString SavedText() {
    TKnot knot;
    // Uses the document save options, so the text can be compared with what LoadText was given.
    scheme.SaveToKnot(scheme.Root(), fmDocument, kDocumentSaveOptions, knot);
    return knot.SaveToText();
  }

  TElementMessages log;
  TScheme scheme{&TElement_TestContainer::StaticClass(), QStringLiteral("Corvina")};
  QTemporaryDir dir;
};

TEST_F(SchemeLoadingTest, DocumentWithPartsNestingAndUnknownKindsSavesBackByteForByte) {
  scheme.LoadFromFile(kRoundTrip);
  // The fixture is meant to load without a single warning; any report here means the loader and
  // the fixture disagree.
  EXPECT_EQ(Report(&log), TReport{});
  EXPECT_EQ(scheme.FileName(), kRoundTrip);

  // The tree as loaded: parts in and out of the owner's knot, children, placeholders.
  EXPECT_EQ(Root()->Title()->Value(), "Household & garden");
  EXPECT_EQ(Root()->Flag()->Value(), "yes");
  std::vector<QString> kinds;
  for (TElement *child = Root()->FirstElement(); child; child = child->NextElement())
    if (!child->IsPart()) kinds.push_back(child->ClassType().KindName());
  EXPECT_EQ(kinds, (std::vector<QString>{"TestItem", "TestContainer", "Unaccepted", "TestItem"}));
  std::vector<TElement_Unaccepted *> unknown;
  // Only one placeholder is a direct child of the root, yet two are collected, so the second one
  // sits deeper in the tree.
  Root()->CollectSubs(unknown, true);
  ASSERT_EQ(unknown.size(), 2u);
  EXPECT_EQ(unknown[0]->Kept().Name(), "Gadget");
  EXPECT_EQ(unknown[0]->Kept().Lines().size(), 5);
  EXPECT_EQ(unknown[1]->Kept().Name(), "Spreadsheet");
  // The placeholder reports itself, the bracketed word linking to it.
  ASSERT_NE(unknown[0]->Messages(), nullptr);
  EXPECT_EQ(Report(unknown[0]->Messages()),
            (TReport{{mkValueInvalid, "Unsupported element \"Gadget\" in\u00A0this editor"}}));
  // The link target is the placeholder's identifier written as a decimal number.
  EXPECT_EQ(unknown[0]->Messages()->Items(0)->Parts().front().LinkTarget(),
            QString::number(unknown[0]->ID()));

  ASSERT_TRUE(dir.isValid());
  const QString saved = dir.filePath("saved.cvn");
  scheme.SaveToFile(saved);
  EXPECT_EQ(ReadAll(saved), ReadAll(kRoundTrip));
  // A plain save adopts the new path as the scheme's file name.
  EXPECT_EQ(scheme.FileName(), saved);
}

TEST_F(SchemeLoadingTest, UnknownKindReadBackFromASnapshotKeepsItsText) {
  scheme.LoadFromFile(kRoundTrip);
  const QString document = SavedText();
  const auto before = Identities(Root());

  TKnot snapshot;
  // An undo snapshot carries identifiers and unstored parts such as Scratch, which a document
  // leaves out.
  scheme.SaveToKnot(Root(), fmUndo, 0, snapshot);
  EXPECT_FALSE(snapshot.ReadString(u"ID").isEmpty());
  EXPECT_NE(snapshot.FindKnot(u"Scratch"), nullptr);  // unstored parts go into snapshots

  // Restored into another scheme: same identifiers, same document, nothing reported even
  // though the snapshot holds keys that no element reads.
  TElementMessages otherLog;
  TScheme other(&TElement_TestContainer::StaticClass(), QStringLiteral("Corvina"));
  other.SetMessages(&otherLog);
  // The stray key is added after saving. In undo mode the load must not report it, unlike document
  // loads, which report unread attributes.
  snapshot.WriteString("Stray", "1");
  other.LoadFromKnot(other.Root(), fmUndo, snapshot);
  EXPECT_EQ(Report(&otherLog), TReport{});
  EXPECT_EQ(Identities(other.Root()), before);
  for (const auto &[Class, ID] : before) EXPECT_NE(other.FindElementByID(ID), nullptr) << ID;
  TKnot again;
  other.SaveToKnot(other.Root(), fmDocument, kDocumentSaveOptions, again);
  EXPECT_EQ(again.SaveToText(), document);
}

// An unknown kind whose name starts with "?" (which, alone at the top of a text, reads as a
// declaration) is written back as it stood, in a document and through a snapshot.
TEST_F(SchemeLoadingTest, UnknownKindNamedLikeADeclarationSavesBackUnchanged) {
  const QString text = QStringLiteral(
      "<Corvina FormatVersion=\"1.1\">\r\n\t<?odd A=\"1\">\r\n\t\t<Sub/>\r\n\t</?odd>\r\n"
      "</Corvina>\r\n");
  LoadText(text);
  EXPECT_EQ(SavedText(), text);
  TKnot snapshot;
  scheme.SaveToKnot(Root(), fmUndo, 0, snapshot);
  TScheme other(&TElement_TestContainer::StaticClass(), QStringLiteral("Corvina"));
  // Sharing the first log means any report from the second scheme would also show up there.
  other.SetMessages(&log);
  other.LoadFromKnot(other.Root(), fmUndo, snapshot);
  TKnot again;
  other.SaveToKnot(other.Root(), fmDocument, kDocumentSaveOptions, again);
  EXPECT_EQ(again.SaveToText(), text);
}

// A snapshot may hold an element of unknown kind under its own name (written by another
// version of the program): its keys and sub-knots are kept, only its identifier is not.
TEST_F(SchemeLoadingTest, UnknownKindInASnapshotKeepsItsKeys) {
  // The identifiers are put 100 above the shared counter so that they cannot clash with elements
  // already made by other tests.
  const int id = TScheme::LastID() + 100;
  TKnot snapshot;
  snapshot.LoadFromText(QStringLiteral("<Corvina ID=\"%1\"><Foo ID=\"%2\" A=\"1\" B=\"2\">"
                                       "<Wheel/></Foo></Corvina>")
                            .arg(id)
                            .arg(id + 1));
  scheme.LoadFromKnot(Root(), fmUndo, snapshot);
  auto *placeholder = dynamic_cast<TElement_Unaccepted *>(scheme.FindElementByID(id + 1));
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->Kept().Name(), "Foo");
  // Saved as a document, the placeholder loses its ID attribute while keeping A, B and Wheel, and
  // the header gains FormatVersion.
  EXPECT_EQ(SavedText(),
            "<Corvina FormatVersion=\"1.1\">\r\n"
            "\t<Foo A=\"1\" B=\"2\">\r\n\t\t<Wheel/>\r\n\t</Foo>\r\n"
            "</Corvina>\r\n");

  // Saved as a snapshot and restored, it is the same placeholder again.
  TKnot again;
  scheme.SaveToKnot(Root(), fmUndo, 0, again);
  TScheme other(&TElement_TestContainer::StaticClass(), QStringLiteral("Corvina"));
  other.LoadFromKnot(other.Root(), fmUndo, again);
  auto *restored = dynamic_cast<TElement_Unaccepted *>(other.FindElementByID(id + 1));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Kept().Lines(), placeholder->Kept().Lines());
}

TEST_F(SchemeLoadingTest, SnapshotIdentifiersAboveTheCounterRaiseIt) {
  const int base = TScheme::LastID();
  const int highest = base + 5000;
  TKnot snapshot;
  snapshot.LoadFromText(QStringLiteral("<Corvina ID=\"%1\"><TestItem ID=\"%2\" Value=\"x\"/>"
                                       "<Gadget ID=\"%3\"><Gadget/></Gadget></Corvina>")
                            .arg(base + 1000)
                            .arg(highest)
                            .arg(base + 3000));
  scheme.LoadFromKnot(Root(), fmUndo, snapshot);
  EXPECT_EQ(Root()->ID(), base + 1000);
  EXPECT_NE(scheme.FindElementByID(highest), nullptr);
  // Loading identifiers above the counter must raise it. Otherwise the next new element could
  // reuse an identifier that is already in the tree, which the next line checks.
  EXPECT_GE(TScheme::LastID(), highest);
  auto *fresh = TElement::New<TElement_TestItem>(&scheme, Root(), nullptr);
  EXPECT_GT(fresh->ID(), highest);
  // A placeholder restored by identifier keeps the kind it stands for.
  auto *placeholder = dynamic_cast<TElement_Unaccepted *>(scheme.FindElementByID(base + 3000));
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->Kept().Name(), "Gadget");
}

TEST_F(SchemeLoadingTest, UnreadKnotsAndParametersAreReportedWithTheirPaths) {
  // A 220-character attribute name pushes the reported path past the length limit.
  const QString Long(220, u'n');
  LoadText(
      QStringLiteral("<Corvina FormatVersion=\"1.1\" Stray=\"1\">"
                     "<TestItem Value=\"a\" Colour=\"red\"><Extra/></TestItem>"
                     "<TestContainer><Title Value=\"t\" Size=\"2\"/><TestItem><Odd[1]/></TestItem>"
                     "</TestContainer>"
                     "<TestItem %1=\"x\"/>"
                     "</Corvina>")
          .arg(Long));
  // The prefix "Corvina.TestItem." is 17 characters, so 180 more are kept for a path of 197
  // characters, and "..." brings it to 200.
  const QString cut = "Corvina.TestItem." + Long.left(197 - 17) + "...";
  // Unread nodes are listed before unread attributes. The brackets of Odd[1] appear as U+FFFD in
  // the path.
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
                              {mkWarning, "Attribute \"" + cut + "\" was not read"},
                          }));
  // What nobody read is not written back.
  EXPECT_FALSE(SavedText().contains("Colour"));
}

TEST_F(SchemeLoadingTest, CopiesReportUnreadDataAndLoadersWithoutAListReportNothing) {
  TKnot knot;
  knot.LoadFromText(u"<TestItem Value=\"a\" Colour=\"red\"/>");
  auto *item = TElement::New<TElement_TestItem>(&scheme, Root(), nullptr);
  {
    // The braces end the loader's life before the log is read.
    TSchemeLoader loader(&scheme, fmCopy, 0, &knot, &log);
    item->Load(loader, knot);
  }
  EXPECT_EQ(Report(&log), (TReport{{mkWarning, "Attribute \"TestItem.Colour\" was not read"}}));
  // Clearing the read marks lets the second load see Colour as unread again, which proves that the
  // silence comes from passing no list.
  knot.MarkRead(false);
  log.Clear();
  {
    TSchemeLoader loader(&scheme, fmCopy, 0, &knot, nullptr);
    item->Load(loader, knot);
  }
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(item->Value(), "a");
}

// Version is major × 1000 + minor. For example "1.100" gives 1100 and "1.101" gives 1101. An
// unreadable part counts as 0, with the major defaulting to 1, and a major too large clamps to
// INT_MAX.
struct VersionCase {
  const char *Stored;  // nullptr: no "FormatVersion" at all
  int Version;
  bool Warns;
};

TEST_F(SchemeLoadingTest, FormatVersionDecidesTheNewerVersionWarning) {
  // The warning starts above 1100: "1.100" is silent, while "1.101" and every later major warn.
  const VersionCase cases[] = {
      {"1.1", 1001, false},   {"1.100", 1100, false},
      {nullptr, 1000, false}, {"1.101", 1101, true},
      {"2.0", 2000, true},    {"3", 3000, true},
      {"x.5", 1005, false},   {"1.y", 1000, false},
      {"abc", 1000, false},   {"99999999.0", 2147483647, true},
  };
  const QString newer =
      "The format of the data provided is of\u00A0a newer version\u00A0\u2014 perhaps you "
      "should update the program version";
  for (const VersionCase &Case : cases) {
    SCOPED_TRACE(Case.Stored ? Case.Stored : "(none)");
    TKnot knot(QStringLiteral("Corvina"));
    if (Case.Stored) knot.WriteString("FormatVersion", QString::fromLatin1(Case.Stored));
    log.Clear();
    {
      TSchemeLoader loader(&scheme, fmDocument, 0, &knot, &log);
      EXPECT_EQ(loader.FormatVersion(), Case.Version);
      // The warning comes from loading the root, not from building the loader.
      Root()->Load(loader, knot);
    }
    EXPECT_EQ(Report(&log), Case.Warns ? (TReport{{mkWarning, newer}}) : TReport{});
  }
}

TEST_F(SchemeLoadingTest, CorruptTextIsReportedAndWhatCouldBeReadIsKept) {
  ASSERT_TRUE(dir.isValid());
  const QString empty = dir.filePath("empty.cvn");
  WriteFile(empty, "");
  // An empty file is reported as corrupt and adds no elements.
  scheme.LoadFromFile(empty);
  EXPECT_EQ(Report(&log), (TReport{{mkWarning, "Data provided are corrupt"}}));
  EXPECT_EQ(ChildCount(Root()), 0);  // as constructed

  log.Clear();
  LoadText(QStringLiteral(
      "<Corvina FormatVersion=\"1.1\"><TestItem Value=\"kept\"/><TestItem Value=\"cut"));
  ASSERT_FALSE(Report(&log).empty());
  EXPECT_EQ(Report(&log).front().second, "Data provided are corrupt");
  // The first element loaded lies right after the Scratch part. The item read before the text
  // broke off must survive.
  auto *item = dynamic_cast<TElement_TestItem *>(Root()->Scratch()->NextElement());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Value(), "kept");
}

TEST_F(SchemeLoadingTest, LoadingChecksEachElementOnceWhenTheLoaderEnds) {
  LoadText(QStringLiteral(
      "<Corvina><TestItem Value=\"a\"/><TestContainer><TestItem/></TestContainer></Corvina>"));
  std::vector<TElement_TestItem *> items;
  Root()->CollectSubs(items, true);
  ASSERT_EQ(items.size(), 2u);
  // Each element is checked exactly once, however deep it sits, and the scheme leaves its updating
  // state when the load ends.
  for (TElement_TestItem *item : items) EXPECT_EQ(item->QueuedChecks, 1);
  EXPECT_FALSE(scheme.IsUpdating());
}

TEST_F(SchemeLoadingTest, HeaderNamesTheKnotAndComesFirst) {
  TKnot knot(QStringLiteral("Anything"));
  // Whatever name the knot had, a document save renames it and puts FormatVersion first.
  scheme.SaveToKnot(Root(), fmDocument, 0, knot);
  EXPECT_EQ(knot.Name(), "Corvina");
  ASSERT_NE(knot.FirstParam(), nullptr);
  EXPECT_EQ(knot.FirstParam()->Name(), "FormatVersion");
  EXPECT_EQ(knot.FirstParam()->AsString(), "1.1");
  // Elements filed on their own carry no header.
  TKnot single;
  Root()->SaveTo(single, fmDocument, 0);
  EXPECT_EQ(single.FindParam(u"FormatVersion"), nullptr);
}

TEST_F(SchemeLoadingTest, SaveToFileKeepsOrRestoresTheFileName) {
  ASSERT_TRUE(dir.isValid());
  scheme.SetFileName(dir.filePath("original.cvn"));
  int notified = 0;
  scheme.AddNotifyHandler(
      [](void *Counter, TItfObject *, int Kind, intptr_t, intptr_t) {
        if (Kind == TScheme::snFileNameChanged) ++*static_cast<int *>(Counter);
      },
      &notified);

  // With the flag set, the save writes a copy and the scheme keeps its own file name.
  scheme.SaveToFile(dir.filePath("copy.cvn"), true);
  EXPECT_EQ(scheme.FileName(), dir.filePath("original.cvn"));
  EXPECT_TRUE(QFile::exists(dir.filePath("copy.cvn")));

  // The folder does not exist, so creating the file fails.
  const QString failing = dir.filePath("missing/doc.cvn");
  try {
    scheme.SaveToFile(failing);
    ADD_FAILURE() << "the save did not fail";
  } catch (const EError &error) {
    EXPECT_EQ(error.Message(),
              QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(failing));
  }
  EXPECT_EQ(scheme.FileName(), dir.filePath("original.cvn"));
  // After the exception, the busy cursor depth must be back at zero.
  EXPECT_EQ(BusyDepth(), 0);

  scheme.SaveToFile(dir.filePath("renamed.cvn"));
  EXPECT_EQ(scheme.FileName(), dir.filePath("renamed.cvn"));
  // The copy sets the name and sets it back (2), the failed save does the same (2), and the rename
  // sets it once (1), giving 5.
  EXPECT_EQ(notified, 5);  // each save sets the name; copies and failures set it back
}

TEST_F(SchemeLoadingTest, FailedSaveLeavesTheOldDocument) {
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath("doc.cvn");
  QFile::copy(kRoundTrip, name);
  // A private mode set here must survive the save through the replacement file.
  ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0600), 0);
  scheme.LoadFromFile(name);
  TElement::New<TElement_TestItem>(&scheme, Root(), nullptr)->SetValue("added");
  // The fault makes the Sync step fail with EIO, so the save fails after the new data has been
  // written.
  SetSafeReplaceFault(
      [](TSafeReplaceStep Step, int) { return Step == TSafeReplaceStep::Sync ? EIO : 0; });
  EXPECT_THROW(scheme.SaveToFile(name), EError);
  // The fault is cleared before anything else, or the later save would fail too.
  SetSafeReplaceFault({});
  EXPECT_EQ(ReadAll(name), ReadAll(kRoundTrip));
  scheme.SaveToFile(name);
  EXPECT_TRUE(ReadAll(name).contains("<TestItem Value=\"added\"/>"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // a private document stays private
  // No temporary file named Rplc* may be left behind by either the failed save or the good one.
  EXPECT_EQ(QDir(dir.path()).entryList({"Rplc*"}), QStringList());
}

TEST_F(SchemeLoadingTest, MissingFileRaisesAfterCleanUp) {
  ASSERT_TRUE(dir.isValid());
  const QString missing = dir.filePath("nowhere.cvn");
  try {
    scheme.LoadFromFile(missing);
    ADD_FAILURE() << "the load did not fail";
  } catch (const EError &error) {
    // The message names the full path that was asked for.
    EXPECT_EQ(error.Message(), "File not found: " + missing);
  }
  // The busy cursor depth and the updating state are both cleared even though the load threw.
  EXPECT_EQ(BusyDepth(), 0);
  EXPECT_FALSE(scheme.IsUpdating());
}

}  // namespace
}  // namespace corvina::test
