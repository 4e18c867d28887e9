// SPDX-License-Identifier: MIT
// Tests of the open-addressed index of name hashes against a plain map, with hashes chosen
// so that their slots collide and erasing has to shift the following entries back.
#include "model/name_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace corvina {
namespace {

TNamespaceItem *FakeItem(uintptr_t N) { return reinterpret_cast<TNamespaceItem *>(N * 16 + 16); }

TEST(NameIndex, InsertsEraseAndLookupsAgreeWithAMap) {
  struct TCase {
    const char *What;
    uint64_t HashRange;  // hashes drawn from 0 .. HashRange-1 (times Spread)
    uint64_t Spread;
  };
  const TCase cases[] = {
      {"a few small hashes, many collisions", 40, 1},
      {"hashes that differ only in high bits", 64, uint64_t(1) << 58},
      {"hashes that differ only in low bits", 3000, 1},
      {"wide hashes", 1000, 0x9E3779B97F4A7C15ull},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    std::mt19937_64 random(7);
    TNameIndex index;
    std::map<size_t, TNamespaceItem *> expected;
    for (int step = 0; step < 20000; ++step) {
      const size_t hash = size_t((random() % c.HashRange) * c.Spread);
      if (random() % 3 == 0 && expected.count(hash)) {
        index.Erase(hash);
        expected.erase(hash);
      } else if (!expected.count(hash)) {
        TNamespaceItem *&head = index.Head(hash);
        ASSERT_EQ(head, nullptr);
        head = FakeItem(uintptr_t(step));
        expected[hash] = head;
      } else {
        EXPECT_EQ(index.Head(hash), expected[hash]);  // an existing head is found, not made
      }
      if (step % 97 == 0) {
        ASSERT_EQ(index.Count(), expected.size());
        for (uint64_t h = 0; h < c.HashRange; ++h) {
          const size_t probe = size_t(h * c.Spread);
          auto it = expected.find(probe);
          ASSERT_EQ(index.First(probe), it == expected.end() ? nullptr : it->second) << h;
        }
      }
    }
    // Erasing what is not there changes nothing; clearing empties.
    index.Erase(size_t(c.HashRange * c.Spread + 1));
    EXPECT_EQ(index.Count(), expected.size());
    index.Clear();
    EXPECT_TRUE(index.IsEmpty());
    EXPECT_EQ(index.First(0), nullptr);
  }
}

}  // namespace
}  // namespace corvina
