// SPDX-License-Identifier: MIT
// One visual role of a theme: its piece of the theme picture and how it is laid over boxes.
#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <cstdint>
#include <vector>

#include "editor/canvas/colors.h"

class QPainter;

namespace corvina {

// How a part of a piece cut in nine covers its destination (stored as 0, 1, 2).
enum TSheetThemeFillMode : uint8_t { tfmStretch = 0, tfmTile = 1, tfmLeaveOut = 2 };

// The border sizes of one axis of a nine-part cut fitted into Size pixels: the zones A and B
// as they are when they fit, else A takes what it can and B the rest (which may be negative,
// leaving the middle and far parts empty).
struct TBorderFit {
  int First;
  int Second;
  bool operator==(const TBorderFit &) const = default;
};
TBorderFit FitBorders(int Size, int A, int B);

struct TColorOverImage {
  TColor32 Color;
  QImage Image;
};

// The piece of one role. The fields are the description's values; the theme fills them in
// when it reads a description and scales the two scaled sets.
class TSheetThemeElementData {
 public:
  TSheetThemeElementData() = default;
  TSheetThemeElementData(const TSheetThemeElementData &) = delete;
  TSheetThemeElementData &operator=(const TSheetThemeElementData &) = delete;

  // The theme's picture (straight alpha, owned by the theme) and the piece's rectangle in
  // it (right and bottom exclusive; parts outside the picture are transparent). Drops the
  // pieces made from the previous source.
  void SetSource(const QImage *Image, const QRect &Cut);
  const QImage *Image() const { return m_image; }
  const QRect &Cut() const { return m_cut; }

  // A colour of 0 stands for ColorOver; a colour other than 0 draws the tinted piece.
  // The piece at its own size with its top-left corner at Point, blended by alpha.
  void DrawAt(QPainter &Target, QPoint Point, TColor32 Color = 0);
  // The piece cut in nine (Zone) and laid over Rect in the target's coordinates: corners at
  // their size, edges and centre stretched, tiled or left out as the fill modes say.
  void DrawOver(QPainter &Target, const QRect &Rect, TColor32 Color = 0);
  // The piece with every visible pixel's colour moved towards Color by Color's alpha; made
  // once per colour and kept as long as the element data (premultiplied).
  QImage Tinted(TColor32 Color);

  int CutWidth() const { return m_cut.width(); }
  int CutHeight() const { return m_cut.height(); }
  QSize CutSize() const { return m_cut.size(); }
  int ZoneWidth() const { return Zone.left() + Zone.right(); }
  int ZoneHeight() const { return Zone.top() + Zone.bottom(); }

  TColor32 ColorOver = 0;
  QMargins MouseTransparent;
  QMargins Margins;
  QMargins ScaledMargins;
  QMargins Padding;
  QMargins ScaledPadding;
  uint8_t FillModeLeft = tfmStretch;
  uint8_t FillModeTop = tfmStretch;
  uint8_t FillModeRight = tfmStretch;
  uint8_t FillModeBottom = tfmStretch;
  uint8_t FillModeClient = tfmStretch;
  QMargins Zone;

 private:
  // The untinted piece, premultiplied, made on first use.
  const QImage &Piece();

  const QImage *m_image = nullptr;
  QRect m_cut;
  QImage m_piece;
  std::vector<TColorOverImage> ColorOverImages;
};

}  // namespace corvina
