// SPDX-License-Identifier: MIT
// The Textor's model: locks, paragraph bookkeeping, model operations, positions, word classes.
#include "editor/textor/textor.h"

#include <QCoreApplication>
#include <algorithm>

#include "editor/textor/text_attributes.h"

namespace corvina {

namespace {

// Paragraph blocks split when they grow past twice this size.
constexpr size_t kBlockSize = 64;

TTextAttributes *SharedDefaultTextAttributes() { return SharedDefault<TTextAttributes>(); }

TParagraphAttributes *SharedDefaultParagraphAttributes() {
  return SharedDefault<TParagraphAttributes>();
}

// Normalize walks from the first portion, taking off each portion's length. With portions of 3 and
// 5 characters, offset 4 becomes offset 1 of the second portion. Offset 8 becomes the paragraph
// end: no portion, offset 0.
TTextPosition PositionInParagraph(TParagraph *Paragraph, int Offset) {
  return TTextor::Normalize({Paragraph, Paragraph->FirstPortion, Offset});
}

// Inline elements never merge, even with an element that has the same attributes. A missing
// neighbour also gives false, so the last portion of a paragraph is never merged forward.
bool CanMerge(const TPortion *A, const TPortion *B) {
  return A && B && A->Kind() == B->Kind() && A->Kind() != pkElement &&
         A->HasAttributes(B->Attributes);
}

// Joins neighbouring portions of one kind and attributes, and drops empty ones.
void MergePortions(TParagraph *Paragraph) {
  // After a merge the loop stays on p, so a run of three matching portions becomes one after two
  // merges. An empty portion right after a matching one is taken in by it like any other, with no
  // characters. An empty portion that cannot merge is deleted when the walk reaches it.
  TPortion *p = Paragraph->FirstPortion;
  while (p) {
    TPortion *next = p->Next;
    if (p->Length == 0 && p->Kind() != pkElement) {
      delete p;
    } else if (CanMerge(p, next)) {
      p->AppendFrom(next);
      delete next;
      continue;
    }
    p = next;
  }
}

}  // namespace

// When Position.Portion is null (the paragraph end), the walk passes every portion and Offset is
// 0. The result is then the paragraph's length: portions of 2 and 3 give 5.
int OffsetInParagraph(const TTextPosition &Position) {
  int offset = Position.Offset;
  const TPortion *end = Position.Portion;
  for (const TPortion *p = Position.Paragraph->FirstPortion; p != end; p = p->Next)
    offset += p->Length;
  return offset;
}

TTextor::TTextor() : TTextor(true) {}

// The new paragraph is made with no paragraph before it. LayOut true invalidates it at once.
// LayOut false only puts it in the dirty queue, where the first layout finds it.
TTextor::TTextor(bool LayOut) {
  auto *paragraph = new TParagraph(this, nullptr);
  if (LayOut) {
    paragraph->Invalidate();
    return;
  }
  // Queued, not laid out (a million fields of a large document would each lay out an empty
  // paragraph as they are made, only to lay out their text again on the sheet).
  Queue(paragraph);
}

// FreeContent runs first so that paragraphs are freed while their blocks still exist. The blocks
// are owned by the textor and go last.
TTextor::~TTextor() {
  FreeContent();
  for (TParagraphBlock *block : m_blocks) delete block;
}

// The m_destroying flag lets this run only once, so a destructor after an explicit call does
// nothing more. Both locks are raised and never lowered again, so no Changed call or layout can
// follow. Paragraphs are deleted directly, without FreeParagraph's band and block bookkeeping.
void TTextor::FreeContent() {
  if (m_destroying) return;
  m_destroying = true;
  ++ChangeLock;
  ++LayoutLock;
  TParagraph *p = FirstParagraph;
  while (p) {
    TParagraph *next = p->Next;
    delete p;
    p = next;
  }
  FirstParagraph = LastParagraph = nullptr;
}

// --- Locks and notifications ---

void TTextor::BeginChange() {
  // Brackets nest: only the EndChange that brings ChangeLock back to 0 calls Changed, and only
  // once for any number of changes inside.
  ++ChangeLock;
  ++LayoutLock;
}

void TTextor::EndChange() {
  // The layout lock is released first. When it was the last lock, a pending layout runs before
  // Changed is called.
  EndLayoutLock();
  if (--ChangeLock == 0 && ChangePending) {
    ChangePending = false;
    Changed();
  }
}

void TTextor::EndLayoutLock() {
  // The pending flag is cleared before RequestLayout, so a layout request made during that layout
  // can set it again rather than be lost.
  if (--LayoutLock == 0 && LayoutPending) {
    LayoutPending = false;
    RequestLayout();
  }
}

// Requests made while laying out are dropped, which keeps Layout from running inside itself. While
// locked, the request is only noted, for EndLayoutLock to act on.
void TTextor::RequestLayout() {
  if (LayingOut || m_destroying) return;
  if (LayoutLock > 0) {
    LayoutPending = true;
    return;
  }
  Layout();
}

// m_queued keeps a paragraph in m_dirty at most once. UnlinkParagraph and Clear reset it when they
// take paragraphs out of the queue.
void TTextor::Queue(TParagraph *Paragraph) {
  if (Paragraph->m_queued) return;
  Paragraph->m_queued = true;
  m_dirty.push_back(Paragraph);
}

// Invalidations during destruction are ignored, so paragraphs being freed never enter the queue.
void TTextor::ParagraphInvalidated(TParagraph *Paragraph) {
  if (m_destroying) return;
  Queue(Paragraph);
  RequestLayout();
}

// Changes made while laying out are not reported. Under a change bracket they wait for the last
// EndChange.
void TTextor::ParagraphChanged() {
  if (m_destroying || LayingOut) return;
  if (ChangeLock > 0)
    ChangePending = true;
  else
    Changed();
}

// --- Virtual defaults ---

bool TTextor::CanBreakBetween(int Before, int After) {
  // A break is allowed after a space or a tab, and wherever either code is -1.
  return Before == 0x20 || Before == 9 || Before == -1 || After == -1;
}

TParagraphAttributes *TTextor::DefaultParagraphAttributes() {
  return SharedDefaultParagraphAttributes();
}

TTextAttributes *TTextor::DefaultTextAttributes() { return SharedDefaultTextAttributes(); }

TParagraphAttributes *TTextor::ParagraphAttributesClass() const { return new TParagraphAttributes; }

TTextAttributes *TTextor::TextAttributesClass() const { return new TTextAttributes; }

// Codes outside 0..0xFFFF fit no single QChar, so they are never white space (and never word
// characters below).
bool IsWhiteSpaceCode(int Code) { return Code >= 0 && Code <= 0xFFFF && QChar(Code).isSpace(); }

bool IsWordChar(int Code) {
  return Code == '_' || (Code >= 0 && Code <= 0xFFFF && QChar(Code).isLetterOrNumber());
}

// White space after any character keeps the class, but after white space only more white space
// does. So "c" then " " stays in the word, while " " then "d" and " " then "." both end it.
bool TTextor::SameWordClass(int Before, int After) {
  if (Before == -1 || After == -1) return false;
  if (IsWhiteSpaceCode(After)) return true;
  return IsWordChar(Before) == IsWordChar(After) && !IsWhiteSpaceCode(Before);
}

// Unlike SameWordClass, white space and punctuation form one class here: " " then "," continue
// together.
bool SameWordClassVariant(int Before, int After) {
  if (Before == -1 || After == -1) return false;
  return IsWordChar(Before) == IsWordChar(After);
}

// --- Paragraph bookkeeping ---

void TTextor::LinkParagraph(TParagraph *Paragraph, TParagraph *After) {
  // A null After puts the paragraph first. The two assignments below fix up the neighbours, or
  // FirstParagraph and LastParagraph at the ends of the list.
  Paragraph->Prev = After;
  Paragraph->Next = After ? After->Next : FirstParagraph;
  (Paragraph->Prev ? Paragraph->Prev->Next : FirstParagraph) = Paragraph;
  (Paragraph->Next ? Paragraph->Next->Prev : LastParagraph) = Paragraph;

  // The paragraph goes into After's block just after it, or at the front of the first block. A
  // first block is made when there is none.
  TParagraphBlock *block;
  size_t at;
  if (After) {
    block = After->m_block;
    at = size_t(After->m_indexInBlock) + 1;
  } else {
    if (m_blocks.empty()) {
      InsertBlock(0, std::make_unique<TParagraphBlock>());
      m_indexDirtyFrom = m_topDirtyFrom = 0;
    }
    block = m_blocks.front();
    at = 0;
  }
  auto &list = block->Paragraphs;
  list.insert(list.begin() + ptrdiff_t(at), Paragraph);
  Paragraph->m_block = block;
  block->ElementCount += Paragraph->m_elementCount;
  // The new paragraph has no rows yet: it starts where the one before it ends.
  Paragraph->m_top = at > 0 ? list[at - 1]->m_top + list[at - 1]->Height() : 0;
  // Every paragraph from the insertion point on moves up one place in the block, so their stored
  // indexes are renumbered.
  for (size_t i = at; i < size_t(list.size()); ++i) list[i]->m_indexInBlock = int(i);
  block->TopsDirty = true;
  // This block's FirstIndex is unchanged; only the blocks after it now start one paragraph later.
  // Tops may move from this block on.
  m_indexDirtyFrom = std::min(m_indexDirtyFrom, size_t(block->Index) + 1);
  m_topDirtyFrom = std::min(m_topDirtyFrom, size_t(block->Index));

  // A block splits when it reaches 129 paragraphs. The first 64 stay and the other 65 form a new
  // block right after it.
  if (size_t(list.size()) > 2 * kBlockSize) {
    auto second = std::make_unique<TParagraphBlock>();
    // shift is the relative top of the first moving paragraph. With it at 1280 in a block whose
    // top is 200, the new block's top is 1480 and that paragraph's relative top becomes 0.
    const int shift = list[kBlockSize]->m_top;
    second->Paragraphs.append(list.data() + kBlockSize, size_t(list.size()) - kBlockSize);
    list.resize(kBlockSize);
    list.squeeze();
    // Absolute tops stay as they were: inline elements need not move for a split.
    second->Top = block->Top + shift;
    second->TopsDirty = true;
    for (size_t i = 0; i < size_t(second->Paragraphs.size()); ++i) {
      TParagraph *p = second->Paragraphs[i];
      second->ElementCount += p->m_elementCount;
      block->ElementCount -= p->m_elementCount;
      p->m_block = second.get();
      p->m_indexInBlock = int(i);
      p->m_top -= shift;
    }
    const size_t index = size_t(block->Index) + 1;
    InsertBlock(index, std::move(second));
    for (size_t i = index; i < size_t(m_blocks.size()); ++i) m_blocks[i]->Index = int(i);
    m_indexDirtyFrom = std::min(m_indexDirtyFrom, index);
  }
}

// The raw pointer is released only after the insert has succeeded. If the insert throws, Block
// still frees the block.
void TTextor::InsertBlock(size_t Index, std::unique_ptr<TParagraphBlock> Block) {
  m_blocks.insert(m_blocks.begin() + ptrdiff_t(Index), Block.get());
  Block.release();
}

// The paragraph leaves the linked list, the layout queue and its block.
void TTextor::UnlinkParagraph(TParagraph *Paragraph) {
  (Paragraph->Prev ? Paragraph->Prev->Next : FirstParagraph) = Paragraph->Next;
  (Paragraph->Next ? Paragraph->Next->Prev : LastParagraph) = Paragraph->Prev;
  Paragraph->Next = Paragraph->Prev = nullptr;
  if (Paragraph->m_queued) {
    m_dirty.erase(std::remove(m_dirty.begin(), m_dirty.end(), Paragraph), m_dirty.end());
    Paragraph->m_queued = false;
  }
  TParagraphBlock *block = Paragraph->m_block;
  auto &list = block->Paragraphs;
  const size_t at = size_t(Paragraph->m_indexInBlock);
  list.erase(list.begin() + ptrdiff_t(at));
  for (size_t i = at; i < size_t(list.size()); ++i) list[i]->m_indexInBlock = int(i);
  block->TopsDirty = true;
  block->ElementCount -= Paragraph->m_elementCount;
  const size_t index = size_t(block->Index);
  // An emptied block is deleted unless it is the only one, so m_blocks never becomes empty;
  // ParagraphCount relies on that. Because the next block moves down into this index, FirstIndex
  // is stale from this index on rather than from the one after.
  if (list.empty() && m_blocks.size() > 1) {
    m_blocks.erase(m_blocks.begin() + ptrdiff_t(index));
    delete block;
    for (size_t i = index; i < size_t(m_blocks.size()); ++i) m_blocks[i]->Index = int(i);
    m_indexDirtyFrom = std::min(m_indexDirtyFrom, index);
    m_topDirtyFrom = std::min(m_topDirtyFrom, index);
  } else {
    m_indexDirtyFrom = std::min(m_indexDirtyFrom, index + 1);
    m_topDirtyFrom = std::min(m_topDirtyFrom, index);
  }
  Paragraph->m_block = nullptr;
}

// A paragraph that was laid out marks its band as changed before it goes, so the area it painted
// is redrawn.
void TTextor::FreeParagraph(TParagraph *Paragraph) {
  if (Paragraph->LastRow) BandChanged(Paragraph->Top(), Paragraph->Bottom());
  UnlinkParagraph(Paragraph);
  delete Paragraph;
}

// FirstIndex is a running sum of block sizes from the first stale block on. Blocks of 64, 65 and
// 10 paragraphs get 0, 64 and 129.
void TTextor::EnsureIndexes() {
  for (size_t i = m_indexDirtyFrom; i < size_t(m_blocks.size()); ++i) {
    const TParagraphBlock *prev = i > 0 ? m_blocks[i - 1] : nullptr;
    m_blocks[i]->FirstIndex = prev ? prev->FirstIndex + int(prev->Paragraphs.size()) : 0;
  }
  m_indexDirtyFrom = size_t(m_blocks.size());
}

int TTextor::ParagraphCount() {
  EnsureIndexes();
  const TParagraphBlock &last = *m_blocks.back();
  return last.FirstIndex + int(last.Paragraphs.size());
}

// ParagraphCount brings the indexes up to date before the search. upper_bound finds the first
// block whose FirstIndex lies past Index, and the block before it holds the paragraph. With
// FirstIndex 0, 64 and 129, Index 100 lands in the second block at 36. The first block's
// FirstIndex is 0, so it - 1 always exists.
TParagraph *TTextor::ParagraphAt(int Index) {
  if (Index < 0 || Index >= ParagraphCount()) return nullptr;
  auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), Index,
                             [](int i, const auto &block) { return i < block->FirstIndex; });
  const TParagraphBlock &block = **(it - 1);
  return block.Paragraphs[size_t(Index - block.FirstIndex)];
}

