// SPDX-License-Identifier: MIT
// Keeps a window's placement in a session file: restored when it is first shown, saved when
// it is asked to close.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

#include "shell/session_file.h"

namespace corvina {

class TKnot;

// Belongs to its form (the QObject parent) and watches it through an event filter: the first
// show event restores the placement before the window appears, after everything the form
// set up in its constructor; every close request writes the placement before the form's own
// close handling runs (which may still refuse). The knot is named after the form's
// objectName, or its class name when that is empty.
//
// The placement is remembered per screen setup: besides the form's own knot, which holds the
// last placement anywhere, a "Screen" knot under it holds the last placement made with the
// same screens (its "Setup" names them). A form shown on a setup it has been closed on before
// comes back where it was on that setup; on a new setup the last placement anywhere serves.
class TFormPlace : public QObject {
 public:
  explicit TFormPlace(QWidget *Form);
  ~TFormPlace() override;

  QWidget *Form() const { return m_form; }
  // A knot path under the session file's root; empty: the root itself.
  const QString &KnotPath() const { return m_knotPath; }
  void SetKnotPath(const QString &Value) { m_knotPath = Value; }
  TSessionFile *SessionFile() const { return m_sessionFile; }
  void SetSessionFile(TSessionFile *Value) { m_sessionFile = Value; }

  // The form's knot (created when missing); null without a form or a session file.
  TKnot *PlacementKnot() const;
  // What the two events do; callable directly, e.g. for a form that is shown already.
  void RestorePlacement();
  void SavePlacement();
  // The knot of the current screen setup under Knot; created when Create.
  TKnot *ScreenKnot(TKnot &Knot, bool Create) const;

  // Names a screen setup by the screens' places and sizes, in an order of their own.
  static QString ScreenSetupName(QList<QRect> Screens);
  // The current screen setup's name; the running screens' unless set otherwise (tests).
  std::function<QString()> ScreenSetup;

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  QPointer<QWidget> m_form;
  QString m_knotPath;
  QPointer<TSessionFile> m_sessionFile;
  bool m_restored = false;
};

}  // namespace corvina
