// SPDX-License-Identifier: MIT
// The main window's output: the document as a picture, page setup and printing.
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include "editor/canvas/sheet_settings.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "foundation/error.h"
#include "foundation/localization.h"
#include "model/busy_cursor.h"
#include "model/scheme_descriptor.h"
#include "shell/documentor.h"
#include "shell/global.h"
#include "shell/main_form.h"
#include "shell/open_save_dialog.h"
#include "shell/printout.h"
#include "shell/scheme_document.h"
#include "shell/settings_tree.h"

namespace corvina {

namespace {

// String id of the name offered for a document that has no file yet.
constexpr int kStrUntitled = 2068;
// What a picture or a page shows: the content without marks, selection or caret.
constexpr int kWholeContent = vpInactive | vpNoMarks | vpNoTextSelection | vpNoCaret;

}  // namespace

int TMainForm::PageCount(int ContentHeight, int PageHeight) {
  // Forwarded to TPrintout, so the count matches the pages PrintTo paints.
  return TPrintout::PageCount(ContentHeight, PageHeight);
}

bool TMainForm::SaveAsImage(const QString &FileName) {
  TSheet *sheet =
      m_editForm ? CurrentDocument() ? CurrentDocument()->MainSheet() : nullptr : nullptr;
  if (!sheet) return false;
  // The whole document from its origin, not only the part that is visible.
  const QRect whole(0, 0, sheet->DocumentWidth(), sheet->DocumentHeight());
  const TBusyCursor busy;
  // Converting to RGB888 leaves out the alpha channel, so the PNG is opaque.
  QImage image = sheet->PaintToImage(whole, kWholeContent).convertToFormat(QImage::Format_RGB888);
  return image.save(FileName, "PNG");
}

void TMainForm::SaveAsImageWithDialog() {
  TSchemeDocument *document = CurrentDocument();
  if (!document) return;
  // completeBaseName drops the folder and only the last extension, so "a.b.c" proposes "a.b".
  m_osdSaveAsImage->FileName = document->FileName().isEmpty()
                                   ? Localization().LoadString(kStrUntitled)
                                   : QFileInfo(document->FileName()).completeBaseName();
  if (!m_osdSaveAsImage->ExecuteSave()) return;
  // A failed write is thrown as an EError formatted with the file name, out through the action's
  // RunGuarded call.
  if (!SaveAsImage(m_osdSaveAsImage->FileName))
    throw EError(Localization().FormatString(2074, {m_osdSaveAsImage->FileName}));
}

void TMainForm::PageSetup() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(m_pageLayout);
  QPageSetupDialog dialog(&printer, this);
  // The layout is kept only when the dialog is accepted. The next page setup and every print start
  // from it.
  if (dialog.exec() == QDialog::Accepted) m_pageLayout = printer.pageLayout();
}

void TMainForm::Print() {
  if (!CurrentDocument()) return;
  // A PDF file is always a printer, so the dialog always has somewhere to print.
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(m_pageLayout);
  printer.setDocName(windowTitle());
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTo(printer);
}

void TMainForm::PrintTo(QPrinter &Printer) {
  TSchemeDocument *document = CurrentDocument();
  TSheet *sheet = document ? document->MainSheet() : nullptr;
  auto *content =
      sheet
          ? dynamic_cast<TVisualElement *>(document->Kind().MainElement(&document->ContentScheme()))
          : nullptr;
  // Nothing prints unless the kind's main element is a visual element on the main sheet.
  if (!content || content->Sheet() != sheet) return;
  const TBusyCursor busy;
  sheet->CloseEditing();
  // The page layout's margins are the only margins: the painter works on the whole page.
  Printer.setFullPage(true);
  // The paint rectangle comes from the layout's margins, in printer pixels. For example, a width
  // of 160 mm at 1200 dpi gives about 7559 pixels.
  const QRect page = Printer.pageLayout().paintRectPixels(Printer.resolution());
  // Falls back to 96 when there is no primary screen.
  const double screenDpi = QGuiApplication::primaryScreen()
                               ? QGuiApplication::primaryScreen()->logicalDotsPerInch()
                               : 96.0;
  TPrintout printout(*sheet, *content, m_global.Settings().Print(), page, Printer.resolution(),
                     screenDpi);
  QPainter painter(&Printer);
  const int pages = printout.PageCount();
  for (int i = 0; i < pages; ++i) {
    // A new page goes only between pages, because calling it before the first page would leave
    // that page empty.
    if (i > 0) Printer.newPage();
    printout.PaintPage(painter, i);
  }
}

}  // namespace corvina
