// SPDX-License-Identifier: MIT
// Tests of data and image elements: display, storing, formats, clipboard, outside editing.
#include "editor/elements/data_elements.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>

#include "editor/canvas/beep.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/elements/outside_editing.h"
#include "fake_desktop.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/scheme_filer.h"
#include "model/zlib_buffers.h"
#include "test_files.h"
#include "visual_test_kinds.h"

namespace corvina {
namespace {

// Encodes a picture of one solid colour as PNG bytes; the default colour is a red.
QByteArray Png(int Width, int Height, QRgb Colour = qRgb(200, 40, 40)) {
  QImage image(Width, Height, QImage::Format_ARGB32);
  image.fill(Colour);
  return EncodePicture(image, TPictureFormat::Png);
}

class DataElements : public SheetFixture {
 protected:
  // Swaps in hooks that record Inform and ShowError texts and count beeps. ConfirmRisky always
  // answers no. The message log and an undo stack are attached to the scheme.
  DataElements() {
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    scheme.SetMessages(&log);
    // The whole hook set is copied before single members are replaced, so the destructor can put
    // every member back.
    saved = DataElementHooks();
    DataElementHooks().Inform = [this](const QString &Text) { informed.push_back(Text); };
    DataElementHooks().ShowError = [this](const QString &Text) { errors.push_back(Text); };
    savedEditing = OutsideEditingHooks();
    OutsideEditingHooks().ConfirmRisky = [](const QString &) { return false; };
    SetBeepHandler([this] { ++beeps; });
  }
  // Restores the hooks and clears the beep handler and the scheme's messages. The lambdas capture
  // this, so leaving them installed would let later tests call into a destroyed fixture.
  ~DataElements() override {
    DataElementHooks() = saved;
    OutsideEditingHooks() = savedEditing;
    SetBeepHandler(nullptr);
    scheme.SetMessages(nullptr);
  }

  // Shows a 900 x 700 panel and creates the image as its child at 10, 10. The tests then read its
  // width and height after setting data, not the 10 x 10 it was given.
  TElement_Image *ShownImage() {
    auto *panel = Top<TElement_TestPanel>();
    panel->SetBounds(0, 0, 900, 700, 3);
    Show(panel);
    auto *image = Child<TElement_Image>(panel, QRect(10, 10, 10, 10));
    return image;
  }

