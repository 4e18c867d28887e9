// SPDX-License-Identifier: MIT
// Name fields, their namespace items, named elements, visibility and the naming commands.
#include "editor/elements/name_field.h"

#include <algorithm>

#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_theme.h"
#include "editor/elements/reference_sign.h"
#include "editor/sheet/command_list.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/element_messages.h"
#include "model/naming_settings.h"
#include "model/scheme_filer.h"
#include "model/scheme_images.h"

namespace corvina {

CORVINA_DEFINE_ABSTRACT_ELEMENT(TNameField, TTextorElement)
CORVINA_DEFINE_ELEMENT(TTitledNameField, TNameField)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TNamedElement, TTitledElement)

namespace {

// Localization string ids for the name hint lines and the status messages. The hint and the status
// messages fall back to English text when an id loads nothing.
enum : int {
  kStrNameHint = 2720,
  kStrNameUnique = 2721,
  kStrNameCase = 2722,
  kStrDuplicate = 2726,
  kStrReserved = 2727,
  kStrReservedKey = 2728,
};

}  // namespace

// --- TNameFieldNamespaceItem ---

TNameFieldNamespaceItem::TNameFieldNamespaceItem(TNamespace *Space, TNameField *Field)
    : TNamespaceOwnItem(Space, Field), m_field(Field) {}

// The item unregisters from its namespace before it drops the references it holds.
TNameFieldNamespaceItem::~TNameFieldNamespaceItem() {
  Unregister();
  ReleaseReferences();
}

int TNameFieldNamespaceItem::ImageIndex() { return m_field->ImageIndex(); }
QString TNameFieldNamespaceItem::Description() { return m_field->Description(); }
bool TNameFieldNamespaceItem::HasName() { return m_field->HasName(); }

// The namespace sees the named element that owns the field, or the field itself when it has no
// owner.
TElement *TNameFieldNamespaceItem::Element() {
  TElement *owner = m_field->Owner();
  return owner ? owner : m_field;
}

QString TNameFieldNamespaceItem::Name() { return m_field->Name(); }
uint8_t TNameFieldNamespaceItem::KindFlags() { return m_field->ItemKindFlags(); }
bool TNameFieldNamespaceItem::InUniquenessCheck() { return m_field->InUniquenessCheck(); }
void TNameFieldNamespaceItem::CollectReferences(std::vector<TReference *> &List) {
  m_field->CollectReferences(List);
}
uint8_t TNameFieldNamespaceItem::Visibility() { return m_field->Visibility(); }

// Check makes the field's messages follow the new duplicate or reserved status.
void TNameFieldNamespaceItem::StatusChanged() {
  TNamespaceOwnItem::StatusChanged();
  m_field->Check();
}

// The reference sign exists only while the item has references, so each count change refreshes it.
void TNameFieldNamespaceItem::RemoveReference(TReference *Reference) {
  TNamespaceOwnItem::RemoveReference(Reference);
  m_field->RefreshReferenceSign();
}

void TNameFieldNamespaceItem::AddReference(TReference *Reference) {
  TNamespaceOwnItem::AddReference(Reference);
  m_field->RefreshReferenceSign();
}

void TNameFieldNamespaceItem::NamespaceFreed() {
  TNamespaceOwnItem::NamespaceFreed();
  // SetNamespace(nullptr) resets m_item, which destroys this object. Nothing may run after it that
  // touches this item.
  m_field->SetNamespace(nullptr);  // frees this item
}

// --- TNameField ---

TNameField::TNameField(const TElementInit &Init) : TTextorElement(Init) {
  SetTextFlags(TextFlags() | ttfFieldFrame | ttfEmptyIsWide);
  SetInputFlags(0x4F);  // one line
}

// BeginDestroy comes first so that code reached while the item unregisters sees the field as being
// destroyed.
TNameField::~TNameField() {
  BeginDestroy();
  m_item.reset();
}

void TNameField::SetFlags(uint8_t Flags) {
  if (Flags == m_flags) return;
  // Only the bits that toggled are acted on. For example, old flags 0011 and new flags 0110 give
  // changed = 0101.
  const uint8_t changed = m_flags ^ Flags;
  m_flags = Flags;
  if (changed & nfHideEmptyImage) RefreshImage();
  if (changed & nfRegister) RefreshRegistration();
  // Changing the unique-check flag makes the namespace look at this item again.
  if ((changed & nfUniqueCheck) && m_item && m_namespace) m_namespace->ItemChanged(m_item.get());
}

