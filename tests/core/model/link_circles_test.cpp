/*
 * Checks which dependency links of a plan lead back to their own start. Each case builds a small
 * plan from a table of predecessor numbers, lets LinkCircles search it, and compares both the
 * circles found and the answers for single links. Circles are written as list positions from 0,
 * single links as task numbers from 1.
 */
#include "core/model/link_circles.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/model/task_list.h"

namespace dravik {
namespace {

// A plan of tasks numbered 1 to n in list order, each following the tasks its list names.
void fill(CTaskList& tasks, const std::vector<std::vector<int>>& predecessors)
{
    int number = 0;
    for (const std::vector<int>& before : predecessors) {
        CTaskRecord task;
        task.m_nTaskNo = task.m_nRow = ++number;
        // Slots past the end of the list keep what a new record holds; a case must not name more
        // predecessors than a record has slots.
        for (std::size_t slot = 0; slot < before.size(); ++slot)
            task.m_preds.taskNo[slot] = before[slot];
        tasks.append(task);
    }
}

struct CircleCase {
    const char* what;
    std::vector<std::vector<int>> predecessors;
    std::vector<std::vector<qsizetype>> circles; // by position
    std::vector<std::pair<int, int>> onCircle; // task number, predecessor number
    std::vector<std::pair<int, int>> offCircle;
};

TEST(LinkCircles, FindsTheLinksThatLeadBackToWhereTheyStarted)
{
    // In the fourth case task 2 follows 4, 4 follows 3 and 3 follows 2, so the circle is positions
    // 1, 2, 3. The links 2 after 1 and 5 after 4 touch it without being part of it.
    const std::vector<CircleCase> cases = {
        { "links to tasks above only", { {}, { 1 }, { 1, 2 }, { 3 } }, {}, {}, { { 2, 1 }, { 4, 3 } } },
        { "a link to a task below, no circle", { { 3 }, {}, { 2 }, { 1 } }, {}, {}, { { 1, 3 }, { 4, 1 } } },
        { "a task following itself", { {}, { 2, 1 } }, { { 1 } }, { { 2, 2 } }, { { 2, 1 } } },
        { "a circle through a task below", { {}, { 1, 4 }, { 2 }, { 3 }, { 4 } }, { { 1, 2, 3 } },
            { { 2, 4 }, { 3, 2 }, { 4, 3 } }, { { 2, 1 }, { 5, 4 } } },
        { "two circles, in the order of their first task", { { 2 }, { 1 }, {}, { 5 }, { 4 } }, { { 0, 1 }, { 3, 4 } },
            { { 1, 2 }, { 5, 4 } }, {} },
        { "a link to no task", { { 9 }, { 1 } }, {}, {}, { { 1, 9 } } },
    };
    for (const CircleCase& c : cases) {
        CTaskList tasks;
        fill(tasks, c.predecessors);
        const LinkCircles circles(tasks);
        // The comparison is exact, so the order of the circles and of the positions inside each
        // one counts too.
        EXPECT_EQ(circles.circles(), c.circles) << c.what;
        EXPECT_EQ(circles.isEmpty(), c.circles.empty()) << c.what;
        for (const auto& [task, predecessor] : c.onCircle)
            EXPECT_TRUE(circles.onCircle(task, predecessor)) << c.what << ": " << task << " after " << predecessor;
        for (const auto& [task, predecessor] : c.offCircle)
            EXPECT_FALSE(circles.onCircle(task, predecessor)) << c.what << ": " << task << " after " << predecessor;
    }
}

} // namespace
} // namespace dravik
