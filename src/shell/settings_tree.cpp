// SPDX-License-Identifier: MIT
// Building, resetting, reading and writing the settings tree.
#include "shell/settings_tree.h"

#include "editor/canvas/sheet_settings.h"
#include "editor/canvas/sounds_settings.h"
#include "editor/elements/outside_editing.h"
#include "editor/log/log_settings.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/naming_settings.h"
#include "shell/palette_form_settings.h"

namespace corvina {

// --- TGeneralSettings ---

TGeneralSettings::TGeneralSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name), m_language(new TStringProperty(this, QStringLiteral("Language"))) {}

// The first-start message fills the language with the code the localization finds for the user;
// every message, this one included, then goes on to the base handling.
intptr_t TGeneralSettings::HandleMessage(int Msg, intptr_t Param1, intptr_t Param2) {
  if (Msg == kPropertyFirstStart)
    m_language->SetValue(Localization().DefaultLanguageCode(kApplicationTitleString));
  return TProperty::HandleMessage(Msg, Param1, Param2);
}

// --- TSearchSettings ---

TSearchSettings::TSearchSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_align(
          new TEnumProperty(this, QStringLiteral("Align"), {QString(), QStringLiteral("Bottom")})),
      m_caseSensitive(new TBooleanProperty(this, QStringLiteral("CaseSensitiveByDefault"), false)),
      m_visibleOnly(new TBooleanProperty(this, QStringLiteral("VisibleOnlyByDefault"), false)),
      m_enabledOnly(new TBooleanProperty(this, QStringLiteral("EnabledOnlyByDefault"), false)) {}

// --- TMiscSettings ---

TMiscSettings::TMiscSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_backupOnSave(new TBooleanProperty(this, QStringLiteral("BackupOnSave"), true)) {}

// --- TSettings ---

TSettings::TSettings()
    : TProperty(nullptr, QString()),
      m_general(new TGeneralSettings(this)),
      m_sheet(new TSheetSettings(this)),
      m_search(new TSearchSettings(this)),
      m_print(new TPrintSettings(this)),
      m_misc(new TMiscSettings(this)) {
  // The four groups are attached under "Sheet" in this order, which is also their order in the
  // file; m_lent keeps them so the destructor can detach them.
  m_lent = {&DataElementSettings(), &SoundsSettings(), &NamingSettings(), &LogSettings()};
  for (TProperty *group : m_lent) group->SetParent(m_sheet);
  // The form groups are attached to the root only after all five own groups exist, so they follow
  // "Misc".
  m_lent.push_back(&SheetFormSettings());
  m_lent.push_back(&PaletteFormSettings());
  SheetFormSettings().SetParent(this);
  PaletteFormSettings().SetParent(this);
}

TSettings::~TSettings() {
  // Detaches in the reverse order of attaching, leaving each lent group whole for the unit that
  // owns it.
  for (auto it = m_lent.rbegin(); it != m_lent.rend(); ++it) (*it)->SetParent(nullptr);
}

void ResetProperties(TProperty &Group) {
  // The lock holds back change reports until Unlock, so a group of many values reports once rather
  // than once per value.
  Group.Lock();
  for (TNode *n = Group.FirstSub(); n; n = n->Next()) {
    if (auto *b = dynamic_cast<TBooleanProperty *>(n))
      b->SetValue(b->Default());
    else if (auto *i = dynamic_cast<TIntegerProperty *>(n))
      i->SetValue(i->Default());
    else if (auto *s = dynamic_cast<TStringProperty *>(n))
      s->SetValue(s->Default());
    else if (auto *e = dynamic_cast<TEnumProperty *>(n))
      e->SetValue(e->Default());
    // Every sub that is a TProperty is walked as well, so nested groups, among them those lent
    // under "Sheet", are reset with the rest.
    if (auto *child = dynamic_cast<TProperty *>(n)) ResetProperties(*child);
  }
  Group.Unlock();
}

void TSettings::ResetToDefaults() {
  Lock();
  // Defaults come first, then the first-start broadcast, so the language computed there replaces
  // the empty default instead of being reset by it.
  ResetProperties(*this);
  BroadcastFirstStart();
  Unlock();
}

// LoadChildren and SaveChildren walk the tree; these only hand them the root knot.
void TSettings::ReadFrom(TKnot &Root) { LoadChildren(Root); }

void TSettings::WriteTo(TKnot &Root) { SaveChildren(Root); }

}  // namespace corvina