void TNameField::SetImageIndex(int Index) {
  if (Index == m_imageIndex) return;
  m_imageIndex = Index;
  // Listeners of the namespace are told of the new image before the field updates its own look.
  if (m_item && m_namespace) m_namespace->SendEvent(neImageChanged, m_item.get());
  RefreshImage();
  Invalidate();
}

bool TNameField::ShowsImage() {
  // The image shows when an image index is set, unless nfHideEmptyImage is on and the name is
  // empty.
  return ImageIndex() >= 0 && !((m_flags & nfHideEmptyImage) && Text().isEmpty());
}

void TNameField::RefreshImage() {
  const bool shown = ShowsImage();
  // Nothing is laid out again unless the shown state actually flips.
  if (shown == m_imageShown) return;
  m_imageShown = shown;
  // The text moves by the image's width: lay it out again.
  if (IsDestroying()) return;
  Textor().Invalidate();
  FitToText();
  Invalidate();
}

namespace {

constexpr int kKindImageSize = 12;  // the character images

// The gap between the kind image and the name.
int KindImageGap(TVisualElement *Element) {
  // With no sheet there is no theme to ask, so the gap defaults to 2.
  return Element->Sheet() ? Element->Sheet()->Canvas().Theme().Images(stiChar).Gap : 2;
}

}  // namespace

void TNameField::GetPadding(QMargins &Rect) {
  TTextorElement::GetPadding(Rect);
  // m_imageShown is updated here so that RefreshImage compares against the state the last layout
  // used.
  m_imageShown = ShowsImage();
  if (!m_imageShown) return;
  // The image takes the place of the padding's last gap, as in image-and-text boxes.
  const int gap = KindImageGap(this);
  // For example, a base left padding of 4 with a gap of 2 gives max(2, 0) + 12 + 2 = 16.
  Rect.setLeft(std::max(Rect.left() - gap, 0) + kKindImageSize + gap);
}

QRect TNameField::ImageRect() {
  if (!ShowsImage()) return {};
  QMargins padding;
  // This uses the base padding, not this class's widened padding, so the image sits where the base
  // padding's last gap would start.
  TTextorElement::GetPadding(padding);
  const int left = std::max(padding.left() - KindImageGap(this), 0);
  QRect client;
  GetClientRect(client);
  // Centred on the first row, where the name stands.
  const int rowHeight = FirstRowHeight() > 0 ? FirstRowHeight() : client.height();
  // For example, a 20-pixel first row puts the 12-pixel image 4 pixels below the client top.
  const int top = client.top() + (rowHeight - kKindImageSize) / 2;
  return QRect(client.left() + left, top, kKindImageSize, kKindImageSize);
}

void TNameField::PaintFrame(TCustomSheetCanvas &Canvas) {
  TTextorElement::PaintFrame(Canvas);
  const QRect image = ImageRect();
  if (!image.isEmpty()) Canvas.DrawCharImage(image.left(), image.top(), ImageIndex());
}

// The old item is dropped first, which unregisters it from the old namespace. Only then is
// registration tried in the new one.
void TNameField::SetNamespace(TNamespace *Space) {
  if (Space == m_namespace) return;
  m_item.reset();
  m_namespace = Space;
  RefreshRegistration();
}

void TNameField::RefreshRegistration() {
  // The field is registered only with a namespace, the nfRegister flag and a non-empty name, and
  // only while it is not being destroyed. An empty name therefore never sits in a namespace.
  const bool wanted = m_namespace && (m_flags & nfRegister) && !IsDestroying() && !Text().isEmpty();
  if (wanted == bool(m_item)) return;
  if (wanted) {
    m_item = std::make_unique<TNameFieldNamespaceItem>(m_namespace, this);
    m_item->Register();
  } else {
    m_item.reset();
  }
  // The marks of the name come and go with the item.
  Check();
}

TNamespace *TNameField::FindNamespace() {
  // The namespace is looked up from the owning element, so the field shares its owner's scope.
  const TElement *element = Owner() ? Owner() : this;
  return FindOwnerNamespace(element);
}

void TNameField::RefreshNamespace() { SetNamespace(IsDestroying() ? nullptr : FindNamespace()); }

// --- The reference sign ---

