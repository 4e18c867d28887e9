// SPDX-License-Identifier: MIT
// The reference sign: its size and image from the theme, its hint with the reference count.
#include "editor/elements/reference_sign.h"

#include "editor/canvas/sheet_canvas.h"
#include "editor/elements/name_field.h"
#include "editor/sheet/sheet.h"
#include "foundation/localization.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TReferenceSignElement, TVisualElement)

namespace {

// Localized format that takes the reference count as its argument; when it yields an empty text,
// the English line below is used instead.
constexpr int kStrReferenceCount = 2723;

}  // namespace

TReferenceSignElement::TReferenceSignElement(const TElementInit &Init, TNameField *Field)
    : TVisualElement(Init), m_field(Field) {
  SetInitialKindFlags(KindFlags() | ekNotStored);
  SetOptions(voMouseTransparent);
}

void TReferenceSignElement::PaintContent(TCustomSheetCanvas &Canvas, int) {
  Canvas.DrawThemeImage(steReferenceSign, QPoint(0, 0));
}

void TReferenceSignElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                                     bool WidthChanged) {
  TVisualElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
  // The size comes from the sheet's canvas, so it is only taken once the sign is attached to a
  // sheet or the theme changes; position and descent are kept.
  if ((Attached || ThemeChanged) && Sheet()) {
    const QSize size = Sheet()->Canvas().ThemeImageSize(steReferenceSign);
    SetBounds(Left(), Top(), size.width(), size.height(), Descent());
    // The field places the sign again, since placement depends on the sign's new size.
    if (m_field) m_field->PlaceReferenceSign();
  }
}

void TReferenceSignElement::GetHint(QString &Text) {
  Text.clear();
  if (!m_field) return;
  // Only a visual element contributes its hint; with no item or element, the hint is just the
  // count line.
  auto *named =
      dynamic_cast<TVisualElement *>(m_field->Item() ? m_field->Item()->Element() : nullptr);
  if (named) named->GetHint(Text);
  const int count = m_field->Item() ? m_field->Item()->ReferenceCount() : 0;
  QString line = Localization().FormatString(kStrReferenceCount, QString::number(count));
  if (line.isEmpty()) line = QStringLiteral("Reference count: %1").arg(count);
  // The line break is added only after a non-empty element hint, so a bare count has no leading
  // break.
  if (!Text.isEmpty()) Text += QStringLiteral("\r\n");
  Text += line;
}

}  // namespace corvina
