// SPDX-License-Identifier: MIT
// The desktop launcher: GIO launching, the file manager over D-Bus, the menu and the dialogs.
//
// GIO's headers use "signals" as a name, which Qt defines as a keyword: they come first.
#include "editor/elements/file_launcher.h"

#include "editor/elements/outside_editing.h"

// Qt defines "signals" as a keyword; GIO uses it as a member name.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>

namespace corvina {

namespace {

// The single hook table that every caller reaches through FileLauncherHooks(). It starts empty
// until a table such as DesktopLauncherHooks() is put in.
THookSeam<TFileLauncherHooks> g_fileLauncherHooks("FileLauncher");

// Lets std::unique_ptr release GIO objects with g_object_unref. A null pointer is skipped.
struct TGObjectDeleter {
  void operator()(gpointer Object) const {
    if (Object) g_object_unref(Object);
  }
};
template <class T>
using TGPtr = std::unique_ptr<T, TGObjectDeleter>;

// Takes ownership of Error: it copies the message, then frees the GError. A null Error gives an
// empty string.
QString TakeError(GError *Error) {
  QString text = Error ? QString::fromUtf8(Error->message) : QString();
  if (Error) g_error_free(Error);
  return text;
}

QString MimeTypeOf(const QString &FileName) {
  return QMimeDatabase().mimeTypeForFile(FileName).name();
}

// Hands the file to App as one GFile: the application gets it as one argument (or URI),
// whatever characters the name holds.
bool LaunchWithApp(GAppInfo *App, const QString &FileName, QString &Error) {
  // The GFile belongs to the TGPtr. The list only borrows it, so g_list_free frees the list nodes
  // and leaves the file alone.
  TGPtr<GFile> file(g_file_new_for_path(QFile::encodeName(FileName).constData()));
  GList *files = g_list_append(nullptr, file.get());
  GError *error = nullptr;
  // No launch context is passed. On failure GIO fills error, and TakeError turns it into the text
  // and frees it.
  const bool ok = g_app_info_launch(App, files, nullptr, &error);
  g_list_free(files);
  if (!ok) Error = TakeError(error);
  return ok;
}

// A missing path fails with the file name as the error text, before any type lookup.
bool DesktopLaunch(const QString &FileName, QString &Error) {
  const QFileInfo info(FileName);
  if (!info.exists()) {
    Error = FileName;
    return false;
  }
  // The user has said yes to running it (LaunchFile asks): a program starts by itself, in
  // its own folder, with no arguments and no shell.
  if (info.isFile() && info.isExecutable()) {
    if (QProcess::startDetached(FileName, {}, info.absolutePath())) return true;
    Error = FileName;
    return false;
  }
  // Folders are looked up under the inode/directory type; files get the type QMimeDatabase reports
  // for them. With FALSE, the default application does not need to accept URIs.
  const QString type = info.isDir() ? QStringLiteral("inode/directory") : MimeTypeOf(FileName);
  TGPtr<GAppInfo> app(g_app_info_get_default_for_type(type.toUtf8().constData(), FALSE));
  // No application is registered for the type: the file name becomes the error text.
  if (!app) {
    Error = FileName;
    return false;
  }
  return LaunchWithApp(app.get(), FileName, Error);
}

QList<TLaunchApplication> DesktopApplications(const QString &FileName) {
  QList<TLaunchApplication> result;
  const QString type =
      QFileInfo(FileName).isDir() ? QStringLiteral("inode/directory") : MimeTypeOf(FileName);
  // Applications with no desktop id are skipped. g_list_free_full unrefs every GAppInfo that GIO
  // returned.
  GList *apps = g_app_info_get_all_for_type(type.toUtf8().constData());
  for (GList *a = apps; a; a = a->next) {
    auto *app = static_cast<GAppInfo *>(a->data);
    if (const char *id = g_app_info_get_id(app))
      result.append({QString::fromUtf8(id), QString::fromUtf8(g_app_info_get_display_name(app))});
  }
  g_list_free_full(apps, g_object_unref);
  return result;
}

bool DesktopLaunchWith(const QString &ApplicationId, const QString &FileName, QString &Error) {
  const QString type =
      QFileInfo(FileName).isDir() ? QStringLiteral("inode/directory") : MimeTypeOf(FileName);
  GList *apps = g_app_info_get_all_for_type(type.toUtf8().constData());
  bool launched = false;
  bool found = false;
  // Stops at the first application whose id matches. If it fails to launch, Error keeps
  // LaunchWithApp's message. If no id matches, Error is the file name.
  for (GList *a = apps; a && !found; a = a->next) {
    auto *app = static_cast<GAppInfo *>(a->data);
    const char *id = g_app_info_get_id(app);
    if (id && QString::fromUtf8(id) == ApplicationId) {
      found = true;
      launched = LaunchWithApp(app, FileName, Error);
    }
  }
  g_list_free_full(apps, g_object_unref);
  if (!found) Error = FileName;
  return launched;
}

bool DesktopShowInFolder(const QString &FileName) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // ShowItems takes a list of fully encoded file URIs and a startup id, sent here as an empty
  // string.
  call << QStringList{QUrl::fromLocalFile(FileName).toString(QUrl::FullyEncoded)} << QString();
  // Blocks for up to 5000 ms waiting for the file manager. Any reply other than a normal return
  // counts as no answer.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  // No file manager answers: the folder opens instead.
  const QString folder = QFileInfo(FileName).absolutePath();
  TGPtr<GAppInfo> app(g_app_info_get_default_for_type("inode/directory", FALSE));
  QString error;
  return app && LaunchWithApp(app.get(), folder, error);
}

// An entry goes under its Parent's sub-menu only if that parent came earlier in the list and
// became a sub-menu. Any other Parent puts it at the top level.
int DesktopPopupMenu(const QList<TMenuEntry> &Entries, QPoint ScreenPoint) {
  QMenu top;
  std::vector<QMenu *> menus(size_t(Entries.size()), nullptr);
  std::vector<QAction *> actions(size_t(Entries.size()), nullptr);
  for (qsizetype i = 0; i < Entries.size(); ++i) {
    const TMenuEntry &e = Entries[i];
    QMenu *parent = e.Parent >= 0 && menus[size_t(e.Parent)] ? menus[size_t(e.Parent)] : &top;
    // An empty caption becomes a separator. It gets no action, so it can never be returned.
    if (e.Caption.isEmpty()) {
      parent->addSeparator();
      continue;
    }
    // An entry that any other entry names as its Parent becomes a sub-menu rather than an action.
    // Choosing its items returns their indices, never its own.
    const bool hasChildren = std::any_of(Entries.begin(), Entries.end(),
                                         [i](const TMenuEntry &c) { return c.Parent == i; });
    if (hasChildren) {
      menus[size_t(i)] = parent->addMenu(e.Caption);
      menus[size_t(i)]->setEnabled(e.Enabled);
    } else {
      actions[size_t(i)] = parent->addAction(e.Caption);
      actions[size_t(i)]->setEnabled(e.Enabled);
    }
  }
  // exec blocks until the menu closes. The chosen action is mapped back to its index, and -1 means
  // cancelled or a sub-menu.
  QAction *chosen = top.exec(ScreenPoint);
  for (size_t i = 0; i < actions.size(); ++i)
    if (chosen && actions[i] == chosen) return int(i);
  return -1;
}

QString DesktopChooseFolder(const QString &Title, const QString &Start) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), Title, Start,
                                           QFileDialog::ShowDirsOnly);
}

