// SPDX-License-Identifier: MIT
// Notification handlers of TItfObject.
#include "foundation/itf_object.h"

#include <algorithm>

namespace corvina {

void TItfObject::AddNotifyHandler(TNotifyCallback Callback, void *Receiver) {
  m_handlers.push_back({Callback, Receiver, m_nextSerial++});
}

void TItfObject::RemoveNotifyHandler(TNotifyCallback Callback, void *Receiver) {
  for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) {
    if (it->Callback == Callback && it->Receiver == Receiver) {
      m_handlers.erase(std::next(it).base());
      return;
    }
  }
}

void TItfObject::Notify(int Kind, intptr_t Param1, intptr_t Param2) {
  if (m_handlers.empty()) return;
  // Handlers only ever join at the top and leave without reordering the rest, so the list
  // stays sorted by serial. Walking the serials present at the start, top first, and calling
  // those still registered is the same walk as re-finding the position after each call.
  std::vector<uint64_t> pending;
  pending.reserve(m_handlers.size());
  for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) pending.push_back(it->Serial);
  for (uint64_t serial : pending) {
    auto found = std::lower_bound(m_handlers.begin(), m_handlers.end(), serial,
                                  [](const Handler &h, uint64_t s) { return h.Serial < s; });
    if (found == m_handlers.end() || found->Serial != serial) continue;  // removed meanwhile
    Handler h = *found;
    h.Callback(h.Receiver, this, Kind, Param1, Param2);
  }
}

}  // namespace corvina
