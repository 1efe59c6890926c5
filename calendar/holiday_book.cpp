/*
 * Edits and queries three lists of holidays held in memory: yearly ones found by day and month,
 * weekly ones by weekday with six week flags, and dated ones by full date. The look-ups scan from
 * the front and stop at the first match, so among duplicates the first record answers until it is
 * removed, and then the next one does. Removals and setters return false when no record matches
 * and leave the lists as they were. Days, months and weekdays are stored as given, without a range
 * check. The details and row methods turn the lists into what the editor shows.
 */
#include "calendar/holiday_book.h"

#include "calendar/holiday_names.h"

#include <algorithm>

namespace dravik {

namespace {

// Guards the index week - 1 into the six flags; week 0 or 7 would reach outside the array.
bool weekInRange(int week)
{
    return week >= 1 && week <= 6;
}

bool noWeeks(const MonthlyHoliday& h)
{
    return std::all_of(h.weekFlags.begin(), h.weekFlags.end(), [](int flag) { return flag == 0; });
}

// The list comes in by reference so that the iterator points into the caller's own list and can
// edit or erase there. It must not be used after the list has changed size.
template <class List, class Pred> auto findFirst(List& list, Pred pred)
{
    return std::find_if(list.begin(), list.end(), pred);
}

} // namespace

bool HolidayBook::AddYearlyHoliday(int day, int month, const QString& comment)
{
    // The record is filled by position, month before day here but day before month in
    // AddDateHoliday. All are ints, so a swapped pair would compile unnoticed.
    m_lists.yearly.append(YearlyHoliday{ month, day, comment });
    return true;
}

bool HolidayBook::AddMonthlyHoliday(int weekday, const std::array<int, 6>& weekFlags, const QString& comment)
{
    auto it = findFirst(m_lists.monthly, [&](const MonthlyHoliday& h) { return h.weekday == weekday; });
    if (it == m_lists.monthly.end()) {
        m_lists.monthly.append(MonthlyHoliday{ weekday, weekFlags, comment });
        return true;
    }
    // OR-ing can only add weeks: a record for weeks 1 and 3 given week 2 ends with weeks 1, 2 and
    // 3. Taking weeks away needs ClearMonthlyWeek or SetMonthlyWeeks.
    for (std::size_t i = 0; i < weekFlags.size(); ++i)
        it->weekFlags[i] |= weekFlags[i];
    return true;
}

// Appends without looking for an entry of the same date, so a caller that wants one per date must
// ask IsDateHoliday first.
bool HolidayBook::AddDateHoliday(int day, int month, int year, const QString& comment)
{
    m_lists.dated.append(DateHoliday{ day, month, year, comment });
    return true;
}

bool HolidayBook::RemoveYearlyHoliday(int day, int month)
{
    auto it = findFirst(m_lists.yearly, [&](const YearlyHoliday& h) { return h.day == day && h.month == month; });
    if (it == m_lists.yearly.end())
        return false;
    // One entry goes per call; a second one for the same day stays and keeps the day a holiday.
    m_lists.yearly.erase(it);
    return true;
}

bool HolidayBook::RemoveMonthlyHoliday(int weekday)
{
    auto it = findFirst(m_lists.monthly, [&](const MonthlyHoliday& h) { return h.weekday == weekday; });
    if (it == m_lists.monthly.end())
        return false;
    m_lists.monthly.erase(it);
    return true;
}

bool HolidayBook::RemoveDateHoliday(int day, int month, int year)
{
    auto it = findFirst(
        m_lists.dated, [&](const DateHoliday& h) { return h.day == day && h.month == month && h.year == year; });
    if (it == m_lists.dated.end())
        return false;
    m_lists.dated.erase(it);
    return true;
}

bool HolidayBook::ClearMonthlyWeek(int weekday, int week)
{
    if (!weekInRange(week))
        return false;
    const auto index = static_cast<std::size_t>(week - 1);
    // The flag is part of the match, not just the weekday. If a text read in holds two Sunday
    // records, the first for week 1 and the second for week 3, clearing week 3 must reach the
    // second.
    auto it = findFirst(
        m_lists.monthly, [&](const MonthlyHoliday& h) { return h.weekday == weekday && h.weekFlags[index] == 1; });
    if (it == m_lists.monthly.end())
        return false;
    it->weekFlags[index] = 0;
    // The sweep covers the whole list, so other records without weeks go too. It comes last
    // because it makes the iterator invalid.
    m_lists.monthly.removeIf(noWeeks);
    return true;
}

// Replaces the flags outright, where AddMonthlyHoliday merges them. Six zeros still leave the
// record in the list, so HasMonthlyHoliday goes on finding it.
bool HolidayBook::SetMonthlyWeeks(int weekday, const std::array<int, 6>& weekFlags)
{
    auto it = findFirst(m_lists.monthly, [&](const MonthlyHoliday& h) { return h.weekday == weekday; });
    if (it == m_lists.monthly.end())
        return false;
    it->weekFlags = weekFlags;
    return true;
}

bool HolidayBook::SetYearlyComment(int day, int month, const QString& comment)
{
    auto it = findFirst(m_lists.yearly, [&](const YearlyHoliday& h) { return h.day == day && h.month == month; });
    if (it == m_lists.yearly.end())
        return false;
    it->comment = comment;
    return true;
}

bool HolidayBook::SetMonthlyComment(int weekday, const QString& comment)
{
    auto it = findFirst(m_lists.monthly, [&](const MonthlyHoliday& h) { return h.weekday == weekday; });
    if (it == m_lists.monthly.end())
        return false;
    it->comment = comment;
    return true;
}

bool HolidayBook::SetDateComment(int day, int month, int year, const QString& comment)
{
    auto it = findFirst(
        m_lists.dated, [&](const DateHoliday& h) { return h.day == day && h.month == month && h.year == year; });
    if (it == m_lists.dated.end())
        return false;
    it->comment = comment;
    return true;
}

bool HolidayBook::IsYearlyHoliday(int day, int month) const
{
    return std::any_of(m_lists.yearly.begin(), m_lists.yearly.end(),
        [&](const YearlyHoliday& h) { return h.day == day && h.month == month; });
}

bool HolidayBook::IsMonthlyHoliday(int weekday, int week) const
{
    if (!weekInRange(week))
        return false;
    const auto index = static_cast<std::size_t>(week - 1);
    return std::any_of(m_lists.monthly.begin(), m_lists.monthly.end(),
        [&](const MonthlyHoliday& h) { return h.weekday == weekday && h.weekFlags[index] == 1; });
}

bool HolidayBook::HasMonthlyHoliday(int weekday) const
{
    return std::any_of(
        m_lists.monthly.begin(), m_lists.monthly.end(), [&](const MonthlyHoliday& h) { return h.weekday == weekday; });
}

bool HolidayBook::IsDateHoliday(int day, int month, int year) const
{
    return std::any_of(m_lists.dated.begin(), m_lists.dated.end(),
        [&](const DateHoliday& h) { return h.day == day && h.month == month && h.year == year; });
}

// An empty result means either no such holiday or one with an empty comment; IsYearlyHoliday tells
// them apart. The other two comment getters work the same way.
QString HolidayBook::GetYearlyComment(int day, int month) const
{
    for (const YearlyHoliday& h : m_lists.yearly)
        if (h.day == day && h.month == month)
            return h.comment;
    return {};
}

QString HolidayBook::GetMonthlyComment(int weekday) const
{
    for (const MonthlyHoliday& h : m_lists.monthly)
        if (h.weekday == weekday)
            return h.comment;
    return {};
}

QString HolidayBook::GetDateComment(int day, int month, int year) const
{
    for (const DateHoliday& h : m_lists.dated)
        if (h.day == day && h.month == month && h.year == year)
            return h.comment;
    return {};
}

// The three marks are set independently, but only one comment is chosen. A 25 December that is
// both dated and yearly gets both marks and the dated comment, even when that comment is empty.
HolidayDetails HolidayBook::details(int day, int month, int year, int weekday, int row) const
{
    HolidayDetails details;
    details.dated = IsDateHoliday(day, month, year);
    details.yearly = IsYearlyHoliday(day, month);
    details.weekly = row != 0 && IsMonthlyHoliday(weekday, row);
    if (details.dated)
        details.comment = GetDateComment(day, month, year);
    else if (details.yearly)
        details.comment = GetYearlyComment(day, month);
    else if (details.weekly)
        details.comment = GetMonthlyComment(weekday);
    else
        details.comment = QStringLiteral("Working day");
    // Cuts only the returned copy; a longer comment in the list stays whole.
    details.comment.truncate(kCommentLimit);
    return details;
}

HolidayRow HolidayBook::rowOf(const YearlyHoliday& h)
{
    return { QStringLiteral("Yearly"), HolidayNames::dayOfMonthText(h.day, h.month) };
}

HolidayRow HolidayBook::rowOf(const MonthlyHoliday& h)
{
    return { QStringLiteral("monthly-") + HolidayNames::WeekdayName(h.weekday), HolidayNames::weeksText(h.weekFlags) };
}

HolidayRow HolidayBook::rowOf(const DateHoliday& h)
{
    return { QStringLiteral("Other"), HolidayNames::dateText(h.day, h.month, h.year) };
}

// Ignoring case puts "monthly-..." before "Other" and "Yearly"; by plain character codes the
// capitals would come first. Weekly rows fall in order of weekday name, so Friday comes before
// Monday.
void HolidayBook::sortRows(QList<HolidayRow>& rows)
{
    // The list control sorts on the type column without regard to case.
    std::stable_sort(rows.begin(), rows.end(),
        [](const HolidayRow& a, const HolidayRow& b) { return a.type.compare(b.type, Qt::CaseInsensitive) < 0; });
}

QList<HolidayRow> HolidayBook::rows() const
{
    QList<HolidayRow> rows;
    for (const DateHoliday& h : m_lists.dated)
        rows.append(rowOf(h));
    for (const MonthlyHoliday& h : m_lists.monthly)
        rows.append(rowOf(h));
    for (const YearlyHoliday& h : m_lists.yearly)
        rows.append(rowOf(h));
    sortRows(rows);
    return rows;
}

} // namespace dravik
