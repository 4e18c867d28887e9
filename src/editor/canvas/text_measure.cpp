// SPDX-License-Identifier: MIT
// Cached glyph advances of a font: page tables filled on first use, glyph-run drawing.
#include "editor/canvas/text_measure.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace corvina {

namespace {

// Control characters and surrogates are replaced by this character when FillPage measures them and
// when Draw shows them, so both measure and draw as U+FFFD.
constexpr char16_t kReplacement = 0xFFFD;

// Fonts measured without kerning and ligatures, so that a glyph's advance never depends
// on its neighbours.
QFont Unshaped(const QFont &Font) {
  QFont font = Font;
  font.setKerning(false);
  // PreferNoShaping is ORed into the font's current style strategy, so any other strategy bits set
  // on the caller's font are kept.
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  return font;
}

// Covers both halves of a pair: high surrogates D800–DBFF and low surrogates DC00–DFFF.
bool IsSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDFFF; }

}  // namespace

namespace {

// Kept while the application lives: attributes objects hold measures without owning them.
// The raw fonts inside must go before the application's font database does.
QHash<QString, TFontMeasure *> *g_measures = nullptr;

// Runs as a post routine when the application object is destroyed. It resets g_measures to null,
// so a later For builds a fresh cache and registers this routine again.
void FreeMeasures() {
  if (!g_measures) return;
  qDeleteAll(*g_measures);
  delete g_measures;
  g_measures = nullptr;
}

}  // namespace

// The cache is keyed by QFont::key(), so fonts with equal keys share one measure, built from the
// first of them that was asked for. The returned reference stays valid until FreeMeasures runs.
TFontMeasure &TFontMeasure::For(const QFont &Font) {
  if (!g_measures) {
    g_measures = new QHash<QString, TFontMeasure *>;
    // Without an application object, no post routine is registered, and the measures are never
    // freed by one.
    if (QCoreApplication::instance()) qAddPostRoutine(FreeMeasures);
  }
  const QString key = Font.key();
  auto it = g_measures->constFind(key);
  if (it != g_measures->constEnd()) return **it;
  auto *measure = new TFontMeasure(Font);
  g_measures->insert(key, measure);
  return *measure;
}

// The initializers rely on the member order m_font, m_raw, m_metrics, because the raw font and the
// metrics are both built from the already unshaped m_font. Page 0 is filled at once into the flat
// arrays that feed Advance's inline fast path. Its slot in m_pages stays empty.
TFontMeasure::TFontMeasure(const QFont &Font)
    : m_font(Unshaped(Font)), m_raw(QRawFont::fromFont(m_font)), m_metrics(m_font) {
  m_ascent = m_metrics.ascent();
  m_descent = m_metrics.descent();
  m_averageCharWidth = m_metrics.averageCharWidth();
  TPage latin;
  FillPage(latin, 0);
  m_latin = latin.Advances;
  m_latinGlyphs = latin.Glyphs;
}

// Builds the 256 characters of page High and measures them together. For example, High 0x04 covers
// U+0400..U+04FF. On page 0, characters 0x00–0x1F stay U+FFFD, and so do all surrogates on pages
// D8–DF.
void TFontMeasure::FillPage(TPage &Page, int High) {
  QString chars(256, QChar(kReplacement));
  for (int low = 0; low < 256; ++low) {
    const char16_t c = char16_t(High << 8 | low);
    if (c >= 0x20 && !IsSurrogate(c)) chars[low] = QChar(c);
  }
  QList<quint32> glyphs;
  // With an invalid raw font, no glyphs come back, and every entry falls through to the fallback
  // below.
  if (m_raw.isValid()) glyphs = m_raw.glyphIndexesForString(chars);
  QList<QPointF> advances;
  // Advances are asked for only when each character got a glyph index, so glyphs[low] and
  // advances[low] line up.
  if (glyphs.size() == 256) advances = m_raw.advancesForGlyphIndexes(glyphs);
  for (int low = 0; low < 256; ++low) {
    const char16_t c = chars[low].unicode();
    // Glyph 0 means the font lacks the character. Its advance then comes from QFontMetrics, which
    // goes through font fallback. For a replaced entry, c is U+FFFD, so a control character
    // measures as U+FFFD.
    const bool own = advances.size() == 256 && glyphs[low] != 0;
    Page.Glyphs[low] = own ? glyphs[low] : 0;
    // Rounded to whole pixels, so that Width and Draw step by the same integers.
    Page.Advances[low] =
        int16_t(own ? std::lround(advances[low].x()) : m_metrics.horizontalAdvance(QChar(c)));
  }
}

// Filled on first use. High is c >> 8, in the range 0..255, one slot per possible page.
const TFontMeasure::TPage &TFontMeasure::Page(int High) {
  std::unique_ptr<TPage> &page = m_pages[High];
  if (!page) {
    page = std::make_unique<TPage>();
    FillPage(*page, High);
  }
  return *page;
}

