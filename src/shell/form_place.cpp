// SPDX-License-Identifier: MIT
// Restoring and saving a window's placement through an event filter on it.
#include "shell/form_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>

#include "foundation/knot.h"
#include "shell/app_errors.h"
#include "widgets/form_placement.h"

namespace corvina {

namespace {

// At most this many screen setups are remembered per form; the oldest goes first.
constexpr int kMaxScreenSetups = 8;

}  // namespace

// Parenting the object to the form destroys it along with the form. The filter sees the form's
// events before the form handles them.
TFormPlace::TFormPlace(QWidget *Form) : QObject(Form), m_form(Form) {
  if (m_form) m_form->installEventFilter(this);
  // By default the setup is named from the geometries of all current screens.
  ScreenSetup = [] {
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens()) screens << screen->geometry();
    return ScreenSetupName(screens);
  };
}

TFormPlace::~TFormPlace() {
  // m_form is a QPointer, so a form that is already gone is not touched here.
  if (m_form) m_form->removeEventFilter(this);
}

TKnot *TFormPlace::PlacementKnot() const {
  if (!m_form || !m_sessionFile) return nullptr;
  TKnot *knot = &m_sessionFile->Root();
  // A path that yields no knot leaves the form without a placement knot, and nothing is read or
  // written.
  if (!m_knotPath.isEmpty()) knot = knot->KnotByPath(m_knotPath, true);
  if (!knot) return nullptr;
  QString name = m_form->objectName();
  if (name.isEmpty()) {
    name = QString::fromLatin1(m_form->metaObject()->className());
    // Without an object name, the class name with its namespace removed is used: "ns::TForm"
    // becomes "TForm". With no colon, lastIndexOf gives -1 and mid(0) keeps the whole name.
    name = name.mid(name.lastIndexOf(u':') + 1);
  }
  return knot->Knot(name);
}

QString TFormPlace::ScreenSetupName(QList<QRect> Screens) {
  // Sorting by x, y, width and height gives the same screens the same name, whatever order
  // QGuiApplication reports them in.
  std::sort(Screens.begin(), Screens.end(), [](const QRect &A, const QRect &B) {
    return std::make_tuple(A.x(), A.y(), A.width(), A.height()) <
           std::make_tuple(B.x(), B.y(), B.width(), B.height());
  });
  QStringList parts;
  // A '+' is added only for non-negative coordinates, since negative ones bring their own minus
  // sign. 1920x1080 at (0,0) gives "1920x1080+0+0"; 1280x1024 at (-1280,0) gives
  // "1280x1024-1280+0".
  for (const QRect &r : Screens)
    parts << QStringLiteral("%1x%2%3%4%5%6")
                 .arg(r.width())
                 .arg(r.height())
                 .arg(r.x() < 0 ? QString() : QStringLiteral("+"))
                 .arg(r.x())
                 .arg(r.y() < 0 ? QString() : QStringLiteral("+"))
                 .arg(r.y());
  return parts.join(u',');
}

TKnot *TFormPlace::ScreenKnot(TKnot &Knot, bool Create) const {
  const QString setup = ScreenSetup ? ScreenSetup() : QString();
  // With no setup name there is no per-setup knot, and callers fall back to the form's own knot.
  if (setup.isEmpty()) return nullptr;
  int count = 0;
  for (TKnot *k = Knot.FindKnot(u"Screen"); k; k = Knot.FindNextKnot(k, u"Screen")) {
    if (k->ReadString(u"Setup") == setup) return k;
    ++count;
  }
  if (!Create) return nullptr;
  // The oldest setups stand first.
  for (; count >= kMaxScreenSetups; --count) delete Knot.FindKnot(u"Screen");
  TKnot *knot = Knot.AddKnot(QStringLiteral("Screen"));
  knot->WriteString("Setup", setup);
  return knot;
}

void TFormPlace::RestorePlacement() {
  // The flag is set before anything is read, so later show events never restore again, even when
  // no knot was found.
  m_restored = true;
  TKnot *knot = PlacementKnot();
  if (!knot) return;
  TKnot *screen = ScreenKnot(*knot, false);
  ReadFormPlacement(screen ? *screen : *knot, *m_form);
}

void TFormPlace::SavePlacement() {
  TKnot *knot = PlacementKnot();
  if (!knot) return;
  // The form's own knot always gets the placement, making it the last placement on any setup. The
  // setup's knot gets the same values.
  WriteFormPlacement(*knot, *m_form);
  if (TKnot *screen = ScreenKnot(*knot, true)) WriteFormPlacement(*screen, *m_form);
}

bool TFormPlace::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == m_form) {
    // Errors during restore or save go to RunGuarded, so they do not escape into Qt's event
    // handling.
    if (Event->type() == QEvent::Show && !m_restored)
      RunGuarded([this] { RestorePlacement(); });
    else if (Event->type() == QEvent::Close)
      RunGuarded([this] { SavePlacement(); });
  }
  // Returning false lets every event, close included, reach the form's own handling.
  return false;
}

}  // namespace corvina
