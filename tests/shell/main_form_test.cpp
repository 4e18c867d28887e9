// SPDX-License-Identifier: MIT
// The main window on the offscreen platform: menus and keys, the first start's welcome, the
// edit window following the documentor, -readonly, closing with the session state, dropped
// files, the picture and the printout of the document, and batch runs.
#include "shell/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <map>

#include "database/content_element.h"
#include "database/corvina_root.h"
#include "database/corvina_scheme.h"
#include "database/field_definition_units.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/editor_hooks.h"
#include "editor/editor_units.h"
#include "editor/elements/comment_elements.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/scheme.h"
#include "shell/app_errors.h"
#include "shell/app_web.h"
#include "shell/documentor.h"
#include "shell/edit_form.h"
#include "shell/global.h"
#include "shell/printout.h"
#include "shell/scheme_document.h"
#include "shell/session_file.h"
#include "shell/settings_tree.h"
#include "widgets/range_box.h"
#include "test_files.h"

namespace corvina {
namespace {

void ProcessEvents() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

QString Fixture() { return QDir(CORVINA_FIXTURES).filePath("database/every_kind.cvn"); }

// The welcome comments in an element.
int Welcomes(TElement *Element) {
  int n = 0;
  for (TElement *e = Element->FirstElement(); e; e = e->NextElement()) {
    auto *comment = dynamic_cast<TElement_Comment *>(e);
    n += (comment && comment->Text().startsWith(QStringLiteral("Welcome to"))) + Welcomes(e);
  }
  return n;
}

// The elements of a kind in the document's content text.
template <class T>
int CountIn(TElement *Element) {
  int n = 0;
  for (TElement *e = Element->FirstElement(); e; e = e->NextElement())
    n += (dynamic_cast<T *>(e) ? 1 : 0) + CountIn<T>(e);
  return n;
}

class MainForm : public testing::Test {
 protected:
  MainForm() {
    InstallEditorHooks();
    RegisterEditorUnits();
    RegisterDatabaseUnits();
    previousErrors = SetApplicationErrorHandler([this](const QString &m) { errors << m; });
  }
  ~MainForm() override {
    // A switch makes the document's folder current: the next tests keep their own.
    QDir::setCurrent(savedCurrent);
    SetApplicationErrorHandler(previousErrors);
    TMainForm::StartInstance = savedStart;
  }

  // A window over the settings folder, started as the first activation would.
  std::unique_ptr<TMainForm> Open(const QStringList &Arguments = {}, bool ReadOnly = false) {
    global = std::make_unique<TGlobal>(Arguments, dir.path());
    auto form = std::make_unique<TMainForm>(*global, ReadOnly);
    form->Documentor().OnQuestion = [](TDocumentorQuestion, const QString &) {
      return TQuestionAnswer::No;
    };
    form->resize(800, 600);
    form->Start();
    ProcessEvents();
    return form;
  }
  TCorvinaRoot *Root(TMainForm &Form) {
    TSchemeDocument *d = Form.CurrentDocument();
    return d ? dynamic_cast<TCorvinaRoot *>(d->ContentScheme().Root()) : nullptr;
  }
  QString Copy(const QString &Name) {
    const QString file = QDir(dir.path()).filePath(Name);
    QFile::remove(file);
    EXPECT_TRUE(QFile::copy(Fixture(), file));
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file;
  }

