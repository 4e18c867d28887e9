// SPDX-License-Identifier: MIT
// The sheet window: attaching, notifications, editing actions, keyboard, mouse and hints.
#include "editor/window/sheet_form.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdlib>

#include "editor/canvas/beep.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/elements/simple_elements.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/sheet/find_data.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_edit_host.h"
#include "editor/textor/textor_interactive.h"
#include "editor/window/drop_down_control.h"
#include "foundation/localization.h"
#include "foundation/undo_redo.h"
#include "model/busy_cursor.h"
#include "model/scheme.h"
#include "widgets/information_box.h"

namespace corvina {

// The property holds one boolean child, ShowHints, on by default.
TSheetFormSettings::TSheetFormSettings(TProperty *Parent, const QString &Name)
    : TProperty(Parent, Name),
      m_showHints(new TBooleanProperty(this, QStringLiteral("ShowHints"), true)) {}

TSheetFormSettings::~TSheetFormSettings() = default;

// One settings object for every sheet window, made on first use; each window subscribes in its
// constructor and unsubscribes in its destructor.
TSheetFormSettings &SheetFormSettings() {
  static TSheetFormSettings settings(nullptr);
  return settings;
}

// When set, messages go through this function after InformationText has formatted them, instead of
// through a modal box.
std::function<void(const QString &)> TSheetForm::InformationBox;

namespace {

void ShowInformation(QWidget *Parent, const QString &Text) {
  if (TSheetForm::InformationBox)
    TSheetForm::InformationBox(InformationText(Text));
  else
    ShowInformationBox(Parent, Text);
}

// Shown only when the element and each of its visual ancestors are visible and it is on a sheet.
bool IsShown(TVisualElement *Element) {
  for (TVisualElement *e = Element; e; e = e->VisualParent())
    if (!e->IsVisible()) return false;
  return Element->Sheet() != nullptr;
}

}  // namespace

// The range box fills the window without margins and takes the keyboard for it, and it calls back
// into this form as its client for keys, mouse, painting, sizing and scrolling. The actions exist
// before the menu, the captions and the first updates use them.
TSheetForm::TSheetForm(QWidget *Parent) : QWidget(Parent), m_box(new TRangeBox(this)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_box);
  m_box->SetClient(this);
  m_box->SetBoxOptions(rboWantArrows);
  m_box->setFrameShape(QFrame::StyledPanel);
  setFocusProxy(m_box);

  // Every action runs through Run, which tells them apart by pointer. Its shortcut works only
  // while the focus is inside this window.
  auto action = [this](bool Checkable = false) {
    auto *a = new QAction(this);
    a->setCheckable(Checkable);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(a, &QAction::triggered, this, [this, a] { Run(a); });
    return a;
  };
  EditUndo = action();
  EditRedo = action();
  EditCut = action();
  EditCopy = action();
  EditCopyText = action();
  EditCopyText->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  EditPaste = action();
  EditDelete = action();
  EditSelectAll = action();
  EditReadOnly = action(true);
  // Read-only exists for callers but never shows; UpdateEditActions keeps its check and enabled
  // state.
  EditReadOnly->setVisible(false);
  ViewNonPrintingCharacters = action(true);

  pmEdit = new QMenu(this);
  // A separate item mirrors EditUndo's enabled state on each change but keeps the plain caption,
  // without the operation name that UpdateUndoActions adds to EditUndo.
  auto *menuUndo = pmEdit->addAction(QString());
  QObject::connect(menuUndo, &QAction::triggered, EditUndo, &QAction::trigger);
  QObject::connect(EditUndo, &QAction::changed, menuUndo, [this, menuUndo] {
    menuUndo->setEnabled(EditUndo->isEnabled());
    menuUndo->setText(Localization().LoadString(2044));
  });
  pmEdit->addSeparator();
  pmEdit->addAction(EditCut);
  pmEdit->addAction(EditCopy);
  pmEdit->addAction(EditPaste);
  pmEdit->addAction(EditDelete);
  pmEdit->addSeparator();
  pmEdit->addAction(EditSelectAll);

  SheetFormSettings().AddNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnFormSettings>, this);
  Localization().AddNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnLanguage>, this);
  SetCaptions();
  UpdateBox();
  UpdateEditActions();
  UpdateTabOption();
}

