// SPDX-License-Identifier: MIT
// The main window: components, menus, documentor events, start, dropped files and closing.
#include "shell/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QTimer>

#include "database/content_element.h"
#include "database/corvina_root.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/elements/comment_elements.h"
#include "editor/log/log_root.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/textor.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/scheme.h"
#include "model/scheme_descriptor.h"
#include "shell/app_actions.h"
#include "shell/app_errors.h"
#include "shell/app_web.h"
#include "shell/documentor.h"
#include "shell/edit_form.h"
#include "shell/form_place.h"
#include "shell/global.h"
#include "shell/kind_icon.h"
#include "shell/menu_hints.h"
#include "shell/open_save_dialog.h"
#include "shell/recent_files.h"
#include "shell/recovery.h"
#include "shell/reopen_menu.h"
#include "shell/scheme_document.h"
#include "shell/session_file.h"
#include "shell/settings_tree.h"
#include "widgets/information_box.h"

namespace corvina {

namespace {

// String ids for Localization(). SetCaptions reloads the captions from them on every language
// change, and the welcome, the settings notice and the picture action read their texts from them
// as well.
constexpr int kStrTitle = 4400;
constexpr int kStrFile = 2031;
constexpr int kStrNew = 2032;
constexpr int kStrEdit = 2043;
constexpr int kStrPageSetup = 2040;
constexpr int kStrPrint = 2041;
constexpr int kStrView = 2051;
constexpr int kStrService = 2053;
constexpr int kStrSettings = 2054;
constexpr int kStrHelp = 2056;
constexpr int kStrOnlineHelp = 2058;
constexpr int kStrCheckUpdates = 2059;
constexpr int kStrProgramPage = 2060;
constexpr int kStrSendMessage = 2061;
constexpr int kStrForum = 2062;
constexpr int kStrWelcome = 7311;
constexpr int kStrSettingsLater = 7312;
constexpr int kStrSaveAsImage = 7313;

// The log's settings links: the dialog comes later, so the link says so.
void OpenSettingsPage(TElement *, const QString &) {
  // The element and the link text are ignored, so every settings link in the log shows the same
  // notice. Its parent is whichever window of the program is active, because the hook has no
  // window of its own.
  ShowInformationBox(QApplication::activeWindow(), Localization().LoadString(kStrSettingsLater));
}

}  // namespace

// The file goes in as the single argument, so spaces or quotes in its name need no escaping. The
// result tells whether the process started.
std::function<bool(const QString &FileName)> TMainForm::StartInstance = [](const QString &File) {
  // An argument list, never a command line for a shell.
  return QProcess::startDetached(QCoreApplication::applicationFilePath(), {File});
};

// Every helper object gets this window as its Qt parent and is deleted with it. The page layout
// starts as A4 portrait, 210 by 297 mm, with 25 mm margins on each side.
TMainForm::TMainForm(TGlobal &Global, bool ReadOnly, QWidget *Parent)
    : QMainWindow(Parent),
      m_global(Global),
      m_readOnly(ReadOnly),
      m_documentor(new TDocumentor(this)),
      m_osd1(new TOpenSaveDialog(this)),
      m_osdSaveAsImage(new TOpenSaveDialog(this)),
      m_recentFiles(new TRecentFiles(this)),
      m_reopenFiller(new TReopenFilesMenuFiller(this)),
      m_fp1(new TFormPlace(this)),
      m_appActions(new TAppActions(this)),
      m_viewerActions(new TViewerAppActions(this)),
      m_editorActions(new TEditorAppActions(this)),
      m_editForm(new TEditForm(this)),
      m_menuHints(new TMenuHints(this)),
      m_pageLayout(
          QPageSize(QSize(210, 297), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
          QPageLayout::Portrait, QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter) {
  setObjectName(QStringLiteral("MainForm"));
  setAcceptDrops(true);
  // Sends the log's settings links to OpenSettingsPage. The destructor uninstalls the hook so it
  // does not outlive the window.
  SettingsPageHooks().Install({&OpenSettingsPage});
  setCentralWidget(m_editForm);

  // Six files are remembered, the same count FillRecentFiles passes to the reopen filler.
  m_recentFiles->SetMaxStoredCount(6);
  m_recentFiles->SetSessionFile(&m_global.RecentFilesFile());
  m_fp1->SetSessionFile(&m_global.SessionFile());
  // The picture dialog offers PNG alone, the only format SaveAsImage writes.
  m_osdSaveAsImage->FileFilters().Clear();
  m_osdSaveAsImage->FileFilters().AddFilter(QStringLiteral("png"), QStringLiteral("PNG"));

  // The doBackupFiles bit here is provisional: ApplyBackupOption, two lines on, replaces it with
  // the user's setting.
  TDocumentorOptions options = doModifyFormCaption | doOpenFilesFromCommandLine | doSingleDoc |
                               doAutoCreateDoc | doBackupFiles;
  m_documentor->SetOptions(options);
  m_documentor->SetOpenSaveDialog(m_osd1);
  m_documentor->SetRecentFiles(m_recentFiles);
  m_documentor->SetCommandLine(&m_global.CommandLine());
  m_documentor->SetSheetSettings(&m_global.Settings().Sheet());
  ApplyBackupOption();
  // Each switch reattaches the edit window to the new current document, enables or disables the
  // output actions and rebuilds the kind's verbs.
  m_documentor->OnSwitch = [this](TDocumentor &) { DocumentSwitched(); };
  // A document is laid out for the main sheet's box as the user sees it; a tall one brings
  // the vertical bar.
  m_documentor->OnViewSizeHint = [this] {
    // The view size hint asks for the main sheet's client area as it is when the vertical scroll
    // bar is shown.
    return m_editForm->MainSheetForm().Box().ClientSizeWithVerticalBar();
  };
  // Autosave takes the documentor's edit, save, closing and start hooks.
  m_recoveryStore = std::make_unique<TRecoveryStore>(
      QDir(m_global.Folder()).filePath(QStringLiteral("Recovery")));
  // The autosave must exist before OnDocumentClosing is reassigned below. That lambda captures the
  // autosave's hook by value and calls it after its own work, so building the autosave later would
  // drop the hook.
  m_autosave = std::make_unique<TAutosave>(*m_documentor, *m_recoveryStore);
  // The documentor frees a closed document before it tells of the switch: the edit window
  // lets go of its parts first, then autosave hears of the closing.
  m_documentor->OnDocumentClosing =
      [this, autosave = m_documentor->OnDocumentClosing](TDocument &Document) {
        // The edit window is detached only when the closing document is the one it shows.
        // Documents that are not scheme documents go straight on to the autosave hook.
        auto *closing = dynamic_cast<TSchemeDocument *>(&Document);
        if (closing && m_editForm->Scheme() == &closing->ContentScheme())
          m_editForm->Attach(nullptr, nullptr, nullptr, nullptr);
        if (autosave) autosave(Document);
      };
  // Whenever the list of open documents changes, TExternalDocuments is told to release the ones
  // that are no longer used.
  m_documentor->OnDocumentListChange = [](TDocumentor &) { TExternalDocuments::ReleaseUnused(); };
  m_documentor->OnOpenDialog = [this](TDocumentor &, QStringList &, bool &) {
    // Before the open dialog shows, the working directory moves to the current document's folder.
    // An untitled document, whose file name is empty, leaves the directory as it is.
    if (TSchemeDocument *document = CurrentDocument(); document && !document->FileName().isEmpty())
      QDir::setCurrent(QFileInfo(document->FileName()).absolutePath());
  };

  // Both action sets get the documentor before any of the three sets is told it is loaded.
  m_viewerActions->SetDocumentor(m_documentor);
  m_editorActions->SetDocumentor(m_documentor);
  m_appActions->Loaded();
  m_viewerActions->Loaded();
  m_editorActions->Loaded();
  // F1 is the online help's alone: one key, one action.
  if (QAction *help = m_appActions->HelpAction()) help->setShortcut(QKeySequence());

  AddDocumentFilters();
  // CreateMenus must run before SetCaptions, because SetCaptions sets the texts of the menus and
  // actions that CreateMenus makes.
  CreateMenus();
  // Registered here and removed in the destructor. On kLanguageChanged, OnLanguage runs
  // SetCaptions again.
  Localization().AddNotifyHandler(&NotifyThunk<TMainForm, &TMainForm::OnLanguage>, this);
  SetCaptions();

  // The edit window's layout is restored from the session when a placement knot exists. The flag
  // set next is the one closeEvent checks before it writes the state back.
  if (TKnot *knot = m_fp1->PlacementKnot()) m_editForm->LoadState(*knot);
  m_stateLoaded = true;
  m_global.Settings().AddNotifyHandler(&NotifyThunk<TMainForm, &TMainForm::OnSettings>, this);
  // Any change to the recent files refills their range in the File menu.
  m_recentFiles->OnReopenChange = [this](TRecentFiles *) { FillRecentFiles(); };
  m_reopenFiller->OnMenuItemClick = [this](TReopenFilesMenuFiller *, const QString &File) {
    m_documentor->Open(File);
  };
  // These two calls bring the recent files menu, the edit window, the output actions and the verbs
  // in line with whatever document is current now. Start opens the real documents later.
  FillRecentFiles();
  DocumentSwitched();
  m_editForm->setFocus();
}

TMainForm::~TMainForm() {
  SettingsPageHooks().Uninstall();
  m_global.Settings().RemoveNotifyHandler(&NotifyThunk<TMainForm, &TMainForm::OnSettings>, this);
  Localization().RemoveNotifyHandler(&NotifyThunk<TMainForm, &TMainForm::OnLanguage>, this);
  // The edit window lets go of the document's schemes and sheets before the documentor, which is a
  // child of this window, frees them.
  m_editForm->Attach(nullptr, nullptr, nullptr, nullptr);
  // Both hooks are cleared so that documents freed with the documentor call neither into this
  // window as it is torn down nor into the autosave that is reset below.
  m_documentor->OnSwitch = nullptr;
  m_documentor->OnDocumentClosing = nullptr;
  // The autosave, then the store; the documentor goes with the window's children.
  m_autosave.reset();
  m_recoveryStore.reset();
}

TSchemeDocument *TMainForm::CurrentDocument() const {
  // Null when there is no document or when the current one is not a scheme document.
  return dynamic_cast<TSchemeDocument *>(m_documentor->Current());
}

void TMainForm::AddDocumentFilters() {
  TFileFilters &filters = m_osd1->FileFilters();
  const auto &kinds = Descriptors();
  // The kinds are walked from last to first, and a kind whose extension already has a filter is
  // skipped. For example, with kinds A and B both using ".x", B is added and A is skipped, so the
  // last registered kind's description is the one shown.
  for (auto it = kinds.rbegin(); it != kinds.rend(); ++it) {
    const TSchemeDescriptor *kind = *it;
    if (!kind->IsOpenable() || filters.FindByExt(kind->Extension())) continue;
    filters.AddFilter(kind->Extension(), kind->Description(), 0);
  }
}

void TMainForm::CreateMenus() {
  QMenuBar *bar = menuBar();
  miFile = bar->addMenu(QString());
  miEdit = bar->addMenu(QString());
  miService = bar->addMenu(QString());
  miView = bar->addMenu(QString());
  miHelp = bar->addMenu(QString());

  // Each action is added to the window itself, so its shortcut works even when it is in no menu.
  // FileSaveAsImage relies on this, since no menu lists it. Every trigger runs through RunGuarded.
  auto own = [this](const QKeySequence &Shortcut, const std::function<void()> &Run) {
    auto *a = new QAction(this);
    a->setShortcut(Shortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [Run] { RunGuarded(Run); });
    return a;
  };
  FilePageSetup = own(QKeySequence(), [this] { PageSetup(); });
  FilePrint = own(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); });
  FileSaveAsImage =
      own(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), [this] { SaveAsImageWithDialog(); });
  ToolsSettings = own(QKeySequence(), [this] { ShowSettingsNotice(); });
  // F1 belongs to this action: the constructor cleared the help action's shortcut, so the two
  // never compete for the key.
  HelpOnlineHelp =
      own(QKeySequence(Qt::Key_F1), [this] { OpenWebPage(QStringLiteral("OnlineHelpPage")); });
  HelpCheckUpdates = own(QKeySequence(), [this] {
    TAppWeb::CheckForUpdates(this, m_global.Settings().General().Language().Value());
  });
  HelpProgramPage = own(QKeySequence(), [this] { OpenWebPage(QStringLiteral("HomePage")); });
  HelpForum = own(QKeySequence(), [this] { OpenWebPage(QStringLiteral("ForumPage")); });
  HelpSendMessage = own(QKeySequence(), [this] { OpenWebPage(QStringLiteral("CommunityPage")); });

  // File.
  miFile->addAction(m_editorActions->NewAction());
  miFile->addAction(m_viewerActions->OpenAction());
  miFile->addAction(m_editorActions->SaveAction());
  miFile->addAction(m_editorActions->SaveAsAction());
  miFile->addAction(m_viewerActions->CloseAction());
  // Close, Save all and Close all are placed in the File menu but hidden.
  m_viewerActions->CloseAction()->setVisible(false);
  miFile->addSeparator();
  miFile->addAction(FilePageSetup);
  miFile->addAction(FilePrint);
  miFile->addSeparator();
  miFile->addAction(m_editorActions->SaveAllAction());
  m_editorActions->SaveAllAction()->setVisible(false);
  miFile->addAction(m_viewerActions->CloseAllAction());
  m_viewerActions->CloseAllAction()->setVisible(false);
  // These two separators bracket the recent files. FillRecentFiles passes them to the filler as
  // the range's bounds.
  m_recentFirst = miFile->addSeparator();
  m_recentLast = miFile->addSeparator();
  miFile->addAction(m_appActions->ExitAction());

  // Edit: the sheet window's actions and the edit window's searches.
  TSheetForm &sheet = m_editForm->MainSheetForm();
  TEditForm &edit = *m_editForm;
  for (QAction *a : {sheet.EditUndo, sheet.EditRedo}) miEdit->addAction(a);
  miEdit->addSeparator();
  for (QAction *a :
       {sheet.EditCut, sheet.EditCopy, sheet.EditCopyText, sheet.EditPaste, sheet.EditDelete})
    miEdit->addAction(a);
  miEdit->addSeparator();
  for (QAction *a : {edit.EditFind, edit.EditFindNext, edit.EditReplace}) miEdit->addAction(a);
  miEdit->addSeparator();
  miEdit->addAction(sheet.EditReadOnly);
  miEdit->addSeparator();
  miEdit->addAction(sheet.EditSelectAll);

  // Service: the kind's verbs, check, settings.
  m_verbsEnd = miService->addSeparator();
  miService->addAction(edit.ToolsCheck);
  miService->addSeparator();
  miService->addAction(ToolsSettings);

  // View.
  miView->addAction(edit.ViewPalette);
  miView->addSeparator();
  miView->addAction(sheet.ViewNonPrintingCharacters);

  // Help.
  miHelp->addAction(HelpOnlineHelp);
  miHelp->addSeparator();
  for (QAction *a : {HelpCheckUpdates, HelpProgramPage, HelpForum, HelpSendMessage})
    miHelp->addAction(a);
  miHelp->addSeparator();
  miHelp->addAction(m_appActions->AboutAction());

  for (QMenu *menu : {miFile, miEdit, miService, miView, miHelp}) m_menuHints->Watch(menu);
}

