// SPDX-License-Identifier: MIT
// Reaching the palette's buttons from the keyboard: Ctrl held and the button's letter typed.
#include "shell/palette_keys.h"

#include "shell/palette_strip.h"

namespace corvina {

namespace {

// The standard layout's letters and digits by X key number (evdev number + 8): the rows
// from the digits down to the letters Z to M.
struct TKeyRow {
  uint32_t First;
  const char *Letters;
};
constexpr TKeyRow kRows[] = {
    {10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
constexpr uint32_t kSpaceScanCode = 65;

}  // namespace

QString PaletteKeyLetter(int Key, uint32_t ScanCode) {
  if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
    return QString(QChar(Key));
  if (Key == Qt::Key_Space) return QStringLiteral(" ");
  // Other layouts give other keys at these places: digits under shifted symbols, Cyrillic
  // or Greek letters.
  if (Key == 0 || Key >= Qt::Key_Escape) return QString();
  if (ScanCode == kSpaceScanCode) return QStringLiteral(" ");
  for (const TKeyRow &row : kRows) {
    const auto length = uint32_t(qstrlen(row.Letters));
    if (ScanCode >= row.First && ScanCode < row.First + length)
      return QString(QLatin1Char(row.Letters[ScanCode - row.First]));
  }
  return QString();
}

bool TPaletteKeyboard::IsProgramShortcut(const QString &Letter) {
  return Letter.size() == 1 && QStringLiteral("SOPFHR").contains(Letter[0].toUpper());
}

void TPaletteKeyboard::Start() {
  m_active = true;
  m_typed.clear();
  if (Timers) Timers(true);
}

void TPaletteKeyboard::End() {
  const bool tips = m_tipsShown;
  if (m_active && Timers) Timers(false);
  m_active = false;
  m_tipsShown = false;
  m_typed.clear();
  if (tips && TipsChanged) TipsChanged();
}

int TPaletteKeyboard::CountMatching(const QString &Text) const {
  int count = 0;
  for (const TPaletteStrip::TLetter &entry : m_strip.Letters())
    if (entry.Letter.startsWith(Text, Qt::CaseInsensitive)) ++count;
  return count;
}

std::vector<int> TPaletteKeyboard::TipEntries() const {
  std::vector<int> list;
  const auto &letters = m_strip.Letters();
  for (size_t i = 0; i < letters.size(); ++i)
    if (m_typed.isEmpty() || letters[i].Letter.startsWith(m_typed, Qt::CaseInsensitive))
      list.push_back(int(i));
  return list;
}

bool TPaletteKeyboard::KeyDown(int Key, Qt::KeyboardModifiers Modifiers, uint32_t ScanCode) {
  if (Key == Qt::Key_Control) {
    if (!m_active) Start();
    return false;
  }
  // The key itself says that Ctrl is down, even when the poll saw it up before the key
  // arrived (keys typed faster than the poll runs).
  if (!m_active && (Modifiers & Qt::ControlModifier)) Start();
  if (!m_active) return false;
  if (Key == Qt::Key_Left || Key == Qt::Key_Right) {
    End();
    return false;
  }
  const QString letter = PaletteKeyLetter(Key, ScanCode);
  if (letter.isEmpty()) return false;
  // Ctrl+S, Ctrl+O and the program's other shortcuts stay the program's.
  if (m_typed.isEmpty() && IsProgramShortcut(letter)) return false;
  const QString old = m_typed;
  m_typed += letter;
  const int count = CountMatching(m_typed);
  if (count == 0) {
    m_typed = old;
    return false;
  }
  if (count == 1) {
    RunTyped();
    return true;
  }
  if (TipsChanged && m_tipsShown) TipsChanged();
  return true;
}

bool TPaletteKeyboard::KeyPress(QChar Char) {
  if (!m_active) return false;
  // Control characters (Ctrl+S gives 19) are not of these classes: they stay the program's.
  const ushort c = Char.unicode();
  return c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
         (c >= u'a' && c <= u'z');
}

void TPaletteKeyboard::KeyUp(int Key) {
  if (Key == Qt::Key_Control && m_active) End();
}

void TPaletteKeyboard::PollFired(bool CtrlDown) {
  if (!m_active || CtrlDown) return;
  if (m_typed.isEmpty())
    End();
  else
    RunTyped();
}

void TPaletteKeyboard::TipsFired() {
  if (!m_active || m_tipsShown) return;
  m_tipsShown = true;
  if (TipsChanged) TipsChanged();
}

void TPaletteKeyboard::RunTyped() {
  const QString typed = m_typed;
  End();
  for (const TPaletteStrip::TLetter &entry : m_strip.Letters()) {
    if (entry.Letter.compare(typed, Qt::CaseInsensitive) != 0) continue;
    if (m_strip.Button(entry.Panel, entry.Button).Enabled) {
      if (Click) Click(entry.Panel, entry.Button);
      return;
    }
    break;
  }
  if (Beep) Beep();
}

}  // namespace corvina
