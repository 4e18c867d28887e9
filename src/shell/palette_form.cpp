// SPDX-License-Identifier: MIT
// The palette window: the strip of command buttons above the document.
#include "shell/palette_form.h"

#include <QActionGroup>
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <map>

#include "editor/canvas/beep.h"
#include "editor/sheet/sheet.h"
#include "foundation/localization.h"
#include "model/scheme_images.h"
#include "shell/palette_form_settings.h"
#include "shell/palette_hint_window.h"

namespace corvina {

namespace {

// These are indexes into m_bitmaps, in the same order in which the constructor loads the names.
enum { kBackground, kGroup, kHot, kPressed };
const QColor kDisabledText(0xBA, 0xBA, 0xBA);

// Draws Image over Target with fixed borders (left, top, right, bottom) and the middle
// stretched.
void DrawBordered(QPainter &Painter, const QRect &Target, const QImage &Image, int L, int T, int R,
                  int B) {
  // The image is cut into a 3×3 grid at the border lines, and each cell is drawn into the matching
  // cell of Target. Corners keep their size, edges stretch in one direction and the middle
  // stretches in both. Example: a 20×20 image with borders 3,4,3,4 over a 100×30 target gives
  // source columns 0,3,17,20 and destination columns 0,3,97,100. The 14×12 middle therefore fills
  // 94×22. Zero-width cells are skipped.
  if (Image.isNull() || Target.width() < L + R || Target.height() < T + B) return;
  const int w = Image.width(), h = Image.height();
  const int xs[] = {0, L, w - R, w};
  const int ys[] = {0, T, h - B, h};
  // QRect::right and bottom are inclusive, hence the +1 to reach the far edge.
  const int xd[] = {Target.left(), Target.left() + L, Target.right() + 1 - R, Target.right() + 1};
  const int yd[] = {Target.top(), Target.top() + T, Target.bottom() + 1 - B, Target.bottom() + 1};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const QRect source(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
      const QRect dest(xd[i], yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]);
      if (!source.isEmpty() && !dest.isEmpty()) Painter.drawImage(dest, Image, source);
    }
}

void DrawArrow(QPainter &Painter, QPoint Centre, const QColor &Color) {
  // A small triangle pointing down, 6 px wide and 3 px tall around Centre.
  const QPolygon arrow({Centre + QPoint(-3, -1), Centre + QPoint(3, -1), Centre + QPoint(0, 2)});
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Color);
  Painter.drawPolygon(arrow);
}

}  // namespace

// --- The button ---

TPaletteButtonWidget::TPaletteButtonWidget(TPaletteForm &Form, int Panel, int Index,
                                           QWidget *Parent)
    : QAbstractButton(Parent), m_form(Form), m_panel(Panel), m_index(Index) {
  setFocusPolicy(Qt::NoFocus);
  // WA_Hover makes the button repaint when the pointer enters or leaves, which the hot look needs.
  setAttribute(Qt::WA_Hover);
  connect(this, &QAbstractButton::clicked, this, [this] { m_form.ButtonClicked(this); });
}

// The model is looked up by panel and index every time. Mirror recreates all button widgets on
// each rebuild, so these numbers always match the current strip.
const TPaletteButton &TPaletteButtonWidget::Model() const {
  return m_form.Strip().Button(m_panel, m_index);
}

TPaletteButtonWidget *TPaletteButtonWidget::Partner() const {
  // In a split button the First half's partner is the next button and the Second half's is the
  // previous one.
  switch (Model().Part) {
    case TPaletteButtonPart::First:
      return m_form.ButtonWidget(m_panel, m_index + 1);
    case TPaletteButtonPart::Second:
      return m_form.ButtonWidget(m_panel, m_index - 1);
    case TPaletteButtonPart::Whole:
      break;
  }
  return nullptr;
}

bool TPaletteButtonWidget::Hot() const {
  if (underMouse()) return true;
  const TPaletteButtonWidget *partner = Partner();
  return partner && partner->underMouse();
}

