// SPDX-License-Identifier: MIT
// Reaching the palette's buttons from the keyboard: Ctrl held and the button's letter typed.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <vector>

namespace corvina {

class TPaletteStrip;

// The Latin letter, digit or space that a key stands for, read from the key rather than the
// typed character: Key when it is one of them, else the key at the same place of the
// standard layout (Scan Code as the X server numbers its keys), so the letters work with
// every keyboard layout. Empty for other keys.
QString PaletteKeyLetter(int Key, uint32_t ScanCode);

// The keyboard mode of the palette: it starts when Ctrl goes down and ends when Ctrl comes
// up (or Left or Right is pressed); meanwhile the letters typed pick a button of the letter
// table. The window owns the timers and calls the Fired operations; tests call them
// directly.
class TPaletteKeyboard {
 public:
  explicit TPaletteKeyboard(TPaletteStrip &Strip) : m_strip(Strip) {}

  // What the keyboard asks of the window.
  std::function<void(bool Start)> Timers;  // start or stop the 10 ms and 550 ms timers
  std::function<void()> TipsChanged;       // show, hide or filter the key tips
  std::function<void(int Panel, int Button)> Click;
  std::function<void()> Beep;

  // Each returns whether it consumed the key.
  bool KeyDown(int Key, Qt::KeyboardModifiers Modifiers, uint32_t ScanCode = 0);
  bool KeyPress(QChar Char);
  void KeyUp(int Key);
  // The 10 ms timer: whether Ctrl is still down.
  void PollFired(bool CtrlDown);
  // The 550 ms timer.
  void TipsFired();
  // Ends the mode (a rebuild does it too).
  void End();

  bool Active() const { return m_active; }
  bool TipsShown() const { return m_tipsShown; }
  const QString &Typed() const { return m_typed; }
  // The letter table entries whose tips show: those that begin with the typed text.
  std::vector<int> TipEntries() const;

  // Keys of the program's own Ctrl shortcuts (save, open, print, find, replace): a palette
  // letter never takes them.
  static bool IsProgramShortcut(const QString &Letter);

 private:
  void Start();
  void RunTyped();
  int CountMatching(const QString &Text) const;

  TPaletteStrip &m_strip;
  bool m_active = false;
  bool m_tipsShown = false;
  QString m_typed;
};

}  // namespace corvina
