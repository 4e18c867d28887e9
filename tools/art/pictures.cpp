// SPDX-License-Identifier: MIT
// Single pictures: the palette window's bitmaps, the structure-change picture, the
// program and document icons and the about box's logo.
#include <QLinearGradient>

#include "strips.h"

namespace corvina::art {

namespace {

using namespace glyph;

// A nine-part button face: a rounded box whose corners stay within the fixed borders.
Draw ButtonFace(QColor fill, QColor line, QColor shade) {
  // The closure keeps the colours by value and reads the image size from the painter's viewport.
  // That lets one face serve both the 12×12 and the 12×14 picture. Radius 2.5 takes Box's rounded,
  // half-pixel branch.
  return [=](Kit &k) {
    const QRect r = k.p.viewport();
    k.Box(0, 0, r.width(), r.height(), fill, line, 2.5);
    // The optional shade is a one-pixel line on row 1, just inside the top outline. A colour with
    // zero alpha, such as hue::kNone, skips it.
    if (shade.alpha()) k.HLine(2, r.width() - 3, 1, shade);
  };
}

// A list of field rows, the picture of a record structure.
void FieldList(Kit &k, int x, int y, int w, const Hue &frame, const std::vector<const Hue *> &rows) {
  // Each row takes 8 pixels plus 6 of margin. Four rows give a height of 38, with rows at y + 5,
  // 13, 21 and 29.
  const int h = 6 + int(rows.size()) * 8;
  k.Box(x, y, w, h, hue::kWhite, frame.line, 3);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int ry = y + 5 + int(i) * 8;
    k.Box(x + 5, ry, 5, 5, rows[i]->fill, rows[i]->line, 1);
    // Every second row's grey bar is 5 pixels shorter. With w = 34 the bars are 16 and 11 pixels
    // wide, starting after the 5×5 swatch.
    k.Fill(x + 13, ry + 1, w - 18 - int(i % 2) * 5, 3, hue::kSlate.fill);
  }
}

}  // namespace

