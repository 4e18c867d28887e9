// SPDX-License-Identifier: MIT
// The compact open-addressed index of name hashes.
#include "model/name_index.h"

namespace corvina {

TNamespaceItem *&TNameIndex::Head(size_t Hash) {
  if ((m_entries.size() + 1) * 10 > m_slots.size() * 7) Grow();
  const uint32_t tag = TagOf(Hash);
  size_t i = HomeOf(tag);
  for (; m_slots[i].Entry; i = (i + 1) & m_mask) {
    const TSlot slot = m_slots[i];
    if (slot.Tag == tag && m_entries[slot.Entry - 1].Hash == Hash)
      return m_entries[slot.Entry - 1].Head;
  }
  m_entries.push_back({Hash, nullptr});
  m_slots[i] = {tag, uint32_t(m_entries.size())};
  return m_entries.back().Head;
}

size_t TNameIndex::SlotOf(size_t Entry) const {
  size_t i = HomeOf(TagOf(m_entries[Entry].Hash));
  while (m_slots[i].Entry != Entry + 1) i = (i + 1) & m_mask;
  return i;
}

void TNameIndex::Erase(size_t Hash) {
  if (m_entries.empty()) return;
  const uint32_t tag = TagOf(Hash);
  size_t i = HomeOf(tag);
  for (;; i = (i + 1) & m_mask) {
    const TSlot slot = m_slots[i];
    if (!slot.Entry) return;
    if (slot.Tag == tag && m_entries[slot.Entry - 1].Hash == Hash) break;
  }
  const size_t entry = m_slots[i].Entry - 1;
  // Backward shift: move up every following slot whose home lies at or before the hole.
  for (size_t j = i;;) {
    j = (j + 1) & m_mask;
    if (!m_slots[j].Entry) break;
    const size_t home = HomeOf(m_slots[j].Tag);
    const bool staysAfterHole = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (staysAfterHole) continue;
    m_slots[i] = m_slots[j];
    i = j;
  }
  m_slots[i] = TSlot();
  // The last entry fills the place of the erased one.
  const size_t last = m_entries.size() - 1;
  if (entry != last) {
    m_slots[SlotOf(last)].Entry = uint32_t(entry + 1);
    m_entries[entry] = m_entries[last];
  }
  m_entries.pop_back();
}

void TNameIndex::Clear() {
  std::vector<TSlot>().swap(m_slots);
  std::vector<TEntry>().swap(m_entries);
  m_mask = 0;
  m_shift = 32;
}

void TNameIndex::Place(uint32_t Tag, uint32_t Entry) {
  size_t i = HomeOf(Tag);
  while (m_slots[i].Entry) i = (i + 1) & m_mask;
  m_slots[i] = {Tag, Entry};
}

void TNameIndex::Grow() {
  const size_t size = m_slots.empty() ? 16 : m_slots.size() * 2;
  m_slots.assign(size, TSlot());
  m_mask = size - 1;
  int bits = 0;
  while ((size_t(1) << bits) < size) ++bits;
  m_shift = 32 - bits;
  for (size_t k = 0; k < m_entries.size(); ++k) Place(TagOf(m_entries[k].Hash), uint32_t(k + 1));
}

}  // namespace corvina
