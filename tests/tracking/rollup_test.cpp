/*
 * Tests how a changed task's status climbs to the summary tasks above it. Two table tests pin the
 * plain functions, status to weight and mean weight back to status; the fixture tests run
 * SummaryRollUp on a plan and a recording server. Each level of the walk averages the direct
 * children, sends the status if it changed, and reads the record back, so the plan moves only
 * after both calls succeed.
 */
#include "tests/tracking/tracking_fixture.h"

#include "tracking/status_rollup.h"

#include <cmath>

namespace {

using namespace dravik;
using trackingtest::TrackingTest;

TEST(RollUpTable, StatusAtEveryBoundaryOfTheMeanWeight)
{
    struct Case {
        double mean;
        int status;
    };
    // A tiny step off a boundary shows which side owns it: 0.05 itself still gives 1, while 0.1
    // and the later limits already give the higher status.
    const double below = 1e-9;
    const Case cases[] = {
        { 0, 0 },
        { below, 1 },
        { 0.05, 1 },
        { 0.05 + below, 2 },
        { 0.1 - below, 2 },
        { 0.1, 4 },
        { 0.2 - below, 4 },
        { 0.2, 5 },
        { 0.3 - below, 5 },
        { 0.3, 6 },
        { 0.4 - below, 6 },
        { 0.4, 7 },
        { 0.5 - below, 7 },
        { 0.5, 8 },
        { 0.6 - below, 8 },
        { 0.6, 9 },
        { 0.7 - below, 9 },
        { 0.7, 10 },
        { 0.75 - below, 10 },
        { 0.75, 11 },
        { 0.8 - below, 11 },
        { 0.8, 12 },
        { 1 - below, 12 },
        { 1, 18 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rollup::statusForMeanWeight(c.mean), c.status) << c.mean;
}

TEST(RollUpTable, WeightOfEveryStatus)
{
    // The index is the status. The two tables are not inverses: status 5 weighs 0.3, but a mean of
    // 0.3 gives status 6.
    const double weights[]
        = { 0, 0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.75, 0.8, 0.9, 0.95, 0.95, 0.95, 1, 1, 1, 1 };
    for (int status = 0; status < 20; ++status)
        EXPECT_DOUBLE_EQ(rollup::completionWeight(status), weights[status]) << status;
    EXPECT_EQ(rollup::completionWeight(-1), 0);
    EXPECT_EQ(rollup::completionWeight(20), 0);
}

class RollUp : public TrackingTest { };

TEST_F(RollUp, SummaryTakesTheStatusOfItsDirectChildren)
{
    struct Case {
        std::vector<int> children;
        int summary;
    };
    const Case cases[] = {
        { { 18, 0 }, 8 }, // mean 0.5: "60% Complete"
        { { 2 }, 4 }, // 0.1: "25% Complete"
        { { 5 }, 6 }, // 0.3: "40% Complete"
        { { 16, 16 }, 18 }, // all postponed count as done
        { { 13, 13 }, 12 }, // all under review: "90% Complete"
    };
    for (const Case& c : cases) {
        // addTask numbers by the plan's length, so clearing restarts the report numbers at 100011.
        // The call log is compared whole and must start empty too.
        plan.Clear();
        m_server.calls.clear();
        const qsizetype summary = addTask(0, 0);
        qsizetype last = summary;
        for (int status : c.children)
            last = addTask(1, status);
        SummaryRollUp(plan, m_server).run(last);
        EXPECT_EQ(plan.at(summary).m_nStatus, c.summary) << c.children.size();
        const int reportNo = plan.at(summary).m_nReportNo;
        // The server's status number is one above the plan's, so a summary of 8 goes out as 9.
        EXPECT_EQ(m_server.calls,
            QStringList({ QStringLiteral("ModifyReportStatus %1 %2 Summary").arg(reportNo).arg(c.summary + 1),
                QStringLiteral("RecordDetails %1").arg(reportNo) }));
    }
}

TEST_F(RollUp, WalksUpSoTheGrandparentSeesTheNewStatusOfTheLevelBelow)
{
    const qsizetype top = addTask(0, 0);
    const qsizetype middle = addTask(1, 0);
    addTask(2, 18);
    const qsizetype changed = addTask(2, 18);
    addTask(1, 0); // a second child of the top task, still new
    // The middle task averages 1 and becomes 18, so the top averages (1 + 0) / 2 = 0.5 and becomes
    // 8. Averaging the three leaves instead would give about 0.67 and status 9.
    SummaryRollUp(plan, m_server).run(changed);
    EXPECT_EQ(plan.at(middle).m_nStatus, 18);
    // The top task sees "Complete" and "New Task" below it, not its grandchildren.
    EXPECT_EQ(plan.at(top).m_nStatus, 8);
    EXPECT_EQ(m_server.callsOf(QStringLiteral("ModifyReportStatus")).size(), 2);
}

TEST_F(RollUp, NoCallWhenNothingChangesOrThereIsNoParent)
{
    // Children at 18 and 0 average 0.5, which gives the 8 the summary already has, so nothing is
    // sent.
    addTask(0, 8);
    addTask(1, 18);
    const qsizetype child = addTask(1, 0);
    SummaryRollUp(plan, m_server).run(child);
    const qsizetype top = addTask(0, 3);
    SummaryRollUp(plan, m_server).run(top);
    EXPECT_TRUE(m_server.calls.isEmpty());
}

TEST_F(RollUp, AFailureAtOneLevelDoesNotStopTheWalk)
{
    const qsizetype top = addTask(0, 0);
    const qsizetype middle = addTask(1, 0);
    const qsizetype changed = addTask(2, 18);
    const int middleReport = plan.at(middle).m_nReportNo;
    m_server.fail = [middleReport](const QString& call) {
        return call.startsWith(QStringLiteral("ModifyReportStatus %1").arg(middleReport));
    };
    SummaryRollUp(plan, m_server).run(changed);
    // The middle task keeps its old status, and the top task is computed from it.
    EXPECT_EQ(plan.at(middle).m_nStatus, 0);
    EXPECT_EQ(plan.at(top).m_nStatus, 0);
    // The one call is the refused one: the middle task still weighs 0, so the top's status is
    // already right and nothing is sent for it.
    EXPECT_EQ(m_server.callsOf(QStringLiteral("ModifyReportStatus")).size(), 1);
}

TEST_F(RollUp, AFailedReadBackKeepsTheOldStatusInThePlan)
{
    const qsizetype top = addTask(0, 0);
    const qsizetype changed = addTask(1, 18);
    m_server.fail = [](const QString& call) { return call.startsWith(QStringLiteral("RecordDetails")); };
    SummaryRollUp(plan, m_server).run(changed);
    EXPECT_EQ(plan.at(top).m_nStatus, 0);
    // The server took the new status, kept as a character counted from '1' for status 0, though
    // the plan still shows 0.
    EXPECT_EQ(m_server.records[plan.at(top).m_nReportNo].status, '1' + 18);
}

} // namespace
