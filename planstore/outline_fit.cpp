/*
 * Closes gaps in an outline's levels in one pass, keeping a stack of possible parents, then edits
 * only the tasks whose level comes out different.
 */
#include "planstore/outline_fit.h"

#include "core/model/task_list.h"

#include <utility>

namespace dravik {

std::vector<int> OutlineFit::fitted(const std::vector<int>& levels)
{
    std::vector<int> out;
    out.reserve(levels.size());
    // The tasks above that may still take sub-tasks: each one's level as given and as fitted.
    std::vector<std::pair<int, int>> open;
    for (const int level : levels) {
        // Compares levels as given, not as fitted, so siblings stay siblings: 0, 2, 2, 3 becomes
        // 0, 1, 1, 2.
        while (!open.empty() && open.back().first >= level)
            open.pop_back();
        const int fittedLevel = open.empty() ? 0 : open.back().second + 1;
        out.push_back(fittedLevel);
        open.emplace_back(level, fittedLevel);
    }
    return out;
}

std::vector<qsizetype> OutlineFit::fit(CTaskList& plan)
{
    std::vector<int> levels;
    levels.reserve(static_cast<std::size_t>(plan.count()));
    for (const CTaskRecord& task : plan)
        levels.push_back(task.m_nLevel);
    // Worked out in full from a copy of the levels, so the edits below cannot influence later
    // tasks.
    const std::vector<int> fittedLevels = fitted(levels);
    std::vector<qsizetype> moved;
    for (qsizetype pos = 0; pos < plan.count(); ++pos)
        if (const int level = fittedLevels[static_cast<std::size_t>(pos)]; level != plan.at(pos).m_nLevel) {
            plan.edit(pos)->m_nLevel = level;
            moved.push_back(pos);
        }
    return moved;
}

} // namespace dravik