// --- Model operations ---

void TTextor::Clear() {
  // The whole placed height is marked changed, because every row goes. The first paragraph and its
  // block are kept and reset rather than freed.
  TChangeBracket bracket(*this);
  BandChanged(0, m_placedHeight);
  TParagraph *first = FirstParagraph;
  while (first->LastPortion) delete first->LastPortion;
  // Many paragraphs go at once: free them without the one-by-one block bookkeeping.
  for (TParagraph *p = first->Next; p;) {
    TParagraph *next = p->Next;
    delete p;
    p = next;
  }
  first->Next = nullptr;
  LastParagraph = first;
  // The first block, which holds the first paragraph, stays and starts anew (a text made
  // and then given its value, a million times in a large document, allocates nothing here).
  for (size_t i = 1; i < m_blocks.size(); ++i) delete m_blocks[i];
  // Blocks after the first are deleted, and the first block gets back zeroed fields with only the
  // first paragraph in it.
  m_blocks.resize(1);
  TParagraphBlock &block = *m_blocks.front();
  block.Paragraphs.clear();
  block.Paragraphs.push_back(first);
  block.Top = block.Height = block.FirstIndex = block.Index = 0;
  block.ElementCount = block.MaxRight = 0;
  block.TopsDirty = true;
  first->m_block = &block;
  first->m_indexInBlock = 0;
  first->m_top = 0;
  m_indexDirtyFrom = m_topDirtyFrom = 0;
  // The queue is emptied and the first paragraph is invalidated again, so it is the only paragraph
  // queued for layout.
  m_dirty.clear();
  first->m_queued = false;
  first->Invalidate();
}

