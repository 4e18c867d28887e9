// SPDX-License-Identifier: MIT
// The Textor of a text element: the element's answers in place of the plain defaults.
#include "editor/textor/textor_scheme.h"

#include <QScopeGuard>

#include "editor/textor/rich_attributes.h"

namespace corvina {

void TSchemeTextor::Changed() {
  if (m_host) m_host->TextorChanged();
}

void TSchemeTextor::Layout() {
  if (!m_host) {
    TTextor::Layout();
    return;
  }
  if (LayingOut) return;
  // Off any sheet there are no fonts to measure with: the text is laid out when its element
  // comes onto a sheet, which lays out every text it brings.
  if (!m_host->TextorAttached()) return;
  TTextorHost *host = m_host;
  host->TextorBeginLayout();
  const auto end = qScopeGuard([host] { host->TextorEndLayout(); });
  TTextor::Layout();
  if (m_host) m_host->TextorLaidOut();
}

TTextAttributes *TSchemeTextor::DefaultTextAttributes() {
  if (m_host && m_host->TextorAttached())
    if (TTextAttributes *attributes = m_host->TextorTextAttributes()) return attributes;
  return SharedDefaultRichTextAttributes();
}

TParagraphAttributes *TSchemeTextor::DefaultParagraphAttributes() {
  return SharedDefaultRichParagraphAttributes();
}

TParagraphAttributes *TSchemeTextor::ParagraphAttributesClass() const {
  return new TRichParagraphAttributes;
}

TTextAttributes *TSchemeTextor::TextAttributesClass() const { return new TRichTextAttributes; }

QMargins TSchemeTextor::GetInlineMargins() {
  const int vertical = AcceptsLineBreaks() ? 1 : 0;
  return QMargins(1, vertical, 1, vertical);
}

int TSchemeTextor::AvailableWidth() {
  if (!m_host) return 0;
  const QMargins padding = m_host->TextorPadding();
  return m_host->TextorTextWidth() - padding.left() - padding.right();
}

bool TSchemeTextor::AcceptsLineBreaks() { return m_host && m_host->TextorAcceptsLineBreaks(); }

bool TSchemeTextor::AcceptsTabs() { return m_host && m_host->TextorAcceptsTabs(); }

bool TSchemeTextor::SameWordClass(int Before, int After) {
  if (m_host && m_host->TextorVariantWordClasses()) return SameWordClassVariant(Before, After);
  return TTextor::SameWordClass(Before, After);
}

void TSchemeTextor::LayoutParagraph(TParagraph *Paragraph, int Width, const QMargins &Margins,
                                    QPoint Origin) {
  if (m_host && !Paragraph->LaidOut) m_host->TextorPrepareParagraph(Paragraph);
  TTextor::LayoutParagraph(Paragraph, Width, Margins, Origin);
}

QPoint TSchemeTextor::ContentOrigin() {
  if (!m_host || !m_host->TextorAttached()) return {};
  const QMargins padding = m_host->TextorPadding();
  return {padding.left(), padding.top()};
}

}  // namespace corvina
