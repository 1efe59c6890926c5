#include "core/model/task_list_helper.h"

#include "core/text/tagged_text.h"

#include <QHash>
#include <QHashFunctions>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace dravik {

namespace {

// The record's task-number text read as a number, the same way the loader sorts by it.
int taskNumberOf(const TaskListRecord& record)
{
    return TaggedText::toInt(record.taskNumber);
}

// Every load of a plan meets its duplicates again; a record queued by an earlier load stays queued
// once, so the save deletes it once.
void queueOnce(QList<int>& queue, const QList<int>& reportNumbers)
{
    if (reportNumbers.isEmpty())
        return;
    QSet<int> queued(queue.cbegin(), queue.cend());
    for (int reportNo : reportNumbers)
        if (!queued.contains(reportNo)) {
            queued.insert(reportNo);
            queue.append(reportNo);
        }
}

} // namespace

void CTaskListHelper::InitTaskRecord(CTaskRecord& task, int number)
{
    task = CTaskRecord{};
    task.m_nReportNo = -1;
    task.m_nTaskNo = number;
    task.m_nRow = number;
    task.m_nPriority = 3; // "High"
    task.m_strPlannedDays = QStringLiteral("1");
}

std::array<int, TaskPredecessors::kSlots> CTaskListHelper::GetPredecessorReportNumbers(
    const TaskPredecessors& preds) const
{
    // (position in the list, slot): the links follow list order, then slot order.
    std::vector<std::pair<qsizetype, int>> found;
    for (int slot = 0; slot < TaskPredecessors::kSlots; ++slot) {
        if (preds.taskNo[slot] <= 0)
            continue;
        for (qsizetype pos : m_list.positionsOfTaskNo(preds.taskNo[slot]))
            found.emplace_back(pos, slot);
    }
    std::sort(found.begin(), found.end());

    std::array<int, TaskPredecessors::kSlots> reportNos{};
    const size_t count = std::min(found.size(), reportNos.size());
    for (size_t i = 0; i < count; ++i)
        reportNos[i] = m_list.at(found[i].first).m_nReportNo;
    return reportNos;
}

void CTaskListHelper::FillPredecessorNames()
{
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        TaskPredecessors preds = m_list.at(pos).m_preds;
        for (int slot = 0; slot < TaskPredecessors::kSlots; ++slot) {
            if (preds.taskNo[slot] == 0)
                continue; // an empty slot keeps its empty name
            const QList<qsizetype> named = m_list.positionsOfTaskNo(preds.taskNo[slot]);
            if (named.isEmpty())
                continue;
            // Of several tasks with that number, the last in list order gives the name.
            preds.setName(slot, m_list.at(named.last()).m_strName);
        }
        if (preds != m_list.at(pos).m_preds)
            m_list.edit(pos)->m_preds = preds;
    }
}

bool CTaskListHelper::GetLatestPredecessorEnd(const TaskPredecessors& preds, QDateTime& end) const
{
    bool found = false;
    QDateTime latest;
    for (int number : preds.taskNo) {
        if (number <= 0)
            continue;
        const qsizetype pos = m_list.indexOfTaskNo(number);
        if (pos < 0)
            continue;
        const QDateTime& candidate = m_list.at(pos).m_tPlannedEnd;
        if (!found || (candidate.isValid() && (!latest.isValid() || candidate > latest)))
            latest = candidate;
        found = true;
    }
    if (found)
        end = latest;
    return found;
}

void CTaskListHelper::ChangeTaskOwner(int row, const QString& owner)
{
    const qsizetype pos = m_list.indexOfRow(row);
    if (pos < 0)
        return;
    const CTaskList::TaskEdit task = m_list.edit(pos);
    task->m_strLoadedOwner = task->m_strOwner;
    task->m_strOwner = owner;
}

bool CTaskListHelper::IsSuccessorOf(const CTaskRecord& candidate, int taskNo) const
{
    if (candidate.m_nTaskNo == taskNo)
        return true;

    // Direct successors of every task number, each successor once, in list order.
    QHash<int, QList<int>> successors;
    for (const CTaskRecord& task : m_list) {
        QSet<int> named;
        for (int number : task.m_preds.taskNo) {
            // An empty slot links nothing; a task that names itself is skipped rather than ending the
            // search, so the successors listed after it are still followed.
            if (number == 0 || number == task.m_nTaskNo || named.contains(number))
                continue;
            named.insert(number);
            successors[number].append(task.m_nTaskNo);
        }
    }

    // Breadth-first over the successor links; a number is queued once, so circles already present in
    // the data end the walk.
    QSet<int> queued{ taskNo };
    QList<int> queue{ taskNo };
    for (qsizetype next = 0; next < queue.size(); ++next) {
        for (int successor : successors.value(queue[next])) {
            if (queued.contains(successor))
                continue;
            if (successor == candidate.m_nTaskNo)
                return true;
            queued.insert(successor);
            queue.append(successor);
        }
    }
    return false;
}

