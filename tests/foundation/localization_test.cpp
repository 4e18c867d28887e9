// SPDX-License-Identifier: MIT
// Lookup with fallback, substitution, languages and codes, and the program's string tables.
#include "foundation/localization.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "foundation/error.h"
#include "foundation/knot.h"

namespace corvina {
namespace {

// These language ids are the ones CodesAndIds pairs with DEU and DAN. The fixture loads no Danish
// table.
constexpr uint16_t kGerman = 1031;
constexpr uint16_t kDanish = 1030;

// A localization with small tables: English holds 1, 2, 3; German 1 and an empty 3.
class LocalizationTest : public ::testing::Test {
 protected:
  // German's entry 3 is empty so that the lookup can show that an empty text counts as absent.
  // ASSERT stops the test when LoadTable reports failure.
  void SetUp() override {
    ASSERT_TRUE(loc.LoadTable(R"(<Strings Language="1033">
      <S Id="1" Text="One"/><S Id="2" Text="Two"/><S Id="3" Text="Three"/></Strings>)"));
    ASSERT_TRUE(loc.LoadTable(R"(<Strings Language="1031">
      <S Id="1" Text="Eins"/><S Id="3" Text=""/></Strings>)"));
  }
  TLocalization loc;
};

// A lookup tries the current language and then the fallback language, and gives "" when both fail.
// Fallback 0 turns the second try off, so German id 2 gives "". A language with no table, such as
// Danish, goes straight on to the fallback.
TEST_F(LocalizationTest, LookupFallsBackOnlyToAnotherLanguage) {
  struct Case {
    uint16_t current, fallback;
    int id;
    const char *text;
  };
  const Case cases[] = {
      {kGerman, 1033, 1, "Eins"},  {kGerman, 1033, 2, "Two"},
      {kGerman, 1033, 3, "Three"},  // an empty text counts as absent
      {kGerman, 0, 2, ""},         {1033, 1033, 4, ""},
      {kDanish, 1033, 1, "One"},  // no table at all
      {1033, kGerman, 1, "One"},   {1033, kGerman, 4, ""},
  };
  for (const Case &c : cases) {
    loc.SetLanguage(c.current);
    loc.SetFallbackLanguage(c.fallback);
    EXPECT_EQ(loc.LoadString(c.id), c.text) << c.current << "/" << c.fallback << " #" << c.id;
  }
  // LoadStringIn looks in the given language only, with no fallback, so German id 2 and the
  // unknown id 9999 both give "". LoadStringOr returns its default only when the lookup finds
  // nothing.
  EXPECT_EQ(loc.LoadStringIn(2, kGerman), "");
  EXPECT_EQ(loc.LoadStringIn(2, 1033), "Two");
  EXPECT_EQ(loc.LoadStringIn(1, 9999), "");
  EXPECT_EQ(loc.LoadStringOr(99, "default"), "default");
  EXPECT_EQ(loc.LoadStringOr(2, "default"), "Two");
}

// A setter called with the value already held sends nothing. Each real change, of the language or
// of the fallback, sends kLanguageChanged exactly once.
TEST_F(LocalizationTest, ChangesNotifyOnce) {
  std::vector<int> kinds;
  struct Listener {
    std::vector<int> *kinds;
    void OnNotify(TItfObject *, int Kind, intptr_t, intptr_t) { kinds->push_back(Kind); }
  } listener{&kinds};
  // NotifyThunk turns the member function into a plain callback that receives the listener as its
  // data. The same pair is removed at the end, before the listener goes out of scope.
  loc.AddNotifyHandler(&NotifyThunk<Listener, &Listener::OnNotify>, &listener);
  // 1033 is already both the language and the fallback of a fresh localization, which is why these
  // two calls send nothing.
  loc.SetLanguage(1033);  // unchanged
  loc.SetFallbackLanguage(1033);
  EXPECT_TRUE(kinds.empty());
  loc.SetLanguage(kGerman);
  loc.SetFallbackLanguage(0);
  EXPECT_EQ(kinds, (std::vector<int>{kLanguageChanged, kLanguageChanged}));
  EXPECT_EQ(loc.Language(), kGerman);
  EXPECT_EQ(loc.FallbackLanguage(), 0);
  loc.RemoveNotifyHandler(&NotifyThunk<Listener, &Listener::OnNotify>, &listener);
}

// Each %n is replaced at its first occurrence only, and in the text as it stands after earlier
// replacements. With "%1 and %2" and arguments "%2" and "b", the first step gives "%2 and %2" and
// the second "b and %2". A placeholder with no argument stays, and extra arguments are ignored.
// "%10" is not read as %1 followed by 0, and a lone % is kept.
TEST(Localization, Substitution) {
  struct Case {
    const char *text;
    QStringList arguments;
    const char *result;
  };
  const Case cases[] = {
      {"Node \"%1\" was not read", {"Doc.Rows"}, "Node \"Doc.Rows\" was not read"},
      {"%1 and %1", {"x"}, "x and %1"},
      {"No placeholder", {"x", "y"}, "No placeholder"},
      {"%1 of %2 of %3", {"a"}, "a of %2 of %3"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      // Replacements work on the text as it stands: an argument may hold a later placeholder.
      {"%1 and %2", {"%2", "b"}, "b and %2"},
      // A placeholder is a whole number.
      {"%10 %1", {"a"}, "%10 a"},
      {"%1%1", {"%1"}, "%1%1"},
      {"100% %1", {"sure"}, "100% sure"},
      {"", {"a"}, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TLocalization::Substitute(c.text, c.arguments), c.result) << c.text;
  QStringList eleven;
  for (int i = 1; i <= 11; ++i) eleven << QString(QChar(u'a' + i - 1));
  // With the eleven arguments a to k, %11 takes k, %1 takes a and %10 takes j.
  EXPECT_EQ(TLocalization::Substitute("%11 %1 %10", eleven), "k a j");
}

// WithClosingStop adds the stop of the language's script: 。 for Japanese and for any Chinese id,
// "." for all others. It adds 。 only when the text holds a character of that script, so English
// text under Japanese gets ".". Nothing is added after a ., !, ? of either script, after 。, after
// an ellipsis or trailing whitespace, or to an empty text.
TEST(Localization, InformationTextsCloseWithTheStopOfTheirLanguage) {
  constexpr uint16_t kJapanese = 1041, kChinese = 2052, kTaiwanese = 1028;
  struct Case {
    const char *text;
    uint16_t language;
    const char *shown;
  };
  const Case cases[] = {
      {"Could not find \"x\"", kEnglishLanguageId, "Could not find \"x\"."},
      {"\"x\" wurde nicht gefunden", kGerman, "\"x\" wurde nicht gefunden."},
      {"「x」が見つかりません", kJapanese, "「x」が見つかりません。"},
      {"找不到“x”", kChinese, "找不到“x”。"},
      {"找不到“x”", kTaiwanese, "找不到“x”。"},  // any Chinese language id
      // A text without a character of the script is an English fallback.
      {"Could not find \"x\"", kJapanese, "Could not find \"x\"."},
      // The language decides, not a quoted word of another script.
      {"Nicht gefunden: 文件", kGerman, "Nicht gefunden: 文件."},
      // Nothing after a stop, a question or exclamation mark of either script, an ellipsis
      // or a blank.
      {"Saved.", kEnglishLanguageId, "Saved."},
      {"Gespeichert!", kGerman, "Gespeichert!"},
      {"保存しますか?", kJapanese, "保存しますか?"},
      {"保存しますか？", kJapanese, "保存しますか？"},
      {"完了。", kJapanese, "完了。"},
      {"完了！", kChinese, "完了！"},
      {"Wait…", kEnglishLanguageId, "Wait…"},
      {"Line\r\n", kGerman, "Line\r\n"},
      {"", kJapanese, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TLocalization::WithClosingStop(QString::fromUtf8(c.text), c.language),
              QString::fromUtf8(c.shown))
        << c.text << " in " << c.language;
}

// Each of the 18 known languages maps its code to its id and back. Code lookup ignores case, an
// unknown or empty code gives nullopt, and an unknown id gives "". SetLanguageCode with an unknown
// code sets English.
TEST(Localization, CodesAndIds) {
  const std::map<QString, uint16_t> expected = {
      {"ENU", 1033}, {"DEU", 1031}, {"ESP", 1034}, {"FRA", 1036}, {"ITA", 1040}, {"JPN", 1041},
      {"NLD", 1043}, {"PLK", 1045}, {"PTB", 1046}, {"RUS", 1049}, {"CHS", 2052}, {"BGR", 1026},
      {"DAN", 1030}, {"NOR", 1044}, {"ROM", 1048}, {"HRV", 1050}, {"SVE", 1053}, {"UKR", 1058},
  };
  EXPECT_EQ(TLocalization::KnownLanguages().size(), expected.size());
  for (const auto &[code, id] : expected) {
    EXPECT_EQ(TLocalization::LanguageIdOfCode(code), id) << code.toStdString();
    EXPECT_EQ(TLocalization::CodeOfLanguageId(id), code);
  }
  EXPECT_EQ(TLocalization::LanguageIdOfCode("deu"), kGerman);
  EXPECT_EQ(TLocalization::LanguageIdOfCode("XYZ"), std::nullopt);
  EXPECT_EQ(TLocalization::LanguageIdOfCode(""), std::nullopt);
  EXPECT_EQ(TLocalization::CodeOfLanguageId(2057), "");

  TLocalization loc;
  loc.SetLanguageCode("FRA");
  EXPECT_EQ(loc.Language(), 1036);
  loc.SetLanguageCode("Klingon");
  EXPECT_EQ(loc.Language(), kEnglishLanguageId);
}

// DefaultLanguageCodeFor takes a language id and a marker string id, which a table must hold for
// its language to count. The second call gives ENU because no table holds 9999. Once a table for
// 2055 holds the marker, 2055's primary number 7 picks DEU.
TEST(Localization, DefaultLanguageFollowsThePrimaryLanguageWhenTheUsersTableIsOffered) {
  // Every known language offered: the primary number picks the code for the table's own id;
  // a regional variant without a table of its own (Swiss German, 2055) starts in English
  // until a table for it holds the marker.
  TLocalization all;
  for (const TLanguage &language : TLocalization::KnownLanguages())
    ASSERT_TRUE(all.LoadTable(QString(R"(<Strings Language="%1"><S Id="4400" Text="T"/></Strings>)")
                                  .arg(language.LanguageId)
                                  .toUtf8()));
  const std::map<int, const char *> primaries = {
      {2, "BGR"},  {4, "CHS"},  {6, "DAN"},  {7, "DEU"},  {10, "ESP"}, {12, "FRA"},
      {16, "ITA"}, {17, "JPN"}, {19, "NLD"}, {20, "NOR"}, {21, "PLK"}, {22, "PTB"},
      {24, "ROM"}, {25, "RUS"}, {26, "HRV"}, {29, "SVE"}, {34, "UKR"},
  };
  // Primaries 0 to 63 with sublanguages 1, 2 and 5 give ids such as 1031, 2055 and 5127.
  for (int primary = 0; primary < 0x40; ++primary) {
    const auto it = primaries.find(primary);
    for (int sublanguage : {1, 2, 5}) {
      // The sublanguage sits above bit 10 and the primary below it, so 2 << 10 | 4 gives 2052.
      const uint16_t id = uint16_t(sublanguage << 10 | primary);
      // `all` loaded one table per known language, so only an id with a known code has a table
      // here.
      const bool hasTable = !TLocalization::CodeOfLanguageId(id).isEmpty();
      // Primary 4 with sublanguage 2 is 2052 and expects CHS. With sublanguage 1 it is 1028, which
      // has no code, and expects ENU.
      const QString expected = it != primaries.end() && hasTable ? it->second : "ENU";
      EXPECT_EQ(all.DefaultLanguageCodeFor(id, 4400), expected) << primary << "/" << sublanguage;
    }
  }
  EXPECT_EQ(all.DefaultLanguageCodeFor(1031, 9999), "ENU");  // no table holds that marker
  ASSERT_TRUE(all.LoadTable(R"(<Strings Language="2055"><S Id="4400" Text="T"/></Strings>)"));
  EXPECT_EQ(all.DefaultLanguageCodeFor(2055, 4400), "DEU");
}

// For some languages the region decides (Chinese, Portuguese, Norwegian): zh_TW gives 1028 and
// pt_PT gives 2070. For others it does not, so de_CH gives 1031 and en_GB gives 1033. A language
// outside the known list still gets its id (fi_FI gives 0x40B), and "C" gives 0.
TEST(Localization, LocalesMapToLanguageIds) {
  struct Case {
    const char *locale;
    uint16_t id;
  };
  const Case cases[] = {
      {"de_DE", 1031}, {"de_CH", 1031}, {"da_DK", 1030},      {"en_GB", 1033},  {"zh_CN", 2052},
      {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_Hant_MO", 5124}, {"pt_BR", 1046},  {"pt_PT", 2070},
      {"nb_NO", 1044}, {"nn_NO", 2068}, {"sr_RS", 2074},      {"fi_FI", 0x40B}, {"C", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TLocalization::LanguageIdOfLocale(QLocale(c.locale)), c.id) << c.locale;
  // Whatever the machine's language is, the default is one of the offered codes.
  EXPECT_TRUE(Localization()
                  .OfferedLanguageCodes(kApplicationTitleString)
                  .contains(Localization().DefaultLanguageCode(kApplicationTitleString)));
}

// A missing folder raises nothing, and without tables a lookup gives "". LoadTable returns false
// and fills the error for empty text, a root not named Strings, a missing Language, or an id above
// 16 bits such as 70000. A failed load adds no table.
TEST(Localization, MissingOrMalformedTablesDoNotStopEnglish) {
  TLocalization loc;
  loc.LoadTables("/nonexistent/strings");
  EXPECT_EQ(loc.LoadString(2018), "");

  QString error;
  EXPECT_FALSE(loc.LoadTable("", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(loc.LoadTable("<Other Language=\"1031\"/>", &error));
  EXPECT_FALSE(loc.LoadTable("<Strings/>", &error));
  EXPECT_FALSE(loc.LoadTable("<Strings Language=\"70000\"/>", &error));
  EXPECT_FALSE(loc.HasTable(1031));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto write = [&](const char *name, const QByteArray &bytes) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  write("enu.knot", R"(<Strings Language="1033"><S Id="2018" Text="English"/></Strings>)");
  // Damaged after its first entry: the quoted value is left open.
  write("deu.knot",
        R"(<Strings Language="1031"><S Id="2019" Text="Sprache"/><S Id="2020" Text="O)");
  // Bytes that do not form a table, next to a file without the .knot suffix.
  write("garbage.knot", "\xff\xfe\x00");
  write("notes.txt", "not a table");
  loc.LoadTables(dir.path());
  loc.SetLanguage(kGerman);
  // 2018 exists only in English and is reached through the fallback. 2019, which stands before the
  // damage in the German file, is still loaded.
  EXPECT_EQ(loc.LoadString(2018), "English");
  EXPECT_EQ(loc.LoadString(2019), "Sprache");
}

// The program's own tables, read from the source tree, and the same files compiled in.
class StringTables : public ::testing::Test {
 protected:
  // CORVINA_SOURCE_DIR is a string literal macro, joined to the path by literal concatenation.
  static QString Folder() { return QStringLiteral(CORVINA_SOURCE_DIR "/resources/strings"); }
  // ReadAll returns, for each file, the language and then each id with its text. It checks that
  // the root is Strings, that the file name is the lowercase code plus .knot, that no language or
  // id appears twice, that each sub is an S with a non-empty Text, and that nothing is left
  // unread. It uses EXPECT, as gtest's ASSERT needs a function returning void.
  static std::map<uint16_t, std::map<int, QString>> ReadAll(const QString &Folder) {
    std::map<uint16_t, std::map<int, QString>> tables;
    const QDir dir(Folder);
    for (const QString &name : dir.entryList({"*.knot"}, QDir::Files)) {
      QFile file(dir.filePath(name));
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
      TKnot root;
      root.LoadFromBytes(file.readAll());
      EXPECT_FALSE(root.IsCorrupt()) << name.toStdString();
      EXPECT_EQ(root.Name(), "Strings") << name.toStdString();
      const uint16_t language = uint16_t(root.ReadInteger(u"Language", 0, 1, 0xFFFF));
      EXPECT_EQ(TLocalization::CodeOfLanguageId(language).toLower() + ".knot", name);
      EXPECT_EQ(tables.count(language), 0u) << name.toStdString();
      auto &table = tables[language];
      for (TKnot *s = root.FirstKnot(); s; s = s->NextKnot()) {
        // The default -1 makes a missing Id fail the EXPECT_GE below.
        const int id = s->ReadInteger(u"Id", -1, 0, 0xFFFF);
        EXPECT_EQ(s->Name(), "S");
        EXPECT_GE(id, 0) << name.toStdString();
        EXPECT_EQ(table.count(id), 0u) << name.toStdString() << " #" << id;
        table[id] = s->ReadString(u"Text");
        EXPECT_FALSE(table[id].isEmpty()) << name.toStdString() << " #" << id;
      }
      std::vector<TKnot *> knots;
      std::vector<TKnotParam *> params;
      // CollectUnread returns true when any knot or parameter was left unread, such as an
      // attribute the reader does not know.
      EXPECT_FALSE(root.CollectUnread(knots, params)) << name.toStdString();
    }
    return tables;
  }
};

// A full language holds every text of the English table; a partial one the common texts only.
TEST_F(StringTables, EveryTableParsesAndHoldsOnlyEnglishIds) {
  // A full language holds every English id. Every table holds exactly the ids 2018 to 2075 that
  // English holds, and a partial table holds only those. The title marker 4400 appears in full
  // tables only: count is 0 or 1 and is compared with full.count. ":/strings" is the Qt resource
  // path of the compiled-in copies.
  const auto tables = ReadAll(Folder());
  ASSERT_EQ(tables.size(), TLocalization::KnownLanguages().size());
  const auto &english = tables.at(kEnglishLanguageId);
  const std::set<QString> full = {"ENU", "DEU", "ESP", "FRA", "ITA", "JPN",
                                  "NLD", "PLK", "PTB", "RUS", "CHS"};
  for (const auto &[language, table] : tables) {
    const QString code = TLocalization::CodeOfLanguageId(language);
    for (const auto &[id, text] : table) {
      EXPECT_EQ(english.count(id), 1u) << code.toStdString() << " #" << id;
      if (!full.count(code)) {
        EXPECT_TRUE(id >= 2018 && id <= 2075) << code.toStdString() << " #" << id;
      }
    }
    if (full.count(code)) {
      for (const auto &[id, text] : english)
        EXPECT_EQ(table.count(id), 1u) << code.toStdString() << " #" << id;
    }
    for (int id = 2018; id <= 2075; ++id)
      EXPECT_EQ(table.count(id), english.count(id)) << code.toStdString() << " #" << id;
    EXPECT_EQ(table.count(4400), full.count(code)) << code.toStdString();
  }
  EXPECT_EQ(tables.at(1041).at(2018), QString::fromUtf8("日本語"));
  EXPECT_EQ(tables.at(2052).at(2018), QString::fromUtf8("简体中文"));
  EXPECT_EQ(tables.at(1044).at(2018), QString::fromUtf8("Norsk bokmål"));
  EXPECT_EQ(english.count(4402), 0u);  // the document kind's second caption is empty
  // The compiled-in copies are the same files.
  EXPECT_EQ(ReadAll(":/strings"), tables);
}

// The program's object starts in English with an English fallback. FormatString fills %1 with its
// argument. The offered codes are the full languages, in that order, and each of them has its own
// name under 2018. Danish lacks the title marker and so defaults to ENU.
TEST_F(StringTables, TheProgramsLanguageObject) {
  const TLocalization &loc = Localization();
  EXPECT_EQ(loc.Language(), kEnglishLanguageId);
  EXPECT_EQ(loc.FallbackLanguage(), kEnglishLanguageId);
  EXPECT_EQ(loc.FormatString(2329, "Doc.Rows"), "Node \"Doc.Rows\" was not read");
  EXPECT_EQ(loc.FormatString(2074, "/tmp/x"), "File not found: /tmp/x");
  EXPECT_EQ(loc.LoadString(4400), "Corvina");
  // Short words are bound to the next one by a no-break space where the texts say so.
  EXPECT_EQ(loc.LoadString(2331), QString("The value must\u00A0be [set]"));
  EXPECT_EQ(loc.LoadString(2036), QString("Save\u00A0As..."));
  EXPECT_EQ(loc.LoadString(4417),
            "Export selected records to CSV file.\r\nDisabled records will not be exported.");
  EXPECT_EQ(
      loc.OfferedLanguageCodes(kApplicationTitleString),
      (QStringList{"ENU", "DEU", "ESP", "FRA", "ITA", "JPN", "NLD", "PLK", "PTB", "RUS", "CHS"}));
  for (const QString &code : loc.OfferedLanguageCodes(kApplicationTitleString))
    EXPECT_FALSE(loc.LoadStringIn(2018, *TLocalization::LanguageIdOfCode(code)).isEmpty());
  EXPECT_EQ(loc.DefaultLanguageCodeFor(kGerman, kApplicationTitleString), "DEU");
  EXPECT_EQ(loc.DefaultLanguageCodeFor(kDanish, kApplicationTitleString), "ENU");
  // No table of the program holds these ids: English, not a neighbouring written language.
  for (uint16_t id : {2055 /* Swiss German */, 1028 /* Chinese, Taiwan */,
                      3076 /* Chinese, Hong Kong */, 2070 /* Portuguese, Portugal */})
    EXPECT_EQ(loc.DefaultLanguageCodeFor(id, kApplicationTitleString), "ENU") << id;
}

// A TLocalization built with a folder loads the tables in it. Danish supplies 2018 and 2074
// itself, while 4400 and 2327 come from English. LoadString leaves %1 in place, since only
// FormatString fills it.
TEST_F(StringTables, ACommonTextsLanguageFallsBackToEnglishForTheRest) {
  TLocalization loc(Folder());
  loc.SetLanguage(*TLocalization::LanguageIdOfCode("DAN"));
  EXPECT_EQ(loc.LoadString(2018), "Dansk");
  EXPECT_EQ(loc.LoadString(2074), "Filen blev ikke fundet: %1");
  EXPECT_EQ(loc.LoadString(4400), "Corvina");
  EXPECT_EQ(loc.LoadString(2327), "Data provided are corrupt");
}

// A missing file raises an EError whose message is the file-not-found text in the current
// language. The name holds %2, which stays in the message as written. RestoreEnglish resets the
// shared object on any exit, so later tests see English.
TEST(Localization, KnotReaderReportsMissingFilesInTheCurrentLanguage) {
  TLocalization &loc = Localization();
  struct RestoreEnglish {
    ~RestoreEnglish() { Localization().SetLanguage(kEnglishLanguageId); }
  } restore;
  const QString name = QStringLiteral("/nonexistent/folder/%2 missing.cvn");
  for (const auto &[language, text] :
       {std::pair<uint16_t, QString>{kEnglishLanguageId, "File not found: " + name},
        {kGerman, "Datei nicht gefunden: " + name},
        {1049, QString::fromUtf8("Файл не найден: ") + name}}) {
    loc.SetLanguage(language);
    TKnot knot;
    try {
      knot.LoadFromFile(name);
      ADD_FAILURE() << "no error for a missing file";
    } catch (const EError &e) {
      EXPECT_EQ(e.Message(), text);
    }
  }
}

}  // namespace
}  // namespace corvina
