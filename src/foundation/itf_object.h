// SPDX-License-Identifier: MIT
// The notifying base of long-lived model objects: handlers called with a kind and two values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace corvina {

class TItfObject;

// A handler is a plain function and the receiver it is called for; the pair identifies it
// for removal. NotifyThunk<Class, &Class::Method> routes to a member function:
//   object.AddNotifyHandler(&NotifyThunk<Me, &Me::OnNotify>, this);
using TNotifyCallback = void (*)(void *Receiver, TItfObject *Sender, int Kind, intptr_t Param1,
                                 intptr_t Param2);

template <class C, void (C::*Method)(TItfObject *, int, intptr_t, intptr_t)>
void NotifyThunk(void *Receiver, TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2) {
  (static_cast<C *>(Receiver)->*Method)(Sender, Kind, P1, P2);
}

// Lifetime is explicit ownership: interface references never free an object, so there is
// no reference counting here.
class TItfObject {
 public:
  TItfObject() = default;
  TItfObject(const TItfObject &) = delete;
  TItfObject &operator=(const TItfObject &) = delete;
  virtual ~TItfObject() = default;

  // Calls the handlers from the last registered to the first. Each handler registered when
  // the notification began is called at most once; one added meanwhile is not called by
  // it; one removed before its turn is not called.
  virtual void Notify(int Kind, intptr_t Param1 = 0, intptr_t Param2 = 0);

  void AddNotifyHandler(TNotifyCallback Callback, void *Receiver);
  // Removes the last occurrence of the pair; nothing happens when it is absent.
  void RemoveNotifyHandler(TNotifyCallback Callback, void *Receiver);
  int NotifyHandlerCount() const { return m_handlers ? int(m_handlers->List.size()) : 0; }

 private:
  struct Handler {
    TNotifyCallback Callback;
    void *Receiver;
    uint64_t Serial;  // registration order, unique for the object's life
  };
  struct THandlers {
    std::vector<Handler> List;
    uint64_t NextSerial = 0;
  };
  // Made by the first handler and kept to the end, so that serials never repeat. Most
  // objects (every element and knot is one) never have a handler: they pay one pointer.
  std::unique_ptr<THandlers> m_handlers;
};

}  // namespace corvina
