// SPDX-License-Identifier: MIT
// The list of pointers that keeps one inside itself, against a vector doing the same.
#include "foundation/pointer_list.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace corvina {
namespace {

// A pool of 64 ints that is never read; the tests only need its addresses, as distinct non-null
// pointer values.
int g_values[64];

// Any index wraps modulo 64, so a raw random number gives a valid address: 70 yields &g_values[6].
int *ValueAt(unsigned Index) { return &g_values[Index % 64]; }

// Compares size, emptiness, each element by index and the iterator distance, so the list's
// begin/end must agree with its own size.
void ExpectSame(const TPointerList<int *> &List, const std::vector<int *> &Model,
                const std::string &Step) {
  ASSERT_EQ(List.size(), Model.size()) << Step;
  ASSERT_EQ(List.empty(), Model.empty()) << Step;
  for (size_t i = 0; i < Model.size(); ++i) ASSERT_EQ(List[i], Model[i]) << Step << " at " << i;
  ASSERT_EQ(size_t(List.end() - List.begin()), Model.size()) << Step;
}

TEST(PointerList, HoldsOneInsideAndTakesSixteenBytes) {
  // Checked at compile time: the list takes 16 bytes whatever it holds.
  static_assert(sizeof(TPointerList<int *>) == 16);
  TPointerList<int *> list;
  list.push_back(ValueAt(1));
  EXPECT_EQ(list.data(), &list.front()) << "the one pointer";
  // The data pointer equals the list's own address, so a single element is kept inline in the
  // list's storage.
  EXPECT_EQ(static_cast<const void *>(list.data()), static_cast<const void *>(&list))
      << "stands inside the list";
}

// Every operation the texts use, in random order, across the change from one pointer inside
// the list to many on the heap and back.
TEST(PointerList, FollowsAVectorThroughRandomEdits) {
  // A fixed seed keeps the 20000 steps the same on every run, so a failure can be replayed.
  std::mt19937 random(20261214);
  TPointerList<int *> list;
  std::vector<int *> model;
  for (int step = 0; step < 20000; ++step) {
    // Ops 0 and 1 both append, making appends twice as likely as any other edit, so the list tends
    // to grow past one element.
    const unsigned op = random() % 9;
    const std::string name = "step " + std::to_string(step) + " op " + std::to_string(op);
    switch (op) {
      case 0:
      case 1: {
        int *v = ValueAt(random());
        list.push_back(v);
        model.push_back(v);
        break;
      }
      case 2: {
        // at may equal the size, which inserts at the end.
        const size_t at = random() % (model.size() + 1);
        int *v = ValueAt(random());
        auto it = list.insert(list.begin() + at, v);
        EXPECT_EQ(*it, v) << name;
        model.insert(model.begin() + ptrdiff_t(at), v);
        break;
      }
      case 3:
        if (!model.empty()) {
          const size_t at = random() % model.size();
          list.erase(list.begin() + at);
          model.erase(model.begin() + ptrdiff_t(at));
        }
        break;
      case 4:
        if (!model.empty()) {
          const size_t from = random() % model.size();
          // to runs from from up to the size, so an empty range (from == to) is erased too.
          const size_t to = from + random() % (model.size() - from + 1);
          list.erase(list.begin() + from, list.begin() + to);
          model.erase(model.begin() + ptrdiff_t(from), model.begin() + ptrdiff_t(to));
        }
        break;
      case 5: {
        // Between 0 and 69 pointers in one call, enough to move straight from one element to many.
        std::vector<int *> more(random() % 70);
        for (int *&v : more) v = ValueAt(random());
        list.append(more.data(), more.size());
        model.insert(model.end(), more.begin(), more.end());
        break;
      }
      case 6: {
        // The new size can be up to two above the current one; slots added by growing are expected
        // to read as nullptr, as in the model.
        const size_t count = random() % (model.size() + 3);
        list.resize(count);
        model.resize(count, nullptr);
        break;
      }
      case 7:
        // Squeeze has no counterpart in the model: it must leave the content and order exactly as
        // they were.
        list.squeeze();
        break;
      case 8:
        // Only one op-8 step in eight clears, so the list mostly stays long.
        if (random() % 8 == 0) {
          list.clear();
          model.clear();
        }
        break;
    }
    ExpectSame(list, model, name);
  }
}

TEST(PointerList, SqueezeBringsOnePointerBackInside) {
  TPointerList<int *> list;
  for (unsigned i = 0; i < 10; ++i) list.push_back(ValueAt(i));
  // Shrink to one element while the storage is still on the heap; only squeeze moves it back
  // inside the list.
  list.resize(1);
  list.squeeze();
  EXPECT_EQ(static_cast<const void *>(list.data()), static_cast<const void *>(&list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front(), ValueAt(0));
  list.push_back(ValueAt(5));
  EXPECT_EQ(list.back(), ValueAt(5));
  EXPECT_EQ(list.front(), ValueAt(0));
}

}  // namespace
}  // namespace corvina
