// SPDX-License-Identifier: MIT
// The character checks of a text element: classes of characters, first and last characters,
// numbers and inline element counts.
#include "editor/elements/textor_element_check.h"

#include <QLocale>

#include "editor/textor/textor.h"
#include "foundation/localization.h"
#include "model/element_messages.h"

namespace corvina {

namespace {

// Message ids of the findings. TextCheckMessage looks each id up in the loaded string tables first
// and uses FallbackText only when that gives an empty text, so a new id needs a case there as
// well.
enum : int {
  kStrTextNotAllowed = 2384,
  kStrLettersNotAllowed = 2385,
  kStrOnlyLatin = 2386,
  kStrDigitsNotAllowed = 2387,
  kStrUnderscoresNotAllowed = 2388,
  kStrSpacesNotAllowed = 2389,
  kStrTabsNotAllowed = 2390,
  kStrLineFeedsNotAllowed = 2391,
  kStrSpecialNotAllowed = 2392,
  kStrFileNameChar = 2393,
  kStrPathChar = 2394,
  kStrBeginWithLetter = 2395,
  kStrNoLeadingSpace = 2396,
  kStrNotFloat = 2397,
  kStrNotInteger = 2398,
  kStrNoTrailingSpace = 2399,
  kStrElementRequired = 2402,
  kStrOneElement = 2403,
};

// The English texts, for a program whose string tables are not loaded (tools, tests).
QString FallbackText(int Id) {
  // An id with no case gives a null string. The "%1" in the file name, path, float and integer
  // texts is filled by TextCheckMessage with the finding's Argument.
  switch (Id) {
    case kStrTextNotAllowed:
      return QStringLiteral("[Text] is not allowed in the editor");
    case kStrLettersNotAllowed:
      return QStringLiteral("[Letters] are not allowed");
    case kStrOnlyLatin:
      return QStringLiteral("You can use only [Latin] letters");
    case kStrDigitsNotAllowed:
      return QStringLiteral("[Digits] are not allowed");
    case kStrUnderscoresNotAllowed:
      return QStringLiteral("[Underscore characters] are not allowed");
    case kStrSpacesNotAllowed:
      return QStringLiteral("[Spaces] are not allowed");
    case kStrTabsNotAllowed:
      return QStringLiteral("[Tab characters] are not allowed");
    case kStrLineFeedsNotAllowed:
      return QStringLiteral("[Line feed characters] are not allowed");
    case kStrSpecialNotAllowed:
      return QStringLiteral("[Special characters] are not allowed");
    case kStrFileNameChar:
      return QStringLiteral(
          "You can use only characters that are allowed in [file names], the program has "
          "detected the invalid character: \"%1\"");
    case kStrPathChar:
      return QStringLiteral(
          "You can use only characters that are allowed in [paths of the file system], the "
          "program has detected the invalid character: \"%1\"");
    case kStrBeginWithLetter:
      return QStringLiteral("Text should [begin with a letter or an underscore character]");
    case kStrNoLeadingSpace:
      return QStringLiteral("Text should not begin with a [space character]");
    case kStrNotFloat:
      return QStringLiteral("Unable to convert value \"%1\" to a [float]");
    case kStrNotInteger:
      return QStringLiteral("Unable to convert value \"%1\" to an [integer]");
    case kStrNoTrailingSpace:
      return QStringLiteral("Text should not end with a [space character]");
    case kStrElementRequired:
      return QStringLiteral("[An element] is required");
    case kStrOneElement:
      return QStringLiteral("[Using more than one element] is not allowed");
    default:
      return {};
  }
}

// Only ASCII A–Z and a–z pass. An accented letter such as 'é' is a letter for QChar::isLetter but
// not here, so with tifLatinLetters it yields fdNonLatin.
bool IsLatinLetter(QChar C) {
  const char16_t u = C.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool IsFileNameForbidden(QChar C) { return QStringView(u"\"*/:<>?\\|").contains(C); }

bool IsPathForbidden(QChar C) { return QStringView(u"\"*<>?|").contains(C); }

// Bits of what the examination found not allowed.
enum : uint32_t {
  // Bits that ClassifyCharacter returns and CheckTextorText ORs over the whole text. They are
  // separate from the tif bits, and fdNonLatin has no tif bit of its own.
  fdLetters = 0x01,
  fdNonLatin = 0x02,
  fdDigits = 0x04,
  fdUnderscores = 0x08,
  fdSpaces = 0x10,
  fdTabs = 0x20,
  fdLineFeeds = 0x40,
  fdOthers = 0x80,
};

// Gives at most one fd bit for one character, or 0 when it is allowed. The order of tests matters:
// space, digit and underscore are caught before the letter test, and anything that is none of
// these falls to fdOthers.
uint32_t ClassifyCharacter(QChar C, uint32_t InputFlags) {
  const char16_t u = C.unicode();
  if (u == 9) return fdTabs;
  if (u == 10 || u == 13) return fdLineFeeds;
  if (u == ' ') return (InputFlags & tifSpaces) ? 0u : uint32_t(fdSpaces);
  if (u >= '0' && u <= '9') return (InputFlags & tifDigits) ? 0u : uint32_t(fdDigits);
  if (u == '_') return (InputFlags & tifUnderscore) ? 0u : uint32_t(fdUnderscores);
  if (C.isLetter()) {
    if (!(InputFlags & tifLetters)) return fdLetters;
    // Letters are allowed here. With tifLatinLetters set, 'ж' gives fdNonLatin and 'A' gives 0.
    // Without tifLatinLetters, any letter gives 0.
    return (InputFlags & tifLatinLetters) && !IsLatinLetter(C) ? uint32_t(fdNonLatin) : 0u;
  }
  return (InputFlags & tifOthers) ? 0u : uint32_t(fdOthers);
}

// The characters of a text portion; other portions give none.
QString TextOf(const TPortion *Portion) {
  // A null or non-text portion gives an empty string. Callers can therefore pass the first portion
  // of a paragraph that starts with an inline element.
  if (!Portion || Portion->Kind() != pkText) return {};
  QString chars(Portion->Length, QChar());
  // The buffer holds Length characters and is cut to the count that CopyChars returns.
  chars.resize(Portion->CopyChars(0, Portion->Length, chars.data()));
  return chars;
}

QString StripPercent(QString Text, uint32_t InputFlags) {
  // Only one '%' is dropped, and only when it is the very last character, because trimming comes
  // later. "50%" reads as 50, but "50% " keeps its '%' and fails.
  if ((InputFlags & tifIgnorePercent) && Text.endsWith(QLatin1Char('%'))) Text.chop(1);
  return Text;
}

const QLocale &NumberLocale() {
  // Built once on first use. The C locale makes '.' the decimal separator whatever the user's
  // locale is, and RejectGroupSeparator makes "1,000" fail instead of reading 1000.
  static const QLocale locale = [] {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return c;
  }();
  return locale;
}

}  // namespace

bool ReadsAsInteger(QString Text, uint32_t InputFlags, int *Value) {
  bool ok = false;
  // Surrounding whitespace is trimmed away. *Value is written only on success, so on failure the
  // caller's value stays as it was.
  const int value = NumberLocale().toInt(StripPercent(Text, InputFlags).trimmed(), &ok);
  if (ok && Value) *Value = value;
  return ok;
}

namespace {

// A whole number of up to fifteen digits with an optional minus, nothing around it: what a
// database's number fields hold nearly always. Its value is exact in a double, and the
// number locale reads it the same; everything else goes to the locale.
bool ReadsAsPlainInteger(QStringView Text, double *Value) {
  // Runs on the raw text: it does not strip '%' or trim. So "12%", " 7" and "+5" all fall through
  // to the locale path.
  const bool negative = Text.startsWith(u'-');
  const QStringView digits = negative ? Text.mid(1) : Text;
  if (digits.isEmpty() || digits.size() > 15) return false;
  int64_t n = 0;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return false;
    // Fifteen digits stay below 2^53, so n fits in int64_t and converts to a double exactly. For
    // example "-0042" gives digits "0042", then n = 42, then -42.0.
    n = n * 10 + (c.unicode() - u'0');
  }
  if (Value) *Value = negative ? -double(n) : double(n);
  return true;
}

}  // namespace

bool ReadsAsFloat(QString Text, uint32_t InputFlags, double *Value) {
  if (ReadsAsPlainInteger(Text, Value)) return true;
  bool ok = false;
  const double value = NumberLocale().toDouble(StripPercent(Text, InputFlags).trimmed(), &ok);
  if (ok && Value) *Value = value;
  return ok;
}

std::vector<TTextCheckFinding> CheckTextorText(TTextor &Textor, uint32_t InputFlags,
                                               int CountedElements) {
  std::vector<TTextCheckFinding> findings;
  auto add = [&](int Id, const QString &Argument = {}) { findings.push_back({Id, Argument}); };

  // Three paths. When no typed class is set, the only finding is "text not allowed". A partial set
  // of classes gets the character walk. Exactly kAllCharacterClasses, with no other bit, skips the
  // walk. For example tifInteger alone (0x800) sets no typed class, so any text gives
  // kStrTextNotAllowed.
  if (InputFlags != kAllCharacterClasses && !AcceptsTypedInput(InputFlags)) {
    // No typed characters: any text at all is the one finding. The characters of a
    // paragraph's text portions stand in its buffer, so no portion is looked at, and the
    // first paragraph with text ends the walk (a content text of records has none).
    for (TParagraph *p = Textor.FirstParagraph; p; p = p->Next)
      if (p->Characters().Size() > 0) {
        add(kStrTextNotAllowed);
        break;
      }
  } else if (InputFlags != kAllCharacterClasses) {
    // found gathers the fd bits of every text portion in every paragraph. fileNameChar and
    // pathChar keep only the first offending character in text order.
    uint32_t found = 0;
    QChar fileNameChar, pathChar;
    for (TParagraph *p = Textor.FirstParagraph; p; p = p->Next)
      for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next) {
        if (portion->Kind() != pkText) continue;
        const QString chars = TextOf(portion);
        for (QChar c : chars) {
          found |= ClassifyCharacter(c, InputFlags);
          if ((InputFlags & tifFileNameChars) && fileNameChar.isNull() && IsFileNameForbidden(c))
            fileNameChar = c;
          if ((InputFlags & tifPathChars) && pathChar.isNull() && IsPathForbidden(c)) pathChar = c;
        }
      }
    // For one InputFlags value, a letter yields either fdLetters or fdNonLatin, never both. So at
    // most one letter finding is added.
    if (found & fdLetters)
      add(kStrLettersNotAllowed);
    else if (found & fdNonLatin)
      add(kStrOnlyLatin);
    // The findings are added in this fixed order, which is the order the messages are reported in.
    if (found & fdDigits) add(kStrDigitsNotAllowed);
    if (found & fdUnderscores) add(kStrUnderscoresNotAllowed);
    if (found & fdSpaces) add(kStrSpacesNotAllowed);
    if (found & fdTabs) add(kStrTabsNotAllowed);
    if (found & fdLineFeeds) add(kStrLineFeedsNotAllowed);
    if (found & fdOthers) add(kStrSpecialNotAllowed);
    if (!fileNameChar.isNull()) add(kStrFileNameChar, PrepareForMessage(QString(fileNameChar)));
    if (!pathChar.isNull()) add(kStrPathChar, PrepareForMessage(QString(pathChar)));
  }

