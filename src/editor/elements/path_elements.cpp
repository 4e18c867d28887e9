// SPDX-License-Identifier: MIT
// Path and file-name elements: value, path options, storing, checking, commands and painting.
#include "editor/elements/path_elements.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "editor/canvas/beep.h"
#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/elements/file_launcher.h"
#include "editor/elements/path_icons.h"
#include "editor/elements/path_rules.h"
#include "editor/sheet/command_list.h"
#include "editor/sheet/sheet.h"
#include "foundation/itf_object.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/classes.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/scheme_images.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

// Registers the three abstract bases and the four concrete kinds; each is defined under the class
// it derives from, so the path and file-name branches share TCustomPathOrFileNameElement's code.
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomPathOrFileNameElement, TVisualElement)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomPathElement, TCustomPathOrFileNameElement)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomFileNameElement, TCustomPathOrFileNameElement)
CORVINA_DEFINE_ELEMENT(TPathField, TCustomPathElement)
CORVINA_DEFINE_ELEMENT(TFileNameField, TCustomFileNameElement)
CORVINA_DEFINE_ELEMENT(TElement_Path, TCustomPathElement)
CORVINA_DEFINE_ELEMENT(TElement_FileName, TCustomFileNameElement)

namespace {

// Ids of localized strings. They are passed to Localization().LoadString and, where the text has a
// placeholder, to TLocalization::Substitute.
enum : int {
  kStrFileNotFound = 2074,
  kStrPathNotFound = 2075,
  kStrChoosingPath = 2690,
  kStrPathMissing = 2693,
  kStrFileMissing = 2700,
  kStrFileNameHint = 2703,
  kStrFolderHint = 2706,
  kStrOpen = 2698,
  kStrOpenWith = 2707,
  kStrShowInFolder = 2708,
  kStrCopyPath = 2709,
  kStrChoose = 2694,
};

// Knot keys. The two option flags are written only when true, and a value stored in the element's
// own knot goes under kValueKey.
const QString kValueKey = QStringLiteral("Value");
const QString kShowKey = QStringLiteral("ShowAbsolute");
const QString kStoreKey = QStringLiteral("StoreAbsolute");

// A field kept in its owner's knot has no knot of its own, so its value is written under the
// element's knot name instead of "Value". Load and Save both call this, so they always agree on
// the key.
QString StoredKey(TElement &Element, const TSchemeFiler &Filer) {
  if (!Element.IsStoredInOwnerKnot(&Filer)) return kValueKey;
  QString name;
  Element.GetKnotName(&Filer, name);
  return name;
}

// The descent of the value font: where a text centred in a box puts its baseline.
int ValueFontDescent(TCustomSheetCanvas &Canvas) {
  // The font is measured against the device-context manager's image, so the descent matches the
  // context that the canvas measures and paints with.
  const TSheetThemeFontData &data = Canvas.Theme().Fonts(stfValue);
  const TDeviceContextManager &dcm = TDeviceContextManager::Instance();
  const QImage &context = dcm.Context();
  const QFontMetrics metrics(dcm.CreateFont(data.Name, data.Size, 0, 0, fpDefault, 1, data.Style),
                             const_cast<QImage *>(&context));
  return metrics.descent();
}

// A pasted or dropped text as a value: trimmed, a file URL made a path, a relative text
// resolved against the document's folder. Empty when there is nothing to take.
QString PastedPath(const QString &Text, const QString &DocumentFolder) {
  QString text = Text.trimmed();
  if (text.startsWith(QLatin1String("file://"))) text = QUrl(text).toLocalFile();
  // The check comes after the URL conversion, so a URL that yields no local path also counts as
  // nothing to take.
  if (text.isEmpty()) return {};
  return ExpandRelativePath(DocumentFolder, text);
}

}  // namespace

// TCustomPathOrFileNameElement

TCustomPathOrFileNameElement::TCustomPathOrFileNameElement(const TElementInit &Init)
    : TVisualElement(Init) {
  // Marks the element as checked (CheckValue reports missing targets) and lets it take mouse,
  // focus and paste.
  SetInitialKindFlags(KindFlags() | ekChecked);
  SetOptions(Options() | voHandlesMouse | voFocusable | voAcceptsPaste);
  // The scheme is remembered in m_subscribed so that the destructor unregisters from the same
  // scheme it registered with, even if Scheme() later returns something else.
  if ((m_subscribed = Scheme()))
    m_subscribed->AddNotifyHandler(
        &NotifyThunk<TCustomPathOrFileNameElement, &TCustomPathOrFileNameElement::OnSchemeNotify>,
        this);
}

