// SPDX-License-Identifier: MIT
// Outside editing of data values: the settings group, exclusive temporary files, the start.
#include "editor/elements/outside_editing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "editor/elements/data_elements.h"
#include "editor/elements/data_operations.h"
#include "editor/elements/file_launcher.h"
#include "foundation/error.h"
#include "foundation/localization.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"

namespace corvina {

namespace {

// The five settings groups, in index order; EditorFor compares these names with a data type's
// EditorGroup and falls back to index 4, "ExternalEditorOther", when none matches.
const char *const kGroupNames[5] = {"ExternalEditorBitmaps", "ExternalEditorIcons",
                                    "ExternalEditorCursors", "ExternalEditorMetafiles",
                                    "ExternalEditorOther"};

// The files this process created for outside editing (absolute paths): the only ones it
// ever deletes.
QSet<QString> &OwnFiles() {
  // A function-local static, so the set lives as long as the process; DeleteOwnEditingFile deletes
  // a path only while it is a member.
  static QSet<QString> files;
  return files;
}

// Opens Path for writing only when no file or link of that name exists; -1 otherwise.
int CreateExclusive(const QString &Path) {
  // O_CREAT with O_EXCL fails when the name already exists, O_NOFOLLOW refuses a link in the last
  // component, O_CLOEXEC keeps the descriptor out of started programs, and 0600 gives read and
  // write to the owner alone.
  const QByteArray name = QFile::encodeName(Path);
  return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Writes every byte of Bytes, looping because write may take fewer bytes than asked; an
// interrupted call is retried, and any other error returns false. An empty array writes nothing
// and returns true.
bool WriteAll(int fd, const QByteArray &Bytes) {
  const char *at = Bytes.constData();
  qsizetype left = Bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, at, size_t(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += written;
    left -= written;
  }
  return true;
}

// Creates the first free "File<n>.<ext>" of Folder from n = First and writes Bytes.
QString CreateNumbered(const QString &Folder, const QString &Extension, const QByteArray &Bytes,
                       QString &Error) {
  // With an empty extension there is no dot at all, so the names run "File1", "File2" and so on.
  const QString suffix = Extension.isEmpty() ? QString() : QLatin1Char('.') + Extension;
  // Numbers start at 1 and stop below 100000; for example, if File1.png and File2.png exist, the
  // first free name tried is File3.png.
  for (int n = 1; n < 100000; ++n) {
    const QString path = QDir(Folder).absoluteFilePath(QStringLiteral("File%1").arg(n) + suffix);
    const int fd = CreateExclusive(path);
    if (fd < 0) {
      // Either error moves on to the next number; any other error ends the search with the
      // system's text for errno.
      if (errno == EEXIST || errno == ELOOP) continue;  // taken, or a planted link
      Error = QString::fromLocal8Bit(std::strerror(errno));
      return {};
    }
    const bool ok = WriteAll(fd, Bytes);
    ::close(fd);
    // The file is recorded before the write result is checked, so DeleteOwnEditingFile, which
    // deletes only recorded files, can remove a partly written one.
    OwnFiles().insert(path);
    if (!ok) {
      DeleteOwnEditingFile(path);
      Error = QStringLiteral("Cannot write %1").arg(path);
      return {};
    }
    return path;
  }
  Error = QStringLiteral("No free file name in %1").arg(Folder);
  return {};
}

// The folder of the saved scheme document; the system temporary folder when there is no scheme or
// it has no file name yet.
QString EditingFolder(TCustomDataElement &Element) {
  TScheme *scheme = Element.Scheme();
  if (scheme && !scheme->FileName().isEmpty()) return QFileInfo(scheme->FileName()).absolutePath();
  return QDir::tempPath();
}

// The group that decides for an element: its type's, or the bitmap group for an empty one.
TExternalEditorSettings &GroupOf(TCustomDataElement &Element) {
  // An empty element uses the bitmap group, matching StartOutsideEditing, which turns an empty
  // element into PNG before editing.
  if (Element.Value().isEmpty()) return DataElementSettings().EditorFor(dtBmp);
  return DataElementSettings().EditorFor(Element.TypeCode());
}

void ShowError(const QString &Text) {
  // Without the hook the error is dropped and nothing is shown.
  if (DataElementHooks().ShowError) DataElementHooks().ShowError(Text);
}

QString EditorNotFound(const QString &Program) {
  return Localization()
      .LoadStringOr(6906, QStringLiteral("Specified external editor not found: \"%1\""))
      .arg(Program);
}

// Starts Program on File through the desktop seam: the file is its one argument, no shell.
bool StartProgramOn(const QString &Program, const QString &File, QString &Error) {
  const QFileInfo info(Program);
  const auto start = FileLauncherHooks()->StartProgram;
  // An empty name, a path that is not an executable regular file, or a missing start hook all give
  // the same "editor not found" message.
  if (Program.isEmpty() || !info.isFile() || !info.isExecutable() || !start) {
    Error = EditorNotFound(Program);
    return false;
  }
  return start(Program, File, Error);
}

// "Open with...": the user picks a program with the open dialog. Cancelling is no failure.
bool StartChosenProgram(const QString &File, QString &Error) {
  Error.clear();
  const auto choose = FileLauncherHooks()->ChooseFile;
  if (!choose) return false;
  // The chooser opens in /usr/bin; an empty result means cancelled and returns false with Error
  // still empty, so callers show nothing.
  const QString program = choose(QStringLiteral("/usr/bin"));
  if (program.isEmpty()) return false;
  return StartProgramOn(program, File, Error);
}

QString NotOpened(const QString &File, const QString &Reason) {
  return Localization()
      .LoadStringOr(7351, QStringLiteral("Could not open \"%1\" in an outside program: %2"))
      .arg(File, Reason);
}

// Starts the program Choice names (see StartOutsideEditing), else the one the element's group
// names, for File. The question about a file that could run comes before anything opens.
bool StartEditor(TCustomDataElement &Element, const QString &File, const QString &Choice,
                 QString &Error) {
  Error.clear();
  // The question about a runnable file comes before any launch; if no ConfirmRisky hook is set,
  // such a file never opens. A refusal returns false with an empty Error, so no message follows.
  if (IsRiskyToOpen(File) &&
      !(OutsideEditingHooks().ConfirmRisky && OutsideEditingHooks().ConfirmRisky(File)))
    return false;  // the user said no
  if (Choice == OpenWithChoice()) return StartChosenProgram(File, Error);
  const TFileLauncherHooks &desktop = FileLauncherHooks().Hooks();
  if (!Choice.isEmpty()) {
    // A named choice goes to LaunchWith; on failure the message carries the launcher's own text,
    // or the choice itself when the launcher gave none.
    if (desktop.LaunchWith && desktop.LaunchWith(Choice, File, Error)) return true;
    Error = NotOpened(File, Error.isEmpty() ? Choice : Error);
    return false;
  }
  TExternalEditorSettings &group = GroupOf(Element);
  // A custom editor in the group wins over the desktop's default program.
  if (group.DefaultAction().Value() == eaCustomEditor)
    return StartProgramOn(group.CustomEditor().Value(), File, Error);
  if (desktop.Launch && desktop.Launch(File, Error)) return true;
  // No program is registered for the type: the user picks one.
  if (desktop.Applications && desktop.Applications(File).isEmpty())
    return StartChosenProgram(File, Error);
  // Reached when Launch failed and either no Applications hook exists or it lists some program.
  Error = NotOpened(File, Error);
  return false;
}

// One watcher for every file of outside editing (each watcher object takes an inotify
// instance of the user's small allowance). It watches the file and its folder: a program
// that saves by writing a new file and renaming it over the old one ends the file's watch,
// and the folder's change finds the new file, which is watched again.
class TEditingFileWatcher : public QObject {
 public:
  // The QPointer clears itself when the application deletes the watcher; with Create false this
  // never makes one, and nothing is made before a QCoreApplication exists.
  static TEditingFileWatcher *Instance(bool Create) {
    static QPointer<TEditingFileWatcher> instance;
    if (!instance && Create && QCoreApplication::instance())
      instance = new TEditingFileWatcher(QCoreApplication::instance());
    return instance;
  }

  void Watch(TCustomDataElement *Element, const QString &File) {
    // Unwatching first lets a second Watch for the same element replace its entry and release
    // paths no other entry uses.
    Unwatch(Element);
    TEntry entry;
    entry.File = File;
    entry.Folder = QFileInfo(File).absolutePath();
    // The stamp taken now is the baseline: Seen reports the element only once the file's stamp
    // differs from it.
    entry.Stamp = StampOf(File);
    m_entries[Element] = entry;
    // A file that does not exist yet is not watched; its folder always is, so its creation is
    // still seen.
    if (!m_watcher.files().contains(File) && QFileInfo::exists(File)) m_watcher.addPath(File);
    if (!m_watcher.directories().contains(entry.Folder)) m_watcher.addPath(entry.Folder);
  }

  void Unwatch(TCustomDataElement *Element) {
    const auto it = m_entries.find(Element);
    if (it == m_entries.end()) return;
    // Copied before erase, which invalidates the iterator.
    const TEntry entry = it->second;
    m_entries.erase(it);
    bool fileUsed = false, folderUsed = false;
    // Paths still used by another entry stay watched; two elements editing in the same temporary
    // folder share that folder's watch.
    for (const auto &[other, e] : m_entries) {
      fileUsed = fileUsed || e.File == entry.File;
      folderUsed = folderUsed || e.Folder == entry.Folder;
    }
    if (!fileUsed && m_watcher.files().contains(entry.File)) m_watcher.removePath(entry.File);
    if (!folderUsed && m_watcher.directories().contains(entry.Folder))
      m_watcher.removePath(entry.Folder);
  }

 private:
  // What tells one state of a file from another: its inode, size and modification time.
  struct TStamp {
    bool Exists = false;
    // A program that saves by renaming a new file over the old gives a new inode even when size
    // and time look unchanged.
    quint64 Inode = 0;
    qint64 Size = 0;
    qint64 Seconds = 0;
    qint64 Nanoseconds = 0;
    bool operator==(const TStamp &) const = default;
  };
  struct TEntry {
    QString File;
    QString Folder;
    TStamp Stamp;
  };

  // Both signals lead to Seen with the watched path, which is matched against each entry's File
  // and Folder by plain string comparison.
  explicit TEditingFileWatcher(QObject *Parent) : QObject(Parent) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this,
            [this](const QString &Path) { Seen(Path); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString &Path) { Seen(Path); });
  }

