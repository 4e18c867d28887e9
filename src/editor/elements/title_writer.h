// SPDX-License-Identifier: MIT
// The title writer: the items a titled element lays out, and the rows computed from them.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

namespace corvina {

class TCustomSheetCanvas;
class TExpandButton;
class TVisualElement;

enum TTitleItemKind : uint8_t {
  tikLabel = 0,
  tikExpandButton = 1,
  tikContainer = 2,
  tikElement = 3,
  tikGap = 4,
  tikCharImage = 5,
  tikSmallImage = 6,
  tikLargeImage = 7,
  tikLine = 8,
};

// What a text part placed as a container (the titled text container) reports to the title
// writer: the size and baseline its text takes by nature, whatever box the last layout gave
// it. A container without it is measured by its box.
class ITitledContainer {
 public:
  virtual ~ITitledContainer() = default;
  virtual QSize NaturalSize() = 0;
  virtual int NaturalBaseline() = 0;
  // The size the layout gives it: the rest of its row, and the extra height of a minimum
  // size when it is the content.
  virtual void SetPlacedSize(QSize Size) { Q_UNUSED(Size); }
};

// Vertical alignment of an element item within its row.
enum : uint8_t { taTop = 0, taCenter = 1, taBottom = 2 };

// One item of a title. Measures are filled once per layout; Position is where the layout
// put the item (the element's coordinates), Size its placed size. The small members come
// first, without holes: every titled element keeps its title's items (a record has ten), so
// a byte here is ten in each of a hundred thousand records.
struct TTitleItem {
  TTitleItemKind Kind = tikLabel;
  bool EndsRow = false;
  uint8_t Alignment = taCenter;  // expand button, element
  bool Measured = false;
  int Value = 0;  // gap width; image index
  QString Text;   // label
  TVisualElement *Element = nullptr;  // expand button, container, element
  // The container's side of Element (looked up once, when the item is added).
  ITitledContainer *Container = nullptr;

  int Width = 0;
  int Height = 0;
  int Baseline = -1;  // -1: none (the item counts its height)
  QMargins Margins;
  QPoint Position;
  QSize Size;
};

// The result of laying the rows out: the natural or placed size of the whole title.
struct TTitleLayout {
  int Width = 0;
  int Height = 0;
};

// What a titled element writes about itself each time it is laid out. Items are kept in an
// array grown ten at a time; every row ends with an item that has EndsRow set (the last
// row ends at the last item).
class TTitleWriter {
 public:
  TTitleWriter();

  void AddLabel(const QString &Text);
  void AddExpandButton(TExpandButton *Button);
  // A multi-line text part; it ends its row.
  void AddContainer(TVisualElement *Element);
  void AddElement(TVisualElement *Element, uint8_t Alignment = taCenter);
  void AddGap(int Width);
  void AddCharImage(int Index);
  void AddSmallImage(int Index);
  void AddLargeImage(int Index);
  // A horizontal line over the whole width; it ends its row.
  void AddLine();
  void EndRow();
  void EnsureRowEnded();
  // The element stands in the items as an expand button, container or element.
  bool IsPlaced(const TVisualElement *Element) const;

  std::vector<TTitleItem> &Items() { return m_items; }
  const std::vector<TTitleItem> &Items() const { return m_items; }
  size_t Capacity() const { return m_items.capacity(); }

  // Measures every item not measured yet.
  void Measure(TCustomSheetCanvas &Canvas);
  // Computes the rows inside Padding. Without Place it only learns the natural size; with
  // Place, Width is the width to fill (containers and lines reach the right padding) and
  // ExtraHeight goes to the item of Content (a container), and Position and Size are set.
  TTitleLayout Layout(const QMargins &Padding, int Width, int ExtraHeight,
                      const TVisualElement *Content, bool Place);

  // The collapse of two adjacent margins: the larger when both are non-negative, otherwise
  // their sum but not below 0.
  static int CollapseMargins(int A, int B);

 private:
  TTitleItem &Add(TTitleItemKind Kind);

  std::vector<TTitleItem> m_items;
};

}  // namespace corvina