TCustomPathOrFileNameElement::~TCustomPathOrFileNameElement() {
  if (m_subscribed)
    m_subscribed->RemoveNotifyHandler(
        &NotifyThunk<TCustomPathOrFileNameElement, &TCustomPathOrFileNameElement::OnSchemeNotify>,
        this);
}

// A relative display depends on the document's folder, so renaming the document changes the text
// and size. An absolute display is unaffected and is skipped.
void TCustomPathOrFileNameElement::OnSchemeNotify(TItfObject *, int Kind, intptr_t, intptr_t) {
  if (Kind == TScheme::snFileNameChanged && !ShowAbsolute()) {
    UpdateSize();
    Invalidate();
  }
}

// Not undoable; SetValueUndoable wraps it. The comparison is made after normalizing, so "/a/b" and
// "/a/./b" count as the same value and cause no refresh.
void TCustomPathOrFileNameElement::SetValue(const QString &Text) {
  const QString value = NormalizeValue(Text);
  if (value == m_value) return;
  m_value = value;
  Refresh();
  UpdateSize();
  Invalidate();
}

void TCustomPathOrFileNameElement::SetValueUndoable(const QString &Text) {
  // Without a scheme there is no undo history, so the value is set directly.
  if (!Scheme()) {
    SetValue(Text);
    return;
  }
  (new TPathOrFileNameOperation(this, Text))->Perform();
}

void TCustomPathOrFileNameElement::TellSheetStateChanged() {
  if (TSheet *sheet = Sheet()) sheet->EditabilityChanged(this);
}

void TCustomPathOrFileNameElement::SetShowAbsolute(bool Flag) {
  if (Flag == ShowAbsolute()) return;
  // The early return guarantees the bit differs from Flag, so toggling it with XOR sets it to
  // Flag.
  m_pathOptions ^= poShowAbsolute;
  UpdateSize();
  Invalidate();
  TellSheetStateChanged();
}

void TCustomPathOrFileNameElement::SetShowAbsoluteUndoable(bool Flag) {
  // Read-only elements ignore the request silently; the command state shows the choice.
  if (IsReadOnly()) return;
  if (!Scheme()) {
    SetShowAbsolute(Flag);
    return;
  }
  (new TPathOrFileNameShowOperation(this, Flag))->Perform();
}

void TCustomPathOrFileNameElement::SetStoreAbsolute(bool Flag) {
  if (Flag == StoreAbsolute()) return;
  m_pathOptions ^= poStoreAbsolute;
  TellSheetStateChanged();
}

void TCustomPathOrFileNameElement::SetStoreAbsoluteUndoable(bool Flag) {
  if (IsReadOnly()) return;
  if (!Scheme()) {
    SetStoreAbsolute(Flag);
    return;
  }
  (new TPathOrFileNameStoreOperation(this, Flag))->Perform();
}

void TCustomPathOrFileNameElement::SetPathOptions(uint8_t Options) {
  // Keeps only the low five bits. Unlike the single-option setters it does not notify the sheet.
  m_pathOptions = Options & 0x1F;
  UpdateSize();
  Invalidate();
}

QString TCustomPathOrFileNameElement::DisplayText() {
  return ShowAbsolute() ? m_value : RelativeValue();
}

// Base folders are tried from the last to the first, so a later entry wins. Example: folders "/a"
// and "/a/b" with value "/a/b/c.txt" give a result relative to "/a/b/". When no folder matches,
// the document's folder is used, and an unsaved document, whose folder is empty, shows the
// absolute value.
QString TCustomPathOrFileNameElement::RelativeValue() {
  TScheme *scheme = Scheme();
  if (!scheme || m_value.isEmpty()) return m_value;
  const QStringList &folders = scheme->BaseFolders();
  for (qsizetype i = folders.size() - 1; i >= 0; --i) {
    const QString folder = WithTrailingDelimiter(folders[i]);
    if (!folder.isEmpty() && m_value.startsWith(folder)) return MakeRelative(folder);
  }
  const QString folder = FolderOfFile(scheme->FileName());
  return folder.isEmpty() ? m_value : MakeRelative(folder);
}