bool TPaletteButtonWidget::event(QEvent *Event) {
  // The event is consumed even when there is no hint, so Qt's own tooltip never appears. Instead
  // the hint shows in the palette's hint window, 20 px below the pointer.
  if (Event->type() == QEvent::ToolTip) {
    const QString &hint = Model().Hint;
    if (!hint.isEmpty()) {
      auto *help = static_cast<QHelpEvent *>(Event);
      const QScreen *s = screen();
      m_form.HintWindow().SetText(hint, s ? s->geometry().width() : 1024);
      m_form.HintWindow().ShowAt(help->globalPos() + QPoint(0, 20));
    }
    return true;
  }
  if (Event->type() == QEvent::Leave && m_form.HintWindow().isVisible()) m_form.HintWindow().hide();
  // Entering or leaving one half repaints the other, so both halves light up and go dark together.
  if (Event->type() == QEvent::Enter || Event->type() == QEvent::Leave)
    if (TPaletteButtonWidget *partner = Partner()) partner->update();
  return QAbstractButton::event(Event);
}

void TPaletteButtonWidget::paintEvent(QPaintEvent *) {
  const TPaletteButton &b = Model();
  QPainter painter(this);
  const QRect r = rect();
  const bool enabled = isEnabled();
  // An open menu or a checked, enabled button keeps the pressed look. The hot look applies only to
  // enabled buttons that are not pressed, and it uses different border sizes.
  if (isDown() || (b.Checked && enabled) || (m_menu && m_menu->isVisible()))
    DrawBordered(painter, r, m_form.Bitmap(kPressed), 3, 4, 3, 4);
  else if (enabled && Hot())
    DrawBordered(painter, r, m_form.Bitmap(kHot), 3, 3, 3, 3);
  const QColor text = enabled ? palette().color(QPalette::ButtonText) : kDisabledText;
  painter.setPen(text);
  // A negative image index means no image. A null QImage draws nothing and has width 0, which the
  // layout below relies on.
  const QImage image = b.Image >= 0 ? m_form.ButtonImage(b.Image, b.Large, enabled) : QImage();
  const int arrowSpace = TPaletteStrip::kSpacingBeforeSigns + TPaletteStrip::kArrowWidth;
  // The First half of a split button shows only its image, centred, 4 px from the top. The caption
  // belongs to the Second half.
  if (b.Part == TPaletteButtonPart::First) {
    painter.drawImage(QPoint((r.width() - image.width()) / 2, 4), image);
    return;
  }
  if (b.Part == TPaletteButtonPart::Second || b.Large) {
    int y = 4;
    if (!image.isNull()) {
      painter.drawImage(QPoint((r.width() - image.width()) / 2, y), image);
      y += image.height() + 2;
    }
    QRect textRect(4, y, r.width() - 8, r.height() - y - 4);
    if (b.ArrowBesideCaption) textRect.setRight(textRect.right() - arrowSpace);
    // The strip made the button as wide as the caption on one line; wrapping at a rounding
    // difference would put the first words over the image.
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, b.Caption);
    if (b.ShowsArrow) {
      // Beside the caption, the arrow is centred in the kArrowWidth column 4 px from the right
      // edge, at the height of the caption line. Otherwise it sits centred 6 px above the bottom.
      const QPoint centre = b.ArrowBesideCaption
                                ? QPoint(r.width() - 4 - TPaletteStrip::kArrowWidth / 2,
                                         r.height() - 4 - fontMetrics().height() / 2)
                                : QPoint(r.width() / 2, r.height() - 6);
      DrawArrow(painter, centre, text);
    }
    return;
  }
  // A small, whole button: the image sits on the left, vertically centred, then the caption 4 px
  // after it, with any arrow at the right end.
  int x = 3;
  if (!image.isNull()) {
    painter.drawImage(QPoint(x, (r.height() - image.height()) / 2), image);
    x += image.width() + 4;
  }
  painter.drawText(QRect(x, 0, r.width() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   b.Caption);
  if (b.ShowsArrow)
    DrawArrow(painter, QPoint(r.width() - 6 - TPaletteStrip::kArrowWidth / 2, r.height() / 2),
              text);
}

