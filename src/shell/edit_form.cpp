// SPDX-License-Identifier: MIT
// The edit window: panes, the log pane's showing and hiding, the window's tools and searches.
#include "shell/edit_form.h"

#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "editor/log/log_root.h"
#include "editor/sheet/find_data.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/busy_cursor.h"
#include "model/scheme.h"
#include "shell/edit_form_dialogs.h"
#include "shell/palette_form.h"

namespace corvina {

namespace {

constexpr int kStrFind = 2941;
constexpr int kStrFindNext = 2942;
constexpr int kStrReplace = 2943;
constexpr int kStrCheckAll = 2946;
constexpr int kStrPalette = 2947;
constexpr int kStrClearLog = 2949;

constexpr int kMinLogHeight = 10;

// The two strips load once, on first use, and are shared by every log button; any name other than
// "faces" gets the marks strip.
const QImage &Strip(const char *Name) {
  static QImage faces(QStringLiteral(":/images/LogCloseButton.png"));
  static QImage marks(QStringLiteral(":/images/LogCloseButtonImages.png"));
  return qstrcmp(Name, "faces") == 0 ? faces : marks;
}

}  // namespace

// --- TLogButton ---

TLogButton::TLogButton(QWidget *Parent) : QAbstractButton(Parent) {
  // No focus, so clicking the button leaves the keyboard focus in the sheet; the arrow cursor
  // replaces the splitter's resize cursor, since the button sits on top of the splitter.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  resize(kSize, kSize);
}

void TLogButton::SetSeverity(int Value) {
  // Repaints only when the severity really changes; UpdateLog sets it after every change of the
  // log.
  if (Value == m_severity) return;
  m_severity = Value;
  update();
}

void TLogButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QImage &faces = Strip("faces");
  const QImage &marks = Strip("marks");
  // The faces strip holds square cells side by side: cell 2 while pressed, 1 while the mouse is
  // over the button, 0 otherwise.
  const int face = isDown() ? 2 : m_hot ? 1 : 0;
  p.drawImage(QRect(0, 0, kSize, kSize), faces, QRect(face * kSize, 0, kSize, kSize));
  // The marks strip holds square cells as wide as the strip is high, one per severity, and the
  // mark is centred on the face: with 16-pixel marks the offset is (20 - 16) / 2 = 2.
  const int mark = marks.height();
  const int offset = (kSize - mark) / 2;
  p.drawImage(QRect(offset, offset, mark, mark), marks, QRect(m_severity * mark, 0, mark, mark));
}

void TLogButton::enterEvent(QEnterEvent *Event) {
  m_hot = true;
  update();
  QAbstractButton::enterEvent(Event);
}

void TLogButton::leaveEvent(QEvent *Event) {
  m_hot = false;
  update();
  QAbstractButton::leaveEvent(Event);
}

// --- TLogSplitter ---

TLogSplitter::TLogSplitter(QWidget *Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("splLog"));
  setFixedHeight(kHeight);
  setCursor(Qt::SplitVCursor);
}

void TLogSplitter::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setPen(palette().mid().color());
  p.drawLine(0, height() / 2, width(), height() / 2);
}

void TLogSplitter::mousePressEvent(QMouseEvent *Event) {
  if (Event->button() != Qt::LeftButton) return;
  m_dragging = true;
  // Global coordinates, because the splitter itself moves as the log grows or shrinks during the
  // drag, and local coordinates would shift with it.
  m_startY = qRound(Event->globalPosition().y());
  // Without OnStartDrag the drag starts from height 0.
  m_startHeight = OnStartDrag ? OnStartDrag() : 0;
}

void TLogSplitter::mouseMoveEvent(QMouseEvent *Event) {
  // The asked height is the start height plus the upward distance, e.g. 130 + 500 - 480 = 150 when
  // the mouse moves from global y 500 to 480.
  if (!m_dragging || !OnDrag) return;
  // Dragging up makes the log taller.
  OnDrag(m_startHeight + m_startY - qRound(Event->globalPosition().y()));
}

void TLogSplitter::mouseReleaseEvent(QMouseEvent *) { m_dragging = false; }

// --- TEditForm ---

