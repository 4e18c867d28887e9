// SPDX-License-Identifier: MIT
// A specimen sheet: every theme role with labels and value texts at the three font size
// steps, painted through the canvas into theme_look.png in the test output folder, to be
// looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"

namespace corvina {
namespace {

// Lays out a column of specimens top to bottom in the canvas's local coordinates, with the
// spacing rules the element kinds use: theme margins around parts, padding inside frames.
class Specimen {
 public:
  // Width is the column's width; drawing starts at the local y of 12.
  Specimen(TCustomSheetCanvas &Canvas, int Width) : c(Canvas), width(Width) {}

  // Each section draws at y and moves y down past itself. The return value is the height used.
  int Paint(const QString &Title) {
    const int x = 12;
    c.DrawValueText(x, y, clGrayText, Title);
    y += c.ValueHeight() + 8;
    Record(x);
    Frames(x);
    Notes(x);
    Paths(x);
    Tables(x);
    Buttons(x);
    States(x);
    Fonts(x);
    return y;
  }

 private:
  TSheetTheme &Theme() { return c.Theme(); }
  // One value-font line plus the role's top and bottom padding.
  int FieldHeight(TSheetThemeElement Role) {
    const QMargins p = c.ThemePadding(Role);
    return c.ValueHeight() + p.top() + p.bottom();
  }
  // A framed value: the role's piece and the text at its padding; returns the width.
  int Field(TSheetThemeElement Role, int X, int Y, const QString &Text, int Width = 0) {
    const QMargins p = c.ThemePadding(Role);
    // A Width of 0 fits the text: left padding + text width + right padding.
    const int w = Width ? Width : p.left() + c.ValueTextWidth(Text) + p.right();
    c.DrawThemeElement(Role, QRect(X, Y, w, FieldHeight(Role)));
    c.DrawValueText(X + p.left(), Y + p.top(), Theme().Fonts(stfValue).Color, Text);
    return w;
  }
  // A label in the title font, centred on a row of the given height; returns its width.
  int Label(int X, int Y, int RowHeight, const QString &Text) {
    const QMargins m = Theme().LabelMargins();
    // Centres the label: (RowHeight − StoneHeight) / 2 + 1, so a row of 24 with a stone height of
    // 16 puts it at Y + 5. The returned width includes both label margins, so callers can move x
    // by it.
    c.DrawLabel(X + m.left(), Y + (RowHeight - c.StoneHeight()) / 2 + 1, Text);
    return m.left() + c.LabelWidth(Text) + m.right();
  }
  void ThemeText(TSheetThemeFont Font, int X, int Y, const QString &Text,
                 TPlatformColor Color = clNone) {
    const TSheetThemeFontData &f = Theme().Fonts(Font);
    // Builds the font straight from the theme data, for the fonts the canvas has no draw call for.
    const QFont font =
        TDeviceContextManager::Instance().CreateFont(f.Name, f.Size, 0, 0, fpDefault, 1, f.Style);
    QPainter &p = *c.Handle();
    // Save and restore keep this font and pen from leaking into the canvas's later drawing on the
    // same painter.
    p.save();
    p.setFont(font);
    p.setPen(PlatformToQColor(Color == clNone ? f.Color : Color));
    // drawText takes a baseline, so the ascent is added to make Y the text's top.
    p.drawText(QPoint(X, Y + QFontMetrics(font).ascent()), Text);
    p.restore();
  }
  int ThemeTextHeight(TSheetThemeFont Font) {
    const TSheetThemeFontData &f = Theme().Fonts(Font);
    // Built the same way as in ThemeText, so the measurement matches what is drawn.
    return QFontMetrics(TDeviceContextManager::Instance().CreateFont(f.Name, f.Size, 0, 0,
                                                                     fpDefault, 1, f.Style))
        .height();
  }
  int ThemeTextWidth(TSheetThemeFont Font, const QString &Text) {
    const TSheetThemeFontData &f = Theme().Fonts(Font);
    return QFontMetrics(TDeviceContextManager::Instance().CreateFont(f.Name, f.Size, 0, 0,
                                                                     fpDefault, 1, f.Style))
        .horizontalAdvance(Text);
  }
  void CheckBox(int X, int Y, int RowHeight, bool Checked, const QString &Caption) {
    const TSheetThemeElement image = Checked ? steCheckBoxChecked : steCheckBoxUnchecked;
    // The frame is sized from the chosen image's size plus the caption. DrawImageText returns
    // where the image belongs, and the image is drawn there last.
    const QSize size = c.MeasureImageText(steCheckBox, c.ThemeImageSize(image), Caption);
    const QRect box(X, Y + (RowHeight - size.height()) / 2, size.width(), size.height());
    c.DrawThemeElement(steCheckBox, box);
    const QRect at = c.DrawImageText(steCheckBox, box, Caption, c.ThemeImageSize(image));
    c.DrawThemeImage(image, at.topLeft());
  }

