/*
 * Keeps the holiday rules as lookup tables and computes dates by stepping over them one calendar
 * day at a time. Loading empties the tables and passes each rule through AddRule, which also keeps
 * m_hasWorkingDay current. The computations turn a date-time into a local QDate, move it with
 * seekWorkingDay and a counting loop under a step budget, and write local midnights back once the
 * walks have succeeded.
 */
#include "core/model/work_calendar.h"

#include "core/text/code_page_gate.h"
#include "core/server/dispatch_client.h"
#include "core/text/holiday_calendar_text.h"
#include "core/server/ombrix7_client.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"

namespace dravik {

namespace {

constexpr int kCalendarRecordNo = 100001;

// Week row of a day from its own weekday, without building a date for day 1.
int weekRow(int day, int weekday)
{
    // Steps back to the weekday of day 1; the added 7 is needed because % keeps a negative sign.
    // For the 15th on a Wednesday (4): 4 - 1 - 14 = -11, remainder -4, plus 7 is 3, so day 1 is
    // weekday 4. The row is then (15 + 4 - 2) / 7 + 1 = 3.
    const int firstWeekday = ((weekday - 1 - (day - 1)) % 7 + 7) % 7 + 1;
    return (day + firstWeekday - 2) / 7 + 1;
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

qint64 oneOffKey(int day, int month, int year)
{
    // 5 March 2024 becomes 20240305. Month and day each fit their two digits, so different dates
    // get different keys.
    return qint64(year) * 10000 + month * 100 + day;
}

// A date-time the computations can use: set, and not before 1970 (callers hold -1 for "no date").
bool isGiven(const QDateTime& dateTime)
{
    return dateTime.isValid() && dateTime.toSecsSinceEpoch() >= 0;
}

} // namespace

int sundayBasedWeekday(const QDate& date)
{
    // Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
    return date.dayOfWeek() % 7 + 1; // Qt counts Monday 1 .. Sunday 7
}

int WeekOfMonth(int day, int month, int year)
{
    // The 0 returned here matches no rule, because IsWeeklyHoliday takes weeks 1 to 6 only.
    if (!inRange(month, 1, 12) || !QDate::isValid(year, month, day))
        return 0;
    return weekRow(day, sundayBasedWeekday(QDate(year, month, day)));
}

bool CWorkCalendar::LoadFromServer(
    const QString& host, int port, const QString& project, const QString& userId, const QString& password)
{
    // Emptied before the call, so a failure can't leave the previous project's holidays in force.
    Clear();
    QString rep;
    int result = 0;
    try {
        IOmbrix7 client;
        client.CreateDispatch();
        client.SetPort(port);
        client.SetHost(host);
        QString res;
        QString ver;
        result = client.ReadReportDetails(project, userId, password, kCalendarRecordNo, &rep, &res, &ver);
    } catch (const ComError& error) {
        reportComError(error);
        return false;
    } catch (const CodePageRefusal& refusal) {
        reportCodePageRefusal(refusal);
        return false;
    }

    // Without a project there is nobody to tell: whatever came back is read.
    if (result == kProjectLocked && !project.isEmpty()) {
        // No return here: a locked project still goes on to loadFromText below.
        CServerCall().ShowProjectLockedMessage();
    } else if (result != kServerOk && !project.isEmpty()) {
        QString text;
        CServerError().ReportServerError(result, 1, text);
        return false;
    }
    loadFromText(rep);
    return true;
}

void CWorkCalendar::loadFromText(const QString& calendarText)
{
    load(HolidayCalendarText::read(calendarText).lists);
}

void CWorkCalendar::load(const HolidayLists& lists)
{
    // AddRule only adds, so without this the old rules would stay beside the new ones.
    Clear();
    for (const MonthlyHoliday& h : lists.monthly)
        AddRule(WeeklyRule{ h.weekday, h.weekFlags });
    for (const YearlyHoliday& h : lists.yearly)
        AddRule(YearlyDate{ h.day, h.month });
    for (const DateHoliday& h : lists.dated)
        AddRule(OneOffDate{ h.day, h.month, h.year });
}

void CWorkCalendar::Clear()
{
    m_weekly = {};
    m_weekdayHasRule = {};
    m_yearly = {};
    m_oneOff.clear();
    m_hasWeekly = false;
    m_hasYearly = false;
    // AddRule can only turn this flag off; emptying the rules has to turn it on again.
    m_hasWorkingDay = true;
}

void CWorkCalendar::AddRule(const WeeklyRule& rule)
{
    if (!inRange(rule.m_nWeekday, 1, 7))
        return; // names no day
    // Set even when no week flag is 1, since GetRuleWeekdays reports the weekday whatever its
    // flags.
    m_weekdayHasRule[rule.m_nWeekday] = true;
    bool added = false;
    for (int i = 0; i < 6; ++i) {
        // Only a flag of exactly 1 counts. A week already covered leaves added false, which spares
        // the scan below.
        if (rule.m_nWeekFlags[i] == 1 && !m_weekly[rule.m_nWeekday][i]) {
            m_weekly[rule.m_nWeekday][i] = true;
            added = true;
        }
    }
    m_hasWeekly = true;
    // A rule can only take working days away, so once none is left nothing needs to be looked at.
    if (added && m_hasWorkingDay)
        m_hasWorkingDay = rulesLeaveAWorkingDay();
}

void CWorkCalendar::AddRule(const YearlyDate& rule)
{
    // The day is not checked against the month: 31 April is stored, but no QDate ever matches it.
    if (!inRange(rule.m_nMonth, 1, 12) || !inRange(rule.m_nDay, 1, 31))
        return;
    const bool added = !m_yearly[rule.m_nMonth][rule.m_nDay];
    m_yearly[rule.m_nMonth][rule.m_nDay] = true;
    m_hasYearly = true;
    if (added && m_hasWorkingDay)
        m_hasWorkingDay = rulesLeaveAWorkingDay();
}

bool CWorkCalendar::rulesLeaveAWorkingDay() const
{
    // Every day of a month falls on every weekday in some year (29 February in some leap year), and
    // the week row follows from the day and its weekday alone: the rules leave a working day exactly
    // when some such combination is covered by none of them. Each recurs within 28 years, so a walk
    // of the dates a record carries meets it unless one-off dates cover every occurrence.
    constexpr int kLongestMonth[13] = { 0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= kLongestMonth[month]; ++day) {
            if (m_yearly[month][day])
                continue;
            // Tries the rows real days fall in, not every cell of the table. If only Tuesday of
            // week 6 were free, the answer would be false: even a Tuesday the 31st lies in row 5.
            for (int weekday = 1; weekday <= 7; ++weekday)
                if (!m_weekly[weekday][weekRow(day, weekday) - 1])
                    return true;
        }
    }
    return false;
}

void CWorkCalendar::AddRule(const OneOffDate& rule)
{
    if (!inRange(rule.m_nMonth, 1, 12) || !inRange(rule.m_nDay, 1, 31))
        return;
    // m_hasWorkingDay is left alone, because it speaks for the weekly and yearly rules only. A
    // repeated date changes nothing in the set.
    m_oneOff.insert(oneOffKey(rule.m_nDay, rule.m_nMonth, rule.m_nYear));
}

bool CWorkCalendar::IsWeeklyHoliday(int weekday, int week) const
{
    return inRange(weekday, 1, 7) && inRange(week, 1, 6) && m_weekly[weekday][week - 1];
}

bool CWorkCalendar::IsYearlyHoliday(int day, int month) const
{
    return inRange(month, 1, 12) && inRange(day, 1, 31) && m_yearly[month][day];
}

bool CWorkCalendar::IsOneOffHoliday(int day, int month, int year) const
{
    return inRange(month, 1, 12) && inRange(day, 1, 31) && m_oneOff.contains(oneOffKey(day, month, year));
}

bool CWorkCalendar::IsNonWorkingDay(int day, int month, int year, int weekday) const
{
    // The weekday is the caller's and is not checked against the date; the week row is worked out
    // from the date itself.
    if (m_hasWeekly && IsWeeklyHoliday(weekday, WeekOfMonth(day, month, year)))
        return true;
    if (m_hasYearly && IsYearlyHoliday(day, month))
        return true;
    return !m_oneOff.isEmpty() && IsOneOffHoliday(day, month, year);
}

bool CWorkCalendar::IsNonWorkingDay(const QDate& date) const
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    const int weekday = sundayBasedWeekday(date);
    // No range checks are needed for a valid QDate: its month, day and weekday always fit the
    // tables. Callers must rule out an invalid date first.
    if (m_weekdayHasRule[weekday] && m_weekly[weekday][weekRow(day, weekday) - 1])
        return true;
    if (m_hasYearly && m_yearly[month][day])
        return true;
    return !m_oneOff.isEmpty() && m_oneOff.contains(oneOffKey(day, month, year));
}