QString TCustomPathOrFileNameElement::MakeRelative(const QString &BaseFolder) {
  return MakeRelativePath(m_value, BaseFolder);
}

// The trailing delimiter is put back because cleanPath drops it. Example: "/a/./b/../c/" cleans to
// "/a/c" and is returned as "/a/c/". "/" stays "/" because cleanPath keeps it.
QString TCustomPathOrFileNameElement::NormalizeValue(const QString &Text) {
  // "." and ".." of a Linux path are resolved, so that the value names its target once.
  if (!IsAbsolutePath(Text)) return Text;
  const QString clean = QDir::cleanPath(Text);
  return Text.endsWith(u'/') && !clean.endsWith(u'/') ? clean + u'/' : clean;
}

// On failure the launcher's text is replaced by a localized not-found message when the target is
// missing, when the launcher gave no text, or when the text is just the value. The message names a
// folder when the value ends with a delimiter or is a directory.
bool TCustomPathOrFileNameElement::LaunchValue() {
  QString error;
  if (LaunchFile(m_value, error)) return true;
  if (!QFileInfo::exists(m_value) || error.isEmpty() || error == m_value) {
    const bool folder = EndsWithDelimiter(m_value) || QFileInfo(m_value).isDir();
    error = TLocalization::Substitute(
        Localization().LoadString(folder ? kStrPathNotFound : kStrFileNotFound), {m_value});
  }
  ReportError(error);
  return false;
}

void TCustomPathOrFileNameElement::ReportError(const QString &Text) {
  // Launching runs from key, mouse and menu handlers, where nothing may raise: the error goes
  // to the document's message list, which the log shows.
  Beep();
  // The message is only logged when the element belongs to a scheme with a message list; otherwise
  // the beep is the only sign.
  if (TScheme *scheme = Scheme())
    if (TElementMessages *messages = scheme->Messages()) messages->AddText(mkError, Text);
}

// Returns true once something was done, even if the launch failed (it was reported). It returns
// false only for a read-only element with no valid value to open, and callers then beep or pass
// the key on.
bool TCustomPathOrFileNameElement::OpenValue() {
  if (HasValue() && IsValid()) {
    LaunchValue();
    return true;
  }
  if (IsReadOnly()) return false;
  Choose();
  return true;
}

void TCustomPathOrFileNameElement::ShowInFolder() {
  // A missing or empty target is ignored without a beep. A missing hook and a hook that fails both
  // beep.
  if (m_value.isEmpty() || !Exists(m_value)) return;
  if (!FileLauncherHooks()->ShowInFolder || !FileLauncherHooks()->ShowInFolder(m_value)) Beep();
}

// Skipped while there is no sheet or the element is hidden; VisibilityChanged and Relayout call it
// again. Parts use the field theme, other elements the substitution theme.
void TCustomPathOrFileNameElement::UpdateSize() {
  TSheet *sheet = Sheet();
  if (!sheet || !IsVisible()) return;
  TCustomSheetCanvas &canvas = sheet->Canvas();
  const TSheetThemeElement element = IsPart() ? steField : steSubstitution;
  const bool icon = (m_pathOptions & poShowIcon) && HasValue();
  const QSize size = canvas.MeasureCharImageText(element, icon, DisplayText());
  // The descent is the distance from the box's bottom to the baseline of the centred text.
  // Example: height 20, value height 14, font descent 3 give textTop 3 and descent 20 - 3 - 14 + 3
  // = 6.
  const int textTop = (size.height() - canvas.ValueHeight()) / 2;
  const int descent = size.height() - textTop - canvas.ValueHeight() + ValueFontDescent(canvas);
  SetBounds(Left(), Top(), size.width(), size.height(), descent);
}