// Setting m_destroying first makes Attach only unhook the old sheet and scheme, leaving the box
// and the actions as they are.
TSheetForm::~TSheetForm() {
  m_destroying = true;
  Attach(nullptr, nullptr);
  SheetFormSettings().RemoveNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnFormSettings>,
                                          this);
  Localization().RemoveNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnLanguage>, this);
  ReleaseScreenCursor();
  m_box->SetClient(nullptr);
}

void TSheetForm::OnLanguage(TItfObject *, int Kind, intptr_t, intptr_t) {
  if (Kind == kLanguageChanged) SetCaptions();
}

// The undo and redo captions are set by UpdateUndoActions, since they carry the next operation's
// name.
void TSheetForm::SetCaptions() {
  const TLocalization &l = Localization();
  EditCut->setText(l.LoadString(2046));
  EditCopy->setText(l.LoadString(2047));
  EditCopyText->setText(l.LoadString(2940));
  EditPaste->setText(l.LoadString(2048));
  EditDelete->setText(l.LoadString(2049));
  EditSelectAll->setText(l.LoadString(2050));
  ViewNonPrintingCharacters->setText(l.LoadString(2948));
  UpdateUndoActions();
}

// ---- attaching ----

void TSheetForm::Attach(TScheme *Scheme, TSheet *Sheet) {
  // The old sheet loses its handlers, its open list and its active state before anything else
  // changes. The screen cursor and the pop-up window go next, and the history handler is removed
  // before m_scheme is replaced. The hint element may belong to the old sheet, so it is forgotten.
  if (Scheme == m_scheme && Sheet == m_sheet) return;
  if (m_sheet) {
    m_sheet->RemoveNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnSheet>, this);
    m_sheet->Settings().RemoveNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnSheetSettings>,
                                            this);
    m_sheet->CloseDropDown(false);
    m_sheet->SetActive(false);
  }
  ReleaseScreenCursor();
  CloseDropDownControl();
  if (m_scheme && m_scheme->UndoRedo())
    m_scheme->UndoRedo()->RemoveNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnHistory>,
                                              this);
  m_scheme = Scheme;
  m_sheet = Sheet;
  m_hintElement = nullptr;
  if (m_scheme && m_scheme->UndoRedo())
    m_scheme->UndoRedo()->AddNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnHistory>, this);
  // The view size is set before subscribing, and again below after UpdateBox has set the range,
  // which can add or remove the box's scroll bars.
  if (m_sheet) {
    m_sheet->SetViewSize(FittingViewSize());
    m_sheet->AddNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnSheet>, this);
    m_sheet->Settings().AddNotifyHandler(&NotifyThunk<TSheetForm, &TSheetForm::OnSheetSettings>,
                                         this);
  }
  if (m_destroying) return;
  UpdateBox();
  if (m_sheet) {
    m_sheet->SetViewSize(FittingViewSize());
    m_box->SetScrollPos(m_sheet->ScrollPos());
    ReportScrollPos();
    ViewNonPrintingCharacters->setChecked(m_sheet->Settings().NonPrintingCharacters().Value());
    // The sheet becomes active only if the box already has the focus; otherwise BoxFocusChanged
    // activates it later.
    if (m_box->hasFocus()) m_sheet->SetActive(true);
  } else {
    ViewNonPrintingCharacters->setChecked(false);
  }
  UpdateCaret();
  m_box->InvalidateAll();
  UpdateEditActions();
  UpdateUndoActions();
  UpdateTabOption();
}

// Called only with a sheet attached.
QSize TSheetForm::FittingViewSize() const {
  // A sheet already laid out for the box with its vertical bar (a document told the size of
  // its view before it was shown) keeps that size while it is taller than the box: the bar
  // is about to show, and laying everything out for the width without it would be undone
  // at once.
  const QSize withBar = m_box->ClientSizeWithVerticalBar();
  if (m_sheet->ViewSize() == withBar && m_sheet->DocumentHeight() > withBar.height())
    return withBar;
  return m_box->ClientSize();
}

// Also runs when the form settings change, to apply ShowHints. With no sheet, the range is 0x0 and
// the cursor is the arrow.
void TSheetForm::UpdateBox() {
  if (m_sheet) {
    m_box->setAttribute(Qt::WA_AlwaysShowToolTips, SheetFormSettings().ShowHints().Value());
    UpdateCursor();
    // Attaching scrolls to the sheet's position after this, so the range alone reports
    // nothing here.
    m_box->SetRange(QSize(m_sheet->DocumentWidth(), m_sheet->DocumentHeight()));
  } else {
    m_box->viewport()->setCursor(Qt::ArrowCursor);
    m_box->SetRange(QSize(0, 0));
  }
}

