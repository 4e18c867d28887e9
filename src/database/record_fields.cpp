// SPDX-License-Identifier: MIT
// The record fields and the record's column containers.
#include "database/record_fields.h"

#include <algorithm>

#include "database/content_element.h"
#include "database/record_element.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/elements/frame_elements.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/sheet/sheet.h"
#include "foundation/knot.h"
#include "model/classes.h"
#include "model/scheme_saver.h"

namespace corvina {

// Implements the record's field elements, one kind per value kind, and the column container that
// lays record fields out in a two-columns block. The text, boolean, image, file name and path
// fields clear ekInOwnerKnot from their initial kind flags, the text kinds through their shared
// base. Text fields keep optional definition values (a load default and drop-down values),
// allocated only once one is set. Text fields also coordinate widths across records: focus
// tracking through static state asks the listing content to realign, and a common width set from
// outside raises their minimum width.
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomRecordTextField, TTextorElement)
CORVINA_DEFINE_ELEMENT(TRecordTextField, TCustomRecordTextField)
CORVINA_DEFINE_ELEMENT(TRecordNumberField, TCustomRecordTextField)
CORVINA_DEFINE_ELEMENT(TRecordDateTimeField, TCustomRecordTextField)
CORVINA_DEFINE_ELEMENT(TRecordBooleanField, TCheckBoxField)
CORVINA_DEFINE_ELEMENT(TRecordMemoField, TTitledTextContainer)
CORVINA_DEFINE_ELEMENT(TRecordImageField, TDataContainer)
CORVINA_DEFINE_ELEMENT(TRecordFileNameField, TFileNameField)
CORVINA_DEFINE_ELEMENT(TRecordPathField, TPathField)
CORVINA_DEFINE_ELEMENT(TRecordColumnElement, TCustomTitledElement)

namespace {

// Flag sets handed to the bases as they stand; the date-time field shares its text flags with the
// number field and its input flags with the text field.
constexpr uint32_t kTextFieldTextFlags = 0x44804;
constexpr uint32_t kTextFieldInputFlags = 0x4F;
constexpr uint32_t kNumberFieldTextFlags = 0x20820;
constexpr uint32_t kNumberFieldInputFlags = 0x1042;
constexpr uint32_t kDateTimeFieldTextFlags = 0x20820;
constexpr uint32_t kDateTimeFieldInputFlags = 0x4F;
constexpr uint32_t kMemoTextFlags = 0x4884005;
constexpr uint32_t kMemoInputFlags = 0x7F;
constexpr uint16_t kImageFieldTypes = 16382;
constexpr uint8_t kImageFieldOptions = 3;

}  // namespace

// --- TCustomRecordTextField ---

TCustomRecordTextField::TCustomRecordTextField(const TElementInit &Init) : TTextorElement(Init) {
  // The uint8_t cast keeps the inverted mask within the width of the kind flags.
  SetInitialKindFlags(KindFlags() & uint8_t(~ekInOwnerKnot));
}

namespace {

// Returned by reference when no definition values were made; static objects keep those references
// valid, where a temporary would not.
const QString kNoText;
const QStringList kNoValues;

}  // namespace

// Makes the block on first write, so only setters call this; the const getters test the pointer
// instead.
TCustomRecordTextField::TDefinitionValues &TCustomRecordTextField::DefinitionValues() {
  if (!m_definitionValues) m_definitionValues = std::make_unique<TDefinitionValues>();
  return *m_definitionValues;
}

const QString &TCustomRecordTextField::LoadDefault() const {
  return m_definitionValues ? m_definitionValues->LoadDefault : kNoText;
}

void TCustomRecordTextField::SetLoadDefault(const QString &Text) {
  // Empty text with no block yet skips the allocation; once the block exists, empty text still
  // overwrites, so an earlier default is cleared.
  if (!Text.isEmpty() || m_definitionValues) DefinitionValues().LoadDefault = Text;
}

const QStringList &TCustomRecordTextField::Predefined() const {
  return m_definitionValues ? m_definitionValues->Predefined : kNoValues;
}

void TCustomRecordTextField::SetPredefined(const QStringList &Values) {
  if (!Values.isEmpty() || m_definitionValues) DefinitionValues().Predefined = Values;
  // The drop-down option follows Values whether or not the block was allocated: an empty list
  // turns voDropDown off.
  SetOptions(Values.isEmpty() ? Options() & ~voDropDown : Options() | voDropDown);
}

void TCustomRecordTextField::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TTextorElement::Save(Saver, Knot);
  // Without a knot the field would come back with its default.
  if (IsTextEmpty() && !LoadDefault().isEmpty()) Knot.WriteString(ValueKey(), QString());
}

