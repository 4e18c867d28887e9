// SPDX-License-Identifier: MIT
// Check boxes and expand buttons: state, storing, measuring, painting and their operations.
#include "editor/elements/simple_elements.h"

#include <QFontMetrics>
#include <algorithm>

#include "editor/canvas/beep.h"
#include "editor/canvas/device_context_manager.h"
#include "editor/sheet/sheet.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/scheme_images.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

// Check boxes and expand buttons keep a boolean state that a press toggles through an undoable
// operation, or directly when the element has no scheme. Each operation's DoOn reads the old value
// and calls the plain setter, and UndoOn sets that value back. Both controls store the state with
// ReadPartBoolean and WritePartBoolean, and only when it differs from its default. A check box
// resizes from its theme image and shown caption. An expand button reports to its owner through
// rqExpandButtonChanged and rqExpandButtonEmpty, and asks its ekChecked controlled elements
// whether they hold data.
CORVINA_DEFINE_ELEMENT(TCheckBoxField, TCustomButtonElement)
CORVINA_DEFINE_ELEMENT(TExpandButton, TCustomButtonElement)

namespace {

// The descent of the value font: where a text centred in a box puts its baseline.
int ValueFontDescent(TCustomSheetCanvas &Canvas) {
  // The value font's name, size and style form the key of the cache below.
  const TSheetThemeFontData &data = Canvas.Theme().Fonts(stfValue);
  // Asked by every box as it is laid out: the font of the last answer is kept (the sheets
  // live on the interface thread).
  struct TLast {
    QString Name;
    // Starts at -1 so that a first call with any other size misses and measures.
    int Size = -1;
    int Style = 0;
    int Descent = 0;
  };
  // A function-local static shared by every box, so boxes laid out with the same theme font reuse
  // one measurement instead of creating and measuring the font again.
  static TLast last;
  if (last.Size == data.Size && last.Style == data.Style && last.Name == data.Name)
    return last.Descent;
  const TDeviceContextManager &dcm = TDeviceContextManager::Instance();
  const QImage &context = dcm.Context();
  // Measured against the device-context manager's image, so the metrics follow that paint device;
  // the const_cast is there because QFontMetrics takes a non-const device pointer.
  const QFontMetrics metrics(dcm.CreateFont(data.Name, data.Size, 0, 0, fpDefault, 1, data.Style),
                             const_cast<QImage *>(&context));
  // The key is stored with the answer, so the next call with the same font returns early.
  last = {data.Name, data.Size, data.Style, metrics.descent()};
  return last.Descent;
}

// The boolean a part keeps under its key in its owner's knot, or as "Value" in its own. A
// parameter in the owner's knot without a value counts as set.
bool ReadPartBoolean(TElement &Part, TSchemeLoader &Loader, TKnot &Knot, bool Default) {
  if (!Part.IsStoredInOwnerKnot(&Loader)) return Knot.ReadBoolean(u"Value", Default);
  QString name;
  Part.GetKnotName(&Loader, name);
  if (TKnotParam *param = Knot.FindParam(name))
    if (param->AsString().isEmpty()) return true;
  // A missing parameter, or one with text, goes to ReadBoolean, which parses it or yields Default.
  return Knot.ReadBoolean(name, Default);
}

// Chooses knot and key exactly as ReadPartBoolean does, so a state written here reads back there;
// it always writes a value, never the bare empty form the reader also accepts.
void WritePartBoolean(TElement &Part, TSchemeSaver &Saver, TKnot &Knot, bool Value) {
  if (!Part.IsStoredInOwnerKnot(&Saver)) {
    Knot.WriteBoolean(QStringLiteral("Value"), Value);
    return;
  }
  QString name;
  Part.GetKnotName(&Saver, name);
  Knot.WriteBoolean(name, Value);
}

}  // namespace

// TCheckBoxField

TCheckBoxField::TCheckBoxField(const TElementInit &Init) : TCustomButtonElement(Init) {
  // Focusable so the keyboard can reach and press it.
  SetOptions(Options() | voFocusable);
  // ekChecked makes an expand button that controls this box count its value when it decides
  // whether it is empty (TExpandButton::IsEmpty tests that flag).
  SetInitialKindFlags(KindFlags() | ekInOwnerKnot | ekChecked);
}