void TCustomPathOrFileNameElement::PaintContent(TCustomSheetCanvas &Canvas, int Flags) {
  TVisualElement::PaintContent(Canvas, Flags);
  const TSheetThemeElement element = IsPart() ? steField : steSubstitution;
  const QRect client(0, 0, Width(), Height());
  Canvas.DrawThemeElement(element, client);
  // The icon's place is kept when no icon is found, as measuring kept it.
  const bool withIcon = (m_pathOptions & poShowIcon) && HasValue();
  const QSize iconSize = withIcon ? QSize(CharImages().Width(), CharImages().Height()) : QSize();
  const QRect image = Canvas.DrawImageText(element, client, DisplayText(), iconSize);
  if (!withIcon) return;
  const int icon = IconIndex();
  // The icon goes at the origin of the rectangle that DrawImageText returns; a negative index
  // leaves that space blank.
  if (icon >= 0) Canvas.DrawCharImage(image.x(), image.y(), icon);
}

bool TCustomPathOrFileNameElement::HasValue() { return !m_value.isEmpty(); }

void TCustomPathOrFileNameElement::CheckValue() {
  // An empty value is not reported here. The message kind is chosen by the runtime type: path
  // elements get the missing-folder text, file elements the missing-file text.
  if (m_value.isEmpty() || Exists(m_value)) return;
  const bool folder = dynamic_cast<TCustomPathElement *>(this) != nullptr;
  const QString text = Localization().LoadString(folder ? kStrPathMissing : kStrFileMissing);
  EnsureMessages().AddLinked(mkValueInvalid,
                             TLocalization::Substitute(text, {PrepareForMessage(m_value)}), ID());
}

void TCustomPathOrFileNameElement::HasValueChanged() {
  TVisualElement::HasValueChanged();
  if (TSheet *sheet = Sheet()) {
    // Copy, Delete and the Open commands depend on whether there is a value, so the sheet re-reads
    // selection and editability.
    sheet->SelectionChanged(this);
    sheet->EditabilityChanged(this);
  }
}

void TCustomPathOrFileNameElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TVisualElement::Load(Loader, Knot);
  // The options are read before the value because StoreAbsolute decides how the stored text is
  // interpreted. Fixed modes keep the class's own setting.
  if (!StoreModeFixed()) SetStoreAbsolute(Knot.ReadBoolean(kStoreKey, false));
  if (!ShowModeFixed()) SetShowAbsolute(Knot.ReadBoolean(kShowKey, false));
  const QString stored = Knot.ReadString(StoredKey(*this, Loader));
  TScheme *scheme = Scheme();
  // Snapshots hold the absolute value; a relative text only comes from a document.
  if (StoreAbsolute() || !scheme || Loader.IsSnapshot() || stored.isEmpty()) {
    SetValue(stored);
    return;
  }
  // A relative text is resolved against the document's folder first. Only when that target does
  // not exist are the base folders tried, last to first, matching the order RelativeValue uses. If
  // none exists, the document-folder result is kept.
  QString value = ExpandRelativePath(FolderOfFile(scheme->FileName()), stored);
  const QStringList &folders = scheme->BaseFolders();
  if (!folders.isEmpty() && !Exists(NormalizeValue(value))) {
    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
      const QString candidate = ExpandRelativePath(WithTrailingDelimiter(folders[i]), stored);
      if (Exists(NormalizeValue(candidate))) {
        value = candidate;
        break;
      }
    }
  }
  SetValue(value);
}

void TCustomPathOrFileNameElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TVisualElement::Save(Saver, Knot);
  // Only true flags are written; a missing key reads back as false in Load.
  if (StoreAbsolute() && !StoreModeFixed()) Knot.WriteBoolean(kStoreKey, true);
  if (ShowAbsolute() && !ShowModeFixed()) Knot.WriteBoolean(kShowKey, true);
  // Copies and undo snapshots keep the value absolute: they may be read back under another
  // folder (a Save As between the snapshot and its undo).
  const bool absolute =
      StoreAbsolute() || (Saver.Options() & foAbsolutePaths) || Saver.IsSnapshot();
  const QString text = absolute ? m_value : RelativeValue();
  // An empty value writes no key, and Load then reads an empty string back.
  if (!text.isEmpty()) Knot.WriteString(StoredKey(*this, Saver), text);
}

void TCustomPathOrFileNameElement::CollectText(QString &Text) { Text += DisplayText(); }

bool TCustomPathOrFileNameElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item,
                                                  bool Checked) {
  const TPathElementsPalette &p = PathElementsPalette();
  // Option commands are taken only when aimed at this element; anything else goes to the base
  // class.
  if (Target == this) {
    if (Item == p.ShowAbsolute || Item == p.ShowRelative) {
      SetShowAbsoluteUndoable(Item == p.ShowAbsolute);
      return true;
    }
    if (Item == p.StoreAbsolute || Item == p.StoreRelative) {
      SetStoreAbsoluteUndoable(Item == p.StoreAbsolute);
      return true;
    }
  }
  return TVisualElement::ExecuteCommand(Target, Item, Checked);
}

void TCustomPathOrFileNameElement::CollectCommands(TCommandList &List) {
  const TPathElementsPalette &p = PathElementsPalette();
  // The subclass's action commands (choose, open, location) come first, then the two radio-like
  // pairs of show and store options.
  CollectActionCommands(List);
  AddCommand(List, p.ShowAbsolute);
  AddCommand(List, p.ShowRelative);
  AddCommand(List, p.StoreAbsolute);
  AddCommand(List, p.StoreRelative);
  TVisualElement::CollectCommands(List);
}

void TCustomPathOrFileNameElement::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  TVisualElement::GetCommandState(Item, State);
  const TPathElementsPalette &p = PathElementsPalette();
  if (Item == p.ShowAbsolute || Item == p.ShowRelative) {
    // Each pair acts like a radio group: the item matching the current mode is checked, and both
    // items are disabled when the mode is fixed by the class.
    State.Enabled = !ShowModeFixed();
    State.Checked = ShowAbsolute() == (Item == p.ShowAbsolute);
  } else if (Item == p.StoreAbsolute || Item == p.StoreRelative) {
    State.Enabled = !StoreModeFixed();
    State.Checked = StoreAbsolute() == (Item == p.StoreAbsolute);
  }
}

bool TCustomPathOrFileNameElement::CanPaste() {
  if (IsReadOnly()) return false;
  const QClipboard *clipboard = QGuiApplication::clipboard();
  // Only checks for non-blank text. Paste can still refuse when the text yields no path.
  return clipboard && !clipboard->text().trimmed().isEmpty();
}

// Always returns true, so the paste counts as handled even when it was refused with a beep.
bool TCustomPathOrFileNameElement::Paste() {
  const QClipboard *clipboard = QGuiApplication::clipboard();
  const QString value =
      clipboard
          ? PastedPath(clipboard->text(), Scheme() ? FolderOfFile(Scheme()->FileName()) : QString())
          : QString();
  // No text would empty the value: the paste is refused instead.
  if (IsReadOnly() || value.isEmpty()) {
    Beep();
    return true;
  }
  SetValueUndoable(value);
  return true;
}

void TCustomPathOrFileNameElement::FocusChanged() {
  TVisualElement::FocusChanged();
  // Repaints so the focus frame from GetCaret appears or disappears.
  Invalidate();
}

void TCustomPathOrFileNameElement::GetCaret(int &Kind, QRect &Rect) {
  Kind = ckDoubleFocusFrame;
  GetClientRect(Rect);
}

void TCustomPathOrFileNameElement::VisibilityChanged() {
  TVisualElement::VisibilityChanged();
  UpdateSize();
}

void TCustomPathOrFileNameElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                                            bool WidthChanged) {
  // Size is recomputed on attach and theme change before the base class lays out, so the base sees
  // the new bounds.
  if (Attached || ThemeChanged) UpdateSize();
  TVisualElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
}

// Deleting empties the value through SetValueUndoable, so it can be undone.
bool TCustomPathOrFileNameElement::CanDelete() { return !IsReadOnly() && HasValue(); }

bool TCustomPathOrFileNameElement::CanCopy() { return HasValue(); }

void TCustomPathOrFileNameElement::DeleteSelection() { SetValueUndoable(QString()); }

void TCustomPathOrFileNameElement::Copy() {
  if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(m_value);
}

