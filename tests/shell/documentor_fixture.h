// SPDX-License-Identifier: MIT
// A small document kind, a documentor with recorded questions and errors, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "editor/canvas/sheet_settings.h"
#include "editor/editor_hooks.h"
#include "editor/sheet/panel_element.h"
#include "foundation/knot.h"
#include "foundation/safe_replace.h"
#include "foundation/undo_redo.h"
#include "model/scheme.h"
#include "model/scheme_descriptor.h"
#include "model/scheme_operations.h"
#include "shell/app_errors.h"
#include "shell/document.h"
#include "shell/documentor.h"
#include "shell/recent_files.h"
#include "shell/scheme_document.h"
#include "shell/session_file.h"

namespace corvina {

// The root of the test documents: a text, and a path kept relative to the document's folder
// (absolute while the document has no file name).
class TElement_DocRoot : public TPanelElement {
  CORVINA_ELEMENT(TElement_DocRoot)
 public:
  explicit TElement_DocRoot(const TElementInit &Init) : TPanelElement(Init) {}
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;

  QString Text;
  QString Path;  // absolute
};

// The test document kind: extension "tdoc", top knot "TestDocument", caption "Test".
class TTestDocumentKind : public TSchemeDescriptor {
 public:
  QString Caption() const override { return QStringLiteral("Test"); }
  QString Description() const override { return QStringLiteral("Test documents"); }
  QString Extension() const override { return QStringLiteral("tdoc"); }
  QString RootKnotName() const override { return QStringLiteral("TestDocument"); }
  int IconResource() const override { return 0; }
  int Order() const override { return -1000; }
  const TElementClass *RootClass() const override { return &TElement_DocRoot::StaticClass(); }
};
TTestDocumentKind &TestDocumentKind();

// Sets the root's text (and path) as one undoable step that modifies the document.
class TSetRootText : public TElementOperation {
 public:
  TSetRootText(TElement_DocRoot *Root, QString Text, QString Path = {});
  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  QString m_text, m_path, m_oldText, m_oldPath;
};

// The text of a test document file, "-" when the file is missing or not a test document.
QString FileText(const QString &FileName);
// Writes a test document with Text.
void WriteDocument(const QString &FileName, const QString &Text, const QString &Path = {});

class DocumentorFixture : public ::testing::Test {
 protected:
  DocumentorFixture();
  ~DocumentorFixture() override;

  QString File(const QString &Name) const { return dir.filePath(Name); }
  TSchemeDocument *Current() const { return dynamic_cast<TSchemeDocument *>(documentor.Current()); }
  TElement_DocRoot *Root() const;
  // Edits the current document as the user would: one undoable step.
  void Edit(const QString &Text, const QString &Path = {});

  QTemporaryDir dir;
  TSheetSettings settings{nullptr};
  TSessionFile session;
  TRecentFiles recent;
  TDocumentor documentor;
  // Answers to the questions, taken in order (Cancel when none is left), and what was asked.
  std::deque<TQuestionAnswer> answers;
  std::vector<TDocumentorQuestion> asked;
  QStringList questionTexts;
  // Names the save-as dialog gives, in order; an empty name cancels it. Counted when asked.
  std::deque<QString> saveAsNames;
  int saveAsDialogs = 0;
  QStringList errors;
  TApplicationErrorHandler previousHandler;
};

}  // namespace corvina
