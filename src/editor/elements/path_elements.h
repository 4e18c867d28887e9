// SPDX-License-Identifier: MIT
// Path and file-name elements: a folder or file value, shown and stored absolute or relative.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/sheet/visual_element.h"
#include "model/palette.h"

namespace corvina {

class TItfObject;

// Bits of TCustomPathOrFileNameElement::PathOptions.
enum : uint8_t {
  poShowAbsolute = 0x01,
  poStoreAbsolute = 0x02,
  poShowModeFixed = 0x04,   // the Show commands are disabled; "ShowAbsolute" is not stored
  poStoreModeFixed = 0x08,  // the Store commands are disabled; "StoreAbsolute" is not stored
  poShowIcon = 0x10,        // the desktop's icon in front of the text while there is a value
};

// The shared behaviour of folder and file values. Value is always absolute (a Linux path,
// or a foreign path kept as it was read); the relative form is computed against the
// scheme's base folders or the document's folder whenever it is shown or stored, so that a
// document saved under another folder writes forms that still reach the same files.
class TCustomPathOrFileNameElement : public TVisualElement {
  CORVINA_ELEMENT(TCustomPathOrFileNameElement)
 public:
  explicit TCustomPathOrFileNameElement(const TElementInit &Init);
  ~TCustomPathOrFileNameElement() override;

  const QString &Value() const { return m_value; }
  uint8_t PathOptions() const { return m_pathOptions; }
  bool ShowAbsolute() const { return m_pathOptions & poShowAbsolute; }
  bool StoreAbsolute() const { return m_pathOptions & poStoreAbsolute; }
  bool ShowModeFixed() const { return m_pathOptions & poShowModeFixed; }
  bool StoreModeFixed() const { return m_pathOptions & poStoreModeFixed; }

  void SetValue(const QString &Text);
  void SetValueUndoable(const QString &Text);
  void SetShowAbsolute(bool Flag);
  void SetShowAbsoluteUndoable(bool Flag);
  void SetStoreAbsolute(bool Flag);
  void SetStoreAbsoluteUndoable(bool Flag);
  void SetPathOptions(uint8_t Options);
  // Value when showing absolute, else RelativeValue.
  QString DisplayText();
  // Value relative to the last base folder that holds it, else to the document's folder;
  // Value itself for an unsaved document.
  QString RelativeValue();
  // Opens Value with the desktop's default application. When that fails, a beep and an
  // error message (2074 "File not found", 2075 "Path not found" or the desktop's own text)
  // in the document's message list; false.
  bool LaunchValue();

  // TElement and TVisualElement operations replaced here.
  bool HasValue() override;
  void CheckValue() override;
  void HasValueChanged() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  void CollectText(QString &Text) override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void CollectCommands(TCommandList &List) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  bool Paste() override;
  void FocusChanged() override;
  void GetCaret(int &Kind, QRect &Rect) override;
  void VisibilityChanged() override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  bool CanDelete() override;
  bool CanCopy() override;
  bool CanPaste() override;
  void DeleteSelection() override;
  void ContextPopup(QPoint Point, bool &Handled) override;
  void Copy() override;
  void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
  void KeyPress(QChar &Char) override;
  void DoubleClick() override;

  // Virtual operations added, in slot order.
  virtual bool Exists(const QString &Text) = 0;
  // Enter and double-click: opens a valid value, else chooses one unless read-only.
  virtual bool OpenValue();
  // The image of the 12-pixel character list shown in front of the text, or -1.
  virtual int IconIndex() = 0;
  virtual QString NormalizeValue(const QString &Text);
  virtual void UpdateSize();
  virtual QString MakeRelative(const QString &BaseFolder);
  // Lets the user choose a value with the desktop's dialog.
  virtual void Choose() = 0;

 protected:
  // The commands of the kind that come before the options (Choose, Location, Open).
  virtual void CollectActionCommands(TCommandList &List) = 0;
  // Shows the value selected in the file manager.
  void ShowInFolder();
  void ReportError(const QString &Text);

