// SPDX-License-Identifier: MIT
// Start options, batch runs and the global data module: files, settings, language.
#include "shell/global.h"

#include <QFileInfo>

#include "foundation/knot.h"
#include "foundation/localization.h"
#include "foundation/version.h"
#include "shell/app_paths.h"
#include "shell/command_line.h"
#include "shell/session_file.h"
#include "shell/settings_tree.h"

namespace corvina {

namespace {

// Set at the end of TGlobal's constructor and cleared by its destructor; read through Global().
TGlobal *g_global = nullptr;

// Comparison ignores case, so "--HELP" and "-Exit" count as switches.
bool IsSwitch(const QString &Item, std::initializer_list<const char *> Names) {
  for (const char *name : Names)
    if (Item.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// "name=value" where name is a word (letters, digits, underscores) and no file of that
// name exists: a parameter for the document kind's batch commands, not a document.
bool IsValuePair(const QString &Item) {
  const qsizetype equals = Item.indexOf(u'=');
  // -1 (no '=') and 0 (a leading '=') both rule out a pair: "mode=fast" qualifies, "=fast" does
  // not.
  if (equals <= 0) return false;
  for (QChar c : QStringView(Item).left(equals))
    if (!c.isLetterOrNumber() && c != u'_') return false;
  // Checked last: an existing file named like "a=b" stays a document name.
  return !QFileInfo::exists(Item);
}

bool IsSessionFileName(const QString &Item) {
  // Arguments with the settings, session or recent-files extension are kept out of Files.
  for (const char *ext : {kSettingsExt, kSessionExt, kRecentFilesExt})
    if (MatchesMask(Item, QStringLiteral("*.") + QLatin1String(ext))) return true;
  return false;
}

}  // namespace

TStartOptions ParseStartOptions(const QStringList &Arguments) {
  TStartOptions options;
  // An index loop rather than range-for, so a Qt option can skip its value. At the end of the
  // list, the skip simply ends the loop.
  for (int i = 0; i < Arguments.size(); ++i) {
    const QString &item = Arguments[i];
    if (IsSwitch(item, {"--help", "-h", "-?", "-help"}))
      options.Help = true;
    else if (IsSwitch(item, {"--version"}))
      options.Version = true;
    else if (IsSwitch(item, {"-exit"}))
      options.Exit = true;
    else if (IsSwitch(item, {"-save"}))
      options.Save = true;
    else if (IsSwitch(item, {"-readonly"}))
      options.ReadOnly = true;
    else if (IsSwitch(item, {"--quit-after-first-paint"}))
      options.QuitAfterFirstPaint = true;
    else if (IsSwitch(item, {"-platform", "-display", "-style", "-qwindowgeometry"}))
      ++i;  // Qt's own option and its value
    else if (!item.startsWith(u'-') && MatchesMask(item, QStringLiteral("*.*")) &&
             !IsSessionFileName(item) && !IsValuePair(item))
      options.Files << item;
  }
  return options;
}

QString UsageText() {
  // %1 is the product name in lower case.
  return QStringLiteral(
             "Usage: %1 [options] [file.cvn ...]\n"
             "A free-form personal database.\n"
             "\n"
             "Options:\n"
             "  -readonly            open the document with editing disabled\n"
             "  -exit                process the files named and quit, without a window\n"
             "  -save                with -exit: save each file in place\n"
             "  NAME.settings        keep the settings in this file\n"
             "  NAME.session         keep the window state in this file\n"
             "  NAME.recentfiles     keep the recent files list in this file\n"
             "  -h, --help           show this text and quit\n"
             "  --version            show the version and quit\n"
             "\n"
             "A batch run (-exit) prints each file's messages to standard error and exits\n"
             "with status 1 when a file could not be opened or saved.\n")
      .arg(QString::fromUtf8(kProduct).toLower());
}

QString VersionText() {
  return QString::fromUtf8(kProduct) + u' ' + QString::fromUtf8(kVersion) + u'\n';
}

bool NeedsOffscreenPlatform(const TStartOptions &Options, const QStringList &Arguments,
                            const QString &Platform, const QString &Display,
                            const QString &WaylandDisplay) {
  // Any chosen platform or any named display means a real platform can be used. Only -exit with
  // all three empty goes on to check the arguments.
  if (!Options.Exit || !Platform.isEmpty() || !Display.isEmpty() || !WaylandDisplay.isEmpty())
    return false;
  for (const QString &item : Arguments)
    if (item == QLatin1String("-platform")) return false;
  return true;
}

int RunBatch(const TStartOptions &Options,
             const std::function<TBatchFileResult(const QString &File, bool Save)> &Process,
             QStringList &Errors) {
  int status = 0;
  for (const QString &name : Options.Files) {
    // Relative names resolve against the current directory, so both Process and the messages see
    // the full path.
    const QString file = QFileInfo(name).absoluteFilePath();
    TBatchFileResult result;
    try {
      result = Process(file, Options.Save);
    } catch (const std::exception &e) {
      result.Ok = false;
      result.Messages << QString::fromUtf8(e.what());
    } catch (...) {
      result.Ok = false;
      result.Messages << QStringLiteral("unknown error");
    }
    // Messages are reported for successful files too, not only for failures.
    for (const QString &message : std::as_const(result.Messages))
      Errors << file + QStringLiteral(": ") + message;
    // status only ever moves to 1, so one failed file makes the whole run fail.
    if (!result.Ok) status = 1;
  }
  return status;
}

// --- TGlobal ---

TGlobal::TGlobal(const QStringList &Arguments, const QString &Folder, QObject *Owner)
    : QObject(Owner),
      m_commandLine(std::make_unique<TCommandLine>(Arguments)),
      m_sessionFile(std::make_unique<TSessionFile>()),
      m_recentFilesFile(std::make_unique<TSessionFile>()),
      m_settingsFile(std::make_unique<TSessionFile>()) {
  TLocalization &localization = Localization();
  // English serves as the fallback and the first language until the settings are read.
  // ApplyLanguage below then switches to the configured one.
  localization.SetFallbackLanguage(kEnglishLanguageId);
  localization.SetLanguage(kEnglishLanguageId);

  m_settings = std::make_unique<TSettings>();

  m_folder = Folder.isEmpty() ? SessionFilesFolder() : Folder;
  const QString &folder = m_folder;
  const std::pair<TSessionFile *, const char *> files[] = {
      {m_settingsFile.get(), kSettingsExt},
      {m_recentFilesFile.get(), kRecentFilesExt},
      {m_sessionFile.get(), kSessionExt}};
  // Each file gets the command line, so an argument with its extension can choose its path. It is
  // then pointed at the folder's default path and loaded, in the order settings, recent files,
  // session.
  for (const auto &[file, ext] : files) {
    file->SetCommandLine(m_commandLine.get());
    file->SetCommandLineSearchExt(QString::fromLatin1(ext));
    file->SetFileName(SessionFilePath(folder, QString::fromLatin1(ext)));
    file->LoadFile();
  }
  // Only a missing session file counts as a first run. A damaged one does not.
  m_firstRun = m_sessionFile->LoadState() == slNoFile;

  // Any state other than slLoaded, whether missing or unreadable, resets to defaults. The file is
  // then written at the next SaveSettings or SaveSession.
  if (m_settingsFile->LoadState() == slLoaded) {
    m_settings->ReadFrom(m_settingsFile->Root());
  } else {
    // Missing, or damaged beyond reading: the first start's defaults, written anew.
    m_settings->ResetToDefaults();
    m_mustSaveSettings = true;
  }
  // The tree now holds the settings, so the file's root is emptied. SaveSettings refills it from
  // the tree each time, which drops stale entries.
  m_settingsFile->Root().ClearKnots();
  m_settingsFile->Root().ClearParams();

  m_settings->General().Language().AddNotifyHandler(&NotifyThunk<TGlobal, &TGlobal::OnLanguage>,
                                                    this);
  // The language is applied once right away, because the handler only reacts to later changes.
  ApplyLanguage();
  m_settings->AddNotifyHandler(&NotifyThunk<TGlobal, &TGlobal::OnSettings>, this);
  // Set last, so Global() stays null while construction is still running.
  g_global = this;
}

TGlobal::~TGlobal() {
  // The pointer is cleared only if it still names this object.
  if (g_global == this) g_global = nullptr;
  // Both handlers are removed so the settings never call back into a destroyed object.
  m_settings->RemoveNotifyHandler(&NotifyThunk<TGlobal, &TGlobal::OnSettings>, this);
  m_settings->General().Language().RemoveNotifyHandler(&NotifyThunk<TGlobal, &TGlobal::OnLanguage>,
                                                       this);
}

void TGlobal::SaveSettings() {
  TKnot &root = m_settingsFile->Root();
  m_settings->WriteTo(root);
  m_settingsFile->SaveFile();
  // The root is emptied again after saving, matching the state the constructor leaves.
  root.ClearKnots();
  root.ClearParams();
  m_mustSaveSettings = false;
}

void TGlobal::SaveSession() {
  m_sessionFile->SaveFile();
  m_recentFilesFile->SaveFile();
  // Settings are written here only while a save is pending. Otherwise every change has already
  // been saved by OnSettings.
  if (m_mustSaveSettings) SaveSettings();
}

void TGlobal::OnSettings(TItfObject *, int Kind, intptr_t, intptr_t) {
  // Any property change rewrites the whole settings file at once. Other notification kinds are
  // ignored.
  if (Kind == kPropertyChanged) SaveSettings();
}

void TGlobal::OnLanguage(TItfObject *, int Kind, intptr_t, intptr_t) {
  if (Kind == kPropertyChanged) ApplyLanguage();
}

void TGlobal::ApplyLanguage() {
  // The setting's value is handed to the localization as a language code.
  Localization().SetLanguageCode(m_settings->General().Language().Value());
}

// Null before the first TGlobal is fully constructed and after it is destroyed.
TGlobal *Global() { return g_global; }

}  // namespace corvina
