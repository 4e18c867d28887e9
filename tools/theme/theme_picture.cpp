// SPDX-License-Identifier: MIT
// Draws the built-in theme picture: every piece at the rectangle its description names.
//
// Each piece is painted anti-aliased into an image of its own size and then copied into the
// sheet, so no piece bleeds into a neighbour. Pieces that are cut in nine keep their rounded
// corners inside the corner zones and are uniform along the straight runs, which are the
// parts stretched or tiled. The colour swatches that the description references are set
// last, as exact single pixels.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 150;
constexpr int kHeight = 129;

// Frames of titled elements: a neutral grey that the role colours tint into mid tones on
// which the light label font reads well.
const QColor kFrameFill(84, 84, 84);
const QColor kFrameRim(58, 58, 58);
const QColor kFrameHighlight(112, 112, 112);

const QColor kBoxBorder(158, 172, 197);
const QColor kGreyFill(241, 241, 239);
const QColor kGreyBorder(184, 184, 180);
const QColor kNoteFill(255, 249, 200);
const QColor kNoteBorder(212, 193, 118);
const QColor kNoteFold(241, 227, 158);
const QColor kSignInk(38, 66, 128);

using Painter = std::function<void(QPainter &, int, int)>;

struct Piece {
  const char *Name;
  int X1, Y1, X2, Y2;  // both corners inclusive, as the description writes them
  Painter Paint;
};

void Disc(QPainter &p, QPointF Centre, qreal Radius, const QColor &Fill) {
  p.setPen(Qt::NoPen);
  p.setBrush(Fill);
  p.drawEllipse(Centre, Radius, Radius);
}

// The frame of titled elements: a disc filling the whole square, with a darker rim and a
// light line just inside its top half, so that stretched frames get a soft bevel.
void PaintElement(QPainter &p, int w, int) {
  const qreal r = w / 2.0;
  const QPointF c(r, r);
  Disc(p, c, r, kFrameRim);
  Disc(p, c, r - 1, kFrameFill);
  QPainterPath top;
  top.addRect(0, 0, w, r - 2);
  p.save();
  p.setClipPath(top);
  p.setPen(QPen(kFrameHighlight, 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r - 1.5, r - 1.5);
  p.restore();
}

// A diagonal hatch that repeats seamlessly every 8 pixels in both directions.
void PaintHatch(QPainter &p, int w, int h) {
  QImage &img = *static_cast<QImage *>(p.device());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int d = ((x + y) % 8 + 8) % 8;
      const qreal dist = std::min(d, 8 - d);
      const qreal cover = std::clamp(1.6 - dist, 0.0, 1.0);
      const int a = int(std::lround(120 * cover));
      img.setPixelColor(x, y, QColor(232, 118, 28, a));
    }
}

void PaintMark(QPainter &p, int w, int h) {
  QPainterPath outer, inner;
  outer.addRoundedRect(0, 0, w, h, 1.5, 1.5);
  inner.addRect(2, 2, w - 4, h - 4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(222, 44, 44));
  p.drawPath(outer.subtracted(inner));
}

