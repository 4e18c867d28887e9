// SPDX-License-Identifier: MIT
// Rich text and paragraph attributes: fonts, colours, indents, bullets and the shared defaults.
#include "editor/textor/rich_attributes.h"

#include <QCoreApplication>

#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_theme.h"
#include "model/palette.h"
#include "model/scheme_images.h"

namespace corvina {

namespace {

// The bullet is kept as a one-character object so its address and a count of 1 can be passed to
// the text measuring and drawing calls.
const QChar kBullet(0x2022);

}  // namespace

// --- Text ---

TRichTextAttributes::TRichTextAttributes() = default;

// The base fields are copied first; the font and colour fields are copied only when Other is rich
// too, so a plain source leaves them as they were.
void TRichTextAttributes::Assign(const TAttributes &Other) {
  TTextAttributes::Assign(Other);
  if (const auto *rich = dynamic_cast<const TRichTextAttributes *>(&Other)) {
    BackColor = rich->BackColor;
    FontName = rich->FontName;
    Charset = rich->Charset;
    Color = rich->Color;
    Pitch = rich->Pitch;
    Size = rich->Size;
    Style = rich->Style;
  }
}

// The base comparison already requires both objects to be of one class (by typeid), so the cast
// only runs on a rich object.
bool TRichTextAttributes::Equals(const TAttributes &Other) const {
  if (!TTextAttributes::Equals(Other)) return false;
  const auto &rich = static_cast<const TRichTextAttributes &>(Other);
  return BackColor == rich.BackColor && FontName == rich.FontName && Charset == rich.Charset &&
         Color == rich.Color && Pitch == rich.Pitch && Size == rich.Size && Style == rich.Style;
}

// Intern calls this to list a new shared instance, so every field must reach the copy through
// Assign.
TAttributes *TRichTextAttributes::Clone() const {
  auto *copy = new TRichTextAttributes;
  copy->Assign(*this);
  return copy;
}

// Measure caches a measure of this font, so changes to these fields belong inside BeginChange,
// which drops that cache.
QFont TRichTextAttributes::Font() const {
  return TDeviceContextManager::Instance().CreateFont(FontName, Size, 0, 0, Pitch, Charset, Style);
}

// The BackColor field hides the base BackColor() function, which still answers clNone for this
// class, so the fill reads the field here; clNone means no fill.
void TRichTextAttributes::PaintBackground(TCustomSheetCanvas &Canvas, bool, int, const QRect &Rect,
                                          const TRow *) {
  if (BackColor != clNone) Canvas.FillRect(Rect, clNone, BackColor);
}

// --- Paragraph ---

void TRichParagraphAttributes::Assign(const TAttributes &Other) {
  // As with text attributes, the rich fields are copied only from another rich object.
  TParagraphAttributes::Assign(Other);
  if (const auto *rich = dynamic_cast<const TRichParagraphAttributes *>(&Other)) {
    BackColor = rich->BackColor;
    FirstLineIndentWidth = rich->FirstLineIndentWidth;
    LeftIndentWidth = rich->LeftIndentWidth;
    Bullet = rich->Bullet;
    RightIndentWidth = rich->RightIndentWidth;
    Extra1 = rich->Extra1;
    Extra2 = rich->Extra2;
  }
}

// Extra1 and Extra2 count as well, so two paragraphs that differ only there still intern apart.
bool TRichParagraphAttributes::Equals(const TAttributes &Other) const {
  if (!TParagraphAttributes::Equals(Other)) return false;
  const auto &rich = static_cast<const TRichParagraphAttributes &>(Other);
  return BackColor == rich.BackColor && FirstLineIndentWidth == rich.FirstLineIndentWidth &&
         LeftIndentWidth == rich.LeftIndentWidth && Bullet == rich.Bullet &&
         RightIndentWidth == rich.RightIndentWidth && Extra1 == rich.Extra1 &&
         Extra2 == rich.Extra2;
}

TAttributes *TRichParagraphAttributes::Clone() const {
  auto *copy = new TRichParagraphAttributes;
  copy->Assign(*this);
  return copy;
}

int TRichParagraphAttributes::FirstLineIndent(TTextAttributes *) { return FirstLineIndentWidth; }

// Example: LeftIndentWidth 10 with a tab width of 48 gives 58 for a bulleted paragraph; without
// text attributes the field is answered as it is.
int TRichParagraphAttributes::LeftIndent(TTextAttributes *TextAttributes) {
  if (!Bullet || !TextAttributes) return LeftIndentWidth;
  return LeftIndentWidth + TextAttributes->TabWidth();
}

int TRichParagraphAttributes::RightIndent(TTextAttributes *) { return RightIndentWidth; }

void TRichParagraphAttributes::PaintBackground(TCustomSheetCanvas &Canvas, bool Active,
                                               int FirstRowHeight, int RowLeft,
                                               TTextAttributes *TextAttributes, const QRect &Rect) {
  // Example: Rect from 0 to 199 with indents of 10 and 20 fills from 10 to 179; when the indents
  // overlap in a narrow rect, the rect is invalid and nothing is filled.
  if (BackColor != clNone) {
    QRect fill = Rect;
    fill.setLeft(Rect.left() + LeftIndentWidth);
    fill.setRight(Rect.right() - RightIndentWidth);
    if (fill.isValid()) Canvas.FillRect(fill, clNone, BackColor);
  }
  if (Bullet && TextAttributes) {
    // Example: RowLeft 58 with a tab width of 48 puts the bullet at 34.
    const int x = RowLeft - TextAttributes->TabWidth() / 2;
    // The first row's baseline is its bottom less the descent of the text attributes.
    const int baseline = Rect.top() + FirstRowHeight - TextAttributes->Descent();
    // The width passed is the bullet's own measured width, with no flags and a count of 1.
    TextAttributes->DrawText(Canvas, Active, TextAttributes->MeasureText(&kBullet, 1), 0, 1,
                             &kBullet, baseline, x, nullptr);
  }
}

// --- Shared instances ---

TRichTextAttributes *SharedDefaultRichTextAttributes() {
  return SharedDefault<TRichTextAttributes>();
}

TRichParagraphAttributes *SharedDefaultRichParagraphAttributes() {
  return SharedDefault<TRichParagraphAttributes>();
}

// A stack object serves as the template: Intern lists a clone of it, and InternRef adds the
// caller's reference.
TRichTextAttributes *MakeThemeTextAttributes(const TSheetThemeFontData &Font) {
  TRichTextAttributes attributes;
  attributes.BeginChange();
  attributes.FontName = Font.Name;
  attributes.Size = Font.Size;
  attributes.Color = Font.Color;
  attributes.Style = Font.Style;
  attributes.EndChange();
  return InternRef(attributes);
}

void ReleaseThemeTextAttributes(TRichTextAttributes *Attributes) {
  // A null pointer is ignored, so a caller that never made the attributes can still release them.
  if (Attributes) Attributes->Release();
}

TRichTextAttributes *MakeLinkAttributes(const TTextAttributes *Base, const QString &Target) {
  TRichTextAttributes link;
  link.BeginChange();
  // A plain Base copies only Data, IsLink and LinkTarget, so the font stays at the rich defaults.
  if (Base) link.Assign(*Base);
  link.Color = clBlue;
  // The underline bit is added to Base's style, so bold or italic carry over.
  link.Style |= fsUnderline;
  link.IsLink = 1;
  link.LinkTarget = Target;
  link.EndChange();
  return InternRef(link);
}

// --- The format commands ---

const TRichTextPalette &RichTextPalette() {
  // Initialised once on the first call, so the group and items are created a single time.
  static const TRichTextPalette palette = [] {
    TRichTextPalette p;
    p.Format = new TPaletteGroup(&Palette(), 2000, 2404);
    // All three items are given this same image index.
    const int image = StripImage(SmallImages(), QStringLiteral("diClassesSmallImages"), 0);
    p.Bold = new TSchemePaletteItem(p.Format, 40, 2405, 2406, image, pfToggle | pfChangesDocument);
    p.Italic =
        new TSchemePaletteItem(p.Format, 30, 2407, 2408, image, pfToggle | pfChangesDocument);
    p.Underline =
        new TSchemePaletteItem(p.Format, 20, 2409, 2410, image, pfToggle | pfChangesDocument);
    return p;
  }();
  return palette;
}

}  // namespace corvina
