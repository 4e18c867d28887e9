// SPDX-License-Identifier: MIT
// The desktop services seam: opening files and folders, Open With, Show in Folder, the path menu.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include "foundation/hooks.h"

namespace corvina {

// An application the desktop registers for a file's type.
struct TLaunchApplication {
  QString Id;    // the desktop entry's id ("org.example.Viewer.desktop")
  QString Name;  // its name as the desktop shows it
};

// An entry of a menu that the desktop shows: a caption, or a separator (empty caption);
// Parent is the index of the entry whose sub-menu holds it, -1 for the top level.
struct TMenuEntry {
  QString Caption;
  bool Enabled = true;
  int Parent = -1;
};

// Everything that reaches the desktop goes through here, so that the path elements and the
// log never start a program themselves: the program installs DesktopLauncherHooks() at
// start-up and tests put their own table in. Every file name is handed over whole, as one
// argument, never through a shell.
struct TFileLauncherHooks {
  // Opens the file or folder with the application the desktop associates with its type.
  // False with Error set when it could not.
  bool (*Launch)(const QString &FileName, QString &Error) = nullptr;
  // The applications registered for the file's type, the default first.
  QList<TLaunchApplication> (*Applications)(const QString &FileName) = nullptr;
  // Opens the file with one of those applications.
  bool (*LaunchWith)(const QString &ApplicationId, const QString &FileName,
                     QString &Error) = nullptr;
  // Shows the file selected in the file manager, or opens its folder when no file manager
  // answers.
  bool (*ShowInFolder)(const QString &FileName) = nullptr;
  // Shows Entries as a menu at the screen point; the chosen entry's index, or -1.
  int (*PopupMenu)(const QList<TMenuEntry> &Entries, QPoint ScreenPoint) = nullptr;
  // The folder dialog (title, start folder): the chosen folder, empty when cancelled.
  QString (*ChooseFolder)(const QString &Title, const QString &Start) = nullptr;
  // The open dialog for one file: the chosen file name, empty when cancelled.
  QString (*ChooseFile)(const QString &Start) = nullptr;
  // The open dialog for one file with a filter ("Caption (*.ext)" entries joined by ";;").
  QString (*ChooseFileFiltered)(const QString &Start, const QString &Filter) = nullptr;
  // Starts Program with File as its one argument (QProcess, never a shell); false with Error
  // set when it could not start.
  bool (*StartProgram)(const QString &Program, const QString &File, QString &Error) = nullptr;
};
THookSeam<TFileLauncherHooks> &FileLauncherHooks();

// The table that talks to the desktop: GIO for the applications of a type and for
// launching, QProcess for a program the user names, D-Bus (org.freedesktop.FileManager1) for Show
// in Folder, Qt for the menu and the dialogs.
TFileLauncherHooks DesktopLauncherHooks();

// Opens FileName through the seam; an error text when it could not (no launcher installed
// counts as failure). A file that could run as a program (IsRiskyToOpen) is opened only
// after the outside-editing question said yes; a no does nothing and is no failure.
bool LaunchFile(const QString &FileName, QString &Error);

}  // namespace corvina