std::array<int, 7> CWorkCalendar::GetRuleWeekdays() const
{
    std::array<int, 7> weekdays{};
    for (int weekday = 1; weekday <= 7; ++weekday)
        weekdays[weekday - 1] = m_weekdayHasRule[weekday] ? 1 : 0;
    return weekdays;
}

std::optional<QDate> CWorkCalendar::localDay(const QDateTime& dateTime)
{
    if (!isGiven(dateTime))
        return std::nullopt;
    // The day is the local one, so a UTC time late in the evening may belong to the next date.
    const QDate day = dateTime.toLocalTime().date();
    if (!day.isValid())
        return std::nullopt;
    return day;
}

bool CWorkCalendar::seekWorkingDay(QDate& day, int direction, int& budget) const
{
    // Without this, a calendar with no working day would spend the whole budget before failing.
    if (!m_hasWorkingDay)
        return false;
    // A walk off the ends of the date range also fails.
    while (day.isValid() && IsNonWorkingDay(day)) {
        // Checked only when a step is needed, so a day that is already working succeeds even with
        // a budget of 0.
        if (budget-- <= 0)
            return false;
        day = day.addDays(direction);
    }
    return day.isValid();
}

bool CWorkCalendar::countWorkingDays(QDate& cursor, int days, int& budget) const
{
    // Each working day passed uses up one of days - 1. From a Monday with days 3, Monday and
    // Tuesday are passed and the cursor stands on Wednesday; if that is a holiday, the final seek
    // moves it on. With days 1 the loop is skipped.
    for (int left = days - 1; left > 0;) {
        if (budget-- <= 0)
            return false;
        if (!IsNonWorkingDay(cursor))
            --left;
        cursor = cursor.addDays(1);
    }
    return seekWorkingDay(cursor, 1, budget);
}

