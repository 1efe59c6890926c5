#pragma once

#include <QList>
#include <QString>

#include <array>

#include "core/text/holiday_calendar_text.h"

namespace dravik {

// What a day is as a holiday, and the comment the editor shows for it.
struct HolidayDetails {
    bool dated = false;
    bool yearly = false;
    bool weekly = false;
    QString comment; // dated, else yearly, else weekly comment, else "Working day"; at most 79 characters

    bool any() const { return dated || yearly || weekly; }
};

// One row of the editor's holiday list.
struct HolidayRow {
    QString type; // "Other", "monthly-Sunday", "Yearly"
    QString date;

    bool operator==(const HolidayRow&) const = default;
};

// The calendar editor's own copy of the project's holidays while it is open. Every look-up and
// removal acts on the first match in list order, and a weekday keeps at most one weekly record: the
// editor's commands rely on both, and a calendar text read from elsewhere may hold duplicates.
class HolidayBook {
public:
    static constexpr int kCommentLimit = 79;

    void Clear() { m_lists = {}; }
    const HolidayLists& lists() const { return m_lists; }
    bool isEmpty() const { return m_lists == HolidayLists{}; }

    bool AddYearlyHoliday(int day, int month, const QString& comment);
    // Merges into the weekday's record when it has one: flags are OR-ed, its comment is kept.
    bool AddMonthlyHoliday(int weekday, const std::array<int, 6>& weekFlags, const QString& comment);
    bool AddDateHoliday(int day, int month, int year, const QString& comment);

    bool RemoveYearlyHoliday(int day, int month);
    bool RemoveMonthlyHoliday(int weekday);
    bool RemoveDateHoliday(int day, int month, int year);
    // Clears one week of the weekday's first record holding it; records left without weeks go.
    bool ClearMonthlyWeek(int weekday, int week);
    bool SetMonthlyWeeks(int weekday, const std::array<int, 6>& weekFlags);
    bool SetYearlyComment(int day, int month, const QString& comment);
    bool SetMonthlyComment(int weekday, const QString& comment);
    bool SetDateComment(int day, int month, int year, const QString& comment);

    bool IsYearlyHoliday(int day, int month) const;
    bool IsMonthlyHoliday(int weekday, int week) const;
    bool HasMonthlyHoliday(int weekday) const;
    bool IsDateHoliday(int day, int month, int year) const;
    QString GetYearlyComment(int day, int month) const;
    QString GetMonthlyComment(int weekday) const;
    QString GetDateComment(int day, int month, int year) const;

    // row: the day's week row, 0 when unknown (the weekly test then does not count).
    HolidayDetails details(int day, int month, int year, int weekday, int row) const;

    // The holiday list: dated, then weekly, then yearly rows, each in list order, sorted by type
    // text the way the list shows them (stable, so same-type rows keep their order).
    QList<HolidayRow> rows() const;
    static HolidayRow rowOf(const YearlyHoliday& h);
    static HolidayRow rowOf(const MonthlyHoliday& h);
    static HolidayRow rowOf(const DateHoliday& h);
    static void sortRows(QList<HolidayRow>& rows);

private:
    HolidayLists m_lists;
};

} // namespace dravik
