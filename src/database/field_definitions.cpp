// SPDX-License-Identifier: MIT
// The value-defining field definitions: parts, stored keys, hints, title rows, display names.
#include "database/field_definitions.h"

#include "database/field_definition_units.h"
#include "database/meta_element.h"
#include "editor/elements/simple_elements.h"
#include "editor/elements/simple_text_elements.h"
#include "editor/elements/titled_text_elements.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

// Each definition class is declared here with its base. The custom field and the predefined-values
// base are the two abstract classes; each of the eight value kinds is concrete.
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomFieldElement, TNamedElement)
CORVINA_DEFINE_ELEMENT(TElement_BooleanField, TCustomFieldElement)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomFieldWithPredefinedValuesElement, TCustomFieldElement)
CORVINA_DEFINE_ELEMENT(TElement_TextField, TCustomFieldWithPredefinedValuesElement)
CORVINA_DEFINE_ELEMENT(TElement_NumberField, TCustomFieldWithPredefinedValuesElement)
CORVINA_DEFINE_ELEMENT(TElement_MemoField, TCustomFieldElement)
CORVINA_DEFINE_ELEMENT(TElement_ImageField, TCustomFieldElement)
CORVINA_DEFINE_ELEMENT(TElement_FileNameField, TCustomFieldElement)
CORVINA_DEFINE_ELEMENT(TElement_PathField, TCustomFieldElement)
CORVINA_DEFINE_ELEMENT(TElement_DateTimeField, TCustomFieldElement)

namespace {

// Localized string ids of the part hints. GetPartHint loads one of them when the part asked about
// is the matching member.
enum : int {
  kStrHintCaption = 6801,
  kStrHintHint = 6802,
  kStrHintDefaultValue = 6803,
  kStrHintNeedValue = 6804,
  kStrHintUseInSearch = 6805,
  kStrHintMask = 6819,
  kStrHintInitByNow = 6820,
};

// Text and input flags of the parts.
constexpr uint32_t kCaptionTextFlags = 0x44C00;
constexpr uint32_t kCaptionInputFlags = 0x4F;  // one line
constexpr uint32_t kHintInputFlags = 0x6F;     // line feeds allowed
constexpr uint32_t kNameInputFlags = 0x487;    // Latin letters, digits, "_"; not a digit first
constexpr uint32_t kTextDefaultTextFlags = 0x44800;
constexpr uint32_t kNumberDefaultInputFlags = 0x1042;  // a floating-point number
constexpr uint32_t kPredefinedTextFlags = 0x84000;
constexpr uint32_t kPredefinedInputFlags = 0x6F;
constexpr uint32_t kNumberPredefinedInputFlags = 0x62;  // digits, other characters, line feeds

// Loads a localized string through the shared Localization object.
QString Str(int Id) { return Localization().LoadString(Id); }

// A null part gives an empty string, so the text accessors also work for kinds that never made
// that part.
QString TextOf(TTextorElement *Part) { return Part ? Part->Text() : QString(); }

// The first match sets Found, and later calls then leave Text alone. A null Part never matches, so
// a member that was not created (null) cannot be matched by a null argument.
void PartHint(TElement *Part, TElement *Wanted, int Id, QString &Text, bool &Found) {
  if (Found || !Part || Part != Wanted) return;
  Text = Str(Id);
  Found = true;
}

// Returns true on a match so that callers can chain calls with || and stop at the first stored key
// found. A null Part matches nothing, as in PartHint.
bool PartName(TElement *Part, TElement *Wanted, const char *Key, QString &Name) {
  if (!Part || Part != Wanted) return false;
  Name = QLatin1String(Key);
  return true;
}

}  // namespace

// --- Kinds ---

TRecordFieldKind RecordFieldKindOf(const TElementClass *DefinitionClass) {
  // Maps by exact class pointer, so a class derived from one of these kinds would still give
  // rfkNone.
  struct TRow {
    const TElementClass *Class;
    TRecordFieldKind Kind;
  };
  const TRow rows[] = {
      {&TElement_TextField::StaticClass(), rfkText},
      {&TElement_BooleanField::StaticClass(), rfkBoolean},
      {&TElement_NumberField::StaticClass(), rfkNumber},
      {&TElement_MemoField::StaticClass(), rfkMemo},
      {&TElement_ImageField::StaticClass(), rfkImage},
      {&TElement_FileNameField::StaticClass(), rfkFileName},
      {&TElement_PathField::StaticClass(), rfkPath},
      {&TElement_DateTimeField::StaticClass(), rfkDateTime},
  };
  for (const TRow &r : rows)
    if (r.Class == DefinitionClass) return r.Kind;
  return rfkNone;
}