  // A record: an expand button, labels, a name, fields, check boxes, a line, a container
  // and the signs, in a titled element frame.
  void Record(int X) {
    const QMargins fm = c.ThemeMargins(steField);
    // A row is at least a field high and at least the expand button less 4.
    const int row = std::max(FieldHeight(steField), c.ThemeImageHeight(steExpandedData) - 4);
    // Six rows: three field rows, a 1-pixel line, a three-line container and the collapsed row.
    const int rows[] = {row, row, row, 1, 3 * c.ValueHeight() + 2, row};
    int height = fm.top() + fm.bottom();
    // Every row adds its height plus a top margin before the next row; with the outer top and
    // bottom margins this sizes the frame.
    for (int r : rows) height += r + fm.top();
    const QRect frame(X, y, width - 2 * X, height);
    c.DrawThemeElement(steElement, frame);

    int ry = y + fm.top();
    int x = X + fm.left();
    // Row 1: the button, the label, the name field and the signs.
    const QMargins bm = c.ThemeMargins(steExpandedData);
    // The button is taken as 21 pixels wide and high; x advances by 21 + 2 and it is centred with
    // (row − 21) / 2.
    c.DrawThemeImage(steExpandedData, QPoint(x + bm.left() + 2, ry + (row - 21) / 2));
    x += 21 + 2;
    x += Label(x, ry, row, "Record");
    // A name with references: the sign at the name's left edge, bottom-aligned with it.
    x += fm.left();
    const int nameBottom = ry + FieldHeight(steNamePublic);
    const int nameLeft = x;
    x += Field(steNamePublic, x, ry, "Smith, Jane") + fm.right();
    // The sign's bottom is aligned with the name field's bottom at the field's left edge.
    c.DrawThemeImage(steReferenceSign,
                     QPoint(nameLeft, nameBottom - c.ThemeImageHeight(steReferenceSign)));
    x += Field(steNamePrivate, x + fm.left(), ry, "jane") + fm.right();
    // The signs sit 34 and 18 pixels in from the frame's right and are centred as 14 high.
    c.DrawThemeImage(steErrorSign, QPoint(frame.right() - 34, ry + (row - 14) / 2));
    c.DrawThemeImage(steNeedValueSign, QPoint(frame.right() - 18, ry + (row - 14) / 2));
    ry += row + fm.top();
    // Row 2: a label and a wide field with a char-image gap.
    x = X + fm.left();
    x += Label(x, ry, row, "Phone");
    Field(steField, x + fm.left(), ry, "+1 555 0100", 160);
    // Field's return is ignored here, so x advances by the fixed 160 plus both margins.
    x += 160 + fm.left() + fm.right();
    x += Label(x, ry, row, "Since");
    Field(steName, x + fm.left(), ry, "2019");
    ry += row + fm.top();
    // Row 3: check boxes.
    x = X + fm.left();
    x += Label(x, ry, row, "State");
    CheckBox(x + 4, ry, row, true, "Paid");
    CheckBox(x + 90, ry, row, false, "Shipped");
    ry += row + fm.top();
    // Row 4: a line across the frame.
    c.DrawThemeElement(steLine, QRect(X + fm.left(), ry, frame.width() - fm.left() - fm.right(),
                                      c.ThemeImageHeight(steLine)));
    // Advances by 1, matching the 1 counted for this row in rows.
    ry += 1 + fm.top();
    // Row 5: a multi-line container.
    const QMargins cp = c.ThemePadding(steContainer);
    // Spans the frame's inner width and fits three value lines plus 2.
    const QRect box(X + fm.left(), ry, frame.width() - fm.left() - fm.right(),
                    3 * c.ValueHeight() + 2);
    c.DrawThemeElement(steContainer, box);
    const QStringList lines = {"A container holds several lines of text:",
                               "the value font, black, on white.", "Third line."};
    for (int i = 0; i < lines.size(); ++i)
      c.DrawValueText(box.x() + cp.left(), box.y() + cp.top() + i * c.ValueHeight(), clBlack,
                      lines[i]);
    ry += box.height() + fm.top();
    // Row 6: a collapsed sub-record.
    x = X + fm.left();
    c.DrawThemeImage(steCollapsedData, QPoint(x + 2, ry + (row - 21) / 2));
    x += 23;
    Label(x, ry, row, "Address (collapsed)");
    // QRect::bottom() is y + height − 1, so +1 is the first row below the frame.
    y = frame.bottom() + 1;

    // Its description, pulled up by its negative margin.
    const QMargins dm = c.ThemeMargins(steDescription);
    const QMargins dp = c.ThemePadding(steDescription);
    const QString note = "A description: a note linked to the record.";
    // The description's margins shift the bubble from the record's left and bottom; negative
    // values pull it back over the record.
    const QRect bubble(X + 20 + dm.left(), y + dm.top() + 6,
                       dp.left() + ThemeTextWidth(stfComment, note) + dp.right(),
                       dp.top() + ThemeTextHeight(stfComment) + dp.bottom());
    c.DrawThemeElement(steDescription, bubble);
    ThemeText(stfComment, bubble.x() + dp.left(), bubble.y() + dp.top(), note);
    y = bubble.bottom() + 12;
  }

