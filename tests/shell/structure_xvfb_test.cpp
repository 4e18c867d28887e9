// SPDX-License-Identifier: MIT
// The structure window in a real X server, reached from the main window as a user reaches it:
// a field added and named there reaches every record, and one undo takes it back;
// screenshots at scales 1 and 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "database/content_element.h"
#include "database/corvina_root.h"
#include "database/edit_meta_form.h"
#include "database/field_definition_units.h"
#include "database/field_definitions.h"
#include "database/meta_element.h"
#include "database/record_element.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/editor_hooks.h"
#include "editor/editor_units.h"
#include "editor/elements/name_field.h"
#include "editor/sheet/sheet.h"
#include "editor/window/sheet_form.h"
#include "foundation/knot.h"
#include "model/scheme.h"
#include "model/scheme_filer.h"
#include "shell/documentor.h"
#include "shell/edit_form.h"
#include "shell/global.h"
#include "shell/main_form.h"
#include "shell/palette_form.h"
#include "shell/scheme_document.h"
#include "shell/settings_tree.h"
#include "xvfb_harness.h"

namespace corvina {
namespace {

using xvfb::Settle;
using xvfb::WaitFor;

const char kChildVariable[] = "CORVINA_STRUCTURE_XVFB_CHILD";

// Three books under a structure of two fields, a text and a number.
const char kBooks[] =
    "\xEF\xBB\xBF<Corvina FormatVersion=\"1.1\"><Meta><TextField><Name Value=\"Title\"/>"
    "</TextField><Br/><NumberField><Name Value=\"Pages\"/></NumberField></Meta><Content>"
    "<Record><Title Value=\"Moby-Dick\"/><Pages Value=\"635\"/></Record><Br/>"
    "<Record><Title Value=\"Emma\"/><Pages Value=\"474\"/></Record><Br/>"
    "<Record><Title Value=\"Dracula\"/><Pages Value=\"418\"/></Record></Content></Corvina>";
const QString kTitles[] = {QStringLiteral("Moby-Dick"), QStringLiteral("Emma"),
                           QStringLiteral("Dracula")};
const QString kPages[] = {QStringLiteral("635"), QStringLiteral("474"), QStringLiteral("418")};

// A modal window runs an event loop of its own, and the code that opened it returns only when
// it closes: what a user does in it runs from a timer inside that loop. Runs Steps once Ready
// answers true; fails the test when it has not within Milliseconds.
void WhenReady(const char *What, std::function<bool()> Ready, std::function<void()> Steps,
               int Milliseconds = 10000) {
  auto *timer = new QTimer;
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [=] {
    const bool ready = Ready();
    if (!ready && clock->elapsed() < Milliseconds) return;
    timer->stop();
    timer->deleteLater();
    if (ready)
      Steps();
    else
      ADD_FAILURE() << What << " did not show";
  });
  timer->start(20);
}

template <class T>
T *ModalWindow() {
  auto *window = dynamic_cast<T *>(QApplication::activeModalWidget());
  return window && window->isVisible() ? window : nullptr;
}

// When the test has not finished after Milliseconds, fails it and closes the modal windows
// one by one (a changed structure is then discarded), so that it ends instead of hanging.
class TWatchdog {
 public:
  explicit TWatchdog(int Milliseconds) {
    m_clock.start();
    QObject::connect(&m_timer, &QTimer::timeout, [this, Milliseconds] {
      if (m_clock.elapsed() < Milliseconds) return;
      if (!m_fired) ADD_FAILURE() << "the window test did not finish in time";
      m_fired = true;
      TEditMetaChangingForm::Answer = [](TEditMetaChangingForm &) {
        return int(TEditMetaChangingForm::mrNo);
      };
      if (auto *dialog = dynamic_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
    });
    m_timer.start(250);
  }
  ~TWatchdog() { TEditMetaChangingForm::Answer = nullptr; }

 private:
  QTimer m_timer;
  QElapsedTimer m_clock;
  bool m_fired = false;
};

QPoint Centre(const QWidget *Widget) {
  return xvfb::ScreenPoint(Widget, QPoint(Widget->width() / 2, Widget->height() / 2));
}

// The screen point of Point in sheet coordinates of the sheet that Form shows.
QPoint OnSheet(TSheetForm &Form, QPoint Point) {
  return xvfb::ScreenPoint(Form.Box().viewport(), Point - Form.Box().ScrollPos());
}

void FocusWindow(const QWidget &Window) {
  xvfb::XDo(
      {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(Window.winId())});
}

void Type(const QString &Text) {
  xvfb::XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), Text});
}

