// SPDX-License-Identifier: MIT
// Interning of attributes; measuring, drawing and backgrounds of the base text attributes.
#include "editor/textor/text_attributes.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <unordered_map>

#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/text_measure.h"
#include "editor/textor/textor_row.h"

namespace corvina {

namespace {

// The interned instances by a hash that equal attributes share: the class and, for text
// attributes, their data and link. Most texts use a handful of looks, but every link run of
// a log has a target of its own, so a log of thousands of links holds thousands of them.
// Destruction cannot recompute the hash (the derived fields are gone by then), so each
// instance's hash is kept beside it.
struct TInternIndex {
  // Several instances can share one hash, so a bucket may hold more than one, and Equals decides
  // between them.
  std::unordered_multimap<size_t, TAttributes *> ByHash;
  std::unordered_map<const TAttributes *, size_t> HashOf;
};

// A function-local static, so the index exists before the first Intern call.
TInternIndex &InternIndex() {
  static TInternIndex index;
  return index;
}

// Only the class, Data, IsLink and LinkTarget enter the hash; rich attributes that differ only in
// font share a bucket and are told apart by Equals.
size_t InternHash(const TAttributes &Attributes) {
  size_t hash = typeid(Attributes).hash_code();
  if (const auto *text = dynamic_cast<const TTextAttributes *>(&Attributes))
    hash ^= qHash(text->LinkTarget, qHash(text->Data, text->IsLink)) + 0x9E3779B9u + (hash << 6) +
            (hash >> 2);
  return hash;
}

}  // namespace

// Only this exact pointer is removed from its bucket; other instances with the same hash stay
// listed.
TAttributes::~TAttributes() {
  if (!m_interned) return;
  TInternIndex &index = InternIndex();
  const auto found = index.HashOf.find(this);
  if (found == index.HashOf.end()) return;
  auto [first, last] = index.ByHash.equal_range(found->second);
  for (auto it = first; it != last; ++it)
    if (it->second == this) {
      index.ByHash.erase(it);
      break;
    }
  index.HashOf.erase(found);
}

void TAttributes::Assign(const TAttributes &) {}

// An equal listed instance is returned as it is, with no reference added.
TAttributes *TAttributes::Intern() const {
  if (m_interned) return const_cast<TAttributes *>(this);
  TInternIndex &index = InternIndex();
  const size_t hash = InternHash(*this);
  auto [first, last] = index.ByHash.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (it->second->Equals(*this)) return it->second;
  // The clone, not this object, is listed, so a stack temporary can be interned; the clone starts
  // with no references.
  TAttributes *copy = Clone();
  copy->m_interned = true;
  index.ByHash.emplace(hash, copy);
  index.HashOf.emplace(copy, hash);
  return copy;
}

// The count can reach zero without ever being raised, for example when a fresh Intern result is
// released once; the destructor then unlists it.
void TAttributes::Release() {
  if (--m_refCount <= 0) delete this;
}

// --- Text attributes ---

TTextAttributes::~TTextAttributes() = default;

// Only the cached measure is dropped; the next Measure call builds a new one from Font.
void TTextAttributes::BeginChange() { m_measure = nullptr; }

void TTextAttributes::Assign(const TAttributes &Other) {
  if (const auto *text = dynamic_cast<const TTextAttributes *>(&Other)) {
    Data = text->Data;
    IsLink = text->IsLink;
    LinkTarget = text->LinkTarget;
  }
}

bool TTextAttributes::Equals(const TAttributes &Other) const {
  if (!TAttributes::Equals(Other)) return false;
  const auto &text = static_cast<const TTextAttributes &>(Other);
  return Data == text.Data && IsLink == text.IsLink && LinkTarget == text.LinkTarget;
}

TAttributes *TTextAttributes::Clone() const {
  auto *copy = new TTextAttributes;
  copy->Assign(*this);
  return copy;
}

QFont TTextAttributes::Font() const {
  return TDeviceContextManager::Instance().CreateFont(QString(), 8);
}

TFontMeasure &TTextAttributes::MakeMeasure() const { return TFontMeasure::For(Font()); }

int TTextAttributes::Ascent() { return Measure().Ascent(); }

int TTextAttributes::Descent() { return Measure().Descent(); }

// Example: an average width of 6 gives 48; the floor of 1 keeps a zero-width font from giving a
// zero tab.
int TTextAttributes::TabWidth() { return std::max(1, 8 * Measure().AverageCharWidth()); }

int TTextAttributes::MeasureText(const QChar *Text, int Count) {
  return Measure().Width(Text, Count);
}

void TTextAttributes::PaintBackground(TCustomSheetCanvas &Canvas, bool, int, const QRect &Rect,
                                      const TRow *) {
  // Through the virtual function, which answers clNone here, so plain text attributes fill
  // nothing.
  const TPlatformColor back = BackColor();
  if (back != clNone) Canvas.FillRect(Rect, clNone, back);
}

void TTextAttributes::PaintSelection(TCustomSheetCanvas &Canvas, bool Active, int, int Width, int X,
                                     const TRow *Row) {
  // The selection always spans the full row height, whatever the font.
  Canvas.FillSelection(QRect(X, Row->Top(), Width, Row->Height()), Active);
}

void TTextAttributes::DrawText(TCustomSheetCanvas &Canvas, bool, int, int, int Count,
                               const QChar *Text, int BaselineY, int X, const TRow *) {
  QPainter *painter = Canvas.Handle();
  // Without a painter, or with nothing to draw, nothing is drawn.
  if (!painter || Count <= 0) return;
  // The colour comes from the virtual TextColor, so rich attributes draw in their Color field.
  Measure().Draw(*painter, X, BaselineY, Text, Count, PlatformToQColor(TextColor()));
}

// --- Paragraph attributes ---

void TParagraphAttributes::Assign(const TAttributes &Other) {
  if (const auto *paragraph = dynamic_cast<const TParagraphAttributes *>(&Other))
    Alignment = paragraph->Alignment;
}

// The class check runs first, so the cast only meets paragraph attributes.
bool TParagraphAttributes::Equals(const TAttributes &Other) const {
  return TAttributes::Equals(Other) &&
         Alignment == static_cast<const TParagraphAttributes &>(Other).Alignment;
}

TAttributes *TParagraphAttributes::Clone() const {
  auto *copy = new TParagraphAttributes;
  copy->Assign(*this);
  return copy;
}

void TParagraphAttributes::PaintBackground(TCustomSheetCanvas &, bool, int, int, TTextAttributes *,
                                           const QRect &) {}

}  // namespace corvina
