// SPDX-License-Identifier: MIT
// Number fields and date-time mask elements: their text options, masks and stored key.
#include "editor/elements/simple_text_elements.h"

#include "editor/elements/date_time_mask.h"
#include "editor/sheet/drop_down_list.h"

namespace corvina {

// Registers the number field and the date-time mask elements and sets their text, input and kind
// flags. When either kind is a part stored in its owner's knot, OwnerKnotValueKey makes it keep
// its text under the part's own knot name instead of the base ValueKey. Mask elements also start
// new with a default mask and list the masks in their drop-down.
CORVINA_DEFINE_ELEMENT(TNumberField, TTextorElement)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomDateTimeMaskElement, TTextorElement)
CORVINA_DEFINE_ELEMENT(TDateTimeMaskField, TCustomDateTimeMaskElement)

namespace {

// A part stored in its owner's knot keeps its value under its own key there.
QString OwnerKnotValueKey(const TTextorElement &Element, const QString &Default) {
  // The base key is kept for an element that is not a part, a part not stored in its owner's knot,
  // or a part whose knot name comes back empty.
  if (!Element.IsPart() || !(Element.KindFlags() & ekInOwnerKnot)) return Default;
  QString name;
  // No loader or saver is passed; the const_cast is needed because GetKnotName is not const.
  const_cast<TTextorElement &>(Element).GetKnotName(nullptr, name);
  return name.isEmpty() ? Default : name;
}

}  // namespace

TNumberField::TNumberField(const TElementInit &Init) : TTextorElement(Init) {
  SetTextFlags(0x20820);
  SetInputFlags(0x42);
  SetInitialKindFlags(KindFlags() | ekInOwnerKnot);
}

QString TNumberField::ValueKey() const {
  return OwnerKnotValueKey(*this, TTextorElement::ValueKey());
}

TCustomDateTimeMaskElement::TCustomDateTimeMaskElement(const TElementInit &Init)
    : TTextorElement(Init) {
  SetOptions(Options() | voDropDown | voExactListMatch);
  SetTextFlags(0x20020);
  SetInputFlags(0x4F);
}

void TCustomDateTimeMaskElement::InitNew() {
  TTextorElement::InitNew();
  SetText(QString(kNewDateTimeMask));
}

void TCustomDateTimeMaskElement::FillDropDown(TDropDownList &List) {
  // The mask entries go in before the base class adds its own.
  FillDateTimeMaskList(List, QString());
  TTextorElement::FillDropDown(List);
}

QString TCustomDateTimeMaskElement::ValueKey() const {
  return OwnerKnotValueKey(*this, TTextorElement::ValueKey());
}

TDateTimeMaskField::TDateTimeMaskField(const TElementInit &Init)
    : TCustomDateTimeMaskElement(Init) {
  SetInitialKindFlags(KindFlags() | ekInOwnerKnot);
  SetTextFlags(TextFlags() | ttfFieldFrame);
}

QString FormatWithMask(TCustomDateTimeMaskElement &Mask, const QDateTime &Value) {
  return FormatWithMask(Mask.Text(), Value);
}

}  // namespace corvina
