// SPDX-License-Identifier: MIT
// The settings tree: its layout and defaults, its file written on every change and read back,
// the reading rules, and starts with a missing or damaged file.
#include "shell/settings_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "editor/canvas/sheet_settings.h"
#include "editor/canvas/sounds_settings.h"
#include "editor/elements/outside_editing.h"
#include "editor/log/log_settings.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/naming_settings.h"
#include "shell/app_paths.h"
#include "shell/global.h"
#include "shell/palette_form_settings.h"
#include "shell/session_file.h"

namespace corvina {
namespace {

// The property at a "/"-separated path below Root, or null.
TProperty *At(TProperty &Root, const QString &Path) {
  TProperty *p = &Root;
  for (const QString &name : Path.split(u'/')) {
    TProperty *found = nullptr;
    for (TNode *n = p->FirstSub(); n && !found; n = n->Next())
      if (auto *child = dynamic_cast<TProperty *>(n); child && child->Name() == name) found = child;
    if (!found) return nullptr;
    p = found;
  }
  return p;
}

// A one-value property's value as text: booleans 0/1, enumerations by name.
QString ValueText(TProperty *p) {
  if (auto *b = dynamic_cast<TBooleanProperty *>(p)) return b->Value() ? "1" : "0";
  if (auto *i = dynamic_cast<TIntegerProperty *>(p)) return QString::number(i->Value());
  if (auto *s = dynamic_cast<TStringProperty *>(p)) return s->Value();
  if (auto *e = dynamic_cast<TEnumProperty *>(p)) return e->ValueName();
  return QStringLiteral("<group>");
}

QStringList ChildNames(TProperty &Group) {
  QStringList names;
  for (TNode *n = Group.FirstSub(); n; n = n->Next()) names << static_cast<TProperty *>(n)->Name();
  return names;
}

// Each test starts and ends with the lent groups at their defaults and English current.
class SettingsTree : public testing::Test {
 protected:
  SettingsTree() { Restore(); }
  ~SettingsTree() override { Restore(); }
  static void Restore() {
    for (TProperty *group : std::initializer_list<TProperty *>{
             &DataElementSettings(), &SoundsSettings(), &NamingSettings(), &LogSettings(),
             &SheetFormSettings(), &PaletteFormSettings()})
      ResetProperties(*group);
    Localization().SetLanguage(kEnglishLanguageId);
  }
  QString SettingsPath() const { return SessionFilePath(dir.path(), kSettingsExt); }
  void WriteSettings(const QByteArray &Bytes) {
    QFile f(SettingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
  }
  QByteArray ReadSettings() {
    QFile f(SettingsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

struct DefaultCase {
  const char *Path;
  const char *Value;
};

TEST_F(SettingsTree, EveryKeyHasItsDefault) {
  TSettings settings;
  ResetProperties(settings);
  const DefaultCase cases[] = {
      {"General/Language", ""},
      {"Sheet/Theme", "Default"},
      {"Sheet/FontSize", ""},
      {"Sheet/NonPrintingCharacters", "0"},
      {"Sheet/CaretSize", "1"},
      {"Sheet/FocusNew", "0"},
      {"Sheet/DropDownOnFocusNew", "1"},
      {"Sheet/IncreaseWorkspaceHeight", "1"},
      {"Sheet/FieldsGeneralWidth", "1"},
      {"Sheet/Data/ExternalEditorBitmaps/DefaultAction", ""},
      {"Sheet/Data/ExternalEditorIcons/CustomEditor", ""},
      {"Sheet/Data/ExternalEditorCursors/DefaultAction", ""},
      {"Sheet/Data/ExternalEditorMetafiles/DefaultAction", ""},
      {"Sheet/Data/ExternalEditorOther/CustomEditor", ""},
      {"Sheet/Sounds/Enabled", "1"},
      {"Sheet/Naming/FillEnabled", "1"},
      {"Sheet/Naming/FillMode", ""},
      {"Sheet/Naming/FillNumberFirst", "1"},
      {"Sheet/Naming/FillUnderscore", "0"},
      {"Sheet/Naming/FillDigits", "1"},
      {"Sheet/Log/WriteInformation", "1"},
      {"Sheet/Log/WriteHints", "1"},
      {"Sheet/Log/WriteWarnings", "1"},
      {"Search/Align", ""},
      {"Search/CaseSensitiveByDefault", "0"},
      {"Search/VisibleOnlyByDefault", "0"},
      {"Search/EnabledOnlyByDefault", "0"},
      {"Print/Theme", "Default"},
      {"Print/FontSize", ""},
      {"Print/Scale", "50"},
      {"Misc/BackupOnSave", "1"},
      {"SheetForm/ShowHints", "1"},
      {"PaletteForm/ShowHeaders", "1"},
      {"PaletteForm/ShowCaptions", "1"},
      {"PaletteForm/ShowHints", "1"},
  };
  for (const DefaultCase &c : cases) {
    TProperty *p = At(settings, QString::fromLatin1(c.Path));
    ASSERT_NE(p, nullptr) << c.Path;
    EXPECT_EQ(ValueText(p), QString::fromLatin1(c.Value)) << c.Path;
  }
  // The order of the children is the order in the file.
  EXPECT_EQ(ChildNames(settings), QStringList({"General", "Sheet", "Search", "Print", "Misc",
                                               "SheetForm", "PaletteForm"}));
  EXPECT_EQ(ChildNames(settings.Sheet()).mid(8), QStringList({"Data", "Sounds", "Naming", "Log"}));
  // Ranges.
  auto *scale = dynamic_cast<TIntegerProperty *>(At(settings, "Print/Scale"));
  EXPECT_EQ(scale->Minimum(), 1);
  EXPECT_EQ(scale->Maximum(), 500);
  auto *digits = dynamic_cast<TIntegerProperty *>(At(settings, "Sheet/Naming/FillDigits"));
  EXPECT_EQ(digits->Maximum(), 12);
}

TEST_F(SettingsTree, LentGroupsGoBackWhenTheTreeIsFreed) {
  {
    TSettings settings;
    EXPECT_EQ(LogSettings().Parent(), &settings.Sheet());
    EXPECT_EQ(PaletteFormSettings().Parent(), &settings);
    LogSettings().WriteHints().SetValue(false);
  }
  for (TProperty *group : std::initializer_list<TProperty *>{
           &DataElementSettings(), &SoundsSettings(), &NamingSettings(), &LogSettings(),
           &SheetFormSettings(), &PaletteFormSettings()})
    EXPECT_EQ(group->Parent(), nullptr) << group->Name().toStdString();
  // The group lives on with its value, and a new tree takes it again.
  EXPECT_FALSE(LogSettings().WriteHints().Value());
  TSettings again;
  EXPECT_EQ(At(again, "Sheet/Log/WriteHints"), &LogSettings().WriteHints());
}

TEST_F(SettingsTree, AChangeIsWrittenAtOnceAndReadAtTheNextStart) {
  {
    TGlobal global({}, dir.path());
    EXPECT_TRUE(global.MustSaveSettings());  // no file yet
    global.SaveSession();
    EXPECT_FALSE(global.MustSaveSettings());
    // Only the first start's language differs from the defaults.
    const QByteArray first = ReadSettings();
    EXPECT_TRUE(first.contains("Language")) << first.constData();
    EXPECT_FALSE(first.contains("BackupOnSave")) << first.constData();
    global.Settings().Misc().BackupOnSave().SetValue(false);
    EXPECT_TRUE(ReadSettings().contains("BackupOnSave"));
    global.Settings().Print().Scale().SetValue(120);
    NamingSettings().FillMode().SetValue(fmExtra);  // a lent group reports through the tree
    PaletteFormSettings().ShowCaptions().SetValue(false);
    global.Settings().General().Language().SetValue(QStringLiteral("DEU"));
    EXPECT_EQ(Localization().Language(), 1031);  // applied on change
  }
  Restore();
  TGlobal global({}, dir.path());
  EXPECT_FALSE(global.MustSaveSettings());
  EXPECT_FALSE(global.Settings().Misc().BackupOnSave().Value());
  EXPECT_EQ(global.Settings().Print().Scale().Value(), 120);
  EXPECT_EQ(NamingSettings().FillMode().Value(), fmExtra);
  EXPECT_FALSE(PaletteFormSettings().ShowCaptions().Value());
  EXPECT_EQ(Localization().Language(), 1031);  // applied at start
  // Back to the default: the key leaves the file.
  global.Settings().Misc().BackupOnSave().SetValue(true);
  EXPECT_FALSE(ReadSettings().contains("BackupOnSave"));
  // The knot is emptied after each write.
  EXPECT_TRUE(global.SettingsFile().Root().IsEmpty());
}

struct ReadCase {
  const char *Path;
  const char *Stored;
  const char *Read;
};

TEST_F(SettingsTree, ReadingMatchesNamesAndRejectsWhatIsOutOfRange) {
  const ReadCase cases[] = {
      {"Sheet/FontSize", "large", "Large"},  // letter case ignored
      {"Sheet/FontSize", "Huge", ""},        // unknown: the default item
      {"Print/Scale", "900", "50"},          // out of range: the default
      {"Print/Scale", "0", "50"},
      {"Print/Scale", "abc", "50"},
      {"Print/Scale", "500", "500"},
      {"Search/Align", "BOTTOM", "Bottom"},
      {"Sheet/Naming/FillDigits", "13", "1"},
      {"Sheet/Naming/FillDigits", "12", "12"},
      {"Sheet/CaretSize", "21", "1"},
      {"Misc/BackupOnSave", "0", "0"},
  };
  for (const ReadCase &c : cases) {
    const QStringList path = QString::fromLatin1(c.Path).split(u'/');
    QByteArray text = "<corvina>";
    for (const QString &name : path.mid(0, path.size() - 1)) text += "<" + name.toUtf8() + ">";
    text += "<" + path.last().toUtf8() + " Value=\"" + c.Stored + "\"/>";
    for (int i = int(path.size()) - 2; i >= 0; --i) text += "</" + path[i].toUtf8() + ">";
    text += "</corvina>";
    WriteSettings(text);
    TGlobal global({}, dir.path());
    EXPECT_FALSE(global.MustSaveSettings()) << text.constData();
    EXPECT_EQ(ValueText(At(global.Settings(), QString::fromLatin1(c.Path))),
              QString::fromLatin1(c.Read))
        << text.constData();
    Restore();
  }
}

TEST_F(SettingsTree, ADamagedFileNeverStopsTheStart) {
  const QByteArray damaged[] = {
      QByteArray(),                                         // empty
      QByteArray::fromHex("000102fffe20676172626167650a"),  // binary
      "<corvina><Misc><BackupOnSave Value=\"0\"/></Mi",     // cut short
      "<corvina><Print><Scale Value=\"7\"/></Print>",       // the root never closed
      "<corvina><Misc Value=\"",                            // cut in a value
  };
  for (const QByteArray &bytes : damaged) {
    WriteSettings(bytes);
    {
      TGlobal global({}, dir.path());
      // Whatever was read is kept or the defaults stand; either way the program runs and
      // the settings work.
      global.Settings().Sheet().FocusNew().SetValue(true);
      EXPECT_EQ(Localization().Language(), kEnglishLanguageId) << bytes.toHex().constData();
    }
    Restore();
    // The change replaced the damaged file with a sound one.
    TGlobal global({}, dir.path());
    EXPECT_FALSE(global.MustSaveSettings()) << bytes.toHex().constData();
    EXPECT_TRUE(global.Settings().Sheet().FocusNew().Value()) << bytes.toHex().constData();
    global.Settings().Sheet().FocusNew().SetValue(false);
    Restore();
  }
  // A folder where the file should be: nothing can be read or written, and nothing fails.
  QFile::remove(SettingsPath());
  ASSERT_TRUE(QDir().mkpath(SettingsPath()));
  TGlobal global({}, dir.path());
  EXPECT_TRUE(global.MustSaveSettings());
  global.Settings().Print().Scale().SetValue(70);
  global.SaveSession();
}

TEST_F(SettingsTree, TheFirstStartTakesTheUsersLanguage) {
  const QString expected = Localization().DefaultLanguageCode(kApplicationTitleString);
  TGlobal global({}, dir.path());
  EXPECT_TRUE(global.FirstRun());
  EXPECT_EQ(global.Settings().General().Language().Value(), expected);
  // The rule itself: the primary language picks the code, a language without the title
  // (or an unknown one) gives English.
  const struct {
    uint16_t UserLanguage;
    const char *Code;
  } cases[] = {{1031, "DEU"}, {1049, "RUS"},   {2052, "CHS"},   {1026, "ENU"},
               {1033, "ENU"}, {0x0413, "NLD"}, {0x0416, "PTB"}, {0x0425, "ENU"}};
  for (const auto &c : cases)
    EXPECT_EQ(Localization().DefaultLanguageCodeFor(c.UserLanguage, kApplicationTitleString),
              QString::fromLatin1(c.Code))
        << c.UserLanguage;
}

TEST_F(SettingsTree, ASettingsFileOnTheCommandLineIsUsedInstead) {
  const QString other = QDir(dir.path()).filePath("other.settings");
  {
    TGlobal global({"a.cvn", other}, dir.path());
    EXPECT_EQ(global.SettingsFile().FileName(), other);
    EXPECT_EQ(global.CommandLine().Items(), QStringList({"a.cvn"}));  // taken off the list
    global.Settings().Print().Scale().SetValue(99);
  }
  EXPECT_TRUE(QFile::exists(other));
  EXPECT_FALSE(QFile::exists(SettingsPath()));
}

}  // namespace
}  // namespace corvina
