// SPDX-License-Identifier: MIT
// Reading theme descriptions and pictures, choosing a theme by name, and scaling.
#include "editor/canvas/sheet_theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

#include "editor/canvas/device_context_manager.h"
#include "foundation/error.h"
#include "foundation/knot.h"

namespace corvina {

namespace {

// Each row gives a role's knot name, the role whose knot is read in its place when its own is
// missing, and whether zones and fill modes are read; rows follow TSheetThemeElement order, since
// ReadDescription and SheetThemeElementInfo index the table by role. Every chain ends at a row
// that names itself; the longest runs "NamePrivate", then "Name", then "Field".
constexpr TSheetThemeElementInfo kElementInfo[kSheetThemeElementCount] = {
    {"Sheet", steSheet, true},
    {"Line", steLine, true},
    {"Unaccepted", steElement, true},
    {"Element", steElement, true},
    {"ElementCommand", steElement, true},
    {"ElementTechnical", steElement, true},
    {"ElementExpression", steElement, true},
    {"Description", steDescription, true},
    {"Collapsed", steCollapsed, false},
    {"CollapsedData", steCollapsed, false},
    {"Expanded", steExpanded, false},
    {"ExpandedData", steExpanded, false},
    {"Field", steField, true},
    {"Name", steField, true},
    {"NamePrivate", steName, true},
    {"NamePublic", steName, true},
    {"CheckBox", steCheckBox, true},
    {"CheckBoxChecked", steCheckBoxChecked, false},
    {"CheckBoxUnchecked", steCheckBoxUnchecked, false},
    {"Container", steField, true},
    {"ImageContainer", steContainer, true},
    {"Substitution", steSubstitution, true},
    {"SubstitutionBegin", steSubstitution, true},
    {"SubstitutionContinue", steSubstitution, true},
    {"SubstitutionEnd", steSubstitution, true},
    {"Comment", steComment, true},
    {"Error", steErrorSign, false},
    {"NeedValue", steErrorSign, false},
    {"Referenced", steReferenceSign, false},
    {"FrameDot", steFrameDot, true},
    {"FrameSingle", steFrameSingle, true},
    {"Mark", steMark, true},
    {"ExternalEditingMode", steExternalEditingMode, true},
    {"LogicFrame", steElement, true},
    {"ImageChess", steImageChess, true},
};

// Indexed by TSheetThemeFont, so the entry at stfStone is the knot read for m_fonts[stfStone].
const char *const kFontKnots[kSheetThemeFontCount] = {"ElementFont", "CodeFont", "FixedFont",
                                                      "ArtFont", "CommentFont"};

// The margins m of the char, small and large image sets.
constexpr int kImageSideMargins[kSheetThemeImageCount] = {3, 4, 5};

// A piece of a comma-separated list as a number: blanks around it are allowed, anything
// else unreadable counts as 0.
int NumberPiece(const QStringList &Pieces, int Index) {
  // A list shorter than Index counts the missing piece as 0, so "5,6" read as four numbers gives
  // 5, 6, 0, 0.
  if (Index >= Pieces.size()) return 0;
  bool ok = false;
  const int value = Pieces[Index].trimmed().toInt(&ok);
  return ok ? value : 0;
}

// Four comma-separated numbers, each clamped into Min..Max.
std::array<int, 4> ReadFour(const TKnot &Knot, const QString &Key, int Min, int Max) {
  // A missing key splits into one empty piece, so all four values become 0 before clamping, and a
  // range whose Min is above 0 raises them to Min.
  const QStringList pieces = Knot.ReadString(Key).split(QLatin1Char(','));
  std::array<int, 4> values{};
  for (int i = 0; i < 4; ++i) values[i] = std::clamp(NumberPiece(pieces, i), Min, Max);
  return values;
}

QMargins ReadMargins(const TKnot &Knot, const QString &Key, int Min, int Max) {
  const auto v = ReadFour(Knot, Key, Min, Max);
  return {v[0], v[1], v[2], v[3]};
}

// Each side is truncated separately: a margin of 3 at 140 percent becomes 4, and one of 1 becomes
// 1.
QMargins ScaleMargins(const QMargins &Base, int Percent) {
  return {Base.left() * Percent / 100, Base.top() * Percent / 100, Base.right() * Percent / 100,
          Base.bottom() * Percent / 100};
}

// The format is taken from the file's content, not its extension, and the result is converted to
// straight-alpha ARGB32 so ReadColor can read pixel values directly.
QImage ReadPicture(const QString &FileName) {
  QImageReader reader(FileName);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull())
    throw EError(
        QStringLiteral("Cannot read the theme picture %1: %2").arg(FileName, reader.errorString()));
  return image.convertToFormat(QImage::Format_ARGB32);
}

// The file beside FileName that has the same name and the extension ".png".
QString PictureFileOf(const QString &FileName) {
  // "Themes/dark.txt" gives "Themes/dark.png", "a.b.txt" keeps "a.b", and a name with no extension
  // gets ".png" added whole.
  const QFileInfo info(FileName);
  const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  return info.dir().filePath(base + QStringLiteral(".png"));
}

}  // namespace