  // The fake desktop records each launch in Events and lets a test choose how launched programs
  // run.
  TFakeDesktopScope desktop;
  TElementMessages log;
  TDataElementHooks saved;
  TOutsideEditingHooks savedEditing;
  std::vector<QString> informed;
  std::vector<QString> errors;
  // Counts beeps made through the beep handler the constructor installs.
  int beeps = 0;
};

TEST(DataTypes, CodesScalesDumpAndFilters) {
  // Type names are matched regardless of case; an unknown name or an empty name gives dtOther.
  EXPECT_EQ(DataTypeCode(QStringLiteral("PNG")), dtPng);
  EXPECT_EQ(DataTypeCode(QStringLiteral("Jfif")), dtJfif);
  EXPECT_EQ(DataTypeCode(QStringLiteral("svg")), dtOther);
  EXPECT_EQ(DataTypeCode(QString()), dtOther);

  // The display scale steps down as the width grows. Widths up to 720 show at 100, 721 to 961 at
  // 75, and so on, down to 1 from 36050. For example, 1600 shows at 25, which is 400 pixels.
  const struct {
    int width;
    int scale;
  } scales[] = {{1, 100},   {720, 100}, {721, 75},  {960, 75},  {961, 75},  {962, 50},   {1600, 25},
                {7200, 10}, {14400, 5}, {36000, 2}, {36049, 2}, {36050, 1}, {1000000, 1}};
  for (const auto &c : scales) EXPECT_EQ(DataDisplayScale(c.width), c.scale) << c.width;

  // A dump line is 64 characters: 16 bytes as three-character hex cells in columns 0 to 47, then
  // their text from column 48. Here byte 0x01 shows as a middle dot and 0xFF as its Latin-1
  // letter.
  const QByteArray bytes("AB\x01\xff", 4);
  const QString line = DataDumpLine(bytes, 0);
  EXPECT_EQ(line.size(), 64);
  EXPECT_EQ(line.left(12), QStringLiteral("41 42 01 FF "));
  EXPECT_EQ(line.mid(48, 4), QStringLiteral("AB\u00B7\u00FF"));
  EXPECT_EQ(DataDumpLine(QByteArray(17, 'x'), 1).left(3), QStringLiteral("78 "));

  // All Images first with every allowed extension, JPEG once with its four, All Files last.
  const QStringList filters = DataOpenFilters(0x3FFF, true);
  ASSERT_GE(filters.size(), 3);
  EXPECT_TRUE(filters.first().startsWith(QStringLiteral("All Images (*.bmp *.ico")));
  EXPECT_TRUE(filters.contains(QStringLiteral("JPEG (*.jpeg *.jpg *.jpe *.jfif)")));
  EXPECT_TRUE(filters.contains(QStringLiteral("Metafile (*.emf *.wmf)")));
  EXPECT_EQ(filters.last(), QStringLiteral("All Files (*)"));
  // One display name: no All Images; All Files first for the container.
  const QStringList png = DataOpenFilters(1 << dtPng, false);
  EXPECT_EQ(png, QStringList({QStringLiteral("All Files (*)"), QStringLiteral("PNG (*.png)")}));
}

// Scale is chosen by the pixel width, and the hint adds a percentage only below 100. For example,
// 721 at 75 gives 721 * 75 / 100 = 540 pixels.
TEST_F(DataElements, PicturesScaleByWidthAndTheHintSaysTypeSizeAndScale) {
  TElement_Image *image = ShownImage();
  const struct {
    QSize size;
    int scale;
    const char *hint;
  } cases[] = {
      {{720, 10}, 100, "png 720x10"},
      {{721, 10}, 75, "png 721x10 75%"},
      {{1600, 1200}, 25, "png 1600x1200 25%"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hint);
    image->SetData(QStringLiteral("png"), Png(c.size.width(), c.size.height()));
    EXPECT_EQ(image->DisplayScale(), c.scale);
    EXPECT_EQ(image->DisplayPicture().width(), c.size.width() * c.scale / 100);
    EXPECT_EQ(image->Width(), c.size.width() * c.scale / 100);
    QString hint;
    image->GetHint(hint);
    EXPECT_EQ(hint, QLatin1String(c.hint));
  }
  // A value that does not decode: the probe's size, else the type alone; a dump's height.
  QByteArray damagedPng = Png(300, 200).left(40);
  image->SetData(QStringLiteral("png"), damagedPng);
  QString hint;
  image->GetHint(hint);
  EXPECT_EQ(hint, QStringLiteral("png 300x200"));
  EXPECT_FALSE(image->HasPicture());
  EXPECT_EQ(image->Height(), 3 * sheet.Canvas().FixedHeight());
  image->SetData(QStringLiteral("dat"), QByteArray("plain bytes"));
  image->GetHint(hint);
  EXPECT_EQ(hint, QStringLiteral("dat"));
}

// Values are stored as hex text, so bytes 01 AB appear as "01AB", and loading gives the same bytes
// and type back.
TEST_F(DataElements, StoresHexAndKeepsAnUnreadableValueAsItWasRead) {
  TElement_Image *image = ShownImage();
  image->SetData(QStringLiteral("bin"), QByteArray("\x01\xab", 2));
  TKnot knot(QStringLiteral("Image"));
  image->SaveTo(knot, fmDocument, kDocumentSaveOptions);
  const QString text = knot.SaveToText();
  EXPECT_TRUE(text.contains(QStringLiteral("01AB"))) << text.toStdString();
  EXPECT_EQ(knot.ReadString(u"Type"), QStringLiteral("bin"));
  auto *copy = Top<TElement_Image>();
  copy->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  EXPECT_EQ(copy->Value(), QByteArray("\x01\xab", 2));
  EXPECT_EQ(copy->Type(), QStringLiteral("bin"));

  // An empty element writes neither key.
  TKnot empty(QStringLiteral("Image"));
  Top<TElement_Image>()->SaveTo(empty, fmDocument, kDocumentSaveOptions);
  EXPECT_FALSE(empty.FindParam(u"Value"));
  EXPECT_FALSE(empty.FindParam(u"Type"));

  // Each stored text here is not valid hex. Loading it gives an empty value but keeps the text,
  // logs "Data read error" and writes the same text back on save.
  for (const char *stored : {"01A", "01AG", "zz"}) {
    SCOPED_TRACE(stored);
    log.Clear();
    TKnot bad(QStringLiteral("Image"));
    bad.WriteString(QStringLiteral("Type"), QStringLiteral("png"));
    bad.WriteString(QStringLiteral("Value"), QLatin1String(stored));
    auto *element = Top<TElement_Image>();
    element->LoadFrom(bad, fmDocument, kDocumentLoadOptions);
    EXPECT_TRUE(element->Value().isEmpty());
    EXPECT_TRUE(element->HasValue()) << "the stored text is kept";
    bool reported = false;
    for (int i = 0; i < log.Count(); ++i)
      reported = reported || log.Items(i)->Text().contains(QStringLiteral("Data read error"));
    EXPECT_TRUE(reported);
    TKnot back(QStringLiteral("Image"));
    element->SaveTo(back, fmDocument, kDocumentSaveOptions);
    EXPECT_EQ(back.ReadString(u"Value"), QLatin1String(stored));
    // A new value replaces it; undo brings the stored text back.
    element->SetDataUndoable(QStringLiteral("bin"), QByteArray("x"));
    EXPECT_TRUE(element->UnreadableValue().isEmpty());
    scheme.UndoRedo()->Undo();
    EXPECT_EQ(element->UnreadableValue(), QLatin1String(stored));
  }
}

// Each conversion keeps the 30 x 20 size and the colour within 8 green levels. BMP is lossless and
// gives no message; the other formats inform once. Undo restores the exact original bytes, and
// redo restores the new type.
TEST_F(DataElements, FormatCommandsConvertWarnWhereLossyAndUndoToTheExactBytes) {
  TElement_Image *image = ShownImage();
  const QByteArray original = Png(30, 20, qRgba(10, 200, 30, 255));
  const struct {
    int code;
    const char *type;
    bool warns;
  } cases[] = {
      {dtBmp, "bmp", false}, {dtJpeg, "jpeg", true}, {dtGif, "gif", true},
      {dtIco, "ico", true},  {dtCur, "cur", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    image->SetData(QStringLiteral("png"), original);
    informed.clear();
    ASSERT_TRUE(image->ChangeFormat(c.code));
    EXPECT_EQ(image->Type(), QLatin1String(c.type));
    EXPECT_EQ(informed.size(), c.warns ? 1u : 0u);
    ASSERT_TRUE(image->HasPicture());
    EXPECT_EQ(image->PictureSize(), QSize(30, 20));
    const QRgb centre = image->FullPicture().pixel(15, 10);
    EXPECT_NEAR(qGreen(centre), 200, 8);
    scheme.UndoRedo()->Undo();
    EXPECT_EQ(image->Type(), QStringLiteral("png"));
    EXPECT_EQ(image->Value(), original);
    scheme.UndoRedo()->Redo();
    EXPECT_EQ(image->Type(), QLatin1String(c.type));
  }
  // To PNG from PNG: nothing happens.
  image->SetData(QStringLiteral("png"), original);
  // Converting to the format the element already has changes nothing and returns false.
  EXPECT_FALSE(image->ChangeFormat(dtPng));
  // An empty element becomes the 60 x 40 grey placeholder, without a warning.
  image->SetData(QString(), QByteArray());
  informed.clear();
  ASSERT_TRUE(image->ChangeFormat(dtPng));
  EXPECT_EQ(image->PictureSize(), QSize(60, 40));
  EXPECT_EQ(image->FullPicture().pixel(5, 5), qRgb(128, 128, 128));
  EXPECT_TRUE(informed.empty());
  // A value that does not decode is never replaced by the placeholder.
  image->SetData(QStringLiteral("png"), QByteArray("not a picture"));
  TPaletteItemState state;
  image->GetCommandState(DataElementsPalette().Gif, state);
  EXPECT_FALSE(state.Enabled);
  EXPECT_FALSE(image->ChangeFormat(dtGif));
  EXPECT_EQ(image->Value(), QByteArray("not a picture"));
  // A JPEG value under another JPEG extension keeps its bytes.
  image->SetData(QStringLiteral("jpg"),
                 EncodePicture(QImage(8, 8, QImage::Format_RGB32), TPictureFormat::Jpeg));
  const QByteArray jpeg = image->Value();
  image->GetCommandState(DataElementsPalette().Jpeg, state);
  EXPECT_TRUE(state.Checked);
  informed.clear();
  ASSERT_TRUE(image->ChangeFormat(dtJpeg));
  EXPECT_EQ(image->Type(), QStringLiteral("jpeg"));
  EXPECT_EQ(image->Value(), jpeg);
  EXPECT_TRUE(informed.empty());
}

// The element's own clipboard format carries the raw bytes and a type of "png" as UTF-16 with a
// terminating zero. A plain picture of the same size is placed beside it.
TEST_F(DataElements, ClipboardDataRoundTripsBetweenElementsAndToPlainPictures) {
  TElement_Image *from = ShownImage();
  auto *to = Top<TDataContainer>();
  from->SetData(QStringLiteral("png"), Png(12, 8));
  std::unique_ptr<QMimeData> data(from->CreateMimeData());
  ASSERT_TRUE(data->hasFormat(QStringLiteral("Quillet Binary Data")));
  const QByteArray type = data->data(QStringLiteral("Quillet Binary Data Type"));
  EXPECT_EQ(type, QByteArray("p\0n\0g\0\0\0", 8));
  ASSERT_TRUE(data->hasImage());
  EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(12, 8));
  // Pasting the element's own format gives the identical value and type, and the paste is one
  // undoable step.
  ASSERT_TRUE(to->PasteFrom(data.get()));
  EXPECT_EQ(to->Value(), from->Value());
  EXPECT_EQ(to->Type(), QStringLiteral("png"));
  scheme.UndoRedo()->Undo();
  EXPECT_TRUE(to->Value().isEmpty());

  // Plain picture data from another program: PNG when allowed, else BMP.
  QMimeData picture;
  picture.setImageData(QImage(5, 4, QImage::Format_RGB32));
  ASSERT_TRUE(to->PasteFrom(&picture));
  EXPECT_EQ(to->Type(), QStringLiteral("png"));
  to->SetAllowedTypes(0x3FFF & ~(1 << dtPng));
  ASSERT_TRUE(to->PasteFrom(&picture));
  EXPECT_EQ(to->Type(), QStringLiteral("bmp"));
  EXPECT_TRUE(to->Value().startsWith("BM"));

  // The program's own format from elsewhere: a stream past the cap or damaged is not
  // taken; the picture beside it is.
  QMimeData hostile;
  hostile.setData(QStringLiteral("Quillet Binary Data"), QByteArray("\x78\x9c garbage", 10));
  hostile.setData(QStringLiteral("Quillet Binary Data Type"), QByteArray("p\0n\0g\0\0\0", 8));
  // A damaged stream in the element's own format is refused on its own. Once a picture is added
  // beside it, the paste takes the 3 x 3 picture instead.
  EXPECT_FALSE(to->PasteFrom(&hostile));
  hostile.setImageData(QImage(3, 3, QImage::Format_RGB32));
  ASSERT_TRUE(to->PasteFrom(&hostile));
  EXPECT_EQ(DecodePicture(to->Value()).size(), QSize(3, 3));
}

// An outside editor: a script that appends a marker to the file it is given.
QString WriteEditorScript(const QString &Folder) {
  const QString path = QDir(Folder).filePath(QStringLiteral("editor.sh"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\nprintf 'edited' >> \"$1\"\n");
  file.close();
  // Owner-only read, write and execute, so the script can run as an editor.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

TEST_F(DataElements, OutsideEditingAppliedAndCancelledThroughATemporaryFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The document's folder is where the editing files are created, next to the document.
  scheme.SetFileName(folder.filePath(QStringLiteral("doc.cvn")));
  // A "txt" type maps to dtOther, so this group's custom editor runs the script.
  TExternalEditorSettings &group = DataElementSettings().EditorFor(dtOther);
  group.DefaultAction().SetValue(eaCustomEditor);
  group.CustomEditor().SetValue(WriteEditorScript(folder.path()));
  // The editor runs to its end here, so the test sees the change.
  FakeDesktop().Programs = TFakeDesktop::RunToEnd;
  TElement_Image *image = ShownImage();
  // A planted file takes the first number: the next one is used, the planted one untouched.
  WriteFile(folder.filePath(QStringLiteral("File1.txt")), "planted");

  for (bool apply : {true, false}) {
    SCOPED_TRACE(apply ? "apply" : "cancel");
    image->SetData(QStringLiteral("txt"), QByteArray("value "));
    ASSERT_TRUE(StartOutsideEditing(*image)) << (errors.empty() ? "" : errors.back().toStdString());
    const QString file = image->ExternalEditingFileName();
    // File1.txt already exists, so the number 2 is used.
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("File2.txt"));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "readable by the user alone";
    // The editor ran to its end, so the file holds the value plus the script's marker.
    EXPECT_EQ(ReadAll(file), QByteArray("value edited"));
    // While editing, a check message mentions the third-party editor, and both Load and paste are
    // refused.
    image->Check();
    ASSERT_NE(image->Messages(), nullptr);
    EXPECT_TRUE(image->Messages()->Items(0)->Text().contains(QStringLiteral("third-party")));
    TPaletteItemState state;
    image->GetCommandState(DataElementsPalette().Load, state);
    EXPECT_FALSE(state.Enabled);
    EXPECT_FALSE(image->CanPaste());

    // Both apply and cancel delete the file and leave editing. Apply takes the edited bytes;
    // cancel keeps the old value.
    if (apply)
      ASSERT_TRUE(ApplyOutsideEditing(*image));
    else
      CancelOutsideEditing(*image);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(image->IsExternalEditing());
    EXPECT_EQ(image->Value(), apply ? QByteArray("value edited") : QByteArray("value "));
    EXPECT_EQ(ReadAll(folder.filePath(QStringLiteral("File1.txt"))), QByteArray("planted"));

    // Undo rewrites the file from the kept bytes and returns to the editing mode.
    scheme.UndoRedo()->Undo();
    ASSERT_TRUE(image->IsExternalEditing());
    EXPECT_EQ(ReadAll(image->ExternalEditingFileName()), QByteArray("value edited"));
    EXPECT_EQ(image->Value(), QByteArray("value "));
    // Redo leaves editing again and deletes the rewritten file.
    scheme.UndoRedo()->Redo();
    EXPECT_FALSE(image->IsExternalEditing());
    EXPECT_FALSE(QFileInfo::exists(file));
  }
  // A missing custom editor is reported and leaves no file behind.
  group.CustomEditor().SetValue(folder.filePath(QStringLiteral("absent")));
  errors.clear();
  EXPECT_FALSE(StartOutsideEditing(*image));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("not found")));
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("File2.txt"))));
  // The settings group is shared by other tests, so its action and editor are reset.
  group.DefaultAction().SetValue(eaDefault);
  group.CustomEditor().SetValue(QString());
}

