// SPDX-License-Identifier: MIT
// Described and titled elements: descriptions, title layout, collapsing and their commands.
#include "editor/elements/titled_elements.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "editor/canvas/sheet_canvas.h"
#include "editor/elements/titled_text_elements.h"
#include "editor/sheet/command_list.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "foundation/knot.h"
#include "model/scheme_images.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomDescribedElement, TVisualElement)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TCustomTitledElement, TCustomDescribedElement)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TTitledElement, TCustomTitledElement)
CORVINA_DEFINE_ABSTRACT_ELEMENT(TTitledElementWithContent, TTitledElement)

namespace {

// Child as an expand button, or none. By the element class, not the type information: the
// loops below run over the children for each child of a titled element as it loads, changes
// and goes (every field of every record of a large database), and a dynamic cast costs far
// more than the few steps up the class chain.
TExpandButton *AsExpandButton(TVisualElement *Child) {
  // InheritsFrom walks the class chain, so subclasses of TExpandButton also count, and that check
  // is what makes the static_cast valid.
  return Child->ClassType().InheritsFrom(&TExpandButton::StaticClass())
             ? static_cast<TExpandButton *>(Child)
             : nullptr;
}

}  // namespace

// --- TCustomDescribedElement ---

TCustomDescribedElement::TCustomDescribedElement(const TElementInit &Init) : TVisualElement(Init) {}

// A function-local static set once on first call and returned by reference, so a caller can assign
// another class or null; null makes CreateDescription return none.
const TElementClass *&TCustomDescribedElement::DescriptionFieldClass() {
  static const TElementClass *kind = &TDescriptionField::StaticClass();
  return kind;
}

// Returns the existing part without creating a second one. If the created part is not a
// TVisualElement, the dynamic_cast leaves m_description null, AttachDescription returns at once
// and the result is null.
TVisualElement *TCustomDescribedElement::CreateDescription() {
  if (m_description) return m_description;
  const TElementClass *kind = DescriptionFieldClass();
  if (!kind) return nullptr;
  m_description = dynamic_cast<TVisualElement *>(kind->CreatePart(this));
  AttachDescription();
  return m_description;
}

// Moves the description under the sheet's root only when it is not there already, then places it;
// does nothing while detached or without a description.
void TCustomDescribedElement::AttachDescription() {
  TSheet *sheet = Sheet();
  if (!m_description || !sheet) return;
  TVisualElement *root = sheet->Root();
  if (m_description->VisualParent() != root) m_description->SetVisualParent(root);
  PlaceDescription();
}

// Takes the point just right of the element's top right corner, shifted by the description's own
// left and top margins, from element coordinates through sheet coordinates into the root's. The
// description keeps its width, height and descent. If it is not under the root, for instance after
// DetachFromSheet, nothing moves.
void TCustomDescribedElement::PlaceDescription() {
  TSheet *sheet = Sheet();
  if (!m_description || !sheet || IsDestroying()) return;
  TVisualElement *root = sheet->Root();
  if (m_description->VisualParent() != root) return;
  QMargins margins;
  m_description->GetMargins(margins);
  QPoint corner = root->FromSheet(ToSheet(QPoint(Width() + margins.left(), margins.top())));
  // A corner that comes out above the root's top, say at y -8, is moved to y 0.
  corner.setY(std::max(corner.y(), 0));
  m_description->SetBounds(corner.x(), corner.y(), m_description->Width(), m_description->Height(),
                           m_description->Descent());
}

void TCustomDescribedElement::GetPartName(TElement *Part, const TSchemeFiler *Filer,
                                          QString &Name) {
  // The same name the loader's knot uses in Load, so a saved description is found again.
  if (Part && Part == m_description) {
    Name = QStringLiteral("Description");
    return;
  }
  TVisualElement::GetPartName(Part, Filer, Name);
}

void TCustomDescribedElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  // Creates the part before the base load reads the knot, so a saved description gets a part to
  // load into. No part is made when the knot has none.
  if (!m_description && Knot.FindKnot(u"Description")) CreateDescription();
  TVisualElement::Load(Loader, Knot);
}