// rfkNone is rejected before the equality test, so (rfkNone, rfkNone) is false. Each pair is
// checked in both orders: (rfkPath, rfkText) matches {rfkText, rfkPath} and is true. Boolean, memo
// and image are compatible only with themselves.
bool AreRecordFieldKindsCompatible(TRecordFieldKind A, TRecordFieldKind B) {
  if (A == rfkNone || B == rfkNone) return false;
  if (A == B) return true;
  static const TRecordFieldKind pairs[][2] = {
      {rfkText, rfkNumber},     {rfkText, rfkDateTime}, {rfkText, rfkFileName}, {rfkText, rfkPath},
      {rfkNumber, rfkFileName}, {rfkNumber, rfkPath},   {rfkFileName, rfkPath},
  };
  for (const auto &p : pairs)
    if ((p[0] == A && p[1] == B) || (p[0] == B && p[1] == A)) return true;
  return false;
}

// A text of exactly 50 characters is returned unchanged. A text of 60 characters becomes its first
// 47 plus "...", which is 50 characters.
QString ShortenDisplayText(const QString &Text) {
  if (Text.size() <= 50) return Text;
  return Text.left(47) + QStringLiteral("...");
}

// --- TCustomFieldElement ---

TCustomFieldElement::TCustomFieldElement(const TElementInit &Init) : TNamedElement(Init) {
  // Adds toFrameB to the inherited title options and creates the expand button with false. It also
  // creates the description part.
  SetTitleOptions(TitleOptions() | toFrameB);
  CreateExpandButton(false);
  CreateDescription();
  // NameField may be null, so the input flags are set only when it exists.
  if (TNameField *name = NameField()) name->SetInputFlags(kNameInputFlags);
}

TCustomFieldElement::~TCustomFieldElement() { BeginDestroy(); }

// The Create* calls are virtual. They run from a concrete kind's constructor, so that kind's
// overrides apply: Boolean's null need-value and use-in-search parts, for example. The name image
// is the kind's offset in the field-kind strip, so date-time takes FieldKindImage(7).
void TCustomFieldElement::CreateFieldParts() {
  m_caption = CreateCaptionPart();
  m_hint = CreateTextPart(kCaptionTextFlags, kHintInputFlags);
  m_needValue = CreateNeedValuePart();
  m_useInSearch = CreateUseInSearchPart();
  if (TNameField *name = NameField()) name->SetImageIndex(FieldKindImage(NameImageOffset()));
}

// The part is owned by this definition through NewPart and is also made its visual child, so it is
// laid out inside the definition's title.
TTextorElement *TCustomFieldElement::CreateTextPart(uint32_t TextFlags, uint32_t InputFlags) {
  auto *part = TElement::NewPart<TTextorElement>(this, nullptr);
  part->SetTextFlags(TextFlags);
  part->SetInputFlags(InputFlags);
  part->SetVisualParent(this);
  return part;
}

// Clearing ekInOwnerKnot stores the box in a knot of its own. A CaptionId of 0 leaves the caption
// unset, as for Boolean's default-value box.
TCheckBoxField *TCustomFieldElement::CreateBoxPart(int CaptionId, bool DefaultChecked) {
  auto *box = TElement::NewPart<TCheckBoxField>(this, nullptr);
  box->SetKindFlags(box->KindFlags() & uint8_t(~ekInOwnerKnot));
  if (CaptionId) box->SetCaption(Str(CaptionId));
  box->SetDefaultChecked(DefaultChecked);
  box->SetVisualParent(this);
  return box;
}

TTextorElement *TCustomFieldElement::CreateCaptionPart() {
  return CreateTextPart(kCaptionTextFlags, kCaptionInputFlags);
}

TCheckBoxField *TCustomFieldElement::CreateNeedValuePart() {
  return CreateBoxPart(kStrBoxNeedValue, false);
}

TCheckBoxField *TCustomFieldElement::CreateUseInSearchPart() {
  return CreateBoxPart(kStrBoxUseInSearch, true);
}

// Kinds that make no use-in-search box (Boolean, image, file name, path) have a null member here
// and so give skNone.
int TCustomFieldElement::GetSearchKind() {
  return m_useInSearch && m_useInSearch->Checked() ? skValues : skNone;
}

QString TCustomFieldElement::NameText() const {
  TNameField *name = NameField();
  return name ? name->Text() : QString();
}

QString TCustomFieldElement::CaptionText() const { return TextOf(m_caption); }

QString TCustomFieldElement::HintText() const { return TextOf(m_hint); }

