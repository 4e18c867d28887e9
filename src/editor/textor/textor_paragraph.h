// SPDX-License-Identifier: MIT
// Paragraphs of a Textor text and the portions they hold: character runs and tab runs.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QString>

#include "editor/textor/textor_pool.h"
#include "editor/textor/textor_position.h"
#include "editor/textor/textor_row.h"

namespace corvina {

class TCustomSheetCanvas;
class TParagraphAttributes;
class TParagraphBlock;
class TTextAttributes;
class TTextor;

enum TPortionKind { pkText, pkTabs, pkElement };

// Where a selection drag started and where the mouse is now, for IndexFromX.
struct TDragPoints {
  QPoint Start;
  QPoint Current;
};

// A run of positions of one kind with one set of attributes. The constructor links the
// portion into its paragraph; the destructor unlinks it and releases the attributes.
class TPortion {
 public:
  CORVINA_POOLED
  // Links into Paragraph ahead of Before (at the end when none); takes a reference to
  // Attributes (none: the paragraph's).
  TPortion(TParagraph *Paragraph, TPortion *Before, TTextAttributes *Attributes);
  TPortion(const TPortion &) = delete;
  TPortion &operator=(const TPortion &) = delete;
  virtual ~TPortion();

  // Adds to X the width of Count positions from Index and returns that width.
  virtual int MeasureWidth(int &X, int Index, int Count) = 0;
  virtual bool HasAttributes(const TTextAttributes *Attributes) const {
    return this->Attributes == Attributes;
  }
  virtual void DeletePositions(int Index, int Count) = 0;
  // Moves the positions from Index on into NewPortion (of the same kind).
  virtual void SplitOff(TPortion *NewPortion, int Index) = 0;
  virtual void AppendFrom(TPortion *Other) = 0;
  // The code of a position: a character, 9 for a tab, -1 for an inline element.
  virtual int CharAt(int Index) const = 0;
  // Over Count positions from Index, laid out from X: the position that contains TargetX
  // (with Nearest, the nearer boundary), or -1 with X advanced past them.
  virtual int IndexFromX(int &X, int TargetX, const TDragPoints *Drag, bool Nearest, int Count,
                         int Index) = 0;
  // Inserts Count positions of Data (characters, ignored for tabs, the element) at Index.
  virtual int InsertContent(int Index, const void *Data, int Count) = 0;
  virtual void Offset(int, int) {}
  virtual void Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, int Count, int Index,
                     int &X, const TRow *Row) = 0;
  // Copies the positions as characters into Buffer (when given); returns how many.
  virtual int CopyChars(int Index, int Count, QChar *Buffer) const = 0;
  virtual void PlaceAt(QPoint, const QMargins &, int, int) {}
  virtual void GetAscentDescent(int &Ascent, int &Descent) = 0;
  virtual TPortionKind Kind() const = 0;
  // A new empty portion of the same kind and attributes, linked in ahead of Before.
  virtual TPortion *NewSibling(TPortion *Before) = 0;

  // The attributes measured and painted with: the portion's own, or the paragraph's.
  TTextAttributes *EffectiveAttributes() const;

  TParagraph *Paragraph;
  int Length = 0;
  // Text portions: where the characters start in the paragraph's buffer (kept here, where
  // it fills the room after Length).
  int m_start = 0;
  TTextAttributes *Attributes;
  TPortion *Next = nullptr;
  TPortion *Prev = nullptr;
};

// The characters of a paragraph's text portions stand one after the other in the
// paragraph's character buffer, in portion order; a text portion is a slice of it.
class TTextPortion : public TPortion {
 public:
  using TPortion::TPortion;
  ~TTextPortion() override;

  int MeasureWidth(int &X, int Index, int Count) override;
  void DeletePositions(int Index, int Count) override;
  void SplitOff(TPortion *NewPortion, int Index) override;
  void AppendFrom(TPortion *Other) override;
  int CharAt(int Index) const override { return Data()[Index].unicode(); }
  int IndexFromX(int &X, int TargetX, const TDragPoints *Drag, bool Nearest, int Count,
                 int Index) override;
  int InsertContent(int Index, const void *Data, int Count) override;
  void Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, int Count, int Index, int &X,
             const TRow *Row) override;
  int CopyChars(int Index, int Count, QChar *Buffer) const override;
  void GetAscentDescent(int &Ascent, int &Descent) override;
  TPortionKind Kind() const override { return pkText; }
  TPortion *NewSibling(TPortion *Before) override;

  // The characters, Length of them.
  const QChar *Data() const;
  QStringView Chars() const { return QStringView(Data(), Length); }
  // Where the characters start in the paragraph's buffer.
  int Start() const;
};