void TCustomDescribedElement::BoundsChanged(const QRect &OldBounds, int OldDescent) {
  TVisualElement::BoundsChanged(OldBounds, OldDescent);
  // The description lives under the root, not under this element, so it must be placed again
  // whenever the element's bounds move.
  PlaceDescription();
}

bool TCustomDescribedElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item,
                                             bool Checked) {
  // Handled only when the command targets this element itself. Without a description it answers
  // false, leaving the command unhandled.
  if (Item == TitledPalette().Description && Target == this) {
    if (!m_description) return false;
    // Reattaches first so the description is under the root before it is activated or focused.
    AttachDescription();
    // An empty description is hidden: focusing it is what shows it.
    if (m_description->IsVisible())
      m_description->Activate();
    else
      m_description->FocusSelf();
    return true;
  }
  return TVisualElement::ExecuteCommand(Target, Item, Checked);
}

void TCustomDescribedElement::CollectCommands(TCommandList &List) {
  TVisualElement::CollectCommands(List);
  // The command is offered only while the element has a description part.
  if (m_description) AddCommand(List, TitledPalette().Description);
}

void TCustomDescribedElement::EffectiveDisabledChanged() {
  TVisualElement::EffectiveDisabledChanged();
  // The description is not a visual child of this element, so it would not see the change
  // otherwise.
  if (m_description) m_description->UpdateDisabled();
}

void TCustomDescribedElement::VisibilityChanged() {
  TVisualElement::VisibilityChanged();
  // Same as above for visibility, which the description does not inherit through the visual tree.
  if (m_description) m_description->UpdateVisible();
}

void TCustomDescribedElement::PositionChanged() {
  TVisualElement::PositionChanged();
  PlaceDescription();
}

void TCustomDescribedElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                                       bool WidthChanged) {
  TVisualElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
  // A fresh attach may need the description reparented to the new root; otherwise placing it is
  // enough.
  if (Attached)
    AttachDescription();
  else
    PlaceDescription();
}

void TCustomDescribedElement::DetachFromSheet() {
  TVisualElement::DetachFromSheet();
  // Takes the description off the root so it does not stay on the sheet without its element;
  // skipped while destroying.
  if (m_description && m_description->VisualParent() && !IsDestroying())
    m_description->SetVisualParent(nullptr);
}

// --- TCustomTitledElement ---

TCustomTitledElement::TCustomTitledElement(const TElementInit &Init)
    : TCustomDescribedElement(Init) {}

namespace {

// The elements whose titles painting wrote on demand, oldest first; each is listed once.
// Painting runs on the thread of the sheets only.
std::deque<TCustomTitledElement *> &TitlesWrittenOnDemand() {
  // Function-local static, built on first use and shared by every titled element.
  static std::deque<TCustomTitledElement *> list;
  return list;
}

}  // namespace

TCustomTitledElement::~TCustomTitledElement() {
  // Only listed elements are searched, so the deque never keeps a pointer to a destroyed element
  // that CurrentTitle would later evict. The search is linear.
  if (!m_titleListed) return;
  auto &list = TitlesWrittenOnDemand();
  if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
}

void TCustomTitledElement::SetTitleOptions(uint8_t Value) {
  // Same value: no layout. The frame bits choose the theme element and with it the margins,
  // padding and minimum size, hence the full layout.
  if (m_titleOptions == Value) return;
  m_titleOptions = Value;
  LayOut();
  Invalidate();
}

// Hidden when the base hides the child. Shown when there is no title (detached with the title let
// go) or the title places it. An unplaced child stays shown only while it is being focused and
// hides when empty. CurrentTitle may write the title again here.
bool TCustomTitledElement::IsChildShown(TVisualElement *Child) {
  if (!TCustomDescribedElement::IsChildShown(Child)) return false;
  const TTitleWriter *title = CurrentTitle();
  if (!title || title->IsPlaced(Child)) return true;
  return (Child->State() & vsFocusing) && (Child->Options() & voHideWhenEmpty);
}