QString DesktopChooseFile(const QString &Start) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), Start);
}

QString DesktopChooseFileFiltered(const QString &Start, const QString &Filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), Start, Filter);
}

// The program gets the file as its one argument and runs in the file's folder. It is detached, so
// only its start is checked.
bool DesktopStartProgram(const QString &Program, const QString &File, QString &Error) {
  QProcess process;
  process.setProgram(Program);
  process.setArguments({File});
  process.setWorkingDirectory(QFileInfo(File).absolutePath());
  if (process.startDetached()) return true;
  Error = process.errorString();
  return false;
}

}  // namespace

THookSeam<TFileLauncherHooks> &FileLauncherHooks() { return g_fileLauncherHooks; }

TFileLauncherHooks DesktopLauncherHooks() {
  // Positional fields, in the same order as TFileLauncherHooks declares them. StartProgram, the
  // last field, is set by name below.
  TFileLauncherHooks hooks{&DesktopLaunch,       &DesktopApplications,      &DesktopLaunchWith,
                           &DesktopShowInFolder, &DesktopPopupMenu,         &DesktopChooseFolder,
                           &DesktopChooseFile,   &DesktopChooseFileFiltered};
  hooks.StartProgram = &DesktopStartProgram;
  return hooks;
}

// For example, an executable script that IsRiskyToOpen flags reaches Launch only after
// ConfirmRisky returns true.
bool LaunchFile(const QString &FileName, QString &Error) {
  // Opening a document is the job, running a program is not: a file that could run opens
  // only when the user says yes; a no is no failure.
  if (QFileInfo(FileName).isFile() && IsRiskyToOpen(FileName)) {
    const auto &confirm = OutsideEditingHooks().ConfirmRisky;
    // With no ConfirmRisky hook installed the file counts as declined: nothing opens and the call
    // still reports success.
    if (!confirm || !confirm(FileName)) return true;
  }
  // With no launcher table installed, the call fails and the error text is the file name.
  if (!FileLauncherHooks()->Launch) {
    Error = FileName;
    return false;
  }
  return FileLauncherHooks()->Launch(FileName, Error);
}

}  // namespace corvina
