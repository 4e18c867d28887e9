// SPDX-License-Identifier: MIT
// The two colour forms of the editor: 32-bit colours with alpha and platform colours.
#pragma once

#include <QColor>
#include <cstdint>

namespace corvina {

// 0xAARRGGBB; alpha 255 is opaque. Images and translucent fills use this form.
using TColor32 = uint32_t;

// 0x00BBGGRR, or a system colour (kSystemColorFlag | index), or clNone. Text, frames and
// opaque fills use this form; stored documents keep it as a number.
using TPlatformColor = uint32_t;

constexpr TPlatformColor clNone = 0x1FFFFFFF;
constexpr TPlatformColor kSystemColorFlag = 0x80000000;

// The system colours the program names, with their traditional indexes.
constexpr TPlatformColor clHighlight = kSystemColorFlag | 13;
constexpr TPlatformColor clHighlightText = kSystemColorFlag | 14;
constexpr TPlatformColor clBtnFace = kSystemColorFlag | 15;
constexpr TPlatformColor clGrayText = kSystemColorFlag | 17;
constexpr TPlatformColor clBtnText = kSystemColorFlag | 18;
constexpr TPlatformColor clInfoText = kSystemColorFlag | 23;
constexpr TPlatformColor clInfoBk = kSystemColorFlag | 24;
constexpr TPlatformColor clWindow = kSystemColorFlag | 5;
constexpr TPlatformColor clWindowText = kSystemColorFlag | 8;

constexpr TPlatformColor clBlack = 0x000000;
constexpr TPlatformColor clWhite = 0xFFFFFF;
constexpr TPlatformColor clBlue = 0xFF0000;

// An opaque platform colour from its channels.
constexpr TPlatformColor RGBToPlatform(int R, int G, int B) {
  return TPlatformColor(R & 0xFF) | TPlatformColor(G & 0xFF) << 8 | TPlatformColor(B & 0xFF) << 16;
}

// Drops alpha and swaps red and blue.
constexpr TPlatformColor Color32ToPlatform(TColor32 Color) {
  return (Color & 0x00FF00) | (Color & 0xFF) << 16 | (Color >> 16 & 0xFF);
}

// System colours resolve against the application palette; none (clNone) is black. The
// result is opaque.
TColor32 PlatformToColor32(TPlatformColor Color);

// The QColor of a platform colour (system colours resolved); clNone gives a transparent one.
QColor PlatformToQColor(TPlatformColor Color);

// The QColor of a 32-bit colour, alpha included.
inline QColor Color32ToQColor(TColor32 Color) { return QColor::fromRgba(Color); }

}  // namespace corvina