void TMainForm::OpenWebPage(const QString &Page) {
  TAppWeb::OpenProductPage(Page, m_global.Settings().General().Language().Value());
}

void TMainForm::SetCaptions() {
  const TLocalization &l = Localization();
  QApplication::setApplicationDisplayName(l.LoadString(kStrTitle));
  miFile->setTitle(l.LoadString(kStrFile));
  miEdit->setTitle(l.LoadString(kStrEdit));
  miService->setTitle(l.LoadString(kStrService));
  miView->setTitle(l.LoadString(kStrView));
  miHelp->setTitle(l.LoadString(kStrHelp));
  m_editorActions->NewAction()->setText(l.LoadString(kStrNew));
  FilePageSetup->setText(l.LoadString(kStrPageSetup));
  FilePrint->setText(l.LoadString(kStrPrint));
  FileSaveAsImage->setText(l.LoadString(kStrSaveAsImage));
  ToolsSettings->setText(l.LoadString(kStrSettings));
  HelpOnlineHelp->setText(l.LoadString(kStrOnlineHelp));
  HelpCheckUpdates->setText(l.LoadString(kStrCheckUpdates));
  HelpProgramPage->setText(l.LoadString(kStrProgramPage));
  HelpForum->setText(l.LoadString(kStrForum));
  HelpSendMessage->setText(l.LoadString(kStrSendMessage));
  SetHints();
  RebuildVerbs();
  // The title becomes the window title only while the window has none, so a caption the documentor
  // has set is kept. Hints and verbs are rebuilt first because their texts depend on the language
  // too.
  if (windowTitle().isEmpty()) setWindowTitle(l.LoadString(kStrTitle));
}

