// SPDX-License-Identifier: MIT
// The scheme's identifier index against a plain list: shared identifiers, removals, growth.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "model/scheme.h"
#include "model/test_elements.h"

namespace corvina::test {
namespace {

// Elements get identifiers from a small range (so many share one, as after undo restores,
// and removals pull probed keys back), are removed at random and searched for; the index
// must answer as a walk over the elements in registration order would.
TEST(ElementIndex, AnswersAsTheFirstRegisteredElementWithTheIdentifier) {
  TScheme scheme(&TElement_TestContainer::StaticClass(), QStringLiteral("Test"));
  std::mt19937 random(7);
  std::vector<TElement *> alive;  // in registration order
  auto reference = [&](int id) -> TElement * {
    for (TElement *e : alive)
      if (e->ID() == id) return e;
    return nullptr;
  };
  const int base = TScheme::LastID() + 1;  // above the root and its parts
  for (int round = 0; round < 3000; ++round) {
    const int action = int(random() % 10);
    if (action < 5 || alive.empty()) {
      alive.push_back(TElement::New<TElement_TestItem>(&scheme, scheme.Root(), nullptr));
    } else if (action < 8) {
      TElement *e = alive[random() % alive.size()];
      const int range = int(random() % 3);
      // Near identifiers, far ones that hash anywhere, and the edge values.
      const int id = range == 0   ? base + int(random() % 64)
                     : range == 1 ? int(random())
                                  : std::vector<int>{0, -1, INT32_MIN, INT32_MAX}[random() % 4];
      e->SetID(id);
    } else {
      const size_t at = random() % alive.size();
      delete alive[at];
      alive.erase(alive.begin() + std::ptrdiff_t(at));
    }
    if (round % 50 == 0) {
      EXPECT_EQ(scheme.ElementCount(), int(alive.size()) + 4);  // the root and its parts
      for (TElement *e : alive) {
        if (e->ID() == 0) continue;
        ASSERT_EQ(scheme.FindElementByID(e->ID()), reference(e->ID())) << round;
      }
      for (int id = base; id < base + 64; ++id)
        ASSERT_EQ(scheme.FindElementByID(id), reference(id)) << id;
    }
  }
  EXPECT_EQ(scheme.FindElementByID(0), nullptr);
}

}  // namespace
}  // namespace corvina::test
