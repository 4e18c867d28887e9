// SPDX-License-Identifier: MIT
// The index of a namespace: the first item of each name hash, in a compact open-addressed table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvina {

class TNamespaceItem;

// Maps a NameHash to the first item of its chain (the items of one hash are chained through
// the items themselves). The entries (hash, first item) stand in one dense array; the table
// that finds them holds 8-byte slots (a tag of the hash and the entry's place) with linear
// probing, at most 70% full. A namespace of 100,000 names thus probes a table of 1 MiB
// instead of 4 MiB, and a probe compares tags without touching the entries. The tag is the
// high half of the hash times a Fibonacci constant; its high bits are the home slot, so
// moving slots back on erasing (no tombstones) needs nothing but the tags.
class TNameIndex {
 public:
  // The first item under Hash, or none.
  TNamespaceItem *First(size_t Hash) const {
    if (m_entries.empty()) return nullptr;
    const uint32_t tag = TagOf(Hash);
    for (size_t i = HomeOf(tag);; i = (i + 1) & m_mask) {
      const TSlot slot = m_slots[i];
      if (!slot.Entry) return nullptr;
      if (slot.Tag == tag && m_entries[slot.Entry - 1].Hash == Hash)
        return m_entries[slot.Entry - 1].Head;
    }
  }
  // The chain head under Hash, made (empty) when there is none: the caller sets it at once
  // (the reference holds until the next Head or Erase).
  TNamespaceItem *&Head(size_t Hash);
  // Removes the entry of Hash (whose chain became empty).
  void Erase(size_t Hash);
  void Clear();
  bool IsEmpty() const { return m_entries.empty(); }
  size_t Count() const { return m_entries.size(); }

 private:
  struct TSlot {
    uint32_t Tag = 0;
    uint32_t Entry = 0;  // the entry's place + 1; 0: the slot is free
  };
  struct TEntry {
    size_t Hash;
    TNamespaceItem *Head;
  };
  static uint32_t TagOf(size_t Hash) {
    return uint32_t((uint64_t(Hash) * 0x9E3779B97F4A7C15ull) >> 32);
  }
  size_t HomeOf(uint32_t Tag) const { return size_t(Tag >> m_shift); }
  // The slot that holds entry place Entry (0-based); the entry must be in the table.
  size_t SlotOf(size_t Entry) const;
  void Place(uint32_t Tag, uint32_t Entry);
  void Grow();

  std::vector<TSlot> m_slots;
  std::vector<TEntry> m_entries;
  size_t m_mask = 0;
  int m_shift = 32;
};

}  // namespace corvina