int TCustomRecordTextField::NaturalWidth() {
  int minWidth = 0, textWidth = 0, minHeight = 0;
  TTextorElement::GetSizeLimits(minWidth, textWidth, minHeight);
  const QMargins padding = TextorPadding();
  // Calls the base GetSizeLimits rather than this class's override, so m_commonWidth is left out.
  // Example: base minimum 40, content 100, padding 4 and 4 gives max(40, 108) = 108.
  return std::max(minWidth, Textor().ContentWidth() + padding.left() + padding.right());
}

void TCustomRecordTextField::FocusChanged() {
  TTextorElement::FocusChanged();
  // One field has the focus at a time: its natural width when it took it.
  static const TCustomRecordTextField *s_focused = nullptr;
  static int s_widthThen = 0;
  // Taking the focus records this field and its width; the comparison happens only when the same
  // field loses it.
  if (IsFocused()) {
    s_focused = this;
    s_widthThen = NaturalWidth();
    return;
  }
  // A field losing focus that is not the one recorded leaves the shared state alone.
  if (s_focused != this) return;
  s_focused = nullptr;
  // The state is cleared before these checks, so a destroyed or unchanged field still ends the
  // tracking.
  if (IsDestroying() || NaturalWidth() == s_widthThen) return;
  auto *record = dynamic_cast<TElement_Record *>(Owner());
  // Only a record owner that is neither building nor being destroyed, and is listed in some
  // content, triggers the realignment.
  if (!record || record->IsBuilding() || record->IsDestroying()) return;
  if (TContentElement *content = record->ListedIn()) content->RequestFieldAlignment();
}

void TCustomRecordTextField::SetCommonWidth(int Width) {
  // An unchanged width skips FitToText, so repeated alignment passes with the same value cost
  // nothing.
  if (m_commonWidth == Width) return;
  m_commonWidth = Width;
  FitToText();
}

void TCustomRecordTextField::GetSizeLimits(int &MinWidth, int &TextWidth, int &MinHeight) {
  TTextorElement::GetSizeLimits(MinWidth, TextWidth, MinHeight);
  // Example: common width 120 and own minimum 80 give 120; a common width of 0 leaves the field's
  // own minimum.
  MinWidth = std::max(MinWidth, m_commonWidth);
}

void TCustomRecordTextField::FillDropDown(TDropDownList &List) {
  const QStringList &values = Predefined();
  for (int i = 0; i < values.size(); ++i) {
    // Each item's id is its index in Predefined and its alternative text the value itself; these
    // items come before whatever the base adds.
    TDropDownItem *item = List.RootItem().AddItem(values.at(i), i);
    item->AlternativeText = values.at(i);
  }
  TTextorElement::FillDropDown(List);
}

TRecordTextField::TRecordTextField(const TElementInit &Init) : TCustomRecordTextField(Init) {
  SetTextFlags(kTextFieldTextFlags);
  SetInputFlags(kTextFieldInputFlags);
}

TRecordNumberField::TRecordNumberField(const TElementInit &Init) : TCustomRecordTextField(Init) {
  SetTextFlags(kNumberFieldTextFlags);
  SetInputFlags(kNumberFieldInputFlags);
}

TRecordDateTimeField::TRecordDateTimeField(const TElementInit &Init)
    : TCustomRecordTextField(Init) {
  SetTextFlags(kDateTimeFieldTextFlags);
  SetInputFlags(kDateTimeFieldInputFlags);
}

// --- TRecordBooleanField ---

TRecordBooleanField::TRecordBooleanField(const TElementInit &Init) : TCheckBoxField(Init) {
  SetInitialKindFlags(KindFlags() & uint8_t(~ekInOwnerKnot));
}

void TRecordBooleanField::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TCheckBoxField::Load(Loader, Knot);
  // A value that is no boolean stays unread: the loader reports it and the record keeps it.
  if (TKnotParam *value = Knot.FindParam(u"Value")) {
    const QString text = value->AsString();
    // Empty text, "1" and "0" count as boolean and stay read.
    if (!text.isEmpty() && text != u"1" && text != u"0") value->SetRead(false);
  }
}

void TRecordBooleanField::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TCheckBoxField::Save(Saver, Knot);
  // The box writes "Value" only when it differs from its own default (unticked); an
  // unticked box whose definition ticks it by default must say so.
  if (!Checked() && !DefaultChecked() && m_loadDefault)
    Knot.WriteBoolean(QStringLiteral("Value"), false);
}

// --- TRecordMemoField ---

