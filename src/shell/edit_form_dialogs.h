// SPDX-License-Identifier: MIT
// The edit window's find and replace dialogs.
#pragma once

#include <QDialog>
#include <functional>

#include "foundation/itf_object.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvina {

// What a search asks: the text, whether letter case counts and the direction.
struct TSearchRequest {
  QString Text;
  bool MatchCase = false;
  bool Down = true;
};

// The find dialog, and with a replacement text the replace dialog: search text, match case,
// direction (down by default), no whole-word option. Modeless: it stays open while the user
// goes on in the sheet; its buttons call the edit window back.
class TSearchDialog : public QDialog {
 public:
  TSearchDialog(bool Replace, QWidget *Parent);
  ~TSearchDialog() override;

  bool IsReplace() const { return m_replace; }
  TSearchRequest Request() const;
  QString Replacement() const;
  void SetText(const QString &Text);
  // Shows the dialog (or brings it forward) with the search text selected.
  void Open();

  QLineEdit &TextEdit() const { return *m_text; }
  QLineEdit *ReplacementEdit() const { return m_replacement; }
  QCheckBox &MatchCaseBox() const { return *m_matchCase; }
  QRadioButton &UpButton() const { return *m_up; }
  QRadioButton &DownButton() const { return *m_down; }
  QPushButton &FindNextButton() const { return *m_findNext; }
  QPushButton *ReplaceButton() const { return m_replaceOne; }
  QPushButton *ReplaceAllButton() const { return m_replaceAll; }

  std::function<void(TSearchDialog &Dialog)> OnFindNext;
  // All: every match at once, else the current match and on to the next.
  std::function<void(TSearchDialog &Dialog, bool All)> OnReplace;

 private:
  void OnLanguage(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void SetCaptions();
  void UpdateButtons();

  bool m_replace;
  QLabel *m_textLabel;
  QLineEdit *m_text;
  QLabel *m_replacementLabel = nullptr;
  QLineEdit *m_replacement = nullptr;
  QCheckBox *m_matchCase;
  QLabel *m_directionLabel;
  QRadioButton *m_up;
  QRadioButton *m_down;
  QPushButton *m_findNext;
  QPushButton *m_replaceOne = nullptr;
  QPushButton *m_replaceAll = nullptr;
  QPushButton *m_cancel;
};

}  // namespace corvina
