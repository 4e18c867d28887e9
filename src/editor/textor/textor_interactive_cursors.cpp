// SPDX-License-Identifier: MIT
// The text cursors: kinds to cursor numbers, numbers to the program's cursor images.
#include <QCursor>
#include <QHash>
#include <QPixmap>
#include <QSettings>

#include "editor/textor/textor_interactive.h"

namespace corvina {

int OrdinaryTextCursorKind(bool DropDown, bool MultiLine, bool Rich, bool Typing) {
  if (DropDown) return tckFieldDropDown;
  if (!MultiLine) return Rich ? tckFieldElements : tckField;
  return Typing ? tckContainerText : tckContainer;
}

int TextorCursorNumber(int Kind) {
  switch (Kind) {
    case tckField:
      return crTextorFieldBeam;
    case tckFieldElements:
      return crTextorFieldElementsBeam;
    case tckFieldDropDown:
      return crTextorFieldDropDownBeam;
    case tckContainer:
      return crTextorContainerBeam;
    case tckContainerText:
      return crTextorContainerTextBeam;
    case tckLink:
      return crSystemHand;
    default:
      return 0;
  }
}

namespace {

// The program's cursor images by number, read once from the resources: the index file
// names each image, its number and its hot spot.
const QHash<int, QCursor> &ProgramCursors() {
  static const QHash<int, QCursor> cursors = [] {
    QHash<int, QCursor> result;
    QSettings index(QStringLiteral(":/cursors/cursors.ini"), QSettings::IniFormat);
    for (const QString &name : index.childGroups()) {
      index.beginGroup(name);
      const int number = index.value(QStringLiteral("Id"), 0).toInt();
      const int x = index.value(QStringLiteral("HotSpotX"), 0).toInt();
      const int y = index.value(QStringLiteral("HotSpotY"), 0).toInt();
      index.endGroup();
      const QPixmap image(QStringLiteral(":/cursors/%1.png").arg(name));
      if (number > 0 && !image.isNull()) result.insert(number, QCursor(image, x, y));
    }
    return result;
  }();
  return cursors;
}

}  // namespace

// Not one of the program's images: the system's sign that nothing can be dropped here (a
// table's lines dragged where they cannot go).
constexpr int kSystemNoDropCursor = -22;

QCursor TextorCursor(int Number) {
  if (Number == crSystemHand) return QCursor(Qt::PointingHandCursor);
  if (Number == kSystemNoDropCursor) return QCursor(Qt::ForbiddenCursor);
  const auto &cursors = ProgramCursors();
  const auto found = cursors.find(Number);
  return found != cursors.end() ? *found : QCursor(Qt::ArrowCursor);
}

}  // namespace corvina
