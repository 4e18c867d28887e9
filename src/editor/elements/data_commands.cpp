// SPDX-License-Identifier: MIT
// Data elements: the palette, format conversion, files, the clipboard, keys and drops.
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

#include "editor/canvas/beep.h"
#include "editor/elements/data_elements.h"
#include "editor/elements/data_operations.h"
#include "editor/elements/file_launcher.h"
#include "editor/elements/outside_editing.h"
#include "editor/elements/titled_text_elements.h"
#include "editor/sheet/command_list.h"
#include "foundation/error.h"
#include "foundation/localization.h"
#include "model/busy_cursor.h"
#include "model/classes.h"
#include "model/scheme.h"
#include "model/scheme_images.h"
#include "model/zlib_buffers.h"
#include "widgets/information_box.h"

namespace corvina {

namespace {

// The placeholder a conversion uses without a decodable picture: 60 x 40 medium grey.
QImage Placeholder() {
  QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(128, 128, 128));
  return image;
}

// Paints the picture onto a white image of the same size, so transparent pixels come out white.
QImage OverWhite(const QImage &Picture) {
  QImage flat(Picture.size(), QImage::Format_ARGB32_Premultiplied);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, Picture);
  return flat;
}

// The format command's code of a palette item, or -1.
int FormatCode(TPaletteItem *Item) {
  // Compares the item with the six format items of the data palette by pointer.
  const TDataElementsPalette &p = DataElementsPalette();
  if (Item == p.Png) return dtPng;
  if (Item == p.Jpeg) return dtJpeg;
  if (Item == p.Gif) return dtGif;
  if (Item == p.Bmp) return dtBmp;
  if (Item == p.Ico) return dtIco;
  if (Item == p.Cur) return dtCur;
  return -1;
}

// Every code from dtJpeg to dtJfif inclusive counts as JPEG.
bool IsJpegCode(int Code) { return Code >= dtJpeg && Code <= dtJfif; }

}  // namespace

TDataElementHooks &DataElementHooks() {
  static TDataElementHooks hooks = [] {
    TDataElementHooks h;
    // Joined with ";;", the separator Qt's file dialog expects between filters.
    h.ChooseOpenFile = [](const QStringList &Filters) {
      return QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                          Filters.join(QStringLiteral(";;")));
    };
    h.ChooseSaveFile = [](const QString &Filter) {
      return QFileDialog::getSaveFileName(nullptr, QString(), QString(), Filter);
    };
    // Both hooks show the same information box; only the call sites tell them apart.
    h.Inform = [](const QString &Text) { ShowInformationBox(nullptr, Text); };
    h.ShowError = [](const QString &Text) { ShowInformationBox(nullptr, Text); };
    return h;
  }();
  return hooks;
}

QString DataClipboardFormat() { return QStringLiteral("Quillet Binary Data"); }
QString DataTypeClipboardFormat() { return QStringLiteral("Quillet Binary Data Type"); }

// --- Format ---

bool TCustomDataElement::ConvertedData(int Code, QString &Type, QByteArray &Bytes) {
  // Type is set to the target row's extension before any conversion runs, so it is set even when
  // the method returns false.
  const int current = TypeCode();
  Type = QLatin1String(DataTypeRow(Code).Extension);
  // A JPEG value stays as it is: only its type text becomes "jpeg".
  if (IsJpegCode(Code) && IsJpegCode(current) && !Value().isEmpty()) {
    Bytes = Value();
    return true;
  }
  QImage picture;
  if (Value().isEmpty()) {
    // An empty value converts the placeholder. For example, an empty element switched to PNG gets
    // a 60 x 40 grey PNG.
    picture = Placeholder();
  } else {
    picture = FullPicture();
    if (picture.isNull()) return false;  // never replaced by the placeholder
  }
  switch (Code) {
    case dtIco:
    case dtCur:
      Bytes = MakeIconFile(picture, Code == dtCur);
      break;
    default: {
      // An icon or cursor converted to any other format is flattened onto white first.
      if (current == dtIco || current == dtCur) picture = OverWhite(picture);
      // Every code other than BMP, GIF and PNG encodes as JPEG, including the codes of the JPEG
      // family.
      const TPictureFormat format = Code == dtBmp   ? TPictureFormat::Bmp
                                    : Code == dtGif ? TPictureFormat::Gif
                                    : Code == dtPng ? TPictureFormat::Png
                                                    : TPictureFormat::Jpeg;
      Bytes = EncodePicture(picture, format);
    }
  }
  // Returns false when the encoder produced no bytes.
  return !Bytes.isEmpty();
}