const TSheetThemeElementInfo &SheetThemeElementInfo(TSheetThemeElement Element) {
  return kElementInfo[Element];
}

// Every role slot holds an object from construction on, so Elements() can dereference without a
// check even before any load.
TSheetTheme::TSheetTheme() {
  for (auto &element : m_elements) element = std::make_unique<TSheetThemeElementData>();
}

void TSheetTheme::LoadFromFile(const QString &FileName) { Load(FileName, PictureFileOf(FileName)); }

void TSheetTheme::LoadFromResource(const QString &BaseName) {
  const QString base = QStringLiteral(":/themes/") + BaseName;
  Load(base + QStringLiteral(".txt"), base + QStringLiteral(".png"));
}

// Parsing and the corruption check come first, and m_image is assigned only after ReadPicture
// returns, so a throw from either step leaves the picture and every field as they were.
void TSheetTheme::Load(const QString &DescriptionFile, const QString &PictureFile) {
  TKnot root;
  root.LoadFromFile(DescriptionFile);
  if (root.IsCorrupt())
    throw EError(QStringLiteral("The theme description %1 is malformed").arg(DescriptionFile));
  m_image = ReadPicture(PictureFile);
  ReadDescription(root);
}

// A colour is a pixel reference "x,y" into the picture; coordinates are clamped into it, so
// "500,2" on a picture 100 pixels wide reads pixel (99, 2).
TColor32 TSheetTheme::ReadColor(const TKnot &Knot, const QString &Key, TColor32 Default) const {
  const QString text = Knot.ReadString(Key);
  if (text.isEmpty() || m_image.isNull()) return Default;
  const QStringList pieces = text.split(QLatin1Char(','));
  const int x = std::clamp(NumberPiece(pieces, 0), 0, m_image.width() - 1);
  const int y = std::clamp(NumberPiece(pieces, 1), 0, m_image.height() - 1);
  return m_image.pixel(x, y);
}

void TSheetTheme::ReadDescription(const TKnot &Root) {
  // The current value serves as the default, so a missing key keeps the colour the theme already
  // had.
  DisableColor = ReadColor(Root, QStringLiteral("DisableColor"), DisableColor);
  SelectColor = ReadColor(Root, QStringLiteral("SelectColor"), SelectColor);
  SelectInactiveColor = ReadColor(Root, QStringLiteral("SelectInactiveColor"), SelectInactiveColor);

  // Missing font and element knots are read from this empty knot, so they take each reader's
  // defaults instead of keeping earlier values.
  const TKnot empty;
  for (int f = 0; f < kSheetThemeFontCount; ++f) {
    const TKnot *knot = Root.FindKnot(QString::fromLatin1(kFontKnots[f]));
    ReadFont(m_fonts[f], knot ? *knot : empty);
  }

  for (int e = 0; e < kSheetThemeElementCount; ++e) {
    auto role = TSheetThemeElement(e);
    const TKnot *knot = Root.FindKnot(QString::fromLatin1(kElementInfo[role].KnotName));
    // The walk stops at the first knot found or at a row naming itself; the data is still stored
    // under the original role e, so a missing "NamePrivate" gets its own copy of the "Name" or
    // "Field" values.
    while (!knot && kElementInfo[role].FallBack != role) {
      role = kElementInfo[role].FallBack;
      knot = Root.FindKnot(QString::fromLatin1(kElementInfo[role].KnotName));
    }
    ReadElement(TSheetThemeElement(e), knot ? *knot : empty);
  }

  // The image sets take their top and bottom margins from the Field role and their sides from
  // kImageSideMargins.
  const TSheetThemeElementData &field = *m_elements[steField];
  for (int i = 0; i < kSheetThemeImageCount; ++i) {
    TSheetThemeImageData &set = m_images[i];
    const int m = kImageSideMargins[i];
    set.BaseMargins = set.Margins = QMargins(m, field.Margins.top(), m, field.Margins.bottom());
    // A Field left padding of 10 gives a gap of 4; anything under 5 gives the floor of 2.
    set.BaseGap = set.Gap = std::max(2, field.Padding.left() * 2 / 5);
  }
  // A fresh load starts unscaled: sizes, spacing and label margins return to their base values
  // until Scale is called.
  for (TSheetThemeFontData &font : m_fonts) font.Size = font.BaseSize;
  m_cellSpacingX = m_cellSpacingY = kBaseCellSpacing;
  m_labelMargins = kBaseLabelMargins;
}

void TSheetTheme::ReadFont(TSheetThemeFontData &Font, const TKnot &Knot) const {
  Font.Name = FirstInstalledFont(Knot.ReadString(QStringLiteral("Name")));
  // A missing Size gives 0 for both the base and the current size.
  Font.BaseSize = Font.Size = Knot.ReadInteger(QStringLiteral("Size"), 0);
  Font.Style = (Knot.ReadBoolean(QStringLiteral("Bold"), false) ? fsBold : 0) |
               (Knot.ReadBoolean(QStringLiteral("Italic"), false) ? fsItalic : 0) |
               (Knot.ReadBoolean(QStringLiteral("Underline"), false) ? fsUnderline : 0);
  Font.Color = Color32ToPlatform(ReadColor(Knot, QStringLiteral("Color"), 0xFF000000));
  const TColor32 second = ReadColor(Knot, QStringLiteral("SecondColor"), 0);
  // A SecondColor of 0, whether the key is missing or the referenced pixel is 0, becomes clNone.
  Font.SecondColor = second ? Color32ToPlatform(second) : clNone;
}

