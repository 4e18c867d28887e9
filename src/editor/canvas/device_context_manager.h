// SPDX-License-Identifier: MIT
// The process-wide measuring context: its resolution, font creation and installed faces.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

class QPaintDevice;

namespace corvina {

// Font style bits, as text attributes and theme fonts store them.
constexpr int fsBold = 0x01;
constexpr int fsItalic = 0x02;
constexpr int fsUnderline = 0x04;
constexpr int fsStrikeOut = 0x08;

// Font pitch requests.
constexpr int fpDefault = 0;
constexpr int fpVariable = 1;
constexpr int fpFixed = 2;

// One instance for the process: made on first use and freed when the application object
// goes. Fonts are sized in pixels from points at the context's resolution, so text measures
// the same in the measuring image, in paint passes and on printers set up alike.
class TDeviceContextManager {
 public:
  static TDeviceContextManager &Instance();

  TDeviceContextManager(const TDeviceContextManager &) = delete;
  TDeviceContextManager &operator=(const TDeviceContextManager &) = delete;

  // A font of Face (empty: the platform's default face) at Size points: pixel height
  // round(Size × PixelsPerInch / 72); weight, italic, underline and strike-out from Style;
  // Pitch fpVariable or fpFixed asks for that pitch. The character set is kept for the
  // stored attributes only: Unicode faces cover every set. Orientation and escapement
  // are in tenths of a degree; text is always laid out horizontally, so they are ignored.
  QFont CreateFont(const QString &Face, int Size, int Orientation = 0, int Escapement = 0,
                   int Pitch = fpDefault, int Charset = 1, int Style = 0) const;
  // Releases a font made by CreateFont (it becomes the default font).
  void DeleteFont(QFont &Font) const { Font = QFont(); }

  // The vertical resolution of the measuring context, in dots per inch.
  int PixelsPerInch() const { return m_pixelsPerInch; }
  // The 1 × 1 measuring image, at the context's resolution.
  const QImage &Context() const { return m_context; }
  // Makes the measuring context compatible with Reference; none: the primary screen.
  void Reset(const QPaintDevice *Reference = nullptr);

 private:
  TDeviceContextManager();

  QImage m_context;
  int m_pixelsPerInch = 96;
};

// Whether the face is installed: the font database has it, or the font matcher resolves it
// to a face other than the one every unknown name falls back to (so an alias such as Arial
// counts when a metric-compatible face stands in for it). Letter case does not matter.
bool IsFontInstalled(const QString &Face);

// The first face of a comma-separated list that is installed; the pieces are taken as
// written, blanks included. Empty when none is.
QString FirstInstalledFont(const QString &Faces);

}  // namespace corvina