void TMainForm::SetHints() {
  const TLocalization &l = Localization();
  TSheetForm &sheet = m_editForm->MainSheetForm();
  TEditForm &edit = *m_editForm;
  // Each action is paired with the string id of its status tip.
  const std::pair<QAction *, int> hints[] = {
      {m_editorActions->NewAction(), 7510},
      {m_viewerActions->OpenAction(), 7511},
      {m_editorActions->SaveAction(), 7512},
      {m_editorActions->SaveAsAction(), 7513},
      {FilePageSetup, 7514},
      {FilePrint, 7515},
      {m_appActions->ExitAction(), 7516},
      {sheet.EditUndo, 7517},
      {sheet.EditRedo, 7518},
      {sheet.EditCut, 7519},
      {sheet.EditCopy, 7520},
      {sheet.EditCopyText, 7521},
      {sheet.EditPaste, 7522},
      {sheet.EditDelete, 7523},
      {edit.EditFind, 7524},
      {edit.EditFindNext, 7525},
      {edit.EditReplace, 7526},
      {sheet.EditReadOnly, 7527},
      {sheet.EditSelectAll, 7528},
      {edit.ToolsCheck, 7529},
      {ToolsSettings, 7530},
      {edit.ViewPalette, 7531},
      {sheet.ViewNonPrintingCharacters, 7532},
      {HelpOnlineHelp, 7533},
      {HelpCheckUpdates, 7534},
      {HelpProgramPage, 7535},
      {HelpForum, 7536},
      {HelpSendMessage, 7537},
      {m_appActions->AboutAction(), 7538},
  };
  for (const auto &[action, id] : hints) action->setStatusTip(l.LoadString(id));
}

