#pragma once

#include "core/model/cost_series.h"

#include <QDate>
#include <QList>
#include <QString>

namespace dravik::graphs {

// The four scales of the cost and usage windows.
enum class Scale {
    Daily,
    Weekly,
    Monthly,
    Yearly
};

// What one resource costs and how many tasks it carries in one column. In a day the task count is
// the number of distinct tasks; in a week, month or year it adds up the days' counts (task-days),
// while the task numbers are kept once each, the one met last first.
struct ColumnEntry {
    QString resourceId;
    double amount = 0.0;
    int taskCount = 0;
    QList<int> taskNumbers;

    bool operator==(const ColumnEntry&) const = default;
};

// One day, week, month or year of a graph: its first day and the resources that have work in it.
// Only a day can be a non-working one.
struct GraphColumn {
    QDate date;
    bool nonWorking = false;
    QList<ColumnEntry> entries;

    bool operator==(const GraphColumn&) const = default;
};

using GraphColumns = QList<GraphColumn>;

// The day series as columns of the daily scale.
GraphColumns dailyColumns(const QList<CostDayNode>& days);

// Cuts the day series into consecutive buckets of the scale (weeks of seven days counted from the
// series' first day, calendar months, calendar years; the last bucket takes what is left) and merges
// each bucket's entries per resource id, in the order the resources first appear in it. A bucket
// without any entry still gives a column. The daily scale gives the days themselves.
GraphColumns rebucket(const QList<CostDayNode>& days, Scale scale);

// The next scale of the toggle: daily, weekly, monthly, yearly and round again.
Scale nextScale(Scale scale);

} // namespace dravik::graphs
