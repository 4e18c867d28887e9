// SPDX-License-Identifier: MIT
// The fixed action lists: creating and captioning their actions, enabling and running them.
#include "shell/app_actions.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>
#include <memory>

#include "foundation/localization.h"
#include "shell/app_errors.h"

namespace corvina {

// --- TCustomFixActions ---

TCustomFixActions::TCustomFixActions(QObject *Owner) : QObject(Owner) {
  // The handler is registered with this as its context, and the destructor removes the same thunk
  // and context pair.
  Localization().AddNotifyHandler(
      &NotifyThunk<TCustomFixActions, &TCustomFixActions::LanguageNotify>, this);
}

TCustomFixActions::~TCustomFixActions() {
  Localization().RemoveNotifyHandler(
      &NotifyThunk<TCustomFixActions, &TCustomFixActions::LanguageNotify>, this);
}

void TCustomFixActions::LanguageNotify(TItfObject *, int Kind, intptr_t, intptr_t) {
  // Before Loaded the actions may not exist yet, so language changes are ignored until then.
  if (Kind == kLanguageChanged && m_loaded) UpdateCaptions();
}

void TCustomFixActions::UpdateCaptions() {
  // A declared property whose action was destroyed, or never set, holds null and is skipped.
  for (const TActionProperty &p : m_properties)
    if (QAction *action = *p.Property) action->setText(Localization().LoadString(p.Def.CaptionId));
}

void TCustomFixActions::Loaded() {
  // The actions are created first and m_loaded set before the captions, so UpdateCaptions reaches
  // every declared action.
  CreateActions();
  m_loaded = true;
  UpdateCaptions();
}

QAction *TCustomFixActions::FindAction(const QString &Name) const {
  for (const QPointer<QAction> &a : m_actions)
    if (a && a->objectName().compare(Name, Qt::CaseInsensitive) == 0) return a;
  return nullptr;
}

QList<QAction *> TCustomFixActions::Actions() const {
  QList<QAction *> list;
  for (const QPointer<QAction> &a : m_actions)
    if (a) list << a;
  return list;
}

// An action already listed under Name is reused, and only its shortcut is set again. A new one
// gets this object's parent, and a widget parent also gets it added, so its shortcut works there.
QAction *TCustomFixActions::FixAction(const QString &Name, const QKeySequence &Shortcut) {
  QAction *action = FindAction(Name);
  if (!action) {
    auto created = std::make_unique<TFixAction>(parent());
    created->setObjectName(Name);
    AddToList(created.get());
    if (auto *owner = qobject_cast<QWidget *>(parent())) owner->addAction(created.get());
    action = created.release();
  }
  action->setShortcut(Shortcut);
  return action;
}

void TCustomFixActions::AddToList(QAction *Action) {
  // Adding the same action twice does nothing, so triggered is connected once per action.
  // Destroyed entries are pruned only here, when adding.
  for (const QPointer<QAction> &a : m_actions)
    if (a == Action) return;
  std::erase_if(m_actions, [](const QPointer<QAction> &a) { return a.isNull(); });
  m_actions.emplace_back(Action);
  connect(Action, &QAction::triggered, this, [this, Action] { Execute(Action); });
}

void TCustomFixActions::Execute(QAction *Action) {
  // A TFixAction with its own OnExecute runs that handler. Any other action goes to ExecuteDefault
  // by its object name, all under RunGuarded.
  RunGuarded([&] {
    auto *fix = qobject_cast<TFixAction *>(Action);
    if (fix && fix->OnExecute)
      fix->OnExecute(fix);
    else
      ExecuteDefault(Action->objectName());
  });
}

// The base class has no default behaviour. Subclasses handle the names they declare.
void TCustomFixActions::ExecuteDefault(const QString &) {}

void TCustomFixActions::DeclareProperty(QPointer<QAction> &Property, const TFixActionDef &Def) {
  // The address of the member QPointer is stored, so the property must live as long as this
  // object. It is written later by CreateDeclaredActions.
  m_properties.push_back({&Property, Def});
}

void TCustomFixActions::CreateDeclaredActions() {
  for (const TActionProperty &p : m_properties) {
    // An action already assigned to the property is only registered and keeps its own shortcut.
    // Otherwise one is made from the definition's name and shortcut.
    if (*p.Property)
      AddToList(*p.Property);
    else
      *p.Property = FixAction(QString::fromLatin1(p.Def.Name), p.Def.Shortcut);
  }
}

void TCustomFixActions::SetProperty(QPointer<QAction> &Property, QAction *Value) {
  Property = Value;
  // Before Loaded the value is only stored: CreateDeclaredActions registers it then.
  if (Value && m_loaded) {
    AddToList(Value);
    UpdateCaptions();
  }
}

QWidget *TCustomFixActions::MainWindow() const {
  // The window of the nearest widget among the parents comes first. Failing that, any top-level
  // QMainWindow is used, and failing both, null.
  for (QObject *o = parent(); o; o = o->parent())
    if (auto *widget = qobject_cast<QWidget *>(o)) return widget->window();
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow *>(w)) return w;
  return nullptr;
}

// --- TAppActions ---

TAppActions::TAppActions(QObject *Owner) : TCustomFixActions(Owner) {
  // Each definition gives the object name, the shortcut and the caption's string identifier.
  DeclareProperty(m_exitAction, {"FileExit", QKeySequence(), 2042});
  DeclareProperty(m_helpAction, {"HelpHelp", QKeySequence(Qt::Key_F1), 2057});
  DeclareProperty(m_aboutAction, {"HelpAbout", QKeySequence(), 2066});
}

void TAppActions::CreateActions() { CreateDeclaredActions(); }

