// SPDX-License-Identifier: MIT
// The messages sign: its size from the theme, its image by the worst message, its hint.
#include "editor/sheet/messages_sign_element.h"

#include "editor/canvas/sheet_canvas.h"
#include "editor/sheet/sheet.h"
#include "model/element_messages.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TMessagesSignElement, TVisualElement)

TMessagesSignElement::TMessagesSignElement(const TElementInit &Init, TVisualElement *SignedElement)
    : TVisualElement(Init), m_signedElement(SignedElement) {
  // Marked as not stored, so the sign is not saved with the scheme.
  SetInitialKindFlags(KindFlags() | ekNotStored);
  // Mouse clicks pass through the sign to what lies beneath it.
  SetOptions(voMouseTransparent);
}

TMessagesSignElement::~TMessagesSignElement() {
  // Clears the link only if it still points to this sign, so a newer sign that the element holds
  // is kept.
  if (m_signedElement && m_signedElement->m_messagesSign == this)
    m_signedElement->m_messagesSign = nullptr;
}

void TMessagesSignElement::PaintContent(TCustomSheetCanvas &Canvas, int) {
  const TElementMessages *messages = m_signedElement ? m_signedElement->Messages() : nullptr;
  if (!messages) return;
  // Draws the error sign when any message has an invalid-value kind, and the need-value sign
  // otherwise.
  Canvas.DrawThemeImage(messages->HasKinds(kInvalidValueKinds) ? steErrorSign : steNeedValueSign,
                        QPoint(0, 0));
}

void TMessagesSignElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                                    bool WidthChanged) {
  TVisualElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
  // Only on attach or a theme change, because the size depends on the theme; position and descent
  // are kept.
  if ((Attached || ThemeChanged) && Sheet()) {
    const QSize size = Sheet()->Canvas().ThemeImageSize(steErrorSign);
    SetBounds(Left(), Top(), size.width(), size.height(), Descent());
  }
}

void TMessagesSignElement::GetHint(QString &Text) {
  TVisualElement::GetHint(Text);
  // The element's own hint takes priority; the messages are listed only when it gives none.
  if (!Text.isEmpty() || !m_signedElement) return;
  const TElementMessages *messages = m_signedElement->Messages();
  if (!messages) return;
  for (int i = 0; i < messages->Count(); ++i) {
    // Each message becomes a bulleted line, and the lines are joined by CRLF: two messages give "•
    // A\r\n• B".
    if (i > 0) Text += QStringLiteral("\r\n");
    Text += QStringLiteral("\u2022 ") + messages->Items(i)->Text();
  }
}

}  // namespace corvina
