// SPDX-License-Identifier: MIT
// The small-object pool: reuse and accounting of its blocks, and under the address sanitizer
// the poisoning that reports a pooled block used after it was freed.
#include "editor/textor/textor_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "editor/textor/textor.h"
#include "foundation/sanitizer.h"
#include "textor_test_util.h"

namespace corvina {
namespace {

using testing::TTestTextor;

void Touch(void *Block, size_t At) {
  volatile char *bytes = static_cast<volatile char *>(Block);
  bytes[At] = bytes[At] + 1;
}

TEST(TextorPool, FreedBlocksAreHandedOutAgainAndCounted) {
  constexpr int kBlocks = 2000;
  constexpr size_t kSize = 24;
  const size_t inUse = PoolBlocksInUse();
  std::vector<void *> first;
  for (int i = 0; i < kBlocks; ++i) first.push_back(PoolAllocate(kSize));
  EXPECT_EQ(PoolBlocksInUse(), inUse + kBlocks);
  const size_t freeBytes = PoolFreeBytes();
  for (void *block : first) {
    std::memset(block, 0xA5, kSize);
    PoolFree(block, kSize);
  }
  EXPECT_EQ(PoolFreeBytes(), freeBytes + kBlocks * kSize);
  EXPECT_EQ(PoolBlocksInUse(), inUse);

  // The freed blocks come back (under the sanitizer once they have waited their turn), and
  // every byte asked for is usable again.
  const std::set<void *> freed(first.begin(), first.end());
  std::vector<void *> second;
  int reused = 0;
  for (int i = 0; i < kBlocks; ++i) {
    void *block = PoolAllocate(kSize);
    std::memset(block, 0x5A, kSize);
    reused += int(freed.count(block));
    second.push_back(block);
  }
  EXPECT_GT(reused, kBlocks / 2);
  for (void *block : second) PoolFree(block, kSize);

  // Larger blocks are the allocator's and are not counted.
  void *large = PoolAllocate(4096);
  EXPECT_EQ(PoolBlocksInUse(), inUse);
  Touch(large, 4095);
  PoolFree(large, 4096);
}

TEST(TextorPool, ATextGivesBackEveryBlock) {
  const size_t inUse = PoolBlocksInUse();
  {
    TTestTextor textor;
    textor.SetWidth(60);
    textor.InsertText(textor.End(), QStringLiteral("one two three four\tfive\r\nsix\r\n\r\nseven"));
    textor.Layout();
    textor.DeleteRange({textor.FirstParagraph->End(), textor.LastParagraph->Start()});
    textor.InsertText(textor.Start(), QStringLiteral("eight\r\nnine"));
    textor.Layout();
    EXPECT_GT(PoolBlocksInUse(), inUse);
  }
  EXPECT_EQ(PoolBlocksInUse(), inUse);
}

#ifdef CORVINA_ASAN

// Each case misuses a pooled block; the sanitizer must stop the program.
struct MisuseCase {
  const char *Name;
  std::function<void()> Misuse;
};

void ReadAfterFree() {
  void *block = PoolAllocate(32);
  PoolFree(block, 32);
  Touch(block, 0);
}

void ReadPastTheBytesAskedFor() {
  // The size class holds 24 bytes; the last four were not asked for.
  void *block = PoolAllocate(20);
  Touch(block, 20);
}

void ReadAfterOtherBlocksOfTheSizeCameAndWent() {
  void *block = PoolAllocate(48);
  PoolFree(block, 48);
  for (int i = 0; i < 100; ++i) PoolFree(PoolAllocate(48), 48);
  Touch(block, 8);
}

void ReadAParagraphAfterAJoinFreedIt() {
  TTestTextor textor;
  textor.InsertText(textor.End(), QStringLiteral("one\r\ntwo"));
  TParagraph *first = textor.FirstParagraph;
  TParagraph *second = textor.LastParagraph;
  textor.DeleteRange({first->End(), second->Start()});
  TParagraph *gone = textor.FirstParagraph == first ? second : first;
  volatile int top = gone->Top();
  (void)top;
}

TEST(TextorPoolDeathTest, APooledBlockUsedAfterItWasFreedIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const MisuseCase cases[] = {
      {"read after free", &ReadAfterFree},
      {"read past the bytes asked for", &ReadPastTheBytesAskedFor},
      {"read after other blocks came and went", &ReadAfterOtherBlocksOfTheSizeCameAndWent},
      {"read a paragraph freed by a join", &ReadAParagraphAfterAJoinFreedIt},
  };
  for (const MisuseCase &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_DEATH(c.Misuse(), "AddressSanitizer: use-after-poison");
  }
}

#else

TEST(TextorPoolDeathTest, APooledBlockUsedAfterItWasFreedIsReported) {
  GTEST_SKIP() << "only the address sanitizer reports a use after free";
}

#endif

}  // namespace
}  // namespace corvina
