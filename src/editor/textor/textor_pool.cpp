// SPDX-License-Identifier: MIT
// The small-object pool and the character buffer of Textor paragraphs.
#include "editor/textor/textor_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CORVINA_POOL_DISABLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVINA_POOL_DISABLED 1
#endif
#endif

namespace corvina {

#ifndef CORVINA_POOL_DISABLED
namespace {

constexpr size_t kGrain = 8;
constexpr size_t kLargest = 256;
constexpr size_t kChunk = 64 * 1024;

struct TFreeBlock {
  TFreeBlock *Next;
};

struct TPool {
  TFreeBlock *Free[kLargest / kGrain + 1] = {};
  char *Chunk = nullptr;
  size_t Left = 0;
  size_t FreeBytes = 0;
};

TPool &Pool() {
  static TPool pool;
  return pool;
}

size_t ClassOf(size_t Size) { return (std::max(Size, kGrain) + kGrain - 1) / kGrain; }

}  // namespace
#endif

void *PoolAllocate(size_t Size) {
#ifndef CORVINA_POOL_DISABLED
  if (Size <= kLargest) {
    TPool &pool = Pool();
    const size_t sizeClass = ClassOf(Size);
    const size_t bytes = sizeClass * kGrain;
    if (TFreeBlock *block = pool.Free[sizeClass]) {
      pool.Free[sizeClass] = block->Next;
      pool.FreeBytes -= bytes;
      return block;
    }
    if (pool.Left < bytes) {
      // The rest of the old chunk is lost: at most one block's size per chunk.
      char *chunk = static_cast<char *>(std::malloc(kChunk));
      if (!chunk) throw std::bad_alloc();
      pool.FreeBytes -= pool.Left;
      pool.Chunk = chunk;
      pool.Left = kChunk;
      pool.FreeBytes += kChunk;
    }
    void *block = pool.Chunk;
    pool.Chunk += bytes;
    pool.Left -= bytes;
    pool.FreeBytes -= bytes;
    return block;
  }
#endif
  if (void *block = std::malloc(Size)) return block;
  throw std::bad_alloc();
}

void PoolFree(void *Block, size_t Size) {
  if (!Block) return;
#ifndef CORVINA_POOL_DISABLED
  if (Size <= kLargest) {
    TPool &pool = Pool();
    auto *free = static_cast<TFreeBlock *>(Block);
    const size_t sizeClass = ClassOf(Size);
    free->Next = pool.Free[sizeClass];
    pool.Free[sizeClass] = free;
    pool.FreeBytes += sizeClass * kGrain;
    return;
  }
#else
  (void)Size;
#endif
  std::free(Block);
}

size_t PoolFreeBytes() {
#ifndef CORVINA_POOL_DISABLED
  return Pool().FreeBytes;
#else
  return 0;
#endif
}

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