bool CTaskListHelper::HasPredecessor(const TaskPredecessors& preds, int taskNo)
{
    for (int number : preds.taskNo) {
        if (number == 0)
            return false;
        if (number == taskNo)
            return true;
    }
    return false;
}

bool CTaskListHelper::GetPredecessorsFromRecords(std::span<const TaskListRecord> records, int reportNo,
    TaskPredecessors& out, std::span<const PredecessorRecord> links)
{
    if (reportNo < 100001 || reportNo > 999999 || records.empty() || links.empty())
        return false;
    const auto link = std::find_if(
        links.begin(), links.end(), [reportNo](const PredecessorRecord& l) { return l.reportNo == reportNo; });
    if (link == links.end())
        return false;
    for (const TaskListRecord& record : records) {
        for (int slot = 0; slot < TaskPredecessors::kSlots; ++slot) {
            if (link->predecessors[slot] == 0 || link->predecessors[slot] != record.reportNo)
                continue;
            out.taskNo[slot] = taskNumberOf(record);
            out.setName(slot, record.name);
        }
    }
    return true;
}

qint64 CTaskListHelper::GetRecordsSpan(
    std::span<const TaskListRecord> records, qint64& earliestStart, qint64& latestEnd)
{
    qint64 earliest = 2147483647;
    qint64 latest = 0;
    for (const TaskListRecord& record : records) {
        if (record.name.trimmed().isEmpty())
            continue;
        if (record.plannedStart > 0 && record.plannedStart < earliest)
            earliest = record.plannedStart;
        if (record.plannedEnd > 0 && record.plannedEnd > latest)
            latest = record.plannedEnd;
    }
    earliestStart = earliest;
    latestEnd = latest;
    return latest;
}

bool CTaskListHelper::IsNextRecordDeeper(std::span<const TaskListRecord> records, qsizetype index, char level)
{
    const qsizetype next = index + 1;
    if (next < 0 || next >= qsizetype(records.size()))
        return false;
    const char nextLevel = records[size_t(next)].outlineLevel;
    return nextLevel <= 'B' && nextLevel > level;
}

bool CTaskListHelper::RemoveDuplicateTaskRecords(
    std::span<const TaskListRecord> records, QList<TaskListRecord>& unique, QList<int>& deletedReports)
{
    unique.clear();
    QSet<int> seen;
    std::vector<bool> survives(records.size(), false);
    QList<TaskListRecord> survivors;
    survivors.reserve(qsizetype(records.size()));
    seen.reserve(qsizetype(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        const int number = taskNumberOf(records[i]);
        if (number <= 0 || seen.contains(number))
            continue;
        seen.insert(number);
        survives[i] = true;
        survivors.append(records[i]);
    }
    if (survivors.isEmpty())
        return false;
    QList<int> dropped;
    for (size_t i = 0; i < records.size(); ++i)
        if (!survives[i])
            dropped.append(records[i].reportNo);
    queueOnce(deletedReports, dropped);
    unique = std::move(survivors);
    return true;
}

bool CTaskListHelper::RemoveDuplicateTaskRecords(QList<TaskListRecord>& records, QList<int>& deletedReports)
{
    QSet<int> seen;
    seen.reserve(records.size());
    QList<int> dropped;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int number = taskNumberOf(records.at(i));
        if (number <= 0 || seen.contains(number)) {
            dropped.append(records.at(i).reportNo);
            continue;
        }
        seen.insert(number);
        if (kept != i)
            records[kept] = std::move(records[i]);
        ++kept;
    }
    records.resize(kept);
    if (kept == 0)
        return false;
    queueOnce(deletedReports, dropped);
    return true;
}

std::size_t CTaskListHelper::recordPrint(const TaskListRecord& r)
{
    const std::size_t print = qHashMulti(std::size_t(0x51a7), r.taskNumber, r.name, r.summary.toLower(), r.cost,
        r.plannedDuration, r.owner, r.reviewer, r.milestone, r.priority, r.outlineLevel, r.plannedStart, r.plannedEnd,
        r.actualDuration, r.actualStart, r.actualEnd);
    return print != 0 ? print : 1;
}

bool CTaskListHelper::HasChildTaskByRow(int row) const
{
    const qsizetype pos = m_list.indexOfRow(row);
    return pos >= 0 && HasChildTask(pos) == 1;
}

int CTaskListHelper::HasChildTask(qsizetype pos) const
{
    if (pos < 0 || pos + 1 >= m_list.count())
        return 0;
    return m_list.at(pos + 1).m_nLevel > m_list.at(pos).m_nLevel ? 1 : 0;
}

} // namespace dravik