// --- The panel ---

TPalettePanelWidget::TPalettePanelWidget(TPaletteForm &Form, QWidget *Parent)
    : QWidget(Parent), m_form(Form) {
  setFocusPolicy(Qt::NoFocus);
}

void TPalettePanelWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // Only a 3 px right border stays fixed; the rest of the group bitmap stretches.
  DrawBordered(painter, rect(), m_form.Bitmap(kGroup), 0, 0, 3, 0);
  if (m_caption.isEmpty()) return;
  painter.setPen(kDisabledText);
  const QRect r(2, 2, width() - 4, m_form.Strip().CaptionHeight());
  painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(m_caption, Qt::ElideRight, r.width()));
}

// --- The window ---

TPaletteForm::TPaletteForm(QWidget *Parent) : QWidget(Parent) {
  setFocusPolicy(Qt::NoFocus);
  setFont(QGuiApplication::font());
  // A bitmap that does not load leaves it and the ones after it empty.
  const char *names[] = {"PaletteBackground", "PaletteGroup", "PaletteButtonHot",
                         "PaletteButtonPressed"};
  // The loop stops at the first bitmap that fails to load, so paintEvent and DrawBordered see null
  // images and draw nothing for those.
  for (int i = 0; i < 4; ++i) {
    m_bitmaps[i] = QImage(QStringLiteral(":/images/%1.png").arg(QLatin1String(names[i])));
    if (m_bitmaps[i].isNull()) break;
  }
  m_poll.setInterval(10);
  m_tipsTimer.setSingleShot(true);
  m_tipsTimer.setInterval(550);
  connect(&m_poll, &QTimer::timeout, this, [this] {
    m_keys.PollFired(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
  });
  connect(&m_tipsTimer, &QTimer::timeout, this, [this] { m_keys.TipsFired(); });
  // The keyboard logic starts and stops both timers together through this callback. The poll reads
  // the real Ctrl state every 10 ms, and the single-shot timer brings up the key tips.
  m_keys.Timers = [this](bool Start) {
    if (Start) {
      m_poll.start();
      m_tipsTimer.start();
    } else {
      m_poll.stop();
      m_tipsTimer.stop();
    }
  };
  m_keys.TipsChanged = [this] { ShowTips(); };
  m_keys.Click = [this](int Panel, int Index) {
    // Letters reach a button through click(), which emits the same clicked signal as the mouse, so
    // ButtonClicked handles both. A missing button is ignored.
    if (TPaletteButtonWidget *button = ButtonWidget(Panel, Index)) button->click();
  };
  m_keys.Beep = [] { Beep(); };
  ReadSettings();
  // Each handler added here is removed in the destructor with the same thunk and object.
  Localization().AddNotifyHandler(&NotifyThunk<TPaletteForm, &TPaletteForm::OnLanguage>, this);
  PaletteFormSettings().AddNotifyHandler(&NotifyThunk<TPaletteForm, &TPaletteForm::OnSettings>,
                                         this);
}

TPaletteForm::~TPaletteForm() {
  // Detaching from the sheet removes its handler. The key tips have no parent, so CloseTips has to
  // delete them.
  SetSheet(nullptr);
  Localization().RemoveNotifyHandler(&NotifyThunk<TPaletteForm, &TPaletteForm::OnLanguage>, this);
  PaletteFormSettings().RemoveNotifyHandler(&NotifyThunk<TPaletteForm, &TPaletteForm::OnSettings>,
                                            this);
  CloseTips();
}

void TPaletteForm::ReadSettings() {
  TPaletteStrip::TOptions options;
  options.ShowHeaders = PaletteFormSettings().ShowHeaders().Value();
  options.ShowCaptions = PaletteFormSettings().ShowCaptions().Value();
  options.ShowHints = PaletteFormSettings().ShowHints().Value();
  m_strip.SetOptions(options);
  m_strip.SetFont(font());
  // The height follows the options and font, and it is fixed so that no layout can stretch it.
  m_strip.ComputeHeights();
  setFixedHeight(m_strip.WindowHeight());
}

// The old sheet's handler is removed first, so its notifications stop. A null sheet is allowed and
// rebuilds an empty strip.
void TPaletteForm::SetSheet(TSheet *Sheet) {
  if (m_sheet)
    m_sheet->RemoveNotifyHandler(&NotifyThunk<TPaletteForm, &TPaletteForm::OnSheet>, this);
  m_sheet = Sheet;
  m_strip.SetSheet(Sheet);
  if (m_sheet) m_sheet->AddNotifyHandler(&NotifyThunk<TPaletteForm, &TPaletteForm::OnSheet>, this);
  Rebuild();
}

void TPaletteForm::OnSheet(TItfObject *, int Kind, intptr_t, intptr_t) {
  // Focus, command and activity changes rebuild everything. Editability and read-only changes only
  // refresh states. Other kinds are ignored.
  switch (Kind) {
    case TSheet::snFocus:
    case TSheet::snCommands:
    case TSheet::snActive:
      Rebuild();
      break;
    case TSheet::snEditability:
    case TSheet::snReadOnly:
      UpdateStates();
      break;
    default:
      break;
  }
}

void TPaletteForm::OnLanguage(TItfObject *, int Kind, intptr_t, intptr_t) {
  if (Kind == kLanguageChanged) Rebuild();
}

void TPaletteForm::OnSettings(TItfObject *, int Kind, intptr_t, intptr_t) {
  if (Kind != kPropertyChanged) return;
  // The settings change heights, so ReadSettings runs first. MakeMenu checks ShowHints only when a
  // menu is built, so a full rebuild is needed for the hint setting to take effect.
  ReadSettings();
  update();
  Rebuild();
}

void TPaletteForm::Rebuild() {
  // The menu's button would go with the rebuild while the menu is still running.
  if (m_openMenu) {
    m_rebuildPending = true;
    return;
  }
  // A call made while a rebuild is under way returns at once. m_builtWidth lets resizeEvent skip
  // rebuilds when only the height changed.
  if (m_rebuilding) return;
  m_rebuilding = true;
  m_rebuildPending = false;
  m_keys.End();
  CloseTips();
  if (m_hint) m_hint->hide();
  m_strip.SetWidth(width());
  m_builtWidth = width();
  m_strip.Rebuild();
  Mirror();
  m_rebuilding = false;
}

void TPaletteForm::Mirror() {
  const auto &panels = m_strip.Panels();
  for (size_t p = 0; p < panels.size(); ++p) {
    // Panel widgets are reused by position: new ones are added when the strip has more panels, and
    // extras are deleted after the loop.
    if (p == m_panels.size()) m_panels.push_back(new TPalettePanelWidget(*this, this));
    TPalettePanelWidget *widget = m_panels[p];
    // Deleting a button also deletes its menu, which is the button's child, so every menu is
    // rebuilt with the buttons.
    for (TPaletteButtonWidget *button : widget->Buttons) delete button;
    widget->Buttons.clear();
    widget->SetCaption(panels[p].Caption);
    widget->setGeometry(panels[p].Bounds);
    for (size_t i = 0; i < panels[p].Buttons.size(); ++i) {
      const TPaletteButton &b = panels[p].Buttons[i];
      auto *button = new TPaletteButtonWidget(*this, int(p), int(i), widget);
      button->setGeometry(b.Bounds);
      button->setText(b.Caption);
      if (b.HasMenu) button->SetMenu(MakeMenu(b.Menu, button, b.ChoicesOf));
      widget->Buttons.push_back(button);
      button->show();
    }
    widget->show();
    widget->update();
  }
  while (m_panels.size() > panels.size()) {
    delete m_panels.back();
    m_panels.pop_back();
  }
  UpdateStates();
}

QMenu *TPaletteForm::MakeMenu(const std::vector<TPaletteMenuEntry> &Entries, QWidget *Parent,
                              TSubExecutablePaletteItem *ChoicesOf) {
  auto *menu = new QMenu(Parent);
  // Item hints show in the palette's hint window, as the buttons' do.
  if (m_strip.Options().ShowHints)
    connect(menu, &QMenu::hovered, this, [this, menu](QAction *Action) { MenuHint(menu, Action); });
  // A command's choices may come from the desktop: asked afresh each time the menu opens,
  // before it is shown, and never while the strip is rebuilt.
  if (ChoicesOf)
    connect(menu, &QMenu::aboutToShow, this, [this, menu, ChoicesOf] {
      for (QAction *action : menu->actions()) {
        menu->removeAction(action);
        if (action->parent() == menu) action->deleteLater();
      }
      AddEntries(menu, m_strip.Choices(ChoicesOf));
    });
  AddEntries(menu, Entries);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { MenuShown(menu); });
  connect(menu, &QMenu::aboutToHide, this, [this, menu] { MenuHidden(menu); });
  return menu;
}