void TCustomPathOrFileNameElement::ContextPopup(QPoint Point, bool &Handled) {
  // Without a value, a valid target or a popup hook, Handled stays false and the default popup is
  // left to the caller.
  Handled = false;
  if (!HasValue() || !IsValid() || !FileLauncherHooks()->PopupMenu) return;
  Handled = true;
  const QList<TLaunchApplication> apps = FileLauncherHooks()->Applications
                                             ? FileLauncherHooks()->Applications(m_value)
                                             : QList<TLaunchApplication>();
  const TLocalization &l = Localization();
  QList<TMenuEntry> entries;
  entries.append({l.LoadString(kStrOpen)});
  // Entries are addressed by index. With two applications: Open 0, Open with 1, the applications 2
  // and 3, Show in folder 4, Copy path 5, separator 6, Choose 7. Choosing 3 launches apps[3 - 1 -
  // 1] = apps[1]. Other results, such as the separator or the Open with entry itself, do nothing.
  const int openWith = int(entries.size());
  entries.append({l.LoadString(kStrOpenWith), !apps.isEmpty()});
  for (const TLaunchApplication &app : apps) entries.append({app.Name, true, openWith});
  const int showInFolder = int(entries.size());
  entries.append({l.LoadString(kStrShowInFolder)});
  const int copyPath = int(entries.size());
  entries.append({l.LoadString(kStrCopyPath)});
  entries.append({QString()});
  const int choose = int(entries.size());
  entries.append({l.LoadString(kStrChoose), !IsReadOnly()});
  const int chosen = FileLauncherHooks()->PopupMenu(entries, Point);
  if (chosen == 0) {
    LaunchValue();
  } else if (chosen > openWith && chosen < showInFolder) {
    QString error;
    if (!FileLauncherHooks()->LaunchWith ||
        !FileLauncherHooks()->LaunchWith(apps[chosen - openWith - 1].Id, m_value, error))
      ReportError(error.isEmpty() ? m_value : error);
  } else if (chosen == showInFolder) {
    ShowInFolder();
  } else if (chosen == copyPath) {
    Copy();
  } else if (chosen == choose) {
    Choose();
  }
}

void TCustomPathOrFileNameElement::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    // Enter is consumed only when OpenValue did something; otherwise the key goes on unchanged.
    if (OpenValue()) Key = 0;
    return;
  }
  TVisualElement::KeyDown(Key, Shift);
}

void TCustomPathOrFileNameElement::KeyPress(QChar &Char) {
  // Return and line-feed characters are always dropped here; Enter's action is taken in KeyDown.
  if (Char == u'\r' || Char == u'\n') {
    Char = QChar();
    return;
  }
  TVisualElement::KeyPress(Char);
}

void TCustomPathOrFileNameElement::DoubleClick() {
  if (!OpenValue()) Beep();
}

// TCustomPathElement

bool TCustomPathElement::Exists(const QString &Text) {
  // Paths that IsForeignPath flags never count as existing. Only directories exist for a path
  // element.
  if (Text.isEmpty() || IsForeignPath(Text)) return false;
  return QFileInfo(Text).isDir();
}

int TCustomPathElement::IconIndex() { return FolderIconIndex(Value()); }

QString TCustomPathElement::NormalizeValue(const QString &Text) {
  // Every path value gets a trailing delimiter, so "/a/b" and "/a/b/" are the same value to
  // SetValue and RelativeValue.
  return WithTrailingDelimiter(TCustomPathOrFileNameElement::NormalizeValue(Text));
}

void TCustomPathElement::Choose() {
  if (!FileLauncherHooks()->ChooseFolder) return;
  QString start = Value();
  // The dialog starts at the value, or else at the document's folder. A start that does not exist
  // is cleared and left to the dialog. An empty result means the user cancelled and changes
  // nothing.
  if (start.isEmpty() && Scheme()) start = FolderOfFile(Scheme()->FileName());
  if (!Exists(start)) start.clear();
  const QString chosen =
      FileLauncherHooks()->ChooseFolder(Localization().LoadString(kStrChoosingPath), start);
  if (!chosen.isEmpty()) SetValueUndoable(chosen);
}

void TCustomPathElement::CollectActionCommands(TCommandList &List) {
  AddCommand(List, PathElementsPalette().ChooseFolder);
  AddCommand(List, PathElementsPalette().OpenFolder);
}

bool TCustomPathElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  const TPathElementsPalette &p = PathElementsPalette();
  if (Target == this && Item == p.ChooseFolder) {
    Choose();
    return true;
  }
  if (Target == this && Item == p.OpenFolder) {
    // The command is consumed even without a value; GetCommandState disables it in that case.
    if (HasValue()) LaunchValue();
    return true;
  }
  return TCustomPathOrFileNameElement::ExecuteCommand(Target, Item, Checked);
}

