// SPDX-License-Identifier: MIT
// The open and save dialogs, set up from file-type filters.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QStringList>
#include <memory>

#include "shell/file_filters.h"

namespace corvina {

using TOpenSaveOptions = unsigned;
inline constexpr TOpenSaveOptions osoOpenNoAllFiles = 0x01;      // open: no "All Files"
inline constexpr TOpenSaveOptions osoSaveNoAllFiles = 0x02;      // save: no "All Files"
inline constexpr TOpenSaveOptions osoNoMergeOpenFilters = 0x04;  // open: equal descriptions apart
inline constexpr TOpenSaveOptions osoDefaultFilterAll = 0x08;    // open: "All Files" first

enum class TFileDialogKind { Open, OpenMulti, Save };

// Everything a dialog is given, computed without showing one.
struct TFileDialogSetup {
  QString Title;
  QString FilterText;           // the "|"-joined filter text
  QStringList NameFilters;      // the same as Qt name filters
  QStringList DefaultSuffixes;  // per name filter: the extension a typed name gets on saving
  QString DefaultSuffix;        // the first filter's; empty for "All Files" or when saving none
  QString InitialFile;
  QFileDialog::AcceptMode AcceptMode = QFileDialog::AcceptOpen;
  QFileDialog::FileMode FileMode = QFileDialog::ExistingFile;
  bool ConfirmOverwrite = false;

  // The suffix that a name typed with NameFilter selected gets: that filter's extension,
  // or the first filter's for "All Files".
  QString SuffixFor(const QString &NameFilter) const;
};

// The dialogs are the program's own Qt file dialogs (not the desktop's), so that the default
// extension is added before the overwrite question is asked.
class TOpenSaveDialog : public QObject {
 public:
  explicit TOpenSaveDialog(QObject *Owner = nullptr);

  QString Title;
  QString FileName;
  TOpenSaveOptions Options = 0;

  QStringList &Files() { return m_files; }
  TFileFilters &FileFilters() { return m_fileFilters; }
  const TFileFilters &FileFilters() const { return m_fileFilters; }
  void SetFileFilters(const TFileFilters &Value) { m_fileFilters.Assign(Value); }

  // The open dialog: an existing file, FileName as the initial file when set. On success
  // FileName is the chosen file.
  bool ExecuteOpen();
  // Several existing files, no initial file. On success Files holds them.
  bool ExecuteOpenMulti();
  // The save dialog with overwrite confirmation and the default extension. On success
  // FileName is the chosen file.
  bool ExecuteSave();

  TFileDialogSetup Setup(TFileDialogKind Kind) const;
  // Takes what the dialog returned; false (and nothing changed) when nothing was chosen.
  bool Accept(TFileDialogKind Kind, const QStringList &Chosen);
  static void ApplySetup(QFileDialog &Dialog, const TFileDialogSetup &Setup);

 private:
  bool Execute(TFileDialogKind Kind);

  QStringList m_files;
  TFileFilters m_fileFilters;
};

}  // namespace corvina
