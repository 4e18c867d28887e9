// SPDX-License-Identifier: MIT
// Paragraphs, their rows' positions, and the text and tab portions.
#include "editor/textor/textor_paragraph.h"

#include <algorithm>

#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/text_measure.h"
#include "editor/textor/text_attributes.h"
#include "editor/textor/textor.h"

namespace corvina {

namespace {

// Implements row positions, text and tab portions, and paragraphs. Positions are relative: a row
// adds its paragraph's top, and a paragraph adds its block's top. Text portions are consecutive
// slices of the paragraph's m_chars, and UpdateStarts recomputes their starts lazily once
// PortionsChanged has marked them dirty. Tab portions hold only a count, and each tab measures to
// the next multiple of the tab width. Paragraphs own their portions and rows and count references
// to their attributes; attribute changes call Invalidate so the paragraph is laid out again.
constexpr QChar kMiddleDot(0x00B7);
constexpr QChar kDegree(0x00B0);
constexpr QChar kNotSign(0x00AC);

}  // namespace

// --- Rows ---

int TRow::Bottom() const { return m_paragraph->Top() + m_bottom; }

int TRow::Top() const { return m_paragraph->Top() + LocalTop(); }

// Rows that begin or end the paragraph take their start or end from the paragraph itself; the end
// has a null portion.
TTextPosition TWholeParagraphRow::GetStart() const { return Paragraph()->Start(); }
TTextPosition TWholeParagraphRow::GetEnd() const { return Paragraph()->End(); }
TTextPosition TWrappedParagraphFirstRow::GetStart() const { return Paragraph()->Start(); }
TTextPosition TWrappedParagraphLastRow::GetEnd() const { return Paragraph()->End(); }

// --- Portions ---

TPortion::TPortion(TParagraph *Paragraph, TPortion *Before, TTextAttributes *Attributes)
    : Paragraph(Paragraph), Attributes(Attributes) {
  // With Before null, the portion goes at the end, since Prev becomes the paragraph's last
  // portion. The next two assignments set either the neighbours' links or the paragraph's first
  // and last pointers.
  if (Attributes) Attributes->AddRef();
  Next = Before;
  Prev = Before ? Before->Prev : Paragraph->LastPortion;
  (Prev ? Prev->Next : Paragraph->FirstPortion) = this;
  (Next ? Next->Prev : Paragraph->LastPortion) = this;
  Paragraph->PortionsChanged();
}

// Unlinks in the mirror image of the constructor, then releases the attribute reference.
TPortion::~TPortion() {
  (Prev ? Prev->Next : Paragraph->FirstPortion) = Next;
  (Next ? Next->Prev : Paragraph->LastPortion) = Prev;
  Paragraph->PortionsChanged();
  if (Attributes) Attributes->Release();
}

TTextAttributes *TPortion::EffectiveAttributes() const {
  return Attributes ? Attributes : Paragraph->EffectiveTextAttributes();
}

// Text portions.

TTextPortion::~TTextPortion() {
  // Cuts this portion's characters out of the paragraph's buffer. The paragraph's destructor
  // zeroes Length beforehand to skip this step.
  if (Length > 0) {
    Paragraph->m_chars.Remove(Start(), Length);
    Paragraph->PortionsChanged();
  }
}

int TTextPortion::Start() const {
  // Every text portion's start is recomputed whenever any portion has changed since the last
  // update.
  if (Paragraph->m_startsDirty) Paragraph->UpdateStarts();
  return m_start;
}

const QChar *TTextPortion::Data() const { return Paragraph->m_chars.Data() + Start(); }

int TTextPortion::MeasureWidth(int &X, int Index, int Count) {
  const int width = EffectiveAttributes()->MeasureText(Data() + Index, Count);
  X += width;
  return width;
}

void TTextPortion::DeletePositions(int Index, int Count) {
  // Count is clamped to what remains from Index, and nothing happens when that is zero or less.
  Count = std::min(Count, Length - Index);
  if (Count <= 0) return;
  Paragraph->m_chars.Remove(Start() + Index, Count);
  Length -= Count;
  Paragraph->PortionsChanged();
}

// The new portion follows this one, so the characters stay where they are.
void TTextPortion::SplitOff(TPortion *NewPortion, int Index) {
  // No characters move: NewPortion is linked after this one, so the buffer order still holds.
  // Example: Length 10 split at 4 leaves 4 here and 6 in NewPortion.
  NewPortion->Length = Length - Index;
  Length = Index;
  Paragraph->PortionsChanged();
}

// Only a neighbour is appended: its characters already follow this portion's.
void TTextPortion::AppendFrom(TPortion *Other) {
  // Other's Length drops to 0 so that its destructor removes no characters, which now belong to
  // this portion.
  Length += Other->Length;
  Other->Length = 0;
  Paragraph->PortionsChanged();
}

int TTextPortion::IndexFromX(int &X, int TargetX, const TDragPoints *, bool Nearest, int Count,
                             int Index) {
  TFontMeasure &measure = EffectiveAttributes()->Measure();
  const QChar *chars = Data();
  // The advances are table look-ups, so walking the characters costs no measuring.
  int x = X;
  for (int i = Index; i < Index + Count; ++i) {
    const int advance = measure.Advance(chars, i, Length);
    // Example: x 100, advance 8, TargetX 104 gives 104 < 108, so position i. With Nearest,
    // 104-100=4 reaches (8+1)/2=4, giving i+1. A zero-width character never rounds up.
    if (TargetX < x + advance) {
      if (Nearest && advance > 0 && TargetX - x >= (advance + 1) / 2) return i + 1;
      return i;
    }
    x += advance;
  }
  // When TargetX lies past all Count positions, X moves past them and -1 is returned.
  X = x;
  return -1;
}

int TTextPortion::InsertContent(int Index, const void *Data, int Count) {
  Paragraph->m_chars.Insert(Start() + Index, static_cast<const QChar *>(Data), Count);
  Length += Count;
  Paragraph->PortionsChanged();
  return Count;
}

void TTextPortion::Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, int Count, int Index,
                         int &X, const TRow *Row) {
  TTextAttributes *attributes = EffectiveAttributes();
  const QChar *chars = Data() + Index;
  // Order of painting: background, text, marks when tpfNonPrinting, then the selection on top. X
  // finally moves by the measured width.
  const int width = attributes->MeasureText(chars, Count);
  const int top = Row->Top();
  attributes->PaintBackground(Canvas, Active, Flags, QRect(X, top, width, Row->Height()), Row);
  attributes->DrawText(Canvas, Active, width, Flags, Count, chars, Row->Baseline(), X, Row);
  if (Flags & tpfNonPrinting) {
    TFontMeasure &measure = attributes->Measure();
    int x = X;
    for (int i = 0; i < Count; ++i) {
      const int advance = measure.Advance(chars, i, Count);
      const QChar c = chars[i];
      // Each mark is centred within its character's advance, (advance - markWidth) / 2 from its
      // left edge; other characters get no mark.
      if (c == QChar(0x20) || c == QChar(0xA0)) {
        const QChar mark = c == QChar(0x20) ? kMiddleDot : kDegree;
        const int markWidth = measure.Width(&mark, 1);
        attributes->DrawText(Canvas, Active, markWidth, Flags, 1, &mark, Row->Baseline(),
                             x + (advance - markWidth) / 2, Row);
      }
      x += advance;
    }
  }
  if (Flags & tpfSelected) attributes->PaintSelection(Canvas, Active, Flags, width, X, Row);
  X += width;
}

