// SPDX-License-Identifier: MIT
// The title writer: items, their measures and the row layout with collapsing margins.
#include "editor/elements/title_writer.h"

#include <QVarLengthArray>
#include <algorithm>
#include <climits>

#include "editor/canvas/sheet_canvas.h"
#include "editor/elements/simple_elements.h"
#include "editor/sheet/visual_element.h"
#include "foundation/interface_cast.h"
#include "model/scheme_images.h"

namespace corvina {

namespace {

// The number of item slots reserved by the constructor and added each time the array is full, so
// the array grows ten at a time instead of by the vector's own growth.
constexpr size_t kGrowth = 10;

// How far a negative margin moves its item outward (left and up are negative).
QPoint OutwardShift(const QMargins &M) {
  // A negative left or top margin moves the item left or up by its amount, and a negative right or
  // bottom margin moves it right or down. For example, left -3 and right -4 give x = -3 + 4 = 1,
  // while positive margins give no shift.
  return QPoint(std::min(M.left(), 0) - std::min(M.right(), 0),
                std::min(M.top(), 0) - std::min(M.bottom(), 0));
}

// How far an item of Height, lower than its row's reference line, moves down.
int VerticalOffset(const TTitleItem &Item, int Height, int Reference) {
  // Items at least as tall as the row's reference line stay at the row's top.
  const int d = Reference - Height;
  if (d <= 0) return 0;
  switch (Item.Kind) {
    case tikLabel:
      // Labels sit one pixel below centre: reference 20 and height 15 give d = 5 and an offset of
      // 2 + 1 = 3.
      return d / 2 + 1;
    case tikGap:
    case tikCharImage:
    case tikSmallImage:
    case tikLargeImage:
    case tikLine:
      return d / 2;
    case tikExpandButton:
    case tikElement:
      // Expand buttons and elements follow their Alignment: top gives 0, centre gives d / 2,
      // bottom gives d.
      return Item.Alignment == taCenter ? d / 2 : Item.Alignment == taBottom ? d : 0;
    case tikContainer:
      return 0;
  }
  return 0;
}

}  // namespace

TTitleWriter::TTitleWriter() { m_items.reserve(kGrowth); }

TTitleItem &TTitleWriter::Add(TTitleItemKind Kind) {
  // Reserving here keeps the growth at kGrowth, but any reallocation invalidates references that
  // earlier Add calls returned.
  if (m_items.size() == m_items.capacity()) m_items.reserve(m_items.capacity() + kGrowth);
  TTitleItem &item = m_items.emplace_back();
  item.Kind = Kind;
  return item;
}

void TTitleWriter::AddLabel(const QString &Text) { Add(tikLabel).Text = Text; }

void TTitleWriter::AddExpandButton(TExpandButton *Button) {
  TTitleItem &item = Add(tikExpandButton);
  item.Element = Button;
  item.Alignment = taCenter;
}

void TTitleWriter::AddContainer(TVisualElement *Element) {
  TTitleItem &item = Add(tikContainer);
  item.Element = Element;
  // When this yields no container side, Measure takes the element's box and the item has no
  // baseline.
  item.Container = InterfaceCast<ITitledContainer>(Element);
  item.EndsRow = true;
}

void TTitleWriter::AddElement(TVisualElement *Element, uint8_t Alignment) {
  TTitleItem &item = Add(tikElement);
  item.Element = Element;
  item.Alignment = Alignment;
}

void TTitleWriter::AddGap(int Width) { Add(tikGap).Value = Width; }
void TTitleWriter::AddCharImage(int Index) { Add(tikCharImage).Value = Index; }
void TTitleWriter::AddSmallImage(int Index) { Add(tikSmallImage).Value = Index; }
void TTitleWriter::AddLargeImage(int Index) { Add(tikLargeImage).Value = Index; }
void TTitleWriter::AddLine() { Add(tikLine).EndsRow = true; }

void TTitleWriter::EndRow() {
  // With no items there is no row to end, so nothing happens.
  if (!m_items.empty()) m_items.back().EndsRow = true;
}

void TTitleWriter::EnsureRowEnded() {
  if (!m_items.empty() && !m_items.back().EndsRow) EndRow();
}

bool TTitleWriter::IsPlaced(const TVisualElement *Element) const {
  return std::any_of(m_items.begin(), m_items.end(), [&](const TTitleItem &Item) {
    return Item.Element == Element &&
           (Item.Kind == tikExpandButton || Item.Kind == tikContainer || Item.Kind == tikElement);
  });
}

void TTitleWriter::Measure(TCustomSheetCanvas &Canvas) {
  const TSheetTheme &theme = Canvas.Theme();
  for (TTitleItem &item : m_items) {
    // Measures persist, so a repeated call measures only the items added since the last one.
    if (item.Measured) continue;
    item.Measured = true;
    switch (item.Kind) {
      case tikLabel:
        item.Width = Canvas.LabelWidth(item.Text);
        item.Height = Canvas.StoneHeight();
        item.Margins = theme.LabelMargins();
        break;
      case tikExpandButton:
      case tikContainer:
      case tikElement: {
        TVisualElement *e = item.Element;
        item.Width = e->Width();
        item.Height = e->Height();
        // A container gets a baseline only from its container side; otherwise it keeps -1 and
        // counts its full height.
        if (item.Kind != tikContainer) item.Baseline = e->Height() - e->Descent();
        if (item.Container) {
          const QSize natural = item.Container->NaturalSize();
          item.Width = natural.width();
          item.Height = natural.height();
          item.Baseline = item.Container->NaturalBaseline();
        }
        e->GetMargins(item.Margins);
        break;
      }
      case tikGap:
        // A gap has width only: its height and margins stay 0, so it never raises its row.
        item.Width = item.Value;
        break;
      case tikCharImage:
      case tikSmallImage:
      case tikLargeImage: {
        const TSchemeImages &list = item.Kind == tikCharImage    ? CharImages()
                                    : item.Kind == tikSmallImage ? SmallImages()
                                                                 : LargeImages();
        const TSheetThemeImage set = item.Kind == tikCharImage    ? stiChar
                                     : item.Kind == tikSmallImage ? stiSmall
                                                                  : stiLarge;
        item.Width = list.Width();
        item.Height = list.Height();
        item.Margins = theme.Images(set).Margins;
        break;
      }
      case tikLine:
        // A line's width stays 0 here; Layout stretches it to the row's right edge when it places
        // items.
        item.Height = Canvas.ThemeImageSize(steLine).height();
        item.Margins = Canvas.ThemeMargins(steLine);
        break;
    }
  }
}

int TTitleWriter::CollapseMargins(int A, int B) {
  // Examples: 6 and 10 give 10; 6 and -4 give 2; -8 and 3 give 0.
  if (A >= 0 && B >= 0) return std::max(A, B);
  return std::max(A + B, 0);
}

TTitleLayout TTitleWriter::Layout(const QMargins &Padding, int Width, int ExtraHeight,
                                  const TVisualElement *Content, bool Place) {
  TTitleLayout result;
  int y = 0;
  int previousBottom = Padding.top();
  size_t start = 0;
  while (start < m_items.size()) {
    size_t end = start;
    while (end + 1 < m_items.size() && !m_items[end].EndsRow) ++end;

    // Horizontal placement, and the widths of containers and lines.
    // On the stack for the rows of records and definitions (a few items each).
    const qsizetype count = qsizetype(end - start + 1);
    QVarLengthArray<int, 16> widths(count), heights(count), xs(count);
    int x = 0;
    // The first item's left margin collapses with the left padding: padding 4 and margin 6 put it
    // at x = 6.
    int rightMargin = Padding.left();
    for (size_t i = start; i <= end; ++i) {
      const TTitleItem &item = m_items[i];
      x += CollapseMargins(rightMargin, item.Margins.left());
      xs[i - start] = x;
      int w = item.Width;
      int h = item.Height;
      if (Place && (item.Kind == tikContainer || item.Kind == tikLine))
        w = std::max(0, Width - x - CollapseMargins(item.Margins.right(), Padding.right()));
      if (Place && Content && item.Element == Content) h += ExtraHeight;
      widths[i - start] = w;
      heights[i - start] = h;
      x += w;
      rightMargin = item.Margins.right();
    }
    // The title's width is its widest row, including that row's last right margin collapsed with
    // the padding.
    result.Width = std::max(result.Width, x + CollapseMargins(rightMargin, Padding.right()));

    // Heights and the reference line.
    int rowHeight = 0;
    int reference = 0;
    for (size_t i = start; i <= end; ++i) {
      const TTitleItem &item = m_items[i];
      const int h = heights[i - start];
      rowHeight = std::max(rowHeight, h);
      // The reference line is the lowest baseline, and an item without a baseline counts its full
      // height as one.
      reference = std::max(reference, item.Baseline >= 0 ? item.Baseline : h);
    }
    QVarLengthArray<int, 16> offsets(count);
    int topMargin = INT_MIN;
    int bottomMargin = INT_MIN;
    for (size_t i = start; i <= end; ++i) {
      const int offset = VerticalOffset(m_items[i], heights[i - start], reference);
      offsets[i - start] = offset;
      // An item moved down can reach below the tallest item, so the row grows to cover it.
      rowHeight = std::max(rowHeight, offset + heights[i - start]);
    }
    for (size_t i = start; i <= end; ++i) {
      const TTitleItem &item = m_items[i];
      const int offset = offsets[i - start];
      // An item's margin reaches above the row only by what its offset leaves, so an item lowered
      // by 3 with a top margin of 5 adds 2.
      topMargin = std::max(topMargin, item.Margins.top() - offset);
      bottomMargin =
          std::max(bottomMargin, item.Margins.bottom() - (rowHeight - offset - heights[i - start]));
    }
    // The first row collapses with the top padding; each later row collapses with the previous
    // row's bottom margin.
    y += CollapseMargins(previousBottom, topMargin);
    if (Place)
      for (size_t i = start; i <= end; ++i) {
        TTitleItem &item = m_items[i];
        // Positions include the outward shift of negative margins, while Size stays the unshifted
        // measure.
        item.Position = QPoint(xs[i - start], y + offsets[i - start]) + OutwardShift(item.Margins);
        item.Size = QSize(widths[i - start], heights[i - start]);
      }
    y += rowHeight;
    previousBottom = bottomMargin;
    start = end + 1;
  }
  // With no items the loop never ran, so the size is only the padding, without any collapsing.
  if (m_items.empty()) {
    result.Width = Padding.left() + Padding.right();
    result.Height = Padding.top() + Padding.bottom();
    return result;
  }
  // The last row's bottom margin collapses with the bottom padding.
  result.Height = y + CollapseMargins(previousBottom, Padding.bottom());
  return result;
}

}  // namespace corvina
