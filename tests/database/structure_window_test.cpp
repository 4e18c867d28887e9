// SPDX-License-Identifier: MIT
// The structure window and the changing dialog driven as a user drives them, and their look.
#include <QComboBox>
#include <QPushButton>

#include "database/edit_meta_form.h"
#include "database/edit_meta_operation.h"
#include "database/field_definitions.h"
#include "database/meta_element.h"
#include "database/record_element.h"
#include "database_fixture.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/sheet/sheet.h"
#include "model/palette.h"
#include "record_fixture.h"

namespace corvina {
namespace {

class StructureWindowTest : public DatabaseFixture {
 protected:
  ~StructureWindowTest() override {
    StructureWindowRunner = nullptr;
    TEditMetaChangingForm::Answer = nullptr;
  }
  // A text "a" and a number "b"; Count records.
  void LoadSample(int Count = 2) {
    QString records;
    for (int i = 1; i <= Count; ++i) {
      if (i > 1) records += QStringLiteral("<Br/>");
      records +=
          QStringLiteral("<Record><a Value=\"text %1\"/><b Value=\"%2\"/></Record>").arg(i).arg(i);
    }
    LoadText(QStringLiteral("<Corvina><Meta>") + TextDef("a") + Def("NumberField", "b") +
             QStringLiteral("</Meta><Content>") + records + QStringLiteral("</Content></Corvina>"));
  }
  std::vector<TElement_Record *> Records() {
    std::vector<TElement_Record *> list;
    for (TRecordRef r : Content()->Records()) list.push_back(dynamic_cast<TElement_Record *>(r));
    return list;
  }
  // The definition named Name in the window's structure.
  static TCustomFieldElement *Definition(TEditMetaForm &Form, const QString &Name) {
    return Form.Meta().FindField(Name);
  }
  // Runs the "Structure" command with Edit done in the window, the dialog answered by Answer
  // (which fails the test when the dialog shows without one).
  void RunCommand(std::function<void(TEditMetaForm &)> Edit,
                  std::function<int(TEditMetaChangingForm &)> Answer = {}) {
    dialogs = 0;
    TEditMetaChangingForm::Answer = [this, Answer](TEditMetaChangingForm &Form) {
      ++dialogs;
      if (!Answer) {
        ADD_FAILURE() << "the changing dialog showed";
        return int(TEditMetaChangingForm::mrNo);
      }
      return Answer(Form);
    };
    StructureWindowRunner = std::move(Edit);
    EditStructure(*Root());
  }

