// SPDX-License-Identifier: MIT
// The comment element and the start-up registration of comments, logic frames and signs.
#pragma once

#include "editor/elements/titled_text_elements.h"
#include "model/palette.h"

namespace corvina {

// A note in a text: a comment-like rich text on the comment look, which the user may
// disable. It stores nothing but its content.
class TElement_Comment : public TCustomCommentElement {
  CORVINA_ELEMENT(TElement_Comment)
 public:
  explicit TElement_Comment(const TElementInit &Init);

  int ThemeElement() override;
};

// The palette items of the common elements, and the class group of the signs.
struct TCommonElementsPalette {
  TElementPaletteItem *Comment;     // 2820 "Comment" in "Additional"
  TElementPaletteItem *LogicFrame;  // 2822 "Logic Frame" in "Additional", Ctrl+L
  TPaletteGroup *Signs;             // 2825 "Signs", a top-level group
  TElementPaletteItem *Information;
  TElementPaletteItem *Question;
  TElementPaletteItem *Star;
  TElementPaletteItem *Important;
  TElementPaletteItem *Stop;
  TElementPaletteItem *Ready;
  int SignGroup;  // the class group that holds the six signs
};
// Registers the items and joins the kinds to their class groups on first use (part of
// start-up registration).
const TCommonElementsPalette &CommonElementsPalette();

}  // namespace corvina