void TNameField::RefreshReferenceSign() {
  // While the field is being freed the sign, a part, goes with it: it is not freed here,
  // in the middle of the request that walks the field's parts.
  if (IsDestroying()) {
    m_referenceSign = nullptr;
    return;
  }
  TSheet *sheet = Sheet();
  // The sign needs a sheet with a root, a visible field, and an item with at least one reference.
  const bool wanted =
      sheet && sheet->Root() && IsVisible() && m_item && m_item->ReferenceCount() > 0;
  if (!wanted) {
    FreeReferenceSign();
    return;
  }
  if (m_referenceSign) {
    m_referenceSign->Invalidate();
  } else {
    m_referenceSign = TElement::NewPart<TReferenceSignElement>(this, nullptr, this);
    // The sign is a part of the field but is drawn on the sheet root. That lets it stand outside
    // the field's bounds, and PlaceReferenceSign therefore works in root coordinates.
    m_referenceSign->SetVisualParent(sheet->Root());
  }
  PlaceReferenceSign();
}

void TNameField::FreeReferenceSign() {
  if (!m_referenceSign) return;
  TReferenceSignElement *sign = m_referenceSign;
  // The pointer is cleared before the delete, so any calls made during the deletion see no sign.
  m_referenceSign = nullptr;
  delete sign;
}

void TNameField::PlaceReferenceSign() {
  if (!m_referenceSign || !Sheet() || IsDestroying()) return;
  TVisualElement *root = Sheet()->Root();
  const int h = m_referenceSign->Height();
  // The field's bottom-left corner, raised by the sign's height, is mapped field to sheet to root.
  // The sign's bottom therefore lines up with the field's bottom.
  const QPoint p = root->FromSheet(ToSheet(QPoint(0, Height() - h)));
  m_referenceSign->SetBounds(p.x(), p.y(), m_referenceSign->Width(), h, m_referenceSign->Descent());
}

void TNameField::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  // The sign is stored under the key "ReferenceSign". ShouldSavePart still keeps it out of every
  // save.
  if (Part && Part == m_referenceSign) {
    Name = QStringLiteral("ReferenceSign");
    return;
  }
  TTextorElement::GetPartName(Part, Filer, Name);
}

bool TNameField::ShouldSavePart(const TSchemeSaver &Saver, TElement *Part) {
  // Made again from the references; not even an undo snapshot keeps it.
  if (Part && Part == m_referenceSign) return false;
  return TTextorElement::ShouldSavePart(Saver, Part);
}

// Any move or resize of the field moves the sign with it.
void TNameField::BoundsChanged(const QRect &OldBounds, int OldDescent) {
  TTextorElement::BoundsChanged(OldBounds, OldDescent);
  PlaceReferenceSign();
}

void TNameField::PositionChanged() {
  TTextorElement::PositionChanged();
  PlaceReferenceSign();
}

void TNameField::VisibilityChanged() {
  TTextorElement::VisibilityChanged();
  RefreshReferenceSign();
}

void TNameField::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) {
  TTextorElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
  // Only attaching can add the sheet root the sign needs. Other relayouts leave the sign where
  // PlaceReferenceSign put it.
  if (Attached) RefreshReferenceSign();
}

void TNameField::DetachFromSheet() {
  // Leaving the sheet removes the root the sign was drawn on, so the sign is freed.
  TTextorElement::DetachFromSheet();
  FreeReferenceSign();
}

intptr_t TNameField::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  const intptr_t result = TTextorElement::HandleMessage(Code, P1, P2);
  // The state is cleared after the base handler has processed the destroy request.
  if (Code == rqDestroying) {
    m_item.reset();
    m_namespace = nullptr;
    m_referenceSign = nullptr;  // a part: it goes with the field
  }
  return result;
}

void TNameField::IDChanged(int OldID) {
  TTextorElement::IDChanged(OldID);
  if (m_item && m_namespace) {
    // The namespace is sent the item's key as it reads after the ID change.
    const QString key = m_item->Key();
    m_namespace->SendEvent(neKeyChanged, m_item.get(), &key);
  }
}

void TNameField::AncestryChanged() {
  TTextorElement::AncestryChanged();
  // Moving the element can change its scope, so the namespace is looked up again.
  RefreshNamespace();
}

