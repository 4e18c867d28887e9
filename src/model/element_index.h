// SPDX-License-Identifier: MIT
// The scheme's index of elements by identifier: pages of chain heads, found by page number.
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
// Identifiers are handed out in sequence, so the heads stand in pages of kPageSize
// neighbouring identifiers, and a small open-addressing table finds a page by its number.
// A document of a million elements thus keeps 8 bytes per identifier in pages the size of
// a few cache lines each, touched in order as elements are made and freed, and a table of a
// few thousand pages that stays in the cache; nothing is allocated per element. A page goes
// when its last identifier does, so identifiers far apart (a stray one read from a
// snapshot) cost a page each and nothing in between.
class TElementIndex {
 public:
  TElementIndex() = default;
  TElementIndex(const TElementIndex &) = delete;
  TElementIndex &operator=(const TElementIndex &) = delete;
  ~TElementIndex() { Clear(); }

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
  static constexpr unsigned kPageBits = 8;
  static constexpr uint32_t kPageSize = 1u << kPageBits;
  struct TPage {
    int Used = 0;  // heads that are set
    TElement *Heads[kPageSize] = {};
  };
  struct TSlot {
    uint32_t Number = 0;
    TPage *Page = nullptr;  // none: the slot is free
  };

  static uint32_t NumberOf(int Key) { return uint32_t(Key) >> kPageBits; }
  static size_t InPage(int Key) { return size_t(uint32_t(Key) & (kPageSize - 1)); }
  // Page numbers run in sequence too: the golden ratio's fraction (high bits taken)
  // scatters them, so that freeing a run of pages moves few slots back.
  size_t Home(uint32_t Number) const {
    return size_t((uint64_t(Number) * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  size_t Mask() const { return m_slots.size() - 1; }
  // The slot holding page Number, or the free slot where it would go.
  size_t Probe(uint32_t Number) const;
  TPage *FindPage(uint32_t Number) const;
  void Grow();
  void RemoveSlot(size_t Slot);

  std::vector<TSlot> m_slots;
  size_t m_pages = 0;
  // 64 minus the number of bits of the table size.
  unsigned m_shift = 64;
  int m_count = 0;
};

}  // namespace corvina