void TPaletteForm::AddEntries(QMenu *Menu, const std::vector<TPaletteMenuEntry> &Entries) {
  QMenu *menu = Menu;
  // Entries with the same positive RadioGroup share one QActionGroup at this menu level, which
  // makes them exclusive. A value of 0 or less means no group. The groups are children of the
  // menu.
  std::map<int, QActionGroup *> groups;
  for (const TPaletteMenuEntry &entry : Entries) {
    if (entry.Separator) {
      menu->addSeparator();
      continue;
    }
    QAction *action;
    if (!entry.Subs.empty() || entry.ChoicesOf) {
      QMenu *sub = MakeMenu(entry.Subs, menu, entry.ChoicesOf);
      sub->setTitle(entry.Caption);
      action = menu->addMenu(sub);
    } else {
      action = menu->addAction(entry.Caption);
    }
    const int image = entry.UsesLargeImage ? entry.LargeImage : entry.SmallImage;
    if (image >= 0)
      action->setIcon(QIcon(QPixmap::fromImage(ButtonImage(image, entry.UsesLargeImage, true))));
    // The hint rides in the action's data, where MenuHint reads it.
    action->setData(entry.Hint);
    action->setCheckable(entry.Checkable);
    if (entry.RadioGroup > 0) {
      QActionGroup *&group = groups[entry.RadioGroup];
      if (!group) group = new QActionGroup(menu);
      group->addAction(action);
    }
    // Only leaf entries run a command. The entry is captured by value, so the lambda keeps its own
    // copy, and Post queues the request.
    if (entry.Subs.empty() && !entry.ChoicesOf)
      connect(action, &QAction::triggered, this,
              [this, entry] { Post(m_strip.RequestFor(entry)); });
  }
}

