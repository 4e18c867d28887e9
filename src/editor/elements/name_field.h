// SPDX-License-Identifier: MIT
// The name field that shows and edits a name on the sheet, and the named elements that carry one.
#pragma once

#include <memory>

#include "editor/elements/textor_element.h"
#include "editor/elements/titled_elements.h"
#include "model/namespace.h"
#include "model/scheme_operations.h"

namespace corvina {

class TNameField;
class TNamedElement;
class TReferenceSignElement;

// Bits of TNameField::Flags.
enum : uint8_t {
  nfRegister = 0x01,  // stands in the namespace
  nfAutoname = 0x02,  // offers the "Autoname" command
  nfHideEmptyImage = 0x04,
  nfUniqueCheck = 0x08,  // takes part in the uniqueness check
  nfSendExpand = 0x10,   // sends neExpandChanged
};

// The item of a name field: it answers with the field's operations and re-runs the field's
// checks when its status changes (the item tells its field directly: a listener per field
// on the namespace would make every event cost as much as the namespace is large).
class TNameFieldNamespaceItem final : public TNamespaceOwnItem {
 public:
  TNameFieldNamespaceItem(TNamespace *Space, TNameField *Field);
  ~TNameFieldNamespaceItem() override;

  int ImageIndex() override;
  QString Description() override;
  bool HasName() override;
  TElement *Element() override;
  QString Name() override;
  uint8_t KindFlags() override;
  bool InUniquenessCheck() override;
  void CollectReferences(std::vector<TReference *> &List) override;
  uint8_t Visibility() override;
  void StatusChanged() override;
  void RemoveReference(TReference *Reference) override;
  void AddReference(TReference *Reference) override;
  void NamespaceFreed() override;

 private:
  TNameField *m_field;
};

// A one-line text that edits a name. It stands in the namespace of the element it is a part
// of (the nearest owner of a namespace above that element) exactly while it has a namespace,
// the register flag, is not being freed and its text is not empty; it follows its text,
// identifier and flags there and shows the check marks of its name as messages.
class TNameField : public TTextorElement {
  CORVINA_ELEMENT(TNameField)
 public:
  explicit TNameField(const TElementInit &Init);
  ~TNameField() override;

  uint8_t Flags() const { return m_flags; }
  void SetFlags(uint8_t Flags);
  int FieldImageIndex() const { return m_imageIndex; }
  void SetImageIndex(int Index);
  TNamespace *Namespace() const { return m_namespace; }
  void SetNamespace(TNamespace *Space);
  TNamespaceOwnItem *Item() const { return m_item.get(); }
  // Creates or frees the item as the registration condition says.
  void RefreshRegistration();
  // The reference sign stands at the field while references point at its name, the field
  // is visible and on a sheet. (No kind of this program makes references yet.)
  void RefreshReferenceSign();
  TReferenceSignElement *ReferenceSign() const { return m_referenceSign; }
  // Puts the sign at the field's left edge, bottom-aligned with it.
  void PlaceReferenceSign();

  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  void IDChanged(int OldID) override;
  void AncestryChanged() override;
  void CheckValue() override;
  void GetHint(QString &Text) override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void CollectCommands(TCommandList &List) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  int ThemeElement() override;
  void ContentChanged() override;
  // The kind image sits in the left padding, before the name.
  void GetPadding(QMargins &Rect) override;
  void PaintFrame(TCustomSheetCanvas &Canvas) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  bool ShouldSavePart(const TSchemeSaver &Saver, TElement *Part) override;
  void BoundsChanged(const QRect &OldBounds, int OldDescent) override;
  void PositionChanged() override;
  void VisibilityChanged() override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void DetachFromSheet() override;

  // Whether the kind image is shown: an image index, and a name unless nfHideEmptyImage.
  bool ShowsImage();
  // Where the kind image is painted, in the field's coordinates (empty when not shown).
  QRect ImageRect();

  // Virtual operations added, in slot order. (The item's KindFlags is ItemKindFlags and
  // VisibilityChanged is NameVisibilityChanged here: visual elements have operations of
  // those names already.)
  virtual QString SuggestedName() { return {}; }
  virtual bool CanSuggestName() { return true; }
  virtual TNamespace *FindNamespace();
  virtual int ImageIndex() { return m_imageIndex; }
  virtual QString Description() { return {}; }
  virtual bool HasName() { return !Name().isEmpty(); }
  virtual QString Name() { return Text(); }
  virtual bool InUniquenessCheck() { return m_flags & nfUniqueCheck; }
  virtual uint8_t ItemKindFlags() { return 0; }
  virtual void CollectReferences(std::vector<TReference *> &) {}
  virtual uint8_t Visibility() = 0;
  // Tells the namespace (neVisibilityChanged).
  virtual void NameVisibilityChanged();

