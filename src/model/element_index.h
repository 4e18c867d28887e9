// SPDX-License-Identifier: MIT
// The scheme's index of elements by identifier: an open-addressing table of chains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvina {

class TElement;

// Every element of a scheme by identifier. Identifiers are unique but for elements restored
// from undo snapshots, so each identifier holds a chain of elements (linked through the
// elements themselves), the first registered first; Find answers the chain's head.
//
// The table is linear-probing and keeps no tombstones (a removed key pulls the keys behind
// it back), so inserting and finding are a short scan, and nothing is allocated per
// element: loading a document registers every element, and this part of the load must
// stay cheap.
class TElementIndex {
 public:
  TElementIndex() = default;
  TElementIndex(const TElementIndex &) = delete;
  TElementIndex &operator=(const TElementIndex &) = delete;

  // Adds Element under its ID, in its place by registration order among equal IDs.
  void Insert(TElement *Element);
  // Removes Element (under its current ID); nothing when it is not there.
  void Erase(TElement *Element);
  // The first registered element with ID, or none.
  TElement *Find(int ID) const;
  int Count() const { return m_count; }
  // Calls Callback for every element, in no particular order. Callback must not change
  // the index.
  void ForEach(void (*Callback)(TElement *Element)) const;
  void Clear();

 private:
  struct TSlot {
    int Key = 0;
    TElement *Head = nullptr;  // none: the slot is free
  };

  // Identifiers are handed out in sequence. Their low bits alone would put them in one
  // unbroken run of slots, and freeing a slot moves back every key behind it up to the next
  // free one: freeing many elements would cost the square of their number. A multiplicative
  // hash (the golden ratio's fraction, high bits taken) scatters runs of identifiers, so
  // clusters stay short at any load up to three quarters.
  size_t Home(int Key) const {
    return size_t((uint64_t(uint32_t(Key)) * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  size_t Mask() const { return m_slots.size() - 1; }
  // The slot holding Key, or the free slot where it would go.
  size_t Probe(int Key) const;
  void Grow();
  void RemoveSlot(size_t Slot);

  std::vector<TSlot> m_slots;
  size_t m_keys = 0;
  // 64 minus the number of bits of the table size.
  unsigned m_shift = 64;
  int m_count = 0;
};

}  // namespace corvina