  const QString savedCurrent = QDir::currentPath();
  QTemporaryDir dir;
  std::unique_ptr<TGlobal> global;
  QStringList errors;
  TApplicationErrorHandler previousErrors;
  std::function<bool(const QString &)> savedStart = TMainForm::StartInstance;
};

TEST_F(MainForm, MenusAndKeys) {
  auto form = Open();
  QStringList menus;
  for (QAction *a : form->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&Service", "&View", "&Help"}));
  QStringList file;
  for (QAction *a : form->miFile->actions())
    if (a->isVisible() && !a->isSeparator()) file << a->text();
  EXPECT_EQ(file.mid(0, 6), QStringList({"New", "Open...", "Save", "Save\u00A0As...",
                                         "Page Setup...", "Print..."}));
  EXPECT_EQ(file.last(), QStringLiteral("Exit"));
  // Every key has one action in the window, F1 and F5 included.
  std::map<QString, QStringList> owners;
  // The log's sheet window keeps its keys to itself (they work only while it has the focus).
  const QObject *logForm = &form->EditForm().LogSheetForm();
  for (QAction *a : form->findChildren<QAction *>()) {
    if (a->parent() == logForm) continue;
    for (const QKeySequence &key : a->shortcuts())
      if (!a->objectName().isEmpty() || !a->text().isEmpty())
        owners[key.toString()] << (a->text().isEmpty() ? a->objectName() : a->text());
  }
  for (const auto &[key, names] : owners)
    EXPECT_EQ(names.size(), 1) << key.toStdString() << ": " << names.join(", ").toStdString();
  EXPECT_EQ(owners["F1"], QStringList({"Online Help"}));
  EXPECT_EQ(owners["F5"], QStringList({"Check All"}));
  EXPECT_EQ(owners["Ctrl+S"].size(), 1);
  EXPECT_EQ(owners["Ctrl+P"], QStringList({"Print..."}));
  EXPECT_EQ(form->FileSaveAsImage->shortcut(), QKeySequence("Ctrl+Shift+I"));
}

TEST_F(MainForm, EveryMenuItemHasAHintInTheUsersLanguage) {
  const QString file = Copy("a.cvn");
  auto form = Open({file});
  form->Documentor().CloseAll();  // the file goes into the recent list
  ProcessEvents();
  auto missing = [&] {
    QStringList list;
    for (QMenu *menu : {form->miFile, form->miEdit, form->miService, form->miView, form->miHelp})
      for (QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator() && a->statusTip().isEmpty()) list << a->text();
    return list;
  };
  EXPECT_EQ(missing(), QStringList());
  EXPECT_EQ(form->FilePrint->statusTip(), QStringLiteral("Print the document"));
  // A recent file's hint is its full name.
  QStringList recent;
  for (QAction *a : form->miFile->actions())
    if (a->data().toString() == file) recent << a->statusTip();
  EXPECT_EQ(recent, QStringList({file}));
  // The Help menu's items in order.
  QStringList help;
  for (QAction *a : form->miHelp->actions())
    if (!a->isSeparator()) help << a->text();
  EXPECT_EQ(help, QStringList({"Online Help", "Check for Updates", "Program Home Page",
                               "Program Forum", "Contact Developers", "About"}));
  // Another language re-captions the hints too.
  global->Settings().General().Language().SetValue(QStringLiteral("DEU"));
  ProcessEvents();
  EXPECT_EQ(form->FilePrint->statusTip(), QStringLiteral("Das Dokument drucken"));
  EXPECT_EQ(missing(), QStringList());
  global->Settings().General().Language().SetValue(QString());
  ProcessEvents();
  EXPECT_EQ(form->FilePrint->statusTip(), QStringLiteral("Print the document"));
}

TEST_F(MainForm, TheHelpMenusPagesOpenFromTheInformationDocument) {
  auto form = Open();
  const auto savedOpen = TAppWeb::OpenAddress;
  QStringList opened;
  TAppWeb::OpenAddress = [&](const QString &Address) {
    opened << Address;
    return true;
  };
  for (QAction *a :
       {form->HelpOnlineHelp, form->HelpProgramPage, form->HelpForum, form->HelpSendMessage})
    a->trigger();
  TAppWeb::OpenAddress = savedOpen;
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  ASSERT_EQ(opened.size(), 4);
  // Until the program has pages of its own, each is its README.
  for (const QString &address : opened)
    EXPECT_TRUE(address.endsWith("/README.md")) << address.toStdString();
}

TEST_F(MainForm, TheFirstStartWelcomesOnceAndOutsideTheHistory) {
  {
    auto form = Open();
    ASSERT_EQ(global->FirstRun(), true);
    TSchemeDocument *document = form->CurrentDocument();
    ASSERT_NE(document, nullptr);
    TContentElement *content = Root(*form)->Content();
    ASSERT_EQ(CountIn<TElement_Comment>(content), 1);
    auto *comment = static_cast<TElement_Comment *>(content->FirstElement());
    EXPECT_TRUE(comment->Text().startsWith(QStringLiteral("Welcome to Corvina!")))
        << comment->Text().toStdString();
    EXPECT_TRUE(comment->Text().contains(QStringLiteral("Getting Started: ")));
    // Nothing to undo and nothing to save: the welcome is no edit of the user's.
    EXPECT_FALSE(document->Modified());
    EXPECT_FALSE(document->UndoRedo().CanUndo());
    // The edit window shows the document.
    EXPECT_EQ(form->EditForm().Scheme(), &document->ContentScheme());
    EXPECT_EQ(form->EditForm().MainSheetForm().Sheet(), document->MainSheet());
    EXPECT_TRUE(form->FilePrint->isEnabled());
    form->close();
  }
  // The second start has a session file: a new document without the welcome.
  auto form = Open();
  EXPECT_FALSE(global->FirstRun());
  EXPECT_EQ(CountIn<TElement_Comment>(Root(*form)->Content()), 0);
  // A file from the command line never gets it either.
}

TEST_F(MainForm, AFileFromTheCommandLineReadOnlyAndNoWelcome) {
  const QString file = Copy("a.cvn");
  auto form = Open({file, "-readonly"}, true);
  TSchemeDocument *document = form->CurrentDocument();
  ASSERT_NE(document, nullptr) << errors.join("\n").toStdString();
  EXPECT_EQ(document->FileName(), file);
  EXPECT_EQ(Welcomes(Root(*form)->Content()), 0);
  EXPECT_NE(document->ContentScheme().ReadOnly(), TScheme::roEditable);
  EXPECT_TRUE(form->windowTitle().contains("a")) << form->windowTitle().toStdString();
  EXPECT_TRUE(form->close());
}

TEST_F(MainForm, ClosingSavesTheSessionState) {
  {
    auto form = Open();
    form->show();
    ProcessEvents();
    form->EditForm().ViewPalette->trigger();  // the palette hidden
    EXPECT_TRUE(form->close());
  }
  TSessionFile session;
  session.SetFileName(global->SessionFile().FileName());
  session.LoadFile();
  ASSERT_EQ(session.LoadState(), slLoaded);
  TKnot *main = session.Root().FindKnot(u"MainForm");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->FindKnot(u"Palette"), nullptr);
  EXPECT_FALSE(main->FindKnot(u"Palette")->ReadBoolean(u"Visible", true));
  // The next window starts with the palette hidden.
  auto form = Open();
  EXPECT_FALSE(form->EditForm().ViewPalette->isChecked());
}

TEST_F(MainForm, RecentFilesShowTheDocumentIcon) {
  const QString a = Copy("a.cvn");
  auto form = Open({a});
  ASSERT_NE(form->CurrentDocument(), nullptr);
  form->Documentor().CloseAll();
  ProcessEvents();
  QList<QAction *> recent;
  for (QAction *item : form->miFile->actions())
    if (item->data().toString() == a) recent << item;
  ASSERT_EQ(recent.size(), 1);
  EXPECT_EQ(recent[0]->text(), QStringLiteral("a"));
  EXPECT_FALSE(recent[0]->icon().isNull());
}

TEST_F(MainForm, DroppedFilesOpenTheFirstAndStartTheOthers) {
  auto form = Open();
  QStringList started;
  TMainForm::StartInstance = [&](const QString &File) {
    started << File;
    return true;
  };
  const QString a = Copy("a.cvn"), b = Copy("b.cvn"), c = Copy("c.cvn");
  form->OpenDroppedFiles({a, b, c});
  ProcessEvents();
  ASSERT_NE(form->CurrentDocument(), nullptr);
  EXPECT_EQ(form->CurrentDocument()->FileName(), a);
  EXPECT_EQ(started, QStringList({b, c}));
  // A file that does not open starts nothing else.
  started.clear();
  form->OpenDroppedFiles({QDir(dir.path()).filePath("missing.cvn"), b});
  EXPECT_TRUE(started.isEmpty());
  EXPECT_EQ(form->CurrentDocument()->FileName(), a);
}

TEST_F(MainForm, ATallDocumentIsLaidOutForTheWindowWithItsBarAndFitsItsWidth) {
  // Records of one text field, far more than the window shows.
  QString text = QStringLiteral(
      "<Corvina FormatVersion=\"1.1\">\r\n\t<Meta>\r\n\t\t<TextField>\r\n"
      "\t\t\t<Name Value=\"Title\"/>\r\n\t\t</TextField>\r\n\t</Meta>\r\n\t<Content>\r\n");
  for (int i = 0; i < 300; ++i)
    text += QStringLiteral("%1\t\t<Record>\r\n\t\t\t<Title Value=\"Book %2\"/>\r\n"
                           "\t\t</Record>\r\n")
                .arg(i > 0 ? QStringLiteral("\t\t<Br/>\r\n") : QString())
                .arg(i);
  text += QStringLiteral("\t</Content>\r\n</Corvina>\r\n");
  const QString file = QDir(dir.path()).filePath(QStringLiteral("tall.cvn"));
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
  }
  global = std::make_unique<TGlobal>(QStringList{file}, dir.path());
  TMainForm form(*global, false);
  form.resize(800, 600);
  form.show();
  ProcessEvents();
  TRangeBox &box = form.EditForm().MainSheetForm().Box();
  const QSize withBar = box.ClientSizeWithVerticalBar();
  form.Start();
  ProcessEvents();
  TSchemeDocument *document = form.CurrentDocument();
  ASSERT_NE(document, nullptr) << errors.join("\n").toStdString();
  ASSERT_EQ(Root(form)->Content()->RecordCount(), 300);
  // The document was told the size of the view with its vertical bar before it was laid out,
  // and kept it: the bar showed, and nothing was laid out again for another width.
  EXPECT_EQ(document->ViewSizeHint(), withBar);
  TSheet &sheet = *document->MainSheet();
  EXPECT_TRUE(box.verticalScrollBar()->isVisible());
  EXPECT_EQ(box.ClientSize(), withBar);
  EXPECT_EQ(sheet.ViewSize(), withBar);
  // The document stands inside the sheet's padding and still fits the width: no horizontal
  // bar.
  EXPECT_LE(sheet.DocumentWidth(), box.ClientSize().width());
  EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
  EXPECT_TRUE(form.close());
}

TEST_F(MainForm, ThePictureAndThePrintoutOfTheDocument) {
  const QString file = Copy("a.cvn");
  auto form = Open({file});
  ASSERT_NE(form->CurrentDocument(), nullptr);
  const QString png = QDir(dir.path()).filePath("a.png");
  ASSERT_TRUE(form->SaveAsImage(png));
  QImage image(png);
  ASSERT_FALSE(image.isNull());
  TSheet *sheet = form->CurrentDocument()->MainSheet();
  EXPECT_EQ(image.size(), QSize(sheet->DocumentWidth(), sheet->DocumentHeight()));
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  image.save(QDir(CORVINA_TEST_OUTPUT).filePath("main_form_document.png"));
  // Printing to a PDF file needs no printer.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QDir(dir.path()).filePath("a.pdf");
  printer.setOutputFileName(pdf);
  form->PrintTo(printer);
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  // Pages: no gaps, no overlaps, at least one.
  const struct {
    int Content, Page, Pages;
  } cases[] = {{0, 100, 1},     {1, 100, 1},     {100, 100, 1}, {101, 100, 2},
               {1000, 100, 10}, {1001, 100, 11}, {50, 0, 1}};
  for (const auto &c : cases)
    EXPECT_EQ(TMainForm::PageCount(c.Content, c.Page), c.Pages) << c.Content << "/" << c.Page;
}

// The pages of a PDF file.
int PdfPages(const QString &File) {
  const QString text = QString::fromLatin1(ReadAll(File));
  return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

TEST_F(MainForm, ThePrintoutTakesThePrintFontSizeAndGivesTheDocumentBack) {
  const QString file = Copy("a.cvn");
  auto form = Open({file});
  TSchemeDocument *document = form->CurrentDocument();
  ASSERT_NE(document, nullptr);
  TSheet *sheet = document->MainSheet();
  TContentElement *content = Root(*form)->Content();
  sheet->SetViewSize(QSize(600, 400));
  const QSize size(sheet->DocumentWidth(), sheet->DocumentHeight());
  TVisualElement *focused = sheet->Focused();
  ASSERT_NE(focused, nullptr);
  const QRect page(40, 50, 700, 1000);
  const QRgb grey = qRgb(128, 128, 128);
  TPrintSettings &print = global->Settings().Print();
  sheet->Settings().NonPrintingCharacters().SetValue(true);
  std::vector<int> heights;
  for (int step : {fssNormal, fssLarge, fssGreat}) {
    print.FontSize().SetValue(step);
    {
      TPrintout printout(*sheet, *content, print, page, 192, 96);
      TSheetSettings &settings = printout.Sheet().Settings();
      EXPECT_EQ(content->Sheet(), &printout.Sheet());
      EXPECT_EQ(settings.FontSize().Value(), step);
      EXPECT_EQ(settings.Theme().Value(), print.Theme().Value());
      EXPECT_TRUE(settings.NonPrintingCharacters().Value());
      EXPECT_FALSE(settings.IncreaseWorkspaceHeight().Value());
      // At twice the screen's resolution and the default 50 percent, a unit is a pixel; the
      // sheet is laid out as wide as the page, and what is wider is scaled down to fit.
      EXPECT_LE(printout.Scale(), 1.0);
      EXPECT_GT(printout.Scale(), 0.95);
      EXPECT_LE(printout.Sheet().DocumentWidth() * printout.Scale(), page.width() + 0.01);
      heights.push_back(printout.Sheet().DocumentHeight());
      QImage image(800, 1100, QImage::Format_RGB32);
      image.fill(grey);
      QPainter painter(&image);
      printout.PaintPage(painter, 0);
      painter.end();
      // The page is painted inside its rectangle only.
      EXPECT_EQ(image.pixel(page.left() - 1, page.top() + 5), grey);
      EXPECT_EQ(image.pixel(page.left() + 5, page.top() - 1), grey);
      EXPECT_NE(image.pixel(page.left() + 1, page.top() + 1), grey);
      ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
      image.save(QDir(CORVINA_TEST_OUTPUT).filePath(QStringLiteral("printout_%1.png").arg(step)));
    }
    // The content is back, laid out as before, with its focus.
    EXPECT_EQ(content->Sheet(), sheet);
    EXPECT_EQ(QSize(sheet->DocumentWidth(), sheet->DocumentHeight()), size);
    EXPECT_EQ(sheet->Focused(), focused);
  }
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_LT(heights[0], heights[1]);
  EXPECT_LT(heights[1], heights[2]);

  // Printed to PDF at the great size and full scale: one PDF page per page of the printout.
  print.Scale().SetValue(100);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QDir(dir.path()).filePath("great.pdf");
  printer.setOutputFileName(pdf);
  int pages = 0;
  {
    printer.setFullPage(true);
    TPrintout printout(
        *sheet, *content, print, printer.pageLayout().paintRectPixels(printer.resolution()),
        printer.resolution(), QGuiApplication::primaryScreen()->logicalDotsPerInch());
    pages = printout.PageCount();
  }
  form->PrintTo(printer);
  EXPECT_EQ(PdfPages(pdf), pages);
  EXPECT_EQ(content->Sheet(), sheet);
}

TEST_F(MainForm, BatchRunsOpenReportAndSaveOnlySoundFiles) {
  const QString good = Copy("good.cvn");
  const QByteArray before = ReadAll(good);
  // Saved in place, with a backup.
  TBatchFileResult r = TMainForm::ProcessBatchFile(good, true, true);
  EXPECT_TRUE(r.Ok) << r.Messages.join("\n").toStdString();
  EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("good.~cvn")));
  EXPECT_EQ(ReadAll(QDir(dir.path()).filePath("good.~cvn")), before);
  // A newer format version: reported and never saved over.
  const QString newer = QDir(dir.path()).filePath("newer.cvn");
  QByteArray text = before;
  text.replace("FormatVersion=\"1.1\"", "FormatVersion=\"9.0\"");
  WriteFile(newer, text);
  r = TMainForm::ProcessBatchFile(newer, true, false);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(ReadAll(newer), text);
  EXPECT_FALSE(r.Messages.isEmpty());
  // Without -save the same file is only reported, which is no failure.
  r = TMainForm::ProcessBatchFile(newer, false, false);
  EXPECT_TRUE(r.Ok);
  // Kinds the program does not know, and files that do not open.
  const QString text2 = QDir(dir.path()).filePath("notes.txt");
  WriteFile(text2, "hello");
  r = TMainForm::ProcessBatchFile(text2, true, false);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Messages, QStringList({"Unsupported file type: " + text2}));
  QStringList lines;
  TStartOptions options =
      ParseStartOptions({good, QDir(dir.path()).filePath("missing.cvn"), "-exit", "-save"});
  EXPECT_EQ(RunBatch(
                options,
                [](const QString &File, bool Save) {
                  return TMainForm::ProcessBatchFile(File, Save, false);
                },
                lines),
            1);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.last().contains("missing.cvn")) << lines.join("\n").toStdString();
}

}  // namespace
}  // namespace corvina