// Screenshots of Window at the three text sizes of Settings ("Name_normal", "_large",
// "_great", with Suffix); the size is normal again afterwards.
void ScreenshotsAtTextSizes(const QWidget &Window, TSheetSettings &Settings, const QString &Name,
                            const QString &Suffix) {
  const char *sizes[] = {"normal", "large", "great"};
  for (int step = fssGreat; step >= fssNormal; --step) {
    Settings.FontSize().SetValue(step);
    Settle(400);
    xvfb::Screenshot(Window, QStringLiteral("%1_%2%3.png").arg(Name, sizes[step], Suffix));
  }
}

QString SavedText(TScheme &Scheme) {
  TKnot knot;
  Scheme.SaveToKnot(Scheme.Root(), fmDocument, kDocumentSaveOptions, knot);
  return knot.SaveToText();
}

std::vector<TElement_Record *> Records(TCorvinaRoot &Root) {
  std::vector<TElement_Record *> list;
  for (TRecordRef r : Root.Content()->Records()) list.push_back(dynamic_cast<TElement_Record *>(r));
  return list;
}

// Whether every record has the fields Names, in this order, with the books' values.
bool RecordsAre(TCorvinaRoot &Root, const QStringList &Names) {
  const std::vector<TElement_Record *> records = Records(Root);
  if (records.size() != 3) return false;
  for (size_t i = 0; i < records.size(); ++i) {
    TElement_Record *record = records[i];
    if (!record || record->FieldCount() != Names.size()) return false;
    for (int f = 0; f < record->FieldCount(); ++f)
      if (record->FieldName(f) != Names[f]) return false;
    if (record->FieldValueText(0) != kTitles[i] || record->FieldValueText(1) != kPages[i])
      return false;
  }
  return true;
}

// What the user does in the structure window: adds a text field from the tool bar, renames
// it "Author" (with a typo fixed by Backspace), closes the window and applies the change
// with Enter in the changing dialog.
void AddAuthor(TEditMetaForm &Window, TSheetSettings &Settings, const QString &Suffix, bool &Done) {
  Settle(400);
  xvfb::Screenshot(Window, "structure_2_window" + Suffix + ".png");
  FocusWindow(Window);
  EXPECT_EQ(&Window.Sheet().Settings(), &Settings) << "the text size of the program's settings";
  EXPECT_FALSE(Window.WasEmpty());
  EXPECT_TRUE(Window.HasRecords());

  // The first button of the tool bar inserts a text field at the end.
  QWidget *text = Window.ToolBar().widgetForAction(Window.InsertActions().at(0));
  ASSERT_NE(text, nullptr);
  xvfb::ClickAt(Centre(text));
  TCustomFieldElement *added = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const TStructureFields fields = CompiledFields(Window.Meta());
    if (fields.size() != 3) return false;
    added = Window.Meta().FindField(fields[2].Name);
    return added != nullptr;
  })) << "no field was added";
  EXPECT_EQ(added->RecordFieldKind(), rfkText);
  EXPECT_TRUE(Window.Changed());
  Settle(400);
  xvfb::Screenshot(Window, "structure_3_added" + Suffix + ".png");

  // Its name: a click into the automatic name, every letter selected and typed over.
  TNameField *name = added->NameField();
  ASSERT_NE(name, nullptr);
  xvfb::ClickAt(OnSheet(Window.SheetForm(), name->ToSheet(QPoint(4, name->Height() / 2))));
  ASSERT_TRUE(WaitFor([&] { return name->IsFocused(); })) << "the name did not take the caret";
  xvfb::Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("Authoe"));
  xvfb::Keys({QStringLiteral("BackSpace")});
  Type(QStringLiteral("r"));
  xvfb::Keys({QStringLiteral("Return")});
  ASSERT_TRUE(WaitFor([&] { return added->NameText() == QStringLiteral("Author"); }))
      << added->NameText().toStdString();
  ScreenshotsAtTextSizes(Window, Settings, QStringLiteral("structure_4_named"), Suffix);

  // Closing asks what to do with the change: nothing was deleted, so only the picture and
  // the buttons show; Enter applies.
  bool asked = false;
  WhenReady(
      "the changing dialog", [] { return ModalWindow<TEditMetaChangingForm>() != nullptr; },
      [&] {
        TEditMetaChangingForm *dialog = ModalWindow<TEditMetaChangingForm>();
        asked = true;
        EXPECT_EQ(dialog->Choices().Kind(), sdkPicture);
        EXPECT_TRUE(dialog->ApplyButton()->isEnabled());
        Settle(400);
        xvfb::Screenshot(*dialog, "structure_5_dialog" + Suffix + ".png");
        FocusWindow(*dialog);
        xvfb::Keys({QStringLiteral("Return")});
        EXPECT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
      });
  xvfb::ClickAt(Centre(Window.CloseButton()));
  EXPECT_TRUE(WaitFor([&] { return !Window.isVisible(); })) << "the window stayed open";
  EXPECT_TRUE(asked);
  EXPECT_TRUE(Window.Accepted());
  Done = true;
}

