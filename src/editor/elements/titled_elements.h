// SPDX-License-Identifier: MIT
// Described and titled elements: descriptions, title rows, expand buttons and the commands.
#pragma once

#include <memory>
#include <utility>

#include "editor/elements/simple_elements.h"
#include "editor/elements/title_writer.h"
#include "model/palette.h"

namespace corvina {

// An element that may carry a description: a floating note that is a model part of the
// element (key "Description") but a visual child of the sheet's root, placed beside the
// element's top right corner.
class TCustomDescribedElement : public TVisualElement {
  CORVINA_ELEMENT(TCustomDescribedElement)
 public:
  explicit TCustomDescribedElement(const TElementInit &Init);

  // The description part, or none.
  TVisualElement *DescriptionField() const { return m_description; }
  // Creates the description part when there is none (of DescriptionFieldClass) and returns
  // it; none when that class is cleared.
  TVisualElement *CreateDescription();
  // The kind of description parts: TDescriptionField unless set otherwise (tests).
  static const TElementClass *&DescriptionFieldClass();
  // Puts the description beside the element in the coordinates of the sheet's root.
  void PlaceDescription();

  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void BoundsChanged(const QRect &OldBounds, int OldDescent) override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void CollectCommands(TCommandList &List) override;
  void EffectiveDisabledChanged() override;
  void VisibilityChanged() override;
  void PositionChanged() override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void DetachFromSheet() override;

 private:
  void AttachDescription();

  TVisualElement *m_description = nullptr;
};

// Bits of TCustomTitledElement::TitleOptions.
enum : uint8_t {
  toFrameA = 0x01,  // frame theme element 4
  toFrameB = 0x02,  // frame theme element 5
  toFrameC = 0x04,  // frame theme element 6
  toRelayoutOnViewSize = 0x08,
};

// An element that lays its visual children out in rows written by a title writer. Children
// that the title does not place are hidden.
class TCustomTitledElement : public TCustomDescribedElement {
  CORVINA_ELEMENT(TCustomTitledElement)
 public:
  explicit TCustomTitledElement(const TElementInit &Init);
  ~TCustomTitledElement() override;

  bool LayoutLock() const { return m_layoutLock; }
  uint8_t TitleOptions() const { return m_titleOptions; }
  void SetTitleOptions(uint8_t Value);
  // The items of the last layout (none before the first), written again when they were
  // let go of (see SetTitleKeptOnDemand); none while detached from a sheet then.
  const TTitleWriter *Title();
  // An element made by the hundred thousand (a database's record) lets go of its title's
  // items after each layout: its children's bounds and its own are all that stay. Painting,
  // navigation, search and the children's visibility write the items again on demand, from
  // the same children and the same placed width, so that they stand exactly where the
  // layout put them; the items then stay until the next layout, or until painting has
  // written the titles of kTitlesKeptOnDemand such elements since (scrolling through a large
  // database keeps a few screens' worth).
  void SetTitleKeptOnDemand(bool Value) { m_titleOnDemand = Value; }
  // The element holds its title's items now.
  bool HoldsTitle() const { return m_title != nullptr; }
  static constexpr size_t kTitlesKeptOnDemand = 1024;

  bool IsChildShown(TVisualElement *Child) override;
  void ChildBoundsChanged(TVisualElement *Child, const QRect &OldBounds, int OldDescent) override;
  void ChildVisibilityChanged(TVisualElement *Child) override;
  void GetCaret(int &Kind, QRect &Rect) override;
  // Along the title: left and right follow the items, up and down move to the nearest
  // element of the row above or below.
  TVisualElement *NextNavigationChild(TVisualElement *Child, bool Horizontal,
                                      bool Forward) override;
  void RevealChild(TVisualElement *Child) override;
  // The title's children left to right, then those a collapsed expand button hides.
  TVisualElement *NextSearchChild(TVisualElement *Child, bool Forward) override;
  bool IsChildRevealable(TVisualElement *Child) override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  bool ChildRequest(TVisualElement *Child, int Request, intptr_t P1, intptr_t P2) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void GetAvailableSize(TVisualElement *Child, QSize &Size) override;

  // Virtual operations added, in slot order.
  virtual void WriteTitle(TTitleWriter &Writer);
  virtual void ExpandButtonChanged(TExpandButton *Button);
  // The text part that takes the extra height of a minimum size; none by default.
  virtual TVisualElement *ContentContainer();
  virtual void GetMinSize(QSize &Size);
  virtual void PaintFrame(TCustomSheetCanvas &Canvas, const QRect &Rect);

