// SPDX-License-Identifier: MIT
// The edit window: palette pane, the document's sheet, the log pane with its splitter and
// round button, the find and replace dialogs and the window's tools.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "foundation/itf_object.h"

class QVBoxLayout;

namespace corvina {

class TElementMessages;
class TKnot;
class TLogRoot;
class TPaletteForm;
class TScheme;
class TSearchDialog;
class TSheet;
class TSheetForm;
struct TSearchRequest;

// The round button on the log's splitter: a face in three states (normal, hot, pressed) with
// the mark of the log's severity centred on it.
class TLogButton : public QAbstractButton {
 public:
  explicit TLogButton(QWidget *Parent);
  int Severity() const { return m_severity; }
  void SetSeverity(int Value);
  QSize sizeHint() const override { return {kSize, kSize}; }
  static constexpr int kSize = 20;

 protected:
  void paintEvent(QPaintEvent *Event) override;
  void enterEvent(QEnterEvent *Event) override;
  void leaveEvent(QEvent *Event) override;

 private:
  int m_severity = 0;
  bool m_hot = false;
};

// The bar above the log: dragging it changes the log's height.
class TLogSplitter : public QWidget {
 public:
  explicit TLogSplitter(QWidget *Parent);
  static constexpr int kHeight = 6;
  std::function<int()> OnStartDrag;        // the log height when the drag starts
  std::function<void(int Height)> OnDrag;  // the height the drag asks for

 protected:
  void paintEvent(QPaintEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;

 private:
  int m_startY = 0;
  int m_startHeight = 0;
  bool m_dragging = false;
};

// Shows one scheme document at a time: the palette window over its main sheet, the sheet
// window, and below it the log's sheet, shown exactly while the log holds messages. The
// window owns none of the schemes or sheets it is attached to; the document does.
class TEditForm : public QWidget {
 public:
  explicit TEditForm(QWidget *Parent = nullptr);
  ~TEditForm() override;

  // Called on every document switch with the current document's parts, or with nothing
  // (all null). The log scheme's root must be a TLogRoot; while it is attached its hooks
  // report to this window.
  void Attach(TScheme *Content, TSheet *MainSheet, TSheet *LogSheet, TScheme *LogScheme);
  TScheme *Scheme() const { return m_scheme; }
  TScheme *LogScheme() const { return m_logScheme; }
  TLogRoot *Log() const { return m_log; }

  // The state kept in the main window's placement knot: "Palette"/"Visible" and
  // "Log"/"Height" (10 to half the window's height).
  void LoadState(TKnot &Knot);
  void SaveState(TKnot &Knot) const;

  TPaletteForm &PaletteForm() const { return *m_palette; }
  TSheetForm &MainSheetForm() const { return *m_mainForm; }
  TSheetForm &LogSheetForm() const { return *m_logForm; }
  TLogSplitter &LogSplitter() const { return *m_splitter; }
  TLogButton &LogButton() const { return *m_logButton; }
  // Created on first use; null before.
  TSearchDialog *FindDialog() const { return m_findDialog; }
  TSearchDialog *ReplaceDialog() const { return m_replaceDialog; }

  bool LogShown() const { return m_logShown; }
  int LogHeight() const { return m_logHeight; }
  // Clamped to 10 .. half the window's height.
  void SetLogHeight(int Height);
  static int ClampLogHeight(int Height, int WindowHeight);
  // 3 if any message has kind 3, else 2 if any has kind 2, 4 or 5, else 1 if any has kind
  // 1, else 0.
  static int SeverityOf(const TElementMessages &Messages);

  // The search of the find and replace dialogs (and of F3 afterwards): from the main
  // sheet's focused element; a miss is reported by the sheet window.
  bool FindNext(const TSearchRequest &Request);
  void Replace(const TSearchRequest &Request, const QString &Replacement, bool All);

  QAction *EditFind;
  QAction *EditFindNext;
  QAction *EditReplace;
  QAction *ToolsCheck;
  QAction *ToolsRefresh;
  QAction *ToolsClearLog;
  QAction *ToolsCollapseAll;
  QAction *ToolsExpandedNotEmpty;
  QAction *ToolsExpandAll;
  QAction *ViewPalette;

 protected:
  void resizeEvent(QResizeEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  void OnLanguage(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void SetCaptions();
  void Run(QAction *Action);
  void UpdateActions();
  // After every change of the log and on every attach: the clear action, the pane, the mark.
  void UpdateLog();
  void PlaceLogButton();
  TSearchDialog &SearchDialog(bool ForReplace);
  void DetachLogHooks();

  QVBoxLayout *m_layout;
  TPaletteForm *m_palette;
  TSheetForm *m_mainForm;
  TLogSplitter *m_splitter;
  TSheetForm *m_logForm;
  TLogButton *m_logButton;
  TSearchDialog *m_findDialog = nullptr;
  TSearchDialog *m_replaceDialog = nullptr;
  TScheme *m_scheme = nullptr;
  TScheme *m_logScheme = nullptr;
  TLogRoot *m_log = nullptr;
  bool m_logShown = false;
  int m_logHeight = 130;
  // The last search, for F3.
  QString m_lastText;
  bool m_lastMatchCase = false;
  bool m_lastDown = true;
};

}  // namespace corvina