  int dialogs = 0;
};

TEST_F(StructureWindowTest, AnAddedFieldReachesEveryRecord) {
  LoadSample(3);
  RunCommand(
      [](TEditMetaForm &Form) {
        EXPECT_TRUE(Form.HasRecords());
        EXPECT_FALSE(Form.WasEmpty());
        EXPECT_EQ(Form.OpeningFields().size(), 2u);
        ASSERT_EQ(Form.InsertActions().size(), 12u);
        Form.InsertActions()[0]->trigger();  // a text field, at the end
        EXPECT_TRUE(Form.Changed());
      },
      [](TEditMetaChangingForm &Form) {
        // Nothing was deleted: only the picture and the buttons.
        EXPECT_EQ(Form.Choices().Kind(), sdkPicture);
        EXPECT_TRUE(Form.Lists().empty());
        return int(TEditMetaChangingForm::mrYes);
      });
  EXPECT_EQ(dialogs, 1);
  for (TElement_Record *record : Records()) {
    ASSERT_EQ(record->FieldCount(), 3);
    EXPECT_EQ(record->FieldValueText(0),
              record == Records()[0] ? QStringLiteral("text 1") : record->FieldValueText(0));
    EXPECT_EQ(record->FieldName(2), Meta()->Nodes().FieldNodes().at(2)->Field()->NameText());
  }
  // One undo takes the whole change back.
  document->UndoRedo()->Undo();
  for (TElement_Record *record : Records()) EXPECT_EQ(record->FieldCount(), 2);
}

TEST_F(StructureWindowTest, ARenamedFieldIsChosenInTheDialogAndKeepsItsValues) {
  LoadSample();
  RunCommand(
      [](TEditMetaForm &Form) {
        TCustomFieldElement *b = Definition(Form, QStringLiteral("b"));
        ASSERT_NE(b, nullptr);
        b->NameField()->SetValueUndoable(QStringLiteral("c"));
        Form.InsertActions()[1]->trigger();  // another number field
        Form.InsertActions()[0]->trigger();  // and a text field
      },
      [](TEditMetaChangingForm &Form) {
        EXPECT_EQ(Form.Choices().Kind(), sdkMapping);
        EXPECT_TRUE(Form.ApplyButton()->isEnabled());
        EXPECT_EQ(Form.Lists().size(), 1u);
        if (Form.Lists().size() != 1) return int(TEditMetaChangingForm::mrCancel);
        QComboBox *list = Form.Lists()[0];
        // "(deleted)" first and chosen; then the added numbers only.
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(1), QStringLiteral("c"));
        list->setCurrentIndex(1);
        return int(TEditMetaChangingForm::mrYes);
      });
  ASSERT_EQ(Records().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    TElement_Record *record = Records()[size_t(i)];
    const int c = record->FieldIndexOf(QStringLiteral("c"));
    ASSERT_GE(c, 0);
    EXPECT_EQ(record->FieldValueText(c), QString::number(i + 1));
    EXPECT_EQ(record->FieldIndexOf(QStringLiteral("b")), -1);
  }
}

TEST_F(StructureWindowTest, DecisionsOfTheDialog) {
  struct TCase {
    const char *What;
    int Answer;
    bool Closes, Applied;
  };
  const TCase cases[] = {
      {"apply", TEditMetaChangingForm::mrYes, true, true},
      {"discard", TEditMetaChangingForm::mrNo, true, false},
      {"cancel", TEditMetaChangingForm::mrCancel, false, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    LoadSample();
    const QString before = SavedText();
    bool closed = false;
    RunCommand(
        [&](TEditMetaForm &Form) {
          // Removing "a" by disabling it: still a deleted field with its row.
          Definition(Form, QStringLiteral("a"))->SetDisabled(true);
          Form.InsertActions()[0]->trigger();
          closed = Form.CanClose();
          EXPECT_EQ(Form.Accepted(), c.Applied);
          if (!closed) {
            // Back in the window; a second closing discards.
            TEditMetaChangingForm::Answer = [](TEditMetaChangingForm &) {
              return int(TEditMetaChangingForm::mrNo);
            };
          }
        },
        [&](TEditMetaChangingForm &Form) {
          EXPECT_EQ(Form.Choices().Kind(), sdkMapping);
          EXPECT_EQ(Form.Choices().OldField(0).Name, QStringLiteral("a"));
          return c.Answer;
        });
    EXPECT_EQ(closed, c.Closes);
    EXPECT_EQ(SavedText() != before, c.Applied);
  }
}

TEST_F(StructureWindowTest, AStructureWithErrorsCannotBeApplied) {
  LoadSample();
  const QString before = SavedText();
  RunCommand(
      [](TEditMetaForm &Form) {
        Definition(Form, QStringLiteral("b"))->NameField()->SetValueUndoable(QStringLiteral("a"));
      },
      [](TEditMetaChangingForm &Form) {
        EXPECT_EQ(Form.Choices().Kind(), sdkErrors);
        EXPECT_FALSE(Form.ApplyButton()->isEnabled());
        // Even an "Apply Changes" that got through applies nothing.
        return int(TEditMetaChangingForm::mrYes);
      });
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(SavedText(), before);
}

TEST_F(StructureWindowTest, WhenNoDialogShows) {
  // An unchanged window closes without asking and applies nothing.
  LoadSample();
  const QString before = SavedText();
  RunCommand([](TEditMetaForm &Form) { EXPECT_FALSE(Form.Changed()); });
  EXPECT_EQ(SavedText(), before);
  EXPECT_FALSE(document->UndoRedo()->CanUndo());
  // The first structure of a new document is applied without asking.
  LoadText(QStringLiteral("<Corvina><Meta/><Content/></Corvina>"));
  RunCommand([](TEditMetaForm &Form) {
    EXPECT_TRUE(Form.WasEmpty());
    EXPECT_FALSE(Form.HasRecords());
    Form.InsertActions()[2]->trigger();  // a boolean field
  });
  EXPECT_EQ(dialogs, 0);
  ASSERT_EQ(Meta()->Nodes().FieldNodes().size(), 1u);
  EXPECT_EQ(Meta()->Nodes().FieldNodes()[0]->Field()->RecordFieldKind(), rfkBoolean);
  EXPECT_TRUE(document->UndoRedo()->CanUndo());
}

TEST_F(StructureWindowTest, TheContentRunsTheStructureCommand) {
  LoadSample();
  ShowContent();
  TCommandList commands;
  Content()->CollectCommands(commands);
  TSchemePaletteItem *command = StructurePalette().Structure;
  EXPECT_NE(std::find(commands.begin(), commands.end(), command), commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), StructurePalette().Table), commands.end());
  int opened = 0;
  StructureWindowRunner = [&](TEditMetaForm &Form) {
    ++opened;
    EXPECT_EQ(Form.OpeningFields().size(), 2u);
    // The window shows the structure with the settings of the document's sheet (its text
    // size among them).
    EXPECT_EQ(&Form.Sheet().Settings(), &sheet.Settings());
  };
  EXPECT_TRUE(RunPaletteItem(command, Content(), false));
  EXPECT_EQ(opened, 1);
}

// The windows as a user sees them, at each text size.
TEST_F(StructureWindowTest, Look) {
  LoadSample();
  TSheetSettings settings(nullptr);
  const char *sizes[] = {"normal", "large", "great"};
  for (int step = fssNormal; step <= fssGreat; ++step) {
    settings.FontSize().SetValue(step);
    std::unique_ptr<TKnot> copy = SaveTextCopy(*Meta());
    TEditMetaForm form(nullptr, *copy, true, &settings);
    form.show();
    Definition(form, QStringLiteral("b"))->NameField()->SetValueUndoable(QStringLiteral("c"));
    form.InsertActions()[1]->trigger();
    Definition(form, QStringLiteral("a"))->NameField()->SetValueUndoable(QStringLiteral("a"));
    SavePng(form.grab().toImage(), QStringLiteral("structure_window_%1.png").arg(sizes[step]));
    TEditMetaChangingForm::Answer = [&](TEditMetaChangingForm &Dialog) {
      Dialog.adjustSize();
      SavePng(Dialog.grab().toImage(), QStringLiteral("structure_dialog_%1.png").arg(sizes[step]));
      return int(TEditMetaChangingForm::mrNo);
    };
    EXPECT_TRUE(form.CanClose());
  }
  // The error line.
  TStructureChangeChoices errors(true, true, {{}, {}});
  TEditMetaChangingForm dialog(nullptr, errors);
  dialog.show();
  SavePng(dialog.grab().toImage(), QStringLiteral("structure_dialog_errors.png"));
}

}  // namespace
}  // namespace corvina