int TTextPortion::CopyChars(int Index, int Count, QChar *Buffer) const {
  // Without a Buffer, only the count is returned.
  if (Buffer) std::copy_n(Data() + Index, Count, Buffer);
  return Count;
}

void TTextPortion::GetAscentDescent(int &Ascent, int &Descent) {
  TTextAttributes *attributes = EffectiveAttributes();
  Ascent = attributes->Ascent();
  Descent = attributes->Descent();
}

TPortion *TTextPortion::NewSibling(TPortion *Before) {
  return new TTextPortion(Paragraph, Before, Attributes);
}

// Tab portions: each tab moves x to the next multiple of the tab width.

int TTabPortion::MeasureWidth(int &X, int, int Count) {
  const int tab = EffectiveAttributes()->TabWidth();
  const int start = X;
  // Example: with tab 40, X 50 steps 30 to 80, and X 80 steps a full 40 to 120. The double modulo
  // keeps the step within 1..tab even for negative X: -10 steps to 0.
  for (int i = 0; i < Count; ++i) X += tab - ((X % tab) + tab) % tab;
  return X - start;
}

// Tabs own no characters, so only Length shrinks, by at most Length.
void TTabPortion::DeletePositions(int, int Count) { Length -= std::min(Count, Length); }

void TTabPortion::SplitOff(TPortion *NewPortion, int Index) {
  NewPortion->Length = Length - Index;
  Length = Index;
}

// Other's Length is left as it is, since no buffer characters depend on it.
void TTabPortion::AppendFrom(TPortion *Other) { Length += Other->Length; }

int TTabPortion::IndexFromX(int &X, int TargetX, const TDragPoints *, bool Nearest, int Count,
                            int Index) {
  int x = X;
  for (int i = Index; i < Index + Count; ++i) {
    int next = x;
    // Each tab is measured alone from its own start, so its width depends on where it begins.
    MeasureWidth(next, i, 1);
    if (TargetX < next) {
      if (Nearest && TargetX - x >= (next - x + 1) / 2) return i + 1;
      return i;
    }
    x = next;
  }
  X = x;
  return -1;
}

// Data is ignored. No PortionsChanged is needed because UpdateStarts counts only text portions.
int TTabPortion::InsertContent(int, const void *, int Count) {
  Length += Count;
  return Count;
}

