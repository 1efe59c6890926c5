#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace dravik {

class HolidayBook;

// One of the 42 day cells.
struct DayCell {
    int day = 0; // 0: the cell holds no day of the shown month
    bool hasDay = false;
    bool holiday = false; // the day is a holiday of some kind: painted in the holiday colour
    QString text; // "%d " then "(w)" and "(y)" as they apply; empty without a day
};

// The colour a cell is painted in.
enum class CellColour {
    Working,
    Holiday,
    Today,
    Empty
};

// The calendar editor's month grid: six Sunday-first rows of seven cells, the cells named by their
// code 10 x row + column (11..67). A day's row is its week of the month, the week every weekly
// holiday counts in.
class MonthGrid {
public:
    static constexpr int kCells = 42;
    static constexpr int kFirstYear = 1980; // navigation goes no earlier
    static constexpr int kLastYear = 2030; // nor later
    // Colours as 0xRRGGBB.
    static constexpr unsigned kHeaderRgb = 0x0000FF;
    static constexpr unsigned kWorkingRgb = 0xFFFFFF;
    static constexpr unsigned kHolidayRgb = 0xFFFFCC;
    static constexpr unsigned kTodayRgb = 0xFFCCFF;
    static constexpr unsigned kEmptyRgb = 0xEAEAEA;

    // Code of cell index 0..41, and back (-1 for a value that names no cell).
    static int codeOf(int index) { return 10 * (index / 7 + 1) + index % 7 + 1; }
    static int indexOf(int code);
    static int rowOf(int index) { return index / 7 + 1; }
    static int columnOf(int index) { return index % 7 + 1; }
    static int daysInMonth(int month, int year);
    static unsigned rgb(CellColour colour);

    explicit MonthGrid(const QDate& today = QDate::currentDate());

    // Lays out a month and marks its holidays; false (grid unchanged but for the today cell) when
    // the month or year is out of range.
    bool ShowMonth(int month, int year, const HolidayBook& book);
    // Rewrites every cell's text and holiday mark from the holidays, or one cell's.
    void RefreshDayCells(const HolidayBook& book);
    void RefreshDayCell(int index, const HolidayBook& book);

    // Navigation within 1980..2030; false when the month shown did not change.
    bool nextMonth(const HolidayBook& book);
    bool nextYear(const HolidayBook& book);
    bool previousMonth(const HolidayBook& book);
    bool previousYear(const HolidayBook& book);
    bool goToToday(const HolidayBook& book);

    int month() const { return m_month; }
    int year() const { return m_year; }
    QDate today() const { return m_today; }
    int todayCell() const { return m_todayCell; } // code; 0 when today is not shown
    const DayCell& cell(int index) const { return m_cells[static_cast<std::size_t>(index)]; }
    CellColour colour(int index) const;
    // "June, 2001"
    QString caption() const;
    // Cell index of a day of the shown month; -1 when it is not there.
    int indexOfDay(int day) const;

private:
    QDate m_today;
    int m_month = 0;
    int m_year = 0;
    int m_todayCell = 0;
    std::array<DayCell, kCells> m_cells{};
};

} // namespace dravik
