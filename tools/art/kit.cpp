// SPDX-License-Identifier: MIT
// Drawing kit of the art generator: primitives, strip rendering and shared glyphs.
#include "kit.h"

#include <QFont>
#include <cmath>

namespace corvina::art {

int Kit::U(double v16) const { return int(std::lround(v16 * s / 16.0)); }

void Kit::Fill(int x, int y, int w, int h, const QColor &c) {
  if (w > 0 && h > 0) p.fillRect(QRect(x, y, w, h), c);
}

void Kit::Box(int x, int y, int w, int h, const QColor &fill, const QColor &line, double r) {
  p.save();
  if (r <= 0) {
    const int in = line.alpha() ? 1 : 0;
    if (fill.alpha()) Fill(x + in, y + in, w - 2 * in, h - 2 * in, fill);
    if (in) {
      HLine(x, x + w - 1, y, line);
      HLine(x, x + w - 1, y + h - 1, line);
      VLine(x, y + 1, y + h - 2, line);
      VLine(x + w - 1, y + 1, y + h - 2, line);
    }
  } else {
    // A rounded box is stroked on the half-pixel grid so that its straight sides are
    // exactly one pixel wide.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(line.alpha() ? QPen(line, 1) : Qt::NoPen);
    p.setBrush(fill);
    const double inset = line.alpha() ? 0.5 : 0.0;
    p.drawRoundedRect(QRectF(x + inset, y + inset, w - 2 * inset, h - 2 * inset), r, r);
  }
  p.restore();
}

void Kit::Disc(double x, double y, double d, const QColor &fill, const QColor &line) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(line.alpha() ? QPen(line, 1) : Qt::NoPen);
  p.setBrush(fill);
  const double inset = line.alpha() ? 0.5 : 0.0;
  p.drawEllipse(QRectF(x + inset, y + inset, d - 2 * inset, d - 2 * inset));
  p.restore();
}

void Kit::ClearDisc(double x, double y, double d) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QRectF(x, y, d, d));
  p.restore();
}

void Kit::Polygon(std::initializer_list<QPointF> pts, const QColor &fill, const QColor &line) {
  QPainterPath path;
  bool first = true;
  for (const QPointF &pt : pts) {
    if (first) path.moveTo(pt); else path.lineTo(pt);
    first = false;
  }
  path.closeSubpath();
  FillPath(path, fill, line);
}

void Kit::Stroke(const QPainterPath &path, const QColor &c, double w, bool roundCap) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(c, w, Qt::SolidLine, roundCap ? Qt::RoundCap : Qt::FlatCap,
                roundCap ? Qt::RoundJoin : Qt::MiterJoin));
  p.drawPath(path);
  p.restore();
}

void Kit::FillPath(const QPainterPath &path, const QColor &fill, const QColor &line, double w) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(line.alpha() ? QPen(line, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : Qt::NoPen);
  p.setBrush(fill.alpha() ? QBrush(fill) : Qt::NoBrush);
  p.drawPath(path);
  p.restore();
}

void Kit::Text(const QRectF &r, const QString &text, const QColor &c, double px, bool bold,
               int flags) {
  p.save();
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f("DejaVu Sans");
  f.setPixelSize(int(px));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferFullHinting);
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, flags, text);
  p.restore();
}

QImage RenderOne(int size, const Draw &draw) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  Kit k(p, size);
  draw(k);
  p.end();
  return img;
}