// The outer bracket turns Clear and InsertText into one change, with one Changed call and one
// layout at its end.
void TTextor::SetText(const QString &Text) {
  TChangeBracket bracket(*this);
  Clear();
  InsertText(End(), Text);
}

// A position at the end of a portion moves to the start of the next one. With portions of 2 and 3,
// offset 2 in the first becomes offset 0 in the second. Offsets past the last portion become the
// paragraph end.
TTextPosition TTextor::Normalize(TTextPosition Position) {
  while (Position.Portion && Position.Offset >= Position.Portion->Length) {
    Position.Offset -= Position.Portion->Length;
    Position.Portion = Position.Portion->Next;
  }
  if (!Position.Portion) Position.Offset = 0;
  return Position;
}

// The result is the portion that starts at the position, or null at a paragraph end. Splitting
// "hello" at offset 2 leaves "he" and returns "llo".
TPortion *TTextor::SplitAt(TTextPosition Position) {
  Position = Normalize(Position);
  if (!Position.Portion || Position.Offset == 0) return Position.Portion;
  TPortion *rest = Position.Portion->NewSibling(Position.Portion->Next);
  Position.Portion->SplitOff(rest, Position.Offset);
  return rest;
}

// There are three cases. Matching text or tabs grow the current portion in place. At a portion
// start, a matching portion before it takes the content at its end. Otherwise a new portion is
// made before the split point. In each case Position ends just after what was inserted.
TPortion *TTextor::InsertPortionContent(TTextPosition &Position, TPortionKind Kind,
                                        const void *Data, int Count, TTextAttributes *Attributes) {
  TParagraph *paragraph = Position.Paragraph;
  TPortion *current = Position.Portion;
  TPortion *target = nullptr;
  if (Kind != pkElement && current && current->Kind() == Kind &&
      current->HasAttributes(Attributes)) {
    current->InsertContent(Position.Offset, Data, Count);
    Position.Offset += Count;
    target = current;
  } else {
    // In this case Position already points after the new content, at the start of current or at
    // the paragraph end, so it is left as it is.
    TPortion *prev = current ? current->Prev : paragraph->LastPortion;
    if (Kind != pkElement && Position.Offset == 0 && prev && prev->Kind() == Kind &&
        prev->HasAttributes(Attributes)) {
      prev->InsertContent(prev->Length, Data, Count);
      target = prev;
    } else {
      TPortion *after = SplitAt(Position);
      switch (Kind) {
        case pkText:
          target = new TTextPortion(paragraph, after, Attributes);
          break;
        case pkTabs:
          target = new TTabPortion(paragraph, after, Attributes);
          break;
        case pkElement:
          target = NewElementPortion(paragraph, after, Attributes,
                                     static_cast<TVisualElement *>(const_cast<void *>(Data)));
          break;
      }
      // For an element, Data is the element itself and takes no content copy.
      if (Kind != pkElement) target->InsertContent(0, Data, Count);
      Position = {paragraph, after, 0};
    }
  }
  Position = Normalize(Position);
  paragraph->Invalidate();
  return target;
}

