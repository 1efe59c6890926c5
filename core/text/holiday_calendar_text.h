#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

#include "core/text/tagged_text.h"

namespace dravik {

// One holiday every year on a month and day.
struct YearlyHoliday {
    int month = 0; // 1..12
    int day = 0; // 1..31
    QString comment;

    bool operator==(const YearlyHoliday&) const = default;
};

// A weekday that is a holiday in the week rows of the month whose flag is 1.
struct MonthlyHoliday {
    int weekday = 0; // 1 = Sunday .. 7 = Saturday
    std::array<int, 6> weekFlags{}; // week rows 1..6
    QString comment;

    bool operator==(const MonthlyHoliday&) const = default;
};

// A holiday on one date.
struct DateHoliday {
    int day = 0;
    int month = 0;
    int year = 0; // four digits
    QString comment;

    bool operator==(const DateHoliday&) const = default;
};

// The project's holidays, each list in the order of the text.
struct HolidayLists {
    QList<YearlyHoliday> yearly;
    QList<MonthlyHoliday> monthly;
    QList<DateHoliday> dated;

    bool operator==(const HolidayLists&) const = default;
};

// The calendar text kept in the project's calendar record and in ".cal" files. The working calendar,
// the calendar editor and the calendar file commands all read and write it here, so the grammar lives
// in one place.
class HolidayCalendarText {
public:
    // What a reading found. Sections count as found when their opening tag stood where the reader
    // expected it, closed or not.
    struct Reading {
        bool opened = false; // the first line is the calendar tag
        bool hasYearly = false;
        bool hasMonthly = false;
        bool hasOther = false;
        HolidayLists lists;

        bool hasSections() const { return hasYearly || hasMonthly || hasOther; }
    };

    // Lenient, like every reader of the project texts: a malformed entry reads as zeros rather than
    // failing the whole calendar.
    static Reading read(const QString& text);

    // All three blocks, in their fixed order, even when empty.
    static QString write(const HolidayLists& lists);
    // A comment runs to the end of its line: a line break in it is the one thing the text can't carry.
    static std::optional<TextFault> commentFault(const QString& comment);
};

} // namespace dravik