  static TStamp StampOf(const QString &File) {
    TStamp stamp;
    struct stat info {};
    // A failed stat, as when the file is gone between delete and rename, gives a stamp with Exists
    // false.
    if (::stat(QFile::encodeName(File).constData(), &info) != 0) return stamp;
    stamp.Exists = true;
    stamp.Inode = quint64(info.st_ino);
    stamp.Size = qint64(info.st_size);
    stamp.Seconds = qint64(info.st_mtim.tv_sec);
    stamp.Nanoseconds = qint64(info.st_mtim.tv_nsec);
    return stamp;
  }

  // A file or folder changed: every element whose file it is, or whose file lies in it, and
  // whose file now differs from what was last seen hears that it was saved.
  void Seen(const QString &Path) {
    std::vector<TCustomDataElement *> changed;
    for (auto &[element, entry] : m_entries) {
      if (entry.File != Path && entry.Folder != Path) continue;
      const TStamp stamp = StampOf(entry.File);
      // Renaming over the file ends its watch, so a file that exists again is added back here.
      if (stamp.Exists && !m_watcher.files().contains(entry.File)) m_watcher.addPath(entry.File);
      // The stamp is updated even for a missing file, so its return counts as a change; only files
      // that exist are reported as saved.
      if (stamp == entry.Stamp) continue;
      entry.Stamp = stamp;
      if (stamp.Exists) changed.push_back(element);
    }
    // The elements are collected first and each is checked again with count before
    // OutsideFileSaved, so the map is not walked while those calls run.
    for (TCustomDataElement *element : changed)
      if (m_entries.count(element)) element->OutsideFileSaved();
  }