// An empty run inserts nothing, so the scan in InsertText can call this at every boundary without
// checking.
void TTextor::InsertRun(TTextPosition &Position, const QString &Text, int From, int To,
                        TTextAttributes *Attributes, bool Tabs) {
  if (To <= From) return;
  InsertPortionContent(Position, Tabs ? pkTabs : pkText, Text.constData() + From, To - From,
                       Attributes);
}

// The start is kept as a paragraph and offset, not as a portion pointer. The inserts can split or
// grow the portion it pointed into, so the range start is rebuilt from the offset at the end.
TTextRange TTextor::InsertText(TTextPosition Position, const QString &Text,
                               TTextAttributes *Attributes) {
  TChangeBracket bracket(*this);
  TTextPosition position = Normalize(Position);
  TParagraph *startParagraph = position.Paragraph;
  const int startOffset = OffsetInParagraph(position);
  const bool lineBreaks = AcceptsLineBreaks();
  const bool tabs = AcceptsTabs();
  const int n = int(Text.size());
  // When neither tabs nor breaks are accepted, tab, CR and LF characters go in as plain text.
  if (!lineBreaks && !tabs) {
    InsertRun(position, Text, 0, n, Attributes, false);
  } else {
    int runStart = 0;
    int i = 0;
    while (i < n) {
      // Consecutive tabs form one tab portion. For example, "a\t\tb" gives text "a", a tab portion
      // of 2, then text "b".
      const char16_t c = Text[i].unicode();
      if (tabs && c == 9) {
        InsertRun(position, Text, runStart, i, Attributes, false);
        int j = i;
        while (j < n && Text[j].unicode() == 9) ++j;
        InsertRun(position, Text, i, j, Attributes, true);
        i = runStart = j;
      } else if (lineBreaks && (c == 13 || c == 10)) {
        InsertRun(position, Text, runStart, i, Attributes, false);
        // CR LF and LF CR are one break; CR CR and LF LF two.
        const char16_t other = c == 13 ? 10 : 13;
        // The i + 1 < n check keeps the lookahead inside the string. "a\r\n\r\nb" makes two breaks
        // and three paragraphs, and "a\n\rb" makes one.
        i += (i + 1 < n && Text[i + 1].unicode() == other) ? 2 : 1;
        position = SplitParagraph(position, Attributes).End;
        runStart = i;
      } else {
        ++i;
      }
    }
    InsertRun(position, Text, runStart, n, Attributes, false);
  }
  return {PositionInParagraph(startParagraph, startOffset), position};
}

