// SPDX-License-Identifier: MIT
// Date-time format masks and formatting with them.
#include "editor/elements/date_time_mask.h"

#include <QLocale>
#include <algorithm>

#include "editor/sheet/drop_down_list.h"

namespace corvina {

namespace {

// The separator between the day, month and year of the locale's short date format.
QString LocaleDateSeparator() {
  // For a short format "dd.MM.yyyy" the first non-letter is ".", so the separator is ".".
  const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  for (QChar c : format)
    if (!c.isLetter()) return QString(c);
  // A format made only of letters has no separator, so "/" is the fallback.
  return QStringLiteral("/");
}

// How many times the character at Index repeats (case-insensitively).
int RunLength(const QString &Mask, int Index) {
  const QChar c = Mask.at(Index).toLower();
  int n = 1;
  while (Index + n < Mask.size() && Mask.at(Index + n).toLower() == c) ++n;
  return n;
}

bool StartsWithAt(const QString &Mask, int Index, QLatin1String Text) {
  return QStringView(Mask).mid(Index).startsWith(Text, Qt::CaseInsensitive);
}

// Whether the mask asks for the 12-hour clock.
bool HasHalfDayMarker(const QString &Mask) {
  // The check covers the whole mask, so a marker anywhere switches every hour specifier to the
  // 12-hour clock.
  return Mask.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
         Mask.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
}

QString Padded(int Value, int Width) {
  // A value is zero-padded to Width and never cut: Padded(5, 2) gives "05", and Padded(2024, 2)
  // gives "2024".
  return QStringLiteral("%1").arg(Value, Width, 10, QLatin1Char('0'));
}

}  // namespace

const QStringList &DateTimeMasks() {
  // The list is built once on the first call; the returned reference stays valid for the whole
  // program.
  static const QStringList masks = {
      QStringLiteral("yyyy.mm.dd"),          QStringLiteral("yyyy.mm.dd hh:nn"),
      QStringLiteral("yyyy.mm.dd hh:nn:ss"), QStringLiteral("dd.mm.yy"),
      QStringLiteral("dd.mm.yy hh:nn"),      QStringLiteral("dd.mm.yy hh:nn:ss"),
      QStringLiteral("dd.mm.yyyy"),          QStringLiteral("dd.mm.yyyy hh:nn"),
      QStringLiteral("dd.mm.yyyy hh:nn:ss"),
  };
  return masks;
}

void FillDateTimeMaskList(TDropDownList &List, const QString &Current) {
  const QStringList &masks = DateTimeMasks();
  for (int i = 0; i < masks.size(); ++i) {
    TDropDownItem *item = List.RootItem().AddItem(masks.at(i), i);
    item->AlternativeText = masks.at(i);
    // The match is exact and case-sensitive; if no mask matches, the selection is left as it was.
    if (masks.at(i) == Current) List.SetSelectedItem(item);
  }
}

QString FormatWithMask(const QString &Mask, const QDateTime &Value) {
  const QLocale locale = QLocale::system();
  const QDate date = Value.date();
  const QTime time = Value.time();
  const bool halfDay = HasHalfDayMarker(Mask);
  QString out;
  // This flag is set only by letters, so the non-letter ":" in "hh:mm" does not clear it, and the
  // "mm" prints minutes: 14:05 gives "14:05".
  bool afterHour = false;
  int i = 0;
  while (i < Mask.size()) {
    const QChar c = Mask.at(i);
    const QChar lower = c.toLower();
    if (c == u'\'' || c == u'"') {
      // An unclosed quote copies the rest of the mask; i then passes the end and the loop stops.
      // For example, "'at' hh" gives "at 14".
      const int close = Mask.indexOf(c, i + 1);
      const int end = close < 0 ? Mask.size() : close;
      out += Mask.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (StartsWithAt(Mask, i, QLatin1String("am/pm"))) {
      const QString marker = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      // The case of the first letter decides the marker's case: "AM/PM" and "Am/pm" both give "PM"
      // at 15:00.
      out += c.isUpper() ? marker.toUpper() : marker;
      i += 5;
      continue;
    }
    if (StartsWithAt(Mask, i, QLatin1String("a/p"))) {
      const QString marker = time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
      out += c.isUpper() ? marker.toUpper() : marker;
      i += 3;
      continue;
    }
    const int run = lower.isLetter() ? RunLength(Mask, i) : 1;
    int used = run;
    if (lower == u'd') {
      if (run >= 4) {
        out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        // Only four letters are consumed, so "ddddd" prints the long name followed by the day
        // again for the fifth "d".
        used = 4;
      } else if (run == 3) {
        out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
      } else {
        out += run == 2 ? Padded(date.day(), 2) : QString::number(date.day());
      }
    } else if (lower == u'm' && afterHour && run <= 2) {
      out += run == 2 ? Padded(time.minute(), 2) : QString::number(time.minute());
    } else if (lower == u'm') {
      if (run >= 4) {
        out += locale.monthName(date.month(), QLocale::LongFormat);
        used = 4;
      } else if (run == 3) {
        out += locale.monthName(date.month(), QLocale::ShortFormat);
      } else {
        out += run == 2 ? Padded(date.month(), 2) : QString::number(date.month());
      }
    } else if (lower == u'y') {
      // Two letters or fewer give two digits (2024 gives "24"); three or more give four digits, so
      // "yyy" prints "2024".
      out += run <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
    } else if (lower == u'h') {
      int hour = time.hour();
      // On the 12-hour clock, hour 0 becomes 12, 13 becomes 1, and 12 stays 12.
      if (halfDay) hour = hour % 12 == 0 ? 12 : hour % 12;
      used = std::min(run, 2);
      out += used == 2 ? Padded(hour, 2) : QString::number(hour);
    } else if (lower == u'n') {
      used = std::min(run, 2);
      out += used == 2 ? Padded(time.minute(), 2) : QString::number(time.minute());
    } else if (lower == u's') {
      used = std::min(run, 2);
      out += used == 2 ? Padded(time.second(), 2) : QString::number(time.second());
    } else if (lower == u'z') {
      // Three or more letters consume three and pad to three digits; one or two letters consume a
      // single "z".
      used = run >= 3 ? 3 : 1;
      out += used == 3 ? Padded(time.msec(), 3) : QString::number(time.msec());
    } else if (c == u'/') {
      out += LocaleDateSeparator();
    } else {
      out += c;
    }
    // Only letters update afterHour, so an "m" counts as minutes only when the last letter before
    // it was "h".
    if (lower.isLetter()) afterHour = lower == u'h';
    i += used;
  }
  return out;
}

}  // namespace corvina
