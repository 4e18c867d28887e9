// SPDX-License-Identifier: MIT
// The palette window's logic: panels, buttons, layout, states, menus, letters and running.
#include "shell/palette_strip.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"

namespace corvina {

namespace {

// Paddings of the painters (left, top, right, bottom).
constexpr int kSmallPadLeft = 3, kSmallPadTop = 2, kSmallPadRight = 6, kSmallPadBottom = 2;
// Large buttons are padded kLargePad on every side. The image half of a split button is padded
// kFirstPadSide on each side, and its caption half kSecondPadSide.
constexpr int kLargePad = 4;
constexpr int kFirstPadSide = 10;
constexpr int kSecondPadSide = 4;
constexpr int kImageTextSpacing = 4;
constexpr int kLargeImageSpacing = 2;

// Returns the selected direct children of Focused in sibling order, or an empty list when Focused
// is null.
std::vector<TVisualElement *> SelectedChildren(TVisualElement *Focused) {
  std::vector<TVisualElement *> list;
  if (!Focused) return list;
  for (TVisualElement *c = Focused->FirstChild(); c; c = c->NextSibling())
    if (c->IsSelected()) list.push_back(c);
  return list;
}

std::vector<TElement *> AsElements(const std::vector<TVisualElement *> &List) {
  return std::vector<TElement *>(List.begin(), List.end());
}

}  // namespace

TPaletteStrip::TPaletteStrip() = default;

// Options and font both change the measured heights, so either setter marks them stale and the
// next Rebuild recomputes them.
void TPaletteStrip::SetOptions(const TOptions &Options) {
  m_options = Options;
  m_heightsDone = false;
}

void TPaletteStrip::SetFont(const QFont &Font) {
  m_font = Font;
  m_heightsDone = false;
}

// For a text height of 15 and a small image no taller, a small row is 15 + 2 + 2 = 19 pixels. The
// large height is then at least 3 * 19 = 57, so three stacked small buttons fill a large button's
// column.
void TPaletteStrip::ComputeHeights() {
  const QFontMetrics metrics(m_font);
  m_textHeight = metrics.height();
  m_smallHeight = std::max(kSmallImage, m_textHeight) + kSmallPadTop + kSmallPadBottom;
  m_largeHeight = std::max(3 * m_smallHeight,
                           m_textHeight + kLargePad + kLargeImage + kLargeImageSpacing + kLargePad);
  m_captionHeight = m_textHeight;
  m_heightsDone = true;
}

// This matches the top margin used in PlaceColumns: caption + 2 + 3 with headers shown, 2 without,
// plus 4 below the large height.
int TPaletteStrip::WindowHeight() const {
  return (m_options.ShowHeaders ? m_captionHeight + 5 : 2) + m_largeHeight + 4;
}

int TPaletteStrip::TextWidth(const QString &Text) const {
  return Text.isEmpty() ? 0 : QFontMetrics(m_font).horizontalAdvance(Text);
}

void TPaletteStrip::Clear() {
  m_panels.clear();
  m_letters.clear();
  m_commands.clear();
  m_multiple = false;
}

// With several children selected, states are asked of the first selected child in sibling order.
// Otherwise, and when no child is selected, they are asked of the focused element.
TVisualElement *TPaletteStrip::StateElement() const {
  TVisualElement *focused = m_sheet ? m_sheet->Focused() : nullptr;
  if (!focused || !m_multiple) return focused;
  for (TVisualElement *c = focused->FirstChild(); c; c = c->NextSibling())
    if (c->IsSelected()) return c;
  return focused;
}

// A call made while a rebuild is running returns at once, so the panels are not cleared under the
// build in progress.
void TPaletteStrip::Rebuild() {
  if (m_rebuilding) return;
  m_rebuilding = true;
  // Every request made before now belongs to buttons that are gone.
  ++m_rebuildCount;
  Clear();
  if (!m_heightsDone) ComputeHeights();
  // Only an active sheet contributes commands. Otherwise the strip stays empty, but states and
  // overflow still run.
  TVisualElement *focused = m_sheet && m_sheet->Active() ? m_sheet->Focused() : nullptr;
  if (focused) {
    TCommandList list;
    // The focused element fills the list and also sets m_multiple, which StateElement and Execute
    // later read.
    focused->CommandsForFocus(list, m_multiple);
    for (TPaletteNode *node : list)
      if (auto *item = dynamic_cast<TPaletteItem *>(node)) m_commands.push_back(item);
    // The sort is stable and descending by order, so equal orders keep the element's list order.
    // This order becomes the button order within each panel.
    std::stable_sort(m_commands.begin(), m_commands.end(),
                     [](TPaletteItem *a, TPaletteItem *b) { return a->Order() > b->Order(); });
    std::vector<TPaletteItemTune> tunes;
    tunes.reserve(m_commands.size());
    for (TPaletteItem *item : m_commands) {
      TPaletteItemTune tune;
      tune.Parent = item->Parent();
      tune.Caption = item->Caption();
      tune.SmallImage = item->SmallImage();
      tune.LargeImage = item->LargeImage();
      tune.Flags = item->Flags();
      tune.RadioGroup = item->State();
      tune.Letter = item->Shortcut();
      // The focused element may change any field of the tune. Buttons are built from the tune,
      // while hints and menus still read the item itself.
      focused->TunePaletteItem(item, tune);
      tunes.push_back(tune);
    }
    // The groups shown: top-level groups that hold a command, the highest order first.
    std::vector<TPaletteGroup *> groups;
    // Only groups that hang directly from the palette root become panels. Commands whose parent is
    // another command appear only in that command's menu.
    for (const TPaletteItemTune &tune : tunes) {
      auto *group = dynamic_cast<TPaletteGroup *>(tune.Parent);
      if (group && group->Parent() == &Palette() &&
          std::find(groups.begin(), groups.end(), group) == groups.end())
        groups.push_back(group);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](TPaletteGroup *a, TPaletteGroup *b) { return a->Order() > b->Order(); });
    int x = 0;
    m_panels.reserve(groups.size());
    for (TPaletteGroup *group : groups) {
      m_panels.emplace_back();
      TPalettePanel &panel = m_panels.back();
      panel.Group = group;
      BuildPanel(panel, tunes, m_commands, x);
      // Panels sit side by side, each starting one pixel past the previous panel's right edge.
      x = panel.Bounds.right() + 1;
    }
  }
  // States are set after layout. AbsorbOverflow runs last because it needs the bounds placed by
  // PlaceColumns.
  UpdateStates();
  AbsorbOverflow();
  m_rebuilding = false;
}

