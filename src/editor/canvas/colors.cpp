// SPDX-License-Identifier: MIT
// System colours resolved against the application palette.
#include "editor/canvas/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace corvina {

namespace {

QColor SystemColor(int Index) {
  const QPalette palette = QGuiApplication::palette();
  switch (Index) {
    case 1:   // desktop
    case 4:   // menu
    case 15:  // button face
      return palette.color(QPalette::Button);
    case 0:   // scroll bar
    case 12:  // application workspace
      return palette.color(QPalette::Mid);
    case 5:
      return palette.color(QPalette::Base);
    case 6:   // window frame
    case 16:  // button shadow
      return palette.color(QPalette::Dark);
    case 7:  // menu text
    case 8:
      return palette.color(QPalette::Text);
    case 13:
      return palette.color(QPalette::Highlight);
    case 14:
      return palette.color(QPalette::HighlightedText);
    case 17:
      return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:
      return palette.color(QPalette::ButtonText);
    case 20:  // button highlight
      return palette.color(QPalette::Light);
    case 21:  // dark 3-D shadow
      return palette.color(QPalette::Shadow);
    case 22:  // light 3-D edge
      return palette.color(QPalette::Midlight);
    case 23:
      return palette.color(QPalette::ToolTipText);
    case 24:
      return palette.color(QPalette::ToolTipBase);
    case 26:  // hot-tracked item
      return palette.color(QPalette::Link);
    default:
      return palette.color(QPalette::WindowText);
  }
}

}  // namespace

TColor32 PlatformToColor32(TPlatformColor Color) {
  if (Color == clNone) return 0xFF000000;
  if (Color & kSystemColorFlag) return SystemColor(int(Color & 0xFF)).rgb() | 0xFF000000;
  return 0xFF000000 | (Color & 0x00FF00) | (Color & 0xFF) << 16 | (Color >> 16 & 0xFF);
}

QColor PlatformToQColor(TPlatformColor Color) {
  if (Color == clNone) return QColor(Qt::transparent);
  return QColor::fromRgb(PlatformToColor32(Color));
}

}  // namespace corvina
