// SPDX-License-Identifier: MIT
// Reading theme descriptions: clamping, defaults, fallbacks, colour references, choosing a
// theme by name, the built-in theme and scaling.
#include "editor/canvas/sheet_theme.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "editor/canvas/device_context_manager.h"
#include "foundation/error.h"

namespace corvina {
namespace {

// Encodes the position in the colour: red is 10·X+3, green is 20·Y+7, blue 99, fully opaque. For
// example (2, 1) gives (23, 27, 99, 255). Over the 20 × 10 picture red reaches at most 193 and
// green 187, so every pixel is distinct and stays in range.
QRgb PicturePixel(int X, int Y) { return qRgba(X * 10 + 3, Y * 20 + 7, 99, 255); }

// A 20 × 10 picture whose pixels tell their position; (0, 9) is transparent black.
QImage TestPicture() {
  // Format_ARGB32 stores alpha unpremultiplied, so pixel() returns exactly what setPixel stored
  // and tests can compare it with PicturePixel directly.
  QImage image(20, 10, QImage::Format_ARGB32);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) image.setPixel(x, y, PicturePixel(x, y));
  // Replaces the position colour with 0, so the reference "0,9" in kDescription points at a pixel
  // whose alpha is zero.
  image.setPixel(0, 9, 0);
  return image;
}

// Writes Name.txt and, unless Picture is null, Name.png into Folder; returns the .txt path.
QString WriteTheme(const QString &Folder, const QString &Name, const QByteArray &Description,
                   const QImage &Picture) {
  // Both files share one base name; the loader must find the picture beside the description, which
  // the missing-picture cases rely on.
  const QString base = QDir(Folder).filePath(Name);
  WriteFile(base + ".txt", Description);
  // A null Picture writes no .png at all, which gives the missing-picture cases.
  if (!Picture.isNull()) Picture.save(base + ".png", "PNG");
  return base + ".txt";
}

// Each attribute here is chosen for one check below: out-of-range and unreadable numbers,
// references outside the 20 × 10 picture, a font list with an uninstalled face, attributes a role
// does not read, and roles with no knot.
const QByteArray kDescription = R"(<Theme DisableColor="3,2" SelectInactiveColor="">
  <ElementFont Name="Seqoe,Arial" Size="10" Bold="1" Color="2,1" SecondColor="0,9"/>
  <CodeFont Name="No Such Face At All" Size="abc" Italic="1" Underline="1"/>
  <FixedFont Name="Seqoe, Courier New" Size="-3" SecondColor="1,1"/>
  <Sheet Margins="-20000,5" Padding="x,2" FillModeClient="3"/>
  <Line Cut="4,1,18,1" Zone="0,1,0,0" FillModeTop="1"/>
  <Element Cut="0,0,0,0" MouseTransparent="-1,2,3,4,5" FillModeLeft="2"/>
  <Field Cut="1,2,5,6" Zone="1,1,1,1" ColorOver="500,500" Padding="10,1,7,1" Margins="3,4,3,5"/>
  <CheckBoxChecked Cut="1,1,4,4" Zone="1,1,1,1" FillModeClient="1"/>
  <Container Cut="2,2,3,3" Zone=" 1 ,2"/>
</Theme>
)";

// Every test gets a fresh temporary folder and a theme loaded from kDescription and TestPicture.
class ThemeReading : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test before loading if the temporary folder could not be made.
    ASSERT_TRUE(dir.isValid());
    theme.LoadFromFile(WriteTheme(dir.path(), "Test", kDescription, TestPicture()));
  }
  // A member, so the written files live as long as the test.
  QTemporaryDir dir;
  TSheetTheme theme;
};

