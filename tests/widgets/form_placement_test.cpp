// SPDX-License-Identifier: MIT
// Window placement: what each kind of window reads and writes, and the desktop bounds.
#include "widgets/form_placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <functional>

#include "foundation/knot.h"

namespace corvina {
namespace {

// The kinds of window that keep different values.
struct WindowKind {
  // Shown after each failed expectation, since all kinds run in one loop inside one test.
  const char *Name;
  // Runs after the test has resized the widget to 300x200, so the fixed-size kind is fixed at the
  // same size the others start with.
  std::function<void(QWidget &)> Make;
  // Whether "Maximized" is expected to be written and read; of these kinds only the plain
  // resizable window and the dialog with a maximise button have it.
  bool Maximizable;
  // Whether "Width" and "Height" are expected to be written and read; only the fixed-size window
  // is expected to do without them, while every kind keeps "Left" and "Top".
  bool KeepsSize;
};

const WindowKind kKinds[] = {
    {"resizable window", [](QWidget &) {}, true, true},
    {"fixed-size window", [](QWidget &w) { w.setFixedSize(300, 200); }, false, false},
    {"frameless window", [](QWidget &w) { w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint); },
     false, true},
    {"resizable tool window", [](QWidget &w) { w.setWindowFlags(Qt::Tool); }, false, true},
    {"dialog", [](QWidget &w) { w.setWindowFlags(Qt::Dialog); }, false, true},
    {"dialog with maximise button",
     [](QWidget &w) {
       w.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowMaximizeButtonHint);
     },
     true, true},
};

// The bounding rectangle of all screens. With two screens of different heights side by side, it
// also takes in the corner that neither screen covers.
QRect Desktop() {
  QRect desktop;
  for (const QScreen *screen : QGuiApplication::screens()) desktop |= screen->geometry();
  return desktop;
}

// Keeps the knot's own order, so comparing with a list also checks the order in which the values
// were written.
QStringList ParamNames(const TKnot &Knot) {
  QStringList names;
  for (TKnotParam *p = Knot.FirstParam(); p; p = p->NextParam()) names += p->Name();
  return names;
}

TEST(FormPlacement, EachKindWritesWhatItKeeps) {
  for (const WindowKind &kind : kKinds) {
    QWidget form;
    form.resize(300, 200);
    kind.Make(form);
    form.move(10, 20);
    TKnot knot;
    WriteFormPlacement(knot, form);
    QStringList expected;
    // Expected order: "Maximized" first when kept, then "Left" and "Top", then "Width" and
    // "Height" when kept.
    if (kind.Maximizable) expected << "Maximized";
    expected << "Left"
             << "Top";
    if (kind.KeepsSize)
      expected << "Width"
               << "Height";
    EXPECT_EQ(ParamNames(knot), expected) << kind.Name;
    // The default -1 tells a missing value apart from a stored 0.
    EXPECT_EQ(knot.ReadInteger(u"Left", -1), 10) << kind.Name;
    EXPECT_EQ(knot.ReadInteger(u"Top", -1), 20) << kind.Name;
  }
}

TEST(FormPlacement, EachKindReadsWhatItKeeps) {
  for (const WindowKind &kind : kKinds) {
    QWidget form;
    form.resize(300, 200);
    kind.Make(form);
    TKnot knot;
    // All five values are stored whatever the kind, so that the ones a kind ignores are left
    // unread and can be checked below.
    knot.WriteBoolean("Maximized", false);
    knot.WriteInteger("Left", 30);
    knot.WriteInteger("Top", 40);
    knot.WriteInteger("Width", 250);
    knot.WriteInteger("Height", 150);
    ReadFormPlacement(knot, form);
    EXPECT_EQ(form.pos(), QPoint(30, 40)) << kind.Name;
    EXPECT_EQ(form.size(), kind.KeepsSize ? QSize(250, 150) : QSize(300, 200)) << kind.Name;
    EXPECT_FALSE(form.isMaximized()) << kind.Name;
    // What a kind does not keep is not read, and a loader reports it.
    std::vector<TKnot *> knots;
    std::vector<TKnotParam *> params;
    // Only the unread parameters are compared; the unread knots are collected but not used.
    knot.CollectUnread(knots, params);
    QStringList unread;
    for (TKnotParam *p : params) unread += p->Name();
    QStringList expected;
    if (!kind.Maximizable) expected << "Maximized";
    if (!kind.KeepsSize)
      expected << "Width"
               << "Height";
    EXPECT_EQ(unread, expected) << kind.Name;
  }
}