// Actions are matched to entries by position, up to the shorter of the two lists. This relies on
// AddEntries having made one action per entry, in the same order.
void TPaletteForm::UpdateMenu(QMenu *Menu, const std::vector<TPaletteMenuEntry> &Entries) {
  const QList<QAction *> actions = Menu->actions();
  for (int i = 0; i < actions.size() && i < int(Entries.size()); ++i) {
    const TPaletteMenuEntry &entry = Entries[size_t(i)];
    if (entry.Separator) continue;
    actions[i]->setEnabled(entry.Enabled);
    if (entry.Checkable) actions[i]->setChecked(entry.Checked);
    if (QMenu *sub = actions[i]->menu()) UpdateMenu(sub, entry.Subs);
  }
}

void TPaletteForm::MenuShown(QMenu *Menu) {
  // Only the outermost menu counts; sub-menus open inside it.
  if (!m_openMenu) m_openMenu = Menu;
  if (m_sheet && m_sheet->PendingActivation())
    m_sheet->CancelActivation(m_sheet->PendingActivation());
}

void TPaletteForm::MenuHint(QMenu *Menu, QAction *Action) {
  const QString hint = Action ? Action->data().toString() : QString();
  // A null action, an empty hint or a menu that is not visible hides the hint instead.
  if (hint.isEmpty() || !Menu->isVisible()) {
    if (m_hint) m_hint->hide();
    return;
  }
  const QRect item = Menu->actionGeometry(Action);
  const QScreen *s = Menu->screen();
  HintWindow().SetText(hint, s ? s->geometry().width() : 1024);
  // The hint sits 4 px right of the item's right edge, level with its top.
  HintWindow().ShowAt(Menu->mapToGlobal(QPoint(item.right() + 4, item.top())));
}