void TSheetTheme::ReadElement(TSheetThemeElement Element, const TKnot &Knot) {
  TSheetThemeElementData &data = *m_elements[Element];
  // The cut is two corner points, each coordinate clamped to 0..10000; four zeros, which a missing
  // key also gives, select the whole picture.
  const auto cut = ReadFour(Knot, QStringLiteral("Cut"), 0, 10000);
  const bool whole = cut == std::array<int, 4>{};
  data.SetSource(&m_image,
                 whole ? m_image.rect() : QRect(QPoint(cut[0], cut[1]), QPoint(cut[2], cut[3])));
  data.ColorOver = ReadColor(Knot, QStringLiteral("ColorOver"), 0);
  data.MouseTransparent = ReadMargins(Knot, QStringLiteral("MouseTransparent"), 0, 10000);
  // Only margins may be negative; the base and scaled sets start equal so an unscaled theme draws
  // with its description's values.
  data.Margins = data.ScaledMargins = ReadMargins(Knot, QStringLiteral("Margins"), -10000, 10000);
  data.Padding = data.ScaledPadding = ReadMargins(Knot, QStringLiteral("Padding"), 0, 10000);
  // For a role whose ZonesRead is off, every fill mode stays at stretch and the zone stays empty,
  // so DrawOver stretches the piece whole.
  const bool zones = kElementInfo[Element].ZonesRead;
  const auto mode = [&](const char *Key) {
    return zones ? uint8_t(Knot.ReadInteger(QString::fromLatin1(Key), 0, 0, 2)) : uint8_t(0);
  };
  data.FillModeLeft = mode("FillModeLeft");
  data.FillModeTop = mode("FillModeTop");
  data.FillModeRight = mode("FillModeRight");
  data.FillModeBottom = mode("FillModeBottom");
  data.FillModeClient = mode("FillModeClient");
  data.Zone = zones ? ReadMargins(Knot, QStringLiteral("Zone"), 0, 10000) : QMargins();
}

void TSheetTheme::Scale(int FontStep, int Percent) {
  // The step is added to BaseSize, not to Size, so calling Scale twice with step 2 leaves fonts 2
  // points above base, not 4.
  for (TSheetThemeFontData &font : m_fonts) font.Size = font.BaseSize + FontStep;
  for (auto &element : m_elements) {
    element->ScaledMargins = ScaleMargins(element->Margins, Percent);
    element->ScaledPadding = ScaleMargins(element->Padding, Percent);
  }
  for (TSheetThemeImageData &set : m_images) {
    set.Margins = ScaleMargins(set.BaseMargins, Percent);
    // A base gap of 2 at 140 percent gives 280 / 100 = 2, truncated.
    set.Gap = Percent * set.BaseGap / 100;
  }
  m_cellSpacingX = kBaseCellSpacing * Percent / 100;
  m_cellSpacingY = kBaseCellSpacing * Percent / 100;
  m_labelMargins = ScaleMargins(kBaseLabelMargins, Percent);
}

QStringList ThemesFolders() {
  // The second folder is cleaned so its ".." is resolved against the program folder.
  const QDir program(QCoreApplication::applicationDirPath());
  return {program.filePath(QStringLiteral("Themes")),
          QDir::cleanPath(program.filePath(QStringLiteral("../share/corvina/Themes")))};
}

QString ThemesFolder() {
  const QStringList folders = ThemesFolders();
  for (const QString &folder : folders)
    if (QFileInfo(folder).isDir()) return folder + QLatin1Char('/');
  // With neither folder present, the folder beside the program is still returned, so the caller
  // always gets a path.
  return folders.first() + QLatin1Char('/');
}

void LoadTheme(TSheetTheme &Theme, const QString &Name) {
  // The comparison ignores case, so "default" and "DEFAULT" also skip the file search and load the
  // built-in theme.
  if (Name.compare(kDefaultThemeName, Qt::CaseInsensitive) != 0) {
    // A theme is a file of a themes folder: a name that would lead out of it is refused.
    const bool plain = !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\'));
    if (plain) {
      for (const QString &folder : ThemesFolders()) {
        const QString file = QDir(folder).filePath(Name + QStringLiteral(".txt"));
        // A folder without the file moves on to the next folder.
        if (!QFileInfo::exists(file)) continue;
        try {
          Theme.LoadFromFile(file);
          return;
        } catch (const std::exception &) {
          // A file that exists but fails to load ends the search, so a later folder's file of the
          // same name is not tried and the built-in theme is loaded.
          break;
        }
      }
    }
  }
  // Reached for the default name, a name with a separator, no matching file, or a failed load.
  Theme.LoadFromResource(kDefaultThemeName);
}

}  // namespace corvina
