// SPDX-License-Identifier: MIT
// Cached glyph advances of a font: measuring and drawing text so that both agree exactly.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace corvina {

// One per distinct font, shared by every text attributes object with that font and kept
// for the life of the process (a document uses a handful of fonts).
//
// Text is measured as the sum of whole-pixel advances of its characters, and drawn as a
// glyph run whose glyphs stand exactly at those sums. No kerning, no ligatures: what is
// measured is what is drawn, so a caret placed by measuring stands right after the glyph.
// Characters the font has no glyph for are measured and drawn one by one through the
// platform's font fallback; a surrogate pair counts as one character whose advance belongs
// to its first code unit (the second has none). Characters below U+0020 measure and draw
// as U+FFFD.
class TFontMeasure {
 public:
  static TFontMeasure &For(const QFont &Font);

  const QFont &Font() const { return m_font; }
  int Ascent() const { return m_ascent; }
  int Descent() const { return m_descent; }
  int AverageCharWidth() const { return m_averageCharWidth; }

  // The advance of the code unit at Text[Index] (which may look at its successor).
  int Advance(const QChar *Text, int Index, int Count) {
    const char16_t c = Text[Index].unicode();
    if (c < 0x100) return m_latin[c];
    return SlowAdvance(Text, Index, Count);
  }
  int Width(const QChar *Text, int Count);

  // Draws Count characters with the left of the first at X and the baseline at BaselineY.
  void Draw(QPainter &Painter, int X, int BaselineY, const QChar *Text, int Count,
            const QColor &Color);

  TFontMeasure(const TFontMeasure &) = delete;
  TFontMeasure &operator=(const TFontMeasure &) = delete;
  explicit TFontMeasure(const QFont &Font);

 private:
  struct TPage {
    std::array<int16_t, 256> Advances;
    std::array<uint32_t, 256> Glyphs;  // 0: drawn through the fallback
  };
  int SlowAdvance(const QChar *Text, int Index, int Count);
  const TPage &Page(int High);
  void FillPage(TPage &Page, int High);
  int PairAdvance(char32_t CodePoint);
  uint32_t GlyphOf(char16_t C) {
    return C < 0x100 ? m_latinGlyphs[C] : Page(C >> 8).Glyphs[C & 0xFF];
  }

  QFont m_font;
  QRawFont m_raw;
  QFontMetrics m_metrics;
  int m_ascent = 0;
  int m_descent = 0;
  int m_averageCharWidth = 0;
  std::array<int16_t, 256> m_latin{};
  std::array<uint32_t, 256> m_latinGlyphs{};
  std::array<std::unique_ptr<TPage>, 256> m_pages;
  QHash<char32_t, int> m_pairs;
  std::vector<uint32_t> m_glyphBuffer;
  std::vector<QPointF> m_positionBuffer;
};

}  // namespace corvina
