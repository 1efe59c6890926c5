#pragma once

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace dravik {

struct HolidayLists;

// A weekday that is a holiday in the week rows of the month whose flag is 1.
struct WeeklyRule {
    int m_nWeekday = 0; // 1 = Sunday .. 7 = Saturday
    std::array<int, 6> m_nWeekFlags{}; // element i: week of the month i + 1
};

// A holiday on that day every year.
struct YearlyDate {
    int m_nDay = 0; // 1..31
    int m_nMonth = 0; // 1..12
};

// A holiday on one date.
struct OneOffDate {
    int m_nDay = 0;
    int m_nMonth = 0;
    int m_nYear = 0;
};

// Row of the day in a month grid whose weeks run Sunday to Saturday (1..6); 0 when the date does
// not exist.
int WeekOfMonth(int day, int month, int year);

// 1 = Sunday .. 7 = Saturday, the numbering the calendar text uses.
int sundayBasedWeekday(const QDate& date);

// The project's working days and its date arithmetic in working days. A day is non-working only when
// a weekly rule, a yearly date or a one-off date covers it: there is no built-in weekend.
//
// Dates go in as local date-times and come back as local midnight. The arithmetic steps whole
// calendar days on QDate, so a daylight-saving change can never move a result onto another day.
// Every walk is bounded, and the bound covers every date a record can carry (1 January 1970 to
// 19 January 2038), so a computation between such dates always ends with its answer. A calendar
// that leaves no working day gives false at once, an absurd duration once the walk has passed the
// last storable date by as much again; a call that fails or is given an unusable date changes none
// of its outputs.
class CWorkCalendar {
public:
    // Longest walk of one computation, in calendar days: from the first day a record carries to the
    // day after its last.
    static constexpr int kMaxWalkDays = 24856;

    // Empties the calendar and loads the project's calendar record. A refusal for a named project is
    // shown and gives false with the calendar empty; for a locked project the lock is told and
    // whatever text came back is read.
    bool LoadFromServer(
        const QString& host, int port, const QString& project, const QString& userId, const QString& password);
    // Replaces the whole calendar by the rules of a calendar text (empty when the text is not one).
    void loadFromText(const QString& calendarText);
    void load(const HolidayLists& lists);
    // Every day a working day.
    void Clear();

    void AddRule(const WeeklyRule& rule);
    void AddRule(const YearlyDate& rule);
    void AddRule(const OneOffDate& rule);

    bool IsNonWorkingDay(int day, int month, int year, int weekday) const;
    bool IsNonWorkingDay(const QDate& date) const;
    bool IsWeeklyHoliday(int weekday, int week) const;
    bool IsYearlyHoliday(int day, int month) const;
    bool IsOneOffHoliday(int day, int month, int year) const;
    // Element 0 Sunday .. 6 Saturday: 1 when some weekly rule names that weekday, whatever its flags.
    std::array<int, 7> GetRuleWeekdays() const;
    // False when the weekly and yearly rules leave no working day at all: every date of every year
    // is some rule's holiday. (One-off dates only ever remove days one by one.)
    bool hasWorkingDay() const { return m_hasWorkingDay; }

    // Moves date to local midnight of the nearest working day on or after it (direction 1) or on or
    // before it (direction 0).
    bool SkipNonWorkingDays(QDateTime& date, int direction) const;
    // start = the days-th working day counted back from end, end counting as the first; end itself
    // first moves forward to a working day. days must be positive.
    bool ComputeStartDate(QDateTime& start, QDateTime& end, int& days) const;
    // With end not given (a null date-time) and days > 0: end = the days-th working day counted forward
    // from start. With days == -1 and end given: days = working days from start to end, both counted,
    // a non-working end moving forward to the next working day. start first moves forward to a working
    // day; it is written back also when the arguments fit neither form.
    bool ComputeSchedule(QDateTime& start, QDateTime& end, int& days) const;
    // The days of a task placed from day on for days working days (days > 0): start, the working day
    // on or after day, as SkipNonWorkingDays gives it, and end, as ComputeSchedule counts it from
    // there; false when either walk runs out. By dates alone, for a question asked of every task of a
    // large plan, where converting local times costs more than the walk.
    bool workingDaysFrom(const QDate& day, int days, QDate& start, QDate& end) const;

    bool operator==(const CWorkCalendar&) const = default;

private:
    static std::optional<QDate> localDay(const QDateTime& dateTime);
    // Steps day in direction (+1 / -1) until it is a working day, spending one unit of budget per
    // step; false when the budget runs out.
    bool seekWorkingDay(QDate& day, int direction, int& budget) const;
    // Moves cursor, a working day that counts as the first, on to the days-th working day.
    bool countWorkingDays(QDate& cursor, int days, int& budget) const;
    // Whether some day of the month, on some weekday, is left working by the weekly and yearly rules.
    bool rulesLeaveAWorkingDay() const;

    std::array<std::array<bool, 6>, 8> m_weekly{}; // [weekday 1..7][week 1..6 as 0..5]
    std::array<bool, 8> m_weekdayHasRule{};
    std::array<std::array<bool, 32>, 13> m_yearly{}; // [month 1..12][day 1..31]
    QSet<qint64> m_oneOff; // year * 10000 + month * 100 + day
    bool m_hasWeekly = false;
    bool m_hasYearly = false;
    bool m_hasWorkingDay = true;
};

// The program-wide calendar of the open project: empty at start-up, reloaded after login and after
// the calendar editor saves, cleared at exit (and by tests). It belongs to the open project.
extern CWorkCalendar& g_workCalendar;

} // namespace dravik
