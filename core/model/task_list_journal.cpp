/*
 * Holds a first copy of each edited task and the position of each inserted one, and puts the list
 * back from them. The positions are those of the list as it stands now, so an insertion shifts the
 * ones already held. The constructor hooks the journal into the list through m_journal, and the
 * destructor unhooks it.
 */
#include "core/model/task_list_journal.h"

#include "core/model/task_list.h"

#include <algorithm>

namespace dravik {

TaskListJournal::TaskListJournal(CTaskList& list)
    : m_list(list)
{
    Q_ASSERT(!m_list.m_journal);
    m_list.m_journal = this;
}

TaskListJournal::~TaskListJournal()
{
    if (m_list.m_journal == this)
        m_list.m_journal = nullptr;
}

void TaskListJournal::keep(qsizetype pos, const CTaskRecord& task)
{
    // A rollback removes an inserted task whole, so its earlier forms are not needed.
    if (std::find(m_inserted.begin(), m_inserted.end(), pos) != m_inserted.end())
        return;
    if (m_keptAt.try_emplace(pos, m_kept.size()).second)
        m_kept.emplace_back(pos, task);
}

void TaskListJournal::inserted(qsizetype pos)
{
    m_keptAt.clear();
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
        // The task at pos itself moves down, hence >=: with tasks kept at 1 and 4, an insertion at
        // 2 leaves 1 and turns 4 into 5.
        if (m_kept[i].first >= pos)
            ++m_kept[i].first;
        m_keptAt.emplace(m_kept[i].first, i);
    }
    for (qsizetype& p : m_inserted)
        if (p >= pos)
            ++p;
    m_inserted.push_back(pos);
}

void TaskListJournal::removed(qsizetype)
{
    m_whole = false;
}

std::vector<qsizetype> TaskListJournal::touched() const
{
    std::vector<qsizetype> positions = m_inserted;
    for (const auto& kept : m_kept)
        positions.push_back(kept.first);
    return positions;
}

void TaskListJournal::rollBack()
{
    Q_ASSERT(m_whole);
    // Unhooked meanwhile, so that the restoring is not journaled in its turn.
    m_list.m_journal = nullptr;
    for (auto& [pos, task] : m_kept)
        *m_list.edit(pos) = std::move(task);
    std::vector<qsizetype> inserted = m_inserted;
    // Highest first, so that a removal does not shift the positions still to be removed.
    std::sort(inserted.rbegin(), inserted.rend());
    for (qsizetype pos : inserted)
        m_list.removeAt(pos);
    m_kept.clear();
    m_keptAt.clear();
    m_inserted.clear();
    m_list.m_journal = this;
}

} // namespace dravik
