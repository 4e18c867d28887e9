// SPDX-License-Identifier: MIT
// The drawing surface of the sheet: paint passes, text in theme fonts, theme pieces, fills.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "editor/canvas/colors.h"
#include "editor/canvas/sheet_theme.h"

class QPainter;

namespace corvina {

class TSheetSettings;

// Which theme font is selected into an image (PaintFontKind, MeasureFontKind).
enum TCanvasFontKind { cfkNone, cfkStone, cfkValue, cfkFixed };

// Visual elements paint on the canvas in local coordinates: the sheet position of the
// painted rectangle's corner (PaintOrigin) plus the origin moves of the elements above
// (Offset) decide where they land in the off-screen image. Measuring works at any time;
// drawing only between BeginPaint and EndPaint.
class TCustomSheetCanvas {
 public:
  explicit TCustomSheetCanvas(TSheetSettings &Settings);
  virtual ~TCustomSheetCanvas();
  TCustomSheetCanvas(const TCustomSheetCanvas &) = delete;
  TCustomSheetCanvas &operator=(const TCustomSheetCanvas &) = delete;

  TSheetSettings &Settings() const { return m_settings; }
  TSheetTheme &Theme() const;

  // Forgets the label widths and the selected measuring font, takes the theme's fonts
  // anew and measures the three line heights.
  void Remeasure();

  // Starts a pass over a sheet rectangle: a new image of its size, filled with the window
  // colour.
  void BeginPaint(const QRect &Rect);
  // Device pixels per sheet pixel of the passes that begin from now on: a window on a
  // high-density screen paints at its own density so that text and frames stay sharp.
  qreal DevicePixelRatio() const { return m_ratio; }
  void SetDevicePixelRatio(qreal Ratio) { m_ratio = Ratio > 0 ? Ratio : 1; }
  // Copies the image opaquely to Surface (sheet coordinates) with its corner at
  // PaintOrigin, and ends the pass.
  void EndPaint(QPainter &Surface);
  // Ends the pass and hands over the image.
  QImage EndPaint();
  bool IsPainting() const { return bool(m_target); }

  // Only between BeginPaint and EndPaint: the image, and the painter on it, which maps local
  // coordinates (for text output of text attributes). Whoever takes the painter may select
  // other fonts into it, so the canvas selects its own again on its next text.
  const QImage *Target() const { return m_target.get(); }
  QPainter *Handle() {
    m_paintFontKind = cfkNone;
    return m_painter.get();
  }

  QPoint PaintOrigin() const { return m_paintOrigin; }
  QPoint Offset() const { return m_offset; }
  void MoveOrigin(int Dx, int Dy);
  // The painted rectangle in local coordinates.
  const QRect &ClipRect() const { return m_clipRect; }
  bool IsVisible(const QRect &Rect) const;

  // Alternate pixels in black along the rectangle's edges; the double frame adds one a
  // pixel inside.
  void DrawFocusFrame(const QRect &Rect);
  void DrawDoubleFocusFrame(const QRect &Rect);

  void DrawBitmap(int X, int Y, const QImage &Image);
  // Images of the 12-, 16- and 32-pixel element image lists.
  void DrawCharImage(int X, int Y, int Index);
  void DrawSmallImage(int X, int Y, int Index);
  void DrawLargeImage(int X, int Y, int Index);

  // Text in the label font with its shadow (when the font has a second colour).
  void DrawLabel(int X, int Y, const QString &Text);
  // Cached per text.
  int LabelWidth(const QString &Text);
  void DrawValueText(int X, int Y, TPlatformColor Color, const QString &Text);
  int ValueTextWidth(const QString &Text);
  void DrawFixedText(int X, int Y, TPlatformColor Color, const QString &Text);
  int FixedTextWidth(const QString &Text);

  // An opaque one-pixel frame, then an opaque fill inside it; either may be clNone.
  void FillRect(const QRect &Rect, TPlatformColor FrameColor, TPlatformColor FillColor);
  void FillDisabled(const QRect &Rect);
  void FillSelection(const QRect &Rect, bool Active);

  // A colour of 0 uses the role's own tint.
  void DrawThemeElement(TSheetThemeElement Element, const QRect &Rect, TColor32 Color = 0);
  void DrawThemeImage(TSheetThemeElement Element, QPoint Point, TColor32 Color = 0);
  QSize ThemeImageSize(TSheetThemeElement Element) const;
  int ThemeImageHeight(TSheetThemeElement Element) const;
  int ThemeZoneWidth(TSheetThemeElement Element) const;
  int ThemeZoneHeight(TSheetThemeElement Element) const;
  QMargins ThemeMargins(TSheetThemeElement Element) const;
  QMargins ThemePadding(TSheetThemeElement Element) const;
  QMargins ThemeMouseTransparent(TSheetThemeElement Element) const;

  // Image-and-text boxes: padding, an optional image (ImageSize 0 × 0: none) and a value
  // text centred vertically. Without image and text the box is a square.
  QSize MeasureImageText(TSheetThemeElement Element, QSize ImageSize, const QString &Text);
  // Draws the text and returns where the image goes (empty without one); the image is
  // pulled left into the padding by the char images' gap.
  QRect DrawImageText(TSheetThemeElement Element, const QRect &Rect, const QString &Text,
                      QSize ImageSize);
  // With a 12-pixel element image; a negative index: none.
  void DrawCharImageText(TSheetThemeElement Element, const QRect &Rect, const QString &Text,
                         int Index);
  QSize MeasureCharImageText(TSheetThemeElement Element, bool WithImage, const QString &Text);

  // Heights of "0" in the fixed, label and value fonts: the editor's line heights.
  int FixedHeight() const { return m_fixedHeight; }
  int StoneHeight() const { return m_stoneHeight; }
  int ValueHeight() const { return m_valueHeight; }
  TCanvasFontKind PaintFontKind() const { return m_paintFontKind; }
  TCanvasFontKind MeasureFontKind() const { return m_measureFontKind; }

 private:
  void SelectPaintFont(TCanvasFontKind Kind);
  void SelectMeasureFont(TCanvasFontKind Kind);
  int MeasureWidth(TCanvasFontKind Kind, const QString &Text);
  void DrawText(TCanvasFontKind Kind, int X, int Y, TPlatformColor Color, const QString &Text);
  void UpdateTransform();

  TSheetSettings &m_settings;
  std::unique_ptr<QImage> m_target;
  std::unique_ptr<QPainter> m_painter;
  // Persistent, only for measuring text.
  QImage MeasureImage;
  // The metrics of the font selected into the measuring image.
  std::optional<QFontMetrics> m_measureMetrics;
  bool m_emptyPass = false;
  qreal m_ratio = 1;
  QPoint m_paintOrigin;
  QPoint m_offset;
  QRect m_clipRect;
  TCanvasFontKind m_paintFontKind = cfkNone;
  TCanvasFontKind m_measureFontKind = cfkNone;
  // The theme fonts by kind (index cfkStone .. cfkFixed), made by Remeasure.
  std::array<QFont, 4> m_fonts;
  std::array<int, 4> m_ascents{};
  int m_fixedHeight = 0;
  int m_stoneHeight = 0;
  int m_valueHeight = 0;
  QHash<QString, int> LabelWidths;
};

// The canvas the sheet uses.
class TSheetCanvas : public TCustomSheetCanvas {
 public:
  using TCustomSheetCanvas::TCustomSheetCanvas;
};

}  // namespace corvina