void TSheetForm::UpdateCaret() {
  // Only a text caret is drawn by the box; any other kind gives an empty rectangle.
  m_box->SetCaret(m_sheet && m_sheet->CaretKind() == ckText ? m_sheet->CaretRect() : QRect());
}

// While an element captures the mouse, the cursor is an application override. It is pushed once
// and changed afterwards, so ReleaseScreenCursor has exactly one to restore. Without capture, the
// override goes and the viewport gets the cursor.
void TSheetForm::UpdateCursor() {
  if (!m_sheet) return;
  const QCursor cursor = TextorCursor(m_sheet->Cursor());
  if (m_sheet->Capture()) {
    // While the mouse is captured the cursor stays outside the window too.
    if (m_screenCursor) {
      QGuiApplication::changeOverrideCursor(cursor);
    } else {
      QGuiApplication::setOverrideCursor(cursor);
      m_screenCursor = true;
    }
    return;
  }
  ReleaseScreenCursor();
  m_box->viewport()->setCursor(cursor);
}

// m_screenCursor keeps restores paired with pushes, so a second call restores nothing.
void TSheetForm::ReleaseScreenCursor() {
  if (!m_screenCursor) return;
  m_screenCursor = false;
  QGuiApplication::restoreOverrideCursor();
}

// Hands the box's position to the sheet only when the two differ, for example after the box
// clamped it. Nothing is reported during destruction.
void TSheetForm::ReportScrollPos() {
  if (m_sheet && !m_destroying && m_box->ScrollPos() != m_sheet->ScrollPos())
    BoxScrolled(m_box->ScrollPos());
}

TVisualElement *TSheetForm::Focused() const { return m_sheet ? m_sheet->Focused() : nullptr; }

// Cut needs both copy and delete. Without a focused element, every editing action is off.
void TSheetForm::UpdateEditActions() {
  TVisualElement *f = Focused();
  EditCut->setEnabled(f && f->CanCopy() && f->CanDelete());
  EditCopy->setEnabled(f && f->CanCopy());
  EditCopyText->setEnabled(f && f->CanCopyText());
  EditPaste->setEnabled(f && f->CanPaste());
  EditDelete->setEnabled(f && f->CanDelete());
  EditSelectAll->setEnabled(f && (f->Options() & voCanSelectAll));
  EditReadOnly->setChecked(m_sheet && m_sheet->ReadOnly());
  EditReadOnly->setEnabled(m_sheet != nullptr);
}

// Each action is enabled only when the history can go that way and names an operation. In a
// read-only sheet, an operation flagged as modifying stays disabled. The caption is the base text,
// or "base: operation caption" when the operation has one.
void TSheetForm::UpdateUndoActions() {
  const TLocalization &l = Localization();
  TUndoRedo *history = m_scheme ? m_scheme->UndoRedo() : nullptr;
  auto update = [&](QAction *Action, int Id, bool Can, TOperation *Op) {
    bool enabled = Can && Op;
    if (enabled && m_sheet && m_sheet->ReadOnly() && (Op->Flags() & ofModifies)) enabled = false;
    Action->setEnabled(enabled);
    const QString caption = Op ? Op->GetCaption() : QString();
    Action->setText(caption.isEmpty() ? l.LoadString(Id)
                                      : QStringLiteral("%1: %2").arg(l.LoadString(Id), caption));
  };
  update(EditUndo, 2044, history && history->CanUndo(), history ? history->NextUndo() : nullptr);
  update(EditRedo, 2045, history && history->CanRedo(), history ? history->NextRedo() : nullptr);
}

// The box lets Tab reach the element only when the focus is a text edit host whose text accepts
// tabs; otherwise Tab moves between elements through BoxTab.
void TSheetForm::UpdateTabOption() {
  bool wantTab = false;
  if (auto *host = dynamic_cast<TTextorEditHost *>(Focused()))
    wantTab = host->EditTextor().AcceptsTabs();
  m_box->SetBoxOptions(rboWantArrows | (wantTab ? rboWantTab : 0));
}

// ---- notifications ----

