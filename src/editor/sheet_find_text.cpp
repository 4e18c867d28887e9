// SPDX-License-Identifier: MIT
// Find and replace inside text elements, paragraph by paragraph.
#include "editor/sheet_find_text.h"

#include <algorithm>
#include <utility>

#include "editor/find_data.h"
#include "editor/textor_edit_operation.h"
#include "editor/textor_element_portion.h"
#include "editor/textor_element.h"
#include "editor/textor_interactive.h"
#include "editor/textor_paragraph.h"
#include "foundation/knot.h"
#include "model/scheme_filer.h"

namespace corvina {

namespace {

// An inline element: one position that matches nothing and ends a word.
constexpr char16_t kElementMark = u'\uFFFC';

// A paragraph's positions as characters. Matches never run across a paragraph end, so the
// search builds one paragraph at a time and stops at the first match.
QString ParagraphText(const TParagraph *Paragraph) {
  QString text;
  for (TPortion *portion = Paragraph->FirstPortion; portion; portion = portion->Next)
    for (int i = 0; i < portion->Length; ++i) {
      const int code = portion->CharAt(i);
      text += code < 0 ? QChar(kElementMark) : QChar(char16_t(code));
    }
  return text;
}

// The inline element at Offset of Paragraph, if one stands there.
TVisualElement *InlineElementAt(TParagraph *Paragraph, int Offset) {
  for (TPortion *portion = Paragraph->FirstPortion; portion; portion = portion->Next) {
    if (Offset < portion->Length) {
      if (portion->Kind() != pkElement) return nullptr;
      return static_cast<TElementPortion *>(portion)->Element();
    }
    Offset -= portion->Length;
  }
  return nullptr;
}

// The nearest inline element met from From in the direction before the match at Found
// (-1: none), as an offset into Text; -1 when the match (or the paragraph's end) comes first.
int ElementOnTheWay(const QString &Text, int From, int Found, int Length, bool Forward) {
  if (Forward) {
    const int at = int(Text.indexOf(kElementMark, std::max(0, From)));
    return at >= 0 && (Found < 0 || at < Found) ? at : -1;
  }
  const int last = std::min(From, int(Text.size())) - 1;
  if (last < 0) return -1;
  const int at = int(Text.lastIndexOf(kElementMark, last));
  return at >= 0 && (Found < 0 || at >= Found + Length) ? at : -1;
}

}  // namespace

bool FindInTextElement(TTextorElement &Element, TFindData &Search, bool Forward,
                       TVisualElement *&Next) {
  TTextor &textor = Element.Textor();
  TParagraph *first = Forward ? textor.FirstParagraph : textor.LastParagraph;
  TTextPosition start = Forward ? first->Start() : first->End();
  TTextPosition end = start;
  if (TSchemeTextorInteractive *interactive = Element.Interactive();
      interactive && Element.IsFocused()) {
    const TTextRange selection = interactive->GetSelection();
    start = selection.Start;
    end = selection.End;
    if (textor.ComparePositions(start, end) > 0) std::swap(start, end);
  }
  int startParagraph = 0, startOffset = 0, endParagraph = 0, endOffset = 0;
  textor.PairOf(start, startParagraph, startOffset);
  textor.PairOf(end, endParagraph, endOffset);

  // The paragraph the search starts in, and the offset it looks from there.
  TParagraph *paragraph = nullptr;
  int from = 0;
  int found = -1;
  QString text;
  if (startParagraph == endParagraph) {
    paragraph = start.Paragraph;
    text = ParagraphText(paragraph);
    bool selectionFound = false;
    from = Search.SearchFrom(&Element, text, startOffset, endOffset, Forward, selectionFound);
    if (selectionFound) found = startOffset;
  } else {
    // A selection over a paragraph end never matches.
    const bool past = Search.Mode == fmAfterReplace;
    const bool atEnd = Forward == past;
    paragraph = atEnd ? end.Paragraph : start.Paragraph;
    text = ParagraphText(paragraph);
    from = atEnd ? endOffset : startOffset;
  }
  const int length = int(Search.Text.size());
  while (found < 0) {
    found = Search.FindIn(&Element, text, from, Forward);
    // An inline element on the way is searched in turn: the search goes into it, and comes
    // back to this text right past it (the sheet enters a text from its child that way).
    if (const int at = ElementOnTheWay(text, from, found, length, Forward); at >= 0) {
      TVisualElement *inner = InlineElementAt(paragraph, at);
      TVisualElement *focusable = nullptr;
      if (inner && inner->FindFocusable(true, Forward, focusable, false, true) && focusable) {
        Next = focusable;
        return false;
      }
      // Nothing in it takes the focus: the search steps over it.
      from = Forward ? at + 1 : at;
      found = -1;
      continue;
    }
    if (found >= 0) break;
    paragraph = Forward ? paragraph->Next : paragraph->Prev;
    if (!paragraph) return Element.TVisualElement::FindNext(Search, Forward, Next);
    text = ParagraphText(paragraph);
    from = Forward ? 0 : int(text.size());
  }

  Element.FocusSelf();
  TSchemeTextorInteractive *interactive = Element.Interactive();
  if (!interactive) return false;
  const int index = paragraph->Index();
  TTextRange match;
  textor.PositionOf(index, found, match.Start);
  textor.PositionOf(index, found + length, match.End);
  interactive->Select(match, !Forward);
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