bool TCustomFieldElement::NeedValue() const { return m_needValue && m_needValue->Checked(); }

// The name is always shortened; caption or hint is shortened only when present. Name "price" with
// caption "Unit price" gives "Unit price (price)". With no caption and no hint it gives "price". A
// caption equal to the shortened name also gives just the name.
QString TCustomFieldElement::DisplayName() const {
  const QString name = ShortenDisplayText(NameText());
  QString other = CaptionText();
  if (other.isEmpty()) other = HintText();
  if (other.isEmpty()) return name;
  other = ShortenDisplayText(other);
  if (other == name) return name;
  return QStringLiteral("%1 (%2)").arg(other, name);
}

// The four common parts are checked in turn. A part that matches none of them is passed to the
// base class for its hint.
void TCustomFieldElement::GetPartHint(TElement *Part, QString &Text) {
  bool found = false;
  PartHint(Part, m_caption, kStrHintCaption, Text, found);
  PartHint(Part, m_hint, kStrHintHint, Text, found);
  PartHint(Part, m_needValue, kStrHintNeedValue, Text, found);
  PartHint(Part, m_useInSearch, kStrHintUseInSearch, Text, found);
  if (!found) TNamedElement::GetPartHint(Part, Text);
}

// These are the keys the parts are stored under. Any other part gets its name from the base class.
void TCustomFieldElement::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (PartName(Part, m_caption, "Caption", Name) || PartName(Part, m_hint, "Hint", Name) ||
      PartName(Part, m_needValue, "NeedValue", Name) ||
      PartName(Part, m_useInSearch, "UseInSearch", Name))
    return;
  TNamedElement::GetPartName(Part, Filer, Name);
}

// The structure is told only once, at the first rqDestroying before destruction has begun. The
// message is always passed on to the base class.
intptr_t TCustomFieldElement::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  if (Code == rqDestroying && !IsDestroying()) TellStructureOfGoing(this);
  return TNamedElement::HandleMessage(Code, P1, P2);
}

// The name waits only if a name field exists, no owner namespace is found yet and the name is
// still empty. A definition made inside a structure, or one given a name, never waits.
void TCustomFieldElement::InitNew() {
  TNamedElement::InitNew();
  TNameField *name = NameField();
  m_namePending = name && !FindOwnerNamespace(this) && name->Text().isEmpty();
}

// The flag is cleared before MakeAutomaticName, so the automatic name is given at most once.
void TCustomFieldElement::TakePendingName() {
  TNameField *name = NameField();
  if (!m_namePending || !name || IsDestroying() || !FindOwnerNamespace(this)) return;
  m_namePending = false;
  // The name field follows its new place only after its owner hears of it.
  name->SetNamespace(name->FindNamespace());
  MakeAutomaticName();
}

// Runs after the base class has handled the new ancestry. This is the point at which a definition
// inserted into a structure can finally take its pending name.
void TCustomFieldElement::AncestryChanged() {
  TNamedElement::AncestryChanged();
  TakePendingName();
}

// NamePending is read only when loading an undo snapshot, with false as the default.
// TakePendingName then names the definition at once if it already stands in a namespace; otherwise
// it keeps waiting.
void TCustomFieldElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TNamedElement::Load(Loader, Knot);
  if (Loader.Mode() == fmUndo && Knot.ReadBoolean(u"NamePending", false)) {
    m_namePending = true;
    TakePendingName();
  }
}

// The key is written only for undo snapshots and only while the name waits, so other saves never
// contain it.
void TCustomFieldElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TNamedElement::Save(Saver, Knot);
  if (Saver.Mode() == fmUndo && m_namePending)
    Knot.WriteBoolean(QStringLiteral("NamePending"), true);
}

// Focus goes to the caption when that part exists and is visible; otherwise the base class
// activates the definition.
void TCustomFieldElement::Activate() {
  if (m_caption && m_caption->IsVisible()) {
    m_caption->Activate();
    return;
  }
  TNamedElement::Activate();
}

// A collapsed title shows only the base title, the caption label and caption, small image 7 and
// the hint. An expanded title adds each existing box on a row of its own, then the kind's rows.
void TCustomFieldElement::WriteTitle(TTitleWriter &Writer) {
  TNamedElement::WriteTitle(Writer);
  if (m_caption) {
    Writer.AddLabel(Str(kStrLabelCaption));
    Writer.AddElement(m_caption);
  }
  Writer.AddSmallImage(FieldSmallImage(7));
  if (m_hint) Writer.AddElement(m_hint);
  if (!IsExpanded()) return;
  for (TCheckBoxField *box : {m_needValue, m_useInSearch}) {
    if (!box) continue;
    Writer.EndRow();
    Writer.AddElement(box);
  }
  WriteKindRows(Writer);
}

