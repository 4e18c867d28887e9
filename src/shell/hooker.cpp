// SPDX-License-Identifier: MIT
// The event filter behind THooker.
#include "shell/hooker.h"

#include <QEvent>

#include "shell/app_errors.h"

namespace corvina {

TCustomHooker::TCustomHooker(QObject *Owner) : QObject(Owner) {}

TCustomHooker::~TCustomHooker() { SetControl(nullptr); }

void TCustomHooker::SetControl(QWidget *Value) {
  if (Value == m_control) return;
  if (m_control) m_control->removeEventFilter(this);
  m_control = Value;
  if (m_control) m_control->installEventFilter(this);
}

void TCustomHooker::RunHandler(const THookerMessageEvent &Handler, THookerMessage &Message,
                               bool &Handled) {
  if (Handler) RunGuarded([&] { Handler(this, Message, Handled); });
}

bool TCustomHooker::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched != m_control || Event->type() == QEvent::DeferredDelete) return false;
  THookerMessage message{Event, false};
  bool handled = false;
  RunHandler(OnBeforeMessage, message, handled);
  // A handler that destroyed the control leaves the event nobody to go to; Qt must not
  // deliver it either.
  if (!m_control) return true;
  if (!handled && !OnAfterMessage) return false;
  if (!handled) {
    // QObject::event is public on QObject, protected on QWidget: call it through the base.
    QObject *control = m_control;
    RunGuarded([&] { message.Result = control->event(Event); });
  }
  // The control may have been destroyed while it handled the event.
  if (m_control) {
    bool ignored = false;
    RunHandler(OnAfterMessage, message, ignored);
  }
  return true;
}

}  // namespace corvina
