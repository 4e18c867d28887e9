// SPDX-License-Identifier: MIT
// What a text element's text may contain: the input flags and the character checks.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace corvina {

class TTextor;

// Bits of TTextorElement::InputFlags.
enum : uint32_t {
  tifLetters = 0x1,
  tifDigits = 0x2,
  tifUnderscore = 0x4,
  tifSpaces = 0x8,
  tifTabs = 0x10,
  tifLineFeeds = 0x20,
  tifOthers = 0x40,
  tifBeginsWithLetter = 0x80,
  tifFileNameChars = 0x100,
  tifPathChars = 0x200,
  tifLatinLetters = 0x400,
  tifInteger = 0x800,
  tifFloat = 0x1000,
  tifIgnorePercent = 0x2000,
  tifNoLeadingSpace = 0x4000,
  tifNoTrailingSpace = 0x8000,
  tifElementRequired = 0x10000,
  tifSingleElement = 0x20000,
};

// Every character class: the character checks are skipped.
constexpr uint32_t kAllCharacterClasses = 0x7F;
// The classes that let the element take typed characters.
constexpr uint32_t kTypedInputClasses =
    tifLetters | tifDigits | tifUnderscore | tifSpaces | tifOthers;
// The inline-element counts the checks look at.
constexpr uint32_t kElementCountFlags = tifElementRequired | tifSingleElement;

inline bool AcceptsTypedInput(uint32_t InputFlags) { return InputFlags & kTypedInputClasses; }

// One finding of the checks: a message id and its parameter (already prepared for a
// message text). Every finding is reported as an invalid value linked to the element.
struct TTextCheckFinding {
  int StringId = 0;
  QString Argument;
  bool operator==(const TTextCheckFinding &) const = default;
};

// The checks of a text against InputFlags, in the order the messages are reported.
// CountedElements is the number of inline elements that count (enabled, not flagged as
// not counting).
std::vector<TTextCheckFinding> CheckTextorText(TTextor &Textor, uint32_t InputFlags,
                                               int CountedElements);

// The message text of a finding in the current language.
QString TextCheckMessage(const TTextCheckFinding &Finding);

// Reads Text as the number InputFlags ask for (integer or float, "." as the decimal
// separator, no group separators; a trailing "%" dropped with tifIgnorePercent).
bool ReadsAsInteger(QString Text, uint32_t InputFlags, int *Value = nullptr);
bool ReadsAsFloat(QString Text, uint32_t InputFlags, double *Value = nullptr);

}  // namespace corvina
