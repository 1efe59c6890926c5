#include "core/model/task_list_queries.h"

#include "core/text/tagged_text.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace dravik {

namespace {

constexpr int kLastReservedRecord = 100010;

} // namespace

bool FindTaskById(int row, qsizetype& pos, const CTaskList& list)
{
    pos = list.indexOfRow(row);
    return pos >= 0;
}

int TaskIdFromReportNo(int reportNo, const CTaskList& list)
{
    for (const CTaskRecord& task : list) {
        if (task.m_nReportNo == reportNo)
            return task.m_nTaskNo;
    }
    return 0;
}

void PlannedSpan::add(const CTaskRecord& task)
{
    if (task.m_tPlannedStart.isValid() && (!m_earliest.isValid() || task.m_tPlannedStart < m_earliest))
        m_earliest = task.m_tPlannedStart;
    if (task.m_tPlannedEnd.isValid() && (!m_latest.isValid() || task.m_tPlannedEnd > m_latest))
        m_latest = task.m_tPlannedEnd;
}

bool PlannedSpan::get(QDateTime& start, QDateTime& end) const
{
    if (!m_earliest.isValid() && !m_latest.isValid())
        return false;
    start = m_earliest.isValid() ? m_earliest : m_latest;
    end = m_latest.isValid() ? m_latest : m_earliest;
    return true;
}

bool getPlannedSpan(QDateTime& start, QDateTime& end, const CTaskList& list)
{
    PlannedSpan span;
    for (const CTaskRecord& task : list)
        span.add(task);
    return span.get(start, end);
}

bool GetProjectSpan(QDateTime& start, QDateTime& end, const CTaskList& list)
{
    PlannedSpan span;
    for (const CTaskRecord& task : list)
        span.add(task);
    return GetProjectSpan(start, end, span);
}

bool GetProjectSpan(QDateTime& start, QDateTime& end, const PlannedSpan& span)
{
    if (!span.get(start, end)) {
        start = QDateTime::currentDateTime();
        end = start.addDays(10);
    }
    return true;
}

bool FilterTaskRecords(QList<TaskListRecord>& records)
{
    const auto isTask = [](const TaskListRecord& record) { return record.reportNo > kLastReservedRecord; };
    if (std::none_of(records.cbegin(), records.cend(), isTask))
        return false;
    // In place: a plan's record list is the largest thing an opening holds, and a copy of it would
    // double the memory the opening needs at its peak.
    records.removeIf([&isTask](const TaskListRecord& record) { return !isTask(record); });
    return true;
}

void SortTaskRecordsById(QList<TaskListRecord>& records)
{
    const qsizetype n = records.size();
    std::vector<int> keys(static_cast<size_t>(n));
    std::vector<qsizetype> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        keys[static_cast<size_t>(i)] = TaggedText::toInt(records[i].taskNumber);
    std::iota(order.begin(), order.end(), 0);

    // With every number distinct the ascending order is the only one, so any sort gives what the
    // exchange sort gives; only equal numbers need the exchange sort's own way of moving them.
    std::sort(order.begin(), order.end(),
        [&keys](qsizetype a, qsizetype b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    const bool distinct = std::adjacent_find(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[static_cast<size_t>(a)] == keys[static_cast<size_t>(b)];
    }) == order.end();
    if (!distinct) {
        std::iota(order.begin(), order.end(), 0);
        // The exchange sort runs on the keys and positions only; the records move once at the end.
        for (size_t i = 0; i < order.size(); ++i) {
            for (size_t j = i + 1; j < order.size(); ++j) {
                if (keys[j] < keys[i]) {
                    std::swap(keys[i], keys[j]);
                    std::swap(order[i], order[j]);
                }
            }
        }
    }
    // The server lists the records by report number, which in a plan saved by this program is
    // usually the task order already; then nothing moves.
    if (std::is_sorted(order.begin(), order.end()))
        return;
    QList<TaskListRecord> sorted;
    sorted.reserve(n);
    for (qsizetype from : order)
        sorted.append(std::move(records[from]));
    records = std::move(sorted);
}

} // namespace dravik
