// SPDX-License-Identifier: MIT
// The global palette of editing commands: groups, items, flags and the execution protocol.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "foundation/hooks.h"
#include "foundation/node.h"

namespace corvina {

class TElement;
class TElementClass;
class TSchemeImages;
class TSchemePaletteItem;

// Flags of a palette item (16 bits).
enum : uint16_t {
  pfSelectionOnly = 0x0001,    // offered only for a selection of several elements
  pfNoSelection = 0x0002,      // never offered for a selection
  pfSingleSelection = 0x0004,  // offered only for a single selected element
  pfAlwaysDisabled = 0x0008,   // always shown disabled
  pfInert = 0x0010,            // set on several items; no effect in the model
  pfNoUpdateBracket = 0x0020,  // executes without the sheet's update bracket
  pfChangesDocument = 0x0040,  // disabled while the element is read-only
  pfBreaksParagraph = 0x0080,  // inserts an element that breaks a rich text's paragraph
  pfLargeImage = 0x0100,       // uses the large image
  pfToggle = 0x0200,           // shown pressed when the element reports it checked
  pfRadio = 0x0400,            // a radio choice; State holds its radio group
  pfNewColumn = 0x0800,        // starts a new panel column; a separator in a drop-down
  pfImageOnly = 0x1000,        // shown by its image only, without caption
  pfDropDown = 0x2000,         // its sub-items or choices open as a drop-down
  pfSplitButton = 0x4000,      // the command plus a separate drop-down button
};

// What an element says about a command, asked each time: it starts enabled and not checked.
struct TPaletteItemState {
  bool Enabled = true;
  bool Checked = false;
};

// How the palette window shows one command: filled from the item, then adjusted by the
// focused element (TVisualElement::TunePaletteItem), for example by the owner of a part.
struct TPaletteItemTune {
  TNode *Parent = nullptr;  // the group or item under which the command is shown
  QString Caption;
  int SmallImage = -1;
  int LargeImage = -1;
  uint16_t Flags = 0;
  int RadioGroup = 0;
  QString Letter;  // the Ctrl letter; empty: the window numbers the button
};

// What the palette needs from the editor, which it cannot call directly: the command
// operations of visual elements and the sounds of their sheet. The editor installs them at
// start-up (PaletteHooks, a seam of the hooks registry). Without them no element handles a
// command, every state stays as it started, no element is read-only and nothing sounds. The
// sheet's update bracket comes from the element operation seam (ElementOperationHooks).
struct TPaletteHooks {
  // The element's ExecuteCommand (Element, Item, Checked): true when it handled the command.
  bool (*ExecuteCommand)(TElement *Element, TSchemePaletteItem *Item, bool Checked) = nullptr;
  // The element's GetCommandState (Item, State).
  void (*GetCommandState)(TElement *Element, TSchemePaletteItem *Item,
                          TPaletteItemState &State) = nullptr;
  // Whether the element is read-only (its own option, its sheet or its scheme).
  bool (*IsReadOnly)(TElement *Element) = nullptr;
  // Plays the named sound through the sheet the element is attached to, if any.
  void (*PlaySound)(TElement *Element, const QString &Name) = nullptr;
};
THookSeam<TPaletteHooks> &PaletteHooks();

// A node of the palette tree. A new node takes its place among its siblings by order, the
// highest first (after those of the same order), so the subs of every node are always in
// the order in which they are presented.
class TPaletteNode : public TNode {
 public:
  // Attaches the node to Parent (none: stays detached) by its order.
  TPaletteNode(TNode *Parent, int Order);

  int Order() const { return m_order; }

  TPaletteNode *FirstNode() const;
  TPaletteNode *NextNode() const;

 private:
  int m_order;
};

// A group of the palette: a panel of the palette window. Its caption is the text of its
// caption id in the current language, empty for id 0.
class TPaletteGroup : public TPaletteNode {
 public:
  TPaletteGroup(TNode *Parent, int Order, int CaptionId);

  int CaptionId() const { return m_captionId; }
  QString Caption() const;

 private:
  int m_captionId;
};

// A command of the palette, or a plain item that only holds sub-items (shown as a drop-down
// of the item with pfDropDown).
class TPaletteItem : public TPaletteNode {
 public:
  // Image goes to the large index with pfLargeImage, else to the small one; the other index
  // is -1. A radio item (pfRadio) starts in radio group 1.
  TPaletteItem(TNode *Parent, int Order, int CaptionId, int HintId, int Image, uint16_t Flags);

  int CaptionId() const { return m_captionId; }
  int HintId() const { return m_hintId; }
  QString Caption() const;
  QString Hint() const;
  // Indexes into SmallImages() and LargeImages(), or -1.
  int SmallImage() const { return m_smallImage; }
  int LargeImage() const { return m_largeImage; }
  uint16_t Flags() const { return m_flags; }
  bool HasFlags(uint16_t Bits) const { return (m_flags & Bits) == Bits; }
  // A key name used with Ctrl ("D"); empty for most items.
  const QString &Shortcut() const { return m_shortcut; }
  void SetShortcut(const QString &Key) { m_shortcut = Key; }
  // The radio group of a radio item; 0 for other items.
  int State() const { return m_state; }
  void SetState(int Value) { m_state = Value; }