  QFileSystemWatcher m_watcher;
  std::map<TCustomDataElement *, TEntry> m_entries;
};

}  // namespace

// Settings

TExternalEditorSettings::TExternalEditorSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_defaultAction(
          new TEnumProperty(this, QStringLiteral("DefaultAction"),
                            {QString(), QStringLiteral("CustomEditor"), QStringLiteral("None")})),
      m_customEditor(new TStringProperty(this, QStringLiteral("CustomEditor"))) {}

// Makes the five editor groups as children of this property, named from kGroupNames.
TDataElementSettings::TDataElementSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name) {
  for (int i = 0; i < 5; ++i)
    m_groups[i] = new TExternalEditorSettings(this, QLatin1String(kGroupNames[i]));
}

// A linear search by group name; a type whose group matches none gets the "other" group.
TExternalEditorSettings &TDataElementSettings::EditorFor(int Code) {
  const QLatin1String name(DataTypeRow(Code).EditorGroup);
  for (TExternalEditorSettings *group : m_groups)
    if (group->Name() == name) return *group;
  return *m_groups[4];
}

TDataElementSettings &DataElementSettings() {
  // One settings object for the process, with no parent property.
  static TDataElementSettings settings(nullptr);
  return settings;
}

TOutsideEditingHooks &OutsideEditingHooks() {
  // The default confirmation asks with a modal question box; only Yes counts as consent.
  static TOutsideEditingHooks hooks = [] {
    TOutsideEditingHooks h;
    h.ConfirmRisky = [](const QString &File) {
      const QString text =
          Localization()
              .LoadStringOr(
                  6907, QStringLiteral("The file \"%1\" could run as a program. Open it anyway?"))
              .arg(File);
      return QMessageBox::question(nullptr, QString(), text) == QMessageBox::Yes;
    };
    return h;
  }();
  return hooks;
}

