#pragma once

#include "core/model/task_list.h"
#include "core/model/task_record.h"

#include <QtGlobal>

#include <array>
#include <functional>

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

// The links of task, by report number (0 an empty slot). positionOf gives the position in list of the
// task holding a record, -1 when none does; a link it finds no task for, one to the task itself and
// one from or to a summary take no slot, and leftOut, when given, hears of each with the linked
// report number and its position.
GridPredecessors gridPredecessors(const CTaskRecord& task, const std::array<int, TaskPredecessors::kSlots>& links,
    const CTaskList& list, const std::function<qsizetype(int reportNo)>& positionOf,
    const std::function<void(LinkLeftOut why, int reportNo, qsizetype pos)>& leftOut = {});

} // namespace dravik
