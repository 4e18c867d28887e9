// SPDX-License-Identifier: MIT
// Abstract element bases: with a drop-down list of choices, one small image, a pressed button.
#pragma once

#include "editor/sheet/visual_element.h"

namespace corvina {

class TDropDownItem;
class TDropDownList;

// An element that offers a list of choices below itself. The list lives on the sheet while
// it is open; choosing an item runs ItemChosen with it. Enter without Ctrl opens the list
// when there is one (the key is consumed then, and its typed CR too); without a list Enter
// goes on as a typed CR.
class TCustomDropDownElement : public TVisualElement {
  CORVINA_ELEMENT(TCustomDropDownElement)
 public:
  explicit TCustomDropDownElement(const TElementInit &Init);

  void Click() override;
  void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
  void KeyPress(QChar &Char) override;
  void Activate() override;

  // Virtual operations added, in slot order.
  // The user chose Item; false when the element cannot take it (the sheet then beeps).
  virtual bool ItemChosen(TDropDownItem *Item);
  virtual bool HasDropDown();
  virtual void FillDropDown(TDropDownList &List);

  // Creates the list, fills it, selects the first item when none is, anchors it to the
  // element's box and shows it through the sheet. Nothing when not attached.
  void OpenDropDown();
};

// An element that is one image of the 16-pixel element images.
class TCustomSmallImageElement : public TVisualElement {
  CORVINA_ELEMENT(TCustomSmallImageElement)
 public:
  explicit TCustomSmallImageElement(const TElementInit &Init);

  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  // The cursor the visual parent shows at the point.
  int GetCursor(QPoint Point) override;

  // Virtual operation added: the image shown; -1 shows none.
  virtual int ImageIndex();
};

// An element pressed with the mouse (a double click), Enter or Space.
class TCustomButtonElement : public TVisualElement {
  CORVINA_ELEMENT(TCustomButtonElement)
 public:
  explicit TCustomButtonElement(const TElementInit &Init);

  // A focus frame around the button while it has the focus.
  void GetCaret(int &Kind, QRect &Rect) override;
  void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
  void KeyPress(QChar &Char) override;
  void DoubleClick() override;

  // Virtual operation added.
  virtual void Press();
};

}  // namespace corvina