// A supplementary code point, for example U+1F600 from the pair D83D DE00, is measured as one
// whole string and cached, since the page tables hold only 16-bit code units.
int TFontMeasure::PairAdvance(char32_t CodePoint) {
  auto it = m_pairs.constFind(CodePoint);
  if (it != m_pairs.constEnd()) return *it;
  const char32_t cp[1] = {CodePoint};
  const int advance = m_metrics.horizontalAdvance(QString::fromUcs4(cp, 1));
  m_pairs.insert(CodePoint, advance);
  return advance;
}

// For U+0416, the advance comes from page 0x04, index 0x16. A high surrogate followed by a low one
// carries the advance of the whole pair. A low surrogate after a high one adds 0. Any other
// surrogate gets m_latin[0], the advance FillPage gave U+FFFD.
int TFontMeasure::SlowAdvance(const QChar *Text, int Index, int Count) {
  const char16_t c = Text[Index].unicode();
  if (!IsSurrogate(c)) return Page(c >> 8).Advances[c & 0xFF];
  if (QChar::isHighSurrogate(c) && Index + 1 < Count && Text[Index + 1].isLowSurrogate())
    return PairAdvance(QChar::surrogateToUcs4(c, Text[Index + 1].unicode()));
  if (QChar::isLowSurrogate(c) && Index > 0 && Text[Index - 1].isHighSurrogate()) return 0;
  return m_latin[0];  // an unpaired surrogate shows as U+FFFD, like a control character
}

// Sums the same per-unit advances that Draw adds to x, so Width equals the distance Draw covers
// for the same text.
int TFontMeasure::Width(const QChar *Text, int Count) {
  int width = 0;
  for (int i = 0; i < Count; ++i) width += Advance(Text, i, Count);
  return width;
}

void TFontMeasure::Draw(QPainter &Painter, int X, int BaselineY, const QChar *Text, int Count,
                        const QColor &Color) {
  Painter.setPen(Color);
  // The buffers are members, so repeated draws reuse their storage. They are emptied first, so no
  // glyphs are left over from an earlier call.
  m_glyphBuffer.clear();
  m_positionBuffer.clear();
  const auto flush = [&] {
    if (m_glyphBuffer.empty()) return;
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setRawData(m_glyphBuffer.data(), m_positionBuffer.data(), int(m_glyphBuffer.size()));
    // The lines are drawn below, across the whole text: a glyph run of absolute positions
    // drawn at (0, 0) gets its decoration from that origin, not from its glyphs.
    Painter.drawGlyphRun(QPointF(0, 0), run);
    m_glyphBuffer.clear();
    m_positionBuffer.clear();
  };
  int x = X;
  for (int i = 0; i < Count; ++i) {
    const char16_t c = Text[i].unicode();
    const int advance = Advance(Text, i, Count);
    // Surrogates never take the glyph-run path: their glyph index is forced to 0.
    const uint32_t glyph = IsSurrogate(c) ? 0 : GlyphOf(c);
    if (glyph != 0) {
      m_glyphBuffer.push_back(glyph);
      m_positionBuffer.emplace_back(x, BaselineY);
    } else if (advance > 0 || !IsSurrogate(c)) {
      flush();
      QString piece;
      // A high surrogate with a positive advance is drawn together with the code unit after it, as
      // one two-unit string.
      if (QChar::isHighSurrogate(c) && advance > 0)
        piece = QString(Text + i, 2);
      else
        piece = QString(QChar(c < 0x20 || IsSurrogate(c) ? kReplacement : c));
      // Lines are taken off the fallback font because the underline and strike-out are filled
      // once, below, across the whole text.
      QFont plain = m_font;
      plain.setUnderline(false);
      plain.setStrikeOut(false);
      Painter.setFont(plain);
      Painter.drawText(QPoint(x, BaselineY), piece);
    }
    // x moves by the measured advance, not by what drawText painted, so every later glyph stands
    // where Width puts it.
    x += advance;
  }
  flush();
  // When the text is empty or its total advance is 0, x equals X and no lines are drawn.
  if ((m_font.underline() || m_font.strikeOut()) && x > X) {
    const QFontMetricsF metrics(m_font);
    // Rounded to whole pixels, with a minimum of one pixel, so thin fonts still get a visible
    // line.
    const int thickness = std::max(1, int(std::lround(metrics.lineWidth())));
    if (m_font.underline())
      Painter.fillRect(
          QRect(X, BaselineY + int(std::lround(metrics.underlinePos())), x - X, thickness), Color);
    if (m_font.strikeOut())
      Painter.fillRect(
          QRect(X, BaselineY - int(std::lround(metrics.strikeOutPos())), x - X, thickness), Color);
  }
}

}  // namespace corvina
