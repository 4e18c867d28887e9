// SPDX-License-Identifier: MIT
// The find and replace dialogs: controls, captions, buttons enabled while there is a text.
#include "shell/edit_form_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/localization.h"

namespace corvina {

namespace {

// Texts of the dialogs.
constexpr int kStrFindCaption = 7300;
constexpr int kStrReplaceCaption = 7301;
constexpr int kStrFindWhat = 7302;
constexpr int kStrReplaceWith = 7303;
constexpr int kStrMatchCase = 7304;
constexpr int kStrDirection = 7305;
constexpr int kStrUp = 7306;
constexpr int kStrDown = 7307;
constexpr int kStrFindNext = 7308;
constexpr int kStrReplace = 7309;
constexpr int kStrReplaceAll = 7310;
constexpr int kStrCancel = 2021;

}  // namespace

TSearchDialog::TSearchDialog(bool Replace, QWidget *Parent)
    : QDialog(Parent),
      m_replace(Replace),
      m_textLabel(new QLabel(this)),
      m_text(new QLineEdit(this)),
      m_matchCase(new QCheckBox(this)),
      m_directionLabel(new QLabel(this)),
      m_up(new QRadioButton(this)),
      m_down(new QRadioButton(this)),
      m_findNext(new QPushButton(this)),
      m_cancel(new QPushButton(this)) {
  // Non-modal: the user can keep working in the sheet while the dialog is open.
  setObjectName(Replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
  setModal(false);
  auto *fields = new QGridLayout;
  fields->addWidget(m_textLabel, 0, 0);
  fields->addWidget(m_text, 0, 1);
  m_textLabel->setBuddy(m_text);
  // Only the replace dialog gets the replacement field and the two replace buttons; the methods
  // below check them for null before use.
  if (Replace) {
    m_replacementLabel = new QLabel(this);
    m_replacement = new QLineEdit(this);
    m_replacementLabel->setBuddy(m_replacement);
    fields->addWidget(m_replacementLabel, 1, 0);
    fields->addWidget(m_replacement, 1, 1);
  }
  auto *direction = new QHBoxLayout;
  direction->addWidget(m_directionLabel);
  direction->addWidget(m_up);
  direction->addWidget(m_down);
  direction->addStretch();
  // Down is checked from the start, so a new dialog searches downwards.
  m_down->setChecked(true);

  auto *left = new QVBoxLayout;
  left->addLayout(fields);
  left->addWidget(m_matchCase);
  left->addLayout(direction);
  left->addStretch();

  auto *buttons = new QVBoxLayout;
  buttons->addWidget(m_findNext);
  // Enter in the dialog presses Find Next.
  m_findNext->setDefault(true);
  if (Replace) {
    m_replaceOne = new QPushButton(this);
    m_replaceAll = new QPushButton(this);
    buttons->addWidget(m_replaceOne);
    buttons->addWidget(m_replaceAll);
  }
  buttons->addWidget(m_cancel);
  buttons->addStretch();

  auto *layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  // Editing the text enables the buttons while it is not empty.
  connect(m_text, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(m_findNext, &QPushButton::clicked, this, [this] {
    // A button press only reaches the window when the owner has set the callback; without it
    // nothing happens.
    if (OnFindNext) OnFindNext(*this);
  });
  if (Replace) {
    connect(m_replaceOne, &QPushButton::clicked, this, [this] {
      if (OnReplace) OnReplace(*this, false);
    });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] {
      if (OnReplace) OnReplace(*this, true);
    });
  }
  // Cancel closes the dialog; the window keeps it for the next time it opens.
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

  Localization().AddNotifyHandler(&NotifyThunk<TSearchDialog, &TSearchDialog::OnLanguage>, this);
  SetCaptions();
  // The text starts empty, so the search buttons start disabled.
  UpdateButtons();
}

TSearchDialog::~TSearchDialog() {
  Localization().RemoveNotifyHandler(&NotifyThunk<TSearchDialog, &TSearchDialog::OnLanguage>, this);
}

TSearchRequest TSearchDialog::Request() const {
  // Down is simply "Up not checked"; the two radio buttons are exclusive.
  return {m_text->text(), m_matchCase->isChecked(), !m_up->isChecked()};
}

QString TSearchDialog::Replacement() const {
  // The find dialog has no replacement field and answers an empty string.
  return m_replacement ? m_replacement->text() : QString();
}

void TSearchDialog::SetText(const QString &Text) { m_text->setText(Text); }

void TSearchDialog::Open() {
  show();
  raise();
  // Also brings a dialog that is already open to the front.
  activateWindow();
  m_text->setFocus();
  // All the text is selected, so typing replaces the previous search.
  m_text->selectAll();
}

void TSearchDialog::OnLanguage(TItfObject *, int Kind, intptr_t, intptr_t) {
  if (Kind == kLanguageChanged) SetCaptions();
}

void TSearchDialog::SetCaptions() {
  const TLocalization &l = Localization();
  setWindowTitle(l.LoadString(m_replace ? kStrReplaceCaption : kStrFindCaption));
  m_textLabel->setText(l.LoadString(kStrFindWhat));
  if (m_replacementLabel) m_replacementLabel->setText(l.LoadString(kStrReplaceWith));
  m_matchCase->setText(l.LoadString(kStrMatchCase));
  m_directionLabel->setText(l.LoadString(kStrDirection));
  m_up->setText(l.LoadString(kStrUp));
  m_down->setText(l.LoadString(kStrDown));
  m_findNext->setText(l.LoadString(kStrFindNext));
  if (m_replaceOne) m_replaceOne->setText(l.LoadString(kStrReplace));
  if (m_replaceAll) m_replaceAll->setText(l.LoadString(kStrReplaceAll));
  m_cancel->setText(l.LoadString(kStrCancel));
}

void TSearchDialog::UpdateButtons() {
  // Find, replace and replace all need a text to look for.
  const bool any = !m_text->text().isEmpty();
  m_findNext->setEnabled(any);
  if (m_replaceOne) m_replaceOne->setEnabled(any);
  if (m_replaceAll) m_replaceAll->setEnabled(any);
}

}  // namespace corvina
