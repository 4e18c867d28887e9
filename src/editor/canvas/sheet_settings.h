// SPDX-License-Identifier: MIT
// The sheet and print settings groups, and the theme and text attributes they hand out.
#pragma once

#include <array>
#include <memory>

#include "editor/canvas/sheet_theme.h"
#include "foundation/hooks.h"
#include "foundation/property.h"

namespace corvina {

class TRichTextAttributes;

// How the rich-text unit makes the shared text attributes of a theme font and lets go of
// them. Make returns an interned instance whose reference it has taken; Release gives that
// reference back. Until the unit installs them (a seam of the hooks registry) the settings
// hand out no attributes.
struct TThemeTextAttributesHooks {
  TRichTextAttributes *(*Make)(const TSheetThemeFontData &Font) = nullptr;
  void (*Release)(TRichTextAttributes *Attributes) = nullptr;
};
THookSeam<TThemeTextAttributesHooks> &ThemeTextAttributesHooks();

// Font size steps, the indexes of "FontSize".
enum TFontSizeStep { fssNormal, fssLarge, fssGreat };

// The group "Sheet". It owns the loaded theme, scaled to the font size step, and the four
// text attributes made from the theme's fonts; a change of "Theme" or "FontSize" renews
// them before the group's listeners hear of it.
class TSheetSettings : public TProperty {
 public:
  explicit TSheetSettings(TProperty *Parent, const QString &Name = QStringLiteral("Sheet"));
  ~TSheetSettings() override;

  intptr_t HandleMessage(int Msg, intptr_t Param1, intptr_t Param2) override;
  void LoadChildren(TKnot &Knot) override;

  TStringProperty &Theme() { return *m_theme; }
  TEnumProperty &FontSize() { return *m_fontSize; }
  TBooleanProperty &NonPrintingCharacters() { return *m_nonPrintingCharacters; }
  TIntegerProperty &CaretSize() { return *m_caretSize; }
  TBooleanProperty &FocusNew() { return *m_focusNew; }
  TBooleanProperty &DropDownOnFocusNew() { return *m_dropDownOnFocusNew; }
  TBooleanProperty &IncreaseWorkspaceHeight() { return *m_increaseWorkspaceHeight; }
  TBooleanProperty &FieldsGeneralWidth() { return *m_fieldsGeneralWidth; }

  // The theme, loaded and scaled on first use.
  TSheetTheme &CurrentTheme();
  TRichTextAttributes *ValueAttributes() { return Attributes(stfValue); }
  TRichTextAttributes *FixedAttributes() { return Attributes(stfFixed); }
  TRichTextAttributes *ArtAttributes() { return Attributes(stfArt); }
  TRichTextAttributes *CommentAttributes() { return Attributes(stfComment); }

  // N at the normal step, N × 140 div 100 at "Large" and N × 180 div 100 at "Great".
  int ScaleValue(int N) const;

 private:
  TRichTextAttributes *Attributes(TSheetThemeFont Font);
  void ReleaseAttributes();
  void ApplyFontSize();
  void ThemeChanged();
  void FontSizeChanged();

  // The properties are subs of the group, which owns and frees them like every property
  // tree; they attach themselves in this order, which is the stored order.
  TStringProperty *m_theme;
  TEnumProperty *m_fontSize;
  TBooleanProperty *m_nonPrintingCharacters;
  TIntegerProperty *m_caretSize;
  TBooleanProperty *m_focusNew;
  TBooleanProperty *m_dropDownOnFocusNew;
  TBooleanProperty *m_increaseWorkspaceHeight;
  TBooleanProperty *m_fieldsGeneralWidth;

  std::unique_ptr<TSheetTheme> m_currentTheme;
  // Indexed by TSheetThemeFont; stfStone has none.
  std::array<TRichTextAttributes *, kSheetThemeFontCount> m_attributes{};
};

// The group "Print": the theme, font size step and scale that printing uses.
class TPrintSettings : public TProperty {
 public:
  explicit TPrintSettings(TProperty *Parent, const QString &Name = QStringLiteral("Print"));

  TStringProperty &Theme() { return *m_theme; }
  TEnumProperty &FontSize() { return *m_fontSize; }
  // Percent, 1 to 500.
  TIntegerProperty &Scale() { return *m_scale; }

  // Gives the sheet settings that a printout is laid out with this theme and step.
  void AssignTo(TSheetSettings &Sheet) const;

 private:
  TStringProperty *m_theme;
  TEnumProperty *m_fontSize;
  TIntegerProperty *m_scale;
};

}  // namespace corvina
