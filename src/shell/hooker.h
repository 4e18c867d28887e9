// SPDX-License-Identifier: MIT
// Intercepts the events of one widget, with a handler before and one after the widget's own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace corvina {

class TCustomHooker;

// One event on its way to the control. Result is what the control's own handling answered
// (QObject::event); a before-handler that handles the event sets the answer itself.
struct THookerMessage {
  QEvent *Event = nullptr;
  bool Result = false;
};

using THookerMessageEvent =
    std::function<void(TCustomHooker *Sender, THookerMessage &Message, bool &Handled)>;

// The hooker is an event filter on its control. For each event: OnBeforeMessage runs; unless
// it set Handled, the control handles the event; then OnAfterMessage runs (also when the
// control's handling raised an error). Errors inside any of them go to the application's
// error handler, never into Qt's event loop.
//
// Without an after-handler an unhandled event simply continues on Qt's normal way. With one,
// the hooker has the control handle the event itself (QObject::event) so that it can run
// the after-handler once the control is done; event filters installed on the control before
// the hooker are then not consulted for that event.
//
// Deferred deletion is never blocked: the control's destruction is not something a handler
// may refuse. When the control is destroyed the hooker lets go of it.
class TCustomHooker : public QObject {
 public:
  explicit TCustomHooker(QObject *Owner = nullptr);
  ~TCustomHooker() override;

  QWidget *Control() const { return m_control; }
  // Detaches from the old control and attaches to the new one.
  void SetControl(QWidget *Value);

  THookerMessageEvent OnBeforeMessage;
  THookerMessageEvent OnAfterMessage;

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  void RunHandler(const THookerMessageEvent &Handler, THookerMessage &Message, bool &Handled);

  QPointer<QWidget> m_control;
};

class THooker : public TCustomHooker {
 public:
  using TCustomHooker::TCustomHooker;
};

}  // namespace corvina