TEditForm::TEditForm(QWidget *Parent)
    : QWidget(Parent),
      m_layout(new QVBoxLayout(this)),
      m_palette(new TPaletteForm(this)),
      m_mainForm(new TSheetForm(this)),
      m_splitter(new TLogSplitter(this)),
      m_logForm(new TSheetForm(this)),
      m_logButton(new TLogButton(this)) {
  setObjectName(QStringLiteral("EditForm"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  m_layout->addWidget(m_palette);
  // Stretch 1 gives all spare height to the main sheet; the log keeps its fixed height.
  m_layout->addWidget(m_mainForm, 1);
  m_layout->addWidget(m_splitter);
  m_layout->addWidget(m_logForm);
  m_logForm->setObjectName(QStringLiteral("LogSheetForm"));
  m_logForm->setFixedHeight(m_logHeight);
  // Splitter, log and button start hidden; UpdateLog shows them once the log holds messages.
  m_splitter->hide();
  m_logForm->hide();
  m_logButton->hide();
  m_logButton->setObjectName(QStringLiteral("pbLogButton"));
  // The button is not in the layout but floats over the splitter, so the window watches the
  // splitter's moves and resizes to keep the button on it.
  m_splitter->installEventFilter(this);
  m_splitter->OnStartDrag = [this] { return LogHeight(); };
  m_splitter->OnDrag = [this](int Height) { SetLogHeight(Height); };
  m_palette->WatchKeys(&m_mainForm->Box());
  setFocusProxy(m_mainForm);

  // Each action's shortcut fires only while the focus is inside this window; each trigger goes to
  // Run, which tells the actions apart by pointer.
  auto action = [this](const QKeySequence &Shortcut = QKeySequence()) {
    auto *a = new QAction(this);
    a->setShortcut(Shortcut);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    QObject::connect(a, &QAction::triggered, this, [this, a] { Run(a); });
    return a;
  };
  EditFind = action(QKeySequence(Qt::CTRL | Qt::Key_F));
  EditFindNext = action(QKeySequence(Qt::Key_F3));
  EditReplace = action();
  EditReplace->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::CTRL | Qt::Key_R)});
  // F5 is Check All's alone: Check All refreshes the layout first, so one key does both.
  ToolsCheck = action(QKeySequence(Qt::Key_F5));
  ToolsRefresh = action();
  ToolsClearLog = action(QKeySequence(Qt::CTRL | Qt::Key_F5));
  ToolsCollapseAll = action(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
  ToolsExpandedNotEmpty = action(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
  ToolsExpandAll = action(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  ViewPalette = action(QKeySequence(Qt::Key_F4));
  ViewPalette->setCheckable(true);
  ViewPalette->setChecked(true);
  // The round button clears the log, just like Ctrl+F5.
  connect(m_logButton, &QAbstractButton::clicked, ToolsClearLog, &QAction::trigger);

  Localization().AddNotifyHandler(&NotifyThunk<TEditForm, &TEditForm::OnLanguage>, this);
  SetCaptions();
  // With nothing attached yet, the scheme actions start disabled and the log stays hidden.
  UpdateActions();
  UpdateLog();
}

TEditForm::~TEditForm() {
  Localization().RemoveNotifyHandler(&NotifyThunk<TEditForm, &TEditForm::OnLanguage>, this);
  // Detaching clears the log root's hooks, so a log that outlives the window no longer calls into
  // it.
  Attach(nullptr, nullptr, nullptr, nullptr);
}

void TEditForm::OnLanguage(TItfObject *, int Kind, intptr_t, intptr_t) {
  if (Kind == kLanguageChanged) SetCaptions();
}

void TEditForm::SetCaptions() {
  const TLocalization &l = Localization();
  EditFind->setText(l.LoadString(kStrFind));
  EditFindNext->setText(l.LoadString(kStrFindNext));
  EditReplace->setText(l.LoadString(kStrReplace));
  ToolsCheck->setText(l.LoadString(kStrCheckAll));
  ViewPalette->setText(l.LoadString(kStrPalette));
  ToolsClearLog->setText(l.LoadString(kStrClearLog));
  // The tooltip shows the shortcut in the platform's own notation, e.g. the caption followed by
  // "(Ctrl+F5)".
  m_logButton->setToolTip(l.LoadString(kStrClearLog) + QStringLiteral(" (") +
                          ToolsClearLog->shortcut().toString(QKeySequence::NativeText) +
                          QStringLiteral(")"));
}

void TEditForm::DetachLogHooks() {
  // Runs before every attach, so the previous log root stops reporting to this window before
  // another takes its place.
  if (!m_log) return;
  m_log->OnLogChanged = nullptr;
  m_log->OnGoToElements = nullptr;
  m_log->OnOpenFile = nullptr;
  m_log = nullptr;
}

void TEditForm::Attach(TScheme *Content, TSheet *MainSheet, TSheet *LogSheet, TScheme *LogScheme) {
  DetachLogHooks();
  m_palette->SetSheet(MainSheet);
  m_mainForm->Attach(Content, MainSheet);
  m_logForm->Attach(LogScheme, LogSheet);
  m_scheme = Content;
  m_logScheme = LogScheme;
  // A log scheme whose root is not a TLogRoot leaves m_log null: no hooks are set and the log pane
  // stays hidden.
  m_log = LogScheme ? dynamic_cast<TLogRoot *>(LogScheme->Root()) : nullptr;
  if (m_log) {
    m_log->OnLogChanged = [this](TLogRoot &) { UpdateLog(); };
    m_log->OnGoToElements = [this](TLogRoot &, const std::vector<int> &IDs) {
      m_mainForm->GoToElements(IDs);
      m_mainForm->setFocus();
    };
    m_log->OnOpenFile = [](TLogRoot &Root, const QString &FileName) {
      LaunchLogFile(Root, FileName);
    };
  }
  UpdateActions();
  UpdateLog();
}

void TEditForm::LoadState(TKnot &Knot) {
  // A missing knot leaves the current setting; a missing "Visible" value shows the palette.
  if (TKnot *palette = Knot.FindKnot(u"Palette")) {
    const bool visible = palette->ReadBoolean(u"Visible", true);
    ViewPalette->setChecked(visible);
    m_palette->setVisible(visible);
  }
  if (TKnot *log = Knot.FindKnot(u"Log")) SetLogHeight(log->ReadInteger(u"Height", m_logHeight));
}

void TEditForm::SaveState(TKnot &Knot) const {
  Knot.Knot(QStringLiteral("Palette"))
      ->WriteBoolean(QStringLiteral("Visible"), ViewPalette->isChecked());
  Knot.Knot(QStringLiteral("Log"))->WriteInteger(QStringLiteral("Height"), LogHeight());
}

int TEditForm::ClampLogHeight(int Height, int WindowHeight) {
  // Example: in a 400-pixel window a height of 300 becomes 200 and a height of 5 becomes 10; below
  // 20 pixels the minimum wins, so a 12-pixel window still gets 10.
  return std::max(kMinLogHeight, std::min(Height, WindowHeight / 2));
}

void TEditForm::SetLogHeight(int Height) {
  // Kept as asked (at least the minimum) until the window has a height to clamp it to.
  m_logHeight = std::max(kMinLogHeight, Height);
  // Before the window has been shown or resized its height is not yet the real one, and clamping
  // to it would cut a loaded height short.
  if (isVisible() || testAttribute(Qt::WA_Resized)) m_logHeight = ClampLogHeight(Height, height());
  m_logForm->setFixedHeight(m_logHeight);
}

void TEditForm::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  // A shrinking window lowers the stored height for good; growing the window again does not
  // restore it.
  const int clamped = ClampLogHeight(m_logHeight, height());
  if (clamped != m_logHeight) {
    m_logHeight = clamped;
    m_logForm->setFixedHeight(m_logHeight);
  }
  PlaceLogButton();
}

bool TEditForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == m_splitter && (Event->type() == QEvent::Move || Event->type() == QEvent::Resize))
    PlaceLogButton();
  return QWidget::eventFilter(Watched, Event);
}

