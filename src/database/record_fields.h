// SPDX-License-Identifier: MIT
// The record fields, one kind per value kind of the structure, and the record's columns.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "editor/elements/data_elements.h"
#include "editor/elements/path_elements.h"
#include "editor/elements/simple_elements.h"
#include "editor/elements/textor_element.h"
#include "editor/elements/titled_elements.h"
#include "editor/elements/titled_text_elements.h"

namespace corvina {

class TElement_Record;
struct TRecordPlanNode;

// A one-line text of a record. Loading a record builds its fields with their defaults first
// and then reads their knots, so an emptied field whose definition has a default would come
// back with the default: such a field writes its empty value explicitly (LoadDefault is the
// value a field without a knot gets).
class TCustomRecordTextField : public TTextorElement {
  CORVINA_ELEMENT(TCustomRecordTextField)
 public:
  explicit TCustomRecordTextField(const TElementInit &Init);

  const QString &LoadDefault() const;
  void SetLoadDefault(const QString &Text);
  const QStringList &Predefined() const;
  // The drop-down values (voDropDown while there are any).
  void SetPredefined(const QStringList &Values);
  // The width the text takes by itself (without the common width of its column).
  int NaturalWidth();
  // The width of this field's column of fields across the records (0: none); the field is
  // never narrower.
  int CommonWidth() const { return m_commonWidth; }
  void SetCommonWidth(int Width);

  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  // A field whose width changed while it had the focus asks the content to align the
  // columns again when it loses it (typing widens the field itself at once; the others
  // follow then, not at every key).
  void FocusChanged() override;
  void FillDropDown(TDropDownList &List) override;
  void GetSizeLimits(int &MinWidth, int &TextWidth, int &MinHeight) override;

 private:
  // What the definition gives the field beyond its flags; made when there is any (a field
  // is made for every record, and most definitions have no default and no drop-down).
  struct TDefinitionValues {
    QString LoadDefault;
    QStringList Predefined;
  };
  TDefinitionValues &DefinitionValues();

  // First: it fills the text element's tail.
  int m_commonWidth = 0;
  std::unique_ptr<TDefinitionValues> m_definitionValues;
};

// Text with links shown and followed.
class TRecordTextField : public TCustomRecordTextField {
  CORVINA_ELEMENT(TRecordTextField)
 public:
  explicit TRecordTextField(const TElementInit &Init);
};

// A floating-point number.
class TRecordNumberField : public TCustomRecordTextField {
  CORVINA_ELEMENT(TRecordNumberField)
 public:
  explicit TRecordNumberField(const TElementInit &Init);
};

// A date and time as free text (no date check).
class TRecordDateTimeField : public TCustomRecordTextField {
  CORVINA_ELEMENT(TRecordDateTimeField)
 public:
  explicit TRecordDateTimeField(const TElementInit &Init);
};

// A check box with the definition's caption, stored as a knot of its own holding "Value".
// An unticked box whose definition's default is ticked writes "Value" explicitly (see
// TCustomRecordTextField).
class TRecordBooleanField : public TCheckBoxField {
  CORVINA_ELEMENT(TRecordBooleanField)
 public:
  explicit TRecordBooleanField(const TElementInit &Init);

  bool LoadDefault() const { return m_loadDefault; }
  void SetLoadDefault(bool Value) { m_loadDefault = Value; }

  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;

 private:
  bool m_loadDefault = false;
};

// Rich multi-line text on a row of its own; it holds signs, images and tables.
class TRecordMemoField : public TTitledTextContainer {
  CORVINA_ELEMENT(TRecordMemoField)
 public:
  explicit TRecordMemoField(const TElementInit &Init);

  void CollectChildKinds(TElementClassList &List) override;
  // Answers rqImageDataClass with the image element.
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  // The text stands in a field's box, as every other value of the record does: the
  // record's own colour behind it would leave dark text on a dark ground.
  int ThemeElement() override;
};

class TRecordImageField : public TDataContainer {
  CORVINA_ELEMENT(TRecordImageField)
 public:
  explicit TRecordImageField(const TElementInit &Init);
};

class TRecordFileNameField : public TFileNameField {
  CORVINA_ELEMENT(TRecordFileNameField)
 public:
  explicit TRecordFileNameField(const TElementInit &Init);
};

class TRecordPathField : public TPathField {
  CORVINA_ELEMENT(TRecordPathField)
 public:
  explicit TRecordPathField(const TElementInit &Init);
};

// The visual container of one column of a two-columns block. Its children are fields (and
// zones) of the record; it lays them out from its plan node, which the record's plan keeps
// alive. It draws no frame and counts as empty while every checked child in it is empty.
class TRecordColumnElement : public TCustomTitledElement {
  CORVINA_ELEMENT(TRecordColumnElement)
 public:
  explicit TRecordColumnElement(const TElementInit &Init);

  const TRecordPlanNode *Node() const { return m_node; }
  void SetNode(const TRecordPlanNode *Node) { m_node = Node; }

  bool HasValue() override;
  bool IsEmpty() override;
  bool IsChildShown(TVisualElement *Child) override;
  void GetMargins(QMargins &Rect) override;
  void GetPadding(QMargins &Rect) override;
  bool ChildRequest(TVisualElement *Child, int Request, intptr_t P1, intptr_t P2) override;
  void WriteTitle(TTitleWriter &Writer) override;

 private:
  TElement_Record *Record() const;

  const TRecordPlanNode *m_node = nullptr;
};

}  // namespace corvina
