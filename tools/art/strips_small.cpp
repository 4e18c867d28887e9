// SPDX-License-Identifier: MIT
// The 9-, 12- and 16-pixel image strips: character images, small images, log signs.
#include <QTransform>

#include "strips.h"

namespace corvina::art {

namespace {

using namespace glyph;

// A right-pointing (collapsed) or down-pointing (expanded) expander triangle built from
// whole pixels, centred in a 12-pixel square.
void Expander(Kit &k, bool expanded) {
  // Whole-pixel lines keep the triangle sharp at 12 pixels; no antialiased edges are involved.
  const QColor c = hue::kSlate.line;
  for (int i = 0; i < 4; ++i) {
    // Each line is 2 pixels shorter than the last: 2 to 9, then 3 to 8, 4 to 7 and 5 to 6. This
    // gives a triangle 8 pixels wide and 4 deep, in rows 4 to 7 when expanded or columns 4 to 7
    // when collapsed.
    if (expanded) k.HLine(2 + i, 9 - i, 4 + i, c);
    else k.VLine(4 + i, 2 + i, 9 - i, c);
  }
}

// A chain link across the square r, from lower left to upper right: two rounded rings
// that overlap in the middle.
void Link(Kit &k, QRectF r, const QColor &c, double w) {
  // The link spans the square's diagonal. For a 9-pixel square, len is about 12.7, each ring 7.6
  // by 4.1; one ring ends at 1.27 and the other starts at -1.27, so they overlap by a fifth of
  // len.
  const double len = r.width() * std::sqrt(2.0), ringW = len * 0.6, ringH = len * 0.32;
  QPainterPath a, b;
  a.addRoundedRect(QRectF(-len / 2, -ringH / 2, ringW, ringH), ringH / 2, ringH / 2);
  b.addRoundedRect(QRectF(len / 2 - ringW, -ringH / 2, ringW, ringH), ringH / 2, ringH / 2);
  QTransform t;
  t.translate(r.center().x(), r.center().y());
  // A -45-degree turn in y-down coordinates points the local x axis up and to the right.
  t.rotate(-45);
  k.Stroke(t.map(a), c, w);
  k.Stroke(t.map(b), c, w);
}

// The "..." browse button in the lower right corner of a 16-pixel image.
void BrowseButton(Kit &k) {
  // Clears room in the lower right corner so the button stands apart from the folder or page under
  // it.
  k.ClearDisc(3, 8, 13);
  k.Box(5, 10, 11, 6, hue::kBlue.fill, hue::kBlue.line, 2.5);
  // Three white dots at x 7, 10 and 13.
  for (int x = 7; x <= 13; x += 3) k.Fill(x, 12, 2, 2, hue::kWhite);
}

// A round sign of the 16-pixel sign set.
void Sign(Kit &k, const Hue &h0, const std::function<void()> &mark) {
  // The mark is drawn after the disc, so it always lies on top of it.
  k.Disc(1, 1, 14, h0.fill, h0.line);
  mark();
}

void QuestionMark(Kit &k, double cx, double top, double scale, const QColor &c, double w) {
  QPainterPath q;
  // Two cubic curves, the top bow and then the bend down into the stem; the dot is drawn by the
  // caller. With top 4.2 and scale 1, the bow starts at (5.6, 6.4) and the stem ends at (8, 9.8).
  q.moveTo(cx - 2.4 * scale, top + 2.2 * scale);
  q.cubicTo(cx - 2.4 * scale, top - 0.4 * scale, cx + 2.4 * scale, top - 0.4 * scale,
            cx + 2.4 * scale, top + 2.2 * scale);
  q.cubicTo(cx + 2.4 * scale, top + 3.8 * scale, cx, top + 3.8 * scale, cx, top + 5.6 * scale);
  k.Stroke(q, c, w, false);
}

// A speech bubble with its tail at the lower left.
QPainterPath Bubble(QRectF body, QPointF tail) {
  QPainterPath b;
  b.addRoundedRect(body, 2.5, 2.5);
  QPainterPath t;
  // The tail's base starts 1 pixel above the body's bottom edge, so the two shapes overlap.
  t.moveTo(body.left() + 3, body.bottom() - 1);
  t.lineTo(tail);
  t.lineTo(body.left() + 7, body.bottom() - 1);
  t.closeSubpath();
  // Uniting and simplifying gives one outline, so the stroke shows no seam between body and tail.
  return b.united(t).simplified();
}

}  // namespace

std::vector<Strip> CharStrips() {
  std::vector<Strip> out;
  out.push_back({"diClassesCharImages", 12, "framework character images; drop-down list expanders",
                 {{"collapsed (expander of a closed drop-down branch)", [](Kit &k) { Expander(k, false); }},
                  {"expanded (expander of an open drop-down branch)", [](Kit &k) { Expander(k, true); }}}});
  Strip kinds{"unMetaElementsCharImages", 12,
              "field kinds, shown before the name of a field definition", {}};
  // The array index is the KindBadge kind, the numbering the other field-kind frames also use: 4
  // is the image field, 7 the date and time field.
  const char *names[] = {"text field", "boolean field", "number field", "memo field",
                         "image field", "file name field", "path field", "date and time field"};
  for (int i = 0; i < 8; ++i)
    kinds.frames.push_back({names[i], [i](Kit &k) { KindBadge(k, i); }});
  out.push_back(kinds);
  out.push_back({"coStdRootsCharImages", 12, "root character images",
                 {{"connection (file connection names, application values)",
                   [](Kit &k) { Link(k, QRectF(1.5, 1.5, 9, 9), hue::kBlue.line, 1.6); }}}});
  out.push_back({"diPathElementsCharImages", 12,
                 "fallback icons of path elements when the desktop gives none",
                 {{"folder", [](Kit &k) { Folder(k, 0, 1, 12, 10); }},
                  {"file", [](Kit &k) { Page(k, 2, 0, 9, 12); }}}});
  return out;
}

std::vector<Strip> SmallStrips() {
  std::vector<Strip> out;
  out.push_back(
      {"diClassesSmallImages", 16, "framework small images",
       {{"command (default picture of a command without its own)",
         [](Kit &k) {
           k.Box(3, 3, 10, 10, hue::kBlue.fill, hue::kBlue.line, 2.5);
           k.Fill(6, 6, 4, 4, hue::kWhite);
         }},
        {"disabled (spare)", [](Kit &k) {
           QPainterPath ring;
           ring.addEllipse(QPointF(8, 8), 5.8, 5.8);
           // The ring and a diagonal bar form a no-entry sign; the bar is stroked without closing
           // the path.
           k.Stroke(ring, hue::kRed.fill, 2);
           QPainterPath bar;
           bar.moveTo(4, 12);
           bar.lineTo(12, 4);
           k.Stroke(bar, hue::kRed.fill, 2, false);
         }}}});

  out.push_back(
      {"diCommonElementsSmallImages", 16, "comment, logic frame and the six signs",
       {{"comment",
         [](Kit &k) {
           k.FillPath(Bubble(QRectF(1.5, 1.5, 13, 10), QPointF(3.5, 14.5)), hue::kYellow.light,
                      hue::kYellow.line);
           // Two text lines, the second shorter, inside the bubble.
           k.HLine(4, 11, 5, hue::kYellow.line);
           k.HLine(4, 9, 8, hue::kYellow.line);
         }},
        {"logic frame",
         [](Kit &k) {
           k.Box(1, 2, 14, 12, hue::kWhite, hue::kIndigo.line, 2);
           k.Fill(2, 3, 12, 3, hue::kIndigo.fill);
           k.HLine(4, 11, 8, hue::kSlate.fill);
           k.HLine(6, 11, 11, hue::kSlate.fill);
           // A 1-pixel tick from the lower line up towards the upper one.
           k.Fill(4, 10, 1, 2, hue::kSlate.fill);
         }},
        {"star",
         [](Kit &k) {
           QPainterPath star;
           for (int i = 0; i < 10; ++i) {
             // Ten points alternate between radius 7.3 and 3.1, every 36 degrees from straight up,
             // which gives a five-pointed star. Its centre sits at 8.6, 0.6 below the middle.
             const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3.1 : 7.3;
             const QPointF pt(8 + r * std::cos(a), 8.6 + r * std::sin(a));
             if (i) star.lineTo(pt); else star.moveTo(pt);
           }
           star.closeSubpath();
           k.FillPath(star, hue::kYellow.fill, hue::kYellow.line);
         }},
        {"information", [](Kit &k) { Sign(k, hue::kBlue, [&] {
           // The dot at rows 4 and 5 and the stem from row 7 to 11 form an i.
           k.Fill(7, 4, 2, 2, hue::kWhite);
           k.Fill(7, 7, 2, 5, hue::kWhite);
         }); }},
        {"question", [](Kit &k) { Sign(k, hue::kViolet, [&] {
           QuestionMark(k, 8, 4.2, 1.0, hue::kWhite, 2);
           k.Fill(7, 11, 2, 2, hue::kWhite);
         }); }},
        {"important", [](Kit &k) { Sign(k, hue::kOrange, [&] {
           k.Fill(7, 4, 2, 5, hue::kWhite);
           k.Fill(7, 10, 2, 2, hue::kWhite);
         }); }},
        {"ready", [](Kit &k) { Sign(k, hue::kGreen, [&] {
           // Thinner marks here than in the 32-pixel badges, to suit the 14-pixel disc.
           Check(k, QRectF(4.6, 5.4, 6.8, 5), hue::kWhite, 2);
         }); }},
        {"stop", [](Kit &k) { Sign(k, hue::kRed, [&] {
           Cross(k, QRectF(5.5, 5.5, 5, 5), hue::kWhite, 2);
         }); }}}});

  // Captured by value in the drawing functions below, so they do not depend on this local.
  const QColor ink = hue::kSlate.line;
  out.push_back(
      {"unMetaElementsSmallImages", 16, "layout items and small field images of the structure",
       {{"break (line break in a record)",
         [ink](Kit &k) {
           k.Fill(11, 3, 2, 7, ink);
           k.Fill(5, 8, 8, 2, ink);
           // An arrow pointing left with a bar going up from its right end, the sign of a line
           // return.
           k.Polygon({{2, 9}, {6.5, 4.5}, {6.5, 13.5}}, ink, hue::kNone);
         }},
        {"line (horizontal dividing line)",
         [ink](Kit &k) {
           k.Fill(1, 7, 14, 2, ink);
           // End ticks at x 1 and 14 mark the ends of the divider.
           k.Fill(1, 4, 1, 8, hue::kSlate.fill);
           k.Fill(14, 4, 1, 8, hue::kSlate.fill);
         }},
        {"file name field", [](Kit &k) { KindBadge(k, 5); }},
        {"path field", [](Kit &k) { KindBadge(k, 6); }},
        {"date and time field", [](Kit &k) { KindBadge(k, 7); }},
        {"collapsable zone",
         [ink](Kit &k) {
           k.Box(3, 4, 12, 11, hue::kSlate.light, hue::kSlate.fill, 2);
           k.HLine(8, 12, 9, hue::kSlate.fill);
           k.HLine(6, 12, 12, hue::kSlate.fill);
           // The small box at the upper left covers part of the zone behind it; its minus sign
           // marks the zone as collapsable.
           k.Box(1, 1, 7, 7, hue::kWhite, ink);
           k.HLine(3, 5, 4, ink);
         }},
        {"two columns",
         [](Kit &k) {
           k.Box(1, 2, 6, 12, hue::kBlue.light, hue::kBlue.line, 1.5);
           k.Box(9, 2, 6, 12, hue::kBlue.light, hue::kBlue.line, 1.5);
         }},
        {"hint (the tool tip of a field)", [](Kit &k) {
           QPainterPath tip;
           tip.addRoundedRect(QRectF(1.5, 4.5, 13, 9), 2, 2);
           QPainterPath ear;
           ear.moveTo(3.5, 5);
           ear.lineTo(4.5, 1.5);
           ear.lineTo(7.5, 5);
           ear.closeSubpath();
           // Body and ear become one shape so the outline runs round both without a seam.
           k.FillPath(tip.united(ear).simplified(), hue::kYellow.light, hue::kSlate.fill);
           k.HLine(4, 11, 8, hue::kSlate.fill);
           k.HLine(4, 9, 10, hue::kSlate.fill);
         }}}});

  out.push_back({"coStdRootsSmallImages", 16, "root elements",
                 {{"file connection", [](Kit &k) {
                    Page(k, 1, 0, 11, 14);
                    // Clears the lower right part of the page so the link has a gap around it.
                    k.ClearDisc(4.5, 4.5, 12);
                    Link(k, QRectF(6.5, 6.5, 9, 9), hue::kBlue.line, 1.6);
                  }}}});

  out.push_back(
      {"diPathElementsSmallImages", 16, "path and file-name elements",
       {{"choose folder (spare)", [](Kit &k) { Folder(k, 0, 1, 14, 11); BrowseButton(k); }},
        {"choose file (spare)", [](Kit &k) { Page(k, 1, 0, 10, 14); BrowseButton(k); }},
        {"relative (show or store relative)",
         [](Kit &k) {
           QPainterPath hook;
           hook.moveTo(3.5, 14);
           hook.lineTo(3.5, 9);
           hook.quadTo(3.5, 5, 7.5, 5);
           hook.lineTo(11, 5);
           k.Stroke(hook, hue::kBlue.fill, 2, false);
           // The arrow head at the end of the hook, pointing right.
           k.Polygon({{10, 1.5}, {14.5, 5}, {10, 8.5}}, hue::kBlue.fill, hue::kNone);
         }},
        {"absolute (show or store absolute)",
         [](Kit &k) {
           QPainterPath ring;
           ring.addEllipse(QPointF(8, 8), 4.5, 4.5);
           k.Stroke(ring, hue::kBlue.fill, 2);
           // A centre dot with four bars pointing in from the edges, at 0 and 13 on each axis,
           // around the ring.
           k.Fill(7, 7, 2, 2, hue::kBlue.line);
           k.Fill(7, 0, 2, 3, hue::kBlue.fill);
           k.Fill(7, 13, 2, 3, hue::kBlue.fill);
           k.Fill(0, 7, 3, 2, hue::kBlue.fill);
           k.Fill(13, 7, 3, 2, hue::kBlue.fill);
         }},
        {"file name",
         [](Kit &k) {
           Page(k, 2, 0, 12, 16);
           // Lines at y 6, 9 and 12; the last ends at 8 instead of 10.
           for (int y = 6; y <= 12; y += 3) k.HLine(5, y == 12 ? 8 : 10, y, hue::kSlate.fill);
         }},
        {"folder", [](Kit &k) { Folder(k, 0, 2, 16, 13); }}}});
  return out;
}

std::vector<Strip> LogStrips() {
  std::vector<Strip> out;
  out.push_back(
      {"diLogImages", 9, "signs of log messages (9 pixels)",
       {{"hint (message kind 1)",
         [](Kit &k) {
           // The disc fills the whole 9-pixel image. The sign is set with 1-pixel fills, as a 1 by
           // 1 dot and a 3-pixel stem.
           k.Disc(0, 0, 9, hue::kBlue.fill, hue::kBlue.line);
           k.Fill(4, 2, 1, 1, hue::kWhite);
           k.Fill(4, 4, 1, 3, hue::kWhite);
         }},
        {"warning (kinds 2, 4 and 5)",
         [](Kit &k) {
           k.Disc(0, 0, 9, hue::kYellow.fill, hue::kYellow.line);
           k.Fill(4, 2, 1, 3, hue::kInk);
           k.Fill(4, 6, 1, 1, hue::kInk);
         }},
        {"error (kind 3)", [](Kit &k) {
           k.Disc(0, 0, 9, hue::kRed.fill, hue::kRed.line);
           Cross(k, QRectF(3, 3, 3, 3), hue::kWhite, 1.2);
         }}}});
  // The round log button: its face in three states, and the mark drawn on it.
  auto face = [](const QColor &fill, const QColor &line) {
    return [fill, line](Kit &k) { k.Disc(0, 0, 20, fill, line); };
  };
  out.push_back({"LogCloseButton", 20, "face of the round log button (20 pixels)",
                 {{"normal", face(hue::kWhite, hue::kSlate.fill)},
                  {"hot (mouse over)", face(hue::kBlue.light, hue::kBlue.fill)},
                  {"pressed", face(QColor(0xa5, 0xd8, 0xff), hue::kBlue.line)}}});
  auto mark = [](const QColor &c) {
    // The cross from 4.5 to 11.5 is centred on 8, 8, the middle of the 16-pixel image.
    return [c](Kit &k) { Cross(k, QRectF(4.5, 4.5, 7, 7), c, 2.2); };
  };
  out.push_back({"LogCloseButtonImages", 16,
                 "mark of the log button by the log's severity; drawn centred on the face",
                 {{"severity 0 (information only)", mark(hue::kSlate.line)},
                  {"severity 1 (hints)", mark(hue::kBlue.fill)},
                  {"severity 2 (warnings)", mark(hue::kOrange.fill)},
                  {"severity 3 (errors)", mark(hue::kRed.fill)}}});
  out.push_back({"SearchBarClose", 12, "close picture of the search bar",
                 {{"close", [](Kit &k) {
                    // A 6-pixel cross centred in the 12-pixel image.
                    Cross(k, QRectF(3, 3, 6, 6), hue::kSlate.line, 1.6);
                  }}}});
  return out;
}

}  // namespace corvina::art