 private:
  int m_captionId;
  int m_hintId;
  int m_smallImage = -1;
  int m_largeImage = -1;
  uint16_t m_flags;
  QString m_shortcut;
  int m_state = 0;
};

// A command that acts on elements. A negative image becomes the first image of the
// framework's strip (of the large list with pfLargeImage, else of the small one).
class TSchemePaletteItem : public TPaletteItem {
 public:
  TSchemePaletteItem(TNode *Parent, int Order, int CaptionId, int HintId, int Image,
                     uint16_t Flags);

  // Virtual operations added, in slot order.
  // Inside the sheet's update bracket (unless pfNoUpdateBracket): the element's
  // ExecuteCommand. True when the element handled the command.
  virtual bool ExecuteOn(TElement *Element, bool Checked);
  // ExecuteOn for each element, in order, whose state (QueryState) says enabled.
  virtual void ExecuteOnList(const std::vector<TElement *> &Elements, bool Checked);
  // The name of the sound resource played when the command runs.
  virtual void GetSound(bool Checked, QString &Name);

  // The element's answer about this command: its GetCommandState, and not enabled while the
  // item is always disabled or changes the document of a read-only element.
  TPaletteItemState QueryState(TElement *Element);
};

// A command that inserts an element of one kind; its flags always have 0x42.
class TElementPaletteItem : public TSchemePaletteItem {
 public:
  TElementPaletteItem(TNode *Parent, int Order, const TElementClass *ElementClass, int CaptionId,
                      int HintId, int Image, uint16_t Flags);

  const TElementClass *ElementClass() const { return m_elementClass; }

  void GetSound(bool Checked, QString &Name) override;

 private:
  const TElementClass *m_elementClass;
};

// A command with a list of choices, each a caption and a value text.
class TSubExecutablePaletteItem : public TSchemePaletteItem {
 public:
  using TSchemePaletteItem::TSchemePaletteItem;

  // Virtual operations added, in slot order.
  virtual void ExecuteSub(TElement *Element, const QString &Value);
  // ExecuteSub for each element, in order, whose state (QueryState) says enabled.
  virtual void ExecuteSubOnList(const std::vector<TElement *> &Elements, const QString &Value);
  // The choices offered for Element: Captions and Values of the same length.
  virtual void GetChoices(TElement *Element, QStringList &Captions, QStringList &Values) = 0;
};

// The "Disabled" command; visual elements answer it themselves.
class TDisablePaletteItem : public TSchemePaletteItem {
 public:
  using TSchemePaletteItem::TSchemePaletteItem;

  void GetSound(bool Checked, QString &Name) override;
};

// The root of the palette tree; its subs are the top-level groups.
class TPalette : public TNode {
 public:
  TPalette() = default;

  // The first element item for Class, depth first over all groups and items; none when no
  // item inserts that class.
  TElementPaletteItem *FindElementItem(const TElementClass *Class) const;
};

// The program's one palette, created with the framework's groups and items on first use;
// each unit registers its groups and items under it (or under the framework's nodes below)
// once at start-up.
TPalette &Palette();

// The framework's groups and items, for the units that register under them.
struct TFrameworkPalette {
  TPaletteGroup *Actions;         // 2320 "Actions", order 1000
  TPaletteGroup *Options;         // 2321 "Options", order 800
  TPaletteGroup *Insert;          // 2322 "Insert", order 700
  TPaletteGroup *State;           // 2324 "State", order 150
  TPaletteGroup *Additional;      // 2323 "Additional", order 100
  TPaletteItem *InsertOther;      // 2325 "Other" in "Insert"; holds no sub-items
  TPaletteItem *AdditionalOther;  // 2325 "Other" in "Additional"; the other element kinds
  TDisablePaletteItem *Disable;   // 2335 "Disabled" in "State"
};
const TFrameworkPalette &FrameworkPalette();

// The index in List of image Offset of the embedded strip Strip; the strip is appended to
// List the first time it is asked for. For lists that live as long as the program (the
// global ones): units give their palette images with it.
int StripImage(TSchemeImages &List, const QString &Strip, int Offset);

// The execution protocol of the palette window.
//
// For the focused element: plays the item's sound through the element's sheet, then
// ExecuteOn. Nothing happens (and nothing sounds) when the element's state says disabled.
// True when the element handled the command.
bool RunPaletteItem(TSchemePaletteItem *Item, TElement *Focused, bool Checked);
// A choice of a sub-executable item for the focused element: ExecuteSub, without a sound;
// nothing when the element's state says disabled.
void RunPaletteChoice(TSubExecutablePaletteItem *Item, TElement *Focused, const QString &Value);
// For the selected visual children (Targets) of the focused element: inside the sheet's
// update bracket (unless pfNoUpdateBracket) and one undo group of the focused element's
// scheme, plays the sound and runs ExecuteOnList.
void RunPaletteItemOnSelection(TSchemePaletteItem *Item, TElement *Focused,
                               const std::vector<TElement *> &Targets, bool Checked);
// The same for a choice: ExecuteSubOnList, without a sound.
void RunPaletteChoiceOnSelection(TSubExecutablePaletteItem *Item, TElement *Focused,
                                 const std::vector<TElement *> &Targets, const QString &Value);

}  // namespace corvina