void TNameField::ContentChanged() {
  TTextorElement::ContentChanged();
  if (IsDestroying()) return;
  if (m_flags & nfHideEmptyImage) RefreshImage();
  // A registered field with a new non-empty name only notifies the namespace. Emptying the name,
  // or filling a field that has no item, re-decides registration instead.
  if (m_item && !Text().isEmpty())
    m_namespace->SendEvent(neNameChanged, m_item.get());
  else
    RefreshRegistration();
  // The owner is told about every name change, including the change to an empty name.
  if (auto *named = dynamic_cast<TNamedElement *>(Owner())) named->NameChanged();
}

void TNameField::CheckValue() {
  TTextorElement::CheckValue();
  if (!m_item) return;
  const uint8_t status = m_item->Status();
  const QString name = PrepareForMessage(m_item->Name());
  // Each message uses the localized text with the name filled in. When the id loads nothing, the
  // English text is used with %1 replaced by the name. Every message is linked to this field's ID.
  auto add = [&](int Id, const QString &English) {
    QString text = Localization().FormatString(Id, name);
    if (text.isEmpty()) text = QString(English).replace(QStringLiteral("%1"), name);
    EnsureMessages().AddLinked(mkValueInvalid, text, ID());
  };
  // The checks are independent, so a name with several status bits gets one message per bit.
  if (status & nsDuplicate)
    add(kStrDuplicate, QStringLiteral("An element with the name \"%1\" [already exists], you "
                                      "need to give elements different names"));
  if (status & nsReserved)
    add(kStrReserved, QStringLiteral("Name \"%1\" [is reserved], you need to choose another name"));
  if (status & nsReservedKey)
    add(kStrReservedKey,
        QStringLiteral("Name \"%1\" [is reserved]: the element stores data of its own under this "
                       "key, you need to choose another name"));
}

void TNameField::GetHint(QString &Text) {
  QString own;
  TTextorElement::GetHint(own);
  // The hint lines are joined by CRLF in this order: the name hint, the base hint if any, the
  // uniqueness line when nfUniqueCheck is set, and the case line.
  Text = Localization().LoadStringOr(kStrNameHint, QStringLiteral("Element name."));
  if (!own.isEmpty()) Text += QStringLiteral("\r\n") + own;
  if (m_flags & nfUniqueCheck)
    Text += QStringLiteral("\r\n") + Localization().LoadString(kStrNameUnique);
  Text += QStringLiteral("\r\n") + Localization().LoadString(kStrNameCase);
}

bool TNameField::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  // Autoname applies only when aimed at this field. It is refused when the flag is off or no name
  // can be suggested.
  if (Item == NamingPalette().Autoname && Target == this) {
    if (!(m_flags & nfAutoname) || !CanSuggestName()) return false;
    const QString name = SuggestedName();
    // No undo step is recorded when the suggested name matches the current one.
    if (name != Text()) SetValueUndoable(name);
    return true;
  }
  return TTextorElement::ExecuteCommand(Target, Item, Checked);
}

void TNameField::CollectCommands(TCommandList &List) {
  TTextorElement::CollectCommands(List);
  if (m_flags & nfAutoname) AddCommand(List, NamingPalette().Autoname);
}

void TNameField::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  TTextorElement::GetCommandState(Item, State);
  // Autoname's enabled state follows CanSuggestName, whatever the base set.
  if (Item == NamingPalette().Autoname) State.Enabled = CanSuggestName();
}

int TNameField::ThemeElement() { return steName; }

void TNameField::NameVisibilityChanged() {
  if (m_item && m_namespace) m_namespace->SendEvent(neVisibilityChanged, m_item.get());
}

// --- TTitledNameField ---

TTitledNameField::TTitledNameField(const TElementInit &Init) : TNameField(Init) {}

// BeginDestroy runs here as well, so the field is already marked as being destroyed before the
// TNameField destructor runs.
TTitledNameField::~TTitledNameField() { BeginDestroy(); }

TNamedElement *TTitledNameField::NamedOwner() const {
  return dynamic_cast<TNamedElement *>(Owner());
}

int TTitledNameField::ThemeElement() {
  TNamedElement *owner = NamedOwner();
  // Visibility mode 0, or a field without a named owner, gets the plain name look. Otherwise the
  // look shows whether the owner is private or public.
  if (!owner || owner->VisibilityMode() == 0) return steName;
  return owner->VisibilityValue() == nvPrivate ? steNamePrivate : steNamePublic;
}

