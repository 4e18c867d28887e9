// SPDX-License-Identifier: MIT
// What the action lists need of the documentor: its file commands, their states, its news.
#pragma once

#include <QObject>

#include "foundation/itf_object.h"

namespace corvina {

// Notifications of the documentor, sent through its Notifier with the code as the kind.
enum TDocumentorNotification : int {
  dnListChanged = 1,
  dnSwitched = 2,
  dnTitleChanged = 3,
  dnUpdateAppActions = 4,
  dnUpdateUndoRedoActions = 5
};

struct TDocumentorViewerState {
  bool HasFileName = false;   // the current document has a file name
  bool HasCurrent = false;    // there is a current document
  bool HasDocuments = false;  // there is at least one document
};

struct TDocumentorEditorState {
  bool CanSave = false;     // there is a current document
  bool CanSaveAs = false;   // there is a current document
  bool CanSaveAll = false;  // some document has no file name or is modified
};

// The documentor as the action lists see it. It is a component (a QObject with an owner), so
// a list that refers to it notices when it goes.
class TDocumentorInterface : public QObject {
 public:
  using QObject::QObject;

  // The observable object through which the documentor's notifications reach listeners.
  virtual TItfObject &Notifier() = 0;

  virtual bool OpenWithDialog() = 0;
  virtual bool CloseCurrent() = 0;
  // False when the user kept a document.
  virtual bool CloseAll() = 0;
  // A new document; AutoCreate false: the user asked for it.
  virtual void NewDocument(bool AutoCreate) = 0;
  virtual bool Save() = 0;
  virtual bool SaveAs() = 0;
  virtual bool SaveAll() = 0;

  virtual TDocumentorViewerState ViewerState() const = 0;
  virtual TDocumentorEditorState EditorState() const = 0;
};

}  // namespace corvina
