// SPDX-License-Identifier: MIT
// The measuring context, font creation and the test for installed faces.
#include "editor/canvas/device_context_manager.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QScreen>
#include <cmath>

namespace corvina {

namespace {

TDeviceContextManager *g_instance = nullptr;

void FreeInstance() {
  delete g_instance;
  g_instance = nullptr;
}

QString ResolvedFamily(const QString &Face) {
  QFont font(Face);
  return QFontInfo(font).family();
}

// The face that names the font matcher does not know end up with.
const QString &FallbackFamily() {
  static const QString family = ResolvedFamily(QStringLiteral("Corvina No Such Face 7f3a"));
  return family;
}

}  // namespace

TDeviceContextManager &TDeviceContextManager::Instance() {
  if (!g_instance) {
    g_instance = new TDeviceContextManager();
    if (QCoreApplication::instance()) qAddPostRoutine(FreeInstance);
  }
  return *g_instance;
}

TDeviceContextManager::TDeviceContextManager() { Reset(); }

void TDeviceContextManager::Reset(const QPaintDevice *Reference) {
  int dpi = 96;
  if (Reference)
    dpi = Reference->logicalDpiY();
  else if (const QScreen *screen = QGuiApplication::primaryScreen())
    dpi = int(std::lround(screen->logicalDotsPerInchY()));
  m_pixelsPerInch = dpi > 0 ? dpi : 96;
  m_context = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
  const int dotsPerMeter = int(std::lround(m_pixelsPerInch / 0.0254));
  m_context.setDotsPerMeterX(dotsPerMeter);
  m_context.setDotsPerMeterY(dotsPerMeter);
}

QFont TDeviceContextManager::CreateFont(const QString &Face, int Size, int, int, int Pitch, int,
                                        int Style) const {
  QFont font;
  if (!Face.isEmpty()) font.setFamily(Face);
  const int pixels = int(std::lround(Size * double(m_pixelsPerInch) / 72.0));
  // A size of 0 or less has no height of its own: the default size stands.
  if (pixels > 0) font.setPixelSize(pixels);
  font.setWeight((Style & fsBold) ? QFont::Bold : QFont::Normal);
  font.setItalic(Style & fsItalic);
  font.setUnderline(Style & fsUnderline);
  font.setStrikeOut(Style & fsStrikeOut);
  if (Pitch == fpFixed) {
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
  }
  return font;
}

bool IsFontInstalled(const QString &Face) {
  if (Face.isEmpty()) return false;
  static QHash<QString, bool> known;
  const QString key = Face.toCaseFolded();
  auto it = known.constFind(key);
  if (it != known.constEnd()) return *it;
  bool installed = false;
  for (const QString &family : QFontDatabase::families())
    if (family.compare(Face, Qt::CaseInsensitive) == 0) {
      installed = true;
      break;
    }
  // The matcher trims blanks itself; a piece written with blanks names no face.
  if (!installed && Face.trimmed() == Face)
    installed = ResolvedFamily(Face).compare(FallbackFamily(), Qt::CaseInsensitive) != 0;
  known.insert(key, installed);
  return installed;
}

QString FirstInstalledFont(const QString &Faces) {
  for (const QString &face : Faces.split(QLatin1Char(',')))
    if (IsFontInstalled(face)) return face;
  return {};
}

}  // namespace corvina