QString TTitledNameField::Description() {
  TNamedElement *owner = NamedOwner();
  if (!owner || !owner->DescriptionField()) return {};
  // The description is the owner's description text, and is empty when that field is not a text
  // element.
  auto *text = dynamic_cast<TTextorElement *>(owner->DescriptionField());
  return text ? text->Text() : QString();
}

void TTitledNameField::CollectReferences(std::vector<TReference *> &List) {
  if (TNamedElement *owner = NamedOwner()) owner->CollectReferences(this, List);
}

uint8_t TTitledNameField::Visibility() {
  TNamedElement *owner = NamedOwner();
  // A field without a named owner counts as public.
  return owner ? owner->VisibilityValue() : uint8_t(nvPublic);
}

// --- TNamedElement ---

TNamedElement::TNamedElement(const TElementInit &Init) : TTitledElement(Init) {
  // Virtual calls in a constructor go to this class's own versions, so NameFieldClass here is
  // always TNamedElement's.
  m_nameField = CreateNameField();
}

TNamedElement::~TNamedElement() { BeginDestroy(); }

TNameField *TNamedElement::CreateNameField() {
  const TElementClass *kind = NameFieldClass();
  // A part that is not a TNameField is dropped from the result, and the element then has no name
  // field.
  auto *field = kind ? dynamic_cast<TNameField *>(kind->CreatePart(this)) : nullptr;
  if (field) field->SetVisualParent(this);
  return field;
}

const TElementClass *TNamedElement::NameFieldClass() { return &TTitledNameField::StaticClass(); }

void TNamedElement::RecreateNameField() {
  TNameField *old = m_nameField;
  // The member is cleared before the delete, so calls made while the old field is freed do not
  // reach it.
  m_nameField = nullptr;
  delete old;
  m_nameField = CreateNameField();
}

void TNamedElement::CollectReferences(TNameField *, std::vector<TReference *> &) {}

// The default base name is the element kind's name, and the number-first flag is left as the
// caller set it.
QString TNamedElement::BaseName(bool &) { return ClassType().KindName(); }

void TNamedElement::SetVisibilityMode(uint8_t Mode) {
  m_visibilityMode = Mode;
  // Modes 2 and 4 start out private and all other modes start out public. The value is applied
  // directly, with no undo step.
  ApplyVisibility(Mode == 2 || Mode == 4 ? nvPrivate : nvPublic);
}

void TNamedElement::SetVisibility(uint8_t Value) {
  // User changes go through an operation so they can be undone. ApplyVisibility is the version
  // without undo.
  if (Value == m_visibility) return;
  (new TNamedElementVisibilityOperation(this, Value))->Perform();
}

void TNamedElement::ApplyVisibility(uint8_t Value) {
  if (Value == m_visibility) return;
  m_visibility = Value;
  NameVisibilityChanged();
}

void TNamedElement::NameVisibilityChanged() {
  if (!m_nameField) return;
  m_nameField->NameVisibilityChanged();
  m_nameField->Invalidate();
}

void TNamedElement::MakeAutomaticName() {
  if (!m_nameField || !m_nameField->Namespace()) return;
  // No name is made unless the field is in a namespace and automatic naming is enabled in the
  // settings.
  if (!NamingSettings().FillEnabled().Value()) return;
  bool numberFirst = true;
  const QString base = BaseName(numberFirst);
  if (base.isEmpty()) return;
  // numberFirst starts as true and an override of BaseName may change it. An empty or unchanged
  // result leaves the field alone.
  const QString name = m_nameField->Namespace()->MakeAutomaticName(base, numberFirst);
  if (!name.isEmpty() && name != m_nameField->Text()) m_nameField->SetText(name);
}

void TNamedElement::InitNew() {
  TTitledElement::InitNew();
  MakeAutomaticName();
}

void TNamedElement::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (Part == m_nameField) {
    Name = QStringLiteral("Name");
    return;
  }
  TTitledElement::GetPartName(Part, Filer, Name);
}

void TNamedElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TTitledElement::Load(Loader, Knot);
  // Only modes 3 and 4 read Visibility. A case-insensitive "Private" means private, and anything
  // else, a missing value included, means public.
  if (VisibilityMode() == 3 || VisibilityMode() == 4)
    ApplyVisibility(
        Knot.ReadString(u"Visibility").compare(QStringLiteral("Private"), Qt::CaseInsensitive) == 0
            ? nvPrivate
            : nvPublic);
}

void TNamedElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TTitledElement::Save(Saver, Knot);
  // Only a private value is written, so a public element saves no Visibility key and loads back as
  // public.
  if ((VisibilityMode() == 3 || VisibilityMode() == 4) && m_visibility == nvPrivate)
    Knot.WriteString(QStringLiteral("Visibility"), QStringLiteral("Private"));
}

bool TNamedElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  const TNamingPalette &palette = NamingPalette();
  // In mode 0 these commands pass to the base. Modes 1 and 2 fix the visibility, so the command is
  // refused. Modes 3 and 4 set it with undo.
  if ((Item == palette.Public || Item == palette.Private) && VisibilityMode() != 0) {
    if (VisibilityMode() < 3) return false;
    SetVisibility(Item == palette.Private ? nvPrivate : nvPublic);
    return true;
  }
  return TTitledElement::ExecuteCommand(Target, Item, Checked);
}

void TNamedElement::CollectCommands(TCommandList &List) {
  TTitledElement::CollectCommands(List);
  if (VisibilityMode() == 0) return;
  AddCommand(List, NamingPalette().Private);
  AddCommand(List, NamingPalette().Public);
}

void TNamedElement::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  TTitledElement::GetCommandState(Item, State);
  const TNamingPalette &palette = NamingPalette();
  if (Item != palette.Public && Item != palette.Private) return;
  // The Private item is checked when the element is private, and the Public item when it is
  // public.
  State.Checked = (Item == palette.Private) == (m_visibility == nvPrivate);
  State.Enabled = VisibilityMode() >= 3;
}

void TNamedElement::ExpandButtonChanged(TExpandButton *Button) {
  TTitledElement::ExpandButtonChanged(Button);
  // The namespace hears about expand changes only when the field has nfSendExpand set and the
  // button is this element's own title button.
  if (!m_nameField || !(m_nameField->Flags() & nfSendExpand) || Button != ExpandButton()) return;
  TNamespaceOwnItem *item = m_nameField->Item();
  if (item && m_nameField->Namespace()) m_nameField->Namespace()->SendEvent(neExpandChanged, item);
}

void TNamedElement::WriteTitle(TTitleWriter &Writer) {
  TTitledElement::WriteTitle(Writer);
  // The name is written after the base title's items.
  if (m_nameField) Writer.AddElement(m_nameField);
}

// --- TNamedElementVisibilityOperation ---

TNamedElementVisibilityOperation::TNamedElementVisibilityOperation(TNamedElement *Element,
                                                                   uint8_t Value)
    : TElementOperation(Element, true), m_newValue(Value) {}

void TNamedElementVisibilityOperation::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  auto *named = dynamic_cast<TNamedElement *>(Element);
  if (!named) return;
  // The old value is captured only on the first run, so a redo does not overwrite the value that
  // undo restores.
  if (!m_done) m_oldValue = named->VisibilityValue();
  m_done = true;
  named->ApplyVisibility(m_newValue);
}

void TNamedElementVisibilityOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  if (auto *named = dynamic_cast<TNamedElement *>(Element)) named->ApplyVisibility(m_oldValue);
}

// --- The palette ---

const TNamingPalette &NamingPalette() {
  // Built once, on first use. Autoname goes into the framework's Actions group. Public and Private
  // go into a new Visibility group, and each takes its image from a strip.
  static const TNamingPalette palette = [] {
    const TFrameworkPalette &framework = FrameworkPalette();
    TNamingPalette p{};
    p.Autoname = new TSchemePaletteItem(
        framework.Actions, 100, 2731, 2732,
        StripImage(LargeImages(), QStringLiteral("diNamingElementsLargeImages"), 0), 0x140);
    p.Visibility = new TPaletteGroup(&Palette(), 1200, 2900);
    const QString strip = QStringLiteral("diBaseElementsLargeImages");
    p.Public = new TSchemePaletteItem(p.Visibility, 20, 2903, 2904,
                                      StripImage(LargeImages(), strip, 1), 0x540);
    p.Private = new TSchemePaletteItem(p.Visibility, 10, 2901, 2902,
                                       StripImage(LargeImages(), strip, 0), 0x540);
    return p;
  }();
  return palette;
}

}  // namespace corvina
