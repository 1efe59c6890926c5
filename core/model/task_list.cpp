#include "core/model/task_list.h"

#include <algorithm>
#include <atomic>

#include "platform/memory/huge_pages.h"

namespace dravik {

namespace {

// One sequence for every list, so that a list made where another one was never repeats its revision.
std::atomic<quint64> g_lastRevision{ 0 };

CTaskList::PlacementKey PlacementKeyOf(const CTaskRecord& task)
{
    const QString& name = task.m_strName;
    return { task.m_nTaskNo, name.isEmpty(), !name.isEmpty() && name.front().isSpace() };
}

} // namespace

CTaskList::CTaskList()
{
    Touch();
}

void CTaskList::Touch()
{
    m_revision = ++g_lastRevision;
}

CTaskList::TaskEdit::TaskEdit(CTaskList& list, qsizetype pos)
    : m_list(&list)
    , m_pos(pos)
    , m_task(&list.m_tasks.at(size_t(pos)))
{
    list.m_openEdits.push_back(pos);
    list.Touch();
}

CTaskList::TaskEdit::TaskEdit(TaskEdit&& other) noexcept
    : m_list(std::exchange(other.m_list, nullptr))
    , m_pos(other.m_pos)
    , m_task(other.m_task)
{
}

CTaskList::TaskEdit::~TaskEdit()
{
    if (m_list)
        m_list->EndEdit(m_pos);
}

CTaskList::ResetScope::ResetScope(CTaskList& list)
    : m_list(list)
{
    if (m_list.m_resetDepth++ == 0 && m_list.m_observer)
        m_list.m_observer->onListAboutToBeReset();
}

CTaskList::ResetScope::~ResetScope()
{
    if (--m_list.m_resetDepth == 0 && m_list.m_observer)
        m_list.m_observer->onListReset();
}

CTaskList::TaskEdit CTaskList::Edit(qsizetype pos)
{
    return TaskEdit(*this, pos);
}

void CTaskList::EndEdit(qsizetype pos)
{
    const auto open = std::find(m_openEdits.begin(), m_openEdits.end(), pos);
    if (open != m_openEdits.end())
        m_openEdits.erase(open);
    Touch();
    m_placementKeys[size_t(pos)] = PlacementKeyOf(m_tasks[size_t(pos)]);
    // Compared with what the index holds rather than with the keys at the start of the edit: a look-up
    // made while the handle lived may have indexed keys the handle changed again afterwards.
    const CTaskRecord& task = m_tasks.at(size_t(pos));
    if (!m_stale
        && (size_t(pos) >= m_indexedKeys.size() || m_indexedKeys[size_t(pos)] != Keys(task.m_nTaskNo, task.m_nRow)))
        m_stale = true;
    if (Announcing())
        m_observer->onTaskChanged(pos);
}

void CTaskList::Renumber(qsizetype pos, int taskNo, int row)
{
    TaskEdit edit = Edit(pos);
    edit->m_nTaskNo = taskNo;
    edit->m_nRow = row;
}

void CTaskList::Reserve(qsizetype count)
{
    m_tasks.reserve(size_t(count));
    platform::adviseHugePages(m_tasks.data(), m_tasks.capacity() * sizeof(CTaskRecord));
    m_placementKeys.reserve(size_t(count));
    m_indexedKeys.reserve(size_t(count));
    m_firstByTaskNo.Expect(count);
    m_firstByRow.Expect(count);
}

void CTaskList::Append(CTaskRecord task)
{
    Insert(Count(), std::move(task));
}

void CTaskList::Insert(qsizetype pos, CTaskRecord task)
{
    pos = std::clamp<qsizetype>(pos, 0, Count());
    const bool announce = Announcing();
    if (announce)
        m_observer->onTasksAboutToBeInserted(pos, pos);
    m_tasks.insert(m_tasks.begin() + pos, std::move(task));
    m_placementKeys.insert(m_placementKeys.begin() + pos, PlacementKeyOf(m_tasks[size_t(pos)]));
    Touch();
    if (pos == Count() - 1 && !m_stale)
        IndexAt(pos);
    else
        m_stale = true; // every later position moved
    if (announce)
        m_observer->onTasksInserted(pos, pos);
}

void CTaskList::RemoveAt(qsizetype pos)
{
    if (pos < 0 || pos >= Count())
        return;
    const bool announce = Announcing();
    if (announce)
        m_observer->onTasksAboutToBeRemoved(pos, pos);
    m_tasks.erase(m_tasks.begin() + pos);
    m_placementKeys.erase(m_placementKeys.begin() + pos);
    Touch();
    m_stale = true;
    if (announce)
        m_observer->onTasksRemoved(pos, pos);
}

void CTaskList::Clear()
{
    ResetScope reset(*this);
    m_tasks.clear();
    m_placementKeys.clear();
    Touch();
    m_indexedKeys.clear();
    m_firstByTaskNo.Clear();
    m_firstByRow.Clear();
    m_taskNumbersUnique = true;
    m_stale = false;
}

void CTaskList::IndexAt(qsizetype pos) const
{
    const CTaskRecord& task = m_tasks[size_t(pos)];
    m_indexedKeys.emplace_back(task.m_nTaskNo, task.m_nRow);
    if (!m_firstByTaskNo.Add(task.m_nTaskNo, pos))
        m_taskNumbersUnique = false;
    m_firstByRow.Add(task.m_nRow, pos);
}

void CTaskList::EnsureIndex() const
{
    if (!m_stale) {
        for (qsizetype pos : m_openEdits) {
            const CTaskRecord& task = m_tasks[size_t(pos)];
            if (m_indexedKeys[size_t(pos)] != Keys(task.m_nTaskNo, task.m_nRow)) {
                m_stale = true;
                break;
            }
        }
    }
    if (!m_stale)
        return;
    m_indexedKeys.clear();
    m_indexedKeys.reserve(m_tasks.size());
    m_firstByTaskNo.Clear(Count());
    m_firstByRow.Clear(Count());
    m_taskNumbersUnique = true;
    for (qsizetype pos = 0; pos < Count(); ++pos)
        IndexAt(pos);
    m_stale = false;
}

qsizetype CTaskList::IndexOfTaskNo(int taskNo) const
{
    EnsureIndex();
    return m_firstByTaskNo.Find(taskNo);
}

qsizetype CTaskList::IndexOfRow(int row) const
{
    EnsureIndex();
    return m_firstByRow.Find(row);
}

QList<qsizetype> CTaskList::PositionsOfTaskNo(int taskNo) const
{
    EnsureIndex();
    const qsizetype first = m_firstByTaskNo.Find(taskNo);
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