// A stored true maximises the window and skips the position, so "Left" stays unread and the window
// stays at 5,6.
TEST(FormPlacement, MaximizedReadsNothingElse) {
  QWidget form;
  form.resize(300, 200);
  form.move(5, 6);
  TKnot knot;
  knot.WriteBoolean("Maximized", true);
  knot.WriteInteger("Left", 30);
  ReadFormPlacement(knot, form);
  EXPECT_TRUE(form.isMaximized());
  EXPECT_EQ(form.pos(), QPoint(5, 6));
  EXPECT_FALSE(knot.FindParam(u"Left")->IsRead());

  TKnot written;
  WriteFormPlacement(written, form);
  // A maximised window writes only its state, not its maximised geometry.
  EXPECT_EQ(ParamNames(written), QStringList{"Maximized"});
  EXPECT_TRUE(written.ReadBoolean(u"Maximized", false));
}

// A 300x200 window's position is accepted only when the window fits in the desktop, and each
// coordinate is judged on its own. With a desktop from 0 to 1279 wide, Left 980 fits exactly
// (980+300=1280), while 981 keeps the current x of 7 but still takes Top.
TEST(FormPlacement, PositionsBeyondTheDesktopKeepTheCurrentOne) {
  QRect desktop = Desktop();
  ASSERT_FALSE(desktop.isEmpty());
  struct Case {
    int Left, Top;
    QPoint Expected;
  };
  const int w = 300, h = 200;
  const Case cases[] = {
      {desktop.left(), desktop.top(), desktop.topLeft()},
      {desktop.right() + 1 - w, desktop.bottom() + 1 - h,
       QPoint(desktop.right() + 1 - w, desktop.bottom() + 1 - h)},
      {desktop.right() + 2 - w, desktop.top(), QPoint(7, desktop.top())},
      {desktop.left() - 1, desktop.bottom() + 2 - h, QPoint(7, 8)},
  };
  for (const Case &c : cases) {
    QWidget form;
    form.resize(w, h);
    form.move(7, 8);
    TKnot knot;
    knot.WriteInteger("Left", c.Left);
    knot.WriteInteger("Top", c.Top);
    ReadFormPlacement(knot, form);
    EXPECT_EQ(form.pos(), c.Expected) << c.Left << "," << c.Top;
  }
}

// With the stored position at the desktop's top-left, an oversized dimension is cut to the
// desktop's size. A zero or negative value keeps the 120x90 the window already had. In every case
// the position is applied.
TEST(FormPlacement, StoredSizesAreCutToTheDesktop) {
  QRect desktop = Desktop();
  ASSERT_FALSE(desktop.isEmpty());
  struct Case {
    int Width, Height;
    QSize Expected;
  };
  const Case cases[] = {
      {300, 200, QSize(300, 200)},
      {desktop.width(), desktop.height(), desktop.size()},
      // Stored on a larger screen: cut to this desktop, and the position then fits.
      {desktop.width() + 1, 200, QSize(desktop.width(), 200)},
      {300, desktop.height() * 3, QSize(300, desktop.height())},
      // Nonsense keeps the current size.
      {0, -5, QSize(120, 90)},
  };
  for (const Case &c : cases) {
    QWidget form;
    form.resize(120, 90);
    form.move(7, 8);
    TKnot knot;
    knot.WriteInteger("Left", desktop.left());
    knot.WriteInteger("Top", desktop.top());
    knot.WriteInteger("Width", c.Width);
    knot.WriteInteger("Height", c.Height);
    ReadFormPlacement(knot, form);
    EXPECT_EQ(form.size(), c.Expected) << c.Width << "x" << c.Height;
    EXPECT_EQ(form.pos(), desktop.topLeft()) << c.Width << "x" << c.Height;
  }
}

