// SPDX-License-Identifier: MIT
// The sheet canvas: paint passes into an off-screen image, text, theme pieces and fills.
#include "editor/canvas/sheet_canvas.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_settings.h"
#include "model/scheme_images.h"

namespace corvina {

namespace {

// The side of the char images: DrawCharImageText reserves this square for one, and
// MeasureCharImageText counts it.
constexpr int kCharImageSize = 12;

// Maps a canvas font kind to its theme font slot; cfkNone and any other value fall back to the
// value font.
TSheetThemeFont ThemeFontOf(TCanvasFontKind Kind) {
  switch (Kind) {
    case cfkStone:
      return stfStone;
    case cfkFixed:
      return stfFixed;
    default:
      return stfValue;
  }
}

// A 2 × 2 pattern with its diagonal set: filling a one-pixel line with it sets every other
// pixel, and frames drawn anywhere share one phase.
const QBrush &FocusBrush() {
  static const QBrush brush = [] {
    QImage pattern(2, 2, QImage::Format_ARGB32_Premultiplied);
    // Cleared to transparent, so the two unset pixels leave whatever lies below the frame showing
    // through.
    pattern.fill(Qt::transparent);
    pattern.setPixel(0, 0, 0xFF000000);
    pattern.setPixel(1, 1, 0xFF000000);
    return QBrush(pattern);
  }();
  return brush;
}

}  // namespace

// MeasureImage copies the manager's 1 × 1 context and so carries its resolution. Remeasure runs
// here so that fonts, ascents and line heights are ready before the first measure or paint.
// Calling Theme() may load the theme.
TCustomSheetCanvas::TCustomSheetCanvas(TSheetSettings &Settings)
    : m_settings(Settings), MeasureImage(TDeviceContextManager::Instance().Context().copy()) {
  Remeasure();
}

TCustomSheetCanvas::~TCustomSheetCanvas() = default;

TSheetTheme &TCustomSheetCanvas::Theme() const { return m_settings.CurrentTheme(); }

void TCustomSheetCanvas::Remeasure() {
  // Cached label widths were measured with the old label font, so they must go before the new
  // fonts are made.
  LabelWidths.clear();
  m_measureFontKind = cfkNone;
  // The measuring kind and metrics are reset so that SelectMeasureFont builds new metrics even for
  // a kind it had selected before.
  m_measureMetrics.reset();
  const TDeviceContextManager &dcm = TDeviceContextManager::Instance();
  for (TCanvasFontKind kind : {cfkStone, cfkValue, cfkFixed}) {
    const TSheetThemeFontData &data = Theme().Fonts(ThemeFontOf(kind));
    // The fonts are indexed by kind; slot 0 (cfkNone) stays a default font and is never selected.
    m_fonts[kind] = dcm.CreateFont(data.Name, data.Size, 0, 0, fpDefault, 1, data.Style);
    const QFontMetrics metrics(m_fonts[kind], &MeasureImage);
    // DrawText adds this ascent to Y, so callers give the top of the line and not the baseline.
    m_ascents[kind] = metrics.ascent();
  }
  // A paint pass keeps running across a change of fonts: make it select the new one.
  m_paintFontKind = cfkNone;
  // The height of a text is its font's ascent plus descent, whatever the characters.
  const auto height = [&](TCanvasFontKind Kind) {
    // The lambda leaves the fixed font selected for measuring once all three heights are taken.
    SelectMeasureFont(Kind);
    return m_measureMetrics->height();
  };
  m_stoneHeight = height(cfkStone);
  m_valueHeight = height(cfkValue);
  m_fixedHeight = height(cfkFixed);
}

// --- Paint passes ---

void TCustomSheetCanvas::BeginPaint(const QRect &Rect) {
  // A pass that is still open is ended and its image dropped, so only the new pass reaches the
  // screen.
  if (IsPainting()) EndPaint();
  m_paintOrigin = Rect.topLeft();
  m_clipRect = Rect;
  m_offset = QPoint();
  // An empty pass still gets an image to paint on; EndPaint copies none of it.
  m_emptyPass = Rect.isEmpty();
  // The image is sized in device pixels, rounded up and at least 1 × 1. For example, a width of
  // 101 at ratio 1.5 gives 151.5, so 152 pixels. With its ratio set, the painter works in sheet
  // pixels.
  m_target = std::make_unique<QImage>(std::max(qCeil(Rect.width() * m_ratio), 1),
                                      std::max(qCeil(Rect.height() * m_ratio), 1),
                                      QImage::Format_ARGB32_Premultiplied);
  m_target->setDevicePixelRatio(m_ratio);
  // clWindow is a system colour, so the background follows the application palette.
  m_target->fill(PlatformToQColor(clWindow));
  m_painter = std::make_unique<QPainter>(m_target.get());
  // A fresh painter starts with its default font, so no theme font counts as selected.
  m_paintFontKind = cfkNone;
  // The painter maps local coordinates by Offset − PaintOrigin. For a pass at (100, 40), the local
  // point (100, 40) lands on image pixel (0, 0). After MoveOrigin(10, 5), the local point (90, 35)
  // does, and the clip rect moves with it.
  UpdateTransform();
}

void TCustomSheetCanvas::EndPaint(QPainter &Surface) {
  if (!IsPainting()) return;
  // The flag is read before the pass ends so that an empty pass leaves Surface untouched.
  const bool empty = m_emptyPass;
  const QImage image = EndPaint();
  if (empty) return;
  const QPainter::CompositionMode mode = Surface.compositionMode();
  // Source mode replaces Surface's pixels, alpha included, instead of blending over them. The
  // caller's mode is restored afterwards.
  Surface.setCompositionMode(QPainter::CompositionMode_Source);
  // The image carries its device pixel ratio, so it covers the pass rectangle's size in Surface's
  // coordinates.
  Surface.drawImage(m_paintOrigin, image);
  Surface.setCompositionMode(mode);
}

QImage TCustomSheetCanvas::EndPaint() {
  if (!IsPainting()) return {};
  // The painter ends on the image first, so all its drawing is in the image that is handed over.
  m_painter.reset();
  QImage image = std::move(*m_target);
  m_target.reset();
  m_paintFontKind = cfkNone;
  return image;
}

// Outside a pass there is no painter. The offset is kept, but BeginPaint resets it.
void TCustomSheetCanvas::UpdateTransform() {
  if (m_painter) {
    const QPoint shift = m_offset - m_paintOrigin;
    m_painter->setTransform(QTransform::fromTranslate(shift.x(), shift.y()));
  }
}

void TCustomSheetCanvas::MoveOrigin(int Dx, int Dy) {
  m_offset += QPoint(Dx, Dy);
  // The clip rect moves opposite to the origin, so it stays the painted rectangle in the new local
  // coordinates.
  m_clipRect.translate(-Dx, -Dy);
  UpdateTransform();
}

// An empty rectangle never intersects, so it never counts as visible.
bool TCustomSheetCanvas::IsVisible(const QRect &Rect) const { return Rect.intersects(m_clipRect); }

// --- Frames, images and fills ---

void TCustomSheetCanvas::DrawFocusFrame(const QRect &Rect) {
  // Top row first. The bottom row is added only when h > 1, so a one-row rectangle is not filled
  // twice. The sides cover only the rows between those two. A 3 × 3 frame thus fills rows 0 and 2
  // fully, plus one pixel at each end of row 1.
  if (!m_painter || Rect.isEmpty()) return;
  const QBrush &brush = FocusBrush();
  const int l = Rect.x(), t = Rect.y(), w = Rect.width(), h = Rect.height();
  m_painter->fillRect(QRect(l, t, w, 1), brush);
  if (h > 1) m_painter->fillRect(QRect(l, t + h - 1, w, 1), brush);
  if (h > 2) {
    m_painter->fillRect(QRect(l, t + 1, 1, h - 2), brush);
    if (w > 1) m_painter->fillRect(QRect(l + w - 1, t + 1, 1, h - 2), brush);
  }
}

void TCustomSheetCanvas::DrawDoubleFocusFrame(const QRect &Rect) {
  DrawFocusFrame(Rect);
  // Shrinks one pixel on each side; a rectangle 2 pixels or less across leaves an empty inner
  // frame, which is skipped.
  const QRect inner = Rect.adjusted(1, 1, -1, -1);
  if (!inner.isEmpty()) DrawFocusFrame(inner);
}

void TCustomSheetCanvas::DrawBitmap(int X, int Y, const QImage &Image) {
  if (m_painter) m_painter->drawImage(QPoint(X, Y), Image);
}

void TCustomSheetCanvas::DrawCharImage(int X, int Y, int Index) {
  if (m_painter) CharImages().Draw(*m_painter, QPoint(X, Y), Index);
}

void TCustomSheetCanvas::DrawSmallImage(int X, int Y, int Index) {
  if (m_painter) SmallImages().Draw(*m_painter, QPoint(X, Y), Index);
}

void TCustomSheetCanvas::DrawLargeImage(int X, int Y, int Index) {
  if (m_painter) LargeImages().Draw(*m_painter, QPoint(X, Y), Index);
}

void TCustomSheetCanvas::FillRect(const QRect &Rect, TPlatformColor FrameColor,
                                  TPlatformColor FillColor) {
  if (!m_painter) return;
  QRect r = Rect;
  // The frame rows use r.bottom() and r.right(), the last pixel inside the rectangle. For 10 × 6
  // at (0, 0), the frame takes rows 0 and 5 and columns 0 and 9, and the fill covers (1, 1, 8, 4).
  if (FrameColor != clNone && !r.isEmpty()) {
    const QColor frame = PlatformToQColor(FrameColor);
    m_painter->fillRect(QRect(r.x(), r.y(), r.width(), 1), frame);
    m_painter->fillRect(QRect(r.x(), r.bottom(), r.width(), 1), frame);
    m_painter->fillRect(QRect(r.x(), r.y(), 1, r.height()), frame);
    m_painter->fillRect(QRect(r.right(), r.y(), 1, r.height()), frame);
    r.adjust(1, 1, -1, -1);
  }
  // Without a frame, the fill covers the whole rectangle.
  if (FillColor != clNone && !r.isEmpty()) m_painter->fillRect(r, PlatformToQColor(FillColor));
}

void TCustomSheetCanvas::FillDisabled(const QRect &Rect) {
  // Theme colours keep their alpha, so disabled and selection tints blend over what is already
  // painted.
  if (m_painter) m_painter->fillRect(Rect, Color32ToQColor(Theme().DisableColor));
}

void TCustomSheetCanvas::FillSelection(const QRect &Rect, bool Active) {
  if (m_painter)
    m_painter->fillRect(
        Rect, Color32ToQColor(Active ? Theme().SelectColor : Theme().SelectInactiveColor));
}

// --- Text ---

void TCustomSheetCanvas::SelectPaintFont(TCanvasFontKind Kind) {
  // The painter's font is set only when the kind changes. Handle() and BeginPaint clear the kind
  // so that this check never trusts a font someone else set.
  if (m_paintFontKind == Kind) return;
  m_painter->setFont(m_fonts[Kind]);
  m_paintFontKind = Kind;
}

void TCustomSheetCanvas::SelectMeasureFont(TCanvasFontKind Kind) {
  // Metrics are built against MeasureImage, so widths follow the context's resolution, not the
  // pass's device pixel ratio.
  if (m_measureFontKind == Kind && m_measureMetrics) return;
  m_measureMetrics.emplace(m_fonts[Kind], &MeasureImage);
  m_measureFontKind = Kind;
}

int TCustomSheetCanvas::MeasureWidth(TCanvasFontKind Kind, const QString &Text) {
  // Empty text returns 0 without selecting a measuring font.
  if (Text.isEmpty()) return 0;
  SelectMeasureFont(Kind);
  return m_measureMetrics->horizontalAdvance(Text);
}

void TCustomSheetCanvas::DrawText(TCanvasFontKind Kind, int X, int Y, TPlatformColor Color,
                                  const QString &Text) {
  // Nothing is drawn outside a pass, for empty text, or for the colour clNone.
  if (!m_painter || Text.isEmpty() || Color == clNone) return;
  SelectPaintFont(Kind);
  m_painter->setPen(PlatformToQColor(Color));
  m_painter->drawText(QPoint(X, Y + m_ascents[Kind]), Text);
}

void TCustomSheetCanvas::DrawLabel(int X, int Y, const QString &Text) {
  const TSheetThemeFontData &font = Theme().Fonts(stfStone);
  // The shadow goes one pixel right and down and is drawn first, so the main text lies over it.
  if (font.SecondColor != clNone) DrawText(cfkStone, X + 1, Y + 1, font.SecondColor, Text);
  DrawText(cfkStone, X, Y, font.Color, Text);
}

int TCustomSheetCanvas::LabelWidth(const QString &Text) {
  // Keyed by the exact text and emptied by Remeasure; each distinct text adds one entry.
  auto it = LabelWidths.constFind(Text);
  if (it != LabelWidths.constEnd()) return *it;
  const int width = MeasureWidth(cfkStone, Text);
  LabelWidths.insert(Text, width);
  return width;
}

void TCustomSheetCanvas::DrawValueText(int X, int Y, TPlatformColor Color, const QString &Text) {
  DrawText(cfkValue, X, Y, Color, Text);
}

int TCustomSheetCanvas::ValueTextWidth(const QString &Text) { return MeasureWidth(cfkValue, Text); }

void TCustomSheetCanvas::DrawFixedText(int X, int Y, TPlatformColor Color, const QString &Text) {
  DrawText(cfkFixed, X, Y, Color, Text);
}

int TCustomSheetCanvas::FixedTextWidth(const QString &Text) { return MeasureWidth(cfkFixed, Text); }

// --- Theme pieces ---

void TCustomSheetCanvas::DrawThemeElement(TSheetThemeElement Element, const QRect &Rect,
                                          TColor32 Color) {
  // Theme pieces are drawn only during a pass; the size and margin queries below work at any time.
  if (m_painter) Theme().Elements(Element).DrawOver(*m_painter, Rect, Color);
}

void TCustomSheetCanvas::DrawThemeImage(TSheetThemeElement Element, QPoint Point, TColor32 Color) {
  if (m_painter) Theme().Elements(Element).DrawAt(*m_painter, Point, Color);
}

QSize TCustomSheetCanvas::ThemeImageSize(TSheetThemeElement Element) const {
  return Theme().Elements(Element).CutSize();
}

int TCustomSheetCanvas::ThemeImageHeight(TSheetThemeElement Element) const {
  return Theme().Elements(Element).CutHeight();
}

int TCustomSheetCanvas::ThemeZoneWidth(TSheetThemeElement Element) const {
  return Theme().Elements(Element).ZoneWidth();
}

int TCustomSheetCanvas::ThemeZoneHeight(TSheetThemeElement Element) const {
  return Theme().Elements(Element).ZoneHeight();
}

QMargins TCustomSheetCanvas::ThemeMargins(TSheetThemeElement Element) const {
  return Theme().Elements(Element).ScaledMargins;
}

QMargins TCustomSheetCanvas::ThemePadding(TSheetThemeElement Element) const {
  return Theme().Elements(Element).ScaledPadding;
}

QMargins TCustomSheetCanvas::ThemeMouseTransparent(TSheetThemeElement Element) const {
  return Theme().Elements(Element).MouseTransparent;
}

// --- Image-and-text boxes ---

QSize TCustomSheetCanvas::MeasureImageText(TSheetThemeElement Element, QSize ImageSize,
                                           const QString &Text) {
  const QMargins padding = ThemePadding(Element);
  // The line is the taller of the label and value heights; an image can only make the box taller.
  // For example, heights 15 and 13, a 12-pixel image and padding 2 + 2 give a height of 19.
  // Without image and text, the box is 19 × 19.
  const int line = std::max(m_stoneHeight, m_valueHeight);
  int height = ImageSize.height() != 0 ? std::max(line, ImageSize.height()) : line;
  height += padding.top() + padding.bottom();
  const bool hasImage = !ImageSize.isNull();
  if (!hasImage && Text.isEmpty()) return {height, height};
  // Width is left padding + image width + value text width + right padding.
  const int width = padding.left() + ImageSize.width() + ValueTextWidth(Text) + padding.right();
  return {width, height};
}

QRect TCustomSheetCanvas::DrawImageText(TSheetThemeElement Element, const QRect &Rect,
                                        const QString &Text, QSize ImageSize) {
  // Text starts at the left padding. An image moves Gap pixels left of that point, but never left
  // of Rect, and the text follows Gap pixels after the image. For example, with Rect x 50, padding
  // 4, gap 3 and a 12-pixel image, the image goes at 51 and the text at 66.
  int x = Rect.x() + ThemePadding(Element).left();
  QRect image;
  if (!ImageSize.isNull()) {
    const int gap = Theme().Images(stiChar).Gap;
    const int left = std::max(Rect.x(), x - gap);
    // Integer halving centres the image vertically; an odd remainder puts the extra pixel below.
    const int top = Rect.y() + (Rect.height() - ImageSize.height()) / 2;
    image = QRect(QPoint(left, top), ImageSize);
    x = left + gap + ImageSize.width();
  }
  // The text is centred on the value font's height, in the value font's theme colour.
  if (!Text.isEmpty())
    DrawValueText(x, Rect.y() + (Rect.height() - m_valueHeight) / 2, Theme().Fonts(stfValue).Color,
                  Text);
  return image;
}

void TCustomSheetCanvas::DrawCharImageText(TSheetThemeElement Element, const QRect &Rect,
                                           const QString &Text, int Index) {
  // A negative index gives a 0 × 0 size, so DrawImageText reserves no image and returns an empty
  // rect.
  const QSize size = Index >= 0 ? QSize(kCharImageSize, kCharImageSize) : QSize(0, 0);
  const QRect image = DrawImageText(Element, Rect, Text, size);
  if (Index >= 0) DrawCharImage(image.x(), image.y(), Index);
}

QSize TCustomSheetCanvas::MeasureCharImageText(TSheetThemeElement Element, bool WithImage,
                                               const QString &Text) {
  // Measures with the same 12-pixel square that DrawCharImageText reserves.
  return MeasureImageText(Element, WithImage ? QSize(kCharImageSize, kCharImageSize) : QSize(0, 0),
                          Text);
}

}  // namespace corvina
