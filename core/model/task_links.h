#pragma once

#include "core/model/task_list.h"
#include "core/model/task_record.h"

#include <QtGlobal>

#include <array>

namespace dravik {

// A summary has no links: none from it, and none to it. Its dates follow its sub-tasks, not a
// predecessor, and nothing waits for it.
bool mayHaveLinks(const CTaskRecord& task);

// Why a stored link takes no slot in the grid.
enum class LinkLeftOut {
    Missing, // the plan holds no task with that record
    Self, // it links the task to itself
    Summary, // one end is a summary
};

// Links as the server stores them, by report number, turned into the predecessors the plan's grid
// shows: each linked task in the next free slot with its number and name, its report number in the
// same slot of reports.
struct GridPredecessors {
    TaskPredecessors shown;
    std::array<int, TaskPredecessors::kSlots> reports{};
};

// The links of task, by report number (0 an empty slot). positionOf(reportNo) gives the position in
// list of the task holding a record, -1 when none does; a link it finds no task for, one to the task
// itself and one from or to a summary take no slot, and leftOut(why, reportNo, pos) hears of each.
// Called for every task of a large plan as it opens, so the two are taken as they come.
template <class PositionOf, class LeftOut>
GridPredecessors gridPredecessors(const CTaskRecord& task, const std::array<int, TaskPredecessors::kSlots>& links,
    const CTaskList& list, const PositionOf& positionOf, const LeftOut& leftOut)
{
    GridPredecessors grid;
    std::size_t slot = 0;
    for (const int reportNo : links) {
        if (reportNo == 0 || slot >= grid.reports.size())
            continue;
        const qsizetype pos = positionOf(reportNo);
        if (pos < 0) {
            leftOut(LinkLeftOut::Missing, reportNo, pos);
            continue;
        }
        if (reportNo == task.m_nReportNo) {
            leftOut(LinkLeftOut::Self, reportNo, pos);
            continue;
        }
        const CTaskRecord& predecessor = list.at(pos);
        if (!mayHaveLinks(task) || !mayHaveLinks(predecessor)) {
            leftOut(LinkLeftOut::Summary, reportNo, pos);
            continue;
        }
        grid.shown.taskNo[slot] = predecessor.m_nTaskNo;
        grid.shown.setName(int(slot), predecessor.m_strName);
        grid.reports[slot] = predecessor.m_nReportNo;
        ++slot;
    }
    return grid;
}

template <class PositionOf>
GridPredecessors gridPredecessors(const CTaskRecord& task, const std::array<int, TaskPredecessors::kSlots>& links,
    const CTaskList& list, const PositionOf& positionOf)
{
    return gridPredecessors(task, links, list, positionOf, [](LinkLeftOut, int, qsizetype) {});
}

} // namespace dravik
