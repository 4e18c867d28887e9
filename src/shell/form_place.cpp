// SPDX-License-Identifier: MIT
// Restoring and saving a window's placement through an event filter on it.
#include "shell/form_place.h"

#include <QEvent>

#include "foundation/knot.h"
#include "shell/app_errors.h"
#include "widgets/form_placement.h"

namespace corvina {

TFormPlace::TFormPlace(QWidget *Form) : QObject(Form), m_form(Form) {
  if (m_form) m_form->installEventFilter(this);
}

TFormPlace::~TFormPlace() {
  if (m_form) m_form->removeEventFilter(this);
}

TKnot *TFormPlace::PlacementKnot() const {
  if (!m_form || !m_sessionFile) return nullptr;
  TKnot *knot = &m_sessionFile->Root();
  if (!m_knotPath.isEmpty()) knot = knot->KnotByPath(m_knotPath, true);
  if (!knot) return nullptr;
  QString name = m_form->objectName();
  if (name.isEmpty()) {
    name = QString::fromLatin1(m_form->metaObject()->className());
    name = name.mid(name.lastIndexOf(u':') + 1);
  }
  return knot->Knot(name);
}

void TFormPlace::RestorePlacement() {
  m_restored = true;
  if (TKnot *knot = PlacementKnot()) ReadFormPlacement(*knot, *m_form);
}

void TFormPlace::SavePlacement() {
  if (TKnot *knot = PlacementKnot()) WriteFormPlacement(*knot, *m_form);
}

bool TFormPlace::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == m_form) {
    if (Event->type() == QEvent::Show && !m_restored)
      RunGuarded([this] { RestorePlacement(); });
    else if (Event->type() == QEvent::Close)
      RunGuarded([this] { SavePlacement(); });
  }
  return false;
}

}  // namespace corvina
