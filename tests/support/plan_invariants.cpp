/*
 * Checks a plan as the server stores it and returns what is wrong as readable lines, an empty list
 * meaning that the rules hold. Task records are first turned into a sorted list with levels and
 * summary marks, and an index from report number to position lets links and assignments find their
 * tasks. A second check compares two readings of a plan and reports tasks that were written
 * although nothing their cost depends on had changed. A third works on a task list in memory,
 * recalculating the costs on a copy and comparing the two.
 */
#include "tests/support/plan_invariants.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_records.h"
#include "core/text/assignment_text.h"
#include "core/text/tagged_text.h"

namespace testsupport {

namespace {

using dravik::TaggedText;

// Records up to and including this number are not taken as tasks; the assignment text is itself
// read from a reserved record.
constexpr int kLastReservedRecord = 100010;

// Dates are kept as whole days, so the checks ignore the time of day, and level counts from 0 at
// the top.
struct StoredTask {
    int reportNo = 0;
    int taskNo = 0;
    int level = 0;
    bool summary = false;
    QDate start;
    QDate end;
    double cost = 0.0;
};

// Zero and negative seconds mean no date and give an invalid QDate. The day is taken in local
// time, so it depends on the time zone in force.
QDate dayOf(std::int32_t seconds)
{
    return seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds).date() : QDate();
}

std::string money(double value)
{
    return QString::number(value, 'f', 3).toStdString();
}

// Costs are stored as text and summed as doubles, so amounts less than half a hundredth apart
// count as equal: 10.004 matches 10, 10.01 does not.
bool sameMoney(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

// The tasks in task-number order, each with its level and whether the next one lies deeper.
std::vector<StoredTask> tasksOf(const QList<dravik::TaskListRecord>& records)
{
    std::vector<StoredTask> tasks;
    for (const dravik::TaskListRecord& r : records) {
        if (r.reportNo <= kLastReservedRecord)
            continue;
        StoredTask t;
        t.reportNo = r.reportNo;
        t.taskNo = TaggedText::toInt(r.taskNumber);
        // The level is one run of character codes from '1' to 'C': '1' gives 0, '9' gives 8, 'A'
        // gives 16 and 'C' gives 18. A character outside the run counts as the top level.
        t.level = (r.outlineLevel >= '1' && r.outlineLevel <= 'C') ? r.outlineLevel - '1' : 0;
        t.start = dayOf(r.plannedStart);
        t.end = dayOf(r.plannedEnd);
        t.cost = TaggedText::toDouble(r.cost);
        tasks.push_back(t);
    }
    // The order decides which tasks are children of which, so it must be settled before the
    // summary marks are set. Tasks with equal numbers keep the order of the records.
    std::stable_sort(
        tasks.begin(), tasks.end(), [](const StoredTask& a, const StoredTask& b) { return a.taskNo < b.taskNo; });
    // Levels 0, 1, 1, 0 mark only the first task as a summary. The last task has no successor and
    // stays unmarked, and i + 1 keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < tasks.size(); ++i)
        tasks[i].summary = tasks[i + 1].level > tasks[i].level;
    return tasks;
}

std::string name(const StoredTask& t)
{
    return "task " + std::to_string(t.taskNo);
}

// Looks up both ends of each link by report number and adds at most one fault for a predecessor,
// the first that applies.
void checkLinks(const std::vector<StoredTask>& tasks, const QHash<int, std::size_t>& byReport,
    const QList<dravik::PredecessorRecord>& links, std::vector<std::string>& faults)
{
    for (const dravik::PredecessorRecord& link : links) {
        if (link.reportNo == 0)
            continue;
        const auto self = byReport.constFind(link.reportNo);
        if (self == byReport.constEnd()) {
            // A record for an unknown report is a fault only if it still names a predecessor; one
            // whose entries are all 0 holds no link.
            if (std::any_of(link.predecessors.begin(), link.predecessors.end(), [](int p) { return p != 0; }))
                faults.push_back("links of report " + std::to_string(link.reportNo) + ", no task of the plan");
            continue;
        }
        const StoredTask& task = tasks[*self];
        for (const std::int32_t pred : link.predecessors) {
            if (pred == 0)
                continue;
            const auto other = byReport.constFind(pred);
            // The order of the tests matters: a task naming itself would otherwise be reported as
            // starting before its own end, and tasks[*other] may be read only once other is known
            // to be found.
            if (pred == link.reportNo)
                faults.push_back(name(task) + " is its own predecessor");
            else if (other == byReport.constEnd())
                faults.push_back(name(task) + " follows report " + std::to_string(pred) + ", no task of the plan");
            else if (task.summary || tasks[*other].summary)
                faults.push_back(name(task) + " follows " + name(tasks[*other]) + " and one of them is a summary");
            else if (!(tasks[*other].end < task.start))
                faults.push_back(name(task) + " starts before " + name(tasks[*other]) + " ends");
        }
    }
}

// Compares each summary's dates and cost with the earliest start, the latest end and the cost sum
// of its direct children.
void checkSummaries(const std::vector<StoredTask>& tasks, std::vector<std::string>& faults)
{
    for (std::size_t s = 0; s < tasks.size(); ++s) {
        if (!tasks[s].summary)
            continue;
        QDate start, end;
        double cost = 0.0;
        // The tasks below a summary are those following it, up to the first that is not deeper.
        for (std::size_t c = s + 1; c < tasks.size() && tasks[c].level > tasks[s].level; ++c) {
            // Deeper tasks are passed over because the summary between carries them already. With
            // children costing 10 and 5, the first a summary of 6 and 4, the sum is 15 and not 25.
            if (tasks[c].level != tasks[s].level + 1)
                continue;
            if (tasks[c].start.isValid() && (!start.isValid() || tasks[c].start < start))
                start = tasks[c].start;
            if (tasks[c].end.isValid() && (!end.isValid() || tasks[c].end > end))
                end = tasks[c].end;
            cost += tasks[c].cost;
        }
        // Children without a date do not count. If none has one, start and end stay invalid, and
        // the summary must then have no dates either.
        if (tasks[s].start != start || tasks[s].end != end)
            faults.push_back(name(tasks[s]) + " spans " + tasks[s].start.toString(Qt::ISODate).toStdString() + " to "
                + tasks[s].end.toString(Qt::ISODate).toStdString() + ", its children "
                + start.toString(Qt::ISODate).toStdString() + " to " + end.toString(Qt::ISODate).toStdString());
        if (!sameMoney(tasks[s].cost, cost))
            faults.push_back(name(tasks[s]) + " costs " + money(tasks[s].cost) + ", its children " + money(cost));
    }
}

// Checks that assignments name known tasks and resources, and that a task's cost is the sum of its
// assignments' amounts.
void checkAssignments(const std::vector<StoredTask>& tasks, const QHash<int, std::size_t>& byReport,
    const StoredPlan& plan, std::vector<std::string>& faults)
{
    QSet<QString> ids;
    for (const dravik::ResourceRateRecord& r : plan.resources)
        ids.insert(r.id);
    std::vector<double> amounts(tasks.size(), 0.0);
    // Kept apart from the amounts, so that a task whose assignments add up to 0 is still checked,
    // unlike one with no assignment.
    std::vector<bool> assigned(tasks.size(), false);
    for (const dravik::AssignmentEntry& e : plan.assignments) {
        const auto task = byReport.constFind(e.reportNo);
        if (task == byReport.constEnd()) {
            faults.push_back("an assignment of " + e.resourceId.toStdString() + " names report "
                + std::to_string(e.reportNo) + ", no task of the plan");
            continue;
        }
        if (!ids.contains(e.resourceId))
            faults.push_back(
                name(tasks[*task]) + " is assigned " + e.resourceId.toStdString() + ", no resource of the project");
        // An unknown resource is reported, yet its amount still counts towards the task, so the
        // cost is not reported as well for the same reason.
        amounts[*task] += e.amount;
        assigned[*task] = true;
    }
    // A task nobody is assigned to keeps the cost it was given (an imported plan's, say).
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (!tasks[i].summary && assigned[i] && !sameMoney(tasks[i].cost, amounts[i]))
            faults.push_back(
                name(tasks[i]) + " costs " + money(tasks[i].cost) + ", its assignments " + money(amounts[i]));
}

// Reads the records, links, assignments and resources one after another, so the plan should not be
// changed meanwhile. The first read that fails ends it with nullopt and a text in fault, and no
// half-read plan is returned.
std::optional<StoredPlan> readStoredPlan(std::string& fault)
{
    StoredPlan plan;
    int count = 0;
    if (!dravik::CServerCall().ListReports(plan.records, count)) {
        fault = "the plan could not be read";
        return std::nullopt;
    }
    if (!dravik::CServerCall().GetPredecessorList(plan.links, count)) {
        fault = "the links could not be read";
        return std::nullopt;
    }
    const std::optional<dravik::ReservedTexts> texts = dravik::ReservedRecordIo::read(dravik::kAssignmentRecord);
    const std::optional<QList<dravik::ResourceRateRecord>> resources = dravik::readResourceRates();
    if (!texts || !resources) {
        fault = "the assignments or the resources could not be read";
        return std::nullopt;
    }
    plan.assignments = dravik::parseAssignmentText(texts->rep);
    plan.resources = *resources;
    return plan;
}

} // namespace

std::vector<std::string> planInvariantFaults()
{
    std::string fault;
    const std::optional<StoredPlan> plan = readStoredPlan(fault);
    // A failed read is itself returned as a fault, so a test that expects an empty list does not
    // pass on a plan nobody read.
    if (!plan)
        return { fault };
    return planInvariantFaults(*plan);
}

// If the plan cannot be read, the result is an empty plan and the reason is dropped.
StoredPlan storedPlan()
{
    std::string fault;
    return readStoredPlan(fault).value_or(StoredPlan{});
}

namespace {

// What a stored task's cost is worked out from.
struct CostInputs {
    bool summary = false;
    QDate start;
    QDate end;
    QStringList resources;
    // untouchedRewrites takes a task as changed when this comparison differs, so a field added
    // here counts as a cost input there.
    bool operator==(const CostInputs&) const = default;
};

// Collects the inputs by report number. Resources are listed once each and sorted, so neither
// repeated assignments nor their order in the text make a task look changed; assignments to
// unknown reports are passed over.
QHash<int, CostInputs> costInputsOf(const StoredPlan& plan)
{
    QHash<int, CostInputs> inputs;
    for (const StoredTask& t : tasksOf(plan.records))
        inputs.insert(t.reportNo, CostInputs{ t.summary, t.start, t.end, {} });
    for (const dravik::AssignmentEntry& e : plan.assignments)
        if (const auto task = inputs.find(e.reportNo); task != inputs.end() && !task->resources.contains(e.resourceId))
            task->resources.append(e.resourceId);
    for (CostInputs& task : inputs)
        task.resources.sort();
    return inputs;
}

// Marks the days of a task, both ends included, for each of its resources: from the 3rd to the 5th
// marks three days. Summaries and tasks lacking a date mark nothing.
void touch(QHash<QString, QSet<qint64>>& touched, const CostInputs& task)
{
    if (task.summary || !task.start.isValid() || !task.end.isValid())
        return;
    for (const QString& id : task.resources)
        for (QDate d = task.start; d <= task.end; d = d.addDays(1))
            touched[id].insert(d.toJulianDay());
}

} // namespace

// First gathers, for each resource, the days on which some task was added, removed or changed,
// then looks for written tasks that share none of those days. The days in alsoTouched count for
// every resource.
std::vector<std::string> untouchedRewrites(
    const StoredPlan& before, const StoredPlan& after, const QList<QDate>& alsoTouched)
{
    const QHash<int, CostInputs> was = costInputsOf(before), now = costInputsOf(after);
    QHash<QString, QSet<qint64>> touched;
    for (auto it = was.begin(); it != was.end(); ++it)
        if (!now.contains(it.key()) || now.value(it.key()) != *it) {
            // A changed task touches its old days and its new ones. Moved from the 3rd and 4th to
            // the 10th and 11th, it touches all four for its resources, since its load left the
            // first two and came to the others.
            touch(touched, *it);
            if (now.contains(it.key()))
                touch(touched, now.value(it.key()));
        }
    for (auto it = now.begin(); it != now.end(); ++it)
        if (!was.contains(it.key()))
            touch(touched, *it);
    QHash<int, dravik::TaskListRecord> recordsBefore;
    for (const dravik::TaskListRecord& r : before.records)
        recordsBefore.insert(r.reportNo, r);
    std::vector<std::string> faults;
    for (const dravik::TaskListRecord& r : after.records) {
        const auto task = now.constFind(r.reportNo);
        // Left out are summaries, tasks whose own inputs changed and new ones. The last test is
        // needed for a new task with no dates or resources, which equals the empty value that
        // was.value gives for a missing key.
        if (task == now.constEnd() || task->summary || was.value(r.reportNo) != *task
            || !recordsBefore.contains(r.reportNo))
            continue;
        const bool met = std::any_of(task->resources.begin(), task->resources.end(), [&](const QString& id) {
            // The validity test ends the loop for a task with no start, as adding days to an
            // invalid date never gives a valid one. A task without resources does not get here and
            // so always counts as untouched.
            for (QDate d = task->start; d.isValid() && d <= task->end; d = d.addDays(1))
                if (touched.value(id).contains(d.toJulianDay()) || alsoTouched.contains(d))
                    return true;
            return false;
        });
        if (met)
            continue;
        const dravik::TaskListRecord& had = recordsBefore.value(r.reportNo);
        const std::string named = "report " + std::to_string(r.reportNo) + " \"" + r.name.toStdString() + "\"";
        // Costs are compared as text, so the same amount written differently is a change too. The
        // continue after it keeps a record to one fault.
        if (had.cost != r.cost) {
            faults.push_back(named + ", touched nowhere, was priced again (cost " + had.cost.toStdString() + " to "
                + r.cost.toStdString() + ")");
            continue;
        }
        // A task the command gave another name, level, number (its place) or saver is written for that.
        const bool ownChange = had.name != r.name || had.outlineLevel != r.outlineLevel
            || had.taskNumber != r.taskNumber || had.savedBy != r.savedBy;
        if (!ownChange && had != r)
            faults.push_back(named + ", touched nowhere, was written");
    }
    return faults;
}

// Works the costs out again on a copy and reports tasks whose cost text differs, then checks each
// summary against its direct children.
std::vector<std::string> costRuleFaults(const dravik::CTaskList& tasks, const dravik::CWorkCalendar& calendar,
    const QList<dravik::ResourceRateRecord>& rates)
{
    std::vector<std::string> faults;
    dravik::CTaskList updated;
    for (const dravik::CTaskRecord& t : tasks)
        updated.append(t);
    dravik::CScheduleUpkeep upkeep(updated, calendar);
    // The resource costs go in before the roll-up, so that summaries are rolled up from updated
    // values.
    upkeep.updateCostFromResources(dravik::ResourceCosts(rates, updated, calendar), {});
    upkeep.rollUpSummaries();
    for (qsizetype p = 0; p < tasks.count(); ++p) {
        const dravik::CTaskRecord& t = tasks.at(p);
        const std::string name = "task " + std::to_string(t.m_nTaskNo) + " " + t.m_strName.toStdString() + " ("
            + t.m_tPlannedStart.date().toString(Qt::ISODate).toStdString() + " to "
            + t.m_tPlannedEnd.date().toString(Qt::ISODate).toStdString() + ")";
        // The copy is read by position, which relies on the update leaving the number and order of
        // tasks as they were.
        if (t.m_strCost != updated.at(p).m_strCost)
            faults.push_back(name + " costs " + t.m_strCost.toStdString() + ", the cost update gives "
                + updated.at(p).m_strCost.toStdString());
        // The last task, or one whose successor is not deeper, has no children to add up.
        if (p + 1 >= tasks.count() || tasks.at(p + 1).m_nLevel <= t.m_nLevel)
            continue;
        double children = 0.0;
        for (qsizetype c = p + 1; c < tasks.count() && tasks.at(c).m_nLevel > t.m_nLevel; ++c)
            if (tasks.at(c).m_nLevel == t.m_nLevel + 1)
                children += tasks.at(c).m_strCost.toDouble();
        // The sum is written with three decimals and compared as text: for children of 10 and 2.5
        // the summary must read "12.500", and "12.5" is a fault.
        if (t.m_strCost != QString::number(children, 'f', 3))
            faults.push_back(name + " costs " + t.m_strCost.toStdString() + ", its children "
                + QString::number(children, 'f', 3).toStdString());
    }
    return faults;
}

std::vector<std::string> planInvariantFaults(const StoredPlan& plan)
{
    const std::vector<StoredTask> tasks = tasksOf(plan.records);
    QHash<int, std::size_t> byReport;
    // The index holds positions in the sorted list, so tasks must not be reordered after this.
    // Should two records share a report number, the later one is found.
    for (std::size_t i = 0; i < tasks.size(); ++i)
        byReport.insert(tasks[i].reportNo, i);
    std::vector<std::string> faults;
    checkLinks(tasks, byReport, plan.links, faults);
    checkSummaries(tasks, faults);
    checkAssignments(tasks, byReport, plan, faults);
    return faults;
}

} // namespace testsupport
