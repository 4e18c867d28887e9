// SPDX-License-Identifier: MIT
// Data elements: the type table, the picture cache and its scale, the dump, storing, painting.
#include "editor/elements/data_elements.h"

#include <QPainter>

#include "editor/canvas/sheet_canvas.h"
#include "editor/elements/data_operations.h"
#include "editor/elements/outside_editing.h"
#include "editor/sheet/sheet.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TCustomDataElement, TVisualElement)
CORVINA_DEFINE_ELEMENT(TElement_Image, TCustomDataElement)
CORVINA_DEFINE_ELEMENT(TDataContainer, TCustomDataElement)

namespace {

// Rows are indexed by the dt type codes, so their order must match that enum. Row 0 is the
// fallback for an empty or unknown type. Rows that share a display name (emf and wmf; the four
// JPEG extensions) are merged into one filter by DataOpenFilters. The numbers are string ids for
// the display names, and 0 means the literal name is used.
const TDataTypeRow kTypes[kDataTypeCount] = {
    {"", 0, "", "ExternalEditorOther", TPictureProbe::None},
    {"bmp", 6900, "Bitmap", "ExternalEditorBitmaps", TPictureProbe::Bitmap},
    {"ico", 6901, "Icon", "ExternalEditorIcons", TPictureProbe::IconDirectory},
    {"cur", 6902, "Cursor", "ExternalEditorCursors", TPictureProbe::CursorDirectory},
    {"emf", 6903, "Metafile", "ExternalEditorMetafiles", TPictureProbe::Metafile},
    {"wmf", 6903, "Metafile", "ExternalEditorMetafiles", TPictureProbe::Metafile},
    {"jpeg", 0, "JPEG", "ExternalEditorBitmaps", TPictureProbe::Jpeg},
    {"jpg", 0, "JPEG", "ExternalEditorBitmaps", TPictureProbe::Jpeg},
    {"jpe", 0, "JPEG", "ExternalEditorBitmaps", TPictureProbe::Jpeg},
    {"jfif", 0, "JPEG", "ExternalEditorBitmaps", TPictureProbe::Jpeg},
    {"gif", 0, "GIF", "ExternalEditorBitmaps", TPictureProbe::Gif},
    {"png", 0, "PNG", "ExternalEditorBitmaps", TPictureProbe::Png},
    {"tif", 0, "TIFF", "ExternalEditorBitmaps", TPictureProbe::None},
    {"tiff", 0, "TIFF", "ExternalEditorBitmaps", TPictureProbe::None},
};

// Tried in order, and the first step that brings the width to at most kDataMaxDisplayWidth wins.
// For example, a width of 1000 gives 1000 at 100 and 750 at 75, both too wide, then 500 at 50, so
// the scale is 50.
const int kScaleSteps[] = {100, 75, 50, 25, 10, 5, 4, 3, 2};

}  // namespace

const TDataTypeRow &DataTypeRow(int Code) {
  // A code outside 0 to kDataTypeCount-1 falls back to row 0 rather than reading past the table.
  return kTypes[Code >= 0 && Code < kDataTypeCount ? Code : 0];
}

int DataTypeCode(const QString &Type) {
  if (Type.isEmpty()) return dtOther;
  // Starts at 1 because row 0's extension is empty. The match ignores letter case, so "PNG" gives
  // dtPng, while an unlisted type such as "svg" gives dtOther.
  for (int code = 1; code < kDataTypeCount; ++code)
    if (Type.compare(QLatin1String(kTypes[code].Extension), Qt::CaseInsensitive) == 0) return code;
  return dtOther;
}

QString DataTypeDisplayName(int Code) {
  const TDataTypeRow &row = DataTypeRow(Code);
  // When the localized string is not found, the table's English name is returned.
  if (row.DisplayNameId)
    return Localization().LoadStringOr(row.DisplayNameId, QLatin1String(row.DisplayName));
  return QLatin1String(row.DisplayName);
}

