// SPDX-License-Identifier: MIT
// The structure window and the changing dialog: thin windows over the structure change.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "database/structure_change.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QToolBar;

namespace corvina {

class TCorvinaRoot;
class TItfObject;
class TKnot;
class TLogRoot;
class TMetaElement;
class TPaletteGroup;
class TScheme;
class TSchemePaletteItem;
class TSheet;
class TSheetForm;
class TSheetSettings;

// Texts of the structure windows.
enum : int {
  kStrCancel = 2021,
  kStrClose = 2022,
  kStrStructureTitle = 4424,
  kStrStructureTopLine = 4425,
  kStrChangingTitle = 4426,
  kStrApplyChanges = 4427,
  kStrDiscardChanges = 4428,
  kStrStructureErrors = 4429,
  kStrDeletedFieldsWarning = 4430,
  kStrDeletedChoice = 4431,
  kStrOldName = 4432,
  kStrNewName = 4433,
  kStrTableGroup = 4403,        // "Table"
  kStrStructureCommand = 4404,  // "Structure"
  kStrStructureHint = 4405,     // "Describing table fields."
};

// The "Structure" command of the content, in its own palette group "Table".
struct TStructurePalette {
  TPaletteGroup *Table;           // 4403 "Table", order 120
  TSchemePaletteItem *Structure;  // 4404 "Structure" (hint 4405), order 0
};
// Registers the group and the item on first use (part of start-up registration).
const TStructurePalette &StructurePalette();

// The changing dialog ("Changing Table Structure"): the error line, the rows of deleted
// fields with their choices, or only the picture, over TStructureChangeChoices. Its results
// are 6 ("Apply Changes"), 7 ("Discard Changes") and 2 ("Cancel", also Escape).
class TEditMetaChangingForm : public QDialog {
 public:
  enum : int { mrCancel = 2, mrYes = 6, mrNo = 7 };

  TEditMetaChangingForm(QWidget *Owner, TStructureChangeChoices &Choices);
  ~TEditMetaChangingForm() override;

  TStructureChangeChoices &Choices() const { return m_choices; }
  QPushButton *ApplyButton() const { return m_apply; }
  QPushButton *DiscardButton() const { return m_discard; }
  QPushButton *CancelButton() const { return m_cancel; }
  // The drop-down list of each row ("(deleted)" first, then the choices).
  const std::vector<QComboBox *> &Lists() const { return m_lists; }

  // Tests answer in place of the user: called with the shown dialog instead of running it,
  // it returns the result.
  static std::function<int(TEditMetaChangingForm &Form)> Answer;

 private:
  void Chosen(int Row, int Index);

  TStructureChangeChoices &m_choices;
  QPushButton *m_apply = nullptr;
  QPushButton *m_discard = nullptr;
  QPushButton *m_cancel = nullptr;
  std::vector<QComboBox *> m_lists;
};

// Runs the changing dialog over Owner. Returns whether the structure window may close ("Apply
// Changes" or "Discard Changes"); Apply is true only for "Apply Changes", and then the mapping
// is appended to OldNames and NewNames.
bool RunChangingDialog(QWidget *Owner, bool HasRecords, bool HasErrors, QStringList &OldNames,
                       QStringList &NewNames, bool &Apply, const TStructureDiff &Diff);

// The structure window ("Table Structure"): the structure of a document copied into a scheme
// of its own ("Meta", a TMetaElement root) with its own undo history, shown on a sheet with
// the log of its check messages below, and the definition kinds in a menu and a tool bar.
// Closing it asks what to do with a change (the close query).
class TEditMetaForm : public QDialog {
 public:
  // Structure is the full copy of the structure text; Settings, when given, the sheet
  // settings of the document's window (else the window has its own).
  TEditMetaForm(QWidget *Owner, const TKnot &Structure, bool HasRecords,
                TSheetSettings *Settings = nullptr);
  ~TEditMetaForm() override;

  TScheme &Scheme() const { return *m_scheme; }
  TMetaElement &Meta() const;
  TSheet &Sheet() const { return *m_sheet; }
  TSheetForm &SheetForm() const { return *m_sheetForm; }
  TLogRoot &Log() const;
  QToolBar &ToolBar() const { return *m_toolBar; }
  QPushButton *CloseButton() const { return m_close; }
  // The actions that insert each definition kind.
  const std::vector<QAction *> &InsertActions() const { return m_insertActions; }

  bool HasRecords() const { return m_hasRecords; }
  bool WasEmpty() const { return m_wasEmpty; }
  bool Changed() const { return m_changed; }
  bool Accepted() const { return m_accepted; }
  const TStructureFields &OpeningFields() const { return m_opening; }
  const QStringList &OldNames() const { return m_oldNames; }
  const QStringList &NewNames() const { return m_newNames; }

  // The close query: true when the window may close (Accepted then says whether to apply).
  bool CanClose();
  // The edited structure as a full copy.
  std::unique_ptr<TKnot> Result() const;

  void done(int Result) override;

 private:
  void OnHistory(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void InsertDefinition(int Index);
  void ShowMessages();

  bool m_hasRecords;
  bool m_wasEmpty = true;
  bool m_changed = false;
  bool m_accepted = false;
  TStructureFields m_opening;
  QStringList m_oldNames;
  QStringList m_newNames;
  std::unique_ptr<TSheetSettings> m_ownSettings;
  std::unique_ptr<TScheme> m_logScheme;
  std::unique_ptr<TScheme> m_scheme;
  std::unique_ptr<TSheet> m_sheet;
  std::unique_ptr<TSheet> m_logSheet;
  TSheetForm *m_sheetForm = nullptr;
  TSheetForm *m_logForm = nullptr;
  QToolBar *m_toolBar = nullptr;
  QPushButton *m_close = nullptr;
  std::vector<QAction *> m_insertActions;
};

// Runs the structure window over Owner with the structure Knot. True when a change is to be
// applied: Knot then holds the new structure and the lists the mapping.
bool RunStructureWindow(QWidget *Owner, TKnot &Knot, bool HasRecords, QStringList &OldNames,
                        QStringList &NewNames, TSheetSettings *Settings = nullptr);

// The "Structure" command of a database document: the structure window over a copy of the
// structure, and an accepted change applied through the document's undo history as one
// step. Returns after the window closed.
void EditStructure(TCorvinaRoot &Root, QWidget *Owner = nullptr);

// Tests look at the window before it runs: called with the shown window instead of running
// it; the window closes through its close query afterwards.
extern std::function<void(TEditMetaForm &Form)> StructureWindowRunner;

}  // namespace corvina