void TPaletteStrip::BuildPanel(TPalettePanel &Panel, const std::vector<TPaletteItemTune> &Tunes,
                               const std::vector<TPaletteItem *> &Commands, int X) {
  if (m_options.ShowHeaders) Panel.Caption = Panel.Group->Caption();
  // Tunes and Commands are parallel by index. Only commands whose tuned parent is this group
  // become its buttons.
  for (size_t i = 0; i < Commands.size(); ++i)
    if (Tunes[i].Parent == Panel.Group) MakeButtons(Panel, Commands[i], Tunes[i], Commands);
  // The width stays 0 until PlaceColumns sets it from the columns.
  Panel.Bounds = QRect(X, 0, 0, WindowHeight() - 1);
  PlaceColumns(Panel);
}

void TPaletteStrip::MakeButtons(TPalettePanel &Panel, TPaletteItem *Item,
                                const TPaletteItemTune &Tune,
                                const std::vector<TPaletteItem *> &Commands) {
  const uint16_t flags = Tune.Flags;
  // A command without a shortcut gets the running entry count. Split buttons add two entries, so
  // after one split button the next such command gets "3".
  const QString letter =
      Tune.Letter.isEmpty() ? QString::number(m_letters.size() + 1) : Tune.Letter;
  std::vector<TPaletteButtonPart> parts;
  if (flags & pfSplitButton)
    parts = {TPaletteButtonPart::First, TPaletteButtonPart::Second};
  else
    parts = {TPaletteButtonPart::Whole};
  // The index comes from pointer arithmetic, so Panel must be an element of m_panels.
  const int panelIndex = int(&Panel - m_panels.data());
  for (TPaletteButtonPart part : parts) {
    TPaletteButton b;
    b.Item = Item;
    b.Tune = Tune;
    b.Part = part;
    b.Letter = letter;
    b.Large = flags & pfLargeImage;
    // The image half of a split button never carries a caption, and image-only commands show none.
    if (m_options.ShowCaptions && !(flags & pfImageOnly) && part != TPaletteButtonPart::First)
      b.Caption = Tune.Caption;
    if (part != TPaletteButtonPart::Second) {
      b.Image = b.Large ? Tune.LargeImage : Tune.SmallImage;
      // A radio command whose state is not positive falls into group 1.
      if (flags & pfRadio) b.RadioGroup = Tune.RadioGroup > 0 ? Tune.RadioGroup : 1;
      b.Toggle = flags & pfToggle;
    }
    // A drop-down whole button or caption half only opens its menu: RequestFor returns no item for
    // it. The arrow sits beside the caption when there is one.
    if ((flags & pfDropDown) && part != TPaletteButtonPart::First) {
      b.DropDownOnly = true;
      b.ShowsArrow = true;
      b.ArrowBesideCaption = !b.Caption.isEmpty();
    }
    if (m_options.ShowHints) {
      // Hints take the form "Caption (Ctrl+letter)" with the item hint on the next line, the
      // layout that the hint window splits at "(" and at line breaks. A space letter reads
      // "Space".
      b.Hint =
          Tune.Caption + QStringLiteral(" (Ctrl+%1)")
                             .arg(letter == QStringLiteral(" ") ? QStringLiteral("Space") : letter);
      const QString hint = Item->Hint();
      if (!hint.isEmpty()) b.Hint += QLatin1Char('\n') + hint;
    }
    if (part != TPaletteButtonPart::First) {
      // Menus belong to whole buttons and caption halves. A sub-executable command counts as
      // having a menu even though its choices are only built when it opens.
      b.ChoicesOf = dynamic_cast<TSubExecutablePaletteItem *>(Item);
      b.Menu = MakeMenu(Item, Commands);
      b.HasMenu = !b.Menu.empty() || b.ChoicesOf;
    }
    Panel.Buttons.push_back(std::move(b));
    m_letters.push_back({letter, panelIndex, int(Panel.Buttons.size()) - 1});
  }
}