void TCustomTitledElement::ChildBoundsChanged(TVisualElement *Child, const QRect &OldBounds,
                                              int OldDescent) {
  TCustomDescribedElement::ChildBoundsChanged(Child, OldBounds, OldDescent);
  // Skipped during LayOut, whose own SetBounds calls on children would otherwise start it again,
  // and for hidden children.
  if (m_layoutLock || !Child->IsVisible()) return;
  const bool resized = OldBounds.size() != QSize(Child->Width(), Child->Height());
  // The element's baseline comes from its first visible child. For example, a child that stays 20
  // high but goes from descent 4 to 5 moves that baseline from 16 to 15, so a layout is needed
  // even though its size is unchanged.
  const bool baselineMoved = Child == FirstVisibleChild() &&
                             OldBounds.height() - OldDescent != Child->Height() - Child->Descent();
  if (resized || baselineMoved) LayOut();
}

void TCustomTitledElement::ChildVisibilityChanged(TVisualElement *Child) {
  TCustomDescribedElement::ChildVisibilityChanged(Child);
  // Any child shown or hidden changes the rows; during LayOut the lock makes this call return at
  // once.
  LayOut();
}

void TCustomTitledElement::GetCaret(int &Kind, QRect &Rect) {
  // A focused titled element shows a focus frame over its client rect instead of a text caret.
  if (IsFocused()) {
    Kind = ckFocusFrame;
    GetClientRect(Rect);
    return;
  }
  TCustomDescribedElement::GetCaret(Kind, Rect);
}

TVisualElement *TCustomTitledElement::NextNavigationChild(TVisualElement *Child, bool Horizontal,
                                                          bool Forward) {
  // Without a title, for example while detached with the title let go, the base order applies.
  const TTitleWriter *title = CurrentTitle();
  if (!title) return TCustomDescribedElement::NextNavigationChild(Child, Horizontal, Forward);
  struct TPlaced {
    TVisualElement *Element;
    int Row;
  };
  std::vector<TPlaced> placed;
  int row = 0;
  // Collects only items that carry an element of a navigable kind, numbering rows by the items
  // that end a row.
  for (const TTitleItem &item : title->Items()) {
    if (item.Element &&
        (item.Kind == tikExpandButton || item.Kind == tikContainer || item.Kind == tikElement))
      placed.push_back({item.Element, row});
    if (item.EndsRow) ++row;
  }
  if (placed.empty()) return nullptr;
  // Entering from outside: the first placed element going forward, the last going back.
  if (!Child) return Forward ? placed.front().Element : placed.back().Element;
  const auto at = std::find_if(placed.begin(), placed.end(),
                               [&](const TPlaced &p) { return p.Element == Child; });
  if (at == placed.end())
    return TCustomDescribedElement::NextNavigationChild(Child, Horizontal, Forward);
  if (Horizontal) {
    // Left and right follow the flat item order, so moving right from a row's last element reaches
    // the next row's first. There is no wrap at either end.
    if (Forward) return at + 1 == placed.end() ? nullptr : (at + 1)->Element;
    return at == placed.begin() ? nullptr : (at - 1)->Element;
  }
  // The nearest row in the direction that holds elements, then its element nearest to the
  // child's horizontal centre.
  int target = -1;
  for (const TPlaced &p : placed)
    if (Forward ? p.Row > at->Row && (target < 0 || p.Row < target)
                : p.Row < at->Row && (target < 0 || p.Row > target))
      target = p.Row;
  if (target < 0) return nullptr;
  // Example: row 0 holds A (left 0, width 40) and B (left 50, width 40), and row 1 holds C (left
  // 0, width 100). Going up from C, the centre is 50. A's centre 20 is 30 away and B's centre 70
  // is 20 away, so B wins. On ties the earlier item stays, because the test is strict.
  const int centre = Child->Left() + Child->Width() / 2;
  TVisualElement *best = nullptr;
  int bestDistance = 0;
  for (const TPlaced &p : placed) {
    if (p.Row != target) continue;
    const int distance = std::abs(p.Element->Left() + p.Element->Width() / 2 - centre);
    if (!best || distance < bestDistance) {
      best = p.Element;
      bestDistance = distance;
    }
  }
  return best;
}

void TCustomTitledElement::RevealChild(TVisualElement *Child) {
  TCustomDescribedElement::RevealChild(Child);
  // Expands each expand button that controls the child, through its undoable operation. A hidden
  // button is revealed in turn, so buttons inside collapsed sections open outward.
  for (TVisualElement *c = FirstChild(); c; c = c->NextSibling()) {
    auto *button = AsExpandButton(c);
    if (!button || !button->Controls(Child)) continue;
    if (!button->Expanded()) button->SetExpandedUndoable(true);
    if (!button->IsVisible()) RevealChild(button);
  }
}