// A note with its top right corner folded over.
void PaintComment(QPainter &p, int w, int h) {
  const qreal l = 0.5, t = 0.5, r = w - 0.5, b = h - 0.5, fold = 5, rad = 2;
  QPainterPath note;
  note.moveTo(l + rad, t);
  note.lineTo(r - fold, t);
  note.lineTo(r, t + fold);
  note.lineTo(r, b - rad);
  note.quadTo(r, b, r - rad, b);
  note.lineTo(l + rad, b);
  note.quadTo(l, b, l, b - rad);
  note.lineTo(l, t + rad);
  note.quadTo(l, t, l + rad, t);
  p.setPen(QPen(kNoteBorder, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.setBrush(kNoteFill);
  p.drawPath(note);
  QPainterPath flap;
  flap.moveTo(r - fold, t);
  flap.lineTo(r - fold, t + fold);
  flap.lineTo(r, t + fold);
  flap.closeSubpath();
  p.setBrush(kNoteFold);
  p.drawPath(flap);
}

// A speech bubble whose tail points up and left, towards the element it describes.
void PaintDescription(QPainter &p, int w, int h) {
  const qreal body = 8.5;
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(body, 0.5, w - body - 0.5, h - 1), 3, 3);
  QPainterPath tail;
  tail.moveTo(body + 1, 2.5);
  tail.quadTo(4, 1.2, 0.6, 0.8);
  tail.quadTo(4, 4.5, body + 1, 7.5);
  tail.closeSubpath();
  p.setPen(QPen(kNoteBorder, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.setBrush(kNoteFill);
  p.drawPath(bubble.united(tail).simplified());
}

void PaintLine(QPainter &p, int w, int h) { p.fillRect(0, 0, w, h, QColor(255, 255, 255, 92)); }

void PaintChess(QPainter &p, int w, int h) {
  for (int y = 0; y < h; y += 6)
    for (int x = 0; x < w; x += 6)
      p.fillRect(x, y, 6, 6, ((x + y) / 6) % 2 ? QColor(214, 214, 214) : QColor(250, 250, 250));
}

void PaintUnaccepted(QPainter &p, int w, int h) {
  p.setPen(QPen(kGreyBorder.darker(108), 1));
  p.setBrush(kGreyFill.darker(103));
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2, 2);
}

// The box of fields, names and containers. Its body spans columns 1 to 13 so that the
// container's cut (one column narrower on each side) is exactly the body, and rows 0 to 14,
// so that a one-pixel padding keeps text clear of the border.
void PaintFieldBox(QPainter &p, int w, int h) {
  p.setPen(QPen(kBoxBorder, 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(1.5, 0.5, w - 3, h - 1), 3.5, 3.5);
}

// Substitution boxes: the whole box, and its beginning, continuation and end cut at the
// open side.
void PaintGreyBox(QPainter &p, qreal Left, qreal Right, int h) {
  p.setPen(QPen(kGreyBorder, 1));
  p.setBrush(kGreyFill);
  p.drawRoundedRect(QRectF(Left, 0.5, Right - Left, h - 1), 5, 5);
}
void PaintSubstitution(QPainter &p, int w, int h) { PaintGreyBox(p, 0.5, w - 0.5, h); }
void PaintSubstitutionBegin(QPainter &p, int w, int h) { PaintGreyBox(p, 0.5, w + 20, h); }
void PaintSubstitutionContinue(QPainter &p, int w, int h) { PaintGreyBox(p, -20, w + 20, h); }
void PaintSubstitutionEnd(QPainter &p, int w, int h) { PaintGreyBox(p, -20, w - 0.5, h); }

void PaintCheckCircle(QPainter &p, int w, int) {
  const qreal c = w / 2.0;
  p.setPen(QPen(QColor(128, 145, 182), 1));
  p.setBrush(QColor(250, 252, 255));
  p.drawEllipse(QPointF(c, c), c - 0.75, c - 0.75);
}

void PaintCheckBoxChecked(QPainter &p, int w, int h) {
  PaintCheckCircle(p, w, h);
  QPainterPath tick;
  tick.moveTo(3.9, 7.3);
  tick.lineTo(6.1, 9.6);
  tick.lineTo(10.3, 4.6);
  p.setPen(QPen(QColor(30, 128, 72), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

// An asterisk of three bars through the centre, outlined so it shows on light and dark.
void PaintNeedValue(QPainter &p, int w, int) {
  const QPointF c(w / 2.0, w / 2.0);
  QPainterPath star;
  for (int i = 0; i < 3; ++i) {
    const qreal a = M_PI / 2 + i * M_PI / 3;
    const QPointF d = QPointF(std::cos(a), std::sin(a)) * 4.7;
    star.moveTo(c - d);
    star.lineTo(c + d);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(178, 112, 0, 240), 3.9, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(star);
  p.setPen(QPen(QColor(255, 206, 36), 2.0, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(star);
}

// A red warning triangle with a white exclamation mark on whole pixels, so it stays crisp.
void PaintError(QPainter &p, int w, int) {
  const QColor red(214, 48, 38);
  QPolygonF tri;
  tri << QPointF(w / 2.0, 1.2) << QPointF(w - 0.9, w - 1.5) << QPointF(0.9, w - 1.5);
  p.setPen(QPen(red, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(red);
  p.drawPolygon(tri);
  const int mid = w / 2;
  p.fillRect(QRect(mid - 1, 5, 2, 4), Qt::white);
  p.fillRect(QRect(mid - 1, 10, 2, 2), Qt::white);
}

void PaintFrameSingle(QPainter &p, int w, int h) {
  p.setPen(QPen(QColor(184, 184, 184), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
}

// Every other pixel of the border; the edges are tiled, so their middle pattern starts with
// a gap after the corner dot.
void PaintFrameDot(QPainter &p, int w, int h) {
  QImage &img = *static_cast<QImage *>(p.device());
  const QColor dot(128, 128, 128);
  for (int i = 0; i < w; ++i)
    if (i == 0 || i == w - 1 || i % 2 == 0) {
      img.setPixelColor(i, 0, dot);
      img.setPixelColor(i, h - 1, dot);
    }
  for (int i = 0; i < h; ++i)
    if (i == 0 || i == h - 1 || i % 2 == 0) {
      img.setPixelColor(0, i, dot);
      img.setPixelColor(w - 1, i, dot);
    }
}

void PaintReferenced(QPainter &p, int w, int) {
  const QPointF c(w / 2.0, w / 2.0);
  Disc(p, c, w / 2.0 - 0.2, QColor(46, 102, 204));
  Disc(p, c, 1.15, Qt::white);
}

void PaintLogicFrame(QPainter &p, int w, int h) {
  p.setPen(QPen(QColor(146, 162, 194), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 6, 6);
}

// Expand buttons: a round button whose strength says whether there is something to show.
enum class Sign { None, Plus, Minus };
void PaintButton(QPainter &p, int w, Sign s, bool Strong) {
  const QPointF c(w / 2.0, w / 2.0);
  // A faint dark ring outlines the button on light backgrounds.
  p.setPen(QPen(QColor(30, 50, 100, Strong ? 110 : 70), 1));
  p.setBrush(QColor(255, 255, 255, Strong ? 240 : 100));
  p.drawEllipse(c, 7.8, 7.8);
  const QColor ink(kSignInk.red(), kSignInk.green(), kSignInk.blue(), Strong ? 255 : 150);
  const int mid = w / 2;  // the middle pixel; bars 3 pixels thick stay crisp around it
  if (s != Sign::None) p.fillRect(mid - 4, mid - 1, 9, 3, ink);
  if (s == Sign::Plus) p.fillRect(mid - 1, mid - 4, 3, 9, ink);
}
void PaintCollapsed(QPainter &p, int w, int) { PaintButton(p, w, Sign::None, false); }
void PaintCollapsedData(QPainter &p, int w, int) { PaintButton(p, w, Sign::Plus, true); }
void PaintExpanded(QPainter &p, int w, int) { PaintButton(p, w, Sign::Minus, false); }
void PaintExpandedData(QPainter &p, int w, int) { PaintButton(p, w, Sign::Minus, true); }

const std::vector<Piece> kPieces = {
    {"Element", 0, 0, 22, 22, PaintElement},
    {"ExternalEditingMode", 33, 0, 40, 7, PaintHatch},
    {"Mark", 41, 0, 47, 6, PaintMark},
    {"Comment", 59, 0, 77, 13, PaintComment},
    {"Description", 80, 0, 108, 15, PaintDescription},
    {"Line", 64, 15, 78, 15, PaintLine},
    {"ImageChess", 30, 16, 41, 27, PaintChess},
    {"Unaccepted", 43, 16, 54, 26, PaintUnaccepted},
    {"Field", 0, 29, 14, 43, PaintFieldBox},
    {"Substitution", 26, 29, 40, 49, PaintSubstitution},
    {"SubstitutionBegin", 52, 29, 59, 49, PaintSubstitutionBegin},
    {"SubstitutionContinue", 61, 29, 62, 49, PaintSubstitutionContinue},
    {"SubstitutionEnd", 64, 29, 70, 49, PaintSubstitutionEnd},
    {"CheckBoxChecked", 26, 51, 39, 64, PaintCheckBoxChecked},
    {"CheckBoxUnchecked", 41, 51, 54, 64, PaintCheckCircle},
    {"NeedValue", 56, 51, 69, 64, PaintNeedValue},
    {"Error", 71, 51, 84, 64, PaintError},
    {"FrameSingle", 29, 87, 33, 91, PaintFrameSingle},
    {"FrameDot", 34, 87, 39, 92, PaintFrameDot},
    {"Referenced", 46, 89, 52, 95, PaintReferenced},
    {"LogicFrame", 33, 97, 52, 117, PaintLogicFrame},
    {"Collapsed", 54, 108, 74, 128, PaintCollapsed},
    {"Expanded", 79, 108, 99, 128, PaintExpanded},
    {"CollapsedData", 104, 108, 124, 128, PaintCollapsedData},
    {"ExpandedData", 129, 108, 149, 128, PaintExpandedData},
};

struct Swatch {
  int X, Y;
  QRgb Color;
};

// The colours that the description references by pixel position.
const std::vector<Swatch> kSwatches = {
    {26, 0, qRgba(229, 234, 255, 255)},  {28, 0, qRgba(0, 0, 0, 255)},
    {29, 0, qRgba(0, 0, 0, 255)},        {30, 0, qRgba(0, 0, 0, 255)},
    {31, 0, qRgba(142, 137, 104, 255)},  {24, 0, qRgba(67, 101, 254, 133)},
    {24, 1, qRgba(115, 168, 223, 133)},  {24, 2, qRgba(13, 98, 195, 133)},
    {24, 3, qRgba(174, 117, 224, 133)},  {16, 29, qRgba(213, 224, 249, 133)},
    {16, 30, qRgba(223, 199, 249, 133)}, {16, 31, qRgba(242, 213, 202, 133)},
    {16, 32, qRgba(205, 242, 225, 133)},
};

QImage Compose() {
  QImage sheet(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(Qt::transparent);
  for (const Piece &piece : kPieces) {
    const int w = piece.X2 - piece.X1 + 1, h = piece.Y2 - piece.Y1 + 1;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      piece.Paint(p, w, h);
    }
    QPainter s(&sheet);
    s.setCompositionMode(QPainter::CompositionMode_Source);
    s.drawImage(piece.X1, piece.Y1, img);
  }
  // Straight alpha from here on, so that the swatches keep their exact values.
  QImage out = sheet.convertToFormat(QImage::Format_ARGB32);
  for (const Swatch &s : kSwatches) out.setPixel(s.X, s.Y, s.Color);
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  if (!Compose().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