void TSheetForm::OnSheet(TItfObject *, int Kind, intptr_t P1, intptr_t) {
  switch (Kind) {
    case TSheet::snExtent:
      // The position is reported after the range changes, since a shorter document may have made
      // the box clamp its scroll position.
      m_box->SetRange(QSize(m_sheet->DocumentWidth(), m_sheet->DocumentHeight()));
      ReportScrollPos();
      m_box->InvalidateAll();
      break;
    case TSheet::snRepaint:
      // P1 points to the dirty rectangle, or is 0 for the whole view.
      if (P1)
        m_box->InvalidateRect(*reinterpret_cast<const QRect *>(P1));
      else
        m_box->InvalidateAll();
      break;
    case TSheet::snFocus:
    case TSheet::snSelection:
      UpdateEditActions();
      UpdateTabOption();
      break;
    case TSheet::snCursor:
      UpdateCursor();
      break;
    case TSheet::snCaret:
      UpdateCaret();
      break;
    case TSheet::snDropDownOpened:
      OpenDropDown();
      break;
    case TSheet::snDropDownChanged:
      // A change made by the control's own click, while m_inListClick is set, does not refresh the
      // control from inside that click.
      if (m_dropDownControl && !m_inListClick) m_dropDownControl->Refresh(true);
      break;
    case TSheet::snDropDownClosing:
      CloseDropDownControl();
      break;
    case TSheet::snRevealCaret:
      // P1 of 1 asks for a margin around the caret.
      if (m_sheet->CaretKind() != ckNone) RevealCaret(P1 == 1);
      break;
    case TSheet::snScrollPos:
      // A scroll that BoxScrolled itself passed to the sheet is not echoed back to the box.
      if (m_inBoxScroll) break;
      m_box->SetScrollPos(m_sheet->ScrollPos());
      // A position past the range stands where the box clamped it.
      ReportScrollPos();
      break;
    case TSheet::snInformation:
      // P1 points to the message text.
      ShowInformation(this, *reinterpret_cast<const QString *>(P1));
      break;
    case TSheet::snReadOnly:
      UpdateEditActions();
      UpdateUndoActions();
      break;
    default:
      break;
  }
}

void TSheetForm::OnHistory(TItfObject *, int Kind, intptr_t, intptr_t) {
  // Only these history events change what undo and redo offer.
  if (Kind == urnRecorded || Kind == urnUndone || Kind == urnRedone || Kind == urnCleared)
    UpdateUndoActions();
}

void TSheetForm::OnSheetSettings(TItfObject *, int, intptr_t, intptr_t) {
  if (m_sheet)
    ViewNonPrintingCharacters->setChecked(m_sheet->Settings().NonPrintingCharacters().Value());
}

void TSheetForm::OnFormSettings(TItfObject *, int, intptr_t, intptr_t) { UpdateBox(); }

// Moves the scroll position as little as needed to show the caret, keeping Margin 30 pixels clear
// on each side. For example, with client width 400, scroll x 0 and a caret at 420 one pixel wide,
// x becomes 51. When the caret is too wide, its left edge wins. A caret taller than the client
// shows its top when scrolling down to it and its bottom when scrolling up.
QPoint TSheetForm::RevealPosition(QSize Client, QPoint Scroll, const QRect &Caret, bool Margin) {
  const int d = Margin ? 30 : 0;
  const int right = Caret.left() + Caret.width();
  const int bottom = Caret.top() + Caret.height();
  QPoint pos = Scroll;
  if (pos.x() + Client.width() < right + d) pos.setX(right + d - Client.width());
  if (Caret.left() - d < pos.x()) pos.setX(Caret.left() - d);
  const int b = std::min(Caret.top() + Client.height(), bottom);
  if (pos.y() + Client.height() < b) pos.setY(b - Client.height());
  const int t = std::max(Caret.top(), bottom - Client.height());
  if (t < pos.y()) pos.setY(t);
  return pos;
}

void TSheetForm::RevealCaret(bool Margin) {
  if (!m_sheet) return;
  m_box->SetScrollPos(
      RevealPosition(m_box->ClientSize(), m_box->ScrollPos(), m_sheet->CaretRect(), Margin));
  ReportScrollPos();
}

// ---- actions ----

bool TSheetForm::Trigger(QAction *Action) {
  // Used by the key shortcuts: a disabled action returns false so the key can go on to typing. A
  // checkable action is toggled here because Run reads its new state.
  if (!Action->isEnabled()) return false;
  if (Action->isCheckable()) Action->setChecked(!Action->isChecked());
  Run(Action);
  return true;
}

