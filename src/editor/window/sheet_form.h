// SPDX-License-Identifier: MIT
// The sheet window: a scrolling box over one sheet, its editing actions, menu and services.
#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPoint>
#include <QWidget>
#include <memory>
#include <vector>

#include "foundation/itf_object.h"
#include "foundation/property.h"
#include "widgets/range_box.h"

namespace corvina {

class TDropDownControl;
class TFindData;
class TScheme;
class TSheet;
class TVisualElement;

// The settings of every sheet window ("SheetForm"): whether elements' hints are shown.
class TSheetFormSettings : public TProperty {
 public:
  explicit TSheetFormSettings(TProperty *Parent, const QString &Name = QStringLiteral("SheetForm"));
  ~TSheetFormSettings() override;
  TBooleanProperty &ShowHints() { return *m_showHints; }

 private:
  TBooleanProperty *m_showHints;
};

// The one instance, created on first use and freed at exit.
TSheetFormSettings &SheetFormSettings();

// Shows one sheet in a TRangeBox and passes the box's input, focus, scrolling, painting and
// hint requests to it; follows the sheet's notifications. Attach changes the sheet shown;
// the window never owns the scheme or the sheet, but owns the open pop-up list.
class TSheetForm : public QWidget, private TRangeBoxClient {
 public:
  explicit TSheetForm(QWidget *Parent = nullptr);
  ~TSheetForm() override;

  void Attach(TScheme *Scheme, TSheet *Sheet);
  TScheme *Scheme() const { return m_scheme; }
  TSheet *Sheet() const { return m_sheet; }
  TRangeBox &Box() const { return *m_box; }
  TDropDownControl *DropDownControl() const { return m_dropDownControl.get(); }
  int ClickCount() const { return m_clickCount; }

  // The sheet's search from the focused element (a plain find next); reports a miss through
  // the search data. One undo group.
  bool FindNext(TFindData &Search, bool Forward);
  // The sheet's replace, under the busy cursor.
  void Replace(TFindData &Search, const QString &Replacement, bool All, bool Forward);
  // Sets every expand button of the sheet: with OnlyNotEmpty to whether it has content and is
  // enabled, else to Expand. One undo step.
  void ExpandAll(bool OnlyNotEmpty, bool Expand);
  // Marks the elements with these identifiers and scrolls to the first; reports unknown and
  // undisplayable ones. Returns how many were found.
  int GoToElements(const std::vector<int> &Identifiers);
  // Scrolls the caret into view; with Margin, 30 pixels beside it show too.
  void RevealCaret(bool Margin);
  // Where revealing Caret scrolls from Scroll with the client size Client: the left edge wins
  // over the right, and a caret taller than the client shows as much as fits.
  static QPoint RevealPosition(QSize Client, QPoint Scroll, const QRect &Caret, bool Margin);

  // The platform's information box; tests replace it to see the texts.
  static std::function<void(const QString &)> InformationBox;

  QAction *EditUndo;
  QAction *EditRedo;
  QAction *EditCut;
  QAction *EditCopy;
  QAction *EditCopyText;
  QAction *EditPaste;
  QAction *EditDelete;
  QAction *EditSelectAll;
  QAction *EditReadOnly;
  QAction *ViewNonPrintingCharacters;
  QMenu *pmEdit;

 private:
  // TRangeBoxClient
  void BoxPaint(QPainter &Painter, const QRect &Rect) override;
  void BoxKeyPress(QKeyEvent &Event) override;
  void BoxKeyRelease(QKeyEvent &Event) override;
  void BoxInputMethod(QInputMethodEvent &Event) override;
  QVariant BoxInputMethodQuery(Qt::InputMethodQuery Query) override;
  void BoxMousePress(QPoint Point, QPoint ScreenPoint, Qt::MouseButton Button,
                     Qt::KeyboardModifiers Modifiers) override;
  void BoxMouseMove(QPoint Point, Qt::KeyboardModifiers Modifiers) override;
  void BoxMouseRelease(QPoint Point, Qt::MouseButton Button,
                       Qt::KeyboardModifiers Modifiers) override;
  void BoxMouseLeave() override;
  bool BoxWheel(QWheelEvent &Event) override;
  void BoxContextMenu(QPoint Point, QPoint ScreenPoint) override;
  void BoxHint(QPoint Point, QPoint ScreenPoint) override;
  void BoxFocusChanged(bool In, Qt::FocusReason Reason) override;
  void BoxResized(QSize ClientSize) override;
  void BoxScrolled(QPoint Position) override;
  bool BoxTab(bool Next) override;

  void OnSheet(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void OnHistory(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void OnSheetSettings(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void OnFormSettings(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void OnLanguage(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);

  void SetCaptions();
  void UpdateBox();
  // The view size the sheet is given for the box.
  QSize FittingViewSize() const;
  void UpdateCaret();
  void UpdateEditActions();
  void UpdateUndoActions();
  void UpdateTabOption();
  void UpdateCursor();
  // Types each character through the sheet; beeps once when any of them was not taken.
  void TypeCharacters(const QString &Text);
  // Takes the window's screen cursor back (none when it shows none).
  void ReleaseScreenCursor();
  // Tells the sheet where the box stands when the program moved it (revealing, going to
  // elements, a range or size that clamps it), as a user's scroll is told.
  void ReportScrollPos();
  void OpenDropDown();
  void CloseDropDownControl();
  TVisualElement *Focused() const;
  // Runs Action when it is enabled; returns whether it ran.
  bool Trigger(QAction *Action);
  void Run(QAction *Action);

  TRangeBox *m_box;
  TScheme *m_scheme = nullptr;
  TSheet *m_sheet = nullptr;
  QPoint m_lastClickPos;
  QElapsedTimer m_lastClickTime;  // invalid before the first press
  int m_clickCount = 0;
  TVisualElement *m_hintElement = nullptr;
  std::unique_ptr<TDropDownControl> m_dropDownControl;
  bool m_inListClick = false;
  bool m_inBoxScroll = false;
  // The window's one override cursor, pushed while the sheet holds a mouse capture.
  bool m_screenCursor = false;
  bool m_destroying = false;
};

}  // namespace corvina
