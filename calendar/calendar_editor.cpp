#include "calendar/calendar_editor.h"

#include "calendar/holiday_names.h"
#include "core/text/holiday_calendar_text.h"
#include "core/prompt.h"

namespace dravik {

namespace {

std::array<int, 6> OnlyWeek(int row)
{
    std::array<int, 6> flags{};
    if (row >= 1 && row <= 6)
        flags[static_cast<std::size_t>(row - 1)] = 1;
    return flags;
}

constexpr std::array<int, 6> kEveryWeek{ 1, 1, 1, 1, 1, 1 };

} // namespace

const QString CalendarEditor::kCommentCaption = QStringLiteral("Tembrel - Calender");

CalendarEditor::CalendarEditor(const QDate& today)
    : m_grid(today)
{
    m_grid.ShowMonth(today.month(), today.year(), m_book);
}

void CalendarEditor::Load(const HolidayLists& lists)
{
    m_book.Clear();
    m_rows.clear();
    for (const YearlyHoliday& h : lists.yearly)
        if (m_book.AddYearlyHoliday(h.day, h.month, h.comment))
            m_rows.append(HolidayBook::RowOf(h));
    // Each line read gets its own row, even when it merged into an earlier record of its weekday.
    for (const MonthlyHoliday& h : lists.monthly)
        if (m_book.AddMonthlyHoliday(h.weekday, h.weekFlags, h.comment))
            m_rows.append(HolidayBook::RowOf(h));
    for (const DateHoliday& h : lists.dated)
        if (m_book.AddDateHoliday(h.day, h.month, h.year, h.comment))
            m_rows.append(HolidayBook::RowOf(h));
    HolidayBook::SortRows(m_rows);
    m_grid.ShowMonth(m_grid.Today().month(), m_grid.Today().year(), m_book);
}

QString CalendarEditor::Text() const
{
    return HolidayCalendarText::Write(m_book.Lists());
}

std::optional<CalendarEditor::Cell> CalendarEditor::DayCellOf(int code) const
{
    const int index = MonthGrid::IndexOf(code);
    if (index < 0 || !m_grid.Cell(index).hasDay)
        return std::nullopt;
    return Cell{ index, m_grid.Cell(index).day, MonthGrid::ColumnOf(index), MonthGrid::RowOf(index) };
}

std::optional<QString> CalendarEditor::AskComment(const QString& question) const
{
    std::optional<QString> comment = prompt().askText(kCommentCaption, question, QString());
    if (comment)
        comment->truncate(HolidayBook::kCommentLimit);
    return comment;
}

void CalendarEditor::FillPanel(const Cell& cell)
{
    const HolidayDetails details = m_book.Details(cell.day, m_grid.Month(), m_grid.Year(), cell.weekday, cell.row);
    m_panel.date = HolidayNames::DateText(cell.day, m_grid.Month(), m_grid.Year());
    m_panel.comment = details.comment;
    m_panel.holiday = details.dated;
    m_panel.yearly = details.yearly;
    m_panel.weekly = details.weekly;
    m_panelCell = MonthGrid::CodeOf(cell.index);
}

void CalendarEditor::ClearPanel()
{
    m_panel = SidePanel{};
    m_panelCell = 0;
}

void CalendarEditor::Finish(const std::optional<Cell>& cell)
{
    if (cell)
        m_grid.RefreshDayCell(cell->index, m_book);
    RefreshHolidayList();
}

QString CalendarEditor::WeeklyQuestion(int weekday, int row, WeeklyWording wording) const
{
    if (wording == WeeklyWording::SetAsWeekly && row == 1)
        return QStringLiteral("Give Comments for Setting first %1 of every month as a Holiday")
            .arg(HolidayNames::WeekdayName(weekday));
    static const char* const kOrdinals[] = { "first", "second", "third", "fourth", "fifth", "sixth" };
    const QString ordinal = row >= 1 && row <= 6 ? QString::fromLatin1(kOrdinals[row - 1]) : QString();
    return QStringLiteral("Give comments for setting %1 %2 of every month as a holiday")
        .arg(ordinal, HolidayNames::WeekdayName(weekday));
}

QString CalendarEditor::DateQuestion(int day) const
{
    return QStringLiteral("Give comments for setting %1, %2 %3 as a holiday")
        .arg(HolidayNames::MonthName(m_grid.Month()))
        .arg(day)
        .arg(m_grid.Year());
}

QString CalendarEditor::YearlyQuestion(int day) const
{
    return QStringLiteral("Give comments for setting %1, %2 as a yearly holiday")
        .arg(HolidayNames::MonthName(m_grid.Month()))
        .arg(day);
}

// ---- mouse ----

void CalendarEditor::ClickCell(int code)
{
    if (MonthGrid::IndexOf(code) < 0)
        return;
    m_menuCell = code;
    m_selectedCell = code;
    const std::optional<Cell> cell = DayCellOf(code);
    if (!cell) {
        // The panel keeps the day it showed, but that day is no longer the selected one.
        m_panel.checksEnabled = false;
    } else {
        FillPanel(*cell);
        m_panel.checksEnabled = true;
    }
    RefreshHolidayList();
}

CellMenu CalendarEditor::RightClickCell(int code, HolidayDetails* checks)
{
    if (MonthGrid::IndexOf(code) < 0)
        return CellMenu::None;
    m_menuCell = code;
    const std::optional<Cell> cell = DayCellOf(code);
    if (!cell) {
        ClearPanel();
        return CellMenu::None;
    }
    FillPanel(*cell);
    m_panel.checksEnabled = PanelShowsSelected();
    const HolidayDetails details = m_book.Details(cell->day, m_grid.Month(), m_grid.Year(), cell->weekday, cell->row);
    if (checks)
        *checks = details;
    return details.Any() ? CellMenu::Other : CellMenu::Set;
}

std::optional<QString> CalendarEditor::HoverCell(int code)
{
    if (MonthGrid::IndexOf(code) < 0)
        return std::nullopt;
    m_menuCell = code;
    const std::optional<Cell> cell = DayCellOf(code);
    if (!cell)
        return std::nullopt;
    FillPanel(*cell);
    m_panel.checksEnabled = false;
    return m_panel.comment;
}

void CalendarEditor::ClickHeader(int weekday)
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
    if (!m_book.HasMonthlyHoliday(weekday)) {
        const std::optional<QString> typed = AskComment(QString::fromLatin1(kQuestions[weekday - 1]));
        if (!typed)
            return;
        comment = *typed;
    }
    if (m_book.AddMonthlyHoliday(weekday, kEveryWeek, comment)) {
        m_grid.RefreshDayCells(m_book);
        RefreshHolidayList();
    }
}

