// SPDX-License-Identifier: MIT
// Window placement kept in the session file: restored on the first show, saved on closing.
#include "shell/form_place.h"

#include <gtest/gtest.h>

#include <QCloseEvent>

#include "foundation/knot.h"

namespace corvina {
namespace {

// Notes whether the placement had been written when its own close handling ran.
class TForm : public QWidget {
 public:
  TFormPlace *Place = nullptr;
  int Closes = 0;
  bool PlacementWrittenFirst = false;

 protected:
  void closeEvent(QCloseEvent *e) override {
    ++Closes;
    TKnot *knot = Place->PlacementKnot();
    PlacementWrittenFirst = knot && knot->FirstParam();
    e->accept();
  }
};

class FormPlaceTest : public testing::Test {
 protected:
  FormPlaceTest() {
    form.setObjectName("AppMainForm");
    form.Place = place;
    place->SetSessionFile(&session);
  }
  TSessionFile session;
  TForm form;
  TFormPlace *place = new TFormPlace(&form);  // belongs to the form
};

TEST_F(FormPlaceTest, PlacementKnotIsNamedAfterTheForm) {
  TKnot *knot = place->PlacementKnot();  // made on first use
  ASSERT_NE(knot, nullptr);
  EXPECT_EQ(knot, session.Root().FindKnot(u"AppMainForm"));
  place->SetKnotPath("Windows.Main");
  knot = place->PlacementKnot();
  EXPECT_EQ(knot, session.Root().KnotByPath(u"Windows.Main.AppMainForm", false));
  form.setObjectName("");  // the class name stands in
  EXPECT_EQ(place->PlacementKnot()->Name(), "QWidget");
  place->SetSessionFile(nullptr);
  EXPECT_EQ(place->PlacementKnot(), nullptr);
}

TEST_F(FormPlaceTest, SavedBeforeTheFormsOwnCloseHandling) {
  form.resize(320, 240);
  form.show();
  form.close();
  EXPECT_EQ(form.Closes, 1);
  EXPECT_TRUE(form.PlacementWrittenFirst);
  EXPECT_FALSE(session.Root().FindKnot(u"AppMainForm")->IsEmpty());
}

TEST_F(FormPlaceTest, RestoredOnTheFirstShow) {
  form.resize(320, 240);
  form.show();
  form.close();
  TSessionFile later;
  later.Root().Knot("AppMainForm")->Assign(*place->PlacementKnot());
  TForm again;
  again.setObjectName("AppMainForm");
  again.Place = new TFormPlace(&again);
  again.Place->SetSessionFile(&later);
  again.resize(100, 100);
  again.show();
  EXPECT_EQ(again.size(), QSize(320, 240));
  again.resize(150, 150);
  again.hide();
  again.show();  // later shows leave the window as it is
  EXPECT_EQ(again.size(), QSize(150, 150));
}

TEST(FormPlaceScreens, SetupNamesDoNotDependOnTheScreensOrder) {
  const QRect left(0, 0, 1920, 1080), right(1920, -200, 1280, 1024);
  EXPECT_EQ(TFormPlace::ScreenSetupName({left, right}), "1920x1080+0+0,1280x1024+1920-200");
  EXPECT_EQ(TFormPlace::ScreenSetupName({right, left}), TFormPlace::ScreenSetupName({left, right}));
  EXPECT_NE(TFormPlace::ScreenSetupName({left}), TFormPlace::ScreenSetupName({left, right}));
}

// A window closed on the laptop alone and then at the desk comes back where it was on each;
// on a setup it has never seen it takes the last placement anywhere.
TEST_F(FormPlaceTest, RememberedPerScreenSetup) {
  QString setup = "laptop";
  place->ScreenSetup = [&] { return setup; };
  form.show();
  form.resize(300, 200);
  form.close();
  setup = "desk";
  form.show();
  form.resize(500, 400);
  form.close();

  struct TCase {
    const char *Setup;
    QSize Expected;
  } cases[] = {{"laptop", {300, 200}}, {"desk", {500, 400}}, {"beamer", {500, 400}}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Setup);
    TForm again;
    again.setObjectName("AppMainForm");
    again.Place = new TFormPlace(&again);
    again.Place->SetSessionFile(&session);
    again.Place->ScreenSetup = [&] { return QString::fromLatin1(c.Setup); };
    again.resize(100, 100);
    again.show();
    EXPECT_EQ(again.size(), c.Expected);
    again.hide();
  }
}

TEST_F(FormPlaceTest, KeepsTheLatestScreenSetupsOnly) {
  int n = 0;
  place->ScreenSetup = [&] { return QString::number(n); };
  for (n = 0; n < 12; ++n) {
    form.show();
    form.resize(100 + n, 100);
    form.close();
  }
  TKnot *knot = place->PlacementKnot();
  int count = 0;
  for (TKnot *k = knot->FindKnot(u"Screen"); k; k = knot->FindNextKnot(k, u"Screen")) ++count;
  EXPECT_EQ(count, 8);
  n = 11;
  EXPECT_NE(place->ScreenKnot(*knot, false), nullptr);
  n = 3;  // the oldest went first
  EXPECT_EQ(place->ScreenKnot(*knot, false), nullptr);
}

TEST_F(FormPlaceTest, NothingWithoutASessionFile) {
  place->SetSessionFile(nullptr);
  form.resize(200, 100);
  form.show();
  form.close();
  EXPECT_EQ(form.Closes, 1);
  EXPECT_TRUE(session.Root().IsEmpty());
}

}  // namespace
}  // namespace corvina