// Files

QString EditingFileExtension(const QString &Type) {
  QString out;
  for (QChar c : Type)
    if (c.unicode() >= 32 && c.unicode() != 127 && !QStringLiteral("\"*/:<>?\\|").contains(c))
      out.append(c);
  return out.left(260);
}

QString CreateEditingFile(const QString &Folder, const QString &Type, const QByteArray &Bytes,
                          QString &Error) {
  return CreateNumbered(Folder, EditingFileExtension(Type), Bytes, Error);
}

void DeleteOwnEditingFile(const QString &File) {
  // A path this process did not create is ignored; a member is removed from the set even if
  // deleting the file fails.
  if (!OwnFiles().remove(File)) return;
  QFile::remove(File);
}

QString RecreateEditingFile(const QString &Previous, const QByteArray &Bytes) {
  // First tries the same path again, exclusively; if that name is taken or the open fails, a new
  // numbered name with the same suffix is made in the same folder, and its error text is
  // discarded.
  const int fd = CreateExclusive(Previous);
  if (fd >= 0) {
    const bool ok = WriteAll(fd, Bytes);
    ::close(fd);
    OwnFiles().insert(Previous);
    if (ok) return Previous;
    // A failed write deletes the partial file and returns an empty path.
    DeleteOwnEditingFile(Previous);
    return {};
  }
  QString error;
  const QFileInfo info(Previous);
  return CreateNumbered(info.absolutePath(), info.suffix(), Bytes, error);
}

