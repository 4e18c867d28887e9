// SPDX-License-Identifier: MIT
// Menu-item hints: after the pause, at once while one shows, hidden without a hint, and where.
#include "shell/menu_hints.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace corvina {
namespace {

// Three passes let events posted while one pass runs, such as a timer's timeout and then the hint
// window being shown, be delivered in a later pass.
void ProcessEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class MenuHints : public testing::Test {
 protected:
  // Four kinds of item are built: one with a short hint, one without a hint, a separator, and one
  // with a hint long enough to wrap.
  MenuHints() {
    alpha = menu.addAction(QStringLiteral("Alpha"));
    alpha->setStatusTip(QStringLiteral("The first letter"));
    plain = menu.addAction(QStringLiteral("Plain"));
    separator = menu.addSeparator();
    gamma = menu.addAction(QStringLiteral("Gamma"));
    gamma->setStatusTip(
        QStringLiteral("The third letter, with a hint long enough to need more "
                       "than one line on any screen the program runs on, since "
                       "a hint is never wider than a quarter of the screen"));
    // The hints watch this menu, which is why the closing case in the second test can hide the
    // hint by emitting aboutToHide.
    hints.Watch(&menu);
  }
  // Lets the pause pass.
  void Pause() {
    // An interval of 0 lets the pending pause end at the next event pass instead of after its real
    // length; the loop stops once the timer is no longer active, after at most 20 rounds, and one
    // more round lets the window appear.
    hints.Timer().setInterval(0);
    for (int i = 0; i < 20 && hints.Timer().isActive(); ++i) ProcessEvents();
    ProcessEvents();
  }

  QMenu menu;
  TMenuHints hints;
  QAction *alpha, *plain, *separator, *gamma;
  // A fixed pointer position; the first test expects the hint exactly CursorHeight() pixels below
  // it.
  const QPoint cursor{100, 120};
};

TEST_F(MenuHints, TheFirstHintWaitsForThePauseAndTheNextComesAtOnce) {
  // The pause is not zero by default, so the first highlight only starts the timer and shows
  // nothing yet.
  EXPECT_GT(hints.Timer().interval(), 0);
  hints.Highlighted(alpha, cursor);
  EXPECT_TRUE(hints.Timer().isActive());
  EXPECT_FALSE(hints.Visible());
  Pause();
  ASSERT_TRUE(hints.Visible());
  EXPECT_EQ(hints.Window()->text(), QStringLiteral("The first letter"));
  // Below the pointer, clear of it; a short hint is one line.
  EXPECT_EQ(hints.Window()->pos(), cursor + QPoint(0, TMenuHints::CursorHeight()));
  EXPECT_LT(hints.Window()->height(), 2 * hints.Window()->fontMetrics().height());
  // While one shows, the next needs no pause.
  hints.Timer().setInterval(60000);
  hints.Highlighted(gamma, cursor + QPoint(0, 20));
  EXPECT_TRUE(hints.Visible());
  EXPECT_FALSE(hints.Timer().isActive());
  EXPECT_TRUE(hints.Window()->text().startsWith(QStringLiteral("The third letter")));
  // At most a quarter of the screen wide: the long hint wraps.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // For example, on a screen 1920 pixels wide the hint may be at most 480 wide, so the long text
  // wraps to more than two lines.
  EXPECT_LE(hints.Window()->width(), screen.width() / 4);
  EXPECT_GT(hints.Window()->height(), 2 * hints.Window()->fontMetrics().height());
  // The grab is saved only for viewing, and the directory is created first so that the save has
  // somewhere to write.
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  hints.Window()->grab().save(QDir(CORVINA_TEST_OUTPUT).filePath("menu_item_hint.png"));
}

TEST_F(MenuHints, ItemsWithoutAHintAndClosingTheMenuHideIt) {
  // Each case names one way to hide a hint; every loop pass first makes the alpha hint visible, so
  // each case starts from a shown hint.
  const struct {
    const char *Name;
    std::function<void()> Do;
  } cases[] = {
      {"item without a hint", [&] { hints.Highlighted(plain, cursor); }},
      {"separator", [&] { hints.Highlighted(separator, cursor); }},
      {"no item", [&] { hints.Highlighted(nullptr, cursor); }},
      {"menu closing", [&] { emit menu.aboutToHide(); }},
  };
  for (const auto &c : cases) {
    hints.Highlighted(alpha, cursor);
    Pause();
    ASSERT_TRUE(hints.Visible()) << c.Name;
    c.Do();
    EXPECT_FALSE(hints.Visible()) << c.Name;
    EXPECT_FALSE(hints.Timer().isActive()) << c.Name;
  }
  // An item left before the pause is over shows nothing.
  hints.Highlighted(alpha, cursor);
  hints.Highlighted(plain, cursor);
  Pause();
  EXPECT_FALSE(hints.Visible());
}

TEST_F(MenuHints, AHintNearTheScreensEdgeStaysOnIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Two pixels from the bottom-right corner, a hint placed below the pointer would run off the
  // screen, so the whole window geometry must still lie inside the available area.
  hints.Highlighted(gamma, screen.bottomRight() - QPoint(2, 2));
  Pause();
  ASSERT_TRUE(hints.Visible());
  EXPECT_TRUE(screen.contains(hints.Window()->geometry()))
      << hints.Window()->geometry().x() << "," << hints.Window()->geometry().y();
}

}  // namespace
}  // namespace corvina
