/*
 * Turns the numbers of a holiday into English display text, with a generic word in place of a name
 * when a month or weekday is out of range.
 */
#include "calendar/holiday_names.h"

namespace dravik::HolidayNames {

QString MonthName(int month)
{
    static const char* const kNames[] = { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" };
    if (month < 1 || month > 12)
        return QStringLiteral("month");
    return QString::fromLatin1(kNames[month - 1]);
}

QString WeekdayName(int weekday)
{
    static const char* const kNames[]
        = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    // Counting starts at Sunday = 1, unlike QDate::dayOfWeek, where Monday is 1.
    if (weekday < 1 || weekday > 7)
        return QStringLiteral("day");
    return QString::fromLatin1(kNames[weekday - 1]);
}

QString weeksText(const std::array<int, 6>& weekFlags)
{
    QString text;
    // The comma follows each number, so with no flag set the result is just "weeks".
    for (int week = 1; week <= 6; ++week)
        if (weekFlags[static_cast<std::size_t>(week - 1)] == 1)
            text += QString::number(week) + u',';
    return text + QStringLiteral("weeks");
}

QString dateText(int day, int month, int year)
{
    // Each arg call fills the lowest marker left, so the calls must stay in marker order.
    return QStringLiteral("%1, %2, %3").arg(MonthName(month)).arg(day).arg(year);
}

QString dayOfMonthText(int day, int month)
{
    return QStringLiteral("%1, %2").arg(MonthName(month)).arg(day);
}

} // namespace dravik::HolidayNames