void TMainForm::OnLanguage(TItfObject *, int Kind, intptr_t, intptr_t) {
  // Other notifications from the localization are ignored.
  if (Kind == kLanguageChanged) SetCaptions();
}

void TMainForm::OnSettings(TItfObject *, int Kind, intptr_t, intptr_t) {
  // Any property change in the settings rereads the backup option, whichever property it was.
  if (Kind == kPropertyChanged) ApplyBackupOption();
}

void TMainForm::ApplyBackupOption() {
  // Clears the backup bit, then sets it from the setting, leaving the other options alone. For
  // example, doSingleDoc | doBackupFiles with the setting off becomes doSingleDoc.
  TDocumentorOptions options = m_documentor->Options() & ~doBackupFiles;
  if (m_global.Settings().Misc().BackupOnSave().Value()) options |= doBackupFiles;
  m_documentor->SetOptions(options);
}

void TMainForm::DocumentSwitched() {
  TSchemeDocument *document = CurrentDocument();
  if (document)
    m_editForm->Attach(&document->ContentScheme(), document->MainSheet(), document->LogSheet(),
                       &document->LogScheme());
  else
    m_editForm->Attach(nullptr, nullptr, nullptr, nullptr);
  // Picture, page setup and print need a document, so they are enabled exactly when one is
  // current.
  for (QAction *a : {FileSaveAsImage, FilePageSetup, FilePrint}) a->setEnabled(document);
  RebuildVerbs();
  if (document && !document->FileName().isEmpty())
    QDir::setCurrent(QFileInfo(document->FileName()).absolutePath());
}

