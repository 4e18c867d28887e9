// SPDX-License-Identifier: MIT
// Setting up, showing and reading back the open and save dialogs.
#include "shell/open_save_dialog.h"

#include <QWidget>

namespace corvina {

QString TFileDialogSetup::SuffixFor(const QString &NameFilter) const {
  // indexOf gives -1 for a filter not in the list, and value(-1) gives an empty string. So an
  // unknown filter and a filter without an extension both fall back to DefaultSuffix.
  const QString suffix = DefaultSuffixes.value(NameFilters.indexOf(NameFilter));
  return suffix.isEmpty() ? DefaultSuffix : suffix;
}

TOpenSaveDialog::TOpenSaveDialog(QObject *Owner) : QObject(Owner) {}

TFileDialogSetup TOpenSaveDialog::Setup(TFileDialogKind Kind) const {
  TFileDialogSetup setup;
  setup.Title = Title;
  if (Kind == TFileDialogKind::Save) {
    // Saving offers "All Files" unless osoSaveNoAllFiles is set. DefaultSuffix is the first entry
    // of DefaultSuffixes, or empty when there are none.
    m_fileFilters.BuildFilter(false, false, setup.FilterText, &setup.DefaultSuffixes,
                              !(Options & osoSaveNoAllFiles), false);
    setup.DefaultSuffix = setup.DefaultSuffixes.value(0);
    setup.AcceptMode = QFileDialog::AcceptSave;
    setup.FileMode = QFileDialog::AnyFile;
    setup.ConfirmOverwrite = true;
  } else {
    // The last two arguments are never both true, so "All Files" is offered either before or after
    // the rest, or not at all when osoOpenNoAllFiles is set.
    const bool all = !(Options & osoOpenNoAllFiles), allFirst = Options & osoDefaultFilterAll;
    m_fileFilters.BuildFilter(true, !(Options & osoNoMergeOpenFilters), setup.FilterText,
                              &setup.DefaultSuffixes, all && !allFirst, all && allFirst);
    setup.FileMode =
        Kind == TFileDialogKind::OpenMulti ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile;
  }
  // SuffixFor pairs NameFilters with DefaultSuffixes by position, so both lists come from the same
  // build.
  setup.NameFilters = FilterTextToNameFilters(setup.FilterText);
  if (Kind != TFileDialogKind::OpenMulti) setup.InitialFile = FileName;
  return setup;
}

// An empty list leaves FileName and m_files unchanged. In single-file modes only the first chosen
// path is kept.
bool TOpenSaveDialog::Accept(TFileDialogKind Kind, const QStringList &Chosen) {
  if (Chosen.isEmpty()) return false;
  if (Kind == TFileDialogKind::OpenMulti)
    m_files = Chosen;
  else
    FileName = Chosen.first();
  return true;
}

void TOpenSaveDialog::ApplySetup(QFileDialog &Dialog, const TFileDialogSetup &Setup) {
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setOption(QFileDialog::DontConfirmOverwrite, !Setup.ConfirmOverwrite);
  // Without a title of the caller's, the dialog keeps the platform's own ("Save As", "Open"):
  // an empty title would leave the window without a name.
  if (!Setup.Title.isEmpty()) Dialog.setWindowTitle(Setup.Title);
  Dialog.setAcceptMode(Setup.AcceptMode);
  Dialog.setFileMode(Setup.FileMode);
  if (!Setup.NameFilters.isEmpty()) Dialog.setNameFilters(Setup.NameFilters);
  // Setup is captured by value because Execute passes a temporary that dies when ApplySetup
  // returns. The connection's context is the dialog, so the lambda goes away with it.
  if (Setup.AcceptMode == QFileDialog::AcceptSave) {
    Dialog.setDefaultSuffix(Setup.DefaultSuffix);
    // Qt adds the default suffix itself, before it asks whether to replace a file.
    QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog,
                     [&Dialog, Setup](const QString &Filter) {
                       Dialog.setDefaultSuffix(Setup.SuffixFor(Filter));
                     });
  }
  if (!Setup.InitialFile.isEmpty()) Dialog.selectFile(Setup.InitialFile);
}

bool TOpenSaveDialog::Execute(TFileDialogKind Kind) {
  QWidget *window = nullptr;  // the nearest window among the owners
  // The dialog's parent is the first QWidget in the owner chain, or null when no owner is a
  // widget.
  for (QObject *o = parent(); o && !window; o = o->parent()) window = qobject_cast<QWidget *>(o);
  QFileDialog dialog(window);
  ApplySetup(dialog, Setup(Kind));
  // A cancelled dialog returns false and changes nothing.
  if (dialog.exec() != QDialog::Accepted) return false;
  return Accept(Kind, dialog.selectedFiles());
}

bool TOpenSaveDialog::ExecuteOpen() { return Execute(TFileDialogKind::Open); }
bool TOpenSaveDialog::ExecuteOpenMulti() { return Execute(TFileDialogKind::OpenMulti); }
bool TOpenSaveDialog::ExecuteSave() { return Execute(TFileDialogKind::Save); }

}  // namespace corvina
