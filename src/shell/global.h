// SPDX-License-Identifier: MIT
// The program's global data: command line, session files, settings tree; start options.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/itf_object.h"

namespace corvina {

class TCommandLine;
class TSessionFile;
class TSettings;

// What the arguments ask of a start, read before the application object exists (so --help
// and --version work on a console without a display). Switches ignore letter case.
struct TStartOptions {
  bool Help = false;      // --help, -h, -?
  bool Version = false;   // --version
  bool Exit = false;      // -exit: process the files and quit without a window
  bool Save = false;      // -save: with -exit, save each file in place
  bool ReadOnly = false;  // -readonly: the opened document cannot be edited
  // --quit-after-first-paint: quit once the document has been painted (start-up benchmark).
  bool QuitAfterFirstPaint = false;
  // Parameters that name documents, in order: they match "*.*", are no switches, no
  // session files ("*.settings", "*.session", "*.recentfiles") and no name=value pairs.
  QStringList Files;
};
TStartOptions ParseStartOptions(const QStringList &Arguments);

// The texts of --help and --version, ending in a line break.
QString UsageText();
QString VersionText();

// A batch run needs no display: it runs on the offscreen platform when -exit is given, no
// platform was chosen (QT_QPA_PLATFORM, "-platform") and neither DISPLAY nor
// WAYLAND_DISPLAY names a display.
bool NeedsOffscreenPlatform(const TStartOptions &Options, const QStringList &Arguments,
                            const QString &Platform, const QString &Display,
                            const QString &WaylandDisplay);

// The outcome of one file of a batch run.
struct TBatchFileResult {
  bool Ok = true;
  QStringList Messages;  // the file's log messages and errors, one a line
};
// Runs Process over the files in order (each as a full path); every message goes to Errors,
// prefixed with the file's name. Returns the exit status: 0 when every file was processed,
// 1 when one was not (the others are still processed).
int RunBatch(const TStartOptions &Options,
             const std::function<TBatchFileResult(const QString &File, bool Save)> &Process,
             QStringList &Errors);

// The global data module, created before the main window and freed after it: the command
// line, the three session files (settings, recent files, session) and the settings tree.
// Creating it reads the files and applies the language; from then on every change of the
// settings writes the settings file at once, through the safe replacement. The files are
// conveniences: a missing, unreadable or damaged file never stops the start (the settings
// are then the first start's defaults and the file is written anew).
class TGlobal : public QObject {
 public:
  // Arguments: the program's parameters without the program itself. Folder: where the
  // files live; empty: the user's data folder (SessionFilesFolder).
  explicit TGlobal(const QStringList &Arguments, const QString &Folder = QString(),
                   QObject *Owner = nullptr);
  ~TGlobal() override;

  // The folder of the three files (and of the recovery copies).
  const QString &Folder() const { return m_folder; }
  TCommandLine &CommandLine() const { return *m_commandLine; }
  TSessionFile &SessionFile() const { return *m_sessionFile; }
  TSessionFile &RecentFilesFile() const { return *m_recentFilesFile; }
  TSessionFile &SettingsFile() const { return *m_settingsFile; }
  TSettings &Settings() const { return *m_settings; }

  // The settings file was missing or unreadable at start; saving the settings clears it.
  bool MustSaveSettings() const { return m_mustSaveSettings; }
  // The session file did not exist at start: the first run of the program on this account.
  bool FirstRun() const { return m_firstRun; }

  // Writes the tree into the settings file's root knot, saves the file and empties the knot.
  void SaveSettings();
  // The session and recent-files files, and the settings file when it must be saved.
  void SaveSession();

 private:
  void OnSettings(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void OnLanguage(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void ApplyLanguage();

  QString m_folder;
  std::unique_ptr<TCommandLine> m_commandLine;
  std::unique_ptr<TSessionFile> m_sessionFile;
  std::unique_ptr<TSessionFile> m_recentFilesFile;
  std::unique_ptr<TSessionFile> m_settingsFile;
  std::unique_ptr<TSettings> m_settings;
  bool m_mustSaveSettings = false;
  bool m_firstRun = false;
};

// The program's global data while it exists; null before and after.
TGlobal *Global();

}  // namespace corvina