// Bit n of AllowedTypes enables code n; bit 0 (dtOther) is never read because it has no extension
// to filter on.
QStringList DataOpenFilters(uint16_t AllowedTypes, bool AllFilesLast) {
  QStringList names;
  QList<QStringList> patterns;
  QStringList all;
  for (int code = 1; code < kDataTypeCount; ++code) {
    if (!((AllowedTypes >> code) & 1)) continue;
    const QString name = DataTypeDisplayName(code);
    const QString pattern = QStringLiteral("*.") + QLatin1String(kTypes[code].Extension);
    // names and patterns are parallel lists, so a repeated display name appends its pattern to the
    // existing group. For example, jpeg, jpg, jpe and jfif all become one "JPEG (*.jpeg *.jpg
    // *.jpe *.jfif)" entry.
    const qsizetype at = names.indexOf(name);
    if (at < 0) {
      names.append(name);
      patterns.append({pattern});
    } else {
      patterns[at].append(pattern);
    }
    all.append(pattern);
  }
  QStringList filters;
  const QString allFiles =
      Localization().LoadStringOr(6904, QStringLiteral("All Files")) + QStringLiteral(" (*)");
  if (!AllFilesLast) filters.append(allFiles);
  // With only PNG allowed there is a single name, so no "All Images" entry is added.
  if (names.size() >= 2)
    filters.append(Localization().LoadStringOr(2808, QStringLiteral("All Images")) +
                   QStringLiteral(" (") + all.join(QLatin1Char(' ')) + QLatin1Char(')'));
  for (qsizetype i = 0; i < names.size(); ++i)
    filters.append(names[i] + QStringLiteral(" (") + patterns[i].join(QLatin1Char(' ')) +
                   QLatin1Char(')'));
  if (AllFilesLast) filters.append(allFiles);
  return filters;
}

// The product is computed in qint64 so very wide pictures cannot overflow int. Even the 2 step
// fails for widths of 36050 and more (36050 * 2 / 100 = 721), and those get 1.
int DataDisplayScale(int Width) {
  for (int scale : kScaleSteps)
    if (qint64(Width) * scale / 100 <= kDataMaxDisplayWidth) return scale;
  return 1;
}

QString DataDumpLine(const QByteArray &Value, int Index) {
  // Each line has 64 columns: hex pairs at columns 3j and 3j+1 (0 to 47), then the characters from
  // column 48. Positions past the end of the value stay spaces, so the last line may be short and
  // an Index beyond the value gives a blank line.
  QString line(64, QLatin1Char(' '));
  const qsizetype start = qsizetype(Index) * 16;
  static const char digits[] = "0123456789ABCDEF";
  for (int j = 0; j < 16 && start + j < Value.size(); ++j) {
    const uchar byte = uchar(Value[start + j]);
    line[3 * j] = QLatin1Char(digits[byte >> 4]);
    line[3 * j + 1] = QLatin1Char(digits[byte & 15]);
    // Control bytes below 32 show as a middle dot; every other byte is taken as a Latin-1
    // character. For example, 0x4F gives "4F" and "O".
    line[48 + j] = byte < 32 ? QChar(0x00B7) : QChar(QLatin1Char(char(byte)));
  }
  return line;
}

// TCustomDataElement

TCustomDataElement::TCustomDataElement(const TElementInit &Init) : TVisualElement(Init) {
  SetOptions(Options() | voFocusable | voAcceptsPaste | voHandlesMouse);
}

TCustomDataElement::~TCustomDataElement() {
  // Passes the same empty name that ends outside editing in SetExternalEditingFileName, before the
  // base's destruction starts.
  WatchEditingFile(this, QString());
  BeginDestroy();
}

void TCustomDataElement::SetAllowedTypes(uint16_t Mask) {
  // The mask affects only the state and the checks, not the picture, so only UpdateState is
  // needed.
  if (m_allowedTypes == Mask) return;
  m_allowedTypes = Mask;
  UpdateState();
}

