/*
 * Cuts a span of days into the labelled boxes of a two-band header. One pass over the days keeps
 * the left edge and first day of each box still open; when a new week, month or year begins, the
 * open box is added to the list and the next one starts at the same x. A box is therefore labelled
 * with its first day and listed after the smaller boxes it covers.
 */
#include "gantt/gantt_time_scale.h"

#include "gantt/gantt_chart_model.h"

#include <QLocale>

namespace dravik::gantt {

namespace {

QString format(const QDate& date, const char* format)
{
    return QLocale::c().toString(date, QString::fromLatin1(format));
}

} // namespace

QList<TimeScaleBox> timeScaleBoxes(const QDate& start, const QDate& end, int scale)
{
    QList<TimeScaleBox> boxes;
    if (!start.isValid() || !end.isValid() || end < start)
        return boxes;
    static const char* const kLetters[] = { "S", "M", "T", "W", "T", "F", "S" };
    const int pixels = pixelsPerDay(scale);
    // Both ends count, so a start equal to the end gives one day.
    const int days = int(start.daysTo(end)) + 1;
    const int right = days * pixels;
    using B = TimeScaleBox;

    int weekX = 0;
    QDate weekDay = start;
    int periodX = 0; // month (Weeks) or year (Months) box start
    QDate periodDay = start;
    int monthX = 0; // month box of the Months scale
    QDate monthDay = start;
    bool lastBeganMonth = false;
    bool lastBeganYear = false;

    QDate day = start;
    for (int i = 0; i < days; ++i, day = day.addDays(1)) {
        const int x = i * pixels;
        // Weeks are counted from the start day, not from a fixed weekday: a chart starting on a
        // Wednesday has weeks that run from Wednesday to Tuesday.
        const bool newWeek = i > 0 && i % 7 == 0;
        // The first day closes nothing, since no box is open before it.
        const bool newMonth = i > 0 && day.month() != day.addDays(-1).month();
        const bool newYear = i > 0 && day.year() != day.addDays(-1).year();
        lastBeganMonth = newMonth;
        lastBeganYear = newYear;
        switch (scale) {
        case kScaleDays:
            // dayOfWeek() runs from 1 for Monday to 7 for Sunday; the remainder moves Sunday to
            // index 0, where the letters begin.
            boxes.append({ B::Lower, x, x + pixels, QString::fromLatin1(kLetters[day.dayOfWeek() % 7]) });
            if (newWeek) {
                boxes.append({ B::Upper, weekX, x, format(weekDay, "dd MMM, yyyy") });
                weekX = x;
                weekDay = day;
            }
            break;
        case kScaleWeeks:
            if (newWeek) {
                boxes.append({ B::Lower, weekX, x, format(weekDay, "dd MMM, yyyy") });
                weekX = x;
                weekDay = day;
            }
            if (newMonth) {
                boxes.append({ B::Upper, periodX, x, format(periodDay, "MMMM, yyyy") });
                periodX = x;
                periodDay = day;
            }
            break;
        default:
            if (newMonth) {
                boxes.append({ B::Lower, monthX, x, format(monthDay, "MMMM") });
                monthX = x;
                monthDay = day;
            }
            if (newYear) {
                boxes.append({ B::Upper, periodX, x, format(periodDay, "yyyy") });
                periodX = x;
                periodDay = day;
            }
            break;
        }
    }
    switch (scale) {
    case kScaleDays:
        // The last week has no following day to close it. Ten days from 04 Mar, 2024 give one box
        // of seven days and this one, labelled "11 Mar, 2024", of three.
        boxes.append({ B::Upper, weekX, right, format(weekDay, "dd MMM, yyyy") });
        break;
    case kScaleWeeks:
        if (!lastBeganMonth) {
            boxes.append({ B::Lower, weekX, right, format(weekDay, "dd MMM, yyyy") });
            boxes.append({ B::Upper, periodX, right, format(periodDay, "MMMM, yyyy") });
        }
        break;
    default:
        if (!lastBeganMonth)
            boxes.append({ B::Lower, monthX, right, format(monthDay, "MMMM") });
        if (!lastBeganYear)
            boxes.append({ B::Upper, periodX, right, format(periodDay, "yyyy") });
        break;
    }
    return boxes;
}

} // namespace dravik::gantt
