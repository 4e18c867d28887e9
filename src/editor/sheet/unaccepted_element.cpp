// SPDX-License-Identifier: MIT
// The unaccepted element: kept text written back unchanged, shown in the fixed font.
#include "editor/sheet/unaccepted_element.h"

#include <QFontMetrics>
#include <algorithm>

#include "editor/canvas/device_context_manager.h"
#include "editor/sheet/sheet.h"
#include "editor/canvas/sheet_canvas.h"
#include "foundation/localization.h"
#include "model/element_messages.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

namespace {

constexpr int kStrUnsupportedElement = 2333;
// Upper bound on the characters shown per stored line: DisplayForm cuts longer lines to this
// length, so very long lines do not widen the element without limit.
constexpr int kMaxShownLength = 100;

// Builds the theme's fixed font on the shared device context and measures its descent. UpdateSize
// hands this descent to SetBounds together with the box.
int FixedFontDescent(const TSheetTheme &Theme) {
  const TDeviceContextManager &dcm = TDeviceContextManager::Instance();
  const TSheetThemeFontData &data = Theme.Fonts(stfFixed);
  return QFontMetrics(dcm.CreateFont(data.Name, data.Size, 0, 0, fpDefault, 1, data.Style),
                      &dcm.Context())
      .descent();
}

}  // namespace

CORVINA_DEFINE_ELEMENT(TUnacceptedElement, TVisualElement)

TUnacceptedElement::TUnacceptedElement(const TElementInit &Init) : TVisualElement(Init) {
  // ekChecked matters beyond this class: TVisualElement::EffectiveDisabledChanged calls Check only
  // for kinds that carry this flag.
  SetInitialKindFlags(KindFlags() | ekUnaccepted | ekChecked);
}

// Tabs are expanded before the length test, so they count toward the limit. Example: 95 characters
// with one tab become 102, are cut to 100, and characters 97 to 99 turn into "...". A
// 100-character line stays unchanged.
QString TUnacceptedElement::DisplayForm(const QString &Line) {
  QString shown = Line;
  shown.replace(QLatin1Char('\t'), QString(8, QLatin1Char(' ')));
  if (shown.size() > kMaxShownLength) {
    shown.truncate(kMaxShownLength);
    shown.replace(kMaxShownLength - 3, 3, QStringLiteral("..."));
  }
  return shown;
}

// Every check adds exactly one value-invalid message naming the kept knot, linked to this
// element's ID. The literal is used only when localization has no string for the id.
void TUnacceptedElement::CheckValue() {
  const QString text = Localization().LoadStringOr(
      kStrUnsupportedElement, QStringLiteral("[Unsupported] element \"%1\" in\u00A0this editor"));
  EnsureMessages().AddLinked(
      mkValueInvalid, TLocalization::Substitute(text, {PrepareForMessage(m_kept.Name())}), ID());
}

// Always true, so a voHideWhenEmpty option never hides this element for lack of a value.
bool TUnacceptedElement::HasValue() { return true; }

// The base loads first, then the kept text takes the knot. UpdateSize comes last because it
// measures the lines that were just taken.
void TUnacceptedElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TVisualElement::Load(Loader, Knot);
  m_kept.Take(Loader, Knot, ClassType().KindName());
  UpdateState();
  UpdateSize();
}

void TUnacceptedElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TVisualElement::Save(Saver, Knot);
  m_kept.Write(Saver, Knot);
}

// UpdateSize returns early while hidden, so the size is computed again here once the element
// becomes visible.
void TUnacceptedElement::VisibilityChanged() {
  TVisualElement::VisibilityChanged();
  UpdateSize();
}

// The lines never change after loading. Only attaching or a theme change alters the font metrics
// the size depends on.
void TUnacceptedElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                                  bool WidthChanged) {
  TVisualElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
  if (Attached || ThemeChanged) UpdateSize();
}

void TUnacceptedElement::UpdateSize() {
  // Measuring needs a sheet's canvas and a shown element. A destroying element no longer lays
  // itself out.
  if (!Sheet() || !IsVisible() || IsDestroying()) return;
  TSheetCanvas &canvas = Sheet()->Canvas();
  const int lineHeight = canvas.FixedHeight();
  const QStringList &lines = m_kept.Lines();
  int textWidth = 0;
  int textHeight = lineHeight;
  // With no lines the box is one line high and two thirds of a line wide. Example: a line height
  // of 15 gives 10 by 15.
  if (lines.isEmpty()) {
    textWidth = lineHeight * 2 / 3;
  } else {
    // Trailing empty lines do not count. For ["a", "", ""], last is 0, so the box is one line
    // high. When all lines are empty, last stays 0 and the result is one empty line.
    int last = 0;
    for (int i = int(lines.size()) - 1; i >= 0; --i)
      if (!lines[i].isEmpty()) {
        last = i;
        break;
      }
    textHeight = (last + 1) * lineHeight;
    for (int i = 0; i <= last; ++i)
      textWidth = std::max(textWidth, canvas.FixedTextWidth(DisplayForm(lines[i])));
  }
  // The theme padding for steUnaccepted surrounds the text on every side. PaintContent starts its
  // text at the same padding.
  const QMargins padding = canvas.ThemePadding(steUnaccepted);
  SetBounds(Left(), Top(), textWidth + padding.left() + padding.right(),
            textHeight + padding.top() + padding.bottom(), FixedFontDescent(canvas.Theme()));
}

// Every line is advanced by one line height, trailing empty lines included. Only lines whose row
// meets the canvas' visible area are drawn.
void TUnacceptedElement::PaintContent(TCustomSheetCanvas &Canvas, int) {
  QRect client;
  GetClientRect(client);
  Canvas.DrawThemeElement(steUnaccepted, client);
  const QMargins padding = Canvas.ThemePadding(steUnaccepted);
  const int lineHeight = Canvas.FixedHeight();
  const TPlatformColor color = Canvas.Theme().Fonts(stfFixed).Color;
  int y = padding.top();
  for (const QString &line : m_kept.Lines()) {
    if (Canvas.IsVisible(QRect(0, y, Width(), lineHeight)))
      Canvas.DrawFixedText(padding.left(), y, color, DisplayForm(line));
    y += lineHeight;
  }
}

}  // namespace corvina