// --- TElement_BooleanField ---

TElement_BooleanField::TElement_BooleanField(const TElementInit &Init) : TCustomFieldElement(Init) {
  // CreateFieldParts runs first; Boolean's overrides leave the need-value and use-in-search
  // members null. The default-value box follows, with no caption and unchecked by default.
  CreateFieldParts();
  m_default = CreateBoxPart(0, false);
}

TElement_BooleanField::~TElement_BooleanField() { BeginDestroy(); }

// A missing default box reads as false.
bool TElement_BooleanField::DefaultValue() const { return m_default && m_default->Checked(); }

void TElement_BooleanField::GetPartHint(TElement *Part, QString &Text) {
  if (Part && Part == m_default) {
    Text = Str(kStrHintDefaultValue);
    return;
  }
  TCustomFieldElement::GetPartHint(Part, Text);
}

void TElement_BooleanField::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (PartName(Part, m_default, "DefaultValue", Name)) return;
  TCustomFieldElement::GetPartName(Part, Filer, Name);
}

// One row holds the default-value label and the box.
void TElement_BooleanField::WriteKindRows(TTitleWriter &Writer) {
  Writer.EndRow();
  Writer.AddLabel(Str(kStrLabelDefaultValue));
  if (m_default) Writer.AddElement(m_default);
}

// --- TCustomFieldWithPredefinedValuesElement ---

TCustomFieldWithPredefinedValuesElement::TCustomFieldWithPredefinedValuesElement(
    const TElementInit &Init)
    : TCustomFieldElement(Init) {}

TCustomFieldWithPredefinedValuesElement::~TCustomFieldWithPredefinedValuesElement() {
  BeginDestroy();
}

// The predefined-values flags are ORed onto the container's existing text flags rather than
// replacing them.
void TCustomFieldWithPredefinedValuesElement::CreatePredefinedValuesPart() {
  m_predefined = TElement::NewPart<TTitledTextContainer>(this, nullptr);
  m_predefined->SetTextFlags(m_predefined->TextFlags() | kPredefinedTextFlags);
  m_predefined->SetInputFlags(kPredefinedInputFlags);
  m_predefined->SetVisualParent(this);
}

QString TCustomFieldWithPredefinedValuesElement::PredefinedValuesText() const {
  return TextOf(m_predefined);
}

// Empty text gives an empty list, not one empty entry. CR LF is replaced before lone CR, so
// "a\r\nb\rc" gives a, b and c. Empty lines are kept: "a\n\nb" gives a, an empty entry and b, and
// a final line feed adds an empty last entry.
QStringList TCustomFieldWithPredefinedValuesElement::PredefinedValues() const {
  const QString text = PredefinedValuesText();
  if (text.isEmpty()) return {};
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return lines.split(u'\n');
}

QString TCustomFieldWithPredefinedValuesElement::DefaultValueText() const {
  return TextOf(m_default);
}

// Text is left unchanged for the predefined values; every other part falls through to the common
// parts.
void TCustomFieldWithPredefinedValuesElement::GetPartHint(TElement *Part, QString &Text) {
  if (Part && Part == m_default) {
    Text = Str(kStrHintDefaultValue);
    return;
  }
  // The predefined values have no hint of their own.
  if (Part && Part == m_predefined) return;
  TCustomFieldElement::GetPartHint(Part, Text);
}

// Stored keys of the two kind parts; any other part falls through to the common names.
void TCustomFieldWithPredefinedValuesElement::GetPartName(TElement *Part, const TSchemeFiler *Filer,
                                                          QString &Name) {
  if (PartName(Part, m_predefined, "PredefinedValues", Name) ||
      PartName(Part, m_default, "DefaultValue", Name))
    return;
  TCustomFieldElement::GetPartName(Part, Filer, Name);
}

// The label and the container take their own rows. EnsureRowEnded closes the container's row
// before the default-value label and part.
void TCustomFieldWithPredefinedValuesElement::WriteKindRows(TTitleWriter &Writer) {
  Writer.EndRow();
  Writer.AddLabel(Str(kStrLabelPredefinedValues));
  Writer.EndRow();
  if (m_predefined) Writer.AddContainer(m_predefined);
  Writer.EnsureRowEnded();
  Writer.AddLabel(Str(kStrLabelDefaultValue));
  if (m_default) Writer.AddElement(m_default);
}

// --- TElement_TextField ---

