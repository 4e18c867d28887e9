// SPDX-License-Identifier: MIT
// The Help menu's web commands: pages from the information document, languages, the update
// check, and the document that travels with the program.
#include "shell/app_web.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/version.h"

namespace corvina {
namespace {

const QByteArray kInfo = R"(<AppInfo>
  <Applications>
    <Other HomePage="https://other.example/"/>
    <Corvina ActualVersions="1.55, 1.56" HomePage="https://corvina.example/%lang%/home"
             ForumPage="https://forum.example/%lang%/%lang%" DownloadPage="https://corvina.example/get"/>
  </Applications>
  <Resources ThemesPage="https://corvina.example/%lang%/themes"/>
  <AppLangToWebLang DefaultWebLang="en">
    <Map AppLang="RUS" WebLang="ru"/>
    <Map AppLang="deu" WebLang="wrong"/>
  </AppLangToWebLang>
</AppInfo>)";

// Replaces the network and the desktop for a test's life.
class AppWeb : public testing::Test {
 protected:
  AppWeb() {
    TAppWeb::Download = [this](const QString &Address) {
      fetched << Address;
      return document;
    };
    TAppWeb::OpenAddress = [this](const QString &Address) {
      opened << Address;
      return true;
    };
    TAppWeb::AskOkCancel = [this](QWidget *, const QString &Text) {
      asked << Text;
      return answer;
    };
    TAppWeb::Inform = [this](QWidget *, const QString &Text) { told << Text; };
  }
  ~AppWeb() override {
    TAppWeb::Download = savedDownload;
    TAppWeb::OpenAddress = savedOpen;
    TAppWeb::AskOkCancel = savedAsk;
    TAppWeb::Inform = savedInform;
  }
  // The message of the error Run raises; empty when none.
  template <class F>
  static QString ErrorOf(F Run) {
    try {
      Run();
    } catch (const EError &error) {
      return error.Message();
    }
    return {};
  }

