// SPDX-License-Identifier: MIT
// Find and replace inside text elements, one stretch between inline elements at a time.
#include "editor/elements/sheet_find_text.h"

#include "editor/elements/textor_element.h"
#include "editor/sheet/find_data.h"
#include "editor/textor/textor_edit_operation.h"
#include "editor/textor/textor_element_portion.h"
#include "editor/textor/textor_interactive.h"
#include "editor/textor/textor_paragraph.h"
#include "editor/textor/textor_position.h"
#include "foundation/knot.h"
#include "model/scheme_filer.h"

namespace corvina {

namespace {

bool IsElement(const TPortion *Portion) { return Portion && Portion->Kind() == pkElement; }

// A stretch of one paragraph between two inline elements, or a paragraph end: no match runs
// across an element or a paragraph end, so the search reads one stretch at a time, and never
// more of a paragraph than lies between two of its elements.
struct TStretch {
  TParagraph *Paragraph = nullptr;
  // Its first portion (none when it is empty) and the element portion right after it (none
  // at the paragraph end) and before it (none at the paragraph start).
  TPortion *First = nullptr;
  TPortion *After = nullptr;
  TPortion *Before = nullptr;
  QString Text;

  // The stretch holding Position; Local is the position's offset in it. A position right
  // before an element ends the stretch before that element.
  static TStretch At(const TTextPosition &Position, int &Local) {
    TStretch stretch;
    stretch.Paragraph = Position.Paragraph;
    TPortion *at = Position.Portion;
    TPortion *last = nullptr;
    if (!at || IsElement(at)) {
      stretch.After = at;
      last = at ? at->Prev : Position.Paragraph->LastPortion;
      if (IsElement(last)) last = nullptr;
    } else {
      last = at;
      while (last->Next && !IsElement(last->Next)) last = last->Next;
      stretch.After = last->Next;
    }
    Local = 0;
    if (last) {
      TPortion *first = last;
      while (first->Prev && !IsElement(first->Prev)) first = first->Prev;
      stretch.First = first;
      stretch.Before = first->Prev;
      for (TPortion *portion = first; portion != stretch.After; portion = portion->Next) {
        if (portion == at) Local = int(stretch.Text.size()) + Position.Offset;
        for (int i = 0; i < portion->Length; ++i)
          stretch.Text += QChar(char16_t(portion->CharAt(i)));
      }
    } else {
      stretch.Before = stretch.After ? stretch.After->Prev : Position.Paragraph->LastPortion;
    }
    if (at == stretch.After) Local = int(stretch.Text.size());
    return stretch;
  }
  // The offset of Position in this stretch, or -1 when it lies elsewhere.
  int LocalOf(const TTextPosition &Position) const {
    if (Position.Paragraph != Paragraph) return -1;
    int offset = 0;
    for (TPortion *portion = First; portion && portion != After; portion = portion->Next) {
      if (portion == Position.Portion) return offset + Position.Offset;
      offset += portion->Length;
    }
    return Position.Portion == After ? offset : -1;
  }
  // The text position of an offset in this stretch.
  TTextPosition PositionOf(int Local) const {
    for (TPortion *portion = First; portion && portion != After; portion = portion->Next) {
      if (Local < portion->Length) return {Paragraph, portion, Local};
      Local -= portion->Length;
    }
    return {Paragraph, After, 0};
  }
};

}  // namespace

bool FindInTextElement(TTextorElement &Element, TFindData &Search, bool Forward,
                       TVisualElement *&Next) {
  TTextor &textor = Element.Textor();
  TTextPosition start = Forward ? textor.FirstParagraph->Start() : textor.LastParagraph->End();
  TTextPosition end = start;
  if (TSchemeTextorInteractive *interactive = Element.Interactive();
      interactive && Element.IsFocused()) {
    const TTextRange selection = interactive->GetSelection();
    start = selection.Start;
    end = selection.End;
  }

  // The stretch the search starts in and the offset it looks from there. A selection that
  // holds an element or a paragraph end never matches.
  int from = 0;
  int found = -1;
  TStretch stretch = TStretch::At(start, from);
  if (const int local = start == end ? from : stretch.LocalOf(end); local >= 0) {
    bool selectionFound = false;
    const int startLocal = from;
    from = Search.SearchFrom(&Element, stretch.Text, startLocal, local, Forward, selectionFound);
    if (selectionFound) found = startLocal;
  } else {
    const bool past = Search.Mode == fmAfterReplace;
    if (Forward == past) stretch = TStretch::At(end, from);
  }
  const int length = int(Search.Text.size());
  while (found < 0) {
    found = Search.FindIn(&Element, stretch.Text, from, Forward);
    if (found >= 0) break;
    // An inline element on the way is searched in turn: the search goes into it, and comes
    // back to this text right past it (the sheet enters a text from its child that way).
    if (TPortion *element = Forward ? stretch.After : stretch.Before) {
      TVisualElement *inner = static_cast<TElementPortion *>(element)->Element();
      if (TVisualElement *focusable = inner ? inner->FirstSearched(Forward) : nullptr) {
        Next = focusable;
        return false;
      }
      // Nothing in it takes the focus: the search steps over it.
      const TTextPosition past{stretch.Paragraph, Forward ? element->Next : element, 0};
      stretch = TStretch::At(past, from);
      from = Forward ? 0 : int(stretch.Text.size());
      continue;
    }
    TParagraph *paragraph = Forward ? stretch.Paragraph->Next : stretch.Paragraph->Prev;
    if (!paragraph) return Element.TVisualElement::FindNext(Search, Forward, Next);
    stretch = TStretch::At(Forward ? paragraph->Start() : paragraph->End(), from);
  }

  Element.FocusSelf();
  TSchemeTextorInteractive *interactive = Element.Interactive();
  if (!interactive) return false;
  interactive->Select({stretch.PositionOf(found), stretch.PositionOf(found + length)}, !Forward);
  Next = nullptr;
  return true;
}

bool ReplaceTextSelection(TTextorElement &Element, const QString &Replacement) {
  if (Element.IsReadOnly() || !Element.Interactive() || !Element.IsFocused()) return false;
  if (Replacement.isEmpty()) {
    Element.DeleteSelection();
    return true;
  }
  TKnot content(kFragmentName);
  AppendCharsItem(content, Replacement, QString());
  Element.Edit(ekSelection, nullptr, true, 0, fmUndo, &content);
  return true;
}

}  // namespace corvina