// A stored file name is accepted only as FileN with N of 1 or more, directly in the document's
// folder or the temporary folder, with an allowed extension. Every rejected name logs a message.
TEST_F(DataElements, StoredEditingFilesAreTakenOnlyInTheProgramsOwnFormAndPlace) {
  QTemporaryDir folder;
  scheme.SetFileName(folder.filePath(QStringLiteral("doc.cvn")));
  const QString documentFolder = QFileInfo(scheme.FileName()).absolutePath();
  const struct {
    QString name;
    bool accepted;
  } cases[] = {
      {documentFolder + QStringLiteral("/File3.png"), true},
      {QDir::tempPath() + QStringLiteral("/File12.png"), true},
      {QDir::homePath() + QStringLiteral("/.bashrc"), false},
      {documentFolder + QStringLiteral("/File3.desktop"), false},
      {documentFolder + QStringLiteral("/notes.png"), false},
      {documentFolder + QStringLiteral("/File0.png"), false},
      {documentFolder + QStringLiteral("/sub/File1.png"), false},
      {QStringLiteral("File1.png"), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    log.Clear();
    TKnot knot(QStringLiteral("Image"));
    knot.WriteString(QStringLiteral("Type"), QStringLiteral("png"));
    knot.WriteStream(QStringLiteral("Value"), Png(2, 2));
    knot.WriteString(QStringLiteral("ExternalEditingFileName"), c.name);
    auto *element = Top<TElement_Image>();
    element->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
    EXPECT_EQ(element->IsExternalEditing(), c.accepted);
    EXPECT_EQ(log.Count() > 0, !c.accepted);
    // Copies never carry the key.
    TKnot copy(QStringLiteral("Image"));
    // A copy's form never writes the editing file name, whether or not the element is editing.
    element->SaveTo(copy, fmCopy, 0);
    EXPECT_FALSE(copy.FindParam(u"ExternalEditingFileName"));
  }
  // A file the process did not create is never deleted by Cancel.
  const QString foreign = documentFolder + QStringLiteral("/File3.png");
  WriteFile(foreign, "user's file");
  TKnot knot(QStringLiteral("Image"));
  knot.WriteString(QStringLiteral("Type"), QStringLiteral("png"));
  knot.WriteStream(QStringLiteral("Value"), Png(2, 2));
  knot.WriteString(QStringLiteral("ExternalEditingFileName"), foreign);
  auto *element = Top<TElement_Image>();
  element->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  ASSERT_TRUE(element->IsExternalEditing());
  CancelOutsideEditing(*element);
  EXPECT_EQ(ReadAll(foreign), QByteArray("user's file"));
}

TEST_F(DataElements, FilesLoadSaveAndDropWithTheirExtensionAsType) {
  QTemporaryDir folder;
  TElement_Image *image = ShownImage();
  const QByteArray gif = EncodePicture(QImage(3, 2, QImage::Format_RGB32), TPictureFormat::Gif);
  WriteFile(folder.filePath(QStringLiteral("PIC.GIF")), gif);
  WriteFile(folder.filePath(QStringLiteral("notes.txt")), "text");

  // A lone text file is refused. In a list, the first file that fits is taken, and its upper-case
  // extension becomes the lower-case type "gif".
  EXPECT_FALSE(image->DropFiles({folder.filePath(QStringLiteral("notes.txt"))}));
  EXPECT_TRUE(image->DropFiles(
      {folder.filePath(QStringLiteral("notes.txt")), folder.filePath(QStringLiteral("PIC.GIF"))}));
  EXPECT_EQ(image->Type(), QStringLiteral("gif"));
  EXPECT_EQ(image->Value(), gif);
  scheme.UndoRedo()->Undo();
  EXPECT_TRUE(image->Value().isEmpty());

  // A missing file throws EError with a "File not found: " message; reaching the next line means
  // no exception was thrown.
  try {
    image->LoadFromFile(folder.filePath(QStringLiteral("absent.png")));
    ADD_FAILURE() << "a missing file loads";
  } catch (const EError &error) {
    EXPECT_TRUE(error.Message().startsWith(QStringLiteral("File not found: "))) << error.what();
  }

  // The dialogs: the image element puts All Files last; saving writes the raw bytes.
  QStringList offered;
  DataElementHooks().ChooseOpenFile = [&](const QStringList &Filters) {
    offered = Filters;
    return folder.filePath(QStringLiteral("PIC.GIF"));
  };
  QString saveFilter;
  DataElementHooks().ChooseSaveFile = [&](const QString &Filter) {
    saveFilter = Filter;
    return folder.filePath(QStringLiteral("out.gif"));
  };
  // Loading goes through the ChooseOpenFile hook, and saving goes through ChooseSaveFile with a
  // filter built from the type.
  ASSERT_TRUE(image->ChooseAndLoad());
  EXPECT_EQ(offered.last(), QStringLiteral("All Files (*)"));
  ASSERT_TRUE(image->ChooseAndSave());
  EXPECT_EQ(saveFilter, QStringLiteral("GIF (*.gif)"));
  EXPECT_EQ(ReadAll(folder.filePath(QStringLiteral("out.gif"))), gif);
}

TEST_F(DataElements, EnterFollowsTheEditorGroupAndTheCommandsFollowTheState) {
  TElement_Image *image = ShownImage();
  int dialogs = 0;
  DataElementHooks().ChooseOpenFile = [&dialogs](const QStringList &) {
    ++dialogs;
    return QString();
  };
  // The files the desktop was asked to open.
  auto opened = [] {
    QStringList files;
    for (const QString &event : FakeDesktop().Events)
      if (event.startsWith(QStringLiteral("launch "))) files << event.mid(7);
    return files;
  };
  TExternalEditorSettings &bitmaps = DataElementSettings().EditorFor(dtPng);
  const struct {
    const char *name;
    bool hasValue;
    bool pngAllowed;
    int action;
    int beeps, dialogs, opened;
  } cases[] = {
      {"value, default application", true, true, eaDefault, 0, 0, 1},
      {"value, no outside editing", true, true, eaNone, 1, 0, 0},
      {"empty, PNG allowed: the placeholder is edited", false, true, eaDefault, 0, 0, 1},
      {"empty, PNG not allowed: the load dialog", false, false, eaDefault, 0, 1, 0},
  };
  // Enter is consumed in every row. A value opens in the default application; eaNone beeps. An
  // empty element with PNG allowed gets the PNG placeholder and opens it; without PNG, the load
  // dialog appears.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A row that opened a file leaves the element editing, so the next row first cancels that.
    if (image->IsExternalEditing()) CancelOutsideEditing(*image);
    image->SetData(c.hasValue ? QStringLiteral("png") : QString(),
                   c.hasValue ? Png(4, 4) : QByteArray());
    image->SetAllowedTypes(c.pngAllowed ? 0x3FFF : 0x3FFF & ~(1 << dtPng));
    bitmaps.DefaultAction().SetValue(c.action);
    beeps = dialogs = 0;
    FakeDesktop().Events.clear();
    TPaletteItemState state;
    image->GetCommandState(DataElementsPalette().Edit, state);
    // The Edit command is enabled exactly when Enter would open a file.
    EXPECT_EQ(state.Enabled, c.opened > 0);
    int key = Qt::Key_Return;
    // KeyDown takes the key by reference and sets it to 0 when it handles it.
    image->KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(dialogs, c.dialogs);
    ASSERT_EQ(int(opened().size()), c.opened);
    if (c.opened) {
      EXPECT_TRUE(image->IsExternalEditing());
      EXPECT_EQ(opened()[0], image->ExternalEditingFileName());
      EXPECT_EQ(image->Type(), QStringLiteral("png"));
      image->GetCommandState(DataElementsPalette().Apply, state);
      EXPECT_TRUE(state.Enabled);
    }
  }
  if (image->IsExternalEditing()) CancelOutsideEditing(*image);
  bitmaps.DefaultAction().SetValue(eaDefault);
}

