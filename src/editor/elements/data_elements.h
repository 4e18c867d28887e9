// SPDX-License-Identifier: MIT
// Data elements: one binary value with its type, shown as a picture or a hexadecimal dump.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "editor/sheet/visual_element.h"
#include "model/palette.h"
#include "model/picture_codec.h"

class QMimeData;

namespace corvina {

// Type codes: the row of the type table a type text (an extension, letter case ignored) has.
enum : int {
  dtOther = 0,
  dtBmp = 1,
  dtIco = 2,
  dtCur = 3,
  dtEmf = 4,
  dtWmf = 5,
  dtJpeg = 6,
  dtJpg = 7,
  dtJpe = 8,
  dtJfif = 9,
  dtGif = 10,
  dtPng = 11,
  dtTif = 12,
  dtTiff = 13,
  kDataTypeCount = 14,
};

struct TDataTypeRow {
  const char *Extension;    // empty for code 0
  int DisplayNameId;        // a string id, or 0 when DisplayName is the name in any language
  const char *DisplayName;  // empty for code 0
  const char *EditorGroup;  // the settings child that says how the value is edited outside
  TPictureProbe Probe;
};
const TDataTypeRow &DataTypeRow(int Code);
int DataTypeCode(const QString &Type);
QString DataTypeDisplayName(int Code);
// The open dialog's filters ("Name (*.a *.b)") of the allowed codes 1 to 13: "All Images"
// first when the allowed codes have at least two display names, then one filter per display
// name in code order, and "All Files" first or last.
QStringList DataOpenFilters(uint16_t AllowedTypes, bool AllFilesLast);

// Bits of TCustomDataElement::DataOptions.
enum : uint8_t {
  doNoCheckerboard = 0x01,  // the data container paints no checkerboard behind a picture
  doAllFilesLast = 0x02,    // the load dialog puts "All Files" last
};

// The widest picture shown at full size; wider ones are scaled in steps.
constexpr int kDataMaxDisplayWidth = 720;
// The display scale in percent for a picture Width pixels wide.
int DataDisplayScale(int Width);
// The hexadecimal dump's line Index of Value: 16 bytes as hex pairs, then as characters.
QString DataDumpLine(const QByteArray &Value, int Index);

// The places where a data element meets the user outside the sheet; tests replace them.
struct TDataElementHooks {
  // The open dialog: the chosen file, empty when cancelled.
  std::function<QString(const QStringList &Filters)> ChooseOpenFile;
  // The save dialog with one filter: the chosen file, empty when cancelled.
  std::function<QString(const QString &Filter)> ChooseSaveFile;
  // The information box before a conversion that may lose quality.
  std::function<void(const QString &Text)> Inform;
  // An error the user must see (a missing file, an outside editor not found).
  std::function<void(const QString &Text)> ShowError;
};
// The hooks in use; by default Qt's dialogs and the program's information box.
TDataElementHooks &DataElementHooks();

// An element that holds one opaque binary value and its type. The value is decoded once for
// display; anything that does not decode is shown as a hexadecimal dump.
class TCustomDataElement : public TVisualElement {
  CORVINA_ELEMENT(TCustomDataElement)
 public:
  explicit TCustomDataElement(const TElementInit &Init);
  ~TCustomDataElement() override;

  const QByteArray &Value() const { return m_value; }
  const QString &Type() const { return m_type; }
  int TypeCode() const { return DataTypeCode(m_type); }
  uint16_t AllowedTypes() const { return m_allowedTypes; }
  bool IsTypeAllowed(int Code) const {
    return Code >= 0 && Code < 16 && (m_allowedTypes >> Code) & 1;
  }
  uint8_t DataOptions() const { return m_dataOptions; }
  const QString &ExternalEditingFileName() const { return m_externalFileName; }
  bool IsExternalEditing() const { return !m_externalFileName.isEmpty(); }
  // Whether the outside program has saved the editing file since the mode began (its
  // watcher saw the file change); Apply takes it.
  bool IsOutsideFileChanged() const { return m_outsideFileChanged; }
  // The file watcher's call: the editing file changed on disk.
  void OutsideFileSaved();
  // A stored value that was not hexadecimal: kept as it was read and written back unchanged
  // until the element gets a new value.
  const QString &UnreadableValue() const { return m_unreadableValue; }

  void SetAllowedTypes(uint16_t Mask);
  void SetDataOptions(uint8_t Options);
  // Replaces type and value directly (operations and loading use it).
  void SetData(const QString &Type, const QByteArray &Value);
  // Through a TDataNewDataOperation (directly when the element has no scheme).
  void SetDataUndoable(const QString &Type, const QByteArray &Value);
  void SetExternalEditingFileName(const QString &FileName);
  // Puts back a stored text that was not hexadecimal (undo of a change of such a value).
  void RestoreUnreadableValue(const QString &Text);

  // The decoded first frame, decoded on first use; null when the value does not decode.
  bool HasPicture();
  // The picture as shown (scaled by DisplayScale).
  const QImage &DisplayPicture();
  // The first frame's size, or the size probe's answer when it does not decode; empty when
  // none is known.
  QSize PictureSize();
  int DisplayScale();
  // The first frame at full size (null when the value does not decode).
  QImage FullPicture();