class TTabPortion : public TPortion {
 public:
  using TPortion::TPortion;

  int MeasureWidth(int &X, int Index, int Count) override;
  void DeletePositions(int Index, int Count) override;
  void SplitOff(TPortion *NewPortion, int Index) override;
  void AppendFrom(TPortion *Other) override;
  int CharAt(int) const override { return 9; }
  int IndexFromX(int &X, int TargetX, const TDragPoints *Drag, bool Nearest, int Count,
                 int Index) override;
  int InsertContent(int Index, const void *Data, int Count) override;
  void Paint(TCustomSheetCanvas &Canvas, bool Active, int Flags, int Count, int Index, int &X,
             const TRow *Row) override;
  int CopyChars(int Index, int Count, QChar *Buffer) const override;
  void GetAscentDescent(int &Ascent, int &Descent) override;
  TPortionKind Kind() const override { return pkTabs; }
  TPortion *NewSibling(TPortion *Before) override;
};

// A paragraph owns its portions and rows and holds references to its attributes.
class TParagraph {
 public:
  CORVINA_POOLED
  // Links a new paragraph into Textor after After (first when none).
  TParagraph(TTextor *Textor, TParagraph *After);
  TParagraph(const TParagraph &) = delete;
  TParagraph &operator=(const TParagraph &) = delete;
  ~TParagraph();

  TTextor *Textor() const { return m_textor; }
  // The paragraph's own attributes (none: the Textor's defaults).
  TParagraphAttributes *ParagraphAttributes() const { return m_paragraphAttributes; }
  TTextAttributes *TextAttributes() const { return m_textAttributes; }
  void SetParagraphAttributes(TParagraphAttributes *Attributes);
  void SetTextAttributes(TTextAttributes *Attributes);
  TParagraphAttributes *EffectiveParagraphAttributes() const;
  TTextAttributes *EffectiveTextAttributes() const;

  int Length() const;
  // The top of the paragraph's first row and the bottom of its last, in text coordinates.
  int Top() const;
  int Bottom() const { return Top() + Height(); }
  int Height() const { return LastRow ? LastRow->m_bottom : 0; }
  // The paragraph's index within its text.
  int Index() const;
  TTextPosition Start() { return {this, FirstPortion, 0}; }
  TTextPosition End() { return {this, nullptr, 0}; }

  // The characters of the text portions, in order.
  const TCharBuffer &Characters() const { return m_chars; }
  // The text portions' starts in the buffer are recomputed after a change of portions.
  void PortionsChanged() { m_startsDirty = true; }
  void UpdateStarts();

  // The rows are invalid: frees them and asks the Textor for a layout; the text changed.
  void Invalidate();
  // Only the rows are invalid (an inline element changed its size): a layout, no change.
  void InvalidateRows();
  void FreeRows();

  TParagraph *Next = nullptr;
  TParagraph *Prev = nullptr;
  TPortion *FirstPortion = nullptr;
  TPortion *LastPortion = nullptr;
  TRow *FirstRow = nullptr;
  TRow *LastRow = nullptr;

  // Layout bookkeeping of the Textor: the block holding the paragraph, the index in it,
  // the top relative to the block, whether it waits for layout, its inline elements.
  TParagraphBlock *m_block = nullptr;
  TCharBuffer m_chars;
  int m_indexInBlock = 0;
  int m_top = 0;
  int m_elementCount = 0;
  int m_maxRight = 0;
  bool LaidOut = false;
  bool m_queued = false;
  bool m_placePending = false;
  bool m_startsDirty = false;

 private:
  TTextor *m_textor;
  TParagraphAttributes *m_paragraphAttributes = nullptr;
  TTextAttributes *m_textAttributes = nullptr;
};

}  // namespace corvina
