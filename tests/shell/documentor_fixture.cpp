// SPDX-License-Identifier: MIT
// The test document kind and the documentor fixture.
#include "documentor_fixture.h"

#include <QFileInfo>

#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TElement_DocRoot, TPanelElement)

void TElement_DocRoot::Load(TSchemeLoader &Loader, TKnot &Knot) {
  // The base element loads first; then Text and Path are read from the same knot.
  TPanelElement::Load(Loader, Knot);
  Text = Knot.ReadString(u"Text");
  // The stored Path is kept as it is when it is empty, already absolute, or the scheme has no file
  // name. Otherwise it is resolved against the file's folder and cleaned: a file /t/a.tdoc with
  // "../x/p" stored gives "/x/p".
  const QString stored = Knot.ReadString(u"Path");
  const QString folder = QFileInfo(Scheme()->FileName()).absolutePath();
  Path = stored.isEmpty() || QDir::isAbsolutePath(stored) || Scheme()->FileName().isEmpty()
             ? stored
             : QDir::cleanPath(QDir(folder).filePath(stored));
}

void TElement_DocRoot::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TPanelElement::Save(Saver, Knot);
  Knot.WriteString(QStringLiteral("Text"), Text);
  // An empty Path writes no Path attribute at all, so loading it back gives an empty string.
  if (Path.isEmpty()) return;
  // Stored relative to the document's folder, as path elements store theirs.
  const QString fileName = Scheme()->FileName();
  // With the file at /t/a.tdoc, a Path of /t/sub/p is written as "sub/p". An unnamed scheme writes
  // Path as it is.
  Knot.WriteString(
      QStringLiteral("Path"),
      fileName.isEmpty() ? Path : QDir(QFileInfo(fileName).absolutePath()).relativeFilePath(Path));
}

// One kind object, made on the first call and shared by the fixture, FileText and WriteDocument.
TTestDocumentKind &TestDocumentKind() {
  static TTestDocumentKind kind;
  return kind;
}

TSetRootText::TSetRootText(TElement_DocRoot *Root, QString Text, QString Path)
    : TElementOperation(Root, false), m_text(std::move(Text)), m_path(std::move(Path)) {}

// The old values are kept before they are overwritten, so UndoOn can restore both. An empty m_path
// leaves Path as it is, and undo then restores that same value.
void TSetRootText::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  auto *root = static_cast<TElement_DocRoot *>(Element);
  m_oldText = root->Text;
  m_oldPath = root->Path;
  root->Text = m_text;
  if (!m_path.isEmpty()) root->Path = m_path;
}

void TSetRootText::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  auto *root = static_cast<TElement_DocRoot *>(Element);
  root->Text = m_oldText;
  root->Path = m_oldPath;
}

// Gives "-" for a file that is missing, that cannot be parsed (any exception), or whose root knot
// is not the test kind's. Otherwise it gives the Text attribute.
QString FileText(const QString &FileName) {
  if (!QFileInfo::exists(FileName)) return QStringLiteral("-");
  TKnot knot;
  try {
    knot.LoadFromFile(FileName);
  } catch (...) {
    return QStringLiteral("-");
  }
  if (knot.Name() != TestDocumentKind().RootKnotName()) return QStringLiteral("-");
  return knot.ReadString(u"Text");
}

// Path is written as given, with no relative conversion, and only when it is not empty.
void WriteDocument(const QString &FileName, const QString &Text, const QString &Path) {
  TKnot knot;
  knot.SetName(TestDocumentKind().RootKnotName());
  knot.WriteString(QStringLiteral("FormatVersion"), QStringLiteral("1.1"));
  knot.WriteString(QStringLiteral("Text"), Text);
  if (!Path.isEmpty()) knot.WriteString(QStringLiteral("Path"), Path);
  knot.SaveToFile(FileName, TTextEncoding::Utf8);
}

DocumentorFixture::DocumentorFixture() {
  InstallEditorHooks();
  RegisterDescriptor(&TestDocumentKind());
  EXPECT_TRUE(dir.isValid());
  recent.SetSessionFile(&session);
  documentor.SetRecentFiles(&recent);
  documentor.SetSheetSettings(&settings);
  documentor.SetOptions(doModifyFormCaption | doOpenFilesFromCommandLine | doSingleDoc |
                        doAutoCreateDoc | doBackupFiles);
  // Every New or Open makes a scheme document of the test kind, sharing the fixture's sheet
  // settings.
  documentor.OnCreateDocument = [this](TDocumentor &, TCreationData) {
    return std::make_unique<TSchemeDocument>(TestDocumentKind(), &settings);
  };
  // Each question is recorded with its text and answered from the front of answers. An empty queue
  // answers Cancel.
  documentor.OnQuestion = [this](TDocumentorQuestion Question, const QString &Text) {
    asked.push_back(Question);
    questionTexts << Text;
    if (answers.empty()) return TQuestionAnswer::Cancel;
    const TQuestionAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  };
  // Each dialog takes one entry. An empty queue or an empty name cancels; any other name is turned
  // into a path in the test folder by File.
  documentor.OnSaveAsDialog = [this](TDocumentor &, TDocument &, QString &Name, bool &Cancel,
                                     bool &Handled) {
    ++saveAsDialogs;
    Handled = true;
    if (saveAsNames.empty() || saveAsNames.front().isEmpty()) {
      Cancel = true;
    } else {
      Name = File(saveAsNames.front());
    }
    if (!saveAsNames.empty()) saveAsNames.pop_front();
  };
  // Errors the documentor shows are collected in errors instead of reaching the application
  // handler. The old handler is put back in the destructor.
  previousHandler = SetApplicationErrorHandler([this](const QString &Text) { errors << Text; });
}

DocumentorFixture::~DocumentorFixture() {
  SetApplicationErrorHandler(previousHandler);
  SetSafeReplaceFault(nullptr);
  SetMaxDocumentBytes(0);
  // Modified is cleared first, so CloseCurrent asks no question and the loop ends once no document
  // is left.
  while (documentor.DocumentCount()) {
    // Test documents go without a question.
    documentor.Current()->UndoRedo().SetModified(false);
    documentor.CloseCurrent();
  }
  TExternalDocuments::Clear();
  UnregisterDescriptor(&TestDocumentKind());
}

TElement_DocRoot *DocumentorFixture::Root() const {
  return Current() ? static_cast<TElement_DocRoot *>(Current()->ContentScheme().Root()) : nullptr;
}

// The edit goes through the undo stack, so it can be undone and it leaves the document modified.
void DocumentorFixture::Edit(const QString &Text, const QString &Path) {
  ASSERT_NE(Root(), nullptr);
  Current()->UndoRedo().Execute(new TSetRootText(Root(), Text, Path));
}

}  // namespace corvina