void TMainForm::RebuildVerbs() {
  // Deleting a QAction also removes it from the Service menu, so no stale verbs remain.
  for (QAction *a : m_verbs) delete a;
  m_verbs.clear();
  TSchemeDocument *document = CurrentDocument();
  // Without a document, the Service menu keeps only Check and Settings.
  if (!document) return;
  const TSchemeDescriptor &kind = document->Kind();
  for (int i = 0; i < kind.VerbCount(); ++i) {
    QString caption;
    QKeySequence shortcut;
    kind.GetVerb(i, caption, shortcut);
    auto *a = new QAction(caption, this);
    a->setShortcut(shortcut);
    // The lambda keeps only the verb's index. It looks up the current document when triggered, so
    // the verb runs on whatever document is current at that moment.
    connect(a, &QAction::triggered, this, [this, i] {
      RunGuarded([&] {
        if (TSchemeDocument *d = CurrentDocument())
          d->Kind().ExecuteVerb(d->ContentScheme().Root(), i, 0);
      });
    });
    // Inserting before m_verbsEnd keeps the verbs in index order, directly above the separator.
    miService->insertAction(m_verbsEnd, a);
    m_verbs.push_back(a);
  }
}

void TMainForm::FillRecentFiles() {
  // Each item shows the icon of the default document kind, from the desktop's icon theme
  // when it has one.
  const TSchemeDescriptor *kind = FirstDescriptor();
  // The icon is null when no kind is registered. DocumentKindIcon caches one icon per kind and
  // theme, so each refill costs one lookup.
  const QIcon icon = kind ? DocumentKindIcon(*kind) : QIcon();
  // The 6 here matches the six files the list stores.
  m_reopenFiller->Fill(
      m_recentFiles, miFile,
      [icon](TReopenFilesMenuFiller *, const QString &, QAction *Item) { Item->setIcon(icon); }, 6,
      false, false, m_recentLast, m_recentFirst);
  // The range has its two separators; without files one is enough.
  m_recentLast->setVisible(!m_recentFiles->FileNames().isEmpty());
}

