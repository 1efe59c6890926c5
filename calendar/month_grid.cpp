/*
 * Lays out one month on a fixed grid of 42 cells and marks the days that are holidays. Navigation
 * goes through ShowMonth, which checks the range, places the day numbers, finds today's cell and
 * then refreshes texts and marks from the book. The book is passed in on each call and not kept,
 * so after an edit to the holidays the caller must refresh the cells; the day numbers stay valid
 * for that.
 */
#include "calendar/month_grid.h"

#include "calendar/holiday_book.h"
#include "calendar/holiday_names.h"
#include "core/model/work_calendar.h"

namespace dravik {

int MonthGrid::indexOf(int code)
{
    const int row = code / 10;
    const int column = code % 10;
    if (row < 1 || row > 6 || column < 1 || column > 7)
        return -1;
    // Code 23 is row 2, column 3, giving 7 * 1 + 3 - 1 = 9, and codeOf(9) gives 23 again.
    return 7 * (row - 1) + column - 1;
}

int MonthGrid::daysInMonth(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

unsigned MonthGrid::rgb(CellColour colour)
{
    switch (colour) {
    case CellColour::Working:
        return kWorkingRgb;
    case CellColour::Holiday:
        return kHolidayRgb;
    case CellColour::Today:
        return kTodayRgb;
    case CellColour::Empty:
        break;
    }
    return kEmptyRgb;
}

// Sets the month and year but places no days, so ShowMonth must run before the grid has anything
// to show; goToToday would take the month as already shown.
MonthGrid::MonthGrid(const QDate& today)
    : m_today(today)
    , m_month(today.month())
    , m_year(today.year())
{
}

bool MonthGrid::ShowMonth(int month, int year, const HolidayBook& book)
{
    m_todayCell = 0;
    if (month < 1 || month > 12 || year < 1970 || year > 2100)
        return false;
    m_month = month;
    m_year = year;
    for (DayCell& cell : m_cells)
        cell = DayCell{};
    // June 2001 starts on a Friday, weekday 6, so day 1 goes to index 5 and day 30 to index 34.
    // The latest possible end is 6 + 31 - 1 = 36, within the 42 cells.
    const int first = sundayBasedWeekday(QDate(year, month, 1)) - 1; // index of day 1
    const int days = daysInMonth(month, year);
    for (int day = 1; day <= days; ++day) {
        const int index = first + day - 1;
        m_cells[static_cast<std::size_t>(index)].day = day;
        if (day == m_today.day() && month == m_today.month() && year == m_today.year())
            m_todayCell = codeOf(index);
    }
    RefreshDayCells(book);
    return true;
}

void MonthGrid::RefreshDayCells(const HolidayBook& book)
{
    for (int index = 0; index < kCells; ++index)
        RefreshDayCell(index, book);
}

void MonthGrid::RefreshDayCell(int index, const HolidayBook& book)
{
    DayCell& cell = m_cells[static_cast<std::size_t>(index)];
    cell.holiday = false;
    cell.hasDay = cell.day != 0;
    if (!cell.hasDay) {
        cell.text.clear();
        return;
    }
    cell.text = QString::number(cell.day) + u' ';
    // The column serves as the weekday and the row as the week. In June 2001 the first Sunday, the
    // 3rd, is in row 2, so a Sunday holiday for week 1 marks no day that month.
    if (book.IsMonthlyHoliday(columnOf(index), rowOf(index))) {
        cell.holiday = true;
        cell.text += QStringLiteral("(w)");
    }
    if (book.IsYearlyHoliday(cell.day, m_month)) {
        cell.holiday = true;
        cell.text += QStringLiteral("(y)");
    }
    // A dated holiday changes only the colour; it adds no letter to the text.
    if (book.IsDateHoliday(cell.day, m_month, m_year))
        cell.holiday = true;
}

bool MonthGrid::nextMonth(const HolidayBook& book)
{
    if (m_month == 12 && m_year >= kLastYear)
        return false;
    return m_month == 12 ? ShowMonth(1, m_year + 1, book) : ShowMonth(m_month + 1, m_year, book);
}

bool MonthGrid::nextYear(const HolidayBook& book)
{
    // Tested with >= because ShowMonth accepts years up to 2100: from 2050 this step is refused,
    // while previousYear still goes back.
    if (m_year >= kLastYear)
        return false;
    return ShowMonth(m_month, m_year + 1, book);
}

bool MonthGrid::previousMonth(const HolidayBook& book)
{
    if (m_month == 1 && m_year <= kFirstYear)
        return false;
    return m_month == 1 ? ShowMonth(12, m_year - 1, book) : ShowMonth(m_month - 1, m_year, book);
}

bool MonthGrid::previousYear(const HolidayBook& book)
{
    if (m_year <= kFirstYear)
        return false;
    return ShowMonth(m_month, m_year - 1, book);
}

bool MonthGrid::goToToday(const HolidayBook& book)
{
    if (m_month == m_today.month() && m_year == m_today.year())
        return false;
    return ShowMonth(m_today.month(), m_today.year(), book);
}

CellColour MonthGrid::colour(int index) const
{
    // Today is tested first, so it keeps its own colour even when it is a holiday.
    if (codeOf(index) == m_todayCell)
        return CellColour::Today;
    const DayCell& day = cell(index);
    if (day.holiday)
        return CellColour::Holiday;
    return day.hasDay ? CellColour::Working : CellColour::Empty;
}

QString MonthGrid::caption() const
{
    if (m_month < 1 || m_month > 12)
        return {};
    return QStringLiteral("%1, %2").arg(HolidayNames::MonthName(m_month)).arg(m_year);
}

int MonthGrid::indexOfDay(int day) const
{
    for (int index = 0; index < kCells; ++index)
        if (m_cells[static_cast<std::size_t>(index)].day == day && day != 0)
            return index;
    return -1;
}

} // namespace dravik
