// SPDX-License-Identifier: MIT
// The printout's sheet: moving the content onto it and back, pages and their painting.
#include "shell/printout.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "editor/canvas/sheet_canvas.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/visual_element.h"

namespace corvina {

namespace {

// What a page shows: the content without marks, selection or caret.
constexpr int kWholeContent = vpInactive | vpNoMarks | vpNoTextSelection | vpNoCaret;

}  // namespace

TPrintout::TPrintout(TSheet &MainSheet, TVisualElement &Content, TPrintSettings &Print,
                     QRect PageRect, double DeviceDpi, double ScreenDpi)
    : m_main(MainSheet), m_content(Content), m_settings(nullptr), m_page(PageRect) {
  m_settings.NonPrintingCharacters().SetValue(MainSheet.Settings().NonPrintingCharacters().Value());
  m_settings.IncreaseWorkspaceHeight().SetValue(false);
  Print.AssignTo(m_settings);
  m_scale = DeviceDpi / (ScreenDpi > 0 ? ScreenDpi : 96.0) * Print.Scale().Value() / 100.0;
  if (m_scale <= 0) m_scale = 1;
  m_main.SaveViewState(m_mainState);
  m_sheet = std::make_unique<TSheet>(m_settings);
  m_sheet->BeginUpdate();
  Place(m_content, *m_sheet);
  // As wide as a page, and as high as nothing: a text that takes its minimum height from
  // what it is offered (the workspace of the screen) ends at its content on paper.
  m_sheet->SetViewSize(QSize(std::max(1, int(std::lround(m_page.width() / m_scale))), 1));
  m_sheet->Root()->Relayout(false, true, true, true);
  m_sheet->EndUpdate();
  // Content that cannot be made as narrow as the page is scaled down to fit, not cut off.
  const int width = m_sheet->DocumentWidth();
  if (width > 0 && width * m_scale > m_page.width()) m_scale = m_page.width() / double(width);
  m_pageHeight = std::max(1, int(std::floor(m_page.height() / m_scale)));
}

TPrintout::~TPrintout() {
  m_main.BeginUpdate();
  Place(m_content, m_main);
  m_main.Root()->Relayout(false, true, true, true);
  m_main.InvalidateRect(nullptr);
  m_main.EndUpdate();
  m_main.RestoreViewState(m_mainState);
  // The content has left it: the sheet and then its settings go.
  m_sheet.reset();
}

void TPrintout::Place(TVisualElement &Content, TSheet &Sheet) {
  const QMargins padding = Sheet.Canvas().ThemePadding(steSheet);
  Content.SetBounds(QRect(QPoint(padding.left(), padding.top()), Content.BoundsRect().size()),
                    Content.Descent());
  Content.SetVisualParent(Sheet.Root());
}

int TPrintout::PageCount(int ContentHeight, int PageHeight) {
  if (PageHeight <= 0 || ContentHeight <= 0) return 1;
  return (ContentHeight + PageHeight - 1) / PageHeight;
}

int TPrintout::PageCount() const { return PageCount(m_sheet->DocumentHeight(), m_pageHeight); }

void TPrintout::PaintPage(QPainter &Painter, int Page) {
  const int width = std::max(1, m_sheet->DocumentWidth());
  const QRect part(0, Page * m_pageHeight, width, m_pageHeight);
  // The page's picture has up to one pixel per device pixel, within the budget.
  const double pixels = double(part.width()) * part.height() * 4;
  const double ratio = std::clamp(std::min(m_scale, std::sqrt(kPageBudget / pixels)), 1.0, 16.0);
  TSheetCanvas &canvas = m_sheet->Canvas();
  const qreal savedRatio = canvas.DevicePixelRatio();
  canvas.SetDevicePixelRatio(ratio);
  Painter.save();
  Painter.setClipRect(m_page);
  Painter.translate(m_page.topLeft());
  Painter.scale(m_scale, m_scale);
  Painter.translate(0, -part.top());
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  m_sheet->Paint(Painter, part, kWholeContent);
  Painter.restore();
  canvas.SetDevicePixelRatio(savedRatio);
}

}  // namespace corvina
