// SPDX-License-Identifier: MIT
// Rows of a laid-out Textor paragraph: a whole paragraph, or its first, inner and last rows.
#pragma once

#include <QRect>

#include "editor/textor/textor_pool.h"
#include "editor/textor/textor_position.h"

namespace corvina {

class TParagraph;

// A row keeps its bottom relative to the top of its paragraph, so that moving a paragraph
// up or down touches no row; Bottom and Top answer in text coordinates.
class TRow {
 public:
  CORVINA_POOLED
  explicit TRow(TParagraph *Paragraph) : m_paragraph(Paragraph) {}
  TRow(const TRow &) = delete;
  TRow &operator=(const TRow &) = delete;
  virtual ~TRow() = default;

  virtual TRow *NextRow() const { return nullptr; }
  virtual TRow *PrevRow() const { return nullptr; }
  TParagraph *Paragraph() const { return m_paragraph; }
  virtual TTextPosition GetStart() const = 0;
  virtual TTextPosition GetEnd() const = 0;

  // The distance from the top of the text to the row's bottom.
  int Bottom() const;
  int Top() const;
  int Height() const { return m_bottom - LocalTop(); }
  int Baseline() const { return Bottom() - Descent; }
  // The row's left edge from the paragraph's indents and alignment, set by layout.
  int Left() const { return m_left; }
  QRect Rect() const { return QRect(m_left, Top(), Width, Height()); }

  int Descent = 0;
  int Width = 0;

  // Layout bookkeeping: the bottom within the paragraph, and the left edge.
  int m_bottom = 0;
  int m_left = 0;

 private:
  int LocalTop() const {
    const TRow *prev = PrevRow();
    return prev ? prev->m_bottom : 0;
  }
  TParagraph *m_paragraph;
};

class TWholeParagraphRow : public TRow {
 public:
  using TRow::TRow;
  TTextPosition GetStart() const override;
  TTextPosition GetEnd() const override;
};

class TWrappedParagraphRow : public TRow {
 public:
  using TRow::TRow;
};

class TWrappedParagraphFirstRow : public TWrappedParagraphRow {
 public:
  using TWrappedParagraphRow::TWrappedParagraphRow;
  TRow *NextRow() const override { return Next; }
  TTextPosition GetStart() const override;
  TTextPosition GetEnd() const override { return End; }

  TRow *Next = nullptr;
  TTextPosition End;
};

class TWrappedParagraphFollowRow : public TWrappedParagraphRow {
 public:
  using TWrappedParagraphRow::TWrappedParagraphRow;
  TRow *PrevRow() const override { return Prev; }
  TTextPosition GetStart() const override { return Start; }

  TRow *Prev = nullptr;
  TTextPosition Start;
};

class TWrappedParagraphInnerRow : public TWrappedParagraphFollowRow {
 public:
  using TWrappedParagraphFollowRow::TWrappedParagraphFollowRow;
  TRow *NextRow() const override { return Next; }
  TTextPosition GetEnd() const override { return End; }

  TRow *Next = nullptr;
  TTextPosition End;
};

class TWrappedParagraphLastRow : public TWrappedParagraphFollowRow {
 public:
  using TWrappedParagraphFollowRow::TWrappedParagraphFollowRow;
  TTextPosition GetEnd() const override;
};

}  // namespace corvina
