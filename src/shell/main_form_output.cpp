// SPDX-License-Identifier: MIT
// The main window's output: the document as a picture, page setup and printing.
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <cmath>

#include "editor/canvas/sheet_settings.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "foundation/error.h"
#include "foundation/localization.h"
#include "model/busy_cursor.h"
#include "shell/documentor.h"
#include "shell/global.h"
#include "shell/main_form.h"
#include "shell/open_save_dialog.h"
#include "shell/scheme_document.h"
#include "shell/settings_tree.h"

namespace corvina {

namespace {

constexpr int kStrUntitled = 2068;
// What a picture or a page shows: the content without marks, selection or caret.
constexpr int kWholeContent = vpInactive | vpNoMarks | vpNoTextSelection | vpNoCaret;

}  // namespace

int TMainForm::PageCount(int ContentHeight, int PageHeight) {
  if (PageHeight <= 0 || ContentHeight <= 0) return 1;
  return (ContentHeight + PageHeight - 1) / PageHeight;
}

bool TMainForm::SaveAsImage(const QString &FileName) {
  TSheet *sheet =
      m_editForm ? CurrentDocument() ? CurrentDocument()->MainSheet() : nullptr : nullptr;
  if (!sheet) return false;
  const QRect whole(0, 0, sheet->DocumentWidth(), sheet->DocumentHeight());
  const TBusyCursor busy;
  QImage image = sheet->PaintToImage(whole, kWholeContent).convertToFormat(QImage::Format_RGB888);
  return image.save(FileName, "PNG");
}

void TMainForm::SaveAsImageWithDialog() {
  TSchemeDocument *document = CurrentDocument();
  if (!document) return;
  m_osdSaveAsImage->FileName = document->FileName().isEmpty()
                                   ? Localization().LoadString(kStrUntitled)
                                   : QFileInfo(document->FileName()).completeBaseName();
  if (!m_osdSaveAsImage->ExecuteSave()) return;
  if (!SaveAsImage(m_osdSaveAsImage->FileName))
    throw EError(Localization().FormatString(2074, {m_osdSaveAsImage->FileName}));
}

void TMainForm::PageSetup() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(m_pageLayout);
  QPageSetupDialog dialog(&printer, this);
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
  if (!sheet) return;
  const TBusyCursor busy;
  // The page layout's margins are the only margins: the painter works on the whole page.
  Printer.setFullPage(true);
  const QRect page = Printer.pageLayout().paintRectPixels(Printer.resolution());
  const double screenDpi = QGuiApplication::primaryScreen()
                               ? QGuiApplication::primaryScreen()->logicalDotsPerInch()
                               : 96.0;
  double scale =
      Printer.resolution() / screenDpi * m_global.Settings().Print().Scale().Value() / 100.0;
  const int width = sheet->DocumentWidth();
  const int height = sheet->DocumentHeight();
  // Content wider than the page is scaled down to fit rather than cut off.
  if (width * scale > page.width() && width > 0) scale = page.width() / double(width);
  const int pageHeight = std::max(1, int(std::floor(page.height() / scale)));
  const int pages = PageCount(height, pageHeight);
  QPainter painter(&Printer);
  for (int i = 0; i < pages; ++i) {
    if (i > 0) Printer.newPage();
    painter.save();
    painter.setClipRect(page);
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    painter.translate(0, -i * pageHeight);
    sheet->Paint(painter, QRect(0, i * pageHeight, width, pageHeight), kWholeContent);
    painter.restore();
  }
}

}  // namespace corvina