  // The first and last characters, copied only for the flags that look at them.
  const bool spaceRules = (InputFlags & tifSpaces) &&
                          (InputFlags & (tifNoLeadingSpace | tifNoTrailingSpace));
  // The space rules apply only when spaces are allowed. When they are not, the class walk above
  // has already reported any space.
  if ((InputFlags & tifBeginsWithLetter) || spaceRules) {
    // Only the first portion of the first paragraph is read. If it is an element portion, first is
    // empty and neither the letter rule nor the leading-space rule fires.
    const QString first = TextOf(Textor.FirstParagraph->FirstPortion);
    if ((InputFlags & tifBeginsWithLetter) && !first.isEmpty() && !first[0].isLetter() &&
        first[0] != QLatin1Char('_'))
      add(kStrBeginWithLetter);
    if (spaceRules) {
      // The trailing rule is tried only when there is no leading finding. With both flags, " a "
      // gives only kStrNoLeadingSpace.
      if ((InputFlags & tifNoLeadingSpace) && first.startsWith(QLatin1Char(' ')))
        add(kStrNoLeadingSpace);
      else if ((InputFlags & tifNoTrailingSpace) &&
               TextOf(Textor.LastParagraph->LastPortion).endsWith(QLatin1Char(' ')))
        add(kStrNoTrailingSpace);
    }
  }