std::vector<TPaletteMenuEntry> TPaletteStrip::MakeMenu(
    TPaletteItem *Item, const std::vector<TPaletteItem *> &Commands) {
  std::vector<TPaletteMenuEntry> menu;
  // The choices of a sub-executable command come when its menu opens.
  if (dynamic_cast<TSubExecutablePaletteItem *>(Item)) return menu;
  // Subs are the commands whose parent is Item, taken in the sorted command order. A sub flagged
  // pfNewColumn gets a separator before it unless it comes first.
  for (TPaletteItem *sub : Commands) {
    if (sub->Parent() != Item) continue;
    if ((sub->Flags() & pfNewColumn) && !menu.empty()) {
      TPaletteMenuEntry separator;
      separator.Separator = true;
      menu.push_back(separator);
    }
    TPaletteMenuEntry entry;
    entry.Item = sub;
    entry.Caption = sub->Caption();
    entry.SmallImage = sub->SmallImage();
    entry.LargeImage = sub->LargeImage();
    entry.UsesLargeImage = sub->Flags() & pfLargeImage;
    entry.Checkable = sub->Flags() & (pfToggle | pfRadio);
    // The same radio rule applies as for buttons: a state that is not positive means group 1.
    if (sub->Flags() & pfRadio) entry.RadioGroup = sub->State() > 0 ? sub->State() : 1;
    if (m_options.ShowHints) {
      entry.Hint = entry.Caption;
      if (!sub->Hint().isEmpty()) entry.Hint += QLatin1Char('\n') + sub->Hint();
    }
    entry.Subs = MakeMenu(sub, Commands);
    entry.ChoicesOf = dynamic_cast<TSubExecutablePaletteItem *>(sub);
    menu.push_back(std::move(entry));
  }
  return menu;
}

std::vector<TPaletteMenuEntry> TPaletteStrip::Choices(TSubExecutablePaletteItem *Chooser) const {
  std::vector<TPaletteMenuEntry> menu;
  TVisualElement *element = StateElement();
  if (!Chooser || !element) return menu;
  QStringList captions, values;
  Chooser->GetChoices(element, captions, values);
  // Captions and values are paired by index, and the loop stops at the shorter list.
  for (int i = 0; i < captions.size() && i < values.size(); ++i) {
    TPaletteMenuEntry entry;
    // A choice without caption is a separator between choices.
    entry.Separator = captions[i].isEmpty();
    if (!entry.Separator) {
      entry.Chooser = Chooser;
      entry.Caption = captions[i];
      entry.Value = values[i];
    }
    menu.push_back(std::move(entry));
  }
  return menu;
}

