// SPDX-License-Identifier: MIT
// The logic frame: a collapsible folder of elements with a caption on the comment look.
#pragma once

#include "editor/elements/titled_elements.h"
#include "editor/elements/titled_text_elements.h"

namespace corvina {

// The caption of a logic frame: a rich text in the comment font, without padding and
// without a frame of its own (the frame paints the comment look behind its title line).
// It holds signs.
class TLogicFrameCaptionField : public TTextorElement {
  CORVINA_ELEMENT(TLogicFrameCaptionField)
 public:
  explicit TLogicFrameCaptionField(const TElementInit &Init);

  void CollectChildKinds(TElementClassList &List) override;
};

// The content of a logic frame: a rich multi-line text on the frame's second row that holds
// the frame's elements.
class TLogicFrameContentContainer : public TTitledTextContainer {
  CORVINA_ELEMENT(TLogicFrameContentContainer)
 public:
  explicit TLogicFrameContentContainer(const TElementInit &Init);
};

// A titled element of three parts: the expand button, the caption (key "Caption") and the
// content (key "Content"), which the button shows and hides. Expanded, the frame line runs
// round the element from the middle of the caption down; collapsed, only the title line
// shows, on the comment look, and the element has no padding. Element commands given to the
// frame itself insert into its content.
class TElement_LogicFrame : public TTitledElementWithContent {
  CORVINA_ELEMENT(TElement_LogicFrame)
 public:
  explicit TElement_LogicFrame(const TElementInit &Init);

  TLogicFrameCaptionField *Caption() const { return m_caption; }

  const TElementClass *ContentClass() override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void GetPartHint(TElement *Part, QString &Text) override;
  // The content accepts what the text around the frame accepts (the text-level kinds when
  // the frame stands alone); the caption, the signs.
  void CollectPartChildKinds(TElement *Part, TElementClassList &List) override;
  void CollectCommands(TCommandList &List) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void GetPadding(QMargins &Rect) override;

  void WriteTitle(TTitleWriter &Writer) override;
  void PaintFrame(TCustomSheetCanvas &Canvas, const QRect &Rect) override;

 private:
  TLogicFrameCaptionField *m_caption = nullptr;
};

}  // namespace corvina
