// SPDX-License-Identifier: MIT
// Textor layout: wrapping paragraphs into rows, placing paragraphs and inline elements, and
// finding rows and positions from points.
#include <QScopedValueRollback>
#include <QVarLengthArray>
#include <algorithm>
#include <climits>

#include "editor/canvas/text_measure.h"
#include "editor/textor/text_attributes.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_segments.h"

namespace corvina {

namespace {

// A place where the row may end: the first position of the next row, and the row's width,
// ascent and descent up to it.
struct TBreakCandidate {
  TPortion *Portion = nullptr;
  int Offset = 0;
  int Width = 0;
  int Ascent = 0;
  int Descent = 0;
  bool Valid = false;
};

class TRowBuilder {
 public:
  explicit TRowBuilder(TParagraph *Paragraph) : m_paragraph(Paragraph) {}

  void Add(bool Last, int Ascent, int Descent, int Width, const TTextPosition &End) {
    TRow *row;
    if (Last && !m_last) {
      row = new TWholeParagraphRow(m_paragraph);
    } else if (Last) {
      auto *last = new TWrappedParagraphLastRow(m_paragraph);
      Follow(last);
      row = last;
    } else if (!m_last) {
      auto *first = new TWrappedParagraphFirstRow(m_paragraph);
      first->End = End;
      row = first;
    } else {
      auto *inner = new TWrappedParagraphInnerRow(m_paragraph);
      inner->End = End;
      Follow(inner);
      row = inner;
    }
    row->Descent = Descent;
    row->Width = Width;
    m_bottom += Ascent + Descent;
    row->m_bottom = m_bottom;
    if (!m_paragraph->FirstRow) m_paragraph->FirstRow = row;
    m_paragraph->LastRow = row;
    m_last = row;
  }

 private:
  void Follow(TWrappedParagraphFollowRow *Row) {
    Row->Prev = m_last;
    Row->Start = m_last->GetEnd();
    if (auto *first = dynamic_cast<TWrappedParagraphFirstRow *>(m_last))
      first->Next = Row;
    else
      static_cast<TWrappedParagraphInnerRow *>(m_last)->Next = Row;
  }

