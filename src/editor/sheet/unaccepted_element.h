// SPDX-License-Identifier: MIT
// The visual placeholder for a stored element of a kind this editor does not know.
#pragma once

#include <QStringList>

#include "editor/sheet/visual_element.h"
#include "model/element_unaccepted.h"

namespace corvina {

// What visual containers create for a child knot whose kind they do not accept: it keeps the
// knot as text lines, writes them back unchanged and shows them in the theme's fixed font.
// It always has a value; its check reports "[Unsupported] element "Name" in this editor".
// (TElement_Unaccepted is the same keeping for containers outside the visual tree.)
class TUnacceptedElement : public TVisualElement {
  CORVINA_ELEMENT(TUnacceptedElement)
 public:
  explicit TUnacceptedElement(const TElementInit &Init);

  const TKeptKnotText &Kept() const { return m_kept; }

  void CheckValue() override;
  bool HasValue() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  void VisibilityChanged() override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;

  // A stored line as shown: tabs become eight spaces; past 100 characters the line is cut to
  // 100, its last three becoming "...".
  static QString DisplayForm(const QString &Line);

 private:
  void UpdateSize();

  TKeptKnotText m_kept;
};

}  // namespace corvina
