// SPDX-License-Identifier: MIT
// Find and replace inside text elements, as the sheet's search runs them.
#pragma once

#include <QString>

namespace corvina {

class TFindData;
class TTextorElement;
class TVisualElement;

// Searches the text of Element from its selection by the rules of Search; a match is
// selected (the element takes the focus). Without a match, Next is the element to search
// next, as for any element. An inline element met before a match is searched in turn: Next is
// the first element in it that takes the focus; it never matches as a position of the text.
bool FindInTextElement(TTextorElement &Element, TFindData &Search, bool Forward,
                       TVisualElement *&Next);
// Replaces the focused text's selection by Replacement as one undoable edit and keeps the
// replacement selected; false when the text is read-only or not being edited.
bool ReplaceTextSelection(TTextorElement &Element, const QString &Replacement);

}  // namespace corvina
