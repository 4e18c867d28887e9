// SPDX-License-Identifier: MIT
// Textor painting: the rows that meet the clip, selections, paragraph marks and backgrounds.
#include <algorithm>
#include <climits>

#include "editor/canvas/sheet_canvas.h"
#include "editor/textor/text_attributes.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_segments.h"

namespace corvina {

namespace {

// Paints the text inside a canvas's clip. Paint orders the selection and finds the rows that meet
// the clip, crossing paragraph ends as it goes. PaintRow splits each segment of a row into
// unselected, selected and unselected parts, which its portion paints while moving one shared x.
// After a paragraph's last row it adds the selected paragraph-end mark and, with tpfNonPrinting,
// the pilcrow. PaintBackgrounds is a separate pass that paints each paragraph's band.
constexpr QChar kPilcrow(0x00B6);
// The mark of a selected paragraph end.
constexpr int kParagraphEndWidth = 5;

// Steps to the next row, or at a paragraph's end to the first row of the next paragraph that has
// rows. Paragraphs without rows are skipped, and the result is null past the last row.
TRow *NextRowInText(TRow *Row) {
  if (TRow *next = Row->NextRow()) return next;
  for (TParagraph *p = Row->Paragraph()->Next; p; p = p->Next)
    if (p->FirstRow) return p->FirstRow;
  return nullptr;
}

}  // namespace

void TTextor::Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, const TTextRange *Selection,
                    TRow *OnlyRow) {
  const QRect clip = Canvas.ClipRect();
  // Nothing is painted when the clip is empty or lies wholly above or below the content.
  if (clip.isEmpty() || clip.bottom() < 0 || clip.top() >= ContentHeight()) return;
  TTextRange selection;
  const TTextRange *ordered = nullptr;
  if (Selection && !Selection->IsEmpty()) {
    // Both ends are normalized and ordered so Start is never after End, which PaintRow's index
    // comparisons rely on. An empty selection leaves ordered null.
    selection = {Normalize(Selection->Start), Normalize(Selection->End)};
    if (ComparePositions(selection.Start, selection.End) > 0)
      std::swap(selection.Start, selection.End);
    ordered = &selection;
  }
  // With OnlyRow, only that row is painted, and only if it meets the clip vertically.
  if (OnlyRow) {
    if (OnlyRow->Top() <= clip.bottom() && OnlyRow->Bottom() > clip.top())
      PaintRow(Canvas, Active, Flags, OnlyRow, ordered);
    return;
  }
  for (TRow *row = RowAtY(std::max(clip.top(), 0), true); row; row = NextRowInText(row)) {
    if (row->Top() > clip.bottom()) break;
    // The rectangle is widened by the paragraph-end mark, so a selected end just past the row's
    // right edge still gets painted.
    const QRect rect = row->Rect().adjusted(0, 0, kParagraphEndWidth, 0);
    if (rect.right() >= clip.left() && rect.left() <= clip.right())
      PaintRow(Canvas, Active, Flags, row, ordered);
  }
}

void TTextor::PaintRow(TCustomSheetCanvas &Canvas, bool Active, int Flags, TRow *Row,
                       const TTextRange *Selection) {
  TParagraph *paragraph = Row->Paragraph();
  // INT_MAX for both ends means nothing is selected. The clamps then put selFrom and selTo at the
  // segment's end, so the whole segment is painted unselected.
  int selectedFrom = INT_MAX, selectedTo = INT_MAX;
  bool endSelected = false;
  if (Selection) {
    const int index = paragraph->Index();
    const int first = Selection->Start.Paragraph->Index();
    const int last = Selection->End.Paragraph->Index();
    if (index >= first && index <= last) {
      // These are paragraph offsets. The span runs from the selection start in its first paragraph
      // (otherwise 0) to its end in its last (otherwise INT_MAX). The paragraph end counts as
      // selected on every paragraph before the last.
      selectedFrom = index == first ? OffsetInParagraph(Selection->Start) : 0;
      selectedTo = index == last ? OffsetInParagraph(Selection->End) : INT_MAX;
      endSelected = index < last;
    }
  }
  // The caller's tpfSelected is dropped because selection is decided here, part by part.
  const int flags = Flags & ~tpfSelected;
  int x = Row->Left();
  const TTextPosition start = Row->GetStart();
  // base is the paragraph offset of the current portion's first position.
  int base = start.Portion ? OffsetInParagraph(start) - start.Offset : 0;
  const TPortion *previous = start.Portion;
  ForEachSegment(Row, [&](TPortion *p, int index, int count) {
    if (p != previous) {
      base += previous->Length;
      previous = p;
    }
    const int from = base + index, to = from + count;
    // Example: a segment at offsets 10..20 with selection 14..INT_MAX gives selFrom 14 and selTo
    // 20. That paints 4 unselected positions, then 6 selected ones starting at index+4.
    const int selFrom = std::clamp(selectedFrom, from, to);
    const int selTo = std::clamp(selectedTo, selFrom, to);
    if (selFrom > from) p->Paint(Canvas, Active, flags, selFrom - from, index, x, Row);
    if (selTo > selFrom)
      p->Paint(Canvas, Active, flags | tpfSelected, selTo - selFrom, index + selFrom - from, x,
               Row);
    if (to > selTo) p->Paint(Canvas, Active, flags, to - selTo, index + selTo - from, x, Row);
    return true;
  });
  // The end marks follow only the paragraph's last row, at the x where its text ended.
  if (Row != paragraph->LastRow) return;
  TTextAttributes *attributes = paragraph->EffectiveTextAttributes();
  if (endSelected) attributes->PaintSelection(Canvas, Active, flags, kParagraphEndWidth, x, Row);
  if ((Flags & tpfNonPrinting) && paragraph->Next) {
    const int width = attributes->MeasureText(&kPilcrow, 1);
    attributes->DrawText(Canvas, Active, width, flags, 1, &kPilcrow, Row->Baseline(), x, Row);
  }
}

void TTextor::PaintBackgrounds(TCustomSheetCanvas &Canvas, bool Active) {
  const QRect clip = Canvas.ClipRect();
  if (clip.isEmpty() || clip.bottom() < 0 || clip.top() >= ContentHeight()) return;
  // The pass walks from the paragraph holding the row at the clip top to the first paragraph that
  // starts below the clip.
  TRow *row = RowAtY(std::max(clip.top(), 0), true);
  for (TParagraph *p = row ? row->Paragraph() : nullptr; p; p = p->Next) {
    if (!p->FirstRow) continue;
    const int top = p->FirstRow->Top();
    if (top > clip.bottom()) break;
    TTextAttributes *textAttributes = p->EffectiveTextAttributes();
    p->EffectiveParagraphAttributes()->PaintBackground(
        Canvas, Active, p->FirstRow->Height(), p->FirstRow->Left(), textAttributes,
        QRect(0, top, m_textWidth, p->Bottom() - top));
  }
}

}  // namespace corvina