bool CalendarEditor::RightClickHeader(int weekday)
{
    const bool offer = weekday >= 1 && weekday <= 7 && m_book.HasMonthlyHoliday(weekday);
    m_headerWeekday = offer ? weekday : 0;
    ClearPanel();
    return offer;
}

void CalendarEditor::RemoveHoliday()
{
    if (m_headerWeekday < 1 || m_headerWeekday > 7)
        return;
    if (m_book.RemoveMonthlyHoliday(m_headerWeekday)) {
        m_grid.RefreshDayCells(m_book);
        RefreshHolidayList();
    }
}

// ---- context-menu commands ----

bool CalendarEditor::AddWeekly(const Cell& cell, WeeklyWording wording)
{
    // The first week of a weekday asks for the comment every week of it then shares.
    QString comment;
    if (!m_book.HasMonthlyHoliday(cell.weekday)) {
        const std::optional<QString> typed = AskComment(WeeklyQuestion(cell.weekday, cell.row, wording));
        if (!typed)
            return false;
        comment = *typed;
    }
    m_book.AddMonthlyHoliday(cell.weekday, OnlyWeek(cell.row), comment);
    return true;
}

bool CalendarEditor::AddDate(const Cell& cell)
{
    const std::optional<QString> comment = AskComment(DateQuestion(cell.day));
    if (!comment)
        return false;
    m_book.AddDateHoliday(cell.day, m_grid.Month(), m_grid.Year(), *comment);
    return true;
}

void CalendarEditor::OccursWeekly()
{
    const std::optional<Cell> cell = DayCellOf(m_menuCell);
    if (cell) {
        if (m_book.IsMonthlyHoliday(cell->weekday, cell->row)) {
            m_book.ClearMonthlyWeek(cell->weekday, cell->row);
        } else {
            if (!AddWeekly(*cell))
                return;
        }
    }
    Finish(cell);
}

void CalendarEditor::Holiday()
{
    const std::optional<Cell> cell = DayCellOf(m_menuCell);
    if (cell) {
        if (m_book.IsDateHoliday(cell->day, m_grid.Month(), m_grid.Year())) {
            m_book.RemoveDateHoliday(cell->day, m_grid.Month(), m_grid.Year());
        } else {
            if (!AddDate(*cell))
                return;
        }
    }
    Finish(cell);
}