// A Count of 0 or less inserts nothing and returns an empty range at the position.
TTextRange TTextor::InsertTabs(TTextPosition Position, int Count, TTextAttributes *Attributes) {
  TChangeBracket bracket(*this);
  TTextPosition position = Normalize(Position);
  TParagraph *paragraph = position.Paragraph;
  const int startOffset = OffsetInParagraph(position);
  if (Count > 0) InsertPortionContent(position, pkTabs, nullptr, Count, Attributes);
  return {PositionInParagraph(paragraph, startOffset), position};
}

// The portion is unlinked from its paragraph first and then appended to To. The element counts of
// both paragraphs and their blocks follow the move.
void TTextor::MovePortionToEnd(TPortion *Portion, TParagraph *To) {
  TParagraph *from = Portion->Paragraph;
  (Portion->Prev ? Portion->Prev->Next : from->FirstPortion) = Portion->Next;
  (Portion->Next ? Portion->Next->Prev : from->LastPortion) = Portion->Prev;
  Portion->Paragraph = To;
  Portion->Prev = To->LastPortion;
  Portion->Next = nullptr;
  (To->LastPortion ? To->LastPortion->Next : To->FirstPortion) = Portion;
  To->LastPortion = Portion;
  if (Portion->Kind() == pkElement) {
    ElementCountChanged(from, -1);
    ElementCountChanged(To, 1);
  }
}

