// SPDX-License-Identifier: MIT
// The six signs: small pictures that mark a place in a text.
#pragma once

#include "editor/elements/custom_elements.h"

namespace corvina {

// A small picture of the common elements' strip that stands in a text like a character. A
// sign holds nothing and cannot be disabled.
class TCustomSignElement : public TCustomSmallImageElement {
  CORVINA_ELEMENT(TCustomSignElement)
 public:
  explicit TCustomSignElement(const TElementInit &Init);

  void CollectChildKinds(TElementClassList &List) override;
  int ImageIndex() override;

  // The sign's place in the strip "diCommonElementsSmallImages".
  virtual int StripOffset() const = 0;
};

// Places of the pictures in "diCommonElementsSmallImages", in the strip's own order.
enum : int {
  ciComment = 0,
  ciLogicFrame = 1,
  ciStar = 2,
  ciInformation = 3,
  ciQuestion = 4,
  ciImportant = 5,
  ciReady = 6,
  ciStop = 7,
};

class TElement_Information : public TCustomSignElement {
  CORVINA_ELEMENT(TElement_Information)
 public:
  using TCustomSignElement::TCustomSignElement;
  int StripOffset() const override { return ciInformation; }
};

class TElement_Question : public TCustomSignElement {
  CORVINA_ELEMENT(TElement_Question)
 public:
  using TCustomSignElement::TCustomSignElement;
  int StripOffset() const override { return ciQuestion; }
};

class TElement_Star : public TCustomSignElement {
  CORVINA_ELEMENT(TElement_Star)
 public:
  using TCustomSignElement::TCustomSignElement;
  int StripOffset() const override { return ciStar; }
};

class TElement_Important : public TCustomSignElement {
  CORVINA_ELEMENT(TElement_Important)
 public:
  using TCustomSignElement::TCustomSignElement;
  int StripOffset() const override { return ciImportant; }
};

class TElement_Stop : public TCustomSignElement {
  CORVINA_ELEMENT(TElement_Stop)
 public:
  using TCustomSignElement::TCustomSignElement;
  int StripOffset() const override { return ciStop; }
};

class TElement_Ready : public TCustomSignElement {
  CORVINA_ELEMENT(TElement_Ready)
 public:
  using TCustomSignElement::TCustomSignElement;
  int StripOffset() const override { return ciReady; }
};

// The small image index of a picture of the common elements' strip (loaded on first use).
int CommonElementsImage(int Offset);

}  // namespace corvina