// Undo and redo run inside the sheet's update bracket. The checkable actions read their already
// toggled state, and the editing actions need a focused element and do nothing without one.
void TSheetForm::Run(QAction *Action) {
  TVisualElement *f = Focused();
  if (Action == EditUndo || Action == EditRedo) {
    TUndoRedo *history = m_scheme ? m_scheme->UndoRedo() : nullptr;
    if (!history) return;
    if (m_sheet) m_sheet->BeginUpdate();
    if (Action == EditUndo)
      history->Undo();
    else
      history->Redo();
    if (m_sheet) m_sheet->EndUpdate();
  } else if (Action == EditReadOnly) {
    if (m_sheet) m_sheet->SetReadOnly(Action->isChecked());
  } else if (Action == ViewNonPrintingCharacters) {
    if (m_sheet) m_sheet->Settings().NonPrintingCharacters().SetValue(Action->isChecked());
  } else if (!f) {
    return;
  } else if (Action == EditCut) {
    f->Copy();
    f->DeleteSelection();
  } else if (Action == EditCopy) {
    f->Copy();
  } else if (Action == EditCopyText) {
    f->CopyText();
  } else if (Action == EditDelete) {
    f->DeleteSelection();
  } else if (Action == EditPaste) {
    bool pasted = false;
    {
      // The busy cursor lasts only for the paste, and the beep comes after it is gone.
      const TBusyCursor busy;
      pasted = f->Paste();
    }
    if (!pasted) Beep();
  } else if (Action == EditSelectAll) {
    f->SelectAll();
  }
}

// ---- keyboard ----

void TSheetForm::BoxKeyPress(QKeyEvent &Event) {
  // Navigation keys without modifiers go to an open drop-down window and nowhere else. Every other
  // key goes to the sheet's KeyDown, then to the shortcuts, then to typing, and leftover editing
  // keys beep.
  if (!m_sheet) return;
  // Other modifier flags, such as the keypad one, are masked off, so comparisons like mods ==
  // Qt::NoModifier also hold for keypad keys.
  const Qt::KeyboardModifiers mods =
      Event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  int key = Event.key();
  if (m_dropDownControl && mods == Qt::NoModifier &&
      (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End ||
       key == Qt::Key_Home || key == Qt::Key_Up || key == Qt::Key_Down)) {
    m_dropDownControl->HandleKey(key);
    return;
  }
  m_sheet->KeyDown(key, mods);
  if (key) {
    const bool ctrl = mods == Qt::ControlModifier;
    const bool shift = mods == Qt::ShiftModifier;
    const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    bool done = false;
    if (ctrl && key == Qt::Key_Z)
      done = Trigger(EditUndo);
    else if ((ctrl && key == Qt::Key_Y) || (ctrlShift && key == Qt::Key_Z))
      done = Trigger(EditRedo);
    else if ((ctrl && key == Qt::Key_X) || (shift && key == Qt::Key_Delete))
      done = Trigger(EditCut);
    else if ((ctrl && key == Qt::Key_C) || (ctrl && key == Qt::Key_Insert))
      done = Trigger(EditCopy);
    else if (ctrlShift && key == Qt::Key_C)
      done = Trigger(EditCopyText);
    else if ((ctrl && key == Qt::Key_V) || (shift && key == Qt::Key_Insert))
      done = Trigger(EditPaste);
    else if (key == Qt::Key_Delete && !(mods & Qt::ShiftModifier))
      done = Trigger(EditDelete);
    else if (ctrl && key == Qt::Key_A)
      done = Trigger(EditSelectAll);
    if (done) return;
  }
  if (!m_sheet || key == 0) return;
  // The characters the platform made of the key: Tab and Enter are typed, other control
  // characters (Delete's DEL among them) are commands. A character nobody takes beeps.
  QString typed;
  // Combinations with Ctrl or Alt type nothing. For example, Shift+a types "A", while Ctrl+a types
  // nothing.
  if (!(mods & (Qt::ControlModifier | Qt::AltModifier)))
    for (const QChar c : Event.text())
      if ((c.unicode() >= 0x20 && c.unicode() != 0x7F) || c == u'\t' || c == u'\r') typed += c;
  if (!typed.isEmpty()) {
    TypeCharacters(typed);
    return;
  }
  // Only editing and navigation keys that neither the sheet, a shortcut nor typing used will beep;
  // other unused keys stay silent.
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
      Beep();
      break;
    default:
      break;
  }
}

