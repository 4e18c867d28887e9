// SPDX-License-Identifier: MIT
// The scheme's index of elements by identifier: pages, chains of equal identifiers, growth.
#include "model/element_index.h"

#include "model/element.h"

namespace corvina {

size_t TElementIndex::Probe(uint32_t Number) const {
  size_t slot = Home(Number);
  while (m_slots[slot].Page && m_slots[slot].Number != Number) slot = (slot + 1) & Mask();
  return slot;
}

TElementIndex::TPage *TElementIndex::FindPage(uint32_t Number) const {
  return m_slots.empty() ? nullptr : m_slots[Probe(Number)].Page;
}

void TElementIndex::Grow() {
  std::vector<TSlot> old = std::move(m_slots);
  const size_t size = old.empty() ? 16 : old.size() * 2;
  m_slots.assign(size, TSlot{});
  m_shift = 64;
  for (size_t n = size; n > 1; n >>= 1) --m_shift;
  for (const TSlot &slot : old)
    if (slot.Page) m_slots[Probe(slot.Number)] = slot;
}

void TElementIndex::Insert(TElement *Element) {
  const int key = Element->m_id;
  const uint32_t number = NumberOf(key);
  // At most half full: the table is small, and probes stay short.
  if ((m_pages + 1) * 2 > m_slots.size()) Grow();
  TSlot &slot = m_slots[Probe(number)];
  if (!slot.Page) {
    slot.Number = number;
    slot.Page = new TPage;
    ++m_pages;
  }
  TPage &page = *slot.Page;
  TElement *&head = page.Heads[InPage(key)];
  ++m_count;
  if (!head) {
    head = Element;
    Element->m_sameID = nullptr;
    ++page.Used;
    return;
  }
  TElement **link = &head;
  while (*link && (*link)->m_registration < Element->m_registration) link = &(*link)->m_sameID;
  Element->m_sameID = *link;
  *link = Element;
}

void TElementIndex::Erase(TElement *Element) {
  if (m_slots.empty()) return;
  const size_t at = Probe(NumberOf(Element->m_id));
  TPage *page = m_slots[at].Page;
  if (!page) return;
  TElement **head = &page->Heads[InPage(Element->m_id)];
  TElement **link = head;
  while (*link && *link != Element) link = &(*link)->m_sameID;
  if (!*link) return;
  *link = Element->m_sameID;
  Element->m_sameID = nullptr;
  --m_count;
  if (!*head && --page->Used == 0) {
    delete page;
    RemoveSlot(at);
  }
}

// Frees a slot and moves back each page behind it that could not otherwise be found.
void TElementIndex::RemoveSlot(size_t Slot) {
  --m_pages;
  size_t hole = Slot;
  m_slots[hole].Page = nullptr;
  for (size_t next = (hole + 1) & Mask(); m_slots[next].Page; next = (next + 1) & Mask()) {
    const size_t home = Home(m_slots[next].Number);
    // The page stays when its home lies cyclically after the hole, up to where it is.
    const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (stays) continue;
    m_slots[hole] = m_slots[next];
    m_slots[next].Page = nullptr;
    hole = next;
  }
}

TElement *TElementIndex::Find(int ID) const {
  const TPage *page = FindPage(NumberOf(ID));
  return page ? page->Heads[InPage(ID)] : nullptr;
}

void TElementIndex::ForEach(void (*Callback)(TElement *Element)) const {
  for (const TSlot &slot : m_slots) {
    if (!slot.Page) continue;
    for (TElement *element : slot.Page->Heads)
      while (element) {
        TElement *next = element->m_sameID;
        Callback(element);
        element = next;
      }
  }
}

void TElementIndex::Clear() {
  for (const TSlot &slot : m_slots) delete slot.Page;
  m_slots.clear();
  m_pages = 0;
  m_count = 0;
  m_shift = 64;
}

}  // namespace corvina