TEST(DISABLED_StructureInX, AFieldAddedInTheWindowReachesEveryRecordAndUndoTakesItBack) {
  if (!xvfb::InChild(kChildVariable))
    GTEST_SKIP() << "runs inside the X server that StructureXvfb starts";
  InstallEditorHooks();
  RegisterEditorUnits();
  RegisterDatabaseUnits();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("books.cvn"));
  {
    QFile books(file);
    ASSERT_TRUE(books.open(QIODevice::WriteOnly));
    books.write(kBooks);
  }
  TGlobal global({file}, dir.path());
  TMainForm form(global, false);
  form.Documentor().OnQuestion = [](TDocumentorQuestion, const QString &) {
    return TQuestionAnswer::No;
  };
  const TWatchdog watchdog(45000);
  // Within the screen at the scale factor 2 too.
  form.setGeometry(20, 20, 620, 460);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(WaitFor([&] { return form.Started() && form.CurrentDocument(); }));
  TScheme &scheme = form.CurrentDocument()->ContentScheme();
  auto *root = dynamic_cast<TCorvinaRoot *>(scheme.Root());
  ASSERT_NE(root, nullptr);
  const QStringList before{QStringLiteral("Title"), QStringLiteral("Pages")};
  ASSERT_TRUE(RecordsAre(*root, before));
  const QString savedBefore = SavedText(scheme);
  Settle(400);
  const QString suffix = form.devicePixelRatioF() > 1.5 ? QStringLiteral("_x2") : QString();
  TSheetSettings &settings = global.Settings().Sheet();
  FocusWindow(form);

  // The caret in the text after the last record: the palette offers "Structure".
  TSheetForm &sheetForm = form.EditForm().MainSheetForm();
  TElement_Record *last = Records(*root).back();
  xvfb::ClickAt(OnSheet(sheetForm, last->ToSheet(QPoint(last->Width() + 40, last->Height() / 2))));
  TPaletteForm &palette = form.EditForm().PaletteForm();
  TPaletteButtonWidget *structure = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    structure = nullptr;
    for (TPalettePanelWidget *panel : palette.PanelWidgets())
      for (TPaletteButtonWidget *button : panel->Buttons)
        if (button->Model().Tune.Caption == QStringLiteral("Structure")) structure = button;
    return structure && structure->isVisible() && structure->isEnabled();
  })) << "the palette does not offer the structure command";
  Settle(300);
  xvfb::Screenshot(form, "structure_1_main" + suffix + ".png");

  // The structure window is modal: what happens in it runs inside its own loop.
  bool done = false;
  WhenReady(
      "the structure window", [] { return ModalWindow<TEditMetaForm>() != nullptr; },
      [&] { AddAuthor(*ModalWindow<TEditMetaForm>(), settings, suffix, done); });
  xvfb::ClickAt(Centre(structure));
  ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, 40000));

  // Every record has the new field, empty, and kept its values.
  const QStringList after{QStringLiteral("Title"), QStringLiteral("Pages"),
                          QStringLiteral("Author")};
  ASSERT_TRUE(WaitFor([&] { return RecordsAre(*root, after); }));
  for (TElement_Record *record : Records(*root)) EXPECT_EQ(record->FieldValueText(2), QString());
  EXPECT_TRUE(form.CurrentDocument()->Modified());
  ScreenshotsAtTextSizes(form, settings, QStringLiteral("structure_6_applied"), suffix);

  // One undo in the main window brings the document back exactly; redo applies it again.
  FocusWindow(form);
  sheetForm.setFocus();
  Settle(200);
  xvfb::Keys({QStringLiteral("ctrl+z")});
  ASSERT_TRUE(WaitFor([&] { return RecordsAre(*root, before); }));
  EXPECT_EQ(SavedText(scheme), savedBefore);
  Settle(500);
  xvfb::Screenshot(form, "structure_7_undone" + suffix + ".png");
  xvfb::Keys({QStringLiteral("ctrl+y")});
  ASSERT_TRUE(WaitFor([&] { return RecordsAre(*root, after); }));
  EXPECT_TRUE(form.close());
}

// Starts Xvfb on a free display and runs the window test above in it, at the scale factors
// 1 and 2.
TEST(StructureXvfb, RealWindowUnderRealInput) {
  xvfb::RunInXvfb({kChildVariable, QStringLiteral("DISABLED_StructureInX.*"), 180, {}});
}

}  // namespace
}  // namespace corvina