void TCustomPathElement::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  TCustomPathOrFileNameElement::GetCommandState(Item, State);
  if (Item == PathElementsPalette().OpenFolder) State.Enabled = HasValue();
}

// TCustomFileNameElement

bool TCustomFileNameElement::Exists(const QString &Text) {
  // For a file element only an existing non-directory counts, so a folder path is reported as
  // missing.
  if (Text.isEmpty() || IsForeignPath(Text)) return false;
  const QFileInfo info(Text);
  return info.exists() && !info.isDir();
}

int TCustomFileNameElement::IconIndex() { return FileIconIndex(Value()); }

QString TCustomFileNameElement::MakeRelative(const QString &BaseFolder) {
  QString result = TCustomPathOrFileNameElement::MakeRelative(BaseFolder);
  // The bare name, unless it would then read as a path of another build ("C:\x").
  if (result.startsWith(QLatin1String("./")) && !IsForeignPath(result.mid(2))) result.remove(0, 2);
  return result;
}

void TCustomFileNameElement::Choose() {
  if (!FileLauncherHooks()->ChooseFile) return;
  // The dialog starts at the value only when it is an existing file; otherwise at the document's
  // folder, or empty without a scheme.
  const QString start = Exists(Value()) ? Value()
                        : Scheme()      ? FolderOfFile(Scheme()->FileName())
                                        : QString();
  const QString chosen = FileLauncherHooks()->ChooseFile(start);
  if (!chosen.isEmpty()) SetValueUndoable(chosen);
}

void TCustomFileNameElement::CollectActionCommands(TCommandList &List) {
  AddCommand(List, PathElementsPalette().ChooseFile);
  AddCommand(List, PathElementsPalette().Location);
  AddCommand(List, PathElementsPalette().OpenFile);
}

bool TCustomFileNameElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item,
                                            bool Checked) {
  const TPathElementsPalette &p = PathElementsPalette();
  if (Target == this && Item == p.ChooseFile) {
    Choose();
    return true;
  }
  if (Target == this && Item == p.OpenFile) {
    if (HasValue()) LaunchValue();
    return true;
  }
  if (Target == this && Item == p.Location) {
    ShowInFolder();
    return true;
  }
  return TCustomPathOrFileNameElement::ExecuteCommand(Target, Item, Checked);
}

void TCustomFileNameElement::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  TCustomPathOrFileNameElement::GetCommandState(Item, State);
  if (Item == PathElementsPalette().OpenFile || Item == PathElementsPalette().Location)
    State.Enabled = HasValue();
}

// The four kinds

TPathField::TPathField(const TElementInit &Init) : TCustomPathElement(Init) {
  // Fields live in their owner's knot, so StoredKey uses the knot name for their value.
  SetInitialKindFlags(KindFlags() | ekInOwnerKnot);
}

TFileNameField::TFileNameField(const TElementInit &Init) : TCustomFileNameElement(Init) {
  SetInitialKindFlags(KindFlags() | ekInOwnerKnot);
}

TElement_Path::TElement_Path(const TElementInit &Init) : TCustomPathElement(Init) {
  // Standalone elements can be disabled and are marked as requiring a value; fields get neither.
  SetOptions(Options() | voCanDisable);
  SetInitialKindFlags(KindFlags() | ekValueRequired);
}

void TElement_Path::GetHint(QString &Text) { Text = Localization().LoadString(kStrFolderHint); }

TElement_FileName::TElement_FileName(const TElementInit &Init) : TCustomFileNameElement(Init) {
  SetOptions(Options() | voCanDisable);
  SetInitialKindFlags(KindFlags() | ekValueRequired);
}

void TElement_FileName::GetHint(QString &Text) {
  Text = Localization().LoadString(kStrFileNameHint);
}

// Operations

namespace {

void FocusedChanged(TElement *Element) {
  auto *visual = dynamic_cast<TVisualElement *>(Element);
  // Only a focused element on a sheet makes the sheet refresh its focused state after an
  // operation.
  if (visual && visual->IsFocused() && visual->Sheet()) visual->Sheet()->FocusedStateChanged();
}

}  // namespace

TPathOrFileNameOperation::TPathOrFileNameOperation(TCustomPathOrFileNameElement *Element,
                                                   const QString &Value)
    : TElementOperation(Element, true), m_newValue(Value) {}