void TSheetForm::BoxKeyRelease(QKeyEvent &Event) {
  if (!m_sheet) return;
  int key = Event.key();
  // Unlike KeyDown, the release passes the modifiers unmasked.
  m_sheet->KeyUp(key, Event.modifiers());
}

// An interactive edit host gets the whole input-method event, preedit included. Anything else
// receives only the committed text, typed one character at a time.
void TSheetForm::BoxInputMethod(QInputMethodEvent &Event) {
  if (auto *host = dynamic_cast<TTextorEditHost *>(Focused())) {
    if (TSchemeTextorInteractive *interactive = host->EditInteractive()) {
      interactive->InputMethodEvent(Event);
      return;
    }
  }
  TypeCharacters(Event.commitString());
}

// Each character is offered even after one was refused, and one beep covers all refusals. Without
// a sheet, every character is refused.
void TSheetForm::TypeCharacters(const QString &Text) {
  bool refused = false;
  for (const QChar c : Text)
    if (!m_sheet || !m_sheet->KeyPress(c)) refused = true;
  if (refused) Beep();
}

QVariant TSheetForm::BoxInputMethodQuery(Qt::InputMethodQuery Query) {
  if (auto *host = dynamic_cast<TTextorEditHost *>(Focused()))
    if (TSchemeTextorInteractive *interactive = host->EditInteractive())
      return interactive->InputMethodQuery(Query);
  return {};
}

// ---- mouse ----

void TSheetForm::BoxMousePress(QPoint Point, QPoint ScreenPoint, Qt::MouseButton Button,
                               Qt::KeyboardModifiers Modifiers) {
  // Left presses within the double-click interval and drag distance of the previous press, in
  // screen coordinates, count 0, then 2, then 3, 4 and on. The values 2, 3 and 4 become the
  // double, triple and quadruple flags. Any other button, or a press too far or too late, starts
  // again at 0. The timer restarts after MouseDown, so the interval runs press to press.
  const int threshold = QGuiApplication::styleHints()->startDragDistance();
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  if (Button != Qt::LeftButton || !m_lastClickTime.isValid() ||
      std::abs(ScreenPoint.x() - m_lastClickPos.x()) > threshold ||
      std::abs(ScreenPoint.y() - m_lastClickPos.y()) > threshold ||
      m_lastClickTime.elapsed() > interval)
    m_clickCount = 0;
  else if (m_clickCount == 0)
    m_clickCount = 2;
  else
    ++m_clickCount;
  m_lastClickPos = ScreenPoint;
  if (m_sheet)
    m_sheet->MouseDown(Point, Button == Qt::LeftButton, Modifiers & Qt::AltModifier,
                       Modifiers & Qt::ControlModifier, Modifiers & Qt::ShiftModifier,
                       m_clickCount == 4, m_clickCount == 3, m_clickCount == 2);
  m_lastClickTime.start();
}

void TSheetForm::BoxMouseMove(QPoint Point, Qt::KeyboardModifiers Modifiers) {
  if (m_sheet)
    m_sheet->MouseMove(Point, Modifiers & Qt::ShiftModifier, Modifiers & Qt::AltModifier,
                       Modifiers & Qt::ControlModifier);
}

void TSheetForm::BoxMouseRelease(QPoint Point, Qt::MouseButton Button,
                                 Qt::KeyboardModifiers Modifiers) {
  if (m_sheet)
    m_sheet->MouseUp(Point, Button == Qt::LeftButton, Modifiers & Qt::AltModifier,
                     Modifiers & Qt::ControlModifier, Modifiers & Qt::ShiftModifier);
}

void TSheetForm::BoxMouseLeave() {
  // Forgetting the hint element lets re-entering the same element show its hint again. (-1,-1)
  // lies outside the view.
  m_hintElement = nullptr;
  if (m_sheet) m_sheet->MouseMove(QPoint(-1, -1), false, false, false);
}

// True only when an open drop-down window takes the wheel; false leaves the wheel to the box.
bool TSheetForm::BoxWheel(QWheelEvent &Event) {
  if (!m_dropDownControl) return false;
  m_dropDownControl->HandleWheel(Event);
  return true;
}

// The focused element may show its own menu and mark it handled; otherwise the edit menu pops up.
void TSheetForm::BoxContextMenu(QPoint, QPoint ScreenPoint) {
  if (TVisualElement *f = Focused()) {
    bool handled = false;
    f->ContextPopup(ScreenPoint, handled);
    if (handled) return;
  }
  pmEdit->popup(ScreenPoint);
}