int TPaletteStrip::MeasureWidth(const TPaletteButton &Button) const {
  const int arrow = Button.ShowsArrow ? kSpacingBeforeSigns + kArrowWidth : 0;
  const int text = TextWidth(Button.Caption);
  switch (Button.Part) {
    case TPaletteButtonPart::First:
      // The image half has a fixed width: kLargeImage with kFirstPadSide on both sides.
      return kFirstPadSide + kLargeImage + kFirstPadSide;
    case TPaletteButtonPart::Second:
      return kSecondPadSide + text + arrow + kSecondPadSide;
    case TPaletteButtonPart::Whole:
      break;
  }
  // A large button's content is its image or its caption, the arrow counting beside the caption or
  // alone below it. The width is then at least four fifths of the large height; 60 gives 48.
  if (Button.Large) {
    const int content = std::max(Button.Image >= 0 ? kLargeImage : 0,
                                 text + (Button.ArrowBesideCaption ? arrow : 0));
    const int width =
        kLargePad + std::max(content, Button.ArrowBesideCaption ? 0 : arrow) + kLargePad;
    return std::max(width, m_largeHeight * 4 / 5);
  }
  const int image = Button.Image >= 0 ? kSmallImage : 0;
  const int spacing = image && text ? kImageTextSpacing : 0;
  // For example, a small button with no image, a 40-pixel caption and no arrow is 3 + 40 + 6 = 49
  // pixels wide.
  return kSmallPadLeft + image + spacing + text + arrow + kSmallPadRight;
}

void TPaletteStrip::PlaceColumns(TPalettePanel &Panel) {
  // Buttons start below the caption (2 + caption + 3), matching WindowHeight.
  const int top = Panel.Caption.isEmpty() ? 2 : 2 + m_captionHeight + 3;
  int x = 3;
  int column = 0;
  int inColumn = 0;     // buttons in the current column
  bool full = false;    // a large button fills its column
  int columnWidth = 0;  // the widest button of the current column
  // Closing a column moves x past its widest button and resets the per-column counters.
  auto newColumn = [&] {
    x += columnWidth;
    ++column;
    inColumn = 0;
    full = false;
    columnWidth = 0;
  };
  // The image half takes three fifths of the large height plus 2; a large height of 60 gives 38,
  // leaving 22 for the caption half below.
  const int firstHeight = m_largeHeight * 3 / 5 + 2;
  for (size_t i = 0; i < Panel.Buttons.size(); ++i) {
    TPaletteButton &b = Panel.Buttons[i];
    int width = MeasureWidth(b);
    // MakeButtons pushes the caption half right after its image half, so i - 1 is its partner. It
    // does not count toward inColumn, and the column stays full.
    if (b.Part == TPaletteButtonPart::Second) {
      // Directly below its first part; the partners are as wide as each other.
      TPaletteButton &first = Panel.Buttons[i - 1];
      width = std::max(width, first.Bounds.width());
      first.Bounds.setWidth(width);
      b.Bounds = QRect(x, top + firstHeight, width, m_largeHeight - firstHeight);
      b.Column = column;
      columnWidth = std::max(columnWidth, width);
      continue;
    }
    // A large button or image half opens a new column unless the current one is empty, then fills
    // that column.
    if (b.Large || b.Part == TPaletteButtonPart::First) {
      if (inColumn > 0) newColumn();
      const int height = b.Part == TPaletteButtonPart::First ? firstHeight : m_largeHeight;
      b.Bounds = QRect(x, top, width, height);
      full = true;
    } else {
      // Small buttons stack at most three per column. A new column starts after a full one, or
      // where pfNewColumn asks for it.
      if (inColumn >= 3 || full || ((b.Tune.Flags & pfNewColumn) && inColumn > 0)) newColumn();
      b.Bounds = QRect(x, top + m_smallHeight * inColumn, width, m_smallHeight);
    }
    b.Column = column;
    ++inColumn;
    columnWidth = std::max(columnWidth, width);
  }
  // The panel adds a 6-pixel right margin and is widened to fit its caption plus 10.
  int width = x + columnWidth + 6;
  if (!Panel.Caption.isEmpty()) width = std::max(width, TextWidth(Panel.Caption) + 10);
  Panel.Bounds.setWidth(width);
}

// The overflow is positive when the last panel ends past m_width: a right edge of 799 against a
// width of 760 gives 40. It is -1 when there are no panels.
int TPaletteStrip::Overflow() const {
  return m_panels.empty() ? -1 : m_panels.back().Bounds.right() + 1 - m_width;
}

void TPaletteStrip::ShiftPanelsAfter(size_t Panel, int By) {
  for (size_t i = Panel + 1; i < m_panels.size(); ++i) m_panels[i].Bounds.translate(By, 0);
}