void TPaletteForm::MenuHidden(QMenu *Menu) {
  if (m_hint) m_hint->hide();
  // Every menu that closes hides the hint, but only the outermost one clears m_openMenu.
  if (Menu != m_openMenu) return;
  m_openMenu = nullptr;
  // The rebuild that waited runs after the menu has finished with its click.
  if (m_rebuildPending)
    QTimer::singleShot(0, this, [this] {
      // The flag is checked again because another rebuild may already have run before this call.
      if (m_rebuildPending) Rebuild();
    });
}

void TPaletteForm::UpdateStates() {
  // The strip recomputes its states first. Each widget then copies its enabled state and menu
  // entries and repaints for the checked look.
  m_strip.UpdateStates();
  for (TPalettePanelWidget *panel : m_panels)
    for (TPaletteButtonWidget *button : panel->Buttons) {
      const TPaletteButton &b = button->Model();
      button->setEnabled(b.Enabled);
      if (button->Menu()) UpdateMenu(button->Menu(), b.Menu);
      button->update();
    }
}

TPaletteButtonWidget *TPaletteForm::ButtonWidget(int Panel, int Index) const {
  // Any panel or index out of range gives null.
  if (Panel < 0 || Panel >= int(m_panels.size())) return nullptr;
  const auto &buttons = m_panels[size_t(Panel)]->Buttons;
  return Index >= 0 && Index < int(buttons.size()) ? buttons[size_t(Index)] : nullptr;
}

TPaletteHintWindow &TPaletteForm::HintWindow() {
  if (!m_hint) m_hint = std::make_unique<TPaletteHintWindow>();
  return *m_hint;
}

QImage TPaletteForm::ButtonImage(int Index, bool Large, bool Enabled) {
  TSchemeImages &list = Large ? LargeImages() : SmallImages();
  if (Index < 0 || Index >= list.Count()) return QImage();
  if (Enabled) return list.Image(Index);
  // Units may add strips after the grey copies were made.
  std::unique_ptr<TSchemeImages> &grey = Large ? m_disabledLarge : m_disabledSmall;
  // The grey copies are cached per size and remade whenever the image count changes. A negative or
  // too-large index returns a null image first.
  if (!grey || grey->Count() != list.Count()) grey = TSchemeImages::CreateDisabled(list);
  return grey->Image(Index);
}

void TPaletteForm::Post(const TPaletteRequest &Request) {
  // A request without an item is dropped. The queued call runs the command only after the current
  // click or menu handling has finished.
  if (!Request.Item) return;
  QMetaObject::invokeMethod(
      this, [this, Request] { m_strip.Execute(Request); }, Qt::QueuedConnection);
}

void TPaletteForm::ButtonClicked(TPaletteButtonWidget *Button) {
  const TPaletteButton &b = Button->Model();
  // A drop-down-only button opens its menu just below itself and sends no request.
  if (b.DropDownOnly) {
    if (Button->Menu()) Button->Menu()->popup(Button->mapToGlobal(QPoint(0, Button->height())));
    return;
  }
  // A toggle goes to the other state; a radio choice is chosen.
  const bool pressed = b.RadioGroup > 0 || (b.Toggle && !b.Checked);
  Post(m_strip.RequestFor(b, pressed));
}