void TCustomDataElement::SetDataOptions(uint8_t Options) {
  if (m_dataOptions == Options) return;
  m_dataOptions = Options;
  // Goes through DataChanged so the element repaints and its size is recomputed with the new
  // options.
  DataChanged();
}

void TCustomDataElement::SetData(const QString &Type, const QByteArray &Value) {
  m_type = Type;
  m_value = Value;
  // A new value replaces any kept unreadable text, so Save writes the new bytes instead.
  m_unreadableValue.clear();
  DataChanged();
  UpdateState();
}

void TCustomDataElement::SetDataUndoable(const QString &Type, const QByteArray &Value) {
  // Without a scheme or an undo-redo, there is nothing to record, so the data is set directly.
  if (!Scheme() || !Scheme()->UndoRedo()) {
    SetData(Type, Value);
    return;
  }
  (new TDataNewDataOperation(this, Type, Value))->Perform();
}

void TCustomDataElement::SetExternalEditingFileName(const QString &FileName) {
  if (m_externalFileName == FileName) return;
  m_externalFileName = FileName;
  // A new editing file starts out unsaved. An empty name leaves the mode, because
  // SetExternalEditing receives false.
  m_outsideFileChanged = false;
  WatchEditingFile(this, FileName);
  SetExternalEditing(!FileName.isEmpty());
  UpdateState();
  // Apply, Cancel, Load and the format commands follow the mode.
  if (TSheet *sheet = Sheet()) sheet->CommandsChanged(this);
}

void TCustomDataElement::OutsideFileSaved() {
  // Returns early when not editing or when the change is already flagged, so repeated watcher
  // calls update and repaint only once.
  if (!IsExternalEditing() || m_outsideFileChanged) return;
  m_outsideFileChanged = true;
  UpdateState();
  Invalidate();
}

void TCustomDataElement::RestoreUnreadableValue(const QString &Text) {
  // The bytes are untouched, so the picture cache stays valid and only the state is refreshed.
  m_unreadableValue = Text;
  UpdateState();
}

void TCustomDataElement::Decode() {
  // The flag is set before any early return, so an empty value also counts as decoded. The outputs
  // are reset first, so a failure leaves a null picture, an empty size and scale 100.
  if (m_decoded) return;
  m_decoded = true;
  m_picture = QImage();
  m_pictureSize = QSize();
  m_scale = 100;
  if (m_value.isEmpty()) return;
  const QImage full = DecodePicture(m_value);
  if (full.isNull()) {
    // A value that does not decode may still report its size through the probe that its type row
    // names.
    m_pictureSize = ProbePictureSize(DataTypeRow(TypeCode()).Probe, m_value);
    return;
  }
  m_pictureSize = full.size();
  m_scale = DataDisplayScale(full.width());
  if (m_scale == 100) {
    m_picture = full;
    return;
  }
  // Only the width decides the scale; each side keeps at least one pixel.
  const QSize shown(qMax(1, int(qint64(full.width()) * m_scale / 100)),
                    qMax(1, int(qint64(full.height()) * m_scale / 100)));
  // The premultiplied format is filled with transparency first, so transparent pixels stay
  // transparent after smooth scaling. For example, 1000x600 at 50 gives 500x300; a 1440x1 strip at
  // 50 gives 720x1 rather than a zero height.
  m_picture = QImage(shown, QImage::Format_ARGB32_Premultiplied);
  m_picture.fill(Qt::transparent);
  QPainter painter(&m_picture);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(QPoint(), shown), full);
}

// This accessor and the next three each call Decode first, so they can be used in any order and in
// any state.
bool TCustomDataElement::HasPicture() {
  Decode();
  return !m_picture.isNull();
}

const QImage &TCustomDataElement::DisplayPicture() {
  Decode();
  return m_picture;
}

