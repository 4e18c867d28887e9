// SPDX-License-Identifier: MIT
// Small-object storage of the Textor's paragraphs, portions and rows, and a compact
// character buffer.
#pragma once

#include <QChar>
#include <QString>
#include <cstddef>

namespace corvina {

// Paragraphs, portions and rows are small and many (a long text has hundreds of thousands);
// they come from free lists per size, carved out of large chunks, without the allocator's
// per-block overhead. Freed blocks are kept for reuse and chunks are never given back.
// Everything runs on the user-interface thread, so the lists have no lock. Under the
// address sanitizer the same pool runs with every byte not handed out poisoned (freed
// blocks, the rest of a size class past the bytes asked for, the unused rest of a chunk),
// and freed blocks wait in a queue before reuse, so a use after free is still caught.
void *PoolAllocate(size_t Size);
void PoolFree(void *Block, size_t Size);
// The bytes of the pool's chunks that are not handed out (free blocks and the unused rest
// of the current chunk), for measuring what is in use.
size_t PoolFreeBytes();
// The blocks of the pool's sizes handed out and not yet given back: leak reports do not
// look inside the pool, so tests count them.
size_t PoolBlocksInUse();

// Gives a class its blocks from the pool (the size of the dynamic type reaches delete
// through the virtual destructor).
#define CORVINA_POOLED                                                             \
  static void *operator new(size_t Size) { return ::corvina::PoolAllocate(Size); } \
  static void operator delete(void *Block, size_t Size) { ::corvina::PoolFree(Block, Size); }

// UTF-16 code units in one exact allocation: no header, no spare room once squeezed.
class TCharBuffer {
 public:
  TCharBuffer() = default;
  TCharBuffer(const TCharBuffer &) = delete;
  TCharBuffer &operator=(const TCharBuffer &) = delete;
  ~TCharBuffer();

  const QChar *Data() const { return m_data; }
  int Size() const { return m_size; }
  int Capacity() const { return m_capacity; }
  QString ToString() const { return QString(m_data, m_size); }

  void Insert(int At, const QChar *Chars, int Count);
  void Remove(int At, int Count);
  void Append(const TCharBuffer &Other) { Insert(m_size, Other.m_data, Other.m_size); }
  // Moves the characters from At on into Tail, which must be empty.
  void SplitInto(int At, TCharBuffer &Tail);
  void Clear();
  void Squeeze();

 private:
  void Reserve(int Capacity);
  void Reallocate(int Capacity);

  QChar *m_data = nullptr;
  int m_size = 0;
  int m_capacity = 0;
};

}  // namespace corvina
