// The stand-in's demo project, made by a server in UTC, opened in zones from UTC-12 to UTC+14, summer
// and winter: the grid shows the same dates in each; a task renamed in the sheet and saved there is the
// one record the save writes; a duration typed there writes what the same change writes in UTC, the
// tasks it reached on working days at the rule's costs, and every other record as the server held it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_model.h"
#include "core/model/work_calendar.h"
#include "core/prompt.h"
#include "core/session.h"
#include "plan/general_page_rules.h"
#include "plan/plan_command_runner.h"
#include "plan/plan_grid_model.h"
#include "plan/task_sheet_exchange.h"
#include "planstore/plan_loader.h"
#include "planstore/plan_save.h"
#include "tests/plan/plan_widget_fixture.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scoped_zone.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CPlanGridModel;
using dravik::g_taskList;
using dravik::g_workCalendar;
using dravik::openProject;
using dravik::session;

constexpr int kDataLayer = 20;
constexpr int kHandover = 40;

struct Zone {
    const char* zone;
    const char* demoDay; // the plan runs from it for about eight weeks
    const char* name;
};

void PrintTo(const Zone& zone, std::ostream* os)
{
    *os << zone.name;
}

// A task's planned values as the plan holds them.
struct Planned {
    QDate start;
    QDate end;
    QString days;
    QString cost;
    QString amounts; // each resource's share of the cost
    bool operator==(const Planned&) const = default;
};

void PrintTo(const Planned& p, std::ostream* os)
{
    *os << p.start.toString(Qt::ISODate).toStdString() << " - " << p.end.toString(Qt::ISODate).toStdString() << ", "
        << p.days.toStdString() << " days, " << p.cost.toStdString() << " (" << p.amounts.toStdString() << ")";
}

class DemoInZones : public standintest::DemoProjectTest, public testing::WithParamInterface<Zone> {
protected:
    void SetUp() override
    {
        plantest::app();
        // The server lays its demo out at its own midnights: UTC's.
        {
            const testsupport::ScopedZone utc("UTC");
            DemoProjectTest::SetUp();
            logInToDemo(dravik::Session::kAdministrator);
            load();
            m_utcDates = gridDates();
        }
        m_stored = listReports(session().project);
        ASSERT_FALSE(m_stored.empty());
    }
    void TearDown() override { dravik::statusTables().clear(); }
    testsupport::StandinProcess::Options standinOptions() const override
    {
        testsupport::StandinProcess::Options o = DemoProjectTest::standinOptions();
        o.demoDay = GetParam().demoDay;
        return o;
    }

    void load()
    {
        g_taskList.Clear();
        dravik::PlanLoader(openProject()).load();
        ASSERT_EQ(g_taskList.count(), 40) << m_prompt.texts().join('|').toStdString();
    }
    // Each row's start and end as the plan grid shows them.
    static QStringList gridDates()
    {
        const CPlanGridModel grid(dravik::taskModel());
        QStringList dates;
        for (int row = 0; row < g_taskList.count(); ++row)
            dates.append(grid.data(grid.index(row, CPlanGridModel::kStart)).toString() + QStringLiteral(" - ")
                + grid.data(grid.index(row, CPlanGridModel::kEnd)).toString());
        return dates;
    }
    static std::map<int, Planned> planned()
    {
        std::map<int, Planned> plan;
        for (const dravik::CTaskRecord& t : g_taskList) {
            QString amounts;
            for (const dravik::TaskResourceAssignment& a : t.m_assignments)
                amounts += a.m_strResourceId + u' ' + QString::number(a.m_dCost, 'f', 3) + u';';
            plan[t.m_nTaskNo]
                = { t.m_tPlannedStart.date(), t.m_tPlannedEnd.date(), t.m_strPlannedDays, t.m_strCost, amounts };
        }
        return plan;
    }
    // The task's sheet changed and confirmed as Ok confirms it.
    template <class Change> void sheet(int no, Change change)
    {
        const dravik::Session& s = session();
        ASSERT_TRUE(g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password));
        const std::optional<QList<dravik::ResourceRateRecord>> rates = dravik::readResourceRates();
        ASSERT_TRUE(rates.has_value());
        dravik::CTaskSheetExchange exchange(g_taskList, g_workCalendar, openProject());
        dravik::TaskSheetValues values = exchange.open(no, 2, std::nullopt, false, rates);
        dravik::CGeneralPageRules rules(values, g_workCalendar);
        change(values, rules);
        ASSERT_TRUE(rules.leave());
        ASSERT_TRUE(
            dravik::CPlanCommandRunner(g_taskList, g_workCalendar).run([&] { return exchange.apply(values, rates); }));
    }
    void rename(int no, const QString& name)
    {
        sheet(no, [&](dravik::TaskSheetValues& values, dravik::CGeneralPageRules&) { values.name = name; });
    }
    void giveDays(int no, int days)
    {
        sheet(no, [&](dravik::TaskSheetValues&, dravik::CGeneralPageRules& rules) {
            rules.durationTyped(QString::number(days));
        });
    }
    void save()
    {
        ASSERT_EQ(dravik::PlanSave(openProject(), session()).run(), dravik::PlanSave::Outcome::Saved)
            << m_prompt.texts().join('|').toStdString();
        EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();
    }

    QStringList m_utcDates;
    std::vector<ombrix::TaskListRecord> m_stored;
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
};