// The split returns the range from the old paragraph's end to the fresh paragraph's start.
TTextRange TTextor::SplitParagraph(TTextPosition Position, TTextAttributes *Attributes) {
  TChangeBracket bracket(*this);
  TTextPosition position = Normalize(Position);
  TParagraph *old = position.Paragraph;
  const bool inside = position.Portion != nullptr;
  TPortion *moving = SplitAt(position);
  auto *fresh = new TParagraph(this, old);
  fresh->SetParagraphAttributes(old->ParagraphAttributes());
  // Split inside text, the fresh paragraph takes the old paragraph's text attributes. Split at the
  // end, it takes Attributes.
  fresh->SetTextAttributes(inside ? old->TextAttributes() : Attributes);
  // The characters of the moving portions are the tail of the old buffer.
  int kept = 0;
  // Only text portions hold characters in m_chars. With text "ab", a tab and text "cd", splitting
  // before "cd" keeps 2 characters, and "cd" moves to the fresh buffer.
  for (TPortion *p = old->FirstPortion; p != moving; p = p->Next)
    if (p->Kind() == pkText) kept += p->Length;
  old->m_chars.SplitInto(kept, fresh->m_chars);
  old->PortionsChanged();
  fresh->PortionsChanged();
  while (moving) {
    TPortion *next = moving->Next;
    MovePortionToEnd(moving, fresh);
    moving = next;
  }
  old->Invalidate();
  fresh->Invalidate();
  return {old->End(), fresh->Start()};
}

// The range may come reversed; it is ordered first. The start offset is taken before any portion
// is cut.
TTextPosition TTextor::DeleteRange(const TTextRange &Range) {
  TChangeBracket bracket(*this);
  TTextPosition start = Normalize(Range.Start);
  TTextPosition end = Normalize(Range.End);
  if (ComparePositions(start, end) > 0) std::swap(start, end);
  TParagraph *first = start.Paragraph;
  const int startOffset = OffsetInParagraph(start);
  // An empty range changes nothing and returns its start.
  if (start == end) return start;
  // Cut the positions out between the two split points.
  TPortion *to = SplitAt(end);
  TParagraph *last = end.Paragraph;
  TPortion *from = SplitAt(start);
  if (first == last) {
    for (TPortion *p = from; p != to;) {
      TPortion *next = p->Next;
      delete p;
      p = next;
    }
  } else {
    // Across paragraphs, the steps are: the first paragraph's tail goes, then the paragraphs
    // between, then the last paragraph's head. The last paragraph's characters and remaining
    // portions join the first, and the emptied last paragraph is freed.
    for (TPortion *p = from; p;) {
      TPortion *next = p->Next;
      delete p;
      p = next;
    }
    for (TParagraph *p = first->Next; p != last;) {
      TParagraph *next = p->Next;
      FreeParagraph(p);
      p = next;
    }
    while (last->FirstPortion != to) delete last->FirstPortion;
    first->m_chars.Append(last->m_chars);
    last->m_chars.Clear();
    first->PortionsChanged();
    // The rest of the last paragraph joins the first.
    while (TPortion *p = last->FirstPortion) MovePortionToEnd(p, first);
    FreeParagraph(last);
  }
  // Merging joins the portions left on either side of the cut when their kind and attributes
  // match.
  MergePortions(first);
  first->Invalidate();
  return PositionInParagraph(first, startOffset);
}

