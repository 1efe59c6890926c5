/*
 * Keeps the tasks in a vector and answers look-ups by task number or row from two hashes brought
 * up to date lazily. An append extends a current index, an insert before the end or a removal
 * marks it stale, and an edit only notes its position. The look-ups call EnsureIndex() first,
 * which settles those notes. Since const look-ups write the mutable index, calls from several
 * threads need a lock outside.
 */
#include "core/task_list.h"

namespace dravik {

CTaskList g_taskList;

CTaskRecord& CTaskList::Edit(qsizetype pos)
{
    // Throws on a position outside the list, negative ones included, before anything is noted.
    CTaskRecord& task = m_tasks.at(size_t(pos));
    if (!m_stale) {
        // Checked at the next look-up; past one per task a rebuild is as cheap as the checks.
        if (qsizetype(m_edited.size()) < Count())
            m_edited.push_back(pos);
        else
            m_stale = true;
    }
    return task;
}

void CTaskList::Append(CTaskRecord task)
{
    m_tasks.push_back(std::move(task));
    if (!m_stale)
        IndexAt(Count() - 1);
}

void CTaskList::Insert(qsizetype pos, CTaskRecord task)
{
    if (pos >= Count()) {
        Append(std::move(task));
        return;
    }
    m_tasks.insert(m_tasks.begin() + qMax<qsizetype>(pos, 0), std::move(task));
    m_stale = true; // every later position moved
}

void CTaskList::RemoveAt(qsizetype pos)
{
    if (pos < 0 || pos >= Count())
        return;
    m_tasks.erase(m_tasks.begin() + pos);
    // Noted edit positions may now lie past the end; the stale flag keeps EnsureIndex() from
    // reading them.
    m_stale = true;
}

void CTaskList::Clear()
{
    m_tasks.clear();
    m_indexedKeys.clear();
    m_firstByTaskNo.clear();
    m_firstByRow.clear();
    m_taskNumbersUnique = true;
    m_stale = false;
    m_edited.clear();
}

void CTaskList::IndexAt(qsizetype pos) const
{
    const CTaskRecord& task = m_tasks[size_t(pos)];
    m_indexedKeys.emplace_back(task.m_nTaskNo, task.m_nRow);
    // Positions must come in rising order so that the first holder keeps the entry: task numbers
    // 5, 7, 5 give 5 at 0 and 7 at 1, and the third clears the flag.
    if (m_firstByTaskNo.contains(task.m_nTaskNo))
        m_taskNumbersUnique = false;
    else
        m_firstByTaskNo.insert(task.m_nTaskNo, pos);
    if (!m_firstByRow.contains(task.m_nRow))
        m_firstByRow.insert(task.m_nRow, pos);
}

void CTaskList::EnsureIndex() const
{
    if (!m_stale) {
        for (qsizetype pos : m_edited) {
            const CTaskRecord& task = m_tasks[size_t(pos)];
            if (m_indexedKeys[size_t(pos)] != Keys(task.m_nTaskNo, task.m_nRow)) {
                m_stale = true;
                break;
            }
        }
    }
    // The notes are spent here, so a key must be changed before the next look-up or through a new
    // Edit().
    m_edited.clear();
    if (!m_stale)
        return;
    m_indexedKeys.clear();
    m_indexedKeys.reserve(m_tasks.size());
    m_firstByTaskNo.clear();
    m_firstByRow.clear();
    m_taskNumbersUnique = true;
    for (qsizetype pos = 0; pos < Count(); ++pos)
        IndexAt(pos);
    m_stale = false;
}

qsizetype CTaskList::IndexOfTaskNo(int taskNo) const
{
    EnsureIndex();
    return m_firstByTaskNo.value(taskNo, -1);
}

qsizetype CTaskList::IndexOfRow(int row) const
{
    EnsureIndex();
    return m_firstByRow.value(row, -1);
}

QList<qsizetype> CTaskList::PositionsOfTaskNo(int taskNo) const
{
    EnsureIndex();
    const qsizetype first = m_firstByTaskNo.value(taskNo, -1);
    if (first < 0)
        return {};
    if (m_taskNumbersUnique)
        return { first };
    QList<qsizetype> positions;
    for (qsizetype pos = first; pos < Count(); ++pos)
        if (m_tasks[size_t(pos)].m_nTaskNo == taskNo)
            positions.append(pos);
    return positions;
}

} // namespace dravik
