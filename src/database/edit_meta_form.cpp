// SPDX-License-Identifier: MIT
// The structure window and the changing dialog: thin windows over the structure change.
#include "database/edit_meta_form.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "database/corvina_root.h"
#include "database/edit_meta_operation.h"
#include "database/field_definition_units.h"
#include "database/meta_element.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/log/log_root.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "foundation/localization.h"
#include "foundation/undo_redo.h"
#include "model/palette.h"
#include "model/scheme.h"
#include "model/scheme_images.h"

namespace corvina {

namespace {

// Returns the localized text for Id, falling back to the built-in English Default that each call
// site supplies.
QString Text(int Id, const char *Default) {
  return Localization().LoadStringOr(Id, QString::fromUtf8(Default));
}

// The definition kinds in the order the structure's palette offers them.
std::vector<TElementPaletteItem *> DefinitionItems() {
  // Index i here matches the tool bar action made for items[i] in the window's constructor, and
  // InsertDefinition looks up the same index. Reordering this list therefore changes what every
  // action inserts.
  const TFieldDefinitionsPalette &p = FieldDefinitionsPalette();
  return {p.Text,     p.Number, p.Boolean, p.Memo, p.Image,      p.DateTime,
          p.FileName, p.Path,   p.Break,   p.Line, p.TwoColumns, p.CollapsableZone};
}

// Push buttons in a QDialog are auto-default, so Enter would press whichever button has focus.
// Turning that off leaves Enter to the one button explicitly made default.
QPushButton *Button(const QString &Caption, QWidget *Parent) {
  auto *button = new QPushButton(Caption, Parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

const TStructurePalette &StructurePalette() {
  // The lambda runs once, on the first call. The group and the item are created with new, never
  // freed, and last for the rest of the program.
  static const TStructurePalette palette = [] {
    TStructurePalette p{};
    p.Table = new TPaletteGroup(&Palette(), 120, kStrTableGroup);
    p.Structure =
        new TSchemePaletteItem(p.Table, 0, kStrStructureCommand, kStrStructureHint, -1, 0x150);
    return p;
  }();
  return palette;
}

// --- The changing dialog ---

std::function<int(TEditMetaChangingForm &Form)> TEditMetaChangingForm::Answer;

// The dialog stacks the question picture, then the error line (sdkErrors) or the mapping rows
// (sdkMapping), then the three buttons. Any other kind shows only the picture and the buttons.
TEditMetaChangingForm::TEditMetaChangingForm(QWidget *Owner, TStructureChangeChoices &Choices)
    : QDialog(Owner), m_choices(Choices) {
  setWindowTitle(Text(kStrChangingTitle, "Changing Table Structure"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 8);
  layout->setSpacing(8);

  // The picture at the top: the question of the change.
  auto *picture = new QLabel(this);
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(side, side));
  layout->addWidget(picture, 0, Qt::AlignHCenter);

  if (Choices.Kind() == sdkErrors) {
    auto *line = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *text = new QLabel(Text(kStrStructureErrors,
                                 "There are errors in new table structure. Click Cancel to "
                                 "return back and fix it or choose Discard Changes."),
                            this);
    text->setWordWrap(true);
    text->setMinimumWidth(380);
    line->addWidget(text, 1);
    layout->addLayout(line);
  } else if (Choices.Kind() == sdkMapping) {
    auto *warning = new QLabel(
        Text(kStrDeletedFieldsWarning,
             "The values of deleted fields will be removed from all records. If a field was "
             "renamed rather than deleted, choose its new name below. You can restore lost "
             "data with Undo."),
        this);
    warning->setWordWrap(true);
    warning->setMinimumWidth(420);
    layout->addWidget(warning);
    auto *heads = new QHBoxLayout;
    heads->addWidget(new QLabel(Text(kStrOldName, "Old name"), this), 1);
    heads->addWidget(new QLabel(Text(kStrNewName, "New name"), this), 1);
    heads->addSpacing(30);
    layout->addLayout(heads);

    auto *area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    auto *rows = new QWidget(area);
    auto *grid = new QVBoxLayout(rows);
    grid->setContentsMargins(0, 0, 30, 0);
    grid->setSpacing(8);
    const QString deleted = Text(kStrDeletedChoice, "(deleted)");
    // Each old field gets a read-only name and a list whose index 0 is "(deleted)" and whose index
    // k+1 is Choices(r)[k]. For example, picking the second offered name gives index 2, which
    // Chosen passes on as choice 1.
    for (int r = 0; r < Choices.RowCount(); ++r) {
      auto *row = new QHBoxLayout;
      row->setSpacing(4);
      auto *name = new QLineEdit(Choices.OldField(r).Name, rows);
      name->setReadOnly(true);
      row->addWidget(name, 1);
      auto *list = new QComboBox(rows);
      list->addItem(deleted);
      list->addItems(Choices.Choices(r));
      list->setCurrentIndex(0);
      row->addWidget(list, 1);
      grid->addLayout(row);
      m_lists.push_back(list);
      // The row number r is captured by value, so each list reports its own row.
      connect(list, &QComboBox::currentIndexChanged, this,
              [this, r](int index) { Chosen(r, index); });
    }
    area->setWidget(rows);
    // The rows area grows with its rows up to 260 pixels, then scrolls. The 30-pixel right margin
    // and the matching spacing after the heads leave room for the vertical scroll bar.
    area->setFixedHeight(std::min(grid->sizeHint().height(), 260));
    layout->addWidget(area);
  }

  layout->addSpacing(30 - layout->spacing());
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_apply = Button(Text(kStrApplyChanges, "Apply Changes"), this);
  m_discard = Button(Text(kStrDiscardChanges, "Discard Changes"), this);
  m_cancel = Button(Text(kStrCancel, "Cancel"), this);
  buttons->addWidget(m_apply);
  buttons->addWidget(m_discard);
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);
  connect(m_apply, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(m_discard, &QPushButton::clicked, this, [this] { done(mrNo); });
  // Escape rejects, which is the cancel result.
  connect(m_cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  m_apply->setEnabled(Choices.CanApply());
  // Enter applies a change that can be applied; with errors it does nothing.
  m_apply->setDefault(Choices.CanApply());
  // When the change cannot be applied, Apply is disabled and Cancel takes focus, so pressing Space
  // or Enter on the focused button cancels rather than doing nothing.
  if (!Choices.CanApply())
    m_cancel->setFocus();
  else
    m_apply->setFocus();
  // The dialog takes its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TEditMetaChangingForm::~TEditMetaChangingForm() = default;

// Index - 1 turns a list index into a choice index, with -1 for "(deleted)". Each row that Choose
// returns is reset to "(deleted)" while its signals are blocked, so the reset does not call Chosen
// again for that row.
void TEditMetaChangingForm::Chosen(int Row, int Index) {
  for (int reset : m_choices.Choose(Row, Index - 1)) {
    QComboBox *list = m_lists.at(size_t(reset));
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(0);
  }
}

bool RunChangingDialog(QWidget *Owner, bool HasRecords, bool HasErrors, QStringList &OldNames,
                       QStringList &NewNames, bool &Apply, const TStructureDiff &Diff) {
  TStructureChangeChoices choices(HasRecords, HasErrors, Diff);
  TEditMetaChangingForm form(Owner, choices);
  int result;
  // When Answer is set, the dialog is only shown and the callback's number is taken as the result.
  // No Rejected mapping happens on this path.
  if (TEditMetaChangingForm::Answer) {
    form.show();
    result = TEditMetaChangingForm::Answer(form);
  } else {
    result = form.exec();
    // Escape and the window's close button reject: the cancel result.
    if (result == QDialog::Rejected) result = TEditMetaChangingForm::mrCancel;
  }
  // Apply needs both "Apply Changes" and CanApply, so an answer of mrYes for a change that cannot
  // be applied still applies nothing. It does, however, let the window close.
  Apply = result == TEditMetaChangingForm::mrYes && choices.CanApply();
  // The mapping is filled only when applying. Discard and Cancel leave OldNames and NewNames
  // untouched.
  if (Apply) choices.Mapping(OldNames, NewNames);
  return result == TEditMetaChangingForm::mrYes || result == TEditMetaChangingForm::mrNo;
}

// --- The structure window ---

std::function<void(TEditMetaForm &Form)> StructureWindowRunner;

TEditMetaForm::TEditMetaForm(QWidget *Owner, const TKnot &Structure, bool HasRecords,
                             TSheetSettings *Settings)
    : QDialog(Owner), m_hasRecords(HasRecords) {
  setWindowTitle(Text(kStrStructureTitle, "Table Structure"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The first size, kept within the screen with room for the window's frame (under a large
  // scale factor the whole window, its Close button included, would not fit).
  QSize size(761, 419);
  // For example, a screen with 1280x400 available gives 761x336: the width stays at 761, and the
  // height is capped at 400 - 64.
  if (QScreen *screen = Owner ? Owner->screen() : QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() - QSize(32, 64));
  resize(size);
  // Without given settings, the window owns its own. m_ownSettings is declared before the sheets,
  // so it is destroyed after the sheets that hold a reference to it.
  if (!Settings) {
    m_ownSettings = std::make_unique<TSheetSettings>(nullptr);
    Settings = m_ownSettings.get();
  }

  // The structure in a scheme of its own, its check messages in the log.
  m_logScheme = std::make_unique<TScheme>(&TLogRoot::StaticClass());
  m_logScheme->SetReadOnly(TScheme::roReadOnly);
  m_scheme = std::make_unique<TScheme>(&TMetaElement::StaticClass(), QStringLiteral("Meta"));
  m_scheme->SetUndoRedo(std::make_unique<TUndoRedo>());
  m_scheme->SetMessages(&Log().Messages());
  // The copy is needed because ReplaceTextFromCopy takes a non-const knot and clears its read
  // marks, which the const Structure cannot allow.
  TKnot copy;
  copy.Assign(Structure);
  ReplaceTextFromCopy(Meta(), copy);
  m_wasEmpty = Meta().IsTextEmpty() && !Meta().HasInlineElements();
  // The opening fields and the emptiness flag are taken before the history handler is added.
  // Because of that, loading the copy is never counted as a change.
  m_opening = CompiledFields(Meta());
  m_scheme->UndoRedo()->AddNotifyHandler(&NotifyThunk<TEditMetaForm, &TEditMetaForm::OnHistory>,
                                         this);

  m_logSheet = std::make_unique<TSheet>(*Settings);
  const QMargins logPadding = m_logSheet->Canvas().ThemePadding(steSheet);
  // The log is placed at the theme's padding, keeping its size and descent. The structure below is
  // placed the same way.
  Log().SetBounds(QRect(QPoint(logPadding.left(), logPadding.top()), Log().BoundsRect().size()),
                  Log().Descent());
  Log().SetVisualParent(m_logSheet->Root());
  m_logSheet->SetReadOnly(true);
  m_sheet = std::make_unique<TSheet>(*Settings);
  const QMargins padding = m_sheet->Canvas().ThemePadding(steSheet);
  Meta().SetBounds(QRect(QPoint(padding.left(), padding.top()), Meta().BoundsRect().size()),
                   Meta().Descent());
  Meta().SetVisualParent(m_sheet->Root());

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  auto *top = new QLabel(
      Text(kStrStructureTopLine,
           "Describe a structure of the table here \u2014 use the commands to insert fields."),
      this);
  top->setWordWrap(true);
  layout->addWidget(top);

  // The definition kinds, from the palette's items, until the palette can be shown here.
  m_toolBar = new QToolBar(this);
  m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const std::vector<TElementPaletteItem *> items = DefinitionItems();
  for (size_t i = 0; i < items.size(); ++i) {
    TElementPaletteItem *item = items[i];
    // The value kinds have large pictures only (the palette shows them large).
    QIcon icon;
    // The small picture is used when its index is in range, else the large one. When neither index
    // is valid, the action gets an empty icon.
    if (item->SmallImage() >= 0 && item->SmallImage() < SmallImages().Count())
      icon = QIcon(QPixmap::fromImage(SmallImages().Image(item->SmallImage())));
    else if (item->LargeImage() >= 0 && item->LargeImage() < LargeImages().Count())
      icon = QIcon(QPixmap::fromImage(LargeImages().Image(item->LargeImage())));
    QAction *action = m_toolBar->addAction(icon, item->Caption());
    // The tool tip falls back to the caption when the item has no hint.
    action->setToolTip(item->Hint().isEmpty() ? item->Caption() : item->Hint());
    connect(action, &QAction::triggered, this, [this, i] { InsertDefinition(int(i)); });
    m_insertActions.push_back(action);
  }
  layout->addWidget(m_toolBar);

  auto *splitter = new QSplitter(Qt::Vertical, this);
  m_sheetForm = new TSheetForm(splitter);
  m_sheetForm->Attach(m_scheme.get(), m_sheet.get());
  m_logForm = new TSheetForm(splitter);
  m_logForm->Attach(m_logScheme.get(), m_logSheet.get());
  splitter->addWidget(m_sheetForm);
  splitter->addWidget(m_logForm);
  // The structure takes four parts of the splitter's height and the log one part.
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_close = Button(Text(kStrClose, "Close"), this);
  buttons->addWidget(m_close);
  layout->addLayout(buttons);
  // Escape rejects, which runs the close query as the button does.
  connect(m_close, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  m_sheetForm->setFocus();
}

// The handler is removed first, so tearing down the scheme cannot call OnHistory on a form that is
// being destroyed. The sheet forms are Qt children that outlive these members, so they are
// detached before the schemes and sheets they show go away.
TEditMetaForm::~TEditMetaForm() {
  m_scheme->UndoRedo()->RemoveNotifyHandler(&NotifyThunk<TEditMetaForm, &TEditMetaForm::OnHistory>,
                                            this);
  m_sheetForm->Attach(nullptr, nullptr);
  m_logForm->Attach(nullptr, nullptr);
  // The structure's messages live in the log: the structure goes first, then the log, then
  // the sheets that showed them.
  m_scheme.reset();
  m_logScheme.reset();
  m_sheet.reset();
  m_logSheet.reset();
}

// The static_cast relies on m_scheme being built with the TMetaElement class as its root.
TMetaElement &TEditMetaForm::Meta() const { return *static_cast<TMetaElement *>(m_scheme->Root()); }

TLogRoot &TEditMetaForm::Log() const { return *static_cast<TLogRoot *>(m_logScheme->Root()); }

void TEditMetaForm::OnHistory(TItfObject *, int Kind, intptr_t, intptr_t) {
  // Once set, the flag stays true, even when undo returns to the opening text. CanClose then
  // compares the fields to decide what to do.
  if (Kind == urnRecorded || Kind == urnUndone || Kind == urnRedone) m_changed = true;
}

void TEditMetaForm::InsertDefinition(int Index) {
  TElementPaletteItem *item = DefinitionItems().at(size_t(Index));
  // Into the text that has the caret (the structure, a zone's or a column's content); else at
  // the end of the structure.
  if (TVisualElement *focused = m_sheet->Focused())
    if (RunPaletteItem(item, focused, false)) return;
  Meta().InsertNewElement(item);
}

void TEditMetaForm::ShowMessages() { CollectAllMessages(*m_scheme, &Log()); }

bool TEditMetaForm::CanClose() {
  // An edit still open is closed first, so that its text counts in the fields compiled below.
  m_sheet->CloseEditing();
  // An unchanged structure closes without accepting, so nothing is applied.
  if (!m_changed) return true;
  const TStructureFields current = CompiledFields(Meta());
  const bool hasErrors = StructureHasErrors(Meta());
  const TStructureDiff diff = CompareStructureFields(m_opening, current);
  // StructureCloseStep decides whether to close as is, to apply without asking, or to ask through
  // the changing dialog.
  switch (StructureCloseStep(m_changed, m_wasEmpty, hasErrors)) {
    case scsClose:
      return true;
    case scsApply:
      m_accepted = true;
      return true;
    case scsAsk:
      break;
  }
  QStringList olds, news;
  bool apply = false;
  // Cancel keeps the window open. With errors, their messages are gathered into the log so they
  // can be fixed.
  if (!RunChangingDialog(this, m_hasRecords, hasErrors, olds, news, apply, diff)) {
    if (hasErrors) ShowMessages();
    return false;
  }
  // "Discard Changes" arrives here with apply false, so the window closes without accepting.
  m_accepted = apply;
  m_oldNames = olds;
  m_newNames = news;
  return true;
}

std::unique_ptr<TKnot> TEditMetaForm::Result() const { return SaveTextCopy(Meta()); }

void TEditMetaForm::done(int Result) {
  // A refused close query leaves the dialog open, whatever asked for the close.
  if (!CanClose()) return;
  QDialog::done(Result);
}

bool RunStructureWindow(QWidget *Owner, TKnot &Knot, bool HasRecords, QStringList &OldNames,
                        QStringList &NewNames, TSheetSettings *Settings) {
  TEditMetaForm form(Owner, Knot, HasRecords, Settings);
  if (StructureWindowRunner) {
    form.show();
    StructureWindowRunner(form);
    // A window the runner left open is closed through the close query, so Accepted and the name
    // lists are set as after a normal close.
    if (form.isVisible()) form.done(QDialog::Rejected);
  } else {
    form.exec();
  }
  if (!form.Accepted()) return false;
  // The caller's knot is emptied before the edited structure is assigned, so none of its old
  // content remains.
  Knot.Clear();
  Knot.Assign(*form.Result());
  OldNames = form.OldNames();
  NewNames = form.NewNames();
  return true;
}

void EditStructure(TCorvinaRoot &Root, QWidget *Owner) {
  std::unique_ptr<TKnot> knot = SaveTextCopy(*Root.Meta());
  const bool hasRecords = Root.Content()->RecordCount() > 0;
  QStringList olds, news;
  // The window follows the settings (text size, theme) of the sheet that shows the content;
  // the root itself is not on a sheet.
  TSheet *shown = Root.Content()->Sheet() ? Root.Content()->Sheet() : Root.Sheet();
  // The root is used only when the content is not on a sheet. With neither on a sheet, the window
  // makes its own settings.
  TSheetSettings *settings = shown ? &shown->Settings() : nullptr;
  if (!RunStructureWindow(Owner, *knot, hasRecords, olds, news, settings)) return;
  auto operation = std::make_unique<TEditMetaOperation>(&Root, *knot, olds, news);
  // release() gives up the unique_ptr's ownership before Perform, so this function never deletes
  // the operation.
  operation.release()->Perform();
}

}  // namespace corvina
