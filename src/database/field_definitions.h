// SPDX-License-Identifier: MIT
// The value-defining field definitions of a record structure: their parts, keys and title.
#pragma once

#include <QString>
#include <QStringList>

#include "editor/elements/name_field.h"

namespace corvina {

class TCheckBoxField;
class TDateTimeMaskField;
class TTextorElement;
class TTitledTextContainer;

// The kind of record field a definition makes. The record layer maps each kind to its
// element class; definitions name only the kind, so that they do not depend on records.
enum TRecordFieldKind : uint8_t {
  rfkNone = 0,
  rfkText,
  rfkBoolean,
  rfkNumber,
  rfkMemo,
  rfkImage,
  rfkFileName,
  rfkPath,
  rfkDateTime,
};

// The record field kind of a definition class: exactly the eight value kinds; every other
// class (layout items included) gives rfkNone.
TRecordFieldKind RecordFieldKindOf(const TElementClass *DefinitionClass);
// Equal kinds, or one of the seven pairs a value may be carried over between: text and
// number, text and date-time, text and file name, text and path, number and file name,
// number and path, file name and path. rfkNone is compatible with nothing.
bool AreRecordFieldKindsCompatible(TRecordFieldKind A, TRecordFieldKind B);

// Search kinds (GetSearchKind).
enum : int {
  skNone = 0,      // not in the search bar
  skValues = 1,    // in it, with a drop-down of the values the records hold
  skFreeText = 2,  // in it, as free text
};

// A text shortened to at most 50 characters: 51 or more become the first 47 and "...".
QString ShortenDisplayText(const QString &Text);

// Every value-defining definition: a named element (its name is the field name records
// store the value under) with a caption, a tool tip for records, a "need value" and a "use
// in search" box, a description, and the parts of its kind. It starts collapsed; its frame
// is theme element 5. Visibility commands are not offered.
//
// The common parts are made by CreateFieldParts, which each concrete kind's constructor
// calls first (a base constructor cannot reach the kind's Create* operations), then the
// kind adds its own parts.
class TCustomFieldElement : public TNamedElement {
  CORVINA_ELEMENT(TCustomFieldElement)
 public:
  explicit TCustomFieldElement(const TElementInit &Init);
  ~TCustomFieldElement() override;

  TTextorElement *CaptionPart() const { return m_caption; }
  TTextorElement *HintPart() const { return m_hint; }
  TCheckBoxField *NeedValuePart() const { return m_needValue; }
  TCheckBoxField *UseInSearchPart() const { return m_useInSearch; }

  // What records, sorting, export, import and the search bar read.
  QString NameText() const;
  QString CaptionText() const;
  QString HintText() const;
  bool NeedValue() const;
  // The name with the caption (or, without one, the hint): "caption (name)".
  QString DisplayName() const;
  TRecordFieldKind RecordFieldKind() const { return RecordFieldKindOf(&ClassType()); }

  void GetPartHint(TElement *Part, QString &Text) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  void InitNew() override;
  void AncestryChanged() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  void Activate() override;
  void WriteTitle(TTitleWriter &Writer) override;
  uint8_t VisibilityMode() override { return 0; }

  // Virtual operations added, in slot order.
  virtual TTextorElement *CreateCaptionPart();
  virtual TCheckBoxField *CreateNeedValuePart();
  virtual TCheckBoxField *CreateUseInSearchPart();
  // Extra drop-down values of the search bar; none by default.
  virtual void FillSearchValues(QStringList &List) { Q_UNUSED(List); }
  // skValues while "use in search" exists and is checked, else skNone.
  virtual int GetSearchKind();

  // The index of the kind's image in the field-kind strip (the name part shows it).
  virtual int NameImageOffset() const = 0;

 protected:
  // The caption, hint, need-value and use-in-search parts, in this order, and the name's
  // image.
  void CreateFieldParts();
  // A one-line or multi-line text part, a visual child of the definition.
  TTextorElement *CreateTextPart(uint32_t TextFlags, uint32_t InputFlags);
  // A check box part stored as a knot of its own holding "Value".
  TCheckBoxField *CreateBoxPart(int CaptionId, bool DefaultChecked);
  // The kind-specific rows of the expanded title (after the two boxes).
  virtual void WriteKindRows(TTitleWriter &Writer) { Q_UNUSED(Writer); }

 private:
  // Gives the automatic name that InitNew could not give, once the definition stands in a
  // structure.
  void TakePendingName();

  TTextorElement *m_caption = nullptr;
  TTextorElement *m_hint = nullptr;
  TCheckBoxField *m_needValue = nullptr;
  TCheckBoxField *m_useInSearch = nullptr;
  // A new definition made outside any structure (the palette makes it, then inserts its
  // snapshot) waits for its automatic name; the wait travels in undo snapshots.
  bool m_namePending = false;
};

class TElement_BooleanField : public TCustomFieldElement {
  CORVINA_ELEMENT(TElement_BooleanField)
 public:
  explicit TElement_BooleanField(const TElementInit &Init);
  ~TElement_BooleanField() override;