TVisualElement *TCustomTitledElement::NextSearchChild(TVisualElement *Child, bool Forward) {
  const TTitleWriter *title = CurrentTitle();
  if (!title) return TCustomDescribedElement::NextSearchChild(Child, Forward);
  // Title elements in item order come first, then children the title does not place but a search
  // may reveal. Going backward reverses the whole list.
  std::vector<TVisualElement *> order;
  for (const TTitleItem &item : title->Items())
    if (item.Element &&
        (item.Kind == tikExpandButton || item.Kind == tikContainer || item.Kind == tikElement))
      order.push_back(item.Element);
  for (TVisualElement *c = FirstChild(); c; c = c->NextSibling())
    if (!title->IsPlaced(c) && IsChildRevealable(c)) order.push_back(c);
  if (!Forward) std::reverse(order.begin(), order.end());
  if (!Child) return order.empty() ? nullptr : order.front();
  const auto at = std::find(order.begin(), order.end(), Child);
  // A child not in the list falls back to the base order. Null is returned past the last entry.
  if (at == order.end()) return TCustomDescribedElement::NextSearchChild(Child, Forward);
  return at + 1 == order.end() ? nullptr : *(at + 1);
}

bool TCustomTitledElement::IsChildRevealable(TVisualElement *Child) {
  // A child under a collapsed expand button also counts, since RevealChild can expand that button.
  if (TCustomDescribedElement::IsChildRevealable(Child)) return true;
  for (TVisualElement *c = FirstChild(); c; c = c->NextSibling())
    if (auto *button = AsExpandButton(c); button && !button->Expanded() && button->Controls(Child))
      return true;
  return false;
}

void TCustomTitledElement::PaintContent(TCustomSheetCanvas &Canvas, int Flags) {
  TCustomDescribedElement::PaintContent(Canvas, Flags);
  // The frame is painted over the full bounds first, beneath the title's items.
  PaintFrame(Canvas, QRect(0, 0, Width(), Height()));
  // Painting may write an on-demand title again and list this element, which can let the oldest
  // listed titles go.
  const TTitleWriter *title = CurrentTitle(true);
  if (!title) return;
  for (const TTitleItem &item : title->Items()) {
    const QRect box(item.Position, item.Size);
    // Items outside the canvas's visible area are skipped. Element items (buttons, containers,
    // elements) are children and draw nothing here.
    if (!Canvas.IsVisible(box)) continue;
    switch (item.Kind) {
      case tikLabel:
        Canvas.DrawLabel(box.x(), box.y(), item.Text);
        break;
      case tikCharImage:
        Canvas.DrawCharImage(box.x(), box.y(), item.Value);
        break;
      case tikSmallImage:
        Canvas.DrawSmallImage(box.x(), box.y(), item.Value);
        break;
      case tikLargeImage:
        Canvas.DrawLargeImage(box.x(), box.y(), item.Value);
        break;
      case tikLine:
        Canvas.DrawThemeElement(steLine, box);
        break;
      default:
        break;
    }
  }
}

bool TCustomTitledElement::ChildRequest(TVisualElement *Child, int Request, intptr_t P1,
                                        intptr_t P2) {
  // rqHasValueChanged and rqIsEmptyChanged also pass to the base; rqLayoutChanged and
  // rqExpandButtonChanged are answered here with true.
  switch (Request) {
    case rqHasValueChanged:
      LayOut();
      break;
    case rqLayoutChanged:
      LayOut();
      return true;
    case rqIsEmptyChanged:
      for (TVisualElement *c = FirstChild(); c; c = c->NextSibling())
        if (auto *button = AsExpandButton(c); button && button->Controls(Child))
          button->RefreshEmpty();
      break;
    case rqDestroying:
      // The buttons do not own what they control: a child that goes leaves their lists.
      for (TVisualElement *c = FirstChild(); c; c = c->NextSibling())
        if (auto *button = AsExpandButton(c); button && button != Child)
          button->RemoveControlled(Child);
      break;
    case rqExpandButtonChanged:
      // P1 carries the button for this request, cast back from the integer argument.
      ExpandButtonChanged(reinterpret_cast<TExpandButton *>(P1));
      return true;
    default:
      break;
  }
  return TCustomDescribedElement::ChildRequest(Child, Request, P1, P2);
}

void TCustomTitledElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                                    bool WidthChanged) {
  // Each child that sizes itself would otherwise lay the title out again: on attaching, a
  // layout per child.
  const bool held = m_layoutHeld;
  m_layoutHeld = true;
  // Flags are saved and restored rather than cleared, so a Relayout inside an outer hold keeps
  // that hold.
  TCustomDescribedElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
  m_layoutHeld = held;
  // Attaching and theme changes always need a layout. A view size change needs one only with
  // toRelayoutOnViewSize.
  const bool due = Attached || ThemeChanged ||
                   ((HeightChanged || WidthChanged) && (m_titleOptions & toRelayoutOnViewSize));
  // Inside an outer hold, only the wish is recorded; the outer holder lays out once.
  if (held) {
    m_layoutWanted = m_layoutWanted || due;
    return;
  }
  // Example: on attach, five children each call LayOut during the base Relayout; each only sets
  // m_layoutWanted, and one LayOut runs here.
  const bool wanted = m_layoutWanted;
  m_layoutWanted = false;
  if (wanted || due) LayOut();
}

void TCustomTitledElement::ReleaseLayout(bool WasHeld) {
  // A nested caller whose hold was already in place leaves releasing to the outer one.
  if (WasHeld) return;
  m_layoutHeld = false;
  // Clears the wish in the same step, so a second release does not lay out again.
  if (!std::exchange(m_layoutWanted, false)) return;
  LayOut();
}

void TCustomTitledElement::GetAvailableSize(TVisualElement *Child, QSize &Size) {
  TCustomDescribedElement::GetAvailableSize(Child, Size);
  QMargins padding, margins;
  GetPadding(padding);
  if (Child) Child->GetMargins(margins);
  // Per side, the larger of padding and child margin is taken. Example: base 200x100, padding
  // 6/4/6/4 (left/top/right/bottom), child margins 8/0/2/0: horizontal 8+6=14, vertical 4+4=8,
  // giving 186x92. Both sides are clamped at zero.
  const int horizontal =
      std::max(padding.left(), margins.left()) + std::max(padding.right(), margins.right());
  const int vertical =
      std::max(padding.top(), margins.top()) + std::max(padding.bottom(), margins.bottom());
  Size = QSize(std::max(0, Size.width() - horizontal), std::max(0, Size.height() - vertical));
}

// Writes no items, so a plain titled element places no children.
void TCustomTitledElement::WriteTitle(TTitleWriter &) {}

void TCustomTitledElement::ExpandButtonChanged(TExpandButton *) { LayOut(); }

TVisualElement *TCustomTitledElement::ContentContainer() { return nullptr; }

void TCustomTitledElement::GetMinSize(QSize &Size) { Size = QSize(0, 0); }

void TCustomTitledElement::PaintFrame(TCustomSheetCanvas &, const QRect &) {}

// May write the items again when they were let go of.
const TTitleWriter *TCustomTitledElement::Title() { return CurrentTitle(); }

void TCustomTitledElement::LetTitleGo() {
  m_title.reset();
  // HoldsTitle turns false, and CurrentTitle rewrites from m_placedWidth and m_placedExtra.
  m_titleDropped = true;
}

