// SPDX-License-Identifier: MIT
// The program's entry: builds the application from the layers.
#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

#include "database/field_definition_units.h"
#include "editor/editor_hooks.h"
#include "editor/editor_units.h"
#include "editor/window/sheet_form.h"
#include "foundation/heap_policy.h"
#include "foundation/hooks.h"
#include "foundation/localization.h"
#include "foundation/version.h"
#include "shell/edit_form.h"
#include "shell/global.h"
#include "shell/main_form.h"
#include "shell/settings_tree.h"

namespace {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/MAINICON_%1.png").arg(size), QSize(size, size));
  return icon;
}

QStringList Arguments(int argc, char *argv[]) {
  QStringList list;
  for (int i = 1; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
  return list;
}

// Quits once the window's sheet has painted after the start (the start-up benchmark). The
// moment of the paint goes to standard output as one line, "first paint", with the processor
// time used until then (cpu_ms): what comes after it, closing the document, is no part of the
// start.
class TQuitAfterPaint : public QObject {
 public:
  TQuitAfterPaint(corvina::TMainForm &Form) : m_form(Form) {}

 protected:
  bool eventFilter(QObject *, QEvent *Event) override {
    if (Event->type() == QEvent::Paint && m_form.Started() && !m_quitting) {
      m_quitting = true;
      // After the paint itself, from the event loop.
      QTimer::singleShot(0, qApp, [] {
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        const double ms = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
        QTextStream(stdout) << "first paint cpu_ms=" << ms << Qt::endl;
        QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  corvina::TMainForm &m_form;
  bool m_quitting = false;
};

}  // namespace

int main(int argc, char *argv[]) {
  corvina::KeepFreedMemoryForReuse();
  // Answered before any window system is needed, so they work on a console too.
  const QStringList arguments = Arguments(argc, argv);
  const corvina::TStartOptions options = corvina::ParseStartOptions(arguments);
  if (options.Help || options.Version) {
    QTextStream(stdout) << (options.Help ? corvina::UsageText() : corvina::VersionText());
    return 0;
  }
  if (corvina::NeedsOffscreenPlatform(options, arguments, qEnvironmentVariable("QT_QPA_PLATFORM"),
                                      qEnvironmentVariable("DISPLAY"),
                                      qEnvironmentVariable("WAYLAND_DISPLAY")))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  QApplication::setOrganizationName(corvina::kCompany);
  QApplication::setApplicationName(corvina::kProduct);
  QApplication::setApplicationVersion(corvina::kVersion);
  QGuiApplication::setDesktopFileName(QStringLiteral("corvina"));
  QApplication::setWindowIcon(ProgramIcon());

  // Every higher layer installs itself into the lower ones before anything runs.
  corvina::InstallEditorHooks();
  corvina::RegisterEditorUnits();
  corvina::RegisterDatabaseUnits();

  // Settings, session files and the language, before any window.
  corvina::TGlobal global(QApplication::arguments().mid(1));

  if (options.Exit) {
    const bool backup = global.Settings().Misc().BackupOnSave().Value();
    QStringList errors;
    const int status = corvina::RunBatch(
        options,
        [backup](const QString &File, bool Save) {
          return corvina::TMainForm::ProcessBatchFile(File, Save, backup);
        },
        errors);
    QTextStream err(stderr);
    for (const QString &line : std::as_const(errors)) err << line << "\n";
    return status;
  }

  corvina::TMainForm form(global, options.ReadOnly);
#ifndef NDEBUG
  // After the main window, which installs the seams of the shell.
  for (const QString &name : corvina::MissingHooks())
    qWarning("No hooks installed for the seam %s", qPrintable(name));
#endif
  TQuitAfterPaint quitter(form);
  if (options.QuitAfterFirstPaint)
    form.EditForm().MainSheetForm().Box().viewport()->installEventFilter(&quitter);
  form.resize(960, 680);
  form.show();
  return app.exec();
}