  if (InputFlags & (tifFloat | tifInteger)) {
    const QString text = Textor.GetText();
    // An empty text passes both number checks. When both bits are set, tifFloat is the one
    // checked.
    if (!text.isEmpty()) {
      if (InputFlags & tifFloat) {
        if (!ReadsAsFloat(text, InputFlags)) add(kStrNotFloat, PrepareForMessage(text));
      } else if (!ReadsAsInteger(text, InputFlags)) {
        add(kStrNotInteger, PrepareForMessage(text));
      }
    }
  }

  // CountedElements comes from the caller. These two checks do not look at the text at all.
  if ((InputFlags & tifElementRequired) && CountedElements == 0) add(kStrElementRequired);
  if ((InputFlags & tifSingleElement) && CountedElements > 1) add(kStrOneElement);
  return findings;
}

QString TextCheckMessage(const TTextCheckFinding &Finding) {
  QString text = Localization().LoadString(Finding.StringId);
  if (text.isEmpty()) text = FallbackText(Finding.StringId);
  // The test is isNull, not isEmpty. A finding without an argument keeps its "%1", while an empty
  // but non-null argument removes it.
  if (!Finding.Argument.isNull()) text.replace(QStringLiteral("%1"), Finding.Argument);
  return text;
}

}  // namespace corvina
