#pragma once

#include <QtGlobal>

#include <vector>

namespace dravik {

class CTaskList;

// A merge can leave a task deeper than the outline allows where it stands: another session deleted
// its summary while this session brought the task back, or added a task under it. Such a task moves
// up until it lies one level under the task that was its summary's place (the nearest task above it
// that is less deep), and the tasks under it move up with it, so that every task keeps its sub-tasks
// and every summary spans and adds up its own children. An outline without such a gap is left as it is.
class OutlineFit {
public:
    // The levels, in plan order, fitted so: each task one level under the nearest task above it that is
    // less deep, at the top when there is none.
    static std::vector<int> fitted(const std::vector<int>& levels);
    // The plan's tasks fitted; the positions whose level changed.
    static std::vector<qsizetype> fit(CTaskList& plan);
};

} // namespace dravik