bool CWorkCalendar::workingDaysFrom(const QDate& day, int days, QDate& start, QDate& end) const
{
    if (!day.isValid() || days <= 0)
        return false;
    // Each walk with a budget of its own, as the two calls it stands for have.
    int budget = kMaxWalkDays;
    QDate first = day;
    if (!seekWorkingDay(first, 1, budget))
        return false;
    budget = kMaxWalkDays;
    QDate cursor = first;
    if (!countWorkingDays(cursor, days, budget))
        return false;
    // Written only now, so a failed walk leaves the caller's dates untouched.
    start = first;
    end = cursor;
    return true;
}

bool CWorkCalendar::SkipNonWorkingDays(QDateTime& date, int direction) const
{
    const std::optional<QDate> day = localDay(date);
    if (!day)
        return false;
    QDate cursor = *day;
    int budget = kMaxWalkDays;
    // Any direction other than 1 walks backwards, not just 0.
    if (!seekWorkingDay(cursor, direction == 1 ? 1 : -1, budget))
        return false;
    date = cursor.startOfDay();
    return true;
}

bool CWorkCalendar::ComputeStartDate(QDateTime& start, QDateTime& end, int& days) const
{
    const std::optional<QDate> endDay = localDay(end);
    if (!endDay || days <= 0)
        return false;
    // One budget covers both seeks and the count between them, which bounds the whole computation.
    int budget = kMaxWalkDays;
    QDate last = *endDay;
    if (!seekWorkingDay(last, 1, budget))
        return false;

    // The end counts as the first working day.
    QDate cursor = last;
    // Mirrors countWorkingDays going back: from a Friday with days 3, Friday and Thursday are
    // passed and the start is Wednesday, or the nearest working day before it.
    for (int left = days - 1; left > 0;) {
        if (budget-- <= 0)
            return false;
        if (!IsNonWorkingDay(cursor))
            --left;
        cursor = cursor.addDays(-1);
    }
    if (!seekWorkingDay(cursor, -1, budget))
        return false;

    end = last.startOfDay();
    start = cursor.startOfDay();
    return true;
}

bool CWorkCalendar::ComputeSchedule(QDateTime& start, QDateTime& end, int& days) const
{
    const std::optional<QDate> startDay = localDay(start);
    if (!startDay)
        return false;
    int budget = kMaxWalkDays;
    QDate first = *startDay;
    if (!seekWorkingDay(first, 1, budget))
        return false;

    if (!isGiven(end) && days > 0) {
        QDate cursor = first;
        if (!countWorkingDays(cursor, days, budget))
            return false;
        start = first.startOfDay();
        end = cursor.startOfDay();
        return true;
    }

    // The start moves to its working day whatever follows, as callers expect.
    if (!isGiven(end) || days != -1) {
        start = first.startOfDay();
        return false;
    }

    // Compares the full time, so only an end at exactly that midnight gives 0; a later hour of the
    // same day goes on to the count and gives 1.
    if (first.startOfDay() == end) {
        start = first.startOfDay();
        days = 0;
        return true;
    }
    const std::optional<QDate> endDay = localDay(end);
    if (!endDay) {
        start = first.startOfDay();
        return false;
    }
    // Starts at 1 for the closing day, then adds each working day before the end's date. Monday to
    // Wednesday, all working, gives 1 + 2 = 3. If Wednesday is a holiday, the end moves to
    // Thursday and the count is still 3.
    int count = 1;
    QDate cursor = first;
    while (cursor < *endDay) {
        if (budget-- <= 0)
            return false;
        if (!IsNonWorkingDay(cursor))
            ++count;
        cursor = cursor.addDays(1);
    }
    if (!seekWorkingDay(cursor, 1, budget))
        return false;
    start = first.startOfDay();
    end = cursor.startOfDay();
    days = count;
    return true;
}

} // namespace dravik
