// SPDX-License-Identifier: MIT
// The compact open-addressed index of name hashes.
#include "model/name_index.h"

#include <stdexcept>

namespace corvina {

TNamespaceItem *&TNameIndex::Head(size_t Hash) {
  const uint32_t tag = TagOf(Hash);
  if (!m_slots.empty())
    if (const uint32_t slot = m_slots[Probe(Hash, tag)]) return m_entries[EntryOf(slot)].Head;
  if (m_entries.size() >= kMaxEntries)
    throw std::length_error("a namespace holds at most 16,777,215 distinct names");
  if ((m_entries.size() + 1) * 5 > m_slots.size() * 4) Grow();
  m_entries.push_back({Hash, nullptr});
  Place(tag, m_entries.size() - 1);
  return m_entries.back().Head;
}

size_t TNameIndex::SlotOf(size_t Entry) const {
  size_t i = HomeOf(TagOf(m_entries[Entry].Hash));
  while (EntryOf(m_slots[i]) != Entry) i = (i + 1) & m_mask;
  return i;
}

void TNameIndex::Erase(size_t Hash) {
  if (m_entries.empty()) return;
  size_t i = Probe(Hash, TagOf(Hash));
  if (!m_slots[i]) return;
  const size_t entry = EntryOf(m_slots[i]);
  // Backward shift: move up every following slot whose home lies at or before the hole (the
  // home comes from the entry's hash: the slot keeps only a few bits of the tag).
  for (size_t j = i;;) {
    j = (j + 1) & m_mask;
    if (!m_slots[j]) break;
    const size_t home = HomeOf(TagOf(m_entries[EntryOf(m_slots[j])].Hash));
    const bool staysAfterHole = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (staysAfterHole) continue;
    m_slots[i] = m_slots[j];
    i = j;
  }
  m_slots[i] = 0;
  // The last entry fills the place of the erased one.
  const size_t last = m_entries.size() - 1;
  if (entry != last) {
    const size_t at = SlotOf(last);
    m_slots[at] = SlotFor(TagOf(m_entries[last].Hash), entry);
    m_entries[entry] = m_entries[last];
  }
  m_entries.pop_back();
}

void TNameIndex::Clear() {
  std::vector<uint32_t>().swap(m_slots);
  std::vector<TEntry>().swap(m_entries);
  m_mask = 0;
  m_shift = 32;
}

void TNameIndex::Place(uint32_t Tag, size_t Entry) {
  size_t i = HomeOf(Tag);
  while (m_slots[i]) i = (i + 1) & m_mask;
  m_slots[i] = SlotFor(Tag, Entry);
}

void TNameIndex::Grow() {
  const size_t size = m_slots.empty() ? 16 : m_slots.size() * 2;
  m_slots.assign(size, 0);
  m_mask = size - 1;
  int bits = 0;
  while ((size_t(1) << bits) < size) ++bits;
  m_shift = 32 - bits;
  for (size_t k = 0; k < m_entries.size(); ++k) Place(TagOf(m_entries[k].Hash), k);
}

}  // namespace corvina
