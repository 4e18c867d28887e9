// SPDX-License-Identifier: MIT
// The Textor of a text element: widths, attributes and options come from the element.
#pragma once

#include <QMargins>

#include "editor/textor/textor.h"

namespace corvina {

// What a scheme text asks of the element that holds it (the text element implements it).
class TTextorHost {
 public:
  virtual ~TTextorHost() = default;
  // The text changed (after the outermost change bracket).
  virtual void TextorChanged() = 0;
  // Whether the element is attached to a sheet.
  virtual bool TextorAttached() = 0;
  // The element's own text attributes while attached (none: the shared default).
  virtual TTextAttributes *TextorTextAttributes() = 0;
  // The width the element allows its text, before its padding is taken off.
  virtual int TextorTextWidth() = 0;
  virtual QMargins TextorPadding() = 0;
  virtual bool TextorAcceptsLineBreaks() = 0;
  virtual bool TextorAcceptsTabs() = 0;
  virtual bool TextorVariantWordClasses() = 0;
  // Before a paragraph is laid out (link detection and the like).
  virtual void TextorPrepareParagraph(TParagraph *Paragraph) = 0;
  // The update bracket of the element's sheet around a layout.
  virtual void TextorBeginLayout() = 0;
  virtual void TextorEndLayout() = 0;
  // After every layout: the element fits itself to the text.
  virtual void TextorLaidOut() = 0;
};

// A Textor bound to its element. Without a host (detached) it behaves like a plain Textor.
class TSchemeTextor : public TTextor {
 public:
  // With a host the first paragraph is not laid out at once: the host lays its text out when
  // it comes onto a sheet.
  explicit TSchemeTextor(TTextorHost *Host = nullptr) : TTextor(Host == nullptr), m_host(Host) {}

  void Changed() override;
  void Layout() override;
  TParagraphAttributes *DefaultParagraphAttributes() override;
  TTextAttributes *DefaultTextAttributes() override;
  QMargins GetInlineMargins() override;
  int AvailableWidth() override;
  TParagraphAttributes *ParagraphAttributesClass() const override;
  bool AcceptsLineBreaks() override;
  bool AcceptsTabs() override;
  TTextAttributes *TextAttributesClass() const override;
  bool SameWordClass(int Before, int After) override;
  void LayoutParagraph(TParagraph *Paragraph, int Width, const QMargins &Margins,
                       QPoint Origin) override;
  QPoint ContentOrigin() override;

  TTextorHost *Host() const { return m_host; }
  // Binds the text to another host, or detaches it (none) before the element goes.
  void SetHost(TTextorHost *Host) { m_host = Host; }

 private:
  TTextorHost *m_host;
};

}  // namespace corvina
