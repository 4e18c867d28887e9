// SPDX-License-Identifier: MIT
// The mouse cursors: dark shapes with a white rim, readable on any background.
#include "strips.h"

namespace corvina::art {

namespace {

// Colour that RimmedRects and RimmedPath use when the caller passes none, so every cursor without
// its own colour shares one dark shade.
const QColor kDark(0x21, 0x25, 0x29);

// Rectangles in whole pixels, drawn dark over a one-pixel white rim.
void RimmedRects(Kit &k, std::initializer_list<QRect> rects, const QColor &c = kDark) {
  // Every rim goes down before any dark fill, so where rectangles touch, a later rim never covers
  // an earlier shape's dark pixels. For example, the stem QRect(8, 4, 1, 16) first gets white at
  // (7, 3, 3, 18).
  for (const QRect &r : rects) k.Fill(r.x() - 1, r.y() - 1, r.width() + 2, r.height() + 2, hue::kWhite);
  for (const QRect &r : rects) k.Fill(r.x(), r.y(), r.width(), r.height(), c);
}

// Draws the path twice. First comes a white 2.4-pixel pen with round joins and a white brush,
// which reaches about 1.2 pixels past the outline. Then the fill alone in `c`, with no pen, so the
// shape sits inside a white rim.
void RimmedPath(Kit &k, const QPainterPath &path, const QColor &c = kDark) {
  // save and restore keep these pen, brush and hint changes from leaking into whatever the caller
  // draws next.
  k.p.save();
  k.p.setRenderHint(QPainter::Antialiasing);
  k.p.setPen(QPen(hue::kWhite, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  k.p.setBrush(hue::kWhite);
  k.p.drawPath(path);
  k.p.setPen(Qt::NoPen);
  k.p.setBrush(c);
  k.p.drawPath(path);
  k.p.restore();
}

// The text beam: a one-pixel stem from y 4 to 20 with serifs, hot spot (8, 12).
void Beam(Kit &k) {
  // The serifs cover x 5 to 7 and 9 to 11 and leave x 8 open on rows 3 and 20. The stem's rim,
  // which spans rows 3 to 20, shows there as a white pixel between them.
  RimmedRects(k, {QRect(5, 3, 3, 1), QRect(9, 3, 3, 1), QRect(8, 4, 1, 16), QRect(5, 20, 3, 1),
                  QRect(9, 20, 3, 1)});
}

// The ordinary pointer with its tip at (x, y).
QPainterPath Pointer(double x, double y, bool mirrored = false) {
  // Outline of the arrow with its tip at the origin. Callers add half-pixel offsets such as 1.5,
  // so the vertices fall on pixel centres.
  const QPointF pts[] = {{0, 0}, {0, 16}, {4, 12.2}, {6.8, 18.4}, {9.2, 17.3},
                         {6.5, 11.2}, {11.5, 11.2}};
  QPainterPath path;
  for (int i = 0; i < 7; ++i) {
    // With `mirrored` the x offsets change sign, so the arrow opens to the left of its tip instead
    // of the right.
    const QPointF pt(x + (mirrored ? -pts[i].x() : pts[i].x()), y + pts[i].y());
    if (i) path.lineTo(pt); else path.moveTo(pt);
  }
  path.closeSubpath();
  return path;
}

// The thing being dragged, below and right of the pointer: a dashed box of text or a
// small table, with a plus for copying.
void DragPayload(Kit &k, bool table, bool copy) {
  // Table: a white box with a dark outline, a two-row pale header band, a dark column divider at x
  // 16 and a dark row rule at y 23 above a grey one at y 25.
  if (table) {
    k.Box(10, 19, 13, 10, hue::kWhite, kDark);
    k.Fill(11, 20, 11, 2, hue::kSlate.light);
    k.VLine(16, 20, 27, kDark);
    k.HLine(11, 21, 23, kDark);
    k.HLine(11, 21, 25, hue::kSlate.fill);
  } else {
    // Text: a translucent white square with a dotted border, one dot every second pixel on rows 19
    // and 28 and columns 10 and 22. Two grey text lines of 7 and 5 pixels sit inside it.
    k.Fill(10, 19, 13, 10, QColor(255, 255, 255, 200));
    for (int x = 10; x < 23; x += 2) {
      k.Fill(x, 19, 1, 1, kDark);
      k.Fill(x, 28, 1, 1, kDark);
    }
    for (int y = 19; y < 29; y += 2) {
      k.Fill(10, y, 1, 1, kDark);
      k.Fill(22, y, 1, 1, kDark);
    }
    k.HLine(13, 19, 22, hue::kSlate.fill);
    k.HLine(13, 17, 25, hue::kSlate.fill);
  }
  // The 11×11 green square spans x 20 to 30, so centre pixel 25 with arms of 3 puts the plus
  // exactly in its middle. It overlaps the payload's lower right corner.
  if (copy) {
    k.Box(20, 21, 11, 11, hue::kGreen.fill, hue::kWhite, 0);
    glyph::Plus(k, 25, 26, 3, hue::kWhite, 1);
  }
}

// A thick beam across the cursor with two small triangles pointing at its middle:
// "between columns" when vertical, "between rows" when horizontal.
void LineBeam(Kit &k, bool vertical) {
  // Coordinates are designed for the vertical beam. The horizontal variant swaps x with y and
  // width with height, so R(15, 6, 2, 20) becomes QRect(6, 15, 20, 2).
  auto R = [vertical](int x, int y, int w, int h) {
    return vertical ? QRect(x, y, w, h) : QRect(y, x, h, w);
  };
  // A 2-pixel beam from y 6 to 25, capped by 8-pixel bars on rows 5 and 26.
  RimmedRects(k, {R(15, 6, 2, 20), R(12, 5, 8, 1), R(12, 26, 8, 1)});
  QPainterPath a, b;
  auto P = [vertical](double x, double y) { return vertical ? QPointF(x, y) : QPointF(y, x); };
  // The triangle tips at x 12 and 20 stop short of the caps' rims on either side of the beam.
  a.moveTo(P(6, 12));
  a.lineTo(P(12, 16));
  a.lineTo(P(6, 20));
  a.closeSubpath();
  b.moveTo(P(26, 12));
  b.lineTo(P(20, 16));
  b.lineTo(P(26, 20));
  b.closeSubpath();
  RimmedPath(k, a, hue::kBlue.line);
  RimmedPath(k, b, hue::kBlue.line);
}

}  // namespace

// Entries are returned in the order pushed. Each entry's point matches where its drawing puts the
// active pixel, such as the beam stem at (8, 12) or the pointer tip at (1, 1).
std::vector<Cursor> Cursors() {
  std::vector<Cursor> out;
  out.push_back({"crTextorFieldBeam", 10, {8, 12}, "text of a one-line field",
                 [](Kit &k) { Beam(k); }});
  out.push_back({"crTextorFieldElementsBeam", 11, {8, 12},
                 "one-line rich text that holds elements", [](Kit &k) {
                   Beam(k);
                   // The outer box's white outline forms the rim around the smaller blue-outlined
                   // square drawn inside it.
                   k.Box(12, 15, 7, 7, hue::kBlue.fill, hue::kWhite, 0);
                   k.Box(13, 16, 5, 5, hue::kBlue.fill, hue::kBlue.line, 0);
                 }});
  out.push_back({"crTextorFieldDropDownBeam", 12, {8, 12}, "text with a drop-down list",
                 [](Kit &k) {
                   Beam(k);
                   QPainterPath t;
                   // The half-pixel vertices put the small down-pointing triangle's edges on pixel
                   // centres, to the right of and below the stem.
                   t.moveTo(11.5, 16.5);
                   t.lineTo(19.5, 16.5);
                   t.lineTo(15.5, 21);
                   t.closeSubpath();
                   RimmedPath(k, t);
                 }});
  out.push_back({"crTextorContainerBeam", 13, {8, 12},
                 "multi-line container that holds elements only", [](Kit &k) {
                   Beam(k);
                   RimmedRects(k, {QRect(12, 13, 7, 3), QRect(12, 18, 7, 3)}, hue::kBlue.line);
                 }});
  out.push_back({"crTextorContainerTextBeam", 14, {8, 12}, "multi-line text", [](Kit &k) {
                   Beam(k);
                   // The shorter third line reads as the end of a paragraph.
                   RimmedRects(k, {QRect(12, 13, 7, 1), QRect(12, 16, 7, 1), QRect(12, 19, 5, 1)});
                 }});
  out.push_back({"crTextorLeftZone", 15, {12, 1}, "left zone of a text: selects whole lines",
                 [](Kit &k) { RimmedPath(k, Pointer(12.5, 1.5, true)); }});
  out.push_back({"crTextorDragMove", 16, {1, 1}, "dragging text: move", [](Kit &k) {
                   // The payload is painted first so that the pointer and its white rim lie over
                   // it.
                   DragPayload(k, false, false);
                   RimmedPath(k, Pointer(1.5, 1.5));
                 }});
  out.push_back({"crTextorDragCopy", 17, {1, 1}, "dragging text: copy", [](Kit &k) {
                   DragPayload(k, false, true);
                   RimmedPath(k, Pointer(1.5, 1.5));
                 }});
  out.push_back({"crTableColumnsBeam", 30, {16, 16}, "table: over a column gap, selecting columns",
                 [](Kit &k) { LineBeam(k, true); }});
  out.push_back({"crTableRowsBeam", 31, {16, 16}, "table: over a row gap, selecting rows",
                 [](Kit &k) { LineBeam(k, false); }});
  out.push_back({"crTableDragMove", 32, {1, 1}, "table: dragging lines, move", [](Kit &k) {
                   DragPayload(k, true, false);
                   RimmedPath(k, Pointer(1.5, 1.5));
                 }});
  out.push_back({"crTableDragCopy", 33, {1, 1}, "table: dragging lines, copy", [](Kit &k) {
                   DragPayload(k, true, true);
                   RimmedPath(k, Pointer(1.5, 1.5));
                 }});
  return out;
}

}  // namespace corvina::art