void TCheckBoxField::SetChecked(bool Value) {
  // An unchanged value returns before StateChanged, so no resize or repaint happens.
  if (m_checked == Value) return;
  m_checked = Value;
  StateChanged();
}

void TCheckBoxField::SetCheckedUndoable(bool Value) {
  // A box without a scheme sets its state directly instead of through an operation.
  if (!Scheme()) {
    SetChecked(Value);
    return;
  }
  (new TCheckBoxOperation(this, Value))->Perform();
}

void TCheckBoxField::SetDefaultChecked(bool Value) {
  // The default decides both IsEmpty and whether Save writes the state.
  if (Value)
    m_boxFlags |= cbDefaultChecked;
  else
    m_boxFlags &= uint8_t(~cbDefaultChecked);
  // When Checked already equals the new default, SetChecked would return early, so UpdateState
  // runs instead because IsEmpty's answer has just changed.
  if (m_checked != Value)
    SetChecked(Value);
  else
    UpdateState();
}

void TCheckBoxField::SetHideCaptionWhenUnchecked(bool Value) {
  if (Value == HideCaptionWhenUnchecked()) return;
  if (Value)
    m_boxFlags |= cbHideCaptionWhenUnchecked;
  else
    m_boxFlags &= uint8_t(~cbHideCaptionWhenUnchecked);
  // ShownCaption may change with the flag, and the measured width follows it.
  UpdateSize();
}

void TCheckBoxField::SetCaption(const QString &Value) {
  if (m_caption == Value) return;
  m_caption = Value;
  // A new caption changes the measured width, so UpdateSize runs before the repaint.
  UpdateSize();
  Invalidate();
}

QString TCheckBoxField::ShownCaption() const {
  // Example: with the flag set and the box unchecked, the caption is empty and UpdateSize measures
  // only the check image.
  return HideCaptionWhenUnchecked() && !m_checked ? QString() : m_caption;
}

bool TCheckBoxField::HasValue() { return true; }

// Example: a box whose default is unchecked is not empty once checked, so an expand button that
// controls it counts it as holding data.
bool TCheckBoxField::IsEmpty() { return m_checked == DefaultChecked(); }

void TCheckBoxField::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TCustomButtonElement::Load(Loader, Knot);
  // Read after the base load; a knot without the state yields DefaultChecked, so a box saved at
  // its default reloads at its default.
  SetChecked(ReadPartBoolean(*this, Loader, Knot, DefaultChecked()));
}

void TCheckBoxField::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TCustomButtonElement::Save(Saver, Knot);
  // Nothing is written at the default; Load fills the default back in.
  if (m_checked != DefaultChecked()) WritePartBoolean(*this, Saver, Knot, m_checked);
}

void TCheckBoxField::PaintContent(TCustomSheetCanvas &Canvas, int Flags) {
  TCustomButtonElement::PaintContent(Canvas, Flags);
  const QRect client(0, 0, Width(), Height());
  // The frame covers the whole box, then DrawImageText places the caption beside a space the check
  // image's size and returns where that image goes, so the check is drawn there last.
  Canvas.DrawThemeElement(steCheckBox, client);
  const TSheetThemeElement check = m_checked ? steCheckBoxChecked : steCheckBoxUnchecked;
  const QRect image =
      Canvas.DrawImageText(steCheckBox, client, ShownCaption(), Canvas.ThemeImageSize(check));
  Canvas.DrawThemeImage(check, image.topLeft());
}

void TCheckBoxField::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                              bool WidthChanged) {
  // Attaching or a theme change can change image and font sizes, so the box measures itself again
  // before the base class relays out.
  if (Attached || ThemeChanged) UpdateSize();
  TCustomButtonElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
}

void TCheckBoxField::Press() {
  // A read-only box beeps and keeps its state.
  if (IsReadOnly()) {
    Beep();
    return;
  }
  // The sound plays only on a sheet; the toggle goes ahead without one.
  if (TSheet *sheet = Sheet()) sheet->PlaySound(QStringLiteral("diClassesValueSound"));
  SetCheckedUndoable(!m_checked);
}