// The same split order is used as in DeleteRange. The walk then goes from the start to the end,
// across paragraph ends.
void TTextor::SetRangeAttributes(const TTextRange &Range, TTextAttributes *Attributes) {
  TChangeBracket bracket(*this);
  TTextPosition start = Normalize(Range.Start);
  TTextPosition end = Normalize(Range.End);
  if (ComparePositions(start, end) > 0) std::swap(start, end);
  if (start == end) return;
  TPortion *to = SplitAt(end);
  TPortion *from = SplitAt(start);
  TParagraph *paragraph = start.Paragraph;
  TPortion *p = from;
  while (true) {
    // When the range ends at a paragraph end, to is null. The loop stops there, so that last
    // paragraph's own text attributes are left unchanged.
    if (paragraph == end.Paragraph && p == to) break;
    // Every paragraph end inside the range takes the attributes, is merged and is laid out again
    // before the walk goes on to the next paragraph.
    if (!p) {
      // A paragraph end inside the range.
      paragraph->SetTextAttributes(Attributes);
      MergePortions(paragraph);
      paragraph->Invalidate();
      paragraph = paragraph->Next;
      p = paragraph->FirstPortion;
      continue;
    }
    // The new attributes gain a reference before the old ones lose theirs. Null attributes are
    // allowed on either side.
    if (p->Attributes != Attributes) {
      if (Attributes) Attributes->AddRef();
      if (p->Attributes) p->Attributes->Release();
      p->Attributes = Attributes;
    }
    p = p->Next;
  }
  // Only the last paragraph reached is merged here; the earlier ones were merged at their ends.
  MergePortions(paragraph);
  paragraph->Invalidate();
}

void TTextor::SetParagraphAttributes(TParagraph *Paragraph, TParagraphAttributes *Attributes) {
  TChangeBracket bracket(*this);
  Paragraph->SetParagraphAttributes(Attributes);
}

// An unlinked paragraph has no block, and only its own count changes.
void TTextor::ElementCountChanged(TParagraph *Paragraph, int Delta) {
  Paragraph->m_elementCount += Delta;
  if (Paragraph->m_block) Paragraph->m_block->ElementCount += Delta;
}

// --- Text extraction ---

QString TTextor::GetText() {
  // A single paragraph holding one text portion returns its character buffer as it is, without the
  // two-pass walk.
  if (FirstParagraph == LastParagraph && FirstParagraph->FirstPortion &&
      FirstParagraph->FirstPortion == FirstParagraph->LastPortion &&
      FirstParagraph->FirstPortion->Kind() == pkText)
    return FirstParagraph->Characters().ToString();
  return GetRangeText({Start(), End()});
}

QString TTextor::GetRangeText(const TTextRange &Range) {
  TTextPosition start = Normalize(Range.Start);
  TTextPosition end = Normalize(Range.End);
  if (ComparePositions(start, end) > 0) std::swap(start, end);
  // Two passes over the same walk: count, then fill.
  QString text;
  // Pass 0 only counts with a null buffer. The string is then sized once and pass 1 fills it.
  for (int pass = 0; pass < 2; ++pass) {
    QChar *buffer = pass == 0 ? nullptr : text.data();
    int length = 0;
    TParagraph *paragraph = start.Paragraph;
    TPortion *p = start.Portion;
    int offset = start.Offset;
    while (!(paragraph == end.Paragraph && p == end.Portion && offset == end.Offset)) {
      // Each paragraph end inside the range becomes CR LF, two characters. "ab" and "c" give
      // "ab\r\nc", length 5.
      if (!p) {
        if (buffer) {
          buffer[length] = QChar(13);
          buffer[length + 1] = QChar(10);
        }
        length += 2;
        paragraph = paragraph->Next;
        p = paragraph->FirstPortion;
        offset = 0;
        continue;
      }
      // In the end portion the copy stops at the end's offset; elsewhere it runs to the portion's
      // end.
      const int count = (p == end.Portion ? end.Offset : p->Length) - offset;
      length += p->CopyChars(offset, count, buffer ? buffer + length : nullptr);
      if (p == end.Portion) break;
      p = p->Next;
      offset = 0;
    }
    if (pass == 0) text.resize(length);
  }
  return text;
}

// --- Positions ---

int TTextor::ComparePositions(const TTextPosition &A, const TTextPosition &B) {
  // Positions in different paragraphs are ordered by paragraph index.
  if (A.Paragraph != B.Paragraph) return A.Paragraph->Index() < B.Paragraph->Index() ? -1 : 1;
  // Positions are normalized: within one portion (or both at the end) the offsets decide.
  if (A.Portion == B.Portion) return A.Offset < B.Offset ? -1 : A.Offset > B.Offset ? 1 : 0;
  const int a = OffsetInParagraph(A), b = OffsetInParagraph(B);
  return a < b ? -1 : a > b ? 1 : 0;
}

