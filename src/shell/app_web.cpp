// SPDX-License-Identifier: MIT
// Fetching the application-information document and acting on it: pages and the update check.
#include "shell/app_web.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "foundation/version.h"
#include "model/busy_cursor.h"
#include "widgets/information_box.h"

namespace corvina {

namespace {

// Ids of localized strings loaded through Localization(); kStrNoInformation is the one PageAddress
// and ActualVersions raise when the document lacks an entry.
constexpr int kStrNoInformation = 2063;
constexpr int kStrNewerVersion = 2064;
constexpr int kStrLatestVersion = 2065;
constexpr int kStrCannotOpenUrl = 7539;
constexpr int kStrCannotOpenPage = 7540;
// Passed to setTransferTimeout, so it limits each stall of the transfer, not the whole download.
constexpr int kTimeoutMs = 6000;
// Larger than any information document: a wrong address does not fill the memory.
constexpr qint64 kMaxDocument = 4 * 1024 * 1024;

[[noreturn]] void CannotOpen(const QString &Address, const QString &Reason) {
  throw EError(Localization().FormatString(kStrCannotOpenUrl, {Address, Reason}));
}

QByteArray ReadLocal(const QString &Address) {
  const QUrl url(Address);
  QString path = Address;
  // A "qrc:/web/x" address becomes the resource path ":/web/x", a "file:" URL becomes its local
  // path, and anything else, such as a plain path, is opened as written.
  if (url.scheme() == QStringLiteral("qrc"))
    path = QLatin1Char(':') + url.path();
  else if (url.isLocalFile())
    path = url.toLocalFile();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) CannotOpen(Address, file.errorString());
  // At most kMaxDocument bytes are read; a longer file is cut short without an error.
  return file.read(kMaxDocument);
}

QByteArray Fetch(const QString &Address) {
  const QUrl url(Address);
  const QString scheme = url.scheme().toLower();
  // Any scheme other than http or https, compared in lower case, is read from a file.
  if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
    return ReadLocal(Address);
  // The busy cursor lasts for the whole network wait and ends with this function, also when
  // CannotOpen throws.
  const TBusyCursor busy;
  QNetworkAccessManager network;
  network.setTransferTimeout(kTimeoutMs);
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("AppWeb"));
  // Always the server's current document, never a cached one.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setRawHeader("Cache-Control", "no-cache");
  // Redirects are followed unless they go from https to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  // Declared after network, so the reply is deleted before its manager when the function returns
  // or throws.
  std::unique_ptr<QNetworkReply> reply(network.get(request));
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                   [&reply](qint64 Received, qint64) {
                     // Aborting ends the transfer with an error, which the check after the loop
                     // turns into an EError.
                     if (Received > kMaxDocument) reply->abort();
                   });
  // The local loop makes the fetch synchronous; user input is not processed while it waits, so no
  // other command starts, but timers and painting still run.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (reply->error() != QNetworkReply::NoError) CannotOpen(Address, reply->errorString());
  return reply->readAll();
}

bool OpenWithDesktop(const QString &Address) { return QDesktopServices::openUrl(QUrl(Address)); }

}  // namespace

