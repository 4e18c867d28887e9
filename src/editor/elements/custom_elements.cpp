// SPDX-License-Identifier: MIT
// Abstract element bases: drop-down elements, small images and buttons.
#include "editor/elements/custom_elements.h"

#include <memory>

#include "editor/canvas/beep.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/sheet/sheet.h"
#include "foundation/property.h"
#include "model/scheme_images.h"

namespace corvina {

CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomDropDownElement, TVisualElement)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomSmallImageElement, TVisualElement)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomButtonElement, TVisualElement)

namespace {
// Accepts both the main Return key and the keypad Enter key.
bool IsEnter(int Key) { return Key == Qt::Key_Return || Key == Qt::Key_Enter; }
}  // namespace

// TCustomDropDownElement

TCustomDropDownElement::TCustomDropDownElement(const TElementInit &Init) : TVisualElement(Init) {}

// The base click runs first, and then the list opens if there is one.
void TCustomDropDownElement::Click() {
  TVisualElement::Click();
  if (HasDropDown()) OpenDropDown();
}

void TCustomDropDownElement::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  // Enter opens the list where there is one; otherwise it stays a key that types: a
  // multi-line text breaks its paragraph with it, a single-line one ends its editing state.
  if (IsEnter(Key) && !(Shift & Qt::ControlModifier) && HasDropDown()) {
    OpenDropDown();
    // Setting Key to 0 consumes it, so the base KeyDown never sees it.
    Key = 0;
    return;
  }
  TVisualElement::KeyDown(Key, Shift);
}

void TCustomDropDownElement::KeyPress(QChar &Char) {
  // This swallows the CR typed by the same Enter whenever a list exists. Without a list, the CR
  // reaches the base as typed text.
  if (Char == QChar(u'\r') && HasDropDown()) {
    Char = QChar();
    return;
  }
  TVisualElement::KeyPress(Char);
}

void TCustomDropDownElement::Activate() {
  TVisualElement::Activate();
  // Opens the list only when activation left this element focused, the sheet setting is on,
  // voNoDropDownOnActivate is absent, and a list exists.
  if (IsFocused() && Sheet()->Settings().DropDownOnFocusNew().Value() &&
      !(Options() & voNoDropDownOnActivate) && HasDropDown())
    OpenDropDown();
}

// By default, every choice is refused, so the apply handler beeps unless a subclass overrides
// this.
bool TCustomDropDownElement::ItemChosen(TDropDownItem *) { return false; }

// By default, the voDropDown option decides whether there is a list.
bool TCustomDropDownElement::HasDropDown() { return Options() & voDropDown; }

void TCustomDropDownElement::FillDropDown(TDropDownList &) {}

void TCustomDropDownElement::OpenDropDown() {
  TSheet *sheet = Sheet();
  if (!sheet) return;
  auto list = std::make_unique<TDropDownList>(sheet, this);
  // The handler finds the element through the Owner argument. It ignores a missing, unselectable
  // or disabled item, and beeps when ItemChosen refuses the item.
  list->OnApply = [](TVisualElement *Owner, TDropDownList &List) {
    TDropDownItem *item = List.SelectedItem();
    auto *element = dynamic_cast<TCustomDropDownElement *>(Owner);
    if (!element || !item || !item->Selectable || !item->Enabled) return;
    if (!element->ItemChosen(item)) Beep();
  };
  // Filling, measuring and anchoring happen between BeginChange and EndChange on the list.
  list->BeginChange();
  FillDropDown(*list);
  // The first item is selected only when FillDropDown chose none.
  if (!list->SelectedItem()) list->SetSelectedItem(list->FirstItem());
  list->Measure();
  // Anchored to the element's own box, converted into sheet coordinates.
  list->AnchorRect = ToSheet(QRect(0, 0, Width(), Height()));
  list->EndChange();
  // The sheet takes ownership of the list.
  sheet->ShowDropDown(std::move(list));
}

// TCustomSmallImageElement

TCustomSmallImageElement::TCustomSmallImageElement(const TElementInit &Init)
    : TVisualElement(Init) {
  SetOptions(Options() | voCanDisable);
  // Sized to exactly one image of SmallImages.
  SetBounds(0, 0, SmallImages().Width(), SmallImages().Height(), Descent());
}

void TCustomSmallImageElement::PaintContent(TCustomSheetCanvas &Canvas, int) {
  const int index = ImageIndex();
  // A negative index, such as the default -1, paints nothing.
  if (index >= 0) Canvas.DrawSmallImage(0, 0, index);
}

int TCustomSmallImageElement::GetCursor(QPoint Point) {
  // The point is converted into the parent's coordinates, so the image shows whatever cursor its
  // parent shows there.
  if (TVisualElement *parent = VisualParent()) return parent->GetCursor(ToParent(Point));
  return TVisualElement::GetCursor(Point);
}

int TCustomSmallImageElement::ImageIndex() { return -1; }

// TCustomButtonElement

TCustomButtonElement::TCustomButtonElement(const TElementInit &Init) : TVisualElement(Init) {
  // voHandlesMouse is added to the base options.
  SetOptions(Options() | voHandlesMouse);
}

void TCustomButtonElement::GetCaret(int &Kind, QRect &Rect) {
  if (IsFocused()) {
    Kind = ckFocusFrame;
    // The focus frame covers the element's client rectangle.
    GetClientRect(Rect);
    return;
  }
  TVisualElement::GetCaret(Kind, Rect);
}

void TCustomButtonElement::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  if (IsEnter(Key) || Key == Qt::Key_Space) {
    // Enter and Space are consumed before Press runs, so the base handler never sees them.
    Key = 0;
    Press();
    return;
  }
  TVisualElement::KeyDown(Key, Shift);
}

void TCustomButtonElement::KeyPress(QChar &Char) {
  if (Char == QChar(u'\r') || Char == QChar(u' ')) {
    // Swallows the CR or space typed by the same key that pressed the button, so neither is typed.
    Char = QChar();
    return;
  }
  TVisualElement::KeyPress(Char);
}

// A double click presses the button; a single click does not.
void TCustomButtonElement::DoubleClick() { Press(); }

// The default press does nothing.
void TCustomButtonElement::Press() {}

}  // namespace corvina