bool TCustomDataElement::ChangeFormat(int Code) {
  const int current = TypeCode();
  // An element that already holds data in this format is left unchanged. An empty one still
  // converts, to get the placeholder.
  if (Code == current && !Value().isEmpty()) return false;
  if (!Value().isEmpty() && !HasPicture() && !(IsJpegCode(Code) && IsJpegCode(current)))
    return false;
  // Only a conversion to BMP or PNG, or a JPEG relabel, counts as lossless. PNG to GIF warns; ICO
  // to BMP does not.
  const bool lossy = Code != dtBmp && Code != dtPng && !(IsJpegCode(Code) && IsJpegCode(current));
  if (!Value().isEmpty() && lossy && DataElementHooks().Inform)
    DataElementHooks().Inform(Localization().LoadStringOr(
        2801, QStringLiteral("The conversion may lose quality, size or transparency of the "
                             "image; you can undo it")));
  // With undo available, the operation performs the change and true is returned without checking
  // the result.
  if (Scheme() && Scheme()->UndoRedo()) {
    (new TDataNewDataFormatOperation(this, Code))->Perform();
    return true;
  }
  TBusyCursor busy;
  QString type;
  QByteArray bytes;
  // Without undo, the change goes straight to SetData, and only if the conversion produced bytes.
  if (!ConvertedData(Code, type, bytes)) return false;
  SetData(type, bytes);
  return true;
}

// --- Files ---

void TCustomDataElement::LoadFromFile(const QString &FileName) {
  QFile file(FileName);
  // Existence is checked before opening, so a missing file gets its own message and other failures
  // get the file's error text.
  if (!QFileInfo::exists(FileName))
    throw EError(
        Localization().LoadStringOr(2074, QStringLiteral("File not found: %1")).arg(FileName));
  QByteArray bytes;
  {
    // The busy cursor lasts only for the read; its scope closes before the undoable change.
    TBusyCursor busy;
    if (!file.open(QIODevice::ReadOnly)) throw EError(file.errorString());
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw EError(file.errorString());
  }
  // The type is the lowercased suffix: "Photo.JPG" gives "jpg".
  SetDataUndoable(QFileInfo(FileName).suffix().toLower(), bytes);
}

void TCustomDataElement::SaveToFile(const QString &FileName) {
  QFile file(FileName);
  // A write shorter than the value also throws.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(Value()) != Value().size())
    throw EError(file.errorString());
}

bool TCustomDataElement::ChooseAndLoad() {
  // Returns false when no dialog hook is set or the dialog gave no name. The filters follow
  // AllowedTypes.
  if (!DataElementHooks().ChooseOpenFile) return false;
  const QString file = DataElementHooks().ChooseOpenFile(
      DataOpenFilters(AllowedTypes(), DataOptions() & doAllFilesLast));
  if (file.isEmpty()) return false;
  LoadFromFile(file);
  return true;
}

bool TCustomDataElement::ChooseAndSave() {
  if (!DataElementHooks().ChooseSaveFile || Value().isEmpty()) return false;
  const int code = TypeCode();
  // A known type gives, for example, "<display name> (*.png)". An unknown one stays "*.xyz", and
  // an empty type becomes "(*)".
  QString filter = QStringLiteral("*.") + Type();
  if (code != dtOther)
    filter = DataTypeDisplayName(code) + QStringLiteral(" (") + filter + QLatin1Char(')');
  if (Type().isEmpty()) filter = QStringLiteral("(*)");
  const QString file = DataElementHooks().ChooseSaveFile(filter);
  if (file.isEmpty()) return false;
  SaveToFile(file);
  return true;
}

