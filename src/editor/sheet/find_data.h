// SPDX-License-Identifier: MIT
// What a search of the sheet looks for, and the matching rules the searched elements share.
#pragma once

#include <QString>
#include <QStringView>

namespace corvina {

class TSheet;
class TVisualElement;

// Search modes: where a text element starts looking from its selection.
enum TFindMode : int {
  // A plain find next: past the selection when it matches, else from the selection.
  fmFindNext = 0,
  // After a replacement: always past the selection (the replacement itself).
  fmAfterReplace = 1,
  // The first search of a replace: a selection that already matches counts as found.
  fmReplaceFirst = 2,
};

// A find request. The sheet drives it from element to element (TSheet::FindNext); each
// element decides with Matches and the helpers below whether it holds a match.
class TFindData {
 public:
  TFindData() = default;
  TFindData(const QString &Text, bool CaseSensitive) : Text(Text), CaseSensitive(CaseSensitive) {}

  // Virtual operations, in slot order; the destructor is the slot kept for its creator.
  virtual ~TFindData();
  // Whether Text (a window of a searched text) is what is looked for.
  virtual bool Matches(TVisualElement *Element, QStringView Candidate);
  // Shows NotFoundText as information through the window of Sheet, the sheet searched.
  virtual void NotFound(TSheet &Sheet);

  // "Could not find "%1"" with Text.
  QString NotFoundText() const;

  // Whether the window of Text's length at Pos matches, and, with WholeWords, stands as a
  // word of its own in Source.
  bool MatchesAt(TVisualElement *Element, QStringView Source, int Pos);
  // The start of the nearest match in Source: forward the first one starting at From or
  // later, backward the last one ending at From or earlier; -1 when none.
  int FindIn(TVisualElement *Element, QStringView Source, int From, bool Forward);
  // The match a text element holding Source with the selection Start..End (Start <= End)
  // finds, by the rule of Mode; -1 when none.
  int FindFromSelection(TVisualElement *Element, QStringView Source, int Start, int End,
                        bool Forward);
  // Where FindFromSelection looks from (for FindIn); SelectionFound tells that the selection
  // itself counts as the match.
  int SearchFrom(TVisualElement *Element, QStringView Source, int Start, int End, bool Forward,
                 bool &SelectionFound);

  // The element inside which the search runs; none: the whole sheet.
  TVisualElement *Scope = nullptr;
  QString Text;
  bool CaseSensitive = false;
  // A match must not have a letter, digit or underscore right before or after it.
  bool WholeWords = false;
  // Past the end of the scope the search goes on from its other end, once.
  bool Wrap = false;
  int Mode = fmFindNext;
};

// Whether Element is inside Scope (itself included); any element is inside no scope.
bool IsInFindScope(const TVisualElement *Scope, const TVisualElement *Element);

}  // namespace corvina