  TCheckBoxField *DefaultValuePart() const { return m_default; }
  bool DefaultValue() const;

  void GetPartHint(TElement *Part, QString &Text) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  TCheckBoxField *CreateNeedValuePart() override { return nullptr; }
  TCheckBoxField *CreateUseInSearchPart() override { return nullptr; }
  int NameImageOffset() const override { return 1; }

 protected:
  void WriteKindRows(TTitleWriter &Writer) override;

 private:
  TCheckBoxField *m_default = nullptr;
};

// A definition whose records may offer a list of predefined values (one per line).
class TCustomFieldWithPredefinedValuesElement : public TCustomFieldElement {
  CORVINA_ELEMENT(TCustomFieldWithPredefinedValuesElement)
 public:
  explicit TCustomFieldWithPredefinedValuesElement(const TElementInit &Init);
  ~TCustomFieldWithPredefinedValuesElement() override;

  TTitledTextContainer *PredefinedValuesPart() const { return m_predefined; }
  TTextorElement *DefaultValuePart() const { return m_default; }
  QString PredefinedValuesText() const;
  QStringList PredefinedValues() const;
  QString DefaultValueText() const;

  void GetPartHint(TElement *Part, QString &Text) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;

 protected:
  void CreatePredefinedValuesPart();
  // The kind's default-value part, created after the predefined values.
  void SetDefaultValuePart(TTextorElement *Part) { m_default = Part; }
  void WriteKindRows(TTitleWriter &Writer) override;

 private:
  TTitledTextContainer *m_predefined = nullptr;
  TTextorElement *m_default = nullptr;
};

class TElement_TextField : public TCustomFieldWithPredefinedValuesElement {
  CORVINA_ELEMENT(TElement_TextField)
 public:
  explicit TElement_TextField(const TElementInit &Init);
  ~TElement_TextField() override;
  int NameImageOffset() const override { return 0; }
};

class TElement_NumberField : public TCustomFieldWithPredefinedValuesElement {
  CORVINA_ELEMENT(TElement_NumberField)
 public:
  explicit TElement_NumberField(const TElementInit &Init);
  ~TElement_NumberField() override;
  int NameImageOffset() const override { return 2; }
};

class TElement_MemoField : public TCustomFieldElement {
  CORVINA_ELEMENT(TElement_MemoField)
 public:
  explicit TElement_MemoField(const TElementInit &Init);
  ~TElement_MemoField() override;
  // A memo is always searched as free text; its "use in search" box is not consulted.
  int GetSearchKind() override { return skFreeText; }
  int NameImageOffset() const override { return 3; }
};

class TElement_ImageField : public TCustomFieldElement {
  CORVINA_ELEMENT(TElement_ImageField)
 public:
  explicit TElement_ImageField(const TElementInit &Init);
  ~TElement_ImageField() override;
  TCheckBoxField *CreateUseInSearchPart() override { return nullptr; }
  int NameImageOffset() const override { return 4; }
};

class TElement_FileNameField : public TCustomFieldElement {
  CORVINA_ELEMENT(TElement_FileNameField)
 public:
  explicit TElement_FileNameField(const TElementInit &Init);
  ~TElement_FileNameField() override;
  TCheckBoxField *CreateUseInSearchPart() override { return nullptr; }
  int NameImageOffset() const override { return 5; }
};

class TElement_PathField : public TCustomFieldElement {
  CORVINA_ELEMENT(TElement_PathField)
 public:
  explicit TElement_PathField(const TElementInit &Init);
  ~TElement_PathField() override;
  TCheckBoxField *CreateUseInSearchPart() override { return nullptr; }
  int NameImageOffset() const override { return 6; }
};

class TElement_DateTimeField : public TCustomFieldElement {
  CORVINA_ELEMENT(TElement_DateTimeField)
 public:
  explicit TElement_DateTimeField(const TElementInit &Init);
  ~TElement_DateTimeField() override;

  TDateTimeMaskField *MaskPart() const { return m_mask; }
  TCheckBoxField *InitByNowPart() const { return m_initByNow; }
  QString MaskText() const;
  bool InitByNow() const;

  void GetPartHint(TElement *Part, QString &Text) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  int NameImageOffset() const override { return 7; }

 protected:
  void WriteKindRows(TTitleWriter &Writer) override;

 private:
  TDateTimeMaskField *m_mask = nullptr;
  TCheckBoxField *m_initByNow = nullptr;
};

}  // namespace corvina
