// SPDX-License-Identifier: MIT
// The palette window: the strip of command buttons above the document.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "foundation/itf_object.h"
#include "shell/palette_keys.h"
#include "shell/palette_strip.h"

class QKeyEvent;

namespace corvina {

class TPaletteForm;
class TPaletteHintWindow;
class TSchemeImages;
class TSheet;

// One button of the strip, painted by the palette's own painters.
class TPaletteButtonWidget : public QAbstractButton {
 public:
  TPaletteButtonWidget(TPaletteForm &Form, int Panel, int Index, QWidget *Parent);

  int Panel() const { return m_panel; }
  int Index() const { return m_index; }
  // The drop-down menu made for the button, or none.
  QMenu *Menu() const { return m_menu; }
  void SetMenu(QMenu *Menu) { m_menu = Menu; }
  const TPaletteButton &Model() const;
  // The other half of a split button, or none.
  TPaletteButtonWidget *Partner() const;
  // Whether the mouse is over the button or over its partner: both halves light up.
  bool Hot() const;

 protected:
  void paintEvent(QPaintEvent *Event) override;
  bool event(QEvent *Event) override;

 private:
  TPaletteForm &m_form;
  int m_panel;
  int m_index;
  QMenu *m_menu = nullptr;  // a child of the button
};

// One panel: the group's background and caption; the buttons are its children.
class TPalettePanelWidget : public QWidget {
 public:
  TPalettePanelWidget(TPaletteForm &Form, QWidget *Parent);

  void SetCaption(const QString &Text) { m_caption = Text; }
  const QString &Caption() const { return m_caption; }
  std::vector<TPaletteButtonWidget *> Buttons;

 protected:
  void paintEvent(QPaintEvent *Event) override;

 private:
  TPaletteForm &m_form;
  QString m_caption;
};

// Shows, as buttons in panels, the commands that the focused element of its sheet offers;
// keeps their states, runs them after the click, reaches them with Ctrl and a letter. The
// logic is TPaletteStrip and TPaletteKeyboard; this class mirrors it in widgets. It never
// takes the keyboard focus, so the sheet stays active while its buttons are clicked.
class TPaletteForm : public QWidget {
 public:
  explicit TPaletteForm(QWidget *Parent = nullptr);
  ~TPaletteForm() override;

  // Stops listening to the old sheet, listens to the new one and rebuilds.
  void SetSheet(TSheet *Sheet);
  TSheet *Sheet() const { return m_sheet; }
  // Shows the commands of the focused element; while a drop-down menu is open it waits
  // until the menu closes.
  void Rebuild();
  void UpdateStates();

  // Keyboard access with the keys of the sheet's window, before the sheet sees them; each
  // answers whether the palette consumed the key.
  bool KeyDown(const QKeyEvent &Event);
  bool KeyPress(QChar Char);
  void KeyUp(int Key);
  // Passes Widget's keys through KeyDown, KeyPress and KeyUp first (what the edit window
  // does with its sheet window).
  void WatchKeys(QWidget *Widget);

  TPaletteStrip &Strip() { return m_strip; }
  TPaletteKeyboard &Keyboard() { return m_keys; }
  const std::vector<TPalettePanelWidget *> &PanelWidgets() const { return m_panels; }
  TPaletteButtonWidget *ButtonWidget(int Panel, int Index) const;
  // The key tips shown, in letter table order of the entries shown.
  const std::vector<QLabel *> &KeyTips() const { return m_tips; }
  QMenu *OpenMenu() const { return m_openMenu; }
  TPaletteHintWindow &HintWindow();

  // The bitmaps of the look ("PaletteBackground", "PaletteGroup", "PaletteButtonHot",
  // "PaletteButtonPressed"); null when not loaded.
  const QImage &Bitmap(int Index) const { return m_bitmaps[Index]; }
  // The image of a button or menu entry, greyed while disabled.
  QImage ButtonImage(int Index, bool Large, bool Enabled);

  // Runs Request after the click or the menu is done (a posted call); a rebuild before it
  // arrives drops it.
  void Post(const TPaletteRequest &Request);
  // The click of a button (a real click or a letter from the keyboard).
  void ButtonClicked(TPaletteButtonWidget *Button);

 protected:
  void paintEvent(QPaintEvent *Event) override;
  void showEvent(QShowEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  void OnSheet(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void OnLanguage(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void OnSettings(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  void ReadSettings();
  void Mirror();
  QMenu *MakeMenu(const std::vector<TPaletteMenuEntry> &Entries, QWidget *Parent,
                  TSubExecutablePaletteItem *ChoicesOf);
  void AddEntries(QMenu *Menu, const std::vector<TPaletteMenuEntry> &Entries);
  void UpdateMenu(QMenu *Menu, const std::vector<TPaletteMenuEntry> &Entries);
  void MenuShown(QMenu *Menu);
  void MenuHidden(QMenu *Menu);
  void MenuHint(QMenu *Menu, QAction *Action);
  void ShowTips();
  void CloseTips();

  TSheet *m_sheet = nullptr;
  TPaletteStrip m_strip;
  TPaletteKeyboard m_keys{m_strip};
  std::vector<TPalettePanelWidget *> m_panels;  // children of the window
  QImage m_bitmaps[4];
  std::unique_ptr<TSchemeImages> m_disabledSmall;
  std::unique_ptr<TSchemeImages> m_disabledLarge;
  std::unique_ptr<TPaletteHintWindow> m_hint;
  std::vector<QLabel *> m_tips;  // top-level tip windows, owned here
  QTimer m_poll;                 // 10 ms: is Ctrl still down?
  QTimer m_tipsTimer;            // 550 ms: the key tips appear
  QPointer<QMenu> m_openMenu;
  bool m_rebuildPending = false;
  bool m_rebuilding = false;
  int m_builtWidth = -1;
};

}  // namespace corvina
