/*
 * Turns a task list into a sheet and writes it as a workbook. fill does the work: it sets the
 * headings in row 1 and one row per task below, shaping dates, statuses, durations and
 * predecessors through the small helpers. sheet runs it without progress, and write passes that
 * result to the workbook writer.
 */
#include "exchange/plan_export.h"

#include "core/model/status_tables.h"
#include "core/text/wire_time.h"
#include "platform/workbook/workbook_writer.h"

namespace dravik {

using workbook::Cell;

// The order must match the cells of the row array in fill, since heading and value meet only by
// position.
const QStringList CPlanExport::kHeadings{ "ID", "Task_Name", "Resource Name", "Duration", "Start_Date", "Finish_Date",
    "Outline_level", "Predecessors", "Status", "Priority", "Actual_duration", "Actual_Start", "Actual_Finish", "Cost",
    "Milestone" };

namespace {

// A task's stored date as a date cell of the day the plan's date rule reads; no cell for a date the
// task doesn't have.
Cell dateCell(const QDateTime& time)
{
    // A time at or before the start of 1970 counts as no date, just like an invalid one.
    if (!time.isValid() || time.toSecsSinceEpoch() <= 0)
        return Cell();
    // Midnight drops the time of day, leaving only the day.
    return Cell::ofDate(QDateTime(WireTime::dayOf(time), QTime(0, 0)));
}

QString statusText(int status)
{
    // A status without a name in the table is exported as "New Task".
    const QString name = StatusName(status);
    return name.isEmpty() ? QStringLiteral("New Task") : name;
}

} // namespace

// Strips the whole run of leading D, W and M, so "d5" gives "5"; letters after the first other
// character stay, so "5d" gives "5D".
QString CPlanExport::actualDuration(const QString& text)
{
    QString upper = text.toUpper();
    qsizetype i = 0;
    while (i < upper.size() && (upper[i] == u'D' || upper[i] == u'W' || upper[i] == u'M'))
        ++i;
    return upper.mid(i);
}

// Slots holding 0 are skipped without leaving a gap: 3, 0, 7 gives "3,7".
QString CPlanExport::predecessors(const TaskPredecessors& preds)
{
    QStringList numbers;
    for (int taskNo : preds.taskNo)
        if (taskNo != 0)
            numbers.append(QString::number(taskNo));
    return numbers.join(u',');
}

workbook::Sheet CPlanExport::sheet(const CTaskList& tasks)
{
    workbook::Sheet sheet;
    fill(sheet, tasks, {});
    return sheet;
}

bool CPlanExport::fill(workbook::Sheet& sheet, const CTaskList& tasks, const std::function<bool(int task)>& progress)
{
    for (int column = 0; column < kHeadings.size(); ++column)
        sheet.setCell(1, column + 1, Cell::ofText(kHeadings.at(column)));
    for (qsizetype i = 0; i < tasks.count(); ++i) {
        const CTaskRecord& t = tasks.at(i);
        const Cell row[] = {
            Cell::ofNumber(t.m_nTaskNo),
            Cell::ofText(t.m_strName),
            Cell::ofText(t.m_strOwner),
            Cell::ofText(t.m_strPlannedDays),
            dateCell(t.m_tPlannedStart),
            dateCell(t.m_tPlannedEnd),
            Cell::ofNumber(t.m_nLevel + 1),
            Cell::ofText(predecessors(t.m_preds)),
            Cell::ofText(statusText(t.m_nStatus)),
            Cell::ofNumber(t.m_nPriority),
            Cell::ofText(actualDuration(t.m_strActualDuration)),
            dateCell(t.m_tActualStart),
            dateCell(t.m_tActualEnd),
            Cell::ofText(t.m_strCost),
            Cell::ofText(t.m_bMilestone ? QStringLiteral("Yes") : QStringLiteral("No")),
        };
        // Sheet rows and columns count from 1 and row 1 has the headings, so task index 0 lands in
        // row 2.
        for (int column = 0; column < int(std::size(row)); ++column)
            sheet.setCell(int(i) + 2, column + 1, row[column]);
        // Asked after the row is set, so a stop leaves the sheet filled up to and including this
        // task.
        if (progress && !progress(int(i) + 1))
            return false;
    }
    return true;
}

bool CPlanExport::write(const QString& path, const CTaskList& tasks, QString* error)
{
    return workbook::writeWorkbook(path, sheet(tasks), error);
}

} // namespace dravik