void TPaletteStrip::AbsorbOverflow() {
  // Nothing is done when the width is unknown (0 or less) or everything already fits.
  if (m_width <= 0 || Overflow() <= 0) return;
  auto columnWidth = [](const TPalettePanel &Panel, int Column) {
    int width = 0;
    for (const TPaletteButton &b : Panel.Buttons)
      if (b.Column == Column) width = std::max(width, b.Bounds.width());
    return width;
  };
  // Gives up Saved pixels of Column in panel P: later columns, the panel's edge and the
  // panels after it move left. True when the overflow is covered.
  auto giveUp = [&](size_t P, int Column, int Saved) {
    if (Saved <= 0) return false;
    TPalettePanel &panel = m_panels[P];
    for (TPaletteButton &b : panel.Buttons)
      if (b.Column > Column) b.Bounds.translate(-Saved, 0);
    panel.Bounds.setWidth(panel.Bounds.width() - Saved);
    ShiftPanelsAfter(P, -Saved);
    return Overflow() < 0;
  };
  auto lastColumn = [](const TPalettePanel &Panel) {
    return Panel.Buttons.empty() ? -1 : Panel.Buttons.back().Column;
  };
  // 1. Spare width beyond the content.
  for (size_t p = m_panels.size(); p-- > 0;) {
    TPalettePanel &panel = m_panels[p];
    int content = 3;
    const size_t n = panel.Buttons.size();
    for (size_t i = n > 3 ? n - 3 : 0; i < n; ++i)
      content = std::max(content, panel.Buttons[i].Bounds.right() + 1);
    // The spare width is space beyond the content and its 6-pixel margin, such as width kept for a
    // long panel caption.
    const int spare = panel.Bounds.width() - (content + 6);
    if (spare > 0) {
      panel.Bounds.setWidth(content + 6);
      ShiftPanelsAfter(p, -spare);
      if (Overflow() < 0) return;
    }
  }
  // 2. to 4.: captions of small buttons, captions of large buttons, arrows beside captions;
  // each pass goes through the columns from the last panel's last column to the first.
  for (int pass = 2; pass <= 4; ++pass) {
    for (size_t p = m_panels.size(); p-- > 0;) {
      TPalettePanel &panel = m_panels[p];
      for (int column = lastColumn(panel); column >= 0; --column) {
        // The column's width is taken before shrinking; the difference afterwards is what giveUp
        // saves.
        const int oldWidth = columnWidth(panel, column);
        bool changed = false;
        for (TPaletteButton &b : panel.Buttons) {
          if (b.Column != column) continue;
          const bool small = !b.Large && b.Part == TPaletteButtonPart::Whole;
          const bool large = b.Large && b.Part == TPaletteButtonPart::Whole;
          if (pass == 2 && small && !b.Caption.isEmpty()) {
            b.Caption.clear();
            b.ArrowBesideCaption = false;
          } else if (pass == 3 && large && !b.Caption.isEmpty()) {
            TPaletteButton bare = b;
            bare.Caption.clear();
            bare.ArrowBesideCaption = false;
            // The caption is kept when removing it would not narrow the button, because the image,
            // the arrow or the four-fifths minimum already sets the width.
            if (MeasureWidth(bare) >= b.Bounds.width()) continue;
            b.Caption.clear();
            b.ArrowBesideCaption = false;
          } else if (pass == 4 && b.ArrowBesideCaption) {
            b.ArrowBesideCaption = false;
            b.ShowsArrow = false;
          } else {
            continue;
          }
          b.Bounds.setWidth(MeasureWidth(b));
          changed = true;
        }
        if (!changed) continue;
        // Split partners stay as wide as each other.
        for (size_t i = 1; i < panel.Buttons.size(); ++i) {
          TPaletteButton &second = panel.Buttons[i];
          if (second.Part != TPaletteButtonPart::Second || second.Column != column) continue;
          TPaletteButton &first = panel.Buttons[i - 1];
          const int width = std::max(MeasureWidth(first), MeasureWidth(second));
          first.Bounds.setWidth(width);
          second.Bounds.setWidth(width);
        }
        // If the column's widest button went from 80 to 50, the 30 pixels move later columns and
        // later panels left.
        if (giveUp(p, column, oldWidth - columnWidth(panel, column))) return;
      }
    }
  }
}

