// SPDX-License-Identifier: MIT
// The 32-pixel image strips: the pictures of the palette's large buttons.
#include <QTransform>

#include "strips.h"

namespace corvina::art {

namespace {

using namespace glyph;

// A round badge in the lower right corner, with a transparent gap that separates it from
// the object below; `mark` draws into the badge's inner square.
void CornerBadge(Kit &k, const Hue &h0, const std::function<void(QRectF)> &mark) {
  // The cleared disc starts two pixels above and left of the badge disc, so a transparent ring
  // stays between the badge and whatever was drawn beneath it. Callers draw the object first and
  // the badge last.
  k.ClearDisc(14, 14, 19);
  k.Disc(16, 16, 15, h0.fill, h0.line);
  mark(QRectF(19.5, 19.5, 8, 8));
}

void BadgePlus(Kit &k, const Hue &h0) {
  // The rectangle that CornerBadge passes in is ignored; the plus is centred at 23, 23, the middle
  // of the badge's inner square.
  CornerBadge(k, h0, [&](QRectF) { Plus(k, 23, 23, 3, hue::kWhite, 2); });
}

// A picture: a framed landscape with a sun.
void Landscape(Kit &k, int x, int y, int w, int h) {
  k.Box(x, y, w, h, hue::kWhite, hue::kSlate.line, 2);
  k.Fill(x + 2, y + 2, w - 4, h - 4, hue::kBlue.light);
  k.Disc(x + w - 10, y + 4, 5, hue::kYellow.fill, hue::kNone);
  k.p.save();
  // The clip keeps the hills inside the frame's two-pixel border; save and restore drop it again
  // so later drawing, such as a badge, is not clipped.
  k.p.setClipRect(QRect(x + 2, y + 2, w - 4, h - 4));
  // The inner bottom edge that both hills stand on. For Landscape(k, 1, 3, 24, 20) it is 21, and
  // the first hill peaks at about (10.1, 11.4).
  const double b = y + h - 2;
  k.Polygon({{x + 2.0, b}, {x + w * 0.38, y + h * 0.42}, {x + w * 0.62, b}}, hue::kTeal.fill,
            hue::kNone);
  k.Polygon({{x + w * 0.42, b}, {x + w * 0.68, y + h * 0.58}, {x + w - 2.0, b - h * 0.12},
             {x + w - 2.0, b}},
            hue::kGreen.fill, hue::kNone);
  k.p.restore();
}

// A record card: a rounded card with a coloured header and rows of fields.
void Card(Kit &k, int x, int y, int w, int h, const Hue &h0 = hue::kIndigo) {
  k.Box(x, y, w, h, hue::kWhite, h0.line, 2.5);
  k.p.save();
  QPainterPath clip;
  // The header fill is clipped to the card's inner rounded outline, so its square corners do not
  // show past the rounded frame.
  clip.addRoundedRect(QRectF(x + 1, y + 1, w - 2, h - 2), 2, 2);
  k.p.setClipPath(clip);
  k.Fill(x + 1, y + 1, w - 2, 5, h0.fill);
  k.p.restore();
  // One field row every 5 pixels while a 2-pixel row still ends 3 pixels above the bottom. Card(k,
  // 2, 4, 28, 24) gets rows at 13, 18 and 23 (23 + 2 = 25 fits, 28 + 2 = 30 does not); a 21-high
  // card at y 3 gets only two.
  for (int row = y + 9; row + 2 <= y + h - 3; row += 5) {
    k.Fill(x + 4, row, 5, 2, hue::kSlate.fill);
    k.Fill(x + 11, row, w - 15, 2, h0.light.darker(112));
  }
}

void Pencil(Kit &k, QPointF tip, double len) {
  QPainterPath body, point, eraser;
  // The pencil is built lying along the x axis with its tip at the origin: point from -6 to 0,
  // body from -len to -6, eraser a further 3 pixels back.
  body.addRect(QRectF(-len, -3, len - 6, 6));
  point.moveTo(-6, -3);
  point.lineTo(0, 0);
  point.lineTo(-6, 3);
  point.closeSubpath();
  eraser.addRect(QRectF(-len - 3, -3, 3, 6));
  QTransform t;
  t.translate(tip.x(), tip.y());
  // A 135-degree turn in Qt's y-down coordinates sends the negative x axis up and to the right, so
  // the pencil lies from its tip at the lower left towards the upper right. With tip (13, 27) and
  // len 21, the body ends near (27.8, 12.2).
  t.rotate(-45 + 180);
  // Drawn from the back to the tip, so each part's outline covers the seam with the part before
  // it.
  k.FillPath(t.map(eraser), hue::kPink.fill, hue::kPink.line);
  k.FillPath(t.map(body), hue::kYellow.fill, hue::kYellow.line);
  k.FillPath(t.map(point), QColor(0xff, 0xe0, 0xb3), hue::kYellow.line);
  QPainterPath lead;
  lead.moveTo(0, 0);
  lead.lineTo(-2.2, -1.1);
  lead.lineTo(-2.2, 1.1);
  lead.closeSubpath();
  k.FillPath(t.map(lead), hue::kInk);
}

void Magnifier(Kit &k, QPointF c, double r) {
  QPainterPath glass;
  glass.addEllipse(c, r, r);
  // Alpha 170 leaves what lies under the lens partly visible.
  k.FillPath(glass, QColor(255, 255, 255, 170));
  k.Stroke(glass, hue::kSlate.line, 2.5);
  QPainterPath handle;
  // At 45 degrees, 0.75 r along each axis is about 1.06 r from the centre, so the handle starts
  // just past the rim: for r 6, at offset 4.5, 4.5, about 6.4 away.
  handle.moveTo(c + QPointF(r * 0.75, r * 0.75));
  handle.lineTo(c + QPointF(r * 0.75 + 6, r * 0.75 + 6));
  k.Stroke(handle, hue::kSlate.line, 4);
}

// A table grid; `highlightCol` and `highlightRow` (or -1) are tinted.
void Grid(Kit &k, int x, int y, int cols, int rows, int cw, int rh, int highlightCol,
          int highlightRow) {
  // The extra pixel makes room for the closing line. With 3 columns of 8 pixels the grid is 25
  // wide and its lines fall at x, x + 8, x + 16 and x + 24.
  const int w = cols * cw + 1, h = rows * rh + 1;
  k.Fill(x, y, w, h, hue::kWhite);
  k.Fill(x, y, w, rh, hue::kSlate.light);
  // Highlights are painted after the header row and cover it, then the grid lines are drawn over
  // everything. A negative index skips the tint.
  if (highlightCol >= 0) k.Fill(x + highlightCol * cw, y, cw, h, QColor(0xb2, 0xf2, 0xbb));
  if (highlightRow >= 0) k.Fill(x, y + highlightRow * rh, w, rh, QColor(0xb2, 0xf2, 0xbb));
  for (int c = 0; c <= cols; ++c) k.VLine(x + c * cw, y, y + h - 1, hue::kSlate.fill);
  for (int r = 0; r <= rows; ++r) k.HLine(x, x + w - 1, y + r * rh, hue::kSlate.fill);
  k.Box(x, y, w, h, hue::kNone, hue::kSlate.line);
}

void Padlock(Kit &k, const Hue &body, bool open) {
  QPainterPath shackle;
  const double l = 10, r = 22, top = 4.5, base = 15;
  // The shackle runs up the right leg, over a half-circle arc from 0 to 180 degrees, and down the
  // left leg. When open, the left leg stops at the bottom of the arc, and the whole shackle is
  // shifted 7 left and 2 up so it looks raised.
  shackle.moveTo(r, base);
  shackle.lineTo(r, top + 6);
  shackle.arcTo(QRectF(l, top, r - l, 12), 0, 180);
  shackle.lineTo(l, open ? top + 6 : base);
  QTransform t;
  if (open) t.translate(-7, -2);
  // Stroked before the body so the body covers the lower ends of both legs.
  k.Stroke(t.map(shackle), hue::kSlate.line, 3, false);
  k.Box(6, 14, 20, 15, body.fill, body.line, 3);
  k.Fill(15, 19, 2, 5, body.line);
  k.Disc(14, 18, 4, body.line, hue::kNone);
}

void Ellipsis(Kit &k) {
  CornerBadge(k, hue::kBlue, [&](QRectF) {
    // Three 2 by 2 dots at x 19, 23 and 27 across the badge's middle row.
    for (int x = 19; x <= 27; x += 4) k.Fill(x, 23, 2, 2, hue::kWhite);
  });
}

}  // namespace

std::vector<Strip> LargeStrips() {
  std::vector<Strip> out;
  // Each entry is a strip name, its pixel size, a purpose and the frames in order, each frame a
  // label with its drawing function.
  out.push_back(
      {"diClassesLargeImages", 32, "framework large images",
       {{"command (default picture of a command without its own)",
         [](Kit &k) {
           k.Box(5, 5, 22, 22, hue::kBlue.fill, hue::kBlue.line, 5);
           k.Box(11, 11, 10, 10, hue::kWhite, hue::kNone, 2);
         }},
        {"disabled (the Disabled command)", [](Kit &k) {
           Card(k, 2, 3, 24, 21, hue::kSlate);
           CornerBadge(k, hue::kRed, [&](QRectF) {
             // An 11-pixel bar from x 19 to 30 across the red badge.
             k.Fill(19, 22, 11, 3, hue::kWhite);
           });
         }}}});

  out.push_back(
      {"diDataElementLargeImages", 32, "data and image elements",
       {{"edit (in another program)",
         [](Kit &k) {
           Landscape(k, 1, 3, 24, 20);
           // The pencil tip rests at the lower left of the picture, and its body crosses the frame
           // towards the upper right.
           Pencil(k, QPointF(13, 27), 21);
         }},
        {"apply (take the edited file)",
         [](Kit &k) {
           Page(k, 4, 1, 20, 26);
           for (int y = 9; y <= 17; y += 4) k.HLine(8, 19, y, hue::kSlate.fill, 2);
           CornerBadge(k, hue::kGreen, [&](QRectF r) { Check(k, r, hue::kWhite, 2.4); });
         }},
        {"cancel (drop the edited file)",
         [](Kit &k) {
           Page(k, 4, 1, 20, 26);
           for (int y = 9; y <= 17; y += 4) k.HLine(8, 19, y, hue::kSlate.fill, 2);
           CornerBadge(k, hue::kRed, [&](QRectF r) {
             Cross(k, r.adjusted(1, 1, -1, -1), hue::kWhite, 2.4);
           });
         }},
        {"format (image format commands)",
         [](Kit &k) {
           Landscape(k, 1, 3, 24, 20);
           CornerBadge(k, hue::kViolet, [&](QRectF) {
             // Two opposed arrows, right along the upper line and left along the lower, drawn
             // inside the badge.
             Arrow(k, QPointF(19.5, 21.5), QPointF(28.5, 21.5), hue::kWhite, 1.8, 2.6);
             Arrow(k, QPointF(28.5, 26.5), QPointF(19.5, 26.5), hue::kWhite, 1.8, 2.6);
           });
         }},
        {"load from file",
         [](Kit &k) {
           Folder(k, 1, 8, 26, 20);
           CornerBadge(k, hue::kBlue, [&](QRectF) {
             // Points up, out of the folder.
             Arrow(k, QPointF(23.5, 28), QPointF(23.5, 19.5), hue::kWhite, 2.2, 3.4);
           });
         }},
        {"save to file",
         [](Kit &k) {
           Page(k, 4, 1, 20, 26);
           for (int y = 9; y <= 17; y += 4) k.HLine(8, 19, y, hue::kSlate.fill, 2);
           CornerBadge(k, hue::kBlue, [&](QRectF) {
             // Points down, into the page, the reverse of load.
             Arrow(k, QPointF(23.5, 19), QPointF(23.5, 27.5), hue::kWhite, 2.2, 3.4);
           });
         }},
        {"open with another program (spare)",
         [](Kit &k) {
           k.Box(1, 4, 26, 22, hue::kWhite, hue::kSlate.line, 2.5);
           k.Fill(2, 5, 24, 4, hue::kSlate.light);
           // Three coloured dots in the title bar of the window shape.
           k.Fill(4, 6, 2, 2, hue::kRed.fill);
           k.Fill(7, 6, 2, 2, hue::kYellow.fill);
           k.Fill(10, 6, 2, 2, hue::kGreen.fill);
           CornerBadge(k, hue::kBlue, [&](QRectF) {
             Arrow(k, QPointF(20.5, 27.5), QPointF(27.5, 20.5), hue::kWhite, 2.2, 3.4);
           });
         }},
        {"image (insert an image)", [](Kit &k) { Landscape(k, 1, 4, 30, 24); }}}});

  // Starts with no frames; the loop below fills them in the palette's order.
  Strip kinds{"unMetaElementsLargeImages", 32, "field kinds for the Insert Field palette", {}};
  // Offsets 0..6 are fixed by the palette; 4, 5 and 7 complete the set for other uses.
  const std::pair<const char *, int> order[] = {
      {"image field", 4},     {"text field", 0},      {"boolean field", 1}, {"number field", 2},
      {"date and time field (spare)", 7}, {"file name field (spare)", 5}, {"memo field", 3},   {"path field (spare)", 6}};
  // Each frame's drawing function copies `kind`, because the structured binding ends with the loop
  // pass while the function is called later.
  for (const auto &[name, kind] : order)
    kinds.frames.push_back({name, [kind](Kit &k) { KindBadge(k, kind); }});
  out.push_back(kinds);

  out.push_back(
      {"unAppLargeImages", 32, "database commands",
       {{"record (insert a new record)", [](Kit &k) { Card(k, 2, 4, 28, 24); }},
        {"export (to CSV, HTML or CVN)",
         [](Kit &k) {
           Card(k, 1, 2, 24, 22);
           CornerBadge(k, hue::kGreen, [&](QRectF) {
             Arrow(k, QPointF(19, 23.5), QPointF(28, 23.5), hue::kWhite, 2.2, 3.4);
           });
         }},
        {"duplicate (the last record)",
         [](Kit &k) {
           Card(k, 7, 1, 22, 18);
           // The second card is drawn after and lower than the first, so it covers part of the one
           // behind.
           Card(k, 2, 7, 22, 20);
           BadgePlus(k, hue::kGreen);
         }},
        {"structure (describe the table's fields)",
         [](Kit &k) {
           k.Box(2, 2, 28, 28, hue::kWhite, hue::kSlate.line, 3);
           const Hue *h[] = {&hue::kBlue, &hue::kGreen, &hue::kViolet, &hue::kOrange};
           for (int i = 0; i < 4; ++i) {
             // Four fields at y 6, 12, 18 and 24, each with a coloured box; bar lengths alternate
             // 13 and 9.
             const int y = 6 + i * 6;
             k.Box(6, y, 5, 5, h[i]->fill, h[i]->line, 1);
             k.Fill(13, y + 2, i % 2 ? 9 : 13, 2, hue::kSlate.fill);
           }
         }},
        {"sort",
         [](Kit &k) {
           // The down arrow on the left, with A above Z beside it.
           Arrow(k, QPointF(7.5, 3), QPointF(7.5, 28.5), hue::kBlue.fill, 2.6, 4.5);
           k.Text(QRectF(12, 1, 19, 15), "A", hue::kInk, 13);
           k.Text(QRectF(12, 15, 19, 15), "Z", hue::kInk, 13);
         }},
        {"custom sort (by a chosen field)", [](Kit &k) {
           Arrow(k, QPointF(6.5, 3), QPointF(6.5, 28.5), hue::kBlue.fill, 2.6, 4.5);
           k.Fill(12, 5, 18, 3, hue::kSlate.line);
           k.Fill(12, 11, 13, 3, hue::kSlate.line);
           k.Fill(12, 17, 8, 3, hue::kSlate.line);
           // A small down-pointing triangle under the shortening bars.
           k.Polygon({{22, 23}, {30, 23}, {26, 28}}, hue::kBlue.fill, hue::kNone);
         }}}});

  out.push_back(
      {"diPathElementsLargeImages", 32, "path and file-name commands",
       {{"choose a folder", [](Kit &k) { Folder(k, 1, 4, 28, 22); Ellipsis(k); }},
        {"choose a file", [](Kit &k) { Page(k, 4, 1, 20, 26); Ellipsis(k); }},
        {"location (show the file in the file manager)",
         [](Kit &k) {
           Folder(k, 1, 3, 28, 22);
           Magnifier(k, QPointF(17.5, 17.5), 6);
         }},
        {"open (folder or file)", [](Kit &k) {
           k.Box(2, 6, 22, 22, hue::kWhite, hue::kSlate.line, 3);
           k.Fill(3, 7, 20, 4, hue::kSlate.light);
           // Cuts a disc out of the window's upper right corner so the arrow leaving it stands
           // clear of the frame.
           k.ClearDisc(12, -1, 21);
           Arrow(k, QPointF(13.5, 18.5), QPointF(27.5, 4.5), hue::kBlue.fill, 3, 6);
         }}}});

  out.push_back({"diTableElementLargeImages", 32, "tables",
                 {{"insert a column", [](Kit &k) { Grid(k, 1, 3, 3, 4, 8, 6, 1, -1); BadgePlus(k, hue::kGreen); }},
                  {"insert a row", [](Kit &k) { Grid(k, 1, 3, 3, 4, 8, 6, -1, 2); BadgePlus(k, hue::kGreen); }},
                  {"table (insert a table)", [](Kit &k) { Grid(k, 1, 3, 3, 4, 10, 6, -1, -1); }}}});

  out.push_back(
      {"diTitledLargeImages", 32, "titled elements",
       {{"collapsed (collapse or expand)",
         [](Kit &k) {
           // Two title bars: the upper with a right-pointing (collapsed) triangle, the lower with
           // a down-pointing (expanded) one.
           k.Box(2, 4, 28, 11, hue::kWhite, hue::kIndigo.line, 3);
           k.Polygon({{6.5, 6.5}, {11, 9.5}, {6.5, 12.5}}, hue::kIndigo.fill, hue::kNone);
           k.Fill(14, 8, 12, 3, hue::kSlate.fill);
           k.Box(2, 18, 28, 11, hue::kWhite, hue::kIndigo.line, 3);
           k.Polygon({{5.5, 21.5}, {11.5, 21.5}, {8.5, 25.5}}, hue::kIndigo.fill, hue::kNone);
           k.Fill(14, 22, 9, 3, hue::kSlate.fill);
         }},
        {"description (add a description)", [](Kit &k) {
           QPainterPath note;
           note.moveTo(4.5, 3.5);
           note.lineTo(27.5, 3.5);
           note.lineTo(27.5, 21.5);
           note.lineTo(20.5, 28.5);
           note.lineTo(4.5, 28.5);
           note.closeSubpath();
           k.FillPath(note, hue::kYellow.light, hue::kYellow.line);
           // The folded corner, filled darker than the note.
           k.Polygon({{20.5, 28.5}, {20.5, 21.5}, {27.5, 21.5}}, QColor(0xff, 0xe0, 0x66),
                     hue::kYellow.line);
           // Rows at y 8, 13 and 18; the last is shorter, 9 pixels instead of 16.
           for (int y = 8; y <= 18; y += 5) k.Fill(8, y, y == 18 ? 9 : 16, 2, hue::kYellow.line);
         }}}});

  out.push_back({"diSimpleElementsLargeImages", 32, "simple elements",
                 {{"choose colour", [](Kit &k) {
                    QPainterPath pal;
                    pal.addEllipse(QRectF(1.5, 4.5, 29, 24));
                    QPainterPath hole;
                    hole.addEllipse(QRectF(17, 17, 7, 7));
                    QPainterPath notch;
                    // This ellipse runs past the 32-pixel canvas and takes a bite out of the
                    // palette's lower right edge, while `hole` is the thumb hole.
                    notch.addEllipse(QRectF(20, 21, 14, 12));
                    k.FillPath(pal.subtracted(hole).subtracted(notch), hue::kPaper.light,
                               hue::kSlate.line);
                    k.Disc(6, 11, 7, hue::kRed.fill, hue::kNone);
                    k.Disc(12, 6, 7, hue::kYellow.fill, hue::kNone);
                    k.Disc(20, 8, 7, hue::kGreen.fill, hue::kNone);
                    k.Disc(6, 19, 7, hue::kBlue.fill, hue::kNone);
                  }}}});

  out.push_back({"diNamingElementsLargeImages", 32, "names",
                 {{"autoname (generate a name)", [](Kit &k) {
                    QPainterPath tag;
                    tag.moveTo(2.5, 16.5);
                    tag.lineTo(10.5, 8.5);
                    tag.lineTo(25.5, 8.5);
                    tag.quadTo(27.5, 8.5, 27.5, 10.5);
                    tag.lineTo(27.5, 22.5);
                    tag.quadTo(27.5, 24.5, 25.5, 24.5);
                    tag.lineTo(10.5, 24.5);
                    tag.closeSubpath();
                    k.FillPath(tag, hue::kIndigo.light, hue::kIndigo.line);
                    k.Disc(7, 14, 4, hue::kWhite, hue::kIndigo.line);
                    k.Fill(13, 15, 11, 3, hue::kIndigo.fill);
                    QPainterPath spark;
                    const QPointF c(26, 6);
                    for (int i = 0; i < 8; ++i) {
                      // Even steps reach 5.5 pixels and odd ones 1.6, every 45 degrees, so the
                      // spark has four long points at 0, 90, 180 and 270 degrees.
                      const double a = i * M_PI / 4, r = i % 2 ? 1.6 : 5.5;
                      const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
                      if (i) spark.lineTo(pt); else spark.moveTo(pt);
                    }
                    spark.closeSubpath();
                    // Clears a space in the tag's upper right before the spark is drawn there.
                    k.ClearDisc(18, -2, 16);
                    k.FillPath(spark, hue::kYellow.fill, hue::kYellow.line);
                  }}}});

  out.push_back({"diBaseElementsLargeImages", 32, "visibility of named elements",
                 {{"private", [](Kit &k) { Padlock(k, hue::kOrange, false); }},
                  {"public", [](Kit &k) { Padlock(k, hue::kGreen, true); }}}});

  out.push_back({"coImportLargeImages", 32, "import",
                 {{"from CSV (import records)", [](Kit &k) {
                    // Rows at y 9, 13, 17 and 21, each a teal cell followed by a slate one, like
                    // columns of values.
                    Page(k, 2, 1, 22, 28);
                    for (int y = 9; y <= 21; y += 4) {
                      k.Fill(6, y, 5, 2, hue::kTeal.fill);
                      k.Fill(13, y, 6, 2, hue::kSlate.fill);
                    }
                    CornerBadge(k, hue::kTeal, [&](QRectF) {
                      // Points left, from outside into the page.
                      Arrow(k, QPointF(28.5, 23.5), QPointF(19.5, 23.5), hue::kWhite, 2.2, 3.4);
                    });
                  }}}});
  return out;
}

}  // namespace corvina::art
