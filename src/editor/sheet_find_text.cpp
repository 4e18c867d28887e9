// SPDX-License-Identifier: MIT
// Find and replace inside text elements: the text flattened into one string per search.
#include "editor/sheet_find_text.h"

#include <vector>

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
// Between paragraphs, so that no match runs across a paragraph end.
constexpr char16_t kParagraphMark = u'\u2029';

// The text as one string, and where each paragraph starts in it.
struct TFlatText {
  QString Text;
  std::vector<int> Starts;

  explicit TFlatText(TTextor &Textor) {
    for (TParagraph *p = Textor.FirstParagraph; p; p = p->Next) {
      if (p != Textor.FirstParagraph) Text += QChar(kParagraphMark);
      Starts.push_back(int(Text.size()));
      for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next)
        for (int i = 0; i < portion->Length; ++i) {
          const int code = portion->CharAt(i);
          Text += code < 0 ? QChar(kElementMark) : QChar(char16_t(code));
        }
    }
  }
  int IndexOf(TTextor &Textor, const TTextPosition &Position) const {
    int paragraph = 0;
    int offset = 0;
    Textor.PairOf(Position, paragraph, offset);
    return Starts[size_t(paragraph)] + offset;
  }
  TTextPosition PositionOf(TTextor &Textor, int Index) const {
    int paragraph = int(Starts.size()) - 1;
    while (paragraph > 0 && Starts[size_t(paragraph)] > Index) --paragraph;
    TTextPosition position;
    Textor.PositionOf(paragraph, Index - Starts[size_t(paragraph)], position);
    return position;
  }
};

}  // namespace

bool FindInTextElement(TTextorElement &Element, TFindData &Search, bool Forward,
                       TVisualElement *&Next) {
  TTextor &textor = Element.Textor();
  const TFlatText flat(textor);
  int start = Forward ? 0 : int(flat.Text.size());
  int end = start;
  if (TSchemeTextorInteractive *interactive = Element.Interactive();
      interactive && Element.IsFocused()) {
    const TTextRange selection = interactive->GetSelection();
    start = flat.IndexOf(textor, selection.Start);
    end = flat.IndexOf(textor, selection.End);
    if (start > end) std::swap(start, end);
  }
  const int found = Search.FindFromSelection(&Element, flat.Text, start, end, Forward);
  if (found < 0) return Element.TVisualElement::FindNext(Search, Forward, Next);
  Element.FocusSelf();
  TSchemeTextorInteractive *interactive = Element.Interactive();
  if (!interactive) return false;
  const TTextRange match{flat.PositionOf(textor, found),
                         flat.PositionOf(textor, found + int(Search.Text.size()))};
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