void TMainForm::showEvent(QShowEvent *Event) {
  QMainWindow::showEvent(Event);
  // Not the first activation: a window manager (or Wayland) need not activate us at all.
  if (!m_started) QTimer::singleShot(0, this, [this] { Start(); });
}

void TMainForm::Start() {
  if (m_started) return;
  m_started = true;
  const bool firstRun = m_global.FirstRun();
  m_documentor->Start();
  TSchemeDocument *document = CurrentDocument();
  // The welcome goes only into an untitled, unmodified document on the program's first run, and
  // only once per window.
  if (document && firstRun && !m_welcomeGiven && document->FileName().isEmpty() &&
      !document->Modified())
    GiveWelcome(*document);
  // -readonly is applied after the welcome, so the welcome can still be inserted into a document
  // that is then locked.
  if (m_readOnly && document) document->ContentScheme().SetReadOnly(TScheme::roReadOnly);
  m_editForm->setFocus();
}

namespace {

// The getting-started page: the program's README until there is a page.
QString GettingStartedAddress() { return DocumentationFile(QStringLiteral("README.md")); }

}  // namespace

void TMainForm::GiveWelcome(TSchemeDocument &Document) {
  // The flag is set before the checks, so a document without a content element is not tried again.
  m_welcomeGiven = true;
  auto *root = dynamic_cast<TCorvinaRoot *>(Document.ContentScheme().Root());
  TContentElement *content = root ? root->Content() : nullptr;
  // Returns quietly when the root is not a TCorvinaRoot or has no content element.
  if (!content) return;
  // Outside the undo history: the new document stays unmodified, and Undo cannot take the
  // welcome away into a half state.
  TScheme &scheme = Document.ContentScheme();
  auto *comment = TElement::New<TElement_Comment>(&scheme, content, nullptr);
  // The welcome text is formatted with the program title and the path of the README.
  comment->SetText(Localization().FormatString(
      kStrWelcome, {Localization().LoadString(kStrTitle), GettingStartedAddress()}));
  comment->SetVisualParent(content, content->FirstChild());
  // The comment is inserted at the start of the content's text, so the welcome comes first in the
  // document.
  content->Textor().InsertElement(content->Textor().Start(), comment);
}