  // The other frame roles, each with a label and a field.
  void Frames(int X) {
    const QMargins fm = c.ThemeMargins(steField);
    const int row = FieldHeight(steField);
    int x = X;
    const struct {
      TSheetThemeElement role;
      const char *label;
    } frames[] = {{steElementCommand, "Command"},
                  {steElementTechnical, "Technical"},
                  {steElementExpression, "Expression"}};
    for (const auto &f : frames) {
      // The width is the label text, a 12-pixel allowance, the 40-wide field and the margins
      // around both.
      const int w = fm.left() + c.LabelWidth(f.label) + 12 + 40 + fm.right() + fm.left();
      const QRect frame(x, y, w, row + fm.top() + fm.bottom());
      c.DrawThemeElement(f.role, frame);
      const int lw = Label(x + fm.left(), y + fm.top(), row, f.label);
      Field(steField, x + fm.left() + lw + fm.left(), y + fm.top(), "42", 40);
      // The frames sit side by side, 8 pixels apart.
      x += w + 8;
    }
    y += row + fm.top() + fm.bottom() + 10;
    // An unknown element: its stored text in the fixed font.
    const QMargins up = c.ThemePadding(steUnaccepted);
    const QString text = "<Gadget Size=\"3\"/>";
    // Sized to the text in the fixed font plus the role's padding.
    const QRect box(X, y, up.left() + c.FixedTextWidth(text) + up.right(),
                    up.top() + c.FixedHeight() + up.bottom());
    c.DrawThemeElement(steUnaccepted, box);
    c.DrawFixedText(box.x() + up.left(), box.y() + up.top(), Theme().Fonts(stfFixed).Color, text);
    y = box.bottom() + 12;
  }

  // A comment and a logic frame with its caption.
  void Notes(int X) {
    const QMargins cp = c.ThemePadding(steComment);
    const QString text = "A comment, in the comment font.";
    const QRect comment(X, y, cp.left() + ThemeTextWidth(stfComment, text) + cp.right(),
                        cp.top() + ThemeTextHeight(stfComment) + cp.bottom());
    c.DrawThemeElement(steComment, comment);
    ThemeText(stfComment, comment.x() + cp.left(), comment.y() + cp.top(), text);
    y = comment.bottom() + 12;

    // Logic frame: the frame starts at the caption's middle; button and caption share the
    // comment look.
    const QString caption = "Folder of records";
    const int captionH = cp.top() + ThemeTextHeight(stfComment) + cp.bottom();
    const int buttonH = c.ThemeImageHeight(steExpandedData);
    const int top = y;
    // When the button is taller than the caption, the caption is centred on it.
    const int captionTop = top + std::max(0, (buttonH - captionH) / 2);
    // The frame's top runs through the caption's middle. It holds the button and two field rows,
    // with 20 to spare.
    const QRect frame(X, captionTop + captionH / 2, width - 2 * X,
                      buttonH + 2 * FieldHeight(steField) + 20);
    c.DrawThemeElement(steLogicFrame, frame);
    const int bx = X + 8;
    const int captionW = cp.left() + ThemeTextWidth(stfComment, caption) + cp.right();
    // A comment-look backing behind the 21-wide button and the caption, as tall as the taller of
    // the two.
    c.DrawThemeElement(steComment, QRect(bx, std::min(top, captionTop), 21 + captionW,
                                         std::max(buttonH, captionH)));
    c.DrawThemeImage(steExpandedData, QPoint(bx, top));
    ThemeText(stfComment, bx + 21 + cp.left(), captionTop + cp.top(), caption);
    int fy = top + buttonH + 6;
    Field(steField, X + 14, fy, "First value in the folder");
    fy += FieldHeight(steField) + 4;
    const int w = Field(steField, X + 14, fy, "Marked value");
    // The mark reaches 2 pixels beyond the field on every side.
    c.DrawThemeElement(steMark, QRect(X + 14 - 2, fy - 2, w + 4, FieldHeight(steField) + 4));
    y = frame.bottom() + 12;
  }