TTitleWriter *TCustomTitledElement::CurrentTitle(bool Painting) {
  // Not let go: the stored items, or null before the first layout.
  if (!m_titleDropped) return m_title.get();
  TSheet *sheet = Sheet();
  if (!sheet) return nullptr;
  // The children have kept the bounds the last layout gave them (a change of one lays the
  // element out anew), so measuring them again gives the same items and the same places.
  auto writer = std::make_unique<TTitleWriter>();
  WriteTitle(*writer);
  writer->Measure(sheet->Canvas());
  QMargins padding;
  GetPadding(padding);
  // Laid out with the stored width and extra height, so items fall where the last layout put them.
  writer->Layout(padding, m_placedWidth, m_placedExtra, ContentContainer(), true);
  m_title = std::move(writer);
  m_titleDropped = false;
  // Only rewrites are listed; a title kept since its layout is never listed.
  if (Painting && !m_titleListed) {
    // Only painting lets other titles go: nothing else of this element's is running then,
    // and an element being painted uses no other element's title meanwhile.
    auto &list = TitlesWrittenOnDemand();
    list.push_back(this);
    m_titleListed = true;
    // Evicts from the front until at most kTitlesKeptOnDemand remain. An evicted element in the
    // middle of its own layout is unlisted but keeps its title.
    while (list.size() > kTitlesKeptOnDemand) {
      TCustomTitledElement *oldest = list.front();
      list.pop_front();
      oldest->m_titleListed = false;
      if (!oldest->m_layoutLock) oldest->LetTitleGo();
    }
  }
  return m_title.get();
}

void TCustomTitledElement::LayOut() {
  TSheet *sheet = Sheet();
  // No layout while detached, inside its own layout, destroying or hidden; nothing is recorded for
  // these cases.
  if (!sheet || m_layoutLock || IsDestroying() || !IsVisible()) return;
  if (m_layoutHeld) {
    // Held by Relayout or HoldLayout: done once when the hold ends.
    m_layoutWanted = true;
    return;
  }
  sheet->BeginUpdate();
  auto writer = std::make_unique<TTitleWriter>();
  WriteTitle(*writer);

  // The title must be stored and not dropped before the children update their visibility, since
  // IsChildShown asks it which children are placed. The lock keeps their resulting bounds and
  // visibility changes from starting nested layouts.
  m_layoutLock = true;
  m_title = std::move(writer);
  m_titleDropped = false;
  for (TVisualElement *c = FirstChild(); c; c = c->NextSibling()) c->UpdateVisible();

  TTitleWriter &title = *m_title;
  title.Measure(sheet->Canvas());
  QMargins padding;
  GetPadding(padding);
  // A first pass with width 0 and no content container gives the natural size.
  const TTitleLayout natural = title.Layout(padding, 0, 0, nullptr, false);
  QSize minSize;
  GetMinSize(minSize);
  // Example: natural 150x40, minimum 200x60: width 200, and extra 20 goes to the content container
  // in the second pass.
  const int width = std::max(natural.Width, minSize.width());
  const int extra = std::max(0, minSize.height() - natural.Height);
  const TTitleLayout placed = title.Layout(padding, width, extra, ContentContainer(), true);
  for (const TTitleItem &item : title.Items()) {
    TVisualElement *e = item.Element;
    if (!e) continue;
    // A container item is told its placed size before its bounds are set; each child keeps its own
    // descent.
    if (item.Container) item.Container->SetPlacedSize(item.Size);
    e->SetBounds(item.Position.x(), item.Position.y(), item.Size.width(), item.Size.height(),
                 e->Descent());
  }
  const int height = std::max(placed.Height, minSize.height());
  // With no visible child the baseline sits 3 above the bottom. Otherwise it is the first visible
  // child's bottom minus its descent. Example: height 60, child top 4, height 20, descent 5 give
  // baseline 19 and descent 41.
  int baseline = height - 3;
  if (TVisualElement *first = FirstVisibleChild())
    baseline = first->Top() + first->Height() - first->Descent();
  // On-demand elements keep only the width and extra needed to rewrite the items, then free them.
  if (m_titleOnDemand) {
    m_placedWidth = width;
    m_placedExtra = extra;
    LetTitleGo();
  }
  m_layoutLock = false;

  SetBounds(Left(), Top(), width, height, height - baseline);
  Invalidate();
  sheet->EndUpdate();
}

// --- TTitledElement ---

TTitledElement::TTitledElement(const TElementInit &Init) : TCustomTitledElement(Init) {
  // Titled elements can be disabled, on top of the options the base sets.
  SetOptions(Options() | voCanDisable);
}

void TTitledElement::SetMinSize(int Width, int Height) {
  // Unchanged size: no layout.
  if (m_minWidth == Width && m_minHeight == Height) return;
  m_minWidth = Width;
  m_minHeight = Height;
  LayOut();
}