QString TAppWeb::InfoAddress = QStringLiteral("qrc:/web/app_info.knot");
std::function<QByteArray(const QString &)> TAppWeb::Download = &Fetch;
std::function<bool(const QString &)> TAppWeb::OpenAddress = &OpenWithDesktop;
std::function<bool(QWidget *, const QString &)> TAppWeb::AskOkCancel = [](QWidget *Parent,
                                                                          const QString &Text) {
  return QMessageBox::question(Parent, QCoreApplication::applicationName(), Text,
                               QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
};
std::function<void(QWidget *, const QString &)> TAppWeb::Inform = &ShowInformationBox;

QString DocumentationFile(const QString &Name) {
  const QString program = QCoreApplication::applicationDirPath();
  // Searched in this order and the first regular file wins, e.g. for a program in /usr/bin,
  // "/usr/bin/../share/doc/corvina/README.md" is cleaned to "/usr/share/doc/corvina/README.md".
  for (const QString &folder : {program, program + QStringLiteral("/../share/doc/corvina"),
                                program + QStringLiteral("/..")}) {
    const QString file = QDir(folder).absoluteFilePath(Name);
    if (QFileInfo(file).isFile()) return QDir::cleanPath(file);
  }
  return Name;
}

// E.g. a product name "Foo Bar" gives the key "FooBar".
QString TAppWeb::ProductKey() { return QString::fromUtf8(kProduct).remove(u' '); }

void TAppWeb::Parse(const QByteArray &Bytes, TKnot &Info) {
  // Cleared first, so a reused TKnot holds only this document.
  Info.Clear();
  Info.LoadFromText(QString::fromUtf8(Bytes));
}

QString TAppWeb::WebLanguage(const TKnot &Info, const QString &Language) {
  const TKnot *map = Info.FindKnot(u"AppLangToWebLang");
  if (!map) return {};
  // Entries are tried in order and the first whose AppLang equals Language exactly, case included,
  // wins; with no match DefaultWebLang is used, and without the map the result is empty.
  for (const TKnot *entry = map->FirstKnot(); entry; entry = entry->NextKnot())
    if (entry->ReadString(u"AppLang") == Language) return entry->ReadString(u"WebLang");
  return map->ReadString(u"DefaultWebLang");
}

QString TAppWeb::PageAddress(const TKnot &Info, const QString &Page, const QString &Language,
                             bool Resource) {
  const TKnot *owner = nullptr;
  if (Resource) {
    owner = Info.FindKnot(u"Resources");
  } else if (const TKnot *apps = Info.FindKnot(u"Applications")) {
    owner = apps->FindKnot(ProductKey());
  }
  QString address = owner ? owner->ReadString(Page).trimmed() : QString();
  if (address.isEmpty()) throw EError(Localization().LoadString(kStrNoInformation));
  if (address.contains(QStringLiteral("%lang%")))
    address.replace(QStringLiteral("%lang%"), WebLanguage(Info, Language));
  // A page without a scheme is one of the program's own documents.
  if (QUrl(address).scheme().size() < 2)
    address =
        QUrl::fromLocalFile(QFileInfo(DocumentationFile(address)).absoluteFilePath()).toString();
  return address;
}

QStringList TAppWeb::ActualVersions(const TKnot &Info) {
  const TKnot *apps = Info.FindKnot(u"Applications");
  const TKnot *product = apps ? apps->FindKnot(ProductKey()) : nullptr;
  const QString list = product ? product->ReadString(u"ActualVersions") : QString();
  if (list.isEmpty()) throw EError(Localization().LoadString(kStrNoInformation));
  // Splitting keeps the spaces around each version; IsCurrent trims them before comparing.
  return list.split(u',');
}

bool TAppWeb::IsCurrent(const QStringList &Versions, const QString &Current) {
  for (const QString &version : Versions)
    if (version.trimmed().compare(Current, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void TAppWeb::OpenProductPage(const QString &Page, const QString &Language) {
  TKnot info;
  Parse(Download(InfoAddress), info);
  const QString address = PageAddress(info, Page, Language);
  if (!OpenAddress(address))
    throw EError(Localization().FormatString(kStrCannotOpenPage, {address}));
}

void TAppWeb::CheckForUpdates(QWidget *Parent, const QString &Language) {
  TKnot info;
  Parse(Download(InfoAddress), info);
  const QStringList versions = ActualVersions(info);
  const QString current = QString::fromUtf8(kVersion);
  if (IsCurrent(versions, current)) {
    Inform(Parent, Localization().LoadString(kStrLatestVersion));
    return;
  }
  // Neither lookup can be null here: ActualVersions already found the product entry or threw.
  const TKnot *product = info.FindKnot(u"Applications")->FindKnot(ProductKey());
  if (!AskOkCancel(Parent,
                   Localization().FormatString(kStrNewerVersion,
                                               {product->ReadString(u"ActualVersions"), current})))
    return;
  // The download page is looked up only after the user chose OK, so a missing page raises its
  // error at that point.
  const QString address = PageAddress(info, QStringLiteral("DownloadPage"), Language);
  if (!OpenAddress(address))
    throw EError(Localization().FormatString(kStrCannotOpenPage, {address}));
}

}  // namespace corvina
