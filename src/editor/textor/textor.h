// SPDX-License-Identifier: MIT
// The Textor: a text of paragraphs of portions, its model operations, layout and painting.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

#include "editor/textor/textor_paragraph.h"
#include "editor/textor/textor_position.h"
#include "editor/textor/textor_row.h"
#include "foundation/pointer_list.h"

namespace corvina {

class TCustomSheetCanvas;
class TParagraphAttributes;
class TTextAttributes;
class TVisualElement;

// A run of consecutive paragraphs whose tops are kept relative to the run's top, so that a
// paragraph that changes height moves the paragraphs after it by updating one run and the
// tops of the runs after it, never every paragraph of a long text.
class TParagraphBlock {
 public:
  // Most texts are one paragraph: it stands in the block itself.
  TPointerList<TParagraph *> Paragraphs;
  int Top = 0;
  int Height = 0;
  int FirstIndex = 0;
  int Index = 0;
  int ElementCount = 0;
  // The largest right edge (left + width + right indent) of the rows of its paragraphs.
  int MaxRight = 0;
  bool TopsDirty = false;
};

// The last position of a portion that stays on the row (Index; -1: none of them, the row
// ends before the portion), with the quality of that break: 3 where a break is allowed
// (after a space or a tab, around an inline element), 2 at the portion's end (everything
// fitted), 1 inside a word after its last fitting position, 0 none fits. Width is the row
// width up to and including Index; EndX where the positions that fit end; Overflow whether
// a position crossed the limit.
struct TBreakFound {
  int Index = -1;
  int Quality = 0;
  int Width = 0;
  int LastFit = -1;
  bool Overflow = false;
  int EndX = 0;
};

// What PositionAtPoint found.
struct TPointPosition {
  TTextPosition Position;
  TRow *Row = nullptr;
  // The point lay over the row's text (not left or right of it, not above or below the text).
  bool InText = false;
};

// The character offset of a position within its paragraph (a walk over the portions before
// it: the one place that counts them).
int OffsetInParagraph(const TTextPosition &Position);

// A Textor text: at least one paragraph at all times. Every model operation runs inside
// BeginChange/EndChange; layout requests made meanwhile wait for the last EndChange.
// Layout works on the paragraphs whose rows were invalidated, in any number, and then moves
// the paragraphs after them; painting and hit-testing find rows by a search, so no
// operation on one paragraph walks the whole text.
class TTextor {
 public:
  TTextor();
  // LayOut false: the first paragraph waits in the queue instead of being laid out at once,
  // for kinds whose layout waits anyway (a text of an element off any sheet).
  explicit TTextor(bool LayOut);
  TTextor(const TTextor &) = delete;
  TTextor &operator=(const TTextor &) = delete;
  virtual ~TTextor();
  // Frees the paragraphs (and the inline elements with them) now, as the destructor would;
  // the textor holds nothing after it and takes no more changes. For a textor that is a
  // member of its owner, which frees its content before the rest of it goes.
  void FreeContent();

  virtual bool CanBreakBetween(int Before, int After);
  virtual void Changed() {}
  virtual void Layout();
  // The attributes of paragraphs and runs that have none of their own; never none.
  virtual TParagraphAttributes *DefaultParagraphAttributes();
  virtual TTextAttributes *DefaultTextAttributes();
  virtual QMargins GetInlineMargins() { return {}; }
  // The width text wraps to; 0 or less: no wrapping.
  virtual int AvailableWidth() { return 0; }
  // A fresh, uninterned object of the paragraph attributes class the text uses.
  virtual TParagraphAttributes *ParagraphAttributesClass() const;
  virtual bool AcceptsLineBreaks() { return false; }
  virtual bool AcceptsTabs() { return false; }
  // A fresh, uninterned object of the text attributes class the text uses.
  virtual TTextAttributes *TextAttributesClass() const;
  virtual bool SameWordClass(int Before, int After);
  // Lays the paragraph's rows out when they are invalid.
  virtual void LayoutParagraph(TParagraph *Paragraph, int Width, const QMargins &Margins,
                               QPoint Origin);
  // Where inline elements are placed from: the host element's padding while attached.
  virtual QPoint ContentOrigin() { return {}; }

