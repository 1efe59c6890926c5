#include "core/model/task_links.h"

namespace dravik {

bool mayHaveLinks(const CTaskRecord& task)
{
    return !task.m_bSummary;
}

GridPredecessors gridPredecessors(const CTaskRecord& task, const std::array<int, TaskPredecessors::kSlots>& links,
    const CTaskList& list, const std::function<qsizetype(int reportNo)>& positionOf,
    const std::function<void(LinkLeftOut why, int reportNo, qsizetype pos)>& leftOut)
{
    GridPredecessors grid;
    std::size_t slot = 0;
    const auto leave = [&leftOut](LinkLeftOut why, int reportNo, qsizetype pos) {
        if (leftOut)
            leftOut(why, reportNo, pos);
    };
    for (const int reportNo : links) {
        if (reportNo == 0 || slot >= grid.reports.size())
            continue;
        const qsizetype pos = positionOf(reportNo);
        if (pos < 0) {
            leave(LinkLeftOut::Missing, reportNo, pos);
            continue;
        }
        if (reportNo == task.m_nReportNo) {
            leave(LinkLeftOut::Self, reportNo, pos);
            continue;
        }
        const CTaskRecord& predecessor = list.at(pos);
        if (!mayHaveLinks(task) || !mayHaveLinks(predecessor)) {
            leave(LinkLeftOut::Summary, reportNo, pos);
            continue;
        }
        grid.shown.taskNo[slot] = predecessor.m_nTaskNo;
        grid.shown.setName(int(slot), predecessor.m_strName);
        grid.reports[slot] = predecessor.m_nReportNo;
        ++slot;
    }
    return grid;
}

} // namespace dravik
