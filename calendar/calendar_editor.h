#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

#include "calendar/holiday_book.h"
#include "calendar/month_grid.h"

namespace dravik {

// What the side panel "Holiday Setting" shows.
struct SidePanel {
    QString date; // "March, 5, 2002"
    QString comment; // at most 79 characters
    bool holiday = false;
    bool yearly = false;
    bool weekly = false;
    bool checksEnabled = false;
};

// The context menu a right click on a day cell opens.
enum class CellMenu {
    None,
    Other, // "Occurs Yearly", "Occurs Weekly", "Holiday", checked as the day's holidays are
    Set // "Set as Holiday", "Set as Yearly Holiday", "Set as Weekly Holiday"
};

// The calendar editor without its window: the holidays, the month grid, the side panel and the
// holiday list, and every mouse action and command on them. Comments and confirmations are asked
// through the prompt; a cancelled comment changes nothing.
//
// The check boxes act on the day the side panel shows, which is the day last clicked with the left
// button. Whenever the panel shows another day (a right click elsewhere, a tool tip, another month),
// they are disabled, so a box can never change a day other than the one it describes.
class CalendarEditor {
public:
    static const QString kCommentCaption; // "Tembrel - Calender"

    explicit CalendarEditor(const QDate& today = QDate::currentDate());

    // Replaces the holidays with those of a calendar text read from the server; the holiday list
    // gets one row per entry read (until it is next rebuilt), and today's month is shown.
    void load(const HolidayLists& lists);
    // The calendar text of the holidays as they stand.
    QString text() const;

    const HolidayBook& book() const { return m_book; }
    const MonthGrid& grid() const { return m_grid; }
    const SidePanel& panel() const { return m_panel; }
    const QList<HolidayRow>& holidayRows() const { return m_rows; }
    int menuCell() const { return m_menuCell; }
    int selectedCell() const { return m_selectedCell; }

    // Mouse on the grid (cells by code, weekdays 1 Sunday .. 7 Saturday).
    void clickCell(int code);
    // The menu to open; checks tells which items of "Other" carry a mark.
    CellMenu rightClickCell(int code, HolidayDetails* checks = nullptr);
    // The tool tip of a cell; nullopt: no tip.
    std::optional<QString> hoverCell(int code);
    void clickHeader(int weekday);
    // True when "Remove Holiday" is to be offered.
    bool rightClickHeader(int weekday);
    void removeHoliday();

    // Context-menu commands on the cell the menu was opened on.
    void occursWeekly();
    void holiday();
    void occursYearly();
    void setAsHoliday();
    void setAsWeeklyHoliday();
    void setAsYearlyHoliday();
    // Check boxes, with the state the click gave the box.
    void checkHoliday(bool checked);
    void checkYearly(bool checked);
    void checkWeekly(bool checked);
    // Asks, then removes every holiday; false when the user said no.
    bool reset();

    void nextMonth();
    void nextYear();
    void previousMonth();
    void previousYear();
    void today();

private:
    struct Cell {
        int index = -1;
        int day = 0;
        int weekday = 0;
        int row = 0;
    };
    // The cell of a code when it shows a day.
    std::optional<Cell> dayCellOf(int code) const;
    std::optional<QString> askComment(const QString& question) const;
    // The holiday of the cell added after its comment was asked where one is due; false when cancelled.
    // The commands word their question alike but for one: Set as Weekly Holiday asks for the first
    // week in capitals of its own.
    enum class WeeklyWording {
        Common,
        SetAsWeekly
    };
    bool addWeekly(const Cell& cell, WeeklyWording wording = WeeklyWording::Common);
    bool addDate(const Cell& cell);
    void fillPanel(const Cell& cell);
    void clearPanel();
    // After a command: the cell's text and mark, then the holiday list.
    void finish(const std::optional<Cell>& cell);
    void RefreshHolidayList() { m_rows = m_book.rows(); }
    QString weeklyQuestion(int weekday, int row, WeeklyWording wording) const;
    QString dateQuestion(int day) const;
    QString yearlyQuestion(int day) const;
    bool panelShowsSelected() const { return m_panelCell != 0 && m_panelCell == m_selectedCell; }
    std::optional<Cell> checkCell() const;

    HolidayBook m_book;
    MonthGrid m_grid;
    SidePanel m_panel;
    QList<HolidayRow> m_rows;
    int m_menuCell = 0;
    int m_selectedCell = 0;
    int m_panelCell = 0; // the cell whose day the panel shows, 0 none
    int m_headerWeekday = 0;
};

} // namespace dravik
