// SPDX-License-Identifier: MIT
// Shared, interned text and paragraph attributes: what the text layout measures and paints with.
#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <typeinfo>

#include "editor/canvas/colors.h"

namespace corvina {

class TCustomSheetCanvas;
class TFontMeasure;
class TRow;

// Attributes are immutable once interned: equal sets are one instance, found in one global
// list, and every holder (a portion, a paragraph, a cache) keeps a counted reference.
// A fresh object (not interned) may be changed inside BeginChange/EndChange and then
// interned; Intern never takes a reference, so the caller AddRefs what it keeps.
class TAttributes {
 public:
  TAttributes() = default;
  TAttributes(const TAttributes &) = delete;
  TAttributes &operator=(const TAttributes &) = delete;
  virtual ~TAttributes();

  virtual void BeginChange() {}
  virtual void EndChange() {}
  virtual void Assign(const TAttributes &Other);
  // Equal only when of the same class with all fields equal.
  virtual bool Equals(const TAttributes &Other) const { return typeid(*this) == typeid(Other); }

  // The shared instance equal to this one; a copy is listed when none is yet.
  TAttributes *Intern() const;
  void AddRef() { ++m_refCount; }
  // Frees the object (and unlists it) when the last reference goes.
  void Release();
  bool IsInterned() const { return m_interned; }
  int RefCount() const { return m_refCount; }

 protected:
  // A fresh object of the same class with the same fields.
  virtual TAttributes *Clone() const = 0;

 private:
  int m_refCount = 0;
  bool m_interned = false;
};

// Intern with the class kept, and a reference taken for the caller.
template <class T>
T *InternRef(const T &Attributes) {
  T *shared = static_cast<T *>(Attributes.Intern());
  shared->AddRef();
  return shared;
}

// The one shared object of class T with default values, for texts that name none; released
// when the application ends.
template <class T>
T *SharedDefault() {
  static T *shared = nullptr;
  if (!shared) {
    shared = InternRef(T());
    if (QCoreApplication::instance())
      qAddPostRoutine([] {
        shared->Release();
        shared = nullptr;
      });
  }
  return shared;
}

// Paint flags of text painting.
constexpr int tpfSelected = 0x01;
constexpr int tpfInactive = 0x02;
constexpr int tpfNonPrinting = 0x04;

// Text attributes. This class draws in the platform's default face at 8 points in the
// window text colour; richer kinds choose their font and colours by overriding Font,
// TextColor and BackColor.
class TTextAttributes : public TAttributes {
 public:
  TTextAttributes() = default;
  ~TTextAttributes() override;

  void BeginChange() override;
  void Assign(const TAttributes &Other) override;
  bool Equals(const TAttributes &Other) const override;

  virtual int Ascent();
  virtual int Descent();
  // Fills Rect with the background colour, when there is one.
  virtual void PaintBackground(TCustomSheetCanvas &Canvas, bool Active, int Flags,
                               const QRect &Rect, const TRow *Row);
  // The selection over Width pixels from X across the row.
  virtual void PaintSelection(TCustomSheetCanvas &Canvas, bool Active, int Flags, int Width, int X,
                              const TRow *Row);
  // Count characters of Text with the left of the first at X on the baseline.
  virtual void DrawText(TCustomSheetCanvas &Canvas, bool Active, int Width, int Flags, int Count,
                        const QChar *Text, int BaselineY, int X, const TRow *Row);
  // 8 × the font's average character width, never 0.
  virtual int TabWidth();
  virtual int MeasureText(const QChar *Text, int Count);

  // The font everything is measured and drawn with.
  virtual QFont Font() const;
  virtual TPlatformColor TextColor() const { return clWindowText; }
  virtual TPlatformColor BackColor() const { return clNone; }

  // The cached measure of Font; dropped by BeginChange.
  TFontMeasure &Measure() {
    if (!m_measure) m_measure = &MakeMeasure();
    return *m_measure;
  }

  // A link or a run's Data belongs to the run that was given it: inserted text does not
  // continue it and a paragraph end does not take it.
  bool IsRunBound() const { return IsLink || !Data.isEmpty(); }

  QString Data;
  uint8_t IsLink = 0;
  QString LinkTarget;

 protected:
  TAttributes *Clone() const override;

 private:
  TFontMeasure &MakeMeasure() const;
  TFontMeasure *m_measure = nullptr;
};

// The attributes inserted text takes from a neighbouring run: none (the paragraph's) when
// that run's are a link or carry Data.
inline TTextAttributes *ContinuedAttributes(TTextAttributes *Attributes) {
  return Attributes && Attributes->IsRunBound() ? nullptr : Attributes;
}

// Paragraph attributes: alignment, indents and the paragraph's background. This class has
// no indents and paints nothing.
class TParagraphAttributes : public TAttributes {
 public:
  void Assign(const TAttributes &Other) override;
  bool Equals(const TAttributes &Other) const override;

  virtual void PaintBackground(TCustomSheetCanvas &Canvas, bool Active, int FirstRowHeight,
                               int RowLeft, TTextAttributes *TextAttributes, const QRect &Rect);
  virtual int FirstLineIndent(TTextAttributes *) { return 0; }
  virtual int LeftIndent(TTextAttributes *) { return 0; }
  virtual int RightIndent(TTextAttributes *) { return 0; }

  // 0 left, 1 right, 2 centre.
  uint8_t Alignment = 0;

 protected:
  TAttributes *Clone() const override;
};

constexpr uint8_t paLeft = 0;
constexpr uint8_t paRight = 1;
constexpr uint8_t paCenter = 2;

}  // namespace corvina
