// SPDX-License-Identifier: MIT
// The hooker's before and after handlers around a widget's own event handling.
#include "shell/hooker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "foundation/error.h"
#include "shell/app_errors.h"

namespace corvina {
namespace {

// Records the events of one custom type that reach its own handler.
class TProbe : public QWidget {
 public:
  // An event type above QEvent::User, so that Qt itself never sends it and only SendProbe produces
  // it.
  static constexpr QEvent::Type kProbe = QEvent::Type(QEvent::User + 17);
  std::vector<QString> *Log = nullptr;
  bool Throw = false;

 protected:
  // Every other event goes to QWidget::event, so the widget still works normally and the log
  // records probe events alone.
  bool event(QEvent *e) override {
    if (e->type() != kProbe) return QWidget::event(e);
    Log->push_back("control");
    if (Throw) throw EError("control failed");
    return true;
  }
};

class HookerTest : public testing::Test {
 protected:
  // The test's error handler writes into the same log as the handlers, so the order of errors
  // among the other steps can be checked; the destructor puts back the previous handler.
  HookerTest() {
    control.Log = &log;
    previous =
        SetApplicationErrorHandler([this](const QString &m) { log.push_back("error " + m); });
  }
  ~HookerTest() override { SetApplicationErrorHandler(previous); }

  // sendEvent delivers at once, so the log is complete when this returns.
  void SendProbe(QWidget &target) {
    QEvent e(TProbe::kProbe);
    QCoreApplication::sendEvent(&target, &e);
  }
  // The before handler sets the handled flag to HandleBefore; the after handler records whether
  // m.Result came back true. Both ignore events other than the probe.
  void RecordHandlers(bool HandleBefore, bool WithAfter) {
    hooker.OnBeforeMessage = [this, HandleBefore](TCustomHooker *, THookerMessage &m, bool &h) {
      if (m.Event->type() != TProbe::kProbe) return;
      log.push_back("before");
      h = HandleBefore;
    };
    if (WithAfter)
      hooker.OnAfterMessage = [this](TCustomHooker *, THookerMessage &m, bool &) {
        if (m.Event->type() == TProbe::kProbe)
          log.push_back(m.Result ? "after result" : "after no result");
      };
  }

  std::vector<QString> log;
  TProbe control;
  THooker hooker;
  TApplicationErrorHandler previous;
};

// The control's event() returned true, which reaches the after handler as its result.
TEST_F(HookerTest, BeforeControlAfterInOrder) {
  hooker.SetControl(&control);
  RecordHandlers(false, true);
  SendProbe(control);
  EXPECT_EQ(log, (std::vector<QString>{"before", "control", "after result"}));
}

// Marking the event handled in the before handler keeps it from the control, so there is no
// result.
TEST_F(HookerTest, HandledEventSkipsTheControl) {
  hooker.SetControl(&control);
  RecordHandlers(true, true);
  SendProbe(control);
  EXPECT_EQ(log, (std::vector<QString>{"before", "after no result"}));
}

TEST_F(HookerTest, WithoutAfterHandlerTheEventGoesOnNormally) {
  hooker.SetControl(&control);
  RecordHandlers(false, false);
  SendProbe(control);
  EXPECT_EQ(log, (std::vector<QString>{"before", "control"}));
}

// The control's exception goes to the application error handler, and the after handler still runs,
// with no result.
TEST_F(HookerTest, ErrorsReachTheErrorHandlerAndAfterStillRuns) {
  control.Throw = true;
  hooker.SetControl(&control);
  RecordHandlers(false, true);
  SendProbe(control);
  EXPECT_EQ(log,
            (std::vector<QString>{"before", "control", "error control failed", "after no result"}));
}

// After the move the old control gets the probe with no before or after handler around it.
TEST_F(HookerTest, SettingControlMovesTheHook) {
  TProbe other;
  other.Log = &log;
  hooker.SetControl(&control);
  RecordHandlers(false, true);
  hooker.SetControl(&other);
  SendProbe(control);
  EXPECT_EQ(log, (std::vector<QString>{"control"}));
  log.clear();
  SendProbe(other);
  EXPECT_EQ(log, (std::vector<QString>{"before", "control", "after result"}));
}

// The before handler wraps the recorded one and deletes the control; both rounds, with and without
// an after handler, stop after "before". The after handler is cleared at the end of each round.
TEST_F(HookerTest, ABeforeHandlerMayDestroyTheControl) {
  for (bool withAfter : {false, true}) {
    log.clear();
    auto *doomed = new TProbe;
    doomed->Log = &log;
    hooker.SetControl(doomed);
    RecordHandlers(false, withAfter);
    auto record = hooker.OnBeforeMessage;
    hooker.OnBeforeMessage = [&](TCustomHooker *Sender, THookerMessage &m, bool &h) {
      record(Sender, m, h);
      if (m.Event->type() == TProbe::kProbe) delete doomed;
    };
    SendProbe(*doomed);
    // The event has nobody left to go to: neither the control nor the after-handler gets it.
    EXPECT_EQ(log, (std::vector<QString>{"before"})) << withAfter;
    EXPECT_EQ(hooker.Control(), nullptr);
    hooker.OnAfterMessage = nullptr;
  }
}

// Deleting the control elsewhere also clears the hooker's pointer to it.
TEST_F(HookerTest, LetsGoOfADestroyedControl) {
  auto *doomed = new TProbe;
  hooker.SetControl(doomed);
  RecordHandlers(false, true);
  delete doomed;
  EXPECT_EQ(hooker.Control(), nullptr);
}

}  // namespace
}  // namespace corvina
