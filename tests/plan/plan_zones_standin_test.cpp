// The stand-in's demo project, made by a server in UTC across the year's turn, opened in UTC, New York
// and Tokyo: the grid shows the same dates in each, and a task renamed in the sheet and saved there is
// the one record the save writes; every other record, its dates and costs, stays as the server held it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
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

constexpr int kHandover = 40;

class DemoInZones : public standintest::DemoProjectTest, public testing::WithParamInterface<const char*> {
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
        o.demoDay = "2026-12-16";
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
    // The task's name changed in its sheet, confirmed as Ok confirms it.
    void rename(int no, const QString& name)
    {
        const dravik::Session& s = session();
        ASSERT_TRUE(g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password));
        const std::optional<QList<dravik::ResourceRateRecord>> rates = dravik::readResourceRates();
        ASSERT_TRUE(rates.has_value());
        dravik::CTaskSheetExchange exchange(g_taskList, g_workCalendar, openProject());
        dravik::TaskSheetValues values = exchange.open(no, 2, std::nullopt, false, rates);
        values.name = name;
        ASSERT_TRUE(dravik::CGeneralPageRules(values, g_workCalendar).leave());
        ASSERT_TRUE(
            dravik::CPlanCommandRunner(g_taskList, g_workCalendar).run([&] { return exchange.apply(values, rates); }));
    }

    QStringList m_utcDates;
    std::vector<ombrix::TaskListRecord> m_stored;
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_promptScope{ m_prompt };
};

TEST_P(DemoInZones, ShowsTheSameDatesAndARenameWritesOneRecord)
{
    const testsupport::ScopedZone zone(GetParam());
    load();
    EXPECT_EQ(gridDates(), m_utcDates);
    const dravik::CTaskRecord& handover = g_taskList.at(g_taskList.indexOfTaskNo(kHandover));
    EXPECT_EQ(handover.m_tPlannedStart.date(), QDate(2027, 2, 5));

    rename(kHandover, QStringLiteral("Handover to operations"));
    ASSERT_EQ(dravik::PlanSave(openProject(), session()).run(), dravik::PlanSave::Outcome::Saved)
        << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join('|').toStdString();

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

INSTANTIATE_TEST_SUITE_P(
    Zones, DemoInZones, testing::Values("UTC", "America/New_York", "Asia/Tokyo"), [](const auto& info) {
        std::string name = info.param;
        for (char& c : name)
            if (c == '/')
                c = '_';
        return name;
    });

} // namespace
