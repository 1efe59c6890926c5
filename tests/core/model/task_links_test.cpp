// Stored links, by report number, as the plan's grid shows them: what takes a slot, what is left out
// and why.
#include <gtest/gtest.h>

#include "core/model/report_positions.h"
#include "core/model/task_links.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace dravik {
namespace {

using Reports = std::array<int, TaskPredecessors::kSlots>;

// Tasks 1..5 hold records 100011..100015; task 4 is a summary over task 5.
void fill(CTaskList& list)
{
    // Report numbers are the task number plus 100010, so a case can be read from either: 100013 is
    // task 3.
    for (int no = 1; no <= 5; ++no) {
        CTaskRecord task;
        task.m_nTaskNo = task.m_nRow = no;
        task.m_nReportNo = 100010 + no;
        task.m_strName = QStringLiteral("Task %1").arg(no);
        task.m_nLevel = no == 5 ? 1 : 0;
        task.m_bSummary = no == 4;
        list.append(task);
    }
}

// One task's stored links and what the grid should make of them. The arrays may be written short,
// as { 2, 1 }, because the remaining slots become 0, which stands for an empty slot.
struct LinkCase {
    const char* name;
    int task; // its task number
    Reports links;
    std::array<int, TaskPredecessors::kSlots> shownNumbers;
    Reports reports;
    std::vector<std::pair<LinkLeftOut, int>> leftOut;
};

TEST(GridPredecessors, TakesEachLinkedTaskIntoTheNextSlotAndTellsWhatItLeavesOut)
{
    CTaskList list;
    fill(list);
    const ReportPositions positions(list);
    const LinkCase cases[] = {
        { "in the links' order, gaps closed", 3, { 0, 100012, 0, 100011 }, { 2, 1 }, { 100012, 100011 }, {} },
        { "a record the plan does not hold", 3, { 100099, 100011 }, { 1 }, { 100011 },
            { { LinkLeftOut::Missing, 100099 } } },
        { "a link to itself", 2, { 100012, 100011 }, { 1 }, { 100011 }, { { LinkLeftOut::Self, 100012 } } },
        { "a link to a summary", 5, { 100014, 100013 }, { 3 }, { 100013 }, { { LinkLeftOut::Summary, 100014 } } },
        { "a summary's own links", 4, { 100011, 100012 }, {}, {},
            { { LinkLeftOut::Summary, 100011 }, { LinkLeftOut::Summary, 100012 } } },
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CTaskRecord& task = list.at(list.indexOfTaskNo(c.task));
        std::vector<std::pair<LinkLeftOut, int>> leftOut;
        // The first callback turns a report number into a position in the list; the second is told
        // of each link left out, with the reason. Its third argument is not checked here.
        const GridPredecessors grid = gridPredecessors(
            task, c.links, list, [&](int r) { return positions.find(r); },
            [&](LinkLeftOut why, int reportNo, qsizetype) { leftOut.emplace_back(why, reportNo); });
        // Numbers and report numbers must stay in step slot by slot: links { 0, 100012, 0, 100011
        // } show tasks { 2, 1 } and keep reports { 100012, 100011 }.
        EXPECT_EQ(grid.shown.taskNo, c.shownNumbers);
        EXPECT_EQ(grid.reports, c.reports);
        // Compares the order too, so links must be reported in the order they are stored.
        EXPECT_EQ(leftOut, c.leftOut);
        for (std::size_t slot = 0; slot < grid.shown.taskNo.size(); ++slot) {
            const int no = grid.shown.taskNo[slot];
            // An empty slot must have an empty name, so a name never stands beside number 0.
            EXPECT_EQ(grid.shown.name[slot], no ? QStringLiteral("Task %1").arg(no) : QString()) << slot;
        }
    }
}

} // namespace
} // namespace dravik
