// SPDX-License-Identifier: MIT
// The owner of the program's message boxes: the active window, else the visible main window.
#include "shell/app_errors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

namespace corvina {
namespace {

TEST(DialogOwner, TheVisibleMainWindowBeforeAnyWindowIsActive) {
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  QMainWindow main;
  EXPECT_EQ(DialogOwner(), nullptr) << "a hidden window owns no box";
  // Shown but not yet activated, as at start-up: a box asked now still belongs to it.
  main.show();
  EXPECT_EQ(DialogOwner(), &main);
  main.hide();
  EXPECT_EQ(DialogOwner(), QApplication::activeWindow());
}

}  // namespace
}  // namespace corvina