  // Path elements: a standalone path and one cut into beginning, continuation and end.
  void Paths(int X) {
    const int h = FieldHeight(steSubstitution);
    const QString path = "~/Documents/Reports/2024.odt";
    const int w = Field(steSubstitution, X, y, path);
    const QMargins sp = c.ThemePadding(steSubstitutionBegin);
    const QString a = "~/Music/", b = "Albums/", e = "Live.flac";
    int x = X + w + 10;
    // Only the beginning gets left padding and only the end gets right padding. A single text call
    // over all three pieces shows whether they join.
    const int aw = sp.left() + c.ValueTextWidth(a), bw = c.ValueTextWidth(b),
              ew = c.ValueTextWidth(e) + sp.right();
    c.DrawThemeElement(steSubstitutionBegin, QRect(x, y, aw, h));
    c.DrawThemeElement(steSubstitutionContinue, QRect(x + aw, y, bw, h));
    c.DrawThemeElement(steSubstitutionEnd, QRect(x + aw + bw, y, ew, h));
    c.DrawValueText(x + sp.left(), y + sp.top(), clBlack, a + b + e);
    y += h + 12;
  }

  // Table cells, an empty image element, an image container and external editing.
  void Tables(int X) {
    const QMargins cp = c.ThemePadding(steFrameSingle);
    // The gaps between table cells come from the theme.
    const int sx = Theme().CellSpacingX(), sy = Theme().CellSpacingY();
    const int cellH = cp.top() + c.ValueHeight() + cp.bottom();
    const QString cells[2][3] = {{"Name", "Qty", "Price"}, {"Apples", "12", "3.40"}};
    const int widths[3] = {80, 40, 56};
    int ty = y;
    for (const auto &row : cells) {
      int tx = X;
      for (int i = 0; i < 3; ++i) {
        c.DrawThemeElement(steFrameSingle, QRect(tx, ty, widths[i], cellH));
        c.DrawValueText(tx + cp.left(), ty + cp.top(), clBlack, row[i]);
        tx += widths[i] + sx;
      }
      ty += cellH + sy;
    }
    // Starts past the table: 80 + 40 + 56 = 176 for the columns, 3 spacings and a 12-pixel gap.
    int x = X + 80 + 40 + 56 + 3 * sx + 12;
    // An image element without a value.
    c.DrawThemeElement(steFrameDot, QRect(x, y, 48, 36));
    x += 60;
    // A data container with a picture on the checkerboard.
    const QMargins ip = c.ThemePadding(steImageContainer);
    const QMargins chess = c.ThemePadding(steImageChess);
    // A 44 × 36 picture plus the container's padding and the checkerboard's padding. Each padding
    // is removed in turn to place the inner area and the picture.
    const QRect box(x, y, 44 + ip.left() + ip.right() + chess.left() + chess.right(),
                    36 + ip.top() + ip.bottom() + chess.top() + chess.bottom());
    c.DrawThemeElement(steImageContainer, box);
    const QRect inner = box.marginsRemoved(ip);
    c.DrawThemeElement(steImageChess, inner);
    c.DrawBitmap(inner.x() + chess.left(), inner.y() + chess.top(), Picture(44, 36));
    x = box.right() + 12;
    // A data element being edited by another program.
    const QRect data(x, y, 90, 36);
    Field(steContainer, x, y + (36 - FieldHeight(steContainer)) / 2, "data.bin", 90);
    c.DrawThemeElement(steExternalEditingMode, data);
    // y moves below the taller of the table and the tiles beside it.
    y = std::max(ty, y + std::max(box.height(), 36)) + 12;
  }

  static QImage Picture(int W, int H) {
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    // Transparent, so the checkerboard shows around the ellipse.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(W / 2.0, H / 2.0, H / 2.0);
    g.setColorAt(0, QColor(255, 170, 40, 255));
    g.setColorAt(1, QColor(230, 60, 20, 60));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, W - 4, H - 4));
    return image;
  }

