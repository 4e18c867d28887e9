// SPDX-License-Identifier: MIT
// One-line text elements: number fields and date-time mask elements.
#pragma once

#include <QDateTime>

#include "editor/elements/textor_element.h"

namespace corvina {

// A one-line text for a number (digits and other characters), in a field frame.
class TNumberField : public TTextorElement {
  CORVINA_ELEMENT(TNumberField)
 public:
  explicit TNumberField(const TElementInit &Init);

  // In its owner's knot the value is stored under the part's own key.
  QString ValueKey() const override;
};

// A one-line text holding a date-time format mask, with the nine masks to choose from.
class TCustomDateTimeMaskElement : public TTextorElement {
  CORVINA_ELEMENT(TCustomDateTimeMaskElement)
 public:
  explicit TCustomDateTimeMaskElement(const TElementInit &Init);

  // A mask element the user creates starts with "yyyy.mm.dd hh:nn:ss".
  void InitNew() override;
  void FillDropDown(TDropDownList &List) override;
  QString ValueKey() const override;
};

// The mask element of a date-time field definition, in a field frame.
class TDateTimeMaskField : public TCustomDateTimeMaskElement {
  CORVINA_ELEMENT(TDateTimeMaskField)
 public:
  explicit TDateTimeMaskField(const TElementInit &Init);
};

// Value formatted with the mask the element holds.
QString FormatWithMask(TCustomDateTimeMaskElement &Mask, const QDateTime &Value);

}  // namespace corvina
