// SPDX-License-Identifier: MIT
// The small-object pool and the character buffer of Textor paragraphs.
#include "editor/textor/textor_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/sanitizer.h"

namespace corvina {

namespace {

constexpr size_t kGrain = 8;
constexpr size_t kLargest = 256;
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kClasses = kLargest / kGrain + 1;

struct TFreeBlock {
  TFreeBlock *Next;
};

// A block's link is read and written only while its first grain is open to the sanitizer;
// every byte of a block that is not handed out stays poisoned otherwise.
TFreeBlock *NextOf(TFreeBlock *Block) {
  CORVINA_UNPOISON(Block, sizeof(TFreeBlock));
  TFreeBlock *next = Block->Next;
  CORVINA_POISON(Block, sizeof(TFreeBlock));
  return next;
}

void SetNext(TFreeBlock *Block, TFreeBlock *Next) {
  CORVINA_UNPOISON(Block, sizeof(TFreeBlock));
  Block->Next = Next;
  CORVINA_POISON(Block, sizeof(TFreeBlock));
}

#ifdef CORVINA_ASAN
// Freed blocks of a size wait in a queue before they are handed out again, so that a block
// used after it was freed is still poisoned for a while and not already someone else's.
constexpr int kQuarantined = 256;

struct TQuarantine {
  TFreeBlock *Head = nullptr;
  TFreeBlock *Tail = nullptr;
  int Count = 0;
};
#endif

struct TPool {
  TFreeBlock *Free[kClasses] = {};
  // Every chunk, kept for good: the free lists' links stand in poisoned bytes, which the
  // leak checker does not read, so a chunk of only free blocks would otherwise count as lost.
  std::vector<char *> Chunks;
  char *Chunk = nullptr;
  size_t Left = 0;
  size_t FreeBytes = 0;
  size_t InUse = 0;
#ifdef CORVINA_ASAN
  TQuarantine Quarantine[kClasses];
#endif
};

// Never destroyed: blocks are freed until the very end of the process (static objects that
// hold text), and the chunks stay reachable for the leak checker, which runs last.
TPool &Pool() {
  static TPool *pool = new TPool;
  return *pool;
}

size_t ClassOf(size_t Size) { return (std::max(Size, kGrain) + kGrain - 1) / kGrain; }

// Puts a poisoned block on the free list of its size class.
void PushFree(TPool &Pool, size_t SizeClass, TFreeBlock *Block) {
  SetNext(Block, Pool.Free[SizeClass]);
  Pool.Free[SizeClass] = Block;
}

}  // namespace

void *PoolAllocate(size_t Size) {
  if (Size <= kLargest) {
    TPool &pool = Pool();
    const size_t sizeClass = ClassOf(Size);
    const size_t bytes = sizeClass * kGrain;
    void *block;
    if (TFreeBlock *free = pool.Free[sizeClass]) {
      pool.Free[sizeClass] = NextOf(free);
      block = free;
    } else {
      if (pool.Left < bytes) {
        // The rest of the old chunk is lost: at most one block's size per chunk.
        char *chunk = static_cast<char *>(std::malloc(kChunk));
        if (!chunk) throw std::bad_alloc();
        try {
          pool.Chunks.push_back(chunk);
        } catch (...) {
          std::free(chunk);
          throw;
        }
        CORVINA_POISON(chunk, kChunk);
        pool.FreeBytes -= pool.Left;
        pool.Chunk = chunk;
        pool.Left = kChunk;
        pool.FreeBytes += kChunk;
      }
      block = pool.Chunk;
      pool.Chunk += bytes;
      pool.Left -= bytes;
    }
    pool.FreeBytes -= bytes;
    ++pool.InUse;
    // Only the bytes asked for are open: the rest of the size class stays poisoned.
    CORVINA_UNPOISON(block, Size);
    return block;
  }
  if (void *block = std::malloc(Size)) return block;
  throw std::bad_alloc();
}

void PoolFree(void *Block, size_t Size) {
  if (!Block) return;
  if (Size > kLargest) {
    std::free(Block);
    return;
  }
  TPool &pool = Pool();
  auto *free = static_cast<TFreeBlock *>(Block);
  const size_t sizeClass = ClassOf(Size);
  const size_t bytes = sizeClass * kGrain;
  CORVINA_POISON(Block, bytes);
  pool.FreeBytes += bytes;
  --pool.InUse;
#ifdef CORVINA_ASAN
  TQuarantine &queue = pool.Quarantine[sizeClass];
  SetNext(free, nullptr);
  if (queue.Tail)
    SetNext(queue.Tail, free);
  else
    queue.Head = free;
  queue.Tail = free;
  if (++queue.Count <= kQuarantined) return;
  free = queue.Head;
  queue.Head = NextOf(free);
  if (!queue.Head) queue.Tail = nullptr;
  --queue.Count;
#endif
  PushFree(pool, sizeClass, free);
}

size_t PoolFreeBytes() { return Pool().FreeBytes; }

size_t PoolBlocksInUse() { return Pool().InUse; }

// --- Character buffer ---

namespace {
constexpr int kRoomyBuffer = 256;
}

TCharBuffer::~TCharBuffer() { PoolFree(m_data, size_t(m_capacity) * sizeof(QChar)); }

// Buffers come from the pool too, so a paragraph's few dozen characters cost no allocator
// overhead; longer ones from the allocator.
void TCharBuffer::Reallocate(int Capacity) {
  QChar *data = nullptr;
  if (Capacity > 0) {
    data = static_cast<QChar *>(PoolAllocate(size_t(Capacity) * sizeof(QChar)));
    if (m_size > 0) std::memcpy(data, m_data, size_t(std::min(m_size, Capacity)) * sizeof(QChar));
  }
  PoolFree(m_data, size_t(m_capacity) * sizeof(QChar));
  m_data = data;
  m_capacity = Capacity;
  m_size = std::min(m_size, Capacity);
}

void TCharBuffer::Reserve(int Capacity) {
  if (Capacity > m_capacity) Reallocate(Capacity);
}

void TCharBuffer::Insert(int At, const QChar *Chars, int Count) {
  if (Count <= 0) return;
  // The source may lie in this buffer: copy it out before the buffer changes.
  if (m_data && Chars >= m_data && Chars < m_data + m_capacity) {
    const QString copy(Chars, Count);
    Insert(At, copy.constData(), Count);
    return;
  }
  if (m_size + Count > m_capacity) {
    // Short buffers grow exactly (copying them costs less than the room would); long ones
    // with room for typing, less than a laid-out paragraph squeezes away.
    Reserve(m_size + Count + (m_size >= kRoomyBuffer ? m_size / 16 : 0));
  }
  std::memmove(m_data + At + Count, m_data + At, size_t(m_size - At) * sizeof(QChar));
  std::memmove(m_data + At, Chars, size_t(Count) * sizeof(QChar));
  m_size += Count;
}

void TCharBuffer::Remove(int At, int Count) {
  Count = std::min(Count, m_size - At);
  if (Count <= 0) return;
  std::memmove(m_data + At, m_data + At + Count, size_t(m_size - At - Count) * sizeof(QChar));
  m_size -= Count;
}

void TCharBuffer::SplitInto(int At, TCharBuffer &Tail) {
  Tail.Clear();
  Tail.Insert(0, m_data + At, m_size - At);
  m_size = At;
}

void TCharBuffer::Clear() {
  m_size = 0;
  Reallocate(0);
}

void TCharBuffer::Squeeze() {
  if (m_capacity != m_size) Reallocate(m_size);
}

}  // namespace corvina
