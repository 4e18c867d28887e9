// SPDX-License-Identifier: MIT
// The program's settings tree: its fixed groups, the groups other units lend it, its file.
#pragma once

#include <memory>

#include "foundation/property.h"

namespace corvina {

class TKnot;
class TPrintSettings;
class TSheetSettings;

// The group "General": the interface language as a three-letter code. Its default is empty
// (the fallback language); a first start stores the code of the user's interface language.
class TGeneralSettings : public TProperty {
 public:
  explicit TGeneralSettings(TProperty *Parent, const QString &Name = QStringLiteral("General"));

  intptr_t HandleMessage(int Msg, intptr_t Param1, intptr_t Param2) override;
  TStringProperty &Language() { return *m_language; }

 private:
  TStringProperty *m_language;  // a sub of the group, which owns it
};

// Values of "Search"/"Align".
enum : int32_t { saRight = 0, saBottom = 1 };

// The group "Search": where the search bar stands and the defaults of its three options.
class TSearchSettings : public TProperty {
 public:
  explicit TSearchSettings(TProperty *Parent, const QString &Name = QStringLiteral("Search"));

  TEnumProperty &Align() { return *m_align; }
  TBooleanProperty &CaseSensitiveByDefault() { return *m_caseSensitive; }
  TBooleanProperty &VisibleOnlyByDefault() { return *m_visibleOnly; }
  TBooleanProperty &EnabledOnlyByDefault() { return *m_enabledOnly; }

 private:
  // Subs of the group, which owns them.
  TEnumProperty *m_align;
  TBooleanProperty *m_caseSensitive;
  TBooleanProperty *m_visibleOnly;
  TBooleanProperty *m_enabledOnly;
};

// The group "Misc": whether saving keeps a backup copy.
class TMiscSettings : public TProperty {
 public:
  explicit TMiscSettings(TProperty *Parent, const QString &Name = QStringLiteral("Misc"));

  TBooleanProperty &BackupOnSave() { return *m_backupOnSave; }

 private:
  TBooleanProperty *m_backupOnSave;  // a sub of the group, which owns it
};

// The unnamed root of every setting. Its own groups are, in this order, "General", "Sheet",
// "Search", "Print" and "Misc"; the groups that other units create for themselves (their
// one program-wide instance each) are lent to it: "Data", "Sounds", "Naming" and "Log"
// under "Sheet", then "SheetForm" and "PaletteForm" after "Misc". The order of the children
// is the order in the file. The destructor gives the lent groups back (detached, with their
// values) before the tree frees its own, which would free every sub.
class TSettings : public TProperty {
 public:
  TSettings();
  ~TSettings() override;

  TGeneralSettings &General() { return *m_general; }
  TSheetSettings &Sheet() { return *m_sheet; }
  TSearchSettings &Search() { return *m_search; }
  TPrintSettings &Print() { return *m_print; }
  TMiscSettings &Misc() { return *m_misc; }

  // Every setting back to its default, then the first-start defaults computed (the
  // language); the listeners hear one change at the end.
  void ResetToDefaults();
  // Reads the children from the file's root knot: missing keys keep their values, an
  // unknown enumeration name or an integer that does not parse or lies outside its range
  // gives the default. One change report at the end.
  void ReadFrom(TKnot &Root);
  // Writes every child into Root; values equal to their defaults are left out.
  void WriteTo(TKnot &Root);

 private:
  // The groups attached in the constructor that belong to other units.
  std::vector<TProperty *> m_lent;
  TGeneralSettings *m_general;
  TSheetSettings *m_sheet;
  TSearchSettings *m_search;
  TPrintSettings *m_print;
  TMiscSettings *m_misc;
};

// Sets every one-value property at or below Group to its default, under one lock.
void ResetProperties(TProperty &Group);

}  // namespace corvina
