// SPDX-License-Identifier: MIT
// Image lists of element kinds: fixed-size images with alpha, filled from PNG strips.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QPoint;

namespace corvina {

// A list of images of one fixed size, 32-bit with alpha (premultiplied), drawn blended.
// Units append their strips at start-up and address their images as offsets from the
// index AddImages returned.
class TSchemeImages {
 public:
  TSchemeImages(int Width, int Height);

  // A copy of Source in which every image is grey and faint (the disabled look).
  static std::unique_ptr<TSchemeImages> CreateDisabled(const TSchemeImages &Source);
  // The disabled form of one premultiplied pixel (0xAARRGGBB).
  static uint32_t DisabledPixel(uint32_t Premultiplied);

  // Appends the images of the embedded strip "Name.png" of the strip folder and returns the
  // index of the first one. Raises EError when the strip is missing or cannot be decoded.
  int AddImages(const QString &ResourceName);
  // Where AddImages finds strips: the program's resources (":/images") unless a test points
  // it elsewhere.
  static void SetStripFolder(const QString &Folder);
  static QString StripFolder();
  // Splits Strip into images of the list's size (as many columns and rows as whole images
  // fit, row by row, left to right) and appends them; returns the index of the first. A
  // strip without an alpha channel takes its bottom-left pixel's colour as transparent.
  int AddStrip(const QImage &Strip);
  // Appends one image of the list's size.
  int Add(const QImage &Image);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Count() const { return int(m_images.size()); }
  // Format_ARGB32_Premultiplied, Width by Height.
  const QImage &Image(int Index) const { return m_images.at(size_t(Index)); }
  // Draws the image with its top-left corner at Position; an index out of range draws nothing.
  void Draw(QPainter &Painter, const QPoint &Position, int Index) const;

 private:
  int m_width;
  int m_height;
  std::vector<QImage> m_images;
};

// The three global lists, each created with the framework's own strip added first.
TSchemeImages &CharImages();   // 12 by 12, "diClassesCharImages"
TSchemeImages &SmallImages();  // 16 by 16, "diClassesSmallImages"
TSchemeImages &LargeImages();  // 32 by 32, "diClassesLargeImages"

}  // namespace corvina