TElement_TextField::TElement_TextField(const TElementInit &Init)
    : TCustomFieldWithPredefinedValuesElement(Init) {
  // The parts are made in this order: the common parts, the predefined values, then the default
  // value.
  CreateFieldParts();
  CreatePredefinedValuesPart();
  // The default value is a one-line text part that uses the caption's input flags.
  SetDefaultValuePart(CreateTextPart(kTextDefaultTextFlags, kCaptionInputFlags));
}

TElement_TextField::~TElement_TextField() { BeginDestroy(); }

// --- TElement_NumberField ---

TElement_NumberField::TElement_NumberField(const TElementInit &Init)
    : TCustomFieldWithPredefinedValuesElement(Init) {
  CreateFieldParts();
  CreatePredefinedValuesPart();
  // Numbers are not shown in the art font.
  TTitledTextContainer *values = PredefinedValuesPart();
  // The art-font flag is cleared and the variant-words flag is set, keeping the other text flags.
  values->SetTextFlags((values->TextFlags() & ~uint32_t(ttfArtFont)) | ttfVariantWords);
  values->SetInputFlags(kNumberPredefinedInputFlags);
  // The default value is a number field instead of a text part, restricted to floating-point
  // input.
  auto *number = TElement::NewPart<TNumberField>(this, nullptr);
  number->SetInputFlags(kNumberDefaultInputFlags);
  number->SetVisualParent(this);
  SetDefaultValuePart(number);
}

TElement_NumberField::~TElement_NumberField() { BeginDestroy(); }

// --- The kinds without parts of their own ---

TElement_MemoField::TElement_MemoField(const TElementInit &Init) : TCustomFieldElement(Init) {
  // Memo, image, file name and path have only the common parts; their overrides decide which boxes
  // exist.
  CreateFieldParts();
}
TElement_MemoField::~TElement_MemoField() { BeginDestroy(); }

TElement_ImageField::TElement_ImageField(const TElementInit &Init) : TCustomFieldElement(Init) {
  CreateFieldParts();
}
TElement_ImageField::~TElement_ImageField() { BeginDestroy(); }

TElement_FileNameField::TElement_FileNameField(const TElementInit &Init)
    : TCustomFieldElement(Init) {
  CreateFieldParts();
}
TElement_FileNameField::~TElement_FileNameField() { BeginDestroy(); }

TElement_PathField::TElement_PathField(const TElementInit &Init) : TCustomFieldElement(Init) {
  CreateFieldParts();
}
TElement_PathField::~TElement_PathField() { BeginDestroy(); }

// --- TElement_DateTimeField ---

TElement_DateTimeField::TElement_DateTimeField(const TElementInit &Init)
    : TCustomFieldElement(Init) {
  CreateFieldParts();
  // The mask is made after the common parts and before the init-by-now box.
  m_mask = TElement::NewPart<TDateTimeMaskField>(this, nullptr);
  // Stored as a knot of its own; an empty mask reports that it must be set.
  m_mask->SetKindFlags(uint8_t((m_mask->KindFlags() & ~ekInOwnerKnot) | ekValueRequired));
  m_mask->SetVisualParent(this);
  // The init-by-now box is checked by default.
  m_initByNow = CreateBoxPart(kStrBoxInitByNow, true);
}

TElement_DateTimeField::~TElement_DateTimeField() { BeginDestroy(); }

QString TElement_DateTimeField::MaskText() const { return TextOf(m_mask); }

bool TElement_DateTimeField::InitByNow() const { return m_initByNow && m_initByNow->Checked(); }

// The two date-time parts are checked first; any other part goes to the common hints.
void TElement_DateTimeField::GetPartHint(TElement *Part, QString &Text) {
  bool found = false;
  PartHint(Part, m_mask, kStrHintMask, Text, found);
  PartHint(Part, m_initByNow, kStrHintInitByNow, Text, found);
  if (!found) TCustomFieldElement::GetPartHint(Part, Text);
}

void TElement_DateTimeField::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (PartName(Part, m_mask, "Mask", Name) || PartName(Part, m_initByNow, "InitByNow", Name))
    return;
  TCustomFieldElement::GetPartName(Part, Filer, Name);
}

// The mask label and mask share one row, and the init-by-now box gets the next row.
void TElement_DateTimeField::WriteKindRows(TTitleWriter &Writer) {
  Writer.EndRow();
  Writer.AddLabel(Str(kStrLabelMask));
  if (m_mask) Writer.AddElement(m_mask);
  Writer.EndRow();
  if (m_initByNow) Writer.AddElement(m_initByNow);
}

}  // namespace corvina