TEST_F(ThemeReading, NumbersAreClampedAndUnreadablePiecesCountZero) {
  const TSheetThemeElementData &sheet = theme.Elements(steSheet);
  // -20000 is clamped to -10000, and the missing right and bottom pieces count as 0. Before any
  // Scale call, ScaledMargins equals Margins.
  EXPECT_EQ(sheet.Margins, QMargins(-10000, 5, 0, 0));
  EXPECT_EQ(sheet.ScaledMargins, sheet.Margins);
  // "x" reads as 0, so "x,2" gives (0, 2, 0, 0).
  EXPECT_EQ(sheet.Padding, QMargins(0, 2, 0, 0));
  EXPECT_EQ(sheet.FillModeClient, tfmStretch);  // 3 is out of range
  // Here -1 is clamped to 0, a lower bound unlike the -10000 allowed for Margins. The fifth piece
  // is ignored.
  EXPECT_EQ(theme.Elements(steElement).MouseTransparent, QMargins(0, 2, 3, 4));
  // Spaces around a number still read, unlike the spaces in font lists below.
  EXPECT_EQ(theme.Elements(steContainer).Zone, QMargins(1, 2, 0, 0));
}

TEST_F(ThemeReading, CutCornersAreInclusiveAndZeroMeansTheWholePicture) {
  // Cut holds left, top, right, bottom inclusively: "4,1,18,1" gives width 18−4+1 = 15 and height
  // 1−1+1 = 1.
  EXPECT_EQ(theme.Elements(steLine).Cut(), QRect(4, 1, 15, 1));
  EXPECT_EQ(theme.Elements(steLine).FillModeTop, tfmTile);
  // An all-zero cut selects the whole 20 × 10 picture.
  EXPECT_EQ(theme.Elements(steElement).Cut(), QRect(0, 0, 20, 10));
  // "1,2,5,6" gives width 5−1+1 = 5 and height 6−2+1 = 5.
  EXPECT_EQ(theme.Elements(steField).Cut(), QRect(1, 2, 5, 5));
}

TEST_F(ThemeReading, ZonesAndFillModesOnlyForRolesThatReadThem) {
  const TSheetThemeElementData &checked = theme.Elements(steCheckBoxChecked);
  EXPECT_EQ(checked.Cut(), QRect(1, 1, 4, 4));
  // The description gives CheckBoxChecked a Zone and FillModeClient="1". Neither is read: Zone
  // stays empty and the fill mode keeps stretch.
  EXPECT_EQ(checked.Zone, QMargins());
  EXPECT_EQ(checked.FillModeClient, tfmStretch);
  EXPECT_EQ(theme.Elements(steField).Zone, QMargins(1, 1, 1, 1));
}

TEST_F(ThemeReading, MissingKnotsFollowTheFallbackChain) {
  // NamePrivate -> Name -> Field; ImageContainer -> Container; LogicFrame -> Element.
  const TSheetThemeElementData &field = theme.Elements(steField);
  // Name and NamePublic have no knot, and NamePrivate has none either. All three must end up with
  // Field's values; the role is streamed so a failure names it.
  for (TSheetThemeElement role : {steName, steNamePrivate, steNamePublic}) {
    const TSheetThemeElementData &name = theme.Elements(role);
    EXPECT_EQ(name.Cut(), field.Cut()) << role;
    EXPECT_EQ(name.Padding, field.Padding) << role;
    EXPECT_EQ(name.ColorOver, field.ColorOver) << role;
  }
  // Container's "2,2,3,3" becomes QRect(2, 2, 2, 2) under the inclusive rule.
  EXPECT_EQ(theme.Elements(steImageContainer).Cut(), QRect(2, 2, 2, 2));
  // Element's FillModeLeft="2" reaches LogicFrame as tfmLeaveOut.
  EXPECT_EQ(theme.Elements(steLogicFrame).FillModeLeft, tfmLeaveOut);
  // NeedValueSign has no knot of its own and ends up with the whole-picture cut.
  EXPECT_EQ(theme.Elements(steNeedValueSign).Cut(), QRect(0, 0, 20, 10));
}