void CalendarEditor::OccursYearly()
{
    const std::optional<Cell> cell = DayCellOf(m_menuCell);
    if (cell) {
        if (m_book.IsYearlyHoliday(cell->day, m_grid.Month())) {
            m_book.RemoveYearlyHoliday(cell->day, m_grid.Month());
        } else {
            const std::optional<QString> comment = AskComment(YearlyQuestion(cell->day));
            if (!comment)
                return;
            m_book.AddYearlyHoliday(cell->day, m_grid.Month(), *comment);
        }
    }
    Finish(cell);
}

void CalendarEditor::SetAsHoliday()
{
    const std::optional<Cell> cell = DayCellOf(m_menuCell);
    if (cell) {
        // Never the same date twice.
        if (m_book.IsDateHoliday(cell->day, m_grid.Month(), m_grid.Year()))
            return;
        if (!AddDate(*cell))
            return;
    }
    Finish(cell);
}

void CalendarEditor::SetAsWeeklyHoliday()
{
    const std::optional<Cell> cell = DayCellOf(m_menuCell);
    if (cell) {
        if (!AddWeekly(*cell, WeeklyWording::SetAsWeekly))
            return;
    }
    Finish(cell);
}

void CalendarEditor::SetAsYearlyHoliday()
{
    const std::optional<Cell> cell = DayCellOf(m_menuCell);
    if (cell) {
        const std::optional<QString> comment = AskComment(YearlyQuestion(cell->day));
        if (!comment)
            return;
        m_book.AddYearlyHoliday(cell->day, m_grid.Month(), *comment);
    }
    Finish(cell);
}

// ---- check boxes ----

std::optional<CalendarEditor::Cell> CalendarEditor::CheckCell() const
{
    if (!m_panel.checksEnabled || !PanelShowsSelected())
        return std::nullopt;
    return DayCellOf(m_selectedCell);
}

void CalendarEditor::CheckHoliday(bool checked)
{
    const std::optional<Cell> cell = CheckCell();
    if (!cell) {
        RefreshHolidayList();
        return;
    }
    m_panel.holiday = checked;
    const bool isHoliday = m_book.IsDateHoliday(cell->day, m_grid.Month(), m_grid.Year());
    if (checked) {
        if (isHoliday)
            return;
        if (!AddDate(*cell))
            return;
    } else if (isHoliday) {
        m_book.RemoveDateHoliday(cell->day, m_grid.Month(), m_grid.Year());
    }
    Finish(cell);
}

void CalendarEditor::CheckYearly(bool checked)
{
    const std::optional<Cell> cell = CheckCell();
    if (!cell) {
        RefreshHolidayList();
        return;
    }
    m_panel.yearly = checked;
    const bool isHoliday = m_book.IsYearlyHoliday(cell->day, m_grid.Month());
    if (checked) {
        if (isHoliday)
            return;
        const std::optional<QString> comment = AskComment(YearlyQuestion(cell->day));
        if (!comment)
            return;
        m_book.AddYearlyHoliday(cell->day, m_grid.Month(), *comment);
    } else if (isHoliday) {
        m_book.RemoveYearlyHoliday(cell->day, m_grid.Month());
    }
    Finish(cell);
}

void CalendarEditor::CheckWeekly(bool checked)
{
    const std::optional<Cell> cell = CheckCell();
    if (!cell) {
        RefreshHolidayList();
        return;
    }
    m_panel.weekly = checked;
    const bool isHoliday = m_book.IsMonthlyHoliday(cell->weekday, cell->row);
    if (checked) {
        if (isHoliday)
            return;
        if (!AddWeekly(*cell))
            return;
    } else if (isHoliday) {
        m_book.ClearMonthlyWeek(cell->weekday, cell->row);
    }
    Finish(cell);
}

bool CalendarEditor::Reset()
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

void CalendarEditor::NextMonth()
{
    m_panel.checksEnabled = false;
    m_grid.NextMonth(m_book);
}

void CalendarEditor::NextYear()
{
    m_panel.checksEnabled = false;
    m_grid.NextYear(m_book);
}

void CalendarEditor::PreviousMonth()
{
    m_panel.checksEnabled = false;
    m_grid.PreviousMonth(m_book);
}

void CalendarEditor::PreviousYear()
{
    m_panel.checksEnabled = false;
    m_grid.PreviousYear(m_book);
}

void CalendarEditor::Today()
{
    // The panel's day belongs to the month left behind.
    if (m_grid.GoToToday(m_book))
        m_panel.checksEnabled = false;
}

} // namespace dravik
