// SPDX-License-Identifier: MIT
// Text elements of titled and described elements: comments, descriptions, text containers.
#pragma once

#include "editor/elements/textor_element.h"
#include "editor/elements/title_writer.h"

namespace corvina {

// A comment-like text: rich content, links, the comment font; it holds the elements of the
// comment-content class group, and image data put into it becomes an image element.
class TCustomCommentElement : public TTextorElement {
  CORVINA_ELEMENT(TCustomCommentElement)
 public:
  explicit TCustomCommentElement(const TElementInit &Init);

  void CollectChildKinds(TElementClassList &List) override;
  // Answers rqImageDataClass with ImageElementClass when there is one.
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;

  // The kind that holds image data in comments: set at start-up by the unit that defines
  // the image element; none until then (the request then goes unanswered).
  static const TElementClass *&ImageElementClass();
};

// The description of an element: a comment that floats beside its owner (a visual child of
// the sheet's root) and shows only while it holds text or has the focus, and while its owner
// is visible. It is disabled when its owner is.
class TDescriptionField : public TCustomCommentElement {
  CORVINA_ELEMENT(TDescriptionField)
 public:
  explicit TDescriptionField(const TElementInit &Init);

  bool ComputeDisabled() override;
  bool ComputeVisible() override;
  // Framed, padded and placed by the theme's description role.
  int ThemeElement() override;
};

// The multi-line text part that titled elements place on rows of their own. The title gives
// it the whole row (and the extra height of a minimum size); it reports the size its text
// takes by nature so that the title can shrink again.
class TTitledTextContainer : public TTextorElement, public ITitledContainer {
  CORVINA_ELEMENT(TTitledTextContainer)
 public:
  explicit TTitledTextContainer(const TElementInit &Init);

  QSize NaturalSize() override;
  int NaturalBaseline() override;
  void SetPlacedSize(QSize Size) override;

  void GetMargins(QMargins &Rect) override;
  void GetSizeLimits(int &MinWidth, int &TextWidth, int &MinHeight) override;
  void FitToText() override;

 private:
  QSize m_placed;
  QSize m_reported{-1, -1};
};

}  // namespace corvina