TEST_F(ThemeReading, RoleWithoutAnyKnotStretchesTheWholePicture) {
  // Twice the picture's size, so the check below shows stretching rather than a plain copy.
  QImage target(40, 20, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::white);
  {
    // The painter is scoped so it has finished before the pixels are read.
    QPainter p(&target);
    theme.Elements(steDescription).DrawOver(p, target.rect());
  }
  EXPECT_EQ(theme.Elements(steDescription).Zone, QMargins());
  // With an empty Zone the whole picture is stretched over the target: target column 39 samples
  // picture column 19, and column 0 samples column 0.
  EXPECT_EQ(target.pixel(39, 0), PicturePixel(19, 0));
  EXPECT_EQ(target.pixel(0, 0), PicturePixel(0, 0));
}

TEST_F(ThemeReading, ColourReferencesReadPixelsClampedIntoThePicture) {
  // "500,500" is clamped to the last pixel (19, 9) rather than rejected.
  EXPECT_EQ(theme.Elements(steField).ColorOver, PicturePixel(19, 9));
  // A reference "X,Y" takes the colour of the picture pixel at that position.
  EXPECT_EQ(theme.DisableColor, PicturePixel(3, 2));
  EXPECT_EQ(theme.SelectColor, 0x825F8FD8u);          // missing: the default
  EXPECT_EQ(theme.SelectInactiveColor, 0xB9EDEDE6u);  // empty: the default
}

TEST_F(ThemeReading, Fonts) {
  // In kDescription the stone font comes from the ElementFont knot.
  const TSheetThemeFontData &stone = theme.Fonts(stfStone);
  // Name is the first installed face of the comma-separated list.
  EXPECT_EQ(stone.Name, "Arial");  // "Seqoe" is not installed
  EXPECT_EQ(stone.BaseSize, 10);
  // BaseSize and Size agree until the theme is scaled.
  EXPECT_EQ(stone.Size, 10);
  EXPECT_EQ(stone.Style, fsBold);
  EXPECT_EQ(stone.Color, Color32ToPlatform(PicturePixel(2, 1)));
  EXPECT_EQ(stone.SecondColor, clNone);  // a transparent black pixel: no shadow

  const TSheetThemeFontData &value = theme.Fonts(stfValue);
  // With no installed face the name is empty, and "abc" reads as size 0.
  EXPECT_EQ(value.Name, "");
  EXPECT_EQ(value.Size, 0);
  // Style flags from separate attributes combine.
  EXPECT_EQ(value.Style, fsItalic | fsUnderline);
  // Without a Color attribute the colour is black.
  EXPECT_EQ(value.Color, clBlack);

  const TSheetThemeFontData &fixed = theme.Fonts(stfFixed);
  EXPECT_EQ(fixed.Name, "");  // pieces are taken as written: " Courier New" is no face
  // A negative size is kept as written, not clamped.
  EXPECT_EQ(fixed.Size, -3);
  EXPECT_EQ(fixed.SecondColor, Color32ToPlatform(PicturePixel(1, 1)));

  const TSheetThemeFontData &art = theme.Fonts(stfArt);  // no knot at all
  EXPECT_EQ(art.Name, "");
  EXPECT_EQ(art.Size, 0);
  EXPECT_EQ(art.Color, clBlack);
  EXPECT_EQ(art.SecondColor, clNone);
}

TEST_F(ThemeReading, ImageSetsFollowTheFieldRole) {
  // The image sets take Field's Margins "3,4,3,5" as their base. Small and Large widen left and
  // right by 1 and 2: (4,4,4,5) and (5,4,5,5).
  EXPECT_EQ(theme.Images(stiChar).BaseMargins, QMargins(3, 4, 3, 5));
  EXPECT_EQ(theme.Images(stiSmall).Margins, QMargins(4, 4, 4, 5));
  EXPECT_EQ(theme.Images(stiLarge).Margins, QMargins(5, 4, 5, 5));
  EXPECT_EQ(theme.Images(stiChar).BaseGap, 4);  // 10 × 2 div 5
}

