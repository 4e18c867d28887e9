// SPDX-License-Identifier: MIT
// Keys pressed on a sheet as its window passes them on: down, the typed character, up.
#pragma once

#include <QString>

#include "editor/sheet/sheet.h"

namespace corvina {

// Presses Code; Typed follows as the typed character unless the key was consumed on its way
// down.
inline void PressKey(TSheet &Sheet, int Code, QChar Typed = QChar(),
                     Qt::KeyboardModifiers Shift = Qt::NoModifier) {
  int key = Code;
  Sheet.KeyDown(key, Shift);
  if (key && !Typed.isNull()) Sheet.KeyPress(Typed);
  key = Code;
  Sheet.KeyUp(key, Shift);
}

inline void TypeText(TSheet &Sheet, const QString &Text) {
  for (QChar c : Text) Sheet.KeyPress(c);
}

}  // namespace corvina
