/*
 * Turns the day series into graph columns. On the daily scale each day becomes a column; on the
 * others one pass over the days opens a column whenever sameBucket says the current one is full,
 * while BucketMerge gathers the entries per resource until that column is closed.
 */
#include "graphs/graph_columns.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace dravik::graphs {

namespace {

// A week is counted in day nodes, not dates: daysIn is how many the bucket already holds, so the
// eighth node opens the next one. Months compare the year too, which keeps two Januaries apart.
bool sameBucket(Scale scale, const QDate& first, qsizetype daysIn, const QDate& day)
{
    switch (scale) {
    case Scale::Weekly:
        return daysIn < 7;
    case Scale::Monthly:
        return day.month() == first.month() && day.year() == first.year();
    case Scale::Yearly:
        return day.year() == first.year();
    case Scale::Daily:
        break;
    }
    return false;
}

// Merges the entries of a bucket's days; resource ids and task numbers are looked up by hash, as a
// period of a large plan holds hundreds of resources and thousands of task numbers.
class BucketMerge {
public:
    void add(const ResourceCostEntry& day)
    {
        auto found = m_index.constFind(day.resourceId);
        if (found == m_index.cend()) {
            found = m_index.insert(day.resourceId, m_entries.size());
            m_entries.append(ColumnEntry{ day.resourceId, 0.0, 0, {} });
            m_numbers.append(QSet<int>());
        }
        // These references are taken after the appends above, which may move the lists' contents.
        // One index serves both lists, so they must grow together.
        ColumnEntry& entry = m_entries[*found];
        QSet<int>& seen = m_numbers[*found];
        entry.amount += day.amount;
        entry.taskCount += day.taskCount();
        for (int no : day.taskNumbers)
            if (!seen.contains(no)) {
                seen.insert(no);
                // Days with tasks 3, 5 and then 5, 8 give the numbers 8, 5, 3, while the task
                // count adds up to 4.
                entry.taskNumbers.prepend(no);
            }
    }

    QList<ColumnEntry> take()
    {
        // The index has to go with the entries, or the next bucket would look up positions in a
        // list that is now empty.
        m_index.clear();
        m_numbers.clear();
        return std::exchange(m_entries, {});
    }

private:
    QHash<QString, qsizetype> m_index;
    QList<ColumnEntry> m_entries;
    QList<QSet<int>> m_numbers;
};

} // namespace

GraphColumns dailyColumns(const QList<CostDayNode>& days)
{
    GraphColumns columns;
    columns.reserve(days.size());
    for (const CostDayNode& day : days) {
        GraphColumn column{ day.date, day.nonWorking, {} };
        column.entries.reserve(day.entries.size());
        for (const ResourceCostEntry& e : day.entries)
            column.entries.append({ e.resourceId, e.amount, e.taskCount(), e.taskNumbers });
        columns.append(std::move(column));
    }
    return columns;
}

GraphColumns rebucket(const QList<CostDayNode>& days, Scale scale)
{
    if (scale == Scale::Daily)
        return dailyColumns(days);
    GraphColumns columns;
    BucketMerge merge;
    qsizetype daysIn = 0;
    for (const CostDayNode& day : days) {
        // Only the last column is compared, so the days must come in date order; otherwise one
        // month could be split over several columns.
        if (columns.isEmpty() || !sameBucket(scale, columns.last().date, daysIn, day.date)) {
            if (!columns.isEmpty())
                columns.last().entries = merge.take();
            columns.append(GraphColumn{ day.date, false, {} });
            daysIn = 0;
        }
        ++daysIn;
        for (const ResourceCostEntry& e : day.entries)
            merge.add(e);
    }
    // The loop stores a bucket's entries only when the next one opens, so the last is stored here.
    // Ten days by week give columns of seven and three days; no days give no column.
    if (!columns.isEmpty())
        columns.last().entries = merge.take();
    return columns;
}

Scale nextScale(Scale scale)
{
    switch (scale) {
    case Scale::Daily:
        return Scale::Weekly;
    case Scale::Weekly:
        return Scale::Monthly;
    case Scale::Monthly:
        return Scale::Yearly;
    case Scale::Yearly:
        break;
    }
    return Scale::Daily;
}

} // namespace dravik::graphs