// Each failing load must throw EError and keep the previously loaded theme, checked through
// Field's cut.
TEST(ThemeFiles, UnreadableThemesRaiseAndLeaveTheThemeAlone) {
  QTemporaryDir dir;
  TSheetTheme theme;
  // The built-in theme is loaded first, so there is something to keep.
  theme.LoadFromResource(QString(kDefaultThemeName));
  const QRect cut = theme.Elements(steField).Cut();
  // Written without a picture, so no NoPicture.png exists.
  const QString noPicture = WriteTheme(dir.path(), "NoPicture", kDescription, QImage());
  // The description breaks off inside an attribute.
  const QString corrupt = WriteTheme(dir.path(), "Corrupt", "<Theme><Field Cut=", TestPicture());
  const QString badPicture = WriteTheme(dir.path(), "Bad", kDescription, QImage());
  // Bad gets a .png file whose contents are not an image.
  WriteFile(dir.filePath("Bad.png"), "not a picture");
  // Missing.txt is never written.
  for (const QString &file : {dir.filePath("Missing.txt"), noPicture, corrupt, badPicture}) {
    EXPECT_THROW(theme.LoadFromFile(file), EError) << file.toStdString();
    EXPECT_EQ(theme.Elements(steField).Cut(), cut);
  }
}

// Theme files in the themes folder beside the test program, removed afterwards. The cases run
// as parallel processes that share the folder, each with names of its own; the folder itself
// stays, for one case removing it while it looked empty took it from under another's files.
class ThemeChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // The themes folder beside the test program, where LoadTheme looks up names.
    folder = QDir(QCoreApplication::applicationDirPath()).filePath("Themes");
    // mkpath also succeeds when the folder already exists, as it does when another case made it.
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  void TearDown() override {
    // Both recorded paths are removed; removing a .png that was never written just fails quietly.
    for (const QString &file : written) QFile::remove(file);
  }
  void Plant(const QString &Name, const QByteArray &Description, const QImage &Picture) {
    // Records both paths even when there is no picture, so TearDown needs no special case.
    written << WriteTheme(folder, Name, Description, Picture);
    written << QDir(folder).filePath(Name + ".png");
  }
  // Recognises the built-in theme by its 150 × 129 picture and Field cut. kDescription with
  // TestPicture produces neither.
  static bool IsBuiltIn(const TSheetTheme &Theme) {
    return Theme.Image().size() == QSize(150, 129) &&
           Theme.Elements(steField).Cut() == QRect(0, 29, 15, 15);
  }
  QString folder;
  QStringList written;
};

TEST_F(ThemeChoice, DefaultInAnyCaseIsTheBuiltInThemeEvenWithAFileOfThatName) {
  // Files named like the default theme are planted, yet each spelling below must still give the
  // built-in theme.
  Plant("Default", kDescription, TestPicture());
  Plant("DEFAULT", kDescription, TestPicture());
  for (const char *name : {"Default", "DEFAULT", "default"}) {
    TSheetTheme theme;
    LoadTheme(theme, name);
    EXPECT_TRUE(IsBuiltIn(theme)) << name;
  }
}

TEST_F(ThemeChoice, ThemeFilesAreFoundInTheThemesFolder) {
  Plant("CorvinaTestTheme", kDescription, TestPicture());
  TSheetTheme theme;
  // The name goes without extension; the 20 × 10 picture and the Line cut prove the planted files
  // were read.
  LoadTheme(theme, "CorvinaTestTheme");
  EXPECT_EQ(theme.Image().size(), QSize(20, 10));
  EXPECT_EQ(theme.Elements(steLine).Cut(), QRect(4, 1, 15, 1));
}

