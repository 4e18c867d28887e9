// SPDX-License-Identifier: MIT
// The undoable structure change: the new structure and every record rebuilt by the mapping.
#include "database/edit_meta_operation.h"

#include "database/corvina_root.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/knot.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

namespace {

const QString kCopyName = QStringLiteral("QuilletContent");

// The scheme's update bracket and one change of a text, both closed also when a step fails.
class TTextChange {
 public:
  TTextChange(TScheme *Scheme, TTextor &Textor) : m_scheme(Scheme), m_textor(Textor) {
    if (m_scheme) m_scheme->BeginUpdate();
    m_textor.BeginChange();
  }
  TTextChange(const TTextChange &) = delete;
  TTextChange &operator=(const TTextChange &) = delete;
  ~TTextChange() {
    m_textor.EndChange();
    if (m_scheme) m_scheme->EndUpdate();
  }

 private:
  TScheme *m_scheme;
  TTextor &m_textor;
};

// The scheme's update bracket alone.
class TSchemeUpdate {
 public:
  explicit TSchemeUpdate(TScheme *Scheme) : m_scheme(Scheme) {
    if (m_scheme) m_scheme->BeginUpdate();
  }
  TSchemeUpdate(const TSchemeUpdate &) = delete;
  TSchemeUpdate &operator=(const TSchemeUpdate &) = delete;
  ~TSchemeUpdate() {
    if (m_scheme) m_scheme->EndUpdate();
  }

 private:
  TScheme *m_scheme;
};

// A caret in the text holds positions into it, which go with the text: it is sent to the
// start of the text, as a pair that the layout at the end of the change resolves, before the
// text goes (the layout would otherwise look up the row of a position already freed).
void CaretToStart(TTextorElement &Text) {
  if (TSchemeTextorInteractive *interactive = Text.Interactive())
    interactive->SetPendingSelection({0, 0}, {0, 0});
}

void EmptyText(TTextorElement &Text) {
  TTextor &textor = Text.Textor();
  const TTextChange change(Text.Scheme(), textor);
  CaretToStart(Text);
  textor.DeleteRange({textor.Start(), textor.End()});
}

}  // namespace

std::unique_ptr<TKnot> SaveTextCopy(TTextorElement &Text) {
  auto knot = std::make_unique<TKnot>(kCopyName);
  knot->SetLocalOptions(koList);
  TSchemeSaver saver(fmUndo, 0, knot.get());
  TTextor &textor = Text.Textor();
  Text.WriteContent(saver, *knot, {textor.Start(), textor.End()});
  return knot;
}

void ReplaceTextFromCopy(TTextorElement &Text, TKnot &Knot) {
  TScheme *scheme = Text.Scheme();
  TTextor &textor = Text.Textor();
  {
    const TTextChange change(scheme, textor);
    CaretToStart(Text);
    textor.DeleteRange({textor.Start(), textor.End()});
    // A copy is read again at every undo and redo: parts are looked up among the knots not
    // read yet, so the marks of the last reading go first.
    Knot.MarkRead(false);
    TSchemeLoader loader(scheme, fmUndo, 0, &Knot, nullptr);
    static_cast<TTextorEditHost &>(Text).ReadContent(loader, Knot, textor.Start(), 0, nullptr);
    loader.End();
  }
}

TEditMetaOperation::TEditMetaOperation(TCorvinaRoot *Root, const TKnot &NewStructure,
                                       const QStringList &OldNames, const QStringList &NewNames)
    : TElementOperation(Root, true),
      m_newStructure(std::make_unique<TKnot>(kCopyName)),
      m_oldNames(OldNames),
      m_newNames(NewNames) {
  m_newStructure->Assign(NewStructure);
  m_newStructure->SetName(kCopyName);
  m_newStructure->SetLocalOptions(koList);
}

TEditMetaOperation::~TEditMetaOperation() = default;

void TEditMetaOperation::Replace(TCorvinaRoot &Root, TKnot &Structure, TKnot *Content,
                                 const QStringList &OldNames, const QStringList &NewNames) {
  const TSchemeUpdate update(Root.Scheme());
  // Without a content to put in, the records stay and rebuild with the mapping. With one,
  // they go first, so that the new structure's compile does not rebuild records that are
  // replaced right after: the records read back from the copy are built once, as they come.
  if (Content) EmptyText(*Root.Content());
  ReplaceTextFromCopy(*Root.Meta(), Structure);
  {
    TTextor &textor = Root.Content()->Textor();
    const TTextChange change(nullptr, textor);
    Root.ApplyStructureChange(OldNames, NewNames);
  }
  if (Content) ReplaceTextFromCopy(*Root.Content(), *Content);
}

void TEditMetaOperation::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  auto *root = dynamic_cast<TCorvinaRoot *>(Element);
  if (!root) return;
  if (m_contentAfter) {
    Replace(*root, *m_newStructure, m_contentAfter.get(), {}, {});
    return;
  }
  m_structureBefore = SaveTextCopy(*root->Meta());
  m_contentBefore = SaveTextCopy(*root->Content());
  try {
    Replace(*root, *m_newStructure, nullptr, m_oldNames, m_newNames);
    m_contentAfter = SaveTextCopy(*root->Content());
  } catch (...) {
    // Whatever was rebuilt goes: the structure and every record come back from the copies.
    m_contentAfter.reset();
    Replace(*root, *m_structureBefore, m_contentBefore.get(), {}, {});
    throw;
  }
}

void TEditMetaOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  auto *root = dynamic_cast<TCorvinaRoot *>(Element);
  if (!root || !m_structureBefore || !m_contentBefore) return;
  Replace(*root, *m_structureBefore, m_contentBefore.get(), {}, {});
}

}  // namespace corvina