void TPathOrFileNameOperation::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  auto *e = dynamic_cast<TCustomPathOrFileNameElement *>(Element);
  if (!e) return;
  // The old value is captured on every DoOn, so a redo records whatever the element holds at that
  // moment.
  m_oldValue = e->Value();
  e->SetValue(m_newValue);
  FocusedChanged(e);
}

void TPathOrFileNameOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  auto *e = dynamic_cast<TCustomPathOrFileNameElement *>(Element);
  if (!e) return;
  e->SetValue(m_oldValue);
  FocusedChanged(e);
}

TPathOrFileNameOptionOperation::TPathOrFileNameOptionOperation(
    TCustomPathOrFileNameElement *Element, uint8_t Bit, bool Value)
    : TElementOperation(Element, true), m_bit(Bit), m_newValue(Value) {}

void TPathOrFileNameOptionOperation::Apply(TElement *Element, bool Value) {
  auto *e = dynamic_cast<TCustomPathOrFileNameElement *>(Element);
  if (!e) return;
  // Any bit other than poShowAbsolute is treated as the store option.
  if (m_bit == poShowAbsolute)
    e->SetShowAbsolute(Value);
  else
    e->SetStoreAbsolute(Value);
  FocusedChanged(e);
}

void TPathOrFileNameOptionOperation::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  if (auto *e = dynamic_cast<TCustomPathOrFileNameElement *>(Element))
    m_oldValue = e->PathOptions() & m_bit;
  Apply(Element, m_newValue);
}

void TPathOrFileNameOptionOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  Apply(Element, m_oldValue);
}

// Palette

const TPathElementsPalette &PathElementsPalette() {
  // Built once, on the first call. Building it also registers both standalone element classes in
  // the path-elements class group, so that registration waits until the palette is first asked
  // for.
  static const TPathElementsPalette palette = [] {
    const TFrameworkPalette &f = FrameworkPalette();
    const QString large = QStringLiteral("diPathElementsLargeImages");
    const QString small = QStringLiteral("diPathElementsSmallImages");
    auto largeImage = [&](int Offset) { return StripImage(LargeImages(), large, Offset); };
    auto smallImage = [&](int Offset) { return StripImage(SmallImages(), small, Offset); };
    TPathElementsPalette p{};
    p.OpenFolder = new TSchemePaletteItem(f.Actions, 180, 2691, 2692, largeImage(3), 0x110);
    p.OpenFile = new TSchemePaletteItem(f.Actions, 180, 2698, 2699, largeImage(3), 0x110);
    p.Location = new TSchemePaletteItem(f.Actions, 150, 2696, 2697, largeImage(2), 0x112);
    p.ChooseFolder = new TSchemePaletteItem(f.Actions, 100, 2688, 2689, largeImage(0), 0x152);
    p.ChooseFile = new TSchemePaletteItem(f.Actions, 100, 2694, 2695, largeImage(1), 0x152);
    p.ShowAbsolute = new TSchemePaletteItem(f.Options, 70, 2680, 2681, smallImage(3), 0xC40);
    p.ShowRelative = new TSchemePaletteItem(f.Options, 65, 2682, 2683, smallImage(2), 0x440);
    p.StoreAbsolute = new TSchemePaletteItem(f.Options, 60, 2684, 2685, smallImage(3), 0xC40);
    p.StoreRelative = new TSchemePaletteItem(f.Options, 55, 2686, 2687, smallImage(2), 0x440);
    // The two store items get a different state from the show items; the store and show pairs
    // share images 3 and 2.
    p.StoreAbsolute->SetState(2);
    p.StoreRelative->SetState(2);
    p.FileName = new TElementPaletteItem(f.AdditionalOther, 90, &TElement_FileName::StaticClass(),
                                         2701, 2702, smallImage(4), 0x842);
    p.Folder = new TElementPaletteItem(f.AdditionalOther, 80, &TElement_Path::StaticClass(), 2704,
                                       2705, smallImage(5), 0x42);
    ClassesGroups().Register(cgPathElements, &TElement_Path::StaticClass());
    ClassesGroups().Register(cgPathElements, &TElement_FileName::StaticClass());
    return p;
  }();
  return palette;
}

}  // namespace corvina