// Without "Left" and "Top", even the stored width is ignored on a platform that places windows.
TEST(FormPlacement, NoStoredPositionChangesNothing) {
  QWidget form;
  form.resize(300, 200);
  form.move(7, 8);
  TKnot knot;
  knot.WriteInteger("Width", 100);
  ReadFormPlacement(knot, form);
  EXPECT_EQ(form.geometry(), QRect(7, 8, 300, 200));
}

// The cases show that names beginning with "wayland", in any letter case, answer false, and an
// empty name answers true.
TEST(FormPlacement, OnlyWaylandKeepsTheProgramFromPlacingItsWindows) {
  const struct {
    const char *Platform;
    bool Places;
  } cases[] = {{"xcb", true},          {"offscreen", true},     {"wayland", false},
               {"wayland-egl", false}, {"Wayland-Brcm", false}, {"", true}};
  for (const auto &c : cases)
    EXPECT_EQ(ClientPlacesWindows(QString::fromLatin1(c.Platform)), c.Places) << c.Platform;
}

TEST(FormPlacement, WithoutPlacingOnlySizeAndMaximisedStateAreRestored) {
  TKnot knot;
  knot.WriteBoolean("Maximized", false);
  knot.WriteInteger("Left", 30);
  knot.WriteInteger("Top", 40);
  knot.WriteInteger("Width", 250);
  knot.WriteInteger("Height", 150);
  QWidget form;
  form.resize(300, 200);
  form.move(7, 8);
  // The third argument false stands for a platform that does not place windows: the size is
  // applied but the position is not.
  ReadFormPlacement(knot, form, false);
  EXPECT_EQ(form.geometry(), QRect(7, 8, 250, 150));
  EXPECT_FALSE(knot.FindParam(u"Left")->IsRead());
  // A size alone is enough; a placing platform needs the position to read anything.
  TKnot sizeOnly;
  sizeOnly.WriteInteger("Width", 260);
  sizeOnly.WriteInteger("Height", 160);
  ReadFormPlacement(sizeOnly, form, false);
  EXPECT_EQ(form.size(), QSize(260, 160));
  // The maximised state is restored as everywhere.
  TKnot maximized;
  maximized.WriteBoolean("Maximized", true);
  QWidget big;
  big.resize(300, 200);
  ReadFormPlacement(maximized, big, false);
  EXPECT_TRUE(big.isMaximized());
}

TEST(FormPlacement, WithoutPlacingAStoredPositionIsKept) {
  // Written by a session that could place the window, then by one that cannot.
  QWidget form;
  form.resize(300, 200);
  form.move(30, 40);
  TKnot knot;
  // As a session file's knots: writing a value replaces the stored one.
  knot.SetInheritedOptions(koUniqueParams);
  WriteFormPlacement(knot, form, true);
  form.move(0, 0);
  form.resize(320, 210);
  // A session that cannot place writes only the size and the maximised state, so 30,40 from the
  // first write survives next to the new 320x210.
  WriteFormPlacement(knot, form, false);
  EXPECT_EQ(knot.ReadInteger(u"Left", -1), 30);
  EXPECT_EQ(knot.ReadInteger(u"Top", -1), 40);
  EXPECT_EQ(knot.ReadInteger(u"Width", -1), 320);
  EXPECT_EQ(knot.ReadInteger(u"Height", -1), 210);
  // Back where it can place, the window goes where it was placed last.
  QWidget next;
  next.resize(100, 100);
  ReadFormPlacement(knot, next, true);
  // The restored geometry combines the last placed position with the last written size.
  EXPECT_EQ(next.geometry(), QRect(30, 40, 320, 210));
}

}  // namespace
}  // namespace corvina
