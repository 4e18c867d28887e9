// SPDX-License-Identifier: MIT
// The attributes text elements use: a chosen font, colours, and paragraphs with indents and
// bullets.
#pragma once

#include <QString>

#include "editor/textor/text_attributes.h"

namespace corvina {

class TPaletteGroup;
class TSchemePaletteItem;
struct TSheetThemeFontData;

// Text attributes with a font of their own. Interned like every attributes object; change
// a fresh object inside BeginChange/EndChange (which drops the cached font measure) and
// intern it. The colour fields keep the names of the stored attributes (BackColor, Color);
// TextColor answers Color, and the background painting uses BackColor.
class TRichTextAttributes : public TTextAttributes {
 public:
  TRichTextAttributes();

  void Assign(const TAttributes &Other) override;
  bool Equals(const TAttributes &Other) const override;
  void PaintBackground(TCustomSheetCanvas &Canvas, bool Active, int Flags, const QRect &Rect,
                       const TRow *Row) override;
  QFont Font() const override;
  TPlatformColor TextColor() const override { return Color; }

  TPlatformColor BackColor = clNone;
  QString FontName = QStringLiteral("Tahoma");
  int Charset = 1;
  TPlatformColor Color = clWindowText;
  // 0 default, 1 variable, 2 fixed.
  int Pitch = 0;
  // Points.
  int Size = 8;
  // fsBold, fsItalic, fsUnderline, fsStrikeOut.
  int Style = 0;

 protected:
  TAttributes *Clone() const override;
};

// Paragraph attributes with a background, indents and a bullet. The indent fields carry a
// Width suffix because the base class names its virtual operations FirstLineIndent,
// LeftIndent and RightIndent; those answer the fields (the left indent grows by one tab
// width of the paragraph's text attributes when the paragraph has a bullet).
class TRichParagraphAttributes : public TParagraphAttributes {
 public:
  void Assign(const TAttributes &Other) override;
  bool Equals(const TAttributes &Other) const override;
  // Fills the paragraph between its left and right indents with BackColor, then draws the
  // bullet half a tab width left of the first row, on the first row's baseline.
  void PaintBackground(TCustomSheetCanvas &Canvas, bool Active, int FirstRowHeight, int RowLeft,
                       TTextAttributes *TextAttributes, const QRect &Rect) override;
  int FirstLineIndent(TTextAttributes *TextAttributes) override;
  int LeftIndent(TTextAttributes *TextAttributes) override;
  int RightIndent(TTextAttributes *TextAttributes) override;

  TPlatformColor BackColor = clNone;
  int FirstLineIndentWidth = 0;
  int LeftIndentWidth = 0;
  bool Bullet = false;
  int RightIndentWidth = 0;
  // Two integers that take part in equality only; kept so that attributes that differ in
  // them stay apart.
  int Extra1 = 0;
  int Extra2 = 0;

 protected:
  TAttributes *Clone() const override;
};

// The shared defaults of text elements that are not attached to a sheet. Held for the life
// of the application object; the caller takes its own reference to keep one.
TRichTextAttributes *SharedDefaultRichTextAttributes();
TRichParagraphAttributes *SharedDefaultRichParagraphAttributes();

// The interned attributes of a theme font (name, size, colour, style), with a reference
// taken for the caller. The sheet settings get their four text attributes from here.
TRichTextAttributes *MakeThemeTextAttributes(const TSheetThemeFontData &Font);
void ReleaseThemeTextAttributes(TRichTextAttributes *Attributes);

// The attributes of a link in a text of Base: blue (0xFF0000 as a platform colour),
// underlined, IsLink set, Target as LinkTarget. Interned, with a reference taken for the
// caller.
TRichTextAttributes *MakeLinkAttributes(const TTextAttributes *Base, const QString &Target);

// The "Format" group with "Bold", "Italic" and "Underline", which text elements offer for a
// selection. Registered in the palette on first use.
struct TRichTextPalette {
  TPaletteGroup *Format = nullptr;
  TSchemePaletteItem *Bold = nullptr;
  TSchemePaletteItem *Italic = nullptr;
  TSchemePaletteItem *Underline = nullptr;
};
const TRichTextPalette &RichTextPalette();

}  // namespace corvina
