// SPDX-License-Identifier: MIT
// The palette window's logic: panels, buttons, layout, states, menus, letters and running.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/palette.h"

namespace corvina {

class TSheet;
class TVisualElement;

// Which part of a command a button is: the whole command, or the upper (command) or lower
// (drop-down) half of a split button.
enum class TPaletteButtonPart { Whole, First, Second };

// One entry of a drop-down menu: a sub-item, a choice of a sub-executable command, or a
// separator (before a sub-item that starts a new column, or a choice without caption).
struct TPaletteMenuEntry {
  TPaletteItem *Item = nullptr;                  // none for a separator and for a choice
  TSubExecutablePaletteItem *Chooser = nullptr;  // the command a choice belongs to
  QString Value;                                 // the choice's value
  bool Separator = false;
  QString Caption;
  QString Hint;
  int SmallImage = -1;
  int LargeImage = -1;
  bool UsesLargeImage = false;
  bool Checkable = false;
  int RadioGroup = 0;
  bool Enabled = true;
  bool Checked = false;
  std::vector<TPaletteMenuEntry> Subs;
  // A sub-executable command: its choices are its sub-menu, asked for when it opens
  // (Choices); Subs stays empty.
  TSubExecutablePaletteItem *ChoicesOf = nullptr;
};

// One button of a panel, with its place in the panel.
struct TPaletteButton {
  TPaletteItem *Item = nullptr;  // the command
  TPaletteItemTune Tune;
  TPaletteButtonPart Part = TPaletteButtonPart::Whole;
  QString Letter;
  QString Caption;  // what the button shows; empty without a caption
  QString Hint;     // empty without hints
  int Image = -1;   // index into SmallImages() or LargeImages() (by Large); -1: none
  bool Large = false;
  bool Toggle = false;
  int RadioGroup = 0;         // 0: not a radio choice
  bool DropDownOnly = false;  // a click only opens the menu
  bool ArrowBesideCaption = false;
  bool ShowsArrow = false;
  bool HasMenu = false;
  std::vector<TPaletteMenuEntry> Menu;
  // A sub-executable command: the menu is its choices, asked for when it opens (Choices);
  // Menu stays empty.
  TSubExecutablePaletteItem *ChoicesOf = nullptr;
  QRect Bounds;  // in the panel
  int Column = 0;
  bool Enabled = true;
  bool Checked = false;
};

// A panel: one top-level group and its buttons.
struct TPalettePanel {
  TPaletteGroup *Group = nullptr;
  QString Caption;  // empty without headers
  QRect Bounds;     // in the window
  std::vector<TPaletteButton> Buttons;
};

// A click that waits to run: the rebuild it was made in tells whether it is still valid.
struct TPaletteRequest {
  TSchemePaletteItem *Item = nullptr;
  bool Checked = false;
  bool IsChoice = false;
  QString Value;
  uint64_t Rebuild = 0;
};

// The window's model of the strip. It asks the sheet's focused element for its commands,
// lays them out as the window shows them, keeps their states, numbers their letters and
// runs them. It has no widgets: the window mirrors it, and tests drive it directly.
class TPaletteStrip {
 public:
  struct TOptions {
    bool ShowHeaders = true;
    bool ShowCaptions = true;
    bool ShowHints = true;
  };

  TPaletteStrip();

  void SetSheet(TSheet *Sheet) { m_sheet = Sheet; }
  TSheet *Sheet() const { return m_sheet; }
  void SetOptions(const TOptions &Options);
  const TOptions &Options() const { return m_options; }
  // The button font; the caption font is the same.
  void SetFont(const QFont &Font);
  void SetWidth(int Width) { m_width = Width; }
  int Width() const { return m_width; }

  // Heights from the font (done at the first rebuild when not done before).
  void ComputeHeights();
  int SmallHeight() const { return m_smallHeight; }
  int LargeHeight() const { return m_largeHeight; }
  int CaptionHeight() const { return m_captionHeight; }
  int WindowHeight() const;

  // Shows the commands of the sheet's focused element while the sheet is active, else
  // nothing. Requests made before it are dropped (their rebuild count is old). Not
  // re-entered.
  void Rebuild();
  // Refreshes the enabled and checked states of the buttons and their menus.
  void UpdateStates();
  uint64_t RebuildCount() const { return m_rebuildCount; }
  bool Multiple() const { return m_multiple; }

  const std::vector<TPalettePanel> &Panels() const { return m_panels; }
  // The letter table: a letter and the panel and button it reaches, in creation order.
  struct TLetter {
    QString Letter;
    int Panel;
    int Button;
  };
  const std::vector<TLetter> &Letters() const { return m_letters; }
  const TPaletteButton &Button(int Panel, int Index) const {
    return m_panels[size_t(Panel)].Buttons[size_t(Index)];
  }

  // What a click of a button or of a menu entry asks to run; empty Item when nothing runs
  // (a drop-down-only button, a separator, an entry without a command).
  TPaletteRequest RequestFor(const TPaletteButton &Button, bool Pressed) const;
  TPaletteRequest RequestFor(const TPaletteMenuEntry &Entry) const;
  // Runs a request unless a rebuild came after it: closes the focused element's editing
  // state, then runs the command for the focused element or for its selected children.
  // False when the request was dropped.
  bool Execute(const TPaletteRequest &Request);

  // The element that answers the command states: the focused element, or with a multiple
  // selection its first selected child.
  TVisualElement *StateElement() const;

  // The menu of a sub-executable command's choices for the state element. The answer may
  // come from the desktop (the programs for a file type) and change at any time, so it is
  // asked only when the menu opens, never while the strip is built.
  std::vector<TPaletteMenuEntry> Choices(TSubExecutablePaletteItem *Chooser) const;

  // Measures of the painters (pixels).
  static constexpr int kSmallImage = 16;
  static constexpr int kLargeImage = 32;
  static constexpr int kArrowWidth = 8;
  static constexpr int kSpacingBeforeSigns = 10;

 private:
  void Clear();
  void BuildPanel(TPalettePanel &Panel, const std::vector<TPaletteItemTune> &Tunes,
                  const std::vector<TPaletteItem *> &Commands, int X);
  void MakeButtons(TPalettePanel &Panel, TPaletteItem *Item, const TPaletteItemTune &Tune,
                   const std::vector<TPaletteItem *> &Commands);
  std::vector<TPaletteMenuEntry> MakeMenu(TPaletteItem *Item,
                                          const std::vector<TPaletteItem *> &Commands);
  void PlaceColumns(TPalettePanel &Panel);
  void AbsorbOverflow();
  void ShiftPanelsAfter(size_t Panel, int By);
  int Overflow() const;
  void UpdateMenu(std::vector<TPaletteMenuEntry> &Menu, bool ParentEnabled);
  bool CommandEnabled(TPaletteItem *Item, bool *Checked);
  int MeasureWidth(const TPaletteButton &Button) const;
  int TextWidth(const QString &Text) const;

  TSheet *m_sheet = nullptr;
  TOptions m_options;
  QFont m_font;
  int m_width = 0;
  bool m_heightsDone = false;
  int m_textHeight = 0;
  int m_smallHeight = 0;
  int m_largeHeight = 0;
  int m_captionHeight = 0;
  bool m_rebuilding = false;
  uint64_t m_rebuildCount = 0;
  bool m_multiple = false;
  std::vector<TPalettePanel> m_panels;
  std::vector<TLetter> m_letters;
  std::vector<TPaletteItem *> m_commands;  // of the last rebuild, sorted
};

}  // namespace corvina
