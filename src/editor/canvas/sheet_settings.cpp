// SPDX-License-Identifier: MIT
// The sheet and print settings groups: properties, theme ownership and attribute caches.
#include "editor/canvas/sheet_settings.h"

namespace corvina {

namespace {

// Attributes and ReleaseAttributes call this object's Make and Release; ThemeTextAttributesHooks
// returns it.
THookSeam<TThemeTextAttributesHooks> g_attributesHooks("ThemeTextAttributes");

// Position in this list is the FontSize value that StepOf uses as an index into kFontSteps.
const QStringList kFontSizeNames = {QString(), QStringLiteral("Large"), QStringLiteral("Great")};

struct TFontStep {
  int Points;
  int Percent;
};
// Points and percent for each font size step. ScaleValue(10) at step 1 gives 10 × 140 / 100 = 14.
constexpr TFontStep kFontSteps[] = {{0, 100}, {2, 140}, {4, 180}};

const TFontStep &StepOf(const TEnumProperty &FontSize) {
  const int index = FontSize.Value();
  // A value outside 0..2 falls back to step 0.
  return kFontSteps[index >= 0 && index < 3 ? index : 0];
}

}  // namespace

THookSeam<TThemeTextAttributesHooks> &ThemeTextAttributesHooks() { return g_attributesHooks; }

TSheetSettings::TSheetSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_theme(new TStringProperty(this, QStringLiteral("Theme"), kDefaultThemeName)),
      m_fontSize(new TEnumProperty(this, QStringLiteral("FontSize"), kFontSizeNames)),
      m_nonPrintingCharacters(
          new TBooleanProperty(this, QStringLiteral("NonPrintingCharacters"), false)),
      // The caret is as wide as a window border line.
      m_caretSize(new TIntegerProperty(this, QStringLiteral("CaretSize"), 1, 1, 20)),
      m_focusNew(new TBooleanProperty(this, QStringLiteral("FocusNew"), false)),
      m_dropDownOnFocusNew(new TBooleanProperty(this, QStringLiteral("DropDownOnFocusNew"), true)),
      m_increaseWorkspaceHeight(
          new TBooleanProperty(this, QStringLiteral("IncreaseWorkspaceHeight"), true)),
      m_fieldsGeneralWidth(new TBooleanProperty(this, QStringLiteral("FieldsGeneralWidth"), true)) {
}

// The cached attributes are handed back through the Release hook before the settings go.
TSheetSettings::~TSheetSettings() { ReleaseAttributes(); }

intptr_t TSheetSettings::HandleMessage(int Msg, intptr_t Param1, intptr_t Param2) {
  if (Msg == kPropertyChanged) {
    // For a change report, Param1 holds the changed property. Only the theme and the font size
    // drop caches; the base class then handles every message.
    const auto *changed = reinterpret_cast<const TProperty *>(Param1);
    if (changed == m_theme)
      ThemeChanged();
    else if (changed == m_fontSize)
      FontSizeChanged();
  }
  return TProperty::HandleMessage(Msg, Param1, Param2);
}

// Values read from a file are stored without a change report each, so the caches are
// brought in line here, before the one notification at the end reaches the listeners.
void TSheetSettings::LoadChildren(TKnot &Knot) {
  const QString theme = m_theme->Value();
  const int fontSize = m_fontSize->Value();
  Lock();
  TProperty::LoadChildren(Knot);
  // A new theme drops the whole theme, and the next CurrentTheme applies the current font size to
  // it, so a font size change needs no handling of its own then.
  if (m_theme->Value() != theme)
    ThemeChanged();
  else if (m_fontSize->Value() != fontSize)
    FontSizeChanged();
  Unlock();
}

void TSheetSettings::ThemeChanged() {
  // The attributes were made from the old theme's fonts. The theme is loaded again on the next
  // CurrentTheme.
  ReleaseAttributes();
  m_currentTheme.reset();
}

void TSheetSettings::FontSizeChanged() {
  ReleaseAttributes();
  // Without a loaded theme there is nothing to scale: CurrentTheme applies the size when it loads
  // one.
  if (m_currentTheme) ApplyFontSize();
}

TSheetTheme &TSheetSettings::CurrentTheme() {
  if (!m_currentTheme) {
    m_currentTheme = std::make_unique<TSheetTheme>();
    // Loaded lazily, then scaled to the font size step.
    LoadTheme(*m_currentTheme, m_theme->Value());
    ApplyFontSize();
  }
  return *m_currentTheme;
}

void TSheetSettings::ApplyFontSize() {
  const TFontStep &step = StepOf(*m_fontSize);
  m_currentTheme->Scale(step.Points, step.Percent);
}

int TSheetSettings::ScaleValue(int N) const { return N * StepOf(*m_fontSize).Percent / 100; }

TRichTextAttributes *TSheetSettings::Attributes(TSheetThemeFont Font) {
  // A reference to the cache slot, so the made attributes stay there. The result is null when no
  // Make hook is set, and calling CurrentTheme may load the theme.
  TRichTextAttributes *&cached = m_attributes[Font];
  if (!cached && g_attributesHooks->Make)
    cached = g_attributesHooks->Make(CurrentTheme().Fonts(Font));
  return cached;
}

void TSheetSettings::ReleaseAttributes() {
  for (TRichTextAttributes *&attributes : m_attributes) {
    if (attributes && g_attributesHooks->Release) g_attributesHooks->Release(attributes);
    // Every slot is emptied, even when no Release hook is set.
    attributes = nullptr;
  }
}

TPrintSettings::TPrintSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_theme(new TStringProperty(this, QStringLiteral("Theme"), kDefaultThemeName)),
      m_fontSize(new TEnumProperty(this, QStringLiteral("FontSize"), kFontSizeNames)),
      m_scale(new TIntegerProperty(this, QStringLiteral("Scale"), 50, 1, 500)) {}

void TPrintSettings::AssignTo(TSheetSettings &Sheet) const {
  // Only the theme and the font size go to the sheet settings; Scale stays with the print
  // settings.
  Sheet.Theme().SetValue(m_theme->Value());
  Sheet.FontSize().SetValue(m_fontSize->Value());
}

}  // namespace corvina