  // The expand buttons on a frame, where they live.
  void Buttons(int X) {
    // Button height plus 8; buttons are drawn at y + 4, leaving 4 above and below.
    const int h = c.ThemeImageHeight(steCollapsed) + 8;
    const QRect frame(X, y, width - 2 * X, h);
    c.DrawThemeElement(steElementTechnical, frame);
    int x = X + 8;
    const struct {
      TSheetThemeElement role;
      const char *label;
    } buttons[] = {{steCollapsed, "empty"},
                   {steCollapsedData, "collapsed"},
                   {steExpanded, "empty"},
                   {steExpandedData, "expanded"}};
    for (const auto &b : buttons) {
      c.DrawThemeImage(b.role, QPoint(x, y + 4));
      // Buttons are taken as 21 pixels wide.
      x += 21;
      x += Label(x, y, h, b.label) + 8;
    }
    y += h + 12;
  }

  // Selection over text, a disabled field and focus frames.
  void States(int X) {
    const int h = FieldHeight(steField);
    const QString text = "Selected text";
    int x = X;
    const int w1 = Field(steField, x, y, text);
    const QMargins p = c.ThemePadding(steField);
    // The same selection is drawn with true here and with false on the next field, for comparison.
    c.FillSelection(QRect(x + p.left(), y + p.top(), c.ValueTextWidth(text), c.ValueHeight()),
                    true);
    x += w1 + 8;
    const int w2 = Field(steField, x, y, text);
    c.FillSelection(QRect(x + p.left(), y + p.top(), c.ValueTextWidth(text), c.ValueHeight()),
                    false);
    x += w2 + 8;
    const int w3 = Field(steField, x, y, "Disabled");
    c.FillDisabled(QRect(x, y, w3, h));
    x += w3 + 8;
    // A filled box, then a focus frame 2 pixels outside it on each side.
    c.FillRect(QRect(x, y, 40, h), RGBToPlatform(90, 90, 90), RGBToPlatform(255, 240, 160));
    c.DrawFocusFrame(QRect(x - 2, y - 2, 44, h + 4));
    x += 52;
    CheckBox(x, y, h, true, "Focused");
    // The width is measured with a 14 × 14 image size and grown by 4 around the check box.
    c.DrawDoubleFocusFrame(
        QRect(x - 2, y - 1, c.MeasureImageText(steCheckBox, QSize(14, 14), "Focused").width() + 4,
              h + 2));
    y += h + 12;
  }

  void Fonts(int X) {
    // The art font goes through ThemeText; fixed and value text use the canvas's own calls.
    ThemeText(stfArt, X, y, "Art font: Times New Roman");
    y += ThemeTextHeight(stfArt) + 4;
    c.DrawFixedText(X, y, clBlack, "Fixed font: 0123456789 {}[]");
    y += c.FixedHeight() + 4;
    c.DrawValueText(X, y, clBlack, "Value font: The quick brown fox jumps over the lazy dog.");
    y += c.ValueHeight() + 12;
  }

  TCustomSheetCanvas &c;
  int width;
  int y = 12;
};

TEST(ThemeLook, SpecimenAtTheThreeSizes) {
  const char *titles[] = {"Normal", "Large", "Great"};
  const int widths[] = {470, 540, 620};
  constexpr int kHeight = 1200;
  // Three columns side by side, one per font size step, widening with the step.
  QImage sheet(widths[0] + widths[1] + widths[2], kHeight, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(Qt::white);
  int used = 0;
  {
    QPainter surface(&sheet);
    for (int step = 0; step < 3; ++step) {
      TSheetSettings settings(nullptr);
      // Steps 0, 1 and 2 give the three sizes named in titles.
      settings.FontSize().SetValue(step);
      TSheetCanvas canvas(settings);
      // Each column starts where the previous ones end.
      const int left = step == 0 ? 0 : step == 1 ? widths[0] : widths[0] + widths[1];
      const QRect column(left, 0, widths[step], kHeight);
      // Painting is limited to this column; moving the origin lets the specimen draw from local x
      // 0.
      canvas.BeginPaint(column);
      canvas.MoveOrigin(column.x(), 0);
      Specimen specimen(canvas, widths[step]);
      used = std::max(used, specimen.Paint(titles[step]));
      // The origin is moved back before EndPaint copies the column onto the surface.
      canvas.MoveOrigin(-column.x(), 0);
      canvas.EndPaint(surface);
    }
  }
  // All three columns must fit in the 1200-pixel sheet.
  EXPECT_LT(used, kHeight);
  ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
  const QString file = QDir(CORVINA_TEST_OUTPUT).filePath("theme_look.png");
  // Crops to the tallest column plus 12, never beyond the sheet.
  ASSERT_TRUE(sheet.copy(0, 0, sheet.width(), std::min(kHeight, used + 12)).save(file));
}

}  // namespace
}  // namespace corvina
