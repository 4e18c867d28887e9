// SPDX-License-Identifier: MIT
// The information box's text: the program's own messages closed by the current language's stop.
#include "widgets/information_box.h"

#include <gtest/gtest.h>

#include "foundation/localization.h"

namespace corvina {
namespace {

// The find box's messages, read from the program's tables in the current language.
TEST(InformationBox, MessagesCloseWithTheStopOfTheCurrentLanguage) {
  struct Case {
    uint16_t language;
    const char *notFound;
    const char *replaced;
  };
  const Case cases[] = {
      {1033, "Could not find \"x\".", "The program has made 3 replacements."},
      {1031, "„x“ wurde nicht gefunden.", "Das Programm hat 3 Ersetzungen vorgenommen."},
      {1041, "「x」が見つかりません。", "3 か所を置換しました。"},
  };
  TLocalization &l = Localization();
  const uint16_t language = l.Language();
  for (const Case &c : cases) {
    l.SetLanguage(c.language);
    EXPECT_EQ(InformationText(l.FormatString(2334, "x")), QString::fromUtf8(c.notFound));
    EXPECT_EQ(InformationText(l.FormatString(2944, "3")), QString::fromUtf8(c.replaced));
  }
  l.SetLanguage(language);
}

}  // namespace
}  // namespace corvina
