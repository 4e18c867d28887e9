// SPDX-License-Identifier: MIT
// Contact sheets for review: every picture enlarged, with its name and each image's index.
#include "sheet.h"

#include <QFont>

namespace corvina::art {

namespace {

// Gap around the page and before each row of cells; Render also keeps it clear at the right edge
// when deciding where a row wraps.
constexpr int kMargin = 16;

// Builds a backdrop of squares of side `cell` that alternate white and grey by the parity of
// column plus row index: with cell 12, the pixel at (12, 0) starts a grey square. Squares at the
// right or bottom edge are cut off by the image size.
QImage Chequer(QSize size, int cell) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  for (int y = 0; y < size.height(); y += cell)
    for (int x = 0; x < size.width(); x += cell)
      p.fillRect(x, y, cell, cell, ((x / cell + y / cell) % 2) ? QColor(0xe9, 0xec, 0xef) : Qt::white);
  return img;
}

// The grey, faded copy that the palette shows for disabled commands.
QImage Disabled(const QImage &src) {
  // Converted to non-premultiplied ARGB so each pixel can be read and rewritten as a plain QRgb
  // with its own alpha.
  QImage img = src.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = line[x];
      // The three weights add up to 256, so the division keeps the grey level in 0 to 255. Alpha
      // is then cut to 22 percent, so an opaque 255 becomes round(56.1) = 56.
      const int lum = (61 * qRed(c) + 174 * qGreen(c) + 21 * qBlue(c)) / 256;
      line[x] = qRgba(lum, lum, lum, qBound(0, int(std::lround(qAlpha(c) * 0.22)), 255));
    }
  }
  return img;
}

QFont LabelFont(int px, bool bold) {
  QFont f("DejaVu Sans");
  // A pixel size fixes the text height in image pixels, whatever the screen resolution.
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

}  // namespace

void ContactSheet::Add(const QString &title, const QString &subtitle, const std::vector<QImage> &images,
                       const std::vector<QString> &labels) {
  // The item keeps its own copies. `labels` may be shorter than `images`; Render numbers the
  // images without a label.
  m_items.push_back({title, subtitle, images, labels});
}

QImage ContactSheet::Render(int width) const {
  // Lay out first to learn the height, then paint.
  auto layout = [&](QPainter *p) {
    int y = kMargin;
    for (const Item &item : m_items) {
      if (p) {
        p->setPen(QColor(0x21, 0x25, 0x29));
        p->setFont(LabelFont(15, true));
        p->drawText(kMargin, y + 14, item.title);
        // Measured while the bold title font is still set, so the subtitle starts 12 pixels after
        // the title's real width.
        const int advance = p->fontMetrics().horizontalAdvance(item.title);
        p->setFont(LabelFont(12, false));
        p->setPen(QColor(0x49, 0x50, 0x57));
        p->drawText(kMargin + advance + 12, y + 14, item.subtitle);
      }
      y += 24;
      int x = kMargin, rowH = 0;
      for (size_t i = 0; i < item.images.size(); ++i) {
        const QImage &img = item.images[i];
        // Example: a 16-pixel image gets zoom 6 and a 96 by 96 enlargement. Its cell is max(96, 16
        // * 3 + 16) + 10 = 106 wide and 96 + 16 + 8 + 30 = 150 high, which leaves room for the
        // actual-size row and the label.
        const int zoom = img.width() <= 16 ? 6 : img.width() <= 32 ? 4 : img.width() <= 64 ? 2 : 1;
        const QSize big = img.size() * zoom;
        const int cellW = std::max(big.width(), img.width() * 3 + 16) + 10;
        const int cellH = big.height() + img.height() + 8 + 30;
        // A row wraps only when it already holds a cell, so a cell wider than the page still gets
        // a row of its own.
        if (x + cellW > width - kMargin && x > kMargin) {
          x = kMargin;
          y += rowH;
          rowH = 0;
        }
        if (p) {
          p->drawImage(x, y, Chequer(big, std::max(4, zoom * 2)));
          p->drawImage(QRect(QPoint(x, y), big), img);
          // Actual size on white and on a dark background, then the disabled copy.
          const int sy = y + big.height() + 4;
          // The white strip spans all three actual-size copies. For a 16-pixel image the dark
          // square covers 20 to 39, the copy on it 22 to 37, and the disabled copy 44 to 59, on
          // white again.
          p->fillRect(x, sy, img.width() * 3 + 12, img.height(), Qt::white);
          p->drawImage(x, sy, img);
          p->fillRect(x + img.width() + 4, sy, img.width() + 4, img.height(), QColor(0x34, 0x3a, 0x40));
          p->drawImage(x + img.width() + 6, sy, img);
          p->drawImage(x + 2 * img.width() + 12, sy, Disabled(img));
          p->setPen(QColor(0x21, 0x25, 0x29));
          p->setFont(LabelFont(12, true));
          const QString label = i < item.labels.size() ? item.labels[i] : QString::number(i);
          p->drawText(QRect(x, sy + img.height() + 2, cellW - 6, 16), Qt::AlignLeft, label);
        }
        x += cellW;
        rowH = std::max(rowH, cellH);
      }
      y += rowH + 10;
    }
    return y;
  };
  // The measuring pass; an empty sheet comes out kMargin pixels high.
  const int height = layout(nullptr);
  QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(0xf8, 0xf9, 0xfa));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::TextAntialiasing);
  layout(&p);
  p.end();
  return sheet;
}

}  // namespace corvina::art