QSize TCustomDataElement::PictureSize() {
  Decode();
  return m_pictureSize;
}

int TCustomDataElement::DisplayScale() {
  Decode();
  return m_scale;
}

// Decodes again on every call; the full-size frame is never cached.
QImage TCustomDataElement::FullPicture() { return DecodePicture(m_value); }

// Unreadable stored text counts as a value, so such an element is not treated as empty.
bool TCustomDataElement::HasValue() { return !m_value.isEmpty() || !m_unreadableValue.isEmpty(); }

void TCustomDataElement::CheckValue() {
  TVisualElement::CheckValue();
  // The check is skipped for an empty type. An unknown type maps to code 0, so it passes whenever
  // bit 0 is set, as in the default mask 0x3FFF.
  if (!m_type.isEmpty() && !IsTypeAllowed(TypeCode()))
    EnsureMessages().AddLinked(
        5, Localization().LoadStringOr(2810, QStringLiteral("Invalid [data type] in the element")),
        ID());
  // Only one of the two editing messages is added: the saved-file message takes the place of the
  // plain one.
  if (IsExternalEditing() && m_outsideFileChanged)
    EnsureMessages().AddLinked(
        5,
        Localization().LoadStringOr(
            7350, QStringLiteral("The file of the [editing by third-party program] was saved "
                                 "\u2014 choose \"Apply\" to take the changes or \"Cancel\"")),
        ID());
  else if (IsExternalEditing())
    EnsureMessages().AddLinked(
        5,
        Localization().LoadStringOr(
            2809, QStringLiteral("The element is in the mode of [editing by third-party program] "
                                 "\u2014 you need to choose \"Apply\" or \"Cancel\"")),
        ID());
}

void TCustomDataElement::Report(const QString &Text) {
  // Without a scheme or its messages, the text is dropped.
  if (TScheme *scheme = Scheme())
    if (TElementMessages *messages = scheme->Messages()) messages->AddLinked(2, Text, ID());
}

void TCustomDataElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TVisualElement::Load(Loader, Knot);
  m_type = Knot.ReadString(u"Type", QString());
  // Both are cleared first, so a stored element without a Value parameter loads as empty.
  m_value.clear();
  m_unreadableValue.clear();
  if (TKnotParam *param = Knot.FindParam(u"Value")) {
    QByteArray bytes;
    if (param->ReadStream(bytes)) {
      m_value = bytes;
    } else {
      // The stored text is kept and written back as it was: one bad digit does not cost the
      // whole value.
      m_unreadableValue = param->AsString();
      if (Loader.Messages())
        Loader.Messages()->AddLinked(
            2,
            Localization().LoadStringOr(2811, QStringLiteral("[Data read error] in the element")),
            ID());
    }
  }
  if (Loader.Options() & foSharedData) {
    // The picture's size comes along; the cache is rebuilt from the value when shown.
    Knot.ReadInteger(u"W", 0);
    Knot.ReadInteger(u"H", 0);
  }
  QString editing = Knot.ReadString(u"ExternalEditingFileName", QString());
  // A file name that AcceptStoredEditingFile refuses is dropped, and the element loads outside the
  // editing mode.
  if (!editing.isEmpty() && !AcceptStoredEditingFile(*this, editing, Loader)) editing.clear();
  // The name and the mode are reset before the setter is called. The setter returns early for an
  // unchanged name, so without this reset a name equal to the old one would not restart the watch
  // or the mode.
  m_externalFileName.clear();
  SetExternalEditing(false);
  if (!editing.isEmpty()) SetExternalEditingFileName(editing);
  // The value was assigned directly rather than through SetData, so the cache is dropped and the
  // size updated here.
  DataChanged();
  UpdateState();
}

void TCustomDataElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TVisualElement::Save(Saver, Knot);
  // With no value and no unreadable text, neither Type nor Value is written.
  if (!m_value.isEmpty()) {
    Knot.WriteString(QStringLiteral("Type"), m_type);
    // With foStreamRefs, the member's address is passed instead of the bytes.
    if (Saver.Options() & foStreamRefs)
      Knot.WriteStreamRef(QStringLiteral("Value"), &m_value);
    else
      Knot.WriteStream(QStringLiteral("Value"), m_value);
    if (Saver.Options() & foSharedData) {
      // PictureSize may decode the value at this point.
      const QSize size = PictureSize();
      Knot.WriteInteger(QStringLiteral("W"), size.width());
      Knot.WriteInteger(QStringLiteral("H"), size.height());
    }
  } else if (!m_unreadableValue.isEmpty()) {
    Knot.WriteString(QStringLiteral("Type"), m_type);
    // Unreadable text is written back as a string, exactly as Load read it.
    Knot.WriteString(QStringLiteral("Value"), m_unreadableValue);
  }
  // Copies never carry an editing in progress: the file belongs to this document's editing.
  if (IsExternalEditing() && Saver.Mode() != fmCopy)
    Knot.WriteString(QStringLiteral("ExternalEditingFileName"), m_externalFileName);
}

void TCustomDataElement::DataChanged() {
  // m_pictureSize and m_scale are not cleared here; the next Decode resets them. UpdateSize
  // reaches HasPicture, so on a sheet the value is decoded again at once.
  m_decoded = false;
  m_picture = QImage();
  UpdateSize();
  Invalidate();
  // The format that is checked, Save and the format commands' states follow the value.
  if (TSheet *sheet = Sheet()) sheet->CommandsChanged(this);
}

QSize TCustomDataElement::ContentSize() {
  if (HasPicture()) return m_picture.size();
  if (m_value.isEmpty()) return QSize();
  TSheet *sheet = Sheet();
  if (!sheet) return QSize();
  TCustomSheetCanvas &canvas = sheet->Canvas();
  // The dump has one line per 16 bytes, rounded up, so 33 bytes give 3 lines. The height is capped
  // at 2^30 so it still fits an int.
  const qint64 lines = (m_value.size() + 15) / 16;
  const qint64 height = qMin<qint64>(lines * canvas.FixedHeight(), 1 << 30);
  return QSize(canvas.FixedTextWidth(QString(64, QLatin1Char('0'))), int(height));
}

void TCustomDataElement::UpdateSize() {
  // The size needs the sheet's canvas, so a detached element keeps its bounds.
  if (!Sheet()) return;
  QMargins padding;
  GetPadding(padding);
  QSize size = ContentSize();
  if (size.isEmpty()) size = QSize(60, 40);  // an empty element keeps a place to click
  const QSize outer(size.width() + padding.left() + padding.right(),
                    size.height() + padding.top() + padding.bottom());
  const QSize old(Width(), Height());
  SetBounds(Left(), Top(), outer.width(), outer.height(), 0);
  // Layout is asked for only when the outer size actually changed.
  if (old != outer) HandleMessage(rqLayoutChanged, 0, 0);
}

void TCustomDataElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                                  bool WidthChanged) {
  // Fixed-font metrics and theme padding come from the sheet, so they can change only on attach or
  // on a theme change.
  if (Attached || ThemeChanged) UpdateSize();
  TVisualElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
}

// No padding here; TDataContainer supplies its theme padding.
void TCustomDataElement::GetPadding(QMargins &Rect) { Rect = QMargins(); }

void TCustomDataElement::GetCaret(int &Kind, QRect &Rect) {
  Kind = ckFocusFrame;
  Rect = QRect(0, 0, Width(), Height());
}

void TCustomDataElement::PaintBackground(TCustomSheetCanvas &) {}

