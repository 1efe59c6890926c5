/*
 * Keeps the state of the calendar being edited: the holidays in m_book, the month shown in m_grid,
 * the day described in m_panel and the list in m_rows. Mouse calls record which cell or weekday is
 * meant, and the menu commands and check boxes act on that record, so the click has to come first.
 * An edit asks for a comment where one is needed, changes the book and then updates the grid and
 * the list; a cancelled question leaves the book as it was. Drawing and storing are left to the
 * caller, which reads the state after a call and gets the text to save from text().
 */
#include "calendar/calendar_editor.h"

#include "calendar/holiday_names.h"
#include "core/text/holiday_calendar_text.h"
#include "core/prompt.h"

namespace dravik {

namespace {

// Row 3 gives {0, 0, 1, 0, 0, 0}. A row outside 1 to 6 gives six zeros instead of an index outside
// the array.
std::array<int, 6> onlyWeek(int row)
{
    std::array<int, 6> flags{};
    if (row >= 1 && row <= 6)
        flags[static_cast<std::size_t>(row - 1)] = 1;
    return flags;
}

// Six flags are needed because a month can touch six Sunday-first weeks: when the 1st is a
// Saturday, the 30th falls in the sixth.
constexpr std::array<int, 6> kEveryWeek{ 1, 1, 1, 1, 1, 1 };

} // namespace

const QString CalendarEditor::kCommentCaption = QStringLiteral("Tembrel - Calender");

// The grid is filled from the still empty book, so it can be shown before load() is called.
CalendarEditor::CalendarEditor(const QDate& today)
    : m_grid(today)
{
    m_grid.ShowMonth(today.month(), today.year(), m_book);
}

// The old holidays go first, so the lists replace them and do not merge into them. A record that
// the book refuses gets no row either.
void CalendarEditor::load(const HolidayLists& lists)
{
    m_book.Clear();
    m_rows.clear();
    for (const YearlyHoliday& h : lists.yearly)
        if (m_book.AddYearlyHoliday(h.day, h.month, h.comment))
            m_rows.append(HolidayBook::rowOf(h));
    // Each line read gets its own row, even when it merged into an earlier record of its weekday.
    for (const MonthlyHoliday& h : lists.monthly)
        if (m_book.AddMonthlyHoliday(h.weekday, h.weekFlags, h.comment))
            m_rows.append(HolidayBook::rowOf(h));
    for (const DateHoliday& h : lists.dated)
        if (m_book.AddDateHoliday(h.day, h.month, h.year, h.comment))
            m_rows.append(HolidayBook::rowOf(h));
    HolidayBook::sortRows(m_rows);
    m_grid.ShowMonth(m_grid.today().month(), m_grid.today().year(), m_book);
}

// Written from the book and not from m_rows. Lines that load() merged come out as the book holds
// them, so the text can differ from the one read although nothing was edited.
QString CalendarEditor::text() const
{
    return HolidayCalendarText::write(m_book.lists());
}

// Gives the day of a cell together with the weekday and row by which weekly holidays are looked
// up. The result is empty for a code that is no cell and for a cell without a day; the index is
// tested first, so a negative one does not reach the grid.
std::optional<CalendarEditor::Cell> CalendarEditor::dayCellOf(int code) const
{
    const int index = MonthGrid::indexOf(code);
    if (index < 0 || !m_grid.cell(index).hasDay)
        return std::nullopt;
    return Cell{ index, m_grid.cell(index).day, MonthGrid::columnOf(index), MonthGrid::rowOf(index) };
}

// An empty optional means that no answer was given, and callers then leave the book alone. An
// empty string is an answer: the holiday is added without a comment. Longer text is cut at
// HolidayBook::kCommentLimit without a message.
std::optional<QString> CalendarEditor::askComment(const QString& question) const
{
    std::optional<QString> comment = prompt().askText(kCommentCaption, question, QString());
    if (comment)
        comment->truncate(HolidayBook::kCommentLimit);
    return comment;
}

// checksEnabled is left to the caller, because a click, a right click and hovering each decide it
// differently.
void CalendarEditor::fillPanel(const Cell& cell)
{
    const HolidayDetails details = m_book.details(cell.day, m_grid.month(), m_grid.year(), cell.weekday, cell.row);
    m_panel.date = HolidayNames::dateText(cell.day, m_grid.month(), m_grid.year());
    m_panel.comment = details.comment;
    m_panel.holiday = details.dated;
    m_panel.yearly = details.yearly;
    m_panel.weekly = details.weekly;
    m_panelCell = MonthGrid::codeOf(cell.index);
}

void CalendarEditor::clearPanel()
{
    m_panel = SidePanel{};
    m_panelCell = 0;
}

// Redrawing one cell is enough for these edits: a date, a yearly day or one week of a weekday
// touches a single day of the month shown. Edits to a whole weekday use RefreshDayCells() instead.
// Without a cell, just the list is refreshed.
void CalendarEditor::finish(const std::optional<Cell>& cell)
{
    if (cell)
        m_grid.RefreshDayCell(cell->index, m_book);
    RefreshHolidayList();
}

// The ordinal is the cell's row, so row 3 gives "third"; a row outside 1 to 6 leaves it empty. The
// first row has a wording of its own when the question comes from "Set as Weekly Holiday".
QString CalendarEditor::weeklyQuestion(int weekday, int row, WeeklyWording wording) const
{
    if (wording == WeeklyWording::SetAsWeekly && row == 1)
        return QStringLiteral("Give Comments for Setting first %1 of every month as a Holiday")
            .arg(HolidayNames::WeekdayName(weekday));
    static const char* const kOrdinals[] = { "first", "second", "third", "fourth", "fifth", "sixth" };
    const QString ordinal = row >= 1 && row <= 6 ? QString::fromLatin1(kOrdinals[row - 1]) : QString();
    return QStringLiteral("Give comments for setting %1 %2 of every month as a holiday")
        .arg(ordinal, HolidayNames::WeekdayName(weekday));
}

QString CalendarEditor::dateQuestion(int day) const
{
    return QStringLiteral("Give comments for setting %1, %2 %3 as a holiday")
        .arg(HolidayNames::MonthName(m_grid.month()))
        .arg(day)
        .arg(m_grid.year());
}

// The year is left out because a yearly holiday is recorded by day and month alone.
QString CalendarEditor::yearlyQuestion(int day) const
{
    return QStringLiteral("Give comments for setting %1, %2 as a yearly holiday")
        .arg(HolidayNames::MonthName(m_grid.month()))
        .arg(day);
}

// ---- mouse ----

void CalendarEditor::clickCell(int code)
{
    if (MonthGrid::indexOf(code) < 0)
        return;
    // A left click sets both cells, while a right click or hovering moves m_menuCell alone. Menu
    // commands and check boxes can therefore be aimed at different days.
    m_menuCell = code;
    m_selectedCell = code;
    const std::optional<Cell> cell = dayCellOf(code);
    if (!cell) {
        // The panel keeps the day it showed, but that day is no longer the selected one.
        m_panel.checksEnabled = false;
    } else {
        fillPanel(*cell);
        m_panel.checksEnabled = true;
    }
    RefreshHolidayList();
}

CellMenu CalendarEditor::rightClickCell(int code, HolidayDetails* checks)
{
    if (MonthGrid::indexOf(code) < 0)
        return CellMenu::None;
    m_menuCell = code;
    const std::optional<Cell> cell = dayCellOf(code);
    if (!cell) {
        clearPanel();
        return CellMenu::None;
    }
    fillPanel(*cell);
    // With the 5th selected and the 12th right-clicked, the panel describes the 12th while the
    // check boxes would still change the 5th, so they are turned off.
    m_panel.checksEnabled = panelShowsSelected();
    const HolidayDetails details = m_book.details(cell->day, m_grid.month(), m_grid.year(), cell->weekday, cell->row);
    if (checks)
        *checks = details;
    return details.any() ? CellMenu::Other : CellMenu::Set;
}

// An empty optional means that there is no day under the mouse, and the panel is left alone; an
// empty string means a day without a comment. Hovering also moves m_menuCell, so a menu command
// belongs right after its own right click.
std::optional<QString> CalendarEditor::hoverCell(int code)
{
    if (MonthGrid::indexOf(code) < 0)
        return std::nullopt;
    m_menuCell = code;
    const std::optional<Cell> cell = dayCellOf(code);
    if (!cell)
        return std::nullopt;
    fillPanel(*cell);
    m_panel.checksEnabled = false;
    return m_panel.comment;
}

void CalendarEditor::clickHeader(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return;
    static const char* const kQuestions[] = { "Give comments for setting all sundays as weekly holidays",
        "Give comments for setting all mondays as weekly holidays",
        "Give comments for setting all Tuesdays as weekly holidays",
        "Give comments for setting all wednesdays as weekly holidays",
        "Give comments for setting all Thursdays as weekly holidays",
        "Give comments for setting all fridays as weekly holidays",
        "Give comments for setting all saturdays as weekly holidays" };
    QString comment;
    // A weekday that already has a record is not asked about again; the call then just extends it
    // to the remaining weeks.
    if (!m_book.HasMonthlyHoliday(weekday)) {
        const std::optional<QString> typed = askComment(QString::fromLatin1(kQuestions[weekday - 1]));
        if (!typed)
            return;
        comment = *typed;
    }
    if (m_book.AddMonthlyHoliday(weekday, kEveryWeek, comment)) {
        // A whole column can change colour, so the full grid is redrawn.
        m_grid.RefreshDayCells(m_book);
        RefreshHolidayList();
    }
}

bool CalendarEditor::rightClickHeader(int weekday)
{
    const bool offer = weekday >= 1 && weekday <= 7 && m_book.HasMonthlyHoliday(weekday);
    // Storing 0 when nothing is offered keeps a later removeHoliday() from acting on a heading
    // clicked earlier.
    m_headerWeekday = offer ? weekday : 0;
    clearPanel();
    return offer;
}

// Takes away the weekday's whole record, whereas ClearMonthlyWeek() is given a single week.
void CalendarEditor::removeHoliday()
{
    if (m_headerWeekday < 1 || m_headerWeekday > 7)
        return;
    if (m_book.RemoveMonthlyHoliday(m_headerWeekday)) {
        m_grid.RefreshDayCells(m_book);
        RefreshHolidayList();
    }
}

// ---- context-menu commands ----

bool CalendarEditor::addWeekly(const Cell& cell, WeeklyWording wording)
{
    // The first week of a weekday asks for the comment every week of it then shares.
    QString comment;
    if (!m_book.HasMonthlyHoliday(cell.weekday)) {
        const std::optional<QString> typed = askComment(weeklyQuestion(cell.weekday, cell.row, wording));
        if (!typed)
            return false;
        comment = *typed;
    }
    // Just this cell's week is passed on. When the weekday had a record already, no question was
    // asked and the comment goes in empty.
    m_book.AddMonthlyHoliday(cell.weekday, onlyWeek(cell.row), comment);
    return true;
}

// Does not look for an existing holiday on that date; its callers test IsDateHoliday() first. A
// false result means the question was cancelled, and they then skip finish().
bool CalendarEditor::addDate(const Cell& cell)
{
    const std::optional<QString> comment = askComment(dateQuestion(cell.day));
    if (!comment)
        return false;
    m_book.AddDateHoliday(cell.day, m_grid.month(), m_grid.year(), *comment);
    return true;
}

// Works as a toggle on the cell's week: a holiday is cleared without a question, a missing one is
// added after asking. A cell without a day reaches finish() too, which then refreshes just the
// list.
void CalendarEditor::occursWeekly()
{
    const std::optional<Cell> cell = dayCellOf(m_menuCell);
    if (cell) {
        if (m_book.IsMonthlyHoliday(cell->weekday, cell->row)) {
            m_book.ClearMonthlyWeek(cell->weekday, cell->row);
        } else {
            if (!addWeekly(*cell))
                return;
        }
    }
    finish(cell);
}

void CalendarEditor::holiday()
{
    const std::optional<Cell> cell = dayCellOf(m_menuCell);
    if (cell) {
        if (m_book.IsDateHoliday(cell->day, m_grid.month(), m_grid.year())) {
            m_book.RemoveDateHoliday(cell->day, m_grid.month(), m_grid.year());
        } else {
            if (!addDate(*cell))
                return;
        }
    }
    finish(cell);
}

void CalendarEditor::occursYearly()
{
    const std::optional<Cell> cell = dayCellOf(m_menuCell);
    if (cell) {
        // The lookup ignores the year, so removing the holiday while one year is shown removes it
        // for other years as well.
        if (m_book.IsYearlyHoliday(cell->day, m_grid.month())) {
            m_book.RemoveYearlyHoliday(cell->day, m_grid.month());
        } else {
            const std::optional<QString> comment = askComment(yearlyQuestion(cell->day));
            if (!comment)
                return;
            m_book.AddYearlyHoliday(cell->day, m_grid.month(), *comment);
        }
    }
    finish(cell);
}

void CalendarEditor::setAsHoliday()
{
    const std::optional<Cell> cell = dayCellOf(m_menuCell);
    if (cell) {
        // Never the same date twice.
        if (m_book.IsDateHoliday(cell->day, m_grid.month(), m_grid.year()))
            return;
        if (!addDate(*cell))
            return;
    }
    finish(cell);
}

// Adds without testing for an existing weekly holiday, since the menu offers this command just for
// days that have no holiday of any kind.
void CalendarEditor::setAsWeeklyHoliday()
{
    const std::optional<Cell> cell = dayCellOf(m_menuCell);
    if (cell) {
        if (!addWeekly(*cell, WeeklyWording::SetAsWeekly))
            return;
    }
    finish(cell);
}

void CalendarEditor::setAsYearlyHoliday()
{
    const std::optional<Cell> cell = dayCellOf(m_menuCell);
    if (cell) {
        const std::optional<QString> comment = askComment(yearlyQuestion(cell->day));
        if (!comment)
            return;
        m_book.AddYearlyHoliday(cell->day, m_grid.month(), *comment);
    }
    finish(cell);
}

// ---- check boxes ----

std::optional<CalendarEditor::Cell> CalendarEditor::checkCell() const
{
    // The boxes work on the selected cell, so they count only while the panel is enabled and
    // describes that same cell.
    if (!m_panel.checksEnabled || !panelShowsSelected())
        return std::nullopt;
    return dayCellOf(m_selectedCell);
}

void CalendarEditor::checkHoliday(bool checked)
{
    const std::optional<Cell> cell = checkCell();
    // The panel's value is left untouched here, so the dialog's next refresh() puts the clicked
    // box back as it was.
    if (!cell) {
        RefreshHolidayList();
        return;
    }
    m_panel.holiday = checked;
    // Unlike the menu's toggle, a check box states the wanted result: ticking a day that is
    // already a holiday, or clearing one that is not, leaves the book unchanged.
    const bool isHoliday = m_book.IsDateHoliday(cell->day, m_grid.month(), m_grid.year());
    if (checked) {
        if (isHoliday)
            return;
        if (!addDate(*cell))
            return;
    } else if (isHoliday) {
        m_book.RemoveDateHoliday(cell->day, m_grid.month(), m_grid.year());
    }
    finish(cell);
}

void CalendarEditor::checkYearly(bool checked)
{
    const std::optional<Cell> cell = checkCell();
    if (!cell) {
        RefreshHolidayList();
        return;
    }
    m_panel.yearly = checked;
    const bool isHoliday = m_book.IsYearlyHoliday(cell->day, m_grid.month());
    if (checked) {
        if (isHoliday)
            return;
        const std::optional<QString> comment = askComment(yearlyQuestion(cell->day));
        if (!comment)
            return;
        m_book.AddYearlyHoliday(cell->day, m_grid.month(), *comment);
    } else if (isHoliday) {
        m_book.RemoveYearlyHoliday(cell->day, m_grid.month());
    }
    finish(cell);
}

void CalendarEditor::checkWeekly(bool checked)
{
    const std::optional<Cell> cell = checkCell();
    if (!cell) {
        RefreshHolidayList();
        return;
    }
    m_panel.weekly = checked;
    const bool isHoliday = m_book.IsMonthlyHoliday(cell->weekday, cell->row);
    if (checked) {
        if (isHoliday)
            return;
        if (!addWeekly(*cell))
            return;
    } else if (isHoliday) {
        // Clears this week alone; the weekday's other weeks are not named in the call.
        m_book.ClearMonthlyWeek(cell->weekday, cell->row);
    }
    finish(cell);
}

// Anything but Yes keeps the holidays and returns false. The month shown stays in place, unlike
// after load().
bool CalendarEditor::reset()
{
    if (prompt().message(QString(), QStringLiteral("Are you sure you want to remove all the holidays?"),
            PromptButtons::YesNo, PromptIcon::Information, PromptAnswer::No)
        != PromptAnswer::Yes)
        return false;
    m_book.Clear();
    m_grid.RefreshDayCells(m_book);
    RefreshHolidayList();
    return true;
}

// ---- navigation ----

void CalendarEditor::nextMonth()
{
    // The selected cell is remembered by its place in the grid, and another month puts a different
    // day there. The check boxes therefore stay off until a day is chosen again.
    m_panel.checksEnabled = false;
    m_grid.nextMonth(m_book);
}

void CalendarEditor::nextYear()
{
    m_panel.checksEnabled = false;
    m_grid.nextYear(m_book);
}

void CalendarEditor::previousMonth()
{
    m_panel.checksEnabled = false;
    m_grid.previousMonth(m_book);
}

void CalendarEditor::previousYear()
{
    m_panel.checksEnabled = false;
    m_grid.previousYear(m_book);
}

// The month and year steps turn the check boxes off without a condition; here that depends on
// goToToday(), so the selected day can stay editable when the month did not change.
void CalendarEditor::today()
{
    // The panel's day belongs to the month left behind.
    if (m_grid.goToToday(m_book))
        m_panel.checksEnabled = false;
}

} // namespace dravik
