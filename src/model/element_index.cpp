// SPDX-License-Identifier: MIT
// The scheme's index of elements by identifier: probing, chains of equal identifiers, growth.
#include "model/element_index.h"

#include "model/element.h"

namespace corvina {

namespace {

// Identifiers are handed out in sequence, so elements made together have neighbouring
// identifiers. Each run of 32 neighbours shares one block of slots, and the multiplicative
// hash scatters the blocks: registering and freeing a document's elements touches the table
// block by block rather than one random cache line per element (a document of 100,000
// elements has a table far larger than the processor's cache), while a block's run still ends
// where the next scattered block begins.
constexpr int kBlockBits = 5;
constexpr size_t kBlockMask = (size_t(1) << kBlockBits) - 1;

int BlockOf(int Key) { return int(uint32_t(Key) >> kBlockBits); }
// The home slot of Key: its place in the block whose scattered home is BlockHome.
size_t InBlock(size_t BlockHome, int Key) {
  return (BlockHome & ~kBlockMask) | (size_t(uint32_t(Key)) & kBlockMask);
}

}  // namespace

size_t TElementIndex::Probe(int Key) const {
  size_t slot = InBlock(Home(BlockOf(Key)), Key);
  while (m_slots[slot].Head && m_slots[slot].Key != Key) slot = (slot + 1) & Mask();
  return slot;
}

void TElementIndex::Grow() {
  std::vector<TSlot> old = std::move(m_slots);
  const size_t size = old.empty() ? 64 : old.size() * 2;
  m_slots.assign(size, TSlot{});
  m_shift = 64;
  for (size_t n = size; n > 1; n >>= 1) --m_shift;
  for (const TSlot &slot : old)
    if (slot.Head) m_slots[Probe(slot.Key)] = slot;
}

void TElementIndex::Insert(TElement *Element) {
  // At most three quarters full: identifiers in sequence rarely share a home slot, so the
  // scans stay short even so.
  if ((m_keys + 1) * 4 > m_slots.size() * 3) Grow();
  const int key = Element->m_id;
  TSlot &slot = m_slots[Probe(key)];
  ++m_count;
  if (!slot.Head) {
    slot.Key = key;
    slot.Head = Element;
    Element->m_sameID = nullptr;
    ++m_keys;
    return;
  }
  TElement **link = &slot.Head;
  while (*link && (*link)->m_registration < Element->m_registration) link = &(*link)->m_sameID;
  Element->m_sameID = *link;
  *link = Element;
}

void TElementIndex::Erase(TElement *Element) {
  if (m_slots.empty()) return;
  const size_t at = Probe(Element->m_id);
  TSlot &slot = m_slots[at];
  TElement **link = &slot.Head;
  while (*link && *link != Element) link = &(*link)->m_sameID;
  if (!*link) return;
  *link = Element->m_sameID;
  Element->m_sameID = nullptr;
  --m_count;
  if (!slot.Head) RemoveSlot(at);
}

// Frees a slot and moves back each key behind it that could not otherwise be found.
void TElementIndex::RemoveSlot(size_t Slot) {
  --m_keys;
  size_t hole = Slot;
  m_slots[hole].Head = nullptr;
  for (size_t next = (hole + 1) & Mask(); m_slots[next].Head; next = (next + 1) & Mask()) {
    const size_t home = InBlock(Home(BlockOf(m_slots[next].Key)), m_slots[next].Key);
    // The key stays when its home lies cyclically after the hole, up to where it is.
    const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (stays) continue;
    m_slots[hole] = m_slots[next];
    m_slots[next].Head = nullptr;
    hole = next;
  }
}

TElement *TElementIndex::Find(int ID) const {
  if (m_slots.empty()) return nullptr;
  return m_slots[Probe(ID)].Head;
}

void TElementIndex::ForEach(void (*Callback)(TElement *Element)) const {
  for (const TSlot &slot : m_slots) {
    TElement *element = slot.Head;
    while (element) {
      TElement *next = element->m_sameID;
      Callback(element);
      element = next;
    }
  }
}

void TElementIndex::Clear() {
  m_slots.clear();
  m_keys = 0;
  m_count = 0;
  m_shift = 64;
}

}  // namespace corvina