void TEditForm::PlaceLogButton() {
  const QRect bar = m_splitter->geometry();
  // Centres the button on the splitter, one pixel lower: a splitter at y 300, 6 high, has centre y
  // 302, so the button's top goes to 302 - 10 + 1 = 293.
  m_logButton->move(bar.center().x() - TLogButton::kSize / 2,
                    bar.center().y() - TLogButton::kSize / 2 + 1);
  // Raised so it is drawn above the splitter and the log, which are its siblings.
  m_logButton->raise();
}

int TEditForm::SeverityOf(const TElementMessages &Messages) {
  int severity = 0;
  for (int i = 0; i < Messages.Count(); ++i) {
    switch (Messages.GetItems(i)->Kind()) {
      case 3:
        // Nothing ranks above kind 3, so the scan stops there.
        return 3;
      case 2:
      case 4:
      case 5:
        severity = 2;
        break;
      case 1:
        // The max keeps an earlier 2 from dropping to 1: kinds 1, 4, 1 give 1, then 2, then 2.
        severity = std::max(severity, 1);
        break;
      default:
        break;
    }
  }
  return severity;
}

void TEditForm::UpdateLog() {
  const bool any = m_log && !m_log->Messages().IsEmpty();
  ToolsClearLog->setEnabled(any);
  // The mark follows every change, even when the pane stays shown.
  if (any) m_logButton->SetSeverity(SeverityOf(m_log->Messages()));
  // Showing and hiding happen only when the presence of messages changes.
  if (any == m_logShown) return;
  m_logShown = any;
  m_logForm->setVisible(any);
  m_splitter->setVisible(any);
  m_logButton->setVisible(any);
  if (any) {
    m_logForm->setFixedHeight(LogHeight());
    // The layout is settled first, so the splitter has its new geometry before the button is
    // placed on it.
    m_layout->activate();
    PlaceLogButton();
  }
}

