// SPDX-License-Identifier: MIT
// Elements of unknown kind on a sheet, saved back unchanged; a specimen of element trees.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "test_files.h"
#include "editor/sheet/messages_sign_element.h"
#include "editor/sheet/unaccepted_element.h"
#include "foundation/knot.h"
#include "model/scheme_loader.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

// The fixture document holds two elements whose kinds the loader does not know.
const QString kDocument = QStringLiteral(CORVINA_FIXTURES "/visual_unaccepted.cvn");

class Unaccepted : public SheetFixture {
 protected:
  // Log is declared before the document and destroyed after it, so the messages pointer given to
  // the document stays valid for the document's whole life.
  Unaccepted() : document(&TElement_TestPanel::StaticClass(), QStringLiteral("Corvina")) {
    document.SetMessages(&log);
    root = static_cast<TElement_TestPanel *>(document.Root());
    root->UseTheme = true;
    Show(root);
  }
  // Returns the placeholders in the order CollectSubs yields them; the tests rely on Gadget coming
  // first and Sprocket second.
  std::vector<TUnacceptedElement *> Placeholders() {
    std::vector<TUnacceptedElement *> list;
    root->CollectSubs(list, true);
    return list;
  }

  TElementMessages log;
  TScheme document;
  TElement_TestPanel *root;
};

TEST_F(Unaccepted, ShownInTheFixedFontAndSavedBackByteForByte) {
  document.LoadFromFile(kDocument);
  const std::vector<TUnacceptedElement *> unknown = Placeholders();
  ASSERT_EQ(unknown.size(), 2u);
  TUnacceptedElement *gadget = unknown[0];
  EXPECT_EQ(gadget->Kept().Name(), "Gadget");
  EXPECT_EQ(gadget->VisualParent(), root);
  EXPECT_TRUE(gadget->KindFlags() & ekUnaccepted);

  // Four lines: the box is four fixed-font lines high and as wide as the widest shown line.
  TSheetCanvas &canvas = sheet.Canvas();
  const QMargins pad = canvas.ThemePadding(steUnaccepted);
  ASSERT_EQ(gadget->Kept().Lines().size(), 4);
  int widest = 0;
  for (const QString &line : gadget->Kept().Lines())
    widest = std::max(widest, canvas.FixedTextWidth(TUnacceptedElement::DisplayForm(line)));
  // The height is four lines of FixedHeight plus the vertical theme padding of an unaccepted
  // element.
  EXPECT_EQ(gadget->Height(), 4 * canvas.FixedHeight() + pad.top() + pad.bottom());
  EXPECT_EQ(gadget->Width(), widest + pad.left() + pad.right());

  // Its check message shows as its sign.
  ASSERT_NE(gadget->Messages(), nullptr);
  // The placeholder's first check message marks the value as invalid, and that message is what
  // raises the sign.
  EXPECT_EQ(gadget->Messages()->Items(0)->Kind(), mkValueInvalid);
  ASSERT_NE(gadget->MessagesSign(), nullptr);

  // The element without content gets a box of two thirds of a line.
  TUnacceptedElement *sprocket = unknown[1];
  EXPECT_EQ(sprocket->Kept().Lines().size(), 1);
  EXPECT_GT(sprocket->Width(), 0);

  // The document ends at the bottom of sprocket plus the container's bottom padding, so sprocket
  // is the lowest child.
  EXPECT_EQ(sheet.DocumentHeight(),
            sprocket->Top() + sprocket->Height() + canvas.ThemePadding(steContainer).bottom())
      << "the root panel follows its moved children";
  SavePng(PaintAll(), QStringLiteral("visual_unaccepted.png"));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString saved = dir.filePath(QStringLiteral("saved.cvn"));
  document.SaveToFile(saved);
  // The saved file must match the fixture byte for byte, so a placeholder writes back exactly the
  // text it kept.
  EXPECT_EQ(ReadAll(saved), ReadAll(kDocument));
}

