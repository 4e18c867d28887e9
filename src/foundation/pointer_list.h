// SPDX-License-Identifier: MIT
// A list of pointers that holds one of them inside itself and takes 16 bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace corvina {

// A list of pointers for structures made by the million (every text of every record field
// has some): one pointer stands inside the list, more move to the heap. Pointers are copied
// as bytes and the list owns none of what they point at. It is neither copied nor moved: the
// structures holding it stay where they were made. At most 2^31 - 1 pointers.
template <class T>
class TPointerList {
  static_assert(std::is_pointer_v<T>, "a list of pointers");

 public:
  using value_type = T;
  using iterator = T *;
  using const_iterator = const T *;

  TPointerList() = default;
  TPointerList(const TPointerList &) = delete;
  TPointerList &operator=(const TPointerList &) = delete;
  ~TPointerList() {
    if (OnHeap()) std::free(m_heap);
  }

  uint32_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T *data() { return OnHeap() ? m_heap : &m_inline; }
  const T *data() const { return OnHeap() ? m_heap : &m_inline; }
  T *begin() { return data(); }
  T *end() { return data() + m_size; }
  const T *begin() const { return data(); }
  const T *end() const { return data() + m_size; }
  T &operator[](size_t Index) { return data()[Index]; }
  const T &operator[](size_t Index) const { return data()[Index]; }
  // Raises std::out_of_range outside the list.
  T &at(size_t Index) {
    if (Index >= m_size) throw std::out_of_range("TPointerList::at");
    return data()[Index];
  }
  const T &at(size_t Index) const {
    if (Index >= m_size) throw std::out_of_range("TPointerList::at");
    return data()[Index];
  }
  T &front() { return data()[0]; }
  T &back() { return data()[m_size - 1]; }
  const T &front() const { return data()[0]; }
  const T &back() const { return data()[m_size - 1]; }

  void push_back(T Value) {
    Reserve(m_size + 1);
    data()[m_size++] = Value;
  }
  // Inserts Value before Position (an iterator of this list).
  iterator insert(const_iterator Position, T Value) {
    const size_t at = size_t(Position - data());
    Reserve(m_size + 1);
    T *d = data();
    std::memmove(d + at + 1, d + at, (m_size - at) * sizeof(T));
    d[at] = Value;
    ++m_size;
    return d + at;
  }
  iterator erase(const_iterator First, const_iterator Last) {
    T *d = data();
    const size_t from = size_t(First - d), to = size_t(Last - d);
    std::memmove(d + from, d + to, (m_size - to) * sizeof(T));
    m_size -= uint32_t(to - from);
    return d + from;
  }
  iterator erase(const_iterator Position) { return erase(Position, Position + 1); }
  void append(const T *Values, size_t Count) {
    if (Count == 0) return;
    Reserve(m_size + Count);
    std::memcpy(data() + m_size, Values, Count * sizeof(T));
    m_size += uint32_t(Count);
  }
  // New places hold null pointers.
  void resize(size_t Count) {
    Reserve(Count);
    if (Count > m_size) std::memset(data() + m_size, 0, (Count - m_size) * sizeof(T));
    m_size = uint32_t(Count);
  }
  void clear() { m_size = 0; }
  // Gives back the heap memory the list does not use.
  void squeeze() {
    if (!OnHeap() || m_capacity == m_size) return;
    if (m_size <= 1) {
      T *heap = m_heap;
      m_inline = m_size ? heap[0] : nullptr;
      std::free(heap);
      m_capacity = 1;
      return;
    }
    Reallocate(m_size);
  }

 private:
  bool OnHeap() const { return m_capacity > 1; }
  void Reserve(size_t Count) {
    if (Count <= m_capacity) return;
    if (Count > 0x7FFFFFFF) throw std::length_error("TPointerList");
    size_t capacity = size_t(m_capacity) * 2;
    if (capacity < Count) capacity = Count;
    if (capacity < 4) capacity = 4;
    if (capacity > 0x7FFFFFFF) capacity = 0x7FFFFFFF;
    Reallocate(capacity);
  }
  void Reallocate(size_t Capacity) {
    if (OnHeap()) {
      void *heap = std::realloc(m_heap, Capacity * sizeof(T));
      if (!heap) throw std::bad_alloc();
      m_heap = static_cast<T *>(heap);
    } else {
      auto *heap = static_cast<T *>(std::malloc(Capacity * sizeof(T)));
      if (!heap) throw std::bad_alloc();
      if (m_size) heap[0] = m_inline;
      m_heap = heap;
    }
    m_capacity = uint32_t(Capacity);
  }

  union {
    T m_inline = nullptr;  // while the capacity is 1
    T *m_heap;             // above 1
  };
  uint32_t m_size = 0;
  uint32_t m_capacity = 1;
};

}  // namespace corvina
