// The sample project of --demo: a plan the program can open, whose reserved-record texts read
// back through the program's own readers exactly as they were written.

#include <algorithm>
#include <map>

#include "core/text/assignment_text.h"
#include "core/text/holiday_calendar_text.h"
#include "core/text/project_info_text.h"
#include "core/text/resource_text.h"
#include "core/text/user_rights_text.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

// Works on a copy, so the caller's list keeps its order.
template <class T> QList<T> reversed(QList<T> list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

class DemoTest : public StandinTest {
protected:
    testsupport::StandinProcess::Options standinOptions() const override
    {
        testsupport::StandinProcess::Options o;
        o.demo = true;
        return o;
    }

    // The three texts of one record. The reserved records put different content in each: 100001
    // has the holiday calendar in rep, the user rights in res and the baseline flag in ver.
    struct Texts {
        QString rep, res, ver;
    };

    // Uses EXPECT because a function with a return value cannot use ASSERT. After a failed read
    // the test goes on with whatever texts came back.
    Texts read(int number)
    {
        Texts t;
        EXPECT_EQ(
            ombrix()->ReadReportDetails("Demo", adminId(), adminPassword(), number, &t.rep, &t.res, &t.ver), -406);
        return t;
    }
};

TEST_F(DemoTest, PlanHasFortyTasksInThreeLevelsWithLinksOwnersAndDates)
{
    EXPECT_EQ(ombrix()->Login("Demo", adminId(), adminPassword(), "a"), 16);
    const auto records = listReports("Demo");
    ASSERT_EQ(records.size(), 50u);
    std::map<int, ombrix::TaskListRecord> tasks;
    // Numbers up to 100010 belong to the reserved records, which leaves 40 of the 50 as tasks. The
    // map sorts them by record number, and the check for summaries below depends on that order.
    for (const auto& r : records)
        if (r.recordNumber > 100010)
            tasks[r.recordNumber] = r;
    ASSERT_EQ(tasks.size(), 40u);

    std::set<char> levels;
    for (auto it = tasks.begin(); it != tasks.end(); ++it) {
        const auto& t = it->second;
        levels.insert(t.outlineLevel);
        // A task is a summary exactly when the next one lies deeper: after a task of level '1', a
        // '2' makes it a summary, another '1' does not. The last task has no successor and so
        // can't be one.
        const auto next = std::next(it);
        const bool summary = next != tasks.end() && next->second.outlineLevel > t.outlineLevel;
        EXPECT_EQ(t.summary, summary ? "summary" : "") << t.name;
        // Summaries have no owner, and every other task must have one.
        EXPECT_EQ(t.owner.empty(), summary) << t.name;
        EXPECT_EQ(t.plannedDuration.front(), 'D') << t.name;
        EXPECT_GT(t.plannedStart, 0) << t.name;
        EXPECT_LE(t.plannedStart, t.plannedEnd) << t.name;
        // Task numbers count from the first task: record 100011 is task 1 and record 100050 is
        // task 40.
        EXPECT_EQ(std::stoi(t.taskNumber), t.recordNumber - 100010);
    }
    EXPECT_EQ(levels, (std::set<char>{ '1', '2', '3' }));

    const auto links = predecessorList("Demo");
    EXPECT_GE(links.size(), 20u);
    for (const auto& l : links) {
        // Must stop the test on failure, because tasks[...] below would otherwise insert an empty
        // record and compare against that.
        ASSERT_TRUE(tasks.contains(l.reportNo));
        for (const int p : l.predecessors) {
            // A 0 in the list names no task, so it is passed over before the lookup.
            if (p == 0)
                continue;
            ASSERT_TRUE(tasks.contains(p));
            EXPECT_GT(tasks[l.reportNo].plannedStart, tasks[p].plannedEnd) << "a task starts after its predecessors";
        }
    }
}

TEST_F(DemoTest, ReservedTextsReadBackThroughTheProgramsReaders)
{
    using namespace dravik;
    const Texts first = read(100001);
    const auto calendar = HolidayCalendarText::read(first.rep);
    EXPECT_TRUE(calendar.opened);
    EXPECT_EQ(calendar.lists.yearly.size(), 3);
    EXPECT_EQ(calendar.lists.monthly.size(), 2);
    EXPECT_EQ(calendar.lists.dated.size(), 1);
    // Comparing the rewritten text with the original also catches content that the reader dropped
    // and the counts above don't show.
    EXPECT_EQ(HolidayCalendarText::write(calendar.lists), first.rep);
    EXPECT_EQ(UserRightsText::parse(first.res), UserRightsText::defaults());
    EXPECT_FALSE(UserRightsText::parseBaselineFlag(first.ver));

    const Texts second = read(100002);
    const auto resources = ParseResourceText(second.rep);
    EXPECT_EQ(resources.size(), 6);
    // The writer needs the opposite order from the one the reader returns to give the same text
    // again; the cost text below needs no such turn.
    EXPECT_EQ(formatResourceText(reversed(resources)), second.rep);
    // The cost text is written as the program writes it: read and written again, it is the same.
    const auto costs = ParseResourceCostText(second.res);
    EXPECT_EQ(costs.size(), 2);
    for (const auto& table : costs) {
        // Guards the two index accesses in the next check.
        ASSERT_EQ(table.periods.size(), 2);
        EXPECT_LT(table.periods[0].from, table.periods[1].from) << "read back in the order of their dates";
    }
    EXPECT_EQ(formatResourceCostText(costs), second.res);

    const auto assignments = parseAssignmentText(read(100003).rep);
    EXPECT_GE(assignments.size(), 28);
    for (const auto& a : assignments) {
        // Assignments must point at tasks, whose numbers begin after the reserved ones.
        EXPECT_GT(a.reportNo, 100010);
        EXPECT_FALSE(a.resourceId.isEmpty());
        EXPECT_GT(a.amount, 0.0);
    }

    const QString info = read(100004).rep;
    CProjectInfo parsed;
    ASSERT_TRUE(ProjectInfoText::parse(info, "Demo", parsed));
    EXPECT_EQ(parsed.name, "Demo Project");
    EXPECT_EQ(parsed.maxTeamSize, 6);
    EXPECT_EQ(ProjectInfoText::format(parsed), info);
}

TEST_F(DemoTest, IsCreatedOnlyOnce)
{
    // Leaves a mark in the sample data. If the restart created the project again, the cost would
    // be back at its first value or the list would hold more than 50 records.
    ASSERT_EQ(ombrix()->ModifyCost("Demo", adminId(), adminPassword(), 100020, "99"), -406);
    ASSERT_EQ(m_standin->stop(), 0);
    m_standin->start(); // with --demo again
    const auto records = listReports("Demo");
    EXPECT_EQ(records.size(), 50u);
    // The cost was sent as "99" and comes back with three decimals.
    EXPECT_EQ(recordDetails("Demo", 100020)->cost, "99.000");
}

} // namespace
} // namespace standintest
