// SPDX-License-Identifier: MIT
// Find and replace inside text elements, paragraph by paragraph.
#include "editor/sheet_find_text.h"

#include <utility>

#include "editor/find_data.h"
#include "editor/textor_edit_operation.h"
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

  // The paragraph the search starts in, and the match there.
  TParagraph *paragraph = nullptr;
  int found = -1;
  if (startParagraph == endParagraph) {
    paragraph = start.Paragraph;
    found = Search.FindFromSelection(&Element, ParagraphText(paragraph), startOffset, endOffset,
                                     Forward);
  } else {
    // A selection over a paragraph end never matches.
    const bool past = Search.Mode == fmAfterReplace;
    const bool atEnd = Forward == past;
    paragraph = atEnd ? end.Paragraph : start.Paragraph;
    found =
        Search.FindIn(&Element, ParagraphText(paragraph), atEnd ? endOffset : startOffset, Forward);
  }
  while (found < 0) {
    paragraph = Forward ? paragraph->Next : paragraph->Prev;
    if (!paragraph) return Element.TVisualElement::FindNext(Search, Forward, Next);
    const QString text = ParagraphText(paragraph);
    found = Search.FindIn(&Element, text, Forward ? 0 : int(text.size()), Forward);
  }

  Element.FocusSelf();
  TSchemeTextorInteractive *interactive = Element.Interactive();
  if (!interactive) return false;
  const int index = paragraph->Index();
  TTextRange match;
  textor.PositionOf(index, found, match.Start);
  textor.PositionOf(index, found + int(Search.Text.size()), match.End);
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
