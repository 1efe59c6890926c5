/*
 * Collects which cost days the changes to a task list touch, by setting each task's first cost
 * inputs against its present ones. The list reports edits, inserts and removals as they happen,
 * and take() does the comparing only when the days are wanted. Every stored position is moved
 * along with the list's inserts and removals, because take() uses them to read the tasks as they
 * stand.
 */
#include "core/model/task_cost_ledger.h"

#include "core/model/task_list.h"

#include <algorithm>

namespace dravik {

CostDays TaskCostLedger::take()
{
    TaskCostLedger& ledger = active();
    CostDays days = std::move(ledger.m_days);
    ledger.m_days = CostDays();
    for (const auto& [pos, was] : ledger.m_kept) {
        const CostInputs now = CostInputs::of(m_list.at(pos));
        days.addChange(was, now);
        // Picked out here are a summary that became an ordinary task and an ordinary task that
        // lost its last resource.
        if ((was.summary && !now.summary) || (!was.resources.empty() && now.resources.empty() && !now.summary))
            days.addOwnCostOnly(pos);
    }
    for (qsizetype pos : ledger.m_inserted)
        days.addTask(CostInputs::of(m_list.at(pos)));
    ledger.m_kept.clear();
    ledger.m_keptAt.clear();
    ledger.m_inserted.clear();
    return days;
}

void TaskCostLedger::touchForEveryone(const CostDays& days)
{
    active().m_days.merge(days);
}

void TaskCostLedger::cleared()
{
    m_kept.clear();
    m_keptAt.clear();
    m_inserted.clear();
    m_days = CostDays();
}

void TaskCostLedger::keep(qsizetype pos, const CTaskRecord& task)
{
    // An inserted task has no earlier state to compare with; take() counts it whole.
    if (std::find(m_inserted.begin(), m_inserted.end(), pos) != m_inserted.end())
        return;
    if (m_keptAt.try_emplace(pos, m_kept.size()).second)
        m_kept.emplace_back(pos, CostInputs::of(task));
}

void TaskCostLedger::inserted(qsizetype pos)
{
    // An insert behind all the kept tasks, such as an append, leaves their positions and the map
    // alone.
    const bool shifts = std::any_of(m_kept.begin(), m_kept.end(), [pos](const auto& k) { return k.first >= pos; });
    if (shifts) {
        m_keptAt.clear();
        for (std::size_t i = 0; i < m_kept.size(); ++i) {
            if (m_kept[i].first >= pos)
                ++m_kept[i].first;
            m_keptAt.emplace(m_kept[i].first, i);
        }
    }
    for (qsizetype& p : m_inserted)
        if (p >= pos)
            ++p;
    m_inserted.push_back(pos);
}

void TaskCostLedger::removing(qsizetype pos, const CTaskRecord& task)
{
    // A task inserted under the ledger and removed again touched nothing; any other gives back the days
    // it had at first and the ones it has now.
    const auto wasInserted = std::find(m_inserted.begin(), m_inserted.end(), pos);
    if (wasInserted != m_inserted.end()) {
        m_inserted.erase(wasInserted);
    } else {
        if (const auto kept = m_keptAt.find(pos); kept != m_keptAt.end()) {
            m_days.addTask(m_kept[kept->second].second);
            m_kept.erase(m_kept.begin() + std::ptrdiff_t(kept->second));
        }
        m_days.addTask(CostInputs::of(task));
    }
    // Erasing from m_kept moved the later entries, so the map from position to entry is rebuilt.
    // With 2, 5 and 8 kept, removing 5 leaves 2 and 7.
    m_keptAt.clear();
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
        if (m_kept[i].first > pos)
            --m_kept[i].first;
        m_keptAt.emplace(m_kept[i].first, i);
    }
    for (qsizetype& p : m_inserted)
        if (p > pos)
            --p;
}

} // namespace dravik
