// SPDX-License-Identifier: MIT
// The hint window of the palette's buttons: the caption in bold, the letter, then paragraphs.
#pragma once

#include <QFont>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace corvina {

// Shows a palette hint: the first line up to its first "(" in bold, the rest of it (the Ctrl
// letter) normally right after it; each further line a paragraph word-wrapped, indented 12
// pixels and 5 pixels below the one before. At most a third of the screen wide; it hides
// itself after 16 seconds.
class TPaletteHintWindow : public QWidget {
 public:
  explicit TPaletteHintWindow(QWidget *Parent = nullptr);

  // Lays Text out for a screen MaxWidth wide (a third of it is the limit).
  void SetText(const QString &Text, int ScreenWidth);
  const QString &Text() const { return m_text; }
  // Shows the hint with its top-left corner at Global (moved onto the screen).
  void ShowAt(QPoint Global);

  static constexpr int kShowTime = 16000;

 private:
  void paintEvent(QPaintEvent *Event) override;

  QString m_text;
  QString m_bold;
  QString m_normal;
  QStringList m_paragraphs;
  std::vector<QRect> m_paragraphRects;
  int m_boldWidth = 0;
  QTimer m_hide;
};

}  // namespace corvina
