#pragma once

#include <QSet>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace dravik {

class CTaskList;

// The predecessor links of a plan that run in a circle: tasks that, link after link, follow themselves
// (a task that is its own predecessor is the smallest circle). No schedule puts every task of a circle
// after its predecessors, and following those links moves the circle's tasks and everything after them
// further at every pass; so the schedule follows none of them, and the plan's load names them.
class LinkCircles {
public:
    explicit LinkCircles(const CTaskList& tasks);

    // Whether the link that makes the task numbered taskNo follow the one numbered predecessorNo lies
    // on a circle.
    bool onCircle(int taskNo, int predecessorNo) const { return m_links.contains({ taskNo, predecessorNo }); }
    bool isEmpty() const { return m_circles.empty(); }
    // Each circle's tasks by position, in list order; the circles in the order of their first task.
    const std::vector<std::vector<qsizetype>>& circles() const { return m_circles; }

private:
    std::vector<std::vector<qsizetype>> m_circles;
    QSet<std::pair<int, int>> m_links;
};

} // namespace dravik