  QByteArray document = kInfo;
  bool answer = false;
  QStringList fetched, opened, asked, told;
  const decltype(TAppWeb::Download) savedDownload = TAppWeb::Download;
  const decltype(TAppWeb::OpenAddress) savedOpen = TAppWeb::OpenAddress;
  const decltype(TAppWeb::AskOkCancel) savedAsk = TAppWeb::AskOkCancel;
  const decltype(TAppWeb::Inform) savedInform = TAppWeb::Inform;
};

TEST_F(AppWeb, PagesTakeTheWebLanguageOfTheInterfaceLanguage) {
  TKnot info;
  TAppWeb::Parse(kInfo, info);
  const struct {
    const char *Page, *Language;
    bool Resource;
    const char *Address;
  } cases[] = {
      {"HomePage", "RUS", false, "https://corvina.example/ru/home"},
      // No mapping, or one of another letter case: the default web language.
      {"HomePage", "DEU", false, "https://corvina.example/en/home"},
      {"HomePage", "", false, "https://corvina.example/en/home"},
      // Every "%lang%" is replaced.
      {"ForumPage", "RUS", false, "https://forum.example/ru/ru"},
      {"ThemesPage", "RUS", true, "https://corvina.example/ru/themes"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TAppWeb::PageAddress(info, c.Page, c.Language, c.Resource), c.Address)
        << c.Page << " " << c.Language;
  // A page the document does not have.
  for (const char *page : {"CommunityPage", "OnlineHelpPage"})
    EXPECT_EQ(ErrorOf([&] { TAppWeb::PageAddress(info, page, "ENU"); }),
              QStringLiteral("The information about the program is not found on the website"))
        << page;
}

TEST_F(AppWeb, OpeningAPageFetchesTheDocumentEachTime) {
  TAppWeb::OpenProductPage(QStringLiteral("HomePage"), QStringLiteral("RUS"));
  TAppWeb::OpenProductPage(QStringLiteral("ForumPage"), QStringLiteral("ENU"));
  EXPECT_EQ(fetched, QStringList({TAppWeb::InfoAddress, TAppWeb::InfoAddress}));
  EXPECT_EQ(opened,
            QStringList({"https://corvina.example/ru/home", "https://forum.example/en/en"}));
  // Neither a missing page nor a failed download opens anything.
  opened.clear();
  EXPECT_FALSE(ErrorOf([] { TAppWeb::OpenProductPage("CommunityPage", "ENU"); }).isEmpty());
  TAppWeb::Download = [](const QString &) -> QByteArray { throw EError("Can't open URL"); };
  EXPECT_EQ(ErrorOf([] { TAppWeb::OpenProductPage("HomePage", "ENU"); }), "Can't open URL");
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(AppWeb, TheUpdateCheckComparesTrimmedVersionsWithoutLetterCase) {
  const struct {
    const char *Versions;
    bool Current;
  } cases[] = {{"1.55, 1.56", true}, {"1.56", true},       {" 1.56 ", true},
               {"1.55 1.56", false}, {"1.55,1.57", false}, {"1.56-RC", false}};
  for (const auto &c : cases)
    EXPECT_EQ(TAppWeb::IsCurrent(QString::fromLatin1(c.Versions).split(u','), "1.56"), c.Current)
        << c.Versions;
  EXPECT_TRUE(TAppWeb::IsCurrent({"1.0-Beta"}, "1.0-beta"));

  // The running version listed: it is the latest.
  document.replace("1.55, 1.56", QByteArray("1.55, ") + kVersion);
  TAppWeb::CheckForUpdates(nullptr, "ENU");
  EXPECT_EQ(told, QStringList({"Excellent! You have the latest version of the program"}));
  EXPECT_TRUE(asked.isEmpty());
  // Not listed: the question shows the list as it stands; OK opens the download page.
  document = kInfo;
  TAppWeb::CheckForUpdates(nullptr, "ENU");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], QStringLiteral("Current versions of the program: 1.55, 1.56\r\nYour "
                                     "version: %1\r\n\r\nDo you want to open the download page?")
                          .arg(kVersion));
  EXPECT_TRUE(opened.isEmpty());
  answer = true;
  TAppWeb::CheckForUpdates(nullptr, "ENU");
  EXPECT_EQ(opened, QStringList({"https://corvina.example/get"}));
  // A document without versions: an error, not a verdict.
  document.replace("ActualVersions=\"1.55, 1.56\"", "");
  told.clear();
  EXPECT_EQ(ErrorOf([] { TAppWeb::CheckForUpdates(nullptr, "ENU"); }),
            QStringLiteral("The information about the program is not found on the website"));
  EXPECT_TRUE(told.isEmpty());
}

TEST_F(AppWeb, TheDocumentThatTravelsWithTheProgram) {
  // Read as the program reads it.
  TAppWeb::Download = savedDownload;
  TKnot info;
  TAppWeb::Parse(TAppWeb::Download(TAppWeb::InfoAddress), info);
  EXPECT_FALSE(info.IsCorrupt());
  // Every page of the Help menu is the program's README, as a local file.
  for (const char *page : {"OnlineHelpPage", "HomePage", "CommunityPage", "ForumPage"}) {
    const QUrl url(TAppWeb::PageAddress(info, page, "DEU"));
    EXPECT_TRUE(url.isLocalFile()) << page;
    EXPECT_TRUE(url.toLocalFile().endsWith("README.md")) << page;
  }
  // It claims no versions, so the update check says it knows nothing.
  EXPECT_FALSE(ErrorOf([&] { TAppWeb::ActualVersions(info); }).isEmpty());
  // Local addresses that are missing fail with the address in the message.
  EXPECT_TRUE(ErrorOf([] {
                TAppWeb::Download("qrc:/web/missing.knot");
              }).contains("qrc:/web/missing.knot"));
  EXPECT_TRUE(ErrorOf([] {
                TAppWeb::Download("/nonexistent/app_info.knot");
              }).contains("/nonexistent/app_info.knot"));
}

}  // namespace
}  // namespace corvina