void TTabPortion::Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, int Count, int Index,
                        int &X, const TRow *Row) {
  TTextAttributes *attributes = EffectiveAttributes();
  const int start = X;
  for (int i = 0; i < Count; ++i) {
    const int x = X;
    // Each tab gets its own background rectangle and, with tpfNonPrinting, a kNotSign at its left.
    // One selection rectangle then covers all Count tabs.
    MeasureWidth(X, Index + i, 1);
    attributes->PaintBackground(Canvas, Active, Flags, QRect(x, Row->Top(), X - x, Row->Height()),
                                Row);
    if (Flags & tpfNonPrinting) {
      const int markWidth = attributes->MeasureText(&kNotSign, 1);
      attributes->DrawText(Canvas, Active, markWidth, Flags, 1, &kNotSign, Row->Baseline(), x, Row);
    }
  }
  if (Flags & tpfSelected) attributes->PaintSelection(Canvas, Active, Flags, X - start, start, Row);
}

int TTabPortion::CopyChars(int, int Count, QChar *Buffer) const {
  if (Buffer) std::fill_n(Buffer, Count, QChar(9));
  return Count;
}

void TTabPortion::GetAscentDescent(int &Ascent, int &Descent) {
  TTextAttributes *attributes = EffectiveAttributes();
  Ascent = attributes->Ascent();
  Descent = attributes->Descent();
}

TPortion *TTabPortion::NewSibling(TPortion *Before) {
  return new TTabPortion(Paragraph, Before, Attributes);
}

// --- Paragraphs ---

TParagraph::TParagraph(TTextor *Textor, TParagraph *After) : m_textor(Textor) {
  m_textor->LinkParagraph(this, After);
}

TParagraph::~TParagraph() {
  // Rows go first. Portions are then deleted from the last; each unlinks itself until LastPortion
  // is null.
  FreeRows();
  // The buffer goes with the paragraph: portions need not cut their characters out.
  for (TPortion *p = FirstPortion; p; p = p->Next)
    if (p->Kind() == pkText) p->Length = 0;
  while (LastPortion) delete LastPortion;
  if (m_paragraphAttributes) m_paragraphAttributes->Release();
  if (m_textAttributes) m_textAttributes->Release();
}

void TParagraph::SetParagraphAttributes(TParagraphAttributes *Attributes) {
  if (Attributes == m_paragraphAttributes) return;
  // The new reference is taken before the old one is released. Setting the same attributes again
  // causes no layout.
  if (Attributes) Attributes->AddRef();
  if (m_paragraphAttributes) m_paragraphAttributes->Release();
  m_paragraphAttributes = Attributes;
  Invalidate();
}

void TParagraph::SetTextAttributes(TTextAttributes *Attributes) {
  // A link or Data stays with its run: the paragraph end keeps the default attributes.
  if (Attributes && Attributes->IsRunBound()) Attributes = nullptr;
  if (Attributes == m_textAttributes) return;
  if (Attributes) Attributes->AddRef();
  if (m_textAttributes) m_textAttributes->Release();
  m_textAttributes = Attributes;
  Invalidate();
}

TParagraphAttributes *TParagraph::EffectiveParagraphAttributes() const {
  return m_paragraphAttributes ? m_paragraphAttributes : m_textor->DefaultParagraphAttributes();
}

TTextAttributes *TParagraph::EffectiveTextAttributes() const {
  return m_textAttributes ? m_textAttributes : m_textor->DefaultTextAttributes();
}

int TParagraph::Length() const {
  int length = 0;
  // Counts every position of every portion, so tabs and elements count as well as characters.
  for (const TPortion *p = FirstPortion; p; p = p->Next) length += p->Length;
  return length;
}

int TParagraph::Top() const { return m_block->Top + m_top; }

int TParagraph::Index() const {
  // The Textor brings the indexes up to date first; the result is the block's first index plus the
  // position within the block.
  m_textor->EnsureIndexes();
  return m_block->FirstIndex + m_indexInBlock;
}

void TParagraph::UpdateStarts() {
  // Only text portions take starts, in order, because their characters stand one after another in
  // m_chars. Tab portions keep their m_start unchanged.
  int start = 0;
  for (TPortion *p = FirstPortion; p; p = p->Next)
    if (p->Kind() == pkText) {
      p->m_start = start;
      start += p->Length;
    }
  m_startsDirty = false;
}

void TParagraph::FreeRows() {
  TRow *row = FirstRow;
  while (row) {
    // The next row is read before the row is deleted.
    TRow *next = row->NextRow();
    delete row;
    row = next;
  }
  FirstRow = LastRow = nullptr;
}

void TParagraph::Invalidate() {
  InvalidateRows();
  m_textor->ParagraphChanged();
}

void TParagraph::InvalidateRows() {
  LaidOut = false;
  // The rows go from where they were painted.
  if (LastRow && m_block) m_textor->BandChanged(Top(), Bottom());
  FreeRows();
  m_textor->ParagraphInvalidated(this);
}

}  // namespace corvina