  // The format commands: converts to Code (dtBmp, dtIco, dtCur, dtJpeg, dtGif, dtPng) through
  // a TDataNewDataFormatOperation, after the quality warning where one is due. False when
  // nothing happened (the same code, or a value that does not decode).
  bool ChangeFormat(int Code);
  // The bytes and type the conversion gives, without changing anything; false when the
  // value does not decode.
  bool ConvertedData(int Code, QString &Type, QByteArray &Bytes);
  // Reads FileName as the new value (type: its extension in lower case), undoably.
  // Raises EError 2074 for a missing file and the read error otherwise.
  void LoadFromFile(const QString &FileName);
  // Writes the raw value to FileName (created or overwritten). Raises EError on failure.
  void SaveToFile(const QString &FileName);
  // The open and save dialogs, then the above; false when cancelled.
  bool ChooseAndLoad();
  bool ChooseAndSave();

  // Clipboard data of the value: the program's two formats and, when it decodes, the picture.
  QMimeData *CreateMimeData();
  // Takes the value from clipboard data in the paste order; false when nothing suitable.
  bool PasteFrom(const QMimeData *Data);

  // TElement and TVisualElement operations replaced here.
  bool HasValue() override;
  void CheckValue() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void CollectCommands(TCommandList &List) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  bool Paste() override;
  void GetCaret(int &Kind, QRect &Rect) override;
  void GetPadding(QMargins &Rect) override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  bool CanDelete() override;
  bool CanCopy() override;
  bool CanPaste() override;
  void DeleteSelection() override;
  void Copy() override;
  bool DropFiles(const QStringList &Files) override;
  void GetHint(QString &Text) override;
  void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
  void DoubleClick() override;

  // Virtual operations added.
  // The value changed: the cached picture is dropped and the size recomputed.
  virtual void DataChanged();
  virtual void UpdateSize();
  // Paints what stands behind the value (the container's background).
  virtual void PaintBackground(TCustomSheetCanvas &Canvas);

 protected:
  // The size of the content without padding.
  QSize ContentSize();

 private:
  void Decode();
  void PaintDump(TCustomSheetCanvas &Canvas, QPoint Origin);
  void Report(const QString &Text);

  QByteArray m_value;
  QString m_type;
  QString m_unreadableValue;
  uint16_t m_allowedTypes = 0x3FFF;
  uint8_t m_dataOptions = 0;
  QString m_externalFileName;
  bool m_outsideFileChanged = false;
  // The decoded picture cache, dropped whenever the value changes.
  bool m_decoded = false;
  QImage m_picture;  // as shown
  QSize m_pictureSize;
  int m_scale = 100;
};

// The image the user inserts from the palette; a dotted frame while it has no value.
class TElement_Image : public TCustomDataElement {
  CORVINA_ELEMENT(TElement_Image)
 public:
  explicit TElement_Image(const TElementInit &Init);

  void PaintBackground(TCustomSheetCanvas &Canvas) override;
};

// The picture part of a record's image field: painted in its container frame, with a
// checkerboard behind transparent pixels.
class TDataContainer : public TCustomDataElement {
  CORVINA_ELEMENT(TDataContainer)
 public:
  explicit TDataContainer(const TElementInit &Init);

  void GetPadding(QMargins &Rect) override;
  void PaintBackground(TCustomSheetCanvas &Canvas) override;
};

// The Edit command: a split button whose drop-down lists the programs the desktop registers
// for the value's type, a separator and "Open with...".
class TDataEditPaletteItem : public TSubExecutablePaletteItem {
 public:
  using TSubExecutablePaletteItem::TSubExecutablePaletteItem;

  // Starts outside editing with the chosen program (an application id or OpenWithChoice()).
  void ExecuteSub(TElement *Element, const QString &Value) override;
  // The programs' names with their ids, then a separator (an empty caption and value) and
  // "Open with...".
  void GetChoices(TElement *Element, QStringList &Captions, QStringList &Values) override;
};

// The palette items of the data elements.
struct TDataElementsPalette {
  TPaletteGroup *EditGroup;      // 2780 "Edit", order 1500
  TSchemePaletteItem *Edit;      // 2781, with the submenu of programs (TDataEditPaletteItem)
  TSchemePaletteItem *Apply;     // 2784
  TSchemePaletteItem *Cancel;    // 2786
  TPaletteGroup *FormatGroup;    // 2788 "Format", order 100
  TSchemePaletteItem *Png;       // 2792
  TSchemePaletteItem *Jpeg;      // 2794
  TSchemePaletteItem *Gif;       // 2793
  TSchemePaletteItem *Bmp;       // 2789
  TSchemePaletteItem *Ico;       // 2790
  TSchemePaletteItem *Cur;       // 2791
  TSchemePaletteItem *Load;      // 2802 "Load from File"
  TSchemePaletteItem *SaveFile;  // 2804 "Save to File"
  TElementPaletteItem *Image;    // 2812 "Image" in "Insert"
};
// Registers the items and the image kind on first use (part of start-up registration).
const TDataElementsPalette &DataElementsPalette();

// The program's own clipboard formats.
QString DataClipboardFormat();      // the value, zlib-compressed
QString DataTypeClipboardFormat();  // the type text, UTF-16 with its terminating zero
// The cap on a value inflated from the program's clipboard format (another program may have
// put anything there).
constexpr qsizetype kDataClipboardCap = 256LL * 1024 * 1024;

}  // namespace corvina
