/*
 * Turns times and dates into English display text and builds local times from calendar parts.
 * FormatDate() and formatStoredDate() differ in how they pick the day, then share formatDay() for
 * the layout. Bad input gives an empty string, an invalid QDateTime or a general word, not an
 * error.
 */
#include "core/text/date_helpers.h"

#include "core/text/wire_time.h"

#include <QLocale>

namespace dravik {

QString FormatDate(const QDateTime& time, int style)
{
    // Zero seconds since the epoch counts as no date, as does anything earlier.
    if (!time.isValid() || time.toSecsSinceEpoch() <= 0)
        return QString();
    return formatDay(time.toLocalTime().date(), style);
}

QString formatDay(const QDate& day, int style)
{
    // For 5 March 2024, style 1 gives "05 Mar 2024" and any other style "Tue,05 Mar 2024".
    if (!day.isValid())
        return QString();
    // The C locale gives the English abbreviations the C run time's "%a" and "%b" always gave.
    return QLocale::c().toString(day, style == 1 ? QStringLiteral("dd MMM yyyy") : QStringLiteral("ddd,dd MMM yyyy"));
}

QString formatStoredDate(const QDateTime& stored, int style)
{
    if (!stored.isValid() || stored.toSecsSinceEpoch() <= 0)
        return QString();
    // The day comes from WireTime::dayOf(), not from toLocalTime() as in FormatDate().
    return formatDay(WireTime::dayOf(stored), style);
}

QDateTime OleDateToTime(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::LocalTime);
}

QDateTime NextDay(int day, int month, int year)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return QDateTime();
    // Day arithmetic on the date, so a daylight-saving change cannot shift the day.
    return date.addDays(1).startOfDay(Qt::LocalTime);
}

QString MonthName(int month)
{
    static const char* const names[] = { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" };
    if (month < 1 || month > 12)
        return QStringLiteral("month");
    return QString::fromLatin1(names[month - 1]);
}

// Counts from 1 for Sunday, unlike QDate::dayOfWeek(), where 1 is Monday.
QString WeekdayName(int weekday)
{
    static const char* const names[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    if (weekday < 1 || weekday > 7)
        return QStringLiteral("day");
    return QString::fromLatin1(names[weekday - 1]);
}

} // namespace dravik
