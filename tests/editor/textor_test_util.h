// SPDX-License-Identifier: MIT
// Helpers of the Textor tests: attributes in a chosen font, a Textor with settable options,
// and a picture of its rows as text.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "editor/canvas/device_context_manager.h"
#include "editor/textor/text_attributes.h"
#include "editor/textor/textor.h"

namespace corvina::testing {

// Text attributes with a font of their own, an optional tab width and background.
class TFontAttributes : public TTextAttributes {
 public:
  TFontAttributes() = default;
  TFontAttributes(const QString &Face, int Size, int Style = 0) {
    m_font = TDeviceContextManager::Instance().CreateFont(Face, Size, 0, 0, fpDefault, 1, Style);
  }
  QFont Font() const override { return m_font; }
  int TabWidth() override { return Tab ? Tab : TTextAttributes::TabWidth(); }
  TPlatformColor BackColor() const override { return Back; }
  void Assign(const TAttributes &Other) override {
    TTextAttributes::Assign(Other);
    if (const auto *font = dynamic_cast<const TFontAttributes *>(&Other)) {
      m_font = font->m_font;
      Tab = font->Tab;
      Back = font->Back;
    }
  }
  bool Equals(const TAttributes &Other) const override {
    if (!TTextAttributes::Equals(Other)) return false;
    const auto &font = static_cast<const TFontAttributes &>(Other);
    return m_font == font.m_font && Tab == font.Tab && Back == font.Back;
  }

  int Tab = 0;
  TPlatformColor Back = clNone;

 protected:
  TAttributes *Clone() const override {
    auto *copy = new TFontAttributes;
    copy->Assign(*this);
    return copy;
  }

 private:
  QFont m_font;
};

// An interned reference that is released with the holder.
template <class T>
class TRef {
 public:
  explicit TRef(const T &Attributes) : m_shared(InternRef(Attributes)) {}
  ~TRef() { m_shared->Release(); }
  TRef(const TRef &) = delete;
  TRef &operator=(const TRef &) = delete;
  T *get() const { return m_shared; }
  operator T *() const { return m_shared; }
  T *operator->() const { return m_shared; }

 private:
  T *m_shared;
};

inline TFontAttributes MonoAttributes(int Style = 0) {
  return TFontAttributes(QStringLiteral("Liberation Mono"), 10, Style);
}

class TTestTextor : public TTextor {
 public:
  explicit TTestTextor(TTextAttributes *Default = nullptr) : m_default(Default) {
    if (m_default) m_default->AddRef();
    Invalidate();
  }
  ~TTestTextor() override {
    if (m_default) m_default->Release();
  }
  TTextAttributes *DefaultTextAttributes() override {
    return m_default ? m_default : TTextor::DefaultTextAttributes();
  }
  int AvailableWidth() override { return Width; }
  bool AcceptsLineBreaks() override { return LineBreaks; }
  bool AcceptsTabs() override { return Tabs; }
  QMargins GetInlineMargins() override { return Margins; }
  void Changed() override { ++ChangedCount; }

  void SetWidth(int NewWidth) {
    Width = NewWidth;
    Invalidate();
  }

  int Width = 0;
  bool LineBreaks = true;
  bool Tabs = true;
  QMargins Margins;
  int ChangedCount = 0;

 private:
  TTextAttributes *m_default;
};

// The paragraphs of the text as their plain texts.
inline QStringList ParagraphTexts(TTextor &Textor) {
  QStringList list;
  for (TParagraph *p = Textor.FirstParagraph; p; p = p->Next)
    list << Textor.GetRangeText({p->Start(), p->End()});
  return list;
}

// The rows of the text as their plain texts, "|" between paragraphs.
inline QStringList RowTexts(TTextor &Textor) {
  QStringList rows;
  for (TParagraph *p = Textor.FirstParagraph; p; p = p->Next) {
    if (p != Textor.FirstParagraph) rows << QStringLiteral("|");
    for (TRow *row = p->FirstRow; row; row = row->NextRow())
      rows << Textor.GetRangeText({row->GetStart(), row->GetEnd()});
  }
  return rows;
}

}  // namespace corvina::testing