// Without a button the element counts as expanded.
bool TTitledElement::IsExpanded() const { return !m_expandButton || m_expandButton->Expanded(); }

void TTitledElement::SetExpanded(bool Value) {
  // Goes through the undoable operation, and only when the state would change.
  if (m_expandButton && m_expandButton->Expanded() != Value)
    m_expandButton->SetExpandedUndoable(Value);
}

TExpandButton *TTitledElement::CreateExpandButton(bool DefaultExpanded) {
  if (m_expandButton) return m_expandButton;
  // Created before the first sub-part and first visual child, so it comes first in both lists; a
  // second call returns the same button.
  m_expandButton = TElement::NewPart<TExpandButton>(this, FirstSub(), DefaultExpanded);
  m_expandButton->SetVisualParent(this, FirstChild());
  return m_expandButton;
}

int TTitledElement::FrameElement() const {
  // The first bit set in the order A, B, C wins. Example: options 0x06 have B and C set and give
  // steElementTechnical.
  const uint8_t options = TitleOptions();
  if (options & toFrameA) return steElementCommand;
  if (options & toFrameB) return steElementTechnical;
  if (options & toFrameC) return steElementExpression;
  return steElement;
}

void TTitledElement::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (Part && Part == m_expandButton) {
    // The name the knot uses for the button part.
    Name = QStringLiteral("Expanded");
    return;
  }
  TCustomTitledElement::GetPartName(Part, Filer, Name);
}

void TTitledElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TCustomTitledElement::Load(Loader, Knot);
  // The minimum size is read only for elements that store their position; missing keys give 0,
  // meaning no minimum.
  if (Options() & voStoresPosition)
    SetMinSize(Knot.ReadInteger(u"Width", 0), Knot.ReadInteger(u"Height", 0));
}

void TTitledElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TCustomTitledElement::Save(Saver, Knot);
  if (!(Options() & voStoresPosition)) return;
  // Zero sizes are not written, matching the 0 default used when loading.
  if (m_minWidth != 0) Knot.WriteInteger(QStringLiteral("Width"), m_minWidth);
  if (m_minHeight != 0) Knot.WriteInteger(QStringLiteral("Height"), m_minHeight);
}

bool TTitledElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  // Checked means collapsed, so expanded is set to its opposite. Without a button the command is
  // unhandled.
  if (Item == TitledPalette().Collapsed && Target == this) {
    if (!m_expandButton) return false;
    SetExpanded(!Checked);
    return true;
  }
  return TCustomTitledElement::ExecuteCommand(Target, Item, Checked);
}

void TTitledElement::CollectCommands(TCommandList &List) {
  TCustomTitledElement::CollectCommands(List);
  if (m_expandButton) AddCommand(List, TitledPalette().Collapsed);
}

void TTitledElement::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  TCustomTitledElement::GetCommandState(Item, State);
  // The command's check mark shows the collapsed state.
  if (Item == TitledPalette().Collapsed) State.Checked = !IsExpanded();
}

void TTitledElement::GetMargins(QMargins &Rect) {
  // Margins come from the theme of the frame element; zero while detached.
  if (TSheet *sheet = Sheet())
    Rect = sheet->Canvas().ThemeMargins(TSheetThemeElement(FrameElement()));
  else
    Rect = QMargins();
}

void TTitledElement::GetPadding(QMargins &Rect) {
  // Padding comes from the same theme element; zero while detached.
  if (TSheet *sheet = Sheet())
    Rect = sheet->Canvas().ThemePadding(TSheetThemeElement(FrameElement()));
  else
    Rect = QMargins();
}

void TTitledElement::Activate() {
  // Walks the children in title order, skipping expand buttons, and activates the first focusable
  // thing found in one. Without any, the element activates itself through the base.
  for (TVisualElement *c = NextNavigationChild(nullptr, true, true); c;
       c = NextNavigationChild(c, true, true)) {
    if (AsExpandButton(c)) continue;
    TVisualElement *found = nullptr;
    if (c->FindFocusable(true, true, found, false, true)) {
      found->Activate();
      return;
    }
  }
  TCustomTitledElement::Activate();
}

