// SPDX-License-Identifier: MIT
// A printout of a document: its content laid out on a sheet of its own with the print settings.
#pragma once

#include <QRect>
#include <memory>

#include "editor/canvas/sheet_settings.h"
#include "editor/sheet/sheet.h"
#include "foundation/knot.h"

class QPainter;

namespace corvina {

class TVisualElement;

// For its life the document's content element stands on a sheet of its own, made with its
// own sheet settings: the print theme and font size ("Print"/"Theme", "Print"/"FontSize"),
// the non-printing characters as on the main sheet, no extra workspace height. The sheet is
// laid out as wide as a page holds at the print scale. Destroying the printout puts the
// content back on the main sheet, lays it out there again and restores the focus, the caret
// and the scroll position (through the main sheet's view state).
class TPrintout {
 public:
  // PageRect: the printable rectangle in device pixels; DeviceDpi and ScreenDpi: pixels per
  // inch of the device and of the screen the sheet measures for.
  TPrintout(TSheet &MainSheet, TVisualElement &Content, TPrintSettings &Print, QRect PageRect,
            double DeviceDpi, double ScreenDpi);
  ~TPrintout();
  TPrintout(const TPrintout &) = delete;
  TPrintout &operator=(const TPrintout &) = delete;

  TSheet &Sheet() { return *m_sheet; }
  // Device pixels per sheet unit.
  double Scale() const { return m_scale; }
  // Sheet units of content a page holds, and the pages: at least one, with no gaps and no
  // overlaps.
  int PageHeight() const { return m_pageHeight; }
  int PageCount() const;
  static int PageCount(int ContentHeight, int PageHeight);
  // Paints page Page (from 0) onto Painter (in device pixels) at the page rectangle.
  void PaintPage(QPainter &Painter, int Page);

  // The largest picture of a page, in bytes: a page is painted at up to the device's
  // resolution, less where the picture would be larger than this.
  static constexpr double kPageBudget = 64.0 * 1024 * 1024;

 private:
  static void Place(TVisualElement &Content, TSheet &Sheet);

  TSheet &m_main;
  TVisualElement &m_content;
  TKnot m_mainState;
  TSheetSettings m_settings;
  std::unique_ptr<TSheet> m_sheet;
  QRect m_page;
  double m_scale = 1;
  int m_pageHeight = 1;
};

}  // namespace corvina
