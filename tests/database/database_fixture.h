// SPDX-License-Identifier: MIT
// A database document made through its descriptor, shown on a sheet, with loading and saving.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "database/corvina_root.h"
#include "database/corvina_scheme.h"
#include "database/field_definition_units.h"
#include "editor/editor_units.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme_filer.h"
#include "visual_test_kinds.h"

namespace corvina {

inline QByteArray ReadFileBytes(const QString &Path) {
  QFile file(Path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Path.toStdString();
  return file.readAll();
}

class DatabaseFixture : public SheetFixture {
 protected:
  DatabaseFixture() {
    RegisterEditorUnits();
    RegisterDatabaseUnits();
    sheet.SetViewSize(QSize(900, 600));
    document = NewDocument();
  }
  ~DatabaseFixture() override { CloseDocument(); }

  const TSchemeDescriptor &Kind() { return CorvinaSchemeDescriptor(); }

  // A new document of the database kind, its main element shown on the sheet.
  std::unique_ptr<TScheme> NewDocument() {
    auto scheme = std::make_unique<TScheme>(Kind().RootClass(), Kind().RootKnotName());
    scheme->SetMessages(&log);
    scheme->SetUndoRedo(std::make_unique<TUndoRedo>());
    Kind().InitNewDocument(scheme.get());
    return scheme;
  }
  TCorvinaRoot *Root() const { return static_cast<TCorvinaRoot *>(document->Root()); }
  TContentElement *Content() const { return Root()->Content(); }
  TMetaElement *Meta() const { return Root()->Meta(); }
  void ShowContent() { Show(static_cast<TVisualElement *>(Kind().MainElement(document.get()))); }
  void CloseDocument() {
    if (!document) return;
    if (Content()->VisualParent() == sheet.Root()) Content()->SetVisualParent(nullptr);
    document.reset();
  }

  // Loads the stored document Text into a fresh document; the log holds the load's messages.
  void LoadText(const QString &Text) {
    CloseDocument();
    document = NewDocument();
    log.Clear();
    TKnot knot;
    knot.LoadFromText(Text);
    document->LoadFromKnot(document->Root(), fmDocument, knot);
  }
  // The document as a file stores it.
  QString SavedText() {
    TKnot knot;
    document->SaveToKnot(document->Root(), fmDocument, kDocumentSaveOptions, knot);
    return knot.SaveToText();
  }
  QString FilePath(const QString &Name) {
    EXPECT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
    return QDir(CORVINA_TEST_OUTPUT).filePath(Name);
  }
  QStringList LogTexts() const {
    QStringList texts;
    for (int i = 0; i < log.Count(); ++i) texts << log.Items(i)->Text();
    return texts;
  }

  TElementMessages log;
  std::unique_ptr<TScheme> document;
};

}  // namespace corvina