TRecordMemoField::TRecordMemoField(const TElementInit &Init) : TTitledTextContainer(Init) {
  // The memo ORs its flags onto those it inherits, where the one-line fields replace theirs.
  SetTextFlags(TextFlags() | kMemoTextFlags);
  SetInputFlags(kMemoInputFlags);
}

void TRecordMemoField::CollectChildKinds(TElementClassList &List) {
  // Signs, images and tables: what a comment holds, less its frames.
  ClassesGroups().AddGroupTo(List, cgCommentContent);
  // Erase-remove drops every occurrence of the logic frame class that the comment-content group
  // added.
  List.erase(std::remove(List.begin(), List.end(), &TElement_LogicFrame::StaticClass()),
             List.end());
}

int TRecordMemoField::ThemeElement() { return steField; }

intptr_t TRecordMemoField::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  // P1 is taken as the address of a class pointer to fill; the message is answered with 1 only
  // when an image element class exists, otherwise the base handles it.
  if (Code == rqImageDataClass && P1)
    if (const TElementClass *kind = TCustomCommentElement::ImageElementClass()) {
      *reinterpret_cast<const TElementClass **>(P1) = kind;
      return 1;
    }
  return TTitledTextContainer::HandleMessage(Code, P1, P2);
}

// --- Image, file name and path ---

TRecordImageField::TRecordImageField(const TElementInit &Init) : TDataContainer(Init) {
  SetInitialKindFlags(KindFlags() & uint8_t(~ekInOwnerKnot));
  // The allowed types and data options are passed as they stand.
  SetAllowedTypes(kImageFieldTypes);
  SetDataOptions(kImageFieldOptions);
}

TRecordFileNameField::TRecordFileNameField(const TElementInit &Init) : TFileNameField(Init) {
  SetInitialKindFlags(KindFlags() & uint8_t(~ekInOwnerKnot));
  // ORs the fixed show and store modes onto the options the base already set.
  SetPathOptions(PathOptions() | poShowModeFixed | poStoreModeFixed);
}

TRecordPathField::TRecordPathField(const TElementInit &Init) : TPathField(Init) {
  SetInitialKindFlags(KindFlags() & uint8_t(~ekInOwnerKnot));
  SetPathOptions(PathOptions() | poShowModeFixed | poStoreModeFixed);
}

// --- TRecordColumnElement ---

TRecordColumnElement::TRecordColumnElement(const TElementInit &Init) : TCustomTitledElement(Init) {
  // The column starts checked, like the children whose checked flag IsEmpty tests.
  SetInitialKindFlags(KindFlags() | ekChecked);
}

TElement_Record *TRecordColumnElement::Record() const {
  return dynamic_cast<TElement_Record *>(ParentElement());
}

// Having a value is defined purely as not being empty, so both follow the checked children.
bool TRecordColumnElement::HasValue() { return !IsEmpty(); }

bool TRecordColumnElement::IsEmpty() {
  for (TVisualElement *c = FirstChild(); c; c = c->NextSibling())
    if ((c->KindFlags() & ekChecked) && !c->IsEmpty()) return false;
  return true;
}

bool TRecordColumnElement::IsChildShown(TVisualElement *Child) {
  // As the record: new parts size themselves to their values while the record builds.
  if (TElement_Record *record = Record(); record && record->IsBuilding())
    return TCustomDescribedElement::IsChildShown(Child);
  return TCustomTitledElement::IsChildShown(Child);
}

void TRecordColumnElement::GetMargins(QMargins &Rect) {
  // The same theme element the memo field uses; without a sheet the margins are zero.
  if (TSheet *sheet = Sheet())
    Rect = sheet->Canvas().ThemeMargins(steField);
  else
    Rect = QMargins();
}

void TRecordColumnElement::GetPadding(QMargins &Rect) {
  // By the collapse of margins the first and last parts then sit flush with the edges.
  Rect = QMargins(-100, -100, -100, -100);
}

bool TRecordColumnElement::ChildRequest(TVisualElement *Child, int Request, intptr_t P1,
                                        intptr_t P2) {
  const bool handled = TCustomTitledElement::ChildRequest(Child, Request, P1, P2);
  // The base handles the request first; the column's emptiness derives from its children, so its
  // state is refreshed whenever one reports a change, and the base's answer is still returned.
  if (Request == rqIsEmptyChanged) UpdateState();
  return handled;
}

void TRecordColumnElement::WriteTitle(TTitleWriter &Writer) {
  TCustomTitledElement::WriteTitle(Writer);
  // The record adds the column's title only once a plan node is set; with no node only the base
  // title is written.
  if (TElement_Record *record = Record(); record && m_node)
    record->WriteColumnTitle(Writer, *this, *m_node);
}

}  // namespace corvina
