#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace dravik {

class CTaskList;
class CWorkCalendar;
class ResourceCosts;

// What one resource costs on one day (or in one period) and which tasks use it then; the task that
// came last stands first.
struct ResourceCostEntry {
    QString resourceId;
    double amount = 0.0;
    QList<int> taskNumbers;

    int taskCount() const { return int(taskNumbers.size()); }
    bool operator==(const ResourceCostEntry&) const = default;
};

// One calendar day of the project's cost series. A non-working day holds no entries.
struct CostDayNode {
    QDate date;
    double dayTotal = 0.0; // the graph pane sums the day's amounts into it
    bool nonWorking = false;
    QList<ResourceCostEntry> entries; // at most one per resource id, the newest first

    bool operator==(const CostDayNode&) const = default;
};

// A week, month or year of the series, as the cost and usage windows regroup it.
struct CostPeriodNode {
    QDate first;
    double total = 0.0;
    QList<ResourceCostEntry> entries;

    bool operator==(const CostPeriodNode&) const = default;
};

// The project's daily cost series, which the cost graphs and the usage windows regroup into weeks,
// months and years. It starts on a Monday and holds every calendar day from there to a week after the
// latest end, so it is never empty while tasks exist.
class CostSeries {
public:
    // Empty days from the Monday on or before start up to (not including) a week after end.
    static QList<CostDayNode> dayList(const QDate& start, const QDate& end, const CWorkCalendar& calendar);
    // The series of the whole plan: every working day of every non-summary task carries, per resource
    // it uses, the resource's rate that day (people) or its daily share (material resources).
    static QList<CostDayNode> build(const ResourceCosts& costs, const CTaskList& tasks, const CWorkCalendar& calendar);
};

} // namespace dravik
