/*
 * Checks that a merged copy of the open project's tasks, once swapped in, leaves the session with
 * exactly the merged list. Each case fills the project with five tasks, copies it, changes the
 * copy or the session or neither, swaps, and compares task by task.
 */
#include "planstore/merged_plan.h"

#include "core/model/open_project.h"
#include "tests/support/program_state_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using dravik::CTaskList;
using dravik::CTaskRecord;

// One number fills report, task and row, so the task at position p is number p + 1, named to
// match.
CTaskRecord numberedTask(int n)
{
    CTaskRecord task;
    task.m_nReportNo = n;
    task.m_nTaskNo = n;
    task.m_nRow = n;
    task.m_strName = QStringLiteral("Task %1").arg(n);
    return task;
}

struct SwapCase {
    const char* name;
    // What happens to the merged tasks, and to the session's, between the copy and the swap.
    std::function<void(CTaskList& merged, CTaskList& session)> between;
};

class MergedPlanSwap : public testing::TestWithParam<SwapCase> {
protected:
    testsupport::ProgramStateGuard m_programState;
};

TEST_P(MergedPlanSwap, LeavesTheSessionHoldingEveryMergedTask)
{
    dravik::COpenProject& project = dravik::openProject();
    // The open project is shared by the whole program, so what an earlier test left has to go
    // first.
    project.reset();
    for (int n = 1; n <= 5; ++n)
        project.taskList().append(numberedTask(n));
    dravik::MergedPlan merged(project);
    GetParam().between(merged.taskList(), project.taskList());
    // Copied before the swap, so the comparison does not depend on what the swap leaves in merged.
    const std::vector<CTaskRecord> expected(merged.taskList().begin(), merged.taskList().end());

    merged.swapInto(project);

    // Stops the test on a wrong count, as the loop would otherwise index past the end of expected.
    ASSERT_EQ(project.taskList().count(), qsizetype(expected.size()));
    for (qsizetype pos = 0; pos < project.taskList().count(); ++pos)
        EXPECT_TRUE(project.taskList().at(pos) == expected[size_t(pos)]) << "task at " << pos;
}

const SwapCase kSwapCases[] = {
    { "NothingChanged", [](CTaskList&, CTaskList&) {} },
    { "OneRenamed", [](CTaskList& merged, CTaskList&) { merged.edit(2)->m_strName = QStringLiteral("Renamed"); } },
    { "OneMovedALevelDown", [](CTaskList& merged, CTaskList&) { merged.setLevel(4, 1); } },
    { "OneRenamedAndBack",
        [](CTaskList& merged, CTaskList&) {
            merged.edit(1)->m_strName = QStringLiteral("Renamed");
            // Position 1 holds task 2, so this is its first name again: edited, yet equal to the
            // session's task.
            merged.edit(1)->m_strName = QStringLiteral("Task 2");
        } },
    { "OneTakenIn", [](CTaskList& merged, CTaskList&) { merged.insert(1, numberedTask(9)); } },
    { "OneTakenOutAndOneIn",
        [](CTaskList& merged, CTaskList&) {
            // The count is five again but each position holds another task: 2, 3, 4, 5, 9.
            merged.removeAt(0);
            merged.append(numberedTask(9));
        } },
    // The session's tasks changed after the copy: no task of theirs can be taken for merged.
    { "SessionChangedSinceTheCopy",
        [](CTaskList& merged, CTaskList& session) {
            merged.edit(0)->m_strName = QStringLiteral("Merged");
            // Position 3 is untouched in merged, so the swap must bring back "Task 4" over
            // "Typed".
            session.edit(3)->m_strName = QStringLiteral("Typed");
        } },
};

INSTANTIATE_TEST_SUITE_P(EveryChange, MergedPlanSwap, testing::ValuesIn(kSwapCases),
    [](const testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

} // namespace
