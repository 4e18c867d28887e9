// SPDX-License-Identifier: MIT
// Comments, descriptions and the text containers of titled elements.
#include "editor/elements/titled_text_elements.h"

#include <algorithm>

#include "editor/canvas/sheet_canvas.h"
#include "editor/elements/simple_elements.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/textor_row.h"
#include "model/classes.h"

namespace corvina {

// The three macros register each class under its base: TCustomCommentElement as an abstract class
// under TTextorElement, TDescriptionField under it, and TTitledTextContainer directly under
// TTextorElement.
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomCommentElement, TTextorElement)
CORVINA_DEFINE_ELEMENT(TDescriptionField, TCustomCommentElement)
CORVINA_DEFINE_ELEMENT(TTitledTextContainer, TTextorElement)

// --- TCustomCommentElement ---

TCustomCommentElement::TCustomCommentElement(const TElementInit &Init) : TTextorElement(Init) {
  // These raw masks replace the text and input flags outright instead of adding to them, while the
  // kind flags keep what the base set and only gain ekComment.
  SetTextFlags(0x8005);
  SetInputFlags(0x7F);
  SetInitialKindFlags(KindFlags() | ekComment);
}

void TCustomCommentElement::CollectChildKinds(TElementClassList &List) {
  // Child kinds come only from the comment-content group; the base's kinds are not collected,
  // unlike TLogRoot, which starts from its base's list.
  ClassesGroups().AddGroupTo(List, cgCommentContent);
}

intptr_t TCustomCommentElement::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  // P1 is an out-pointer that receives the class; with a null P1 or no class registered the
  // request falls through to the base, and 1 reports it answered.
  if (Code == rqImageDataClass && P1)
    if (const TElementClass *kind = ImageElementClass()) {
      *reinterpret_cast<const TElementClass **>(P1) = kind;
      return 1;
    }
  return TTextorElement::HandleMessage(Code, P1, P2);
}

const TElementClass *&TCustomCommentElement::ImageElementClass() {
  // One slot shared by every comment element; returning a reference lets the defining unit assign
  // it.
  static const TElementClass *kind = nullptr;
  return kind;
}

// --- TDescriptionField ---

TDescriptionField::TDescriptionField(const TElementInit &Init) : TCustomCommentElement(Init) {
  // Both flags are added on top of what the comment constructor set, so its text and input masks
  // stay in force.
  SetOptions(Options() | voHideWhenEmpty);
  SetTextFlags(TextFlags() | ttfTextWidth480);
}

bool TDescriptionField::ComputeDisabled() {
  // An owner that is not a visual element never disables the field; only its own state then
  // counts.
  if (TCustomCommentElement::ComputeDisabled()) return true;
  auto *owner = dynamic_cast<TVisualElement *>(Owner());
  return owner && owner->IsDisabledEffective();
}

bool TDescriptionField::ComputeVisible() {
  auto *owner = dynamic_cast<TVisualElement *>(Owner());
  // Unlike ComputeDisabled, a missing or non-visual owner hides the field.
  return TCustomCommentElement::ComputeVisible() && owner && owner->IsVisible();
}

int TDescriptionField::ThemeElement() { return steDescription; }

// --- TTitledTextContainer ---

TTitledTextContainer::TTitledTextContainer(const TElementInit &Init) : TTextorElement(Init) {}

QSize TTitledTextContainer::NaturalSize() {
  int minWidth = 0, textWidth = 0, minHeight = 0;
  // The base's limits are read directly, not through this class's GetSizeLimits, so the placed
  // size never feeds back into the natural size and the title can shrink the container again.
  TTextorElement::GetSizeLimits(minWidth, textWidth, minHeight);
  QMargins padding;
  GetPadding(padding);
  TSchemeTextor &textor = Textor();
  // Content plus padding, at least the base minimum: content 200x40 with 4 of padding on each side
  // gives 208x48 unless the base minimum is larger.
  return QSize(std::max(minWidth, textor.ContentWidth() + padding.left() + padding.right()),
               std::max(minHeight, textor.ContentHeight() + padding.top() + padding.bottom()));
}

int TTitledTextContainer::NaturalBaseline() {
  QMargins padding;
  GetPadding(padding);
  TRow *first = Textor().FirstRow();
  // The first row's ascent (height minus descent) below the top padding; a text without rows gives
  // only the top padding.
  return padding.top() + (first ? first->Height() - first->Descent : 0);
}

// Stored only; GetSizeLimits reads it so layout keeps the row the title gave.
void TTitledTextContainer::SetPlacedSize(QSize Size) { m_placed = Size; }

void TTitledTextContainer::GetMargins(QMargins &Rect) {
  // Without a sheet there is no theme to ask, so the margins are zero.
  Rect = Sheet() ? Sheet()->Canvas().ThemeMargins(steContainer) : QMargins();
}

void TTitledTextContainer::GetSizeLimits(int &MinWidth, int &TextWidth, int &MinHeight) {
  TTextorElement::GetSizeLimits(MinWidth, TextWidth, MinHeight);
  // The placed size only raises the limits, so the container fills its row but never drops below
  // what its text needs.
  MinWidth = std::max(MinWidth, m_placed.width());
  MinHeight = std::max(MinHeight, m_placed.height());
}

void TTitledTextContainer::FitToText() {
  TTextorElement::FitToText();
  // The title places the container by its natural size: when that changes, the owner lays
  // out again (it ignores this while it is the one moving the container).
  const QSize natural = NaturalSize();
  // m_reported starts at -1 by -1, so the first fit always reports once; equal sizes later report
  // nothing.
  if (natural == m_reported) return;
  m_reported = natural;
  // The layout request goes out only while the container sits on a sheet under a visual parent.
  if (Sheet() && VisualParent()) HandleMessage(rqLayoutChanged, 0, 0);
}

}  // namespace corvina