TEST_F(ThemeChoice, AnythingUnreadableSilentlyGivesTheBuiltInTheme) {
  Plant("CorvinaNoPicture", kDescription, QImage());
  // The closing tag does not match its opening.
  Plant("CorvinaCorrupt", "<Theme><Line Cut=\"1,1,2,2\"></Wrong>", TestPicture());
  QTemporaryDir elsewhere;
  const QString outside = WriteTheme(elsewhere.path(), "Outside", kDescription, TestPicture());
  // A path that leads from the themes folder to a theme outside it, with ".txt" removed by
  // chopped(4). It must not be followed.
  const QString relative = QDir(folder).relativeFilePath(outside.chopped(4));
  // An empty name also gives the built-in theme.
  for (const QString &name : {QString("CorvinaMissingTheme"), QString(),
                              QString("CorvinaNoPicture"), QString("CorvinaCorrupt"), relative}) {
    TSheetTheme theme;
    // No EXPECT_THROW here: LoadTheme must swallow every failure and leave the built-in theme.
    LoadTheme(theme, name);
    EXPECT_TRUE(IsBuiltIn(theme)) << name.toStdString();
  }
}

// --- The built-in theme ---

class BuiltInTheme : public ::testing::Test {
 protected:
  // "Default" selects the built-in theme.
  void SetUp() override { LoadTheme(theme, "Default"); }
  TSheetTheme theme;
};

TEST_F(BuiltInTheme, SwatchesHoldTheReferencedColours) {
  const QImage &image = theme.Image();
  // The colour checks below depend on the picture's size, so the test stops if it differs.
  ASSERT_EQ(image.size(), QSize(150, 129));
  EXPECT_EQ(theme.Elements(steElement).ColorOver, qRgba(67, 101, 254, 133));
  EXPECT_EQ(theme.Elements(steElementExpression).ColorOver, qRgba(115, 168, 223, 133));
  EXPECT_EQ(theme.Elements(steElementTechnical).ColorOver, qRgba(13, 98, 195, 133));
  EXPECT_EQ(theme.Elements(steElementCommand).ColorOver, qRgba(174, 117, 224, 133));
  EXPECT_EQ(theme.Elements(steField).ColorOver, qRgba(213, 224, 249, 133));
  EXPECT_EQ(theme.Elements(steName).ColorOver, qRgba(223, 199, 249, 133));
  EXPECT_EQ(theme.Elements(steNamePrivate).ColorOver, qRgba(242, 213, 202, 133));
  EXPECT_EQ(theme.Elements(steNamePublic).ColorOver, qRgba(205, 242, 225, 133));
  // LogicFrame's overlay is fully transparent.
  EXPECT_EQ(theme.Elements(steLogicFrame).ColorOver, 0u);
  EXPECT_EQ(theme.Fonts(stfStone).Color, RGBToPlatform(229, 234, 255));
  EXPECT_EQ(theme.Fonts(stfComment).Color, RGBToPlatform(142, 137, 104));
  // Fonts without a Color attribute default to black.
  for (TSheetThemeFont f : {stfValue, stfFixed, stfArt}) EXPECT_EQ(theme.Fonts(f).Color, clBlack);
  // The three theme colours keep their defaults.
  EXPECT_EQ(theme.DisableColor, qRgba(220, 220, 220, 190));
  EXPECT_EQ(theme.SelectColor, qRgba(95, 143, 216, 130));
  EXPECT_EQ(theme.SelectInactiveColor, qRgba(237, 237, 230, 185));
}

// The expected names also depend on these faces resolving on the test machine.
TEST_F(BuiltInTheme, FontsResolveToInstalledFaces) {
  EXPECT_EQ(theme.Fonts(stfStone).Name, "Arial");
  EXPECT_EQ(theme.Fonts(stfValue).Name, "Arial");
  EXPECT_EQ(theme.Fonts(stfFixed).Name, "Courier New");
  EXPECT_EQ(theme.Fonts(stfArt).Name, "Times New Roman");
  EXPECT_EQ(theme.Fonts(stfComment).Style, fsItalic);
  EXPECT_EQ(theme.Fonts(stfComment).Size, 9);
  EXPECT_EQ(theme.Fonts(stfArt).Size, 13);
}