void TMainForm::OpenDroppedFiles(const QStringList &FileNames) {
  if (FileNames.isEmpty()) return;
  TSheet *sheet = m_editForm->MainSheetForm().Sheet();
  // The focused element on the main sheet gets the first say. When it takes the files, the window
  // is only brought to the front and nothing is opened.
  if (sheet && sheet->Focused() && sheet->Focused()->DropFiles(FileNames)) {
    activateWindow();
    raise();
    return;
  }
  // When the first file fails to open, nothing further happens: no other process starts.
  if (!m_documentor->Open(FileNames.first())) return;
  if (FileNames.size() == 1) return;
  // The session state is saved first, so the session files hold this window's state when the new
  // processes start.
  SaveSessionState();
  // Each further file goes to a process of its own. For example, with three files, this window
  // opens the first and two processes start.
  for (int i = 1; i < FileNames.size(); ++i) StartInstance(FileNames[i]);
}

void TMainForm::dragEnterEvent(QDragEnterEvent *Event) {
  // Any drag that carries URLs is accepted here. Non-local URLs are filtered out at the drop.
  if (Event->mimeData()->hasUrls()) Event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *Event) {
  QStringList files;
  for (const QUrl &url : Event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  // The drop is accepted even when none of the URLs is local. OpenDroppedFiles then returns on the
  // empty list.
  Event->acceptProposedAction();
  // Handled after the drop returns: opening shows dialogs, which must not run inside the
  // drag and drop machinery.
  QTimer::singleShot(0, this, [this, files] { RunGuarded([&] { OpenDroppedFiles(files); }); });
}

void TMainForm::closeEvent(QCloseEvent *Event) {
  // When CloseAll returns false, the window stays open and the session is not saved.
  if (!m_documentor->CloseAll()) {
    Event->ignore();
    return;
  }
  // The state is written only once the constructor has got as far as loading it.
  if (m_stateLoaded) SaveSessionState();
  QMainWindow::closeEvent(Event);
}

void TMainForm::SaveSessionState() {
  // The edit window's state goes into the placement knot before the global session is written.
  if (TKnot *knot = m_fp1->PlacementKnot()) m_editForm->SaveState(*knot);
  m_global.SaveSession();
}

void TMainForm::ShowSettingsNotice() {
  // This is the same notice that the log's settings links show.
  ShowInformationBox(this, Localization().LoadString(kStrSettingsLater));
}

}  // namespace corvina