// The image may be oblong, so the Kit gets the smaller side as its size. The 200×56 logo has s =
// 56, and drawings that need the full width use fixed numbers or the viewport instead.
QImage RenderPicture(const Picture &picture) {
  QImage img(picture.size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  Kit k(p, std::min(picture.size.width(), picture.size.height()));
  picture.draw(k);
  p.end();
  return img;
}

std::vector<Picture> Pictures() {
  std::vector<Picture> out;
  out.push_back({"PaletteBackground", {8, 64}, "palette window background, stretched", [](Kit &k) {
                   QLinearGradient g(0, 0, 0, 64);
                   g.setColorAt(0, QColor(0xfb, 0xfc, 0xfd));
                   g.setColorAt(1, QColor(0xec, 0xef, 0xf3));
                   k.p.fillRect(QRect(0, 0, 8, 64), g);
                 }});
  // Columns 0 to 13 stay transparent. The grey rule at x 14 fades in over the top quarter and out
  // over the bottom quarter, and the white line at x 15 peaks at half height.
  out.push_back({"PaletteGroup", {16, 64},
                 "group panel background, stretched; fixed right border of 3 pixels (a separator)",
                 [](Kit &k) {
                   QLinearGradient g(0, 0, 0, 64);
                   g.setColorAt(0, QColor(0xce, 0xd4, 0xda, 0));
                   g.setColorAt(0.25, QColor(0xce, 0xd4, 0xda, 255));
                   g.setColorAt(0.75, QColor(0xce, 0xd4, 0xda, 255));
                   g.setColorAt(1, QColor(0xce, 0xd4, 0xda, 0));
                   k.p.fillRect(QRect(14, 0, 1, 64), g);
                   QLinearGradient w(0, 0, 0, 64);
                   w.setColorAt(0, QColor(255, 255, 255, 0));
                   w.setColorAt(0.5, QColor(255, 255, 255, 220));
                   w.setColorAt(1, QColor(255, 255, 255, 0));
                   k.p.fillRect(QRect(15, 0, 1, 64), w);
                 }});
  out.push_back({"PaletteButtonHot", {12, 12},
                 "button under the mouse; fixed borders of 3 pixels on all sides",
                 ButtonFace(QColor(0xe7, 0xf5, 0xff), QColor(0xa5, 0xd8, 0xff), hue::kNone)});
  out.push_back({"PaletteButtonPressed", {12, 14},
                 "pressed or checked button; fixed borders of 3 pixels left and right, 4 top and bottom",
                 ButtonFace(QColor(0xd0, 0xeb, 0xff), QColor(0x74, 0xc0, 0xfc),
                            QColor(0xa5, 0xd8, 0xff))});
  out.push_back({"StructureChangePicture", {96, 48},
                 "top of the dialog that applies a changed record structure", [](Kit &k) {
                   FieldList(k, 2, 5, 34, hue::kSlate,
                             {&hue::kBlue, &hue::kGreen, &hue::kViolet, &hue::kOrange});
                   // The shaft is 3 pixels wide centred on y 24.5, so it covers rows 23 to 25
                   // exactly. It runs between the lists, which end at x 36 and start at x 60.
                   Arrow(k, QPointF(41, 24.5), QPointF(55, 24.5), hue::kBlue.fill, 3, 5);
                   FieldList(k, 60, 5, 34, hue::kIndigo,
                             {&hue::kBlue, &hue::kViolet, &hue::kTeal, &hue::kPink});
                 }});
  out.push_back({"Logo", {200, 56}, "logo of the about box (drawn centred, links to the web site)",
                 [](Kit &k) { DrawLogo(k.p, QSize(200, 56)); }});
  return out;
}

// The program icon: a tile holding an indented outline of records, the program's
// structured, tree-shaped database. Small sizes are drawn pixel by pixel; larger ones
// scale the 256-unit design.
void DrawProgramIcon(Kit &k) {
  const QColor top(0x5c, 0x7c, 0xfa), bottom(0x3b, 0x5b, 0xdb), edge(0x36, 0x4f, 0xc7);
  const QColor dots[] = {hue::kYellow.fill, hue::kTeal.fill, QColor(0xf7, 0x83, 0xac)};
  const QColor text(0xc5, 0xcf, 0xf5);
  // Below 32 pixels the tile spans pixels 1 to s − 2, with a one-pixel transparent margin. At s =
  // 16 the pen follows 1.5 to 14.5.
  if (k.s < 32) {
    // Tile, then three rows: the first at full width, the other two indented.
    const int t = k.s - 2;
    QLinearGradient g(0, 1, 0, 1 + t);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    k.p.save();
    k.p.setRenderHint(QPainter::Antialiasing);
    k.p.setPen(QPen(edge, 1));
    k.p.setBrush(g);
    const double r = k.s <= 16 ? 3 : 4.5;
    k.p.drawRoundedRect(QRectF(1.5, 1.5, t - 1, t - 1), r, r);
    k.p.restore();
    const bool tiny = k.s <= 16;
    // At 16 pixels and below, rows are 2 high with gap 1 at y 4, 7 and 10, spanning x 4 to 11 and
    // x 6 to 11. At 24, rows are 3 high at y 6, 11 and 16, ending at x 17, with coloured 3×3 dots.
    const int rowH = tiny ? 2 : 3, gap = tiny ? 1 : 2, indent = tiny ? 2 : 3;
    const int y0 = tiny ? 4 : k.s / 2 - 6, x0 = tiny ? 4 : k.s / 2 - 6;
    const int x1 = tiny ? 11 : k.s / 2 + 5;
    for (int i = 0; i < 3; ++i) {
      const int x = i ? x0 + indent : x0, y = y0 + i * (rowH + gap);
      k.Fill(x, y, x1 - x + 1, rowH, hue::kWhite);
      if (!tiny) k.Fill(x, y, rowH, rowH, dots[i]);
    }
    return;
  }
  if (k.s == 32) {
    // The 256-unit design at one eighth, every edge on whole pixels.
    QLinearGradient g(0, 2, 0, 30);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    k.p.save();
    k.p.setRenderHint(QPainter::Antialiasing);
    k.p.setPen(Qt::NoPen);
    k.p.setBrush(g);
    k.p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    k.p.restore();
    const QColor joint(255, 255, 255, 150);
    // The vertical joint at x 8 and the stubs on rows 16 and 22 end at x 11, where the indented
    // rows begin at x 12.
    k.VLine(8, 12, 22, joint);
    k.HLine(9, 11, 16, joint);
    k.HLine(9, 11, 22, joint);
    for (int i = 0; i < 3; ++i) {
      const int x = i ? 12 : 6, y = 8 + i * 6;
      // hue::kNone as the outline takes Box's rounded branch without inset. The rows end at x 25
      // and the text bars end at x 23.
      k.Box(x, y, 26 - x, 4, hue::kWhite, hue::kNone, 1);
      k.Fill(x + 1, y + 1, 2, 2, dots[i]);
      k.Fill(x + 5, y + 1, 26 - x - 7, 2, text);
    }
    return;
  }
  k.p.save();
  k.p.setRenderHint(QPainter::Antialiasing);
  // The 256-unit design is scaled to the image, so 48 pixels means a factor of 0.1875.
  k.p.scale(k.s / 256.0, k.s / 256.0);
  QLinearGradient g(0, 16, 0, 240);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  k.p.setPen(Qt::NoPen);
  k.p.setBrush(g);
  k.p.drawRoundedRect(QRectF(16, 16, 224, 224), 48, 48);
  // Tree connectors from the first row to the two indented ones.
  k.p.setBrush(QColor(255, 255, 255, 150));
  // The connector stubs reach x 96, where the indented rows start. Their centres at 128 and 176
  // match the middles of the 32-unit rows at 112 and 160.
  k.p.drawRect(QRectF(68, 96, 8, 84));
  k.p.drawRect(QRectF(68, 124, 28, 8));
  k.p.drawRect(QRectF(68, 172, 28, 8));
  const double ys[] = {64, 112, 160};
  for (int i = 0; i < 3; ++i) {
    const double x = i ? 96 : 48, y = ys[i];
    k.p.setBrush(hue::kWhite);
    k.p.drawRoundedRect(QRectF(x, y, 208 - x, 32), 8, 8);
    k.p.setBrush(dots[i]);
    k.p.drawRoundedRect(QRectF(x + 8, y + 8, 16, 16), 4, 4);
    k.p.setBrush(text);
    k.p.drawRoundedRect(QRectF(x + 34, y + 12, 208 - x - 50, 8), 4, 4);
  }
  k.p.restore();
}

// The document icon: a page with the same outline of records.
void DrawDocumentIcon(Kit &k) {
  const QColor ink = hue::kIndigo.fill;
  const QColor dots[] = {hue::kYellow.fill, hue::kTeal.fill, QColor(0xf7, 0x83, 0xac)};
  // Exactly 32 is tested first and drawn pixel by pixel: rows at y 13, 19 and 24, 4 pixels high,
  // ending at x 22, on a 24-pixel page with fold 7.
  if (k.s == 32) {
    Page(k, 4, 0, 24, 32, hue::kPaper, 7);
    k.VLine(10, 18, 28, hue::kIndigo.light);
    k.HLine(11, 12, 22, hue::kIndigo.light);
    k.HLine(11, 12, 27, hue::kIndigo.light);
    for (int i = 0; i < 3; ++i) {
      const int x = i ? 13 : 8, y = 13 + i * 5 + (i ? 1 : 0);
      k.Box(x, y, 23 - x, 4, ink, hue::kNone, 1);
      k.Fill(x + 1, y + 1, 2, 2, dots[i]);
    }
    return;
  }
  if (k.s < 32) {
    // The page takes three quarters of the width, plus one above 16 pixels, centred. At 16 that is
    // w = 12 at x = 2, with rows 1 pixel high at y 6, 9 and 12 from x 5 (indented 7) to 10.
    const int w = k.s * 3 / 4 + (k.s <= 16 ? 0 : 1), x = (k.s - w) / 2;
    Page(k, x, 0, w, k.s, hue::kPaper, k.s <= 16 ? 4 : k.s <= 24 ? 5 : 7);
    const int rowH = k.s <= 16 ? 1 : 2, gap = k.s <= 16 ? 2 : 3;
    const int y0 = k.s <= 16 ? 6 : k.s / 2 - 2, x0 = x + (k.s <= 16 ? 3 : 4);
    const int x1 = x + w - (k.s <= 16 ? 4 : 5), indent = k.s <= 16 ? 2 : 3;
    for (int i = 0; i < 3; ++i) {
      const int rx = i ? x0 + indent : x0, y = y0 + i * (rowH + gap);
      k.Fill(rx, y, x1 - rx + 1, rowH, ink);
      // Dots appear only from 22 pixels up, drawn slightly darker than the 32-pixel ones.
      if (k.s >= 22) k.Fill(rx, y, rowH, rowH, dots[i].darker(115));
    }
    return;
  }
  k.p.save();
  k.p.setRenderHint(QPainter::Antialiasing);
  k.p.scale(k.s / 256.0, k.s / 256.0);
  // Page outline in 256 units: a top-right corner cut from (160, 12) to (216, 68) and rounded
  // bottom corners. The ear reuses the same 6-unit slate pen.
  QPainterPath page;
  page.moveTo(40, 12);
  page.lineTo(160, 12);
  page.lineTo(216, 68);
  page.lineTo(216, 236);
  page.quadTo(216, 244, 208, 244);
  page.lineTo(48, 244);
  page.quadTo(40, 244, 40, 236);
  page.closeSubpath();
  k.p.setPen(QPen(hue::kSlate.fill, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  k.p.setBrush(hue::kWhite);
  k.p.drawPath(page);
  QPainterPath ear;
  ear.moveTo(160, 12);
  ear.lineTo(160, 68);
  ear.lineTo(216, 68);
  k.p.setBrush(hue::kPaper.light);
  k.p.drawPath(ear);
  k.p.setPen(Qt::NoPen);
  k.p.setBrush(hue::kIndigo.light);
  k.p.drawRect(QRectF(84, 146, 8, 72));
  k.p.drawRect(QRectF(84, 166, 24, 8));
  k.p.drawRect(QRectF(84, 210, 24, 8));
  const double ys[] = {112, 154, 198};
  for (int i = 0; i < 3; ++i) {
    const double x = i ? 108 : 72, y = ys[i];
    k.p.setBrush(ink);
    k.p.drawRoundedRect(QRectF(x, y, 184 - x, 28), 7, 7);
    k.p.setBrush(dots[i]);
    k.p.drawRoundedRect(QRectF(x + 7, y + 7, 14, 14), 3, 3);
  }
  k.p.restore();
}

void DrawLogo(QPainter &p, QSize size) {
  const int icon = 48;
  // (56 − 48) / 2 = 4 centres the 48-pixel icon in the 56-pixel height.
  const int y = (size.height() - icon) / 2;
  // The icon is drawn into its own 48-pixel image with its own Kit, so it takes the scaled branch
  // whatever size the logo's painter has.
  QImage mark(icon, icon, QImage::Format_ARGB32_Premultiplied);
  mark.fill(Qt::transparent);
  {
    // The inner scope destroys this painter, ending its painting, before `mark` is drawn onto `p`.
    QPainter mp(&mark);
    Kit mk(mp, icon);
    DrawProgramIcon(mk);
  }
  p.drawImage(4, y, mark);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont name("DejaVu Sans");
  name.setPixelSize(26);
  name.setBold(true);
  p.setFont(name);
  p.setPen(hue::kInk);
  // The name is bottom-aligned in rows 4 to 35 and the subtitle is top-aligned from row 36, so the
  // two lines meet near the icon's middle.
  p.drawText(QRect(62, 4, size.width() - 62, 32), Qt::AlignLeft | Qt::AlignBottom, "Corvina");
  QFont sub("DejaVu Sans");
  sub.setPixelSize(11);
  p.setFont(sub);
  p.setPen(hue::kSlate.line);
  p.drawText(QRect(64, 36, size.width() - 64, 16), Qt::AlignLeft | Qt::AlignTop,
             "personal database");
  p.restore();
}

}  // namespace corvina::art
