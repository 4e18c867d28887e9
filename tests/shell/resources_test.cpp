// SPDX-License-Identifier: MIT
// The compiled-in pictures, cursors, icons and sounds: present, readable and of the sizes
// that the image lists and the program expect.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QtEndian>

namespace {

// Every strip listed in the images README, with the image size and count written there.
struct Strip {
  QString name;
  int size;
  int count;
};

// Only the text before the "## Single pictures" heading is searched, so the headings of single
// pictures are never taken for strips. Of the two pixel figures, only the first becomes the size.
// For example, "### Arrows 16 x 16 pixels, 12 images" gives Arrows, size 16, count 12.
std::vector<Strip> StripsOfReadme() {
  QFile readme(QStringLiteral(CORVINA_SOURCE_DIR "/resources/images/README.md"));
  // This is EXPECT rather than ASSERT because the helper returns a value. A README that can't be
  // read leaves the list empty, and the size check in the test then fails.
  EXPECT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll());
  const QString strips = text.section(QStringLiteral("## Single pictures"), 0, 0);
  QRegularExpression re(QStringLiteral("### (\\w+)\\s+(\\d+) x (\\d+) pixels, (\\d+) image"));
  std::vector<Strip> result;
  for (auto it = re.globalMatch(strips); it.hasNext();) {
    auto m = it.next();
    result.push_back({m.captured(1), m.captured(2).toInt(), m.captured(4).toInt()});
  }
  return result;
}

TEST(Resources, EveryStripIsOneRowOfSquareImagesAsListed) {
  const auto strips = StripsOfReadme();
  // This lower bound fails the test if a changed README layout stops the pattern from matching,
  // instead of passing with nothing checked.
  ASSERT_GE(strips.size(), 20u);
  for (const Strip &s : strips) {
    QImage image(QStringLiteral(":/images/%1.png").arg(s.name));
    ASSERT_FALSE(image.isNull()) << s.name.toStdString();
    EXPECT_TRUE(image.hasAlphaChannel()) << s.name.toStdString();
    EXPECT_EQ(image.height(), s.size) << s.name.toStdString();
    // One row of square images: with size 16 and count 12, the picture must be 16 high and 192
    // wide.
    EXPECT_EQ(image.width(), s.size * s.count) << s.name.toStdString();
  }
}

TEST(Resources, EveryPictureLoads) {
  // The entries are listed from the ":/images" resource prefix, so only pictures compiled into the
  // program are tried.
  for (const QString &file : QDir(QStringLiteral(":/images")).entryList({"*.png"})) {
    EXPECT_FALSE(QImage(QStringLiteral(":/images/") + file).isNull()) << file.toStdString();
  }
  // This is checked by name, so an empty listing still fails.
  EXPECT_FALSE(QImage(QStringLiteral(":/images/Logo.png")).isNull());
}

TEST(Resources, IconsHaveTheSizeTheirNameSays) {
  for (const char *kind : {"MAINICON", "DOCICON"}) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      QImage icon(QStringLiteral(":/icons/%1_%2.png").arg(QLatin1String(kind)).arg(size));
      ASSERT_FALSE(icon.isNull()) << kind << size;
      EXPECT_EQ(icon.size(), QSize(size, size)) << kind << size;
    }
  }
}

TEST(Resources, EveryCursorHasAHotSpotInsideIt) {
  QSettings ini(QStringLiteral(":/cursors/cursors.ini"), QSettings::IniFormat);
  const QStringList names = ini.childGroups();
  ASSERT_GE(names.size(), 12);
  for (const QString &name : names) {
    QImage cursor(QStringLiteral(":/cursors/%1.png").arg(name));
    ASSERT_FALSE(cursor.isNull()) << name.toStdString();
    ini.beginGroup(name);
    // The default of -1 lies outside every rectangle, so a group without hot-spot keys fails the
    // containment check.
    const QPoint hot(ini.value("HotSpotX", -1).toInt(), ini.value("HotSpotY", -1).toInt());
    ini.endGroup();
    EXPECT_TRUE(cursor.rect().contains(hot)) << name.toStdString();
  }
}

TEST(Resources, SoundsAreShortPcmWaves) {
  const QStringList sounds = QDir(QStringLiteral(":/sounds")).entryList({"*.wav"});
  ASSERT_EQ(sounds.size(), 8);
  for (const QString &file : sounds) {
    QFile f(QStringLiteral(":/sounds/") + file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray wav = f.readAll();
    // 44 bytes is the plain RIFF header with a fmt chunk and a data header; every fixed offset
    // below relies on that layout.
    ASSERT_GE(wav.size(), 44) << file.toStdString();
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    const auto *p = reinterpret_cast<const uchar *>(wav.constData());
    // At offset 20 is the audio format (1 is PCM), at 24 the sample rate, and at 28 the bytes per
    // second.
    EXPECT_EQ(qFromLittleEndian<quint16>(p + 20), 1) << "PCM";
    const quint32 rate = qFromLittleEndian<quint32>(p + 24);
    // The byte rate is the divisor for the length: 11025 data bytes at 22050 bytes per second is
    // exactly 0.5 s, and that fails.
    const quint32 byteRate = qFromLittleEndian<quint32>(p + 28);
    EXPECT_GT(rate, 8000u);
    // Short: well under half a second of sound.
    EXPECT_LT(double(wav.size() - 44) / byteRate, 0.5) << file.toStdString();
  }
}

}  // namespace