// There are no hints during capture, with ShowHints off, or on any element while a drop-down is
// open. A hint is fetched only when the pointer reaches a different element, so moving within one
// element leaves it alone. The text is escaped and wrapped at a third of the screen width, or 400
// without a screen.
void TSheetForm::BoxHint(QPoint Point, QPoint ScreenPoint) {
  if (!m_sheet || m_sheet->Capture() || !SheetFormSettings().ShowHints().Value()) return;
  TVisualElement *element = m_sheet->DropDown() ? nullptr : m_sheet->HitTest(Point, true, false);
  if (element != m_hintElement) QToolTip::hideText();
  QString text;
  if (element && element != m_hintElement) element->GetHint(text);
  m_hintElement = element;
  if (text.isEmpty()) return;
  const QScreen *screen = m_box->screen();
  const int maxWidth = screen ? screen->geometry().width() / 3 : 400;
  QToolTip::showText(ScreenPoint,
                     QStringLiteral("<p style='white-space:pre-wrap; max-width:%1px'>%2</p>")
                         .arg(maxWidth)
                         .arg(text.toHtmlEscaped()),
                     m_box->viewport());
}

// ---- focus, size, scrolling, painting ----

void TSheetForm::BoxFocusChanged(bool In, Qt::FocusReason Reason) {
  if (!m_sheet) return;
  if (Reason == Qt::PopupFocusReason) {
    // A pop-up menu (the context menu among them) takes the keyboard and the mouse for a
    // while and gives them back: the sheet stays active and keeps its list open behind it;
    // only a mouse mode ends, as the menu takes the button's release.
    if (TVisualElement *capture = m_sheet->Capture(); capture && !In) capture->CancelMode();
    return;
  }
  // Gaining the focus only activates the sheet; the drop-down list is not reopened.
  if (In) {
    m_sheet->SetActive(true);
  } else {
    // Losing the focus cancels a mouse mode too (a menu or another window opened meanwhile).
    m_sheet->CloseDropDown(false);
    if (TVisualElement *capture = m_sheet->Capture()) capture->CancelMode();
    m_sheet->SetActive(false);
  }
}

// While the window is minimized, the new size is ignored and the sheet keeps its last view size.
void TSheetForm::BoxResized(QSize ClientSize) {
  if (!m_sheet || m_destroying) return;
  if (window()->isMinimized()) return;
  m_sheet->SetViewSize(ClientSize);
  ReportScrollPos();
}

// m_inBoxScroll keeps the sheet's scroll notification from setting the box's position back.
void TSheetForm::BoxScrolled(QPoint Position) {
  if (!m_sheet) return;
  m_inBoxScroll = true;
  m_sheet->SetScrollPos(Position);
  m_inBoxScroll = false;
}

bool TSheetForm::BoxTab(bool Next) {
  // Tab moves between the elements of the sheet (a record's fields, a table's cells) and
  // leaves the sheet for the window's next control only from its last element.
  return m_sheet && !m_destroying && m_sheet->TabKey(Next);
}

// The canvas takes the box's pixel ratio only for this paint and is reset to 1 afterwards, as the
// drop-down window paints through it too.
void TSheetForm::BoxPaint(QPainter &Painter, const QRect &Rect) {
  if (m_sheet) {
    TSheetCanvas &canvas = m_sheet->Canvas();
    canvas.SetDevicePixelRatio(Painter.device()->devicePixelRatioF());
    m_sheet->Paint(Painter, Rect, 0);
    canvas.SetDevicePixelRatio(1);
  } else
    Painter.fillRect(Rect, m_box->palette().base());
}

// ---- drop-down list ----

void TSheetForm::OpenDropDown() {
  // The control borrows the sheet's list and the box, which must outlive it. A click selects
  // through the list with m_inListClick set, and a release closes the list, passing whether the
  // release was inside.
  CloseDropDownControl();
  if (!m_sheet || !m_sheet->DropDown()) return;
  m_dropDownControl = std::make_unique<TDropDownControl>(*m_sheet->DropDown(), *m_box);
  m_dropDownControl->OnItemClicked = [this](TDropDownItem *Item) {
    m_inListClick = true;
    if (m_sheet && m_sheet->DropDown()) m_sheet->DropDown()->SetSelectedItem(Item);
    m_inListClick = false;
  };
  m_dropDownControl->OnRelease = [this](bool Inside) {
    if (m_sheet) m_sheet->CloseDropDown(Inside);
  };
  m_dropDownControl->Open();
}

