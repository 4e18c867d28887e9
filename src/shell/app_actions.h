// SPDX-License-Identifier: MIT
// The action lists of the file and help commands: fixed names, shortcuts, translated
// captions, enabled states and default commands carried out through the documentor.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "shell/documentor_interface.h"

namespace corvina {

class TItfObject;

// A plain action of a list. OnExecute, when set, replaces the list's own command for it.
class TFixAction : public QAction {
  Q_OBJECT

 public:
  explicit TFixAction(QObject *Owner = nullptr) : QAction(Owner) {}
  std::function<void(TFixAction *Sender)> OnExecute;
};

// One fixed action: its name, shortcut and caption string id.
struct TFixActionDef {
  const char *Name;
  QKeySequence Shortcut;
  int CaptionId;
};

// The base of the lists. Each list has published action properties; the owner may set its
// own actions into them before Loaded, the rest are made by CreateActions. Captions are
// re-read whenever the language changes. Actions are owned by the list's owner; the list
// only refers to them and forgets an action that is destroyed.
class TCustomFixActions : public QObject {
 public:
  explicit TCustomFixActions(QObject *Owner = nullptr);
  ~TCustomFixActions() override;

  // Virtual operations, in slot order.
  // Fills each published action property that is still empty through FixAction.
  virtual void CreateActions() = 0;
  // Sets each action's caption to its string in the current language.
  virtual void UpdateCaptions();

  // After the owner set its own actions: CreateActions, then UpdateCaptions.
  void Loaded();
  bool IsLoaded() const { return m_loaded; }

  // The list's action of that name (letter case ignored), or a new TFixAction owned by the
  // list's owner and put into the list; either way its shortcut becomes Shortcut. A new
  // action is also added to an owner that is a widget, so that its shortcut works before
  // any menu shows it.
  QAction *FixAction(const QString &Name, const QKeySequence &Shortcut);
  QAction *FindAction(const QString &Name) const;
  QList<QAction *> Actions() const;

 protected:
  // A published property with the definition of its action.
  struct TActionProperty {
    QPointer<QAction> *Property;
    TFixActionDef Def;
  };
  // Subclasses declare their properties in their constructors.
  void DeclareProperty(QPointer<QAction> &Property, const TFixActionDef &Def);
  // The work of CreateActions for the declared properties.
  void CreateDeclaredActions();
  // Sets a property; after Loaded the action joins the list and gets its caption.
  void SetProperty(QPointer<QAction> &Property, QAction *Value);
  // The list's own command for an action whose OnExecute did not take it.
  virtual void ExecuteDefault(const QString &Name);
  // The owner's window, or the application's main window when the owner is none.
  QWidget *MainWindow() const;

 private:
  void AddToList(QAction *Action);
  void Execute(QAction *Action);
  void LanguageNotify(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);

  std::vector<QPointer<QAction>> m_actions;
  std::vector<TActionProperty> m_properties;
  bool m_loaded = false;
};

// "FileExit", "HelpHelp" (F1), "HelpAbout". Exit closes the main window; help and about have
// no command of their own.
class TAppActions : public TCustomFixActions {
 public:
  explicit TAppActions(QObject *Owner = nullptr);

  void CreateActions() override;

  QAction *ExitAction() const { return m_exitAction; }
  void SetExitAction(QAction *Value) { SetProperty(m_exitAction, Value); }
  QAction *HelpAction() const { return m_helpAction; }
  void SetHelpAction(QAction *Value) { SetProperty(m_helpAction, Value); }
  QAction *AboutAction() const { return m_aboutAction; }
  void SetAboutAction(QAction *Value) { SetProperty(m_aboutAction, Value); }

 protected:
  void ExecuteDefault(const QString &Name) override;

 private:
  QPointer<QAction> m_exitAction, m_helpAction, m_aboutAction;
};

// A list whose commands go to a documentor and whose enabled states follow it.
class TCustomDocActions : public TCustomFixActions {
 public:
  explicit TCustomDocActions(QObject *Owner = nullptr);
  ~TCustomDocActions() override;

  // Virtual operations added, in slot order.
  virtual void DocumentorChanged();
  virtual void DocumentorNotify(int Code, intptr_t Data);
  // Recomputes the enabled states from the documentor (all off without one).
  virtual void UpdateStates() = 0;

  TDocumentorInterface *Documentor() const { return m_documentor; }
  void SetDocumentor(TDocumentorInterface *Value);

 private:
  void Notified(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void Unsubscribe();

  QPointer<TDocumentorInterface> m_documentor;
  QMetaObject::Connection m_destroyedConnection;
};

// "FileOpen" (Ctrl+O), "FileClose", "FileCloseAll".
class TViewerAppActions : public TCustomDocActions {
 public:
  explicit TViewerAppActions(QObject *Owner = nullptr);

  void CreateActions() override;
  void UpdateStates() override;

  QAction *OpenAction() const { return m_openAction; }
  void SetOpenAction(QAction *Value) { SetProperty(m_openAction, Value); }
  QAction *CloseAction() const { return m_closeAction; }
  void SetCloseAction(QAction *Value) { SetProperty(m_closeAction, Value); }
  QAction *CloseAllAction() const { return m_closeAllAction; }
  void SetCloseAllAction(QAction *Value) { SetProperty(m_closeAllAction, Value); }

 protected:
  void ExecuteDefault(const QString &Name) override;

 private:
  QPointer<QAction> m_openAction, m_closeAction, m_closeAllAction;
};

// "FileNew", "FileSave" (Ctrl+S), "FileSaveAs", "FileSaveAll".
class TEditorAppActions : public TCustomDocActions {
 public:
  explicit TEditorAppActions(QObject *Owner = nullptr);

  void CreateActions() override;
  void UpdateStates() override;

  QAction *NewAction() const { return m_newAction; }
  void SetNewAction(QAction *Value) { SetProperty(m_newAction, Value); }
  QAction *SaveAction() const { return m_saveAction; }
  void SetSaveAction(QAction *Value) { SetProperty(m_saveAction, Value); }
  QAction *SaveAsAction() const { return m_saveAsAction; }
  void SetSaveAsAction(QAction *Value) { SetProperty(m_saveAsAction, Value); }
  QAction *SaveAllAction() const { return m_saveAllAction; }
  void SetSaveAllAction(QAction *Value) { SetProperty(m_saveAllAction, Value); }

 protected:
  void ExecuteDefault(const QString &Name) override;

 private:
  QPointer<QAction> m_newAction, m_saveAction, m_saveAsAction, m_saveAllAction;
};

}  // namespace corvina
