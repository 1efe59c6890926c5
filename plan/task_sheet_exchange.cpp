/*
 * Turns a grid row into the values the task sheet shows, and turns confirmed values back into plan
 * changes. On the way in, defaults for a new task come first and an existing task's fields replace
 * them. On the way back, confirm() runs apply(), which finds or creates the task, writes its
 * predecessors and fields, and derives dates from the predecessors. It then rolls up the
 * summaries, moves the successors and shares the costs again. The guard and the ledger must exist
 * before the first edit, and the guard is asked last, when each date has its final value.
 */
#include "plan/task_sheet_exchange.h"

#include "core/model/task_cost_ledger.h"

#include "core/files/program_settings.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/model/resource_cost.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_list_helper.h"
#include "core/model/work_calendar.h"
#include "plan/general_page_rules.h"
#include "plan/plan_command_runner.h"
#include "plan/predecessor_links.h"
#include "plan/schedule_guard.h"
#include "core/model/schedule_upkeep.h"

#include <QSettings>

namespace dravik {

const QString CTaskSheetExchange::kRatesUnreadable
    = QStringLiteral("The project's resource list could not be read, so the task's resources and owner are shown "
                     "as they are and cannot be changed now.");
const QString CTaskSheetExchange::kDefaultPredecessorKey = QStringLiteral("settings/defpred");

namespace {

// open() receives the grid model's column index unshifted, so these must follow the grid's column
// numbering.
constexpr int kPredecessorColumn = 7;
constexpr int kFirstResourceColumn = 8;
constexpr int kLastResourceColumn = 10;

// Slots holding zero or less count as empty and never match each other: 4, 0, 4 is a duplicate,
// while 4, 0, 0 is not.
bool hasDuplicate(const TaskPredecessors& preds)
{
    for (int i = 0; i < TaskPredecessors::kSlots; ++i) {
        const int number = preds.taskNo[size_t(i)];
        for (int j = 0; number > 0 && j < TaskPredecessors::kSlots; ++j) {
            if (j != i && preds.taskNo[size_t(j)] == number)
                return true;
        }
    }
    return false;
}

} // namespace

CTaskSheetExchange::CTaskSheetExchange(CTaskList& tasks, const CWorkCalendar& calendar, COpenProject& project)
    : m_tasks(tasks)
    , m_calendar(calendar)
    , m_project(project)
{
}

bool CTaskSheetExchange::defaultPredecessorSetting()
{
    // A missing key reads as an empty string, so the setting is off unless the stored text is
    // exactly "1".
    return ProgramSettings::open().value(kDefaultPredecessorKey).toString() == QStringLiteral("1");
}

// The typed letter becomes the name for an empty row; a task that already has a name keeps it and
// the letter is dropped.
TaskSheetValues CTaskSheetExchange::open(int row, int column, std::optional<QChar> typed, bool defaultPredecessor,
    const std::optional<QList<ResourceRateRecord>>& rates) const
{
    TaskSheetValues values;
    values.row = row;
    values.taskNo = row;
    values.ratesReadable = rates.has_value();
    values.start = values.end = CGeneralPageRules::defaultDate(m_calendar);
    values.status = QLatin1Char('\t') + StatusName(0);
    if (typed)
        values.name = QString(*typed);

    const qsizetype pos = m_tasks.indexOfRow(row);
    if (pos < 0) {
        // Row 1 has nothing above it. A summary or an empty row above gives no default predecessor
        // either.
        const qsizetype above = row > 1 ? m_tasks.indexOfRow(row - 1) : -1;
        if (defaultPredecessor && above >= 0 && !m_tasks.at(above).m_bSummary) {
            const CTaskRecord& p = m_tasks.at(above);
            values.preds.taskNo[0] = p.m_nTaskNo;
            values.preds.setName(0, p.m_strName);
            QDateTime next = p.m_tPlannedStart.addDays(1);
            // When the calendar finds no working day, the dates stay at the default set above.
            if (m_calendar.SkipNonWorkingDays(next, 1))
                values.start = values.end = next.date();
        }
        return values;
    }

    const CTaskRecord& task = m_tasks.at(pos);
    values.taskNo = task.m_nTaskNo;
    if (!task.m_strName.isEmpty())
        values.name = task.m_strName;
    values.duration = task.m_strPlannedDays.isEmpty() ? QStringLiteral("1") : task.m_strPlannedDays;
    values.openedDuration = values.duration;
    // A task without a valid date keeps the default date here, so the sheet doesn't open on an
    // invalid one.
    if (task.m_tPlannedStart.isValid())
        values.start = task.m_tPlannedStart.date();
    if (task.m_tPlannedEnd.isValid())
        values.end = task.m_tPlannedEnd.date();
    values.summary = task.m_bSummary || CScheduleUpkeep(m_tasks, m_calendar).IsSummaryRow(row);
    values.priority = task.m_nPriority;
    values.milestone = task.m_bMilestone;
    values.owner = task.m_strOwner;
    values.cost = task.m_strCost;
    // A time of zero seconds since the epoch counts as no reminder, just as an invalid one does.
    if (task.m_tReminder.isValid() && task.m_tReminder.toSecsSinceEpoch() != 0) {
        values.reminder = true;
        values.reminderDate = task.m_tReminder;
        values.reminderHour = task.m_tReminder.time().hour();
    }
    // The status indexes a fixed table, so a value outside it leaves the default status in place.
    if (task.m_nStatus >= 0 && task.m_nStatus < StatusTables::kTaskStatusCount)
        values.status = QString::fromLatin1(StatusTables::kTaskStatusNames[size_t(task.m_nStatus)]);
    values.assignments = task.m_assignments;
    values.preds = task.m_preds;

    // A summary has no link pages, so the clicked column is ignored for it. Otherwise column 7
    // opens Predecessors, column 9 opens Resources, and a column outside 7 to 10 stays on General.
    if (task.m_bSummary) {
        values.linkPages = false;
    } else if (column == kPredecessorColumn) {
        values.firstPage = TaskSheetValues::kPredecessors;
    } else if (column >= kFirstResourceColumn && column <= kLastResourceColumn) {
        values.firstPage = TaskSheetValues::kResources;
    }
    return values;
}

// Relies on the list being in ascending row order. With tasks on rows 1, 2 and 5, row 3 gives
// position 2, and the new task takes the outline level of the task on row 5. A row below all tasks
// is appended with the level InitTaskRecord gave it. An insert shifts the later positions, so
// positions taken before this call may be stale.
qsizetype CTaskSheetExchange::taskForRow(int row)
{
    const qsizetype existing = m_tasks.indexOfRow(row);
    if (existing >= 0)
        return existing;
    CTaskRecord task;
    CTaskListHelper::InitTaskRecord(task, row);
    for (qsizetype pos = 0; pos < m_tasks.count(); ++pos) {
        if (m_tasks.at(pos).m_nRow > row) {
            task.m_nLevel = m_tasks.at(pos).m_nLevel;
            m_tasks.insert(pos, task);
            return pos;
        }
    }
    m_tasks.append(task);
    return m_tasks.count() - 1;
}

bool CTaskSheetExchange::apply(const TaskSheetValues& values, const std::optional<QList<ResourceRateRecord>>& rates)
{
    const QString name = values.name.trimmed();
    // Leaves before the guard and before a record is created, so a blank name adds no empty task
    // to the plan.
    if (name.isEmpty())
        return false;
    // Both are made ahead of taskForRow(), which may already insert a task: the ledger needs the
    // days as they were before the change.
    ScheduleGuard guard(m_tasks);
    TaskCostLedger ledger(m_tasks);
    const qsizetype pos = taskForRow(values.row);
    std::optional<qsizetype> unscheduled;

    bool predsStored = false;
    // A repeated predecessor doesn't stop the command: the task keeps its former predecessors, the
    // other values are still stored, and no dates are derived from the rejected list.
    if (hasDuplicate(values.preds)) {
        showMessage(CPredecessorLinks::kTwice, PromptIcon::Information);
    } else {
        m_tasks.edit(pos)->m_preds = values.preds;
        predsStored = true;
    }

    {
        const CTaskList::TaskEdit task = m_tasks.edit(pos);
        task->m_strName = name;
        task->m_strPlannedDays = values.duration;
        // A typed date is the task's own: it takes it back when it stops being a summary.
        if (values.startChanged) {
            task->m_tPlannedStart = values.start.startOfDay();
            task->m_baseFields.setExactTime(SavedField::PlannedStart, task->m_tPlannedStart);
        }
        if (values.endChanged) {
            task->m_tPlannedEnd = values.end.startOfDay();
            task->m_baseFields.setExactTime(SavedField::PlannedEnd, task->m_tPlannedEnd);
        }
    }

    QDateTime latest;
    // Predecessors win over typed dates: the start becomes the day after the latest predecessor
    // end, replacing what was stored just above.
    if (predsStored && CTaskListHelper(m_tasks).GetLatestPredecessorEnd(values.preds, latest)) {
        QDateTime start = latest.addDays(1), end;
        const int days = values.duration.toInt();
        // With a latest end on the 10th and a duration of 3, scheduling starts from the 11th and
        // the calendar works out the end. A duration of 1 or 0 puts both dates on the first
        // working day from the 11th. Text that isn't a number converts to 0 and takes that path
        // too.
        if (days > 1) {
            int n = days;
            if (!m_calendar.ComputeSchedule(start, end, n))
                unscheduled = pos;
        } else if (days >= 0) {
            if (!m_calendar.SkipNonWorkingDays(start, 1))
                unscheduled = pos;
            end = start;
        } else {
            end = start;
        }
        // An end the calendar left unset keeps the task's present dates; the failure is already
        // noted in unscheduled.
        if (end.isValid()) {
            const CTaskList::TaskEdit task = m_tasks.edit(pos);
            task->m_tPlannedStart = start.date().startOfDay();
            task->m_tPlannedEnd = end.date().startOfDay();
        }
    }

    {
        const CTaskList::TaskEdit task = m_tasks.edit(pos);
        task->m_nPriority = values.priority;
        task->m_bMilestone = values.milestone;
        // The sheet has no reviewer: the task keeps the one it has.
        if (values.ratesReadable) {
            // Must come before the next line, since it passes on the owner the task had until now.
            task->m_baseFields.setBaseWithoutRecord(SavedField::Owner, task->m_strOwner);
            task->m_strOwner = values.owner;
            task->m_strCost = values.cost;
            task->m_assignments = values.assignments;
        }
        // An invalid time is how a task says it has no reminder; open() reads it back that way.
        task->m_tReminder = values.reminder ? values.reminderDate : QDateTime();
    }

    CScheduleUpkeep upkeep(m_tasks, m_calendar);
    // Needs the task's final dates, so both calls follow the date block.
    upkeep.RollUpAncestors(pos);
    upkeep.RescheduleSuccessors(pos);
    // Priced once every task is on its new days: the days the task and each successor it moved left
    // and took, for every task sharing them, and the days of the resources it took or gave up.
    if (rates)
        upkeep.shareOutChanges(ledger, ResourceCosts(*rates, m_tasks, m_calendar));
    // The task's own scheduling failure is reported ahead of one among its successors. On a
    // refusal the project isn't marked modified.
    if (!guard.holds(unscheduled ? unscheduled : upkeep.unscheduled()))
        return false;
    m_project.setPlanModified(true);
    return true;
}

bool CTaskSheetExchange::confirm(const TaskSheetValues& values, const std::optional<QList<ResourceRateRecord>>& rates)
{
    // Call this for a user's Ok; calling apply() directly skips what the runner adds around a
    // command.
    return CPlanCommandRunner(m_tasks, m_calendar).run([&] { return apply(values, rates); });
}

} // namespace dravik