  TParagraph *FirstParagraph = nullptr;
  TParagraph *LastParagraph = nullptr;
  int ChangeLock = 0;
  int LayoutLock = 0;
  bool ChangePending = false;
  bool LayoutPending = false;
  bool LayingOut = false;

 private:
  // Beside the flags above, in what would be padding.
  bool m_destroying = false;
  int m_textWidth = 0;

 public:
  void BeginChange();
  void EndChange();
  void BeginLayoutLock() { ++LayoutLock; }
  void EndLayoutLock();
  void RequestLayout();

  // --- Model operations ---
  void Clear();
  void SetText(const QString &Text);
  QString GetText();
  QString GetRangeText(const TTextRange &Range);
  TTextRange InsertText(TTextPosition Position, const QString &Text,
                        TTextAttributes *Attributes = nullptr);
  TTextRange InsertTabs(TTextPosition Position, int Count, TTextAttributes *Attributes = nullptr);
  // The portion takes the element and frees it with itself.
  TTextRange InsertElement(TTextPosition Position, TVisualElement *Element,
                           TTextAttributes *Attributes = nullptr);
  TTextRange SplitParagraph(TTextPosition Position, TTextAttributes *Attributes = nullptr);
  TTextPosition DeleteRange(const TTextRange &Range);
  void SetRangeAttributes(const TTextRange &Range, TTextAttributes *Attributes);
  void SetParagraphAttributes(TParagraph *Paragraph, TParagraphAttributes *Attributes);

  // --- Positions ---
  static TTextPosition Normalize(TTextPosition Position);
  int ComparePositions(const TTextPosition &A, const TTextPosition &B);
  bool IsInRange(const TTextPosition &Position, const TTextRange &Range);
  // False when the paragraph index or the offset is out of range.
  bool PositionOf(int ParagraphIndex, int Offset, TTextPosition &Position);
  void PairOf(const TTextPosition &Position, int &ParagraphIndex, int &Offset);
  TTextPair PairOf(const TTextPosition &Position);
  TParagraph *ParagraphAt(int Index);
  int ParagraphCount();
  TTextPosition Start() { return FirstParagraph->Start(); }
  TTextPosition End() { return LastParagraph->End(); }
  // The code at a position (CharAt), or -2 at a paragraph end.
  static int CodeAt(const TTextPosition &Position);
  // The code before a position within its paragraph, or -2 at its start.
  static int CodeBefore(const TTextPosition &Position);
  bool NextPosition(TTextPosition &Position);
  bool PrevPosition(TTextPosition &Position);
  bool NextPortionStart(TTextPosition &Position);
  bool PrevPortionEnd(TTextPosition &Position);
  TTextPosition WordEnd(TTextPosition Position);
  TTextPosition WordStart(TTextPosition Position);

  // The best break among a portion's positions from From, laid out from StartX, against
  // the row limit. On an empty row the first position stays even when it does not fit.
  TBreakFound FindBreak(TPortion *Portion, int StartX, int Limit, int From, bool RowEmpty);

  // --- Layout results ---
  TRow *RowOfPosition(const TTextPosition &Position, bool PreferNext);
  TRow *FirstRow() { return FirstParagraph->FirstRow; }
  TRow *LastRow() { return LastParagraph->LastRow; }
  TRow *RowAtY(int Y, bool Clamp);
  TPointPosition PositionAtPoint(QPoint Point, const TDragPoints *Drag = nullptr);
  QRect CaretRect(TRow *Row, const TTextPosition &Position, int CaretWidth);
  // The width of the row's positions before Position (which lies in the row).
  int XInRow(TRow *Row, const TTextPosition &Position);
  int ContentHeight();
  int ContentWidth();
  void Invalidate();
  // Whether laying the text out at the width it now has (AvailableWidth) would give the rows
  // it has: every paragraph is laid out in one row, aligned left, without inline elements,
  // and that row fits the new width.
  bool RowsStandAtNewWidth();
  // The text's width changed: the rows are laid out again, unless they stand at the new
  // width; then a layout with nothing queued only takes the width and tells the host.
  void WidthChanged();
  // The band of the content (from Top to Bottom) whose painting changed since the last
  // call: rows laid out again where they were and where they are, and whatever moved.
  // False when nothing changed.
  bool TakeChangedBand(int &Top, int &Bottom);