TEST_F(BuiltInTheme, DescriptionValues) {
  const TSheetThemeElementData &description = theme.Elements(steDescription);
  EXPECT_EQ(description.Cut(), QRect(80, 0, 29, 16));
  EXPECT_EQ(description.Zone, QMargins(14, 9, 4, 4));
  EXPECT_EQ(description.Padding, QMargins(14, 2, 7, 4));
  // Negative margins pull the description up and to the left over what precedes it.
  EXPECT_EQ(description.Margins, QMargins(-3, -5, 0, 0));
  EXPECT_EQ(description.MouseTransparent, QMargins(8, 0, 2, 2));
  const TSheetThemeElementData &frame = theme.Elements(steLogicFrame);
  EXPECT_EQ(frame.Zone, QMargins(7, 7, 7, 8));
  // All four edges tile; with the client left out, only the border is drawn.
  for (uint8_t mode :
       {frame.FillModeLeft, frame.FillModeTop, frame.FillModeRight, frame.FillModeBottom})
    EXPECT_EQ(mode, tfmTile);
  EXPECT_EQ(frame.FillModeClient, tfmLeaveOut);
  EXPECT_EQ(theme.Elements(steCheckBoxChecked).Padding, QMargins(14, 1, 2, 1));
  EXPECT_EQ(theme.Elements(steCheckBoxChecked).Zone, QMargins());  // not read for it
  EXPECT_EQ(theme.Elements(steCollapsed).Margins, QMargins(-2, -2, -2, -2));
  // Unlike Collapsed's -2 on each side, CollapsedData has no margins.
  EXPECT_EQ(theme.Elements(steCollapsedData).Margins, QMargins());
  EXPECT_EQ(theme.Elements(steLine).CutSize(), QSize(15, 1));
  // The built-in image sets widen left and right by steps of one: 3, 4, 5.
  EXPECT_EQ(theme.Images(stiChar).Margins, QMargins(3, 4, 3, 4));
  EXPECT_EQ(theme.Images(stiSmall).Margins, QMargins(4, 4, 4, 4));
  EXPECT_EQ(theme.Images(stiLarge).Margins, QMargins(5, 4, 5, 4));
  EXPECT_EQ(theme.Images(stiChar).Gap, 2);
}

TEST_F(BuiltInTheme, EveryPieceHasPixelsAndSheetAndCheckBoxDrawNothing) {
  // Every role's cut must contain at least one pixel with alpha above zero. The loops use bottom()
  // and right(), which are inclusive.
  for (int r = 0; r < kSheetThemeElementCount; ++r) {
    const auto role = TSheetThemeElement(r);
    const QRect cut = theme.Elements(role).Cut();
    int visible = 0;
    for (int y = cut.top(); y <= cut.bottom(); ++y)
      for (int x = cut.left(); x <= cut.right(); ++x)
        visible += qAlpha(theme.Image().pixel(x, y)) > 0;
    // The knot name is streamed so a failure says which role is blank.
    EXPECT_GT(visible, 0) << SheetThemeElementInfo(role).KnotName;
  }
  QImage target(60, 40, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::white);
  // A copy taken before painting, to compare with afterwards.
  const QImage before = target;
  {
    QPainter p(&target);
    // Both pieces have visible pixels by the loop above, yet DrawOver must leave the target
    // unchanged.
    theme.Elements(steSheet).DrawOver(p, target.rect());
    theme.Elements(steCheckBox).DrawOver(p, target.rect());
  }
  EXPECT_EQ(target, before);
}

