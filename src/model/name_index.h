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
// that finds them holds 4-byte slots (8 bits of the hash's tag and the entry's place) with
// linear probing, at most 80% full. A namespace of 100,000 names thus probes a table of
// 512 KiB, which stays in the processor's cache while the names are registered and looked up
// (a probe of a larger table missed the cache on every lookup), and a probe compares tags
// without touching the entries. The tag is the high half of the hash times a Fibonacci
// constant: its high bits are the home slot, its low 8 bits are kept in the slot.
//
// An index holds at most kMaxEntries distinct hashes (sixteen million names, gigabytes of
// elements); Head refuses more with std::length_error.
class TNameIndex {
 public:
  static constexpr size_t kMaxEntries = 0xFFFFFF;

  // The first item under Hash, or none.
  TNamespaceItem *First(size_t Hash) const {
    if (m_entries.empty()) return nullptr;
    const uint32_t slot = m_slots[Probe(Hash, TagOf(Hash))];
    return slot ? m_entries[EntryOf(slot)].Head : nullptr;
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
  struct TEntry {
    size_t Hash;
    TNamespaceItem *Head;
  };
  static constexpr unsigned kEntryBits = 24;
  static uint32_t TagOf(size_t Hash) {
    return uint32_t((uint64_t(Hash) * 0x9E3779B97F4A7C15ull) >> 32);
  }
  static uint32_t SmallTag(uint32_t Tag) { return Tag & 0xFF; }
  // A slot: the small tag above the entry's place + 1 (0: the slot is free).
  static uint32_t SlotFor(uint32_t Tag, size_t Entry) {
    return (SmallTag(Tag) << kEntryBits) | uint32_t(Entry + 1);
  }
  static size_t EntryOf(uint32_t Slot) { return size_t(Slot & kMaxEntries) - 1; }
  size_t HomeOf(uint32_t Tag) const { return size_t(Tag >> m_shift); }
  // The slot holding Hash (whose tag is Tag), or the free slot where it would go; the table
  // must not be empty.
  size_t Probe(size_t Hash, uint32_t Tag) const {
    const uint32_t small = SmallTag(Tag);
    size_t i = HomeOf(Tag);
    for (uint32_t slot; (slot = m_slots[i]) != 0; i = (i + 1) & m_mask)
      if ((slot >> kEntryBits) == small && m_entries[EntryOf(slot)].Hash == Hash) break;
    return i;
  }
  // The slot that holds entry place Entry (0-based); the entry must be in the table.
  size_t SlotOf(size_t Entry) const;
  void Place(uint32_t Tag, size_t Entry);
  void Grow();

  std::vector<uint32_t> m_slots;
  std::vector<TEntry> m_entries;
  size_t m_mask = 0;
  int m_shift = 32;
};

}  // namespace corvina
