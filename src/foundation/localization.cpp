// SPDX-License-Identifier: MIT
// The language object: numbered texts per language with an English fallback, language codes.
#include "foundation/localization.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include "foundation/knot.h"

namespace corvina {

namespace {

// The low ten bits of a language id are its primary language number. For example, 2052 & 0x3FF =
// 4, which is kChinesePrimary, and 1041 & 0x3FF = 0x11, which is kJapanesePrimary.
constexpr uint16_t kPrimaryMask = 0x3FF;
constexpr uint16_t kChinesePrimary = 0x04;
constexpr uint16_t kJapanesePrimary = 0x11;

// What already closes a sentence: the stops, question and exclamation marks of the Latin and
// the Chinese script (full-width and half-width forms), and the ellipsis.
constexpr QStringView kSentenceEnds = u".?!\u2026\u3002\uFF0E\uFF1F\uFF01\uFF61";

// The text is turned into UCS-4 first, so a character outside the BMP is judged as one code point
// rather than as two surrogates. The function returns at the first Han, Hiragana, Katakana or
// Bopomofo character and gives false for empty text.
bool HoldsChineseScript(QStringView Text) {
  for (char32_t c : Text.toUcs4()) {
    switch (QChar::script(c)) {
      case QChar::Script_Han:
      case QChar::Script_Hiragana:
      case QChar::Script_Katakana:
      case QChar::Script_Bopomofo:
        return true;
      default:
        break;
    }
  }
  return false;
}

// A language id with the default sublanguage, for languages outside the program's own.
constexpr uint16_t DefaultSublanguage(uint16_t Primary) { return uint16_t(0x400 | Primary); }

}  // namespace

// The member initializers make English both the current and the fallback language.
TLocalization::TLocalization() = default;

TLocalization::TLocalization(const QString &TablesFolder) { LoadTables(TablesFolder); }

// Files are loaded in name order. Entries of the same language merge into one table, so a later
// file replaces the texts of ids that an earlier file also holds.
void TLocalization::LoadTables(const QString &Folder) {
  const QDir dir(Folder);
  const QStringList names = dir.entryList({QStringLiteral("*.knot")}, QDir::Files, QDir::Name);
  // A missing folder also gives an empty list here. It is only warned about and never fails.
  if (names.isEmpty()) qWarning("No string tables in %s", qUtf8Printable(Folder));
  for (const QString &name : names) {
    QFile file(dir.filePath(name));
    QString error;
    if (!file.open(QIODevice::ReadOnly))
      error = file.errorString();
    else
      LoadTable(file.readAll(), &error);
    // LoadTable sets the error even on success, empty unless the table is damaged, so only real
    // problems are reported.
    if (!error.isEmpty())
      qWarning("String table %s: %s", qUtf8Printable(file.fileName()), qUtf8Printable(error));
  }
}

// The rejection checks run before m_tables is touched, so a rejected file never creates an empty
// table that HasTable would report.
bool TLocalization::LoadTable(const QByteArray &Bytes, QString *Error) {
  TKnot root;
  root.LoadFromBytes(Bytes);
  const int language = root.ReadInteger(u"Language", 0, 1, 0xFFFF);
  // Both the knot name and a nonzero language are required. Because language 0 is always rejected,
  // no table for id 0 ever exists.
  if (root.Name() != u"Strings" || language == 0) {
    if (Error) *Error = QStringLiteral("not a string table");
    return false;
  }
  // operator[] creates the language's table on first use and keeps the entries already there. A
  // valid table with no usable entries still makes HasTable true.
  QHash<int, QString> &table = m_tables[uint16_t(language)];
  // Only subs named "S" count; any other sub is skipped.
  for (TKnot *entry = root.FirstKnot(); entry; entry = entry->NextKnot()) {
    if (entry->Name() != u"S") continue;
    // An id of -1 marks a missing or unusable Id; such entries are dropped below.
    const int id = entry->ReadInteger(u"Id", -1, 0, 0xFFFF);
    const QString text = entry->ReadString(u"Text");
    // An empty text counts as absent, so it must not hide the fallback.
    if (id >= 0 && !text.isEmpty()) table.insert(id, text);
  }
  // A damaged table still counts as loaded and returns true, keeping whatever entries were read
  // before the damage.
  if (Error)
    *Error = root.IsCorrupt() ? QStringLiteral("damaged; the entries before the damage are used")
                              : QString();
  return true;
}

// The current and fallback language ids stay as they are, and no notification is sent.
void TLocalization::ClearTables() { m_tables.clear(); }

// With current 1031 and fallback 1033, an id missing from the German table is taken from the
// English one. A fallback equal to the current language, or 0, skips the second lookup.
QString TLocalization::LoadString(int Id) const {
  QString text = LoadStringIn(Id, m_language);
  if (text.isEmpty() && m_fallbackLanguage != 0 && m_fallbackLanguage != m_language)
    text = LoadStringIn(Id, m_fallbackLanguage);
  return text;
}

QString TLocalization::LoadStringOr(int Id, const QString &Default) const {
  const QString text = LoadString(Id);
  return text.isEmpty() ? Default : text;
}

// find is used instead of operator[] so that a lookup never creates a table. QHash::value gives an
// empty string for a missing id.
QString TLocalization::LoadStringIn(int Id, uint16_t LanguageId) const {
  const auto table = m_tables.find(LanguageId);
  return table == m_tables.end() ? QString() : table->second.value(Id);
}

QString TLocalization::FormatString(int Id, const QStringList &Arguments) const {
  return Substitute(LoadString(Id), Arguments);
}

// "%12 and %1" with one argument: "%1" is found at 0, but the "2" after it makes the loop
// continue. The next search from index 1 finds "%1" at 8, its end equals the text size, and only
// that occurrence is replaced.
QString TLocalization::Substitute(QString Text, const QStringList &Arguments) {
  for (qsizetype i = 0; i < Arguments.size(); ++i) {
    const QString placeholder = QLatin1Char('%') + QString::number(i + 1);
    // "%1" must not match the start of "%12".
    for (qsizetype at = Text.indexOf(placeholder); at >= 0;
         at = Text.indexOf(placeholder, at + 1)) {
      const qsizetype end = at + placeholder.size();
      // The end of the text counts as not followed by a digit.
      if (end < Text.size() && Text.at(end).isDigit()) continue;
      Text.replace(at, placeholder.size(), Arguments.at(i));
      break;
    }
  }
  return Text;
}

QString TLocalization::WithClosingStop(QString Text, uint16_t LanguageId) {
  // Text ending in whitespace or in any of kSentenceEnds is returned unchanged.
  if (Text.isEmpty() || Text.back().isSpace() || kSentenceEnds.contains(Text.back())) return Text;
  const uint16_t primary = LanguageId & kPrimaryMask;
  // With 2052, "完成" gets "。", but "Done" gets "." because it holds no Chinese-script character.
  const bool ideographic =
      (primary == kChinesePrimary || primary == kJapanesePrimary) && HoldsChineseScript(Text);
  Text += ideographic ? QChar(u'\u3002') : QChar(u'.');
  return Text;
}

void TLocalization::SetLanguage(uint16_t LanguageId) {
  // Setting the same id again sends no kLanguageChanged.
  if (LanguageId == m_language) return;
  m_language = LanguageId;
  Notify(kLanguageChanged);
}

void TLocalization::SetFallbackLanguage(uint16_t LanguageId) {
  if (LanguageId == m_fallbackLanguage) return;
  m_fallbackLanguage = LanguageId;
  Notify(kLanguageChanged);
}

void TLocalization::SetLanguageCode(const QString &Code) {
  // With fallback 0 an unknown code makes the language 0. No table is ever stored for 0, so
  // LoadString then gives empty texts.
  SetLanguage(LanguageIdOfCode(Code).value_or(m_fallbackLanguage));
}

// The list is built once, on the first call. Its order is the order OfferedLanguageCodes returns
// codes in.
const std::vector<TLanguage> &TLocalization::KnownLanguages() {
  // The ids are the 16-bit language identifiers that stored settings and tables use.
  static const std::vector<TLanguage> languages = {
      {"ENU", 1033}, {"DEU", 1031}, {"ESP", 1034}, {"FRA", 1036}, {"ITA", 1040}, {"JPN", 1041},
      {"NLD", 1043}, {"PLK", 1045}, {"PTB", 1046}, {"RUS", 1049}, {"CHS", 2052}, {"BGR", 1026},
      {"DAN", 1030}, {"NOR", 1044}, {"ROM", 1048}, {"HRV", 1050}, {"SVE", 1053}, {"UKR", 1058},
  };
  return languages;
}

std::optional<uint16_t> TLocalization::LanguageIdOfCode(const QString &Code) {
  // The search is linear, and the first code that matches without regard to case wins.
  for (const TLanguage &language : KnownLanguages())
    if (Code.compare(QLatin1String(language.Code), Qt::CaseInsensitive) == 0)
      return language.LanguageId;
  return std::nullopt;
}

QString TLocalization::CodeOfLanguageId(uint16_t LanguageId) {
  for (const TLanguage &language : KnownLanguages())
    if (language.LanguageId == LanguageId) return QLatin1String(language.Code);
  return {};
}

QStringList TLocalization::OfferedLanguageCodes(int MarkerId) const {
  QStringList codes;
  // A language is offered only when its own table holds MarkerId, checked without the fallback.
  for (const TLanguage &language : KnownLanguages())
    if (!LoadStringIn(MarkerId, language.LanguageId).isEmpty())
      codes << QLatin1String(language.Code);
  return codes;
}

QString TLocalization::DefaultLanguageCode(int MarkerId) const {
  return DefaultLanguageCodeFor(UserLanguageId(), MarkerId);
}

QString TLocalization::DefaultLanguageCodeFor(uint16_t UserLanguageId, int MarkerId) const {
  // The primary language number picks the code; the table of the user's own language id
  // decides whether it is offered, so a language without its own table starts in English.
  const uint16_t primary = UserLanguageId & kPrimaryMask;
  for (const TLanguage &language : KnownLanguages()) {
    // 1031 and 2055 share primary 7, so both match the "DEU" entry.
    if ((language.LanguageId & kPrimaryMask) != primary) continue;
    // The user's exact id is looked up, not the matching entry's. For 2055, only a table stored
    // under 2055 keeps "DEU"; otherwise the loop breaks and "ENU" is returned, as it is when no
    // known language shares the primary.
    if (LoadStringIn(MarkerId, UserLanguageId).isEmpty()) break;
    return QLatin1String(language.Code);
  }
  return QStringLiteral("ENU");
}

uint16_t TLocalization::LanguageIdOfLocale(const QLocale &Locale) {
  struct Entry {
    QLocale::Language Language;
    uint16_t LanguageId;
  };
  // The program's own languages map to their table's id whatever the territory (German in
  // Switzerland reads the German table), except the written languages below; a few
  // others get their primary language with the default sublanguage, and Serbian and Bosnian
  // share Croatian's primary language.
  static const Entry entries[] = {
      {QLocale::English, 1033},
      {QLocale::German, 1031},
      {QLocale::Spanish, 1034},
      {QLocale::French, 1036},
      {QLocale::Italian, 1040},
      {QLocale::Japanese, 1041},
      {QLocale::Dutch, 1043},
      {QLocale::Polish, 1045},
      {QLocale::Portuguese, 1046},
      {QLocale::Russian, 1049},
      {QLocale::Chinese, 2052},
      {QLocale::Bulgarian, 1026},
      {QLocale::Danish, 1030},
      {QLocale::NorwegianBokmal, 1044},
      {QLocale::NorwegianNynorsk, 2068},
      {QLocale::Romanian, 1048},
      {QLocale::Croatian, 1050},
      {QLocale::Serbian, 2074},
      {QLocale::Bosnian, 5146},
      {QLocale::Swedish, 1053},
      {QLocale::Ukrainian, 1058},
      {QLocale::Arabic, DefaultSublanguage(0x01)},
      {QLocale::Catalan, DefaultSublanguage(0x03)},
      {QLocale::Czech, DefaultSublanguage(0x05)},
      {QLocale::Greek, DefaultSublanguage(0x08)},
      {QLocale::Finnish, DefaultSublanguage(0x0B)},
      {QLocale::Hebrew, DefaultSublanguage(0x0D)},
      {QLocale::Hungarian, DefaultSublanguage(0x0E)},
      {QLocale::Icelandic, DefaultSublanguage(0x0F)},
      {QLocale::Korean, DefaultSublanguage(0x12)},
      {QLocale::Slovak, DefaultSublanguage(0x1B)},
      {QLocale::Albanian, DefaultSublanguage(0x1C)},
      {QLocale::Thai, DefaultSublanguage(0x1E)},
      {QLocale::Turkish, DefaultSublanguage(0x1F)},
      {QLocale::Indonesian, DefaultSublanguage(0x21)},
      {QLocale::Belarusian, DefaultSublanguage(0x23)},
      {QLocale::Slovenian, DefaultSublanguage(0x24)},
      {QLocale::Estonian, DefaultSublanguage(0x25)},
      {QLocale::Latvian, DefaultSublanguage(0x26)},
      {QLocale::Lithuanian, DefaultSublanguage(0x27)},
      {QLocale::Vietnamese, DefaultSublanguage(0x2A)},
  };
  // Traditional Chinese and European Portuguese are written languages of their own, with
  // ids of their own that no table of the program carries.
  if (Locale.language() == QLocale::Chinese &&
      (Locale.script() == QLocale::TraditionalChineseScript ||
       Locale.territory() == QLocale::Taiwan || Locale.territory() == QLocale::HongKong ||
       Locale.territory() == QLocale::Macau)) {
    // zh_HK gives 3076, zh_MO gives 5124, and any other traditional-Chinese locale gives 1028.
    if (Locale.territory() == QLocale::HongKong) return 3076;
    if (Locale.territory() == QLocale::Macau) return 5124;
    return 1028;
  }
  // Portuguese in any territory other than Brazil maps to 2070, which is not 1046 and so not the
  // program's table.
  if (Locale.language() == QLocale::Portuguese && Locale.territory() != QLocale::Brazil)
    return 2070;
  // Serbian 2074 and Bosnian 5146 both have primary 0x1A, like Croatian 1050. A language missing
  // from the list gives 0, and since no known language has primary 0, DefaultLanguageCodeFor turns
  // that into "ENU".
  for (const Entry &entry : entries)
    if (entry.Language == Locale.language()) return entry.LanguageId;
  return 0;
}

uint16_t TLocalization::UserLanguageId() {
  const QLocale system = QLocale::system();
  const QStringList languages = system.uiLanguages();
  // An empty UI-language list falls back to the system locale itself.
  return LanguageIdOfLocale(languages.isEmpty() ? system : QLocale(languages.first()));
}

TLocalization &Localization() {
  // The instance is built on the first call, loading the tables from the resource folder, and
  // every later call returns that same object.
  static TLocalization instance(QStringLiteral(":/strings"));
  return instance;
}

}  // namespace corvina