void TCustomDataElement::PaintContent(TCustomSheetCanvas &Canvas, int Flags) {
  TVisualElement::PaintContent(Canvas, Flags);
  PaintBackground(Canvas);
  QMargins padding;
  GetPadding(padding);
  const QPoint origin(padding.left(), padding.top());
  // Draws the cached, already scaled picture. Without a picture or a value, only the background is
  // painted.
  if (HasPicture())
    Canvas.DrawBitmap(origin.x(), origin.y(), m_picture);
  else if (!m_value.isEmpty())
    PaintDump(Canvas, origin);
}

void TCustomDataElement::PaintDump(TCustomSheetCanvas &Canvas, QPoint Origin) {
  const int lineHeight = Canvas.FixedHeight();
  // A zero line height would divide by zero below.
  if (lineHeight <= 0) return;
  const int lines = int(qMin<qint64>((m_value.size() + 15) / 16, INT_MAX));
  // Only the lines inside the paint area (the clip is in the element's coordinates).
  const QRect clip = Canvas.ClipRect();
  const int first = qMax(0, (clip.top() - Origin.y()) / lineHeight);
  const int last = qMin(lines - 1, (clip.bottom() - Origin.y()) / lineHeight);
  for (int i = first; i <= last; ++i)
    Canvas.DrawFixedText(Origin.x(), Origin.y() + i * lineHeight,
                         Canvas.Theme().Fonts(stfFixed).Color, DataDumpLine(m_value, i));
}

void TCustomDataElement::GetHint(QString &Text) {
  TVisualElement::GetHint(Text);
  if (!HasValue()) return;
  if (!Text.isEmpty()) Text += QLatin1Char('\n');
  const QSize size = PictureSize();
  // Unreadable text, or a value that neither decodes nor probes, shows only the type.
  if (size.isEmpty()) {
    Text += m_type;
    return;
  }
  // For example, a png of 1000x600 shows "png 1000x600 50%".
  Text += QStringLiteral("%1 %2x%3").arg(m_type).arg(size.width()).arg(size.height());
  if (HasPicture() && DisplayScale() != 100) Text += QStringLiteral(" %1%").arg(DisplayScale());
}

// TElement_Image

TElement_Image::TElement_Image(const TElementInit &Init) : TCustomDataElement(Init) {
  // Unlike the base, the image can be disabled, and its load dialog puts "All Files" last.
  SetOptions(Options() | voCanDisable);
  SetDataOptions(DataOptions() | doAllFilesLast);
}

void TElement_Image::PaintBackground(TCustomSheetCanvas &Canvas) {
  // The dotted frame shows only while there are neither bytes nor unreadable text.
  if (Value().isEmpty() && UnreadableValue().isEmpty())
    Canvas.DrawThemeElement(steFrameDot, QRect(0, 0, Width(), Height()));
}

// TDataContainer

TDataContainer::TDataContainer(const TElementInit &Init) : TCustomDataElement(Init) {}

void TDataContainer::GetPadding(QMargins &Rect) {
  Rect = QMargins();
  TSheet *sheet = Sheet();
  if (!sheet) return;
  TCustomSheetCanvas &canvas = sheet->Canvas();
  // A picture gets the container's padding plus the checkerboard's padding, whether or not
  // doNoCheckerboard is set.
  if (HasPicture())
    Rect = canvas.ThemePadding(steImageContainer) + canvas.ThemePadding(steImageChess);
  else
    Rect = canvas.ThemePadding(steContainer);
}

void TDataContainer::PaintBackground(TCustomSheetCanvas &Canvas) {
  const QRect client(0, 0, Width(), Height());
  if (!HasPicture()) {
    Canvas.DrawThemeElement(steContainer, client);
    return;
  }
  Canvas.DrawThemeElement(steImageContainer, client);
  // The checkerboard fills the area inside the container's padding, which matches the padding
  // GetPadding adds.
  if (!(DataOptions() & doNoCheckerboard))
    Canvas.DrawThemeElement(steImageChess, client - Canvas.ThemePadding(steImageContainer));
}

}  // namespace corvina