  TParagraph *m_paragraph;
  TRow *m_last = nullptr;
  int m_bottom = 0;
};

}  // namespace

TBreakFound TTextor::FindBreak(TPortion *Portion, int StartX, int Limit, int From, bool RowEmpty) {
  TBreakFound found;
  const int length = Portion->Length;
  TPortion *next = Portion->Next;
  const int codeAfterEnd = next ? next->CharAt(0) : -2;
  const bool text = Portion->Kind() == pkText;
  const QChar *chars = text ? static_cast<TTextPortion *>(Portion)->Data() : nullptr;
  TFontMeasure *measure = text ? &Portion->EffectiveAttributes()->Measure() : nullptr;
  int x = StartX;
  int allowed = -1, allowedWidth = 0;
  int i = From;
  for (; i < length; ++i) {
    int advance;
    if (text) {
      advance = measure->Advance(chars, i, length);
    } else {
      int after = x;
      Portion->MeasureWidth(after, i, 1);
      advance = after - x;
    }
    if (x + advance > Limit && !(RowEmpty && i == From)) {
      found.Overflow = true;
      break;
    }
    x += advance;
    found.LastFit = i;
    const int before = text ? chars[i].unicode() : Portion->CharAt(i);
    const int after =
        i + 1 < length ? (text ? chars[i + 1].unicode() : Portion->CharAt(i + 1)) : codeAfterEnd;
    if (after != -2 && CanBreakBetween(before, after)) {
      allowed = i;
      allowedWidth = x;
    }
  }
  found.EndX = x;
  if (allowed >= 0) {
    found = {allowed, 3, allowedWidth, found.LastFit, found.Overflow, x};
  } else if (!found.Overflow) {
    found = {length - 1, 2, x, found.LastFit, false, x};
  } else if (found.LastFit >= From) {
    found = {found.LastFit, 1, x, found.LastFit, true, x};
  } else {
    found = {From - 1, 0, x, found.LastFit, true, x};
  }
  return found;
}

// Rows end at the last place that fits where a break is allowed (after a space or a tab,
// around an inline element), across portion boundaries. Only when the row holds no such
// place does it end at the last portion boundary that fits (a word made of two runs), and
// only without that inside the word, after its last fitting position. A row always holds
// at least one position.
void TTextor::LayoutParagraph(TParagraph *Paragraph, int Width, const QMargins &, QPoint) {
  if (Paragraph->LaidOut) return;
  Paragraph->FreeRows();
  // A short paragraph keeps no spare room; a long one keeps the little typing grew it by.
  TCharBuffer &chars = Paragraph->m_chars;
  if (chars.Capacity() - chars.Size() > (chars.Size() >= 256 ? chars.Size() / 8 : 0))
    chars.Squeeze();
  TParagraphAttributes *paragraphAttributes = Paragraph->EffectiveParagraphAttributes();
  TTextAttributes *textAttributes = Paragraph->EffectiveTextAttributes();
  const int firstIndent = paragraphAttributes->FirstLineIndent(textAttributes);
  const int leftIndent = paragraphAttributes->LeftIndent(textAttributes);
  const int rightIndent = paragraphAttributes->RightIndent(textAttributes);
  const bool wrap = Width > 0;
  const int firstLimit = std::max(1, Width - firstIndent - leftIndent - rightIndent);
  const int nextLimit = std::max(1, Width - leftIndent - rightIndent);
  const int baseAscent = textAttributes->Ascent();
  const int baseDescent = textAttributes->Descent();

  TRowBuilder rows(Paragraph);
  TBreakCandidate best;
  int bestQuality = -1;
  int limit = wrap ? firstLimit : INT_MAX;
  int x = 0;
  int ascent = baseAscent;
  int descent = baseDescent;

  TPortion *portion = Paragraph->FirstPortion;
  int from = 0;
  while (portion) {
    const TBreakFound found = FindBreak(portion, x, limit, from, bestQuality < 0);
    if (found.LastFit >= from) {
      int portionAscent = 0, portionDescent = 0;
      portion->GetAscentDescent(portionAscent, portionDescent);
      ascent = std::max(ascent, portionAscent);
      descent = std::max(descent, portionDescent);
    }
    // A later candidate of the same quality fills the row further; a portion none of whose
    // positions is on the row offers none.
    if (found.LastFit >= from && found.Quality >= bestQuality) {
      bestQuality = found.Quality;
      best = {portion, found.Index + 1, found.Width, ascent, descent, true};
    }
    if (!found.Overflow) {
      x = found.EndX;
      portion = portion->Next;
      from = 0;
      continue;
    }
    const TTextPosition end = Normalize({Paragraph, best.Portion, best.Offset});
    rows.Add(false, best.Ascent, best.Descent, best.Width, end);
    // The next row starts at the break; what lay after it is measured again from x 0.
    portion = end.Portion;
    from = end.Offset;
    x = 0;
    ascent = baseAscent;
    descent = baseDescent;
    limit = nextLimit;
    bestQuality = -1;
  }
  rows.Add(true, ascent, descent, x, Paragraph->End());

  int maxRight = 0;
  bool first = true;
  for (TRow *row = Paragraph->FirstRow; row; row = row->NextRow()) {
    row->m_left = RowLeft(Paragraph, first, row->Width, Width);
    maxRight = std::max(maxRight, row->m_left + row->Width + rightIndent);
    first = false;
  }
  Paragraph->m_maxRight = maxRight;
  Paragraph->LaidOut = true;
  Paragraph->m_block->TopsDirty = true;
  m_topDirtyFrom = std::min(m_topDirtyFrom, size_t(Paragraph->m_block->Index));
}

int TTextor::RowLeft(TParagraph *Paragraph, bool FirstRow, int RowWidth, int TextWidth) {
  TParagraphAttributes *paragraphAttributes = Paragraph->EffectiveParagraphAttributes();
  TTextAttributes *textAttributes = Paragraph->EffectiveTextAttributes();
  const int leftIndent = paragraphAttributes->LeftIndent(textAttributes);
  const int firstIndent = FirstRow ? paragraphAttributes->FirstLineIndent(textAttributes) : 0;
  // A text that does not wrap has no width to align to.
  if (TextWidth <= 0) return leftIndent + firstIndent;
  const int rightIndent = paragraphAttributes->RightIndent(textAttributes);
  if (paragraphAttributes->Alignment == paRight) return TextWidth - rightIndent - RowWidth;
  int left = leftIndent;
  if (paragraphAttributes->Alignment == paCenter)
    left += (TextWidth - leftIndent - rightIndent - RowWidth) / 2;
  return left + firstIndent;
}

void TTextor::Layout() {
  if (LayingOut) return;
  const QScopedValueRollback<bool> layingOut(LayingOut, true);
  const int width = AvailableWidth();
  const QPoint origin = ContentOrigin();
  const QMargins margins = GetInlineMargins();
  m_textWidth = width;
  // A field's text has a paragraph or two: the lists stand on the stack until they grow (a
  // large document lays out a million texts as it is shown).
  QVarLengthArray<TParagraph *, 8> placing;
  QVarLengthArray<TParagraph *, 8> laidOut;
  // Placing an element may invalidate a paragraph again (a child that changed its size):
  // a few more rounds take that in.
  for (int round = 0; round < 4 && !m_dirty.empty(); ++round) {
    while (!m_dirty.empty()) {
      // Taken out of the queue first: laying out may queue paragraphs again.
      QVarLengthArray<TParagraph *, 8> batch(m_dirty.begin(), m_dirty.end());
      m_dirty.clear();
      for (TParagraph *p : batch) p->m_queued = false;
      for (TParagraph *p : batch) {
        if (p->LaidOut) continue;
        LayoutParagraph(p, width, margins, origin);
        laidOut.push_back(p);
        if (p->m_elementCount > 0 && !p->m_placePending) {
          p->m_placePending = true;
          placing.push_back(p);
        }
      }
    }
    UpdateTops();
    QVarLengthArray<TParagraph *, 8> batch(placing.begin(), placing.end());
    placing.clear();
    for (TParagraph *p : batch) {
      p->m_placePending = false;
      PlaceElements(p, origin, margins);
    }
  }
  UpdateTops();
  // An idle text keeps no room for its queue.
  if (m_dirty.empty()) m_dirty.squeeze();
  // The new rows, where they now stand.
  for (TParagraph *p : laidOut)
    if (p->LaidOut && p->LastRow) BandChanged(p->Top(), p->Bottom());
}

void TTextor::BandChanged(int Top, int Bottom) {
  if (Top >= Bottom) return;
  if (m_changedTop >= m_changedBottom) {
    m_changedTop = Top;
    m_changedBottom = Bottom;
    return;
  }
  m_changedTop = std::min(m_changedTop, Top);
  m_changedBottom = std::max(m_changedBottom, Bottom);
}

bool TTextor::TakeChangedBand(int &Top, int &Bottom) {
  Top = m_changedTop;
  Bottom = m_changedBottom;
  m_changedTop = m_changedBottom = 0;
  return Top < Bottom;
}

void TTextor::UpdateTops() {
  const size_t n = m_blocks.size();
  size_t i = m_topDirtyFrom;
  if (i >= n) return;
  int top = i > 0 ? m_blocks[i - 1]->Top + m_blocks[i - 1]->Height : 0;
  // The highest place where a laid-out paragraph that moved stood or stands: from there on,
  // what was painted moved.
  int movedFrom = INT_MAX;
  for (; i < n; ++i) {
    TParagraphBlock &block = *m_blocks[i];
    const int delta = top - block.Top;
    if (block.TopsDirty) {
      int relative = 0;
      int maxRight = 0;
      for (TParagraph *p : block.Paragraphs) {
        const int moved = (top + relative) - (block.Top + p->m_top);
        if (moved != 0 && p->LaidOut)
          movedFrom = std::min({movedFrom, top + relative, block.Top + p->m_top});
        if (p->m_elementCount > 0 && p->LaidOut && !p->m_placePending && moved != 0)
          MoveElements(p, moved);
        p->m_top = relative;
        relative += p->Height();
        maxRight = std::max(maxRight, p->m_maxRight);
      }
      block.Height = relative;
      block.MaxRight = maxRight;
      block.TopsDirty = false;
    } else if (delta != 0) {
      movedFrom = std::min({movedFrom, top, block.Top});
      if (block.ElementCount > 0)
        for (TParagraph *p : block.Paragraphs)
          if (p->m_elementCount > 0 && p->LaidOut && !p->m_placePending) MoveElements(p, delta);
    }
    block.Top = top;
    top += block.Height;
  }
  if (movedFrom != INT_MAX) BandChanged(movedFrom, std::max(top, m_placedHeight));
  BandChanged(std::min(top, m_placedHeight), std::max(top, m_placedHeight));
  m_placedHeight = top;
  m_topDirtyFrom = n;
  m_contentWidth = 0;
  for (const auto &block : m_blocks) m_contentWidth = std::max(m_contentWidth, block->MaxRight);
}

void TTextor::PlaceElements(TParagraph *Paragraph, QPoint Origin, const QMargins &Margins) {
  for (TRow *row = Paragraph->FirstRow; row; row = row->NextRow()) {
    int x = row->Left();
    const int baseline = row->Baseline();
    ForEachSegment(row, [&](TPortion *p, int index, int count) {
      if (p->Kind() == pkElement) p->PlaceAt(Origin, Margins, x, baseline);
      p->MeasureWidth(x, index, count);
      return true;
    });
  }
}

void TTextor::MoveElements(TParagraph *Paragraph, int Dy) {
  for (TPortion *p = Paragraph->FirstPortion; p; p = p->Next)
    if (p->Kind() == pkElement) p->Offset(0, Dy);
}

void TTextor::Invalidate() {
  {
    TChangeBracket bracket(*this);
    BandChanged(0, m_placedHeight);
    for (TParagraph *p = FirstParagraph; p; p = p->Next) {
      p->LaidOut = false;
      p->FreeRows();
      if (!p->m_queued) {
        p->m_queued = true;
        m_dirty.push_back(p);
      }
    }
    RequestLayout();
  }
}

// --- Results ---

int TTextor::ContentHeight() {
  UpdateTops();
  const TParagraphBlock &last = *m_blocks.back();
  return last.Top + last.Height;
}

bool TTextor::RowsStandAtNewWidth() {
  if (LayingOut || LayoutLock > 0 || !m_dirty.empty()) return false;
  const int width = AvailableWidth();
  for (TParagraph *p = FirstParagraph; p; p = p->Next) {
    // A row is as wide as its positions' advances, whatever the width it was laid out in; a
    // paragraph of one row thus breaks nowhere in a width its row fits (indents included),
    // and a left-aligned row starts at its indents whatever the width.
    if (!p->LaidOut || !p->FirstRow || p->FirstRow != p->LastRow || p->m_elementCount > 0)
      return false;
    if (p->EffectiveParagraphAttributes()->Alignment != paLeft) return false;
    if (width > 0 && p->m_maxRight > width) return false;
  }
  return true;
}

void TTextor::WidthChanged() {
  if (RowsStandAtNewWidth())
    RequestLayout();
  else
    Invalidate();
}

int TTextor::ContentWidth() {
  UpdateTops();
  return m_contentWidth;
}

TRow *TTextor::RowOfPosition(const TTextPosition &Position, bool PreferNext) {
  TParagraph *paragraph = Position.Paragraph;
  if (!paragraph->FirstRow || paragraph->FirstRow == paragraph->LastRow) return paragraph->FirstRow;
  const int offset = OffsetInParagraph(Position);
  for (TRow *row = paragraph->FirstRow; row; row = row->NextRow()) {
    if (!row->NextRow()) return row;
    const int end = OffsetInParagraph(row->GetEnd());
    if (offset < end || (offset == end && !PreferNext)) return row;
  }
  return paragraph->LastRow;
}

TRow *TTextor::RowAtY(int Y, bool Clamp) {
  const int height = ContentHeight();
  if (Y < 0) return Clamp ? FirstRow() : nullptr;
  if (Y >= height) return Clamp ? LastRow() : nullptr;
  auto block = std::upper_bound(m_blocks.begin(), m_blocks.end(), Y,
                                [](int y, const auto &b) { return y < b->Top; });
  const TParagraphBlock &b = **(block - 1);
  const int relative = Y - b.Top;
  auto it = std::upper_bound(b.Paragraphs.begin(), b.Paragraphs.end(), relative,
                             [](int y, const TParagraph *p) { return y < p->m_top; });
  TParagraph *paragraph = *(it - 1);
  while (paragraph && !paragraph->FirstRow) paragraph = paragraph->Prev;
  if (!paragraph) return FirstRow();
  for (TRow *row = paragraph->FirstRow; row; row = row->NextRow())
    if (Y < row->Bottom()) return row;
  return paragraph->LastRow;
}

int TTextor::XInRow(TRow *Row, const TTextPosition &Position) {
  int x = 0;
  ForEachSegment(Row, [&](TPortion *p, int index, int count) {
    if (p == Position.Portion && Position.Offset >= index && Position.Offset < index + count) {
      p->MeasureWidth(x, index, Position.Offset - index);
      return false;
    }
    p->MeasureWidth(x, index, count);
    return true;
  });
  return x;
}

TPointPosition TTextor::PositionAtPoint(QPoint Point, const TDragPoints *Drag) {
  TPointPosition result;
  TRow *row = RowAtY(Point.y(), true);
  if (!row) return result;
  result.Row = row;
  const int x = Point.x() - row->Left();
  if (x < 0) {
    result.Position = row->GetStart();
    return result;
  }
  if (x >= row->Width) {
    result.Position = row->GetEnd();
    return result;
  }
  result.InText = Point.y() >= 0 && Point.y() < ContentHeight();
  result.Position = row->GetEnd();
  int cx = 0;
  ForEachSegment(row, [&](TPortion *p, int index, int count) {
    const int found = p->IndexFromX(cx, x, Drag, true, count, index);
    if (found < 0) return true;
    result.Position = Normalize({row->Paragraph(), p, found});
    return false;
  });
  return result;
}

QRect TTextor::CaretRect(TRow *Row, const TTextPosition &Position, int CaretWidth) {
  const int left = Row->Left() + XInRow(Row, Position) - CaretWidth / 2;
  return QRect(left, Row->Top(), CaretWidth, Row->Height());
}

}  // namespace corvina
