// SPDX-License-Identifier: MIT
// Drawing a theme piece: at its size, cut in nine over a box, and tinted.
#include "editor/canvas/sheet_theme_element.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace corvina {

namespace {

// Round(N / D) with halves to even, for N >= 0 and D > 0.
int64_t DivideRoundEven(int64_t N, int64_t D) {
  int64_t q = N / D;
  const int64_t twice = 2 * (N % D);
  if (twice > D || (twice == D && (q & 1))) ++q;
  return q;
}

// A part of Source. Inside the source it shares the pixels (Source must outlive it); a
// rectangle reaching outside gets a copy whose outside pixels are transparent.
QImage SubImage(const QImage &Source, const QRect &Part) {
  if (!Source.rect().contains(Part)) return Source.copy(Part);
  const uchar *bits = Source.constBits() + qsizetype(Part.y()) * Source.bytesPerLine() +
                      qsizetype(Part.x()) * (Source.depth() / 8);
  return QImage(bits, Part.width(), Part.height(), Source.bytesPerLine(), Source.format());
}

void Stretch(QPainter &Target, const QRect &Dest, const QImage &Part) {
  if (Dest.size() == Part.size()) {
    Target.drawImage(Dest.topLeft(), Part);
    return;
  }
  const bool smooth = Target.testRenderHint(QPainter::SmoothPixmapTransform);
  Target.setRenderHint(QPainter::SmoothPixmapTransform, true);
  Target.drawImage(Dest, Part);
  Target.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// The area of the target's device (and its clip) in the painter's coordinates.
QRect VisibleArea(const QPainter &Target) {
  const QPaintDevice *device = Target.device();
  if (!device) return {};
  QRect area =
      Target.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
  if (Target.hasClipping()) area &= Target.clipBoundingRect().toAlignedRect();
  return area;
}

// Tiles of the part's size laid from Dest's top-left corner; the last column and row are
// cut to Dest and show the part's top-left portion. Tiles that miss the visible area are
// not drawn, and the first ones drawn are found without walking those before them.
void Tile(QPainter &Target, const QRect &Dest, const QImage &Part) {
  const int tw = Part.width(), th = Part.height();
  const QRect visible = VisibleArea(Target) & Dest;
  if (visible.isEmpty()) return;
  const int right = Dest.x() + Dest.width(), bottom = Dest.y() + Dest.height();
  const int firstX = Dest.x() + (visible.x() - Dest.x()) / tw * tw;
  const int firstY = Dest.y() + (visible.y() - Dest.y()) / th * th;
  const int endX = visible.x() + visible.width(), endY = visible.y() + visible.height();
  for (int y = firstY; y < endY; y += th)
    for (int x = firstX; x < endX; x += tw)
      Target.drawImage(QPoint(x, y), Part,
                       QRect(0, 0, std::min(tw, right - x), std::min(th, bottom - y)));
}

// One axis of the nine-part cut: the source span and the destination span of a column or
// a row, ends exclusive.
struct TSpan {
  int SourceStart, SourceEnd, DestStart, DestEnd;
  bool IsEmpty() const { return SourceEnd <= SourceStart || DestEnd <= DestStart; }
};

void Spans(int SourceSize, int DestStart, int DestSize, TBorderFit Fit, TSpan (&Out)[3]) {
  const int destEnd = DestStart + DestSize;
  Out[0] = {0, Fit.First, DestStart, DestStart + Fit.First};
  Out[1] = {Fit.First, SourceSize - Fit.Second, DestStart + Fit.First, destEnd - Fit.Second};
  Out[2] = {SourceSize - Fit.Second, SourceSize, destEnd - Fit.Second, destEnd};
}

}  // namespace

TBorderFit FitBorders(int Size, int A, int B) {
  if (Size >= A + B) return {A, B};
  if (A == 0) return {0, Size};
  const int64_t scaled = DivideRoundEven(int64_t(std::max(Size, 0)) * (A + B), A);
  const int first = int(std::min<int64_t>(A, scaled));
  return {first, Size - first};
}

void TSheetThemeElementData::SetSource(const QImage *Image, const QRect &Cut) {
  m_image = Image;
  m_cut = Cut;
  m_piece = QImage();
  ColorOverImages.clear();
}

const QImage &TSheetThemeElementData::Piece() {
  if (m_piece.isNull() && m_image && !m_cut.isEmpty())
    m_piece = m_image->copy(m_cut).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return m_piece;
}

QImage TSheetThemeElementData::Tinted(TColor32 Color) {
  for (const TColorOverImage &entry : ColorOverImages)
    if (entry.Color == Color) return entry.Image;
  QImage tinted;
  if (m_image && !m_cut.isEmpty()) {
    tinted = m_image->copy(m_cut).convertToFormat(QImage::Format_ARGB32);
    const double f = qAlpha(Color) / 255.0;
    const auto mix = [f](int Tint, int Pixel) {
      return std::clamp(int(std::lround(f * Tint + (1 - f) * Pixel)), 0, 255);
    };
    for (int y = 0; y < tinted.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(tinted.scanLine(y));
      for (int x = 0; x < tinted.width(); ++x) {
        const QRgb p = line[x];
        if (qAlpha(p) == 0) continue;
        line[x] = qRgba(mix(qRed(Color), qRed(p)), mix(qGreen(Color), qGreen(p)),
                        mix(qBlue(Color), qBlue(p)), qAlpha(p));
      }
    }
    tinted.convertTo(QImage::Format_ARGB32_Premultiplied);
  }
  ColorOverImages.push_back({Color, tinted});
  return tinted;
}

void TSheetThemeElementData::DrawAt(QPainter &Target, QPoint Point, TColor32 Color) {
  if (!Color) Color = ColorOver;
  const QImage source = Color ? Tinted(Color) : Piece();
  if (!source.isNull()) Target.drawImage(Point, source);
}

void TSheetThemeElementData::DrawOver(QPainter &Target, const QRect &Rect, TColor32 Color) {
  if (Rect.isEmpty()) return;
  if (!Color) Color = ColorOver;
  const QImage source = Color ? Tinted(Color) : Piece();
  if (source.isNull()) return;
  TSpan columns[3], rows[3];
  Spans(source.width(), Rect.x(), Rect.width(), FitBorders(Rect.width(), Zone.left(), Zone.right()),
        columns);
  Spans(source.height(), Rect.y(), Rect.height(),
        FitBorders(Rect.height(), Zone.top(), Zone.bottom()), rows);
  // Fill modes by column and row; the corners always stretch.
  const uint8_t modes[3][3] = {{tfmStretch, FillModeLeft, tfmStretch},
                               {FillModeTop, FillModeClient, FillModeBottom},
                               {tfmStretch, FillModeRight, tfmStretch}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      const TSpan &col = columns[c], &row = rows[r];
      if (col.IsEmpty() || row.IsEmpty() || modes[c][r] == tfmLeaveOut) continue;
      const QImage part =
          SubImage(source, QRect(col.SourceStart, row.SourceStart, col.SourceEnd - col.SourceStart,
                                 row.SourceEnd - row.SourceStart));
      const QRect dest(col.DestStart, row.DestStart, col.DestEnd - col.DestStart,
                       row.DestEnd - row.DestStart);
      if (modes[c][r] == tfmTile)
        Tile(Target, dest, part);
      else
        Stretch(Target, dest, part);
    }
}

}  // namespace corvina