  // Lays the element out now (only while attached, visible, not destroying and not inside
  // its own layout). While the children relayout themselves (Relayout), a layout they ask
  // for is held and done once after them.
  void LayOut();
  // Holds the element's layouts as its Relayout does, from outside: a caller that changes
  // several children (the common width of a record's fields) lays it out once. Answers
  // whether it was held already; ReleaseLayout takes that answer and, when it ends the
  // hold, lays out if a layout was asked for meanwhile.
  bool HoldLayout() { return std::exchange(m_layoutHeld, true); }
  void ReleaseLayout(bool WasHeld);

 private:
  // The title's items, written again when they were let go of; none while detached then.
  // Painting lets the oldest title written on demand go when there are too many.
  TTitleWriter *CurrentTitle(bool Painting = false);
  // Frees the items until they are asked for again (elements that keep them on demand).
  void LetTitleGo();

  bool m_layoutLock = false;
  bool m_layoutHeld = false;
  bool m_layoutWanted = false;
  bool m_titleOnDemand = false;
  // The last layout's items were let go of; m_placedWidth and m_placedExtra are the width
  // and extra height it placed them with.
  bool m_titleDropped = false;
  // In the list of elements whose titles painting wrote on demand.
  bool m_titleListed = false;
  uint8_t m_titleOptions = 0;
  int m_placedWidth = 0;
  int m_placedExtra = 0;
  std::unique_ptr<TTitleWriter> m_title;
};

// A titled element with a frame, an optional expand button (its first part and first visual
// child, key "Expanded") and an optional minimum size.
class TTitledElement : public TCustomTitledElement {
  CORVINA_ELEMENT(TTitledElement)
 public:
  explicit TTitledElement(const TElementInit &Init);

  TExpandButton *ExpandButton() const { return m_expandButton; }
  int MinWidth() const { return m_minWidth; }
  int MinHeight() const { return m_minHeight; }
  void SetMinSize(int Width, int Height);
  bool IsExpanded() const;
  bool HasExpandButton() const { return m_expandButton != nullptr; }
  // Through the button's undoable operation; nothing without a button.
  void SetExpanded(bool Value);
  // Creates the button (once) as the first part and first visual child.
  TExpandButton *CreateExpandButton(bool DefaultExpanded = true);
  // The theme element of the frame: 4, 5 or 6 by the first frame bit set, else 3.
  int FrameElement() const;

  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void CollectCommands(TCommandList &List) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  void GetMargins(QMargins &Rect) override;
  void GetPadding(QMargins &Rect) override;
  void Activate() override;

  void WriteTitle(TTitleWriter &Writer) override;
  void ExpandButtonChanged(TExpandButton *Button) override;
  void GetMinSize(QSize &Size) override;
  void PaintFrame(TCustomSheetCanvas &Canvas, const QRect &Rect) override;

 private:
  TExpandButton *m_expandButton = nullptr;
  int m_minWidth = 0;
  int m_minHeight = 0;
};

// A titled element with a text content part (key "Content") of the kind ContentClass names.
class TTitledElementWithContent : public TTitledElement {
  CORVINA_ELEMENT(TTitledElementWithContent)
 public:
  explicit TTitledElementWithContent(const TElementInit &Init);

  TVisualElement *Content() const { return m_content; }
  // Creates the content part (once) of ContentClass; none while that kind is missing.
  TVisualElement *CreateContent();
  // The kind of content parts: TTitledTextContainer by default.
  virtual const TElementClass *ContentClass();

  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void Activate() override;
  TVisualElement *ContentContainer() override;

 private:
  TVisualElement *m_content = nullptr;
};

// The "Collapsed" command: checked while the element is collapsed.
class TCollapsedPaletteItem : public TSchemePaletteItem {
 public:
  using TSchemePaletteItem::TSchemePaletteItem;

  void GetSound(bool Checked, QString &Name) override;
};

// The palette items of titled and described elements.
struct TTitledPalette {
  TCollapsedPaletteItem *Collapsed;  // 2492 "Collapsed" in "State"
  TSchemePaletteItem *Description;   // 2490 "Description" in "Actions"
};
// Registers the items on first use (part of start-up registration).
const TTitledPalette &TitledPalette();

}  // namespace corvina
