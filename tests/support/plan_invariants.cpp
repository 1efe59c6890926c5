#include "tests/support/plan_invariants.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/model/resource_cost.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_records.h"
#include "core/text/assignment_text.h"
#include "core/text/tagged_text.h"

namespace testsupport {

namespace {

using dravik::TaggedText;

constexpr int kLastReservedRecord = 100010;

struct StoredTask {
    int reportNo = 0;
    int taskNo = 0;
    int level = 0;
    bool summary = false;
    QDate start;
    QDate end;
    double cost = 0.0;
};

QDate dayOf(std::int32_t seconds)
{
    return seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds).date() : QDate();
}

std::string money(double value)
{
    return QString::number(value, 'f', 3).toStdString();
}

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
        t.level = (r.outlineLevel >= '1' && r.outlineLevel <= 'C') ? r.outlineLevel - '1' : 0;
        t.start = dayOf(r.plannedStart);
        t.end = dayOf(r.plannedEnd);
        t.cost = TaggedText::toDouble(r.cost);
        tasks.push_back(t);
    }
    std::stable_sort(
        tasks.begin(), tasks.end(), [](const StoredTask& a, const StoredTask& b) { return a.taskNo < b.taskNo; });
    for (std::size_t i = 0; i + 1 < tasks.size(); ++i)
        tasks[i].summary = tasks[i + 1].level > tasks[i].level;
    return tasks;
}

std::string name(const StoredTask& t)
{
    return "task " + std::to_string(t.taskNo);
}

void checkLinks(const std::vector<StoredTask>& tasks, const QHash<int, std::size_t>& byReport,
    const QList<dravik::PredecessorRecord>& links, std::vector<std::string>& faults)
{
    for (const dravik::PredecessorRecord& link : links) {
        if (link.reportNo == 0)
            continue;
        const auto self = byReport.constFind(link.reportNo);
        if (self == byReport.constEnd()) {
            if (std::any_of(link.predecessors.begin(), link.predecessors.end(), [](int p) { return p != 0; }))
                faults.push_back("links of report " + std::to_string(link.reportNo) + ", no task of the plan");
            continue;
        }
        const StoredTask& task = tasks[*self];
        for (const std::int32_t pred : link.predecessors) {
            if (pred == 0)
                continue;
            const auto other = byReport.constFind(pred);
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

void checkSummaries(const std::vector<StoredTask>& tasks, std::vector<std::string>& faults)
{
    for (std::size_t s = 0; s < tasks.size(); ++s) {
        if (!tasks[s].summary)
            continue;
        QDate start, end;
        double cost = 0.0;
        for (std::size_t c = s + 1; c < tasks.size() && tasks[c].level > tasks[s].level; ++c) {
            if (tasks[c].level != tasks[s].level + 1)
                continue;
            if (tasks[c].start.isValid() && (!start.isValid() || tasks[c].start < start))
                start = tasks[c].start;
            if (tasks[c].end.isValid() && (!end.isValid() || tasks[c].end > end))
                end = tasks[c].end;
            cost += tasks[c].cost;
        }
        if (tasks[s].start != start || tasks[s].end != end)
            faults.push_back(name(tasks[s]) + " spans " + tasks[s].start.toString(Qt::ISODate).toStdString() + " to "
                + tasks[s].end.toString(Qt::ISODate).toStdString() + ", its children "
                + start.toString(Qt::ISODate).toStdString() + " to " + end.toString(Qt::ISODate).toStdString());
        if (!sameMoney(tasks[s].cost, cost))
            faults.push_back(name(tasks[s]) + " costs " + money(tasks[s].cost) + ", its children " + money(cost));
    }
}

void checkAssignments(const std::vector<StoredTask>& tasks, const QHash<int, std::size_t>& byReport,
    const StoredPlan& plan, std::vector<std::string>& faults)
{
    QSet<QString> ids;
    for (const dravik::ResourceRateRecord& r : plan.resources)
        ids.insert(r.id);
    std::vector<double> amounts(tasks.size(), 0.0);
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
        amounts[*task] += e.amount;
        assigned[*task] = true;
    }
    // A task nobody is assigned to keeps the cost it was given (an imported plan's, say).
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (!tasks[i].summary && assigned[i] && !sameMoney(tasks[i].cost, amounts[i]))
            faults.push_back(
                name(tasks[i]) + " costs " + money(tasks[i].cost) + ", its assignments " + money(amounts[i]));
}

} // namespace

std::vector<std::string> planInvariantFaults()
{
    StoredPlan plan;
    int count = 0;
    if (!dravik::CServerCall().ListReports(plan.records, count))
        return { "the plan could not be read" };
    if (!dravik::CServerCall().GetPredecessorList(plan.links, count))
        return { "the links could not be read" };
    const std::optional<dravik::ReservedTexts> texts = dravik::ReservedRecordIo::read(dravik::kAssignmentRecord);
    const std::optional<QList<dravik::ResourceRateRecord>> resources = dravik::readResourceRates();
    if (!texts || !resources)
        return { "the assignments or the resources could not be read" };
    plan.assignments = dravik::parseAssignmentText(texts->rep);
    plan.resources = *resources;
    return planInvariantFaults(plan);
}

std::vector<std::string> planInvariantFaults(const StoredPlan& plan)
{
    const std::vector<StoredTask> tasks = tasksOf(plan.records);
    QHash<int, std::size_t> byReport;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        byReport.insert(tasks[i].reportNo, i);
    std::vector<std::string> faults;
    checkLinks(tasks, byReport, plan.links, faults);
    checkSummaries(tasks, faults);
    checkAssignments(tasks, byReport, plan, faults);
    return faults;
}

} // namespace testsupport