void TEditForm::UpdateActions() {
  const bool scheme = m_scheme != nullptr && m_mainForm->Sheet() != nullptr;
  // Clear Log and Palette are not here: UpdateLog enables Clear Log, and the palette toggle works
  // without a scheme.
  for (QAction *a : {EditFind, EditFindNext, EditReplace, ToolsCheck, ToolsRefresh,
                     ToolsCollapseAll, ToolsExpandedNotEmpty, ToolsExpandAll})
    a->setEnabled(scheme);
}

TSearchDialog &TEditForm::SearchDialog(bool ForReplace) {
  // A reference to the member, so the dialog made below is kept for later calls; each dialog is
  // created once and reused.
  TSearchDialog *&dialog = ForReplace ? m_replaceDialog : m_findDialog;
  if (!dialog) {
    dialog = new TSearchDialog(ForReplace, this);
    dialog->OnFindNext = [this](TSearchDialog &D) { FindNext(D.Request()); };
    dialog->OnReplace = [this](TSearchDialog &D, bool All) {
      Replace(D.Request(), D.Replacement(), All);
    };
  }
  return *dialog;
}

bool TEditForm::FindNext(const TSearchRequest &Request) {
  // The request is remembered even when it cannot run, so F3 later repeats whatever was last
  // asked.
  m_lastText = Request.Text;
  m_lastMatchCase = Request.MatchCase;
  m_lastDown = Request.Down;
  if (!m_scheme || Request.Text.isEmpty()) return false;
  TFindData search(Request.Text, Request.MatchCase);
  return m_mainForm->FindNext(search, Request.Down);
}

void TEditForm::Replace(const TSearchRequest &Request, const QString &Replacement, bool All) {
  m_lastText = Request.Text;
  m_lastMatchCase = Request.MatchCase;
  m_lastDown = Request.Down;
  if (!m_scheme || Request.Text.isEmpty()) return;
  TFindData search(Request.Text, Request.MatchCase);
  m_mainForm->Replace(search, Replacement, All, Request.Down);
}

void TEditForm::Run(QAction *Action) {
  if (Action == ViewPalette) {
    m_palette->setVisible(ViewPalette->isChecked());
  } else if (Action == EditFind || Action == EditReplace) {
    // One dialog at a time; the one that opens takes the other's text, or the last search's.
    const bool replace = Action == EditReplace;
    TSearchDialog *other = replace ? m_findDialog : m_replaceDialog;
    QString text = m_lastText;
    if (other) {
      // The other dialog's text wins over the last search's only when it is not empty.
      if (!other->Request().Text.isEmpty()) text = other->Request().Text;
      other->hide();
    }
    TSearchDialog &dialog = SearchDialog(replace);
    // An empty text leaves the dialog's own text as it was.
    if (!text.isEmpty()) dialog.SetText(text);
    dialog.Open();
  } else if (Action == EditFindNext) {
    if (m_lastText.isEmpty())
      EditFind->trigger();
    else
      FindNext({m_lastText, m_lastMatchCase, m_lastDown});
  } else if (Action == ToolsCheck) {
    // Check All refreshes the layout first, when refreshing is possible.
    if (ToolsRefresh->isEnabled()) Run(ToolsRefresh);
    if (!m_scheme) return;
    // The busy cursor lasts until the end of this branch.
    const TBusyCursor busy;
    CollectAllMessages(*m_scheme, m_log);
    if (m_log) m_log->FlushBurst();
    UpdateLog();
  } else if (Action == ToolsRefresh) {
    TSheet *sheet = m_mainForm->Sheet();
    if (!sheet) return;
    // The relayout is bracketed by BeginUpdate and EndUpdate, and the window is repainted
    // afterwards.
    sheet->BeginUpdate();
    sheet->Root()->Relayout(false, false, true, true);
    sheet->EndUpdate();
    m_mainForm->update();
  } else if (Action == ToolsClearLog) {
    if (m_log) m_log->Messages().Clear();
    // With the messages gone, UpdateLog disables Clear Log and hides the log pane.
    UpdateLog();
  } else if (Action == ToolsCollapseAll) {
    m_mainForm->ExpandAll(false, false);
  } else if (Action == ToolsExpandedNotEmpty) {
    m_mainForm->ExpandAll(true, true);
  } else if (Action == ToolsExpandAll) {
    m_mainForm->ExpandAll(false, true);
  }
}

}  // namespace corvina