// Only the first file with a known suffix is loaded; the rest are ignored. A load error is shown,
// but the drop still counts as taken.
bool TCustomDataElement::DropFiles(const QStringList &Files) {
  if (IsReadOnly() || IsExternalEditing()) return false;
  for (const QString &file : Files) {
    const int code = DataTypeCode(QFileInfo(file).suffix());
    if (code == dtOther) continue;
    try {
      LoadFromFile(file);
    } catch (const EError &error) {
      if (DataElementHooks().ShowError) DataElementHooks().ShowError(error.Message());
    }
    return true;
  }
  return false;
}

// --- Clipboard ---

QMimeData *TCustomDataElement::CreateMimeData() {
  auto *data = new QMimeData;
  data->setData(DataClipboardFormat(), ZlibCompress(Value()));
  // The type is stored as UTF-16 including its terminating zero: "png" takes (3 + 1) * 2 = 8
  // bytes.
  QByteArray type(reinterpret_cast<const char *>(Type().utf16()), (Type().size() + 1) * 2);
  data->setData(DataTypeClipboardFormat(), type);
  const QImage picture = FullPicture();
  // A decodable picture is also put on the clipboard as an image.
  if (!picture.isNull()) data->setImageData(picture);
  return data;
}

bool TCustomDataElement::PasteFrom(const QMimeData *Data) {
  if (!Data || IsExternalEditing()) return false;
  if (Data->hasFormat(DataClipboardFormat()) && Data->hasFormat(DataTypeClipboardFormat())) {
    QByteArray value;
    // Another program may have put anything under the program's own formats.
    if (ZlibDecompress(Data->data(DataClipboardFormat()), kDataClipboardCap, value)) {
      const QByteArray raw = Data->data(DataTypeClipboardFormat());
      QString type =
          QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
      // Cut at the first zero, which CreateMimeData writes after the type. Without a zero, the
      // whole text is kept.
      type.truncate(type.indexOf(QChar(0)) < 0 ? type.size() : type.indexOf(QChar(0)));
      // The type is limited to 260 characters.
      SetDataUndoable(type.left(260), value);
      return true;
    }
  }
  // A plain image is accepted only when BMP is allowed, and it is stored as PNG when PNG is
  // allowed too.
  if (Data->hasImage() && IsTypeAllowed(dtBmp)) {
    const QImage picture = qvariant_cast<QImage>(Data->imageData());
    if (!picture.isNull()) {
      const bool png = IsTypeAllowed(dtPng);
      const QByteArray bytes =
          EncodePicture(picture, png ? TPictureFormat::Png : TPictureFormat::Bmp);
      if (!bytes.isEmpty()) {
        SetDataUndoable(QLatin1String(png ? "png" : "bmp"), bytes);
        return true;
      }
    }
  }
  // Metafiles have no clipboard form on this platform.
  return false;
}

bool TCustomDataElement::CanCopy() { return HasValue() && !Value().isEmpty(); }

void TCustomDataElement::Copy() {
  if (!CanCopy()) return;
  if (QClipboard *clipboard = QGuiApplication::clipboard())
    clipboard->setMimeData(CreateMimeData());
}

bool TCustomDataElement::CanPaste() {
  if (IsReadOnly() || IsExternalEditing()) return false;
  const QClipboard *clipboard = QGuiApplication::clipboard();
  const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) return false;
  // Checks only for the formats, without decompressing, so this can be true for data that
  // PasteFrom then rejects.
  return (data->hasFormat(DataClipboardFormat()) && data->hasFormat(DataTypeClipboardFormat())) ||
         (data->hasImage() && IsTypeAllowed(dtBmp));
}

bool TCustomDataElement::Paste() {
  if (IsReadOnly() || IsExternalEditing()) return false;
  const QClipboard *clipboard = QGuiApplication::clipboard();
  return clipboard && PasteFrom(clipboard->mimeData());
}