QImage RenderStrip(const Strip &strip) {
  const int n = int(strip.frames.size());
  QImage img(strip.size * n, strip.size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  for (int i = 0; i < n; ++i)
    p.drawImage(i * strip.size, 0, RenderOne(strip.size, strip.frames[size_t(i)].draw));
  p.end();
  return img;
}

namespace glyph {

void Page(Kit &k, int x, int y, int w, int h, const Hue &h0, int fold) {
  if (fold < 0) fold = k.s <= 12 ? 3 : k.s <= 16 ? 4 : 7;
  // Outline through pixel centres, with the top-right corner folded.
  const double l = x + 0.5, t = y + 0.5, r = x + w - 0.5, b = y + h - 0.5;
  QPainterPath body;
  body.moveTo(l, t);
  body.lineTo(r - fold, t);
  body.lineTo(r, t + fold);
  body.lineTo(r, b);
  body.lineTo(l, b);
  body.closeSubpath();
  k.p.save();
  k.p.setRenderHint(QPainter::Antialiasing);
  k.p.setPen(QPen(h0.line, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  k.p.setBrush(h0.fill);
  k.p.drawPath(body);
  QPainterPath ear;
  ear.moveTo(r - fold, t);
  ear.lineTo(r - fold, t + fold);
  ear.lineTo(r, t + fold);
  k.p.setBrush(h0.light);
  k.p.drawPath(ear);
  k.p.restore();
}

void Folder(Kit &k, int x, int y, int w, int h, const Hue &h0) {
  // The tab is a third of the width; the front flap is a lighter band below it.
  const int tabW = std::max(4, w * 2 / 5), tabH = k.s <= 16 ? 2 : 4;
  k.p.save();
  k.p.setRenderHint(QPainter::Antialiasing);
  QPainterPath back;
  const double l = x + 0.5, t = y + 0.5, r = x + w - 0.5, b = y + h - 0.5;
  back.moveTo(l, t + 1);
  back.quadTo(l, t, l + 1, t);
  back.lineTo(l + tabW - 1, t);
  back.lineTo(l + tabW + tabH - 1, t + tabH);
  back.lineTo(r - 1, t + tabH);
  back.quadTo(r, t + tabH, r, t + tabH + 1);
  back.lineTo(r, b - 1);
  back.quadTo(r, b, r - 1, b);
  back.lineTo(l + 1, b);
  back.quadTo(l, b, l, b - 1);
  back.closeSubpath();
  k.p.setPen(QPen(h0.line, 1));
  k.p.setBrush(h0.fill);
  k.p.drawPath(back);
  k.p.restore();
  // Front flap: a lighter band that starts below the tab.
  const int flapTop = y + tabH + (k.s <= 16 ? 2 : 4);
  k.Fill(x + 1, flapTop, w - 2, 1, h0.light);
}

void Check(Kit &k, QRectF r, const QColor &c, double w) {
  QPainterPath path;
  path.moveTo(r.left(), r.top() + r.height() * 0.55);
  path.lineTo(r.left() + r.width() * 0.38, r.bottom());
  path.lineTo(r.right(), r.top());
  k.Stroke(path, c, w);
}

void Cross(Kit &k, QRectF r, const QColor &c, double w) {
  QPainterPath path;
  path.moveTo(r.topLeft());
  path.lineTo(r.bottomRight());
  path.moveTo(r.topRight());
  path.lineTo(r.bottomLeft());
  k.Stroke(path, c, w);
}

void Plus(Kit &k, int cx, int cy, int arm, const QColor &c, int t) {
  // (cx, cy) is the top-left pixel of the t×t centre square.
  k.Fill(cx - arm, cy, 2 * arm + t, t, c);
  k.Fill(cx, cy - arm, t, 2 * arm + t, c);
}

void Arrow(Kit &k, QPointF from, QPointF to, const QColor &c, double w, double head) {
  QLineF line(from, to);
  const double len = line.length();
  if (len <= 0) return;
  const QPointF u = (to - from) / len;
  const QPointF n(-u.y(), u.x());
  QPainterPath shaft;
  shaft.moveTo(from);
  shaft.lineTo(to - u * (w * 0.5));
  k.Stroke(shaft, c, w, false);
  QPainterPath tip;
  tip.moveTo(to - u * head + n * head);
  tip.lineTo(to);
  tip.lineTo(to - u * head - n * head);
  k.Stroke(tip, c, w, true);
}

void Badge(Kit &k, int x, int y, int d, const Hue &h0, const std::function<void(QRectF)> &mark) {
  k.Disc(x, y, d, h0.fill, h0.line);
  const double in = d * 0.27;
  mark(QRectF(x + in, y + in, d - 2 * in, d - 2 * in));
}

namespace {

// Hues of the eight field kinds, in the order of the field-kind strip.
const Hue &KindHue(int kind) {
  static const Hue yellowDeep{QColor(0xf0, 0x8c, 0x00), QColor(0xd9, 0x48, 0x0f),
                              QColor(0xff, 0xec, 0x99)};
  switch (kind) {
    case 0: return hue::kBlue;     // text
    case 1: return hue::kGreen;    // boolean
    case 2: return hue::kViolet;   // number
    case 3: return hue::kTeal;     // memo
    case 4: return hue::kOrange;   // image
    case 5: return hue::kIndigo;   // file name
    case 6: return yellowDeep;     // path
    default: return hue::kPink;    // date and time
  }
}

}  // namespace

void KindBadge(Kit &k, int kind) {
  // The badge is an odd number of pixels wide so that the glyph, designed on a grid of
  // 8 units whose marks are centred on unit 4.5, sits exactly in its middle.
  int bx, bd, o, f;
  if (k.s <= 12) { bx = 0; bd = 11; o = 1; f = 1; }
  else if (k.s <= 16) { bx = 1; bd = 13; o = 3; f = 1; }
  else { bx = 2; bd = 28; o = 7; f = 2; }
  const Hue &h0 = KindHue(kind);
  k.Box(bx, bx, bd, bd, h0.fill, h0.line, k.s <= 12 ? 2.5 : k.s <= 16 ? 3 : 6);
  const QColor w = hue::kWhite;
  auto R = [&](int gx, int gy, int gw, int gh) { k.Fill(o + gx * f, o + gy * f, gw * f, gh * f, w); };
  auto P = [&](double gx, double gy) { return QPointF(o + gx * f, o + gy * f); };
  switch (kind) {
    case 0:  // text: a capital T
      R(1, 1, 7, 1);
      R(4, 2, 1, 6);
      break;
    case 1: {  // boolean: a check mark
      QPainterPath path;
      path.moveTo(P(1.5, 4.5));
      path.lineTo(P(3.5, 6.5));
      path.lineTo(P(7.5, 2.5));
      k.Stroke(path, w, 1.4 * f);
      break;
    }
    case 2:  // number: a hash
      R(3, 1, 1, 7);
      R(5, 1, 1, 7);
      R(1, 3, 7, 1);
      R(1, 5, 7, 1);
      break;
    case 3:  // memo: lines of text
      R(1, 1, 7, 1);
      R(1, 3, 7, 1);
      R(1, 5, 7, 1);
      R(1, 7, 4, 1);
      break;
    case 4: {  // image: a mountain under a sun
      k.Disc(o + 5 * f, o + 1 * f, 2 * f, w, hue::kNone);
      QPainterPath m;
      m.moveTo(P(1, 8));
      m.lineTo(P(3.5, 4));
      m.lineTo(P(5, 6));
      m.lineTo(P(6, 5));
      m.lineTo(P(8, 8));
      m.closeSubpath();
      k.FillPath(m, w);
      break;
    }
    case 5:  // file name: a page with a cut corner
      if (f > 1) {
        QPainterPath page;
        page.moveTo(P(2.5, 1.5));
        page.lineTo(P(5, 1.5));
        page.lineTo(P(6.5, 3));
        page.lineTo(P(6.5, 7.5));
        page.lineTo(P(2.5, 7.5));
        page.closeSubpath();
        k.Stroke(page, w, f, false);
        break;
      }
      R(2, 1, 1, 7);
      R(2, 7, 5, 1);
      R(6, 3, 1, 5);
      R(2, 1, 3, 1);
      R(5, 2, 1, 1);
      break;
    case 6:  // path: a folder
      R(1, 1, 3, 1);
      R(1, 2, 7, 6);
      k.Fill(o + 4 * f, o + 2 * f, 4 * f, f > 1 ? 1 : 0, h0.fill);
      break;
    default: {  // date and time: a clock
      if (f == 1) {
        // A ring built from whole pixels stays sharp where a stroked circle blurs.
        R(3, 1, 3, 1);
        R(3, 7, 3, 1);
        R(1, 3, 1, 3);
        R(7, 3, 1, 3);
        R(2, 2, 1, 1);
        R(6, 2, 1, 1);
        R(2, 6, 1, 1);
        R(6, 6, 1, 1);
        R(4, 3, 1, 2);
        R(5, 4, 1, 1);
        break;
      }
      QPainterPath c;
      c.addEllipse(P(4.5, 4.5), 3 * f, 3 * f);
      k.Stroke(c, w, f);
      R(4, 2, 1, 3);
      R(5, 4, 1, 1);
      k.Fill(o + 5 * f, o + 4 * f, f + 1, f, w);
      break;
    }
  }
}

}  // namespace glyph

}  // namespace corvina::art
