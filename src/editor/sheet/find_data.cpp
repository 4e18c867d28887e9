// SPDX-License-Identifier: MIT
// The find request: matching a window of text, whole words, and the start by the search mode.
#include "editor/sheet/find_data.h"

#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "foundation/localization.h"

namespace corvina {

namespace {

constexpr int kStrCouldNotFind = 2334;

// Marks count as word characters, so a combining accent does not split a word.
bool IsWordChar(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_') || C.isMark(); }

}  // namespace

TFindData::~TFindData() = default;

bool TFindData::Matches(TVisualElement *, QStringView Candidate) {
  // The element is not used here; the whole candidate must equal Text.
  return Candidate.compare(Text, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

void TFindData::NotFound(TSheet &Sheet) { Sheet.Inform(NotFoundText()); }

QString TFindData::NotFoundText() const {
  const QString text =
      Localization().LoadStringOr(kStrCouldNotFind, QStringLiteral("Could not find \"%1\""));
  return TLocalization::Substitute(text, {Text});
}

bool TFindData::MatchesAt(TVisualElement *Element, QStringView Source, int Pos) {
  const int length = int(Text.size());
  // Rejects an empty Text and any window that runs past either end of Source.
  if (length == 0 || Pos < 0 || Pos + length > Source.size()) return false;
  if (WholeWords) {
    // A bound is broken only when the characters on both sides of it are word characters. Example:
    // "cat" at 3 in "concat" has 'n' and 'c' on either side, so it is rejected.
    if (Pos > 0 && IsWordChar(Source[Pos - 1]) && IsWordChar(Source[Pos])) return false;
    const int end = Pos + length;
    if (end < Source.size() && IsWordChar(Source[end]) && IsWordChar(Source[end - 1])) return false;
  }
  return Matches(Element, Source.mid(Pos, length));
}

int TFindData::FindIn(TVisualElement *Element, QStringView Source, int From, bool Forward) {
  const int length = int(Text.size());
  const int size = int(Source.size());
  if (length == 0 || length > size) return -1;
  if (Forward) {
    for (int pos = std::max(0, From); pos + length <= size; ++pos)
      if (MatchesAt(Element, Source, pos)) return pos;
  } else {
    // Starts at From - length, so a match ends at or before From. Example: From 10 with a length
    // of 3 starts at 7.
    for (int pos = std::min(From, size) - length; pos >= 0; --pos)
      if (MatchesAt(Element, Source, pos)) return pos;
  }
  return -1;
}

int TFindData::FindFromSelection(TVisualElement *Element, QStringView Source, int Start, int End,
                                 bool Forward) {
  bool selectionFound = false;
  const int from = SearchFrom(Element, Source, Start, End, Forward, selectionFound);
  // When the selection counts as found, its Start is returned without a scan.
  return selectionFound ? Start : FindIn(Element, Source, from, Forward);
}

int TFindData::SearchFrom(TVisualElement *Element, QStringView Source, int Start, int End,
                          bool Forward, bool &SelectionFound) {
  // Example, searching forward: with fmFindNext a matching selection starts the scan at End, so
  // the same match is not found again; with fmReplaceFirst, Start itself is the result.
  const bool selectionMatches = End - Start == Text.size() && MatchesAt(Element, Source, Start);
  SelectionFound = Mode == fmReplaceFirst && selectionMatches;
  const bool past = Mode == fmAfterReplace || selectionMatches;
  if (Forward) return past ? End : Start;
  // Backward, the rule is mirrored: Start is the limit past the selection, and End is the limit
  // from it.
  return past ? Start : End;
}

bool IsInFindScope(const TVisualElement *Scope, const TVisualElement *Element) {
  return !Scope || Scope == Element || Scope->IsAncestorOf(Element);
}

}  // namespace corvina