void TSheetForm::CloseDropDownControl() {
  if (!m_dropDownControl) return;
  m_dropDownControl->Close();
  // The control may be in the middle of its own event handler (a release that applied the
  // list): free it once that handler has returned.
  m_dropDownControl.release()->deleteLater();
}

// ---- window services ----

bool TSheetForm::FindNext(TFindData &Search, bool Forward) {
  // The search runs in one undo group under a busy cursor, and NotFound is told only after the
  // cursor is restored.
  if (!m_sheet) return false;
  bool found = false;
  {
    const TBusyCursor busy;
    if (m_scheme) m_scheme->BeginUndoGroup(false, QString());
    Search.Mode = fmFindNext;
    found = m_sheet->FindNext(Forward, Search);
    if (m_scheme) m_scheme->EndUndoGroup();
  }
  if (!found) Search.NotFound(*m_sheet);
  return found;
}

void TSheetForm::Replace(TFindData &Search, const QString &Replacement, bool All, bool Forward) {
  if (!m_sheet) return;
  const TBusyCursor busy;
  m_sheet->Replace(Search, Replacement, All, Forward);
}

void TSheetForm::ExpandAll(bool OnlyNotEmpty, bool Expand) {
  if (!m_sheet || !m_scheme) return;
  {
    const TBusyCursor busy;
    // A bulk update: each element that folds changes its size, and the texts they stand in
    // lay out once at the end (docs/sheet.md), also when the group is undone or redone.
    m_sheet->BeginBulkUpdate();
    std::vector<TExpandButton *> buttons;
    // Depth-first in document order: children are pushed reversed, so the first child pops first.
    std::vector<TVisualElement *> stack{m_sheet->Root()};
    while (!stack.empty()) {
      TVisualElement *e = stack.back();
      stack.pop_back();
      if (auto *button = dynamic_cast<TExpandButton *>(e)) buttons.push_back(button);
      std::vector<TVisualElement *> children;
      for (TVisualElement *c = e->FirstChild(); c; c = c->NextSibling()) children.push_back(c);
      stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    // The first button found is passed with the undo group.
    m_scheme->BeginUndoGroup(false, QString(), buttons.empty() ? nullptr : buttons.front());
    for (TExpandButton *button : buttons) {
      // With OnlyNotEmpty, Expand is ignored: each button is expanded exactly when it is not empty
      // and not effectively disabled. Only buttons whose state differs are changed.
      const bool value =
          OnlyNotEmpty ? !button->IsEmpty() && !(button->State() & vsDisabledEffective) : Expand;
      if (button->Expanded() != value) button->SetExpandedUndoable(value);
    }
    m_scheme->EndUndoGroup();
    m_sheet->EndBulkUpdate();
  }
  // Folding moves content, so the caret is brought back into view afterwards.
  RevealCaret(false);
  UpdateEditActions();
}

// An unknown ID and a non-visual element each show a message with the ID. The returned count
// includes elements that were found but are not visual. Clearing marks on focus is off while
// marking and is switched back on at the end.
int TSheetForm::GoToElements(const std::vector<int> &Identifiers) {
  if (!m_sheet || !m_scheme) return 0;
  const TLocalization &l = Localization();
  m_sheet->ClearMarks();
  m_sheet->SetClearMarksOnFocus(false);
  int found = 0;
  TVisualElement *first = nullptr;
  for (const int id : Identifiers) {
    TElement *element = m_scheme->FindElementByID(id);
    if (!element) {
      ShowInformation(this, l.FormatString(2950, QString::number(id)));
      continue;
    }
    ++found;
    auto *visual = dynamic_cast<TVisualElement *>(element);
    if (!visual) {
      ShowInformation(this, l.FormatString(2951, QString::number(id)));
      continue;
    }
    visual->SetMarked(true);
    if (!first) first = visual;
  }
  if (first) {
    if (IsShown(first)) {
      // The first marked element's own rectangle, in sheet coordinates, is scrolled into the box's
      // view.
      m_box->ScrollInView(first->ToSheet(QRect(0, 0, first->Width(), first->Height())));
      ReportScrollPos();
    } else
      ShowInformation(this, l.FormatString(2951, QString::number(first->ID())));
  }
  m_sheet->SetClearMarksOnFocus(true);
  return found;
}

}  // namespace corvina
