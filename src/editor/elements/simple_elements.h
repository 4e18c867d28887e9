// SPDX-License-Identifier: MIT
// Check boxes and expand buttons, with the undoable operations that change them.
#pragma once

#include <QString>

#include "editor/elements/custom_elements.h"
#include "foundation/pointer_list.h"
#include "model/palette.h"

namespace corvina {

// Bits of TCheckBoxField's box flags.
enum : uint8_t {
  cbDefaultChecked = 0x01,
  cbHideCaptionWhenUnchecked = 0x02,
};

// A check box with a caption right of it. It stores its state only when it differs from its
// default, as a boolean named by its key in its owner's knot (ekInOwnerKnot, the default)
// or as "Value" in a knot of its own.
class TCheckBoxField : public TCustomButtonElement {
  CORVINA_ELEMENT(TCheckBoxField)
 public:
  explicit TCheckBoxField(const TElementInit &Init);

  const QString &Caption() const { return m_caption; }
  bool DefaultChecked() const { return m_boxFlags & cbDefaultChecked; }
  bool HideCaptionWhenUnchecked() const { return m_boxFlags & cbHideCaptionWhenUnchecked; }
  bool Checked() const { return m_checked; }

  void SetChecked(bool Value);
  // Through a TCheckBoxOperation (directly when the box has no scheme).
  void SetCheckedUndoable(bool Value);
  // Also sets Checked.
  void SetDefaultChecked(bool Value);
  void SetHideCaptionWhenUnchecked(bool Value);
  void SetCaption(const QString &Value);
  // The caption as shown: empty while hidden.
  QString ShownCaption() const;

  bool HasValue() override;
  // The box counts as empty while it stands at its default.
  bool IsEmpty() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  // Beeps when read-only; otherwise plays the value sound and toggles the box undoably.
  void Press() override;

 private:
  void UpdateSize();
  void StateChanged();

  QString m_caption;
  uint8_t m_boxFlags = 0;
  bool m_checked = false;
};

// The change of a check box's state; it marks the document modified.
class TCheckBoxOperation : public TElementOperation {
 public:
  TCheckBoxOperation(TCheckBoxField *Box, bool Value);

  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  bool m_newValue;
  bool m_oldValue = false;
};

// The button that shows or hides the elements it controls. Its owner (the visual parent that
// answers rqExpandButtonChanged) lays the controlled elements out or leaves them out. It
// stores "Expanded" only when it differs from its default, except when positions are left
// out of a load or save (foNoPositions).
class TExpandButton : public TCustomButtonElement {
  CORVINA_ELEMENT(TExpandButton)
 public:
  explicit TExpandButton(const TElementInit &Init, bool DefaultExpanded = true);

  const TPointerList<TVisualElement *> &Controlled() const { return m_controlled; }
  bool Controls(const TVisualElement *Element) const;
  bool DefaultExpanded() const { return m_defaultExpanded; }
  bool Expanded() const { return m_expanded; }

  // The controlled elements are not owned; an owner removes one before freeing it.
  void AddControlled(TVisualElement *Element);
  void RemoveControlled(TVisualElement *Element);
  void SetExpanded(bool Value);
  // Through a TExpandButtonOperation, which does not mark the document modified (directly
  // when the button has no scheme).
  void SetExpandedUndoable(bool Value);
  // A controlled element's emptiness changed: the image may change.
  void RefreshEmpty();

  bool IsEmpty() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  void GetMargins(QMargins &Rect) override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void GetHint(QString &Text) override;
  // Plays the collapse or expand sound and toggles the button undoably.
  void Press() override;

 private:
  // Most buttons control one element (a record's button its memo): it stands in the list.
  TPointerList<TVisualElement *> m_controlled;
  bool m_defaultExpanded;
  bool m_expanded;
};

// The change of an expand button's state: recorded in the history, but view state only
// (operation flags 0), so the document's modified state stays as it was.
class TExpandButtonOperation : public TElementOperation {
 public:
  TExpandButtonOperation(TExpandButton *Button, bool Value);

  int Flags() override;
  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  bool m_newValue;
  bool m_oldValue = false;
};

// The palette items of the simple elements.
struct TSimpleElementsPalette {
  TSchemePaletteItem *ChooseColor;  // 2602 "Choose Color" in "Actions"
};
// Registers the items on first use (part of start-up registration).
const TSimpleElementsPalette &SimpleElementsPalette();

}  // namespace corvina
