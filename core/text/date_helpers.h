#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace dravik {

// Date texts and conversions shared by the views, reports and exports. Names are always English,
// whatever the user's locale, because reports and exchange files have always carried them so.

// The local date of a moment (an attachment's or a version's time of saving): style 1 "05 Mar 2003",
// any other style "Wed,05 Mar 2003"; empty for an invalid time or one at or before 1970.
QString FormatDate(const QDateTime& time, int style);
// A day in the same styles; empty for an invalid day.
QString formatDay(const QDate& day, int style);
// A stored date (planned, actual, a plan's own) as the day the plan's one date rule reads it, in the
// same styles; empty for no date.
QString formatStoredDate(const QDateTime& stored, int style);
// The local time of a picker's date and time; invalid when either is not valid.
QDateTime OleDateToTime(const QDate& date, const QTime& time);
// Local midnight of the day after the given one; invalid when the date is not valid.
QDateTime NextDay(int day, int month, int year);
// "January" .. "December" for 1 to 12, "month" otherwise.
QString MonthName(int month);
// "Sunday" .. "Saturday" for 1 to 7, "day" otherwise.
QString WeekdayName(int weekday);

} // namespace dravik
