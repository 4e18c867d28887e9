// SPDX-License-Identifier: MIT
// Tests of the hooks registry: seams join it when defined and report until installed.
#include "foundation/hooks.h"

#include <gtest/gtest.h>

namespace corvina::test {
namespace {

struct TProbeHooks {
  int (*Answer)(int Question) = nullptr;
};
THookSeam<TProbeHooks> g_probe("Probe");

TEST(Hooks, SeamIsMissingUntilInstalledAndAgainWhenTakenOut) {
  EXPECT_TRUE(MissingHooks().contains(QStringLiteral("Probe")));
  EXPECT_EQ(g_probe->Answer, nullptr);

  g_probe.Install({[](int q) { return q * 2; }});
  EXPECT_FALSE(MissingHooks().contains(QStringLiteral("Probe")));
  ASSERT_NE(g_probe->Answer, nullptr);
  EXPECT_EQ(g_probe->Answer(21), 42);

  g_probe.Uninstall();
  EXPECT_TRUE(MissingHooks().contains(QStringLiteral("Probe")));
  EXPECT_EQ(g_probe.Hooks().Answer, nullptr);
}

}  // namespace
}  // namespace corvina::test
