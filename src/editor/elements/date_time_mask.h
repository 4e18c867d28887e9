// SPDX-License-Identifier: MIT
// Date-time format masks: the masks the mask elements offer, and formatting a value with one.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace corvina {

class TDropDownList;

// The mask a new mask element starts with.
inline constexpr QLatin1String kNewDateTimeMask("yyyy.mm.dd hh:nn:ss");

// The nine masks a mask element's list offers, in their order.
const QStringList &DateTimeMasks();

// Adds the masks to the list as items (the mask as caption and as the text the item stands
// for, its index as value); selects the one equal to Current, if any.
void FillDateTimeMaskList(TDropDownList &List, const QString &Current);

// Formats Value with Mask. Specifiers: d dd (day), ddd dddd (day name), m mm (month, or
// minutes right after an hour), mmm mmmm (month name), yy yyyy (year), h hh (hour), n nn
// (minutes), s ss (seconds), z zzz (milliseconds), am/pm and a/p (12-hour clock with the
// marker), "/" and ":" (the date and time separators), text in single or double quotes as
// it stands; any other character as it stands. Names and the date separator follow the
// system locale.
QString FormatWithMask(const QString &Mask, const QDateTime &Value);

}  // namespace corvina
