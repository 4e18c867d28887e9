// SPDX-License-Identifier: MIT
// How the program's heap hands memory back to the system, and how it grows for a large load.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

namespace corvina {

// Keeps up to 128 MiB of freed memory for reuse instead of handing it back to the system at
// once, and serves blocks under 32 MiB from the heap. A document of 100,000 records frees and
// makes that many elements whenever a structure change, an undo or a reopening rebuilds them;
// handing the memory back in between makes the system clear every page again on the next
// touch. Call once at start, before the first document.
void KeepFreedMemoryForReuse();

// Hands the free memory the heap keeps back to the system (after a large document closed),
// and keeps no more than the 128 MiB again.
void ReturnFreedMemory();

// Grows the heap by about Bytes that the caller is about to fill (a large document being
// read) and has a helper thread fill in the page tables of that memory meanwhile, a little
// ahead of what the caller takes, so that the caller does not stop at every new page for the
// system to clear it. Only page tables are filled: the contents stay as they are, so what the
// caller allocates and writes there in the meantime is never touched. The memory stays with
// the heap (the heap keeps that much more free memory until ReturnFreedMemory). Does nothing below
// 32 MiB, without KeepFreedMemoryForReuse (the heap would hand it straight back), on a system that
// cannot fill page tables ahead, or on a machine of one processor (the helper would only take turns
// with the caller). The destructor stops the helper and waits for it.
class THeapPrefault {
 public:
  explicit THeapPrefault(size_t Bytes);
  ~THeapPrefault();
  THeapPrefault(const THeapPrefault &) = delete;
  THeapPrefault &operator=(const THeapPrefault &) = delete;

  // Whether a helper was started.
  bool Started() const { return m_thread.joinable(); }
  // Bytes of page tables the helper has filled so far.
  size_t Filled() const { return m_filled.load(std::memory_order_relaxed); }
  void Wait();

 private:
  void Run();

  // Page-aligned address ranges, in ascending order.
  std::vector<std::pair<char *, size_t>> m_ranges;
  // What the heap had handed out when the helper started.
  size_t m_startInUse = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<size_t> m_filled{0};
  std::thread m_thread;
};

}  // namespace corvina
