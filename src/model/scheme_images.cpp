// SPDX-License-Identifier: MIT
// Image lists: splitting strips into images, the disabled copy, the three global lists.
#include "model/scheme_images.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "foundation/error.h"

namespace corvina {

namespace {

int Clamp255(int Value) { return std::clamp(Value, 0, 255); }

// Numerator / Denominator rounded half up, for non-negative values.
int DivRound(int Numerator, int Denominator) {
  // 7 / 2 gives (14 + 2) / 4 = 4, and 5 / 4 gives (10 + 4) / 8 = 1.
  return (2 * Numerator + Denominator) / (2 * Denominator);
}

}  // namespace

TSchemeImages::TSchemeImages(int Width, int Height) : m_width(Width), m_height(Height) {}

// Un-premultiplies the colour, turns it grey, keeps 22% of the alpha and premultiplies again.
// Opaque white gives grey 255 (the weights sum to 256), alpha DivRound(5610, 100) = 56 and c =
// DivRound(14280, 255) = 56. A fully transparent pixel stays 0.
uint32_t TSchemeImages::DisabledPixel(uint32_t Premultiplied) {
  const int a = int(qAlpha(Premultiplied));
  if (a == 0) return 0;
  const int r = Clamp255(DivRound(int(qRed(Premultiplied)) * 255, a));
  const int g = Clamp255(DivRound(int(qGreen(Premultiplied)) * 255, a));
  const int b = Clamp255(DivRound(int(qBlue(Premultiplied)) * 255, a));
  const int grey = (61 * r + 174 * g + 21 * b) / 256;
  const int alpha = Clamp255(DivRound(a * 22, 100));
  const int c = DivRound(grey * alpha, 255);
  return qRgba(c, c, c, alpha);
}

// Each image is copied so that the source list stays untouched. The pixels are treated as
// premultiplied 32-bit values, which Add and AddStrip guarantee.
std::unique_ptr<TSchemeImages> TSchemeImages::CreateDisabled(const TSchemeImages &Source) {
  auto result = std::make_unique<TSchemeImages>(Source.m_width, Source.m_height);
  result->m_images.reserve(Source.m_images.size());
  for (const QImage &image : Source.m_images) {
    QImage copy = image.copy();
    for (int y = 0; y < copy.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(copy.scanLine(y));
      for (int x = 0; x < copy.width(); ++x) line[x] = DisabledPixel(line[x]);
    }
    result->m_images.push_back(std::move(copy));
  }
  return result;
}

namespace {

QString &StripFolderRef() {
  static QString folder = QStringLiteral(":/images");
  return folder;
}

}  // namespace

// A new folder affects only later AddImages calls. The three global lists read it once, on their
// first use.
void TSchemeImages::SetStripFolder(const QString &Folder) { StripFolderRef() = Folder; }
QString TSchemeImages::StripFolder() { return StripFolderRef(); }

int TSchemeImages::AddImages(const QString &ResourceName) {
  // Loads "<folder>/<name>.png"; on failure it throws EError with the reader's message and adds
  // nothing.
  const QString path = QStringLiteral("%1/%2.png").arg(StripFolderRef(), ResourceName);
  QImageReader reader(path);
  QImage strip = reader.read();
  if (strip.isNull())
    throw EError(QStringLiteral("Cannot load the image strip \"%1\": %2")
                     .arg(ResourceName, reader.errorString()));
  return AddStrip(strip);
}

int TSchemeImages::AddStrip(const QImage &Strip) {
  const int first = Count();
  QImage source = Strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Only strips without alpha use a key colour. The null check keeps pixel() off an empty image.
  if (!Strip.hasAlphaChannel() && !source.isNull()) {
    // Without alpha, the bottom-left pixel's colour marks what is transparent.
    const QRgb key = source.pixel(0, source.height() - 1);
    for (int y = 0; y < source.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(source.scanLine(y));
      for (int x = 0; x < source.width(); ++x)
        if (line[x] == key) line[x] = 0;
    }
  }
  // Integer division drops partial tiles: a 100 x 16 strip with 16-pixel images gives 6 images.
  // Tiles are taken row by row, left to right. The returned index is that of the first new image;
  // when no tile fits, it equals the unchanged Count.
  const int columns = source.width() / m_width;
  const int rows = source.height() / m_height;
  m_images.reserve(m_images.size() + size_t(columns * rows));
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      m_images.push_back(source.copy(column * m_width, row * m_height, m_width, m_height));
  return first;
}

int TSchemeImages::Add(const QImage &Image) {
  QImage image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // An image of another size is cut from its top-left corner; parts outside a smaller image are
  // filled with 0, that is, transparent.
  if (image.width() != m_width || image.height() != m_height)
    image = image.copy(0, 0, m_width, m_height);
  m_images.push_back(std::move(image));
  return Count() - 1;
}

void TSchemeImages::Draw(QPainter &Painter, const QPoint &Position, int Index) const {
  // An index out of range draws nothing.
  if (Index < 0 || Index >= Count()) return;
  Painter.drawImage(Position, m_images[size_t(Index)]);
}

namespace {

TSchemeImages GlobalList(int Size, const char *FirstStrip) {
  // The framework's strip is always the list's first.
  TSchemeImages list(Size, Size);
  list.AddImages(QString::fromLatin1(FirstStrip));
  return list;
}

}  // namespace

// Built on the first call from the strip folder current at that time. If loading the strip throws,
// the static is not initialised and the next call tries again.
TSchemeImages &CharImages() {
  static TSchemeImages list = GlobalList(12, "diClassesCharImages");
  return list;
}

TSchemeImages &SmallImages() {
  static TSchemeImages list = GlobalList(16, "diClassesSmallImages");
  return list;
}

TSchemeImages &LargeImages() {
  static TSchemeImages list = GlobalList(32, "diClassesLargeImages");
  return list;
}

}  // namespace corvina