void TCheckBoxField::UpdateSize() {
  TSheet *sheet = Sheet();
  // Without a sheet there is no canvas to measure on; Relayout measures once the box is attached.
  if (!sheet) return;
  TCustomSheetCanvas &canvas = sheet->Canvas();
  // The image of the current state is measured, so a toggle can resize the box, which is why
  // StateChanged calls UpdateSize.
  const TSheetThemeElement check = m_checked ? steCheckBoxChecked : steCheckBoxUnchecked;
  const QSize size =
      canvas.MeasureImageText(steCheckBox, canvas.ThemeImageSize(check), ShownCaption());
  const int textTop = (size.height() - canvas.ValueHeight()) / 2;
  // The value line is centred vertically and the descent is the gap from the box bottom to that
  // line's baseline. Example: height 20, ValueHeight 14, font descent 3: textTop is 3 and descent
  // is 20 - 3 - 14 + 3 = 6.
  const int descent = size.height() - textTop - canvas.ValueHeight() + ValueFontDescent(canvas);
  const QSize oldSize(Width(), Height());
  SetBounds(Left(), Top(), size.width(), size.height(), descent);
  // Only a change of size is reported, so a toggle that keeps the size causes no relayout above
  // the box.
  if (oldSize != size) HandleMessage(rqLayoutChanged, 0, 0);
}

void TCheckBoxField::StateChanged() {
  // State first, then size and repaint, so measuring and painting see the new state.
  UpdateState();
  UpdateSize();
  Invalidate();
}

// TCheckBoxOperation

TCheckBoxOperation::TCheckBoxOperation(TCheckBoxField *Box, bool Value)
    : TElementOperation(Box, true), m_newValue(Value) {}

void TCheckBoxOperation::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  // Any element that is not a check box is left as it is after the base step.
  auto *box = dynamic_cast<TCheckBoxField *>(Element);
  if (!box) return;
  // The old value is read when the operation runs, so undo restores what the box held at that
  // moment.
  m_oldValue = box->Checked();
  box->SetChecked(m_newValue);
  box->RevealCaret();
}

void TCheckBoxOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  auto *box = dynamic_cast<TCheckBoxField *>(Element);
  if (!box) return;
  // Restores the value DoOn read; m_oldValue stays false unless DoOn ran on a check box.
  box->SetChecked(m_oldValue);
  box->RevealCaret();
}

// TExpandButton

TExpandButton::TExpandButton(const TElementInit &Init, bool DefaultExpanded)
    : TCustomButtonElement(Init), m_defaultExpanded(DefaultExpanded), m_expanded(DefaultExpanded) {
  SetOptions(Options() | voFocusable);
  // Unlike the check box there is no ekChecked, so one button's state never makes another button
  // count as holding data.
  SetInitialKindFlags(KindFlags() | ekInOwnerKnot);
}

bool TExpandButton::Controls(const TVisualElement *Element) const {
  // A linear search; the list usually holds one element.
  return std::find(m_controlled.begin(), m_controlled.end(), Element) != m_controlled.end();
}

void TExpandButton::AddControlled(TVisualElement *Element) {
  // Null and an element already in the list are ignored, so each element stands in the list at
  // most once.
  if (!Element || Controls(Element)) return;
  m_controlled.push_back(Element);
  // A new controlled element may hold data, so the empty state is recomputed and the button
  // repainted.
  RefreshEmpty();
  Refresh();
}

void TExpandButton::RemoveControlled(TVisualElement *Element) {
  auto at = std::find(m_controlled.begin(), m_controlled.end(), Element);
  if (at == m_controlled.end()) return;
  m_controlled.erase(at);
  // While the button is being destroyed the list only shrinks, with no recomputation or repaint.
  if (IsDestroying()) return;
  RefreshEmpty();
  Refresh();
}

void TExpandButton::SetExpanded(bool Value) {
  if (m_expanded == Value) return;
  m_expanded = Value;
  // The button's own address is the message argument, so an owner with several buttons can tell
  // which one changed.
  HandleMessage(rqExpandButtonChanged, reinterpret_cast<intptr_t>(this), 0);
  Invalidate();
}

void TExpandButton::SetExpandedUndoable(bool Value) {
  if (!Scheme()) {
    SetExpanded(Value);
    return;
  }
  (new TExpandButtonOperation(this, Value))->Perform();
}

void TExpandButton::RefreshEmpty() {
  // Followed by a repaint so PaintContent can pick between the empty and data images.
  UpdateIsEmpty();
  Invalidate();
}

