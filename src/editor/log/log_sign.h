// SPDX-License-Identifier: MIT
// The small sign in front of a log message that shows its kind, and the log's image list.
#pragma once

#include "editor/sheet/visual_element.h"

namespace corvina {

class TSchemeImages;

// The log's image list: 9 by 9 pixels, filled on first use from the strip "diLogImages"
// (0 hint, 1 warning, 2 error).
TSchemeImages &LogImages();

// An inline element of the log: a 9 by 9 picture of the message's kind, standing on the
// baseline (descent 0). Copying log text for the clipboard leaves it out (voNotCopied), so
// the copy holds the messages without their signs.
class TElement_Sign : public TVisualElement {
  CORVINA_ELEMENT(TElement_Sign)
 public:
  explicit TElement_Sign(const TElementInit &Init);

  // The message kind (mk...); stored as "Kind", 0 by default.
  int Kind() const { return m_kind; }
  void SetKind(int Kind);
  // The image of the log image list that a kind shows, or -1 for none: 0 for hints, 1 for
  // warnings, missing and invalid values, 2 for errors.
  static int ImageOfKind(int Kind);

  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;

 private:
  int m_kind = 0;
};

}  // namespace corvina
