// SPDX-License-Identifier: MIT
// Document kinds: the descriptor of each kind and the registry ordered by Order.
#pragma once

#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/hooks.h"

class QObject;

namespace corvina {

class TElement;
class TElementClass;
class TScheme;
class TSheet;

// Describes one document kind. Each kind has one static, stateless instance (the class
// itself is never used as a document object); the registry holds pointers to them.
class TSchemeDescriptor {
 public:
  virtual ~TSchemeDescriptor() = default;

  // Virtual operations, in slot order.
  // Name of the kind in lists and file filters.
  virtual QString Caption() const = 0;
  virtual QString Description() const = 0;
  // The kind's name as the document shows it; Caption by default.
  virtual QString DocumentTitle(TScheme *Scheme) const;
  // File extension without the dot.
  virtual QString Extension() const = 0;
  // Name of the top knot of a stored document.
  virtual QString RootKnotName() const = 0;
  // A kind-specific command of the Tools menu; nothing by default.
  virtual void GetVerb(int Index, QString &Caption, QKeySequence &Shortcut) const;
  // The element shown on the main sheet; the scheme's root by default.
  virtual TElement *MainElement(TScheme *Scheme) const;
  virtual int IconResource() const = 0;
  // Prepares a freshly created document: the root and all its descendants get request 4.
  virtual void InitNewDocument(TScheme *Scheme) const;
  // Whether the kind appears in the open dialog's filters and may be created automatically.
  virtual bool IsOpenable() const;
  // Registration order: higher first.
  virtual int Order() const = 0;
  virtual const TElementClass *RootClass() const = 0;
  // Called when the main sheet of a document of this kind is created; by default the
  // sheet's standard set-up, which the editor installs (SheetSetUpHooks).
  virtual void SetUpSheet(TSheet *Sheet) const;
  // Asked before a new document of the kind is created; false cancels.
  virtual bool ConfirmNew(QObject *Sender, bool Automatic) const;
  // Runs a command given by GetVerb; nothing by default.
  virtual void ExecuteVerb(TElement *Root, int Index, intptr_t Data) const;
  virtual int VerbCount() const;
  // True keeps the kind from being created automatically at start-up.
  virtual bool ExcludeFromAutoCreate() const;
};

// The sheet's standard set-up, which the editor installs at start-up.
struct TSheetSetUpHooks {
  void (*StandardSetUp)(TSheet *Sheet) = nullptr;
};
THookSeam<TSheetSetUpHooks> &SheetSetUpHooks();

// The registry: highest Order first; a kind goes in front of the first registered kind with
// a smaller Order, else at the end (so equal orders keep their registration order).
void RegisterDescriptor(const TSchemeDescriptor *Descriptor);
// Removes a kind (for tests and for units that go away).
void UnregisterDescriptor(const TSchemeDescriptor *Descriptor);
// The default document kind: the front of the list; null when none is registered.
const TSchemeDescriptor *FirstDescriptor();
const std::vector<const TSchemeDescriptor *> &Descriptors();

}  // namespace corvina
