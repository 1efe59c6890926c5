// A plan is the same plan in every time zone: written by a session in UTC, it loads with the same
// dates in every zone from UTC-12 to UTC+14, and an edit saved there writes the task it changed and
// nothing else, its dates and cost as the server held them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <map>
#include <tuple>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "core/session.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_save.h"
#include "tests/planstore/plan_merge_fixture.h"
#include "tests/support/scoped_zone.h"

namespace {

using dravik::CTaskRecord;
using dravik::PlanSave;
using planstoretest::Plan;
using planstoretest::tasks;

QDateTime at(int month, int d)
{
    return QDateTime(QDate(2024, month, d), QTime(0, 0));
}

CTaskRecord dated(int no, const char* name, int level, QDateTime start, QDateTime end, int days)
{
    CTaskRecord t = planstoretest::task(no, name, level);
    t.m_tPlannedStart = start;
    t.m_tPlannedEnd = end;
    t.m_strPlannedDays = QString::number(days);
    return t;
}

// Three phases: the second across New York's change to summer time (Sunday 10 March 2024), the third
// across London's (31 March) and Auckland's change back to winter time (7 April) and into its winter;
// with owners, costs and a link.
Plan writtenPlan()
{
    Plan plan{
        dated(1, "Design", 0, at(3, 4), at(3, 8), 5),
        dated(2, "Sketch", 1, at(3, 4), at(3, 5), 2),
        dated(3, "Review", 1, at(3, 6), at(3, 8), 3),
        dated(4, "Build", 0, at(3, 9), at(3, 12), 4),
        dated(5, "Frame", 1, at(3, 9), at(3, 11), 3),
        dated(6, "Roof", 1, at(3, 12), at(3, 12), 1),
        dated(7, "Ship", 0, at(3, 28), at(7, 5), 72),
        dated(8, "Pack", 1, at(3, 28), at(4, 9), 9),
        dated(9, "Deliver", 1, at(7, 1), at(7, 5), 5),
    };
    for (auto [no, owner, cost] : { std::tuple{ 2, "ann", 800.0 }, std::tuple{ 3, "bob", 1200.0 },
             std::tuple{ 5, "ann", 1200.0 }, std::tuple{ 6, "bob", 400.0 } }) {
        CTaskRecord& t = planstoretest::in(plan, no);
        t.m_strOwner = QString::fromLatin1(owner);
        t.m_strCost = QString::number(cost, 'f', 3);
        planstoretest::assign(t, owner, cost);
    }
    planstoretest::in(plan, 1).m_strCost = QStringLiteral("2000.000");
    planstoretest::in(plan, 4).m_strCost = QStringLiteral("1600.000");
    planstoretest::link(planstoretest::in(plan, 3), 2);
    return plan;
}

class PlanInZones : public planstoretest::PlanMergeTest, public testing::WithParamInterface<const char*> { };

TEST_P(PlanInZones, ReadsTheSameDatesAndARenameWritesOnlyItsTask)
{
    Plan plan;
    std::map<int, dravik::TaskListRecord> written;
    {
        const testsupport::ScopedZone utc("UTC");
        plan = writtenPlan();
        load(plan);
        written = m_server.records;
    }
    const testsupport::ScopedZone zone(GetParam());
    tasks().Clear();
    ASSERT_TRUE(dravik::PlanLoader(dravik::openProject(), dravik::session().userRole, m_server).load());
    ASSERT_EQ(tasks().count(), qsizetype(plan.size()));
    for (const CTaskRecord& t : plan) {
        const CTaskRecord& read = tasks().at(tasks().indexOfTaskNo(t.m_nTaskNo));
        EXPECT_EQ(read.m_tPlannedStart.date(), t.m_tPlannedStart.date()) << t.m_strName.toStdString();
        EXPECT_EQ(read.m_tPlannedEnd.date(), t.m_tPlannedEnd.date()) << t.m_strName.toStdString();
        EXPECT_EQ(read.m_tPlannedStart.time(), QTime(0, 0)) << t.m_strName.toStdString();
        EXPECT_EQ(read.m_strCost, t.m_strCost) << t.m_strName.toStdString();
    }

    planstoretest::mine(5)->m_strName = QStringLiteral("Frame and walls");
    m_server.calls.clear();
    ASSERT_EQ(PlanSave(dravik::openProject(), dravik::session(), m_server).run(), PlanSave::Outcome::Saved)
        << m_prompt.texts().join(u'|').toStdString();
    EXPECT_THAT(m_server.calls, testing::ElementsAre("LockUserUpdate", "ModifyRecord", "UnlockUserUpdate"));
    for (const auto& [reportNo, record] : m_server.records) {
        dravik::TaskListRecord was = written.at(reportNo);
        if (reportNo == planstoretest::kReportBase + 5) {
            EXPECT_EQ(record.name, QStringLiteral("Frame and walls"));
            was.name = record.name;
            was.savedBy = record.savedBy;
            was.secondTime = record.secondTime;
        }
        EXPECT_EQ(record, was) << "record " << reportNo;
    }
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Zones, PlanInZones,
    testing::Values("Etc/GMT+12", "Etc/GMT+10", "America/New_York", "UTC", "Europe/London", "Asia/Kolkata",
        "Asia/Tokyo", "Pacific/Auckland", "Pacific/Kiritimati"),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param);
        return name.replace(u'/', u'_').replace(u'+', QStringLiteral("Minus")).toStdString();
    });

} // namespace
