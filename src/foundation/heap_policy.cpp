// SPDX-License-Identifier: MIT
// The heap policy: how much freed memory the allocator keeps, and growing it ahead of a load.
#include "foundation/heap_policy.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvina {

namespace {

constexpr size_t kKeptFree = size_t(128) << 20;
constexpr size_t kLargestHeapBlock = size_t(32) << 20;
// Below this a load is over before a helper would matter.
constexpr size_t kSmallestPrefault = size_t(32) << 20;
// The trim threshold is an int.
constexpr size_t kLargestPrefault = size_t(1536) << 20;

// How far ahead of what the caller has taken the helper fills page tables: what the caller
// does not take after all stays filled, so this bounds the memory a smaller load than
// estimated holds on to.
constexpr size_t kFillAhead = size_t(192) << 20;

bool s_keeping = false;

// Bytes the heap has handed out.
size_t HeapInUse() {
#if defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

}  // namespace

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Setting one threshold turns off the allocator's own adjustment of both, so both are set:
  // the mapping threshold to the largest value the adjustment would reach.
  mallopt(M_MMAP_THRESHOLD, int(kLargestHeapBlock));
  mallopt(M_TRIM_THRESHOLD, int(kKeptFree));
  s_keeping = true;
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  if (s_keeping) mallopt(M_TRIM_THRESHOLD, int(kKeptFree));
  malloc_trim(0);
#endif
}

// The heap grows from its top: blocks just under the mapping threshold are taken from it in
// turn, so they stand one after the other, and freeing them (the last first) gives them back
// to the top, where the caller's allocations are carved from, lowest address first. The
// helper fills the page tables in that order, a few megabytes at a time, up to a distance
// ahead of what the caller has taken since (kFillAhead), so it keeps ahead of the caller,
// fills little the caller never takes, and can stop between steps.
THeapPrefault::THeapPrefault(size_t Bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
  Bytes = std::min(Bytes, kLargestPrefault);
  if (!s_keeping || Bytes < kSmallestPrefault || std::thread::hardware_concurrency() < 2) return;
  // Freeing the blocks must not hand them back to the system.
  mallopt(M_TRIM_THRESHOLD, int(kKeptFree + Bytes));
  const size_t block = kLargestHeapBlock - (size_t(1) << 20);
  std::vector<void *> blocks;
  blocks.reserve(Bytes / block + 1);
  m_ranges.reserve(Bytes / block + 1);
  for (size_t taken = 0; taken < Bytes; taken += block) {
    void *b = malloc(block);
    if (!b) break;
    blocks.push_back(b);
  }
  const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
  for (void *b : blocks) {
    const uintptr_t begin = (uintptr_t(b) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(b) + block) & ~(page - 1);
    if (end > begin) m_ranges.emplace_back(reinterpret_cast<char *>(begin), size_t(end - begin));
  }
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) free(*it);
  std::sort(m_ranges.begin(), m_ranges.end());
  m_startInUse = HeapInUse();
  if (m_ranges.empty()) return;
  try {
    m_thread = std::thread([this] { Run(); });
  } catch (const std::system_error &) {
    // A helper is a help only: a system that refuses the thread leaves the load as it was.
  }
#else
  (void)Bytes;
#endif
}

THeapPrefault::~THeapPrefault() {
  m_stop.store(true, std::memory_order_relaxed);
  Wait();
}

void THeapPrefault::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

void THeapPrefault::Run() {
#if defined(MADV_POPULATE_WRITE)
  constexpr size_t kStep = size_t(4) << 20;
  size_t ahead = 0;  // bytes of steps taken, filled or not
  for (const auto &[begin, size] : m_ranges) {
    size_t at = 0;
    while (at < size) {
      if (m_stop.load(std::memory_order_relaxed)) return;
      const size_t inUse = HeapInUse();
      const size_t taken = inUse > m_startInUse ? inUse - m_startInUse : 0;
      if (ahead >= taken + kFillAhead) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const size_t length = std::min(kStep, size - at);
      // A range the heap has handed back meanwhile fails, and is passed over.
      if (madvise(begin + at, length, MADV_POPULATE_WRITE) == 0)
        m_filled.fetch_add(length, std::memory_order_relaxed);
      at += length;
      ahead += length;
    }
  }
#endif
}

}  // namespace corvina