void TTitledElement::WriteTitle(TTitleWriter &Writer) {
  TCustomTitledElement::WriteTitle(Writer);
  // The button is added after whatever the base writes.
  if (m_expandButton) Writer.AddExpandButton(m_expandButton);
}

void TTitledElement::ExpandButtonChanged(TExpandButton *Button) {
  TCustomTitledElement::ExpandButtonChanged(Button);
  // Collapsing changes this element's size, so its parent is told as though a child's visibility
  // changed.
  if (TVisualElement *parent = VisualParent()) parent->ChildVisibilityChanged(this);
}

void TTitledElement::GetMinSize(QSize &Size) {
  TCustomTitledElement::GetMinSize(Size);
  // While attached, the theme zone size of the frame replaces the base's zero size.
  if (TSheet *sheet = Sheet()) {
    const auto frame = TSheetThemeElement(FrameElement());
    Size = QSize(sheet->Canvas().ThemeZoneWidth(frame), sheet->Canvas().ThemeZoneHeight(frame));
  }
  // The stored minimum applies only while expanded. Example: zone 30x20, minimum 200x100: expanded
  // gives 200x100, collapsed gives 30x20.
  if (IsExpanded()) Size = Size.expandedTo(QSize(m_minWidth, m_minHeight));
}

void TTitledElement::PaintFrame(TCustomSheetCanvas &Canvas, const QRect &Rect) {
  Canvas.DrawThemeElement(TSheetThemeElement(FrameElement()), Rect);
}

// --- TTitledElementWithContent ---

TTitledElementWithContent::TTitledElementWithContent(const TElementInit &Init)
    : TTitledElement(Init) {}

TVisualElement *TTitledElementWithContent::CreateContent() {
  // Created once. A missing kind gives null. A part that is not a TVisualElement leaves m_content
  // null and is not parented.
  if (m_content) return m_content;
  const TElementClass *kind = ContentClass();
  if (!kind) return nullptr;
  m_content = dynamic_cast<TVisualElement *>(kind->CreatePart(this));
  if (m_content) m_content->SetVisualParent(this);
  return m_content;
}

const TElementClass *TTitledElementWithContent::ContentClass() {
  return &TTitledTextContainer::StaticClass();
}

void TTitledElementWithContent::GetPartName(TElement *Part, const TSchemeFiler *Filer,
                                            QString &Name) {
  if (Part && Part == m_content) {
    // The name the knot uses for the content part.
    Name = QStringLiteral("Content");
    return;
  }
  TTitledElement::GetPartName(Part, Filer, Name);
}

void TTitledElementWithContent::Activate() {
  TVisualElement *found = nullptr;
  // Content comes first when it is visible and has something focusable; otherwise the walk along
  // the title runs.
  if (m_content && m_content->IsVisible() &&
      m_content->FindFocusable(true, true, found, false, true)) {
    found->Activate();
    return;
  }
  TTitledElement::Activate();
}

// LayOut hands the extra height of a minimum size to this part.
TVisualElement *TTitledElementWithContent::ContentContainer() { return m_content; }

// --- Commands ---

void TCollapsedPaletteItem::GetSound(bool Checked, QString &Name) {
  // Checked means the element is collapsing, so that sound plays.
  Name = Checked ? QStringLiteral("diExpandButtonCollapseSound")
                 : QStringLiteral("diExpandButtonExpandSound");
}

const TTitledPalette &TitledPalette() {
  // Built once on first call; a function-local static is initialised only once, even with
  // concurrent callers.
  static const TTitledPalette palette = [] {
    const TFrameworkPalette &framework = FrameworkPalette();
    const QString strip = QStringLiteral("diTitledLargeImages");
    TTitledPalette p{};
    // Both commands take their large images from the same strip, at indexes 0 and 1, with shortcut
    // keys E and M.
    p.Collapsed = new TCollapsedPaletteItem(framework.State, 20, 2492, 2493,
                                            StripImage(LargeImages(), strip, 0), 0x300);
    p.Collapsed->SetShortcut(QStringLiteral("E"));
    p.Description = new TSchemePaletteItem(framework.Actions, 30, 2490, 2491,
                                           StripImage(LargeImages(), strip, 1), 0x144);
    p.Description->SetShortcut(QStringLiteral("M"));
    return p;
  }();
  return palette;
}

}  // namespace corvina