bool TExpandButton::IsEmpty() {
  bool empty = true;
  // Non-empty as soon as one controlled element with ekChecked holds data; elements without that
  // flag never count, whatever they hold.
  for (TVisualElement *element : m_controlled)
    if ((element->KindFlags() & ekChecked) && !element->IsEmpty()) {
      empty = false;
      break;
    }
  // The owner may change the answer through the pointer before it is returned; the message is
  // skipped while destroying.
  if (!IsDestroying()) HandleMessage(rqExpandButtonEmpty, reinterpret_cast<intptr_t>(&empty), 0);
  return empty;
}

void TExpandButton::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TCustomButtonElement::Load(Loader, Knot);
  // With foNoPositions the expanded state is neither read here nor written in Save, so the button
  // keeps what it had.
  if (Loader.Options() & foNoPositions) return;
  SetExpanded(ReadPartBoolean(*this, Loader, Knot, m_defaultExpanded));
}

void TExpandButton::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TCustomButtonElement::Save(Saver, Knot);
  if (Saver.Options() & foNoPositions) return;
  if (m_expanded != m_defaultExpanded) WritePartBoolean(*this, Saver, Knot, m_expanded);
}

void TExpandButton::GetMargins(QMargins &Rect) {
  // Margins follow the collapsed image, the same image Relayout takes the size from.
  if (TSheet *sheet = Sheet())
    Rect = sheet->Canvas().ThemeMargins(steCollapsed);
  else
    Rect = QMargins();
}

void TExpandButton::PaintContent(TCustomSheetCanvas &Canvas, int Flags) {
  TCustomButtonElement::PaintContent(Canvas, Flags);
  const bool empty = IsEmptyCached();
  TSheetThemeElement image;
  // Four images: expanded or collapsed, each plain when empty or marked when a controlled element
  // holds data.
  if (m_expanded)
    image = empty ? steExpanded : steExpandedData;
  else
    image = empty ? steCollapsed : steCollapsedData;
  Canvas.DrawThemeImage(image, QPoint(0, 0));
}

void TExpandButton::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                             bool WidthChanged) {
  if ((Attached || ThemeChanged) && Sheet()) {
    // The collapsed image sets the size for both states, and the current descent is kept.
    const QSize size = Sheet()->Canvas().ThemeImageSize(steCollapsed);
    SetBounds(Left(), Top(), size.width(), size.height(), Descent());
  }
  TCustomButtonElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
}

void TExpandButton::GetHint(QString &Text) {
  TCustomButtonElement::GetHint(Text);
  // A hint from the base class wins; only an empty one gets the localized default.
  if (Text.isEmpty()) Text = Localization().LoadString(2605);
}

void TExpandButton::Press() {
  // The sound names the action about to happen: collapse while expanded, expand while collapsed.
  if (TSheet *sheet = Sheet())
    sheet->PlaySound(m_expanded ? QStringLiteral("diExpandButtonCollapseSound")
                                : QStringLiteral("diExpandButtonExpandSound"));
  SetExpandedUndoable(!m_expanded);
}

// TExpandButtonOperation

TExpandButtonOperation::TExpandButtonOperation(TExpandButton *Button, bool Value)
    : TElementOperation(Button, false), m_newValue(Value) {}

int TExpandButtonOperation::Flags() { return 0; }

void TExpandButtonOperation::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  auto *button = dynamic_cast<TExpandButton *>(Element);
  if (!button) return;
  // As with the check box, the old value is read when the operation runs, so undo returns to it.
  m_oldValue = button->Expanded();
  button->SetExpanded(m_newValue);
  button->RevealCaret();
}

void TExpandButtonOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  auto *button = dynamic_cast<TExpandButton *>(Element);
  if (!button) return;
  button->SetExpanded(m_oldValue);
  button->RevealCaret();
}

// --- Palette ---

const TSimpleElementsPalette &SimpleElementsPalette() {
  // Built on the first call and kept in a function-local static; the item is made with new and
  // never freed here, so it lives as long as the program.
  static const TSimpleElementsPalette palette = [] {
    TSimpleElementsPalette p{};
    p.ChooseColor = new TSchemePaletteItem(
        FrameworkPalette().Actions, 0, 2602, 2603,
        StripImage(LargeImages(), QStringLiteral("diSimpleElementsLargeImages"), 0), 0x150);
    return p;
  }();
  return palette;
}

}  // namespace corvina