bool TCustomDataElement::CanDelete() { return !IsReadOnly() && !IsExternalEditing() && HasValue(); }

void TCustomDataElement::DeleteSelection() {
  // Clears both type and value in one undoable change.
  if (CanDelete()) SetDataUndoable(QString(), QByteArray());
}

// --- Commands ---

void TCustomDataElement::CollectCommands(TCommandList &List) {
  TVisualElement::CollectCommands(List);
  const TDataElementsPalette &p = DataElementsPalette();
  AddCommand(List, p.Edit);
  AddCommand(List, p.Apply);
  AddCommand(List, p.Cancel);
  // Format commands appear only for allowed types.
  for (TSchemePaletteItem *item : {p.Png, p.Jpeg, p.Gif, p.Bmp, p.Ico, p.Cur})
    if (IsTypeAllowed(FormatCode(item))) AddCommand(List, item);
  AddCommand(List, p.Load);
  AddCommand(List, p.SaveFile);
}

void TCustomDataElement::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  TVisualElement::GetCommandState(Item, State);
  const TDataElementsPalette &p = DataElementsPalette();
  const bool writable = !IsReadOnly();
  if (Item == p.Edit) {
    // Each command is enabled only when the element is writable, except Save, which needs nothing
    // but a value.
    State.Enabled = writable && CanEditOutside(*this);
  } else if (Item == p.Apply || Item == p.Cancel) {
    State.Enabled = writable && IsExternalEditing();
  } else if (Item == p.Load) {
    State.Enabled = writable && !IsExternalEditing();
  } else if (Item == p.SaveFile) {
    State.Enabled = !Value().isEmpty();
  } else if (const int code = FormatCode(Item); code >= 0) {
    const int current = TypeCode();
    // The JPEG item is checked for any code in the JPEG family.
    State.Checked = code == dtJpeg ? IsJpegCode(current) : code == current;
    // A value that does not decode is never replaced by the placeholder.
    State.Enabled = writable && !IsExternalEditing() &&
                    (Value().isEmpty() || HasPicture() || (code == dtJpeg && IsJpegCode(current)));
  }
}

bool TCustomDataElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  // Commands aimed at another element go straight to the base.
  if (Target != this) return TVisualElement::ExecuteCommand(Target, Item, Checked);
  const TDataElementsPalette &p = DataElementsPalette();
  // File and editing errors are reported through ShowError, and the command still counts as
  // handled.
  try {
    if (Item == p.Edit) {
      StartOutsideEditing(*this);
      return true;
    }
    if (Item == p.Apply) {
      ApplyOutsideEditing(*this);
      return true;
    }
    if (Item == p.Cancel) {
      CancelOutsideEditing(*this);
      return true;
    }
    if (Item == p.Load) {
      // The result is ignored: a cancelled dialog still counts as handled.
      ChooseAndLoad();
      return true;
    }
    if (Item == p.SaveFile) {
      ChooseAndSave();
      return true;
    }
    if (const int code = FormatCode(Item); code >= 0) {
      ChangeFormat(code);
      return true;
    }
  } catch (const EError &error) {
    if (DataElementHooks().ShowError) DataElementHooks().ShowError(error.Message());
    return true;
  }
  return TVisualElement::ExecuteCommand(Target, Item, Checked);
}

// --- Keys ---

void TCustomDataElement::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  // Enter with no modifiers other than the keypad flag acts like a double click.
  if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !(Shift & ~Qt::KeypadModifier)) {
    Key = 0;
    DoubleClick();
    return;
  }
  TVisualElement::KeyDown(Key, Shift);
}

void TCustomDataElement::DoubleClick() {
  // A hidden or read-only element only beeps.
  if (!IsVisible() || IsReadOnly()) {
    Beep();
    return;
  }
  try {
    // An empty element that may not hold PNG asks for a file instead of starting an outside
    // editor.
    if (Value().isEmpty() && !IsTypeAllowed(dtPng)) {
      ChooseAndLoad();
      return;
    }
    if (!CanEditOutside(*this)) {
      Beep();
      return;
    }
    StartOutsideEditing(*this);
  } catch (const EError &error) {
    if (DataElementHooks().ShowError) DataElementHooks().ShowError(error.Message());
  }
}

