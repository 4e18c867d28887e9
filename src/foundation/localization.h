// SPDX-License-Identifier: MIT
// The language object: numbered texts per language with an English fallback, language codes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "foundation/itf_object.h"

namespace corvina {

constexpr uint16_t kEnglishLanguageId = 1033;
// The application title: a language whose table holds it is offered to the user.
constexpr int kApplicationTitleString = 4400;
// Notification kind sent when the current or the fallback language changes.
constexpr int kLanguageChanged = 1;

// A language the program knows: its three-letter code and its 16-bit language id, whose
// low ten bits are the primary language number.
struct TLanguage {
  const char *Code;
  uint16_t LanguageId;
};

class TLocalization : public TItfObject {
 public:
  // English is current and the fallback; no tables until LoadTables.
  TLocalization();
  // Also loads the tables of Folder (the program passes ":/strings").
  explicit TLocalization(const QString &TablesFolder);

  // Reads every "*.knot" table of Folder. A missing folder, an unreadable file or a file that
  // is no table is skipped with a warning; a damaged table keeps the entries read before the
  // damage. Entries of a language already loaded replace its texts of the same ids.
  void LoadTables(const QString &Folder);
  // Reads one table: a "Strings" knot with the parameter "Language" and "S" subs with "Id"
  // and "Text". False, with the reason in Error, when the bytes hold no table.
  bool LoadTable(const QByteArray &Bytes, QString *Error = nullptr);
  void ClearTables();
  bool HasTable(uint16_t LanguageId) const { return m_tables.count(LanguageId) != 0; }

  // The text of Id in the current language, else in the fallback language when that is set
  // and differs from the current one; empty when both lack it.
  QString LoadString(int Id) const;
  // LoadString, or Default when that is empty: for texts that must never be blank, such as
  // error messages raised before or without the tables.
  QString LoadStringOr(int Id, const QString &Default) const;
  // The text of that table only; empty when the table or the text is missing.
  QString LoadStringIn(int Id, uint16_t LanguageId) const;
  QString FormatString(int Id, const QStringList &Arguments) const;
  template <class... A>
  QString FormatString(int Id, const A &...Arguments) const {
    return FormatString(Id, QStringList{QString(Arguments)...});
  }
  // For i = 1, 2, ...: the first "%i" (not followed by a further digit) in the text as it
  // stands after the earlier replacements becomes argument i. Surplus placeholders stay.
  static QString Substitute(QString Text, const QStringList &Arguments);
  // Text closed as a sentence of the language, as information boxes show their texts: with
  // "。" in Chinese and Japanese (unless the text holds no character of their script, an
  // English fallback), with "." in the others. Nothing is added to an empty text or to one
  // that already ends in a full stop, a question or exclamation mark (of either script), an
  // ellipsis or a blank.
  static QString WithClosingStop(QString Text, uint16_t LanguageId);

  uint16_t Language() const { return m_language; }
  uint16_t FallbackLanguage() const { return m_fallbackLanguage; }  // 0: none
  // Both store the id and notify kLanguageChanged when it differs from the old one.
  void SetLanguage(uint16_t LanguageId);
  void SetFallbackLanguage(uint16_t LanguageId);
  // The language of a stored code; an unknown code makes the fallback language current.
  void SetLanguageCode(const QString &Code);

  // The languages the program knows, in the order the settings page lists them.
  static const std::vector<TLanguage> &KnownLanguages();
  // The id of a three-letter code (letter case ignored); nothing for an unknown code.
  static std::optional<uint16_t> LanguageIdOfCode(const QString &Code);
  // The code of a known language id; empty for another id.
  static QString CodeOfLanguageId(uint16_t LanguageId);

  // The codes of the known languages whose table holds MarkerId.
  QStringList OfferedLanguageCodes(int MarkerId) const;
  // The code for a first start from the user's interface language.
  QString DefaultLanguageCode(int MarkerId) const;
  // The same for a given interface language id: its primary language picks the code, and
  // "ENU" is chosen unless that code's table holds MarkerId.
  QString DefaultLanguageCodeFor(uint16_t UserLanguageId, int MarkerId) const;
  // The language id of a locale, as far as the program tells languages apart; 0 when the
  // language is unknown to it.
  static uint16_t LanguageIdOfLocale(const QLocale &Locale);
  // The user's interface language: the first of the system's UI languages.
  static uint16_t UserLanguageId();

 private:
  std::map<uint16_t, QHash<int, QString>> m_tables;
  uint16_t m_fallbackLanguage = kEnglishLanguageId;
  uint16_t m_language = kEnglishLanguageId;
};

// The program's one language object, with the built-in tables loaded on first use.
TLocalization &Localization();

}  // namespace corvina