void TAppActions::ExecuteDefault(const QString &Name) {
  // Only FileExit has a default here, and it closes the main window when one is found.
  if (Name.compare(QLatin1String("FileExit"), Qt::CaseInsensitive) != 0) return;
  if (QWidget *window = MainWindow()) window->close();
}

// --- TCustomDocActions ---

TCustomDocActions::TCustomDocActions(QObject *Owner) : TCustomFixActions(Owner) {}

TCustomDocActions::~TCustomDocActions() { Unsubscribe(); }

void TCustomDocActions::Unsubscribe() {
  // The destroyed connection is cut first, so the lambda cannot clear m_documentor after it has
  // been replaced.
  disconnect(m_destroyedConnection);
  if (m_documentor)
    m_documentor->Notifier().RemoveNotifyHandler(
        &NotifyThunk<TCustomDocActions, &TCustomDocActions::Notified>, this);
}

void TCustomDocActions::SetDocumentor(TDocumentorInterface *Value) {
  // Setting the same documentor again would subscribe the handler twice, so it returns early.
  if (Value == m_documentor) return;
  Unsubscribe();
  m_documentor = Value;
  if (m_documentor) {
    m_documentor->Notifier().AddNotifyHandler(
        &NotifyThunk<TCustomDocActions, &TCustomDocActions::Notified>, this);
    // The notifier goes with the documentor, so there is nothing to unsubscribe from then.
    m_destroyedConnection = connect(m_documentor, &QObject::destroyed, this, [this] {
      // The notifier has already gone with the documentor, so only the pointer is cleared and the
      // states are refreshed.
      m_documentor = nullptr;
      DocumentorChanged();
    });
  }
  // This runs for both setting and clearing, so the enabled states always follow the current
  // documentor.
  DocumentorChanged();
}

void TCustomDocActions::Notified(TItfObject *, int Kind, intptr_t P1, intptr_t) {
  DocumentorNotify(Kind, P1);
}

void TCustomDocActions::DocumentorChanged() { UpdateStates(); }

void TCustomDocActions::DocumentorNotify(int Code, intptr_t) {
  // Other notification codes are ignored here. Subclasses may override DocumentorNotify to handle
  // them.
  if (Code == dnUpdateAppActions) UpdateStates();
}

namespace {

void SetEnabled(QAction *Action, bool Enabled) {
  if (Action) Action->setEnabled(Enabled);
}

bool Is(const QString &Name, const char *Fixed) {
  return Name.compare(QLatin1String(Fixed), Qt::CaseInsensitive) == 0;
}

}  // namespace

// --- TViewerAppActions ---

TViewerAppActions::TViewerAppActions(QObject *Owner) : TCustomDocActions(Owner) {
  DeclareProperty(m_openAction, {"FileOpen", QKeySequence(Qt::CTRL | Qt::Key_O), 2033});
  DeclareProperty(m_closeAction, {"FileClose", QKeySequence(), 2037});
  DeclareProperty(m_closeAllAction, {"FileCloseAll", QKeySequence(), 2039});
}

void TViewerAppActions::CreateActions() {
  CreateDeclaredActions();
  // The states are refreshed right after creation, so the new actions start out matching the
  // documentor.
  UpdateStates();
}

void TViewerAppActions::UpdateStates() {
  // Without a documentor the state is default-constructed, and the actions take its values.
  const TDocumentorViewerState state =
      Documentor() ? Documentor()->ViewerState() : TDocumentorViewerState{};
  SetEnabled(m_closeAction, state.HasCurrent);
  SetEnabled(m_closeAllAction, state.HasDocuments);
}

void TViewerAppActions::ExecuteDefault(const QString &Name) {
  TDocumentorInterface *documentor = Documentor();
  if (!documentor) return;
  // Names are compared regardless of case, and without a documentor nothing runs.
  if (Is(Name, "FileOpen"))
    documentor->OpenWithDialog();
  else if (Is(Name, "FileClose"))
    documentor->CloseCurrent();
  else if (Is(Name, "FileCloseAll"))
    documentor->CloseAll();
}

// --- TEditorAppActions ---

TEditorAppActions::TEditorAppActions(QObject *Owner) : TCustomDocActions(Owner) {
  DeclareProperty(m_newAction, {"FileNew", QKeySequence(), 2032});
  DeclareProperty(m_saveAction, {"FileSave", QKeySequence(Qt::CTRL | Qt::Key_S), 2035});
  DeclareProperty(m_saveAsAction, {"FileSaveAs", QKeySequence(), 2036});
  DeclareProperty(m_saveAllAction, {"FileSaveAll", QKeySequence(), 2038});
}

void TEditorAppActions::CreateActions() {
  CreateDeclaredActions();
  UpdateStates();
}

void TEditorAppActions::UpdateStates() {
  const TDocumentorEditorState state =
      Documentor() ? Documentor()->EditorState() : TDocumentorEditorState{};
  // Each save action follows its own flag from the editor state.
  SetEnabled(m_saveAction, state.CanSave);
  SetEnabled(m_saveAsAction, state.CanSaveAs);
  SetEnabled(m_saveAllAction, state.CanSaveAll);
}

void TEditorAppActions::ExecuteDefault(const QString &Name) {
  TDocumentorInterface *documentor = Documentor();
  if (!documentor) return;
  if (Is(Name, "FileNew"))
    documentor->NewDocument(false);
  else if (Is(Name, "FileSave"))
    documentor->Save();
  else if (Is(Name, "FileSaveAs"))
    documentor->SaveAs();
  else if (Is(Name, "FileSaveAll"))
    documentor->SaveAll();
}

}  // namespace corvina