// An undo snapshot writes the placeholder under its own kind name with the kept knot inside;
// restoring it keeps that knot, not the wrapper, so each round gives the same snapshot.
TEST_F(Unaccepted, UndoSnapshotsRestoreTheKeptKnotUnchanged) {
  document.LoadFromFile(kDocument);
  TKnot first;
  document.SaveToKnot(root, fmUndo, 0, first);
  for (int round = 0; round < 2; ++round) {
    TScheme restored(&TElement_TestPanel::StaticClass(), QStringLiteral("Corvina"));
    restored.SetMessages(&log);
    restored.LoadFromKnot(restored.Root(), fmUndo, first);
    std::vector<TUnacceptedElement *> unknown;
    restored.Root()->CollectSubs(unknown, true);
    ASSERT_EQ(unknown.size(), 2u);
    EXPECT_EQ(unknown[0]->Kept().Name(), "Gadget");
    // The restored lines are compared with those of the fixture's own placeholder.
    EXPECT_EQ(unknown[0]->Kept().Lines(), Placeholders().at(0)->Kept().Lines());
    TKnot again;
    restored.SaveToKnot(restored.Root(), fmUndo, 0, again);
    EXPECT_EQ(again.SaveToText(), first.SaveToText()) << "round " << round;
    // The next round restores from this round's output, so the snapshot has to stay the same over
    // repeated rounds and not only once.
    first.Assign(again);
  }
}

// The placeholder's size is worked out again from the fixed font: larger at fssGreat, and exactly
// the first size again at fssNormal.
TEST_F(Unaccepted, FollowsTheFontSize) {
  document.LoadFromFile(kDocument);
  TUnacceptedElement *gadget = Placeholders().at(0);
  const QSize normal = gadget->BoundsRect().size();
  // Repaints are cleared so that back() comes from the font change; a null rect stands for the
  // whole sheet.
  repaints.clear();
  settings.FontSize().SetValue(fssGreat);
  EXPECT_GT(gadget->Width(), normal.width());
  EXPECT_GT(gadget->Height(), normal.height());
  const QMargins pad = sheet.Canvas().ThemePadding(steUnaccepted);
  EXPECT_EQ(gadget->Height(), 4 * sheet.Canvas().FixedHeight() + pad.top() + pad.bottom());
  ASSERT_FALSE(repaints.empty());
  EXPECT_TRUE(repaints.back().isNull()) << "a new font size repaints everything";
  settings.FontSize().SetValue(fssNormal);
  EXPECT_EQ(gadget->BoundsRect().size(), normal);
}

// Display lines are capped at 100 characters: 13 tabs become 104 spaces, which are cut to 97 plus
// three dots.
TEST(UnacceptedDisplay, LongLinesEndInDotsAndTabsBecomeSpaces) {
  const QString long120 = QString(120, QLatin1Char('x'));
  // 120 characters is over the cap, so 97 are kept and "..." is added, 100 in all; exactly 100
  // characters pass unchanged.
  EXPECT_EQ(TUnacceptedElement::DisplayForm(long120), QString(97, QLatin1Char('x')) + "...");
  EXPECT_EQ(TUnacceptedElement::DisplayForm(QString(100, QLatin1Char('y'))),
            QString(100, QLatin1Char('y')));
  // A tab becomes eight spaces.
  EXPECT_EQ(TUnacceptedElement::DisplayForm(QStringLiteral("\ta")), QString(8, ' ') + "a");
  // Tabs count after they became spaces.
  EXPECT_EQ(TUnacceptedElement::DisplayForm(QString(13, '\t')).size(), 100);
}

// The element Odd keeps the one line <Odd/>, and the line breaks after it add no height, so the
// box is one fixed line high and as wide as that text.
TEST_F(Unaccepted, TrailingEmptyLinesAddNoHeight) {
  TKnot knot;
  knot.LoadFromText(
      QStringLiteral("<Corvina FormatVersion=\"1.1\">\r\n\t<Odd/>\r\n</Corvina>\r\n"));
  root->LoadFrom(knot, fmDocument, 0);
  const std::vector<TUnacceptedElement *> unknown = Placeholders();
  ASSERT_EQ(unknown.size(), 1u);
  const QMargins pad = sheet.Canvas().ThemePadding(steUnaccepted);
  EXPECT_EQ(unknown[0]->Height(), sheet.Canvas().FixedHeight() + pad.top() + pad.bottom());
  EXPECT_EQ(unknown[0]->Width(),
            sheet.Canvas().FixedTextWidth(QStringLiteral("<Odd/>")) + pad.left() + pad.right());
}

}  // namespace
}  // namespace corvina