// Both ends of the range count as inside, and the range must run forward.
bool TTextor::IsInRange(const TTextPosition &Position, const TTextRange &Range) {
  return ComparePositions(Range.Start, Position) <= 0 && ComparePositions(Position, Range.End) <= 0;
}

// An offset equal to the paragraph's length is allowed and gives the paragraph end.
bool TTextor::PositionOf(int ParagraphIndex, int Offset, TTextPosition &Position) {
  TParagraph *paragraph = ParagraphAt(ParagraphIndex);
  if (!paragraph || Offset < 0 || Offset > paragraph->Length()) return false;
  Position = PositionInParagraph(paragraph, Offset);
  return true;
}

void TTextor::PairOf(const TTextPosition &Position, int &ParagraphIndex, int &Offset) {
  ParagraphIndex = Position.Paragraph->Index();
  Offset = OffsetInParagraph(Position);
}

TTextPair TTextor::PairOf(const TTextPosition &Position) {
  return {Position.Paragraph->Index(), OffsetInParagraph(Position)};
}

int TTextor::CodeAt(const TTextPosition &Position) {
  return Position.Portion ? Position.Portion->CharAt(Position.Offset) : -2;
}

// At offset 0 the code comes from the last character of the previous portion, or of the last
// portion at a paragraph end.
int TTextor::CodeBefore(const TTextPosition &Position) {
  if (Position.Offset > 0) return Position.Portion->CharAt(Position.Offset - 1);
  const TPortion *prev =
      Position.Portion ? Position.Portion->Prev : Position.Paragraph->LastPortion;
  return prev ? prev->CharAt(prev->Length - 1) : -2;
}

// Inside a paragraph this moves one code forward. From a paragraph end it goes to the next
// paragraph's start. It gives false only at the end of the text.
bool TTextor::NextPosition(TTextPosition &Position) {
  if (Position.Portion) {
    Position = Normalize({Position.Paragraph, Position.Portion, Position.Offset + 1});
    return true;
  }
  if (!Position.Paragraph->Next) return false;
  Position = Position.Paragraph->Next->Start();
  return true;
}

// From a paragraph start it goes to the previous paragraph's end, which counts as a position of
// its own.
bool TTextor::PrevPosition(TTextPosition &Position) {
  if (Position.Offset > 0) {
    --Position.Offset;
    return true;
  }
  TPortion *prev = Position.Portion ? Position.Portion->Prev : Position.Paragraph->LastPortion;
  if (prev) {
    Position = {Position.Paragraph, prev, prev->Length - 1};
    return true;
  }
  if (!Position.Paragraph->Prev) return false;
  Position = Position.Paragraph->Prev->End();
  return true;
}

// From inside a portion this jumps to the next portion's start, or to the paragraph end after the
// last portion.
bool TTextor::NextPortionStart(TTextPosition &Position) {
  if (Position.Portion) {
    Position = {Position.Paragraph, Position.Portion->Next, 0};
    return true;
  }
  return NextPosition(Position);
}

// After one step back, a position inside a portion moves to that portion's offset 0. A paragraph
// end is left where it is.
bool TTextor::PrevPortionEnd(TTextPosition &Position) {
  if (!PrevPosition(Position)) return false;
  if (Position.Portion) Position.Offset = 0;
  return true;
}

// The walk stops at the paragraph end, so a word never crosses paragraphs. In "ab  cd" from "a",
// it passes "b" and both spaces and stops before "c", at offset 4.
TTextPosition TTextor::WordEnd(TTextPosition Position) {
  Position = Normalize(Position);
  if (!Position.Portion) return Position;
  int before = CodeAt(Position);
  NextPosition(Position);
  while (Position.Portion) {
    const int after = CodeAt(Position);
    if (!SameWordClass(before, after)) break;
    before = after;
    NextPosition(Position);
  }
  return Position;
}

// In "ab  cd", from offset 5 this goes back to 4. From offset 3, between the spaces, it goes back
// over the spaces and "ab" to 0.
TTextPosition TTextor::WordStart(TTextPosition Position) {
  Position = Normalize(Position);
  // At a paragraph end there is no character after: look from the last one.
  if (!Position.Portion && CodeBefore(Position) != -2) PrevPosition(Position);
  // The walk stops at the paragraph start (-2 before), or where the code before and the code at
  // the position are of different classes.
  while (true) {
    const int before = CodeBefore(Position);
    if (before == -2) break;
    const int after = CodeAt(Position);
    if (after == -2 || !SameWordClass(before, after)) break;
    PrevPosition(Position);
  }
  return Position;
}

}  // namespace corvina
