// SPDX-License-Identifier: MIT
// Growing the heap ahead of a large load: the helper fills page tables only, so what the
// caller writes meanwhile stays as written, and the caller then finds its pages filled.
#include "foundation/heap_policy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/sanitizer.h"

namespace corvina {
namespace {

TEST(HeapPrefault, ASmallLoadStartsNoHelper) {
  KeepFreedMemoryForReuse();
  THeapPrefault prefault(size_t(1) << 20);
  EXPECT_FALSE(prefault.Started());
  EXPECT_EQ(prefault.Filled(), 0u);
}

TEST(HeapPrefault, WhatTheCallerWritesMeanwhileStaysAsWritten) {
  KeepFreedMemoryForReuse();
  const size_t reserve = size_t(96) << 20;
  THeapPrefault prefault(reserve);
  if (!prefault.Started()) GTEST_SKIP() << "this machine fills no page tables ahead";
  // Blocks of a few sizes, as elements and texts are, written while the helper runs.
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  std::vector<size_t> sizes;
  for (size_t i = 0; i < 40000; ++i) {
    const size_t size = 64 + (i % 7) * 160;
    blocks.push_back(std::make_unique<uint8_t[]>(size));
    sizes.push_back(size);
    for (size_t k = 0; k < size; ++k) blocks.back()[k] = uint8_t((i + k) % 251);
  }
  prefault.Wait();
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t k = 0; k < sizes[i]; ++k)
      ASSERT_EQ(blocks[i][k], uint8_t((i + k) % 251)) << i << " " << k;
  // The heap grows in blocks just under 32 MiB.
  EXPECT_LE(prefault.Filled(), reserve + (size_t(32) << 20));
}

#if !defined(CORVINA_ASAN)
// The address sanitizer's heap is its own: only the program's heap is grown ahead.
long MinorFaults() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

TEST(HeapPrefault, TheCallerFindsItsNewPagesFilled) {
  KeepFreedMemoryForReuse();
  const size_t reserve = size_t(64) << 20;
  THeapPrefault prefault(reserve);
  if (!prefault.Started()) GTEST_SKIP() << "this machine fills no page tables ahead";
  prefault.Wait();
  ASSERT_GT(prefault.Filled(), reserve / 2);
  const long pageSize = sysconf(_SC_PAGESIZE);
  const size_t taken = size_t(32) << 20;
  const long before = MinorFaults();
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  for (size_t at = 0; at < taken; at += 16384) {
    blocks.push_back(std::make_unique<uint8_t[]>(16384));
    for (size_t k = 0; k < 16384; k += size_t(pageSize)) blocks.back()[k] = 1;
  }
  const long pages = long(taken) / pageSize;
  EXPECT_LT(MinorFaults() - before, pages / 4);
}
#endif

}  // namespace
}  // namespace corvina