// Risk is judged by extension, by the content and by the execute bit. A shebang in a file named
// .png is risky, and so is a PNG file with the execute bit set.
TEST(OutsideEditingFiles, RiskyTypesAndTheExecuteBitAsk) {
  QTemporaryDir folder;
  const struct {
    const char *name;
    QByteArray content;
    bool executable;
    bool risky;
  } cases[] = {
      {"File1.png", Png(2, 2), false, false},
      {"File1.txt", "text", false, false},
      {"File1.desktop", "[Desktop Entry]\nExec=sh\n", false, true},
      {"File1.sh", "echo", false, true},
      {"File2.png", "#!/bin/sh\necho\n", false, true},
      {"File3.png", Png(2, 2), true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.filePath(QLatin1String(c.name));
    WriteFile(path, c.content);
    if (c.executable) ::chmod(QFile::encodeName(path).constData(), 0700);
    EXPECT_EQ(IsRiskyToOpen(path), c.risky);
  }
  // Quotes, wildcards, path and drive separators, pipes and control characters are stripped from
  // the extension, leaving "png".
  EXPECT_EQ(EditingFileExtension(QStringLiteral("p\"n*g/:<>?\\|\x01")), QStringLiteral("png"));
}

TEST_F(DataElements, ImagesAndDumpsPaintAtEveryTextSize) {
  TElement_Image *image = ShownImage();
  auto *dump = Child<TElement_Image>(image->VisualParent(), QRect(10, 300, 10, 10));
  auto *container = Child<TDataContainer>(image->VisualParent(), QRect(400, 10, 10, 10));
  auto *empty = Child<TElement_Image>(image->VisualParent(), QRect(400, 150, 10, 10));
  // A 40 x 30 blue picture whose top-left 20 x 15 corner is transparent; point 30, 25 lies in the
  // blue part.
  QImage picture(40, 30, QImage::Format_ARGB32);
  picture.fill(qRgba(0, 0, 255, 255));
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
  image->SetData(QStringLiteral("png"), EncodePicture(picture, TPictureFormat::Png));
  container->SetData(QStringLiteral("png"), EncodePicture(picture, TPictureFormat::Png));
  dump->SetData(QStringLiteral("bin"), QByteArray("Binary data, forty bytes of it: 0123456"));
  int previousDump = 0;
  for (int step = fssNormal; step <= fssGreat; ++step) {
    SCOPED_TRACE(step);
    settings.FontSize().SetValue(step);
    const QImage shot = PaintAll(vpNoCaret).convertToFormat(QImage::Format_RGB32);
    SavePng(shot, QStringLiteral("data_elements_%1.png").arg(step));
    // The picture at its place, unscaled; the dump grows with the text.
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(shot.pixel(image->ToSheet(QPoint(30, 25))), qRgb(0, 0, 255));
    // The dump grows with each step and is always three fixed text lines high.
    EXPECT_GT(dump->Height(), previousDump);
    previousDump = dump->Height();
    EXPECT_EQ(dump->Height(), 3 * sheet.Canvas().FixedHeight());
    // The dump's digits are drawn in its box.
    const QRect box = dump->ToSheet(QRect(QPoint(), dump->BoundsRect().size()));
    int inked = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) inked += qGray(shot.pixel(x, y)) < 128;
    // More than 100 dark pixels in the dump's box show that its text was drawn.
    EXPECT_GT(inked, 100);
    QMargins padding;
    container->GetPadding(padding);
    // The container is as wide as the picture plus its left and right padding.
    EXPECT_EQ(container->Width(), 40 + padding.left() + padding.right());
    EXPECT_GT(empty->Width(), 0);
  }
  // Font size is a shared setting, so it is reset to normal for the tests that follow.
  settings.FontSize().SetValue(fssNormal);
}

}  // namespace
}  // namespace corvina