 private:
  void RefreshNamespace();
  // The left padding follows whether the image is shown.
  void RefreshImage();
  void FreeReferenceSign();

  uint8_t m_flags = nfRegister | nfUniqueCheck;
  int m_imageIndex = -1;
  bool m_imageShown = false;
  TNamespace *m_namespace = nullptr;
  std::unique_ptr<TNamespaceOwnItem> m_item;
  TReferenceSignElement *m_referenceSign = nullptr;
};

// The name field of a named element: the owner's description and visibility, and a frame
// that shows whether the name is private or public.
class TTitledNameField : public TNameField {
  CORVINA_ELEMENT(TTitledNameField)
 public:
  explicit TTitledNameField(const TElementInit &Init);
  ~TTitledNameField() override;

  TNamedElement *NamedOwner() const;

  int ThemeElement() override;
  QString Description() override;
  void CollectReferences(std::vector<TReference *> &List) override;
  uint8_t Visibility() override;
};

// Visibility values.
enum : uint8_t { nvPublic = 0, nvPrivate = 1 };

// A titled element with a name field as its title part ("Name"), a visibility mode and a
// visibility. Modes: 0 no visibility commands, public; 1 and 2 commands shown disabled,
// public and private; 3 and 4 commands enabled, public and private, and stored.
class TNamedElement : public TTitledElement {
  CORVINA_ELEMENT(TNamedElement)
 public:
  explicit TNamedElement(const TElementInit &Init);
  ~TNamedElement() override;

  TNameField *NameField() const { return m_nameField; }
  uint8_t VisibilityValue() const { return m_visibility; }
  // Sets the visibility through an undoable operation.
  void SetVisibility(uint8_t Value);
  // Sets it at once (the operation and loading).
  void ApplyVisibility(uint8_t Value);
  // Enters a mode, which sets the initial visibility of the mode.
  void SetVisibilityMode(uint8_t Mode);
  // Gives the element the automatic name of its kind (with "FillEnabled").
  void MakeAutomaticName();

  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void InitNew() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void CollectCommands(TCommandList &List) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  void WriteTitle(TTitleWriter &Writer) override;
  // Tells the namespace (neExpandChanged) when the name field asks for it (nfSendExpand).
  void ExpandButtonChanged(TExpandButton *Button) override;

  // Virtual operations added, in slot order.
  virtual uint8_t VisibilityMode() { return m_visibilityMode; }
  virtual TNameField *CreateNameField();
  virtual const TElementClass *NameFieldClass();
  virtual void CollectReferences(TNameField *Field, std::vector<TReference *> &List);
  // The base of automatic names: the kind name; a kind may clear NumberFirst.
  virtual QString BaseName(bool &NumberFirst);
  virtual void NameChanged() {}
  // Tells the name field and refreshes its frame.
  virtual void NameVisibilityChanged();

 protected:
  // The base constructor can only make a field of the base's NameFieldClass: a kind that
  // names another class calls this from its own constructor, before it makes other parts.
  void RecreateNameField();

 private:
  TNameField *m_nameField = nullptr;
  uint8_t m_visibilityMode = 3;
  uint8_t m_visibility = nvPublic;
};

// The undoable change of a named element's visibility; undo restores the value it saw when
// it was first done.
class TNamedElementVisibilityOperation : public TElementOperation {
 public:
  TNamedElementVisibilityOperation(TNamedElement *Element, uint8_t Value);

  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  uint8_t m_newValue;
  uint8_t m_oldValue = 0;
  bool m_done = false;
};

// The palette items of names.
struct TNamingPalette {
  TSchemePaletteItem *Autoname;  // 2731 in "Actions"
  TPaletteGroup *Visibility;     // 2900, order 1200
  TSchemePaletteItem *Public;    // 2903, value 0
  TSchemePaletteItem *Private;   // 2901, value 1
};
// Registers the items on first use (part of start-up registration).
const TNamingPalette &NamingPalette();

}  // namespace corvina