 private:
  void OnSchemeNotify(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void TellSheetStateChanged();

  QString m_value;
  uint8_t m_pathOptions = poShowIcon;
  TScheme *m_subscribed = nullptr;
};

// A folder: a non-empty value ends with "/".
class TCustomPathElement : public TCustomPathOrFileNameElement {
  CORVINA_ELEMENT(TCustomPathElement)
 public:
  using TCustomPathOrFileNameElement::TCustomPathOrFileNameElement;

  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  bool Exists(const QString &Text) override;
  int IconIndex() override;
  QString NormalizeValue(const QString &Text) override;
  void Choose() override;

 protected:
  void CollectActionCommands(TCommandList &List) override;
};

// A file.
class TCustomFileNameElement : public TCustomPathOrFileNameElement {
  CORVINA_ELEMENT(TCustomFileNameElement)
 public:
  using TCustomPathOrFileNameElement::TCustomPathOrFileNameElement;

  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  bool Exists(const QString &Text) override;
  int IconIndex() override;
  QString MakeRelative(const QString &BaseFolder) override;
  void Choose() override;

 protected:
  void CollectActionCommands(TCommandList &List) override;
};

// The parts that record fields derive from: stored in the owner's knot, painted as fields.
class TPathField : public TCustomPathElement {
  CORVINA_ELEMENT(TPathField)
 public:
  explicit TPathField(const TElementInit &Init);
};

class TFileNameField : public TCustomFileNameElement {
  CORVINA_ELEMENT(TFileNameField)
 public:
  explicit TFileNameField(const TElementInit &Init);
};

// The kinds the user inserts into rich texts ("Path" and "FileName").
class TElement_Path : public TCustomPathElement {
  CORVINA_ELEMENT(TElement_Path)
 public:
  explicit TElement_Path(const TElementInit &Init);
  void GetHint(QString &Text) override;
};

class TElement_FileName : public TCustomFileNameElement {
  CORVINA_ELEMENT(TElement_FileName)
 public:
  explicit TElement_FileName(const TElementInit &Init);
  void GetHint(QString &Text) override;
};

// The undoable change of the value.
class TPathOrFileNameOperation : public TElementOperation {
 public:
  TPathOrFileNameOperation(TCustomPathOrFileNameElement *Element, const QString &Value);
  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  QString m_newValue;
  QString m_oldValue;
};

// The undoable change of one option bit (show absolute or store absolute).
class TPathOrFileNameOptionOperation : public TElementOperation {
 public:
  TPathOrFileNameOptionOperation(TCustomPathOrFileNameElement *Element, uint8_t Bit, bool Value);
  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  void Apply(TElement *Element, bool Value);

  uint8_t m_bit;
  bool m_newValue;
  bool m_oldValue = false;
};

class TPathOrFileNameShowOperation : public TPathOrFileNameOptionOperation {
 public:
  TPathOrFileNameShowOperation(TCustomPathOrFileNameElement *Element, bool Value)
      : TPathOrFileNameOptionOperation(Element, poShowAbsolute, Value) {}
};

class TPathOrFileNameStoreOperation : public TPathOrFileNameOptionOperation {
 public:
  TPathOrFileNameStoreOperation(TCustomPathOrFileNameElement *Element, bool Value)
      : TPathOrFileNameOptionOperation(Element, poStoreAbsolute, Value) {}
};

// The palette items of the path elements.
struct TPathElementsPalette {
  TSchemePaletteItem *OpenFolder;     // 2691 "Open"
  TSchemePaletteItem *OpenFile;       // 2698 "Open"
  TSchemePaletteItem *Location;       // 2696 "Location"
  TSchemePaletteItem *ChooseFolder;   // 2688 "Choose"
  TSchemePaletteItem *ChooseFile;     // 2694 "Choose"
  TSchemePaletteItem *ShowAbsolute;   // 2680, radio group 1
  TSchemePaletteItem *ShowRelative;   // 2682, radio group 1
  TSchemePaletteItem *StoreAbsolute;  // 2684, radio group 2
  TSchemePaletteItem *StoreRelative;  // 2686, radio group 2
  TElementPaletteItem *FileName;      // 2701 "File Name" under Additional / Other
  TElementPaletteItem *Folder;        // 2704 "Folder" under Additional / Other
};
// Registers the items and the two kinds of the path class group on first use.
const TPathElementsPalette &PathElementsPalette();

}  // namespace corvina
