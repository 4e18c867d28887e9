// SPDX-License-Identifier: MIT
// The main window: menus and commands, the documentor, the edit window, start and closing.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPageLayout>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/itf_object.h"
#include "shell/global.h"

class QPrinter;

namespace corvina {

class TAppActions;
class TAutosave;
class TRecoveryStore;
class TDocumentor;
class TEditForm;
class TEditorAppActions;
class TMenuHints;
class TFormPlace;
class TGlobal;
class TOpenSaveDialog;
class TRecentFiles;
class TReopenFilesMenuFiller;
class TSchemeDocument;
class TViewerAppActions;

// One top-level window per process: the documentor in single-document mode, the file
// dialogs, the recent files, printing and the picture of the document, and the edit window
// with the current document. Every start is a window of its own; nothing is shared between
// processes but the files of TGlobal.
class TMainForm : public QMainWindow {
 public:
  // ReadOnly: the document opened at start cannot be edited (-readonly).
  TMainForm(TGlobal &Global, bool ReadOnly, QWidget *Parent = nullptr);
  ~TMainForm() override;

  TDocumentor &Documentor() const { return *m_documentor; }
  TAutosave &Autosave() const { return *m_autosave; }
  TEditForm &EditForm() const { return *m_editForm; }
  TRecentFiles &RecentFiles() const { return *m_recentFiles; }
  TOpenSaveDialog &OpenSaveDialog() const { return *m_osd1; }
  TSchemeDocument *CurrentDocument() const;

  // What the first activation does: the files of the command line, else a new document
  // (with the welcome on the program's first run), then -readonly. Runs once, from a
  // zero-delay timer after the window is first shown.
  void Start();
  bool Started() const { return m_started; }

  // The whole content of the current document as a picture; false without a document or
  // when the file cannot be written.
  bool SaveAsImage(const QString &FileName);
  // Prints the current document onto Printer, page after page, painting directly.
  void PrintTo(QPrinter &Printer);
  // Pages of ContentHeight sheet units on pages PageHeight units high: at least 1.
  static int PageCount(int ContentHeight, int PageHeight);

  // One file of a batch run (-exit): a file of no registered kind, one that does not open
  // and, with Save, one whose loading reported damage or a newer format version (which is
  // then not saved) fail; the file's log messages are in the result either way.
  static TBatchFileResult ProcessBatchFile(const QString &File, bool Save, bool Backup);

  // Opens the first file here; starts one more program per further file.
  void OpenDroppedFiles(const QStringList &FileNames);
  // How further files are started (tests replace it); default: the program with the file
  // as its only argument, never through a shell.
  static std::function<bool(const QString &FileName)> StartInstance;

  QMenu *miFile;
  QMenu *miEdit;
  QMenu *miService;
  QMenu *miView;
  QMenu *miHelp;
  QAction *FilePageSetup;
  QAction *FilePrint;
  QAction *FileSaveAsImage;
  QAction *ToolsSettings;
  QAction *HelpOnlineHelp;
  QAction *HelpCheckUpdates;
  QAction *HelpProgramPage;
  QAction *HelpForum;
  QAction *HelpSendMessage;
  // The hints of the menu items (tmMenuItemHint and the hint window).
  TMenuHints &MenuHints() const { return *m_menuHints; }

 protected:
  void showEvent(QShowEvent *Event) override;
  void closeEvent(QCloseEvent *Event) override;
  void dragEnterEvent(QDragEnterEvent *Event) override;
  void dropEvent(QDropEvent *Event) override;

 private:
  void CreateMenus();
  void SetCaptions();
  void SetHints();
  void OpenWebPage(const QString &Page);
  void OnLanguage(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void OnSettings(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void ApplyBackupOption();
  void AddDocumentFilters();
  void DocumentSwitched();
  void RebuildVerbs();
  void FillRecentFiles();
  void GiveWelcome(TSchemeDocument &Document);
  void SaveSessionState();
  void PageSetup();
  void Print();
  void SaveAsImageWithDialog();
  void ShowSettingsNotice();

  TGlobal &m_global;
  bool m_readOnly;
  TDocumentor *m_documentor;
  // Copies of modified documents for crash recovery; both go before the documentor.
  std::unique_ptr<TRecoveryStore> m_recoveryStore;
  std::unique_ptr<TAutosave> m_autosave;
  TOpenSaveDialog *m_osd1;
  TOpenSaveDialog *m_osdSaveAsImage;
  TRecentFiles *m_recentFiles;
  TReopenFilesMenuFiller *m_reopenFiller;
  TFormPlace *m_fp1;
  TAppActions *m_appActions;
  TViewerAppActions *m_viewerActions;
  TEditorAppActions *m_editorActions;
  TEditForm *m_editForm;
  TMenuHints *m_menuHints;
  QAction *m_recentFirst;
  QAction *m_recentLast;
  std::vector<QAction *> m_verbs;
  QAction *m_verbsEnd;
  QPageLayout m_pageLayout;
  bool m_started = false;
  bool m_stateLoaded = false;
  bool m_welcomeGiven = false;
};

}  // namespace corvina