// Flattens every number that scaling can change into one vector, so a whole theme's state compares
// with one EXPECT_EQ. The order is font sizes, each role's scaled margins and padding, the image
// margins and gaps, the label margins, then the cell spacing.
struct ThemeMetrics {
  std::vector<int> values;
  static ThemeMetrics Of(const TSheetTheme &Theme) {
    ThemeMetrics m;
    const auto add = [&](const QMargins &x) {
      m.values.insert(m.values.end(), {x.left(), x.top(), x.right(), x.bottom()});
    };
    for (int f = 0; f < kSheetThemeFontCount; ++f)
      m.values.push_back(Theme.Fonts(TSheetThemeFont(f)).Size);
    for (int r = 0; r < kSheetThemeElementCount; ++r) {
      add(Theme.Elements(TSheetThemeElement(r)).ScaledMargins);
      add(Theme.Elements(TSheetThemeElement(r)).ScaledPadding);
    }
    for (int i = 0; i < kSheetThemeImageCount; ++i) {
      add(Theme.Images(TSheetThemeImage(i)).Margins);
      m.values.push_back(Theme.Images(TSheetThemeImage(i)).Gap);
    }
    add(Theme.LabelMargins());
    m.values.insert(m.values.end(), {Theme.CellSpacingX(), Theme.CellSpacingY()});
    return m;
  }
};

TEST_F(BuiltInTheme, ScalingStepsAndBack) {
  const ThemeMetrics normal = ThemeMetrics::Of(theme);
  theme.Scale(2, 140);
  EXPECT_EQ(theme.Elements(steField).ScaledPadding.left(), 9);
  // Collapsed's margin of -2 is still -2 at this step.
  EXPECT_EQ(theme.Elements(steCollapsed).ScaledMargins.left(), -2);
  EXPECT_EQ(theme.Fonts(stfValue).Size, 12);
  EXPECT_EQ(theme.Elements(steField).Cut(), QRect(0, 29, 15, 15));  // pieces never scale
  EXPECT_EQ(theme.Elements(steField).Zone, QMargins(7, 6, 7, 6));
  theme.Scale(4, 180);
  EXPECT_EQ(theme.Elements(steField).ScaledPadding.left(), 12);
  EXPECT_EQ(theme.Fonts(stfValue).Size, 14);
  EXPECT_EQ(theme.Images(stiChar).Gap, 3);
  EXPECT_EQ(theme.CellSpacingX(), 5);
  EXPECT_EQ(theme.LabelMargins(), QMargins(5, 0, 5, 0));
  // Going through another step and then back to (0, 100) must restore every metric exactly. No
  // rounding may carry over between Scale calls.
  theme.Scale(2, 140);
  theme.Scale(0, 100);
  EXPECT_EQ(ThemeMetrics::Of(theme).values, normal.values);
}

TEST(FontLists, TakeTheFirstInstalledFace) {
  EXPECT_TRUE(IsFontInstalled("Arial"));  // an alias with a metric-compatible stand-in
  // Face names match regardless of case.
  EXPECT_TRUE(IsFontInstalled("arial"));
  EXPECT_TRUE(IsFontInstalled("DejaVu Sans"));
  EXPECT_FALSE(IsFontInstalled("Seqoe"));
  EXPECT_FALSE(IsFontInstalled(""));
  // A leading space is not trimmed, so " Arial" is no face.
  EXPECT_FALSE(IsFontInstalled(" Arial"));
  EXPECT_EQ(FirstInstalledFont("Seqoe,Arial"), "Arial");
  // The first installed face wins even when a later one is installed too.
  EXPECT_EQ(FirstInstalledFont("Courier New,Arial"), "Courier New");
  // When no face in the list is installed, the result is empty.
  EXPECT_EQ(FirstInstalledFont("Seqoe,No Such Face At All"), "");
  EXPECT_EQ(FirstInstalledFont(""), "");
}

}  // namespace
}  // namespace corvina