bool AcceptStoredEditingFile(TCustomDataElement &Element, const QString &File,
                             TSchemeLoader &Loader) {
  const QFileInfo info(File);
  const QString extension = EditingFileExtension(Element.Type());
  static const QRegularExpression form(QStringLiteral("^File[1-9][0-9]{0,4}$"));
  // Without an extension the whole file name must fit the pattern, else the part before the
  // suffix. Pattern examples: File12 and File99999 fit, File012 and File0 do not.
  const QString expectedName = extension.isEmpty() ? info.fileName() : info.completeBaseName();
  // The suffix must equal the cleaned type, and the base name may hold no further dot;
  // "/tmp/File7.png" is accepted for type png, "/tmp/File7.x.png" is not.
  bool accepted = info.isAbsolute() && form.match(expectedName).hasMatch() &&
                  (extension.isEmpty() ? !info.fileName().contains(QLatin1Char('.'))
                                       : info.suffix() == extension &&
                                             !info.completeBaseName().contains(QLatin1Char('.')));
  if (accepted) {
    const QString folder = QDir::cleanPath(info.absolutePath());
    TScheme *scheme = Loader.Scheme();
    const QString documentFolder =
        scheme && !scheme->FileName().isEmpty()
            ? QDir::cleanPath(QFileInfo(scheme->FileName()).absolutePath())
            : QString();
    // Both sides pass through cleanPath, so a trailing slash or ".." does not cause a mismatch;
    // the folder must be the temporary folder or the document's own folder.
    accepted = (folder == QDir::cleanPath(QDir::tempPath()) || folder == documentFolder) &&
               !info.isSymLink() && (!info.exists() || info.isFile());
  }
  // A rejected path adds a level 2 message linked to the element's ID when the loader collects
  // messages.
  if (!accepted && Loader.Messages())
    Loader.Messages()->AddLinked(
        2,
        Localization().LoadStringOr(
            6905, QStringLiteral("The file of the [editing by third-party program] is not one the "
                                 "program makes; the editing mode was ended")),
        Element.ID());
  return accepted;
}

bool IsRiskyToOpen(const QString &File) {
  const QFileInfo info(File);
  // Any execute bit makes the file risky whatever its type.
  if (info.exists() && (info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                              QFileDevice::ExeGroup | QFileDevice::ExeOther)))
    return true;
  static const QStringList risky = {QStringLiteral("application/x-executable"),
                                    QStringLiteral("application/x-sharedlib"),
                                    QStringLiteral("application/x-shellscript"),
                                    QStringLiteral("application/x-desktop"),
                                    QStringLiteral("application/x-ms-dos-executable"),
                                    QStringLiteral("application/x-msdownload"),
                                    QStringLiteral("application/x-java-archive"),
                                    QStringLiteral("application/x-appimage"),
                                    QStringLiteral("text/x-script"),
                                    QStringLiteral("application/x-perl"),
                                    QStringLiteral("text/x-python"),
                                    QStringLiteral("text/x-python3"),
                                    QStringLiteral("application/x-ruby"),
                                    QStringLiteral("application/javascript")};
  // The type is checked by name and by content, and inherits also matches subtypes of each listed
  // type.
  const QMimeDatabase database;
  // By the name and by the content: either may be what a desktop goes by.
  for (const QMimeType &type : {database.mimeTypeForFile(File, QMimeDatabase::MatchExtension),
                                database.mimeTypeForFile(File, QMimeDatabase::MatchContent)})
    for (const QString &name : risky)
      if (type.inherits(name)) return true;
  static const QStringList extensions = {
      QStringLiteral("desktop"), QStringLiteral("sh"),       QStringLiteral("bash"),
      QStringLiteral("run"),     QStringLiteral("appimage"), QStringLiteral("exe"),
      QStringLiteral("bat"),     QStringLiteral("cmd"),      QStringLiteral("com"),
      QStringLiteral("jar"),     QStringLiteral("py"),       QStringLiteral("pl"),
      QStringLiteral("rb"),      QStringLiteral("js"),       QStringLiteral("command"),
      QStringLiteral("bin")};
  // The last check compares the suffix case-insensitively, so "RUN.SH" counts as "sh".
  return extensions.contains(info.suffix().toLower());
}

// Editing

bool CanEditOutside(TCustomDataElement &Element) {
  // An empty element can be edited only if it may become PNG, the format it is given when editing
  // starts.
  if (Element.Value().isEmpty() && !Element.IsTypeAllowed(dtPng)) return false;
  return GroupOf(Element).DefaultAction().Value() != eaNone;
}

QString OpenWithChoice() { return QStringLiteral("*open-with*"); }

