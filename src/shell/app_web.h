// SPDX-License-Identifier: MIT
// The Help menu's web commands: the application-information document, pages, update check.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace corvina {

class TKnot;

// The application-information document tells the program its web pages and the current
// release versions. It is fetched afresh for every command, from InfoAddress. Until the
// program has a web server, the document travels with the program (a resource) and names the
// program's README as every page; it lists no versions, so the update check reports that the
// information is not there rather than claiming the version is the latest.
class TAppWeb {
 public:
  // Where the document is: a web address, a "qrc:" resource or a file.
  static QString InfoAddress;
  // Fetches an address: http and https over the network (6 seconds for each step, never from
  // a cache), "qrc:" and "file:" addresses and plain paths from their files. Raises EError
  // ("Can't open URL: ...") on failure. Tests replace it.
  static std::function<QByteArray(const QString &Address)> Download;
  // Opens an address with the desktop; false when it could not. Tests replace it.
  static std::function<bool(const QString &Address)> OpenAddress;

  // The product's key in the document: the product name without spaces.
  static QString ProductKey();
  // The document's text (UTF-8) as knots.
  static void Parse(const QByteArray &Bytes, TKnot &Info);
  // The address of a product page (Page: "HomePage", ...), else of a shared resource page
  // (Resource true), with "%lang%" replaced by the web language of the interface language
  // Language. A relative address is a file of the program's documentation, found beside the
  // program. Raises EError 2063 when the document has no such page.
  static QString PageAddress(const TKnot &Info, const QString &Page, const QString &Language,
                             bool Resource = false);
  // The web language of an interface language: the mapping's entry, else the default.
  static QString WebLanguage(const TKnot &Info, const QString &Language);
  // The current release versions; EError 2063 when none are listed.
  static QStringList ActualVersions(const TKnot &Info);
  // Whether Current is among Versions (trimmed, letter case ignored).
  static bool IsCurrent(const QStringList &Versions, const QString &Current);

  // The commands. Each fetches the document; errors are raised to the caller.
  static void OpenProductPage(const QString &Page, const QString &Language);
  // Tells the user whether the running version is current; otherwise offers the download
  // page (OK opens it).
  static void CheckForUpdates(QWidget *Parent, const QString &Language);
  // How the update check asks (tests replace it): true for OK.
  static std::function<bool(QWidget *Parent, const QString &Text)> AskOkCancel;
  static std::function<void(QWidget *Parent, const QString &Text)> Inform;
};

// A file of the program's documentation (README.md, ...): beside the program, in the
// installed documentation folder, or one folder up (a build folder in the source tree).
// The bare name when it is nowhere.
QString DocumentationFile(const QString &Name);

}  // namespace corvina