// --- Palette ---

void TDataEditPaletteItem::ExecuteSub(TElement *Element, const QString &Value) {
  auto *data = dynamic_cast<TCustomDataElement *>(Element);
  // Value is an editor id from GetChoices. The separator's empty value does nothing.
  if (!data || Value.isEmpty()) return;
  try {
    StartOutsideEditing(*data, Value);
  } catch (const EError &error) {
    if (DataElementHooks().ShowError) DataElementHooks().ShowError(error.Message());
  }
}

void TDataEditPaletteItem::GetChoices(TElement *Element, QStringList &Captions,
                                      QStringList &Values) {
  auto *data = dynamic_cast<TCustomDataElement *>(Element);
  if (!data) return;
  // Lists the outside editors, then a separator with an empty caption and value, then the Open
  // with choice.
  for (const TLaunchApplication &app : OutsideEditors(*data)) {
    Captions.append(app.Name);
    Values.append(app.Id);
  }
  if (!Captions.isEmpty()) {
    Captions.append(QString());
    Values.append(QString());
  }
  Captions.append(Localization().LoadStringOr(2783, QStringLiteral("Open with...")));
  Values.append(OpenWithChoice());
}

const TDataElementsPalette &DataElementsPalette() {
  static const TDataElementsPalette palette = [] {
    const TFrameworkPalette &f = FrameworkPalette();
    const QString strip = QStringLiteral("diDataElementLargeImages");
    auto image = [&](int Offset) { return StripImage(LargeImages(), strip, Offset); };
    TDataElementsPalette p{};
    // Both new groups are created beside Actions, under its parent.
    TNode *root = f.Actions->Parent();
    p.EditGroup = new TPaletteGroup(root, 1500, 2780);
    p.Edit = new TDataEditPaletteItem(p.EditGroup, 100, 2781, 2782, image(0), 0x6152);
    p.Apply = new TSchemePaletteItem(p.EditGroup, 60, 2784, 2785, image(1), 0x142);
    p.Cancel = new TSchemePaletteItem(p.EditGroup, 30, 2786, 2787, image(2), 0x142);
    p.FormatGroup = new TPaletteGroup(root, 100, 2788);
    p.Png = new TSchemePaletteItem(p.FormatGroup, 90, 2792, 2798, image(3), 0x540);
    p.Jpeg = new TSchemePaletteItem(p.FormatGroup, 85, 2794, 2800, image(3), 0x540);
    p.Gif = new TSchemePaletteItem(p.FormatGroup, 82, 2793, 2799, image(3), 0x540);
    p.Bmp = new TSchemePaletteItem(p.FormatGroup, 80, 2789, 2795, image(3), 0x540);
    p.Ico = new TSchemePaletteItem(p.FormatGroup, 70, 2790, 2796, image(3), 0x540);
    p.Cur = new TSchemePaletteItem(p.FormatGroup, 60, 2791, 2797, image(3), 0x540);
    // The six formats are one radio group: the checked one is the value's format.
    for (TSchemePaletteItem *item : {p.Png, p.Jpeg, p.Gif, p.Bmp, p.Ico, p.Cur}) item->SetState(1);
    p.Load = new TSchemePaletteItem(f.Actions, 40, 2802, 2803, image(4), 0x152);
    p.SaveFile = new TSchemePaletteItem(f.Actions, 30, 2804, 2805, image(5), 0x112);
    p.Image = new TElementPaletteItem(f.Insert, 100, &TElement_Image::StaticClass(), 2812, 2813,
                                      image(7), 0x142);
    // Images may be placed inside comments.
    ClassesGroups().Register(cgCommentContent, &TElement_Image::StaticClass());
    // Picture data put into a comment becomes an image element.
    TCustomCommentElement::ImageElementClass() = &TElement_Image::StaticClass();
    return p;
  }();
  return palette;
}

}  // namespace corvina