QList<TLaunchApplication> OutsideEditors(TCustomDataElement &Element) {
  const auto applications = FileLauncherHooks()->Applications;
  if (!applications) return {};
  // While editing, the desktop is asked about the real file; otherwise about a "File.<ext>" path
  // that need not exist yet.
  if (Element.IsExternalEditing()) return applications(Element.ExternalEditingFileName());
  // The file is made only when editing starts: the desktop goes by the name it will have
  // (an empty element is edited as PNG).
  const QString extension =
      EditingFileExtension(Element.Value().isEmpty() ? QStringLiteral("png") : Element.Type());
  return applications(QDir(EditingFolder(Element))
                          .absoluteFilePath(extension.isEmpty()
                                                ? QStringLiteral("File")
                                                : QStringLiteral("File.") + extension));
}

bool StartOutsideEditing(TCustomDataElement &Element, const QString &Choice) {
  TScheme *scheme = Element.Scheme();
  // Already editing: the existing file is opened again, with no new file and no undo group.
  if (Element.IsExternalEditing()) {
    QString error;
    if (!StartEditor(Element, Element.ExternalEditingFileName(), Choice, error)) {
      if (!error.isEmpty()) ShowError(error);
      return false;
    }
    return true;
  }
  // The group bundles the format change and the editing mode change into one undo step.
  if (scheme) scheme->BeginUndoGroup(true, QString());
  bool ok = true;
  // An empty element is turned into PNG first; if that fails, no file is made.
  if (Element.Value().isEmpty()) ok = Element.ChangeFormat(dtPng);
  QString error;
  QString file;
  if (ok) file = CreateEditingFile(EditingFolder(Element), Element.Type(), Element.Value(), error);
  ok = ok && !file.isEmpty();
  // A failed launch deletes the new file and leaves the element out of editing mode.
  if (ok && !StartEditor(Element, file, Choice, error)) {
    DeleteOwnEditingFile(file);
    ok = false;
  }
  if (ok) {
    // With undo and redo the mode change is an operation; without them the file name is set
    // directly.
    if (scheme && scheme->UndoRedo())
      (new TDataExternalEditingModeOperation(&Element, file))->Perform();
    else
      Element.SetExternalEditingFileName(file);
  }
  if (scheme) scheme->EndUndoGroup();
  // The error is shown after the undo group is closed.
  if (!ok && !error.isEmpty()) ShowError(error);
  return ok;
}

bool ApplyOutsideEditing(TCustomDataElement &Element) {
  if (!Element.IsExternalEditing()) return false;
  const QString file = Element.ExternalEditingFileName();
  TScheme *scheme = Element.Scheme();
  if (scheme) scheme->BeginUndoGroup(true, QString());
  bool ok = true;
  try {
    // A load error is shown and the element stays in editing mode, with its file kept.
    Element.LoadFromFile(file);
  } catch (const EError &error) {
    ShowError(error.Message());
    ok = false;
  }
  if (ok) {
    if (scheme && scheme->UndoRedo())
      (new TDataExternalEditingModeOperation(&Element, QString()))->Perform();
    else {
      // Without undo and redo, the file is deleted and the mode cleared here.
      DeleteOwnEditingFile(file);
      Element.SetExternalEditingFileName(QString());
    }
  }
  if (scheme) scheme->EndUndoGroup();
  return ok;
}

void CancelOutsideEditing(TCustomDataElement &Element) {
  if (!Element.IsExternalEditing()) return;
  TScheme *scheme = Element.Scheme();
  // With undo and redo the mode change goes through an operation rather than deleting the file
  // here.
  if (scheme && scheme->UndoRedo()) {
    (new TDataExternalEditingModeOperation(&Element, QString()))->Perform();
    return;
  }
  DeleteOwnEditingFile(Element.ExternalEditingFileName());
  Element.SetExternalEditingFileName(QString());
}

// Watching

void WatchEditingFile(TCustomDataElement *Element, const QString &File) {
  // An empty File means stop watching; passing false then means stopping never creates the
  // watcher, while a first Watch does.
  if (TEditingFileWatcher *watcher = TEditingFileWatcher::Instance(!File.isEmpty())) {
    if (File.isEmpty())
      watcher->Unwatch(Element);
    else
      watcher->Watch(Element, File);
  }
}

}  // namespace corvina