bool TPaletteForm::KeyDown(const QKeyEvent &Event) {
  return m_keys.KeyDown(Event.key(), Event.modifiers(), Event.nativeScanCode());
}

bool TPaletteForm::KeyPress(QChar Char) { return m_keys.KeyPress(Char); }

void TPaletteForm::KeyUp(int Key) { m_keys.KeyUp(Key); }

void TPaletteForm::WatchKeys(QWidget *Widget) { Widget->installEventFilter(this); }

bool TPaletteForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(Event);
    // A key the palette consumes never reaches the watched widget. If KeyDown passes, the first
    // typed character goes to KeyPress.
    if (KeyDown(*key)) return true;
    const QString text = key->text();
    if (!text.isEmpty() && KeyPress(text.at(0))) return true;
  } else if (Event->type() == QEvent::KeyRelease) {
    auto *key = static_cast<QKeyEvent *>(Event);
    // Auto-repeat releases are ignored, so KeyUp sees only the real release.
    if (!key->isAutoRepeat()) KeyUp(key->key());
  }
  return QWidget::eventFilter(Watched, Event);
}

void TPaletteForm::ShowTips() {
  CloseTips();
  // The tips are rebuilt from scratch each time. Buttons that are missing or hidden are skipped,
  // so there may be fewer tips than entries.
  if (!m_keys.TipsShown()) return;
  const auto &letters = m_strip.Letters();
  for (int entry : m_keys.TipEntries()) {
    TPaletteButtonWidget *button =
        ButtonWidget(letters[size_t(entry)].Panel, letters[size_t(entry)].Button);
    if (!button || !button->isVisible()) continue;
    const TPaletteButton &b = button->Model();
    // A space letter is shown as "Space".
    auto *tip = new QLabel(b.Letter == QStringLiteral(" ") ? QStringLiteral("Space") : b.Letter,
                           nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    tip->setAttribute(Qt::WA_ShowWithoutActivating);
    tip->setPalette(QToolTip::palette());
    tip->setAutoFillBackground(true);
    tip->setMargin(2);
    tip->adjustSize();
    const int imageWidth = b.Large ? TPaletteStrip::kLargeImage : TPaletteStrip::kSmallImage;
    // Large and split buttons centre the tip at the middle of the space right of the image,
    // shifted 4 px left. Small whole buttons centre it 2 px past the image's right edge. For
    // example, with an image width of 16 and a tip 12 wide, x = 3 + 16 - 6 + 2 = 15.
    const int x = b.Large || b.Part != TPaletteButtonPart::Whole
                      ? imageWidth + (b.Bounds.width() - imageWidth) / 2 - tip->width() / 2 - 4
                      : 3 + imageWidth - tip->width() / 2 + 2;
    const int y = 2 - tip->height() / 2;
    tip->move(button->mapToGlobal(QPoint(x, y)));
    tip->show();
    m_tips.push_back(tip);
  }
}

void TPaletteForm::CloseTips() {
  for (QLabel *tip : m_tips) delete tip;
  m_tips.clear();
}

void TPaletteForm::paintEvent(QPaintEvent *) {
  // Without a background bitmap nothing is painted.
  if (m_bitmaps[kBackground].isNull()) return;
  QPainter painter(this);
  painter.drawImage(rect(), m_bitmaps[kBackground]);
}

void TPaletteForm::showEvent(QShowEvent *Event) {
  QWidget::showEvent(Event);
  // Settings are re-read and the strip rebuilt on every show, because the width is only final once
  // the window is laid out.
  ReadSettings();
  Rebuild();
}

void TPaletteForm::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  // Only a width change since the last build triggers a rebuild; the height is fixed.
  if (width() != m_builtWidth) Rebuild();
}

}  // namespace corvina