  // --- Painting ---
  // OnlyRow: that row alone (when it meets the painted rectangle), without backgrounds.
  void Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, const TTextRange *Selection,
             TRow *OnlyRow = nullptr);
  void PaintBackgrounds(TCustomSheetCanvas &Canvas, bool Active);

  // Bookkeeping of paragraphs (called by TParagraph).
  void ParagraphInvalidated(TParagraph *Paragraph);
  void ParagraphChanged();
  void LinkParagraph(TParagraph *Paragraph, TParagraph *After);
  void UnlinkParagraph(TParagraph *Paragraph);
  void EnsureIndexes();
  void ElementCountChanged(TParagraph *Paragraph, int Delta);
  // Adds a band of the content to what has changed.
  void BandChanged(int Top, int Bottom);

 private:
  friend class TChangeBracket;
  // Puts Paragraph in the layout queue (once).
  void Queue(TParagraph *Paragraph);
  TPortion *InsertPortionContent(TTextPosition &Position, TPortionKind Kind, const void *Data,
                                 int Count, TTextAttributes *Attributes);
  TPortion *SplitAt(TTextPosition Position);
  // Unlinks Portion from its paragraph and appends it to To; element counts follow.
  void MovePortionToEnd(TPortion *Portion, TParagraph *To);
  void InsertRun(TTextPosition &Position, const QString &Text, int From, int To,
                 TTextAttributes *Attributes, bool Tabs);
  void FreeParagraph(TParagraph *Paragraph);
  void UpdateTops();
  // Puts Block at Index of the block list, which owns it from then on.
  void InsertBlock(size_t Index, std::unique_ptr<TParagraphBlock> Block);
  void PlaceElements(TParagraph *Paragraph, QPoint Origin, const QMargins &Margins);
  void MoveElements(TParagraph *Paragraph, int Dy);
  int RowLeft(TParagraph *Paragraph, bool FirstRow, int RowWidth, int TextWidth);
  void PaintRow(TCustomSheetCanvas &Canvas, bool Active, int Flags, TRow *Row,
                const TTextRange *Selection);

  // A text of a field has one block and queues one paragraph at a time: both pointers stand
  // in the textor itself (a large document makes a million texts as it loads). The textor
  // owns its blocks.
  TPointerList<TParagraphBlock *> m_blocks;
  TPointerList<TParagraph *> m_dirty;
  // Blocks from this index on have stale FirstIndex values.
  size_t m_indexDirtyFrom = 0;
  // Blocks from this index on may have stale tops.
  size_t m_topDirtyFrom = 0;
  int m_contentWidth = 0;
  // The content height the tops were last placed for.
  int m_placedHeight = 0;
  // What TakeChangedBand answers; empty while Top >= Bottom.
  int m_changedTop = 0;
  int m_changedBottom = 0;
};

// Makes the portion of an inline element (defined with the element portion).
TPortion *NewElementPortion(TParagraph *Paragraph, TPortion *Before, TTextAttributes *Attributes,
                            TVisualElement *Element);

// Holds a Textor's change bracket for a scope, released also when an exception passes.
class TChangeBracket {
 public:
  explicit TChangeBracket(TTextor &Textor) : m_textor(Textor) { m_textor.BeginChange(); }
  ~TChangeBracket() { m_textor.EndChange(); }
  TChangeBracket(const TChangeBracket &) = delete;
  TChangeBracket &operator=(const TChangeBracket &) = delete;

 private:
  TTextor &m_textor;
};

// Word characters: letters, digits and the underscore.
bool IsWordChar(int Code);
bool IsWhiteSpaceCode(int Code);
// The variant word classes: goes on only when both are word characters or both are not.
bool SameWordClassVariant(int Before, int After);

}  // namespace corvina
