// SPDX-License-Identifier: MIT
// Keeps a window's placement in a session file: restored when it is first shown, saved when
// it is asked to close.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "shell/session_file.h"

namespace corvina {

class TKnot;

// Belongs to its form (the QObject parent) and watches it through an event filter: the first
// show event restores the placement before the window appears, after everything the form
// set up in its constructor; every close request writes the placement before the form's own
// close handling runs (which may still refuse). The knot is named after the form's
// objectName, or its class name when that is empty.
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

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  QPointer<QWidget> m_form;
  QString m_knotPath;
  QPointer<TSessionFile> m_sessionFile;
  bool m_restored = false;
};

}  // namespace corvina
