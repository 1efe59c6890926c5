// A task whose start lies past its end on the server: the plan does not guess which date is wrong. The
// user is told which task it is; it and its summaries keep what the server holds, through a load and
// through a save that takes it from another session, until the user changes its dates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>

#include "core/model/open_project.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_list.h"
#include "core/session.h"
#include "core/text/wire_time.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_save.h"
#include "tests/planstore/plan_merge_fixture.h"

namespace {

using dravik::PlanSave;
using planstoretest::day;
using planstoretest::in;
using planstoretest::kReportBase;
using planstoretest::mine;
using planstoretest::Plan;
using planstoretest::task;
using planstoretest::tasks;
using testing::ElementsAre;

constexpr const char* kRoofTold = "Task 3 \"Roof\" starts on Sat 09 Mar 2024, after its end on Tue 05 Mar 2024.";

class ReversedDates : public planstoretest::PlanMergeTest {
protected:
    // Build (3 to 6 March) over Frame (3, 4) and Roof (5, 6); Paint at the top after them.
    static Plan plan()
    {
        Plan p{ task(1, "Build", 0), task(2, "Frame", 1), task(3, "Roof", 1), task(4, "Paint", 0) };
        in(p, 1).m_tPlannedStart = day(3);
        in(p, 1).m_tPlannedEnd = day(6);
        in(p, 1).m_strPlannedDays = QStringLiteral("4");
        return p;
    }
    static Plan roofReversed()
    {
        Plan p = plan();
        in(p, 3).m_tPlannedStart = day(9);
        in(p, 3).m_tPlannedEnd = day(5);
        return p;
    }
    PlanSave::Outcome save()
    {
        m_server.calls.clear();
        return PlanSave(dravik::openProject(), dravik::session(), m_server).run();
    }
    const dravik::TaskListRecord& stored(int no) { return m_server.records.at(kReportBase + no); }
    static const dravik::CTaskRecord& planned(int no) { return tasks().at(tasks().indexOfTaskNo(no)); }
};

TEST_F(ReversedDates, TakenFromAnotherSessionTheyAreToldAndKeptWithTheirSummary)
{
    load(plan());
    serverHolds(roofReversed());
    const dravik::TaskListRecord roof = stored(3), build = stored(1);
    mine(4)->m_strName = QStringLiteral("Paint walls");

    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_THAT(m_server.calls, ElementsAre("LockUserUpdate", "ModifyRecord", "UnlockUserUpdate"));
    EXPECT_EQ(stored(3), roof);
    EXPECT_EQ(stored(1), build);
    EXPECT_EQ(planned(3).m_tPlannedStart, day(9));
    EXPECT_EQ(planned(3).m_tPlannedEnd, day(5));
    EXPECT_EQ(planned(1).m_tPlannedEnd, day(6));
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_THAT(m_prompt.texts()[0].toStdString(), testing::StartsWith(kRoofTold));

    // Once the user gives it an end after its start, it and its summary are dated as any task is.
    m_prompt.clear();
    const qsizetype pos = tasks().indexOfTaskNo(3);
    {
        const dravik::CTaskList::TaskEdit edit = tasks().edit(pos);
        edit->m_tPlannedEnd = day(10);
        edit->m_strPlannedDays = QStringLiteral("2");
    }
    dravik::CScheduleUpkeep(tasks(), dravik::openProject().workCalendar()).RollUpAncestors(pos);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_EQ(planned(1).m_tPlannedEnd, day(10));
    EXPECT_EQ(dravik::WireTime::dayOf(stored(3).plannedEnd), QDate(2024, 3, 10));
    EXPECT_EQ(dravik::WireTime::dayOf(stored(1).plannedEnd), QDate(2024, 3, 10));
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join(u'|').toStdString();
}

TEST_F(ReversedDates, LoadedTheyAreToldAndNoRollUpMovesTheirSummary)
{
    load(roofReversed());
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_THAT(m_prompt.texts()[0].toStdString(), testing::StartsWith(kRoofTold));
    m_prompt.clear();

    // Every summary rolled up, as each command's end does: Build keeps 3 to 6 March.
    dravik::CScheduleUpkeep(tasks(), dravik::openProject().workCalendar()).rollUpSummaries();
    EXPECT_EQ(planned(1).m_tPlannedStart, day(3));
    EXPECT_EQ(planned(1).m_tPlannedEnd, day(6));
    mine(2)->m_strName = QStringLiteral("Frame walls");
    const dravik::TaskListRecord build = stored(1);
    ASSERT_EQ(save(), PlanSave::Outcome::Saved);
    EXPECT_THAT(m_server.calls, ElementsAre("LockUserUpdate", "ModifyRecord", "UnlockUserUpdate"));
    EXPECT_EQ(stored(1), build);
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join(u'|').toStdString();
}

} // namespace