// Checks run in order: always-disabled first, then the scheme query on the state element.
// Document-changing commands are disabled when the focused element, not the state element, is
// read-only. Non-scheme items and the no-element case count as enabled.
bool TPaletteStrip::CommandEnabled(TPaletteItem *Item, bool *Checked) {
  if (Checked) *Checked = false;
  if (Item->Flags() & pfAlwaysDisabled) return false;
  auto *command = dynamic_cast<TSchemePaletteItem *>(Item);
  TVisualElement *element = StateElement();
  if (!command || !element) return true;
  const TPaletteItemState state = command->QueryState(element);
  if (Checked) *Checked = state.Checked;
  if (!state.Enabled) return false;
  TVisualElement *focused = m_sheet ? m_sheet->Focused() : nullptr;
  return !((Item->Flags() & pfChangesDocument) && focused && focused->IsReadOnly());
}

// Non-scheme entries inherit the enabled state of their parent, and each entry's subs are updated
// under the entry's own state.
void TPaletteStrip::UpdateMenu(std::vector<TPaletteMenuEntry> &Menu, bool ParentEnabled) {
  for (TPaletteMenuEntry &entry : Menu) {
    if (entry.Separator) continue;
    if (dynamic_cast<TSchemePaletteItem *>(entry.Item))
      entry.Enabled = CommandEnabled(entry.Item, &entry.Checked);
    else
      entry.Enabled = ParentEnabled;
    UpdateMenu(entry.Subs, entry.Enabled);
  }
}

void TPaletteStrip::UpdateStates() {
  for (TPalettePanel &panel : m_panels) {
    for (TPaletteButton &b : panel.Buttons) {
      bool checked = false;
      bool enabled = CommandEnabled(b.Item, &checked);
      if (b.HasMenu) {
        UpdateMenu(b.Menu, enabled);
        // A button with a menu is enabled only if its command is enabled and some non-separator
        // entry of its built menu is enabled.
        enabled = enabled && std::any_of(b.Menu.begin(), b.Menu.end(),
                                         [](const auto &e) { return !e.Separator && e.Enabled; });
      }
      b.Enabled = enabled;
      b.Checked = checked;
    }
  }
}

TPaletteRequest TPaletteStrip::RequestFor(const TPaletteButton &Button, bool Pressed) const {
  TPaletteRequest request;
  // A drop-down-only button yields a request with no item, which Execute rejects.
  if (Button.DropDownOnly) return request;
  request.Item = dynamic_cast<TSchemePaletteItem *>(Button.Item);
  request.Checked = Pressed;
  // Each request is stamped with the rebuild count so Execute can refuse one built before a later
  // rebuild.
  request.Rebuild = m_rebuildCount;
  return request;
}

TPaletteRequest TPaletteStrip::RequestFor(const TPaletteMenuEntry &Entry) const {
  TPaletteRequest request;
  request.Rebuild = m_rebuildCount;
  if (Entry.Chooser) {
    request.Item = Entry.Chooser;
    request.IsChoice = true;
    request.Value = Entry.Value;
    return request;
  }
  request.Item = dynamic_cast<TSchemePaletteItem *>(Entry.Item);
  // A menu entry reports the state it goes to: a radio choice is always chosen.
  request.Checked = Entry.Checkable && (Entry.RadioGroup > 0 || !Entry.Checked);
  return request;
}

bool TPaletteStrip::Execute(const TPaletteRequest &Request) {
  // Requests made before the latest rebuild, or without an item or a sheet, do nothing and return
  // false.
  if (!Request.Item || Request.Rebuild != m_rebuildCount || !m_sheet) return false;
  TVisualElement *focused = m_sheet->Focused();
  if (!focused) return false;
  // The selection mode is read once, before editing closes, and used for the whole run.
  const bool multiple = m_multiple;
  if (focused->State() & vsEditing) {
    m_sheet->CloseEditing();
    // Closing editing may leave a different focus, so it is read again.
    focused = m_sheet->Focused();
    if (!focused) return false;
  }
  auto *chooser = dynamic_cast<TSubExecutablePaletteItem *>(Request.Item);
  if (multiple) {
    // The targets are the selected children of the focused element as it stands after editing
    // closed.
    const std::vector<TElement *> targets = AsElements(SelectedChildren(focused));
    if (Request.IsChoice && chooser)
      RunPaletteChoiceOnSelection(chooser, focused, targets, Request.Value);
    else
      RunPaletteItemOnSelection(Request.Item, focused, targets, Request.Checked);
  } else if (Request.IsChoice && chooser) {
    RunPaletteChoice(chooser, focused, Request.Value);
  } else {
    RunPaletteItem(Request.Item, focused, Request.Checked);
  }
  return true;
}

}  // namespace corvina
