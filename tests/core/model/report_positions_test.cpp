// Where each stored task stands in a plan, by its record's report number: the first task holding it,
// none for a task the plan made itself.
#include <gtest/gtest.h>

#include "core/model/report_positions.h"

namespace dravik {
namespace {

TEST(ReportPositions, FindsTheFirstTaskHoldingEachRecord)
{
    CTaskList list;
    // Positions 0..6: a repeated record, two new tasks and a number far from the rest.
    for (const int reportNo : { 100011, -1, 100012, 100011, 0, 100013, 2000000 }) {
        CTaskRecord task;
        task.m_nReportNo = reportNo;
        list.append(task);
    }
    const ReportPositions positions(list);
    const struct {
        int reportNo;
        qsizetype pos;
    } cases[] = {
        { 100011, 0 }, // the first of two tasks holding it
        { 100012, 2 },
        { 100013, 5 },
        { 2000000, 6 },
        { 100014, -1 }, // no task holds it
        { -1, -1 }, // a new task holds no record
        { 0, -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(positions.find(c.reportNo), c.pos) << c.reportNo;
        EXPECT_EQ(positions.contains(c.reportNo), c.pos >= 0) << c.reportNo;
    }
}

} // namespace
} // namespace dravik
