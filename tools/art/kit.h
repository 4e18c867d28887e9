// SPDX-License-Identifier: MIT
// Drawing kit of the art generator: the colour scheme and pixel-aligned primitives.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace corvina::art {

// One hue of the scheme: a fill, the darker outline drawn around it, a pale tint.
struct Hue {
  QColor fill;
  QColor line;
  QColor light;
};

// The colour scheme shared by every picture, so that strips drawn by different
// functions read as one family.
namespace hue {
inline const Hue kBlue{QColor(0x22, 0x8b, 0xe6), QColor(0x18, 0x64, 0xab), QColor(0xd0, 0xeb, 0xff)};
inline const Hue kIndigo{QColor(0x4c, 0x6e, 0xf5), QColor(0x36, 0x4f, 0xc7), QColor(0xdb, 0xe4, 0xff)};
inline const Hue kViolet{QColor(0x79, 0x50, 0xf2), QColor(0x5f, 0x3d, 0xc4), QColor(0xe5, 0xdb, 0xff)};
inline const Hue kTeal{QColor(0x12, 0xb8, 0x86), QColor(0x08, 0x7f, 0x5b), QColor(0xc3, 0xfa, 0xe8)};
inline const Hue kCyan{QColor(0x15, 0xaa, 0xbf), QColor(0x0b, 0x72, 0x85), QColor(0xc5, 0xf6, 0xfa)};
inline const Hue kGreen{QColor(0x40, 0xc0, 0x57), QColor(0x2b, 0x8a, 0x3e), QColor(0xd3, 0xf9, 0xd8)};
inline const Hue kYellow{QColor(0xfa, 0xb0, 0x05), QColor(0xe6, 0x77, 0x00), QColor(0xff, 0xf3, 0xbf)};
inline const Hue kOrange{QColor(0xfd, 0x7e, 0x14), QColor(0xd9, 0x48, 0x0f), QColor(0xff, 0xe8, 0xcc)};
inline const Hue kRed{QColor(0xfa, 0x52, 0x52), QColor(0xc9, 0x2a, 0x2a), QColor(0xff, 0xe3, 0xe3)};
inline const Hue kPink{QColor(0xe6, 0x49, 0x80), QColor(0xa6, 0x1e, 0x4d), QColor(0xff, 0xde, 0xeb)};
inline const Hue kSlate{QColor(0x86, 0x8e, 0x96), QColor(0x49, 0x50, 0x57), QColor(0xe9, 0xec, 0xef)};
inline const Hue kPaper{QColor(0xff, 0xff, 0xff), QColor(0x86, 0x8e, 0x96), QColor(0xf1, 0xf3, 0xf5)};
inline const QColor kInk(0x34, 0x3a, 0x40);
inline const QColor kWhite(0xff, 0xff, 0xff);
inline const QColor kNone(0, 0, 0, 0);
}  // namespace hue

// A painter over one square image of `s` pixels. Rectangles are given in whole pixels
// (x, y, width, height); outlines are one pixel wide and lie inside the rectangle, so
// every axis-aligned edge covers whole pixels and stays sharp at 12 and 16 pixels.
class Kit {
 public:
  Kit(QPainter &painter, int size) : p(painter), s(size) {}

  QPainter &p;
  const int s;

  bool Small() const { return s <= 16; }
  // Scales a length designed for 16 pixels to this size, rounded to whole pixels.
  int U(double v16) const;

  void Fill(int x, int y, int w, int h, const QColor &c);
  void HLine(int x1, int x2, int y, const QColor &c, int t = 1) { Fill(x1, y, x2 - x1 + 1, t, c); }
  void VLine(int x, int y1, int y2, const QColor &c, int t = 1) { Fill(x, y1, t, y2 - y1 + 1, c); }
  // A filled rectangle with a one-pixel outline inside its bounds; radius in pixels.
  void Box(int x, int y, int w, int h, const QColor &fill, const QColor &line, double r = 0);
  // A filled disc inside the square (x, y, d, d) with a one-pixel outline.
  void Disc(double x, double y, double d, const QColor &fill, const QColor &line);
  // Makes a disc fully transparent again: the gap around a badge over another shape.
  void ClearDisc(double x, double y, double d);
  void Polygon(std::initializer_list<QPointF> pts, const QColor &fill, const QColor &line);
  // Strokes a path with round joins; `w` is the pen width in pixels.
  void Stroke(const QPainterPath &path, const QColor &c, double w, bool roundCap = true);
  void FillPath(const QPainterPath &path, const QColor &fill, const QColor &line = hue::kNone,
                double w = 1);
  void Text(const QRectF &r, const QString &text, const QColor &c, double px, bool bold = true,
            int flags = Qt::AlignCenter);
};

using Draw = std::function<void(Kit &)>;

// One image of a strip: what it shows (for the contact sheet and the index list) and how
// it is drawn.
struct Frame {
  QString caption;
  Draw draw;
};

// A strip: images of one size side by side in one row, loaded by the program under `name`.
struct Strip {
  QString name;
  int size = 16;
  QString purpose;
  std::vector<Frame> frames;
};

// Renders a strip into one ARGB image (one row of `size`-pixel images).
QImage RenderStrip(const Strip &strip);
// Renders one square image.
QImage RenderOne(int size, const Draw &draw);

// Glyph pieces shared by several strips.
namespace glyph {
void Page(Kit &k, int x, int y, int w, int h, const Hue &h0 = hue::kPaper, int fold = -1);
void Folder(Kit &k, int x, int y, int w, int h, const Hue &h0 = hue::kYellow);
void Check(Kit &k, QRectF r, const QColor &c, double w);
void Cross(Kit &k, QRectF r, const QColor &c, double w);
void Plus(Kit &k, int cx, int cy, int arm, const QColor &c, int t);
void Arrow(Kit &k, QPointF from, QPointF to, const QColor &c, double w, double head);
// A round sign: a disc of the hue with a white mark drawn by `mark` in the inner square.
void Badge(Kit &k, int x, int y, int d, const Hue &h0, const std::function<void(QRectF)> &mark);
// The field-kind badge: a rounded square of the kind's hue with a white glyph.
void KindBadge(Kit &k, int kind);
}  // namespace glyph

}  // namespace corvina::art