TEST_P(DemoInZones, ShowsTheSameDatesAndARenameWritesOneRecord)
{
    const testsupport::ScopedZone zone(GetParam().zone);
    load();
    EXPECT_EQ(gridDates(), m_utcDates);
    const dravik::CTaskRecord& handover = g_taskList.at(g_taskList.indexOfTaskNo(kHandover));
    if (QByteArray(GetParam().demoDay) == "2026-12-16")
        EXPECT_EQ(handover.m_tPlannedStart.date(), QDate(2027, 2, 5));

    rename(kHandover, QStringLiteral("Handover to operations"));
    save();

    const std::vector<ombrix::TaskListRecord> now = listReports(session().project);
    ASSERT_EQ(now.size(), m_stored.size());
    int written = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] == m_stored[i])
            continue;
        ++written;
        ombrix::TaskListRecord was = m_stored[i];
        EXPECT_EQ(now[i].name, "Handover to operations") << "record " << now[i].recordNumber << " " << was.name;
        was.name = now[i].name;
        was.savedBy = now[i].savedBy;
        was.secondTime = now[i].secondTime;
        EXPECT_EQ(now[i], was) << "record " << now[i].recordNumber << ": only its name changed";
    }
    EXPECT_EQ(written, 1);
    load();
    EXPECT_EQ(gridDates(), m_utcDates);
}

// The demo's task 20, Data layer, given seven days: in the zone that wrote the plan, the change is
// worked out and never saved; in the zone of the test, it is made in the sheet and saved. Read back in
// UTC, the server holds what the change gives in UTC, its costs shared as there, and no other task
// changed.
TEST_P(DemoInZones, ADurationChangeWritesWhatItWritesInTheWritersZone)
{
    std::map<int, Planned> before;
    std::map<int, Planned> expected;
    {
        const testsupport::ScopedZone utc("UTC");
        before = planned();
        giveDays(kDataLayer, 7);
        expected = planned();
    }
    ASSERT_NE(expected.at(kDataLayer), before.at(kDataLayer));
    {
        const testsupport::ScopedZone zone(GetParam().zone);
        load();
        ASSERT_EQ(gridDates(), m_utcDates);
        giveDays(kDataLayer, 7);
        EXPECT_EQ(planned(), expected);
        save();
    }

    const testsupport::ScopedZone utc("UTC");
    // The day a client in the writer's zone reads a stored time as: the day it falls on there.
    const auto dayInUtc = [](std::int32_t seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).date().toString(Qt::ISODate).toStdString();
    };
    const auto iso = [](const QDate& day) { return day.toString(Qt::ISODate).toStdString(); };
    const std::vector<ombrix::TaskListRecord> now = listReports(session().project);
    ASSERT_EQ(now.size(), m_stored.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        // The project's own records (its assignments, its span) are read back below, as the plan.
        const int no = std::atoi(now[i].taskNumber.c_str());
        if (no == 0)
            continue;
        ombrix::TaskListRecord was = m_stored[i];
        if (expected.contains(no) && expected.at(no) != before.at(no)) {
            const Planned& p = expected.at(no);
            EXPECT_EQ(std::tuple(dayInUtc(now[i].plannedStart), dayInUtc(now[i].plannedEnd)),
                std::tuple(iso(p.start), iso(p.end)))
                << "task " << no;
            EXPECT_EQ(now[i].cost, p.cost.toStdString()) << "task " << no;
            EXPECT_EQ(now[i].plannedDuration, "D" + p.days.toStdString()) << "task " << no;
            was.plannedStart = now[i].plannedStart;
            was.plannedEnd = now[i].plannedEnd;
            was.cost = now[i].cost;
            was.plannedDuration = now[i].plannedDuration;
            was.savedBy = now[i].savedBy;
            was.secondTime = now[i].secondTime;
        }
        EXPECT_EQ(now[i], was) << "task " << no << ": only what the change reached is written";
    }
    load();
    EXPECT_EQ(planned(), expected);
    const dravik::Session& s = session();
    ASSERT_TRUE(g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password));
    for (const auto& [no, p] : expected) {
        EXPECT_FALSE(g_workCalendar.IsNonWorkingDay(p.start)) << "task " << no << " starts on a holiday";
        EXPECT_FALSE(g_workCalendar.IsNonWorkingDay(p.end)) << "task " << no << " ends on a holiday";
    }
}

// The demo laid out in December runs over the year's turn, in Auckland's summer; in March over London's
// change to summer time; in June in Auckland's winter.
INSTANTIATE_TEST_SUITE_P(Zones, DemoInZones,
    testing::Values(Zone{ "UTC", "2026-12-16", "UTC" }, Zone{ "Etc/GMT+12", "2026-12-16", "UtcMinus12" },
        Zone{ "Etc/GMT+10", "2026-12-16", "UtcMinus10" }, Zone{ "America/New_York", "2026-12-16", "NewYork" },
        Zone{ "Europe/London", "2027-03-10", "LondonAcrossTheMarchChange" },
        Zone{ "Asia/Kolkata", "2026-12-16", "Kolkata" }, Zone{ "Asia/Tokyo", "2026-12-16", "Tokyo" },
        Zone{ "Pacific/Auckland", "2026-12-16", "AucklandInSummer" },
        Zone{ "Pacific/Auckland", "2026-06-16", "AucklandInWinter" },
        Zone{ "Pacific/Kiritimati", "2026-12-16", "Kiritimati" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
