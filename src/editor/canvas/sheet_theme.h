// SPDX-License-Identifier: MIT
// Sheet themes: a description and a picture that give every visual role its look.
#pragma once

#include <QImage>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "editor/canvas/colors.h"
#include "editor/canvas/sheet_theme_element.h"

namespace corvina {

class TKnot;

enum TSheetThemeElement {
  steSheet,
  steLine,
  steUnaccepted,
  steElement,
  steElementCommand,
  steElementTechnical,
  steElementExpression,
  steDescription,
  steCollapsed,
  steCollapsedData,
  steExpanded,
  steExpandedData,
  steField,
  steName,
  steNamePrivate,
  steNamePublic,
  steCheckBox,
  steCheckBoxChecked,
  steCheckBoxUnchecked,
  steContainer,
  steImageContainer,
  steSubstitution,
  steSubstitutionBegin,
  steSubstitutionContinue,
  steSubstitutionEnd,
  steComment,
  steErrorSign,
  steNeedValueSign,
  steReferenceSign,
  steFrameDot,
  steFrameSingle,
  steMark,
  steExternalEditingMode,
  steLogicFrame,
  steImageChess,
};
constexpr int kSheetThemeElementCount = steImageChess + 1;

enum TSheetThemeFont { stfStone, stfValue, stfFixed, stfArt, stfComment };
constexpr int kSheetThemeFontCount = stfComment + 1;

// The margins and gap around 12-, 16- and 32-pixel element images.
enum TSheetThemeImage { stiChar, stiSmall, stiLarge };
constexpr int kSheetThemeImageCount = stiLarge + 1;

// The knot name of a role, the role it falls back to (itself at the end of a chain) and
// whether its zone and fill modes are read.
struct TSheetThemeElementInfo {
  const char *KnotName;
  TSheetThemeElement FallBack;
  bool ZonesRead;
};
const TSheetThemeElementInfo &SheetThemeElementInfo(TSheetThemeElement Element);

struct TSheetThemeFontData {
  QString Name;  // empty: the platform's default face
  int BaseSize = 0;
  int Size = 0;   // points: BaseSize plus the font size step
  int Style = 0;  // fsBold, fsItalic, fsUnderline
  TPlatformColor Color = clBlack;
  TPlatformColor SecondColor = clNone;
};

struct TSheetThemeImageData {
  QMargins BaseMargins;
  QMargins Margins;
  int BaseGap = 0;
  int Gap = 0;
};

class TSheetTheme {
 public:
  TSheetTheme();
  TSheetTheme(const TSheetTheme &) = delete;
  TSheetTheme &operator=(const TSheetTheme &) = delete;

  // Reads the description from the file and the picture from the file of the same name
  // with the extension ".png". Raises EError when either cannot be read, the description
  // is malformed or the picture cannot be decoded; the theme is then unchanged.
  void LoadFromFile(const QString &FileName);
  // The same from the program's resources ":/themes/BaseName.txt" and ".png".
  void LoadFromResource(const QString &BaseName);
  // Fonts grow by FontStep points; margins, padding, gaps, cell spacing and label margins
  // become Percent of their base values (truncating). Always starts from the base values.
  void Scale(int FontStep, int Percent);

  TSheetThemeElementData &Elements(TSheetThemeElement Element) { return *m_elements[Element]; }
  const TSheetThemeElementData &Elements(TSheetThemeElement Element) const {
    return *m_elements[Element];
  }
  TSheetThemeFontData &Fonts(TSheetThemeFont Font) { return m_fonts[Font]; }
  const TSheetThemeFontData &Fonts(TSheetThemeFont Font) const { return m_fonts[Font]; }
  TSheetThemeImageData &Images(TSheetThemeImage Set) { return m_images[Set]; }
  const TSheetThemeImageData &Images(TSheetThemeImage Set) const { return m_images[Set]; }

  // The picture, straight alpha; colour references read its pixels.
  const QImage &Image() const { return m_image; }

  TColor32 DisableColor = 0xBEDCDCDC;
  TColor32 SelectColor = 0x825F8FD8;
  TColor32 SelectInactiveColor = 0xB9EDEDE6;

  int BaseCellSpacingX() const { return kBaseCellSpacing; }
  int BaseCellSpacingY() const { return kBaseCellSpacing; }
  QMargins BaseLabelMargins() const { return kBaseLabelMargins; }
  int CellSpacingX() const { return m_cellSpacingX; }
  int CellSpacingY() const { return m_cellSpacingY; }
  const QMargins &LabelMargins() const { return m_labelMargins; }

 private:
  static constexpr int kBaseCellSpacing = 3;
  static constexpr QMargins kBaseLabelMargins{3, 0, 3, 0};

  // Decodes the picture and reads the description; nothing changes unless both succeed.
  void Load(const QString &DescriptionFile, const QString &PictureFile);
  void ReadDescription(const TKnot &Root);
  TColor32 ReadColor(const TKnot &Knot, const QString &Key, TColor32 Default) const;
  void ReadFont(TSheetThemeFontData &Font, const TKnot &Knot) const;
  void ReadElement(TSheetThemeElement Element, const TKnot &Knot);

  QImage m_image;
  std::array<TSheetThemeFontData, kSheetThemeFontCount> m_fonts;
  std::array<std::unique_ptr<TSheetThemeElementData>, kSheetThemeElementCount> m_elements;
  std::array<TSheetThemeImageData, kSheetThemeImageCount> m_images;
  int m_cellSpacingX = kBaseCellSpacing;
  int m_cellSpacingY = kBaseCellSpacing;
  QMargins m_labelMargins = kBaseLabelMargins;
};

// The folders searched for theme files: "Themes" beside the program, then the program's
// installed data folder (share/corvina/Themes under its prefix).
QStringList ThemesFolders();
// The first of ThemesFolders that exists (else the one beside the program), with a
// trailing separator: where the settings dialog lists the "*.txt" themes.
QString ThemesFolder();

// Loads the theme called Name. "Default" in any letter case is the built-in theme and
// touches no file; any other name is the file Name.txt in a themes folder. Whatever cannot
// be loaded (a missing or unreadable file, an undecodable picture, a name that is not a
// plain file name) silently gives the built-in theme.
void LoadTheme(TSheetTheme &Theme, const QString &Name);

// The name of the built-in theme.
inline constexpr QLatin1String kDefaultThemeName("Default");

}  // namespace corvina
