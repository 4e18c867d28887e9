// SPDX-License-Identifier: MIT
// Notification handlers of TItfObject.
#include "foundation/itf_object.h"

#include <algorithm>

namespace corvina {

void TItfObject::AddNotifyHandler(TNotifyCallback Callback, void *Receiver) {
  if (!m_handlers) m_handlers = std::make_unique<THandlers>();
  m_handlers->List.push_back({Callback, Receiver, m_handlers->NextSerial++});
}

void TItfObject::RemoveNotifyHandler(TNotifyCallback Callback, void *Receiver) {
  if (!m_handlers) return;
  std::vector<Handler> &list = m_handlers->List;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->Callback == Callback && it->Receiver == Receiver) {
      list.erase(std::next(it).base());
      return;
    }
  }
}

void TItfObject::Notify(int Kind, intptr_t Param1, intptr_t Param2) {
  if (!m_handlers || m_handlers->List.empty()) return;
  std::vector<Handler> &list = m_handlers->List;
  // Handlers only ever join at the top and leave without reordering the rest, so the list
  // stays sorted by serial. Walking the serials present at the start, top first, and calling
  // those still registered is the same walk as re-finding the position after each call.
  std::vector<uint64_t> pending;
  pending.reserve(list.size());
  for (auto it = list.rbegin(); it != list.rend(); ++it) pending.push_back(it->Serial);
  for (uint64_t serial : pending) {
    auto found = std::lower_bound(list.begin(), list.end(), serial,
                                  [](const Handler &h, uint64_t s) { return h.Serial < s; });
    if (found == list.end() || found->Serial != serial) continue;  // removed meanwhile
    Handler h = *found;
    h.Callback(h.Receiver, this, Kind, Param1, Param2);
  }
}

}  // namespace corvina
