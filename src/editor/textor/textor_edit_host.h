// SPDX-License-Identifier: MIT
// What a text element offers its edits: content as fragments, and the editing entry points.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "editor/textor/textor_edit_operation.h"
#include "editor/textor/textor_position.h"

namespace corvina {

class TElement;
class TElementClass;
class TElementPaletteItem;
class TKnot;
class TPortion;
class TSchemeLoader;
class TSchemeSaver;
class TSchemeTextorInteractive;
class TTextAttributes;
class TTextor;

// Kinds of TTextorEditHost::Edit.
enum : int {
  ekSelection = 0,  // remove the selection, insert at the caret with the editing attributes
  ekRange = 1,      // remove the range, insert at its start with the attributes at its end
  ekWholeText = 2,  // remove everything, insert at the start with the attributes at the end
  ekAppend = 3,     // insert at the end of the text with the attributes there
};

// The side of a text element that edits work through. The text element derives from it and
// supplies its text, its interactive object while focused, and whatever its content holds
// beyond characters (inline elements); everything else has a working default here, so a
// plain text is edited as it stands.
//
// The edit operation finds its element by identifier and reaches this interface from it, so
// every change of the text, also an undo long after the focus left, goes through here.
class TTextorEditHost {
 public:
  virtual ~TTextorEditHost() = default;

  virtual TElement *EditElement() = 0;
  virtual TTextor &EditTextor() = 0;
  // The interactive object while the element is focused, else none.
  virtual TSchemeTextorInteractive *EditInteractive() = 0;
  virtual bool AcceptsTypedInput() { return true; }
  // The text may hold inline elements (pasted fragments keep them).
  virtual bool HoldsRichContent() { return false; }
  virtual void RevealEditCaret() {}
  // The drop-down list of the sheet closes (after copying, pasting, emptying the text).
  virtual void CloseDropDown() {}
  virtual TTextorEditOperation *CreateEditOperation(bool HasContent);

  // --- Content ---
  // Writes the content items of Range into Knot.
  virtual void WriteContent(TSchemeSaver &Saver, TKnot &Knot, const TTextRange &Range);
  // Reads the content items of Knot in at Position; Attributes for runs the knot gives none.
  // Answers the range the inserted content occupies.
  virtual TTextRange ReadContent(TSchemeLoader &Loader, TKnot &Knot, TTextPosition Position,
                                 int Option, TTextAttributes *Attributes);
  // Attributes for a stored "Chars" item; none: the paragraph's (or the inserting ones).
  virtual TTextAttributes *AttributesFromKnot(TKnot &Item);
  // The inline element of a portion as an item of Knot; by default inline elements are not
  // written.
  virtual void WriteInlineElement(TSchemeSaver &Saver, TKnot &Knot, TPortion &Portion);
  // An item that is no "Chars" or "Br": inserts it at Position (which then stands after it)
  // and answers true, or leaves it unread. By default items of other kinds stay unread.
  virtual bool ReadInlineElement(TSchemeLoader &Loader, TKnot &Item, TTextPosition &Position);
  // An element as an item of a fragment (InsertElements).
  virtual void WriteElementItem(TSchemeSaver &Saver, TKnot &Knot, TElement *Element);
  // The plain text of an inline element for copying as text: its CollectText.
  virtual QString InlineElementText(TPortion &Portion);
  // Pasting when the clipboard holds no text; true when something was inserted.
  virtual bool PasteData() { return false; }
  // New elements stand on paragraphs of their own (the element's option).
  virtual bool InsertsOnOwnParagraph() { return false; }
  // The inline element of the portion stands on a paragraph of its own.
  virtual bool StandsOnOwnParagraph(TPortion &) { return false; }
  // A new element was inserted by a command (the element activates it when it should).
  virtual void NewElementInserted(TElement *) {}

  // --- Editing entry points, each one undoable edit ---
  // Text is one character, a typed word or pasted text; "\r" alone is a paragraph break.
  void ReplaceSelection(const QString &Text);
  void DeleteSelection();
  // Content is borrowed (copied into the operation); none: only removing. Range for ekRange.
  void Edit(int Kind, const TTextRange *Range, bool SelectInserted, int Option, uint8_t Form,
            const TKnot *Content);
  // Inserts the elements (written into a fragment, in order) as Edit of Kind does.
  void InsertElements(int Kind, const TTextRange *Range, const std::vector<TElement *> &Elements);
  // A new element of the command's kind at Range (at the end of the text without one), on a
  // paragraph of its own when the command or the text asks for it. Answers the element.
  TElement *InsertNewElement(TElementPaletteItem *Item, const TTextRange *Range);
  void CopyText();
  void Copy();
  // False when the clipboard holds nothing this text takes (the window beeps).
  bool Paste();
  // The selection's text as the clipboard gets it from CopyText.
  QString SelectionPlainText();

  // Routes the requests of the interactive object (tinReplace) to the edits; the element calls
  // it from its notification handler.
  void InteractiveNotified(int Kind, intptr_t Param1, intptr_t Param2);

 protected:
  // Writes Range into a new fragment with a saver of Mode.
  TKnot *SaveFragment(const TTextRange &Range, uint8_t Mode, uint8_t Options);
};

}  // namespace corvina
