#include "core/model/task_list_helper.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace dravik {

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
        const TaskPredecessors& now = m_list.at(pos).m_preds;
        // Most links already carry their name: a task is copied and rewritten only where one does not.
        std::optional<TaskPredecessors> named;
        for (int slot = 0; slot < TaskPredecessors::kSlots; ++slot) {
            if (now.taskNo[slot] == 0)
                continue; // an empty slot keeps its empty name
            // Of several tasks with that number, the last in list order gives the name.
            const qsizetype source = m_list.lastIndexOfTaskNo(now.taskNo[slot]);
            if (source < 0)
                continue;
            const QString& name = m_list.at(source).m_strName;
            // A name given before shares the task's text: that is seen without reading either text.
            const bool shared = name.constData() == now.name[slot].constData() && name.size() == now.name[slot].size();
            if (shared || QStringView(name).left(TaskPredecessors::kMaxNameLength) == QStringView(now.name[slot]))
                continue;
            if (!named)
                named = now;
            named->setName(slot, name);
        }
        if (named)
            m_list.edit(pos)->m_preds = *named;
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
    task->m_baseFields.setBaseWithoutRecord(SavedField::Owner, task->m_strOwner);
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
